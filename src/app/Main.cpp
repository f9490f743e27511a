/*
 * Builds and runs the main window: its menus, the register grid, the selected device's parameter
 * fields and the status bar. The constructor creates all of it and registers a set of functions
 * with principal, through which code elsewhere reaches the window. The first activation starts
 * Timer1, whose handler asks for the login and then sets the window up for the register.
 * OcultarItensDeDispositivo, HabilitarMenus and MostrarCadastro change visibility and enabling and
 * touch some of the same buttons, so their order matters. Closing goes through closeEvent, which
 * puts the end off while something is still running.
 */
#include "app/Main.h"

#include "app/CamposCanaisMM.h"
#include "app/Inicio.h"
#include "app/MainParametros.h"
#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/Sobre.h"
#include "devices/Adicionar.h"
#include "platform/Ambiente.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Registro.h"
#include "reading/PomekLer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

plataforma::Instancia<TFormMain> FormMain;
QString DiretorioPrograma;
// 0 until the main window is first activated, then 1. FormActivate tests it so that the logo, the
// wait cursor and the login timer are started once, however often the window is activated later.
uint8_t PrimeiraAtivacao = 0;

namespace {

// Puts the flag back to 0 when the registered resets are run, so the next activation takes the
// first-activation path, login included, again.
plataforma::RegistroReset reset([] {
    PrimeiraAtivacao = 0;
});

const QString kNomePrograma = QStringLiteral("Xelorread TCP/IP");
const QString kVersao = QStringLiteral("1.99");
// Ends with a backslash because the names of its subkeys are appended directly, as in FormCreate.
const QString kChaveEdicao = QStringLiteral("Software\\Ulvar\\XelorreadDOREZ\\");

// "curta|longa": the short part is the tooltip, the long one goes to the status bar.
void DefinirDica(QAction* a, const QString& dica) {
    const int barra = dica.indexOf(QLatin1Char('|'));
    a->setToolTip(barra < 0 ? dica : dica.left(barra));
    a->setStatusTip(barra < 0 ? dica : dica.mid(barra + 1));
}

void DefinirDica(QWidget* w, const QString& dica) {
    const int barra = dica.indexOf(QLatin1Char('|'));
    w->setToolTip(barra < 0 ? dica : dica.left(barra));
    w->setStatusTip(barra < 0 ? dica : dica.mid(barra + 1));
}

// Creates the entry, stores it in the window's member through the reference and returns it, so
// that a caller can go on with it, as the help entries do to set a shortcut.
QAction* Item(QMenu* pai, QAction*& membro, const char* nome, const QString& legenda) {
    membro = pai->addAction(legenda);
    membro->setObjectName(QString::fromLatin1(nome));
    return membro;
}

// The member receives the submenu's own action, not the QMenu: showing, hiding or greying that
// action does it to the submenu's entry in its parent. The QMenu is returned for adding items.
// Menu and action carry the same object name, so a lookup by name has to give the type as well.
QMenu* Submenu(QMenu* pai, QAction*& membro, const char* nome, const QString& legenda) {
    QMenu* m = pai->addMenu(legenda);
    m->setObjectName(QString::fromLatin1(nome));
    membro = m->menuAction();
    membro->setObjectName(QString::fromLatin1(nome));
    return m;
}

QMenu* MenuTopo(QMenuBar* barra, QAction*& membro, const char* nome, const QString& legenda) {
    QMenu* m = barra->addMenu(legenda);
    m->setObjectName(QString::fromLatin1(nome));
    membro = m->menuAction();
    membro->setObjectName(QString::fromLatin1(nome));
    return m;
}

QAction* Separador(QMenu* pai, QAction*& membro, const char* nome) {
    membro = pai->addSeparator();
    membro->setObjectName(QString::fromLatin1(nome));
    return membro;
}

using plataforma::Controle;

QPushButton* Botao(QWidget* pai, QPushButton*& membro, const char* nome, const QString& legenda) {
    Controle(pai, membro, nome)->setText(legenda);
    return membro;
}

QLabel* Rotulo(QWidget* pai, QLabel*& membro, const char* nome, const QString& legenda) {
    Controle(pai, membro, nome)->setText(legenda);
    return membro;
}

} // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    DiretorioPrograma = plataforma::PastaPrograma();
    // Single border with a minimise box only, as a fixed main window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // It always shows the current device: a click in it is for the device current then.
    JanelaDoDispositivoAtual(this);
    // The order of these steps matters. The connection notices and the registered functions use
    // widgets that CriarMenus and CriarControles make, and FormCreate fills captions and hints
    // into them; run earlier, they would use pointers not yet set.
    CriarMenus();
    CriarControles();
    AssinarAvisoConexao(this, [this](const QString& texto) { DefinirPainelStatus(1, texto); });
    RegistrarGanchos();
    ConectarCadastro();
    ConectarComandos();
    FormCreate();
}

TFormMain::~TFormMain() {
    // The functions given to principal hold this window's pointer. They are cleared first, while
    // the widgets still exist: the child widgets are deleted later, in the base class destructor.
    principal::Limpar();
    // The channel slots die with the window.
    std::fill(std::begin(CamposCanaisMM), std::end(CamposCanaisMM), nullptr);
}

