// The PRODIST window end to end against the device simulator on loopback: layout and captions
// by model group and connection type, the word order while open, the status refresh (week
// buttons, indicators, VTCD counters, connection type), the erase, and the grid helpers.
#include "prodist/LeituraProdistTeste.h"

#include "support/AmbienteTeste.h"
#include "support/Espera.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "aggregation/EstadoAgregacao.h"
#include "core/Requisicoes.h"
#include "events/RegistrosEventosTeste.h"
#include "events/ArquivoEventos.h"
#include "massmemory/ValoresMM.h"
#include "platform/Grade.h"
#include "platform/Registro.h"
#include "platform/Tempo.h"
#include "prodist/LeituraProdist.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

using namespace teste_prodist;
using teste::Falha;
using teste::Simulador;

// A float32 as the device sends it when its order register says "as received".
QByteArray Float(float v) { return teste::FloatEvento(v); }

// Connection type 48 puts the window in line-pair form, so a caption that names a phase must name
// a pair such as U12 instead. The checks compare whole strings, so punctuation and spacing count
// too.
TEST_F(LeituraProdist, LegendasPorTipoDeLigacao) {
    // Thirteen-column model, line pairs: panels and the 39 labels; weeks 3-8 keep phases.
    Preparar(161, 48, 48);
    Mostrar();
    const char* const pares[3] = {"U12", "U23", "U31"};
    for (int v = 0; v < 3; ++v) {
        // Adding 1 to the pointer skips the leading "U", so "U12" gives the caption "V12".
        EXPECT_EQ(janela_->LabelV[v]->text(), QStringLiteral("V%1").arg(QLatin1String(pares[v] + 1)));
        EXPECT_EQ(janela_->LabelTRPV[v]->text(), QStringLiteral("TRP"));
        EXPECT_EQ(janela_->LabelMinimoV[v]->text(), QStringLiteral("Mínimo"));
        EXPECT_EQ(janela_->LabelMaximoV[v]->text(), QStringLiteral("Máximo"));
    }
    EXPECT_TRUE(janela_->PanelV[0]->isVisible());
    // Counts the captions actually compared, so a loop cut short cannot pass unnoticed: 2 weeks x
    // 3 phases x 2 labels make 12, and 3 classes x 3 quantities x 3 phases make 27, 39 in all.
    int rotulos = 0;
    for (int s = 0; s < 2; ++s)
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(janela_->Semana[s].RotuloDRP[f]->text(), QStringLiteral("DRP %1:").arg(QLatin1String(pares[f])));
            EXPECT_EQ(janela_->Semana[s].RotuloDRC[f]->text(), QStringLiteral("DRC %1:").arg(QLatin1String(pares[f])));
            rotulos += 2;
        }
    const struct {
        const TFormLeituraProdist::ClasseVTCD& classe;
        const char* sufixo;
    } classes[] = {{janela_->Momentaneo, "MT"}, {janela_->Temporario, "TT"}, {janela_->Longa, "LT"}};
    for (const auto& c : classes)
        for (int q = 0; q < 3; ++q)
            for (int f = 0; f < 3; ++f) {
                // The string literal is indexed by q to pick the first letter, I, A or E. With q =
                // 1, the class "TT" and f = 2 the expected caption is "ATT U31:".
                EXPECT_EQ(c.classe.RotuloFase[q][f]->text(),
                          QStringLiteral("%1%2 %3:").arg(QLatin1Char("IAE"[q])).arg(QLatin1String(c.sufixo),
                                                                                    QLatin1String(pares[f])));
                ++rotulos;
            }
    EXPECT_EQ(rotulos, 39);
    for (int s = 2; s < 8; ++s) {
        EXPECT_EQ(janela_->Semana[s].RotuloDRP[0]->text(), QStringLiteral("DRP U1:"));
    }
    Fechar();
    // A test that calls Preparar more than once runs this cleanup after Fechar, so that the next
    // case does not start on the connection and the meter entries of the one before.
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Four-column model: the titles of row 0 by connection type.
    struct Caso {
        int tipo;
        const char* titulos[4];
    };
    // Type 1 has phases 1 and 3, type 2 has phase 1 alone, and type 49 has line pairs like type
    // 48. An empty title means the column must be blanked, while "x" means it must be left alone.
    const Caso casos[] = {
        {1, {"   Leitura", "Tensão V1", "", "Tensão V3"}},
        {2, {"   Leitura", "Tensão V1", "", ""}},
        {49, {"   Leitura", "Tensão V12", "Tensão V23", "Tensão V31"}},
        {3, {"x", "x", "x", "x"}},   // unknown types write no title
    };
    for (const Caso& c : casos) {
        Preparar(161, 0, c.tipo);
        // Marks the titles before the window opens, so that a title blanked on opening can be told
        // from one never written. Type 1 must turn column 2 from "x" into an empty text, and type
        // 3 must leave the "x".
        for (int col = 0; col < 4; ++col) janela_->StringGridTRP->SetCells(col, 0, QStringLiteral("x"));
        Mostrar();
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(janela_->StringGridTRP->Cells(col, 0), QString::fromUtf8(c.titulos[col]))
                << "tipo " << c.tipo << " coluna " << col;
        }
        EXPECT_FALSE(janela_->PanelV[0]->isVisible());
        // The counter labels follow the connection type in this model as well: type 49 gives the
        // pair U23, and the others, the unknown type 3 included, keep the plain phase name.
        EXPECT_EQ(janela_->LabelIMT_U2->text(), c.tipo == 49 ? QStringLiteral("IMT U23:") : QStringLiteral("IMT U2:"));
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraProdist, FalhaNaQuantidadeDeLeituras) {
    Simulador& sim = Preparar(161, 0);
    // Answers function 3 requests that touch register 42039 with Modbus exception 2, illegal data
    // address. The -1 sets no limit on how many requests fail, so repeating the read does not get
    // past it.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 42039);
    // The answer has to be queued before Mostrar, because the message comes up while the window is
    // opening.
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Falha na leitura da Quantidade de Leituras para Cálculo de DRP e DRC!"));
    const int bips = dialogos_.Bips();
    Mostrar();
    // Stops the test here if no message was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Bips(), bips + 1);
    // The periodic refresh must not start when the opening read has failed.
    EXPECT_FALSE(janela_->TimerProdist->isActive());
    Fechar();
}

