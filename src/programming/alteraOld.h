// Parameter window of the meters: every model except the analysers 160 and 161 and the
// models 147 and 148. It shows the device's general settings and the tabs of the newer
// families, reads them when it opens and writes them back on "Alterar".
// alteraOld.cpp: creation, showing and closing; alteraOldLeitura.cpp: the reading;
// alteraOldGravacao.cpp: the checks and the write path; alteraOldGeral.cpp: serial port,
// display, float order and the numeric field checks.
#pragma once

#include "core/DispositivoAtual.h"
#include "platform/Instancia.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class GrupoOpcoes;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

// The IoT settings as the device had them, kept so the operator can switch between them and
// the cloud defaults.
struct leiturasiot {
    int32_t broker = 0;
    int32_t intervalo = 0;
    QString descricao;
    QString usuario;
    QString token;
    int32_t quantidadeGrandezas = 0;
    std::array<QString, 50> grandezas;
    uint8_t manterConexao = 0;
    uint8_t tls = 0;
    uint8_t horaCheia = 0;
};

// The controls of one relay output page ("Saída 1", "Saída 2").
struct PaginaSaida {
    QComboBox* ComboBoxFuncRele = nullptr;      // "00 - Latch", "01 - RTC", "10 - Alarme"
    QComboBox* ComboBoxReleEvento = nullptr;    // "Desativa", "Ativa"
    QListWidget* CheckListBoxDias = nullptr;    // Sunday to Saturday, checkable
    QTimeEdit* DateTimePickerHoraInicio = nullptr;
    QTimeEdit* DateTimePickerHoraFinal = nullptr;
    QComboBox* ComboBoxGrandezaMoni = nullptr;
    QComboBox* ComboBoxComparacao = nullptr;    // "Menor que", "Maior que"
    QLineEdit* EditValorMinMax = nullptr;
    QLineEdit* EditHisterese = nullptr;
    QLabel* LabelReleEvento = nullptr;
    QLabel* LabelDias = nullptr;
    QLabel* LabelHoraInicio = nullptr;
    QLabel* LabelHoraFinal = nullptr;
    QLabel* LabelGrandezaMoni = nullptr;
    QLabel* LabelComparacao = nullptr;
    QLabel* LabelValorMinMax = nullptr;
    QLabel* LabelValorRange = nullptr;
    QLabel* LabelHisterese = nullptr;
    QLabel* LabelHistereseRange = nullptr;
};

