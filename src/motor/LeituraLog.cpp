/*
 * Shows the motor log in a read-only viewer and appends new entries to it. Creating or opening a
 * file stores its path in FormDravik->NomeArquivoLog, and the GravaLog functions write nothing
 * while that path is empty. Each of them appends a text block to the log and, if the file could be
 * opened, a line to the companion file named by ArquivoGraficoLog. The viewer does not follow
 * these writes; ATUALIZAR loads the file again. That button's being shown also marks a log as
 * open, which LogMotorPendente relies on.
 */
#include "motor/LeituraLog.h"

#include "core/Exportacao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "motor/LogMotor.h"
#include "motor/dravik.h"
#include "platform/ArquivoTexto.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"
#include "reading/Delta.h"
#include "reading/PomekLer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>
#include <initializer_list>

plataforma::Instancia<TFormLeituraLog> FormLeituraLog;

namespace {

using plataforma::Controle;

// Appends `texto` to the file as the log's text mode writes it. False when the file could
// not be opened (nothing written); a failure is shown in the viewer's status bar.
bool AnexarAoLog(const QString& caminho, const QString& texto) {
    plataforma::ArquivoTexto arquivo;
    const bool aberto = arquivo.AbrirAnexando(caminho);
    if (aberto)
        arquivo.EscreverModoTexto(texto);
    // Close is called after a failed open too. Its result goes to the status bar alone: a write
    // that fails after a good open still makes this function return true.
    if (!arquivo.Fechar() && FormLeituraLog)
        FormLeituraLog->DefinirPainelStatus(plataforma::ErroGravacao(caminho));
    return aberto;
}

// Writes the given text as the file's first content: the header for a new log, nothing for its
// companion file. The result is the one Fechar reports.
bool CriarVazio(const QString& caminho, const QString& texto) {
    plataforma::ArquivoTexto arquivo;
    if (arquivo.Abrir(caminho))
        arquivo.EscreverModoTexto(texto);
    return arquivo.Fechar();
}

// Gives the float's bit pattern unchanged, the form FormatarGrandeza takes: 1.0 becomes
// 0x3F800000. Copying with memcpy avoids reading a float through an integer pointer, which C++
// does not allow.
uint32_t BitsFloat(const uint8_t* p) {
    const float valor = LerFloat(p);
    uint32_t bits = 0;
    std::memcpy(&bits, &valor, sizeof bits);
    return bits;
}

bool Em(int valor, std::initializer_list<int> valores) {
    for (int v : valores)
        if (v == valor)
            return true;
    return false;
}

// Falhou lets the refresh go on with the old field values; Parada means the error stop has already
// run and the caller must give up.
enum class Leitura { Feita, Falhou, Parada };

// A block of the instantaneous refresh. A failure with "Para Leitura" ticked runs the reading
// window's error stop; unticked, the fields keep the last values the device gave.
Leitura LerBloco(TFormPomekLer* j, int registro, int quantidade, uint8_t* b, int capacidade) {
    const int lidos = LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, quantidade, b, capacidade);
    if (lidos == quantidade)
        return Leitura::Feita;
    if (!j->CheckBoxPararErro->isChecked())
        return Leitura::Falhou;
    // A negative result is passed on as the error code. A short answer, such as 5 registers out of
    // 12, has no code of its own and is reported as kSemResposta.
    ErroComunicacao(j, lidos < 0 ? lidos : kSemResposta);
    return Leitura::Parada;
}

// Voltages and currents from 30017; false when the reading window's error stop has run.
bool AtualizarTensoesCorrentes(TFormPomekLer* j) {
    // Twelve registers of two bytes hold six floats of four bytes, so value i starts at byte 4 *
    // i: the first current, i = 3, is at byte 12.
    uint8_t b[24] = {};
    const Leitura r = LerBloco(j, 30017, 12, b, sizeof b);
    // A tolerated failure returns true, so the log entry is still written with the values the
    // fields already had. Parada returns false.
    if (r != Leitura::Feita)
        return r == Leitura::Falhou;
    QLineEdit* const edits[6] = {j->EditUFN1, j->EditUFN2, j->EditUFN3, j->EditI1, j->EditI2, j->EditI3};
    QLabel* const rotulos[6] = {j->LabelUFN1, j->LabelUFN2, j->LabelUFN3, j->LabelI1, j->LabelI2, j->LabelI3};
    for (int i = 0; i < 6; ++i) {
        QString unidade;
        // The unit comes back through the last argument, so the label can be set only after this
        // call.
        edits[i]->setText(FormatarGrandeza(BitsFloat(b + 4 * i), i < 3 ? QStringLiteral("V") : QStringLiteral("A"),
                                           unidade));
        rotulos[i]->setText(unidade);
    }
    return true;
}

