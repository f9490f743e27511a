/*
 * Refreshes the main window's parameter group for the current device from device reads,
 * current-device values and the register row. Control state travels as a snapshot: LerItens copies
 * the controls into an ItensPrincipal, CalcularItens or CalcularItensFinais works out the changes,
 * and Aplicar writes them back. MostrarParametros does this once with the status flags and again
 * when the recording mode and tag are known. The steps in between depend on the first pass,
 * because several readers skip their work when a control is hidden. LerRelacoesTransformacao is
 * one of those steps and can also be called by itself to refresh the ratios.
 */
#include "app/MainParametros.h"

#include "devices/Zerar.h"

#include "app/CamposCanaisMM.h"
#include "app/Main.h"
#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/RegrasJanelaPrincipal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "devices/Serial.h"
#include "deviceview/ConfiguracaoMM.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/LeiturasVisao.h"
#include "deviceview/NomesCanais.h"
#include "deviceview/Relacoes.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "programming/alteraOld.h"
#include "reading/PomekLer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Channel labels follow each other from entry 51, so slot 7 is entry 58. The static_cast checks
// nothing: the entry must really hold a QLabel.
QLabel* RotuloCanal(int slot) { return static_cast<QLabel*>(CamposCanaisMM[51 + slot]); }

// Formats with one decimal in the default locale. Group separators are left out so that a value
// such as 1234.5 carries no thousands mark when the text reaches DecimalParaPonto.
QString Versao(double valor) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return DecimalParaPonto(local.toString(valor, 'f', 1));
}

// The register's current row; a blank one (all zero) when the register is closed or empty.
cadastro::LinhaMedidor Linha() {
    // The tests run from left to right, so Active and IsEmpty are asked only of an existing table
    // and LerLinha runs only when there is a row.
    plataforma::TTabela* t = DataModule1 ? DataModule1->Tablemedidor : nullptr;
    return t && t->Active() && !t->IsEmpty() ? cadastro::LerLinha(t) : cadastro::LinhaMedidor{};
}

void ProcessarMensagens() { plataforma::ProcessarEventos(); }

// LerRecursos copies the device flags into the rules' input without a length check of its own, so
// differing counts must stop the build here.
static_assert(kRecursosRegras == kQuantidadeRecursos);

// Each item the view's rules decide and the control it stands for (null when its window does
// not exist).
struct Ligacao {
    // Points into the ItensPrincipal given to Ligacoes and is valid only while that object lives.
    EstadoItem* item;
    // Held as QObject because the table mixes menu actions and widgets; LerItens and Aplicar find
    // out which one it is with qobject_cast.
    QObject* controle;
};