class TFormAlteraOld : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlteraOld(QWidget* parent = nullptr);
    ~TFormAlteraOld() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtnCancelarClick();
    void BitBtnAlterarClick();
    void TimerIniciaLeiturasTimer();
    void RadioGroupVelocidadeClick();
    void RadioGroupFormatoClick();
    void ComboBoxPF1Change();
    void ComboBoxPF2Change();
    void ComboBoxPF3Change();
    void rbDelaySegundosClick();
    void rbDelayMinutosClick();
    void ComboBoxDHCPChange();
    void ComboBoxDHCPWifiChange();
    void CheckBoxHabDNSClick();
    void CheckBoxHabDNSWifiClick();
    void CheckBoxHabDNSExit();
    void CheckBoxHabDNSWifiExit();
    void btSenhaClick();
    void btSenhaBluetoothClick();
    void BitBtnAlteraIPClick();
    void RadioButtonManualLumbraClick();
    void RadioButtonPCLumbraClick();
    void Timer1Timer();
    void ComboBoxSNTPClick();
    void ComboBoxFuncReleChange();
    void ComboBoxFuncRele2Change();
    // IoT tab.
    void ComboBoxPlataformaIOTClick();
    void CheckBoxVeskCloudClick();
    void EditDescricaoIOTChange();
    void EditPortaLoraExit();
    void BitBtnAdicionarClick();
    void BitBtnRemoverClick();
    void BitBtnRemoverTodosClick();
    void bExibirLeiturasClick();
    void btTokenClick();
    void btChavesLoraClick();
    void BBCertificadoCAClick();
    void BBCliente1Click();
    void BBChavePrivadaClick();
    void BitBtnApagarBufferClick();
    void PageControl2Change();
    void TimerAtualizaBlocosTimer();
    void BitBtnRetransmitirClick();

    // ---- Header ----
    QFrame* PanelHeader = nullptr;
    QLineEdit* EditModeloDesc = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLineEdit* EditFirmware = nullptr;
    QLabel* LabelHardware = nullptr;
    QLineEdit* EditHardware = nullptr;

    // ---- Tabs ----
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetConfigsGerais = nullptr;
    QWidget* TabSheetEthernet = nullptr;
    QWidget* TabSheetSemFio = nullptr;
    QWidget* TabSheetSNTP = nullptr;
    QWidget* TabSheetIot = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget* TabSheetMqtt = nullptr;
    QWidget* TabSheetGrandezas = nullptr;
    QWidget* TabSheetLora = nullptr;
    QWidget* TabSheetCertificados = nullptr;
    QWidget* TabSheetBlocosRetrans = nullptr;
    QWidget* TabSheetRelogio = nullptr;
    QWidget* TabSheetSerial = nullptr;
    QWidget* TabSheetES = nullptr;
    QTabWidget* PageControlConfigSaidas = nullptr;
    QWidget* TabSheetSaida1 = nullptr;
    QWidget* TabSheetSaida2 = nullptr;
    QWidget* TabSheetDisplay = nullptr;
    QWidget* TabSheetAlarmes = nullptr;
    QWidget* TabSheetControleConsumo = nullptr;

    // ---- General settings ----
    QLabel* LabelCodigo = nullptr;
    QLineEdit* EditModelo = nullptr;
    QLabel* LabelSerie = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLineEdit* EditEnd = nullptr;
    QLabel* LabelIP = nullptr;
    QLineEdit* EditIP = nullptr;
    QPushButton* BitBtnAlteraIP = nullptr;   // "Atualiza Cadastro"
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditDescr = nullptr;
    QLabel* LabelFC = nullptr;
    QLineEdit* EditFC = nullptr;
    QLabel* LabelTP = nullptr;
    QLineEdit* EditTP = nullptr;
    QLabel* LabelTC = nullptr;
    QLineEdit* EditTC = nullptr;
    QLabel* LabelKE = nullptr;
    QLineEdit* EditKE = nullptr;
    QLabel* LabelTL = nullptr;
    QComboBox* ComboBoxTL = nullptr;   // "00 - ...": the two leading digits are the code
    QLabel* LabelTI = nullptr;
    QLineEdit* EditTI = nullptr;
    // Hidden for the solar variant of model 176.
    QLabel* LabelCorrente = nullptr;
    QCheckBox* CheckBoxInverter = nullptr;
    QLabel* LabelSeqPF = nullptr;
    QComboBox* ComboBoxPF1 = nullptr;
    QComboBox* ComboBoxPF2 = nullptr;
    QComboBox* ComboBoxPF3 = nullptr;
    QComboBox* ComboBoxPF4 = nullptr;
    QLabel* LabelTHD = nullptr;
    QRadioButton* RadioButtonGrupo = nullptr;
    QRadioButton* RadioButtonSubGrupo = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* EditThreshold = nullptr;

    // ---- Ethernet ----
    std::array<QLineEdit*, 39> Edit{};   // Edit1 .. Edit38 (index 0 unused)
    std::array<QLineEdit*, 7> mac{};     // mac1 .. mac6
    QComboBox* ComboBoxDHCP = nullptr;
    QCheckBox* CheckBoxHabDNS = nullptr;

    // ---- Wireless ----
    QLabel* LabelComunicacao = nullptr;
    QComboBox* ComboBoxComunicacao = nullptr;
    QLabel* LabelSSID = nullptr;
    QLineEdit* EditSSID = nullptr;
    QLabel* LabelSenha = nullptr;
    QLineEdit* EditSenha = nullptr;
    QPushButton* btSenha = nullptr;
    QLabel* LabelVersaoModulo = nullptr;
    QLineEdit* EditFirmwareWifi = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* LabelDNSWifi = nullptr;
    QComboBox* ComboBoxDHCPWifi = nullptr;
    QCheckBox* CheckBoxHabDNSWifi = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* EditDescBluetooth = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* EditSenhaBluetooth = nullptr;
    QPushButton* btSenhaBluetooth = nullptr;
    QLabel* Label36 = nullptr;
    std::array<QLineEdit*, 7> EditMacBt{};   // EditMacBt1 .. EditMacBt6

    // ---- SNTP ----
    QComboBox* ComboBoxSNTP = nullptr;
    QLabel* LabelFusoHorario = nullptr;
    QSpinBox* CSpinEditFusoHorario = nullptr;
    QLabel* LabelHoras = nullptr;
    QLabel* LabelIntSinc = nullptr;
    QSpinBox* CSpinEditIntSinc = nullptr;
    QLabel* LabelMin = nullptr;
    QLabel* LabelServSNTP = nullptr;
    QLineEdit* EditServSNTP = nullptr;

    // ---- IoT ----
    QLabel* Label17 = nullptr;
    QComboBox* ComboBoxPlataformaIOT = nullptr;
    QCheckBox* CheckBoxVeskCloud = nullptr;
    QCheckBox* CheckBoxTLS = nullptr;
    QCheckBox* CheckBoxManterConexao = nullptr;
    QCheckBox* cbHoraCheia = nullptr;
    QLabel* Label24 = nullptr;
    QComboBox* ComboBoxSelecaoBroker = nullptr;
    QLabel* LabeURL = nullptr;
    QLineEdit* EditURL = nullptr;
    QLabel* LabelPorta = nullptr;
    QLineEdit* EditPorta = nullptr;
    QLabel* LabelTopico = nullptr;
    QLineEdit* EditTopico = nullptr;
    QLabel* LabelDescricaoIOT = nullptr;
    QLineEdit* EditDescricaoIOT = nullptr;
    QLabel* LabelDispositivo = nullptr;
    QLineEdit* EditDispositivo = nullptr;
    QLabel* LabelToken = nullptr;
    QLineEdit* EditToken = nullptr;
    QPushButton* btToken = nullptr;           // shows or hides the token
    QSpinBox* CSpinEditInterv = nullptr;
    QLabel* LabelSegs = nullptr;
    QListWidget* ListBoxGrandDisponiveis = nullptr;
    QListWidget* ListBoxGrandSelecionadas = nullptr;
    QLabel* LabelSel = nullptr;
    QPushButton* BitBtnAdicionar = nullptr;
    QPushButton* BitBtnRemover = nullptr;
    QPushButton* BitBtnRemoverTodos = nullptr;
    QPushButton* bExibirLeituras = nullptr;
    // LoRa: EditLora1 .. EditLora6 (index 0 unused), the option boxes and the module's data.
    std::array<QLineEdit*, 7> EditLora{};
    QPushButton* btChavesLora = nullptr;      // shows or hides the three keys
    QComboBox* ComboBoxRede = nullptr;
    QComboBox* ComboBoxADR = nullptr;
    QComboBox* ComboBoxAtivacao = nullptr;
    QComboBox* ComboBoxConfirmacao = nullptr;
    QComboBox* ComboBoxClasse = nullptr;
    QComboBox* ComboBoxRetransmissao = nullptr;
    QComboBox* ComboBoxDelay = nullptr;
    QLabel* LabelDelay = nullptr;
    QLineEdit* EditFirmwareLora = nullptr;
    QComboBox* ComboBoxDR = nullptr;
    QLabel* LabelLinkCheck = nullptr;
    QLineEdit* EditLinkCheckLora = nullptr;
    QLabel* LabelLinkCheckHoras = nullptr;
    QLabel* LabelRSSI = nullptr;
    QLineEdit* EditRSSI = nullptr;
    QLabel* LabelRSSIUni = nullptr;
    QLabel* LabelPortaLora = nullptr;
    QLineEdit* EditPortaLora = nullptr;
    QLabel* LabelPortaLoraRange = nullptr;
    QPushButton* BitBtnApagarBuffer = nullptr;
    QLabel* Label45 = nullptr;
    QPushButton* BBCertificadoCA = nullptr;   // the block selector is each button's tag
    QPushButton* BBCliente1 = nullptr;
    QPushButton* BBChavePrivada = nullptr;
    QPushButton* BitBtnRetransmitir = nullptr;
    QLabel* LabelBlocosDisponiveis = nullptr;
    QLabel* LabelBlocosFila = nullptr;
    QSpinBox* CSpinEditQtdBlocos = nullptr;

    // ---- Clock ----
    QRadioButton* RadioButtonPCLumbra = nullptr;
    QRadioButton* RadioButtonManualLumbra = nullptr;
    QLabel* LabelDataLumbra = nullptr;
    QDateEdit* DateTimePickerDataLumbra = nullptr;
    QLabel* LabelHoraLumbra = nullptr;
    QTimeEdit* DateTimePickerHoraLumbra = nullptr;

    // ---- Serial ----
    GrupoOpcoes* RadioGroupVelocidade = nullptr;
    GrupoOpcoes* RadioGroupFormato = nullptr;

    // ---- Inputs and outputs ----
    QLineEdit* EditDebounce = nullptr;
    QCheckBox* CBAlarme1Rele1 = nullptr;
    QCheckBox* CBAlarme2Rele1 = nullptr;
    QCheckBox* CBAlarme3Rele1 = nullptr;
    QCheckBox* CBAlarme1Rele2 = nullptr;
    QCheckBox* CBAlarme2Rele2 = nullptr;
    QCheckBox* CBAlarme3Rele2 = nullptr;

    // ---- Display ----
    QSpinBox* CSpinEditContraste = nullptr;
    GrupoOpcoes* RadioGroupRetorno = nullptr;
    GrupoOpcoes* RadioGroupBacklight = nullptr;
    GrupoOpcoes* RadioGroupFundo = nullptr;
    GrupoOpcoes* RadioGroupIdioma = nullptr;

    // ---- Alarms and consumption ----
    QSpinBox* CSpinEditAlarmeTimer = nullptr;
    QRadioButton* rbDelaySegundos = nullptr;
    QRadioButton* rbDelayMinutos = nullptr;
    QSpinBox* CSpinEditAlarmeDuracao = nullptr;
    QComboBox* ComboBoxG1 = nullptr;
    QComboBox* ComboBoxG2 = nullptr;
    QComboBox* ComboBoxG3 = nullptr;
    QLineEdit* EditMaxG1 = nullptr;
    QLineEdit* EditMinG1 = nullptr;
    QLineEdit* EditMaxG2 = nullptr;
    QLineEdit* EditMinG2 = nullptr;
    QLineEdit* EditMaxG3 = nullptr;
    QLineEdit* EditMinG3 = nullptr;
    QLineEdit* EditCurvaHisterese = nullptr;
    // Relay outputs 1 and 2 (index 0 unused); the edits of output 1 are EditValorMinMax and
    // EditHisterese, of output 2 EditValorMinMax2 and EditHisterese2.
    std::array<PaginaSaida, 3> Saidas{};
    QLineEdit* EditValorMinMax = nullptr;
    QLineEdit* EditHisterese = nullptr;
    QLineEdit* EditValorMinMax2 = nullptr;
    QLineEdit* EditHisterese2 = nullptr;
    QLineEdit* EditGrandeza1ConMax = nullptr;
    QLineEdit* EditGrandeza2ConMax = nullptr;
    QLineEdit* EditGrandeza3ConMax = nullptr;
    QLineEdit* EditHistereseCC = nullptr;
    QSpinBox* CSpinEditEnvio = nullptr;
    // Alarm tab: power fail, load-curve alarm, send interval and its unit, duration, delay,
    // and the captions of the three groups (index 1 to 3).
    QLabel* LabelPowerFail = nullptr;
    QComboBox* ComboBoxPowerFail = nullptr;   // "Desabilitado", "Habilitado"
    QLabel* LabelAlarme = nullptr;
    QComboBox* ComboBoxAlarme = nullptr;      // "Desabilitado", "Habilitado"
    QLabel* LabelIntervAlarme = nullptr;
    QLabel* LabelSegundosInterv = nullptr;
    QWidget* PanelRadioIntervalo = nullptr;
    QRadioButton* rbIntervSegundos = nullptr;
    QRadioButton* rbIntervMinutos = nullptr;
    QLabel* LabelIntervDuracao = nullptr;
    QLabel* LabelDuracao = nullptr;
    QLabel* LabelAlarmeTimer = nullptr;
    QWidget* PanelRadioDelay = nullptr;
    std::array<QLabel*, 4> LabelG{};
    std::array<QLabel*, 4> LabelMaxG{};
    std::array<QLabel*, 4> LabelMinG{};
    QLabel* LabelHist = nullptr;
    QLabel* LabelHistRange = nullptr;
    // Consumption tab.
    QComboBox* cbControleConsumo = nullptr;   // "Desabilitado", "Habilitado"
    QComboBox* cbDirAlarme = nullptr;         // "Ativa", "Desativa"
    QComboBox* cbGrandeza1Con = nullptr;
    QComboBox* cbGrandeza2Con = nullptr;
    QComboBox* cbGrandeza3Con = nullptr;
    QCheckBox* cbCon1Rele1 = nullptr;
    QCheckBox* cbCon2Rele1 = nullptr;
    QCheckBox* cbCon3Rele1 = nullptr;
    QCheckBox* cbCon1Rele2 = nullptr;
    QCheckBox* cbCon2Rele2 = nullptr;
    QCheckBox* cbCon3Rele2 = nullptr;
    QTimeEdit* dtpInicioControle = nullptr;
    QTimeEdit* dtpLimiteControle = nullptr;
    QLabel* LabelHistereseCC = nullptr;
    QLabel* LabelHistereseCC2 = nullptr;

    // ---- Buttons and timers ----
    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QTimer* Timer1 = nullptr;                // clock display, 1000 ms
    QTimer* TimerAtualizaBlocos = nullptr;   // 100 ms
    QTimer* TimerIniciaLeituras = nullptr;   // 500 ms one-shot: the reading after the showing

    // ---- State of a showing ----
    uint8_t LeituraOk = 1;
    uint8_t PlataformaIotHabilitada = 0;   // kept from the last reading
    uint8_t PlataformaIotLida = 0;
    uint8_t InverterLido = 0;
    // Entries of the SNTP and IoT platform boxes as the reading left them.
    int SntpIndiceLido = 0;
    int PlataformaIotIndiceLido = 0;
    // The debounce of 40171 was read at this showing: only then is it written back.
    bool DebounceLido = false;
    // States of the steps of a family sequence (one press): 0 not run, 0x55 failed, 0xAA done.
    std::vector<uint8_t> EtapasRecursos;
    bool SequenciaOk = false;   // result of GravarParametrosLumbraDC
    int ComunicacaoLida = 0;
    int DhcpWifiLido = 0;
    QString TPLido, TCLido, KELido, TLLido, TILido;
    QString SsidLido;
    QString SenhaWifiLida;
    // Addresses as read at this showing ("a.b.c.d"); empty when not read, and then never
    // written back.
    QString IpEthernetLido, MascaraEthernetLida, GatewayEthernetLido, DnsEthernetLido;
    QString IpWifiLido;
    bool DnsCompartilhadoLido = false;   // 40007's DNS bit and 43117 of the newer family
    // SNTP settings as read at this showing; not written back when not read.
    bool SntpLido = false;
    int32_t FusoHorarioLido = 0;
    int32_t IntervaloSntpLido = 0;
    QString ServidorSntpLido;
    uint8_t ParametrosIotLidos = 0;
    uint8_t SsidSenhaAlterados = 0;
    uint8_t DhcpLigadoNaGravacao = 0;
    uint8_t ExibindoConfigurados = 0;
    // False when the ratios or the float order could not be read at this showing: "Alterar"
    // then stays disabled, so nothing of another device is written or stored.
    bool LeituraInicialOk = false;
    // Serial port as read at this showing, and whether the operator chose otherwise.
    int VelocidadeSerialLida = 0;
    int FormatoSerialLido = 0;
    uint8_t VelocidadeSerialAlterada = 0;
    uint8_t FormatoSerialAlterado = 0;
    leiturasiot LeiturasIot;
    // MQTT settings as read; the Tavik writer sends only what differs from them. The token
    // is kept only while the window is open.
    QString UrlLida, PortaLida, TopicoLido, UsuarioLido, TokenLido, DescricaoIotLida;
    bool ManterConexaoLido = false;
    // False when a read of the token's run failed: the edit then holds a partial token.
    bool TokenLidoInteiro = true;
    // The quantity list and interval as read (kept between showings).
    int32_t MaximoGrandezasIot = 10;
    int32_t IntervaloIotLido = 0;
    std::array<int32_t, 50> GrandezasIotLidas{};
    int32_t NumGrandezasIotLidas = 0;
    // Relay output pages read at this showing (index 1, 2): only those are written back.
    std::array<bool, 3> SaidaLida{};
    // Alarm and consumption tabs read at this showing: only those are written back.
    bool AlarmesLidos = false;
    bool ConsumoLido = false;
    // The SNTP switch of a write: the device's SNTP state when the window was shown, then
    // what the reading and the operator chose in ComboBoxSNTP.
    uint8_t SntpHabilitado = 0;
    // While "Alterar" runs: the device it writes, which its requests go to, filled in as the
    // press learns it (the unit id, the identification); made current once the register row
    // took the result. nullptr otherwise.
    Dispositivo* Gravando = nullptr;
    // A new address of the interface the connection runs on, written by this press: the
    // connection takes it at its next (re)connection.
    QString EnderecoSeguido;

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarControles();
    double fcRegistrado_ = 0;
    QHash<QObject*, QString> tiposCampo_;   // edits checked at key release: "int" or "float"
    QHash<QObject*, int> digitosSpin_;      // spin edits and the digits they take
    QHash<QObject*, bool> octetos_;          // address edits; true for the DNS ones
};

