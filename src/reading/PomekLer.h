// Live reading window.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormPomekLer : public QDialog {
    Q_OBJECT
public:
    explicit TFormPomekLer(QWidget* parent = nullptr);
    ~TFormPomekLer() override;

    // Shows the alarm-state window without waiting for it.
    void BitBtnAlarmesClick();

    void done(int resultado) override;

    // Controls that the main window, the login and the device view show, hide or read.
    QToolButton* SpeedButtonSupervisao = nullptr;
    QToolButton* SpeedButtonAgregAgrup = nullptr;
    QToolButton* SpeedButtonDelta = nullptr;
    QToolButton* SpeedButtonSolar = nullptr;
    QLabel* LabelPartidas = nullptr;
    QLineEdit* EditPartidas = nullptr;
    QLabel* LabelKE = nullptr;
    QLineEdit* EditKE = nullptr;
    // Ratio mirrors filled from the main window's panel.
    QLineEdit* EditTP = nullptr;
    QLineEdit* EditTC = nullptr;
    QLineEdit* EditTL = nullptr;
    QLineEdit* EditTI = nullptr;
    QPushButton* BitBtnAlarmes = nullptr;
    QLabel* LabelAl2 = nullptr;
};

extern TFormPomekLer* FormPomekLer;