// THD of voltages and currents from 30201, in tenths of a percent.
bool AtualizarTHD(TFormPomekLer* j) {
    uint8_t b[12] = {};
    const Leitura r = LerBloco(j, 30201, 6, b, sizeof b);
    if (r != Leitura::Feita)
        return r == Leitura::Falhou;
    const int tl = TipoLigacao;
    // The connection type decides which phases have a THD value. With type 1, for example, U1, U3,
    // I1 and I3 are updated while U2 and I2 are cleared. The linha value is used just for phases
    // that can be cleared, so the two permanent ones carry 0.
    const struct {
        QLineEdit* edit;
        QLabel* rotulo;
        bool mostrado;
        int linha;
    } fases[6] = {{j->EditTHDU1, j->LabelTHDU1, true, 0},
                  {j->EditTHDU2, j->LabelTHDU2, Em(tl, {0, 48, 49, 80}), 15},
                  {j->EditTHDU3, j->LabelTHDU3, Em(tl, {0, 1, 17, 48, 49, 80}), 16},
                  {j->EditTHDI1, j->LabelTHDI1, true, 0},
                  {j->EditTHDI2, j->LabelTHDI2, Em(tl, {0, 5, 48, 49}), 18},
                  {j->EditTHDI3, j->LabelTHDI3, Em(tl, {0, 1, 5, 17, 48, 49, 80}), 19}};
    for (int i = 0; i < 6; ++i) {
        const auto& f = fases[i];
        if (!f.mostrado) {
            LimpaValorMinMax(f.edit, f.rotulo, QStringLiteral("%"), FormDelta ? FormDelta->StringGrid : nullptr, 6,
                             f.linha);
            continue;
        }
        // A reading of 123 is shown as 12.3 and 1000 as 100.0, while 1001 leaves the field alone.
        const int decimos = LerInt16BE(b + 2 * i);
        // Above 100 % the field keeps what it showed.
        if (decimos <= 1000)
            f.edit->setText(TextoDecimal(decimos * 0.1, 1));
    }
    return true;
}

} // namespace

TFormLeituraLog::TFormLeituraLog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeituraLog"));
    setWindowTitle(QStringLiteral("MOTOR e Dravik LOG"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(605, 480);

    auto* geral = new QVBoxLayout(this);
    geral->setContentsMargins(0, 0, 0, 0);
    geral->setSpacing(4);
    RichEditLogPA01 = Controle<QPlainTextEdit>(this, "RichEditLogPA01");
    RichEditLogPA01->setReadOnly(true);
    RichEditLogPA01->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEditLogPA01->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fonte(QStringLiteral("Liberation Mono"));
    // With this hint Qt chooses another fixed-pitch font where the named one is not installed.
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPointSize(9);
    RichEditLogPA01->setFont(fonte);
    geral->addWidget(RichEditLogPA01, 1);

    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 0);
    ButtonSalvarLog = Controle<QPushButton>(this, "ButtonSalvarLog", QStringLiteral("CRIAR ARQUIVO"));
    ButtonAbrirArqLog = Controle<QPushButton>(this, "ButtonAbrirArqLog", QStringLiteral("ABRIR"));
    ButtonAtualizar = Controle<QPushButton>(this, "ButtonAtualizar", QStringLiteral("ATUALIZAR"));
    ButtonFechar = Controle<QPushButton>(this, "ButtonFechar", QStringLiteral("FECHAR"));
    for (QPushButton* b : {ButtonSalvarLog, ButtonAbrirArqLog, ButtonAtualizar, ButtonFechar}) {
        b->setMinimumWidth(110);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    geral->addLayout(botoes);
    // Stays hidden until a log is created or loaded; showing it also lets LogMotorPendente report
    // samples as due.
    ButtonAtualizar->hide();

    StatusBarLog = Controle<QLabel>(this, "StatusBarLog");
    StatusBarLog->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBarLog->setFixedHeight(22);
    StatusBarLog->setIndent(3);
    geral->addWidget(StatusBarLog);

    connect(ButtonSalvarLog, &QPushButton::clicked, this,
            EntreRequisicoes(this, &TFormLeituraLog::ButtonSalvarLogClick, ButtonSalvarLog));
    connect(ButtonAbrirArqLog, &QPushButton::clicked, this,
            EntreRequisicoes(this, &TFormLeituraLog::ButtonAbrirArqLogClick, ButtonAbrirArqLog));
    connect(ButtonAtualizar, &QPushButton::clicked, this, [this] { ButtonAtualizarClick(); });
    connect(ButtonFechar, &QPushButton::clicked, this, [this] { ButtonFecharClick(); });
}

TFormLeituraLog::~TFormLeituraLog() = default;

QString TFormLeituraLog::PainelStatus() const { return StatusBarLog->text(); }

void TFormLeituraLog::DefinirPainelStatus(const QString& texto) { StatusBarLog->setText(texto); }

bool TFormLeituraLog::CarregarArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        plataforma::Mensagem(this, QStringLiteral("Erro"),
                             QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho),
                             plataforma::Icone::Erro);
        return false;
    }
    // Shown as written: ISO-8859-1, CR LF and the CR CR LF of the motor blocks as line ends.
    QString texto = QString::fromLatin1(arquivo.readAll());
    // The longer sequence must go first. Replacing CR LF first would turn CR CR LF into CR LF,
    // leaving a stray CR at the end of those lines.
    texto.replace(QLatin1String("\r\r\n"), QLatin1String("\n")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    RichEditLogPA01->setPlainText(texto);
    return true;
}