extern plataforma::Instancia<TFormAlteraOld> FormAlteraOld;

// Helpers of the window (each takes the window).
void MostrarHorimetro(TFormAlteraOld* j, bool visivel);
void MostrarBluetooth(TFormAlteraOld* j, bool visivel);
void HabilitarWifi(TFormAlteraOld* j, bool habilitado);
void HabilitarCamposSemFio(TFormAlteraOld* j, bool habilitado);
void MostrarReleAlarmes(TFormAlteraOld* j, bool visivel);
void PreencherListaTL(TFormAlteraOld* j);
void PrepararCamposNuvem(TFormAlteraOld* j);
void AjustarAbas(TFormAlteraOld* j);
// Reads the device's float byte order into the four boxes; false when the read failed.
bool LerOrdemFloat(TFormAlteraOld* j);
// Whether a tab is shown in its tab bar.
bool AbaVisivel(QWidget* aba);
void MostrarAba(QWidget* aba, bool visivel);

// Family readers (alteraOldFamilias.cpp): 242/247, 176, the AC models 243 to 250 and the
// DC model 244. A failed required step clears LeituraOk and leaves "Alterar" disabled.
void LerParametrosTavik(TFormAlteraOld* j);
void LerParametrosLumbra(TFormAlteraOld* j);
void LerParametrosLumbraAC(TFormAlteraOld* j);
void LerParametrosLumbraDC(TFormAlteraOld* j);

