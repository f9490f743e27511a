/*
 * Downloads aggregation records week by week into the grid and writes each finished week to files.
 * LerSemanas and LerOitoSemanas pick a layout, and LerSemanasLeiaute builds a Motor from it whose
 * Ler loop fills one grid row per pass. A row holds either a device record, fetched in blocks and
 * completed with its TRP values, or an expurged period merged in by time. After the last row of a
 * week the files are written and ProximaSemana points to the next selected week. Position, row and
 * selection live in the shared EstadoMemoriaAgregacao, and EstadoLeitura is polled so a stop takes
 * effect between requests.
 */
#include "aggregation/MotorSemanas.h"

#include "aggregation/ArquivoSemana.h"
#include "aggregation/ContaEventosIntervalo.h"
#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExportaXML.h"
#include "aggregation/ExpurgadasAgregacao.h"
#include "aggregation/ExpurgadasSemana.h"
#include "aggregation/LeituraAgregacao.h"
#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/LeituraSemanas.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/Valor3Bytes.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "massmemory/ValoresMM.h"
#include "platform/BarraStatus.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// Called by Arquivo just before each file is written; empty means nobody is listening. The XML
// export does not go through it.
std::function<void(uint8_t, uint8_t, const QString&, uint8_t)> observadorArquivos;

plataforma::RegistroReset reset([] { observadorArquivos = nullptr; });

// Failed requests in a row that end the reading; one good block sets the count back to 0.
constexpr int kFalhasSeguidas = 3;
constexpr int kRegistrosSemana = 1008;   // 7 days of ten-minute records
// The utility layout takes only the first block of a record, so its values fill columns 3 to 62.
constexpr int kValoresConcessionaria = 60;
// Values of an expurged row the utility layout writes as 0.
bool ZeroNaConcessionaria(int c) { return (c >= 3 && c <= 10) || (c >= 12 && c <= 19); }

const QString& Invalido() {
    static const QString texto = QStringLiteral("Inválido");
    return texto;
}

// A week model with its own week selection; the other models read one period.
bool ComSelecao() { return ModeloAtual == 161 && (VersaoAtual == 50 || VersaoAtual == 51); }

// Guards the index into TabelaStatus: with first file 14 and 56 files counted, files 14 to 69 pass
// and map to entries 0 to 55.
bool ArquivoNaTabela(const LeiauteSemanas& l, int arquivo) {
    return arquivo >= l.primeiroArquivo && arquivo - l.primeiroArquivo < l.arquivosStatus;
}

void Arquivo(TForm_Ler_MM* janela, uint8_t vaga, uint8_t modo, const QString& extensao, uint8_t concessionaria) {
    if (observadorArquivos)
        observadorArquivos(vaga, modo, extensao, concessionaria);
    GravaArquivoSemana(janela, vaga, modo, extensao, concessionaria);
}

void DesligarBotoesLeitura(TForm_Ler_MM* janela) {
    for (QPushButton* b : {janela->LeAndamento, janela->LerFinalizadas, janela->ButtonExportCSVFinalizada,
                           janela->ButtonExportCSVAndamento})
        b->setEnabled(false);
}

// One reading: where the engine reports and which layout it follows.
struct Motor {
    TForm_Ler_MM* janela;
    int modo;
    // Only a reference is kept, so the layout must outlive the Motor. The temporaries passed to
    // LerSemanasLeiaute last until that call returns.
    const LeiauteSemanas& l;
    bool concessionaria;
    TStringGrid* grade;
    TBarraStatusGauge* barra;
    int blocos[6];
    int quantidadeBlocos;
    // Equals the number of values in one record as this reading fetches it, so the decoding
    // position is back at 0 when a record ends.
    int voltaValor;   // IndiceValor goes back to 0 here
    int vaga;         // slot of the week in progress
    int falhas = 0;

