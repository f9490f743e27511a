/*
 * Reports each window when it first appears, through an event filter on the application.
 * AvisarJanelasExpostas reads the descriptor and installs the filter, which then sees the events
 * of the main thread's objects and writes one title per window. An exposure that comes before the
 * call goes unseen.
 */
#include "platform/AvisoJanela.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWindow>

#include <cerrno>
#include <unistd.h>

namespace plataforma {

namespace {

class AvisoJanela : public QObject {
public:
    AvisoJanela(int descritor, QObject* pai) : QObject(pai), descritor_(descritor) {}

    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() != QEvent::Expose)
            return false;
        auto* janela = qobject_cast<QWindow*>(alvo);
        // An expose event also arrives when a window stops being exposed, hence the isExposed
        // check.
        if (!janela || janela->parent() || !janela->isExposed() || avisadas_.contains(janela))
            return false;
        avisadas_.insert(janela);
        const QByteArray linha = janela->title().toUtf8().replace('\n', ' ') + '\n';
        // A pipe may take only part of the line: the loop goes on after the bytes already taken.
        for (qsizetype feito = 0; feito < linha.size();) {
            const ssize_t n = ::write(descritor_, linha.constData() + feito, size_t(linha.size() - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;   // the reader has gone: timing is not the program's business
            feito += n;
        }
        return false;
    }

private:
    int descritor_;
    QSet<QWindow*> avisadas_;
};

} // namespace

void AvisarJanelasExpostas(QCoreApplication* aplicacao) {
    bool ok = false;
    const int descritor = qEnvironmentVariableIntValue("XELORREAD_AVISO_JANELA", &ok);
    if (!ok || descritor < 3)   // never the standard streams
        return;
    aplicacao->installEventFilter(new AvisoJanela(descritor, aplicacao));
}

} // namespace plataforma
