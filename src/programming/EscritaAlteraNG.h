// The analysers' power-quality writes, without widgets: each returns kFeito or the failing
// request's result (kErroProgramacao when a value did not read back).
#pragma once

#include "core/Requisicoes.h"
#include "programming/RegrasAlteraNG.h"

#include <QDate>
#include <QTime>

#include <array>
#include <cstdint>
#include <functional>

namespace alteracao_ng {

// A voltage field's number in its unit, in V as the device takes it.
float TensaoEmVolts(double numero, Unidade unidade);
// An event field's hundredths of a percent, in percent.
float EventoEmPercentual(int centesimos);
// The percentile registers: each item index in the register's high byte.
std::array<uint8_t, 4> BytesPercentil(int agregacao, int pst);

// Writes the registers, reads them back at once and compares bytes [de, ate).
int32_t EscreverEVerificar(uint8_t unidade, int registro, int quantidade, const uint8_t* dados, int de, int ate);
// Reads the configuration register, lets `alterar` change its two bytes and writes it back;
// verified when asked, else followed by a reconnection. `leituraFalhou`, when given, tells a
// failed read from a failed write.
int32_t AlterarConfiguracao(uint8_t unidade, int registro, const std::function<void(uint8_t&, uint8_t&)>& alterar,
                            bool verificar, bool* leituraFalhou = nullptr);
// Sets or clears one bit.
void DefinirBit(uint8_t& byte, int bit, bool ligado);

int32_t GravarPercentil(uint8_t unidade, int agregacao, int pst, bool flicker);
// Full scale in A, V, kW and V: 40061 and 40065, read-back of the first 12 bytes, coil 6.
int32_t GravarFundoEscala(uint8_t unidade, float corrente, float tensaoFF, float potenciaKW, float tensaoFN);
// A float to its two registers, verified.
int32_t GravarFloatVerificado(uint8_t unidade, int registro, float valor);
// The device clock at 42001; the first byte and the seconds are not compared.
int32_t GravarRelogioNG(uint8_t unidade, const QDate& data, const QTime& hora);

} // namespace alteracao_ng
