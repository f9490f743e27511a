// The grouping and aggregation window: view switching and the time-stamp mode, the grouping
// read against the simulator, retitling of the menu captions and the power-quality view,
// showing and ending the views, both clearings (also one started inside another) and the
// record-selection dialog.
#include "grouping/AgrupAgregTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "grouping/VistasAgrupAgreg.h"
#include "reading/PomekLer.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/TimeoutsTeste.h"

#include <QDeadlineTimer>
#include <QMenu>
#include <QTimer>

namespace {

using teste::Falha;
using teste::Simulador;

// The simulator answers under this unit, and the request that holds up the grouping read is sent
// to it too.
constexpr uint8_t kUnidade = 7;
constexpr int kSerie = 3141;

class JanelaAgrupAgreg : public teste::AgrupAgregTeste {
protected:
    // Panels not hidden by their own flag (the window itself need not be shown).
    QStringList PaineisAbertos() const {
        QStringList abertos;
        for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
            if (!(j_->*v.painel)->isHidden())
                abertos << (j_->*v.painel)->objectName();
        // The power-quality panel is not in the view table and has to be asked for separately; it
        // comes last in the list.
        if (!j_->PanelQEnergia->isHidden())
            abertos << j_->PanelQEnergia->objectName();
        return abertos;
    }
    // Covers the views of the table only. The item of the power-quality view is not among them,
    // and the tests check it on its own.
    QList<QAction*> ItensMarcados() const {
        QList<QAction*> marcados;
        for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
            if ((j_->*v.menu)->isChecked())
                marcados << j_->*v.menu;
        return marcados;
    }
    QList<QCheckBox*> Caixas() const {
        return {
#define XEL_CAIXA(n, t, y) s_->n,
            XEL_CAIXAS_SELREG(XEL_CAIXA)
#undef XEL_CAIXA
        };
    }
    QStringList Marcadas() const {
        QStringList m;
        for (QCheckBox* c : Caixas())
            if (c->isChecked())
                m << c->objectName();
        return m;
    }
};

TEST_F(JanelaAgrupAgreg, ItemDeVistaLigaEDesliga) {
    // A check mark set by code runs nothing.
    j_->mnuTHD->setChecked(true);
    EXPECT_EQ(LerAgrupAgreg, 0);
    EXPECT_TRUE(j_->PanelTHD->isHidden());
    j_->mnuTHD->setChecked(false);

    // These three work on the view being shown, so they are enabled with it and disabled again
    // when it is turned off.
    QAction* const comandos[] = {j_->mnuReiniciar_THDeHarmonicos, j_->mnuHorario_THDeHarmonicos,
                                 j_->mnuExportar_THDeHarmonicos};
    j_->mnuTHD->trigger();   // as the operator's click
    EXPECT_TRUE(j_->mnuTHD->isChecked());
    EXPECT_EQ(PaineisAbertos(), QStringList{QStringLiteral("PanelTHD")});
    EXPECT_FALSE(j_->StringGridTHD->isHidden());
    EXPECT_EQ(LerAgrupAgreg, 1);
    for (QAction* a : comandos)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // The same item a second time turns its view off, which also resets the reading flag.
    j_->mnuTHD->trigger();
    EXPECT_FALSE(j_->mnuTHD->isChecked());
    EXPECT_TRUE(PaineisAbertos().isEmpty());
    EXPECT_EQ(LerAgrupAgreg, 0);
    for (QAction* a : comandos)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    // One view at a time, the power-quality view included.
    j_->mnuLer_QEnergiaClick();
    // No view is turned off by hand here: opening one has to hide the panel and clear the check
    // mark of the one before, whichever family it belongs to.
    j_->submnuLerFase3IClick();
    EXPECT_EQ(PaineisAbertos(), QStringList{QStringLiteral("PanelAgrupHarmoFase3I")});
    EXPECT_FALSE(j_->mnuLer_QEnergia->isChecked());
    EXPECT_EQ(ItensMarcados(), QList<QAction*>{j_->submnuLerFase3I});
    j_->submnuLerFase2U_agreg_2hClick();
    EXPECT_EQ(PaineisAbertos(), QStringList{QStringLiteral("PanelFase2UAgreg2h")});
    EXPECT_FALSE(j_->StringGridFase2U_Agreg2h->isHidden());
    EXPECT_FALSE(j_->StringGridAgreg2h_Fase2U_1_40->isHidden());
    EXPECT_EQ(ItensMarcados(), QList<QAction*>{j_->submnuLerFase2U_agreg_2h});
}

TEST_F(JanelaAgrupAgreg, HorarioAcompanhaAsVistas) {
    QAction* horario = j_->mnuHorario_THDeHarmonicos;
    j_->mnuTHDClick();
    // The mode swaps the value grid for the time grid inside the same panel; exactly one of the
    // two is shown.
    j_->mnuHorario_THDeHarmonicos->trigger();
    EXPECT_TRUE(horario->isChecked());
    EXPECT_TRUE(j_->StringGridTHD->isHidden());
    EXPECT_FALSE(j_->StringGridTHDHorario->isHidden());

    // The next view opens on its time grid, the mode still on.
    j_->submnuLerFase2UClick();
    EXPECT_EQ(PaineisAbertos(), QStringList{QStringLiteral("PanelAgrupHarmoFase2U")});
    EXPECT_TRUE(j_->StringGridAgrupHarmoFase2U->isHidden());
    EXPECT_FALSE(j_->StringGridHorarioAgrupHarmoFase2U->isHidden());
    EXPECT_TRUE(j_->StringGridTHDHorario->isHidden());
    EXPECT_TRUE(horario->isChecked());
    EXPECT_TRUE(horario->isEnabled());

    // A ten-minute view has nothing to switch to.
    j_->submnuLerFase1U_agreg_10mClick();
    // The ten-minute views have no time grid, so opening one ends the mode and disables its item.
    // Left on, the mode would hide the values with nothing to show in their place.
    EXPECT_FALSE(horario->isChecked());
    EXPECT_FALSE(horario->isEnabled());
    EXPECT_FALSE(j_->StringGridA10_THD_Agrup_U1->isHidden());
    EXPECT_FALSE(j_->StringGridFase1UAgreg10->isHidden());

    // The THD view turned off keeps the mode; a voltage-group view turned off ends it.
    j_->mnuTHDClick();
    // The mode is switched on again here because the ten-minute view ended it. The THD view is
    // then turned off, so what the next view opens on comes from the mode kept, not from a grid
    // left visible.
    j_->mnuHorario_THDeHarmonicosClick();
    j_->mnuTHDClick();
    EXPECT_TRUE(PaineisAbertos().isEmpty());
    EXPECT_TRUE(horario->isChecked());
    j_->submnuLerFase1UClick();
    EXPECT_TRUE(j_->StringGridAgrupHarmoFase1U->isHidden());
    EXPECT_FALSE(j_->StringGridHorarioAgrupHarmoFase1U->isHidden());
    j_->submnuLerFase1UClick();
    // Same click as on the THD view above, different result: turning off a voltage-group view also
    // clears the mode.
    EXPECT_FALSE(horario->isChecked());
    EXPECT_TRUE(PaineisAbertos().isEmpty());

    // With no view chosen the toggle changes nothing.
    j_->mnuHorario_THDeHarmonicos->trigger();
    EXPECT_FALSE(horario->isChecked());

    // A cycle view: summary grid and lamp follow the main grid, "Evento" stays.
    j_->submnuLerFase1U_agreg_ciclosClick();
    j_->mnuHorario_THDeHarmonicosClick();
    // The list type is spelled out because grids and lamps are different classes and share only
    // QWidget.
    for (QWidget* w : std::initializer_list<QWidget*>{j_->StringGridAgregCiclos_Fase1U_1_40,
                                                       j_->StringGridFase1U_AgregCiclos,
                                                       j_->ShapeFase1EventoAgrupCiclos})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{j_->StringGridHorario_AgregCiclos_Fase1U_1_40,
                                                       j_->StringGridHorario_Fase1U_AgregCiclos,
                                                       j_->LabelFase1EventoAgrupCiclos})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    // Switching back must bring the lamp and the summary grid with it, not only the main grid.
    j_->mnuHorario_THDeHarmonicosClick();
    EXPECT_FALSE(horario->isChecked());
    EXPECT_FALSE(j_->StringGridFase1U_AgregCiclos->isHidden());
    EXPECT_FALSE(j_->ShapeFase1EventoAgrupCiclos->isHidden());
    EXPECT_TRUE(j_->StringGridHorario_Fase1U_AgregCiclos->isHidden());
}