// Gives principal a set of small functions for what other code wants from the window, so that such
// code can work without the window's class. Those that capture `this` must not be called after the
// window is gone, which is why the destructor starts by clearing principal.
void TFormMain::RegistrarGanchos() {
    principal::Ganchos g;
    g.Janela = [this] { return static_cast<QWidget*>(this); };
    g.Mostrar = [this] {
        if (!isVisible())
            show();
    };
    g.Fechar = [this] { close(); };
    g.FocarGrade = [this] { FocarGrade(); };
    g.CarregarDispositivo = [this] { CarregarDispositivo(); };
    g.SelecionarLinhaAtual = [this] { return DBGridCadastroCellClick(); };
    g.AtualizarMenusCadastro = [this] { AtualizarMenusCadastro(); };
    g.MostrarDispositivoSelecionado = [this] { MostrarDispositivoSelecionado(); };
    g.HabilitarMenus = [this](bool habilitar) { HabilitarMenus(this, habilitar); };
    g.MostrarCadastro = [this](bool mostrar) { MostrarCadastro(this, mostrar); };
    g.AplicarAcessoRestrito = [this] { DesabilitarControlesRestritos(); };
    g.MostrarParametros = [] { ::MostrarParametros(); };
    g.AdicionarPorEndereco = [](int32_t endereco) { ::AdicionarPorEndereco(endereco); };
    g.DefinirPainelStatus = [this](int painel, const QString& texto) { DefinirPainelStatus(painel, texto); };
    g.PainelStatus = [this](int painel) { return PainelStatus(painel); };
    g.NomeModelo = [this] { return EditModelo->text(); };
    g.VersaoHardware = [this] { return EditVersaoHardware->text(); };
    g.IniciarAlertaFirmware = [this] { TimerAlertaVersaoFirmware->start(); };
    g.AlterarParametros = [this] { PopupAlterarClick(); };
    g.AdicionarManualmente = [this] { MenuDispAdicionarClick(); };
    g.TextoIA = [this] { return EditIA->text(); };
    g.TextoUnidadeIA = [this] { return LabelTempo->text(); };
    g.LerRelacoesTransformacao = [this] { return ::LerRelacoesTransformacao(this); };
    g.TextoVersao = [this] { return EditVersao->text(); };
    g.LerCabecalho = [this] {
        principal::Cabecalho c;
        c.RotuloSerie = LabelSerie->text();
        c.RotuloEndereco = LabelEndereco->text();
        c.RotuloDescricao = LabelDescricao->text();
        c.RotuloIA = LabelIA->text();
        c.RotuloMA = LabelMA->text();
        c.Tempo = LabelTempo->text();
        c.IA = EditIA->text();
        // isHidden tells whether the field itself was hidden. isVisible would also be false while
        // the main window is hidden, and the header would then lose a field that the device's view
        // does have.
        c.GravacaoVisivel = !EditGravacao->isHidden();
        c.Gravacao = EditGravacao->text();
        c.PainelStatus1 = PainelStatus(1);
        return c;
    };
    // Slots outside 1 to 50 and slots not yet created both give an empty hint; slot 3 reads entry
    // 54, its label. The range is tested before the array is indexed.
    g.DicaCanalMM = [](int slot) {
        const QWidget* rotulo = slot >= 1 && slot <= 50 ? CamposCanaisMM[51 + slot] : nullptr;
        return rotulo ? rotulo->toolTip() : QString();
    };
    g.DefinirDicaCanalMM = [](int slot, const QString& dica) {
        if (QWidget* rotulo = slot >= 1 && slot <= 50 ? CamposCanaisMM[51 + slot] : nullptr)
            rotulo->setToolTip(dica);
    };
    // First the interval, unit and number of visible slots, where present, then the names.
    // PreencherCamposCanaisMM takes those from NomesCanaisMM, so that array has to be filled
    // before this function is called.
    g.MostrarCanaisMM = [this](const std::optional<QString>& intervalo, const std::optional<QString>& unidade,
                               int canais) {
        MostrarConfiguracaoMM(this, ConfiguracaoMMLida{intervalo, unidade, canais});
        PreencherCamposCanaisMM(this);
    };
    g.MostrarDica = [](const QString& dica) { MostrarDica(dica); };
    g.OcultarBotaoEventos = [this] { BitBtnLerEventos->setVisible(false); };
    g.EscolhaDispositivoAberta = [this](bool aberta) { EscolhaDispositivoAberta(aberta); };
    g.IdentidadeDispositivo = [this] {
        return principal::Identidade{EditSerie->text(), EditEndereco->text(), EditDescricao->text()};
    };
    principal::Registrar(std::move(g));
}

// Menu entries and buttons go in one list as QObject, their common base;
// DesabilitarControlesRestritos tells them apart. Greying a submenu's action, such as
// MenuEnergias, also puts the entries below it out of reach, so these need no place of their own
// here.
QList<QObject*> TFormMain::ControlesRestritos() const {
    return {MenuDispAlterar,  MenuDispAdicionar, MenuDispRemover, MenuEnergias,  MenuMaxDem,    MenuDemandas,
            MenuMaxUI,        MenuSincronizar,   MenuReiniciar,   MenuMemoConfig, MenuMemoZerar, MenuSenha,
            BitBtnZerarTodos, BitBtnZerarUm,     BitBtnRelogio,   PopupAlterar,  PopupRemover,  PopupZerar,
            // Discovery, IP set-up and the mass-memory configuration write to devices too.
            MenuAdicionaDisp, MenuProgIP,        MenuProgIPviaMAC, MenuMMConfigurar,
            // So do these; their commands refuse that login, so they are greyed rather than
            // offered to do nothing.
            HorosazonalDownload, ListaDispHorosazonalDownload, ConfigTarifacao1, ConfigTarifacao,
            ButtonConfigTarifacao, telacustomizada1, Telacustomizada2, ProgSupervisao, MenuListaProgSupervisao,
            MainMenuProgTipoEDP, PopMenuProgTipoEDP, MainMenuPresetdasentradasdigitais,
            PopMenuPresetdasentradasdigitais, MultiTarifacaoConfig,
            // The device commands: resets, the storage pause, link check and cloud send,
            // and the erase entries of the quality menu's mass memory.
            MenuMinimoseMaximos, Horimetro, Partidas, MenuFabrica, menuCoilLinkCheck, menuForcaEnvioNuvem,
            BitBtnPausarArmazenamento, Apagar1,
            // The administrator's own, which every other login is refused.
            Int16Coravel1, FormatoInt16Coravel, DravikSocNovosComandos1, MenuCriptografia};
}

// Greys the controls and leaves their visibility alone. Code that later enables one of them has to
// check AcessoRestrito itself, as MostrarCadastro does for BitBtnZerarUm. setEnabled is declared
// separately in QAction and QWidget, hence the two casts.
void TFormMain::DesabilitarControlesRestritos() {
    for (QObject* o : ControlesRestritos()) {
        if (auto* a = qobject_cast<QAction*>(o))
            a->setEnabled(false);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(false);
    }
}

