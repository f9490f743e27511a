/*
 * Shows a device's PRODIST counters and indicators, starts the download and the erase of its TRP
 * memory, and holds the globals that the charts draw from. Opening runs FormShow, which reads the
 * connection type and picks the layout for the model, then FormActivate, which saves the program's
 * float word order and takes the device's; FormClose puts it back. TimerProdist refreshes the
 * status in between. Downloads and the erase raise ocupado_, which holds off the timer, closing
 * and the other device commands. GrupoModeloProdist decides grid shape, registers and week slots
 * throughout.
 */
#include "prodist/LeituraProdist.h"

#include "aggregation/EstadoAgregacao.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "events/ArquivoEventos.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Registro.h"
#include "platform/Tempo.h"
#include "prodist/ExportarProdist.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/FormatarTensao.h"
#include "prodist/GraficoTRP.h"
#include "prodist/RelatorioProdist.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <functional>

plataforma::Instancia<TFormLeituraProdist> FormLeituraProdist;

// Raised by the stop button for the running download to see; lowered when the window opens and
// when it closes, so an old stop does not end a new download.
bool PararLeituraProdist = false;
// Gate of the periodic status read: BaixarSemana closes it before a download, and opening the
// window or stopping the download opens it again.
bool LeituraStatusLiberada = true;
// Tells whether the last TRP button pressed was the one for the finished week (true) or for the
// week in progress. AbrirComSemana uses it to collect the matching week for the charts and the
// report.
bool ModoTRP1008 = false;
bool TRPFinalizada = false;
bool TRPEmAndamento = false;
bool IncluirExpurgadasTRP = false;
int32_t QtdExpurgadasFinalizada = 0;
int32_t QtdExpurgadasAndamento = 0;
// Week number from 1, with 0 for no selection. It outlives a change of device, so users have to
// check it against the slots of the current model.
uint8_t SemanaSelecionada = 0;
// First memory file of the selected week, as the status block gave it; RadioButtonSemanaClick
// copies it into the cursor of the stamp walk.
uint8_t ArquivoSemanaSelecionada = 0;
// One flag per reading of the week, unpacked from the bit blocks by ExpandirRegistrosInvalidos.
bool RegistroInvalido[kLeiturasSemanaProdist] = {};
uint8_t BlocoRegistrosInvalidos[15] = {};
int32_t LimiteFaixaHistograma[kFaixasHistograma] = {};
// The program's own word order while the window is open: FormActivate stores it and FormClose
// restores it. Storing twice in one opening would overwrite it with the device's order.
int32_t SemReordenarSalvo = 0;
int32_t OrdemFloatSalva[2] = {};
// Texts of the collected week, copied from its group in the window by ColetarSemanaProdist, so
// they show what the last status read displayed.
QString SemanaQtdLeituras;
QString SemanaTitulo;
QString SemanaDRP;
QString SemanaDRP_U1;
QString SemanaDRP_U2;
QString SemanaDRP_U3;
QString SemanaDRC;
QString SemanaDRC_U1;
QString SemanaDRC_U2;
QString SemanaDRC_U3;
// Start stamp in bytes 0 to 5 and end stamp in bytes 6 to 11, as LerEstampasSemana packs them;
// EstampasAndamento has the same form for the week in progress.
uint8_t Estampas1008[12] = {};
uint8_t EstampasAndamento[12] = {};
float MaximoTRP = 0.0f;
float MinimoTRP = 0.0f;
int32_t QtdExpurgadasTRP = 0;
double TensaoNominal = 0.0;
int32_t ContagemHistograma[3][kLinhasContagemHistograma] = {};

namespace {

// Puts the globals back to the initial values given above. A global added there needs its line
// here too, or it would keep its value through a reset.
plataforma::RegistroReset reset([] {
    PararLeituraProdist = false;
    LeituraStatusLiberada = true;
    ModoTRP1008 = TRPFinalizada = TRPEmAndamento = IncluirExpurgadasTRP = false;
    QtdExpurgadasFinalizada = QtdExpurgadasAndamento = 0;
    SemanaSelecionada = ArquivoSemanaSelecionada = 0;
    std::memset(RegistroInvalido, 0, sizeof RegistroInvalido);
    std::memset(BlocoRegistrosInvalidos, 0, sizeof BlocoRegistrosInvalidos);
    std::memset(LimiteFaixaHistograma, 0, sizeof LimiteFaixaHistograma);
    SemReordenarSalvo = 0;
    OrdemFloatSalva[0] = OrdemFloatSalva[1] = 0;
    for (QString* t : {&SemanaQtdLeituras, &SemanaTitulo, &SemanaDRP, &SemanaDRP_U1, &SemanaDRP_U2, &SemanaDRP_U3,
                       &SemanaDRC, &SemanaDRC_U1, &SemanaDRC_U2, &SemanaDRC_U3})
        t->clear();
    std::memset(Estampas1008, 0, sizeof Estampas1008);
    std::memset(EstampasAndamento, 0, sizeof EstampasAndamento);
    MaximoTRP = MinimoTRP = 0.0f;
    QtdExpurgadasTRP = 0;
    TensaoNominal = 0.0;
    std::memset(ContagemHistograma, 0, sizeof ContagemHistograma);
});

const QString kAtencao = QStringLiteral("Atenção");
const QString kAviso = QStringLiteral("Aviso");
// One title row, then rows 1 to 42: below the range, forty bands of one percent, above the range.
constexpr int kLinhasHistograma = 43;

bool ModeloNovo(int modelo) { return modelo == 160 || modelo == 161; }
// For these versions the status read leaves the indicators, the expurged counts and the VTCD
// counters unread.
bool SemContadores(int modelo, int versao) { return ModeloNovo(modelo) && (versao == 18 || versao == 19); }
// First register of the configuration block, whose byte 10 holds the connection type. Both
// FormShow and the status read take the address from here.
int RegistroConfiguracao() { return ModeloNovo(ModeloAtual) && VersaoAtual == 20 ? 41001 : 40001; }
uint8_t Unidade(int32_t endereco) { return static_cast<uint8_t>(endereco); }

// Keeps a flag set for a scope.
struct Marca {
    bool& flag;
    explicit Marca(bool& f) : flag(f) { flag = true; }
    // The destructor lowers the flag whatever it was before, so two of these on the same flag must
    // not be nested: the inner one would end the outer one's protection early.
    ~Marca() { flag = false; }
};

// A read that did not return the count asked for, as a request result.
int32_t Falha(int32_t r) { return r < 0 ? r : kSemResposta; }

} // namespace

// ---- Widget-free rules -------------------------------------------------------------------

int32_t TipoLigacaoProdist() {
    // An address outside the device table gives 0, which the callers treat as a connection with
    // all three phases.
    return EnderecoAtual >= 0 && EnderecoAtual < kRegistrosDispCfg ? stDisp[EnderecoAtual].TipoLigacao : 0;
}

// Unpacks the 14 bytes of one block into 112 flags, lowest bit first; nine blocks cover 9 * 112 =
// 1008 readings. Bit 5 of byte 3 in block 2 becomes flag 224 + 24 + 5 = 253. A block number
// outside 0 to 8 is ignored, since it would write past the array.
void ExpandirRegistrosInvalidos(int bloco) {
    if (bloco < 0 || bloco > 8)
        return;
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i)
            RegistroInvalido[112 * bloco + 8 * j + i] = (BlocoRegistrosInvalidos[j] >> i) & 1;
}

// Whole-percent limits rising by one from 80. FaixaHistogramaTRP compares rounded percentages with
// them, so they must be filled before a download sorts readings into bands.
void PreencherLimitesHistograma() {
    for (int k = 0; k < kFaixasHistograma; ++k) LimiteFaixaHistograma[k] = 80 + k;
}

QString TextoFaixaHistograma(int linha) {
    // Writes hundredths with a comma and two decimals: 80 becomes "0,80" and 100 becomes "1,00".
    // The padding keeps 105 from reading as "1,5".
    const auto pu = [](int por100) {
        return QStringLiteral("%1,%2").arg(por100 / 100).arg(por100 % 100, 2, 10, QLatin1Char('0'));
    };
    if (linha == 1)
        return QStringLiteral("<0,80");
    if (linha == kLinhasHistograma - 1)
        return QStringLiteral(">1,20");
    if (linha < 2 || linha > 41)
        return {};
    // Row 2 gives k = 0 and "0,80 - 0,81"; row 41 gives k = 39 and "1,19 - 1,20". The title row
    // and rows past the end were answered with an empty text.
    const int k = linha - 2;
    return pu(80 + k) + QStringLiteral(" - ") + pu(81 + k);
}

// Any model or version not listed gets the two-week device with the four-column grid. The result
// steers the window layout, the registers read, the grid columns and the week slots, so a new
// version must be placed here first.
GrupoProdist GrupoModeloProdist(int modelo, int versao) {
    if (modelo == 161) {
        switch (versao) {
        case 50: return GrupoProdist::OitoSemanas;
        case 51: return GrupoProdist::QuatroSemanas;
        case 39: case 40: case 48: case 49: return GrupoProdist::TrezeColunas;
        default: break;
        }
    }
    return GrupoProdist::QuatroColunas;
}

