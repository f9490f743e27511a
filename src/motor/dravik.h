// Motor-module status window: the module's mode, motor state, error flags and last command
// from the six status registers, its five commands (coils 82 to 86), and its version and
// iteration counters; its polling loop also takes the motor log's samples.
#pragma once

#include "platform/Instancia.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TShape;

class TFormDravik : public QDialog {
    Q_OBJECT
public:
    explicit TFormDravik(QWidget* parent = nullptr);
    ~TFormDravik() override;

    // The polling loop runs while this is 1 (the reading window's loop uses it too).
    uint8_t LeituraEmCurso = 0;
    // The motor log's current file and the time of its last motor-status block.
    QString NomeArquivoLog;
    QDateTime UltimoRegistroLog;
    // 1 once the LEDs lie over the status bar's LED panel (cleared on every showing).
    int Tag = 0;

    QGroupBox* GroupBoxModo = nullptr;
    QLabel* StaticTextModo = nullptr;
    QGroupBox* GroupBoxStatus = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TShape* Shape5 = nullptr;
    QLabel* LabelOK = nullptr;
    QLabel* LabelLine = nullptr;
    QLabel* LabelLoad = nullptr;
    QLabel* LabelMaintenance = nullptr;
    QLabel* LabelStop = nullptr;
    QGroupBox* GroupBoxErro = nullptr;
    QCheckBox* CheckBoxNoise = nullptr;
    QCheckBox* CheckBoxHardware = nullptr;
    QCheckBox* CheckBoxApplication = nullptr;
    QCheckBox* CheckBoxConnection = nullptr;
    QFrame* PanelBusy = nullptr;
    QCheckBox* CheckBoxBusy = nullptr;
    QGroupBox* GroupBoxComando = nullptr;
    QComboBox* ComboBoxComando = nullptr;
    QPushButton* ButtonEnviar = nullptr;
    QLabel* LabelResponse = nullptr;
    QLabel* StaticTextResposta = nullptr;
    QGroupBox* GroupBoxVersao = nullptr;
    QLabel* LabelMajor = nullptr;
    QLabel* StaticTextMaior = nullptr;
    QLabel* LabelMinor = nullptr;
    QLabel* StaticTextMenor = nullptr;
    QLabel* LabelOEM = nullptr;
    QLabel* StaticTextOEM = nullptr;
    QGroupBox* GroupBoxIteracoes = nullptr;
    QLabel* LabelTotal = nullptr;
    QLabel* StaticTextTotal = nullptr;
    QLabel* LabelUpdate = nullptr;
    QLabel* StaticTextAtualizacao = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QFrame* StatusBar = nullptr;
    QFrame* PanelRodape = nullptr;
    QPushButton* ButtonRead = nullptr;
    QPushButton* ButtonStop = nullptr;
    QPushButton* ButtonExit = nullptr;
    QLabel* ImageLedVerde = nullptr;
    QLabel* ImageLedVermelho = nullptr;

    // Status-bar panels: 0 the last command, 1 its result, 2 the LED.
    QString PainelStatus(int painel) const;
    void DefinirPainelStatus(int painel, const QString& texto);
    int LarguraPainel(int painel) const;

    void FormCreate();
    void FormShow();
    void FormClose();
    void ButtonReadClick();
    void ButtonStopClick();
    void ButtonEnviarClick();
    void ButtonExitClick();
    void StatusBarDrawPanel(int painel, const QRect& retangulo);

    // The lamps of states 1 to 5.
    TShape* Lampada(int indice) const;
    // Empties what was read: the fields, the flags, the lamps and the status panels.
    void LimparLeituras();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarControles();
    void PreencherComandos();
    void LerEmLaco();   // "Read"'s loop
    void PosicionarPaineis();
    // "Send Version" / "Send Iterations": the coil, the 2 s wait and the echo check.
    QString EnviarPedidoLeitura(int coil, int registro, int quantidade, QLabel* campo1, QLabel* campo2,
                                QLabel* campo3);
    QString ExecutarComando(int item);

    QLabel* paineis_[3] = {};
    bool enviando_ = false;
};

extern plataforma::Instancia<TFormDravik> FormDravik;

// One pass of the status polling (reads, shows, takes the log sample when due).
void LerStatusDravik(TFormDravik* janela);
// flag 1: the two LEDs swap; 0: red.
void PiscaLedDravik(TFormDravik* janela, int flag);
// The polling loop of this window ("Read", and the reading window's "DravikSoC" at the normal
// login). A polling loop (core/LacoOperador.h, LacoEmCurso): refused while another is on the
// stack; a click starts it through ExecutarComando. It holds the line until "Stop" or "Exit"
// (the answer to other windows' clicks names the one the window shows) and stops when the
// device it was started for is no longer current or the reading window moves on to another
// (PararLacoNaLinha); then the window's readings are emptied. Started inside the reading
// window, it outlives that window's ending: it goes on from the main window's event loop.
// "Read" is greyed while it runs.
void LacoStatusDravik(TFormDravik* janela);
