/*
 * Gives the mass-memory windows their device requests, download guard, common widgets and clock
 * handling. The four request helpers address the device in EnderecoAtual and return kSemResposta,
 * sending nothing, when that address is not valid. EscopoDownloadMM holds references to two flags
 * of its window, so the window must outlive it. The clock helpers take the PC's time from the same
 * plataforma::AgoraPC, both for the pickers and for the image to program.
 */
#include "massmemory/ComumMM.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

int32_t LerHoldingAtual(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    if (!EnderecoValido(EnderecoAtual))
        return kSemResposta;
    // The check has to come before this cast: narrowing to one byte would turn an address such as
    // 257 into 1 and reach another device.
    return LerHoldingRegisters(uint8_t(EnderecoAtual), registro, quantidade, buffer, capacidade);
}

int32_t EscreverHoldingAtual(int registro, const QByteArray& bytes) {
    if (!EnderecoValido(EnderecoAtual))
        return kSemResposta;
    // Two bytes make one register, so `bytes` must have an even length; 7 bytes would send only 3
    // registers.
    return EscreverRegisters(uint8_t(EnderecoAtual), registro, int(bytes.size() / 2),
                             reinterpret_cast<const uint8_t*>(bytes.constData()));
}

int32_t LerInputAtual(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    if (!EnderecoValido(EnderecoAtual))
        return kSemResposta;
    return LerInputRegisters(uint8_t(EnderecoAtual), registro, quantidade, buffer, capacidade);
}

int32_t LigarCoilAtual(int coil) {
    if (!EnderecoValido(EnderecoAtual))
        return kSemResposta;
    return EscreverCoil(uint8_t(EnderecoAtual), coil, 1);
}

EscopoDownloadMM::EscopoDownloadMM(bool& baixando, bool& fecharAoTerminar, std::function<void()> fechar)
    : baixando_(baixando), fecharAoTerminar_(fecharAoTerminar), fechar_(std::move(fechar)) {
    baixando_ = true;
}

EscopoDownloadMM::~EscopoDownloadMM() {
    baixando_ = false;
    if (fecharAoTerminar_) {
        // Both flags are down before the close runs, so a close handler that tests them finds no
        // download in progress. The call is made from a destructor, where an escaping exception
        // would end the program.
        fecharAoTerminar_ = false;
        fechar_();
    }
}

void IniciarPaineisLeituraMM(TBarraStatusGauge* barra, QWidget* foco, QLineEdit* gravacao, QLabel* rotuloMA,
                             const principal::Cabecalho& c) {
    barra->SetTexto(0, QStringLiteral("STATUS:"));
    barra->SetTexto(1, QStringLiteral("Total:"));
    foco->setFocus();
    barra->SetTexto(2, c.PainelStatus1);
    gravacao->setVisible(c.GravacaoVisivel);
    gravacao->setText(c.Gravacao);
    rotuloMA->setVisible(c.GravacaoVisivel);
}

void PrepararJanelaLeituraMM(QDialog* janela, QFrame*& painel) {
    // Qt hides a visible window when its flags change, so this belongs before the window is shown.
    janela->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    plataforma::Controle(janela, painel, "Panel1");
    painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
}

QToolButton* BotaoBarraMM(QWidget* pai, QToolButton*& membro, const char* nome, const QString& texto,
                          QStyle::StandardPixmap glifo, int larguraMinima) {
    plataforma::Controle(pai, membro, nome, texto);
    membro->setIcon(pai->style()->standardIcon(glifo));
    membro->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    membro->setAutoRaise(true);
    membro->setMinimumWidth(larguraMinima);
    return membro;
}

QByteArray ImagemRelogioEscolhida(bool manual, const QDateEdit* data, const QTimeEdit* hora) {
    // One reading supplies both date and time, so that midnight cannot fall between them.
    QDateTime momento = plataforma::AgoraPC();
    if (manual)
        momento = QDateTime(data->date(), hora->time());
    const ImagemRelogioBytes imagem = ImagemRelogio(momento.date(), momento.time());
    // The byte array takes its own copy, since `imagem` ends with this function.
    return QByteArray(reinterpret_cast<const char*>(imagem.data()), int(imagem.size()));
}

void MostrarRelogioPC(QDateEdit* data, QTimeEdit* hora) {
    const QDateTime agora = plataforma::AgoraPC();
    const QTime t = agora.time();
    // Rebuilding the time drops the milliseconds: 10:15:30.480 is shown as 10:15:30.
    hora->setTime(QTime(t.hour(), t.minute(), t.second()));
    data->setDate(agora.date());
}

void AplicarFonteRelogio(bool manual, QTimer* refresco, std::initializer_list<QWidget*> controles) {
    for (QWidget* w : controles)
        w->setEnabled(manual);
    // A refresh still running would overwrite what the user types into the pickers.
    if (manual)
        refresco->stop();
    else
        refresco->start();
}