// Gives the input registers of the status read for a model: the reading count and indicator block
// of each week, the date of the VTCD counters and the start of their three classes.
// LerStatusProdist walks the first `semanas` entries; `forma` tells it how to read the counters.
TabelaStatusProdist TabelaRegistrosProdist(int modelo, int versao) {
    TabelaStatusProdist t;
    const GrupoProdist g = GrupoModeloProdist(modelo, versao);
    if (SemanalProdist(g)) {
        t.semanas = g == GrupoProdist::OitoSemanas ? 8 : 4;
        // Weeks lie 20 registers apart, so week 3 has its count at 30648 and its indicators at
        // 30801. All eight entries are filled for the four-week model too, where `semanas` stops
        // the reader at the fourth.
        for (int k = 0; k < 8; ++k) {
            t.contagem[k] = 30608 + 20 * k;
            t.bloco[k] = 30761 + 20 * k;
        }
        t.data = 30921;
        t.classes[0] = 30925;
        t.classes[1] = 30931;
        t.classes[2] = 30937;
        return t;
    }
    t.semanas = 2;
    t.contagem[0] = 30608;
    t.bloco[0] = 30651;
    t.contagem[1] = 31608;
    t.bloco[1] = 31651;
    if (SemContadores(modelo, versao)) {
        t.forma = TabelaStatusProdist::Forma::Nenhuma;
    } else if (ModeloNovo(modelo) && (versao == 16 || versao == 17)) {
        // Here each class takes nine words, three quantities for three phases, so the class
        // addresses are 9 apart; in the six-word form they are 6 apart.
        t.forma = TabelaStatusProdist::Forma::NovePalavras;
        t.data = 30761;
        t.classes[0] = 30765;
        t.classes[1] = 30774;
        t.classes[2] = 30783;
    } else {
        t.data = 30671;
        t.classes[0] = 30675;
        t.classes[1] = 30681;
        t.classes[2] = 30687;
    }
    return t;
}

// Writes the phase captions as line pairs (U12, U23, U31) or as phases (U1, U2, U3). It accepts a
// null window, so it can be called when none is open.
void LegendasFasesProdist(TFormLeituraProdist* janela, bool delta, bool todos) {
    if (!janela)
        return;
    const char* const fases[3] = {delta ? "U12" : "U1", delta ? "U23" : "U2", delta ? "U31" : "U3"};
    const auto Legendar = [&](QLabel* const* rotulos, const QString& grandeza) {
        for (int f = 0; f < 3; ++f) rotulos[f]->setText(QStringLiteral("%1 %2:").arg(grandeza, QLatin1String(fases[f])));
    };
    for (int s = 0; s < 2; ++s) {
        Legendar(janela->Semana[s].RotuloDRP, QStringLiteral("DRP"));
        Legendar(janela->Semana[s].RotuloDRC, QStringLiteral("DRC"));
    }
    // Refers to the window's own label groups, so the captions change in place. The suffix joins
    // the quantity letter: "I" and "MT" on the first phase give "IMT U1:".
    const struct {
        const TFormLeituraProdist::ClasseVTCD& classe;
        const char* sufixo;
    } classes[] = {{janela->Momentaneo, "MT"}, {janela->Temporario, "TT"}, {janela->Longa, "LT"}};
    for (const auto& c : classes)
        // Before opening, the main window captions the interruption labels only.
        for (int q = 0; q < (todos ? 3 : 1); ++q)
            Legendar(c.classe.RotuloFase[q], QString(QLatin1Char("IAE"[q])) + QLatin1String(c.sufixo));
}

// Writes one downloaded voltage into the TRP grid. `r` is the reading's row and `q` its place in
// the record: 1 to 3 the TRP values of the phases, 4 to 6 the minima and 7 to 9 the maxima, of
// which the four-column grid has room for the first three. Without a window, or with `q` out of
// range, nothing happens.
void PreencherCelulaTRP(float volts, int r, int q) {
    if (!FormLeituraProdist || !FormLeituraProdist->StringGridTRP) return;
    const bool treze = GrupoModeloProdist(ModeloAtual, VersaoAtual) != GrupoProdist::QuatroColunas;
    if (q < 1 || q > (treze ? 9 : 3)) return;
    // Thirteen columns: TRP, minimum and maximum side by side per phase, no title row.
    const int coluna = treze ? 3 + 3 * ((q - 1) % 3) + (q - 1) / 3 : q;
    // The thirteen-column grid has its titles on panels above it, so row 0 is data there; the
    // four-column grid keeps its titles in row 0. As for the column, q = 5, the minimum of phase
    // 2, gives 3 + 3 * 1 + 1 = 7.
    const int linha = treze ? r : r + 1;
    TStringGrid* grade = FormLeituraProdist->StringGridTRP;
    const int tipo = TipoLigacaoProdist();
    // A TRP value of a phase that the connection lacks is replaced by a space, so the cell shows
    // no reading.
    if ((tipo == 1 && q == 2) || (tipo == 2 && (q == 2 || q == 3))) {
        grade->SetCells(coluna, linha, QStringLiteral(" "));
        return;
    }
    // Three decimals, except in the four-column grid from 1000 V up, where two are used. An empty
    // result leaves the cell as it was.
    const QString texto = TensaoPorDecada(volts, treze || volts < 1.0e3f ? 3 : 2);
    if (!texto.isEmpty()) grade->SetCells(coluna, linha, texto);
}

namespace {

// High byte first, read as two's complement: the bytes FF FE give -2.
int16_t PalavraComSinal(const uint8_t* p) { return static_cast<int16_t>(uint16_t(p[0]) << 8 | p[1]); }

// The week status block from 33915 (the aggregation store's reader); the record-count table's
// tail past the eight-week block reads as zero here.
bool LerStatusSemanas(TFormLeituraProdist* janela, int semanas) {
    if (!LerBlocoStatusSemanas(semanas))
        return false;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    if (semanas == 8)
        std::fill(e.TabelaStatus + 56, e.TabelaStatus + 60, 0);
    AtualizarSemanasFinalizadas(janela, e.SemanasFinalizadas);
    return true;
}

// Reads one signed word per week slot, from register 32901 on. When the read fails the former
// counts stay.
bool LerContadoresExpurgo(int semanas) {
    uint8_t b[32] = {};
    if (LerInputRegisters(Unidade(EnderecoAtual), 32901, semanas, b, sizeof b) <= 0)
        return false;
    for (int s = 0; s < semanas; ++s) EstadoMemoriaAgregacao.ContadoresExpurgo[s] = PalavraComSinal(b + 2 * s);
    return true;
}

} // namespace

bool LerStatusProdistOitoSemanas(TFormLeituraProdist* janela) { return LerStatusSemanas(janela, 8); }
bool LerStatusProdistQuatroSemanas(TFormLeituraProdist* janela) { return LerStatusSemanas(janela, 4); }

// Takes over the number of finished weeks: it enables the week buttons below `n` and sets
// ArquivoPeriodo1 to the first file of the week in progress. With n = 2, weeks 1 and 2 can be
// chosen and the third slot is in progress. A null window is accepted; the file is then still
// updated.
void AtualizarSemanasFinalizadas(TFormLeituraProdist* janela, int n) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    const bool valido = n >= 0 && n <= 8;
    for (int s = 0; s < 8; ++s)
        if (janela && janela->RadioButtonSemana[s]) janela->RadioButtonSemana[s]->setEnabled(valido && s < n);
    // No finished week, or a count outside 0 to 8, sends both the week in progress and the stamp
    // cursor back to the first slot.
    if (!valido || n == 0) {
        e.ArquivoPeriodo1 = e.ArquivoAtual = e.ArquivoSemana[0];
    } else if (n == 4) {
        // Four finished weeks leave a fifth slot in the eight-week model, but fill the four-week
        // one, whose last slot is index 3. With all eight finished no branch applies and the file
        // stays as it was.
        const bool oito = GrupoModeloProdist(ModeloAtual, VersaoAtual) == GrupoProdist::OitoSemanas;
        e.ArquivoPeriodo1 = e.ArquivoSemana[oito ? 4 : 3];
    } else if (n < 8) {
        e.ArquivoPeriodo1 = e.ArquivoSemana[n];
    }
}

// Records the chosen week and puts the stamp cursor on its first file, which the download of a
// finished week starts from. With no button checked the earlier selection is used again.
void RadioButtonSemanaClick(TFormLeituraProdist* janela) {
    for (int s = 0; s < 8; ++s)
        if (janela && janela->RadioButtonSemana[s] && janela->RadioButtonSemana[s]->isChecked()) {
            ArquivoSemanaSelecionada = static_cast<uint8_t>(EstadoMemoriaAgregacao.ArquivoSemana[s]);
            SemanaSelecionada = static_cast<uint8_t>(s + 1);
        }
    EstadoMemoriaAgregacao.ArquivoAtual = ArquivoSemanaSelecionada;
}

// Gives the number of readings and the first register of a download. For a finished week the count
// is fixed; for the week in progress it comes from the status block, and the stamp cursor is moved
// to that week's first file. In mode 1 the cursor is left alone, as the week selection has set it.
void ParametrosLeituraTRP(int modo, int& quantidade, int& primeiroRegistro) {
    primeiroRegistro = 38101;
    if (modo == 1) {
        quantidade = kLeiturasSemanaProdist;
    } else {
        quantidade = EstadoMemoriaAgregacao.RegistrosSemanaAndamento;
        EstadoMemoriaAgregacao.ArquivoAtual = EstadoMemoriaAgregacao.ArquivoPeriodo1;
    }
}

bool LerExpurgadasOitoSemanas() { return LerContadoresExpurgo(8); }
bool LerExpurgadasQuatroSemanas() { return LerContadoresExpurgo(4); }

// Two-week devices keep two counts from 32901 on: the finished week, then the week in progress,
// each high byte first. Bytes 1 and 44 give 1 * 256 + 44 = 300. A failed read changes neither
// count.
bool LerExpurgadasProdist() {
    uint8_t b[32] = {};
    if (LerInputRegisters(Unidade(EnderecoAtual), 32901, 2, b, sizeof b) <= 0)
        return false;
    QtdExpurgadasFinalizada = b[0] * 256 + b[1];
    QtdExpurgadasAndamento = b[2] * 256 + b[3];
    return true;
}

namespace {

// Start (bytes 0-5) and end (bytes 7-12) stamps of the week area from `registro`; false, with
// `destino` untouched, when the read fails.
bool LerEstampasSemana(int registro, uint8_t* destino) {
    uint8_t b[14] = {};
    if (LerInputRegisters(Unidade(EnderecoCadastro), registro, 7, b, sizeof b) != 7)
        return false;
    // Each stamp fills six bytes of the seven it takes in the device's area, so bytes 6 and 13 are
    // left out and the two stamps lie side by side in the destination.
    std::memcpy(destino, b, 6);
    std::memcpy(destino + 6, b + 7, 6);
    return true;
}

} // namespace