void TFormMain::CriarMenus() {
    QMenuBar* barra = menuBar();
    // The captions hold accented letters, so they are read as UTF-8; the object names are plain
    // ASCII and go through fromLatin1 in the helpers.
    const auto T = [](const char* s) { return QString::fromUtf8(s); };

    QMenu* disp = MenuTopo(barra, MenuDisp, "MenuDisp", T("&Dispositivo"));
    QMenu* manut = Submenu(disp, MenuManutencao, "MenuManutencao", T("Adicionar"));
    Item(manut, MenuDispAdicionar, "MenuDispAdicionar", T("Manualmente"));
    Item(manut, MenuAdicionaDisp, "MenuAdicionaDisp", T("&Localizar na rede"));
    Item(disp, MenuDispLer, "MenuDispLer", T("Ler"));
    Item(disp, MenuDispAlterar, "MenuDispAlterar", T("Alterar"));
    Item(disp, AlterarIPCadastrado1, "AlterarIPCadastrado1", T("Alterar IP Cadastrado"));
    Item(disp, MenuDispAlarmes, "MenuDispAlarmes", T("Alarmes"));
    QMenu* ip = Submenu(disp, ConfiguraodeIP1, "ConfiguraodeIP1", T("&Configuração de IP"));
    Item(ip, MenuProgIP, "MenuProgIP", T("Manual"));
    Item(ip, MenuProgIPviaMAC, "MenuProgIPviaMAC", T("Via Mac Address"));
    QMenu* remover = Submenu(disp, MenuDispRemover, "MenuDispRemover", T("Remover"));
    Item(remover, MenuDispRemoverSelecionar, "MenuDispRemoverSelecionar", T("Selecionar"));
    Item(remover, MenuDispRemoverTodos, "MenuDispRemoverTodos", T("Todos"));
    QMenu* testar = Submenu(disp, MenuTestar, "MenuTestar", T("Testar"));
    Item(testar, MenuTestarTodos, "MenuTestarTodos", T("Todos"));
    Item(testar, MenuTestarUm, "MenuTestarUm", T("Selecionar"));
    Item(disp, MenuDispEnergia, "MenuDispEnergia", T("Energia"));
    // A separator with a member of its own belongs to the model-specific entry after it:
    // OcultarItensDeDispositivo hides the two together, so no stray line stays in the menu.
    Separador(disp, BarraEmulador, "BarraEmulador");
    Item(disp, MenuEmulador, "MenuEmulador", T("Emulator"));
    Item(disp, MenuDispSerial, "MenuDispSerial", T("Serial"));
    Separador(disp, BarraHoroDown, "BarraHoroDown");
    Item(disp, HorosazonalDownload, "HorosazonalDownload", T("Horosazonal Leitura/Download"));
    Separador(disp, BarraTarifacao, "BarraTarifacao");
    Item(disp, ConfigTarifacao1, "ConfigTarifacao1", T("Configuração Horosazonal"));
    Separador(disp, BarraTelaCustom, "BarraTelaCustom");
    Item(disp, telacustomizada1, "telacustomizada1", T("Tela customizada"));
    Separador(disp, BarraInt16, "BarraInt16");
    Item(disp, InputRegisterInt16, "InputRegisterInt16", T("Input Register Int16"));
    Separador(disp, BarraUint16, "BarraUint16");
    Item(disp, InputRegisterUint16, "InputRegisterUint16", T("Input Register Uint16"));
    Separador(disp, BarraInt16Coravel, "BarraInt16Coravel");
    Item(disp, Int16Coravel1, "Int16Coravel1", T("Int16Coravel"));
    Separador(disp, BarraDravikSocNovosComandos1, "BarraDravikSocNovosComandos1");
    Item(disp, DravikSocNovosComandos1, "DravikSocNovosComandos1", T("DravikSoc Novos Comandos"));
    Separador(disp, BarraProgSupervisao, "BarraProgSupervisao");
    Item(disp, ProgSupervisao, "ProgSupervisao", T("Programação da Supervisão"));
    Separador(disp, BarraTipoEDP, "BarraTipoEDP");
    Item(disp, MainMenuProgTipoEDP, "MainMenuProgTipoEDP", T("Programa o tipo da entrada digital"));
    Separador(disp, BarraPresetEDP, "BarraPresetEDP");
    Item(disp, MainMenuPresetdasentradasdigitais, "MainMenuPresetdasentradasdigitais", T("Preset das entradas digitais"));
    Separador(disp, BarraProgEventos, "BarraProgEventos");
    Item(disp, MainMenuProgEventos, "MainMenuProgEventos", T("Programação de Eventos"));
    // Kept in no member, because the line before the exit entry stays whatever the device.
    disp->addSeparator();
    Item(disp, MenuDispSair, "MenuDispSair", T("Sair"));

    QMenu* cmd = MenuTopo(barra, MenuComandos, "MenuComandos", T("Comandos"));
    QMenu* en = Submenu(cmd, MenuEnergias, "MenuEnergias", T("Energias"));
    Item(en, MenuEnergiasTodos, "MenuEnergiasTodos", T("Todos"));
    Item(en, MenuEnergiasUm, "MenuEnergiasUm", T("Selecionar"));
    QMenu* dem = Submenu(cmd, MenuDemandas, "MenuDemandas", T("Demandas"));
    Item(dem, MenuDemandasTodos, "MenuDemandasTodos", T("Todos"));
    Item(dem, MenuDemandasUm, "MenuDemandasUm", T("Selecionar"));
    Item(cmd, EnergiaseDemandasPerodo1, "EnergiaseDemandasPerodo1", T("Energias e Demandas Período"));
    Item(cmd, Fechamento1, "Fechamento1", T("Fechamento"));
    QMenu* md = Submenu(cmd, MenuMaxDem, "MenuMaxDem", T("&Máxima Demanda"));
    Item(md, MenuMaxDemTodos, "MenuMaxDemTodos", T("Todos"));
    Item(md, MenuMaxDemUm, "MenuMaxDemUm", T("Selecionar"));
    QMenu* mui = Submenu(cmd, MenuMaxUI, "MenuMaxUI", T("Máximos &U e I"));
    Item(mui, MenuMaxUITodos, "MenuMaxUITodos", T("Todos"));
    Item(mui, MenuMaxUIUm, "MenuMaxUIUm", T("Selecionar"));
    QMenu* sinc = Submenu(cmd, MenuSincronizar, "MenuSincronizar", T("&Sincronizar"));
    Item(sinc, MenuSincronizarTodos, "MenuSincronizarTodos", T("Todos"));
    Item(sinc, MenuSincronizarUm, "MenuSincronizarUm", T("Selecionar"));
    QMenu* rein = Submenu(cmd, MenuReiniciar, "MenuReiniciar", T("&Reiniciar Dispositivo"));
    Item(rein, MenuReiniciarTodos, "MenuReiniciarTodos", T("Todos"));
    Item(rein, MenuReiniciarUm, "MenuReiniciarUm", T("Selecionar"));
    Item(cmd, MenuMinimoseMaximos, "MenuMinimoseMaximos", T("Mínimos e Máximos"));
    Item(cmd, Horimetro, "Horimetro", T("Horímetro"));
    Item(cmd, Partidas, "Partidas", T("Partidas"));
    Item(cmd, MenuFabrica, "MenuFabrica", T("Fábrica"));
    Item(cmd, menuCoilLinkCheck, "menuCoilLinkCheck", T("Link Check"));
    Item(cmd, menuForcaEnvioNuvem, "menuForcaEnvioNuvem", T("Forçar envio para a nuvem"));

    QMenu* mm = MenuTopo(barra, MenuMM, "MenuMM", T("Memória de massa"));
    Item(mm, MenuMMLer, "MenuMMLer", T("&Ler"));
    QMenu* mmz = Submenu(mm, MenuMemoZerar, "MenuMemoZerar", T("&Apagar"));
    Item(mmz, MenuMMApagarTodos, "MenuMMApagarTodos", T("Todos"));
    Item(mmz, MenuMMApagarSelecionar, "MenuMMApagarSelecionar", T("Selecionar"));
    Item(mm, MenuMMConfigurar, "MenuMMConfigurar", T("Configurar"));

    QMenu* qe = MenuTopo(barra, qualidadedeenergia, "qualidadedeenergia", T("Qualidade de Energia"));
    Item(qe, MenuPercentil, "MenuPercentil", T("Percentil"));
    Item(qe, MenuFlicker, "MenuFlicker", T("Flicker"));
    Item(qe, MenuProdist, "MenuProdist", T("Prodist"));
    Item(qe, MenuEventos, "MenuEventos", T("M&emória de Eventos"));
    QMenu* memo = Submenu(qe, MenuMemo, "MenuMemo", T("&Memória de Massa"));
    Item(memo, MenuMemoLer, "MenuMemoLer", T("Ler"));
    QMenu* apagar = Submenu(memo, Apagar1, "Apagar1", T("&Apagar"));
    Item(apagar, MenuMemoTodos, "MenuMemoTodos", T("Todos"));
    Item(apagar, MenuMemoUm, "MenuMemoUm", T("Selecionar"));
    Item(memo, MenuMemoConfig, "MenuMemoConfig", T("&Configurar"));
    Item(qe, mmAgreg, "mmAgreg", T("Memória de Agregação"));
    Item(qe, MnimoseMximos1, "MnimoseMximos1", T("Mínimos e Máximos das TRPs"));
    Item(qe, Analisador, "Analisador", T("Vesk Analyzer"));
    Item(qe, ArquivosConcessionaria, "ArquivosConcessionaria", T("Arquivos concessionárias"));

    QMenu* mt = MenuTopo(barra, MenuMultitarifacao, "MenuMultitarifacao", T("Multitarifação"));
    Item(mt, MultiTarifacaoLeitura, "MultiTarifacaoLeitura", T("Leitura"));
    Item(mt, MultiTarifacaoConfig, "MultiTarifacaoConfig", T("Configuração"));

    QMenu* sis = MenuTopo(barra, MenuSistema, "MenuSistema", T("Configuração"));
    Item(sis, MenuComunicacao, "MenuComunicacao", T("Comunicação"));
    // Never shown and without an action.
    MenuComunicacao->setVisible(false);
    MenuComunicacao->setEnabled(false);
    Item(sis, MenuSenha, "MenuSenha", T("Alterar &Senha"));
    Item(sis, MenuImprimir, "MenuImprimir", T("Imprimir configurações"));
    Item(sis, MenuLog, "MenuLog", T("Abrir Dravik-Log"));
    Item(sis, MenuCriptografia, "MenuCriptografia", T("Arquivos exportados"));

    QMenu* ajuda = MenuTopo(barra, MenuAjuda, "MenuAjuda", T("Ajuda"));
    Item(ajuda, MenuConteudo, "MenuConteudo", T("Conteúdo"))->setShortcut(QKeySequence(Qt::Key_F1));
    Item(ajuda, MenuUsando, "MenuUsando", T("Usando a ajuda"));
    Item(ajuda, MenuOQue, "MenuOQue", T("O que é isto?"))->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    Item(ajuda, MenuSobre, "MenuSobre", T("Sobre"));

    // The grid's pop-up has its own actions for commands that the device menu offers as well, for
    // example PopupAlterar beside MenuDispAlterar. A command that is to be hidden or greyed must
    // therefore be so in both places. The window is its parent and deletes it.
    PopupMenuListaDisp = new QMenu(this);
    PopupMenuListaDisp->setObjectName(QStringLiteral("PopupMenuListaDisp"));
    QMenu* p = PopupMenuListaDisp;
    Item(p, PopupLer, "PopupLer", T("Ler"));
    Item(p, PopupAlterar, "PopupAlterar", T("&Alterar"));
    Item(p, PopupAlterarIP, "PopupAlterarIP", T("Alterar IP Cadastrado"));
    Item(p, PopupAlarmes, "PopupAlarmes", T("Alarmes"));
    Item(p, PopupRemover, "PopupRemover", T("&Remover"));
    Item(p, ListaDispHorosazonalDownload, "ListaDispHorosazonalDownload", T("Horosazonal Leitura/Download"));
    Item(p, ConfigTarifacao, "ConfigTarifacao", T("Configuração Horosazonal"));
    Item(p, Telacustomizada2, "Telacustomizada2", T("Tela customizada"));
    Item(p, FormatoINT16, "FormatoINT16", T("Formato Int16"));
    Item(p, FormatoUINT16, "FormatoUINT16", T("Formato Uint16"));
    Item(p, FormatoInt16Coravel, "FormatoInt16Coravel", T("Formato Int16 Coravel"));
    Item(p, MenuListaProgSupervisao, "MenuListaProgSupervisao", T("Programação da Supervisão"));
    Item(p, PopMenuProgTipoEDP, "PopMenuProgTipoEDP", T("Programação do tipo da entrada digital"));
    Item(p, PopMenuPresetdasentradasdigitais, "PopMenuPresetdasentradasdigitais", T("Preset das entradas digitais"));
    Item(p, PopMenuProgEventos, "PopMenuProgEventos", T("Programação de Eventos"));
    Item(p, PopupSerial1, "PopupSerial1", T("Serial"));
    Item(p, PopupZerar, "PopupZerar", T("Ze&rar"));

    connect(MenuDispSair, &QAction::triggered, this, &TFormMain::MenuDispSairClick);

    // The menus of the device's commands and the grid's pop-up: greyed together while a
    // selection runs, each item keeping its own state.
    menusDispositivo_ = new QActionGroup(this);
    // Without exclusion the group serves just to enable and disable its members together; it
    // imposes no single choice on them, should one be checkable.
    menusDispositivo_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    // MenuSistema and MenuAjuda are left out, so this group does not grey them.
    for (QAction* a : {MenuDisp, MenuComandos, MenuMM, qualidadedeenergia, MenuMultitarifacao})
        menusDispositivo_->addAction(a);
    // Takes the pop-up's entries as they are at this moment; an entry added to it further down
    // would not be in the group.
    for (QAction* a : PopupMenuListaDisp->actions())
        menusDispositivo_->addAction(a);
}

