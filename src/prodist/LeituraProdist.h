// PRODIST window.
#pragma once

#include <QDialog>

class QLabel;

class TFormLeituraProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraProdist(QWidget* parent = nullptr);
    ~TFormLeituraProdist() override;

    // Phase labels of the indicators; the main window captions them by the device's
    // connection type before showing the window.
    QLabel* LabelDRP_U1_1008 = nullptr;
    QLabel* LabelDRP_U2_1008 = nullptr;
    QLabel* LabelDRP_U3_1008 = nullptr;
    QLabel* LabelDRC_U1_1008 = nullptr;
    QLabel* LabelDRC_U2_1008 = nullptr;
    QLabel* LabelDRC_U3_1008 = nullptr;
    QLabel* LabelDRP_U1_Andamento = nullptr;
    QLabel* LabelDRP_U2_Andamento = nullptr;
    QLabel* LabelDRP_U3_Andamento = nullptr;
    QLabel* LabelDRC_U1_Andamento = nullptr;
    QLabel* LabelDRC_U2_Andamento = nullptr;
    QLabel* LabelDRC_U3_Andamento = nullptr;
    QLabel* LabelIMT_U1 = nullptr;
    QLabel* LabelIMT_U2 = nullptr;
    QLabel* LabelIMT_U3 = nullptr;
    QLabel* LabelITT_U1 = nullptr;
    QLabel* LabelITT_U2 = nullptr;
    QLabel* LabelITT_U3 = nullptr;
    QLabel* LabelILT_U1 = nullptr;
    QLabel* LabelILT_U2 = nullptr;
    QLabel* LabelILT_U3 = nullptr;
};

extern TFormLeituraProdist* FormLeituraProdist;
