#include "app/Inicio.h"
#include "app/Instancias.h"
#include "core/Selecao.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "app/Main.h"
#include "closing/E_S.h"
#include "closing/HorosazonalDownload.h"
#include "closing/LerDispHorosazonal.h"
#include "closing/PresetContador.h"
#include "closing/ProgEventos.h"
#include "closing/TipoEDP.h"
#include "core/AlteraSenha.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/Emulador.h"
#include "core/Password.h"
#include "core/SelecioneDisp.h"
#include "core/SistemaCriptografia.h"
#include "core/Sobre.h"
#include "devices/Adicionar.h"
#include "devices/Alarmes.h"
#include "devices/Alert.h"
#include "devices/Altera.h"
#include "devices/Alterarip.h"
#include "devices/BuscaDisp.h"
#include "devices/DescobrirNSerie.h"
#include "devices/LerEnergia.h"
#include "devices/ProgIP_Mask_Gw.h"
#include "devices/ProgIPviaMAC.h"
#include "devices/Serial.h"
#include "devices/TestarTodos.h"
#include "devices/Zerar.h"
#include "devices/Zerardc.h"
#include "devices/Zerartodos.h"
#include "devices/Zerartodosp1p2.h"
#include "devices/Zerarump1p2.h"
#include "events/ConfigEventos.h"
#include "events/Le_Eventos.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "massmemory/EnterFileName.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/Memoria.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minimosmaximostrp.h"
#include "minmax/Minmaxharmonicas.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/DravikSocNovosCMDs.h"
#include "motor/LeituraLog.h"
#include "motor/dravik.h"
#include "percentiles/ConfigPercentil.h"
#include "percentiles/Configflicker.h"
#include "percentiles/FormFundoescala.h"
#include "percentiles/Formflicker.h"
#include "percentiles/Percentil.h"
#include "percentiles/Percentilnovosmodelos.h"
#include "prodist/ConfigProdist.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficoTRP.h"
#include "prodist/LeituraProdist.h"
#include "prodist/RelatorioProdist.h"
#include "programming/alteraNG.h"
#include "programming/alteraOld.h"
#include "reading/Delta.h"
#include "reading/Periodo.h"
#include "reading/PomekLer.h"
#include "reading/Solar.h"
#include "registerviews/Formtelacustomizada1.h"
#include "registerviews/Int16Coravel.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"
#include "reports/imprime.h"
#include "supervision/ProSupervisao.h"
#include "supervision/Supervisao_alarmes.h"
#include "tariffs/ConfigPeriodo.h"
#include "tariffs/LeituraMultiTarifacao.h"
#include "tariffs/MultiTarifacao.h"
#include "tariffs/Parametros.h"

#include "support/AmbienteTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Instancia = std::pair<QString, std::function<QObject*()>>;
#define INSTANCIA(x) Instancia(QStringLiteral(#x), [] { return static_cast<QObject*>(x); })

