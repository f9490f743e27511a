// Multi-tariff table window.
#pragma once

#include <QDialog>

class TFormMultiTarifacao : public QDialog {
    Q_OBJECT
public:
    explicit TFormMultiTarifacao(QWidget* parent = nullptr);
    ~TFormMultiTarifacao() override;
};

extern TFormMultiTarifacao* FormMultiTarifacao;
