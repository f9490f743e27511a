// Serial-number discovery window: asks unit ids behind the current connection for their
// identification and serial number, one after the other, and offers to register each device
// found that the program does not know yet.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class GrupoOpcoes;
class QHideEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QShowEvent;

class TFormDescobrirNSerie : public QDialog {
    Q_OBJECT
public:
    explicit TFormDescobrirNSerie(QWidget* parent = nullptr);
    ~TFormDescobrirNSerie() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void RadioGroupOrdemClick();
    void BitBtnDescobrirClick();
    void BitBtnFecharClick();

    QLabel* LabelEndereco = nullptr;
    QLabel* LabelSerie = nullptr;
    QLabel* LabelCodigo = nullptr;
    QLineEdit* EditEnd = nullptr;      // unit id being asked; the next scan starts next to it
    QLineEdit* EditNSerie = nullptr;   // serial number found, 7 digits
    QLineEdit* EditCodigo = nullptr;   // identification bytes of the device found
    GrupoOpcoes* RadioGroupOrdem = nullptr;   // "Crescente", "Decrescente"
    QPushButton* BitBtnDescobrir = nullptr;
    QPushButton* BitBtnFechar = nullptr;
    QPushButton* igHelpButton1 = nullptr;
    QProgressBar* Animate1 = nullptr;  // runs while scanning

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void Animar(bool ligado);
    bool Perguntar(const QString& texto);   // a Yes/No question; true for Yes
    // Registers the device of serial `serie` through the add window; false when the operator
    // wants to add no other (the window is then closed).
    bool Cadastrar(uint32_t serie);
    bool emClique_ = false;
};

extern plataforma::Instancia<TFormDescobrirNSerie> FormDescobrirNSerie;

// The unit id a scan starts at, after `ultimo` (the unit id last shown; a text that is no
// number starts at the first one): ascending 1 to 247, descending 247 to 1.
int InicioDescoberta(const QString& ultimo, bool crescente);