// Version 50 is the eight-week layout, 51 the four-week one and 39 a two-week one. The loop
// crosses the two week layouts with the encryption setting, which decides the folder shown in the
// export field.
TEST_F(LeituraProdist, LeiauteDosModelosSemanaisEPasta) {
    const QString cifrada = pasta_.filePath(QStringLiteral("cifrada"));
    struct Caso {
        int versao;
        bool criptografar;
    };
    // Once written, "Criptografar" stays: the cases without it come first.
    for (const Caso c : {Caso{51, false}, Caso{50, false}, Caso{50, true}, Caso{51, true}}) {
        {
            plataforma::Registro reg;
            ASSERT_TRUE(reg.OpenKey(kChaveFabricante, true));
            // The folder is written in all the cases, with or without "Criptografar". Without the
            // flag the field must still show DiretorioExportacao, which proves that the flag and
            // not the mere presence of a folder makes the choice.
            reg.WriteString(QStringLiteral("diretorioSalvar"), cifrada);
            if (c.criptografar) {
                reg.WriteBool(QStringLiteral("Criptografar"), true);
            }
            reg.CloseKey();
        }
        Preparar(161, c.versao);
        Mostrar();
        const bool oito = c.versao == 50;
        EXPECT_EQ(janela_->size(), QSize(1103, 716));
        EXPECT_EQ(janela_->StringGridHistograma->isVisible(), !oito);
        EXPECT_EQ(janela_->PageControl1Semanas->isTabVisible(1), oito);
        // isVisibleTo asks whether the group would show if its tab page were shown. isVisible
        // would be false for a page that is not the current one, whatever the layout had done with
        // the group.
        EXPECT_EQ(janela_->Semana[7].Grupo->isVisibleTo(janela_->TabSheet2), oito);
        EXPECT_TRUE(janela_->GroupBoxSemanas->isVisible());
        EXPECT_EQ(janela_->Semana[0].Grupo->title(), QStringLiteral("DRP/DRC Semana 1"));
        EXPECT_EQ(janela_->ButtonTRP_Leituras->text(), QStringLiteral("TRP 1008 Leituras"));
        for (int l = 1; l <= 42; ++l) {
            EXPECT_EQ(janela_->StringGridHistograma->Cells(2, l), QStringLiteral("0")) << l;
        }
        EXPECT_EQ(janela_->EditPasta->text(), c.criptografar ? cifrada : DiretorioExportacao) << c.versao;
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // Two-week models: no week selector, a blank histogram, the finished-week captions.
    Preparar(161, 39);
    Mostrar();
    EXPECT_EQ(janela_->size(), QSize(1050, 564));
    EXPECT_FALSE(janela_->GroupBoxSemanas->isVisible());
    EXPECT_FALSE(janela_->PageControl1Semanas->isTabVisible(1));
    EXPECT_EQ(janela_->StringGridHistograma->Cells(1, 1), QStringLiteral(" "));
    // Row 2 starts at 0,80 and row 42 holds what lies above 1,20, so the 40 bands of 0,01 fill
    // rows 2 to 41.
    EXPECT_EQ(janela_->StringGridHistograma->Cells(0, 2), QStringLiteral("0,80 - 0,81"));
    EXPECT_EQ(janela_->StringGridHistograma->Cells(0, 42), QStringLiteral(">1,20"));
    EXPECT_EQ(janela_->Semana[1].Grupo->title(), QStringLiteral("DRP/DRC em andamento"));
    Fechar();
}

TEST_F(LeituraProdist, OrdemDasPalavrasEnquantoAberta) {
    Preparar(161, 0);
    // A download that failed earlier left the refresh off: opening turns it on again.
    LeituraStatusLiberada = false;
    // Known values different from those expected while the window is open, so that both the change
    // on opening and the return on closing can be seen.
    SemReordenar = 0;
    OrdemFloat[0] = 0x10;
    OrdemFloat[1] = 0x32;
    Mostrar();
    EXPECT_EQ(SemReordenar, 85);
    // Opening swaps the two order bytes, 0x10 0x32 becoming 0x32 0x10, and closing must put them
    // back. A swap left in place would have later float reads outside this window interpreted in
    // the wrong word order.
    EXPECT_EQ(OrdemFloat[0], 0x32);
    EXPECT_EQ(OrdemFloat[1], 0x10);
    EXPECT_TRUE(LeituraStatusLiberada);
    EXPECT_TRUE(janela_->TimerProdist->isActive());
    EXPECT_EQ(janela_->TimerProdist->interval(), 1000);
    // reject() is what Escape calls on a Qt dialog, so restoring the globals and stopping the
    // timer cannot depend on a particular button being used.
    janela_->reject();
    EXPECT_EQ(SemReordenar, 0);
    EXPECT_EQ(OrdemFloat[0], 0x10);
    EXPECT_EQ(OrdemFloat[1], 0x32);
    EXPECT_FALSE(janela_->TimerProdist->isActive());
    EXPECT_TRUE(FormMain->isVisible());
    // Closing brings the main window back. It is hidden again so that it does not stay on screen
    // after the test.
    FormMain->hide();
}

TEST_F(LeituraProdist, BotoesDasSemanas) {
    Simulador& sim = Preparar(161, 51);
    Mostrar();
    struct Caso {
        uint16_t semanas[4];
        bool leituras, andamento;
    };
    // Week 1 decides the finished-week button: 1008 readings enable it, while 1007 does not, nor
    // do full weeks 2 to 4 beside an empty week 1. With week 1 full, the in-progress button is off
    // for {1008, 0, 0, 1008} and comes on when week 3 holds 500.
    const Caso casos[] = {
        {{1008, 0, 0, 1008}, true, false},
        {{1007, 0, 0, 0}, false, true},
        {{1008, 0, 0, 0}, true, false},
        {{1008, 0, 500, 0}, true, true},
        {{0, 1008, 1008, 1008}, false, true},
    };
    for (const Caso& c : casos) {
        // The weekly counts lie 20 registers apart: 30608, 30628, 30648 and 30668. The same step
        // would put week 5 at 30688, the address checked below as never read.
        for (int s = 0; s < 4; ++s) sim.DefinirInput(kUnidade, 30608 + 20 * s, c.semanas[s]);
        // The handler is called directly, so the test need not wait for the interval and the
        // result can be checked as soon as the call returns.
        janela_->TimerProdistTimer();
        EXPECT_EQ(janela_->ButtonTRP_Leituras->isEnabled(), c.leituras) << c.semanas[0] << " " << c.semanas[2];
        EXPECT_EQ(janela_->ButtonTRP_Andamento->isEnabled(), c.andamento) << c.semanas[0] << " " << c.semanas[2];
        EXPECT_EQ(janela_->Semana[2].Qtd->text(), QString::number(c.semanas[2]));
    }
    // The interval was 1000 ms on opening. Once refreshes have run it is 6000 ms, so the first
    // refresh comes soon and the later ones are spaced out.
    EXPECT_EQ(janela_->TimerProdist->interval(), 6000);
    // Weeks 5 to 8 do not exist on this model.
    EXPECT_FALSE(Leu(sim, 4, 30688));
    // The count is an unsigned 16-bit register: 0xFFFF must show as 65535 and not as -1.
    sim.DefinirInput(kUnidade, 30608, 0xFFFF);
    janela_->TimerProdistTimer();
    EXPECT_EQ(janela_->EditQtd1008Leituras->text(), QStringLiteral("65535"));
    Fechar();
}

TEST_F(LeituraProdist, IndicadoresEContadores) {
    // Pins the decimal comma for the texts compared below, which otherwise would depend on the
    // locale of the machine.
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Single-phase, six-word counters.
    Simulador& sim = Preparar(161, 0, 2);
    // Eight floats of two registers each, from 30651 to 30666: DRP of the three phases, its total,
    // DRC of the three phases, its total. Phases 2 and 3 get non-zero values on purpose, so that
    // their empty fields show that the connection type blanks them and not a lack of data.
    sim.DefinirInputBytes(kUnidade, 30651,
                          Float(1.5f) + Float(2.5f) + Float(3.5f) + Float(12.5f) + Float(0.25f) + Float(0.5f) +
                              Float(0.75f) + Float(12.5f));
    sim.DefinirInput(kUnidade, 32901, 7);
    // The stamp is BCD in the order day, month, year, hour, minute, second, so its hex digits read
    // directly as 15/03/24 10:20:30.
    sim.DefinirInputBytes(kUnidade, 30671, QByteArray::fromHex("150324102030"));
    // Six words: 7, then 1, 2 and 3 for phases 1 to 3 of IMT, then 8 for AMT and 9 for EMT. A
    // single-phase meter shows only the 1 of the three phase values, and the leading 7 does not go
    // to EditIMT, which stays empty.
    sim.DefinirInputBytes(kUnidade, 30675, QByteArray::fromHex("000700010002000300080009"));
    Mostrar();
    janela_->TimerProdistTimer();
    const TFormLeituraProdist::GrupoSemana& s = janela_->Semana[0];
    EXPECT_EQ(s.DRP[0]->text(), QStringLiteral("1,50 %"));
    EXPECT_EQ(s.DRP[1]->text(), QString());
    EXPECT_EQ(s.DRP[2]->text(), QString());
    EXPECT_EQ(s.DRPTotal->text(), QStringLiteral("12,50 %"));
    EXPECT_EQ(s.DRC[0]->text(), QStringLiteral("0,25 %"));
    EXPECT_EQ(s.DRC[1]->text(), QString());
    EXPECT_EQ(s.DRC[2]->text(), QString());
    EXPECT_EQ(s.DRCTotal->text(), QStringLiteral("12,50 %"));
    EXPECT_EQ(janela_->EditQtdExp1->text(), QStringLiteral("7"));
    EXPECT_EQ(janela_->EditData->text(), QStringLiteral("15/03/24"));
    EXPECT_EQ(janela_->EditHora->text(), QStringLiteral("10:20:30"));
    EXPECT_EQ(janela_->EditIMT_U1->text(), QStringLiteral("1"));
    EXPECT_EQ(janela_->EditIMT_U2->text(), QString());
    EXPECT_EQ(janela_->EditIMT_U3->text(), QString());
    EXPECT_EQ(janela_->EditIMT->text(), QString());
    EXPECT_EQ(janela_->EditAMT->text(), QStringLiteral("8"));
    EXPECT_EQ(janela_->EditEMT->text(), QStringLiteral("9"));
    // The six-word form has one sag value for all the phases, so the single field is shown and the
    // per-phase ones are hidden. The nine-word form further down is the reverse.
    EXPECT_TRUE(janela_->EditAMT->isVisible());
    EXPECT_FALSE(janela_->Momentaneo.Fase[1][0]->isVisible());
    Fechar();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Sub-model 18: no indicators, no expurged counts, no counters; the totals keep theirs.
    Simulador& s18 = Preparar(161, 18, 0);
    Mostrar();
    // Markers that show what a refresh touches on this sub-model: the "x" in the date and in the
    // DRP field must be cleared, while the "4" in the IMT total must survive.
    janela_->EditIMT->setText(QStringLiteral("4"));
    janela_->EditData->setText(QStringLiteral("x"));
    janela_->Semana[1].DRP[0]->setText(QStringLiteral("x"));
    // Forgets the requests made on opening, so that the checks below see only those of one
    // refresh.
    s18.LimparRequisicoes();
    janela_->TimerProdistTimer();
    EXPECT_EQ(janela_->Semana[1].DRP[0]->text(), QString());
    EXPECT_EQ(janela_->EditData->text(), QString());
    EXPECT_EQ(janela_->EditIMT->text(), QStringLiteral("4"));
    EXPECT_FALSE(Leu(s18, 4, 32901));
    EXPECT_FALSE(Leu(s18, 4, 32902));
    EXPECT_FALSE(Leu(s18, 4, 30651));
    EXPECT_EQ(Pedidos(s18, 4), 2);   // the two reading counts
    Fechar();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Nine-word form, two-phase: phase 2 blank for every counter, per-phase sags shown.
    Simulador& s17 = Preparar(161, 17, 1);
    // Nine words numbered 1 to 9, three quantities by three phases, so that Fase[q][f] holds word
    // 3q + f + 1. Fase[1][2] is therefore word 6, and Fase[2][1] would be word 8 but belongs to
    // phase 2, which this connection does not have.
    s17.DefinirInputBytes(kUnidade, 30765, QByteArray::fromHex("000100020003000400050006000700080009"));
    Mostrar();
    janela_->TimerProdistTimer();
    EXPECT_EQ(janela_->EditIMT_U1->text(), QStringLiteral("1"));
    EXPECT_EQ(janela_->EditIMT_U2->text(), QString());
    EXPECT_EQ(janela_->EditIMT_U3->text(), QStringLiteral("3"));
    EXPECT_EQ(janela_->Momentaneo.Fase[1][2]->text(), QStringLiteral("6"));
    EXPECT_EQ(janela_->Momentaneo.Fase[2][1]->text(), QString());
    EXPECT_TRUE(janela_->Momentaneo.Fase[1][0]->isVisible());
    EXPECT_FALSE(janela_->EditAMT->isVisible());
    Fechar();
}

TEST_F(LeituraProdist, FalhasDaAtualizacao) {
    Simulador& sim = Preparar(161, 0, 48);
    Mostrar();
    ASSERT_TRUE(janela_->TimerProdist->isActive());

    // The connection type unreadable three times: kept, nothing shown, the timer running.
    TipoLigacaoEventos = 7;
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40006);
    uint8_t c[12] = {};
    sim.LimparRequisicoes();
    // Measures how many requests one failing read puts on the wire, since a read may be repeated
    // at a lower level. Registers 40001 to 40006 include the faulty one. The check below then
    // expects three such reads without fixing the number of repetitions.
    LerHoldingRegisters(kUnidade, 40001, 6, c, sizeof c);
    const int porLeitura = Pedidos(sim, 3);
    sim.LimparRequisicoes();
    janela_->TimerProdistTimer();
    EXPECT_EQ(TipoLigacaoEventos, 7);
    EXPECT_EQ(Pedidos(sim, 3), 3 * porLeitura);
    // Type 48 would give "IMT U23:", so the phase form shows that the type was not taken from the
    // failed reads.
    EXPECT_EQ(janela_->LabelIMT_U2->text(), QStringLiteral("IMT U2:"));
    EXPECT_TRUE(janela_->TimerProdist->isActive());
    // The next tick reads it, and the labels follow.
    sim.LimparFalha();
    janela_->TimerProdistTimer();
    EXPECT_EQ(TipoLigacaoEventos, 48);
    EXPECT_EQ(janela_->LabelELT_U3->text(), QStringLiteral("ELT U31:"));

    // A failing expurged count: its own error, and the refresh stops.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 32901);
    // A marker in a field that a complete refresh fills. It must survive, because the refresh
    // gives up at the failed count instead of going on with the remaining fields.
    janela_->EditQtdAndamento->setText(QStringLiteral("antes"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
    janela_->TimerProdistTimer();
    EXPECT_FALSE(janela_->TimerProdist->isActive());
    EXPECT_EQ(janela_->EditQtdAndamento->text(), QStringLiteral("antes"));
    sim.LimparFalha();

    // A tick while another request waits does nothing.
    sim.LimparRequisicoes();
    // The failure above stopped the timer. It is started again so that a stopped timer cannot be
    // the reason why the tick below does nothing.
    janela_->TimerProdist->start();
    // Holds back the reply to one function 3 request, which keeps the read below waiting while the
    // callback runs.
    sim.DefinirFalha(Falha::Reter, 0, 1, 3);
    bool nada = false;
    // Must be set up before the blocking read, because the callback runs while that read waits.
    // The tick then arrives inside another request and must return without sending one of its own.
    // Releasing the held reply at the end is what lets the read finish.
    teste::QuandoChegarem(sim, 1, [&] {
        const int antes = sim.QuantidadeRequisicoes();
        janela_->TimerProdistTimer();
        nada = sim.QuantidadeRequisicoes() == antes;
        sim.LiberarRetida();
    });
    uint8_t b[2] = {};
    LerHoldingRegisters(kUnidade, 40001, 1, b, sizeof b);
    // Starts as false, so this fails as well if the callback never ran.
    EXPECT_TRUE(nada);
    Fechar();
}

// Escape while the status refresh waits for its reply: the close's own reads and the main
// panel's refresh wait until the refresh has returned. Nothing is refused and shown as a
// communication failure, and the panel keeps what it showed.
TEST_F(LeituraProdist, FecharDuranteAAtualizacaoNaoApagaOPainel) {
    Simulador& sim = Preparar(161, 0);
    DefinirRelacoes(sim, kUnidade, 40001, 13.8f, 200.0f, 1, 0, 15);
    principal::MostrarParametros();
    const QList<QLineEdit*> painel = {FormMain->EditTPFC, FormMain->EditTC, FormMain->EditKE, FormMain->EditTI,
                                      FormMain->EditIA};
    QStringList antes;
    for (QLineEdit* e : painel)
        antes << e->text();
    // Confirms that the panel really shows values read from the device (index 1 is EditTC).
    // Comparing two sets of empty fields at the end would prove nothing.
    ASSERT_EQ(antes[1], QStringLiteral("200,00"));
    Mostrar();
    ASSERT_TRUE(janela_->TimerProdist->isActive());
    // Drops the messages shown so far, so that the check for an empty list covers only the refresh
    // and the close.
    dialogos_.Limpar();

    sim.DefinirFalha(Falha::Reter, 0, 1, 4);
    bool fechouNaEspera = false;
    // Waits for a function 4 request in particular, the kind whose reply is held. Acting on a
    // request of another function would close the window before the refresh was stuck.
    teste::QuandoChegar(
        sim, [](const teste::RequisicaoRegistrada& r) { return r.funcao == 4; },
        [&] {
            janela_->reject();
            // Both halves matter: the window disappears at once, and the request is still in
            // progress at that moment. Without the second half the test would not have exercised a
            // close in the middle of a read.
            fechouNaEspera = !janela_->isVisible() && RequisicaoEmAndamento();
            sim.LiberarRetida();
        });
    sim.LimparRequisicoes();
    janela_->TimerProdistTimer();
    EXPECT_TRUE(fechouNaEspera);
    // The main window does not have to be up when the handler returns, because the rest of the
    // close waits for the refresh to end. The test therefore lets events run until it appears.
    EXPECT_TRUE(teste::EsperarAte([] { return FormMain->isVisible(); }));
    EXPECT_FALSE(janela_->TimerProdist->isActive());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    QStringList depois;
    for (QLineEdit* e : painel)
        depois << e->text();
    EXPECT_EQ(depois, antes);
    // The panel was read again, after the refresh: the ratio block once more.
    EXPECT_TRUE(Leu(sim, 3, 40001));
    FormMain->hide();
}

// After a confirmed erase the counts read before it are not the device's: when the next status
// read fails, neither the old counts nor the downloads they offered are left as current.
TEST_F(LeituraProdist, ApagarEsqueceAsContagensAnteriores) {
    struct Caso {
        int versao;
        int contagem[2];   // the finished and the in-progress count registers
    };
    // The in-progress count is in a different place for each model: 31608 on the two-week one, and
    // 30628, the register of week 2, on the four-week one.
    for (const Caso& c : {Caso{39, {30608, 31608}}, Caso{51, {30608, 30628}}}) {
        SCOPED_TRACE(c.versao);
        Simulador& sim = Preparar(161, c.versao);
        Mostrar();
        // Only the direct calls to the handler may refresh the window here. A tick of its own
        // could rewrite the fields between the erase and the checks.
        janela_->TimerProdist->stop();
        sim.DefinirInput(kUnidade, c.contagem[0], 1008);
        sim.DefinirInput(kUnidade, c.contagem[1], 3);
        janela_->TimerProdistTimer();
        ASSERT_EQ(janela_->Semana[0].Qtd->text(), QStringLiteral("1008"));
        ASSERT_EQ(janela_->Semana[1].Qtd->text(), QStringLiteral("3"));
        ASSERT_TRUE(janela_->ButtonTRP_Leituras->isEnabled());
        ASSERT_TRUE(janela_->ButtonTRP_Andamento->isEnabled());
        // Two finished weeks offered, as a status read of them leaves it.
        AtualizarSemanasFinalizadas(janela_, 2);
        ASSERT_TRUE(janela_->RadioButtonSemana[1]->isEnabled());

        dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"));
        janela_->BitBtnApagarMemoriaClick();
        // From here on function 4 requests fail, so whatever the window shows afterwards comes
        // from the erase and not from a new reading.
        sim.DefinirFalha(Falha::Excecao, 2, -1, 4);
        dialogos_.EsperarMensagem(plataforma::BotaoOk);
        janela_->TimerProdistTimer();
        ASSERT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        // Empty and not "0": a zero would claim that the device had been read. The real zero
        // appears further down, after a read that succeeds.
        EXPECT_EQ(janela_->Semana[0].Qtd->text(), QString());
        EXPECT_EQ(janela_->Semana[1].Qtd->text(), QString());
        EXPECT_FALSE(janela_->ButtonTRP_Leituras->isEnabled());
        EXPECT_FALSE(janela_->ButtonTRP_Andamento->isEnabled());
        for (int s = 0; s < 8; ++s)
            EXPECT_FALSE(janela_->RadioButtonSemana[s]->isEnabled()) << s;

        // The next status read that goes well shows the device's counts again.
        sim.LimparFalha();
        sim.DefinirInput(kUnidade, c.contagem[0], 0);
        sim.DefinirInput(kUnidade, c.contagem[1], 2);
        janela_->TimerProdistTimer();
        EXPECT_EQ(janela_->Semana[0].Qtd->text(), QStringLiteral("0"));
        EXPECT_EQ(janela_->Semana[1].Qtd->text(), QStringLiteral("2"));
        EXPECT_FALSE(janela_->ButtonTRP_Leituras->isEnabled());
        EXPECT_TRUE(janela_->ButtonTRP_Andamento->isEnabled());
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(LeituraProdist, ApagarMemoria) {
    Simulador& sim = Preparar(161, 51);
    Mostrar();
    janela_->StringGridTRP->SetRowCount(2);
    janela_->StringGridTRP->SetCells(3, 1, QStringLiteral("127,0"));
    janela_->StringGridHistograma->SetCells(1, 5, QStringLiteral("12"));
    // The buttons that work on downloaded data. The list is used three times: to enable them, to
    // note their state during the message and to check it after the erase, always in this order.
    const auto Saidas = [this] {
        return std::vector<QPushButton*>{janela_->ButtonGerarGraficoTRP, janela_->ButtonGerarHistograma,
                                         janela_->BitBtnGerarRelatorio, janela_->BitBtnExportar};
    };

    // No, and the restricted login: nothing sent.
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoNao);
    janela_->BitBtnApagarMemoriaClick();
    // At the restricted level the click returns without asking, so no dialog answer is queued for
    // it. The count of function 5 requests below covers this click and the one answered with No.
    AcessoRestrito = 1;
    janela_->BitBtnApagarMemoriaClick();
    EXPECT_EQ(Pedidos(sim, 5), 0);
    AcessoRestrito = 0;

    // Coil 107 refused: the message, no coil 6, the grids kept.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 107);
    dialogos_.EsperarMensagem(plataforma::BotaoSim)
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("O Prodist não foi zerado."));
    janela_->BitBtnApagarMemoriaClick();
    EXPECT_FALSE(sim.Coil(kUnidade, 6));
    EXPECT_EQ(janela_->StringGridTRP->Cells(3, 1), QStringLiteral("127,0"));
    EXPECT_EQ(janela_->StringGridHistograma->Cells(1, 5), QStringLiteral("12"));
    sim.LimparFalha();

    // Accepted: coil 6 after the week model's pause, on the scaled clock. By the time
    // "Memória Apagada!" is up, nothing of the downloaded week is offered and its count is gone.
    for (QPushButton* b : Saidas()) b->setEnabled(true);
    janela_->DefinirPainelStatus(1, QStringLiteral("Leituras: 3"));
    // A non-zero scale makes the pause real but short. The 240 ms required below correspond to 24
    // s at full scale.
    plataforma::DefinirEscalaPausa(0.01);
    QStringList naMensagem;
    // The function passed last runs while the message is up. Looking only after the click would
    // miss buttons still enabled behind the message and disabled after it was answered.
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"), [&] {
        for (QPushButton* b : Saidas())
            naMensagem << b->objectName() + (b->isEnabled() ? QStringLiteral(" habilitado") : QStringLiteral(" desabilitado"));
        naMensagem << QStringLiteral("painel 1: ") + janela_->PainelStatus(1);
    });
    QElapsedTimer relogio;
    sim.LimparRequisicoes();
    bool abertaDurante = false;
    // Tries to close the window once the first request of the erase has arrived. The window must
    // stay open, as the erase still has a pause and a second coil ahead of it.
    teste::QuandoChegarem(sim, 1, [&] {
        janela_->reject();
        abertaDurante = janela_->isVisible();
    });
    relogio.start();
    const std::clock_t cpuAntes = std::clock();
    janela_->BitBtnApagarMemoriaClick();
    const double cpuMs = 1000.0 * double(std::clock() - cpuAntes) / CLOCKS_PER_SEC;
    EXPECT_GE(relogio.elapsed(), 240);
    // The wait sleeps: spinning through it would take about as much processor time as it lasts.
    EXPECT_LT(cpuMs, 0.5 * double(relogio.elapsed()));
    EXPECT_TRUE(abertaDurante);
    // Back to no pauses, so that nothing that follows waits in real time.
    plataforma::DefinirEscalaPausa(0.0);
    EXPECT_TRUE(sim.Coil(kUnidade, 107));
    EXPECT_TRUE(sim.Coil(kUnidade, 6));
    EXPECT_EQ(janela_->StringGridTRP->Cells(3, 1), QString());
    // The two grids are cleared differently: the TRP cells become empty, and the histogram cells
    // get a single space, as they have when a two-week model opens.
    EXPECT_EQ(janela_->StringGridHistograma->Cells(1, 5), QStringLiteral(" "));
    EXPECT_EQ(janela_->PainelStatus(0), QString());
    EXPECT_EQ(naMensagem, (QStringList{QStringLiteral("ButtonGerarGraficoTRP desabilitado"),
                                       QStringLiteral("ButtonGerarHistograma desabilitado"),
                                       QStringLiteral("BitBtnGerarRelatorio desabilitado"),
                                       QStringLiteral("BitBtnExportar desabilitado"), QStringLiteral("painel 1: ")}));
    for (QPushButton* b : Saidas()) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_EQ(janela_->PainelStatus(1), QString());
    Fechar();

    // Opened at the restricted level, the button is off.
    AcessoRestrito = 1;
    Mostrar();
    EXPECT_FALSE(janela_->BitBtnApagarMemoria->isEnabled());
    Fechar();
}

