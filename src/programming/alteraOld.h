// Parameter window of the meters.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TFormAlteraOld : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlteraOld(QWidget* parent = nullptr);
    ~TFormAlteraOld() override;

    // Ratio fields and the connection-type list ("00 - ...", one item per code offered),
    // filled from the main window's panel while the window is open.
    QLineEdit* EditTP = nullptr;
    QLineEdit* EditTC = nullptr;
    QLineEdit* EditKE = nullptr;
    QLineEdit* EditTI = nullptr;
    QComboBox* ComboBoxTL = nullptr;
    // Hidden for the solar variant of model 176.
    QLabel* LabelCorrente = nullptr;
    QCheckBox* CheckBoxInverter = nullptr;
};

extern TFormAlteraOld* FormAlteraOld;
