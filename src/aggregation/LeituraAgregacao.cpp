/*
 * Runs a reading of the aggregation memory from start to end: prepares window and grid, reads
 * configuration and status, chooses the start file and the number of records, then hands the
 * record loop to the reader for the model. LerMemoriaAgregacao is the entry and turns to
 * LerPelaConcessionaria while the utility window drives the reading. Both work on
 * EstadoMemoriaAgregacao, where PrepararInicio leaves the file and the weeks. EstadoLeitura is
 * looked at between steps, because a stop can arrive while events are handled; a stop seen there
 * ends the reading with true.
 */
#include "aggregation/LeituraAgregacao.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/EventosAgregacao.h"
#include "aggregation/ExpurgadasAgregacao.h"
#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/LeituraSemanas.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/RegistrosAntigos.h"
#include "aggregation/StatusAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Selecao.h"
#include "platform/BarraStatus.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

bool Oito() { return ModeloAtual == 161 && VersaoAtual == 50; }
bool Quatro() { return ModeloAtual == 161 && VersaoAtual == 51; }

// The hourglass of a reading goes off however the reading ends.
struct CursorDaLeitura {
    ~CursorDaLeitura() { plataforma::CursorEspera(false); }
};

void PrepararColunas(TStringGrid* grade, bool concessionaria) {
    const ColunasAgregacao c = ColunasLeituraAgregacao(ModeloAtual, VersaoAtual, concessionaria);
    grade->SetColCount(c.colunas);
    // The widths belong to the last three columns: with 153 columns, 150, 151 and 152 become 115,
    // 105 and 125 wide. A width of 0 leaves the column as it is.
    for (int i = 0; i < 3; ++i)
        if (c.larguras[i] > 0)
            grade->SetColWidths(c.colunas - 3 + i, c.larguras[i]);
}

void EscreverTitulos(TForm_Ler_MM* janela) {
    TStringGrid* g = janela->StringGrid_MM;
    g->SetCells(0, 0, QStringLiteral("Bloco"));
    g->SetCells(1, 0, QStringLiteral("Data"));
    g->SetCells(2, 0, QStringLiteral("Hora"));
    // The count comes from the device: never past the title table.
    const int ultimo = std::min(EstadoMemoriaAgregacao.NumGrandezas + 2, kTitulosAgregacao - 1);
    // Titles start in column 3, after the block, date and time. With 10 quantities i runs from 0
    // to 12, three titles more than there are quantities, in columns 3 to 15.
    for (int i = 0; i <= ultimo; ++i) g->SetCells(3 + i, 0, TitulosGrade[i]);
}

bool CamposConcessionariaVazios(TForm_Ler_MM* janela) {
    // Only an empty text fails: a combo text of blanks is a choice.
    for (QLineEdit* e : {janela->EditSiglaDistribuidora, janela->EditCodigoDaInstalacao, janela->EditCodigoConjunto,
                         janela->EditControleCC})
        if (e->text().isEmpty())
            return true;
    return janela->ComboBoxTipoDeMedicao->currentText().isEmpty();
}

// Records to read and the start file. Week models in mode 1: the ticked weeks' first files,
// in the order of the boxes.
int32_t PrepararInicio(int modo, QCheckBox* const (&semanas)[8]) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    const bool oito = Oito();
    if (oito || Quatro()) {
        if (modo == 1) {
            // 0xFF marks the slots without a week. With boxes 2 and 5 ticked, slots 0 and 1 get
            // the files of weeks 2 and 5 and the other six stay 0xFF.
            std::memset(e.ArquivosSelecionados, 0xFF, sizeof e.ArquivosSelecionados);
            int vaga = 0;
            // k is the week number from 1, while boxes and files are indexed from 0. A null box
            // counts as not ticked.
            for (int k = 1; k <= 8; ++k)
                if (semanas[k - 1] && semanas[k - 1]->isChecked()) {
                    e.ArquivosSelecionados[vaga] = static_cast<uint8_t>(e.ArquivoSemana[k - 1] & 0xFF);
                    e.SemanasSelecionadas[vaga] = static_cast<uint8_t>(k);
                    ++vaga;
                }
            e.ArquivoAtual = e.ArquivosSelecionados[0];
            // A finished week is seven days of 144 ten-minute records: 7 * 144 = 1008.
            return 1008;
        }
        // With every week finished the device goes on writing its last week: that week is
        // read, and slot 0 names it. A negative count from the device counts as none.
        const int ultima = oito ? 7 : 3;
        // An index from 0, so it equals the number of finished weeks: with 3 finished, index 3 is
        // week 4. With all 8 finished on 161/50 it is held at 7, week 8.
        const int semana = std::clamp(e.SemanasFinalizadas, 0, ultima);
        e.ArquivoAtual = e.ArquivoSemana[semana];
        // LerExpurgadasSemana takes the week in progress from this slot, as a number from 1.
        e.SemanasSelecionadas[0] = static_cast<uint8_t>(semana + 1);
        return e.RegistrosSemanaAndamento;
    }
    if (modo == 1) {
        e.ArquivoAtual = e.ArquivoPeriodo2;
        return e.RegistrosFinalizados;
    }
    e.ArquivoAtual = e.ArquivoPeriodo1;
    return e.RegistrosAndamento;
}

