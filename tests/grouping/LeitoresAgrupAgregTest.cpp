// The grouping readers and their cell writers against the device simulator: running minima
// and maxima with the PC's clock, the rows each sub-model and connection leaves empty, the
// aggregation's value texts, the harmonic units, failed blocks, the device clock, and the
// switch between harmonic groups and subgroups.
#include "grouping/AgrupAgregTeste.h"

#include "core/Password.h"
#include "core/Requisicoes.h"
#include "grouping/LeitoresAgrupAgreg.h"
#include "platform/Tempo.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"

#include <QLocale>

#include <functional>
#include <map>

namespace {

using teste::Falha;
using teste::FloatsLsb;
using teste::Simulador;

constexpr uint8_t kUnidade = 5;
constexpr int kSerie = 2024;

const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

class LeitoresAgrupAgreg : public teste::AgrupAgregTeste {
protected:
    void SetUp() override {
        AgrupAgregTeste::SetUp();
        plataforma::DefinirRelogioPC([this] { return agora_; });
    }
    void TearDown() override {
        AcessoRestrito = 0;
        AgrupAgregTeste::TearDown();
    }

    // A connected device whose input floats are taken as received.
    Simulador& Dispositivo(int modelo, int versao) {
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, modelo, versao, 40);
        SemReordenar = 85;
        return sim;
    }
    static QStringList Linha(TStringGrid* g, int linha, int de, int ate) {
        QStringList l;
        for (int c = de; c <= ate; ++c)
            l << g->Cells(c, linha);
        return l;
    }
    static QStringList Tres(const QString& t) { return {t, t, t}; }
    static void Preencher(TStringGrid* g, const QString& texto) {
        for (int l = 1; l < g->RowCount(); ++l)
            for (int c = 1; c < g->ColCount(); ++c)
                g->SetCells(c, l, texto);
    }
    // The 150/180-cycle view of phase 1 as the reading loop targets it.
    void GradesCiclos1() {
        GradeAgrupAgreg1 = j_->StringGridAgregCiclos_Fase1U_1_40;
        GradeAgrupAgreg2 = j_->StringGridFase1U_AgregCiclos;
        GradeAgrupAgreg3 = j_->StringGridHorario_AgregCiclos_Fase1U_1_40;
        GradeAgrupAgreg4 = j_->StringGridHorario_Fase1U_AgregCiclos;
    }
    int LerCiclos1(uint8_t reiniciar) { return LerAgregacaoFase(kUnidade, 37007, 37001, 37259, 0, reiniciar); }
    // Requests of `funcao` that touched register `registro` (4xxxx or 3xxxx).
    static int Pedidos(const Simulador& sim, uint8_t funcao, int registro) {
        int n = 0;
        const int base = funcao == 4 ? 30001 : 40001;
        for (const auto& q : sim.Requisicoes())
            n += q.funcao == funcao && q.endereco == registro - base;
        return n;
    }

    QDateTime agora_{QDate(2026, 3, 17), QTime(14, 15, 30)};
};