// The table is built anew on each call, so it reflects the windows that exist at that moment. Both
// LerItens and Aplicar walk it, so an item without a row here is neither read nor set through the
// table. `m` must not be null.
std::vector<Ligacao> Ligacoes(ItensPrincipal& i, TFormMain* m) {
    // When one of these three windows does not exist, its rows carry a null control. qobject_cast
    // gives null for null, so such rows are passed over.
    TFormPomekLer* p = FormPomekLer;
    TFormZerarUm* z = FormZerarUm;
    TFormAlteraOld* a = FormAlteraOld;
    return {
        {&i.ConfigTarifacao, m->ConfigTarifacao},
        {&i.ConfigTarifacao1, m->ConfigTarifacao1},
        {&i.BarraTarifacao, m->BarraTarifacao},
        {&i.EnergiaseDemandasPerodo1, m->EnergiaseDemandasPerodo1},
        {&i.Fechamento1, m->Fechamento1},
        {&i.MenuMinimoseMaximos, m->MenuMinimoseMaximos},
        {&i.Horimetro, m->Horimetro},
        {&i.Partidas, m->Partidas},
        {&i.HorosazonalDownload, m->HorosazonalDownload},
        {&i.BarraHoroDown, m->BarraHoroDown},
        {&i.ListaDispHorosazonalDownload, m->ListaDispHorosazonalDownload},
        {&i.MainMenuProgTipoEDP, m->MainMenuProgTipoEDP},
        {&i.BarraTipoEDP, m->BarraTipoEDP},
        {&i.PopMenuProgTipoEDP, m->PopMenuProgTipoEDP},
        {&i.PopMenuPresetdasentradasdigitais, m->PopMenuPresetdasentradasdigitais},
        {&i.MainMenuPresetdasentradasdigitais, m->MainMenuPresetdasentradasdigitais},
        {&i.BarraPresetEDP, m->BarraPresetEDP},
        {&i.PopMenuProgEventos, m->PopMenuProgEventos},
        {&i.MainMenuProgEventos, m->MainMenuProgEventos},
        {&i.BarraProgEventos, m->BarraProgEventos},
        {&i.telacustomizada1, m->telacustomizada1},
        {&i.Telacustomizada2, m->Telacustomizada2},
        {&i.BarraTelaCustom, m->BarraTelaCustom},
        {&i.InputRegisterInt16, m->InputRegisterInt16},
        {&i.BarraInt16, m->BarraInt16},
        {&i.InputRegisterUint16, m->InputRegisterUint16},
        {&i.BarraUint16, m->BarraUint16},
        {&i.FormatoINT16, m->FormatoINT16},
        {&i.FormatoUINT16, m->FormatoUINT16},
        {&i.Int16Coravel1, m->Int16Coravel1},
        {&i.FormatoInt16Coravel, m->FormatoInt16Coravel},
        {&i.BarraInt16Coravel, m->BarraInt16Coravel},
        {&i.DravikSocNovosComandos1, m->DravikSocNovosComandos1},
        {&i.BarraDravikSocNovosComandos1, m->BarraDravikSocNovosComandos1},
        {&i.ProgSupervisao, m->ProgSupervisao},
        {&i.MenuListaProgSupervisao, m->MenuListaProgSupervisao},
        {&i.BarraProgSupervisao, m->BarraProgSupervisao},
        {&i.MenuAdicionaDisp, m->MenuAdicionaDisp},
        {&i.MenuProgIP, m->MenuProgIP},
        {&i.MenuProgIPviaMAC, m->MenuProgIPviaMAC},
        {&i.ConfiguraodeIP1, m->ConfiguraodeIP1},
        {&i.MenuDispAlarmes, m->MenuDispAlarmes},
        {&i.MenuEmulador, m->MenuEmulador},
        {&i.BarraEmulador, m->BarraEmulador},
        {&i.MenuLog, m->MenuLog},
        {&i.MenuEnergias, m->MenuEnergias},
        {&i.MenuDemandas, m->MenuDemandas},
        {&i.MenuMaxDem, m->MenuMaxDem},
        {&i.MenuMaxUI, m->MenuMaxUI},
        {&i.MenuSincronizar, m->MenuSincronizar},
        {&i.menuCoilLinkCheck, m->menuCoilLinkCheck},
        {&i.menuForcaEnvioNuvem, m->menuForcaEnvioNuvem},
        {&i.MenuMM, m->MenuMM},
        {&i.MenuMMConfigurar, m->MenuMMConfigurar},
        {&i.MenuMemoZerar, m->MenuMemoZerar},
        {&i.qualidadedeenergia, m->qualidadedeenergia},
        {&i.MenuEventos, m->MenuEventos},
        {&i.MenuMemo, m->MenuMemo},
        {&i.MenuMemoLer, m->MenuMemoLer},
        {&i.MenuMemoConfig, m->MenuMemoConfig},
        {&i.mmAgreg, m->mmAgreg},
        {&i.MnimoseMximos1, m->MnimoseMximos1},
        {&i.ArquivosConcessionaria, m->ArquivosConcessionaria},
        {&i.MenuMultitarifacao, m->MenuMultitarifacao},
        {&i.MultiTarifacaoLeitura, m->MultiTarifacaoLeitura},
        {&i.ButtonConfigTarifacao, m->ButtonConfigTarifacao},
        {&i.BitBtnZerarUm, m->BitBtnZerarUm},
        {&i.BitBtnLerEventos, m->BitBtnLerEventos},
        {&i.LabelTPFC, m->LabelTPFC},
        {&i.EditTPFC, m->EditTPFC},
        {&i.LabelSerie, m->LabelSerie},
        {&i.EditSerie, m->EditSerie},
        {&i.LabelTC, m->LabelTC},
        {&i.EditTC, m->EditTC},
        {&i.LabelKE, m->LabelKE},
        {&i.EditKE, m->EditKE},
        {&i.LabelTL, m->LabelTL},
        {&i.EditTL, m->EditTL},
        {&i.LabelTI, m->LabelTI},
        {&i.EditTI, m->EditTI},
        {&i.LabelSerial1, m->LabelSerial1},
        {&i.EditSerial1, m->EditSerial1},
        {&i.LabelSerial2, m->LabelSerial2},
        {&i.EditSerial2, m->EditSerial2},
        {&i.LabelHardware, m->LabelHardware},
        {&i.EditVersaoHardware, m->EditVersaoHardware},
        {&i.LabelMemoria, m->LabelMemoria},
        {&i.BevelMemo, m->BevelMemo},
        {&i.ScrollBoxMM, m->ScrollBoxMM},
        {&i.LabelIA, m->LabelIA},
        {&i.EditIA, m->EditIA},
        {&i.LabelTempo, m->LabelTempo},
        {&i.LabelMA, m->LabelMA},
        {&i.EditGravacao, m->EditGravacao},
        {&i.BitBtnLerMM, m->BitBtnLerMM},
        {&i.BitBtnRelogio, m->BitBtnRelogio},
        {&i.BitBtnPausarArmazenamento, m->BitBtnPausarArmazenamento},
        {&i.LabelDescricaoTag, m->LabelDescricaoTag},
        {&i.EditDescricaoTag, m->EditDescricaoTag},
        {&i.RotuloCanal7, RotuloCanal(7)},
        {&i.PomekLerSpeedButtonSupervisao, p ? p->SpeedButtonSupervisao : nullptr},
        {&i.PomekLerSpeedButtonAgregAgrup, p ? p->SpeedButtonAgregAgrup : nullptr},
        {&i.PomekLerSpeedButtonDelta, p ? p->SpeedButtonDelta : nullptr},
        {&i.PomekLerSpeedButtonSolar, p ? p->SpeedButtonSolar : nullptr},
        {&i.PomekLerLabelKE, p ? p->LabelKE : nullptr},
        {&i.PomekLerEditKE, p ? p->EditKE : nullptr},
        {&i.ZerarUmCheckBoxDA, z ? z->CheckBoxDA : nullptr},
        {&i.ZerarUmCheckBoxDS, z ? z->CheckBoxDS : nullptr},
        {&i.ZerarUmCheckBoxEAPos, z ? z->CheckBoxEAPos : nullptr},
        {&i.ZerarUmCheckBoxEANeg, z ? z->CheckBoxEANeg : nullptr},
        {&i.ZerarUmCheckBoxERPos, z ? z->CheckBoxERPos : nullptr},
        {&i.ZerarUmCheckBoxERNeg, z ? z->CheckBoxERNeg : nullptr},
        {&i.ZerarUmCheckBoxMax, z ? z->CheckBoxMax : nullptr},
        {&i.ZerarUmCheckBoxMDA, z ? z->CheckBoxMDA : nullptr},
        {&i.ZerarUmCheckBoxMDS, z ? z->CheckBoxMDS : nullptr},
        {&i.AlteraOldLabelCorrente, a ? a->LabelCorrente : nullptr},
        {&i.AlteraOldCheckBoxInverter, a ? a->CheckBoxInverter : nullptr},
    };
}

