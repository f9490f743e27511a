// The polling loop of models 242 and 247 and model 176's instantaneous values against the
// device simulator on loopback: the identity, the firmware gates of the pass, the status
// lists and the rows each connection type shows.
#include "reading/LacoLeituraTeste.h"

#include "platform/Grade.h"
#include "reading/LacoTavik.h"

#include <QListWidget>
#include <QTabWidget>
#include "support/DispositivoTeste.h"

namespace {

using teste::Falha;
using teste::Simulador;

class LacoTavik : public LacoNovo {
protected:
    Simulador& Tavik(int firmware, int tl = 0, int modelo = 242) {
        Simulador& sim = Novo(modelo, firmware, tl);
        QTabWidget* p = FormPomekLer->PageControl1;
        p->setTabVisible(p->indexOf(FormPomekLer->TabSheetEntradasSaidas), true);
        return sim;
    }
    // Whether the log holds a read of `registro` with function `funcao`.
    static bool Leu(const Simulador& sim, uint8_t funcao, int registro) {
        const int base = funcao == 3 ? 40001 : funcao == 4 ? 30001 : funcao == 2 ? 10001 : 1;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == funcao && q.endereco + base == registro)
                return true;
        return false;
    }
    static int Quantas(const Simulador& sim, int registro) {
        int n = 0;
        for (int r : Leituras(sim))
            n += r == registro;
        return n;
    }
};

