// TRP minima and maxima window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class TFormMinimosMaximosTRP : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinimosMaximosTRP(QWidget* parent = nullptr);
    ~TFormMinimosMaximosTRP() override;

    QPushButton* ButtonFinalizadas = nullptr;
    QPushButton* ButtonAndamento = nullptr;
    QWidget* StatusBar1 = nullptr;
    QTimer* TimerMinMaxTRP = nullptr;

    // Panels 0 (download status), 1 (progress) and 2 (record counts) of StatusBar1.
    QString PainelStatus(int painel) const;
    void DefinirPainelStatus(int painel, const QString& texto);

private:
    QLabel* paineis_[3] = {};
};

extern plataforma::Instancia<TFormMinimosMaximosTRP> FormMinimosMaximosTRP;
