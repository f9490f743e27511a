/*
 * Keeps a window to one request sequence at a time through a busy flag that the window owns. Both
 * guards set the flag, call the window's function to adjust its controls, and undo this when they
 * go out of scope. SequenciaJanela refuses a second sequence itself; OcupacaoRefresco also holds a
 * timer but does not test the flag, so its callers do that first, as TiqueRefresco does.
 */
#include "percentiles/SequenciaJanela.h"

#include "platform/Dialogos.h"
#include "platform/Eventos.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWidget>

SequenciaJanela::SequenciaJanela(bool& ocupada, std::function<void()> aplicarBotoes)
    : ocupada_(ocupada), aplicar_(std::move(aplicarBotoes)), recusada_(ocupada) {
    if (recusada_)
        return;
    ocupada_ = true;
    if (aplicar_)
        aplicar_();
}

SequenciaJanela::~SequenciaJanela() {
    // The flag belongs to the guard that set it; clearing it here would mark the window free while
    // the first sequence still runs.
    if (recusada_)
        return;
    ocupada_ = false;
    if (aplicar_)
        aplicar_();
}

// Without the range test the cast would wrap 256 to unit 0. On false, unidade is left unchanged.
bool UnidadeValida(int32_t endereco, uint8_t& unidade) {
    if (!EnderecoValido(endereco))
        return false;
    unidade = static_cast<uint8_t>(endereco);
    return true;
}

void TextoLegivelQuandoDesabilitado(QWidget* controle) {
    QPalette paleta = controle->palette();
    for (QPalette::ColorRole papel : {QPalette::Text, QPalette::WindowText})
        paleta.setColor(QPalette::Disabled, papel, paleta.color(QPalette::Active, papel));
    controle->setPalette(paleta);
}

// religar_ is worked out in the initialiser list, before stop() makes isActive() false.
OcupacaoRefresco::OcupacaoRefresco(QTimer* timer, bool& ocupada, bool& tickAdiado, std::function<void()> aplicar,
                                   Modo modo)
    : timer_(timer), ocupada_(ocupada), tickAdiado_(tickAdiado), aplicar_(std::move(aplicar)),
      religar_(modo == Modo::Religar || timer->isActive()) {
    timer_->stop();
    ocupada_ = true;
    if (aplicar_)
        aplicar_();
}

OcupacaoRefresco::~OcupacaoRefresco() {
    ocupada_ = false;
    if (aplicar_)
        aplicar_();
    plataforma::CursorEspera(false);
    // A window closed while this waited for its reply has ended: it starts its timer again
    // when it is shown.
    const auto* janela = qobject_cast<const QWidget*>(timer_->parent());
    if ((religar_ || tickAdiado_) && (!janela || janela->isVisible()))
        timer_->start();
    tickAdiado_ = false;
}

void TiqueRefresco(QWidget* janela, QTimer* timer, bool& ocupada, bool& tickAdiado, std::function<void()> aplicar,
                   int intervalo, std::function<void()> refrescar) {
    // Off until this refresh is over, even when it has to wait for another request.
    timer->stop();
    QPointer<QWidget> alvo(janela);
    // The flags are captured by reference and belong to the window, so alvo is tested before
    // either is touched.
    ExecutarQuandoLivre([alvo, timer, &ocupada, &tickAdiado, aplicar, intervalo, refrescar] {
        if (!alvo || !alvo->isVisible()) {
            // Closed: the timer stays off and nothing is read.
            plataforma::CursorEspera(false);
            return;
        }
        if (ocupada) {
            tickAdiado = true;   // what keeps the window busy starts the timer again
            return;
        }
        {
            OcupacaoRefresco ocupacao(timer, ocupada, tickAdiado, aplicar, OcupacaoRefresco::Modo::Religar);
            // Set while the timer is stopped; the guard's destructor then starts it with this
            // interval.
            timer->setInterval(intervalo);
            plataforma::CursorEspera(true);
            plataforma::ProcessarEventos();
            if (alvo)
                refrescar();
        }
        plataforma::ProcessarEventos();
    });
}

QLabel* RotuloPercentil(QWidget* pai, const QString& texto, const QString& dica, Qt::Alignment alinhamento) {
    auto* l = new QLabel(texto, pai);
    l->setAlignment(alinhamento);
    if (!dica.isEmpty())
        l->setToolTip(dica);
    return l;
}