TEST_F(LeitoresAgrupAgreg, ExtremosComORelogioDoPC) {
    teste::LocaleFixo pt(kPtBr);
    Simulador& sim = Dispositivo(161, 0);
    GradeAgrupAgreg1 = j_->StringGridAgrupHarmoFase1U;
    GradeAgrupAgreg3 = j_->StringGridHorarioAgrupHarmoFase1U;
    // After a restart: 3.10, 3.25, then 3.10 again in group 1; group 21 stays at zero.
    const struct {
        QTime hora;
        float valor;
    } passes[] = {{QTime(10, 0, 1), 0.031f}, {QTime(10, 0, 2), 0.0325f}, {QTime(10, 0, 3), 0.031f}};
    for (int p = 0; p < 3; ++p) {
        agora_ = QDateTime(QDate(2026, 3, 17), passes[p].hora);
        sim.DefinirInputBytes(kUnidade, 34001, FloatsLsb({passes[p].valor}));
        ASSERT_EQ(LerHarmonicosFase(kUnidade, 34001, 0, p == 0 ? 1 : 0), 1);
    }
    TStringGrid* g = j_->StringGridAgrupHarmoFase1U;
    TStringGrid* h = j_->StringGridHorarioAgrupHarmoFase1U;
    EXPECT_EQ(Linha(g, 1, 1, 3), (QStringList{"3,10 %", "3,10 %", "3,25 %"}));
    // The minimum kept pass 1's time although pass 3 equalled it.
    EXPECT_EQ(Linha(h, 1, 1, 2), (QStringList{"17/03  10:00:01", "17/03  10:00:02"}));
    EXPECT_EQ(Linha(g, 1, 5, 7), (QStringList{"0,00 %", "0,00 %", "0,00 %"}));
    EXPECT_EQ(Linha(h, 1, 4, 5), (QStringList{"17/03  10:00:01", "17/03  10:00:01"}));

    // A slot never seeded, called without restart, compares against zeros.
    GradeAgrupAgreg1 = j_->StringGridTHD;
    MostrarValorTHD(0, 5.0f, 0, 1, 1);
    EXPECT_EQ(Linha(j_->StringGridTHD, 1, 1, 3), (QStringList{"5,000 %", "0,000 %", "5,000 %"}));
    EXPECT_EQ(Linha(j_->StringGridTHDHorario, 1, 1, 2), (QStringList{"30/12  00:00:00", "17/03  10:00:03"}));
}

TEST_F(LeitoresAgrupAgreg, LinhasVaziasPorSubModeloELigacao) {
    teste::LocaleFixo pt(kPtBr);
    // THD rows 1-6; both THD writers, value and time grids.
    const struct {
        int modelo, versao, tl;
        QList<int> vazias;
    } thd[] = {
        {161, 48, 2, {2, 3, 5, 6}}, {161, 50, 0, {4, 5, 6}}, {160, 1, 1, {2, 4, 5, 6}},
        {161, 0, 1, {2, 5}},        {160, 255, 0, {}},      {161, 5, 48, {4, 5, 6}},
    };
    TStringGrid* const grades[][2] = {{j_->StringGridTHD, j_->StringGridTHDHorario},
                                      {j_->StringGridTHD_Grupo_SubGrupo, j_->StringGridTHD_Grupo_SubGrupoHorario}};
    for (const auto& k : thd) {
        SCOPED_TRACE(QStringLiteral("%1/%2 ligação %3").arg(k.modelo).arg(k.versao).arg(k.tl).toStdString());
        teste::Atual()->Modelo = k.modelo;
        teste::Atual()->Versao = k.versao;
        teste::Atual()->TipoLigacao = k.tl;
        for (auto& par : grades)
            for (TStringGrid* g : par)
                Preencher(g, QStringLiteral("x"));
        for (int i = 0; i < 6; ++i) {
            GradeAgrupAgreg1 = j_->StringGridTHD;
            MostrarValorTHD(i, 1.5f, 1, 1, i + 1);
            GradeAgrupAgreg1 = j_->StringGridTHD_Grupo_SubGrupo;
            GradeAgrupAgreg2 = j_->StringGridTHD_Grupo_SubGrupoHorario;
            MostrarValorTHDAgrupamento(i, 1.5f, 1, 1, i + 1);
        }
        for (auto& [valor, horario] : grades)
            for (int l = 1; l <= 6; ++l) {
                const bool vazia = k.vazias.contains(l);
                const QStringList valores = Tres(vazia ? QString() : QStringLiteral("1,500 %"));
                const QStringList horas = Tres(vazia ? QString() : QStringLiteral("17/03  14:15:30")).mid(1);
                EXPECT_EQ(Linha(valor, l, 1, 3), valores) << valor->objectName().toStdString() << " " << l;
                EXPECT_EQ(Linha(horario, l, 1, 2), horas) << horario->objectName().toStdString() << " " << l;
            }
    }
    // An empty row is still tracked: its extremes show once the connection has the phase.
    teste::Atual()->Modelo = 161;
    teste::Atual()->Versao = 48;
    teste::Atual()->TipoLigacao = 2;
    GradeAgrupAgreg1 = j_->StringGridTHD;
    MostrarValorTHD(1, 7.0f, 1, 1, 2);
    teste::Atual()->TipoLigacao = 0;
    MostrarValorTHD(1, 5.0f, 0, 1, 2);
    EXPECT_EQ(Linha(j_->StringGridTHD, 2, 1, 3), (QStringList{"5,000 %", "5,000 %", "7,000 %"}));
}