// Prepares the globals that describe one week for the charts and the report: its texts as shown in
// the window and its start and end stamps read from the device. It has to run before those windows
// open, because they draw from these globals when they are shown.
void ColetarSemanaProdist(TFormLeituraProdist* janela, bool finalizada) {
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);
    if (!SemanalProdist(grupo)) {
        // Two-week devices have one area per week, so both pairs of stamps are read whatever week
        // is asked for. A failed read leaves that pair as it was.
        LerEstampasSemana(31601, EstampasAndamento);
        LerEstampasSemana(30601, Estampas1008);
        return;
    }
    const int semanas = grupo == GrupoProdist::OitoSemanas ? 8 : 4;
    const int finalizadas = EstadoMemoriaAgregacao.SemanasFinalizadas;
    int k = 0;
    // A week this model has no slot for (a selection left by another device) is not collected.
    if (finalizada)
        k = SemanaSelecionada <= semanas ? SemanaSelecionada : 0;
    else if (finalizadas >= 0 && finalizadas <= semanas)
        k = std::min(finalizadas + 1, semanas);
    // `k` counts weeks from 1, and 0 means there is nothing to collect. With eight slots and three
    // weeks finished, the week in progress is 4; with all eight finished, min(9, 8) keeps it at
    // the last slot.
    if (k < 1)
        return;
    if (janela) {
        const TFormLeituraProdist::GrupoSemana& g = janela->Semana[k - 1];
        SemanaQtdLeituras = g.Qtd->text();
        SemanaTitulo = g.Grupo->title();
        SemanaDRP = g.DRPTotal->text();
        SemanaDRP_U1 = g.DRP[0]->text();
        SemanaDRP_U2 = g.DRP[1]->text();
        SemanaDRP_U3 = g.DRP[2]->text();
        SemanaDRC = g.DRCTotal->text();
        SemanaDRC_U1 = g.DRC[0]->text();
        SemanaDRC_U2 = g.DRC[1]->text();
        SemanaDRC_U3 = g.DRC[2]->text();
    }
    uint8_t estampas[12] = {};
    // Week areas lie 20 registers apart, so week 4 is read from 30661. If the read fails, both
    // stamp arrays keep their content.
    if (!LerEstampasSemana(30601 + 20 * (k - 1), estampas))
        return;
    if (finalizada) {
        std::memcpy(Estampas1008, estampas, sizeof estampas);
    } else {
        std::memcpy(EstampasAndamento, estampas, sizeof estampas);
        // Clearing the finished week's stamps leaves EstampasAndamento as the one pair that
        // describes the collected week.
        std::memset(Estampas1008, 0, sizeof Estampas1008);
    }
}

// Shortens a path for display by hiding folders in its middle; `cabe` tells whether a text fits.
// It keeps the first and last folder and adds folders from the right while there is room, so
// "/srv/a/b/c/d" may become "/srv/…/c/d". A path that fits comes back unchanged.
QString AbreviarCaminho(const QString& caminho, const std::function<bool(const QString&)>& cabe) {
    if (cabe(caminho))
        return caminho;
    const QChar barra = QLatin1Char('/');
    const QString reticencias = QStringLiteral("\u2026");
    QStringList partes = caminho.split(barra);
    // The first folder (with the root's "/" before it) and the last one always show.
    const int primeira = partes.size() > 1 && partes[0].isEmpty() ? 1 : 0;
    // Needs three named parts, as with fewer there is no middle folder for the ellipsis to stand
    // for. The empty part before a leading "/" does not count.
    if (partes.size() - primeira >= 3) {
        const QString inicio = QStringList(partes.mid(0, primeira + 1)).join(barra) + barra + reticencias;
        QString fim = barra + partes.constLast();
        if (cabe(inicio + fim)) {
            // Goes from the last folder but one towards the first and stops before it, since
            // `inicio` already holds that one.
            for (qsizetype i = partes.size() - 2; i > primeira; --i) {
                const QString maior = barra + partes[i] + fim;
                if (!cabe(inicio + maior))
                    break;
                fim = maior;
            }
            return inicio + fim;
        }
    }
    // Not even the last folder fits beside the first: the end of the path, as much as fits.
    QString fim = caminho;
    // Drops characters from the front one at a time. In the narrowest field the loop ends with an
    // empty rest, and the ellipsis alone is returned.
    while (!fim.isEmpty() && !cabe(reticencias + fim))
        fim.remove(0, 1);
    return reticencias + fim;
}

namespace {

// A read-only path field: a path longer than the field shows its first folder and as many of
// its last ones as fit; the whole path stays its text and is its tooltip.
class CampoCaminho final : public QLineEdit {
public:
    explicit CampoCaminho(QWidget* pai) : QLineEdit(pai) {
        connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { setToolTip(t); });
    }

protected:
    void paintEvent(QPaintEvent* evento) override {
        QStyleOptionFrame opcao;
        initStyleOption(&opcao);
        // The contents as QLineEdit lays them out: its text margins and two pixels each side.
        const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this)
                               .marginsRemoved(textMargins())
                               .adjusted(2, 0, -2, 0);
        const QFontMetrics medida = fontMetrics();
        const QString completo = text();
        // A path that fits is left to QLineEdit. The drawing below is for longer ones, which the
        // base class would show scrolled and cut at the edge.
        if (medida.horizontalAdvance(completo) <= area.width()) {
            QLineEdit::paintEvent(evento);
            return;
        }
        const QString mostrado = AbreviarCaminho(
            completo, [&medida, &area](const QString& t) { return medida.horizontalAdvance(t) <= area.width(); });
        QPainter pintor(this);
        // The base paint is skipped here because it would draw the whole text as well, so the
        // panel has to be drawn first to give the field its frame and background.
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &pintor, this);
        pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        pintor.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, mostrado);
    }
};

} // namespace

// ---- The window -----------------------------------------------------------------------------

