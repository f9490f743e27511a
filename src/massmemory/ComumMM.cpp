#include "massmemory/ComumMM.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <QTimer>

int32_t LerHoldingAtual(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    if (!EnderecoValido(EnderecoAtual))
        return kSemResposta;
    return LerHoldingRegisters(uint8_t(EnderecoAtual), registro, quantidade, buffer, capacidade);
}

int32_t EscreverHoldingAtual(int registro, const QByteArray& bytes) {
    if (!EnderecoValido(EnderecoAtual))
        return kSemResposta;
    return EscreverRegisters(uint8_t(EnderecoAtual), registro, int(bytes.size() / 2),
                             reinterpret_cast<const uint8_t*>(bytes.constData()));
}

QByteArray ImagemRelogioEscolhida(bool manual, const QDateEdit* data, const QTimeEdit* hora) {
    QDateTime momento = plataforma::AgoraPC();
    if (manual)
        momento = QDateTime(data->date(), hora->time());
    const ImagemRelogioBytes imagem = ImagemRelogio(momento.date(), momento.time());
    return QByteArray(reinterpret_cast<const char*>(imagem.data()), int(imagem.size()));
}

void MostrarRelogioPC(QDateEdit* data, QTimeEdit* hora) {
    const QDateTime agora = plataforma::AgoraPC();
    const QTime t = agora.time();
    hora->setTime(QTime(t.hour(), t.minute(), t.second()));
    data->setDate(agora.date());
}

void AplicarFonteRelogio(bool manual, QTimer* refresco, std::initializer_list<QWidget*> controles) {
    for (QWidget* w : controles)
        w->setEnabled(manual);
    if (manual)
        refresco->stop();
    else
        refresco->start();
}