// The program-wide instances in the order start-up must create them.
std::vector<Instancia> OrdemEsperada() {
    return {
        INSTANCIA(FormMain),
        INSTANCIA(FormAlteraSenha),
        INSTANCIA(FormClock),
        INSTANCIA(FormDescobrirNSerie),
        INSTANCIA(FormImprime),
        INSTANCIA(FormLerMM),
        INSTANCIA(FormLerEnergia),
        INSTANCIA(FormAdicionar),
        INSTANCIA(FormAlterar),
        INSTANCIA(FormPomekLer),
        INSTANCIA(FormPassword),
        INSTANCIA(FormZerarTodos),
        INSTANCIA(FormSelecioneDisp),
        INSTANCIA(FormTestarTodos),
        INSTANCIA(FormSobre),
        INSTANCIA(FormZerarUm),
        INSTANCIA(FormE_S),
        INSTANCIA(FormAlarmes),
        INSTANCIA(FormParametros),
        INSTANCIA(FormDelta),
        INSTANCIA(FormMemoria),
        INSTANCIA(FormDravik),
        INSTANCIA(FormEmulador),
        INSTANCIA(FormPeriodo),
        INSTANCIA(FormConfPeriodo),
        INSTANCIA(FormZerarumP1P2),
        INSTANCIA(FormZerarTodosP1P2),
        INSTANCIA(FormTelaCustom),
        INSTANCIA(FormLeituraLog),
        INSTANCIA(FormDravikSocContadorErro),
        INSTANCIA(FormInt16),
        INSTANCIA(FormUint16),
        INSTANCIA(FormMinMax),
        INSTANCIA(FormInt16Coravel),
        INSTANCIA(FormDravikSocNovos_CMD),
        INSTANCIA(FormProg_Supervisao),
        INSTANCIA(FormSPV_Alarmes),
        INSTANCIA(FormLerDispHorosazonal),
        INSTANCIA(FormHorosazonalDownload),
        INSTANCIA(FormTipoEDP),
        INSTANCIA(FormPresetContador),
        INSTANCIA(FormProgEventos),
        INSTANCIA(DataModule1),
        INSTANCIA(FormBuscaDisp),
        INSTANCIA(FormProgIP_Mask_Gw),
        INSTANCIA(FormProgIPviaMAC),
        INSTANCIA(FormAgrupAgreg),
        INSTANCIA(FormSelReg_THDHarmonicos),
        INSTANCIA(FormConfigEventos),
        INSTANCIA(FormLeEventos),
        INSTANCIA(FormMinMax_NG),
        INSTANCIA(FormMinMax_Harm),
        INSTANCIA(FormLeituraProdist),
        INSTANCIA(FormConfigProdist),
        INSTANCIA(FormGraficoHistograma),
        INSTANCIA(FormGraficoTRP),
        INSTANCIA(FormRelatorioProdist),
        INSTANCIA(FormFundoDeEscala),
        INSTANCIA(Form_Flicker),
        INSTANCIA(FormPercentil),
        INSTANCIA(FormConfigPercentil),
        INSTANCIA(FormConfigFlicker),
        INSTANCIA(FormAlteraOld),
        INSTANCIA(FormMinimosMaximosTRP),
        INSTANCIA(FormSolar),
        INSTANCIA(FormSistemaCriptografia),
        INSTANCIA(FormMemoriaMassaParticionada),
        INSTANCIA(FormLerMemoriaParticionada),
        INSTANCIA(FormEnterFileName),
        INSTANCIA(Form_Ler_MM),
        INSTANCIA(FormAlterarNG),
        INSTANCIA(FormAlterarIP),
        INSTANCIA(FormPercentilNovosModelos),
        INSTANCIA(FormLeituraConcessionaria),
        INSTANCIA(FormSerial),
        INSTANCIA(FormAlert),
        INSTANCIA(FormZerarDC),
        INSTANCIA(FormMultiTarifacao),
        INSTANCIA(FormLeituraMultiTarifacao),
    };
}

class Instancias : public teste::TesteAmbiente {
protected:
    void TearDown() override {
        DestruirInstancias();
        teste::TesteAmbiente::TearDown();
    }
};

TEST_F(Instancias, CriadasUmaVezNaOrdemEDestruidasNaOrdemInversa) {
    const auto esperadas = OrdemEsperada();
    ASSERT_EQ(esperadas.size(), 79u);
    for (const auto& [nome, ponteiro] : esperadas)
        ASSERT_EQ(ponteiro(), nullptr) << nome.toStdString();

    CriarInstancias();
    const auto& criadas = InstanciasNaOrdemDeCriacao();
    ASSERT_EQ(criadas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        const auto& [nome, ponteiro] = esperadas[i];
        SCOPED_TRACE(nome.toStdString());
        ASSERT_NE(ponteiro(), nullptr);
        EXPECT_EQ(criadas[i], ponteiro()) << "criada fora de ordem na posição " << i + 1;
        EXPECT_EQ(ponteiro()->objectName(), nome);
    }
    EXPECT_EQ(criadas[42], static_cast<QObject*>(DataModule1));

    // A second call keeps the existing instances.
    const std::vector<QObject*> antes = criadas;
    CriarInstancias();
    EXPECT_EQ(InstanciasNaOrdemDeCriacao(), antes);
    EXPECT_EQ(static_cast<QObject*>(FormMain), antes.front());

    std::vector<QObject*> destruidas;
    for (QObject* o : antes)
        QObject::connect(o, &QObject::destroyed, [&destruidas](QObject* d) { destruidas.push_back(d); });
    DestruirInstancias();
    for (const auto& [nome, ponteiro] : esperadas)
        EXPECT_EQ(ponteiro(), nullptr) << nome.toStdString();
    EXPECT_TRUE(InstanciasNaOrdemDeCriacao().empty());
    EXPECT_EQ(destruidas, std::vector<QObject*>(antes.rbegin(), antes.rend()));

    // Start-up can run again after the end (each test executable does).
    CriarInstancias();
    EXPECT_EQ(InstanciasNaOrdemDeCriacao().size(), esperadas.size());
    EXPECT_NE(FormPomekLer, nullptr);
}

