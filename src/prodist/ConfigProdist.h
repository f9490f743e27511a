// PRODIST configuration window: reads and programs the current device's reading count for DRP
// and DRC, the four steady-state voltage limits, the expurge of invalid TRP readings and the
// TRP storage mode. No command opens it.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

// The unit a limit field shows, with the field's six digits (thousandths of that unit).
// `inferiorPrecaria`: the lower precarious limit turns to MV only above a million. A value the
// field cannot hold in its unit takes the next larger one; a value no unit holds (negative,
// not finite, 999,999.5 kV or more) gives no digits: the field is left empty.
struct LimiteProdistMostrado {
    enum class Unidade { V, kV, MV } unidade = Unidade::V;
    QString digitos;
};
LimiteProdistMostrado MostrarLimiteProdist(float volts, bool inferiorPrecaria);

class TFormConfigProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigProdist(QWidget* parent = nullptr);
    ~TFormConfigProdist() override;

    // One limit: its group, masked field and unit buttons.
    struct Limite {
        QGroupBox* Grupo = nullptr;
        QLineEdit* Campo = nullptr;
        QRadioButton* V = nullptr;
        QRadioButton* kV = nullptr;
        QRadioButton* MV = nullptr;
    };

    QLabel* LabelQdteLeituras = nullptr;
    QLineEdit* EditQtdeLeituras = nullptr;
    QGroupBox* GroupBoxLimiteAdequada = nullptr;
    QGroupBox* GroupBoxLimiteCritica = nullptr;
    Limite AdequadaSup, AdequadaInf, CriticaSup, CriticaInf;
    QGroupBox* GroupBoxExpurgarTRP = nullptr;
    QRadioButton* RadioButtonExpurgTRPSim = nullptr;
    QRadioButton* RadioButtonExpurgTRPNao = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButtonTRPCircular = nullptr;
    QRadioButton* RadioButtonTRPLinear = nullptr;
    QPushButton* BitBtnConfigProdistLer = nullptr;
    QPushButton* BitBtnConfigProdistAlterar = nullptr;
    QPushButton* BitBtnConfigProdistCancelar = nullptr;

    // The fields and buttons by their form names.
    QLineEdit*& MaskEditAdequadaSup = AdequadaSup.Campo;
    QLineEdit*& MaskEditAdequadaInf = AdequadaInf.Campo;
    QLineEdit*& MaskEditCriticaSup = CriticaSup.Campo;
    QLineEdit*& MaskEditCriticaInf = CriticaInf.Campo;
    QRadioButton*& RadioButtonV_AdequadaSup = AdequadaSup.V;
    QRadioButton*& RadioButtonkV_AdequadaSup = AdequadaSup.kV;
    QRadioButton*& RadioButtonMV_AdequadaSup = AdequadaSup.MV;
    QRadioButton*& RadioButtonV_AdequadaInf = AdequadaInf.V;
    QRadioButton*& RadioButtonkV_AdequadaInf = AdequadaInf.kV;
    QRadioButton*& RadioButtonMV_AdequadaInf = AdequadaInf.MV;
    QRadioButton*& RadioButtonV_CriticaSup = CriticaSup.V;
    QRadioButton*& RadioButtonkV_CriticaSup = CriticaSup.kV;
    QRadioButton*& RadioButtonMV_CriticaSup = CriticaSup.MV;
    QRadioButton*& RadioButtonV_CriticaInf = CriticaInf.V;
    QRadioButton*& RadioButtonkV_CriticaInf = CriticaInf.kV;
    QRadioButton*& RadioButtonMV_CriticaInf = CriticaInf.MV;

    void FormCreate();
    void FormShow();
    void LerConfiguracaoProdist();
    void BitBtnConfigProdistLerClick();
    void BitBtnConfigProdistAlterarClick();
    void BitBtnConfigProdistCancelarClick();

    // A read or a write is running.
    bool Ocupado() const { return ocupado_; }
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void DefinirOcupado(bool ocupado);
    bool ocupado_ = false;
};

extern plataforma::Instancia<TFormConfigProdist> FormConfigProdist;
