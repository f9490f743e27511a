// Input registers shown as signed 16-bit values.
#pragma once

#include <QDialog>

class TFormInt16 : public QDialog {
    Q_OBJECT
public:
    explicit TFormInt16(QWidget* parent = nullptr);
    ~TFormInt16() override;
};

extern TFormInt16* FormInt16;
