// Discovery window: finds devices on the local network.
#pragma once

#include <QDialog>
#include <cstdint>

class TFormBuscaDisp : public QDialog {
    Q_OBJECT
public:
    explicit TFormBuscaDisp(QWidget* parent = nullptr);
    ~TFormBuscaDisp() override;
};

extern TFormBuscaDisp* FormBuscaDisp;

// Non-zero when the MAC address of the device last chosen here does not begin with
// "00:20:4A" (1), respectively "00:80:A3" (2), the prefixes of the serial-to-Ethernet
// converter modules: both non-zero means the device has an Ethernet interface of its own.
extern uint32_t MacNaoConversor1;
extern uint32_t MacNaoConversor2;
