// The parameter window's clock and SNTP tabs: the clock frame written with the settings,
// the synchronisation settings in both directions and the one-second timer that also closes
// the window after a failed reading.
#include "programming/alteraOld.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

namespace {

// LerSntp reads this register and the next in one request, so the two must stay adjacent.
constexpr int kRegistroFuso = 43201;
constexpr int kRegistroIntervalo = 43202;
constexpr int kRegistroServidor = 43205;
// The device takes each SNTP setting a moment after it was written.
constexpr int kEsperaSntpMs = 1000;

uint8_t Unidade() { return UnidadeAlteraOld(); }

// In manual mode the frame comes from the pickers; otherwise from the PC clock at the moment of
// writing, not from the pickers, which may lag by a tick.
ImagemRelogioBytes Quadro(TFormAlteraOld* j) {
    if (j->RadioButtonManualLumbra->isChecked())
        return ImagemRelogio(j->DateTimePickerDataLumbra->date(), j->DateTimePickerHoraLumbra->time());
    // One reading of the PC clock for both, so midnight cannot fall between them.
    const QDateTime agora = plataforma::AgoraPC();
    return ImagemRelogio(agora.date(), agora.time());
}

int32_t EscreverRelogio(TFormAlteraOld* j, int registro) {
    const ImagemRelogioBytes b = Quadro(j);
    return EscreverRegisters(Unidade(), registro, 4, b.data());
}

// The value goes out low byte first, the order in which LerSntp puts the interval back together.
// True comes only after the wait, so the caller may send the next setting at once.
bool EscreverInteiro(int registro, int valor) {
    const auto b = alteracao::Int16LSBBytes(valor);
    if (EscreverRegisters(Unidade(), registro, 1, b.data()) != kFeito)
        return false;
    plataforma::Esperar(kEsperaSntpMs);
    return true;
}

void HabilitarPickers(TFormAlteraOld* j, bool habilitados) {
    for (QWidget* w : {static_cast<QWidget*>(j->LabelDataLumbra), static_cast<QWidget*>(j->DateTimePickerDataLumbra),
                       static_cast<QWidget*>(j->LabelHoraLumbra), static_cast<QWidget*>(j->DateTimePickerHoraLumbra)})
        w->setEnabled(habilitados);
}

} // namespace

int GravarRelogio(TFormAlteraOld* j) {
    if (EscreverRelogio(j, alteracao::RegistroRelogioParametros(ModeloAtual)) == kFeito)
        return 1;
    plataforma::CursorEspera(false);
    return 0;
}

int GravarRelogioTavik() {
    // The caller passes no window, so it comes from FormAlteraOld; while that is null the result
    // is 0 and nothing is sent.
    TFormAlteraOld* j = FormAlteraOld;
    return j && EscreverRelogio(j, 42001) == kFeito ? 1 : 0;
}

// Each setting goes only if it differs from the one read, which also spares its one-second wait.
// The first failure ends the sequence with the earlier settings already in the device, also when
// the server name is too long.
int GravarSntp(TFormAlteraOld* j) {
    // Settings not read at this showing are not written.
    if (!j->SntpLido)
        return 1;
    const int fuso = j->CSpinEditFusoHorario->value();
    if (fuso != j->FusoHorarioLido && !EscreverInteiro(kRegistroFuso, fuso))
        return 0;
    const int intervalo = j->CSpinEditIntSinc->value();
    if (intervalo != j->IntervaloSntpLido && !EscreverInteiro(kRegistroIntervalo, intervalo))
        return 0;
    const QString servidor = j->EditServSNTP->text();
    if (servidor == j->ServidorSntpLido)
        return 1;
    if (servidor.size() > 30) {
        plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Tamanho Máximo 30 Caracteres"),
                             plataforma::Icone::Aviso);
        j->EditServSNTP->setFocus();
        return 0;
    }
    QByteArray b = servidor.toLatin1();
    // Zeros fill the 32 bytes of the 16 registers. The limit of 30 characters above keeps this
    // count from going negative and leaves at least two zeros, the first of which ends the text
    // for TextoAteNulo.
    b.append(32 - b.size(), '\0');
    if (EscreverRegisters(Unidade(), kRegistroServidor, 16, reinterpret_cast<const uint8_t*>(b.constData())) != kFeito)
        return 0;
    plataforma::Esperar(kEsperaSntpMs);
    return 1;
}

