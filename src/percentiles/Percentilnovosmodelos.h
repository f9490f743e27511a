// Percentile window of the newer models.
#pragma once

#include <QDialog>

class TFormPercentilNovosModelos : public QDialog {
    Q_OBJECT
public:
    explicit TFormPercentilNovosModelos(QWidget* parent = nullptr);
    ~TFormPercentilNovosModelos() override;
};

extern TFormPercentilNovosModelos* FormPercentilNovosModelos;
