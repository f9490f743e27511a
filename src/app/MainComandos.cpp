// The main window's commands: every menu item, pop-up item and button that opens a feature
// window or starts a command, each with the model, firmware and login checks it needs.
#include "app/Main.h"
#include "platform/Eventos.h"
#include "app/MainApoio.h"
#include "deviceview/ParametrosAlarmes.h"
#include "tariffs/Parametros.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "closing/HorosazonalDownload.h"
#include "closing/PresetContador.h"
#include "closing/TipoEDP.h"
#include "core/AlteraSenha.h"
#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Clock.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/LacoLeitura.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Principal.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/SelecioneDisp.h"
#include "core/SistemaCriptografia.h"
#include "core/Sobre.h"
#include "devices/Adicionar.h"
#include "devices/Altera.h"
#include "devices/BuscaDisp.h"
#include "devices/LerEnergia.h"
#include "devices/ProgIP_Mask_Gw.h"
#include "devices/ProgIPviaMAC.h"
#include "devices/Serial.h"
#include "devices/TestarTodos.h"
#include "devices/Zerar.h"
#include "devices/Zerartodos.h"
#include "devices/Zerartodosp1p2.h"
#include "devices/Zerarump1p2.h"
#include "events/Le_Eventos.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/Memoria.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "minmax/Minimosmaximostrp.h"
#include "motor/DravikSocNovosCMDs.h"
#include "percentiles/Formflicker.h"
#include "percentiles/Percentil.h"
#include "percentiles/Percentilnovosmodelos.h"
#include "platform/Dialogos.h"
#include "platform/Registro.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "prodist/LeituraProdist.h"
#include "programming/alteraNG.h"
#include "programming/alteraOld.h"
#include "registerviews/Formtelacustomizada1.h"
#include "registerviews/Int16Coravel.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"
#include "reports/ImpressaoConfiguracao.h"
#include "supervision/ProSupervisao.h"
#include "tariffs/ConfigPeriodo.h"
#include "tariffs/LeituraMultiTarifacao.h"
#include "tariffs/MultiTarifacao.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

using plataforma::TTabela;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kOutroMedidor = QStringLiteral("Deseja alterar parâmetros de outro medidor?");
const QString kSelecionarOutro = QStringLiteral("Selecionar outro medidor");
const QString kFalhaModuloMM = QStringLiteral("Falha no módulo de memória de massa");


// The commands that look at the register directly warn with their own text.
bool AvisarSeRegistroVazio(QWidget* pai) {
    if (!RegistroVazio())
        return false;
    AvisarNenhumMedidor(pai);
    return true;
}

// "check register": VerificarCadastroVazio with its warning; true when the register is empty.
bool CadastroVazioComAviso() {
    VerificarCadastroVazio(true);
    return CadastroVazio != 0;
}

int Modal(QDialog* janela) { return janela ? plataforma::MostrarModal(janela) : 0; }