    // Week number, counted from 1, for the progress text and the TRP file. The week in progress
    // follows from its slot, slot 2 being week 3; finished weeks come from the selection at
    // PosicaoSemana, capped at its eighth entry.
    int SemanaLida() const {
        const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
        if (modo == 0)
            return vaga + 1;
        return e.SemanasSelecionadas[std::min<int>(e.PosicaoSemana, 7)];
    }

    // Returns false so that the loop can leave with it directly. The rows already filled stay in
    // the grid.
    bool Falhou() {
        janela->Timer1->start();
        AvisarErroLeituraAgregacao(janela);
        if (!concessionaria)
            DesligarBotoesLeitura(janela);
        return false;
    }

    bool Concluida() {
        barra->SetGaugeProgresso(barra->GaugeMaximo());
        plataforma::Mensagem(janela, QStringLiteral("Atenção"), QStringLiteral("Leitura Concluída com Sucesso!"),
                             plataforma::Icone::Nenhum);
        if (!concessionaria) {
            DesligarBotoesLeitura(janela);
            janela->ButtonPararLeitura->setEnabled(false);
            janela->ButtonExportar->setEnabled(true);
            janela->HabilitarApagarMemoria(true);
        } else {
            plataforma::ProcessarEventos();
        }
        // The position has moved past the last week read, so it goes back to 0 before the poll
        // resumes.
        EstadoMemoriaAgregacao.PosicaoSemana = 0;
        janela->RetomarPoll();   // the buttons come back at once (ConcluirLeituraAgregacao)
        return true;
    }

    // Runs while the grid still holds the whole week, because the loop empties it for the next
    // one. The one-second pause lies between two rounds of event processing; the utility reading
    // pauses only where its layout asks for it.
    void ArquivosDaSemana() {
        if (!concessionaria || l.esperaConcessionaria) {
            plataforma::ProcessarEventos();
            plataforma::Esperar(1000);
            plataforma::ProcessarEventos();
        }
        const uint8_t s = static_cast<uint8_t>(vaga);
        const uint8_t m = static_cast<uint8_t>(modo);
        if (concessionaria) {
            for (const char* ext : {".csv", ".txt", ".zdq"}) Arquivo(janela, s, m, QString::fromLatin1(ext), 1);
            return;
        }
        Arquivo(janela, s, m, QStringLiteral(".csv"), 0);
        Arquivo(janela, s, m, QStringLiteral(".txt"), 0);
        ExportaXML(janela);
    }

    // Writes kept period k in place of a device record. SetCells takes the grid row itself, while
    // the cell helper takes the row less one. TempoRegistroAtual takes the period's time here and
    // gets the record's own again when that record is requested for the next row.
    void EscreverExpurgada(int linha, int k) {
        TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
        grade->SetCells(0, linha, QString::number(linha));
        grade->SetCells(1, linha, DataExpurgoSemana[k]);
        grade->SetCells(2, linha, HoraExpurgoSemana[k]);
        e.TempoRegistroAtual = TempoExpurgoSemana[k];
        if (concessionaria) {
            for (int c = 0; c < kValoresConcessionaria; ++c)
                PreencherCelulaAgregacaoDesloc(janela, ZeroNaConcessionaria(c) ? 0.0f : ValoresExpurgoSemana[k][c],
                                               linha - 1, c, 0);
            return;
        }
        for (int c = 0; c < l.valoresRegistro; ++c) {
            PreencherCelulaAgregacaoDesloc(janela, ValoresExpurgoSemana[k][c], linha - 1, c, 0);
            plataforma::ProcessarEventos();
        }
        ContaEventosIntervalo(janela);
    }

    bool Ler(int32_t expurgadas, int32_t registros);
};