TEST_F(LeitoresAgrupAgreg, LinhasDaQualidadeDeEnergia) {
    teste::LocaleFixo pt(kPtBr);
    // Rows 1-7 of the value grid and of the time grid: T written, V empty, K kept as they
    // were; the time grid has no row 7 (-).
    const struct {
        int modelo, versao, tl;
        const char* valores;
        const char* horarios;
    } casos[] = {
        {161, 50, 0, "VVVTTTT", "VVVTTT-"}, {160, 1, 0, "VVVKTTT", "VVVTTT-"},   {161, 5, 0, "VVVKTTT", "VVVTTT-"},
        {161, 17, 1, "VVVKTTV", "VVVTTV-"}, {161, 19, 0, "VVVKTTV", "VVVTTV-"},  {161, 0, 1, "TVTTTTV", "TVTTTV-"},
        {161, 0, 2, "TVVTTTV", "TVVTTV-"},  {160, 18, 0, "TTTTTTV", "TTTTTV-"},  {161, 18, 48, "TTTTTTV", "TTTTTV-"},
        {160, 255, 0, "TTTTTTT", "TTTTTT-"}, {161, 48, 48, "TTTTTTT", "TTTTTT-"}, {176, 0, 2, "TVVTTTV", "TVVTTV-"},
    };
    const QString sufixos[] = {"", "", "", "", " Hz", " Hz", " %"};
    TStringGrid* const valores = j_->StringGridQEnergia;
    TStringGrid* const horarios = j_->StringGridQEnergiaHorario;
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2 ligação %3").arg(k.modelo).arg(k.versao).arg(k.tl).toStdString());
        teste::Atual()->Modelo = k.modelo;
        teste::Atual()->Versao = k.versao;
        teste::Atual()->TipoLigacao = k.tl;
        Preencher(valores, QStringLiteral("x"));
        Preencher(horarios, QStringLiteral("x"));
        for (int i = 0; i < 7; ++i)
            // 2^32 and above count as zero.
            MostrarValorQualidadeEnergia(i, 4294967296.0f, 1, 1, i + 1, valores, horarios);
        const auto esperado = [](char modo, const QString& escrito, int n) {
            const QString texto = modo == 'V' ? QString() : modo == 'K' ? QStringLiteral("x") : escrito;
            QStringList l;
            for (int i = 0; i < n; ++i) l << texto;
            return l;
        };
        for (int l = 1; l <= 7; ++l) {
            SCOPED_TRACE(l);
            EXPECT_EQ(Linha(valores, l, 1, 3), esperado(k.valores[l - 1], QStringLiteral("0,000") + sufixos[l - 1], 3));
            if (k.horarios[l - 1] == '-')
                EXPECT_EQ(horarios->RowCount(), l);
            else
                EXPECT_EQ(Linha(horarios, l, 1, 2), esperado(k.horarios[l - 1], QStringLiteral("17/03  14:15:30"), 2));
        }
    }
}