// Follows the two download buttons only as far as the points where they end early: no week chosen,
// and empty counts. What is checked is the state they leave behind, namely the mode, the refresh
// permission and the enabled controls.
TEST_F(LeituraProdist, BotoesTRP) {
    Preparar(161, 51);
    Mostrar();
    // A week model needs a finished week chosen first.
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_TRUE(LeituraStatusLiberada);
    EXPECT_TRUE(janela_->TimerProdist->isActive());

    // The counts are empty after opening: the download ends at their conversion, and every
    // end of a download lets the refresh run again.
    janela_->RadioButtonSemana[2]->setChecked(true);
    // Two answers are queued, one for each download button pressed below. The check that none is
    // pending proves that both downloads reached the conversion.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("não é um valor inteiro válido"))
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("não é um valor inteiro válido"));
    janela_->ButtonTRP_LeiturasClick();
    EXPECT_TRUE(LeituraStatusLiberada);
    // The mode is set before the counts are converted, so it can be checked although the download
    // ends there: true after the finished-week button, false after the in-progress one.
    EXPECT_TRUE(ModoTRP1008);
    EXPECT_FALSE(janela_->TimerProdist->isActive());
    EXPECT_TRUE(janela_->GroupBoxLeituras->isEnabled());
    janela_->ButtonTRP_AndamentoClick();
    EXPECT_FALSE(ModoTRP1008);
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // "Parar Leitura" lets the refresh run again.
    janela_->BitBtnPararLeitura->setEnabled(true);
    janela_->BitBtnPararLeituraClick();
    EXPECT_TRUE(PararLeituraProdist);
    EXPECT_TRUE(LeituraStatusLiberada);
    EXPECT_FALSE(janela_->BitBtnPararLeitura->isEnabled());
    Fechar();
    // Closing lowers the stop flag raised by the button, so that it does not carry over to a
    // download in the next window.
    EXPECT_FALSE(PararLeituraProdist);
}