TEST_F(Instancias, ControlesDaJanelaDeLeituraNoEstadoInicial) {
    CriarInstancias();
    ASSERT_NE(FormPomekLer, nullptr);
    struct Caso {
        const char* nome;
        QWidget* controle;
        bool oculto;
    };
    const Caso casos[] = {
        {"SpeedButtonSupervisao", FormPomekLer->SpeedButtonSupervisao, false},
        {"SpeedButtonAgregAgrup", FormPomekLer->SpeedButtonAgregAgrup, false},
        {"SpeedButtonDelta", FormPomekLer->SpeedButtonDelta, false},
        {"SpeedButtonSolar", FormPomekLer->SpeedButtonSolar, true},
        {"LabelPartidas", FormPomekLer->LabelPartidas, true},
        {"EditPartidas", FormPomekLer->EditPartidas, true},
        {"LabelKE", FormPomekLer->LabelKE, false},
        {"EditKE", FormPomekLer->EditKE, false},
        {"BitBtnAlarmes", FormPomekLer->BitBtnAlarmes, false},
        {"LabelAl2", FormPomekLer->LabelAl2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(c.controle, nullptr);
        EXPECT_EQ(FormPomekLer->findChild<QWidget*>(QLatin1String(c.nome)), c.controle);
        EXPECT_EQ(c.controle->isHidden(), c.oculto);
        EXPECT_TRUE(c.controle->isEnabled());
    }
    EXPECT_EQ(FormPomekLer->SpeedButtonDelta->text(), QStringLiteral("&DELTA"));
    EXPECT_EQ(FormPomekLer->SpeedButtonSupervisao->text(), QStringLiteral("&Supervisão"));
}

TEST_F(Instancias, TiposDasEntradasDigitaisCabemEmUmByte) {
    CriarInstancias();
    ASSERT_NE(FormTipoEDP, nullptr);
    const std::pair<const char*, QSpinBox*> spins[] = {
        {"CSpinEditEDP1", FormTipoEDP->CSpinEditEDP1},
        {"CSpinEditEDP2", FormTipoEDP->CSpinEditEDP2},
        {"CSpinEditEDP3", FormTipoEDP->CSpinEditEDP3},
    };
    for (const auto& [nome, spin] : spins) {
        SCOPED_TRACE(nome);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(FormTipoEDP->findChild<QSpinBox*>(QLatin1String(nome)), spin);
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 255);
        spin->setValue(300);
        EXPECT_EQ(spin->value(), 255);
    }
}

} // namespace

TEST_F(Instancias, FecharALeituraSemBotaoVoltaAJanelaPrincipal) {
    CriarInstancias();
    FormMain->hide();
    EstadoLeitura = kLeituraIniciando;
    FormPomekLer->show();
    FormPomekLer->reject();
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(FormMain->isVisible());
    // A navigation code set by the window's own buttons is kept.
    EstadoLeitura = kLeituraProximo;
    FormPomekLer->show();
    FormPomekLer->reject();
    EXPECT_EQ(EstadoLeitura, kLeituraProximo);
}
