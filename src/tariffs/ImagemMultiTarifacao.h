// The multi-tariff table of the newer meters (holding registers 44001 to 44120, plain bytes,
// not BCD) and its 209-byte programming-file image: the low byte of 44001 (flags), the four
// start times (0, hour, minute, second), the thirteen closings (day, hour, minute, second: the
// general one, then January to December) and the 35 date entries (flags, year - 2000, month,
// day: five days without distinction, then thirty holidays). No widgets here.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>

constexpr int kBytesMultiTarifacao = 209;
constexpr int kSpanCrcMultiTarifacao = 208;   // the day of holiday 30 lies outside the CRC
constexpr int kHorasMultiTarifacao = 4;       // Ponta, Fora de Ponta, reserved C, reserved D
constexpr int kFechamentosMultiTarifacao = 13;
constexpr int kDatasMultiTarifacao = 35;
constexpr int kByteHorasMT = 1;
constexpr int kByteFechamentosMT = 17;
constexpr int kByteDatasMT = 69;

using ImagemMultiTarifacaoBytes = std::array<uint8_t, kBytesMultiTarifacao>;

struct DataMultiTarifacao {
    bool ativo = false;
    bool anual = false;
    QDate data;
};

// What the window shows, as the table takes it.
struct ConteudoMultiTarifacao {
    int multiTarifa = -1;   // item of "Multi-Tarifação": -1 none, 0 "Desabilitado", 1 "Habilitado"
    bool reservadoC = false;
    bool reservadoD = false;
    std::array<QTime, kHorasMultiTarifacao> horas{};
    std::array<int, kFechamentosMultiTarifacao> diaFechamento{};
    std::array<QTime, kFechamentosMultiTarifacao> horaFechamento{};
    std::array<DataMultiTarifacao, kDatasMultiTarifacao> datas{};
};

ImagemMultiTarifacaoBytes MontarImagemMultiTarifacao(const ConteudoMultiTarifacao& conteudo);

// Decoding: an impossible time shows as 00:00:00, an impossible date (year byte above 99, a
// day its month lacks) as 01/01/2000; a closing day is shown as it is.
bool DataValidaMT(int ano, int mes, int dia);
bool HoraValidaMT(int hora, int minuto, int segundo);
QTime HoraMultiTarifacao(const uint8_t* entrada);        // 0, hour, minute, second
DataMultiTarifacao DataMultiTarifacaoDe(const uint8_t* entrada);   // flags, year, month, day
ConteudoMultiTarifacao DecodificarMultiTarifacao(const ImagemMultiTarifacaoBytes& imagem);

// The device writes of a programming: (first register, count, first file-image byte); the flags
// register carries 0x00 and the flags byte.
struct BlocoMultiTarifacao {
    int registro;
    int registros;
    int byte;
};
constexpr std::array<BlocoMultiTarifacao, 7> kBlocosMultiTarifacao{{
    {44011, 8, 1}, {44021, 22, 17}, {44043, 4, 61}, {44051, 22, 69}, {44073, 22, 113}, {44095, 22, 157},
    {44117, 4, 201},
}};
constexpr int kRegistroFlagsMT = 44001;

// The multi-tariff status word (input register 34001, 35001 on model 176) as the eight texts of
// the "Status" tab: storage, RTC, holidays, closing, tariff times, weekend/holiday/DSD,
// reserved C, reserved D.
struct StatusMultiTarifacao {
    QString armazenamento, rtc, feriados, fechamento, horarios, feriadosDsdFds, horarioC, horarioD;
};
StatusMultiTarifacao DecodificarStatusMultiTarifacao(uint8_t alto, uint8_t baixo);
int RegistroStatusMultiTarifacao(int modelo);