// Lays the window out from top to bottom: the start logo, the register beside the parameter group,
// the command buttons, a line and the small logo, with the status bar below. Labels created with
// an empty caption get their text later, the fixed ones in FormCreate and LabelTempo from what the
// mass-memory readers find.
void TFormMain::CriarControles() {
    const auto T = [](const char* s) { return QString::fromUtf8(s); };
    QWidget* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PainelCentral"));
    setCentralWidget(central);
    auto* vertical = new QVBoxLayout(central);

    // Hidden here and shown by FormActivate while the login is pending; Timer1Timer then swaps it
    // for ImageLogo2.
    Controle(central, ImageLogo1, "ImageLogo1")->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ImageLogo1->hide();
    vertical->addWidget(ImageLogo1);

    auto* horizontal = new QHBoxLayout();
    vertical->addLayout(horizontal, 1);

    // Register area.
    Controle(central, GroupBoxSistema, "GroupBoxSistema");
    auto* laySistema = new QVBoxLayout(GroupBoxSistema);
    Rotulo(GroupBoxSistema, PanelEndDesc, "PanelEndDesc", QString())->setAlignment(Qt::AlignCenter);
    PanelEndDesc->setFrameShape(QFrame::Panel);
    laySistema->addWidget(PanelEndDesc);
    Controle(GroupBoxSistema, DBGridCadastro, "DBGridCadastro");
    DBGridCadastro->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridCadastro->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridCadastro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridCadastro->verticalHeader()->hide();
    // Every description whole: the columns follow their contents, the last takes the rest.
    DBGridCadastro->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGridCadastro->horizontalHeader()->setStretchLastSection(true);
    DBGridCadastro->setContextMenuPolicy(Qt::CustomContextMenu);
    DefinirDica(DBGridCadastro, T("| Medidores cadastrados no sistema"));
    // A scroll area reports this position relative to its viewport, not to the whole widget, so it
    // is mapped through the viewport; mapping through the grid would shift the menu by the
    // header's height.
    connect(DBGridCadastro, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuListaDisp->popup(DBGridCadastro->viewport()->mapToGlobal(pos)); });
    laySistema->addWidget(DBGridCadastro, 1);
    Controle(GroupBoxSistema, ListBoxCadastro, "ListBoxCadastro")->hide();   // lies under the grid, never filled
    // The buttons under the grid talk to the devices too: on a panel of their own, greyed with
    // the device's commands during a selection, each keeping its own state.
    painelComandosCadastro_ = new QWidget(GroupBoxSistema);
    painelComandosCadastro_->setObjectName(QStringLiteral("PainelComandosCadastro"));
    auto* botoesSistema = new QHBoxLayout(painelComandosCadastro_);
    botoesSistema->setContentsMargins(0, 0, 0, 0);
    Botao(painelComandosCadastro_, BitBtnTestarTodos, "BitBtnTestarTodos", T("Testar"));
    Botao(painelComandosCadastro_, BitBtnLerEnergia, "BitBtnLerEnergia", T("Energia"));
    Botao(painelComandosCadastro_, BitBtnZerarTodos, "BitBtnZerarTodos", T("Zerar"));
    botoesSistema->addWidget(BitBtnTestarTodos);
    botoesSistema->addWidget(BitBtnLerEnergia);
    botoesSistema->addWidget(BitBtnZerarTodos);
    laySistema->addWidget(painelComandosCadastro_);
    horizontal->addWidget(GroupBoxSistema, 1);

    // Parameter group of the selected device.
    Controle(central, GroupBoxParametros, "GroupBoxParametros");
    auto* grade = new QGridLayout(GroupBoxParametros);
    // Label/edit pairs in two columns, so the window fits a small screen.
    int par = 0;
    // Places one label and its read-only edit. Two pairs share a grid row: pair 6 (the tag) goes
    // to row 3, columns 0 and 1, and pair 7 to row 3, columns 2 and 3. The order of the calls
    // below is therefore the order on screen.
    const auto Par = [&](QLabel*& rotulo, const char* nomeRotulo, const QString& legenda, QLineEdit*& edit,
                         const char* nomeEdit) {
        Rotulo(GroupBoxParametros, rotulo, nomeRotulo, legenda);
        Controle(GroupBoxParametros, edit, nomeEdit)->setReadOnly(true);
        // A text longer than its field shows its beginning, not its end.
        connect(edit, &QLineEdit::textChanged, edit, [e = edit] { e->setCursorPosition(0); });
        grade->addWidget(rotulo, par / 2, 2 * (par % 2));
        grade->addWidget(edit, par / 2, 2 * (par % 2) + 1);
        ++par;
    };
    Par(LabelModelo, "LabelModelo", T("Modelo"), EditModelo, "EditModelo");
    Par(LabelVersao, "LabelVersao", T("Versão"), EditVersao, "EditVersao");
    Par(LabelHardware, "LabelHardware", T("Hardware"), EditVersaoHardware, "EditVersaoHardware");
    Par(LabelSerie, "LabelSerie", QString(), EditSerie, "EditSerie");
    Par(LabelEndereco, "LabelEndereco", QString(), EditEndereco, "EditEndereco");
    Par(LabelDescricao, "LabelDescricao", QString(), EditDescricao, "EditDescricao");
    Par(LabelDescricaoTag, "LabelDescricaoTag", T("Tag"), EditDescricaoTag, "EditDescricaoTag");
    Par(LabelTPFC, "LabelTPFC", T("TP"), EditTPFC, "EditTPFC");
    Par(LabelTC, "LabelTC", QString(), EditTC, "EditTC");
    Par(LabelKE, "LabelKE", T("KE"), EditKE, "EditKE");
    Par(LabelTL, "LabelTL", QString(), EditTL, "EditTL");
    Par(LabelTI, "LabelTI", QString(), EditTI, "EditTI");
    Par(LabelSerial1, "LabelSerial1", QString(), EditSerial1, "EditSerial1");
    Par(LabelSerial2, "LabelSerial2", QString(), EditSerial2, "EditSerial2");
    Par(LabelIA, "LabelIA", QString(), EditIA, "EditIA");
    Par(LabelMA, "LabelMA", QString(), EditGravacao, "EditGravacao");
    // First row under the pairs, rounded up so that an odd last pair would still keep its row: 16
    // pairs give 17 / 2 = 8, after rows 0 to 7.
    int linha = (par + 1) / 2;
    Rotulo(GroupBoxParametros, LabelTempo, "LabelTempo", QString());
    // Column 1 puts the time unit directly below EditIA, which as pair 14 sits in row 7, column 1.
    grade->addWidget(LabelTempo, linha++, 1);
    Rotulo(GroupBoxParametros, LabelMemoria, "LabelMemoria", T("Memória de Massa"));
    grade->addWidget(LabelMemoria, linha++, 0, 1, 4);
    Controle(GroupBoxParametros, BevelMemo, "BevelMemo")->setFrameShape(QFrame::HLine);
    grade->addWidget(BevelMemo, linha++, 0, 1, 4);
    Controle(GroupBoxParametros, ScrollBoxMM, "ScrollBoxMM");
    ScrollBoxMMConteudo = new QWidget();
    ScrollBoxMMConteudo->setObjectName(QStringLiteral("ScrollBoxMMConteudo"));
    // The slots are placed by coordinates, not by a layout, so the content needs a fixed size that
    // follows the spacing in CriarCamposCanaisMM. It comes to 420 by 214; the edit of slot 50 ends
    // at x 418 and y 209, just inside. Changing the spacing there means changing this line too.
    ScrollBoxMMConteudo->setFixedSize(5 * 82 + 10, 10 * 21 + 4);
    ScrollBoxMM->setWidget(ScrollBoxMMConteudo);
    ScrollBoxMM->setMinimumHeight(120);
    // The five channel columns side by side, only the rows scroll.
    ScrollBoxMM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal bar is off, so the box must not get narrower than the 420 pixels of content
    // plus the vertical bar and both frame edges, or the fifth column would be cut.
    ScrollBoxMM->setMinimumWidth(ScrollBoxMMConteudo->width() + ScrollBoxMM->verticalScrollBar()->sizeHint().width() +
                                 2 * ScrollBoxMM->frameWidth());
    // The height left over goes to the channels, or below the fields when a model has none:
    // the fields stay packed at the top.
    grade->setRowStretch(linha, 1);
    grade->addWidget(ScrollBoxMM, linha++, 0, 1, 4);
    horizontal->addWidget(GroupBoxParametros, 1);

    // Selected-device buttons, on a panel of their own so that a selection disables them
    // together.
    auto* botoes = new QHBoxLayout();
    painelComandosDispositivo_ = new QWidget(central);
    painelComandosDispositivo_->setObjectName(QStringLiteral("PainelComandosDispositivo"));
    auto* comandos = new QHBoxLayout(painelComandosDispositivo_);
    comandos->setContentsMargins(0, 0, 0, 0);
    QWidget* painel = painelComandosDispositivo_;
    Botao(painel, BitBtnLer, "BitBtnLer", T("Ler"));
    Botao(painel, BitBtnZerarUm, "BitBtnZerarUm", T("Zerar"));
    Botao(painel, BitBtnLerMM, "BitBtnLerMM", T("Ler MM"));
    Botao(painel, BitBtnLerEventos, "BitBtnLerEventos", T("Eventos"));
    Botao(painel, BitBtnRelogio, "BitBtnRelogio", T("Relogio"));
    Botao(painel, BitBtnPausarArmazenamento, "BitBtnPausarArmazenamento", T("Pausar"));
    Botao(painel, ButtonConfigTarifacao, "ButtonConfigTarifacao", T("Configuração"));
    Botao(painel, ButtonDiagrama, "ButtonDiagrama", T("Diagrama"));
    Botao(painel, BitBtnEmulador, "BitBtnEmulador", T("Emulador"));
    // The help button is a child of the central widget and not of the command panel, so disabling
    // the panel leaves it usable.
    Botao(central, igHelpButton1, "igHelpButton1", T("?"));
    for (QPushButton* b : {BitBtnLer, BitBtnZerarUm, BitBtnLerMM, BitBtnLerEventos, BitBtnRelogio,
                           BitBtnPausarArmazenamento, ButtonConfigTarifacao, ButtonDiagrama, BitBtnEmulador})
        comandos->addWidget(b);
    botoes->addWidget(painelComandosDispositivo_);
    botoes->addWidget(igHelpButton1);
    // Shown by the selected-device view for the models that have them.
    for (QPushButton* b : {BitBtnRelogio, BitBtnPausarArmazenamento, ButtonConfigTarifacao, ButtonDiagrama,
                           BitBtnEmulador})
        b->hide();
    botoes->addStretch(1);
    Controle(central, PanelQuadroWhatThisIs, "PanelQuadroWhatThisIs")->setFrameShape(QFrame::StyledPanel);
    PanelQuadroWhatThisIs->setFixedSize(24, 24);
    botoes->addWidget(PanelQuadroWhatThisIs);
    vertical->addLayout(botoes);
    Controle(central, Bevel3, "Bevel3")->setFrameShape(QFrame::HLine);
    vertical->addWidget(Bevel3);

    Controle(central, ImageLogo2, "ImageLogo2")->setAlignment(Qt::AlignCenter);
    ImageLogo2->setScaledContents(true);
    ImageLogo2->setCursor(Qt::PointingHandCursor);
    ImageLogo2->setFixedSize(210, 70);
    vertical->addWidget(ImageLogo2, 0, Qt::AlignHCenter);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    // Two fixed-width panes: 0 for hints, 1 for the connection notices. They are reached by these
    // numbers through DefinirPainelStatus and PainelStatus.
    painelStatus_[0] = new QLabel(StatusBar);
    painelStatus_[0]->setFixedWidth(500);
    painelStatus_[1] = new QLabel(StatusBar);
    painelStatus_[1]->setFixedWidth(140);
    painelStatus_[1]->setAlignment(Qt::AlignCenter);
    StatusBar->addWidget(painelStatus_[0]);
    StatusBar->addWidget(painelStatus_[1]);

    // Creates a timer with its interval in milliseconds and does not start it. Timer1 is started
    // by FormActivate; the others have intervals from 1 second up to 5 minutes (300000) and are
    // given no handler here.
    const auto Temporizador = [this](QTimer*& t, const char* nome, int intervalo) {
        t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setInterval(intervalo);
    };
    Temporizador(Timer1, "Timer1", 100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);
    Temporizador(TimerFechamento, "TimerFechamento", 1000);
    Temporizador(TimerReadEDP, "TimerReadEDP", 5000);
    Temporizador(TimerLigaSD, "TimerLigaSD", 300000);
    resize(900, 600);
}

