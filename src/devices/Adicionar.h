// Adding a device to the register: the operator gives its IP address, serial number and an
// optional description; the device is identified over Modbus, its unit id settled, its
// ratios and mass-memory settings read and its row appended. The same window, prefilled,
// registers a device found at a unit id (AdicionarPorEndereco).
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QEvent;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TFormAdicionar : public QDialog {
    Q_OBJECT
public:
    explicit TFormAdicionar(QWidget* parent = nullptr);
    ~TFormAdicionar() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtnAdicionarClick();
    void BitBtnCancelarClick();
    // Enter in any of the three edits moves the focus on; true when the key was taken.
    bool EditNSerieKeyPress(int tecla);
    void EditNSerieExit();

    QLabel* LabelSerie = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditNSerie = nullptr;   // at most 7 characters
    QLineEdit* EditEnd = nullptr;      // at most 15 characters
    QLineEdit* EditDescr = nullptr;    // at most 30 characters
    QPushButton* BitBtnAdicionar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QPushButton* igHelpButton1 = nullptr;

    // Esc presses the cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Fechar();   // closes after an add, as opposed to the cancel button
};

extern plataforma::Instancia<TFormAdicionar> FormAdicionar;
// 1 when the operator adds a device by hand (every field typed); 0 when a caller that found
// the device filled the window.
extern uint8_t AdicaoManual;

// The whole check-identify-append procedure on the texts of the window's three edits; true
// when the row was appended. Refused (nothing sent, nothing written) at the restricted level.
bool AdicionarDispositivo(TFormAdicionar* janela);

// Identifies the device answering at unit id `endereco` over the current connection and opens
// the add window for it, prefilled; again with EnderecoAdicionar for as long as the window
// leaves EstadoLeitura at kLeituraAdicionar.
void AdicionarPorEndereco(int32_t endereco);

// ---- Plain rules of the window -------------------------------------------------------------

// A description counts as blank when none of its first 19 characters is a character of code
// 33 or above (a shorter text counts as blank past its end).
bool DescricaoEmBranco(const QString& texto);
// The serial edit's text once it is left: a number shorter than 7 characters is written with
// at least 7 digits, zero-padded; `ok` false (text unchanged) when it is no integer.
QString SerieComSeteDigitos(const QString& texto, bool& ok);
// A dotted-quad IPv4 address ("192.168.0.10"): four decimal parts of 0 to 255.
bool EnderecoIPValido(const QString& texto);

// ---- Steps shared with adding a device found on the network --------------------------------
// Each refusal beeps, shows its message under "Atenção" and gives the focus to the edit to
// correct; the functions then return false.

// The serial edit's text as typed (nothing padded): exactly 7 characters, a number from 1 to
// 9999999, into NSerieAtual; else "Número de série inválido!".
bool ConferirSerieDigitada(QWidget* janela, QLineEdit* editSerie);
// Neither NSerieAtual nor `ip` registered already.
bool ConferirNaoCadastrado(QWidget* janela, QLineEdit* editSerie, QLineEdit* editEnd, const QString& ip);
// A typed description: at least 3 characters, not blank.
bool ConferirDescricao(QWidget* janela, QLineEdit* editDescr);
// For the identified device (ModeloAtual, VersaoAtual, FirmwareAtual at EnderecoCadastro):
// reads its ratios and recording settings and appends its row (with `mac` when not empty);
// false when a read the add depends on failed or the write failed (shown).
bool LerEIncluirDispositivo(QWidget* janela, const QString& ip, const QString& mac, const QString& descricao);
