// New commands of the communication module: one button per command 0x86 to 0x8B brings its
// group box into view; the group box's "LER" switches the command's coil on, reads the
// command's block and shows its values.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
namespace dravik {
struct ParametrosComando;
}

class TFormDravikSocNovos_CMD : public QDialog {
    Q_OBJECT
public:
    explicit TFormDravikSocNovos_CMD(QWidget* parent = nullptr);
    ~TFormDravikSocNovos_CMD() override;

    QFrame* PanelBotoes = nullptr;
    QPushButton* SpeedButtonCMD86 = nullptr;
    QPushButton* SpeedButtonCMD87 = nullptr;
    QPushButton* SpeedButtonCMD88 = nullptr;
    QPushButton* SpeedButtonCMD89 = nullptr;
    QPushButton* SpeedButtonCMD8A = nullptr;
    QPushButton* SpeedButtonCMD8B = nullptr;
    QPushButton* SpeedButtonFechar = nullptr;
    QGroupBox* GroupBoxCMD86 = nullptr;
    QGroupBox* GroupBoxCMD87 = nullptr;
    QGroupBox* GroupBoxCMD88 = nullptr;
    QGroupBox* GroupBoxCMD89 = nullptr;
    QGroupBox* GroupBoxCMD8A = nullptr;
    QGroupBox* GroupBoxCMD8B = nullptr;

    // The fields, by the names they have on the form.
    QLineEdit* Campo(const QString& nome) const;
    QLabel* Rotulo(const QString& nome) const;

    void FormShow();
    void FormClose();
    void SpeedButtonCMD86Click();
    void SpeedButtonCMD87Click();
    void SpeedButtonCMD88Click();
    void SpeedButtonCMD89Click();
    void SpeedButtonCMD8AClick();
    void SpeedButtonCMD8BClick();
    void SpeedButtonLER_CMD86Click();
    void SpeedButtonLER_CMD87Click();
    void SpeedButtonLER_CMD88Click();
    void SpeedButtonLER_CMD89Click();
    void SpeedButtonLER_CMD8AClick();
    void SpeedButtonLER_CMD8BClick();
    void SpeedButtonFECHAR_CMD86Click();
    void SpeedButtonFECHAR_CMD87Click();
    void SpeedButtonFECHAR_CMD88Click();
    void SpeedButtonFECHAR_CMD89Click();
    void SpeedButtonFECHAR_CMD8AClick();
    void SpeedButtonFECHAR_CMD8BClick();
    void SpeedButtonFecharClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CriarControles();
    void MostrarGrupo(QGroupBox* grupo);
    void FecharGrupo(QGroupBox* grupo);
    // The command reading sequence; `mostrar` decodes the block once it came whole.
    void LerComando(const dravik::ParametrosComando& comando, void (TFormDravikSocNovos_CMD::*mostrar)(const uint8_t*));
    void MostrarPSD86(const uint8_t* bloco);
    void MostrarPSD87(const uint8_t* bloco);
    void MostrarPSD(const uint8_t* bloco, const QString& sufixo);
    void MostrarCmd88(const uint8_t* bloco);
    void MostrarCmd89(const uint8_t* bloco);
    void MostrarCmd8A(const uint8_t* bloco);
    void MostrarCmd8B(const uint8_t* bloco);
    void MostrarAssinatura(const uint8_t* bloco, QGroupBox* grupo, const QString& prefixo);
};

extern plataforma::Instancia<TFormDravikSocNovos_CMD> FormDravikSocNovos_CMD;