bool PerguntarOutroMedidor(QWidget* pai) {
    return plataforma::Mensagem(pai, kSelecionarOutro, kOutroMedidor, plataforma::Icone::Pergunta,
                                plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim;
}

bool CursorNoFim() {
    TTabela* t = Medidor();
    return !t || t->Eof();
}

// Exception status of the current device: false when the request fails or bit 7 reports a
// failed mass-memory module.
bool ModuloMemoriaOk() {
    if (!EnderecoValido(EnderecoAtual))
        return false;
    const int32_t status = LerExceptionStatus(static_cast<uint8_t>(EnderecoAtual));
    return status >= 0 && (status & 0x80) == 0;
}

// Closes the client socket before a window that talks to devices by itself over the
// network: up to a second in 10 ms steps, processing events, for it to go down.
void FecharSocket() { FecharClientSocket(10); }

void ProgramaIndisponivel(QWidget* pai, const QString& texto) { plataforma::AvisarProgramaIndisponivel(pai, texto); }

// A picture or frame that acts as a button.
class CliqueComoBotao : public QObject {
public:
    CliqueComoBotao(QObject* pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            acao_();
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> acao_;
};

} // namespace

void TFormMain::ConectarComandos() {
    // The command menu's captions as the window's creation sets them.
    const struct {
        QAction* a;
        const char* legenda;
    } legendas[] = {
        {MenuComandos, "Comandos"},   {MenuEnergias, "Energias"},     {MenuDemandas, "Demandas"},
        {MenuMaxDem, "Máximas demandas"}, {MenuSincronizar, "Sincronizar"}, {MenuReiniciar, "Reiniciar"},
    };
    for (const auto& l : legendas)
        l.a->setText(QString::fromUtf8(l.legenda));
    for (QAction* a : {MenuEnergiasTodos, MenuDemandasTodos, MenuMaxDemTodos, MenuSincronizarTodos, MenuReiniciarTodos})
        a->setText(QStringLiteral("Todos"));
    for (QAction* a : {MenuEnergiasUm, MenuDemandasUm, MenuMaxDemUm, MenuSincronizarUm, MenuReiniciarUm})
        a->setText(QStringLiteral("Selecionar"));

    const auto Ligar = [this](QAction* a, void (TFormMain::*metodo)()) {
        connect(a, &QAction::triggered, this, QuandoLivre(this, metodo, a));
    };
    const auto LigarBotao = [this](QPushButton* b, void (TFormMain::*metodo)()) {
        connect(b, &QPushButton::clicked, this, QuandoLivre(this, metodo, b));
    };
    // The help items, "Sobre" and the notice of the analyser program that does not exist here
    // say no more than an answer would and talk to no device: while a loop holds the line they
    // are shown as its answer would be (between two of its requests), instead of being
    // answered; a click repeated before it is shown shows it once.
    const auto Aviso = [this](void (TFormMain::*metodo)(), const QObject* controle) {
        return [chamada = ChamadaDaJanela(this, metodo), controle] {
            if (LacoNaLinha())
                QuandoPuderResponder(chamada, controle);
            else
                ExecutarComando(chamada, controle);
        };
    };

    // Menu "Dispositivo".
    Ligar(MenuDispAdicionar, &TFormMain::MenuDispAdicionarClick);
    Ligar(MenuAdicionaDisp, &TFormMain::MenuAdicionaDispClick);
    Ligar(MenuDispAlterar, &TFormMain::PopupAlterarClick);
    Ligar(MenuProgIP, &TFormMain::MenuProgIPClick);
    Ligar(MenuProgIPviaMAC, &TFormMain::MenuProgIPviaMACClick);
    Ligar(MenuTestarTodos, &TFormMain::MenuTestarTodosClick);
    Ligar(MenuTestarUm, &TFormMain::MenuTestarUmClick);
    Ligar(MenuDispEnergia, &TFormMain::BitBtnLerEnergiaClick);
    Ligar(MenuDispSerial, &TFormMain::MenuDispSerialClick);
    Ligar(MenuDispAlarmes, &TFormMain::MenuDispAlarmesClick);
    Ligar(PopupAlarmes, &TFormMain::MenuDispAlarmesClick);
    Ligar(HorosazonalDownload, &TFormMain::HorosazonalDownloadClick);
    Ligar(ConfigTarifacao1, &TFormMain::ConfigTarifacao1Click);
    Ligar(telacustomizada1, &TFormMain::telacustomizada1Click);
    // The grid's pop-up item of the same caption, shown with it: the same command.
    Ligar(Telacustomizada2, &TFormMain::telacustomizada1Click);
    Ligar(InputRegisterInt16, &TFormMain::InputRegisterInt16Click);
    Ligar(InputRegisterUint16, &TFormMain::InputRegisterUint16Click);
    Ligar(Int16Coravel1, &TFormMain::Int16Coravel1Click);
    Ligar(DravikSocNovosComandos1, &TFormMain::DravikSocNovosComandos1Click);
    Ligar(ProgSupervisao, &TFormMain::ProgSupervisaoClick);
    Ligar(MainMenuProgTipoEDP, &TFormMain::MainMenuProgTipoEDPClick);
    Ligar(MainMenuPresetdasentradasdigitais, &TFormMain::MainMenuPresetCont);

    // Menu "Memória de massa".
    Ligar(MenuMMLer, &TFormMain::BitBtnLerMMClick);
    Ligar(MenuMMConfigurar, &TFormMain::MenuMMConfigurarClick);

    // Menu "Qualidade de Energia".
    Ligar(MenuPercentil, &TFormMain::MenuPercentilClick);
    Ligar(MenuFlicker, &TFormMain::MenuFlickerClick);
    Ligar(MenuProdist, &TFormMain::MenuProdistClick);
    Ligar(MenuEventos, &TFormMain::MenuEventosClick);
    Ligar(MenuMemoLer, &TFormMain::MenuMemoLerClick);
    Ligar(MenuMemoConfig, &TFormMain::MenuMemoConfigClick);
    Ligar(mmAgreg, &TFormMain::mmAgregClick);
    Ligar(MnimoseMximos1, &TFormMain::MnimoseMximos1Click);
    connect(Analisador, &QAction::triggered, this, Aviso(&TFormMain::AnalisadorClick, Analisador));
    Ligar(ArquivosConcessionaria, &TFormMain::ArquivosConcessionariaClick);

    // Menu "Multitarifação".
    Ligar(MultiTarifacaoLeitura, &TFormMain::MultiTarifacaoLeituraClick);
    Ligar(MultiTarifacaoConfig, &TFormMain::MultiTarifacaoConfigClick);

    // Menus "Configuração" and "Ajuda".
    Ligar(MenuSenha, &TFormMain::MenuSenhaClick);
    Ligar(MenuImprimir, &TFormMain::MenuImprimirClick);
    Ligar(MenuLog, &TFormMain::MenuLogClick);
    Ligar(MenuCriptografia, &TFormMain::MenuCriptografiaClick);
    for (QAction* a : {MenuConteudo, MenuUsando, MenuOQue})
        connect(a, &QAction::triggered, this, Aviso(&TFormMain::AjudaClick, a));
    connect(MenuSobre, &QAction::triggered, this, Aviso(&TFormMain::MenuSobreClick, MenuSobre));

    // Pop-up menu of the grid.
    Ligar(PopupAlterar, &TFormMain::PopupAlterarClick);
    Ligar(ListaDispHorosazonalDownload, &TFormMain::HorosazonalDownloadClick);
    Ligar(ConfigTarifacao, &TFormMain::ConfigTarifacao1Click);
    Ligar(FormatoINT16, &TFormMain::InputRegisterInt16Click);
    Ligar(FormatoUINT16, &TFormMain::InputRegisterUint16Click);
    Ligar(FormatoInt16Coravel, &TFormMain::FormatoInt16CoravelClick);
    Ligar(MenuListaProgSupervisao, &TFormMain::ProgSupervisaoClick);
    Ligar(PopMenuProgTipoEDP, &TFormMain::PopMenuProgTipoEDPClick);
    Ligar(PopMenuPresetdasentradasdigitais, &TFormMain::PopMenuPresetdasentradasdigitaisClick);
    Ligar(PopupSerial1, &TFormMain::MenuDispSerialClick);
    Ligar(PopupZerar, &TFormMain::BitBtnZerarUmClick);

    // Buttons.
    LigarBotao(BitBtnZerarUm, &TFormMain::BitBtnZerarUmClick);
    LigarBotao(BitBtnLerMM, &TFormMain::BitBtnLerMMClick);
    LigarBotao(BitBtnZerarTodos, &TFormMain::BitBtnZerarTodosClick);
    LigarBotao(BitBtnLerEnergia, &TFormMain::BitBtnLerEnergiaClick);
    LigarBotao(BitBtnTestarTodos, &TFormMain::BitBtnTestarTodosClick);
    LigarBotao(BitBtnRelogio, &TFormMain::BitBtnRelogioClick);
    LigarBotao(BitBtnLerEventos, &TFormMain::MenuEventosClick);
    LigarBotao(ButtonConfigTarifacao, &TFormMain::ButtonConfigTarifacaoClick);
    LigarBotao(ButtonDiagrama, &TFormMain::ButtonDiagramaClick);
    ImageLogo2->installEventFilter(
        new CliqueComoBotao(ImageLogo2, Aviso(&TFormMain::MenuSobreClick, ImageLogo2)));
    // The context-help button and its frame: no help system here, the same notice as the menu.
    // The notice is a dialog: like every command that opens one, it waits for a selection or
    // a loop running beneath instead of opening inside its wait.
    connect(igHelpButton1, &QPushButton::clicked, this, Aviso(&TFormMain::AjudaClick, igHelpButton1));
    PanelQuadroWhatThisIs->installEventFilter(
        new CliqueComoBotao(PanelQuadroWhatThisIs, Aviso(&TFormMain::AjudaClick, PanelQuadroWhatThisIs)));
    // Help and "Sobre" talk to no device: neither a device asked for meanwhile nor a request
    // that fails beneath them drops them.
    for (QObject* o : std::initializer_list<QObject*>{igHelpButton1, PanelQuadroWhatThisIs, ImageLogo2, MenuConteudo,
                                                      MenuUsando, MenuOQue, MenuSobre})
        SemDispositivo(o);

    // The closing scheduler: its tick arms the switch-on delay, which runs once.
    connect(TimerFechamento, &QTimer::timeout, this, &TFormMain::TimerFechamentoTimer);
    connect(TimerLigaSD, &QTimer::timeout, this, &TFormMain::TimerLigaSDTimer);

    ConectarComandosDispositivo();
}

// ---- Shared steps ---------------------------------------------------------------------------

void TFormMain::OcultarPainelDispositivo() {
    GroupBoxParametros->setVisible(false);
    MenuMM->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(BitBtnLer), static_cast<QWidget*>(BitBtnZerarUm),
                       static_cast<QWidget*>(BitBtnLerMM), static_cast<QWidget*>(BitBtnRelogio),
                       static_cast<QWidget*>(PanelQuadroWhatThisIs)})
        w->setVisible(false);
    qualidadedeenergia->setVisible(false);
    MenuComandos->setVisible(false);
}