// Does nothing unless the reading window exists with its log button pressed and FormDravik is
// there to hold the path.
void TFormLeituraLog::ButtonSalvarLogClick() {
    if (!FormPomekLer || !FormPomekLer->SpeedButtonDravikLog->isChecked() || !FormDravik)
        return;
    const QString caminho = plataforma::Dialogos().SalvarArquivo(this, SaveDialogDravik.Title, CaminhoInicialSalvar(SaveDialogDravik.FileName),
                                                                 SaveDialogDravik.Filter, SaveDialogDravik.DefaultExt);
    if (caminho.isEmpty())
        return;
    // The path is kept twice: here as the starting point of the next save dialog, and in
    // FormDravik as the target of the log writers.
    SaveDialogDravik.FileName = caminho;
    FormDravik->NomeArquivoLog = caminho;
    const QString cabecalho = CabecalhoLog(FormPomekLer->EditDescr->text(), FormPomekLer->EditNSerie->text(),
                                           FormPomekLer->EditEnd->text());
    if (!CriarVazio(caminho, cabecalho)) {
        DefinirPainelStatus(QStringLiteral(" "));
        plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("Erro de arquivo!"), plataforma::Icone::Erro);
        return;
    }
    // Read back from disk, so the viewer shows what the file really contains.
    if (!CarregarArquivo(caminho))
        return;
    ButtonAtualizar->show();
    DefinirPainelStatus(caminho);
    plataforma::Mensagem(this, QStringLiteral("AVISO"), QStringLiteral("Criado Arquivo de LOG! Ligar Leitura ou DravikSoc"),
                         plataforma::Icone::Aviso);
    const QString grafico = ArquivoGraficoLog(caminho);
    // A failure here replaces the path in the status bar but leaves the log itself in use.
    if (!CriarVazio(grafico, {}))
        DefinirPainelStatus(plataforma::ErroGravacao(grafico));
}

void TFormLeituraLog::ButtonAbrirArqLogClick() {
    const QString caminho =
        plataforma::Dialogos().AbrirArquivo(this, OpenDialogArqLog.Title, OpenDialogArqLog.FileName, OpenDialogArqLog.Filter);
    if (caminho.isEmpty())
        return;
    plataforma::CursorEspera(true);
    // An opened log also becomes the writers' target, so later entries are appended to it.
    if (FormDravik)
        FormDravik->NomeArquivoLog = caminho;
    SaveDialogDravik.FileName = caminho;
    const bool carregado = CarregarArquivo(caminho);
    if (carregado) {
        ButtonAtualizar->show();
        DefinirPainelStatus(caminho);
    }
    plataforma::CursorEspera(false);
    if (carregado)
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Arquivo Carregado"),
                             plataforma::Icone::Informacao);
}