TEST_F(LeitoresAgrupAgreg, ValoresDaAgregacao) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Dispositivo(160, 255);
    GradesCiclos1();
    TStringGrid* resumo = j_->StringGridFase1U_AgregCiclos;
    TStringGrid* horario = j_->StringGridHorario_Fase1U_AgregCiclos;
    sim.DefinirInputBytes(kUnidade, 37007, FloatsLsb({0.0125f}));
    sim.DefinirInputBytes(kUnidade, 37259, FloatsLsb({1.5f}));
    // RMS voltage of each pass (the THDs in hundredths), and the texts of value, minimum and
    // maximum, each by its own number.
    const struct {
        float rms;
        QStringList esperado;
    } passes[] = {
        {1000.0f, {"1.000 kV", "1.000 kV", "1.000 kV"}},
        {230.4f, {"230.400 V", "230.400 V", "1.000 kV"}},
        {2500000.0f, {"2.500 MV", "230.400 V", "2.500 MV"}},
        {3.5e9f, {"3.500 GV", "230.400 V", "3.500 GV"}},
        // From 10^12 on the cells of that number keep their text.
        {2e12f, {"3.500 GV", "230.400 V", "3.500 GV"}},
    };
    for (int p = 0; p < int(std::size(passes)); ++p) {
        SCOPED_TRACE(p);
        agora_ = QDateTime(QDate(2026, 3, 17), QTime(11, 0, p));
        sim.DefinirInputBytes(kUnidade, 37001, FloatsLsb({passes[p].rms, 250.0f, 120.0f}));
        ASSERT_EQ(LerCiclos1(p == 0 ? 1 : 0), 1);
        EXPECT_EQ(Linha(resumo, 1, 1, 3), passes[p].esperado);
    }
    // The times follow the extremes, also where the text was kept.
    EXPECT_EQ(Linha(horario, 1, 1, 2), (QStringList{"17/03  11:00:01", "17/03  11:00:04"}));
    EXPECT_EQ(Linha(resumo, 2, 1, 3), (QStringList{"2.500 %", "2.500 %", "2.500 %"}));
    EXPECT_EQ(Linha(resumo, 3, 1, 3), (QStringList{"1.200 %", "1.200 %", "1.200 %"}));
    EXPECT_EQ(Linha(resumo, 4, 1, 3), (QStringList{"1.500 %", "1.500 %", "1.500 %"}));
    // Aggregation harmonics in percent, as the harmonic groups.
    EXPECT_EQ(Linha(j_->StringGridAgregCiclos_Fase1U_1_40, 1, 1, 3), (QStringList{"1.25 %", "1.25 %", "1.25 %"}));

    // Sub-models 18 and 19: no harmonics, no grouping THD, no unbalance.
    for (int versao : {18, 19}) {
        SCOPED_TRACE(versao);
        teste::Atual()->Versao = versao;
        Preencher(j_->StringGridAgregCiclos_Fase1U_1_40, QStringLiteral("x"));
        ASSERT_EQ(LerCiclos1(0), 1);
        for (int l = 1; l <= 20; ++l) {
            EXPECT_EQ(Linha(j_->StringGridAgregCiclos_Fase1U_1_40, l, 1, 3), (QStringList{"", "", ""}));
            EXPECT_EQ(Linha(j_->StringGridAgregCiclos_Fase1U_1_40, l, 5, 7), (QStringList{"", "", ""}));
            EXPECT_EQ(Linha(j_->StringGridHorario_AgregCiclos_Fase1U_1_40, l, 1, 2), (QStringList{"", ""}));
            EXPECT_EQ(Linha(j_->StringGridHorario_AgregCiclos_Fase1U_1_40, l, 4, 5), (QStringList{"", ""}));
        }
        for (int l : {3, 4}) {
            EXPECT_EQ(Linha(resumo, l, 1, 3), (QStringList{"", "", ""})) << l;
            EXPECT_EQ(Linha(horario, l, 1, 2), (QStringList{"", ""})) << l;
        }
        EXPECT_EQ(Linha(resumo, 2, 1, 3), (QStringList{"2.500 %", "2.500 %", "2.500 %"}));
        EXPECT_FALSE(horario->Cells(1, 2).isEmpty());
    }
}