bool TFormMain::OcultarPrincipal() {
    if (!isVisible())
        return false;
    hide();
    return true;
}

void TFormMain::RestaurarPrincipal(bool ocultou) {
    // The feature windows show the main window again when they close; one that did not must
    // never leave the program without a window.
    if (ocultou && !isVisible())
        show();
}

void TFormMain::FocarGrade() {
    if (isVisible())
        DBGridCadastro->setFocus();
}

int TFormMain::ModalOcultandoPrincipal(QDialog* janela) {
    const bool ocultou = OcultarPrincipal();
    const int resultado = Modal(janela);
    RestaurarPrincipal(ocultou);
    return resultado;
}

// ---- Menu "Dispositivo" -------------------------------------------------------------------

void TFormMain::MenuDispAdicionarClick() {
    // Adding writes the register: not at the read-only level.
    if (AcessoRestrito)
        return;
    EstadoLeitura = kLeituraAdicaoCancelada;
    Modal(FormAdicionar);
    if (EstadoLeitura == kLeituraAdicionar)
        AdicionarPorEndereco(EnderecoAdicionar);
}

void TFormMain::MenuAdicionaDispClick() {
    if (AcessoRestrito)
        return;
    FecharSocket();
    Modal(FormBuscaDisp);
}

void TFormMain::PopupAlterarClick() {
    // Changing parameters writes to the device and the register.
    if (AcessoRestrito)
        return;
    if (AvisarSeRegistroVazio(this))
        return;
    plataforma::CursorEspera(false);
    plataforma::ProcessarEventos();
    for (;;) {
        AlinharEnderecoCadastro();
        if (ModeloAnalisadorNG(ModeloAtual)) {
            Modal(FormAlterarNG);
        } else if (ModeloAtual == 147 || ModeloAtual == 148) {
            Modal(FormAlterar);
        } else {
            EstadoLeitura = kLeituraSelecionar;
            Modal(FormAlteraOld);
        }
        OcultarPainelDispositivo();
        // The window asked to register the device at EnderecoAdicionar instead.
        if (EstadoLeitura == kLeituraAdicionar) {
            AdicionarPorEndereco(EnderecoAdicionar);
            return;
        }
        if (CursorNoFim())
            return;
        if (!PerguntarOutroMedidor(this)) {
            FocarGrade();
            return;
        }
        if (!SelecionarDispositivo(QStringLiteral("Alterar - Selecione dispositivo"))) {
            plataforma::CursorEspera(false);
            return;
        }
    }
}