void TFormLeituraLog::ButtonAtualizarClick() {
    if (FormDravik)
        CarregarArquivo(FormDravik->NomeArquivoLog);
}

void TFormLeituraLog::ButtonFecharClick() {
    // close() leads to closeEvent, which calls FormClose once more; repeating it changes nothing.
    FormClose();
    close();
}

// Releases the reading window's log button and hides ATUALIZAR, so LogMotorPendente answers false
// from here on. NomeArquivoLog keeps its value.
void TFormLeituraLog::FormClose() {
    if (FormPomekLer)
        FormPomekLer->SpeedButtonDravikLog->setChecked(false);
    ButtonAtualizar->hide();
}

void TFormLeituraLog::closeEvent(QCloseEvent* evento) {
    FormClose();
    QDialog::closeEvent(evento);
}

// ---- The log's writers ------------------------------------------------------------------------

bool LogMotorPendente() {
    // isHidden reflects the button's own hide() and show(), so the answer does not depend on
    // whether the viewer window itself is on screen.
    if (!FormLeituraLog || FormLeituraLog->ButtonAtualizar->isHidden())
        return false;
    return AmostraLogDevida(plataforma::AgoraPC().time().minute(), MinutoUltimoLog);
}

void GravaLogStatusMotor(TFormDravik* j, int estado) {
    if (!j || j->NomeArquivoLog.isEmpty())
        return;
    const QDateTime agora = plataforma::AgoraPC();
    // The block receives the time of the previous entry, so UltimoRegistroLog may be updated only
    // after it is built. If the file cannot be opened, the old time stays for the next attempt.
    if (!AnexarAoLog(j->NomeArquivoLog, BlocoStatusMotor(j->UltimoRegistroLog, agora, estado)))
        return;
    j->UltimoRegistroLog = agora;
    AnexarAoLog(ArquivoGraficoLog(j->NomeArquivoLog), LinhaGraficoMotor(agora, estado));
}

// Leaves UltimoRegistroLog untouched, so the time passed to the next motor block is still that of
// the last motor entry.
void GravaLogStatusDravik(TFormDravik* j, int modo) {
    if (!j || j->NomeArquivoLog.isEmpty())
        return;
    if (!AnexarAoLog(j->NomeArquivoLog, BlocoStatusDravik(modo)))
        return;
    AnexarAoLog(ArquivoGraficoLog(j->NomeArquivoLog), LinhaGraficoDravik(modo));
}

void GravaLogInstantaneos(TFormPomekLer* j) {
    if (!j || !FormDravik || FormDravik->NomeArquivoLog.isEmpty())
        return;
    // While the reading window polls, its own loop keeps these fields current.
    if (j->BOT_LIGADO->isHidden()) {
        // The THD block is not requested once the first read has run the error stop, and no entry
        // is written in either case.
        if (!AtualizarTensoesCorrentes(j) || !AtualizarTHD(j))
            return;
    }
    // The entry is built from the texts on screen, so it has the same rounding and units the
    // operator sees.
    ValoresInstantaneosLog v;
    QLineEdit* const u[3] = {j->EditUFN1, j->EditUFN2, j->EditUFN3};
    QLabel* const uu[3] = {j->LabelUFN1, j->LabelUFN2, j->LabelUFN3};
    QLineEdit* const i[3] = {j->EditI1, j->EditI2, j->EditI3};
    QLabel* const iu[3] = {j->LabelI1, j->LabelI2, j->LabelI3};
    QLineEdit* const tu[3] = {j->EditTHDU1, j->EditTHDU2, j->EditTHDU3};
    QLineEdit* const ti[3] = {j->EditTHDI1, j->EditTHDI2, j->EditTHDI3};
    for (int f = 0; f < 3; ++f) {
        v.tensao[f] = u[f]->text();
        v.unidadeTensao[f] = uu[f]->text();
        v.corrente[f] = i[f]->text();
        v.unidadeCorrente[f] = iu[f]->text();
        v.thdTensao[f] = tu[f]->text();
        v.thdCorrente[f] = ti[f]->text();
    }
    const QString& log = FormDravik->NomeArquivoLog;
    if (!AnexarAoLog(log, BlocoInstantaneos(v)))
        return;
    AnexarAoLog(ArquivoGraficoLog(log), LinhaGraficoInstantaneos(v));
}

#include "moc_LeituraLog.cpp"