TEST_F(JanelaAgrupAgreg, LeituraDoAgrupamento) {
    Simulador& sim = SimuladoAtual(kUnidade, kSerie, 161, 0, 40);
    // The choice is bit 0 of the high byte: 0x0104 gives "Grupo", 0x0004 "Subgrupo". 0x00FF has
    // each low bit set and is still "Subgrupo". Version 20 uses 41007 under both models.
    const struct {
        int modelo, versao, registro;
        uint16_t valor;
        const char* legenda;
    } casos[] = {
        {161, 0, 40007, 0x0104, "Agrupamentos e Agregações - Grupo"},
        {161, 0, 40007, 0x0004, "Agrupamentos e Agregações - Subgrupo"},
        {160, 20, 41007, 0x0100, "Agrupamentos e Agregações - Grupo"},
        {161, 20, 41007, 0x00FF, "Agrupamentos e Agregações - Subgrupo"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.registro);
        SCOPED_TRACE(k.valor);
        // Only the model and version of the current device change; the simulator stays the same,
        // so the address in the request shows which register the window picked.
        teste::Atual()->Modelo = k.modelo;
        teste::Atual()->Versao = k.versao;
        // The register not meant holds the opposite choice.
        sim.DefinirHolding(kUnidade, 40007, k.registro == 40007 ? k.valor : uint16_t(~k.valor & 0x0100));
        sim.DefinirHolding(kUnidade, 41007, k.registro == 41007 ? k.valor : uint16_t(~k.valor & 0x0100));
        // The list is emptied for each case, so the single request below is the one of the first
        // click.
        sim.LimparRequisicoes();
        j_->mnuTHDdeAgrupamento->trigger();
        EXPECT_EQ(j_->windowTitle(), QString::fromUtf8(k.legenda));
        ASSERT_EQ(sim.QuantidadeRequisicoes(), 1);
        EXPECT_EQ(sim.Requisicoes()[0].funcao, 3);
        // The request carries the address counted from 40001: 40007 goes out as 6 and 41007 as
        // 1006.
        EXPECT_EQ(sim.Requisicoes()[0].endereco, k.registro - 40001);
        EXPECT_EQ(LerAgrupAgreg, 1);
        EXPECT_FALSE(j_->PanelTHD_Grupo_SubGrupo->isHidden());
        // Clicking the view off reads again and keeps the ending.
        j_->mnuTHDdeAgrupamentoClick();
        EXPECT_EQ(j_->windowTitle(), QString::fromUtf8(k.legenda));
        EXPECT_EQ(LerAgrupAgreg, 0);
        EXPECT_FALSE(j_->mnuTHDdeAgrupamento->isChecked());
    }

    // A silent device: the warning, and nothing else changes.
    j_->mnuTHDClick();
    sim.DefinirFalha(Falha::Silencio);
    teste::TimeoutsCurtos();   // the device is silent on purpose
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na Comunicação Serial!"));
    const QString antes = j_->windowTitle();
    j_->mnuTHDdeAgrupamento->trigger();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Aviso);
    EXPECT_EQ(j_->windowTitle(), antes);
    // The trigger must not leave a check mark on the view that could not be opened.
    EXPECT_FALSE(j_->mnuTHDdeAgrupamento->isChecked());
    EXPECT_TRUE(j_->mnuTHD->isChecked());
    EXPECT_EQ(PaineisAbertos(), QStringList{QStringLiteral("PanelTHD")});
    EXPECT_EQ(LerAgrupAgreg, 1);
    sim.LimparFalha();
}