// Reads IncluirExpurgados, so it must run after PrepararExpurgados: 1008 records and 10 merged
// periods make 1018 rows and the same gauge maximum. When nothing is merged the count is left out,
// even if it is not 0.
void DefinirTotalLinhas(int32_t registros, int32_t expurgadas, TBarraStatusGauge* barra) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.TotalLinhas = registros + (e.IncluirExpurgados ? expurgadas : 0);
    barra->SetGaugeMaximo(e.TotalLinhas);
}

// Nothing to read: the reading ends quietly with only "Apagar Memória" to press.
void SemRegistros(TForm_Ler_MM* janela) {
    janela->ButtonPararLeitura->setEnabled(false);
    janela->ButtonExportar->setEnabled(false);
    janela->HabilitarApagarMemoria(true);
}

bool FalhaNoStatus(TForm_Ler_MM* janela) {
    // A reading stopped (or its window closed) meanwhile has nobody left to tell.
    if (EstadoLeitura != kLeituraSair)
        AvisarErroLeituraAgregacao(janela);
    // Runs after a stop too; just the message is skipped. The fixed false lets callers return this
    // call directly.
    FinalizarLeituraAgregacao(janela);
    return false;
}

// The week readers: eight weeks on 161/50, LerSemanas for everything else.
bool LerPorSemanas(TForm_Ler_MM* janela, int modo, int32_t expurgadas, int32_t registros) {
    const int32_t total = EstadoMemoriaAgregacao.TotalLinhas;
    const bool lida = Oito() ? LerOitoSemanas(janela, modo, total, expurgadas, registros, 1, 0, 0)
                             : LerSemanas(janela, modo, total, expurgadas, registros, 1, 0, 0);
    // Undoes the disabling done before the reading, whatever its result.
    janela->GroupBoxSemanas->setEnabled(true);
    return lida;
}

// The same course as LerMemoriaAgregacao with fewer steps: no check of the fields, no titles, no
// event readings and no question about expurged periods. Ticked weeks and gauge come from the
// utility window, the grid still from `janela`. Models without weeks also end in LerSemanas here.
bool LerPelaConcessionaria(TForm_Ler_MM* janela, int modo) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    TFormLeituraConcessionaria* concessionaria = FormLeituraConcessionaria;
    LerConfigAgregacao(janela);
    // Nothing is merged on this path, so the total equals the records whatever IncluirExpurgados
    // still holds.
    const int32_t expurgadas = 0;
    std::fill(std::begin(e.ContadoresEventos), std::end(e.ContadoresEventos), 0);
    e.IndiceExpurgo = 0;
    janela->Timer1->stop();
    e.LinhaGrade = 0;
    concessionaria->ButtonPararLeitura->setEnabled(true);
    janela->StringGrid_MM->SetRowCount(1);
    PrepararColunas(janela->StringGrid_MM, true);
    plataforma::ProcessarEventos();

    if (!LerStatusAgregacao(janela))
        return FalhaNoStatus(janela);
    // A stop is not a failure, so the result is true although no record was read.
    if (EstadoLeitura == kLeituraSair)
        return true;

    const bool semanas = SemanasAgregacao(ModeloAtual, VersaoAtual);
    if (semanas)
        janela->GroupBoxSemanas->setEnabled(false);
    const int32_t registros = PrepararInicio(modo, concessionaria->CheckBoxSemana);
    if (!semanas)
        DefinirTotalLinhas(registros, expurgadas, concessionaria->StatusBar_MM);
    if (registros <= 0) {
        SemRegistros(janela);
        return false;
    }
    if (EstadoLeitura == kLeituraSair)
        return true;

    return LerPorSemanas(janela, modo, expurgadas, registros);
}

} // namespace

// The utility reading changes the answer for 161/39, 161/40 and 161/48 alone: they leave the
// switch and get the common 170 columns. An empty width list means three zeros, which
// PrepararColunas skips.
ColunasAgregacao ColunasLeituraAgregacao(int modelo, int versao, bool concessionaria) {
    if (modelo == 161) {
        switch (versao) {
        case 50: return {153, {115, 105, 125}};
        case 51: return {310, {115, 105, 125}};
        case 39: case 40:
            if (!concessionaria)
                return {154, {}};
            break;
        case 48:
            if (!concessionaria)
                return {154, {115, 105, 125}};
            break;
        default: break;
        }
    }
    return {170, {}};
}