// Family write sequences (alteraOldSequencias.cpp), run by a press after the general
// settings. Writers: true when done.
bool GravarOpcoesLumbra(TFormAlteraOld* j);
bool GravarOpcoesTavik(TFormAlteraOld* j);
bool GravarOpcoesLumbraAC(TFormAlteraOld* j);
bool GravarDhcpEthernet(TFormAlteraOld* j);
bool GravarSentidoCorrente(TFormAlteraOld* j);
bool GravarThresholdHorimetro(TFormAlteraOld* j);
void GravarParametrosLumbraDC(TFormAlteraOld* j);
// The debounce typed, when it will be written: an integer from 0 to 65535, else the
// operator is told. Checked before the press sends anything.
bool ConferirDebounce(TFormAlteraOld* j);
// The sequence of the current model's family; false when it ended the press.
bool GravarSequenciaFamilia(TFormAlteraOld* j);

// Reading (alteraOldLeitura.cpp).
bool LerWifi(TFormAlteraOld* j);
bool LerBluetooth(TFormAlteraOld* j);
void LerEnderecosWifiLumbra(TFormAlteraOld* j);
void LerDebounce(TFormAlteraOld* j);
void GuardarLeiturasIot(TFormAlteraOld* j);
// The maker-cloud broker host, compared when a reading recognises the cloud settings.
extern const QString kHostNuvemFabricante;
void ReconhecerNuvemFabricante(TFormAlteraOld* j);

