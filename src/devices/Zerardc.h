// Reset window of the DC model.
#pragma once

#include <QDialog>

class TFormZerarDC : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarDC(QWidget* parent = nullptr);
    ~TFormZerarDC() override;
};

extern TFormZerarDC* FormZerarDC;
