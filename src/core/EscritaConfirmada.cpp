/*
 * Holds a window still for the life of a scope object through one event filter shared by the
 * window and its buttons. The constructor greys and records the enabled buttons, the filter
 * forgets those that others change meanwhile and notes close requests, and the destructor undoes
 * the greying before it carries out a noted close.
 */
#include "core/EscritaConfirmada.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

class EscritaConfirmada::Guarda final : public QObject {
public:
    explicit Guarda(QWidget* janela) : janela_(janela) {
        if (!janela)
            return;
        janela->installEventFilter(this);
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
            // A button already disabled is not recorded, so the destructor cannot enable it by
            // mistake.
            if (!b->isEnabled())
                continue;
            b->installEventFilter(this);
            Habilitar(b, false);
            acinzentados_.emplace_back(b);
        }
    }

    ~Guarda() override {
        for (const QPointer<QAbstractButton>& b : acinzentados_) {
            // Null when the button was destroyed or the filter dropped it.
            if (!b)
                continue;
            b->removeEventFilter(this);
            Habilitar(b, true);
        }
        if (!janela_)
            return;
        janela_->removeEventFilter(this);
        if (fecharPedido_ && janela_->isVisible())
            janela_->close();
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::EnabledChange && !proprio_) {
            // Set by someone else meanwhile: it stays as they left it.
            for (QPointer<QAbstractButton>& b : acinzentados_)
                if (b == alvo) {
                    b->removeEventFilter(this);
                    b = nullptr;
                }
            return false;
        }
        if (alvo != janela_)
            return false;
        const bool esc = evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape;
        // Only a close coming from the window system is held back; a close() called by code is not
        // spontaneous and passes.
        if ((evento->type() == QEvent::Close && evento->spontaneous()) || esc) {
            fecharPedido_ = true;
            evento->ignore();
            return true;
        }
        return false;
    }

private:
    void Habilitar(QAbstractButton* b, bool habilitado) {
        // setEnabled delivers EnabledChange before it returns, so the flag tells the filter that
        // this change is its own.
        proprio_ = true;
        b->setEnabled(habilitado);
        proprio_ = false;
    }

    QPointer<QWidget> janela_;
    std::vector<QPointer<QAbstractButton>> acinzentados_;
    bool proprio_ = false;
    bool fecharPedido_ = false;
};

EscritaConfirmada::EscritaConfirmada(QWidget* janela) : guarda_(std::make_unique<Guarda>(janela)) {}

EscritaConfirmada::~EscritaConfirmada() = default;