// The export folder as its field shows it: whole when it fits, else the first folder and as
// many of the last ones as fit (here: a text fits in 24 characters).
TEST(CaminhoProdist, AbreviadoPelaLargura) {
    // Stands in for the measurement of the text on screen: given n, it returns a test that accepts
    // up to n characters. The expected texts then do not depend on a font.
    const auto Cabe = [](int n) { return [n](const QString& t) { return t.size() <= n; }; };
    struct Caso {
        const char* caminho;
        int largura;
        const char* mostrado;
    };
    // The path of 35 characters under /home, limited to 30, becomes one of 27, and adding "/dados"
    // would make 33. "C:/…/Exportados" has 15, and "/Documents" would bring it to 25, one over its
    // limit of 24. The last two cases fill their limits exactly, 24 and 10 characters with the
    // ellipsis.
    const Caso casos[] = {
        {"/tmp/x/Arquivos Exportados", 40, "/tmp/x/Arquivos Exportados"},
        {"/tmp/teste-vfRiMt/Arquivos Exportados", 30, "/tmp/\u2026/Arquivos Exportados"},
        {"/home/ana/dados/medicoes/2025/junho", 30, "/home/\u2026/medicoes/2025/junho"},
        {"C:/Users/ana/Documents/Exportados", 24, "C:/\u2026/Exportados"},
        // The last folder alone does not fit beside the first: the end of the path.
        {"/tmp/teste/Arquivos Exportados do medidor", 24, "\u2026s Exportados do medidor"},
        {"/Arquivos Exportados do medidor", 10, "\u2026o medidor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho);
        // "…" counts as one character.
        EXPECT_EQ(AbreviarCaminho(QString::fromUtf8(c.caminho), Cabe(c.largura)), QString::fromUtf8(c.mostrado));
    }
}

TEST(GradesProdist, RegistrosInvalidosEFaixas) {
    std::memset(RegistroInvalido, 0, sizeof RegistroInvalido);
    std::memset(BlocoRegistrosInvalidos, 0xFF, sizeof BlocoRegistrosInvalidos);
    // A block covers 112 readings and the block number sets where they go: block 8 starts at 8 x
    // 112 = 896 and ends at 1007, the last reading of the week. The readings before it must stay
    // untouched.
    ExpandirRegistrosInvalidos(8);
    for (int i = 0; i < kLeiturasSemanaProdist; ++i) {
        EXPECT_EQ(RegistroInvalido[i], i >= 896) << i;
    }
    std::memset(RegistroInvalido, 0, sizeof RegistroInvalido);
    // Block 9 would start at 1008, just past the array, and -1 before it. The source block is
    // still all ones, so a write inside the array would show.
    ExpandirRegistrosInvalidos(9);
    ExpandirRegistrosInvalidos(-1);
    for (bool f : RegistroInvalido) EXPECT_FALSE(f);

    std::memset(BlocoRegistrosInvalidos, 0, sizeof BlocoRegistrosInvalidos);
    // Shows the bit order, lowest bit first: 0x80 in byte 0 marks reading 7 of the block, and 0x01
    // in byte 1 marks reading 8. For block 2 these are readings 231 and 232 of the week.
    BlocoRegistrosInvalidos[0] = 0x80;
    BlocoRegistrosInvalidos[1] = 0x01;
    ExpandirRegistrosInvalidos(2);
    for (int n = 0; n < 112; ++n) {
        EXPECT_EQ(RegistroInvalido[224 + n], n == 7 || n == 8) << n;
    }

    PreencherLimitesHistograma();
    for (int k = 0; k < kFaixasHistograma; ++k) EXPECT_EQ(LimiteFaixaHistograma[k], 80 + k);
}

} // namespace