// The controls as they are now: what the rules start from.
ItensPrincipal LerItens(TFormMain* m) {
    // The table points into this object, so it has to exist before Ligacoes is called and outlive
    // the loop. Items whose control is null keep their default state.
    ItensPrincipal i;
    const QList<QObject*> restritos = m->ControlesRestritos();
    for (const Ligacao& l : Ligacoes(i, m)) {
        if (auto* a = qobject_cast<QAction*>(l.controle)) {
            l.item->visivel = a->isVisible();
            l.item->habilitado = a->isEnabled();
        } else if (auto* w = qobject_cast<QWidget*>(l.controle)) {
            // isHidden reports the widget's own state, while isVisible would also be false
            // whenever a parent is not shown, and the rules would then start from the wrong state.
            l.item->visivel = !w->isHidden();
            l.item->habilitado = w->isEnabled();
        }
        l.item->restrito = l.controle && restritos.contains(l.controle);
    }
    return i;
}

// Menu items and widgets alike: only what the rules set.
template <class C>
void Definir(C* controle, const EstadoItem& item) {
    // The flag separates "leave as it is" from "set to false": without it, an item the rules did
    // not touch would be written back too.
    if (item.visivelDefinido)
        controle->setVisible(item.visivel);
    if (item.habilitadoDefinido)
        controle->setEnabled(item.habilitado);
}
// An absent text leaves the control alone, whereas an empty string that is present clears it.
template <class C>
void DefinirTexto(C* controle, const std::optional<QString>& texto) {
    if (texto)
        controle->setText(*texto);
}