// Second half of the construction: fills captions and hints, reads the export settings, loads the
// pictures and creates the channel slots. It needs the menus and controls in place and runs before
// the window is shown, so a warning about a missing picture can come up first.
void TFormMain::FormCreate() {
    const auto T = [](const char* s) { return QString::fromUtf8(s); };
    AdicaoManual = 1;

    // Run-time captions and hints.
    GroupBoxSistema->setTitle(T("SISTEMA"));
    GroupBoxParametros->setTitle(T("Parâmetros"));
    PanelEndDesc->setText(T("Endereço e Descrição"));
    LabelSerie->setText(T("Série"));
    LabelEndereco->setText(T("Endereço IP"));
    LabelDescricao->setText(T("Descrição"));
    LabelTC->setText(T("TC"));
    LabelTL->setText(T("TL"));
    LabelTI->setText(T("TI"));
    LabelSerial1->setText(T("Serial"));
    LabelSerial2->setText(T("Serial") + QLatin1Char('2'));
    LabelIA->setText(T("IA"));
    LabelMA->setText(T("MA"));
    const struct { QAction* a; const char* dica; } dicasMenus[] = {
        {MenuDispLer, "Lê dispositivo"},
        {MenuDispAlterar, "Alterar|Alterar parâmetros de configuração do dispositivo - [CTRL+A]"},
        {MenuDispAdicionar, "Manualmente"},
        {MenuDispAlarmes, "Configura alarmes"},
        {MenuDispRemover, "Remove dispositivo"},
        {MenuDispEnergia, "Lê energias"},
        {MenuDispSair, "Encerra programa"},
        {MenuEnergias, "Zera energias"},
        {MenuEnergiasTodos, "Zera energias de todos os dispositivos"},
        {MenuEnergiasUm, "Zera energias do dispositivo selecionado"},
        {MenuDemandas, "Zera demandas"},
        {MenuDemandasTodos, "Zera demandas de todos os dispositivos"},
        {MenuDemandasUm, "Zera demandas do dispositivo selecionado"},
        {MenuMaxDem, "Zera máximas demandas"},
        {MenuMaxDemTodos, "Zera máximas demandas de todos os dispositivos"},
        {MenuMaxDemUm, "Zera máximas demandas do dispositivo selecionado"},
        {MenuMaxUITodos, "Zera máximos de tensão e corrente de todos os dispositivos"},
        {MenuMaxUIUm, "Zera máximos de tensão e corrente do dispositivo selecionado"},
        {MenuSincronizar, "Sicroniza demanda"},
        {MenuSincronizarTodos, "Sicroniza demanda de todos os dispositivos"},
        {MenuSincronizarUm, "Sicroniza demanda do dispositivo selecionado"},
        {MenuReiniciar, "Reinicia dispositivo"},
        {MenuReiniciarTodos, "Reinicia todos os dispositivos"},
        {MenuReiniciarUm, "Reinicia dispositivo selecionado"},
        {MenuMemoLer, "Lê memória de massa"},
        {MenuMemoConfig, "Configura memória de massa"},
        {MenuMemoZerar, "Apaga memória de massa"},
        {MenuMemoTodos, "Zera memória de massa de todos os dispositivos"},
        {MenuMemoUm, "Zera memória de massa do dispositivo selecionado"},
        {MenuComunicacao, "Altera configurações de comunicação do sistema"},
        {MenuSenha, "Altera senha do sistema"},
        {MenuImprimir, "Imprimir|Imprimir dados lidos pelo dispositivo - [CTRL+P]"},
        {MenuTestar, "Testa a comunicação"},
        {MenuTestarTodos, "Testa a comunicação de todos os dispositivos"},
        {MenuTestarUm, "Testa a comunicação do dispositivo selecionado"},
    };
    for (const auto& d : dicasMenus)
        DefinirDica(d.a, QString::fromUtf8(d.dica));
    const struct { QWidget* w; const char* dica; } dicasBotoes[] = {
        {BitBtnTestarTodos, "Testar comunicação|Teste de comunicação de todos os dispositivos"},
        {BitBtnLerEnergia, "Ler energia|Lê energia de todos os dispositivos"},
        {BitBtnZerarTodos, "Zerar contadores|Zera contadores de todos os dispositivos"},
        {BitBtnLer, "Ler dispositivo|Lê medições do dispositivo selecionado"},
        {BitBtnZerarUm, "Zerar contadores|Zera contadores do dispositivo selecionado"},
        {BitBtnLerMM, "Ler memória de massa|Lê memória de massa do dispositivo selecionado"},
        {BitBtnLerEventos,
         "Lê eventos do tipo Afundamento, Elevação  e Interrupção | Lê eventos do dispositivo selecionado"},
        {BitBtnRelogio, "Data e hora do medidor"},
    };
    for (const auto& d : dicasBotoes)
        DefinirDica(d.w, QString::fromUtf8(d.dica));

    // Edition settings: version, export settings (defaults written when absent).
    plataforma::Registro reg;
    reg.OpenKey(kChaveEdicao + QStringLiteral("DiagramaFasorial"), true);
    reg.CloseKey();
    reg.OpenKey(kChaveEdicao + QStringLiteral("VersaoSoftware"), true);
    // Written at each start, so the register holds the version that ran last.
    reg.WriteString(QStringLiteral("VersaoDoSoftware"), kVersao);
    reg.CloseKey();
    reg.OpenKey(kChaveEdicao + QStringLiteral("Criptografia"), true);
    // An absent setting counts as encryption on and is also written back as such; a stored value,
    // on or off, is kept. The register's boolean becomes the 0 or 1 that CriptografarExportacao
    // holds.
    if (reg.ValueExists(QStringLiteral("Criptografar"))) {
        CriptografarExportacao = reg.ReadBool(QStringLiteral("Criptografar")) ? 1 : 0;
    } else {
        CriptografarExportacao = 1;
        reg.WriteBool(QStringLiteral("Criptografar"), true);
    }
    if (reg.ValueExists(QStringLiteral("diretorioSalvar"))) {
        DiretorioExportacao = reg.ReadString(QStringLiteral("diretorioSalvar"));
    } else {
        // An absolute path built from the current directory. Once stored it is read back at later
        // starts, even if the program is then started from another directory.
        const QString padrao = QDir::current().filePath(QStringLiteral("Arquivos Exportados"));
        QDir().mkpath(padrao);   // a failure is ignored: the setting is written all the same
        reg.WriteString(QStringLiteral("diretorioSalvar"), padrao);
        DiretorioExportacao = padrao;
    }
    reg.CloseKey();

    // Logo and icon from "res" under the current directory. A missing file is reported and
    // the start goes on.
    const QString logo = QDir::current().filePath(QStringLiteral("res/ulvar1.bmp"));
    const QString icone = QDir::current().filePath(QStringLiteral("res/Xelorread.ico"));
    setWindowTitle(kNomePrograma);
    QApplication::setApplicationDisplayName(QString());
    // Collects what could not be loaded, so that one warning names both files instead of two
    // windows in a row.
    QStringList faltando;
    const QIcon iconeCarregado(icone);
    // QIcon loads its file on demand and need not be null for a missing one, so the file's
    // existence is tested as well.
    if (QFileInfo::exists(icone) && !iconeCarregado.isNull())
        QApplication::setWindowIcon(iconeCarregado);
    else
        faltando << icone;
    qualidadedeenergia->setVisible(false);
    // Like every other model-specific menu it appears only for a device that has it, never
    // before the login.
    MenuMultitarifacao->setVisible(false);
    // Has to come after CriarControles, whose ScrollBoxMMConteudo becomes the parent of the slots,
    // and before a reader shows channels.
    CriarCamposCanaisMM(this);
    const QPixmap imagem(logo);
    // A pixmap is null both for a missing and for an unreadable file, so this single test covers
    // the two cases.
    if (!imagem.isNull()) {
        ImageLogo1->setPixmap(imagem);
        ImageLogo2->setPixmap(imagem);
    } else {
        faltando << logo;
    }
    if (!faltando.isEmpty())
        plataforma::Mensagem(this, QStringLiteral("Aviso"),
                             QStringLiteral("Arquivo de imagem não encontrado ou inválido:\n%1").arg(faltando.join(QLatin1Char('\n'))),
                             plataforma::Icone::Aviso);
    MostrarVersao(this, QString());
}

