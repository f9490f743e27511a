#include "app/Instancias.h"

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
#include "reports/RelatorioLeitura.h"
#include "reports/imprime.h"
#include "supervision/ProSupervisao.h"
#include "supervision/Supervisao_alarmes.h"
#include "tariffs/ConfigPeriodo.h"
#include "tariffs/LeituraMultiTarifacao.h"
#include "tariffs/MultiTarifacao.h"
#include "tariffs/Parametros.h"

#include <functional>

namespace {

std::vector<QObject*> criadas;
std::vector<std::function<void()>> destruidores;

template <class T>
void Criar(T*& instancia) {
    instancia = new T();
    criadas.push_back(instancia);
    destruidores.push_back([&instancia] {
        delete instancia;
        instancia = nullptr;
    });
}

} // namespace

void CriarJanelasDoPrograma() {
    if (!criadas.empty())
        return;
    Criar(FormMain);
    Criar(FormAlteraSenha);
    Criar(FormClock);
    Criar(FormDescobrirNSerie);
    Criar(FormImprime);
    Criar(FormLerMM);
    Criar(FormLerEnergia);
    Criar(FormAdicionar);
    Criar(FormAlterar);
    Criar(FormPomekLer);
    LigarImpressaoLeitura(FormPomekLer);
    LigarSalvamentoLeitura(FormPomekLer);
    Criar(FormPassword);
    Criar(FormZerarTodos);
    Criar(FormSelecioneDisp);
    Criar(FormTestarTodos);
    Criar(FormSobre);
    Criar(FormZerarUm);
    Criar(FormE_S);
    Criar(FormAlarmes);
    Criar(FormParametros);
    Criar(FormDelta);
    Criar(FormMemoria);
    Criar(FormDravik);
    Criar(FormEmulador);
    Criar(FormPeriodo);
    Criar(FormConfPeriodo);
    Criar(FormZerarumP1P2);
    Criar(FormZerarTodosP1P2);
    Criar(FormTelaCustom);
    Criar(FormLeituraLog);
    Criar(FormDravikSocContadorErro);
    Criar(FormInt16);
    Criar(FormUint16);
    Criar(FormMinMax);
    Criar(FormInt16Coravel);
    Criar(FormDravikSocNovos_CMD);
    Criar(FormProg_Supervisao);
    Criar(FormSPV_Alarmes);
    Criar(FormLerDispHorosazonal);
    Criar(FormHorosazonalDownload);
    Criar(FormTipoEDP);
    Criar(FormPresetContador);
    Criar(FormProgEventos);
    Criar(DataModule1);
    Criar(FormBuscaDisp);
    Criar(FormProgIP_Mask_Gw);
    Criar(FormProgIPviaMAC);
    Criar(FormAgrupAgreg);
    Criar(FormSelReg_THDHarmonicos);
    Criar(FormConfigEventos);
    Criar(FormLeEventos);
    Criar(FormMinMax_NG);
    Criar(FormMinMax_Harm);
    Criar(FormLeituraProdist);
    Criar(FormConfigProdist);
    Criar(FormGraficoHistograma);
    Criar(FormGraficoTRP);
    Criar(FormRelatorioProdist);
    Criar(FormFundoDeEscala);
    Criar(Form_Flicker);
    Criar(FormPercentil);
    Criar(FormConfigPercentil);
    Criar(FormConfigFlicker);
    Criar(FormAlteraOld);
    MostrarVersao(FormAlteraOld, QStringLiteral("- Alterar"));
    Criar(FormMinimosMaximosTRP);
    Criar(FormSolar);
    Criar(FormSistemaCriptografia);
    Criar(FormMemoriaMassaParticionada);
    Criar(FormLerMemoriaParticionada);
    Criar(FormEnterFileName);
    Criar(Form_Ler_MM);
    Criar(FormAlterarNG);
    Criar(FormAlterarIP);
    Criar(FormPercentilNovosModelos);
    Criar(FormLeituraConcessionaria);
    Criar(FormSerial);
    Criar(FormAlert);
    Criar(FormZerarDC);
    Criar(FormMultiTarifacao);
    Criar(FormLeituraMultiTarifacao);
}

void DestruirJanelasDoPrograma() {
    while (!destruidores.empty()) {
        const auto destruir = std::move(destruidores.back());
        destruidores.pop_back();
        criadas.pop_back();
        destruir();
    }
}

const std::vector<QObject*>& InstanciasNaOrdemDeCriacao() {
    return criadas;
}
