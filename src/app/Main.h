// The main window: menus, the device register area, the selected-device panel, the
// start-up sequence and shut-down.
#pragma once

#include "platform/Instancia.h"

#include <QPoint>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <cstdint>

class QAction;
class QActionGroup;
class QCloseEvent;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTableView;
class QTimer;
class QWidget;

struct Dispositivo;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Handlers.
    void FormCreate();
    void FormActivate();
    void Timer1Timer();
    void MenuDispSairClick();
    void FormClose();
    // Hides the register area, the selected-device buttons and every model-specific item.
    void OcultarItensDeDispositivo();

    // The controls the read-only login disables: nothing enables them again while it holds.
    QList<QObject*> ControlesRestritos() const;
    // The read-only login: every restricted control disabled.
    void DesabilitarControlesRestritos();

    // Sets the text of panel n of the status bar (0: hints, 1: connection state).
    void DefinirPainelStatus(int painel, const QString& texto);
    QString PainelStatus(int painel) const;

    // ---- Menu "Dispositivo"
    QAction* MenuDisp = nullptr;
    QAction* MenuManutencao = nullptr;
    QAction* MenuDispAdicionar = nullptr;
    QAction* MenuAdicionaDisp = nullptr;
    QAction* MenuDispLer = nullptr;
    QAction* MenuDispAlterar = nullptr;
    QAction* AlterarIPCadastrado1 = nullptr;
    QAction* MenuDispAlarmes = nullptr;
    QAction* ConfiguraodeIP1 = nullptr;
    QAction* MenuProgIP = nullptr;
    QAction* MenuProgIPviaMAC = nullptr;
    QAction* MenuDispRemover = nullptr;
    QAction* MenuDispRemoverSelecionar = nullptr;
    QAction* MenuDispRemoverTodos = nullptr;
    QAction* MenuTestar = nullptr;
    QAction* MenuTestarTodos = nullptr;
    QAction* MenuTestarUm = nullptr;
    QAction* MenuDispEnergia = nullptr;
    QAction* BarraEmulador = nullptr;
    QAction* MenuEmulador = nullptr;
    QAction* MenuDispSerial = nullptr;
    QAction* BarraHoroDown = nullptr;
    QAction* HorosazonalDownload = nullptr;
    QAction* BarraTarifacao = nullptr;
    QAction* ConfigTarifacao1 = nullptr;
    QAction* BarraTelaCustom = nullptr;
    QAction* telacustomizada1 = nullptr;
    QAction* BarraInt16 = nullptr;
    QAction* InputRegisterInt16 = nullptr;
    QAction* BarraUint16 = nullptr;
    QAction* InputRegisterUint16 = nullptr;
    QAction* BarraInt16Coravel = nullptr;
    QAction* Int16Coravel1 = nullptr;
    QAction* BarraDravikSocNovosComandos1 = nullptr;
    QAction* DravikSocNovosComandos1 = nullptr;
    QAction* BarraProgSupervisao = nullptr;
    QAction* ProgSupervisao = nullptr;
    QAction* BarraTipoEDP = nullptr;
    QAction* MainMenuProgTipoEDP = nullptr;
    QAction* BarraPresetEDP = nullptr;
    QAction* MainMenuPresetdasentradasdigitais = nullptr;
    QAction* BarraProgEventos = nullptr;
    QAction* MainMenuProgEventos = nullptr;
    QAction* MenuDispSair = nullptr;

    // ---- Menu "Comandos"
    QAction* MenuComandos = nullptr;
    QAction* MenuEnergias = nullptr;
    QAction* MenuEnergiasTodos = nullptr;
    QAction* MenuEnergiasUm = nullptr;
    QAction* MenuDemandas = nullptr;
    QAction* MenuDemandasTodos = nullptr;
    QAction* MenuDemandasUm = nullptr;
    QAction* EnergiaseDemandasPerodo1 = nullptr;
    QAction* Fechamento1 = nullptr;
    QAction* MenuMaxDem = nullptr;
    QAction* MenuMaxDemTodos = nullptr;
    QAction* MenuMaxDemUm = nullptr;
    QAction* MenuMaxUI = nullptr;
    QAction* MenuMaxUITodos = nullptr;
    QAction* MenuMaxUIUm = nullptr;
    QAction* MenuSincronizar = nullptr;
    QAction* MenuSincronizarTodos = nullptr;
    QAction* MenuSincronizarUm = nullptr;
    QAction* MenuReiniciar = nullptr;
    QAction* MenuReiniciarTodos = nullptr;
    QAction* MenuReiniciarUm = nullptr;
    QAction* MenuMinimoseMaximos = nullptr;
    QAction* Horimetro = nullptr;
    QAction* Partidas = nullptr;
    QAction* MenuFabrica = nullptr;
    QAction* menuCoilLinkCheck = nullptr;
    QAction* menuForcaEnvioNuvem = nullptr;

    // ---- Menu "Memória de massa"
    QAction* MenuMM = nullptr;
    QAction* MenuMMLer = nullptr;
    QAction* MenuMemoZerar = nullptr;
    QAction* MenuMMApagarTodos = nullptr;
    QAction* MenuMMApagarSelecionar = nullptr;
    QAction* MenuMMConfigurar = nullptr;

    // ---- Menu "Qualidade de Energia"
    QAction* qualidadedeenergia = nullptr;
    QAction* MenuPercentil = nullptr;
    QAction* MenuFlicker = nullptr;
    QAction* MenuProdist = nullptr;
    QAction* MenuEventos = nullptr;
    QAction* MenuMemo = nullptr;
    QAction* MenuMemoLer = nullptr;
    QAction* Apagar1 = nullptr;
    QAction* MenuMemoTodos = nullptr;
    QAction* MenuMemoUm = nullptr;
    QAction* MenuMemoConfig = nullptr;
    QAction* mmAgreg = nullptr;
    QAction* MnimoseMximos1 = nullptr;
    QAction* Analisador = nullptr;
    QAction* ArquivosConcessionaria = nullptr;

    // ---- Menu "Multitarifação"
    QAction* MenuMultitarifacao = nullptr;
    QAction* MultiTarifacaoLeitura = nullptr;
    QAction* MultiTarifacaoConfig = nullptr;

    // ---- Menu "Configuração"
    QAction* MenuSistema = nullptr;
    QAction* MenuComunicacao = nullptr;
    QAction* MenuSenha = nullptr;
    QAction* MenuImprimir = nullptr;
    QAction* MenuLog = nullptr;
    QAction* MenuCriptografia = nullptr;

    // ---- Menu "Ajuda"
    QAction* MenuAjuda = nullptr;
    QAction* MenuConteudo = nullptr;
    QAction* MenuUsando = nullptr;
    QAction* MenuOQue = nullptr;
    QAction* MenuSobre = nullptr;

    // ---- Pop-up menu of the device grid
    QMenu* PopupMenuListaDisp = nullptr;
    QAction* PopupLer = nullptr;
    QAction* PopupAlterar = nullptr;
    QAction* PopupAlterarIP = nullptr;
    QAction* PopupAlarmes = nullptr;
    QAction* PopupRemover = nullptr;
    QAction* ListaDispHorosazonalDownload = nullptr;
    QAction* ConfigTarifacao = nullptr;
    QAction* Telacustomizada2 = nullptr;
    QAction* FormatoINT16 = nullptr;
    QAction* FormatoUINT16 = nullptr;
    QAction* FormatoInt16Coravel = nullptr;
    QAction* MenuListaProgSupervisao = nullptr;
    QAction* PopMenuProgTipoEDP = nullptr;
    QAction* PopMenuPresetdasentradasdigitais = nullptr;
    QAction* PopMenuProgEventos = nullptr;
    QAction* PopupSerial1 = nullptr;
    QAction* PopupZerar = nullptr;

    // ---- Register area
    QGroupBox* GroupBoxSistema = nullptr;
    QLabel* PanelEndDesc = nullptr;
    QTableView* DBGridCadastro = nullptr;
    QListWidget* ListBoxCadastro = nullptr;
    QPushButton* BitBtnTestarTodos = nullptr;
    QPushButton* BitBtnLerEnergia = nullptr;
    QPushButton* BitBtnZerarTodos = nullptr;

    // ---- Selected-device buttons and panel
    QPushButton* BitBtnLer = nullptr;
    QPushButton* BitBtnZerarUm = nullptr;
    QPushButton* BitBtnLerMM = nullptr;
    QPushButton* BitBtnLerEventos = nullptr;
    QPushButton* BitBtnRelogio = nullptr;
    QPushButton* BitBtnPausarArmazenamento = nullptr;
    QPushButton* ButtonConfigTarifacao = nullptr;
    QPushButton* ButtonDiagrama = nullptr;
    QPushButton* BitBtnEmulador = nullptr;
    QPushButton* igHelpButton1 = nullptr;
    QFrame* PanelQuadroWhatThisIs = nullptr;
    QFrame* Bevel3 = nullptr;

    // ---- Parameter group of the selected device
    QGroupBox* GroupBoxParametros = nullptr;
    QLabel* LabelModelo = nullptr;
    QLabel* LabelSerie = nullptr;
    QLabel* LabelVersao = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLabel* LabelTPFC = nullptr;
    QLabel* LabelTC = nullptr;
    QLabel* LabelKE = nullptr;
    QLabel* LabelTL = nullptr;
    QLabel* LabelTI = nullptr;
    QLabel* LabelSerial1 = nullptr;
    QLabel* LabelSerial2 = nullptr;
    QLabel* LabelIA = nullptr;
    QLabel* LabelMA = nullptr;
    QLabel* LabelHardware = nullptr;
    QLabel* LabelDescricaoTag = nullptr;
    QLabel* LabelTempo = nullptr;
    QLabel* LabelMemoria = nullptr;
    QFrame* BevelMemo = nullptr;
    QLineEdit* EditModelo = nullptr;
    QLineEdit* EditSerie = nullptr;
    QLineEdit* EditVersao = nullptr;
    QLineEdit* EditVersaoHardware = nullptr;
    QLineEdit* EditEndereco = nullptr;
    QLineEdit* EditDescricao = nullptr;
    QLineEdit* EditTPFC = nullptr;
    QLineEdit* EditTC = nullptr;
    QLineEdit* EditKE = nullptr;
    QLineEdit* EditTL = nullptr;
    QLineEdit* EditTI = nullptr;
    QLineEdit* EditSerial1 = nullptr;
    QLineEdit* EditSerial2 = nullptr;
    QLineEdit* EditDescricaoTag = nullptr;
    QLineEdit* EditIA = nullptr;
    QLineEdit* EditGravacao = nullptr;
    QScrollArea* ScrollBoxMM = nullptr;
    QWidget* ScrollBoxMMConteudo = nullptr;   // the panel inside the scroll box

    // ---- Logos, status bar, timers
    QLabel* ImageLogo1 = nullptr;
    QLabel* ImageLogo2 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* TimerFechamento = nullptr;
    QTimer* TimerReadEDP = nullptr;
    QTimer* TimerLigaSD = nullptr;

    // ---- Device list, device selection and reading navigation (MainCadastro.cpp)
    // Connects the register area's controls, menus and timers to the handlers below.
    void ConectarCadastro();
    // Binds the device grid to the register once the data module exists (again after it was
    // recreated).
    void LigarGradeCadastro();
    // A device-choice dialog opened (true) or closed (false): meanwhile the grid does not
    // follow the register's cursor; afterwards it is back at its scroll and highlights the
    // cursor's row, so that a click lands on the row the operator sees.
    void EscolhaDispositivoAberta(bool aberta);
    // Selects and loads the device of the register's current row (also called directly to
    // select the grid's current row again). The row's device is talked to as it is until it
    // has answered (its unit id for the models that have their own, its identification for the
    // others), and only then made current: a selection that fails before leaves the device in
    // use current, whole, with its panel and grid row. True when the row's device became current.
    bool DBGridCadastroCellClick();
    // While a device selection runs: the device's commands (its buttons, its menus, the grid's
    // pop-up) disabled, each back to its own state afterwards.
    void SuspenderComandosDispositivo(bool suspender);
    // Shows the current device's ratios read from it and makes the register's current row the
    // current device, as registered.
    void CarregarDispositivo();
    // Reads model, sub-model and firmware from `d` (the device talked to); corrects `d` and the
    // register row. False when the device did not answer at all.
    bool AtualizarIdentificacao(Dispositivo& d);
    void LimparCamposDispositivo();
    // Brings menus and buttons up to date after the register changed.
    void AtualizarMenusCadastro();
    void MostrarDispositivoSelecionado();
    void BitBtnLerClick();
    void MenuDispLerClick();
    void MenuDispRemoverSelecionarClick();
    void PopupRemoverClick();
    void MenuDispRemoverTodosClick();
    void PopupAlterarIPClick();
    void AlterarIPCadastrado1Click();
    void PopupMenuListaDispPopup();
    void TimerAlertaVersaoFirmwareTimer();
    void EditTLChange();
    QTimer* TimerAlertaVersaoFirmware = nullptr;   // one-shot, 50 ms

    // ---- Commands and window dispatch (MainComandos.cpp)
    // Connects the menus, pop-up items, buttons, the logo and the timers to the handlers below.
    void ConectarComandos();
    // Hides the selected-device panel, menus and buttons: the device must be selected again.
    void OcultarPainelDispositivo();
    // Hides the main window when it is visible; true when it did.
    bool OcultarPrincipal();
    // Shows the main window again after a feature window when OcultarPrincipal hid it and
    // the window did not show it itself.
    void RestaurarPrincipal(bool ocultou);
    void FocarGrade();   // the grid gets the focus when the main window is visible
    // A feature window shown modally with the main window hidden meanwhile.
    int ModalOcultandoPrincipal(QDialog* janela);
    // The digital-input loop over the used records of stDisp with that window.
    void LacoEntradasDigitais(QDialog* janela);
    void MenuDispAdicionarClick();
    void MenuAdicionaDispClick();
    void PopupAlterarClick();
    void MenuProgIPClick();
    void MenuProgIPviaMACClick();
    void MenuTestarTodosClick();
    void MenuTestarUmClick();
    void MenuDispSerialClick();
    void MenuDispAlarmesClick();
    void HorosazonalDownloadClick();
    void ConfigTarifacao1Click();
    void telacustomizada1Click();
    void InputRegisterInt16Click();
    void InputRegisterUint16Click();
    void Int16Coravel1Click();
    void FormatoInt16CoravelClick();
    void DravikSocNovosComandos1Click();
    void ProgSupervisaoClick();
    void MainMenuProgTipoEDPClick();
    void MainMenuPresetCont();
    void PopMenuProgTipoEDPClick();
    void PopMenuPresetdasentradasdigitaisClick();
    void BitBtnLerMMClick();
    void MenuMemoLerClick();
    void MenuMemoConfigClick();
    void MenuMMConfigurarClick();
    void MenuPercentilClick();
    void MenuFlickerClick();
    void MenuProdistClick();
    void MenuEventosClick();
    void mmAgregClick();
    void MnimoseMximos1Click();
    void AnalisadorClick();
    void ArquivosConcessionariaClick();
    void MultiTarifacaoLeituraClick();
    void MultiTarifacaoConfigClick();
    void MenuSenhaClick();
    void MenuLogClick();
    void MenuCriptografiaClick();
    void AjudaClick();   // help contents, using help, what is this
    void MenuSobreClick();
    void BitBtnZerarUmClick();
    void BitBtnZerarTodosClick();
    void BitBtnLerEnergiaClick();
    void BitBtnTestarTodosClick();
    void BitBtnRelogioClick();
    void ButtonConfigTarifacaoClick();
    void ButtonDiagramaClick();
    void TimerFechamentoTimer();
    void TimerLigaSDTimer();

    // Configuration printout.
    // Prints every registered device, eight to a page.
    void MenuImprimirClick();

    // Device commands.
    // Resets and control commands to one or all devices (MainComandosDispositivo.cpp); the
    // entries below are built there as submenus of Horimetro, Partidas and MenuMinimoseMaximos.
    QAction* OperacaoTodos = nullptr;
    QAction* OperacaoSelecionar = nullptr;
    QAction* Todos2 = nullptr;
    QAction* Selecionar2 = nullptr;
    QAction* SelecionarMinMax = nullptr;
    void ConectarComandosDispositivo();
    void MenuEnergiasUmClick();
    void MenuEnergiasTodosClick();
    void MenuDemandasUmClick();
    void MenuDemandasTodosClick();
    void MenuMaxDemUmClick();
    void MenuMaxDemTodosClick();
    void MenuMaxUIUmClick();
    void MenuMaxUITodosClick();
    void MenuSincronizarUmClick();
    void MenuSincronizarTodosClick();
    void MenuReiniciarUmClick();
    void MenuReiniciarTodosClick();
    void SelecionarMinMaxClick();
    void OperacaoSelecionarClick();
    void OperacaoTodosClick();
    void Selecionar2Click();
    void Todos2Click();
    void MenuFabricaClick();
    void menuCoilLinkCheckClick();
    void menuForcaEnvioNuvemClick();
    void MenuMemoUmClick();
    void MenuMemoTodosClick();
    void MenuMMApagarSelecionarClick();
    void MenuMMApagarTodosClick();
    void BitBtnPausarArmazenamentoClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void RegistrarGanchos();
    void CriarMenus();
    void CriarControles();
    QLabel* painelStatus_[2] = {nullptr, nullptr};
    bool encerrando_ = false;
    // The device's commands, disabled together during a selection.
    QWidget* painelComandosDispositivo_ = nullptr;
    QWidget* painelComandosCadastro_ = nullptr;   // the buttons under the grid
    QActionGroup* menusDispositivo_ = nullptr;
    int suspensoes_ = 0;
    // Device-choice dialogs open, and the grid's scroll when the first one opened.
    int escolhasAbertas_ = 0;
    QPoint rolagemGrade_;
};

extern plataforma::Instancia<TFormMain> FormMain;

// Program-wide values of the main window.
extern QString DiretorioPrograma;      // folder of the executable, trailing "/"
extern uint8_t PrimeiraAtivacao;

// Shows or hides the commands that need a logged-in operator.
void HabilitarMenus(TFormMain* janela, bool habilitar);
// The application's hint handler: shows a control's status text in panel 0.
void MostrarDica(const QString& dica);
// Shows or hides the register area and the selected-device buttons.
void MostrarCadastro(TFormMain* janela, bool mostrar);
