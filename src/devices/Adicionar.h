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
struct Dispositivo;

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
// when the row was appended and the new device made current. Refused (nothing sent, nothing
// written) at the restricted level.
bool AdicionarDispositivo(TFormAdicionar* janela);

// Identifies the device answering at unit id `endereco` at the address talked to now (the
// current device's) and opens the add window for it, prefilled; again with EnderecoAdicionar,
// at that same address, for as long as the window leaves EstadoLeitura at kLeituraAdicionar.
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
// The device being added is a value of its own (`novo`), asked through a conversation with it
// (core/DispositivoAtual.h) and made current only once its row is written: a refusal leaves
// the current device, the register's cursor and the last selected address as they were.
// Each refusal beeps, shows its message under "Atenção" and gives the focus to the edit to
// correct; the functions then return false.

// The serial edit's text as typed (nothing padded): exactly 7 characters, a number from 1 to
// 9999999, into `serie`; else "Número de série inválido!".
bool ConferirSerieDigitada(QWidget* janela, QLineEdit* editSerie, int32_t& serie);
// Neither `serie` nor `ip` registered already.
bool ConferirNaoCadastrado(QWidget* janela, QLineEdit* editSerie, QLineEdit* editEnd, int32_t serie, const QString& ip);
// An identification reply of `bytes` bytes in `identidade`: model, sub-model and firmware
// into `novo`. Refused when it names a model this program does not know, and when it names
// model 0, no device at all ("Dispositivo não localizado!", focus on `editEnd`).
bool ConferirModelo(QWidget* janela, QLineEdit* editEnd, int32_t bytes, const uint8_t* identidade, Dispositivo& novo);
// A typed description: at least 3 characters, not blank.
bool ConferirDescricao(QWidget* janela, QLineEdit* editDescr);
// For the identified device `novo` (its model, sub-model and firmware at unit id
// novo.EnderecoCadastro, its address, serial number, unit id and description set), inside
// the conversation with it: reads its ratios and recording settings into it and appends its
// row (with `mac` when not empty); false when a read the add depends on failed or the write
// failed (shown).
bool LerEIncluirDispositivo(QWidget* janela, Dispositivo& novo, const QString& mac);

// Closes and reopens the register, on the row its cursor stands on.
void ReabrirNaLinhaDoCursor();