// The one place that sets the view's controls: what the rules set, nothing else.
void Aplicar(TFormMain* m, ItensPrincipal i) {
    // `i` is taken by value because Ligacoes needs a modifiable object to point into; callers can
    // therefore pass the rules' result directly.
    for (const Ligacao& l : Ligacoes(i, m)) {
        if (auto* a = qobject_cast<QAction*>(l.controle))
            Definir(a, *l.item);
        else if (auto* w = qobject_cast<QWidget*>(l.controle))
            Definir(w, *l.item);
    }
    DefinirTexto(m->LabelTPFC, i.TextoLabelTPFC);
    DefinirTexto(m->LabelTC, i.TextoLabelTC);
    DefinirTexto(m->LabelTempo, i.TextoLabelTempo);
    DefinirTexto(m->BitBtnPausarArmazenamento, i.TextoPausarArmazenamento);
    DefinirTexto(m->EditGravacao, i.TextoGravacao);
    DefinirTexto(m->EditDescricaoTag, i.TextoEtiqueta);
    if (i.TituloJanela)
        m->setWindowTitle(*i.TituloJanela);
    // Needs both the request from the rules and an existing entry for slot 7.
    if (i.FundoCanal7 && CamposCanaisMM[7])
        CamposCanaisMM[7]->setBackgroundRole(QPalette::Base);
    // Only the horizontal position comes from the rules; the button keeps its current height in
    // the window.
    if (i.EsquerdaPomekLerSpeedButtonSolar && FormPomekLer)
        FormPomekLer->SpeedButtonSolar->move(*i.EsquerdaPomekLerSpeedButtonSolar, FormPomekLer->SpeedButtonSolar->y());
    // A count of zero leaves the channel fields as they are.
    if (i.CanaisMM > 0)
        ExibirCamposCanaisMM(m, i.CanaisMM);
}

// Gives only what is known without asking the device. MostrarParametros, LerRecursos and
// LerGravacaoEEtiqueta add the rest to the same object before the rules use it.
EntradaRegras Entrada() {
    EntradaRegras e;
    e.modelo = ModeloAtual;
    e.versao = VersaoAtual;
    e.firmware = FirmwareAtual;
    e.administrador = LoginNormal == 0;
    e.acessoRestrito = AcessoRestrito != 0;
    return e;
}

