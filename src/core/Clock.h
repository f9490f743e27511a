// Device clock window: shows the date and time kept by the selected device and keeps
// reading them while it is open.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>

class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimer;

// First of the four holding registers of the device clock: 42001 on the newer family
// (160, 161, 176, 242 to 250), 40129 on every other model.
int RegistroRelogio(int modelo);

// The eight clock bytes as read (0, seconds, minutes, hours, weekday, day, month, year),
// each a BCD value, as the two texts the window shows.
struct TextoRelogio {
    QString hora;   // "hh:mm:ss"
    QString data;   // "dd/mm/yy"
};
TextoRelogio DecodificarRelogio(const uint8_t (&bytes)[8]);

// BCD bytes: the two decimal digits of 0..99 written as hexadecimal digits (59 -> 0x59).
// ParaBCD takes the value modulo 100; DeBCD reads each nibble as a decimal digit.
uint8_t ParaBCD(int valor);
int DeBCD(uint8_t bcd);

// The eight bytes the devices take as their clock (four holding registers, byte 0 the
// high byte of the first): 0, seconds, minutes, hours, weekday (1 Sunday to 7 Saturday,
// a plain number), day, month and two-digit year, all but the weekday in BCD.
using ImagemRelogioBytes = std::array<uint8_t, 8>;
ImagemRelogioBytes ImagemRelogio(const QDate& data, const QTime& hora);

class TFormClock : public QDialog {
    Q_OBJECT
public:
    explicit TFormClock(QWidget* parent = nullptr);
    ~TFormClock() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void TimerClockPomek_MMTimer();
    void BitBtnCancelarClick();
    // One read of the device clock; fills the fields or reports the failure and closes.
    void LerRelogioDispositivo();

    QLabel* LabelHora = nullptr;
    QLineEdit* EditTime = nullptr;
    QLabel* LabelData = nullptr;
    QLineEdit* EditDate = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QTimer* TimerClockPomek_MM = nullptr;

    // 1 once the operator asked to close.
    uint8_t FecharSolicitado() const { return fechar_; }
    // Run flag of the refresh, the program's EstadoLeitura: 0 while reading, 1 to stop.
    int32_t EstadoRefresh() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void Fechar(int resultado);

    uint8_t fechar_ = 0;
};

extern plataforma::Instancia<TFormClock> FormClock;