TEST_F(JanelaAgrupAgreg, LeituraDoAgrupamentoEsperaARequisicaoEmCurso) {
    Simulador& sim = SimuladoAtual(kUnidade, kSerie, 161, 0, 40);
    sim.DefinirHolding(kUnidade, 40007, 0x0100);
    sim.LimparRequisicoes();
    // The simulator keeps back the reply, which leaves the first request in progress while the
    // window is clicked.
    sim.DefinirFalha(Falha::Reter, 0, 1, 3);
    // Stays at -1 if the function below never runs, so the comparison with 1 fails in that case
    // too.
    int pedidosDuranteAEspera = -1;
    // Registered before the blocking read further down. It runs inside that read, once its request
    // has reached the simulator and while its reply is still held.
    teste::QuandoChegarem(sim, 1, [&] {
        j_->mnuTHDdeAgrupamentoClick();
        // Still one request after the click returned: the grouping read was put off, neither sent
        // alongside the other nor waited for.
        pedidosDuranteAEspera = sim.QuantidadeRequisicoes();
        EXPECT_EQ(j_->windowTitle(), QStringLiteral("Agrupamentos e Agregações"));
        // The reply has to be released from in here: the read below does not return until it is
        // answered or gives up.
        sim.LiberarRetida();
    });
    uint8_t b[2] = {};
    // Opens the request that everything above waits for. One register fills the two bytes of the
    // buffer, and 1 is the result of a read that worked.
    EXPECT_EQ(LerHoldingRegisters(kUnidade, 40001, 1, b, sizeof b), 1);
    EXPECT_EQ(pedidosDuranteAEspera, 1);
    // Run as soon as the loop's request ended.
    EXPECT_EQ(j_->windowTitle(), QStringLiteral("Agrupamentos e Agregações - Grupo"));
    // The held request first, the grouping read second: the click was postponed, not lost, and was
    // sent once.
    ASSERT_EQ(sim.QuantidadeRequisicoes(), 2);
    EXPECT_EQ(sim.Requisicoes()[1].endereco, 40007 - 40001);
    EXPECT_TRUE(j_->mnuTHDdeAgrupamento->isChecked());
}

