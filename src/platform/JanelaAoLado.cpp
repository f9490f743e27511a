#include "platform/JanelaAoLado.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace plataforma {
namespace {

// A modal window blocks every window that is not its own (among its transient children): a
// dialog shown while it is up is made one of its own as it appears, before it reaches the
// screen, so that it is stacked over it and takes its clicks.
class JanelasAoLado final : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Show || evento->spontaneous())
            return false;
        auto* janela = qobject_cast<QDialog*>(objeto);
        if (!janela || !janela->isWindow() || janela->windowModality() != Qt::NonModal)
            return false;
        QWindow* propria = janela->windowHandle();
        QWindow* modal = QGuiApplication::modalWindow();
        if (propria && modal && modal != propria && !modal->isAncestorOf(propria))
            propria->setTransientParent(modal);
        return false;
    }
};

// Installed as the application is created, before any window exists.
void ManterJanelasAoLadoUsaveis() {
    QCoreApplication* aplicacao = QCoreApplication::instance();
    auto* filtro = new JanelasAoLado;
    filtro->setParent(aplicacao);
    aplicacao->installEventFilter(filtro);
}
Q_COREAPP_STARTUP_FUNCTION(ManterJanelasAoLadoUsaveis)

} // namespace

void MostrarNaFrente(QWidget* janela) {
    if (!janela)
        return;
    janela->show();
    janela->raise();
    janela->activateWindow();
}

} // namespace plataforma