// IoT platform and MQTT (alteraOldIot.cpp). Broker hosts: settings with a default.
QString HostNuvemFabricante();
QString HostTelixCloud();
void LerParametrosIot(TFormAlteraOld* j);
bool LerMqttLumbra(TFormAlteraOld* j);
bool LerMqttTavik(TFormAlteraOld* j);
bool LerMqttLumbraAC(TFormAlteraOld* j);
bool LerMqttLumbraDC(TFormAlteraOld* j);
bool LerDnsLumbra(TFormAlteraOld* j);
// Writers: 1 (true) done, 0 (false) after a refused length or a failed write.
int GravarMqttLumbra(TFormAlteraOld* j);
int GravarMqttTavik(TFormAlteraOld* j);
bool GravarMqttLumbraAC(TFormAlteraOld* j);
// Forgets the secrets read at this showing.
void EsquecerSegredosIot(TFormAlteraOld* j);

// LoRa (alteraOldLora.cpp).
bool LerChavesLora(TFormAlteraOld* j);
bool LerOpcoesLora(TFormAlteraOld* j);
// The keys, link check and port as the writers take them; a refusal tells the operator and
// focuses the field. Nothing is sent.
bool ConferirCamposLora(TFormAlteraOld* j);
bool GravarChavesLora(TFormAlteraOld* j);
bool GravarOpcoesLora(TFormAlteraOld* j);