void TFormMain::MenuProgIPClick() {
    // IP set-up writes to the device.
    if (AcessoRestrito)
        return;
    FecharSocket();
    Modal(FormProgIP_Mask_Gw);
}

void TFormMain::MenuProgIPviaMACClick() {
    if (AcessoRestrito)
        return;
    FecharSocket();
    Modal(FormProgIPviaMAC);
}

// After the energy and test loops: the current device is selected again in the grid when the
// main window is back.
static void SelecionarAposLaco(TFormMain* janela) {
    if (!janela->isVisible())
        return;
    principal::VoltarALinhaDoAtual();
    janela->FocarGrade();
    janela->DBGridCadastroCellClick();
}

// The communication test moves the socket from device to device but leaves the current device
// as it was. Whenever the main window is back without having selected the tested device, the
// register and the socket return to the current one.
static void VoltarAoDispositivoAtual(TFormMain* janela) {
    if (!janela->isVisible() || !principal::VoltarALinhaDoAtual())
        return;
    janela->FocarGrade();
    if (!ConectadoA(IPAtual))
        ConectarDispositivo();
}

// After a test loop: the menu commands select the last tested device when the main window is
// on screen (`selecionarTestado`), the button returns to the current one. A test that ended
// paused returns to the current device again when its window closes, whatever ran meanwhile.
static void AposTeste(TFormMain* janela, bool selecionarTestado) {
    static QMetaObject::Connection aoFechar;
    if (EstadoLeitura == kLeituraPausada && FormTestarTodos) {
        QObject::disconnect(aoFechar);
        QPointer<TFormMain> eu(janela);
        aoFechar = QObject::connect(
            FormTestarTodos, &QDialog::finished, janela,
            [eu] {
                ExecutarComando(
                    [eu] {
                        if (eu)
                            VoltarAoDispositivoAtual(eu);
                    },
                    nullptr, ParaDispositivo::Atual);
            },
            Qt::SingleShotConnection);
    }
    if (selecionarTestado)
        SelecionarAposLaco(janela);
    else
        VoltarAoDispositivoAtual(janela);
}