// Order matters here: the fields are checked before buttons change, the grid is emptied before
// anything fills it, the status is read before the start file is chosen, and the expurged periods
// are settled before the total. False covers a refusal, a failure and a memory without records.
bool LerMemoriaAgregacao(TForm_Ler_MM* janela, int modo) {
    if (!janela)
        return false;
    DownloadAgregacao download(janela);
    // Declared after `download`, so it is destroyed first: the hourglass is off before the
    // download object ends.
    CursorDaLeitura cursor;
    if (ConcessionariaAtiva)
        return LerPelaConcessionaria(janela, modo);

    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    LerConfigAgregacao(janela);
    const bool semanas = SemanasAgregacao(ModeloAtual, VersaoAtual);
    // Checked before the window enters its reading state: nothing is read, so nothing is left
    // to stop.
    if (semanas && CamposConcessionariaVazios(janela)) {
        plataforma::Mensagem(janela, QStringLiteral("Aviso"), QStringLiteral("Preencha Campos"),
                             plataforma::Icone::Aviso);
        return false;
    }
    int32_t expurgadas = 0;
    for (QPushButton* b : {janela->LeAndamento, janela->LerFinalizadas, janela->ButtonExportCSVFinalizada,
                           janela->ButtonExportCSVAndamento, janela->ButtonExportar})
        b->setEnabled(false);
    janela->HabilitarApagarMemoria(false);
    janela->ButtonPararLeitura->setEnabled(true);
    // Emptied before the event readings below, so no count of an earlier reading is carried into
    // this one.
    std::fill(std::begin(e.ContadoresEventos), std::end(e.ContadoresEventos), 0);

    if (semanas) {
        plataforma::CursorEspera(true);
        plataforma::ProcessarEventos();
    }

    e.IndiceExpurgo = 0;
    janela->Timer1->stop();
    e.LinhaGrade = 0;
    TStringGrid* grade = janela->StringGrid_MM;
    // One row is the title row; the records of the last reading go away with the others.
    grade->SetRowCount(1);
    PrepararColunas(grade, false);
    EscreverTitulos(janela);
    plataforma::ProcessarEventos();
    grade->SetRowCount(1);

    if (semanas) {
        LerTensaoReferencia(janela);
        static const char* const kTextos[3] = {"Lendo Eventos de Afundamento", "Lendo Eventos de Elevação",
                                               "Lendo Eventos de Interrupção"};
        // `tipo` picks both the status text and the kind of event read, so the order of kTextos
        // must follow the numbers LerEventosAgregacao expects.
        for (int tipo = 0; tipo < 3; ++tipo) {
            janela->StatusBar_MM->SetTexto(0, QString::fromUtf8(kTextos[tipo]));
            if (!LerEventosAgregacao(janela, tipo))
                return false;
        }
        janela->StatusBar_MM->SetTexto(0, QString());
        plataforma::ProcessarEventos();
    }

    if (!LerStatusAgregacao(janela))
        return FalhaNoStatus(janela);
    if (EstadoLeitura == kLeituraSair)
        return true;
    // The result is not needed here: IncluirExpurgados carries it to DefinirTotalLinhas. On other
    // models `expurgadas` stays 0.
    if (ModeloAtual == 161 && VersaoAtual == 48)
        PrepararExpurgados(janela, modo, expurgadas);
    if (semanas)
        janela->GroupBoxSemanas->setEnabled(false);

    const int32_t registros = PrepararInicio(modo, janela->CheckBoxSemana);
    if (!semanas)
        DefinirTotalLinhas(registros, expurgadas, janela->StatusBar_MM);
    // A negative count from the device is no record either.
    if (registros <= 0) {
        SemRegistros(janela);
        return false;
    }
    // Asked again because PrepararExpurgados handles events and may wait for an answer, so a stop
    // can have come since the last check.
    if (EstadoLeitura == kLeituraSair)
        return true;

    if (semanas)
        return LerPorSemanas(janela, modo, expurgadas, registros);
    return LerRegistrosAntigos(janela, modo, registros, expurgadas);
}

void AvisarErroLeituraAgregacao(TForm_Ler_MM* janela) {
    // The hourglass goes off before the message, which waits for the operator.
    plataforma::CursorEspera(false);
    plataforma::Mensagem(janela, QStringLiteral("Erro"),
                         QStringLiteral("Erro ao Ler Memória de Agregação! \nTente Novamente."),
                         plataforma::Icone::Erro);
}
