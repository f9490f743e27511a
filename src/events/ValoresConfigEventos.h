// The values of the event configuration window without widgets: the texts a device's nominal
// voltage and thresholds are shown as, the values typed texts are written as, and the
// frequency/reference register.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

enum class UnidadeTensao { V, kV, MV };

struct TensaoNominalMostrada {
    QString texto;                          // six digits; empty when the value does not fit
    std::optional<UnidadeTensao> unidade;   // empty: the unit buttons stay as they are
};
// The nominal voltage `volts` as the window shows it.
TensaoNominalMostrada MostrarTensaoNominal(float volts);
// A threshold or hysteresis of `porCento` per cent as hundredths, `digitos` digits (4, or 5
// for the swell threshold); empty when the value does not fit.
QString MostrarPercentual(float porCento, int digitos);

// The value in volts of the typed whole number `valor` in `unidade` (thousandths of a volt,
// volts, kilovolts).
float TensaoNominalDigitada(int64_t valor, UnidadeTensao unidade);
// The percentage of the typed hundredths `valor`.
float PercentualDigitado(int64_t valor);
// A float as the device's event registers hold it: least significant byte first.
QByteArray BytesFloatEvento(float valor);

// Register 40007's first byte with the frequency (bit 1: 60 Hz) and, when chosen, the
// reference (bit 3: sliding) set; the other bits as read.
uint8_t ByteFrequenciaReferencia(uint8_t lido, bool sessentaHz, std::optional<bool> deslizante);

// The whole number a masked field holds: its digits without the point, missing leading digits
// allowed; empty when there is no digit or a blank stands between digits.
std::optional<int64_t> ValorCampoMascara(const QString& exibido);
// The digits `digitos` as a masked field with `decimais` digits after its point shows them
// (the point put in when all positions are given).
QString TextoCampoMascara(const QString& digitos, int decimais);