// The communication test in its window, run for as long as the window keeps the code at
// kLeituraEmLaco: every device in turn, or the one chosen first.
static leitura::Laco LacoTeste(bool escolhido) {
    return {.cadastro = leitura::Cadastro::Avisar,
            .estadoInicial = kLeituraEmLaco,
            .repeticao = leitura::Repeticao::EnquantoPasso,
            .legenda = escolhido ? QStringLiteral("Testar - Selecione dispositivo") : QString(),
            .janela = FormTestarTodos,
            .passo = [escolhido](const leitura::Vez&) {
                TestarComunicacao(FormTestarTodos, escolhido ? EnderecoAtual : 0);
                return EstadoLeitura == kLeituraEmLaco;
            },
            // One record from the first pass to the pause or the end: the test of one device
            // stops for that device, whichever pass is running.
            .naLinha = LacoDoTeste(FormTestarTodos, !escolhido)};
}

void TFormMain::MenuTestarTodosClick() {
    leitura::Laco laco = LacoTeste(false);
    laco.principal = leitura::JanelaPrincipal::OcultarAteFechar;
    if (leitura::Executar(laco) == leitura::Fim::Parado)
        AposTeste(this, true);
}

void TFormMain::MenuTestarUmClick() {
    leitura::Laco laco = LacoTeste(true);
    laco.principal = leitura::JanelaPrincipal::OcultarAteFechar;
    if (leitura::Executar(laco) == leitura::Fim::Parado)
        AposTeste(this, true);
}

void TFormMain::MenuDispAlarmesClick() {
    // Alarm 2 exists on sub-models 1 and 4 only; the window opens only after every read worked.
    // The main window stays visible behind it.
    HabilitarCamposParametros(FormParametros, VersaoAtual == 1 || VersaoAtual == 4);
    if (FormParametros && LerParametrosAlarmes(this, true))
        plataforma::MostrarModal(FormParametros);
}

void TFormMain::MenuDispSerialClick() {
    // The serial window itself keeps the read-only level from applying anything.
    const leitura::Fim fim = leitura::Executar({.cadastro = leitura::Cadastro::AvisarMedidor,
                                                .estadoInicial = kLeituraSelecionar,
                                                .liberarCursor = true,
                                                .repeticao = leitura::Repeticao::OutroDispositivo,
                                                .legenda = QStringLiteral("Alterar Serial - Selecione dispositivo"),
                                                .janela = FormSerial,
                                                .pergunta = kOutroMedidor});
    if (fim == leitura::Fim::CadastroVazio)
        return;
    if (fim == leitura::Fim::Cancelado)
        plataforma::CursorEspera(false);
    FocarGrade();
}

void TFormMain::HorosazonalDownloadClick() {
    // The schedule download programs the device.
    if (AcessoRestrito || !ModeloHorosazonal(ModeloAtual, VersaoAtual))
        return;
    if (!CarregaStHoro())
        return;
    Modal(FormHorosazonalDownload);
    OcultarPainelDispositivo();
    FocarGrade();
}

// The tariff-period window comes up for the current device, also when it is still open from
// before (no Show event comes then to say so).
static void MostrarConfPeriodo() { MostrarParaODispositivo(FormConfPeriodo); }

