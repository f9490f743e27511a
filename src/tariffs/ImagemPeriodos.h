// The tariff-period image of the meters (holding registers 40009 to 40112) and the 166-byte
// image of its programming file: building from what the window shows, decoding for the
// window, the write blocks. No widgets here.
//
// Image bytes (byte k in register 40009 + k / 2, high byte for even k), every number BCD:
//   0-3 FPI start, 4-7 peak start, 8-11 FPC start (hours, minutes, seconds, 0);
//   12-15 reserved, never written; 16-19 general closing (day, hours, minutes, seconds; day 0:
//   the monthly closings apply); 20-67 January to December the same way; 68-87 five dates
//   without distinction and 88-207 thirty holidays (day, month, year - 2000, 0; all zero: none).
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>

constexpr int kRegistroPeriodos = 40009;
constexpr int kRegistrosPeriodos = 104;
constexpr int kBytesPeriodos = 2 * kRegistrosPeriodos;
constexpr int kBytesArquivoPeriodos = 166;
constexpr int kMeses = 12;
constexpr int kDatasSemDistincao = 5;
constexpr int kFeriados = 30;
// The device clock the programming sets first.
constexpr int kRegistroRelogioPeriodos = 40129;

using ImagemPeriodosBytes = std::array<uint8_t, kBytesPeriodos>;
using ArquivoPeriodosBytes = std::array<uint8_t, kBytesArquivoPeriodos>;

// Byte offsets of the fields.
constexpr int kByteFPI = 0;
constexpr int kBytePonta = 4;
constexpr int kByteFPC = 8;
constexpr int kByteFechamentoGeral = 16;
constexpr int ByteFechamentoMes(int mes) { return 16 + 4 * mes; }           // mes 1..12
constexpr int ByteDataSemDistincao(int n) { return 64 + 4 * n; }            // n 1..5
constexpr int ByteFeriado(int n) { return 84 + 4 * n; }                     // n 1..30

// What the window shows, as the image takes it. An invalid date is an empty one (its picker
// unticked or its group switched off).
struct ConteudoPeriodos {
    bool horariosLigados = true;   // "Habilitar Todos" of the tariff times
    QTime ponta, fpi, fpc;
    int diaGeral = 0;
    QTime horaGeral;
    std::array<int, kMeses> diaMes{};
    std::array<QTime, kMeses> horaMes{};
    std::array<QDate, kDatasSemDistincao> datasSemDistincao{};
    std::array<QDate, kFeriados> feriados{};
};

// The three start times count only when switched on and pairwise different.
bool HorariosDistintos(const QTime& ponta, const QTime& fpi, const QTime& fpc);

// Every closing day fits two BCD digits (0 to 99); the first day that does not, else -1.
int DiaFechamentoSemBCD(const ConteudoPeriodos& conteudo);

// The image of the window's contents (bytes 12-15 zero: they are never written).
ImagemPeriodosBytes MontarImagemPeriodos(const ConteudoPeriodos& conteudo);

// The write blocks of a programming after the clock: never more than three entries, never
// an entry split, registers 40015 and 40016 in none.
struct BlocoPeriodos {
    int registro;    // first register
    int registros;   // register count
    int byte;        // first image byte
};
constexpr std::array<BlocoPeriodos, 18> kBlocosPeriodos{{
    {40009, 6, 0},   {40017, 6, 16},  {40023, 6, 28},  {40029, 6, 40},  {40035, 6, 52},  {40041, 2, 64},
    {40043, 6, 68},  {40049, 4, 80},  {40053, 6, 88},  {40059, 6, 100}, {40065, 6, 112}, {40071, 6, 124},
    {40077, 6, 136}, {40083, 6, 148}, {40089, 6, 160}, {40095, 6, 172}, {40101, 6, 184}, {40107, 6, 196},
}};

// ---- Decoding: the numbers as the bytes give them, checked only where the window needs a
// real time or date.

struct HoraDecodificada {
    int horas = 0, minutos = 0, segundos = 0;
    bool Valida() const { return QTime::isValid(horas, minutos, segundos); }
    QTime Hora() const { return QTime(horas, minutos, segundos); }
    QString Texto() const;                    // "hh:mm:ss"
};
HoraDecodificada DecodificarHora(const uint8_t* bcd);   // three bytes: hours, minutes, seconds

struct DataDecodificada {
    bool vazia = true;                         // day, month and year bytes all zero
    int dia = 0, mes = 0, ano = 2000;
    bool Valida() const { return vazia || QDate::isValid(ano, mes, dia); }
    QDate Data() const { return QDate(ano, mes, dia); }
    QString Texto() const;                     // "dd/mm/aaaa"
};
DataDecodificada DecodificarData(const uint8_t* bcd);   // three bytes: day, month, year - 2000

// The conversion errors shown when a read or a file holds an impossible time or date.
QString ErroHoraInvalida(const HoraDecodificada& hora);
QString ErroDataInvalida(const DataDecodificada& data);

// ---- Programming file: the image without the bytes that carry no field (the fourth byte of
// every time and date entry, bytes 12-15).

ArquivoPeriodosBytes ArquivoDePeriodos(const ImagemPeriodosBytes& imagem);
ImagemPeriodosBytes PeriodosDeArquivo(const ArquivoPeriodosBytes& arquivo);
