/*
 * Reads the finished or the running period of the devices without weeks into the grid, one row per
 * turn of the loop. A record comes in three blocks and then gets its TRP voltages from a separate
 * file; on 161/48 expurged periods can be merged in by time. The position (file, record, row, next
 * expurged period) lives in the shared EstadoMemoriaAgregacao, which the caller must set
 * beforehand. A stop, three failures in a row, running out of files or reaching TotalLinhas ends
 * the loop, and only the last returns true.
 */
#include "aggregation/RegistrosAntigos.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExpurgadasAgregacao.h"
#include "aggregation/LeituraAgregacao.h"
#include "aggregation/MotorSemanas.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/Valor3Bytes.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "massmemory/ValoresMM.h"
#include "platform/BarraStatus.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kFalhasSeguidas = 3;
constexpr int kUltimoArquivoStatus = 18;   // the period status block counts files 0 to 18
// First grid column of each block: columns 0 to 5 hold number, date, time and voltages, then 6 +
// 60 = 66 and 66 + 60 = 126.
constexpr int kColunaBloco[3] = {6, 66, 126};

const QString& Invalido() {
    static const QString texto = QStringLiteral("Inválido");
    return texto;
}

void DesligarBotoesLeitura(TForm_Ler_MM* janela) {
    for (QPushButton* b : {janela->LeAndamento, janela->LerFinalizadas, janela->ButtonExportCSVFinalizada,
                           janela->ButtonExportCSVAndamento})
        b->setEnabled(false);
}

// Three failed requests in a row, or no further file to read: the rows already written stay,
// "Parar Leitura" ends the reading.
bool Falhou(TForm_Ler_MM* janela) {
    janela->Timer1->start();
    AvisarErroLeituraAgregacao(janela);
    DesligarBotoesLeitura(janela);
    return false;
}


// Overwrites date and time as well, since the record that gives up its row has already written its
// own. Columns from 6 on get a blank because an expurged period brings only three voltages.
void EscreverExpurgada(TStringGrid* g, int linha, int k) {
    g->SetCells(1, linha, DataExpurgo[k]);
    g->SetCells(2, linha, HoraExpurgo[k]);
    const float valores[3] = {Valor1Expurgo[k], Valor2Expurgo[k], Valor3Expurgo[k]};
    for (int i = 0; i < 3; ++i) g->SetCells(3 + i, linha, TextoCelulaAgregacao(valores[i], 0));
    const QString branco(QLatin1Char(' '));
    for (int c = 6; c < g->ColCount(); ++c) g->SetCells(c, linha, branco);
}

} // namespace

// The buttons are set after the message has been answered, and the read buttons stay off until the
// poll knows the counts again.
bool ConcluirLeituraAgregacao(TForm_Ler_MM* janela) {
    janela->StatusBar_MM->SetGaugeProgresso(janela->StatusBar_MM->GaugeMaximo());
    plataforma::Mensagem(janela, QStringLiteral("Atenção"), QStringLiteral("Leitura Concluída com Sucesso!"),
                         plataforma::Icone::Nenhum);
    DesligarBotoesLeitura(janela);
    janela->ButtonPararLeitura->setEnabled(false);
    janela->ButtonExportar->setEnabled(true);
    janela->HabilitarApagarMemoria(true);
    // The read and export buttons come back with the poll's first tick, not 2 s later: a
    // click meanwhile would meet a disabled button.
    janela->RetomarPoll();
    return true;
}

// The first two blocks are always full; the third carries the rest, giving 163, 132 or 148 values
// per record.
BlocosRegistroAntigo BlocosRegistroAgregacao(int versao) {
    switch (versao) {
    case 6: case 7: case 8: case 23: case 24: return {{60, 60, 43}};
    case 5: return {{60, 60, 12}};
    default: return {{60, 60, 28}};   // 4, 39, 40, 48
    }
}