TFormLeituraProdist::TFormLeituraProdist(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    // The constructor creates each widget once, for all models. Widgets whose place depends on the
    // model get their geometry from AplicarLeiaute, and captions and titles that depend on the
    // device are rewritten by FormShow.
    setObjectName(QStringLiteral("FormLeituraProdist"));
    setWindowTitle(QStringLiteral("Prodist"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(1264, 734);
    QFont negrito = font();
    negrito.setBold(true);

    // Builds a caption and a disabled edit 2 pixels to its right. The members are passed by
    // reference, since Controle stores the new widget in them.
    const auto Campo = [&](QLabel*& rotulo, const char* nomeRotulo, const QString& texto, QLineEdit*& edit,
                           const char* nomeEdit, int x, int largRotulo, int largEdit) {
        Controle(this, rotulo, nomeRotulo, texto)->setGeometry(x, 9, largRotulo, 16);
        Controle(this, edit, nomeEdit)->setGeometry(x + largRotulo + 2, 6, largEdit, 21);
        edit->setEnabled(false);
    };
    Campo(LabelSerie, "LabelSerie", QStringLiteral("Série:"), EditSerie, "EditSerie", 8, 40, 70);
    EditSerie->setFont(negrito);
    Campo(LabelEndereco, "LabelEndereco", QStringLiteral("Endereço:"), EditEndereco, "EditEndereco", 126, 66, 100);
    Campo(LabelDescricao, "LabelDescricao", QStringLiteral("Descrição:"), EditDescricao, "EditDescricao", 300, 68,
          176);
    Controle(this, Label55, "Label55", QStringLiteral("Arquivos serão salvos em"))->setGeometry(556, 9, 160, 16);
    EditPasta = Controle<CampoCaminho>(this, "EditPasta");
    EditPasta->setGeometry(718, 6, 236, 21);
    EditPasta->setEnabled(false);
    Controle(this, ButtonAbrirPasta, "ButtonAbrirPasta", QStringLiteral("Abrir"))->setGeometry(958, 6, 48, 21);
    connect(ButtonAbrirPasta, &QPushButton::clicked, this, [this] { ButtonAbrirPastaClick(); });

    Controle(this, GroupBoxLeituras, "GroupBoxLeituras")->setTitle(QStringLiteral("Leituras"));
    const auto Botao = [](QWidget* pai, QPushButton*& b, const char* nome, const QString& texto) {
        Controle(pai, b, nome, texto)->resize(124, 25);
        return b;
    };
    Botao(GroupBoxLeituras, ButtonTRP_Leituras, "ButtonTRP_Leituras", QStringLiteral("TRP 1008 Leituras"))
        ->setEnabled(false);
    Botao(GroupBoxLeituras, ButtonTRP_Andamento, "ButtonTRP_Andamento", QStringLiteral("TRP em andamento"))
        ->setEnabled(false);
    Botao(GroupBoxLeituras, ButtonGerarGraficoTRP, "ButtonGerarGraficoTRP", QStringLiteral("Gerar Gráfico TRP"));
    Botao(GroupBoxLeituras, ButtonGerarHistograma, "ButtonGerarHistograma", QStringLiteral("Gerar Histogramas"));
    // The commands that talk to the device or open a window run from this window's event loop,
    // after a status read that is waiting for its reply, never refused by it. A click whose
    // button was disabled meanwhile (a download ended without a week) is dropped.
    const auto AoClicar = [this](QPushButton* botao, std::function<void(TFormLeituraProdist*)> acao) {
        connect(botao, &QPushButton::clicked, this, [this, botao, acao] {
            // The command may run after the window has been destroyed; the guarded pointer is then
            // null and the command does nothing.
            QPointer<TFormLeituraProdist> janela(this);
            ExecutarComando(
                [janela, acao] {
                    if (janela)
                        acao(janela);
                },
                botao);
        });
    };
    AoClicar(ButtonTRP_Leituras, &TFormLeituraProdist::ButtonTRP_LeiturasClick);
    AoClicar(ButtonTRP_Andamento, &TFormLeituraProdist::ButtonTRP_AndamentoClick);
    AoClicar(ButtonGerarGraficoTRP, &TFormLeituraProdist::ButtonGerarGraficoTRPClick);
    AoClicar(ButtonGerarHistograma, &TFormLeituraProdist::ButtonGerarHistogramaClick);
    Controle(GroupBoxLeituras, GroupBoxSemanas, "GroupBoxSemanas")->setTitle(QStringLiteral(" Semanas Finalizadas "));
    for (int s = 0; s < 8; ++s) {
        // The buttons fill columns of three: week 5 (s = 4) stands in the second column and second
        // row, at x = 96 and y = 32.
        const QByteArray nome = "RadioButtonSemana" + QByteArray::number(s + 1);
        Controle(GroupBoxSemanas, RadioButtonSemana[s], nome.constData(), QStringLiteral("Semana %1").arg(s + 1))
            ->setGeometry(8 + 88 * (s / 3), 16 + 16 * (s % 3), 86, 16);
        // Only a status reading that counted the finished weeks enables them.
        RadioButtonSemana[s]->setEnabled(false);
    }

    Controle(this, GroupBoxBotoes, "GroupBoxBotoes");
    Botao(GroupBoxBotoes, BitBtnApagarMemoria, "BitBtnApagarMemoria", QStringLiteral("Apagar Memória"))->move(8, 14);
    Botao(GroupBoxBotoes, BitBtnPararLeitura, "BitBtnPararLeitura", QStringLiteral("Parar Leitura"))->move(139, 14);
    BitBtnPararLeitura->setEnabled(false);
    Botao(GroupBoxBotoes, BitBtnGerarRelatorio, "BitBtnGerarRelatorio", QStringLiteral("Gerar Relatório"))
        ->move(270, 14);
    Botao(GroupBoxBotoes, BitBtnExportar, "BitBtnExportar", QStringLiteral("Exportar"))->move(400, 14);
    AoClicar(BitBtnApagarMemoria, &TFormLeituraProdist::BitBtnApagarMemoriaClick);
    // The stop acts at once: the download it stops is waiting beneath it.
    connect(BitBtnPararLeitura, &QPushButton::clicked, this, [this] { BitBtnPararLeituraClick(); });
    AoClicar(BitBtnGerarRelatorio, &TFormLeituraProdist::BitBtnGerarRelatorioClick);
    AoClicar(BitBtnExportar, [](TFormLeituraProdist* j) { BitBtnExportarClick(j); });
    // The signal is clicked, not toggled, so the stamp cursor moves on a user's choice and not
    // when code changes a button.
    for (QRadioButton* semana : RadioButtonSemana)
        connect(semana, &QRadioButton::clicked, this, [this] { RadioButtonSemanaClick(this); });

    // VTCD counters: a row of interruptions, sags and swells per phase, and one of totals.
    Controle(this, GroupBoxQtdeVTCDs, "GroupBoxQtdeVTCDs")->setTitle(QStringLiteral("Quantidade de VTCDs"));
    Controle(GroupBoxQtdeVTCDs, LabelData, "LabelData", QStringLiteral("Data:"))->setGeometry(10, 16, 40, 16);
    Controle(GroupBoxQtdeVTCDs, EditData, "EditData")->setGeometry(52, 14, 80, 19);
    Controle(GroupBoxQtdeVTCDs, LabelHora, "LabelHora", QStringLiteral("Hora:"))->setGeometry(144, 16, 40, 16);
    Controle(GroupBoxQtdeVTCDs, EditHora, "EditHora")->setGeometry(186, 14, 80, 19);
    EditData->setEnabled(false);
    EditHora->setEnabled(false);
    const struct {
        ClasseVTCD& classe;
        const char* nome;
        const char* titulo;
        const char* sufixo;
    } classes[] = {{Momentaneo, "GroupBoxMomentaneo", "Momentâneo", "MT"},
                   {Temporario, "GroupBoxTemporario", "Temporário", "TT"},
                   {Longa, "GroupBoxLonga", "Longa Duração", "LT"}};
    for (const auto& c : classes) {
        Controle(GroupBoxQtdeVTCDs, c.classe.Grupo, c.nome)->setTitle(QString::fromUtf8(c.titulo));
        for (int q = 0; q < 3; ++q) {
            // The letter picks the quantity (I, A or E) and the suffix its class, giving "IMT" for
            // the first of them. The object names follow: "EditIMT_U1" for a phase and "EditIMT"
            // for the total.
            const QString grandeza = QString(QLatin1Char("IAE"[q])) + QLatin1String(c.sufixo);
            for (int f = 0; f < 3; ++f) {
                const QByteArray sufixo = (grandeza + QStringLiteral("_U%1").arg(f + 1)).toLatin1();
                Controle(c.classe.Grupo, c.classe.RotuloFase[q][f], ("Label" + sufixo).constData(),
                         QStringLiteral("%1 U%2:").arg(grandeza).arg(f + 1))
                    ->resize(64, 16);
                Controle(c.classe.Grupo, c.classe.Fase[q][f], ("Edit" + sufixo).constData())->resize(62, 21);
                c.classe.Fase[q][f]->setEnabled(false);
            }
            const QByteArray total = grandeza.toLatin1();
            Controle(c.classe.Grupo, c.classe.RotuloTotal[q], ("Label" + total).constData(), grandeza + u':')
                ->resize(64, 16);
            Controle(c.classe.Grupo, c.classe.Total[q], ("Edit" + total).constData())->resize(62, 21);
            c.classe.Total[q]->setEnabled(false);
        }
    }

    // Week groups on the two tab sheets.
    Controle(this, PageControl1Semanas, "PageControl1Semanas");
    Controle(PageControl1Semanas, TabSheet1, "TabSheet1");
    Controle(PageControl1Semanas, TabSheet2, "TabSheet2");
    PageControl1Semanas->addTab(TabSheet1, QStringLiteral("Semana 1 a 4"));
    PageControl1Semanas->addTab(TabSheet2, QStringLiteral("Semana 5 a 8"));
    for (int s = 0; s < 8; ++s) {
        // All eight groups are built whatever the model; FormShow hides the ones it has no slot
        // for. Each tab holds two rows of two: week 7 (s = 6) lands on the second tab at x = 4 and
        // y = 174.
        GrupoSemana& g = Semana[s];
        QWidget* folha = s < 4 ? TabSheet1 : TabSheet2;
        // Week 1 and 2 keep the finished-week and week-in-progress names of the two-week layout.
        const QByteArray sufixo = s == 0 ? "1008" : s == 1 ? "Andamento" : "1008_S" + QByteArray::number(s + 1);
        const QByteArray grupo = s == 0 ? "GroupBoxDRP_DRC_1008"
                                 : s == 1 ? "GroupBoxDRP_DRC_Andamento"
                                          : "GroupBoxDRP_DRC_1008_Semana" + QByteArray::number(s + 1);
        Controle(folha, g.Grupo, grupo.constData())
            ->setGeometry(4 + 268 * (s % 2), 4 + 170 * ((s % 4) / 2), 262, 168);
        g.Grupo->setTitle(s == 0   ? QStringLiteral("DRP/DRC 1008 Leituras")
                          : s == 1 ? QStringLiteral("DRP/DRC em andamento")
                                   : QStringLiteral("DRP/DRC Semana %1").arg(s + 1));
        const QByteArray qtd = s == 0 ? "EditQtd1008Leituras"
                               : s == 1 ? "EditQtdAndamento"
                                        : "EditQtd1008Leituras_S" + QByteArray::number(s + 1);
        Controle<QLabel>(g.Grupo, "LabelQtd", QStringLiteral("Quantidade de Leituras:"))->setGeometry(8, 19, 170, 16);
        Controle(g.Grupo, g.Qtd, qtd.constData())->setGeometry(182, 16, 70, 21);
        Controle<QLabel>(g.Grupo, "LabelQtdExp", QStringLiteral("Quantidade de Expurgadas:"))->setGeometry(8, 43, 170, 16);
        Controle(g.Grupo, g.QtdExp, ("EditQtdExp" + QByteArray::number(s + 1)).constData())
            ->setGeometry(182, 40, 70, 21);
        auto* interno = Controle<QGroupBox>(g.Grupo, ("GroupBoxIndicadores" + QByteArray::number(s + 1)).constData());
        interno->setGeometry(4, 62, 254, 102);
        // Rows 0 to 2 are the phases and row 3 the total, so one loop builds both kinds.
        for (int f = 0; f <= 3; ++f) {
            const QByteArray fase = f < 3 ? "_U" + QByteArray::number(f + 1) + "_" : QByteArray();
            const QString legenda = f < 3 ? QStringLiteral(" U%1:").arg(f + 1) : QStringLiteral(":");
            const int y = 10 + 22 * f;
            // A reference to the member pointer itself: Controle stores the new edit through it,
            // in the phase array or in the total as the row requires.
            QLineEdit*& drp = f < 3 ? g.DRP[f] : g.DRPTotal;
            QLineEdit*& drc = f < 3 ? g.DRC[f] : g.DRCTotal;
            // "EditDRP_U1_1008" per phase, "EditDRP1008" for the total.
            const QByteArray nome = f < 3 ? fase + sufixo : sufixo;
            QLabel* rDrp = Controle<QLabel>(interno, ("LabelDRP" + nome).constData(), QStringLiteral("DRP") + legenda);
            QLabel* rDrc = Controle<QLabel>(interno, ("LabelDRC" + nome).constData(), QStringLiteral("DRC") + legenda);
            rDrp->setGeometry(6, y + 3, 62, 16);
            rDrc->setGeometry(130, y + 3, 62, 16);
            Controle(interno, drp, ("EditDRP" + nome).constData())->setGeometry(68, y, 56, 21);
            Controle(interno, drc, ("EditDRC" + nome).constData())->setGeometry(192, y, 56, 21);
            drp->setEnabled(false);
            drc->setEnabled(false);
            // The phase labels are kept because LegendasFasesProdist rewrites them for line pairs;
            // the caption of the total does not change.
            if (f < 3) {
                g.RotuloDRP[f] = rDrp;
                g.RotuloDRC[f] = rDrc;
            }
        }
        g.Qtd->setEnabled(false);
        g.QtdExp->setEnabled(false);
    }

    // TRP grid with its title panels, and the histogram grid.
    const auto Painel = [this](QWidget*& painel, const char* nome, const QString& titulo, const QStringList& colunas,
                               QLabel** titulos) {
        Controle(this, painel, nome);
        auto* moldura = new QFrame(painel);
        moldura->setFrameShape(QFrame::Box);
        moldura->setGeometry(0, 0, colunas.isEmpty() ? 71 : 176, 32);
        QLabel* t = Controle<QLabel>(painel, (QByteArray(nome) + "Titulo").constData(), titulo);
        t->setAlignment(Qt::AlignCenter);
        t->setGeometry(0, 1, colunas.isEmpty() ? 71 : 176, 15);
        // Hands the labels back for later retitling: entry 0 is the panel's title and the entries
        // after it its columns. Panels with fixed texts pass null.
        if (titulos)
            titulos[0] = t;
        for (int c = 0; c < colunas.size(); ++c) {
            QLabel* l = Controle<QLabel>(painel, (QByteArray(nome) + "Coluna" + QByteArray::number(c)).constData(),
                                         colunas[c]);
            l->setAlignment(Qt::AlignCenter);
            l->setGeometry(58 * c, 16, 58, 15);
            if (titulos)
                titulos[c + 1] = l;
        }
        // Hidden at first: AplicarLeiaute shows the panels for the thirteen-column grid, where
        // they stand in for a title row.
        painel->setVisible(false);
    };
    Painel(PanelEstampaTempo, "PanelEstampaTempo", QStringLiteral("Estampa de Tempo"),
           {QStringLiteral("Leitura"), QStringLiteral("Data"), QStringLiteral("Hora")}, nullptr);
    for (int v = 0; v < 3; ++v) {
        QLabel* titulos[4] = {};
        const QByteArray nome = "PanelV" + QByteArray::number(v + 1);
        Painel(PanelV[v], nome.constData(), QStringLiteral("V%1").arg(v + 1),
               {QStringLiteral("TRP"), QStringLiteral("Mínimo"), QStringLiteral("Máximo")}, titulos);
        LabelV[v] = titulos[0];
        LabelTRPV[v] = titulos[1];
        LabelMinimoV[v] = titulos[2];
        LabelMaximoV[v] = titulos[3];
        LabelV[v]->setObjectName(QStringLiteral("LabelV%1").arg(v + 1));
        LabelTRPV[v]->setObjectName(QStringLiteral("LabelTRPV%1").arg(v + 1));
        LabelMinimoV[v]->setObjectName(QStringLiteral("LabelMinimoV%1").arg(v + 1));
        LabelMaximoV[v]->setObjectName(QStringLiteral("LabelMaximoV%1").arg(v + 1));
    }
    Painel(PanelRegistro, "PanelRegistro", QStringLiteral("REGISTRO"), {}, nullptr);

    for (TStringGrid** grade : {&StringGridTRP, &StringGridHistograma}) {
        Controle(this, *grade, grade == &StringGridTRP ? "StringGridTRP" : "StringGridHistograma");
        (*grade)->SetFixedRows(0);
        (*grade)->SetFixedCols(0);
        (*grade)->SetColCount(4);
        (*grade)->SetDefaultRowHeight(20);
        (*grade)->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    StringGridTRP->SetDefaultColWidth(62);
    StringGridTRP->SetRowCount(443);
    StringGridHistograma->SetRowCount(kLinhasHistograma);

    Controle(this, StatusBarProdist, "StatusBarProdist");
    auto* barra = new QHBoxLayout(StatusBarProdist);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(2);
    for (int p = 0; p < 2; ++p) {
        paineis_[p] = Controle<QLabel>(StatusBarProdist, p == 0 ? "PainelStatus0" : "PainelStatus1");
        paineis_[p]->setFrameShape(QFrame::Panel);
        paineis_[p]->setFrameShadow(QFrame::Sunken);
        // The last panel takes the rest of the bar, so "Leituras: 1008" fits.
        if (p == 0)
            paineis_[p]->setFixedWidth(380);
        else
            paineis_[p]->setMinimumWidth(50);
        // The panel's index doubles as its stretch factor: 0 keeps the first at its fixed width, 1
        // lets the second grow.
        barra->addWidget(paineis_[p], p);
    }

    TimerProdist = new QTimer(this);
    TimerProdist->setObjectName(QStringLiteral("TimerProdist"));
    // The timer is not started here. FormShow starts it at 1000 ms so the first status comes soon,
    // and the first tick that gets to read lengthens the interval to 6000 ms.
    TimerProdist->setInterval(3000);
    connect(TimerProdist, &QTimer::timeout, this, [this] { TimerProdistTimer(); });

    // Gives the widgets valid places before the first opening, whose reads may fail before
    // FormShow reaches the layout of the real model.
    AplicarLeiaute(GrupoProdist::QuatroColunas);
}

TFormLeituraProdist::~TFormLeituraProdist() = default;

// A panel number other than 0 or 1 reads as an empty text, and DefinirPainelStatus ignores it, so
// callers need no check.
QString TFormLeituraProdist::PainelStatus(int painel) const {
    return painel >= 0 && painel < 2 ? paineis_[painel]->text() : QString();
}

void TFormLeituraProdist::DefinirPainelStatus(int painel, const QString& texto) {
    if (painel >= 0 && painel < 2)
        paineis_[painel]->setText(texto);
}

void TFormLeituraProdist::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    // The order matters: FormShow fixes the layout and reads the connection type first, then
    // FormActivate changes the word order for as long as the window stays open.
    FormShow();
    // Activated once per opening: a chart window closing over it must not save the
    // device's own word order in place of the program's.
    FormActivate();
}

// ---- Layout ---------------------------------------------------------------------------------

void TFormLeituraProdist::AplicarLeiaute(GrupoProdist grupo) {
    // Moves the widgets to suit the model's group. The measures are chosen first and then applied,
    // so a change for one group belongs in its row of numbers. Nothing here reads the device, and
    // it may run again on each opening.
    const bool semanal = SemanalProdist(grupo);
    const bool treze = grupo != GrupoProdist::QuatroColunas;
    const bool oito = grupo == GrupoProdist::OitoSemanas;
    // Rectangles are x, y, width and height. The title panels reach from topoPaineis down to the
    // top of the TRP grid, so those two numbers have to be changed together.
    struct Medidas {
        int largura, altura;
        QRect trp, hist, vtcd, leituras, botoes, paginas;
        int topoPaineis, larguraColunaTRP, larguraColunaHist, topoClasses[3], larguraClasse;
    };
    // Height of the status bar plus a gap. It sets how far the histogram grid may reach: 564 - 25
    // - 400 = 139 pixels in the thirteen-column layout and 716 - 25 - 550 = 141 in the week
    // layouts.
    const int rodape = 19 + 6;
    Medidas m{};
    switch (grupo) {
    case GrupoProdist::TrezeColunas:
        m = {1050, 564, {8, 440, 788, 65}, {794, 400, 245, 564 - rodape - 400}, {556, 32, 477, 361},
             {8, 32, 537, 65}, {8, 104, 537, 49}, {8, 170, 545, 223}, 400, 58, 55, {34, 143, 249}, 457};
        break;
    case GrupoProdist::OitoSemanas:
    case GrupoProdist::QuatroSemanas:
        m = {1103, 716, {8, 582, 788, 85}, {844, 550, 245, 716 - rodape - 550}, {612, 185, 477, 361},
             {8, 32, 537, 90}, {552, 32, 537, 49}, {8, 123, 545, 423}, 550, 58, 55, {34, 143, 249}, 457};
        break;
    case GrupoProdist::QuatroColunas:
        // The week groups end above the grids, which start 198 pixels below the pages' top.
        m = {1019, 538, {8, 368, 273, 105}, {288, 368, 257, 105}, {556, 32, 441, 441},
             {8, 32, 537, 57}, {8, 96, 537, 49}, {8, 170, 545, 198}, 0, 62, 58, {42, 183, 321}, 424};
        break;
    }
    // The size is fixed because all places below are absolute; widgets would not follow a resized
    // window.
    setFixedSize(m.largura, m.altura);
    StatusBarProdist->setGeometry(0, m.altura - 19, m.largura, 19);
    StringGridTRP->setGeometry(m.trp);
    StringGridTRP->SetColCount(treze ? 13 : 4);
    for (int c = 0; c < StringGridTRP->ColCount(); ++c) StringGridTRP->SetColWidths(c, m.larguraColunaTRP);
    if (!treze) {
        // "Tensão V12" needs more room than the reading number.
        StringGridTRP->SetColWidths(0, m.larguraColunaTRP - 6);
        for (int c = 1; c < 4; ++c) StringGridTRP->SetColWidths(c, m.larguraColunaTRP + 4);
    }
    StringGridHistograma->setGeometry(m.hist);
    // The band texts ("0,80 - 0,81") take the room of the three counts' spare.
    StringGridHistograma->SetColWidths(0, m.larguraColunaHist + 25);
    for (int c = 1; c < 4; ++c) StringGridHistograma->SetColWidths(c, m.larguraColunaHist - 5);
    // The eight-week layout has no histogram grid on show. The grid still exists, so code that
    // fills or clears it needs no special case.
    StringGridHistograma->setVisible(!oito);
    const int lefts[] = {8, 186, 363, 540, 717};
    QWidget* paineis[] = {PanelEstampaTempo, PanelV[0], PanelV[1], PanelV[2], PanelRegistro};
    for (int p = 0; p < 5; ++p) {
        paineis[p]->setGeometry(lefts[p], m.topoPaineis, p == 4 ? 71 : 176, m.trp.top() - m.topoPaineis);
        paineis[p]->setVisible(treze);
    }
    GroupBoxLeituras->setGeometry(m.leituras);
    QPushButton* botoes[] = {ButtonTRP_Leituras, ButtonTRP_Andamento, ButtonGerarGraficoTRP, ButtonGerarHistograma};
    if (semanal) {
        // Two columns right of the week selector, inside the group's 537 pixels.
        ButtonTRP_Leituras->move(284, 20);
        ButtonGerarGraficoTRP->move(410, 20);
        ButtonTRP_Andamento->move(284, 56);
        ButtonGerarHistograma->move(410, 56);
    } else {
        // In one row the buttons start 131 pixels apart, at 8, 139, 270 and 401; each is 124 wide,
        // which leaves 7 between them.
        for (int b = 0; b < 4; ++b) botoes[b]->move(lefts[0] + 131 * b, 24);
    }
    for (QPushButton* b : botoes) b->resize(124, 25);
    GroupBoxSemanas->setGeometry(8, 14, 270, 70);
    GroupBoxSemanas->setVisible(semanal);
    GroupBoxBotoes->setGeometry(m.botoes);
    GroupBoxQtdeVTCDs->setGeometry(m.vtcd);
    ClasseVTCD* classes[] = {&Momentaneo, &Temporario, &Longa};
    for (int c = 0; c < 3; ++c)
        classes[c]->Grupo->setGeometry(10, m.topoClasses[c], m.larguraClasse, 100);
    PageControl1Semanas->setGeometry(m.paginas);
    PageControl1Semanas->setCurrentIndex(0);
}

void TFormLeituraProdist::LeiauteVTCD(bool porFase) {
    // Arranges the VTCD fields in one of two ways. Per phase, three rows hold interruptions, sags
    // and swells. Otherwise the interruptions keep their phase row and a row of totals below
    // replaces the other two. Hidden fields keep their widgets, so the status read can still write
    // to them.
    for (ClasseVTCD* c : {&Momentaneo, &Temporario, &Longa}) {
        // Taken from the group's current width, so AplicarLeiaute must have run first. A width of
        // 457 gives (457 - 16) / 3 = 147, and columns at 8, 155 and 302.
        const int passo = (c->Grupo->width() - 16) / 3;
        for (int f = 0; f < 3; ++f) {
            const int x = 8 + passo * f;
            for (int q = 0; q < 3; ++q) {
                // Per phase the rows start at 12, 38 and 64. With totals, the single phase row
                // moves down to 27 to sit above the totals at 60.
                const int topo = q == 0 ? (porFase ? 12 : 27) : 12 + 26 * q;
                c->RotuloFase[q][f]->move(x, topo + 3);
                c->Fase[q][f]->move(x + 66, topo);
                if (q > 0) {
                    c->RotuloFase[q][f]->setVisible(porFase);
                    c->Fase[q][f]->setVisible(porFase);
                }
            }
            // Here `f` counts quantities, not phases: the three totals stand side by side in the
            // columns used by the phases above.
            c->RotuloTotal[f]->move(x, 63);
            c->Total[f]->move(x + 66, 60);
            c->RotuloTotal[f]->setVisible(!porFase);
            c->Total[f]->setVisible(!porFase);
        }
    }
}

void TFormLeituraProdist::TitulosTRP(GrupoProdist grupo, int tipo) {
    const bool delta = tipo == 48 || tipo == 49;
    const bool conhecido = tipo == 0 || tipo == 1 || tipo == 2 || delta;
    // A connection type without a known meaning leaves the captions as they are.
    if (!conhecido)
        return;
    const QString fases[3] = {delta ? QStringLiteral("12") : QStringLiteral("1"),
                              delta ? QStringLiteral("23") : QStringLiteral("2"),
                              delta ? QStringLiteral("31") : QStringLiteral("3")};
    // Type 1 has no phase 2, type 2 neither phase 2 nor 3.
    const bool mostrar[3] = {true, tipo != 1 && tipo != 2, tipo != 2};
    // With thirteen columns the titles are labels on the panels above the grid; a missing phase
    // has all four of its captions emptied.
    if (grupo != GrupoProdist::QuatroColunas) {
        for (int v = 0; v < 3; ++v) {
            LabelV[v]->setText(mostrar[v] ? QStringLiteral("V") + fases[v] : QString());
            LabelTRPV[v]->setText(mostrar[v] ? QStringLiteral("TRP") : QString());
            LabelMinimoV[v]->setText(mostrar[v] ? QStringLiteral("Mínimo") : QString());
            LabelMaximoV[v]->setText(mostrar[v] ? QStringLiteral("Máximo") : QString());
        }
        return;
    }
    StringGridTRP->SetCells(0, 0, QStringLiteral("   Leitura"));
    for (int v = 0; v < 3; ++v)
        StringGridTRP->SetCells(v + 1, 0, mostrar[v] ? QStringLiteral("Tensão V") + fases[v] : QString());
}

// Starts at row 1 and column 1, so the titles and the band texts that FormShow wrote stay. The
// text is the caller's choice: "0", a space or nothing.
void TFormLeituraProdist::LimparContagensHistograma(const QString& texto) {
    for (int l = 1; l < kLinhasHistograma; ++l)
        for (int c = 1; c <= 3; ++c) StringGridHistograma->SetCells(c, l, texto);
}

void TFormLeituraProdist::LimparGradeTRP(GrupoProdist grupo) {
    const bool treze = grupo != GrupoProdist::QuatroColunas;
    // Row 0 is data in the thirteen-column grid, but holds the titles in the four-column one and
    // is spared there.
    for (int l = treze ? 0 : 1; l < StringGridTRP->RowCount(); ++l)
        for (int c = 0; c < (treze ? StringGridTRP->ColCount() : 4); ++c) StringGridTRP->SetCells(c, l, QString());
}

void TFormLeituraProdist::LimparGradesProdist() {
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);
    LimparContagensHistograma(SemanalProdist(grupo) ? QStringLiteral("0") : QStringLiteral(" "));
    LimparGradeTRP(grupo);
    // The cells are emptied before the rows go, so row 0 does not keep an old reading, and the
    // grid stays at one row until a download needs more.
    StringGridTRP->SetRowCount(1);
    plataforma::ProcessarEventos();
}

// Empties the week and VTCD fields that a status read fills. It runs on opening and after an
// erase, so counts of another device or of erased memory do not stay on screen.
void TFormLeituraProdist::LimparContagensStatus() {
    for (GrupoSemana& g : Semana) {
        for (QLineEdit* e : {g.Qtd, g.QtdExp, g.DRPTotal, g.DRCTotal}) e->clear();
        for (int f = 0; f < 3; ++f) {
            g.DRP[f]->clear();
            g.DRC[f]->clear();
        }
    }
    for (ClasseVTCD* c : {&Momentaneo, &Temporario, &Longa})
        for (int q = 0; q < 3; ++q) {
            c->Total[q]->clear();
            for (int f = 0; f < 3; ++f) c->Fase[q][f]->clear();
        }
}

// These buttons work on a downloaded week, so they are shut on opening, when a download starts and
// after an erase.
void TFormLeituraProdist::DesabilitarSaidas() {
    for (QPushButton* b : {ButtonGerarGraficoTRP, ButtonGerarHistograma, BitBtnGerarRelatorio, BitBtnExportar})
        b->setEnabled(false);
}

// ---- Show, activate, close ------------------------------------------------------------------

void TFormLeituraProdist::FormShow() {
    // A download stopped or failed in an earlier opening left its progress text.
    DefinirPainelStatus(0, QString());
    EditPasta->setText(DiretorioExportacao);
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    PararLeituraProdist = false;
    // No download runs while the window opens: a failed one must not silence the refresh.
    LeituraStatusLiberada = true;
    // A size to start with. If one of the reads below fails, the method returns before
    // AplicarLeiaute sets the model's own size.
    setFixedSize(1011, 534);
    for (QLineEdit* e : {EditSerie, EditEndereco, EditDescricao}) e->clear();
    LimparContagensStatus();

    // Every return after this point has to call it, or the wait cursor raised above would stay on.
    const auto Terminar = [] { plataforma::CursorEspera(false); };
    uint8_t b[12] = {};
    // Six registers give twelve bytes, and byte 10 is the connection type, on which the titles and
    // captions below depend. A negative result ends the opening before the timer is started, so no
    // status is polled.
    int32_t r = LerHoldingRegisters(Unidade(EnderecoAtual), RegistroConfiguracao(), 6, b, sizeof b);
    if (r < 0) {
        Terminar();
        MostrarErro(r);
        return;
    }
    if (EnderecoAtual >= 0 && EnderecoAtual < kRegistrosDispCfg)
        stDisp[EnderecoAtual].TipoLigacao = b[10];
    const int tipo = TipoLigacaoProdist();
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);
    TitulosTRP(grupo, tipo);

    StringGridHistograma->SetCells(0, 0, QStringLiteral("    Faixa"));
    for (int v = 0; v < 3; ++v) StringGridHistograma->SetCells(v + 1, 0, QStringLiteral("   V%1").arg(v + 1));
    for (int l = 1; l < kLinhasHistograma; ++l) StringGridHistograma->SetCells(0, l, TextoFaixaHistograma(l));
    plataforma::ProcessarEventos();

    // One register with the number of readings in the DRP and DRC calculation. Anything but
    // exactly one register ends the opening, again before the timer starts.
    r = LerHoldingRegisters(Unidade(EnderecoCadastro), 42039, 1, b, sizeof b);
    if (r != 1) {
        Terminar();
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao,
                             QStringLiteral("Falha na leitura da Quantidade de Leituras para Cálculo de DRP e DRC!"),
                             plataforma::Icone::Aviso);
        return;
    }
    // This register arrives low byte first.
    const int leituras = b[1] * 256 + b[0];
    // The bytes F0 03 give 3 * 256 + 240 = 1008 for the button's caption.
    ButtonTRP_Leituras->setText(QStringLiteral("TRP %1 Leituras").arg(leituras));
    Semana[0].Grupo->setTitle(QStringLiteral("DRP/DRC %1 Leituras").arg(leituras));
    PreencherLimitesHistograma();
    LimparContagensHistograma(QString());
    LimparGradeTRP(grupo);
    LegendasFasesProdist(this, LigacaoDelta(tipo));
    plataforma::ProcessarEventos();
    // A timer still running from before keeps its interval; one that has stopped starts at the
    // short one, so the first status is not long in coming.
    if (!TimerProdist->isActive()) {
        TimerProdist->setInterval(1000);
        TimerProdist->start();
    }
    DesabilitarSaidas();
    // The read-only login never erases.
    BitBtnApagarMemoria->setEnabled(!AcessoRestrito);
    EditPasta->setVisible(true);
    ButtonAbrirPasta->setVisible(true);

    // AplicarLeiaute comes before LeiauteVTCD, which spaces its columns by the group widths set
    // here.
    AplicarLeiaute(grupo);
    LeiauteVTCD(ModeloNovo(ModeloAtual) && VersaoAtual >= 16 && VersaoAtual <= 19);
    const bool semanal = SemanalProdist(grupo);
    PageControl1Semanas->setTabText(0, semanal ? QStringLiteral("Semana 1 - 4") : QStringLiteral("Semanas"));
    if (semanal) {
        for (int s = 0; s < 4; ++s) Semana[s].Grupo->setTitle(QStringLiteral("DRP/DRC Semana %1").arg(s + 1));
        // Weeks 3 and 4 show in both week models and weeks 5 to 8 in the eight-week one, along
        // with the second tab. Setting both states matters because the same window serves one
        // device after another.
        for (int s = 2; s < 8; ++s) Semana[s].Grupo->setVisible(s < 4 || grupo == GrupoProdist::OitoSemanas);
        PageControl1Semanas->setTabVisible(1, grupo == GrupoProdist::OitoSemanas);
        plataforma::Registro reg;
        if (reg.OpenKey(kChaveFabricante, true)) {
            // The stored folder replaces the one set at the start only if the key also holds this
            // value; otherwise DiretorioExportacao stays in the field.
            if (reg.ValueExists(QStringLiteral("Criptografar")))
                EditPasta->setText(reg.ReadString(QStringLiteral("diretorioSalvar")));
            reg.CloseKey();
        }
    } else {
        Semana[0].Grupo->setTitle(QStringLiteral("DRP/DRC 1008 Leituras"));
        Semana[1].Grupo->setTitle(QStringLiteral("DRP/DRC em andamento"));
        for (int s = 2; s < 8; ++s) Semana[s].Grupo->setVisible(false);
        PageControl1Semanas->setTabVisible(1, false);
    }
    DefinirPainelStatus(1, QString());
    LimparGradesProdist();
    Terminar();
    plataforma::ProcessarEventos();
}