TEST_F(JanelaAgrupAgreg, RetitulacaoDosMenusEDaQualidade) {
    // Four groups of three in phase order, so i % 3 gives the phase of an item and picks its
    // caption from the list of three.
    QAction* const itens[] = {j_->submnuLerFase1U_agreg_ciclos, j_->submnuLerFase2U_agreg_ciclos,
                              j_->submnuLerFase3U_agreg_ciclos, j_->submnuLerFase1U_agreg_10m,
                              j_->submnuLerFase2U_agreg_10m,    j_->submnuLerFase3U_agreg_10m,
                              j_->submnuLerFase1U_agreg_2h,     j_->submnuLerFase2U_agreg_2h,
                              j_->submnuLerFase3U_agreg_2h,     j_->submnuLerFase1U,
                              j_->submnuLerFase2U,              j_->submnuLerFase3U};
    TStringGrid* q = j_->StringGridQEnergia;
    // Before any retitling: the creation titles.
    EXPECT_EQ(q->Cells(0, 4), QStringLiteral("Freq 12 ciclos"));
    EXPECT_EQ(q->Cells(0, 6), QStringLiteral("Desequilíbrio V"));
    EXPECT_EQ(q->Cells(0, 7), QString());
    EXPECT_EQ(j_->StringGridQEnergiaHorario->Cells(0, 4), QStringLiteral("Freq 12 ciclos"));

    const struct {
        int tipo;
        bool linha;
    } casos[] = {{48, true}, {0, false}, {5, true}, {1, false}, {49, true}, {47, false}};
    const QStringList estrela = {QStringLiteral("Fase 1U"), QStringLiteral("Fase 2U"), QStringLiteral("Fase 3U")};
    const QStringList linha = {QStringLiteral("Fase 12U"), QStringLiteral("Fase 23U"), QStringLiteral("Fase 31U")};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        j_->PreencheTitulosAgrupAgreg(k.tipo);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(itens[i]->text(), (k.linha ? linha : estrela)[i % 3]) << i;
        // The current items keep their names under both kinds of connection.
        EXPECT_EQ(j_->submnuLerFase1I->text(), QStringLiteral("Fase 1I"));
        EXPECT_EQ(j_->submnuLerFase3I->text(), QStringLiteral("Fase 3I"));
        EXPECT_EQ(q->Cells(0, 4), QStringLiteral("FP Trifásico"));
        EXPECT_EQ(q->Cells(0, 5), QStringLiteral("Freq 12 ciclos"));
        EXPECT_EQ(q->Cells(0, 7), QStringLiteral("Desequilíbrio V"));
        // The time grid takes over the first six names only; its row 7 stays empty although the
        // value grid has "Desequilíbrio V" there.
        for (int l = 1; l <= 6; ++l)
            EXPECT_EQ(j_->StringGridQEnergiaHorario->Cells(0, l), q->Cells(0, l)) << l;
        EXPECT_EQ(j_->StringGridQEnergiaHorario->Cells(0, 7), QString());
        EXPECT_EQ(q->Cells(1, 0), QStringLiteral("Inst"));
    }
}