TEST_F(LeitoresAgrupAgreg, UnidadeDosGruposHarmonicos) {
    // The unit of the harmonic groups follows the window's commands: a current group ("Fase
    // 1I" to "3I") asks for amperes, the other THD commands, "Exibir" of the power quality and
    // the THD "Exportar" for the rest; on 161/48 and 49 the feature register (40007) says
    // whether the device measures them so (bit 1 amperes, bit 2 volts). What the selection
    // dialog, the power quality's "Horário" and "Reiniciar" and the reading loop's restart do
    // leaves the unit as it was. The block read is a voltage group's or a current group's
    // alike: the unit is the command's.
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Dispositivo(161, 48);
    j_->show();
    const std::map<QString, std::function<void()>> comandos = {
        {"1I", [this] { j_->submnuLerFase1I->trigger(); }},
        {"2I", [this] { j_->submnuLerFase2I->trigger(); }},
        {"3I", [this] { j_->submnuLerFase3I->trigger(); }},
        {"1U", [this] { j_->submnuLerFase1U->trigger(); }},
        {"3U", [this] { j_->submnuLerFase3U->trigger(); }},
        {"THD", [this] { j_->mnuTHD->trigger(); }},
        {"THD agrup", [this] { j_->mnuTHDdeAgrupamento->trigger(); }},
        {"ciclos 2U", [this] { j_->submnuLerFase2U_agreg_ciclos->trigger(); }},
        {"10m 1U", [this] { j_->submnuLerFase1U_agreg_10m->trigger(); }},
        {"2h 3U", [this] { j_->submnuLerFase3U_agreg_2h->trigger(); }},
        {"Horário", [this] { j_->mnuHorario_THDeHarmonicos->trigger(); }},
        {"Reiniciar", [this] { j_->mnuReiniciar_THDeHarmonicos->trigger(); }},
        {"Exportar",
         [this] {
             dialogos_.EsperarArquivo(QString());
             j_->mnuExportar_THDeHarmonicos->trigger();
         }},
        {"Selecionar",
         [this] {
             dialogos_.EsperarModal(0);
             j_->mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos->trigger();
         }},
        {"Exibir QE", [this] { j_->mnuLer_QEnergia->trigger(); }},
        {"Horário QE", [this] { j_->mnuHorario_QEnergia->trigger(); }},
        {"Reiniciar QE", [this] { j_->mnuReiniciar_QEnergia->trigger(); }},
        {"laço", [this] { j_->ReiniciarTHDeHarmonicos(); }},
    };
    const struct {
        int modelo, versao;
        uint16_t registro;   // 40007
        QStringList sequencia;
        int seletor;         // the group read next
        const char* sufixo;
    } casos[] = {
        {161, 39, 0x0000, {"1I"}, 3, " A"},
        {161, 39, 0x0000, {"1I"}, 0, " A"},
        {161, 40, 0x0000, {"2I", "2I"}, 4, " A"},   // the second unticks the view: still a current group
        {161, 39, 0x0000, {"1I", "Horário"}, 3, " %"},
        {161, 40, 0x0000, {"2I", "Exportar"}, 4, " %"},
        {161, 39, 0x0000, {"3I", "Reiniciar"}, 5, " %"},
        {161, 40, 0x0000, {"3I", "Exibir QE"}, 5, " %"},
        {161, 39, 0x0000, {"1U"}, 0, " %"},
        {161, 39, 0x0000, {"1I", "1U"}, 3, " %"},
        {161, 39, 0x0000, {"1I", "THD"}, 3, " %"},
        {161, 40, 0x0000, {"1I", "THD agrup"}, 3, " %"},
        {161, 39, 0x0000, {"1I", "ciclos 2U"}, 3, " %"},
        {161, 39, 0x0000, {"1I", "10m 1U"}, 3, " %"},
        {161, 39, 0x0000, {"1I", "2h 3U"}, 3, " %"},
        {161, 39, 0x0000, {"3I", "Selecionar"}, 5, " A"},
        {161, 40, 0x0000, {"3I", "Exibir QE", "Horário QE", "Reiniciar QE", "1I", "Horário QE", "Reiniciar QE"}, 3, " A"},
        {161, 39, 0x0000, {"2I", "laço"}, 4, " A"},
        {161, 48, 0x0002, {"1I"}, 3, " A"},
        {161, 48, 0x0002, {"1I"}, 0, " A"},
        {161, 49, 0x0002, {"1U"}, 0, " %"},
        {161, 48, 0x0004, {"1U"}, 0, " V"},
        {161, 48, 0x0004, {"2I"}, 4, " %"},
        {161, 49, 0x0006, {"3I"}, 5, " A"},
        {161, 49, 0x0006, {"3I", "Horário"}, 5, " V"},
        {161, 48, 0x0006, {"1I", "Exportar"}, 3, " V"},
        {161, 48, 0x0006, {"2I", "Reiniciar"}, 3, " V"},
        {161, 49, 0x0006, {"1I", "THD agrup"}, 3, " V"},
        {161, 48, 0x0006, {"1I", "Exibir QE"}, 3, " V"},
        {161, 48, 0x0006, {"1I", "Selecionar", "laço"}, 0, " A"},
        {161, 48, 0x0000, {"1I"}, 3, " %"},
        {161, 49, 0x0000, {"1U"}, 0, " %"},
        {161, 0, 0x0006, {"1I"}, 3, " %"},
        {160, 39, 0x0006, {"1I"}, 3, " %"},
        {160, 48, 0x0006, {"1U"}, 0, " %"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2 40007=%3 %4")
                         .arg(k.modelo)
                         .arg(k.versao)
                         .arg(k.registro)
                         .arg(k.sequencia.join(QStringLiteral(", ")))
                         .toStdString());
        teste::Atual()->Modelo = k.modelo;
        teste::Atual()->Versao = k.versao;
        sim.DefinirHolding(kUnidade, 40007, k.registro);
        // From either unit and with no view shown, the sequence alone decides.
        for (uint8_t antes : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(antes);
            j_->FecharAgrupAgregClick();
            j_->HarmonicosCorrente = antes;
            for (const QString& comando : k.sequencia) comandos.at(comando)();
            ASSERT_EQ(dialogos_.Pendentes(), 0);
            GradeAgrupAgreg1 = j_->StringGridAgrupHarmoFase1U;
            GradeAgrupAgreg3 = j_->StringGridHorarioAgrupHarmoFase1U;
            Preencher(GradeAgrupAgreg1, QStringLiteral("velho"));
            ASSERT_EQ(LerHarmonicosFase(kUnidade, 34001 + 80 * k.seletor, k.seletor, 1), 1);
            const QString t = QStringLiteral("0.00") + QLatin1String(k.sufixo);
            EXPECT_EQ(Linha(GradeAgrupAgreg1, 1, 1, 3), (QStringList{t, t, t}));
            EXPECT_EQ(Linha(GradeAgrupAgreg1, 20, 5, 7), (QStringList{t, t, t}));
        }
    }
    j_->hide();
    dialogos_.Limpar();

    // Without the feature register the groups keep their cells for the pass.
    teste::Atual()->Modelo = 161;
    teste::Atual()->Versao = 48;
    Preencher(j_->StringGridAgrupHarmoFase1U, QStringLiteral("velho"));
    Preencher(j_->StringGridHorarioAgrupHarmoFase1U, QStringLiteral("velho"));
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40007);
    ASSERT_EQ(LerHarmonicosFase(kUnidade, 34001, 0, 0), 1);
    sim.LimparFalha();
    for (TStringGrid* g : {j_->StringGridAgrupHarmoFase1U, j_->StringGridHorarioAgrupHarmoFase1U})
        for (int l = 1; l <= 20; ++l)
            for (int c = 1; c < g->ColCount(); ++c) {
                if (c != g->ColCount() / 2) {
                    ASSERT_EQ(g->Cells(c, l), QStringLiteral("velho")) << c << "," << l;
                }
            }
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(LeitoresAgrupAgreg, BlocosQueFalham) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Dispositivo(161, 0);

    // A failed harmonic-group read: the error, and all 40 rows as they were.
    GradeAgrupAgreg1 = j_->StringGridAgrupHarmoFase2U;
    GradeAgrupAgreg3 = j_->StringGridHorarioAgrupHarmoFase2U;
    Preencher(j_->StringGridAgrupHarmoFase2U, QStringLiteral("velho"));
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 34081);
    dialogos_.EsperarMensagem();
    EXPECT_EQ(LerHarmonicosFase(kUnidade, 34081, 1, 1), 0);
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Linha(j_->StringGridAgrupHarmoFase2U, 1, 1, 3), (QStringList{"velho", "velho", "velho"}));
    EXPECT_EQ(Linha(j_->StringGridAgrupHarmoFase2U, 20, 5, 7), (QStringList{"velho", "velho", "velho"}));
    sim.LimparFalha();
    LimparEntreCasos({&sim});

    // A failed head after good harmonics: harmonic rows written, value rows and lamps kept.
    GradesCiclos1();
    Preencher(j_->StringGridFase1U_AgregCiclos, QStringLiteral("velho"));
    j_->ShapeFase1EventoAgrupCiclos->DefinirCor(0xFF0000);
    sim.DefinirInputBytes(kUnidade, 37007, FloatsLsb({0.02f}));
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 37001);
    dialogos_.EsperarMensagem();
    EXPECT_EQ(LerCiclos1(1), 0);
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    sim.LimparFalha();
    LimparEntreCasos({&sim});
    EXPECT_EQ(Linha(j_->StringGridAgregCiclos_Fase1U_1_40, 1, 1, 3), (QStringList{"2.00 %", "2.00 %", "2.00 %"}));
    for (int l = 1; l <= 4; ++l)
        EXPECT_EQ(Linha(j_->StringGridFase1U_AgregCiclos, l, 1, 3), (QStringList{"velho", "velho", "velho"})) << l;
    EXPECT_EQ(j_->ShapeFase1EventoAgrupCiclos->Cor(), 0xFF0000u);
    EXPECT_EQ(Pedidos(sim, 4, 37983), 0);

    // The one unbalance of an aggregation in row 4 of each phase, each with its extremes.
    TStringGrid* const resumos[] = {j_->StringGridFase1U_AgregCiclos, j_->StringGridFase2U_AgregCiclos,
                                    j_->StringGridFase3U_AgregCiclos};
    sim.DefinirInputBytes(kUnidade, 37259, FloatsLsb({1.0f}));
    GradeAgrupAgreg2 = resumos[0];
    ASSERT_EQ(LerCiclos1(1), 1);
    sim.DefinirInputBytes(kUnidade, 37259, FloatsLsb({2.0f}));
    const int cabecas[] = {37001, 37087, 37173}, harmonicos[] = {37007, 37093, 37179};
    for (int fase = 0; fase < 3; ++fase) {
        GradeAgrupAgreg2 = resumos[fase];
        // Phases 2 and 3 are seeded now, phase 1 keeps its earlier minimum.
        ASSERT_EQ(LerAgregacaoFase(kUnidade, harmonicos[fase], cabecas[fase], 37259, fase, fase == 0 ? 0 : 1), 1);
    }
    EXPECT_EQ(Linha(resumos[0], 4, 1, 3), (QStringList{"2.000 %", "1.000 %", "2.000 %"}));
    for (TStringGrid* r : {resumos[1], resumos[2]})
        EXPECT_EQ(Linha(r, 4, 1, 3), (QStringList{"2.000 %", "2.000 %", "2.000 %"}));
}

