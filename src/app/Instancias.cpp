/*
 * Brings the program's windows and its data module into being and takes them down again through
 * the platform's instance registry. Armar hands a window to that registry without building it, and
 * Construir forces the build by converting the instance to its pointer. CriarJanelasDoPrograma
 * uses both in one fixed sequence, with the main window first; DestruirJanelasDoPrograma and
 * InstanciasNaOrdemDeCriacao pass on to the same registry, which keeps what was built and in which
 * order.
 */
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
#include "platform/Instancia.h"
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

// `depois` is work to be done on the window once it exists; left out, it is an empty function and
// the window needs nothing beyond its own construction.
template <class T>
void Armar(plataforma::Instancia<T>& instancia, std::function<void()> depois = {}) {
    plataforma::ArmarInstancia(instancia, std::move(depois));
}

template <class T>
void Construir(plataforma::Instancia<T>& instancia) {
    // Reading the instance as a T* is what builds it, so the cast is made for that effect and its
    // result is thrown away. For the same reason a plain use of an instance among the arming calls
    // would build it too early.
    static_cast<void>(static_cast<T*>(instancia));
}

} // namespace

void CriarJanelasDoPrograma() {
    // Asks whether the window is armed rather than reading the pointer, which would count as a
    // use. Without this return a second call would arm the windows again and replace DataModule1
    // with a new object, losing the first.
    if (FormMain.Armada())
        return;
    // Every window is armed in the program's order and built the first time it is used; only
    // the main window, shown at once, and the register are built here.
    Armar(FormMain);
    // As when every window was built at start-up, the main window's construction sees none
    // of the others.
    Construir(FormMain);
    Armar(FormAlteraSenha);
    Armar(FormClock);
    Armar(FormDescobrirNSerie);
    Armar(FormImprime);
    Armar(FormLerMM);
    Armar(FormLerEnergia);
    Armar(FormAdicionar);
    Armar(FormAlterar);
    // The printing and saving links need the reading window itself. Calling them directly here
    // would use FormPomekLer and so build it at start-up; inside the function they wait until the
    // window is built.
    Armar(FormPomekLer, [] {
        LigarImpressaoLeitura(FormPomekLer);
        LigarSalvamentoLeitura(FormPomekLer);
    });
    Armar(FormPassword);
    Armar(FormZerarTodos);
    Armar(FormSelecioneDisp);
    Armar(FormTestarTodos);
    Armar(FormSobre);
    Armar(FormZerarUm);
    Armar(FormE_S);
    Armar(FormAlarmes);
    Armar(FormParametros);
    Armar(FormDelta);
    Armar(FormMemoria);
    Armar(FormDravik);
    Armar(FormEmulador);
    Armar(FormPeriodo);
    Armar(FormConfPeriodo);
    Armar(FormZerarumP1P2);
    Armar(FormZerarTodosP1P2);
    Armar(FormTelaCustom);
    Armar(FormLeituraLog);
    Armar(FormDravikSocContadorErro);
    Armar(FormInt16);
    Armar(FormUint16);
    Armar(FormMinMax);
    Armar(FormInt16Coravel);
    Armar(FormDravikSocNovos_CMD);
    Armar(FormProg_Supervisao);
    Armar(FormSPV_Alarmes);
    Armar(FormLerDispHorosazonal);
    Armar(FormHorosazonalDownload);
    Armar(FormTipoEDP);
    Armar(FormPresetContador);
    Armar(FormProgEventos);
    // The data module is no window: it opens the register at its place in the order.
    DataModule1 = new TDataModule1();
    // The data module is a plain pointer, not an armed instance, so its destruction is registered
    // by hand. The function also puts the pointer back to null, so that code testing it afterwards
    // does not meet a deleted object and a later start can create it anew.
    plataforma::RegistrarInstancia(DataModule1, [] {
        delete DataModule1;
        DataModule1 = nullptr;
    });
    Armar(FormBuscaDisp);
    Armar(FormProgIP_Mask_Gw);
    Armar(FormProgIPviaMAC);
    Armar(FormAgrupAgreg);
    Armar(FormSelReg_THDHarmonicos);
    Armar(FormConfigEventos);
    Armar(FormLeEventos);
    Armar(FormMinMax_NG);
    Armar(FormMinMax_Harm);
    Armar(FormLeituraProdist);
    Armar(FormConfigProdist);
    Armar(FormGraficoHistograma);
    Armar(FormGraficoTRP);
    Armar(FormRelatorioProdist);
    Armar(FormFundoDeEscala);
    Armar(Form_Flicker);
    Armar(FormPercentil);
    Armar(FormConfigPercentil);
    Armar(FormConfigFlicker);
    // The caption is likewise left to a function, for the reason given at FormPomekLer: passing
    // the window to MostrarVersao here would create it.
    Armar(FormAlteraOld, [] { MostrarVersao(FormAlteraOld, QStringLiteral("- Alterar")); });
    Armar(FormMinimosMaximosTRP);
    Armar(FormSolar);
    Armar(FormSistemaCriptografia);
    Armar(FormMemoriaMassaParticionada);
    Armar(FormLerMemoriaParticionada);
    Armar(FormEnterFileName);
    Armar(Form_Ler_MM);
    Armar(FormAlterarNG);
    Armar(FormAlterarIP);
    Armar(FormPercentilNovosModelos);
    Armar(FormLeituraConcessionaria);
    Armar(FormSerial);
    Armar(FormAlert);
    Armar(FormZerarDC);
    Armar(FormMultiTarifacao);
    Armar(FormLeituraMultiTarifacao);
}

void DestruirJanelasDoPrograma() {
    plataforma::DestruirInstanciasRegistradas();
}

const std::vector<QObject*>& InstanciasNaOrdemDeCriacao() {
    return plataforma::InstanciasRegistradas();
}