void TFormMain::ConfigTarifacao1Click() {
    if (AcessoRestrito || !ModeloPeriodosP1P2(ModeloAtual, VersaoAtual))
        return;
    MostrarConfPeriodo();
    OcultarPainelDispositivo();
    FocarGrade();
}

void TFormMain::telacustomizada1Click() {
    // The custom screen is programmed into the device.
    if (AcessoRestrito)
        return;
    // The dialog gets its own caption and opens on the device the menu was offered for, so
    // that a plain "Selecionar" writes the screen into that device and no other.
    const auto AbrirNoAtual = [](bool valor) {
        if (FormSelecioneDisp)
            FormSelecioneDisp->AbrirNoDispositivoAtual = valor;
    };
    AbrirNoAtual(true);
    const leitura::Fim fim = leitura::Executar({.cadastro = leitura::Cadastro::Avisar,
                                                .estadoInicial = kLeituraSelecionar,
                                                .legenda = QStringLiteral("Alterar - Selecione dispositivo"),
                                                .janela = FormTelaCustom,
                                                .adicionar = true});
    AbrirNoAtual(false);
    if (fim != leitura::Fim::CadastroVazio)
        FocarGrade();
}

void TFormMain::InputRegisterInt16Click() {
    if (ModeloVisaoRegistros(ModeloAtual, VersaoAtual, FirmwareAtual))
        ModalOcultandoPrincipal(FormInt16);
    FocarGrade();
}

void TFormMain::InputRegisterUint16Click() {
    if (ModeloVisaoRegistros(ModeloAtual, VersaoAtual, FirmwareAtual))
        ModalOcultandoPrincipal(FormUint16);
    FocarGrade();
}

void TFormMain::FormatoInt16CoravelClick() {
    // The utility-format view is a factory function.
    if (LoginNormal == 0 && ModeloInt16Coravel(ModeloAtual, VersaoAtual, FirmwareAtual))
        ModalOcultandoPrincipal(FormInt16Coravel);
}

void TFormMain::Int16Coravel1Click() {
    FormatoInt16CoravelClick();
    FocarGrade();
}

void TFormMain::DravikSocNovosComandos1Click() {
    // The module's commands are a factory function.
    if (LoginNormal == 0 && (ModeloAtual == 147 || ModeloAtual == 148) && VersaoAtual == 1)
        ModalOcultandoPrincipal(FormDravikSocNovos_CMD);
}

void TFormMain::ProgSupervisaoClick() {
    if (AcessoRestrito || ModeloAtual != 152)
        return;
    ModalOcultandoPrincipal(FormProg_Supervisao);
}

void TFormMain::LacoEntradasDigitais(QDialog* janela) {
    // The digital-input windows write the device configuration.
    if (AcessoRestrito)
        return;
    leitura::Executar({.cadastro = leitura::Cadastro::Avisar,
                       .estadoInicial = kLeituraSelecionar,
                       .legenda = QStringLiteral("Leitura - Selecione dispositivo"),
                       .movimento = leitura::Movimento::RegistrosUsados,
                       // Only a device with digital inputs gets the window.
                       .disponivel = [janela] { return janela && ModeloEntradasDigitais(ModeloAtual, VersaoAtual); },
                       .janela = janela});
}

void TFormMain::MainMenuProgTipoEDPClick() { LacoEntradasDigitais(FormTipoEDP); }

void TFormMain::MainMenuPresetCont() { LacoEntradasDigitais(FormPresetContador); }

void TFormMain::PopMenuProgTipoEDPClick() {
    if (!AcessoRestrito && ModeloEntradasDigitais(ModeloAtual, VersaoAtual))
        Modal(FormTipoEDP);
}

void TFormMain::PopMenuPresetdasentradasdigitaisClick() {
    if (!AcessoRestrito && ModeloEntradasDigitais(ModeloAtual, VersaoAtual))
        Modal(FormPresetContador);
}

// ---- Mass memory ----------------------------------------------------------------------------

void TFormMain::BitBtnLerMMClick() { MenuMemoLerClick(); }