// Each pass settles one row and then moves either to the next record or to the next week. True
// comes only through Concluida; a stop or repeated failures give false.
bool Motor::Ler(int32_t expurgadas, int32_t registros) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    const bool selecao = ComSelecao();
    if (!selecao) {
        // One period, filed and read as week 1 whatever an earlier reading left in the selection.
        e.SemanasSelecionadas[0] = 1;
    }
    e.PosicaoSemana = 0;
    // First file of the slot in progress, taken before the loop moves ArquivoAtual on; TrpSemana
    // needs it to find the matching TRP file.
    const int arquivoInicial = e.ArquivoSemana[vaga];
    bool primeiraLinha = true;
    barra->SetTexto(1, QString());
    barra->SetGaugeProgresso(0);
    falhas = 0;
    int32_t totalLinhas = e.TotalLinhas;
    int32_t limiteExpurgadas = 0;
    int32_t registroTrp = 0;
    int trp = 28;
    int indiceValor = 0;

    for (;;) {
        plataforma::ProcessarEventos();
        // A stop seen between rows leaves the finished rows in place, unlike a stop inside a
        // record, which discards its row.
        if (EstadoLeitura == kLeituraSair)
            return false;
        // Setup repeated at the start of each week, since the expurged periods, the row total and
        // the TRP file all belong to one week.
        if (primeiraLinha) {
            primeiraLinha = false;
            bool incluir = false;
            // The periods without a week selection are not merged: their expurged periods are
            // not kept in the week tables.
            const bool marcada = janela->CheckBoxExpurgados->isChecked() ||
                                 (concessionaria && FormLeituraConcessionaria->CheckBoxExpurgados->isChecked());
            if (selecao && marcada)
                incluir = PrepararExpurgados(janela, modo, expurgadas);
            e.IncluirExpurgados = incluir ? 1 : 0;
            e.IndiceExpurgo = 0;
            // A negative count becomes 0 and a large one is capped. With 1008 records and 12
            // expurged periods the week takes 1020 rows.
            limiteExpurgadas = incluir ? std::clamp<int32_t>(expurgadas, 0, kExpurgadasSemana) : 0;
            totalLinhas = registros + limiteExpurgadas;
            e.TotalLinhas = totalLinhas;
            barra->SetGaugeMaximo(totalLinhas);
            plataforma::ProcessarEventos();
            trp = TrpSemana(l, modo, SemanaLida(), modo == 0 ? arquivoInicial : 0);
            registroTrp = 0;
        }

        // The period's records all lie in the files the status table counts.
        if (l.periodo && !ArquivoNaTabela(l, e.ArquivoAtual))
            return Falhou();

        e.LinhaGrade += 1;
        const int linha = e.LinhaGrade;
        const int linhasAntes = grade->RowCount();
        // The grid only grows here; the earlier count is kept in linhasAntes so that a failed row
        // can be taken away again.
        grade->SetRowCount(std::max(linhasAntes, linha + 1));
        bool registroDispositivo = true;
        bool completa = false;
        bool parado = false;
        {
            // Grid updates stay suspended while the row is filled; the enclosing braces end this
            // before a stopped row is discarded.
            TStringGrid::AtualizacaoSuspensa suspensa(grade);
            // b advances only after a good block, so a failed one is asked for again with the same
            // number. Failures are counted across blocks and rows.
            for (int b = 0; b < quantidadeBlocos && falhas < kFalhasSeguidas;) {
                // A stop ends the record here: nothing more is asked for it.
                if ((parado = EstadoLeitura == kLeituraSair))
                    break;
                // True once the row number reaches 1008 and the current file counts no records.
                // Nothing is requested then, and the row is left to the remaining expurged
                // periods.
                const bool semDados = !l.periodo && linha >= kRegistrosSemana &&
                                      RegistrosArquivoSemana(l, e.ArquivoAtual) == 0;
                uint8_t buffer[2000] = {};
                if (semDados) {
                    falhas = 0;
                } else {
                    const int32_t n = LerBlocoRegistros(unidade, 6, static_cast<uint8_t>(e.ArquivoAtual),
                                                        e.IndiceRegistro, static_cast<uint8_t>(b), blocos[b], buffer,
                                                        sizeof buffer);
                    // A short answer counts as a failure just like none; nothing has been decoded
                    // yet, so the retry starts from the same value position.
                    if (n != blocos[b]) {
                        ++falhas;
                        plataforma::CursorEspera(false);
                        continue;
                    }
                    falhas = 0;
                    // Only the first block carries the record's time, so date, hour and the
                    // comparison with the expurged periods are settled before any value is
                    // decoded.
                    if (b == 0) {
                        const EstampaTextoMM estampa = EstampaMM(buffer);
                        stDataHoraMM d;
                        DesempacotarDataHoraMM(buffer, d);
                        grade->SetCells(1, linha, TextoDataSemanaMM(d));
                        grade->SetCells(2, linha, estampa.Hora);
                        e.TempoRegistroAtual = static_cast<int32_t>(estampa.Tempo);
                        if (!concessionaria)
                            ContaEventosIntervalo(janela);
                    }
                }
                // An expurged period earlier than the record (unsigned: a record without a time
                // comes last), or any left once the records are used up, takes the row; the
                // record waits for the next one.
                if (e.IncluirExpurgados && e.IndiceExpurgo < limiteExpurgadas &&
                    (semDados || static_cast<uint32_t>(TempoExpurgoSemana[e.IndiceExpurgo]) <
                                     static_cast<uint32_t>(e.TempoRegistroAtual))) {
                    EscreverExpurgada(linha, e.IndiceExpurgo);
                    e.IndiceExpurgo += 1;
                    registroDispositivo = false;
                    // Cancels the increment at the end of the pass: at record 5 the index drops to
                    // 4 and returns to 5, so the same record is requested for the next row.
                    e.IndiceRegistro -= 1;
                    completa = true;
                    break;
                }
                if (!semDados) {
                    // The first block has 5 bytes ahead of its values, the others none. Each value
                    // takes 3 bytes, so value 2 of the first block starts at byte 11.
                    const int inicio = b == 0 ? 5 : 0;
                    int coluna = 3;
                    // Columns 0 to 2 hold number, date and hour, and earlier blocks push the start
                    // on: with blocks 60, 60 and 27 the third begins at column 123 and ends at
                    // 149.
                    for (int k = 0; k < b; ++k) coluna += blocos[k];
                    for (int i = 0; i < blocos[b]; ++i) {
                        const std::optional<float> v = DecodificaValor3Bytes(indiceValor, buffer + inicio + 3 * i);
                        // A value that cannot be decoded is shown as text and still advances the
                        // position, so the values after it keep their meaning.
                        grade->SetCells(coluna + i, linha, v ? TextoCelulaAgregacao(*v, 0) : Invalido());
                        plataforma::ProcessarEventos();
                        if (++indiceValor >= voltaValor)
                            indiceValor = 0;
                    }
                }
                ++b;
                completa = b == quantidadeBlocos;
            }
            if (!parado) {
                // An incomplete row is removed again unless the layout keeps a row for every pass,
                // which does not apply to the utility reading.
                if (completa || (l.linhaEmTodaPassagem && !concessionaria))
                    grade->SetCells(0, linha, QString::number(linha));
                else
                    grade->SetRowCount(std::max(linhasAntes, linha));
            }
        }
        if (parado) {
            DescartarLinhaAgregacao(janela, linha);
            return false;
        }

        // Expurged rows have no TRP record and must not use up an ordinal, or every later row
        // would get the values of another record.
        if (completa && registroDispositivo) {
            // The TRP file holds one record per device record of the week, in order: the row's
            // own ordinal, whether an earlier read failed or not.
            const int32_t ordinal = registroTrp++;
            if (ordinal < kRegistrosSemana) {
                switch (LerTrpLinhaAgregacao(janela, unidade, trp, ordinal, linha)) {
                case ResultadoTrp::Lido: falhas = 0; break;
                // The row stays without its TRP values and the reading goes on; the next good
                // block clears this failure.
                case ResultadoTrp::Falhou: ++falhas; break;
                case ResultadoTrp::Parado: DescartarLinhaAgregacao(janela, linha); return false;
                }
            }
        }

        if (falhas >= kFalhasSeguidas)
            return Falhou();

        barra->SetGaugeProgresso(linha);
        barra->SetTexto(0, QStringLiteral("Em Andamento: %1").arg(e.RegistrosSemanaAndamento));
        if (concessionaria)
            plataforma::ProcessarEventos();
        barra->SetTexto(1, QStringLiteral("Download da semana: %1").arg(SemanaLida()));
        // Grows with the rows so that each one can be marked: 1 for a device record, 0 for an
        // expurged period.
        if (static_cast<int>(e.LinhaValida.size()) <= linha)
            e.LinhaValida.resize(linha + 1, 0);
        e.LinhaValida[linha] = registroDispositivo ? 1 : 0;

        if (linha >= totalLinhas) {
            ArquivosDaSemana();
            e.PosicaoSemana += 1;
            // Only 2 means another week is waiting, and ArquivoAtual then already names its first
            // file. Both other results end the reading as complete.
            if (ProximaSemana(janela, e.PosicaoSemana, modo) != 2)
                return Concluida();
            primeiraLinha = true;
            e.IndiceRegistro = 0;
            e.LinhaGrade = 0;
            // Leaves only the heading row, so the next week's files hold none of this week's rows.
            grade->SetRowCount(1);
            continue;
        }

        e.IndiceRegistro += 1;
        // Crosses into the next file once the status table's count is reached: in a file of 70
        // records, index 69 is followed by index 0 of the next file.
        if (e.IndiceRegistro >= RegistrosArquivoSemana(l, e.ArquivoAtual)) {
            e.ArquivoAtual += 1;
            e.IndiceRegistro = 0;
        }
    }
}

} // namespace

