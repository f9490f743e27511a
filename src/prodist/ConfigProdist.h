// PRODIST configuration window.
#pragma once

#include <QDialog>

class TFormConfigProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigProdist(QWidget* parent = nullptr);
    ~TFormConfigProdist() override;
};

extern TFormConfigProdist* FormConfigProdist;
