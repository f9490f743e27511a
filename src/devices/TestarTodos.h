// Communication test of the registered devices: every device in turn, or one device, tested
// over and over with the exception-status request; answers and failures counted per device.
#pragma once

#include "core/LacoOperador.h"
#include "platform/Instancia.h"

#include <QDialog>
#include <cstdint>

class QPushButton;
class QToolButton;
class TStringGrid;

class TFormTestarTodos : public QDialog {
    Q_OBJECT
public:
    explicit TFormTestarTodos(QWidget* parent = nullptr);
    ~TFormTestarTodos() override;

    TStringGrid* StringGridTeste = nullptr;
    // "Pausa" while testing, "Reiniciar" while paused. Its "Tag" property keeps the mode of
    // the test (0 = all devices, else the unit id), so that resuming continues in it.
    QToolButton* SpeedButtonPausa = nullptr;
    QToolButton* SpeedButtonFechar = nullptr;
    QPushButton* igHelpButton1 = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void SpeedButtonPausaClick();
    void SpeedButtonFecharClick();

    void done(int resultado) override;

    // The window's own state, set when it is shown and by its buttons: what "Pausa" /
    // "Reiniciar" and the ending do is decided by it, never by a code another window left.
    enum class Estado { Testando, Pausado, Encerrado };
    Estado EstadoTeste() const { return estado_; }
    // A test starts in it: testing, its button "Pausa".
    void Testando();
    // The test of one device stopped because another device became current: paused, its
    // button "Reiniciar", without the final counter (that device is no longer the one tested).
    void PausadoPelaTroca();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // Every way the window ends: the grid emptied, the loop told to leave, the main window back.
    void Encerrar();
    Estado estado_ = Estado::Encerrado;
};

extern plataforma::Instancia<TFormTestarTodos> FormTestarTodos;

// 1 when the next test must first read the start counter.
extern uint8_t LerPartidasInicio;

// Tests until EstadoLeitura becomes 8 (paused) or 1 (closed): every registered device in
// turn, each talked to as itself at its own row's unit id, for unit id 0; else the current
// device at that unit id, or at the one it answers its serial number with. The current device
// stays as it was, the register's cursor back on its row.
void TestarComunicacao(TFormTestarTodos* janela, int unidade);
// The record the test holds the line with (core/LacoOperador.h): for the current device when
// it tests one device.
LacoDoOperador LacoDoTeste(TFormTestarTodos* janela, bool todos);
// Reads the start counter of the register's current row's device, talked to as itself, into
// column 7 of row 1.
void LerPartidasFinal(TFormTestarTodos* janela);
// Empties every grid row from row 1 down.
void LimparGradeTeste(TFormTestarTodos* janela);