// Five blocks of 60 and one of 4 make the 304 values; four weeks of 15 files make the 60 files
// counted from file 11.
LeiauteSemanas LeiauteQuatroSemanas() { return {304, {60, 60, 60, 60, 60, 4}, 6, 11, 60, 3, 15, false, false}; }

// Blocks of 60, 60 and 27 make 147 values; eight weeks of 7 files make the 56 files counted from
// file 14.
LeiauteSemanas LeiauteOitoSemanas() { return {147, {60, 60, 27}, 3, 14, 56, 7, 7, true, true}; }

// A single period of 148 values per record, spread over 19 files from file 0. Its last slot is 0,
// so the TRP file is always 28.
LeiauteSemanas LeiautePeriodo() { return {148, {60, 60, 28}, 3, 0, 19, 0, 0, false, false, true}; }

// Reads the three TRP values of one record into its row. A stop is checked before and after the
// request, so an answer arriving after a stop is not written.
ResultadoTrp LerTrpLinhaAgregacao(TForm_Ler_MM* janela, uint8_t unidade, int arquivo, int32_t registro, int linha) {
    // A stop seen before the request asks nothing more for the record.
    if (EstadoLeitura == kLeituraSair) {
        plataforma::CursorEspera(false);
        return ResultadoTrp::Parado;
    }
    uint8_t buffer[64] = {};
    // The 6 units requested carry three 4-byte floats, 12 bytes in all; any other count is a
    // failure and leaves the cells untouched.
    if (LerFileRecord(unidade, arquivo, registro, 6, buffer, sizeof buffer) != 6) {
        plataforma::Bip();
        return ResultadoTrp::Falhou;
    }
    if (EstadoLeitura == kLeituraSair) {
        plataforma::CursorEspera(false);
        return ResultadoTrp::Parado;
    }
    for (int f = 0; f < 3; ++f) PreencherCelulaAgregacao(janela, LerFloat(buffer + 4 * f), linha - 1, 1 + f, 0);
    return ResultadoTrp::Lido;
}

