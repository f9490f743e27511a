// Energy reading of all registered devices.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class TFormLerEnergia : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerEnergia(QWidget* parent = nullptr);
    ~TFormLerEnergia() override;
};

extern TFormLerEnergia* FormLerEnergia;

// Register addresses in table order, shared by the energy window and the commands that walk
// every registered device. Entries after the last row are empty.
inline constexpr int kMaxIPsEnergia = 32768;
extern std::vector<QString> ListaIPsEnergia;
extern uint32_t TotalDispositivosEnergia;

// Moves the register to its first row and refills the list and the count from it. When
// `modelos` is given it receives each row's "Modelo" at the same index. Rows beyond the
// list's capacity are left out (the count stays the register's). False when the register
// is not open.
bool PreencherListaIPsEnergia(std::vector<int32_t>* modelos = nullptr);
