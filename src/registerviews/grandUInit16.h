// Input registers shown as unsigned 16-bit values.
#pragma once

#include <QDialog>

class TFormUint16 : public QDialog {
    Q_OBJECT
public:
    explicit TFormUint16(QWidget* parent = nullptr);
    ~TFormUint16() override;
};

extern TFormUint16* FormUint16;