TEST_F(LacoTavik, SemContinuoNadaELeituraDaVersao) {
    Simulador& sim = Tavik(30);
    sim.LimparRequisicoes();
    EstadoLeitura = kLeituraEmLaco;
    LerMedicoesTavik(FormPomekLer, false);
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
    EstadoLeitura = kLeituraSemComunicacao;

    sim.DefinirSlaveId(kUnidade, QByteArray("\x01\x02\x7B\x04", 4));
    Rodar(sim, 20);
    EXPECT_EQ(Texto("EditVersao"), QStringLiteral("12.3"));
    EXPECT_EQ(Texto("EditPartidas"), QStringLiteral("7"));
    EXPECT_EQ(Texto("EditSeqPFloat1"), QStringLiteral("F2"));
    EXPECT_EQ(Texto("EditSeqPFloat4"), QStringLiteral("EXP"));
    // The identity is checked once per call: one float-order read in two passes.
    EXPECT_GE(Quantas(sim, 30003), 2);
    int ordem = 0;
    for (const auto& q : sim.Requisicoes())
        ordem += q.funcao == 3 && q.endereco + 40001 == 42901;
    EXPECT_EQ(ordem, 1);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// Every request of the loop goes to EnderecoAtual, whatever the register row's unit.
TEST_F(LacoTavik, PedidosAoEnderecoAtual) {
    Simulador& sim = Tavik(70);
    sim.AdicionarUnidade(9, kSerie + 1);
    sim.DefinirHoldingBytes(9, 40001, QByteArray(12, '\0'));
    sim.LimparRequisicoes();
    teste::Atual()->EnderecoCadastro = 9;
    EstadoLeitura = kLeituraEmLaco;
    QTimer parar;
    QObject::connect(&parar, &QTimer::timeout, [&] {
        if (sim.QuantidadeRequisicoes() >= 20)
            EstadoLeitura = kLeituraSemComunicacao;
    });
    parar.start(0);
    LerMedicoesTavik(FormPomekLer, true);
    ASSERT_GE(sim.QuantidadeRequisicoes(), 20);
    for (const auto& q : sim.Requisicoes()) {
        // The ratio read and the minima and maxima (31003-32066, the THD words at 33201 and
        // 33401, the THD resolution at 33013) belong to shared readers, which take the
        // register row's unit.
        if (q.funcao == 3 && q.endereco + 40001 == 40001)
            continue;
        const int registro = q.endereco + 30001;
        if (q.funcao == 4 && ((registro >= 31003 && registro <= 31066) || (registro >= 32003 && registro <= 32066) ||
                              registro == 33201 || registro == 33401 || registro == 33013))
            continue;
        if (q.funcao <= 17) {
            EXPECT_EQ(q.unidade, kUnidade) << int(q.funcao) << " " << q.endereco;
        }
    }
}

TEST_F(LacoTavik, PortoesDeFirmware) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        int firmware;
        bool discretas, fase, deltas, pulsos, modulo, minmax;
        int requisicoes; // enough for two passes
    };
    const Caso casos[] = {
        {19, true, false, false, false, false, false, 34},
        {36, false, true, true, true, true, false, 34},
        {60, false, true, true, true, true, true, 70},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.firmware);
        NovoCaso();
        Simulador& sim = Tavik(k.firmware);
        // Input 1 and output 1 on, input 2 off, by either source.
        sim.DefinirDiscreta(kUnidade, 10001, true);
        sim.DefinirDiscreta(kUnidade, 10002, false);
        sim.DefinirDiscreta(kUnidade, 10003, true);
        sim.DefinirInput(kUnidade, 30111, 1);
        sim.DefinirInput(kUnidade, 30112, 0);
        sim.DefinirInput(kUnidade, 30114, 1);
        sim.DefinirInput(kUnidade, 30131, 100);
        sim.DefinirInput(kUnidade, 30132, 25);
        // The third input's pulse edit is filled again after each first-pass counter read:
        // every pass must empty it.
        QTimer marcar;
        QObject::connect(&marcar, &QTimer::timeout, [&] {
            if (Quantas(sim, 30095) == 1)
                FormPomekLer->EditEDP3Pulso->setText(QStringLiteral("x"));
        });
        marcar.start(0);
        Rodar(sim, k.requisicoes);
        marcar.stop();
        ASSERT_GE(Quantas(sim, 30151), 2);
        EXPECT_EQ(Leu(sim, 2, 10001), k.discretas);
        EXPECT_EQ(Leu(sim, 4, 30111), !k.discretas);
        EXPECT_EQ(Leu(sim, 4, 31201), k.fase);
        EXPECT_EQ(Leu(sim, 4, 30301), k.deltas);
        EXPECT_EQ(Leu(sim, 4, 30131), k.pulsos);
        EXPECT_EQ(Leu(sim, 4, 33903), k.modulo);
        // Minima and maxima from firmware 60: the minima block and the maxima 1000 further.
        EXPECT_EQ(Leu(sim, 4, 31003), k.minmax);
        EXPECT_EQ(Leu(sim, 4, 32003), k.minmax);
        EXPECT_EQ(Texto("EditEDP1Estado"), QStringLiteral("LIGADA"));
        EXPECT_EQ(Texto("EditEDP2Estado"), QStringLiteral("DESLIGADA"));
        EXPECT_EQ(Texto("EditSD1Estado"), QStringLiteral("LIGADA"));
        if (k.pulsos) {
            EXPECT_EQ(Texto("EditEDP1Pulso"), QStringLiteral("10.0"));
            EXPECT_EQ(Texto("EditEDP2Pulso"), QStringLiteral("2.5"));
            EXPECT_EQ(Texto("EditEDP3Pulso"), QString());
        } else {
            EXPECT_EQ(Texto("EditEDP1Pulso"), QString());
        }
        // The discrete-input read asks for the three points.
        for (const auto& q : sim.Requisicoes()) {
            if (q.funcao == 2) {
                EXPECT_EQ(q.quantidade, 3);
            }
        }
    }
}

TEST_F(LacoTavik, ListasDeStatus) {
    struct Caso {
        uint16_t medidor, modulo;
        int linhasMedidor;   // -1: as the texts of the group give
        int linhasModulo;
    };
    const Caso casos[] = {
        {0x0009, 0x0000, 2, 1},    // bits 0 and 3 of the low byte
        {0x0000, 0x0700, 1, 1},    // the module's high byte is not used
        {0x0700, 0x0040, -1, 1},   // three bits in the meter's high byte, one in the module's
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.medidor);
        NovoCaso();
        Simulador& sim = Tavik(30);
        sim.DefinirInput(kUnidade, 33901, k.medidor);
        sim.DefinirInput(kUnidade, 33903, k.modulo);
        Rodar(sim, 22);
        ASSERT_TRUE(Leu(sim, 4, 33903));
        QStringList medidor;
        for (int i = 0; i < FormPomekLer->ListBoxStatusMedidor->count(); ++i)
            medidor << FormPomekLer->ListBoxStatusMedidor->item(i)->text();
        QStringList esperado = LinhasStatus(TextoStatusMedidor, 1, uint8_t(k.medidor & 0xFF)) +
                               LinhasStatus(TextoStatusMedidor, 2, uint8_t(k.medidor >> 8));
        if (k.medidor == 0)
            esperado << QStringLiteral("(000) - Funcionamento correto");
        EXPECT_EQ(medidor, esperado);
        if (k.linhasMedidor >= 0) {
            EXPECT_EQ(medidor.size(), k.linhasMedidor);
        }
        EXPECT_EQ(FormPomekLer->ListBoxStatusModulo->count(), k.linhasModulo);
        if ((k.modulo & 0xFF) == 0) {
            EXPECT_EQ(FormPomekLer->ListBoxStatusModulo->item(0)->text(),
                      QStringLiteral("(000) - Funcionamento correto"));
        }
    }
    // Codes 1 and 8 of the first group.
    const QStringList dois = LinhasStatus(TextoStatusMedidor, 1, 0x09);
    ASSERT_EQ(dois.size(), 2);
    EXPECT_TRUE(dois[0].startsWith(QStringLiteral("(001)")));
    EXPECT_TRUE(dois[1].startsWith(QStringLiteral("(008)")));
}