// Saves the program's word order, then takes the one that register 42901 of this device gives. It
// must run once per opening: a second run would save the device's order as if it were the
// program's.
void TFormLeituraProdist::FormActivate() {
    SemReordenarSalvo = SemReordenar;
    OrdemFloatSalva[0] = OrdemFloat[0];
    OrdemFloatSalva[1] = OrdemFloat[1];
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(EnderecoCadastro), 42901, 1, b, sizeof b) == 1) {
        // The byte pair 32 10 sets the flag to 85 and any other pair sets it to 0. OrdemFloat
        // takes the bytes as read in either case.
        SemReordenar = (b[0] == 0x32 && b[1] == 0x10) ? 85 : 0;
        OrdemFloat[0] = b[0];
        OrdemFloat[1] = b[1];
    } else {
        // When the read fails the flag is cleared, but OrdemFloat keeps the program's two bytes.
        SemReordenar = 0;
    }
}

void TFormLeituraProdist::done(int resultado) {
    // Closing under a running download or erase would restore the word order beneath it.
    if (ocupado_)
        return;
    QDialog::done(resultado);
    // Stopped at once, so that no new tick begins a read between the dialog's end and FormClose,
    // which may have to wait for its turn.
    TimerProdist->stop();
    // The status refresh may be waiting for its reply beneath this close; the rest of the
    // close talks to the device and restores the word order, so it runs once that refresh has
    // returned.
    ExecutarComando(ChamadaDaJanela(this, &TFormLeituraProdist::FormClose), nullptr, ParaDispositivo::Atual);
}