// The status readers of the newer families (and the connect of model 176), in the order the
// device sees them; their flags go into `e`.
void LerRecursos(EntradaRegras& e) {
    // The first matching family wins, so at most one status reader runs per refresh, and the order
    // of the tests matters if a model satisfies more than one.
    const int modelo = e.modelo;
    if (ModeloFamiliaTavik(modelo)) {
        LerEstadoArmazenamento();
    } else if (ModeloLumbraDC(modelo)) {
        LerEstadoDispositivoLumbraDC();
    } else if (ModeloFamiliaLumbra(modelo)) {
        LerEstadoDispositivoLumbra();
    } else if (ModeloEstadoDispositivo(modelo)) {
        // Only this branch tries to connect. The socket is asked again afterwards because the
        // attempt may fail, and the status is read only when it is active.
        if (!SocketAtivo())
            ConectarDispositivo();
        e.conectado = SocketAtivo();
        if (e.conectado)
            LerEstadoDispositivo();
        ProcessarMensagens();
        e.solar = LerVarianteSolar();
    }
    // The copy comes after the branches so that it takes the flags as the status read left them. A
    // model outside these families gets them as they stand.
    std::copy(std::begin(RecursosDispositivo), std::end(RecursosDispositivo), e.recursos);
}

void Identidade(TFormMain* m) {
    m->EditModelo->setText(NomeModelo(true, ModeloAtual));
    // When the slave id gives no firmware, the current-device value is shown instead. The number
    // counts tenths: 123 is shown as 12.3.
    m->EditVersao->setText(Versao(LerFirmwareSlaveId().value_or(FirmwareAtual) / 10.0));
    if (ModeloVersaoHardware(ModeloAtual, FirmwareAtual)) {
        // A failed read empties the field, so the hardware version of a previously selected device
        // does not remain.
        const std::optional<int> hardware = LerVersaoHardware();
        m->EditVersaoHardware->setText(hardware ? Versao(*hardware / 10.0) : QString());
    }
    // Pads with zeros to at least seven digits: 1234 becomes 0001234, and a longer number is not
    // cut.
    m->EditSerie->setText(QString::asprintf("%.7d", NSerieAtual));
    m->EditEndereco->setText(IPAtual);
    // From its start also when the same text is set again (a reload of the same device), which
    // the field's own change handler does not see.
    plataforma::TextoDoInicio(m->EditDescricao, DescricaoAtual);
}

// Fills the IA field and entries 1 to 10 of NomesCanaisMM, either from the connected device or
// from the register. It runs before CanaisFamiliaNova, which may read the channels again for the
// newer families.
void CanaisClassicos(TFormMain* m) {
    const int modelo = ModeloAtual;
    // The label's state was settled by the first Aplicar, so this must not be called before it.
    if (m->LabelMemoria->isHidden() || ModeloSerie242(modelo))
        return;
    if (ModeloLeiauteNG(modelo)) {
        if (SocketAtivo()) {
            LerConfiguracaoMM();
        } else {
            // Without a connection the register row stands in for the device's configuration.
            const cadastro::LinhaMedidor linha = Linha();
            m->EditIA->setText(QString::number(linha.IA));
            // Channels count from 1 and the row's array from 0: channel 10 takes G_NG[9].
            for (int i = 1; i <= 10; ++i)
                NomesCanaisMM[i].Nome = NomeCanalMMNG(linha.G_NG[size_t(i - 1)]);
        }
        return;
    }
    m->EditIA->setText(QString::number(IAAtual));
    const bool comDicas = ModeloMemoriaMassaClassica(modelo);
    // One read of the row serves all ten channels.
    const cadastro::LinhaMedidor linha = Linha();
    for (int i = 1; i <= 10; ++i) {
        // Narrowed to one unsigned byte, so the lookups receive 0 to 255; a stored -1 would be
        // looked up as 255.
        const auto codigo = static_cast<uint8_t>(linha.G[size_t(i - 1)]);
        // Channels 1 to 6 are named in every case, 7 to 10 only while their label is enabled. The
        // others get an empty name, which removes what an earlier device left there.
        const bool nomeado = i <= 6 || RotuloCanal(i)->isEnabled();
        NomesCanaisMM[i].Nome = nomeado ? NomeCanalMMCadastro(codigo, modelo, VersaoAtual, FirmwareAtual) : QString();
        // For channels 7 to 10 the description depends on the model, not on the label, so a
        // channel can have a description and no name.
        const bool descrito = i <= 6 || comDicas;
        NomesCanaisMM[i].Descricao =
            descrito ? DescricaoCanalMMCadastro(codigo, modelo, VersaoAtual, FirmwareAtual) : QString();
    }
}

