// IP programming by MAC address.
#pragma once

#include <QDialog>

class TFormProgIPviaMAC : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgIPviaMAC(QWidget* parent = nullptr);
    ~TFormProgIPviaMAC() override;
};

extern TFormProgIPviaMAC* FormProgIPviaMAC;