void TFormLeituraProdist::FormClose() {
    TimerProdist->stop();
    PararLeituraProdist = false;
    // Undoes FormActivate before the main window shows its parameters again, so what it reads next
    // is decoded in the program's order and not in this device's.
    SemReordenar = SemReordenarSalvo;
    OrdemFloat[0] = OrdemFloatSalva[0];
    OrdemFloat[1] = OrdemFloatSalva[1];
    principal::MostrarParametros();
    principal::Mostrar();
}

// ---- Timer and status -----------------------------------------------------------------------

void TFormLeituraProdist::TimerProdistTimer() {
    // A tick does nothing while the window is hidden, a download has closed the gate, or ocupado_
    // is set. The timer goes on running, so the next tick tries again.
    if (!isVisible() || !LeituraStatusLiberada || ocupado_)
        return;
    // Another read is waiting for its reply: this tick would only be refused.
    if (RequisicaoEmAndamento() || EsperaEmAndamento())
        return;
    if (TimerProdist->interval() == 1000)
        TimerProdist->setInterval(6000);
    // A failed read stops the timer. The check below takes a running timer as the sign that the
    // read went well.
    LerStatusProdist();
    // The week models refresh their finished weeks after every status reading that went well.
    if (TimerProdist->isActive()) switch (GrupoModeloProdist(ModeloAtual, VersaoAtual)) {
    case GrupoProdist::OitoSemanas: LerStatusProdistOitoSemanas(this); break;
    case GrupoProdist::QuatroSemanas: LerStatusProdistQuatroSemanas(this); break;
    default: break;
    }
    plataforma::ProcessarEventos();
}

