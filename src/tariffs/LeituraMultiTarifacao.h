// Multi-tariff readings window.
#pragma once

#include <QDialog>

class TFormLeituraMultiTarifacao : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraMultiTarifacao(QWidget* parent = nullptr);
    ~TFormLeituraMultiTarifacao() override;
};

extern TFormLeituraMultiTarifacao* FormLeituraMultiTarifacao;