// A failed block ends the run with the box and switches off; a failed identity leaves quietly.
TEST_F(LacoTavik, FalhasDoLaco) {
    struct Caso {
        const char* nome;
        uint8_t funcao;
        int registro;
        bool caixa;
    };
    const Caso casos[] = {
        {"ordem", 3, 42901, false},
        {"instantaneos", 4, 30003, true},
        {"contadores", 4, 30095, true},
        {"horimetro", 4, 30161, true},
        {"status", 4, 33901, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        NovoCaso();
        Simulador& sim = Tavik(30);
        RodarComFalha(sim, k.funcao, k.registro, k.caixa);
        EXPECT_EQ(ComunicacaoDesligada, 1);
        const auto passe = Passe(sim);
        ASSERT_FALSE(passe.isEmpty());
        EXPECT_EQ(passe.last().funcao, k.funcao);
        if (k.registro == 30161) {
            EXPECT_EQ(Texto("EditHorimetro"), QStringLiteral("Erro leitura"));
        }
        dialogos_.Limpar();
        EstadoLeitura = kLeituraSemComunicacao;
    }
}

// Pending counter and output requests: coils 21, 22 and 31, each flag cleared; a refused write
// shows nothing and the pass goes on.
TEST_F(LacoTavik, PedidosDeSaida) {
    Simulador& sim = Tavik(30);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 22);
    PedidosTelaLeitura.ZerarEDP1 = 1;
    PedidosTelaLeitura.ZerarEDP2 = 1;
    PedidosTelaLeitura.LigarSD1 = 1;
    FormPomekLer->EditEDP2Cont->setText(QStringLiteral("antes"));
    // The counter shows "0" until the next pass reads it again: looked at once the request after
    // coil 31 went out.
    QString edp1, sd1;
    const auto coils = [&] {
        QList<int> c;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 5 && (c.isEmpty() || c.last() != q.endereco + 1))
                c << q.endereco + 1;
        return c;
    };
    QTimer olhar;
    QObject::connect(&olhar, &QTimer::timeout, [&] {
        const auto log = sim.Requisicoes();
        if (edp1.isNull() && coils().contains(31) && log.last().funcao != 5) {
            edp1 = Texto("EditEDP1Cont");
            sd1 = Texto("EditSD1Estado");
        }
    });
    olhar.start(0);
    Rodar(sim, 30);
    EXPECT_EQ(coils(), (QList<int>{21, 22, 31}));
    EXPECT_EQ(edp1, QStringLiteral("0"));
    EXPECT_EQ(sd1, QStringLiteral("LIGADA"));
    EXPECT_EQ(PedidosTelaLeitura.ZerarEDP1, 0);
    EXPECT_EQ(PedidosTelaLeitura.ZerarEDP2, 0);
    EXPECT_EQ(PedidosTelaLeitura.LigarSD1, 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// Model 176's block by connection type: the sets of the variant, the neutral current, the
// frequency at one decimal and the phase frequencies in the computed min/max grid.
TEST_F(LacoTavik, Instantaneos176PorTipoDeLigacao) {
    teste::LocaleFixo c(QLocale::c());
    const char* const fases[] = {"EditI1", "EditI2", "EditI3", "EditP1", "EditP2", "EditP3", "EditQ1", "EditQ2",
                                 "EditQ3", "EditS1", "EditS2", "EditS3", "EditPF1", "EditPF2", "EditPF3"};
    const char* const totais[] = {"EditUFN0", "EditI0", "EditP0", "EditQ0", "EditS0", "EditPF0"};
    const char* const linhas[] = {"EditUFF1", "EditUFF2", "EditUFF3"};
    const char* const tensoes[] = {"EditUFN1", "EditUFN2", "EditUFN3"};
    struct Caso {
        int tl;
        bool totais, linhas, fases, tensoes, neutro, linha14, linha15;
    };
    const Caso casos[] = {
        {49, true, true, true, false, false, true, true},
        {0, true, true, true, true, true, true, true},
        {17, false, false, false, false, false, false, false},
    };
    Simulador& sim = Tavik(70, 0, 176);
    QByteArray valores;
    for (int i = 0; i < 32; ++i)
        valores += Floats({float(100 + i)});
    sim.DefinirInputBytes(kUnidade, 30003, valores);
    FormDelta->show();
    TStringGrid* g = FormDelta->StringGrid;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tl);
        for (QLineEdit* e : FormPomekLer->findChildren<QLineEdit*>())
            e->setText(QStringLiteral("x"));
        for (int l = 1; l < g->RowCount(); ++l)
            for (int col = 1; col < g->ColCount(); ++col)
                g->SetCells(col, l, QStringLiteral("x"));
        LeInstantaneosModelo176(FormPomekLer, k.tl);
        const auto confere = [&](const auto& nomes, bool cheio) {
            for (const char* n : nomes) {
                if (cheio) {
                    EXPECT_NE(Texto(n), QStringLiteral("x")) << n;
                    EXPECT_FALSE(Texto(n).isEmpty()) << n;
                } else {
                    EXPECT_EQ(Texto(n), QString()) << n;
                }
            }
        };
        confere(totais, k.totais);
        confere(linhas, k.linhas);
        confere(fases, k.fases);
        confere(tensoes, k.tensoes);
        // 30027 is the 13th value: 112, at one decimal, its unit label left alone.
        EXPECT_EQ(Texto("EditF0"), QStringLiteral("112.0"));
        EXPECT_EQ(g->Cells(1, 13), QStringLiteral("112.000"));
        if (k.neutro) {
            EXPECT_EQ(Texto("EditINeutro"), QStringLiteral("108.000"));
            EXPECT_EQ(g->Cells(1, 12), QStringLiteral("108.000"));
        } else {
            EXPECT_EQ(Texto("EditINeutro"), QString());
            EXPECT_EQ(Unidade("LabelINeutro"), QStringLiteral("A"));
            EXPECT_EQ(g->Cells(1, 12), QStringLiteral("x"));
        }
        EXPECT_EQ(g->Cells(1, 14), k.linha14 ? QStringLiteral("113.000") : QString());
        EXPECT_EQ(g->Cells(1, 15), k.linha15 ? QStringLiteral("114.000") : QString());
        if (!k.linha14) {
            EXPECT_EQ(g->Cells(3, 14), QString());
        }
    }
    // A failed read changes nothing.
    FormPomekLer->EditUFN0->setText(QStringLiteral("x"));
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30003);
    LeInstantaneosModelo176(FormPomekLer, 0);
    EXPECT_EQ(Texto("EditUFN0"), QStringLiteral("x"));
    FormDelta->hide();
}

// The classic loop takes model 176's block on the "Instantâneos" page only.
TEST_F(LacoTavik, Modelo176NoLacoClassico) {
    teste::LocaleFixo c(QLocale::c());
    for (const bool instantaneos : {true, false}) {
        SCOPED_TRACE(instantaneos);
        NovoCaso();
        Simulador& sim = Preparar(176, 0, 70, 0);
        sim.DefinirInputBytes(kUnidade, 30019, Floats({4.5f}));
        FormPomekLer->PageControl1->setCurrentWidget(instantaneos ? FormPomekLer->TabSheetInstantaneos
                                                                  : FormPomekLer->TabSheetStatus);
        Rodar(sim, 30);
        bool bloco = false;
        for (const auto& q : sim.Requisicoes())
            bloco |= q.funcao == 4 && q.endereco + 30001 == 30003 && q.quantidade == 64;
        EXPECT_EQ(bloco, instantaneos);
        if (instantaneos) {
            EXPECT_EQ(Texto("EditINeutro"), QStringLiteral("4.500"));
        }
    }
}

} // namespace