namespace {

TEST(EstampaProdist, TextosEValorDoTempo) {
    // The time value is computed in the local zone, so a fixed zone is needed to compare it with a
    // constant.
    teste::FusoFixo fuso("UTC0");
    struct Caso {
        std::array<uint8_t, 5> bytes;
        const char* data;
        const char* hora;
        const char* campos[6];   // year, month, day, hour, minute, second as decimal texts
    };
    // The arguments run from second to year, in BCD. A value out of range gives " INVÁLIDO" (month
    // 13, minute 60), and a digit that is not decimal gives "ERRO" (year A0, second 5A). Hour 24
    // is accepted and 25 is not. Date and time are judged separately, so one may fail while the
    // other still shows. Day 00 together with month 1A gives " INVÁLIDO".
    const Caso casos[] = {
        {Estampa(0x59, 0x59, 0x23, 0x31, 0x12, 0x24), "31/12/24", "23:59:59", {"24", "12", "31", "23", "59", "59"}},
        {Estampa(0x00, 0x00, 0x10, 0x15, 0x13, 0x24), " INVÁLIDO", "10:00:00", {"24", "13", "15", "10", "00", "00"}},
        {Estampa(0x00, 0x00, 0x10, 0x15, 0x06, 0xA0), "ERRO", "10:00:00", {"A0", "06", "15", "10", "00", "00"}},
        {Estampa(0x00, 0x60, 0x10, 0x15, 0x06, 0x24), "15/06/24", " INVÁLIDO", {"24", "06", "15", "10", "60", "00"}},
        {Estampa(0x5A, 0x00, 0x10, 0x15, 0x06, 0x24), "15/06/24", "ERRO", {"24", "06", "15", "10", "00", "5A"}},
        {Estampa(0x00, 0x00, 0x24, 0x15, 0x06, 0x24), "15/06/24", "24:00:00", {"24", "06", "15", "24", "00", "00"}},
        {Estampa(0x00, 0x00, 0x25, 0x00, 0x1A, 0x24), " INVÁLIDO", " INVÁLIDO", {"24", "1A", "00", "25", "00", "00"}},
    };
    for (const Caso& c : casos) {
        const EstampaTextoMM e = EstampaMM(c.bytes.data());
        EXPECT_EQ(e.Data, QString::fromUtf8(c.data)) << c.data;
        EXPECT_EQ(e.Hora, QString::fromUtf8(c.hora)) << c.hora;
        const QString f[6] = {QLatin1String(c.campos[0]), QLatin1String(c.campos[1]), QLatin1String(c.campos[2]),
                              QLatin1String(c.campos[3]), QLatin1String(c.campos[4]), QLatin1String(c.campos[5])};
        // The time must come from the same six texts passed through DataParaTempo, for the
        // rejected stamps too: an invalid text does not replace the number.
        EXPECT_EQ(e.Tempo, DataParaTempo(f[0], f[1], f[2], f[3], f[4], f[5])) << c.data << " " << c.hora;
    }
    // The valid stamp is 2024-12-31 23:59:59 in the pinned zone.
    EXPECT_EQ(EstampaMM(casos[0].bytes.data()).Tempo, int64_t(1735689599));
    // A month beyond 12 still gives a time: normalised into the next year.
    EXPECT_GT(EstampaMM(casos[1].bytes.data()).Tempo, EstampaMM(casos[0].bytes.data()).Tempo);
}

TEST_F(LeituraProdist, CelulasTRP) {
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        int modelo, versao, tipo;
        float volts;
        int r, q;
        int col, linha;
        const char* texto;   // nullptr: the cell keeps its "x"
    };
    // In the four-column form q is the column and the row is r + 1. In the wide form the row is r
    // and each phase has three columns, so q from 1 to 9 goes to 3 x ((q - 1) % 3 + 1) + (q - 1) /
    // 3: q = 6 gives 9 + 1 = 10. Thousands switch to kV at exactly 1000, with two decimals in the
    // narrow form and three in the wide one. Negative and NaN values write nothing.
    const Caso casos[] = {
        {161, 0, 0, 230.0f, 0, 1, 1, 1, "230,000 V"},
        {161, 0, 0, 2500000.0f, 4, 2, 2, 5, "2,50 MV"},
        {161, 0, 0, 13800.0f, 0, 3, 3, 1, "13,80 kV"},
        {161, 0, 0, 1000.0f, 0, 1, 1, 1, "1,00 kV"},
        {161, 48, 0, 2500000.0f, 0, 1, 3, 0, "2,500 MV"},
        {161, 48, 0, 1000.0f, 2, 4, 4, 2, "1,000 kV"},
        {161, 0, 2, 230.0f, 10, 3, 3, 11, " "},
        {161, 48, 2, 230.0f, 10, 3, 9, 10, " "},
        {161, 48, 2, 231.5f, 10, 6, 10, 10, "231,500 V"},
        {161, 48, 2, 232.0f, 10, 9, 11, 10, "232,000 V"},
        {161, 48, 2, 230.0f, 10, 2, 6, 10, " "},
        {161, 48, 1, 229.0f, 1, 5, 7, 1, "229,000 V"},
        {161, 48, 1, 229.0f, 1, 2, 6, 1, " "},
        {161, 0, 0, -5.0f, 0, 1, 1, 1, nullptr},
        {161, 0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, 1, nullptr},
        {161, 48, 0, 230.0f, 0, 10, 12, 0, nullptr},
    };
    for (const Caso& c : casos) {
        Preparar(c.modelo, c.versao, c.tipo);
        Mostrar();
        janela_->StringGridTRP->SetRowCount(20);   // the downloads size the grid
        // The mark tells a cell left alone from one blanked: a phase missing from the connection
        // gets a single space, while a rejected value leaves the "x".
        janela_->StringGridTRP->SetCells(c.col, c.linha, QStringLiteral("x"));
        PreencherCelulaTRP(c.volts, c.r, c.q);
        EXPECT_EQ(janela_->StringGridTRP->Cells(c.col, c.linha),
                  c.texto ? QString::fromUtf8(c.texto) : QStringLiteral("x"))
            << c.versao << "/" << c.tipo << " q " << c.q << " " << c.volts;
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
    // The decimal point of a C locale.
    teste::LocaleFixo c(QLocale::c());
    Preparar(161, 0, 0);
    Mostrar();
    janela_->StringGridTRP->SetRowCount(20);
    PreencherCelulaTRP(230.0f, 0, 1);
    EXPECT_EQ(janela_->StringGridTRP->Cells(1, 1), QStringLiteral("230.000 V"));
    Fechar();
}

bool Habilitadas(TFormLeituraProdist* janela, int n) {
    bool ok = true;
    // Requires the first n buttons on and the rest off, so a button too many fails just like one
    // missing. The comparison binds tighter than &&, so s < n is compared with the state of that
    // one button.
    for (int s = 0; s < 8; ++s) ok = ok && janela->RadioButtonSemana[s]->isEnabled() == (s < n);
    return ok;
}

TEST_F(LeituraProdist, StatusDasSemanas) {
    // A new window offers no week until a status reading has counted the finished ones.
    EXPECT_TRUE(Habilitadas(janela_, 0));
    const uint8_t arquivos[8] = {14, 21, 28, 35, 42, 49, 56, 63};
    Simulador& sim = Preparar(161, 50);
    Mostrar();
    DefinirStatusSemanas(sim, 8, 3, arquivos, 500);
    ASSERT_TRUE(LerStatusProdistOitoSemanas(janela_));
    // A reference to the global state and not a copy, so the checks after each later reading see
    // the new values.
    const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    EXPECT_TRUE(Habilitadas(janela_, 3));
    // With three weeks finished, the one in progress uses the fourth slot, arquivos[3] = 35.
    EXPECT_EQ(e.ArquivoPeriodo1, 35);
    EXPECT_EQ(e.SemanasFinalizadas, 3);
    EXPECT_EQ(e.RegistrosSemanaAndamento, 500);
    EXPECT_EQ(e.TamanhoBloco, 44);
    EXPECT_EQ(e.TabelaStatus[0], 100);
    EXPECT_EQ(e.TabelaStatus[55], 155);
    EXPECT_EQ(e.TabelaStatus[56], 0);   // beyond the 63 registers
    // All eight finished: every button, the in-progress file unchanged.
    DefinirStatusSemanas(sim, 8, 8, arquivos, 0);
    ASSERT_TRUE(LerStatusProdistOitoSemanas(janela_));
    EXPECT_TRUE(Habilitadas(janela_, 8));
    // With all eight slots finished there is no ninth to point to, so the file from the previous
    // reading stays. The four-week model further down behaves differently and takes the file of
    // its last slot.
    EXPECT_EQ(e.ArquivoPeriodo1, 35);
    // The selected week and its file.
    janela_->RadioButtonSemana[5]->click();
    EXPECT_EQ(SemanaSelecionada, 6);
    EXPECT_EQ(ArquivoSemanaSelecionada, 49);
    EXPECT_EQ(e.ArquivoAtual, 49);
    // A failed read changes nothing.
    DefinirStatusSemanas(sim, 8, 2, arquivos, 0);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33915);
    EXPECT_FALSE(LerStatusProdistOitoSemanas(janela_));
    EXPECT_EQ(e.SemanasFinalizadas, 8);
    EXPECT_TRUE(Habilitadas(janela_, 8));
    sim.LimparFalha();
    // The timer refreshes the weeks after its status reading.
    janela_->TimerProdistTimer();
    // The two checks pin the length of the read: 63 registers, the last being 33977, with 33978
    // left out.
    EXPECT_TRUE(Leu(sim, 4, 33915 + 62));
    EXPECT_FALSE(Leu(sim, 4, 33915 + 63));
    EXPECT_TRUE(Habilitadas(janela_, 2));
    Fechar();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Four weeks, all finished: four buttons, the in-progress file is slot 4's.
    const uint8_t quatro[4] = {11, 12, 13, 14};
    Simulador& sim4 = Preparar(161, 51);
    Mostrar();
    DefinirStatusSemanas(sim4, 4, 4, quatro, 30);
    sim4.DefinirInput(kUnidade, 33915, 28);
    janela_->TimerProdistTimer();
    // The four-week status is longer: 65 registers, up to 33979.
    EXPECT_TRUE(Leu(sim4, 4, 33915 + 64));
    EXPECT_TRUE(Habilitadas(janela_, 4));
    EXPECT_EQ(e.ArquivoPeriodo1, 14);
    EXPECT_EQ(e.RegistrosSemanaAndamento, 30);
    EXPECT_EQ(e.TamanhoBloco, 45);
    EXPECT_EQ(e.TabelaStatus[59], 159);
    int quantidade = 0, registro = 0;
    // With 0 the call describes the week in progress: its 30 readings from the status just read,
    // and its file made current. With 1 it describes a finished week, which always has 1008
    // readings.
    ParametrosLeituraTRP(0, quantidade, registro);
    EXPECT_EQ(quantidade, 30);
    EXPECT_EQ(registro, 38101);
    EXPECT_EQ(e.ArquivoAtual, 14);
    ParametrosLeituraTRP(1, quantidade, registro);
    EXPECT_EQ(quantidade, 1008);
    Fechar();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Other devices read no week status.
    Simulador& sim2 = Preparar(161, 0);
    Mostrar();
    janela_->TimerProdistTimer();
    EXPECT_FALSE(Leu(sim2, 4, 33915));
    Fechar();
}