// Files outside the table count as 0 records, which also lets the loop recognise that the week's
// records are used up.
int32_t RegistrosArquivoSemana(const LeiauteSemanas& l, int arquivo) {
    return ArquivoNaTabela(l, arquivo) ? EstadoMemoriaAgregacao.TabelaStatus[arquivo - l.primeiroArquivo] : 0;
}

// Finished week n uses file 27 + n, so week 2 gives 29 and week 8 gives 35; anything outside 2 to
// 8 gives 28. For the week in progress the slot is found from its first file: in the eight-week
// layout file 28 is 14 + 2 * 7, slot 2, hence TRP file 30.
int TrpSemana(const LeiauteSemanas& l, int modo, int semana, int arquivoInicial) {
    if (modo == 1)
        return semana >= 2 && semana <= 8 ? 27 + semana : 28;
    for (int k = 0; k <= l.ultimaVaga; ++k)
        if (arquivoInicial == l.primeiroArquivo + k * l.arquivosSemana)
            return 28 + k;
    return 28;
}

// Here vaga is a position in the selection, not a week number. A reading in progress or a model
// without week selection has a single week, so it ends at once.
int32_t ProximaSemana(TForm_Ler_MM* janela, int vaga, int modo) {
    if (modo == 0 || !ComSelecao())
        return -1;
    if (vaga >= 7 && !janela->CheckBoxSemana[7]->isEnabled())
        return 1;
    if (vaga >= 8)
        return -1;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.ArquivoAtual = e.ArquivosSelecionados[vaga];
    // 0xFF marks the end of the selection; ArquivoAtual has taken it by then, which does no harm
    // to the loop because it stops there.
    return e.ArquivosSelecionados[vaga] == 0xFF ? -1 : 2;
}