bool LerRegistrosAntigos(TForm_Ler_MM* janela, int modo, int32_t registros, int32_t expurgadas) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    TStringGrid* grade = janela->StringGrid_MM;
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    const BlocosRegistroAntigo blocos = BlocosRegistroAgregacao(VersaoAtual);
    const int posicoes = blocos.Total();
    const bool mesclar = ModeloAtual == 161 && VersaoAtual == 48 && e.IncluirExpurgados;
    // Caps the count so that IndiceExpurgo stays below kExpurgadasPeriodo, whatever number was
    // passed.
    const int limiteExpurgadas = std::min(expurgadas, kExpurgadasPeriodo);
    const int arquivoTrp = modo == 1 ? 28 : 29;
    int falhas = 0;
    // Position within the whole record, not the block: with 163 values, block 1 starts at 60,
    // block 2 at 120, and after 162 it returns to 0. A failed block decodes nothing, so its retry
    // finds the index unchanged.
    int indiceValor = 0;
    // The TRP file holds one record per device record, in order: the row's own ordinal.
    int32_t registroTrp = 0;

    for (;;) {
        if (EstadoLeitura == kLeituraSair)
            return false;
        // Once the period's records are all placed, the periods after the last one follow
        // without asking for records beyond the period.
        const bool soExpurgada = mesclar && registroTrp >= registros && e.IndiceExpurgo < limiteExpurgadas;
        // The status block counts the records of files 0 to 18 only.
        if (!soExpurgada && (e.ArquivoAtual < 0 || e.ArquivoAtual > kUltimoArquivoStatus))
            return Falhou(janela);
        janela->StatusBar_MM->SetGaugeProgresso(e.LinhaGrade);
        e.LinhaGrade += 1;
        const int linha = e.LinhaGrade;
        grade->SetRowCount(linha + 1);
        bool registroDispositivo = true;
        bool blocoLido = false;
        bool parado = false;
        {
            TStringGrid::AtualizacaoSuspensa suspensa(grade);
            if (soExpurgada) {
                EscreverExpurgada(grade, linha, e.IndiceExpurgo);
                e.IndiceExpurgo += 1;
                registroDispositivo = false;
            }
            // b moves on only after a good reply, so a failed block is asked for again until
            // falhas reaches three.
            for (int b = 0; !soExpurgada && b < 3 && falhas < kFalhasSeguidas;) {
                // A stop ends the record here: nothing more is asked for it.
                if ((parado = EstadoLeitura == kLeituraSair))
                    break;
                uint8_t buffer[2000] = {};
                const int quantidade = blocos.valores[b];
                const int32_t n = ReqLerBlocoRegistros(unidade, 6, static_cast<uint8_t>(e.ArquivoAtual),
                                                       e.IndiceRegistro, static_cast<uint8_t>(b), quantidade, buffer,
                                                       sizeof buffer);
                if (n <= 0) {
                    blocoLido = false;
                    ++falhas;
                    plataforma::CursorEspera(false);
                    continue;
                }
                blocoLido = true;
                falhas = 0;
                int inicio = 0;
                if (b == 0) {
                    stDataHoraMM estampa;
                    DesempacotarDataHoraMM(buffer, estampa);
                    grade->SetCells(1, linha, TextoDataMM(estampa));
                    grade->SetCells(2, linha, TextoHoraMM(estampa));
                    e.TempoRegistroAtual = ChaveEstampaAgregacao(estampa);
                    // The stamp takes the first 5 bytes of block 0, so value j starts at 5 + 3 * j
                    // there and at 3 * j in the other blocks.
                    inicio = 5;
                    // An expurged period before this record takes the row; the record is read
                    // again for the next one.
                    if (mesclar && e.IndiceExpurgo < limiteExpurgadas &&
                        static_cast<uint32_t>(ChaveExpurgo[e.IndiceExpurgo]) <
                            static_cast<uint32_t>(e.TempoRegistroAtual)) {
                        // The comparison is strict, so a record with the same time as the period
                        // goes first. The keys are compared as unsigned, which keeps one with its
                        // top bit set from sorting as negative.
                        EscreverExpurgada(grade, linha, e.IndiceExpurgo);
                        e.IndiceExpurgo += 1;
                        registroDispositivo = false;
                        // Cancels the step at the end of the loop: record 7 becomes 6 here and 7
                        // again there. No value was decoded and no TRP record is used up.
                        e.IndiceRegistro -= 1;
                        break;
                    }
                }
                for (int j = 0; j < quantidade; ++j) {
                    const std::optional<float> v = DecodificaValor3Bytes(indiceValor, buffer + inicio + 3 * j);
                    grade->SetCells(kColunaBloco[b] + j, linha, v ? TextoValorMM(*v) : Invalido());
                    // Lets a press of the stop button through; the block is still written out, and
                    // the stop is seen before the next request.
                    plataforma::ProcessarEventos();
                    if (++indiceValor >= posicoes)
                        indiceValor = 0;
                }
                ++b;
            }
            grade->SetCells(0, linha, QString::number(linha));
        }
        if (parado) {
            DescartarLinhaAgregacao(janela, linha);
            return false;
        }

        if (blocoLido && registroDispositivo) {
            // Failed or not, the next row asks for its own TRP record.
            switch (LerTrpLinhaAgregacao(janela, unidade, arquivoTrp, registroTrp++, linha)) {
            case ResultadoTrp::Lido:
                falhas = 0;
                plataforma::ProcessarEventos();
                break;
            case ResultadoTrp::Falhou: ++falhas; break;
            case ResultadoTrp::Parado: DescartarLinhaAgregacao(janela, linha); return false;
            }
        }

        // Tested before the row count, so a last row whose blocks failed is not reported as a
        // complete reading.
        if (falhas >= kFalhasSeguidas)
            return Falhou(janela);
        // LinhaGrade counts the expurged rows too, so TotalLinhas has to include them when they
        // are merged.
        if (e.LinhaGrade >= e.TotalLinhas)
            return ConcluirLeituraAgregacao(janela);
        if (soExpurgada)
            continue;
        e.IndiceRegistro += 1;
        // A file with 40 records has indices 0 to 39; on reaching 40 the reading goes to record 0
        // of the next file. The range check at the top of the loop keeps the index into
        // TabelaStatus within 0 to 18 here.
        if (e.IndiceRegistro > e.TabelaStatus[e.ArquivoAtual] - 1) {
            e.ArquivoAtual += 1;
            e.IndiceRegistro = 0;
        }
    }
}