// The mass-memory channel readers of the newer families.
void CanaisFamiliaNova(TFormMain* m) {
    // At most one reader runs. For other models the names set by CanaisClassicos stay.
    if (ModeloFamiliaTavik(ModeloAtual))
        LerCanaisMMTavik(m);
    else if (ModeloFamiliaLumbra(ModeloAtual))
        LerCanaisMMLumbra(m);
    else if (ModeloLumbraDC(ModeloAtual))
        LerCanaisMMLumbraDC(m);
}

void TextoSerial(TFormMain* m) {
    // A hidden field costs no device request.
    if (m->EditSerial1->isHidden())
        return;
    // Without the device's settings the field stays empty rather than showing another
    // device's.
    if (!FormSerial || !CarregarParametrosSerial(FormSerial)) {
        m->EditSerial1->setText(QString());
        return;
    }
    // Both lists are indexed by the radio groups' selected item, so their order must match the
    // order of the buttons.
    static const char* const velocidades[] = {"9600", "19200", "38400", "57600"};
    static const char* const formatos[] = {" 8N1", " 8N2", " 8O1", " 8E1"};
    const int v = FormSerial->RadioGroupVelocidade->ItemIndex();
    const int f = FormSerial->RadioGroupFormato->ItemIndex();
    QString texto;
    // An index outside the list, such as -1 for no selection, adds nothing. Speed index 1 with
    // format index 0 gives "19200 8N1".
    if (v >= 0 && v < 4)
        texto = QLatin1String(velocidades[v]);
    if (f >= 0 && f < 4)
        texto += QLatin1String(formatos[f]);
    m->EditSerial1->setText(texto);
}

// The recording mode and the tag, read in this order.
void LerGravacaoEEtiqueta(EntradaRegras& e) {
    // The mode has one source per model: the device itself or the register row. Each goes into its
    // own field of `e`.
    if (ModeloModoGravacaoNoDispositivo(e.modelo))
        e.modoGravacao = LerModoGravacao();
    else
        e.gravacaoCadastro = Linha().Gravacao;
    // The tag is requested only while the socket is active; otherwise `e` tells the rules that
    // there was no connection.
    if (ModeloEtiqueta(e.modelo, e.versao)) {
        e.conectadoEtiqueta = SocketAtivo();
        if (e.conectadoEtiqueta)
            // The field ends the text at the first zero byte, as the padding is no text.
            e.etiqueta = LerEtiqueta(ZerosEtiqueta::Terminar);
    }
}

} // namespace