TEST_F(JanelaAgrupAgreg, MostrarPorModeloESubmenusPorLigacao) {
    // The restricted level changes nothing: the window writes nothing to the device.
    AcessoRestrito = 1;
    QAction* const de176[] = {j_->Ler_QEnergia, j_->Agregacao, j_->mnuHorario_THDeHarmonicos,
                              j_->mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos};
    const struct {
        int modelo, versao;
        bool desabilitados176, sem150e2h, semCorrentes;
    } casos[] = {
        {176, 0, true, false, false}, {161, 50, false, true, true}, {161, 51, false, true, false},
        {160, 0, false, false, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modelo * 100 + k.versao);
        teste::Atual()->Modelo = k.modelo;
        teste::Atual()->Versao = k.versao;
        // The items are set when the window is shown. It is hidden again at the end of each case,
        // so that the next show() is a real one.
        j_->show();
        for (QAction* a : de176)
            EXPECT_EQ(a->isEnabled(), !k.desabilitados176) << a->objectName().toStdString();
        EXPECT_EQ(j_->N150180ciclos1->isVisible(), !k.sem150e2h);
        EXPECT_EQ(j_->N2horas1->isVisible(), !k.sem150e2h);
        for (QAction* a : {j_->submnuLerFase1I, j_->submnuLerFase2I, j_->submnuLerFase3I})
            EXPECT_EQ(a->isVisible(), !k.semCorrentes) << a->objectName().toStdString();
        // Items that none of these models may touch, the reading and clearing of the power quality
        // among them.
        for (QAction* a : {j_->FecharAgrupAgreg, j_->mnuTHD, j_->mnuReiniciar_QEnergia, j_->mnuLer_QEnergia})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        j_->hide();
    }
    AcessoRestrito = 0;

    // The submenus set their items as they open, from the stored connection type.
    teste::Atual()->Modelo = 160;
    teste::Atual()->Versao = 0;
    // The connection type is taken from the stored device at this index, so the cases below write
    // it to stDisp[9].
    teste::Atual()->EnderecoCadastro = 9;
    const struct {
        int tipo;
        bool fase2, fase3;
    } tipos[] = {{1, false, true}, {2, false, false}, {0, true, true}, {48, true, true}};
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.tipo);
        stDisp[9].TipoLigacao = t.tipo;
        // The harmonic-group submenu is listed twice because it holds both voltage and current
        // items, and both follow the connection type.
        const struct {
            QAction* menu;
            QAction *fase2, *fase3;
        } submenus[] = {
            {j_->N150180ciclos1, j_->submnuLerFase2U_agreg_ciclos, j_->submnuLerFase3U_agreg_ciclos},
            {j_->N10minutos1, j_->submnuLerFase2U_agreg_10m, j_->submnuLerFase3U_agreg_10m},
            {j_->N2horas1, j_->submnuLerFase2U_agreg_2h, j_->submnuLerFase3U_agreg_2h},
            {j_->AgrupamentodeHarmnicos1, j_->submnuLerFase2U, j_->submnuLerFase3U},
            {j_->AgrupamentodeHarmnicos1, j_->submnuLerFase2I, j_->submnuLerFase3I},
        };
        for (const auto& s : submenus) {
            // Raises the signal of the opening menu without showing it, so the slots connected to
            // it run before the items are checked.
            QMetaObject::invokeMethod(s.menu->menu(), "aboutToShow");
            EXPECT_EQ(s.fase2->isEnabled(), t.fase2) << s.fase2->objectName().toStdString();
            EXPECT_EQ(s.fase3->isEnabled(), t.fase3) << s.fase3->objectName().toStdString();
        }
        EXPECT_TRUE(j_->submnuLerFase1U_agreg_2h->isEnabled());
        EXPECT_TRUE(j_->submnuLerFase1I->isEnabled());
    }
    // Sub-models without currents; sub-models without grouping.
    stDisp[9].TipoLigacao = 0;
    // Version 17 turns off all three current items even though connection type 0 has every phase;
    // the voltage items stay on.
    teste::Atual()->Versao = 17;
    j_->AgrupamentodeHarmnicos1Click();
    for (QAction* a : {j_->submnuLerFase1I, j_->submnuLerFase2I, j_->submnuLerFase3I})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(j_->submnuLerFase3U->isEnabled());
    // Version 18 has no grouping. In the aggregation submenu the ten-minute entry is the one left
    // enabled.
    teste::Atual()->Versao = 18;
    QMetaObject::invokeMethod(j_->THD_Harmonicos->menu(), "aboutToShow");
    QMetaObject::invokeMethod(j_->Agregacao->menu(), "aboutToShow");
    for (QAction* a : {j_->mnuTHDdeAgrupamento, j_->AgrupamentodeHarmnicos1, j_->N150180ciclos1, j_->N2horas1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(j_->N10minutos1->isEnabled());
    // The version is still 18 here: the rule belongs to the other model, and under 176 the same
    // four items must come back.
    teste::Atual()->Modelo = 176;
    j_->THD_HarmonicosClick();
    j_->AgregacaoClick();
    for (QAction* a : {j_->mnuTHDdeAgrupamento, j_->AgrupamentodeHarmnicos1, j_->N150180ciclos1, j_->N2horas1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(JanelaAgrupAgreg, FecharEFecharJanela) {
    j_->show();
    j_->mnuTHDClick();
    j_->mnuHorario_THDeHarmonicosClick();
    // This item ends the view but leaves the window open. The time mode survives it, and only the
    // grid that showed it is hidden.
    j_->FecharAgrupAgreg->trigger();
    EXPECT_TRUE(j_->isVisible());
    EXPECT_TRUE(PaineisAbertos().isEmpty());
    EXPECT_TRUE(ItensMarcados().isEmpty());
    EXPECT_FALSE(j_->mnuLer_QEnergia->isChecked());
    EXPECT_EQ(LerAgrupAgreg, 0);
    EXPECT_TRUE(j_->mnuHorario_THDeHarmonicos->isChecked());
    EXPECT_TRUE(j_->StringGridTHDHorario->isHidden());

    // The power-quality view: the second "&Exibir" disables its three items.
    j_->mnuLer_QEnergia->trigger();
    EXPECT_EQ(PaineisAbertos(), QStringList{QStringLiteral("PanelQEnergia")});
    EXPECT_FALSE(j_->StringGridQEnergia->isHidden());
    j_->mnuHorario_QEnergia->trigger();
    EXPECT_TRUE(j_->mnuHorario_QEnergia->isChecked());
    EXPECT_TRUE(j_->StringGridQEnergia->isHidden());
    EXPECT_FALSE(j_->StringGridQEnergiaHorario->isHidden());
    // The mode is switched off before the view, so what the items show below comes from ending the
    // view alone.
    j_->mnuHorario_QEnergiaClick();
    j_->mnuLer_QEnergiaClick();
    EXPECT_TRUE(PaineisAbertos().isEmpty());
    for (QAction* a : {j_->mnuHorario_QEnergia, j_->mnuReiniciar_QEnergia, j_->mnuExportar_QEnergia})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    // Closing by the border ends the views too; the window only hides.
    j_->submnuLerFase2IClick();
    EXPECT_EQ(LerAgrupAgreg, 1);
    // The window object outlives its closing, so its items and panels can still be asked
    // afterwards, and a view left open here would go on being read.
    j_->close();
    EXPECT_FALSE(j_->isVisible());
    EXPECT_EQ(LerAgrupAgreg, 0);
    EXPECT_TRUE(ItensMarcados().isEmpty());
    EXPECT_TRUE(PaineisAbertos().isEmpty());
    EXPECT_TRUE(j_->mnuHorario_THDeHarmonicos->isChecked());

    // Every row of the tallest panels is inside the window.
    for (QWidget* p : {j_->PanelFase1UAgreg2h, j_->PanelFase3UAgregCiclos, j_->PanelFase2UAgreg10}) {
        EXPECT_EQ(p->height(), 390);
        // A parent lower than the panel would cut off the last rows of the grids.
        EXPECT_GE(p->parentWidget()->height(), p->height());
    }
    EXPECT_EQ(j_->PanelTHD->height(), 360);
    EXPECT_EQ(j_->PanelQEnergia->height(), 360);
}

TEST_F(JanelaAgrupAgreg, ReiniciarQualidadeDeEnergia) {
    TStringGrid* q = j_->StringGridQEnergia;
    TStringGrid* h = j_->StringGridQEnergiaHorario;
    // Seven rows are filled although the clearing covers six, so that its lower limit shows.
    for (int l = 1; l <= 7; ++l) {
        for (int c = 1; c <= 3; ++c)
            q->SetCells(c, l, QStringLiteral("%1,%2").arg(c).arg(l));
        for (int c = 1; c <= 2; ++c)
            h->SetCells(c, l, QStringLiteral("h%1,%2").arg(c).arg(l));
    }
    // Hidden: only the flag.
    j_->mnuReiniciar_QEnergiaClick();
    // With the view closed, the click only leaves the request to restart and does not touch the
    // texts.
    EXPECT_EQ(ReiniciarAgrupAgreg, 1);
    EXPECT_EQ(q->Cells(2, 3), QStringLiteral("2,3"));
    EXPECT_EQ(h->Cells(1, 6), QStringLiteral("h1,6"));

    // Set back to 0, so that the 1 checked below can only come from the second click.
    ReiniciarAgrupAgreg = 0;
    j_->mnuLer_QEnergiaClick();
    j_->mnuReiniciar_QEnergia->trigger();
    EXPECT_EQ(ReiniciarAgrupAgreg, 1);
    for (int l = 1; l <= 6; ++l) {
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(q->Cells(c, l), QString()) << c << "," << l;
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(h->Cells(c, l), QString()) << c << "," << l;
    }
    // Row 7 lies beyond the clearing and keeps its value; the name column and the title row are
    // left alone as well.
    EXPECT_EQ(q->Cells(1, 7), QStringLiteral("1,7"));
    EXPECT_EQ(q->Cells(0, 1), QStringLiteral("FP desloc. 1"));
    EXPECT_EQ(h->Cells(0, 0), QStringLiteral("Qualidade de Energia"));
}

// Value and time cells of every THD, grouping and aggregation grid, as the clearing empties them.
struct Celula {
    TStringGrid* grade;
    int col, linha;
};

// Builds the list from the view table, not from the clearing's own loops, so a grid left out by
// the clearing shows up as a cell still filled.
QList<Celula> CelulasMedidas(TFormAgrupAgreg* j) {
    QList<Celula> celulas;
    const auto bloco = [&](TStringGrid* g, int linhas, std::initializer_list<int> colunas) {
        for (int l = 1; l <= linhas; ++l)
            for (int c : colunas)
                celulas.append({g, c, l});
    };
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        // The THD family has six rows in a single block of columns and neither a second half nor a
        // summary, hence the early continue.
        if (v.familia == FamiliaVista::THD) {
            bloco(j->*v.valor, 6, {1, 2, 3});
            bloco(j->*v.horario, 6, {1, 2});
            continue;
        }
        // Twenty rows with two blocks side by side cover 40 harmonics: columns 1 to 3 and 5 to 7,
        // with names in column 4. The time grids have two columns per block, with names in column
        // 3.
        bloco(j->*v.valor, 20, {1, 2, 3, 5, 6, 7});
        // Views may lack these grids; a null member pointer must not be applied to the window.
        if (v.horario)
            bloco(j->*v.horario, 20, {1, 2, 4, 5});
        if (v.resumo)
            bloco(j->*v.resumo, 4, {1, 2, 3});
        if (v.horarioResumo)
            bloco(j->*v.horarioResumo, 4, {1, 2});
    }
    return celulas;
}

TEST_F(JanelaAgrupAgreg, ReiniciarTHDeHarmonicos) {
    const QList<Celula> medidas = CelulasMedidas(j_);
    // Titles where the clearing must not write.
    QList<Celula> titulos;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
        for (auto g : {v.valor, v.horario, v.resumo, v.horarioResumo})
            if (g) {
                TStringGrid* grade = j_->*g;
                // Row 0 is taken whole and column 0 from row 1 on, so the corner cell is listed
                // once.
                for (int c = 0; c < grade->ColCount(); ++c)
                    titulos.append({grade, c, 0});
                for (int l = 1; l < grade->RowCount(); ++l) {
                    titulos.append({grade, 0, l});
                    // Grids with two blocks have a second name column in the middle: 4 in the
                    // eight-column value grids, 3 in the six-column time grids.
                    if (grade->ColCount() == 8)
                        titulos.append({grade, 4, l});
                    if (grade->ColCount() == 6)
                        titulos.append({grade, 3, l});
                }
            }
    const auto preencher = [&] {
        for (const Celula& c : titulos)
            c.grade->SetCells(c.col, c.linha, QStringLiteral("título"));
        for (const Celula& c : medidas)
            c.grade->SetCells(c.col, c.linha, QStringLiteral("1,25 %"));
        for (QLineEdit* e : {j_->EditAgreg10mU1, j_->EditAgreg10mU2, j_->EditAgreg10mU3})
            e->setText(QStringLiteral("12:00:00"));
        // The power quality has a clearing of its own. These two cells must still hold their texts
        // after this one.
        j_->StringGridQEnergia->SetCells(1, 1, QStringLiteral("0,950"));
        j_->StringGridQEnergiaHorario->SetCells(1, 1, QStringLiteral("01/02  03:04:05"));
    };
    const auto conferir = [&] {
        for (const Celula& c : medidas)
            EXPECT_EQ(c.grade->Cells(c.col, c.linha), QString())
                << c.grade->objectName().toStdString() << " " << c.col << "," << c.linha;
        for (const Celula& c : titulos)
            EXPECT_EQ(c.grade->Cells(c.col, c.linha), QStringLiteral("título"))
                << c.grade->objectName().toStdString() << " " << c.col << "," << c.linha;
        for (QLineEdit* e : {j_->EditAgreg10mU1, j_->EditAgreg10mU2, j_->EditAgreg10mU3})
            EXPECT_EQ(e->text(), QString());
        EXPECT_EQ(j_->StringGridQEnergia->Cells(1, 1), QStringLiteral("0,950"));
        EXPECT_EQ(j_->StringGridQEnergiaHorario->Cells(1, 1), QStringLiteral("01/02  03:04:05"));
        // The wait cursor and the status text shown during the work must be gone again, also when
        // a second clearing has followed the first.
        EXPECT_EQ(j_->PainelStatusBar2(0), QString());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        EXPECT_EQ(ReiniciarAgrupAgreg, 1);
    };

    preencher();
    QString painelDurante;
    bool cursorDurante = false;
    // The timer can fire only when events are processed, and until the click returns that happens
    // inside the clearing alone. What it notes is therefore the state halfway through the work.
    QTimer::singleShot(0, j_, [&] {
        painelDurante = j_->PainelStatusBar2(0);
        cursorDurante = dialogos_.CursorEsperaLigado();
    });
    j_->mnuReiniciar_THDeHarmonicos->trigger();
    EXPECT_EQ(painelDurante, QStringLiteral("Apagando as telas de medição"));
    EXPECT_TRUE(cursorDurante);
    EXPECT_EQ(limpezas_, 1);
    conferir();

    // A second clearing asked for while the first pumps events runs after it, not inside it.
    preencher();
    limpezas_ = 0;
    ReiniciarAgrupAgreg = 0;
    bool pedido = false;
    bool voltouSemLimpar = false;
    QTimer vigia;
    // With interval 0 the watcher runs each time the clearing lets events through, and can catch
    // the moment just after the first grid.
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // Once the first grid is done, a new value arrives and a clearing is asked for.
        if (pedido || !j_->StringGridTHD->Cells(1, 1).isEmpty())
            return;
        pedido = true;
        // This value arrives in a cell the first clearing has already passed. Only a complete
        // second one removes it, and the final check demands that it is gone.
        j_->StringGridTHD->SetCells(1, 1, QStringLiteral("9,99 %"));
        j_->mnuReiniciar_THDeHarmonicosClick();
        // The cell of a later grid is still filled when the inner click returns: the request was
        // only noted, and the running clearing went on.
        voltouSemLimpar = j_->StringGridFase3U_Agreg2h->Cells(3, 4) == QStringLiteral("1,25 %");
        vigia.stop();
    });
    vigia.start();
    j_->mnuReiniciar_THDeHarmonicosClick();
    EXPECT_TRUE(pedido);
    EXPECT_TRUE(voltouSemLimpar);
    // Two full clearings, each with its own signal: the request made meanwhile is neither dropped
    // nor merged into the first.
    EXPECT_EQ(limpezas_, 2);
    conferir();
}

TEST_F(JanelaAgrupAgreg, SelecaoDeRegistros) {
    // At start every box and "Marcar Todos" are ticked.
    EXPECT_EQ(Marcadas().size(), 17);
    EXPECT_TRUE(s_->CheckBoxMarcarTodos->isChecked());
    EXPECT_EQ(s_->Tag, 0);

    // One box: one clearing; "Marcar Todos" stays.
    s_->CheckBoxFase2U->setChecked(false);
    EXPECT_EQ(limpezas_, 1);
    EXPECT_TRUE(s_->CheckBoxMarcarTodos->isChecked());
    // "Marcar Todos": every box follows, one clearing.
    limpezas_ = 0;
    // The box was still ticked, so the click unticks it and takes the others with it. They change
    // together and count as one clearing, not one each.
    s_->CheckBoxMarcarTodos->click();
    EXPECT_TRUE(Marcadas().isEmpty());
    EXPECT_EQ(limpezas_, 1);
    EXPECT_EQ(s_->Tag, 0);

    // Ticking the last clear box ticks "Marcar Todos": a second clearing.
    const QList<QCheckBox*> caixas = Caixas();
    for (int i = 0; i < caixas.size() - 1; ++i)
        caixas[i]->setChecked(true);
    EXPECT_FALSE(s_->CheckBoxMarcarTodos->isChecked());
    limpezas_ = 0;
    caixas.last()->click();
    EXPECT_TRUE(s_->CheckBoxMarcarTodos->isChecked());
    EXPECT_EQ(limpezas_, 2);

    // OK alone clears nothing and changes nothing.
    limpezas_ = 0;
    // The dialog blocks the menu click, so what happens inside it is handed over beforehand: press
    // OK and pass on the result.
    dialogos_.EsperarModal([](QDialog* d) {
        static_cast<TFormSelReg_THDHarmonicos*>(d)->BitBtnOK->click();
        return d->result();
    });
    j_->mnuSelecionarRegistros_THDeHarmonicos_THDeHarmonicos->trigger();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().last().texto, QStringLiteral("FormSelReg_THDHarmonicos"));
    EXPECT_EQ(limpezas_, 0);
    EXPECT_EQ(Marcadas().size(), 17);

    // Sub-models without some records.
    const struct {
        int versao;
        QStringList marcadas;
    } casos[] = {
        {50, {"CheckBoxTHDs", "CheckBoxTHDAgrupamento", "CheckBoxFase1U", "CheckBoxFase2U", "CheckBoxFase3U",
              "CheckBoxAgreg10minFase1U", "CheckBoxAgreg10minFase2U", "CheckBoxAgreg10minFase3U"}},
        {51, {"CheckBoxTHDs", "CheckBoxTHDAgrupamento", "CheckBoxFase1U", "CheckBoxFase2U", "CheckBoxFase3U",
              "CheckBoxFase1I", "CheckBoxFase2I", "CheckBoxFase3I", "CheckBoxAgreg10minFase1U",
              "CheckBoxAgreg10minFase2U", "CheckBoxAgreg10minFase3U"}},
    };
    teste::Atual()->Modelo = 161;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.versao);
        teste::Atual()->Versao = k.versao;
        // The box is cleared first because setting a check mark that is already there raises no
        // signal. The counter is reset afterwards, so this clearing is not counted.
        s_->CheckBoxMarcarTodos->setChecked(false);
        ASSERT_TRUE(Marcadas().isEmpty());
        limpezas_ = 0;
        s_->CheckBoxMarcarTodos->setChecked(true);
        EXPECT_EQ(Marcadas(), k.marcadas);
        EXPECT_EQ(limpezas_, 1);
        // A box the sub-model lacks does not stay ticked.
        s_->CheckBoxAgreg2hFase1U->setChecked(true);
        EXPECT_FALSE(s_->CheckBoxAgreg2hFase1U->isChecked());
    }
}

TEST_F(JanelaAgrupAgreg, SelecaoPadraoDoModelo176) {
    teste::Atual()->Modelo = 176;
    teste::Atual()->Versao = 0;
    // The default selection is made by the timer of the reading window, not by the dialog, so the
    // test starts it and waits until it has stopped.
    FormPomekLer->Timer1->start();
    teste::EsperarAte([] { return !FormPomekLer->Timer1->isActive(); });
    EXPECT_EQ(Marcadas(), (QStringList{"CheckBoxTHDs", "CheckBoxTHDAgrupamento", "CheckBoxFase1U", "CheckBoxFase2U",
                                       "CheckBoxFase3U", "CheckBoxFase1I", "CheckBoxFase2I", "CheckBoxFase3I"}));
    EXPECT_FALSE(s_->CheckBoxMarcarTodos->isChecked());
    // One clearing for "Marcar Todos" and one for each of the eight boxes ticked.
    EXPECT_EQ(limpezas_, 9);
}

} // namespace
