// Error counters of the motor module: eight read-only fields the reading window empties
// before it shows the window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

#include <array>

class QLineEdit;

class TFormDravikSocContadorErro : public QDialog {
    Q_OBJECT
public:
    explicit TFormDravikSocContadorErro(QWidget* parent = nullptr);
    ~TFormDravikSocContadorErro() override;

    QLineEdit* EditStop = nullptr;
    QLineEdit* EditWatchLine = nullptr;
    QLineEdit* EditWatchLoad = nullptr;
    QLineEdit* EditPerformMaintenance = nullptr;
    QLineEdit* EditNoiseError = nullptr;
    QLineEdit* EditHardwareError = nullptr;
    QLineEdit* EditApplicationError = nullptr;
    QLineEdit* EditConnectionError = nullptr;

    // The eight counter fields, in the window's order.
    std::array<QLineEdit*, 8> Contadores() const;
};

extern plataforma::Instancia<TFormDravikSocContadorErro> FormDravikSocContadorErro;