TEST_F(LeituraProdist, ContadoresDeExpurgo) {
    // The window is not opened: these readers fill the global state and need only the connection.
    Simulador& sim = Preparar(161, 50);
    for (int s = 0; s < 8; ++s) sim.DefinirInput(kUnidade, 32901 + s, uint16_t(s + 1));
    ASSERT_TRUE(LerExpurgadasQuatroSemanas());
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresExpurgo[3], 4);
    // The four-week reader must stop at the fourth counter although the device holds values for
    // all eight.
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresExpurgo[4], 0);
    ASSERT_TRUE(LerExpurgadasOitoSemanas());
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresExpurgo[7], 8);
    sim.DefinirInput(kUnidade, 32901, 0xFFFF);
    ASSERT_TRUE(LerExpurgadasProdist());
    EXPECT_EQ(QtdExpurgadasFinalizada, 65535);   // unsigned on the two-week models
    EXPECT_EQ(QtdExpurgadasAndamento, 2);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 32901);
    EXPECT_FALSE(LerExpurgadasOitoSemanas());
    EXPECT_FALSE(LerExpurgadasProdist());
    // A failed read keeps the earlier counters instead of clearing or partly replacing them.
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresExpurgo[7], 8);
    EXPECT_EQ(QtdExpurgadasFinalizada, 65535);
}

} // namespace