// IoT quantity list and interval (alteraOldGrandezasIot.cpp).
bool PreencherGrandezasIotLumbra(TFormAlteraOld* j);
bool PreencherGrandezasIotTavik(TFormAlteraOld* j);
bool PreencherGrandezasIotCA(TFormAlteraOld* j);
bool PreencherGrandezasIotDC(TFormAlteraOld* j);
void DefinirMaximoGrandezasIot(TFormAlteraOld* j);
void AtualizarContadorSelecionadas(QLabel* rotulo, int quantidade, int maximo);
void AplicarPadraoTelixCloud(TFormAlteraOld* j);
void RestaurarConfiguracaoIot(TFormAlteraOld* j);
bool ConfiguracaoIotAlterada(TFormAlteraOld* j);
// The list or the interval changed since read (the parts of ConfiguracaoIotAlterada).
bool ListaIotAlterada(TFormAlteraOld* j);
bool IntervaloIotAlterado(TFormAlteraOld* j);
bool GravarGrandezasIotLumbra(TFormAlteraOld* j);
bool GravarGrandezasIot(TFormAlteraOld* j);
// The interval and the list as the device's layout keeps them; the request result (the
// list: of its first failed request).
int32_t EscreverIntervaloIot(TFormAlteraOld* j);
int32_t EscreverListaIot(TFormAlteraOld* j);