void TFormMain::MenuMemoLerClick() {
    VerificarCadastroVazio(true);
    if (CadastroVazio)
        return;
    if (ModeloMemoriaParticionada(ModeloAtual, VersaoAtual)) {
        ModalOcultandoPrincipal(FormLerMemoriaParticionada);
        return;
    }
    if (!ModeloComMemoriaMassa(ModeloAtual, FirmwareAtual)) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao,
                             QStringLiteral("Função inválida! Este dispositivo não possui memória de massa."),
                             plataforma::Icone::Erro);
        return;
    }
    if (!ModuloMemoriaOk()) {
        if (LoginNormal != 0) {
            plataforma::Mensagem(this, kAtencao, kFalhaModuloMM, plataforma::Icone::Aviso);
            return;
        }
        if (plataforma::Mensagem(this, kAtencao, kFalhaModuloMM + QStringLiteral("!\n\nDeseja continuar?"),
                                 plataforma::Icone::Aviso,
                                 plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
            return;
    }
    ModalOcultandoPrincipal(FormLerMM);
}

void TFormMain::MenuMemoConfigClick() {
    // Configuring the mass memory programs the device.
    if (AcessoRestrito)
        return;
    if (ModeloMemoriaParticionada(ModeloAtual, VersaoAtual))
        Modal(FormMemoriaMassaParticionada);
    else
        Modal(FormMemoria);
}

void TFormMain::MenuMMConfigurarClick() {
    if (AcessoRestrito)
        return;
    MenuMemoConfigClick();
    OcultarPainelDispositivo();
}

// ---- Menu "Qualidade de Energia" -------------------------------------------------------------

void TFormMain::MenuPercentilClick() {
    if (ModeloAtual == 161 && (VersaoAtual == 50 || VersaoAtual == 51))
        Modal(FormPercentilNovosModelos);
    else
        Modal(FormPercentil);
}

void TFormMain::MenuFlickerClick() { Modal(Form_Flicker); }

void TFormMain::MenuProdistClick() {
    if (CadastroVazioComAviso())
        return;
    const bool ocultou = OcultarPrincipal();
    if (FormLeituraProdist) {
        LegendasFasesProdist(FormLeituraProdist, LigacaoDelta(TipoLigacao), false);
        Modal(FormLeituraProdist);
    }
    RestaurarPrincipal(ocultou);
}

void TFormMain::MenuEventosClick() { ModalOcultandoPrincipal(FormLeEventos); }

void TFormMain::mmAgregClick() {
    if (ModeloMemoriaAgregacao(ModeloAtual, VersaoAtual))
        Modal(Form_Ler_MM);
}

void TFormMain::MnimoseMximos1Click() { Modal(FormMinimosMaximosTRP); }

void TFormMain::AnalisadorClick() {
    plataforma::AvisarAnalisadorIndisponivel(this);
}

void TFormMain::ArquivosConcessionariaClick() { Modal(FormLeituraConcessionaria); }

// ---- Menu "Multitarifação" --------------------------------------------------------------------

void TFormMain::MultiTarifacaoLeituraClick() {
    if (!ModeloMultitarifacao(ModeloAtual, FirmwareAtual))
        return;
    ModalOcultandoPrincipal(FormLeituraMultiTarifacao);
    OcultarPainelDispositivo();
}

void TFormMain::MultiTarifacaoConfigClick() {
    // The tariff configuration programs the device.
    if (AcessoRestrito || !ModeloMultitarifacao(ModeloAtual, FirmwareAtual))
        return;
    ModalOcultandoPrincipal(FormMultiTarifacao);
    OcultarPainelDispositivo();
}

// ---- Menus "Configuração" and "Ajuda" ----------------------------------------------------------

void TFormMain::MenuImprimirClick() { ImprimirConfiguracao(this); }

void TFormMain::MenuSenhaClick() {
    // The password is kept in the register.
    if (AcessoRestrito || !FormPassword)
        return;
    FormPassword->LabelPassword->setText(QStringLiteral("Digite a senha atual:"));
    Modal(FormPassword);
    // The restricted word at the confirmation makes this session read-only at once.
    if (LoginAceito != 1 || AcessoRestrito)
        return;
    if (plataforma::Visivel(FormPassword))
        FormPassword->close();
    Modal(FormAlteraSenha);
}

void TFormMain::MenuLogClick() {
    const QString arquivo = plataforma::Dialogos().AbrirArquivo(this, QStringLiteral("Abrir"), QString(),
                                                                QStringLiteral("Dravik-Log file (*.log)"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    f.close();
    // The desktop's viewer for the file: never run as a program.
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

void TFormMain::MenuCriptografiaClick() {
    // The export settings are a factory function.
    if (LoginNormal != 0)
        return;
    Modal(FormSistemaCriptografia);
}

void TFormMain::AjudaClick() {
    plataforma::AvisarAjudaIndisponivel(this);
}

void TFormMain::MenuSobreClick() { Modal(FormSobre); }

// ---- Buttons ---------------------------------------------------------------------------------

void TFormMain::BitBtnZerarUmClick() {
    // Resets write to the device.
    if (AcessoRestrito)
        return;
    AlinharEnderecoCadastro();
    if (ModeloPeriodosP1P2(ModeloAtual, VersaoAtual))
        Modal(FormZerarumP1P2);
    else
        Modal(FormZerarUm);
    FocarGrade();
}

void TFormMain::BitBtnZerarTodosClick() {
    if (AcessoRestrito)
        return;
    // The walk addresses every device at its own unit id: the current device's stays.
    if (ModeloPeriodosP1P2(ModeloAtual, VersaoAtual))
        Modal(FormZerarTodosP1P2);
    else
        Modal(FormZerarTodos);
}

void TFormMain::BitBtnLerEnergiaClick() {
    // Reads only: allowed at every access level.
    const leitura::Fim fim = leitura::Executar({.cadastro = leitura::Cadastro::Avisar,
                                                .estadoInicial = kLeituraEmLaco,
                                                .repeticao = leitura::Repeticao::EnquantoPasso,
                                                .janela = FormLerEnergia,
                                                .principal = leitura::JanelaPrincipal::OcultarAteFechar,
                                                .passo = [](const leitura::Vez&) {
                                                    LerEnergiaTodos(FormLerEnergia);
                                                    return EstadoLeitura == kLeituraEmLaco;
                                                },
                                                // It walks the register until its window closes.
                                                .naLinha = LacoDoOperador{
                                                    .aviso = QStringLiteral(
                                                        "A leitura de energia está em andamento. Feche a janela "
                                                        "de leitura de energia antes de usar este comando."),
                                                    .janela = FormLerEnergia,
                                                    .doAtual = false}});
    if (fim == leitura::Fim::Parado)
        SelecionarAposLaco(this);
}

void TFormMain::BitBtnTestarTodosClick() {
    // The button keeps the main window on screen next to the test window.
    leitura::Laco laco = LacoTeste(false);
    laco.disponivel = [] { return FormTestarTodos != nullptr; };
    if (leitura::Executar(laco) == leitura::Fim::Parado)
        AposTeste(this, false);
}

void TFormMain::BitBtnRelogioClick() {
    BitBtnRelogio->setEnabled(false);
    plataforma::CursorEspera(true);
    AlinharEnderecoCadastro();
    if (!ModuloMemoriaOk()) {
        const bool semRelogio = ModeloAtual == 242 || ModeloAtual == 247;
        plataforma::Mensagem(this, kAtencao,
                             semRelogio ? QStringLiteral("Falha ao realizar a leitura do relogio!") : kFalhaModuloMM,
                             plataforma::Icone::Aviso);
    } else {
        Modal(FormClock);
    }
    plataforma::CursorEspera(false);
    // The read-only level keeps the button its login disabled.
    BitBtnRelogio->setEnabled(!AcessoRestrito);
    cadastro::LocalizarSerie(Medidor(), NSerieAtual);
    FocarGrade();
}

void TFormMain::ButtonConfigTarifacaoClick() {
    if (AcessoRestrito)
        return;
    MostrarConfPeriodo();
}

void TFormMain::ButtonDiagramaClick() {
    VerificarCadastroVazio(true);
    EstadoLeitura = kLeituraIniciando;
    if (CadastroVazio)
        return;
    SelecionarUltimoDispositivo();
    plataforma::Registro reg;
    reg.OpenKey(QStringLiteral("Software\\VESK\\FendroTCP\\DiagramaFasorial"), true);
    reg.WriteString(QStringLiteral("endDiagrama"), IPAtual);
    reg.WriteString(QStringLiteral("nserieDiagrama"), EditSerie->text());
    reg.WriteString(QStringLiteral("idiomaDiagrama"), QStringLiteral("br"));
    reg.WriteString(QStringLiteral("descricaoDiagrama"), EditDescricao->text());
    reg.CloseKey();
    ProgramaIndisponivel(this, QStringLiteral("O programa de diagrama fasorial não está disponível neste sistema."));
}

void TFormMain::TimerFechamentoTimer() {
    if (!TimerLigaSD->isActive())
        TimerLigaSD->start();
}

void TFormMain::TimerLigaSDTimer() {
    AtrasoLigaSDDecorrido = 1;
    TimerLigaSD->stop();
}
