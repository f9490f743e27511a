// IP, mask and gateway programming window.
#pragma once

#include <QDialog>

class TFormProgIP_Mask_Gw : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgIP_Mask_Gw(QWidget* parent = nullptr);
    ~TFormProgIP_Mask_Gw() override;
};

extern TFormProgIP_Mask_Gw* FormProgIP_Mask_Gw;