// showEvent and changeEvent both lead to FormActivate, because showing a window and making it
// active arrive as separate events; PrimeiraAtivacao makes the repeated call skip the start-up
// part.
void TFormMain::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    FormActivate();
}

void TFormMain::changeEvent(QEvent* evento) {
    QMainWindow::changeEvent(evento);
    // ActivationChange comes when the window stops being the active one too; isActiveWindow lets
    // through just the gain.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormMain::FormActivate() {
    // The flag is set before the timer starts, so a further activation in the 100 ms until the
    // login cannot start it again. The wait cursor set here is taken off in Timer1Timer.
    if (PrimeiraAtivacao == 0) {
        plataforma::CursorEspera(true);
        ImageLogo1->show();
        ImageLogo2->hide();
        PrimeiraAtivacao = 1;
        Timer1->start();
    }
    if (plataforma::Visivel(FormEmulador))
        FormEmulador->raise();
}

// Finishes the start once the window has appeared: login, export folder, first-use mark, then the
// state of menus and buttons. It runs from a timer and not from the constructor, so the window
// with its logo can be drawn before the modal login blocks this function.
void TFormMain::Timer1Timer() {
    HabilitarMenus(this, false);
    Timer1->stop();
    plataforma::CursorEspera(false);

    // Blocks here until the password window ends, so LoginAceito is read afterwards. On 0, close()
    // goes through closeEvent, and the return keeps the set-up below from running for a refused
    // login.
    plataforma::MostrarModal(FormPassword);
    if (LoginAceito == 0) {
        close();
        return;
    }

    const std::optional<cadastro::LinhaConf> conf = cadastro::LerConf();
    // 170 in FirstTime marks a configuration that was set up before. With no configuration row
    // `conf` is empty and this is false as well, but the two cases differ below: the mark is
    // written just when there is a row.
    const bool inicializado = conf && conf->FirstTime == 170;

    plataforma::Registro reg;
    reg.OpenKey(kChaveFabricante, true);
    // A folder stored in the register counts only together with the mark. While the configuration
    // is not yet marked, a folder already in the register is overwritten by the default one.
    if (reg.ValueExists(QStringLiteral("diretorioSalvar")) && inicializado) {
        DiretorioExportacao = reg.ReadString(QStringLiteral("diretorioSalvar"));
    } else {
        const QString padrao = QDir::current().filePath(QStringLiteral("Arquivos Exportados"));
        QDir().mkpath(padrao);
        reg.WriteString(QStringLiteral("diretorioSalvar"), padrao);
        reg.WriteBool(QStringLiteral("Criptografar"), true);
    }
    reg.CloseKey();

    MenuCriptografia->setVisible(MenuCriptografiaVisivel != 0);

    if (conf && !inicializado) {
        cadastro::AlteracaoConf a;
        a.FirstTime = 170;
        a.UltimoIPSelecionado = QStringLiteral("0");
        cadastro::GravarConf(this, a);
    }

    for (QAction* a : {MenuComandos, MenuMemoTodos, MenuTestar})
        a->setVisible(true);
    for (QAction* a : {MenuDispEnergia, MenuEventos})
        a->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(BitBtnLerEnergia), static_cast<QWidget*>(BitBtnZerarTodos),
                       static_cast<QWidget*>(BitBtnTestarTodos)})
        w->setEnabled(true);
    // The restricted level keeps its reset button disabled.
    if (AcessoRestrito)
        BitBtnZerarTodos->setEnabled(false);
    MenuDisp->setChecked(false);

    // Clears the device-specific items before the general ones are turned on. HabilitarMenus and
    // MostrarCadastro show again some of what this call hides, so it has to come first.
    OcultarItensDeDispositivo();

    HabilitarMenus(this, true);
    // Comes before MostrarCadastro because CadastroVazio is read for that call's argument: an
    // empty register leaves the grid and its group hidden.
    VerificarCadastroVazio(false);
    MostrarCadastro(this, CadastroVazio == 0);
    // No device is chosen yet, so buttons that the calls before made visible are hidden again.
    // With three devices in the register, for example, BitBtnLer is hidden by
    // OcultarItensDeDispositivo, shown by HabilitarMenus and MostrarCadastro, and ends hidden
    // here, while the grid stays visible.
    for (QWidget* w : {static_cast<QWidget*>(BitBtnLer), static_cast<QWidget*>(BitBtnZerarUm),
                       static_cast<QWidget*>(BitBtnLerMM), static_cast<QWidget*>(PanelQuadroWhatThisIs)})
        w->setVisible(false);
    ImageLogo1->setVisible(false);
    ImageLogo2->setVisible(true);
    SemReordenar = 85;
}