TEST_F(LeitoresAgrupAgreg, RelogioDoDispositivo) {
    Simulador& sim = Dispositivo(161, 0);
    const QDateTime antes(QDate(2000, 1, 1), QTime(1, 2, 3));
    const struct {
        const char* bytes;   // d0..d7: -, second, minute, hour, -, day, month, year
        bool valido;
    } casos[] = {
        {"\x00\x30\x15\x14\x00\x17\x03\x26", true},
        {"\x00\x30\x15\x14\x00\x45\x03\x26", false},   // day 45
        {"\x00\x30\x1A\x14\x00\x17\x03\x26", false},   // a nibble above 9
        {"\x00\x30\x15\x14\x00\x17\x03\xA1", false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QByteArray(k.bytes, 8).toHex().toStdString());
        sim.DefinirHoldingBytes(kUnidade, 42001, QByteArray(k.bytes, 8));
        QDateTime lido = antes;
        EXPECT_EQ(LerDataHoraBCD(kUnidade, 42001, lido), k.valido);
        EXPECT_EQ(lido, k.valido ? QDateTime(QDate(2026, 3, 17), QTime(14, 15, 30)) : antes);
    }
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(LeitoresAgrupAgreg, GrupoOuSubgrupoNoDispositivo) {
    Simulador& sim = Dispositivo(161, 20);
    j_->show();
    const struct {
        int versao;
        int registro;
        uint16_t antes;
        bool grupo;
        uint16_t depois;
    } casos[] = {
        {20, 41007, 0x0301, true, 0x0301},  {20, 41007, 0x0301, false, 0x0201},
        {0, 40007, 0x0106, false, 0x0006},  {0, 40007, 0x0006, true, 0x0106},
        {48, 40007, 0xFEFF, false, 0xFEFF},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.versao).arg(k.grupo).toStdString());
        teste::Atual()->Versao = k.versao;
        const int outro = k.registro == 40007 ? 41007 : 40007;
        sim.DefinirHolding(kUnidade, k.registro, k.antes);
        sim.DefinirHolding(kUnidade, outro, 0xAAAA);
        sim.LimparRequisicoes();
        k.grupo ? j_->RadioButtonGrupoClick() : j_->RadioButtonSubGrupoClick();
        EXPECT_EQ(sim.Holding(kUnidade, k.registro), k.depois);
        EXPECT_EQ(sim.Holding(kUnidade, outro), 0xAAAA);
        // One read and one write of that register, even when nothing changes.
        ASSERT_EQ(sim.QuantidadeRequisicoes(), 2);
        EXPECT_EQ(Pedidos(sim, 3, k.registro), 1);
        EXPECT_EQ(Pedidos(sim, 16, k.registro), 1);
    }

    // A failed read or write: the warning; after a failed read nothing is written.
    teste::Atual()->Versao = 0;
    sim.DefinirHolding(kUnidade, 40007, 0x0006);
    for (uint8_t funcao : {3, 16}) {
        SCOPED_TRACE(funcao);
        sim.LimparRequisicoes();
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, funcao, 40007);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na Comunicação Serial!"));
        j_->RadioButtonGrupoClick();
        sim.LimparFalha();
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("AVISO"));
        EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Aviso);
        EXPECT_EQ(Pedidos(sim, 16, 40007) > 0, funcao == 16);
        EXPECT_EQ(sim.Holding(kUnidade, 40007), 0x0006);
        LimparEntreCasos({&sim});
    }

    // The restricted level, or the window hidden: nothing is sent.
    AcessoRestrito = 1;
    j_->RadioButtonGrupoClick();
    AcessoRestrito = 0;
    j_->hide();
    j_->RadioButtonSubGrupoClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(sim.Holding(kUnidade, 40007), 0x0006);
}