void TFormLeituraProdist::LerStatusProdist() {
    // Reads the whole status in a fixed order: count and indicators of each week, then the VTCD
    // counters, then the connection type for the captions. The first failed read ends it through
    // Erro; fields filled before that keep their new values. On the way it enables the download
    // buttons that the counts allow.
    const TabelaStatusProdist t = TabelaRegistrosProdist(ModeloAtual, VersaoAtual);
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);
    const bool semanal = SemanalProdist(grupo);
    const bool semIndicadores = SemContadores(ModeloAtual, VersaoAtual);
    const int tipo = TipoLigacaoProdist();
    // Connection type 1 lacks phase 2 and type 2 lacks phases 2 and 3; their fields are emptied
    // instead of showing a number.
    const bool fase2 = tipo != 1 && tipo != 2;
    const bool fase3 = tipo != 2;
    const uint8_t cadastro = Unidade(EnderecoCadastro);
    const QLocale local;
    // Stopping the timer keeps a device that does not answer from raising this message at every
    // tick, and tells TimerProdistTimer that the read failed.
    const auto Erro = [this](int32_t r) {
        TimerProdist->stop();
        plataforma::CursorEspera(false);
        MostrarErro(Falha(r));
    };
    const auto Palavra = [](const uint8_t* p) { return QString::number(p[0] * 256 + p[1]); };

    const principal::Identidade id = principal::IdentidadeDispositivo();
    EditSerie->setText(id.Serie);
    EditEndereco->setText(id.Endereco);
    EditDescricao->setText(id.Descricao);

    // One buffer shared by the lambdas and loops below. Its 32 bytes are exactly the 16 registers
    // of an indicator block, the largest read here, and each read overwrites the last, so values
    // must be used before the next one.
    uint8_t b[32] = {};
    // The count of week `s` into its edit; false after the error path.
    const auto Contagem = [&](int s, int& valor) {
        const int32_t r = LerInputRegisters(cadastro, t.contagem[s], 1, b, sizeof b);
        if (r != 1) {
            Erro(r);
            return false;
        }
        valor = b[0] * 256 + b[1];
        Semana[s].Qtd->setText(QString::number(valor));
        return true;
    };
    // The indicators and the expurged count of week `s`.
    const auto Indicadores = [&](int s) {
        GrupoSemana& g = Semana[s];
        QLineEdit* edits[8] = {g.DRP[0], g.DRP[1], g.DRP[2], g.DRPTotal, g.DRC[0], g.DRC[1], g.DRC[2], g.DRCTotal};
        // Counts as a success: such a device has no indicators to read, and the walk over the
        // weeks has to go on.
        if (semIndicadores) {
            for (QLineEdit* e : edits) e->clear();
            return true;
        }
        // Sixteen registers hold eight floats of two registers each, in the order of `edits`: DRP
        // of phases 1 to 3 and its total, then DRC likewise.
        int32_t r = LerInputRegisters(cadastro, t.bloco[s], 16, b, sizeof b);
        if (r != 16) {
            Erro(r);
            return false;
        }
        for (int i = 0; i < 8; ++i) {
            // The value's place within its group of four: i = 6 gives 2, the third phase of DRC,
            // and i = 3 or 7 gives 3, a total, which is shown for any connection type.
            const int fase = i % 4;
            const bool mostrar = fase == 3 || fase == 0 || (fase == 1 ? fase2 : fase3);
            edits[i]->setText(mostrar ? local.toString(double(LerFloat(b + 4 * i)), 'f', 2) + QStringLiteral(" %")
                                      : QString());
        }
        r = LerInputRegisters(Unidade(EnderecoAtual), 32901 + s, 1, b, sizeof b);
        if (r != 1) {
            Erro(r);
            return false;
        }
        g.QtdExp->setText(Palavra(b));
        return true;
    };

    bool semana1Completa = false;
    int valor = 0;
    if (!Contagem(0, valor))
        return;
    // In the week models the first slot must be full for the finished download to be offered, and
    // until it is full that slot is the week in progress. Two-week devices offer it as soon as the
    // finished week has any reading.
    if (semanal) {
        ButtonTRP_Leituras->setEnabled(valor >= kLeiturasSemanaProdist);
        if (valor < kLeiturasSemanaProdist)
            ButtonTRP_Andamento->setEnabled(true);
        else
            semana1Completa = true;
    } else {
        ButtonTRP_Leituras->setEnabled(valor != 0);
    }
    if (!Indicadores(0))
        return;
    for (int s = 1; s < t.semanas; ++s) {
        if (!Contagem(s, valor))
            return;
        // A partly filled week is the one in progress, so its download is offered. The counts
        // 1008, 1008, 300, 0 enable the button at the third week, and the cleared flag keeps the
        // last week from disabling it. If no week is partly filled, the last one disables it.
        if (valor >= 1 && valor < kLeiturasSemanaProdist) {
            semana1Completa = false;
            ButtonTRP_Andamento->setEnabled(true);
        } else if (s == t.semanas - 1 && semanal && semana1Completa) {
            ButtonTRP_Andamento->setEnabled(false);
        }
        if (!Indicadores(s))
            return;
    }

    // VTCD counters.
    ClasseVTCD* classes[] = {&Momentaneo, &Temporario, &Longa};
    // There is no counter block to read here, so the date, time and phase fields are emptied and
    // the walk goes on to the connection type.
    if (t.forma == TabelaStatusProdist::Forma::Nenhuma) {
        EditData->clear();
        EditHora->clear();
        for (ClasseVTCD* c : classes)
            for (int q = 0; q < 3; ++q)
                for (int f = 0; f < 3; ++f) c->Fase[q][f]->clear();
    } else {
        int32_t r = LerInputRegisters(cadastro, t.data, 3, b, sizeof b);
        if (r != 3) {
            Erro(r);
            return;
        }
        // The stamp's bytes are shown by their two hex digits, without conversion: a byte of 0x15
        // reads as 15.
        const auto Hex = [](uint8_t v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
        EditData->setText(Hex(b[0]) + u'/' + Hex(b[1]) + u'/' + Hex(b[2]));
        EditHora->setText(Hex(b[3]) + u':' + Hex(b[4]) + u':' + Hex(b[5]));
        const bool nove = t.forma == TabelaStatusProdist::Forma::NovePalavras;
        const bool mostrarFase[3] = {true, fase2, fase3};
        for (int c = 0; c < 3; ++c) {
            // The length read must match the form, since the words are taken by position below. A
            // short reply counts as a failure and is not shown in part.
            const int palavras = nove ? 9 : 6;
            r = LerInputRegisters(cadastro, t.classes[c], palavras, b, sizeof b);
            if (r != palavras) {
                Erro(r);
                return;
            }
            ClasseVTCD& k = *classes[c];
            const auto Escrever = [&](QLineEdit* e, int palavra, bool mostrar) {
                e->setText(mostrar ? Palavra(b + 2 * palavra) : QString());
            };
            if (nove) {
                // Words run by quantity and then by phase: word 5 is quantity 1 on the third
                // phase.
                for (int q = 0; q < 3; ++q)
                    for (int f = 0; f < 3; ++f) Escrever(k.Fase[q][f], 3 * q + f, mostrarFase[f]);
            } else {
                // Single-phase: no interruption total either.
                Escrever(k.Total[0], 0, fase3);
                for (int f = 0; f < 3; ++f) Escrever(k.Fase[0][f], 1 + f, mostrarFase[f]);
                // After the total and the three phases of the interruptions, the six-word block
                // holds one total each for sags and swells.
                Escrever(k.Total[1], 4, true);
                Escrever(k.Total[2], 5, true);
            }
        }
    }
    // Tries up to three times. If all fail there is no message: TipoLigacaoEventos keeps its value
    // and the captions follow that.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        uint8_t c[12] = {};
        if (LerHoldingRegisters(Unidade(EnderecoAtual), RegistroConfiguracao(), 6, c, sizeof c) > 0) {
            TipoLigacaoEventos = c[10];
            break;
        }
    }
    LegendasFasesProdist(this, LigacaoDelta(TipoLigacaoEventos));
}

