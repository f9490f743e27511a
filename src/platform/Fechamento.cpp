#include "platform/Fechamento.h"

#include "platform/Dialogos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace plataforma {

namespace {

const char* const kEscapeProprio = "xelEscapeProprio";
const char* const kVigiada = "xelFechamentoVigiado";

// A dialog of one of the program's classes. Every class of Qt's is named Q…, ours are not: the
// facade's dialogs (Qt's own classes, and a plain QDialog for the preview) are left alone.
bool JanelaNossa(const QObject* objeto) {
    const auto* dialogo = qobject_cast<const QDialog*>(objeto);
    return dialogo && dialogo->metaObject()->className()[0] != 'Q';
}

// The windows whose close event is being delivered, innermost last.
std::vector<const QObject*> emFechamento;

bool FechandoAgora(const QObject* janela) {
    return std::find(emFechamento.begin(), emFechamento.end(), janela) != emFechamento.end();
}

// A window that has ended keeps none of its timers running: a tick after the end would still
// talk to the device or change the controls of a window no longer on screen. Its own timers are
// its direct children (a control's inner timers are Qt's business); whatever a showing needs,
// the window starts again when it is shown.
void PararTemporizadores(QWidget* janela) {
    for (QTimer* t : janela->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->thread() == janela->thread())
            t->stop();
}

// Delivers the close event to the window itself; an ending inside it is the close's own. Once
// the window is off the screen, after its own close handling, its timers stop.
void EntregarFechamento(QWidget* janela, QCloseEvent* evento) {
    const QPointer<QWidget> alvo(janela);
    emFechamento.push_back(janela);
    // QObject::event is public: the window's event(), then its closeEvent().
    static_cast<QObject*>(janela)->event(evento);
    emFechamento.erase(std::find(emFechamento.rbegin(), emFechamento.rend(), janela).base() - 1);
    if (alvo && !alvo->isVisible() && !ModalAfastada(alvo))
        PararTemporizadores(alvo);
}

// On each window of ours from its first showing, behind every filter installed on it later
// (a confirmed write's guard keeps Escape and the close box from it first): what reaches this
// one goes to the window. done() sends a close event too, which Qt keeps from the window
// before it gets here; that ending is made up for once the window is hidden.
class Porteiro final : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* janela = static_cast<QWidget*>(objeto);
        if (evento->type() == QEvent::Close && !FechandoAgora(janela)) {
            EntregarFechamento(janela, static_cast<QCloseEvent*>(evento));
            return true;
        }
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Cancel) &&
            !janela->property(kEscapeProprio).toBool()) {
            janela->close();
            evento->accept();
            return true;
        }
        return false;
    }
};

Porteiro* PorteiroUnico() {
    static Porteiro* porteiro = new Porteiro;
    return porteiro;
}

// On the application: puts the doorkeeper on each window of ours as it is first shown, and
// hands a window ended without its close event that event once it is hidden.
class Vigia final : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::Show && tipo != QEvent::Hide) || evento->spontaneous() || !JanelaNossa(objeto))
            return false;
        auto* janela = static_cast<QWidget*>(objeto);
        const bool vigiada = janela->property(kVigiada).toBool();
        if (tipo == QEvent::Show) {
            if (!vigiada) {
                janela->setProperty(kVigiada, true);
                janela->installEventFilter(PorteiroUnico());
            }
        } else if (vigiada && !FechandoAgora(janela) && !ModalAfastada(janela)) {
            QCloseEvent fechamento;
            EntregarFechamento(janela, &fechamento);
        }
        return false;
    }
};

} // namespace

void InstalarFechamentoUnico() {
    static Vigia* vigia = nullptr;
    if (vigia || !qApp)
        return;
    vigia = new Vigia;
    qApp->installEventFilter(vigia);
}

void EscapeDaPropriaJanela(QWidget* janela) {
    if (janela)
        janela->setProperty(kEscapeProprio, true);
}

} // namespace plataforma