TEST_F(LeitoresAgrupAgreg, ComandosEsperamARequisicaoEmCurso) {
    // The switch and both exports, clicked while another request waits for its reply, ask
    // the device only once that request has ended.
    Simulador& sim = Dispositivo(161, 48);
    j_->show();
    const QString arquivo = Caminho(QStringLiteral("saida.txt"));
    const struct {
        const char* nome;
        void (*comando)(TFormAgrupAgreg*);
        int registro;   // the command's first request
        bool dialogo;
    } casos[] = {
        {"grupo", [](TFormAgrupAgreg* j) { j->RadioButtonGrupoClick(); }, 40007, false},
        // The exports ask for a file: clicked through their menu items, as the operator does.
        {"qualidade", [](TFormAgrupAgreg* j) { j->mnuExportar_QEnergia->trigger(); }, 43301, true},
        {"thd", [](TFormAgrupAgreg* j) { j->mnuExportar_THDeHarmonicos->trigger(); }, 40007, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        sim.DefinirHolding(kUnidade, 40007, 0x0100);
        sim.LimparRequisicoes();
        if (k.dialogo)
            dialogos_.EsperarArquivo(arquivo);
        sim.DefinirFalha(Falha::Reter, 0, 1, 3);
        int pedidosDuranteAEspera = -1;
        teste::QuandoChegarem(sim, 1, [&] {
            k.comando(j_);
            pedidosDuranteAEspera = sim.QuantidadeRequisicoes();
            sim.LiberarRetida();
        });
        uint8_t b[2] = {};
        EXPECT_EQ(LerHoldingRegisters(kUnidade, 40001, 1, b, sizeof b), 1);
        EXPECT_EQ(pedidosDuranteAEspera, 1);
        // A command that opens a dialog runs from the event loop once the request has returned.
        teste::EsperarAte([&] { return sim.QuantidadeRequisicoes() >= 2 && (!k.dialogo || QFile::exists(arquivo)); },
                          60000);
        ASSERT_GE(sim.QuantidadeRequisicoes(), 2);
        EXPECT_EQ(sim.Requisicoes()[1].endereco, k.registro - 40001);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(QFile::exists(arquivo), k.dialogo);
        QFile::remove(arquivo);
        LimparEntreCasos({&sim});
    }
}

} // namespace
