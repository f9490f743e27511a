// Discovery window: finds devices on the local network.
#pragma once

#include <QDialog>

class TFormBuscaDisp : public QDialog {
    Q_OBJECT
public:
    explicit TFormBuscaDisp(QWidget* parent = nullptr);
    ~TFormBuscaDisp() override;
};

extern TFormBuscaDisp* FormBuscaDisp;