void TFormMain::MenuDispSairClick() { close(); }

void TFormMain::FormClose() {
    // A refused or cancelled login never got to a device: keep the last one stored.
    if (LoginAceito)
        SalvarUltimoIP();
    // abort drops the connection at once and does not wait for data still to be sent, as
    // disconnectFromHost would.
    Conexao().ClientSocket->abort();
}

// Has three outcomes. A close during the end is simply accepted. A close while something runs
// beneath is refused and repeated later. Otherwise the window does its closing work and ends the
// program. The refusal keeps the window from going while a function further down the stack still
// uses it.
void TFormMain::closeEvent(QCloseEvent* evento) {
    if (encerrando_) {
        evento->accept();
        return;
    }
    // Something of ours is running beneath this event (a loop, a request waiting for its
    // reply): the loop is told to stop and the program closes once it has returned. The loops
    // that do not look at the reading state (the motor module's "Read") are told through their
    // record.
    if (!ComandoImediato()) {
        evento->ignore();
        EstadoLeitura = kLeituraSair;
        PararLacoNaLinha();
        // Queuing close() leads back into this handler, which then finds ComandoImediato true and
        // takes the ending branch; if something were running again by that time, the close would
        // be put off once more.
        ExecutarComando(ChamadaDaJanela(this, &TFormMain::close), this, ParaDispositivo::Atual);
        return;
    }
    // Set before FormClose, so a second close event that arrives while the program is ending takes
    // the first branch and does not repeat the closing work.
    encerrando_ = true;
    FormClose();
    evento->accept();
    // Needed because closing the last window does not end the program: PrepararInicio turned that
    // off.
    EncerrarPrograma();
}

