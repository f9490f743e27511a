// Percentile window of the older models.
#pragma once

#include <QDialog>

class TFormPercentil : public QDialog {
    Q_OBJECT
public:
    explicit TFormPercentil(QWidget* parent = nullptr);
    ~TFormPercentil() override;
};

extern TFormPercentil* FormPercentil;