// Ethernet, Wi-Fi and Bluetooth (alteraOldRede.cpp). Writers: 1 done, 0 failed. An address
// not read at this showing is not written (1, nothing sent).
int GravarIpEthernet(TFormAlteraOld* j);
int GravarMascaraEthernet(TFormAlteraOld* j);
int GravarGatewayEthernet(TFormAlteraOld* j);
int GravarDnsEthernet(TFormAlteraOld* j);
int GravarDnsCompartilhado(TFormAlteraOld* j);
int GravarParametrosWifiLumbra(TFormAlteraOld* j);
int GravarParametrosWifi(TFormAlteraOld* j);
int GravarParametrosWifiTavik(TFormAlteraOld* j);
int GravarSsidSenhaWifi(TFormAlteraOld* j);
int GravarWifiTavik(TFormAlteraOld* j);
int GravarBluetooth(TFormAlteraOld* j);
// Readers.
int LerParametrosWifi(TFormAlteraOld* j);
void LerDnsCompartilhado(TFormAlteraOld* j);
int LerWifiTavik();
// The Ethernet block of model 176 (address, mask, gateway, MAC, DHCP), recorded as read.
bool LerEthernetLumbra(TFormAlteraOld* j);
// The wireless choice from the high byte of 40020 (-1: an entry the list does not have).
void MostrarComunicacao(TFormAlteraOld* j, uint8_t alto40020);
// An address edit left: an integer from 0 to 255, else the operator is told. False then.
bool ValidarOcteto(TFormAlteraOld* j, QLineEdit* edit);
// The newer family keeps one DNS for both tabs: the page shown is copied to the other.
void SincronizarDns(TFormAlteraOld* j);