// Replaces the previous observer; an empty function turns the notice off.
void ObservarArquivosSemana(std::function<void(uint8_t, uint8_t, const QString&, uint8_t)> observador) {
    observadorArquivos = std::move(observador);
}

bool LerSemanasLeiaute(TForm_Ler_MM* janela, int modo, const LeiauteSemanas& l, int32_t expurgadas,
                       int32_t registros) {
    if (!janela)
        return false;
    const bool concessionaria = ConcessionariaAtiva != 0;
    TBarraStatusGauge* barra = concessionaria ? FormLeituraConcessionaria->StatusBar_MM : janela->StatusBar_MM;
    Motor m{janela, modo, l, concessionaria, janela->StringGrid_MM, barra, {}, 0, 0, 0};
    // Whatever the layout, the utility reading asks for one block of 60 values, and the position
    // must wrap at 60 to match. The layout still decides the files, slots and waiting.
    if (concessionaria) {
        m.blocos[0] = kValoresConcessionaria;
        m.quantidadeBlocos = 1;
        m.voltaValor = kValoresConcessionaria;
    } else {
        std::copy(std::begin(l.blocos), std::end(l.blocos), std::begin(m.blocos));
        m.quantidadeBlocos = l.quantidadeBlocos;
        m.voltaValor = l.valoresRegistro;
    }
    // A negative count from the device names no slot.
    m.vaga = std::clamp(EstadoMemoriaAgregacao.SemanasFinalizadas, 0, l.ultimaVaga);
    return m.Ler(expurgadas, registros);
}

// The working values the driver hands over (rows, row flag, TRP record, value position) start
// a reading at their initial values; the engine keeps its own.
bool LerSemanas(TForm_Ler_MM* janela, int modo, int32_t, int32_t expurgadas, int32_t registros, uint8_t, int32_t,
                int32_t) {
    // The utility-file window reads the analysers without weeks through here too.
    return LerSemanasLeiaute(janela, modo, ComSelecao() ? LeiauteQuatroSemanas() : LeiautePeriodo(), expurgadas,
                             registros);
}

// Uses the eight-week layout without looking at the model; the choice between window and utility
// blocks is still made in LerSemanasLeiaute.
bool LerOitoSemanas(TForm_Ler_MM* janela, int modo, int32_t, int32_t expurgadas, int32_t registros, uint8_t, int32_t,
                    int32_t) {
    return LerSemanasLeiaute(janela, modo, LeiauteOitoSemanas(), expurgadas, registros);
}