// Runs the refresh from start to end: pause state, status flags, first pass of the rules,
// identity, channels, ratios, serial text, recording mode and tag, second pass. Only a failed
// pause read cuts it short once it has started. With a request in progress it returns at once, so
// a caller cannot count on the panel being up to date.
void MostrarParametros() {
    // Inside another request's wait every read of the view would be refused unsent and the
    // panel would lose what it shows: it is refreshed once that request has returned.
    if (EsperaEmAndamento()) {
        // The call is queued for the device that is current, and it starts over from the top,
        // reading the current values afresh.
        ExecutarQuandoLivre([] { MostrarParametros(); }, nullptr, ParaDispositivo::Atual);
        return;
    }
    // Every request of the view goes to the current device's unit id.
    AlinharEnderecoCadastro();
    TFormMain* m = FormMain;
    if (!m)
        return;
    EntradaRegras e = Entrada();
    if (ModeloPausaArmazenamento(e.modelo, e.versao, e.firmware)) {
        // A result of 1 means the pause state was read; any other value is treated as a failure
        // and passed to MostrarErro.
        const PausaLida pausa = LerPausaArmazenamento();
        if (pausa.resultado != 1) {
            // The view stops here: what comes after the pause is not refreshed.
            e.falhaPausa = true;
            // Applied before any message, so the controls already reflect the failure while the
            // operator reads it.
            Aplicar(m, CalcularItens(LerItens(m), e));
            plataforma::CursorEspera(false);
            // Refused unsent (a selection that gave way to a newer one): no failure to show.
            if (RequisicaoRecusada())
                return;
            MostrarErro(pausa.resultado);
            plataforma::Mensagem(m, QStringLiteral("AVISO"),
                                 QStringLiteral("Falha na leitura do Pausar armazenamento!"), plataforma::Icone::Erro);
            return;
        }
        e.armazenamentoPausado = pausa.pausado;
    }
    ProcessarMensagens();
    LerRecursos(e);
    // First pass. CanaisClassicos, TextoSerial and the block below test whether LabelMemoria and
    // EditSerial1 are hidden, so they have to come after it.
    Aplicar(m, CalcularItens(LerItens(m), e));
    ProcessarMensagens();
    Identidade(m);
    CanaisClassicos(m);

    // The result is not needed here: if the ratios cannot be read, the remaining fields are still
    // refreshed.
    LerRelacoesTransformacao(m);
    if (!m->LabelMemoria->isHidden()) {
        CanaisFamiliaNova(m);
        // Must follow both channel steps, so that the fields are filled after the channel data has
        // been read.
        PreencherCamposCanaisMM(m);
        ProcessarMensagens();
    }
    TextoSerial(m);
    LerGravacaoEEtiqueta(e);
    // Second pass. LerItens runs again so that the rules start from the controls as the first pass
    // and the readers left them, not from the earlier snapshot.
    Aplicar(m, CalcularItensFinais(LerItens(m), e));

    // Tested at the end, so a connection lost during the reads is reported too. What came from the
    // register stays on screen.
    if (!SocketAtivo()) {
        plataforma::Mensagem(m, QStringLiteral("AVISO"), QStringLiteral("O dispositivo esta desconectado!"),
                             plataforma::Icone::Aviso);
        m->DefinirPainelStatus(1, QStringLiteral("Desconectado"));
        plataforma::CursorEspera(false);
    }
}

// The ratios arrive as one result, and no field is touched before it is known to be there. That is
// why a failed read leaves the panel whole instead of half updated.
bool LerRelacoesTransformacao(TFormMain* janela) {
    if (!janela)
        return false;
    const std::optional<RelacoesLidas> lidas = LerRelacoes();
    if (!lidas)
        return false;
    janela->EditKE->setText(lidas->KE);
    // The panel's change handler puts the leading zero in front of a one-digit type.
    janela->EditTL->setText(lidas->TL);
    janela->EditTI->setText(lidas->TI);
    janela->EditTPFC->setText(lidas->TP);
    janela->EditTC->setText(lidas->TC);

    // The copies are taken from the panel's fields and not from `lidas`, so they include what the
    // change handlers did to the text, such as the zero that turns "1" into "01".
    if (plataforma::Visivel(FormPomekLer)) {
        FormPomekLer->EditTP->setText(janela->EditTPFC->text());
        FormPomekLer->EditTC->setText(janela->EditTC->text());
        FormPomekLer->EditKE->setText(janela->EditKE->text());
        FormPomekLer->EditTL->setText(janela->EditTL->text());
        FormPomekLer->EditTI->setText(janela->EditTI->text());
    }
    if (plataforma::Visivel(FormAlteraOld)) {
        FormAlteraOld->EditTP->setText(janela->EditTPFC->text());
        FormAlteraOld->EditTC->setText(janela->EditTC->text());
        FormAlteraOld->EditKE->setText(janela->EditKE->text());
        FormAlteraOld->EditTI->setText(janela->EditTI->text());
        // The items begin with the two-digit code; no match leaves the last one selected.
        QComboBox* lista = FormAlteraOld->ComboBoxTL;
        // Has to be the two-digit text from the panel: a bare "1" would not equal the "01" that
        // begins an item.
        const QString tl = janela->EditTL->text();
        // The selection itself moves down the list, because the text compared is that of the
        // current item. With "02" and items beginning "00", "01" and "02", it stops at index 2.
        for (int i = 0; i < lista->count(); ++i) {
            lista->setCurrentIndex(i);
            if (lista->currentText().left(2) == tl)
                break;
        }
    }
    return true;
}