// Clock and SNTP (alteraOldRelogio.cpp).
// The clock frame to the device (EnderecoAtual): the PC's clock or the pickers. 1 done, 0
// failed (normal cursor).
int GravarRelogio(TFormAlteraOld* j);
// The same from the window instance to 42001, the cursor left alone.
int GravarRelogioTavik();
// Time zone, interval and server where they changed since read. 1 done, 0 failed.
int GravarSntp(TFormAlteraOld* j);
// The SNTP tab from the device (43201-43202, 43205-43220); the newer family tells a failure
// and clears LeituraOk. True when both reads succeeded.
bool LerSntp(TFormAlteraOld* j);
// The SNTP switch of 40007 (0x1000) as the reading shows it.
void MostrarSntpHabilitado(TFormAlteraOld* j, bool habilitado);
// The bytes up to the first zero, at most 71, as text.
QString TextoAteNulo(const uint8_t* bytes, int tamanho);
// Closes the window as "Cancelar" does after a failed reading, telling the main window.
void FecharPorDesconexao(TFormAlteraOld* j);

// Relay outputs (alteraOldSaidas.cpp), on the window instance.
void preencheComboBoxesConfigSaidas();
// Output 1 or 2 from the device into its page; false when a read failed (the page then
// counts as not read).
bool LerConfigSaida(int saida);
// Output 1 or 2 from its page to the device; a page not read at this showing sends nothing.
// False when a write failed.
bool GravarConfigSaida(int saida);

// Alarms and consumption control (alteraOldAlarmes.cpp). The fill routines reset their tab
// for the device; the readers return false at the first failed read (a time that is no BCD
// counts as one); the writers send nothing for a tab not read at this showing and return
// false at the first failed request or unreadable number.
void PreencherListaAlarmes(TFormAlteraOld* j);
bool LerAlarmes(TFormAlteraOld* j);
bool GravarAlarmes(TFormAlteraOld* j);
void PreencherListaConsumo(TFormAlteraOld* j);
bool LerControleConsumo(TFormAlteraOld* j);
bool GravarControleConsumo(TFormAlteraOld* j);

// Writing (alteraOldGravacao.cpp).
void AvisarCampoInvalido(TFormAlteraOld* j, const QString& texto, QWidget* controle);
// The address a device is registered under: a dotted quad no other serial has. A refusal
// beeps, tells the operator and puts the focus on `EditIP`.
bool ConferirIPCadastro(TFormAlteraOld* j, const QString& ip, int nserie);
int CodigoOrdemFloat(TFormAlteraOld* j, const QString& texto);
bool GravarOrdemFloat(TFormAlteraOld* j);
// The (re)connections of a press: a new address of the interface the connection runs on,
// written by the press, becomes the address of the device it talks to first. Outside a
// press they are ReconectarSocket and ConectarDispositivo.
int32_t ReconectarGravacao();
void ConectarGravacao();
// The unit ids of the device the window talks to now: the one a press writes, otherwise
// the current device.
uint8_t UnidadeAlteraOld();
uint8_t UnidadeCadastroAlteraOld();

// Serial port, display and numeric fields (alteraOldGeral.cpp).
void LerSerial(TFormAlteraOld* j);
int32_t GravarSerial(TFormAlteraOld* j);
bool LerDisplay(TFormAlteraOld* j);
bool GravarDisplay(TFormAlteraOld* j);
void ValidarCampoNumerico(TFormAlteraOld* j, QLineEdit* edit, const QString& tipo);
// The key filter of the spin edits: `tecla` becomes the null character when refused.
void FiltrarTeclaSpin(TFormAlteraOld* j, QObject* sender, QChar& tecla, int maximo);
