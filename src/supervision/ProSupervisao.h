// Supervision programming window: the two alarm groups of a model-152 device's supervision
// module shown one at a time in twelve rows (quantity, value, delay, hysteresis), the release
// settings and options, the reading of the device's programming and the quantity cascade that
// keeps a group's codes increasing. The programming state lives in ImagemSupervisao.h.
#pragma once

#include "platform/Instancia.h"
#include "supervision/ImagemSupervisao.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;
class QToolButton;

class TFormProg_Supervisao : public QDialog {
    Q_OBJECT
public:
    explicit TFormProg_Supervisao(QWidget* parent = nullptr);
    ~TFormProg_Supervisao() override;

    static constexpr int kLinhas = 12;

    QGroupBox* GroupBox8 = nullptr;
    QRadioButton* RadioButtonAL1 = nullptr;   // "Alarmes do Grupo 1"
    QRadioButton* RadioButtonAL2 = nullptr;   // "Alarmes do Grupo 2"
    // Row k (0-based) is alarm k + 1: ComboBoxGrand[0] is ComboBoxGrand1.
    QGroupBox* GroupBoxAlarme[kLinhas] = {};
    QComboBox* ComboBoxGrand[kLinhas] = {};
    QLineEdit* EditValor[kLinhas] = {};
    QLineEdit* EditRetardo[kLinhas] = {};
    QLineEdit* EditHist[kLinhas] = {};
    QLineEdit* EditRetFreq = nullptr;
    QLineEdit* EditRetTimer = nullptr;
    QRadioButton* RadioButtonHA = nullptr;
    QRadioButton* RadioButtonSHA = nullptr;
    QRadioButton* RadioButtonFF = nullptr;
    QRadioButton* RadioButtonFN = nullptr;
    QRadioButton* RadioButtonNF_RL1 = nullptr;
    QRadioButton* RadioButtonNA_RL1 = nullptr;
    QRadioButton* RadioButtonNF_RL2 = nullptr;
    QRadioButton* RadioButtonNA_RL2 = nullptr;
    QToolButton* SpeedButtonLeitura = nullptr;         // "Ler"
    QToolButton* SpeedButtonEscrita = nullptr;         // "Alterar"
    QToolButton* SpeedButtonAlterar_todos = nullptr;   // "Alterar todos"
    QToolButton* SpeedButtonSalvar_Como = nullptr;     // "Salvar Como"
    QToolButton* SpeedButtonCarregar = nullptr;        // "Carregar"
    QToolButton* SpeedButton3 = nullptr;               // "Fechar"
    QStatusBar* StatusBarSPV = nullptr;

    QString PainelStatus() const;   // panel 0 of StatusBarSPV
    void DefinirPainelStatus(const QString& texto);

    // The group the rows show: 1 while RadioButtonAL1 is checked, else 2.
    int GrupoMostrado() const;

    // Opening and closing.
    void FormShow();
    void FormClose();
    void SpeedButton3Click();
    // "Ler": the device's programming read again; "Leitura Concluída!" after a complete read.
    void SpeedButtonLeituraClick();
    // Group switch (the operator checked the button).
    void RadioButtonAL1Click();
    void RadioButtonAL2Click();
    // The operator chose a quantity in combo n (1..12).
    void ComboBoxGrandChange(int n);
    // Change handlers shared by the twelve edits of each kind, and of the release edits.
    void EditValor1Change();
    void EditRetardo1Change();
    void EditHist1Change();
    void EditRetFreqChange();
    void EditRetTimerChange();

    // Reads the connection type (40006, 41006 on the shifted models) of EnderecoCadastro and
    // fills the first quantity combo for it; the entry shown before stays selected when the
    // list offers its code, otherwise none is.
    void PreencheGrandezas();
    // Reads 48001..48150 of EnderecoAtual into ImagemSupervisao and decodes it; true when the
    // four blocks arrived. A failure is shown and leaves the window as it was.
    bool LerProgSupervisao();
    // Decodes ImagemSupervisao into the programming state and the window.
    void DecodificarProgSupervisao();

    // Quantity cascade on the group shown.
    void LerGrandezasGrupo(int grupo);
    void ReconstruirListaGrandeza(int m);   // m = 2..12
    void ZerarCamposAlarme12();
    void AplicarCodigoGrandeza(int m);      // m = 2..12
    void AplicarCodigosGrandeza();
    // A group's values, delays and hystereses into the rows.
    void MostrarGrupoAlarmes(int grupo);
    // Warns about the values of a group beyond their quantity's limit, marking their edits.
    void ConferirLimitesGrupo(int grupo);

    // Checks run before a device is programmed, in this order. Each returns true (or 1) after
    // it has shown why the programming is refused. An unparsable text in either group refuses;
    // so does a release text that is not a whole number.
    bool VerificarCamposValor();
    bool VerificarCamposRetardo();
    bool VerificarCamposHisterese();
    bool VerificarCamposLiberacao();
    // The rules of group `grupo` (1 or 2): the first broken alarm rule, then the release values.
    uint8_t ValidarAlarmesGrupo(int grupo);

    // "Alterar": the image to EnderecoAtual, coil 88, then the programming read back.
    void SpeedButtonEscritaClick();
    // "Alterar todos": the image and coil 88 broadcast to unit 0; nothing is read back.
    void SpeedButtonAlterar_todosClick();
    // "Salvar Como" and "Carregar": the programming file.
    void SpeedButtonSalvar_ComoClick();
    void SpeedButtonCarregarClick();
    // Mouse-up of the eight option buttons: the released button gives up the keyboard focus.
    void RadioButtonMouseUp(QRadioButton* botao);
    // A read, a programming or a file operation is running.
    bool Ocupada() const { return lendo_ || ocupada_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Campo { Valor, Retardo, Histerese };
    class Ocupacao;
    bool VerificarCampos(Campo campo);
    // The six checks, then the release texts as whole numbers; false when one refused.
    bool Verificar(int32_t& retardoFreq, int32_t& retardoTimer);
    OpcoesSupervisao Opcoes() const;
    void ProgramarDispositivo();
    void ProgramarTodos();
    void AplicarBotoes();
    void EdicaoLinhas(Campo campo);
    void EdicaoLiberacao(QLineEdit* edit, float& destino, uint16_t bit);
    void ZerarLinha(int linha);   // 0-based
    void Selecionar(QComboBox* combo, int posicao);
    QLabel* painel_ = nullptr;
    bool lendo_ = false;
    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormProg_Supervisao> FormProg_Supervisao;