bool TFormMain::event(QEvent* evento) {
    // Takes the status tips of menus and widgets away from QMainWindow, which would show them as a
    // temporary message and so cover both panes of the status bar. They go to principal::Dica
    // instead, and returning true ends their handling. An empty tip, sent when the pointer leaves,
    // is passed on too.
    if (evento->type() == QEvent::StatusTip) {
        principal::Dica(static_cast<QStatusTipEvent*>(evento)->tip());
        return true;
    }
    return QMainWindow::event(evento);
}

void TFormMain::DefinirPainelStatus(int painel, const QString& texto) {
    // A pane number other than 0 or 1 is ignored, so a wrong number from a caller does not index
    // outside the array.
    if (painel >= 0 && painel < 2)
        painelStatus_[painel]->setText(texto);
}

QString TFormMain::PainelStatus(int painel) const {
    return painel >= 0 && painel < 2 ? painelStatus_[painel]->text() : QString();
}

// Brings the window to the state without a device: the model-dependent items listed here
// disappear, and the register area with them. Nothing here shows anything again; MostrarCadastro
// brings back the register area, and the model-specific entries stay hidden until the view of a
// chosen device shows them.
void TFormMain::OcultarItensDeDispositivo() {
    for (QWidget* w : {static_cast<QWidget*>(GroupBoxSistema), static_cast<QWidget*>(DBGridCadastro),
                       static_cast<QWidget*>(GroupBoxParametros), static_cast<QWidget*>(BitBtnLerMM),
                       static_cast<QWidget*>(igHelpButton1), static_cast<QWidget*>(PanelQuadroWhatThisIs),
                       static_cast<QWidget*>(ButtonConfigTarifacao), static_cast<QWidget*>(Bevel3)})
        w->setVisible(false);
    // These three are disabled as well as hidden, so showing them is not enough to make them
    // usable. MostrarCadastro enables BitBtnLer and BitBtnZerarUm, while HabilitarMenus just shows
    // them.
    for (QPushButton* b : {BitBtnLerEventos, BitBtnLer, BitBtnZerarUm}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    MenuLog->setVisible(false);
    for (QAction* a : {MenuDispAlarmes, MenuEmulador, BarraEmulador, EnergiaseDemandasPerodo1, Fechamento1,
                       telacustomizada1, Telacustomizada2, BarraTelaCustom, InputRegisterInt16, BarraInt16,
                       InputRegisterUint16, BarraUint16, ConfigTarifacao1, BarraTarifacao, MenuMinimoseMaximos,
                       Int16Coravel1, BarraInt16Coravel, DravikSocNovosComandos1, BarraDravikSocNovosComandos1,
                       ProgSupervisao, Horimetro, Partidas, MenuListaProgSupervisao, BarraProgSupervisao,
                       HorosazonalDownload, BarraHoroDown, ListaDispHorosazonalDownload, MainMenuProgTipoEDP,
                       BarraTipoEDP, PopMenuProgTipoEDP, PopMenuPresetdasentradasdigitais,
                       MainMenuPresetdasentradasdigitais, BarraPresetEDP, PopMenuProgEventos, MainMenuProgEventos,
                       BarraProgEventos, MenuMultitarifacao, MultiTarifacaoLeitura})
        a->setVisible(false);
    if (FormPomekLer) {
        FormPomekLer->SpeedButtonSupervisao->setVisible(false);
        FormPomekLer->SpeedButtonAgregAgrup->setVisible(false);
    }
}

// Switches the general menus and shows or hides the buttons of the selected device. The quality
// and multi-tariff menus are not among them, since their visibility depends on the model.
// BitBtnZerarUm is shown here without regard to AcessoRestrito; it is a following MostrarCadastro
// that hides it for a restricted login.
void HabilitarMenus(TFormMain* janela, bool habilitar) {
    if (!janela)
        return;
    janela->BitBtnLer->setVisible(habilitar);
    janela->BitBtnZerarUm->setVisible(habilitar);
    janela->PanelQuadroWhatThisIs->setVisible(habilitar);
    for (QAction* a : {janela->MenuDisp, janela->MenuComandos, janela->MenuMM, janela->MenuSistema, janela->MenuAjuda,
                       janela->MenuManutencao})
        a->setEnabled(habilitar);
}

void MostrarDica(const QString& dica) {
    if (FormMain)
        FormMain->DefinirPainelStatus(0, dica);
}

// Shows or hides the register area and its buttons together. It sets both visibility and enabling
// of BitBtnLer and BitBtnZerarUm, which OcultarItensDeDispositivo had switched off. BitBtnLerMM is
// shown whatever the model, and a caller that wants it hidden does so afterwards, as Timer1Timer
// does.
void MostrarCadastro(TFormMain* janela, bool mostrar) {
    if (!janela)
        return;
    janela->BitBtnLer->setEnabled(mostrar);
    janela->BitBtnLer->setVisible(mostrar);
    janela->BitBtnLerMM->setVisible(mostrar);
    // The reset button needs both a shown register and an unrestricted login; with AcessoRestrito
    // set it stays hidden and disabled even when `mostrar` is true.
    const bool zerar = mostrar && !AcessoRestrito;
    janela->BitBtnZerarUm->setEnabled(zerar);
    janela->BitBtnZerarUm->setVisible(zerar);
    janela->GroupBoxSistema->setVisible(mostrar);
    janela->DBGridCadastro->setVisible(mostrar);
    janela->PanelQuadroWhatThisIs->setVisible(mostrar);
}

#include "moc_Main.cpp"