QString TextoAteNulo(const uint8_t* bytes, int tamanho) {
    int n = 0;
    // The size is tested before the byte is read, so a text with no zero byte ends at `tamanho`,
    // or at 71 if that is smaller.
    while (n < tamanho && n < 71 && bytes[n] != 0)
        ++n;
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), n);
}

bool LerSntp(TFormAlteraOld* j) {
    const bool familiaNova = ModeloLumbraOuDC(ModeloAtual);
    const auto falha = [&](const char* texto) {
        // Newer-family models get a message, and LeituraOk = 0 makes the timer close the window;
        // for the others the caller just gets false.
        if (familiaNova) {
            plataforma::Mensagem(j, QStringLiteral("Erro"), QString::fromUtf8(texto), plataforma::Icone::Erro);
            j->LeituraOk = 0;
        }
        return false;
    };
    // Cleared first so that a failed reading does not leave earlier values on show.
    j->CSpinEditFusoHorario->setValue(0);
    j->CSpinEditIntSinc->setValue(0);
    j->EditServSNTP->clear();
    uint8_t b[4] = {};
    if (LerHoldingRegisters(Unidade(), kRegistroFuso, 2, b, sizeof b) != 2)
        return falha("Erro ao ler Fuso horário ou intervalo SNTP!");
    const int fuso = alteracao::FusoDosBytes(b);
    // Low byte first: bytes 0x2C and 0x01 give 300.
    const int intervalo = b[2] | (b[3] << 8);
    j->CSpinEditFusoHorario->setValue(fuso);
    j->CSpinEditIntSinc->setValue(intervalo);
    uint8_t s[32] = {};
    if (LerHoldingRegisters(Unidade(), kRegistroServidor, 16, s, sizeof s) != 16)
        return falha("Erro ao ler endereço do servidor SNTP!");
    const QString servidor = familiaNova ? TextoAteNulo(s, sizeof s) : alteracao::TextoRegistros(s, sizeof s, 30);
    j->EditServSNTP->setText(servidor);
    // The values GravarSntp compares with are kept once both reads have succeeded; SntpLido then
    // lets it write.
    j->FusoHorarioLido = fuso;
    j->IntervaloSntpLido = intervalo;
    j->ServidorSntpLido = servidor;
    j->SntpLido = true;
    return true;
}

void MostrarSntpHabilitado(TFormAlteraOld* j, bool habilitado) {
    j->ComboBoxSNTP->setCurrentIndex(habilitado ? 0 : 1);
    j->ComboBoxSNTPClick();
}

void FecharPorDesconexao(TFormAlteraOld* j) {
    // The timer stops first, so another tick cannot start closing the window again while it is
    // being closed.
    j->Timer1->stop();
    principal::DefinirPainelStatus(1, QStringLiteral("Desconectado"));
    j->BitBtnCancelarClick();
}

void TFormAlteraOld::RadioButtonManualLumbraClick() {
    const bool manual = RadioButtonManualLumbra->isChecked();
    // The timer puts the PC time into the pickers, so it must be off while the user sets them by
    // hand.
    HabilitarPickers(this, manual);
    if (manual)
        Timer1->stop();
    else
        Timer1->start();
}

void TFormAlteraOld::RadioButtonPCLumbraClick() {
    const bool pc = RadioButtonPCLumbra->isChecked();
    HabilitarPickers(this, !pc);
    if (pc)
        Timer1->start();
    else
        Timer1->stop();
}

void TFormAlteraOld::Timer1Timer() {
    // The LeituraOk = 0 set by LerSntp or LerDnsCompartilhado is acted on here, at the next tick,
    // and not inside the reading itself.
    if (LeituraOk == 0) {
        FecharPorDesconexao(this);
        return;
    }
    const QDateTime agora = plataforma::AgoraPC();
    DateTimePickerDataLumbra->setDate(agora.date());
    DateTimePickerHoraLumbra->setTime(agora.time());
}

void TFormAlteraOld::ComboBoxSNTPClick() {
    const bool habilitado = ComboBoxSNTP->currentIndex() == 0;
    plataforma::Habilitados({CSpinEditFusoHorario, CSpinEditIntSinc, EditServSNTP, LabelFusoHorario, LabelHoras,
                             LabelIntSinc, LabelMin, LabelServSNTP},
                            habilitado);
    SntpHabilitado = habilitado ? 1 : 0;
}