// ---- Buttons --------------------------------------------------------------------------------

void TFormLeituraProdist::BaixarSemana(int modo) {
    // The gate closes before anything else, so that no status read starts among the download's own
    // requests.
    LeituraStatusLiberada = false;
    if (modo == 1)
        TimerProdist->stop();
    // While the download runs only its stop acts. What the last download offered goes with
    // it: the download that ends, and only one that ends, offers its own.
    GroupBoxLeituras->setEnabled(false);
    DesabilitarSaidas();
    for (QPushButton* b : {BitBtnApagarMemoria, ButtonAbrirPasta}) b->setEnabled(false);
    DefinirPainelStatus(1, QString());
    // Remembered for the charts and the report, which collect this same week when they are opened
    // later.
    ModoTRP1008 = modo == 1;
    {
        // While the mark is held the window refuses to close, timer ticks do nothing and a second
        // download or an erase returns at once. The inner block ends it before the buttons are
        // enabled again.
        Marca m(ocupado_);
        BaixarTRP1008(this, modo, sender());
    }
    GroupBoxLeituras->setEnabled(true);
    ButtonAbrirPasta->setEnabled(true);
    // The read-only login never erases.
    BitBtnApagarMemoria->setEnabled(!AcessoRestrito);
}

void TFormLeituraProdist::ButtonTRP_LeiturasClick() {
    if (ocupado_)
        return;
    // The week models download the finished week that is selected, so one must be chosen first;
    // two-week devices have just one finished week and no selector.
    if (SemanalProdist(GrupoModeloProdist(ModeloAtual, VersaoAtual))) {
        bool alguma = false;
        for (QRadioButton* r : RadioButtonSemana) alguma = alguma || r->isChecked();
        if (!alguma) {
            plataforma::Mensagem(this, kAviso,
                                 QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!"),
                                 plataforma::Icone::Aviso);
            return;
        }
    }
    BaixarSemana(1);
}

void TFormLeituraProdist::ButtonTRP_AndamentoClick() {
    if (ocupado_)
        return;
    // The week in progress needs no selection: its slot follows from the number of finished weeks.
    BaixarSemana(0);
}

namespace {

// The charts and the report work on the week of the last TRP button pressed.
void AbrirComSemana(TFormLeituraProdist* janela, QDialog* alvo) {
    // The stamps and texts must be in the globals before the window opens, as it draws from them
    // while being shown.
    ColetarSemanaProdist(janela, ModoTRP1008);
    plataforma::MostrarModal(alvo);
}

} // namespace

void TFormLeituraProdist::ButtonGerarHistogramaClick() { AbrirComSemana(this, FormGraficoHistograma); }

void TFormLeituraProdist::ButtonGerarGraficoTRPClick() { AbrirComSemana(this, FormGraficoTRP); }

void TFormLeituraProdist::BitBtnGerarRelatorioClick() { AbrirComSemana(this, FormRelatorioProdist); }

// Erases the PRODIST memory after a confirmation: it writes coil 107, clears what the window shows
// of the old data, waits for the device and writes coil 6. Declining the question or a refused
// first write leaves the displayed data as it is.
void TFormLeituraProdist::BitBtnApagarMemoriaClick() {
    // The read-only login never erases.
    if (ocupado_ || AcessoRestrito)
        return;
    if (plataforma::Mensagem(this, kAviso,
                             QStringLiteral("Deseja apagar toda a memória do PRODIST armazenada no dispositivo?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
        plataforma::BotaoSim)
        return;
    // Held to the end of the method. The wait below runs an event loop in which timers still fire,
    // and this mark keeps the status timer from querying the device and the window from closing
    // meanwhile.
    Marca m(ocupado_);
    plataforma::CursorEspera(true);
    DefinirPainelStatus(0, QStringLiteral("Status: Apagando a Memória..."));
    const uint8_t unidade = Unidade(EnderecoCadastro);
    // A result of 1 means the device took the write. On any other result the method ends before a
    // single field is cleared, so the window does not show an erase that did not happen.
    if (EscreverCoil(unidade, 107, 1) != 1) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("O Prodist não foi zerado."), plataforma::Icone::Erro);
        return;
    }
    // The downloaded week goes only once the device has accepted the erase; so do the counts
    // read before it, the downloads they offered, the download's count in the status bar and
    // the charts, report and export of that week: the next status read shows what is left.
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);
    LimparContagensHistograma(QStringLiteral(" "));
    LimparGradeTRP(grupo);
    LimparContagensStatus();
    for (QPushButton* b : {ButtonTRP_Leituras, ButtonTRP_Andamento}) b->setEnabled(false);
    // A count of 0 disables all week buttons and sets the cursor and the week in progress back to
    // the first slot.
    AtualizarSemanasFinalizadas(this, 0);
    DesabilitarSaidas();
    DefinirPainelStatus(1, QString());
    // The device clears its memory meanwhile: the window repaints but takes no clicks. The
    // wait sleeps between events (the timed processEvents would spin a core all along).
    if (const int pausa = plataforma::PausaEfetiva(SemanalProdist(grupo) ? 25000 : 7000); pausa > 0) {
        plataforma::Aninhar escopo;
        QEventLoop laco;
        // The loop is the timer's context object as well as its target, so the shot cannot reach a
        // loop that no longer exists. The wait is 25 seconds for the week models and 7 for the
        // others, as adjusted by PausaEfetiva; a result of 0 or less skips it.
        QTimer::singleShot(pausa, Qt::PreciseTimer, &laco, &QEventLoop::quit);
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    }
    EscreverCoil(unidade, 6, 1);
    plataforma::CursorEspera(false);
    DefinirPainelStatus(0, QString());
    plataforma::Bip();
    plataforma::Mensagem(this, kAviso, QStringLiteral("Memória Apagada!"), plataforma::Icone::Aviso);
}

void TFormLeituraProdist::BitBtnPararLeituraClick() {
    // Disabled first, so that a second click cannot come while the download is still winding down.
    BitBtnPararLeitura->setEnabled(false);
    DefinirPainelStatus(0, QString());
    DefinirPainelStatus(1, QString());
    plataforma::CursorEspera(false);
    // The flag only asks for the stop; the download beneath has to see it and return. The gate
    // opened next takes effect once BaixarSemana has released ocupado_, which the timer checks
    // too.
    PararLeituraProdist = true;
    LeituraStatusLiberada = true;
}

void TFormLeituraProdist::ButtonAbrirPastaClick() {
    // The field's text is the whole path even when it is painted shortened, so this opens the real
    // folder. An empty or missing one is ignored without a message.
    const QString pasta = EditPasta->text();
    if (!pasta.isEmpty() && QDir(pasta).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

#include "moc_LeituraProdist.cpp"
