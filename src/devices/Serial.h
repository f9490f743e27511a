// Serial-port settings of a device: speed and frame format, kept in the low byte of its
// holding register 40007.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QShowEvent;

// A captioned group of exclusive options chosen by index (-1: none).
class GrupoOpcoes : public QGroupBox {
public:
    GrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);
    int ItemIndex() const;
    void DefinirItemIndex(int indice);   // -1 clears the choice
    QRadioButton* Item(int indice) const;
    int Quantidade() const;
    // Replaces the options (none chosen afterwards).
    void DefinirItens(const QStringList& itens);
    QButtonGroup* Grupo() const { return grupo_; }

private:
    QButtonGroup* grupo_;
};

// The format options are listed "8N1", "8N2", "8O1", "8E1" while the device codes them
// 8N1 = 0, 8N2 = 1, 8E1 = 2, 8O1 = 3: options 2 and 3 swap. The mapping is its own inverse.
int FormatoItem(int valor);

class TFormSerial : public QDialog {
    Q_OBJECT
public:
    explicit TFormSerial(QWidget* parent = nullptr);
    ~TFormSerial() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void BitBtnOKClick();
    void BitBtnCancelarClick();

    GrupoOpcoes* RadioGroupVelocidade = nullptr;   // "9600", "19200", "38400", "57600"
    GrupoOpcoes* RadioGroupFormato = nullptr;      // "8N1", "8N2", "8O1", "8E1"
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Carregar();
    void Aplicar();
};

extern plataforma::Instancia<TFormSerial> FormSerial;

// Fills the dialog from holding register 40007 of the current device (EnderecoAtual).
// On a failed read it returns false and leaves the dialog as it was.
bool CarregarParametrosSerial(TFormSerial* janela);
