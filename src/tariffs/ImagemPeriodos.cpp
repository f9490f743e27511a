/*
 * Converts the tariff-period contents between what the window holds, the BCD register image and
 * the shorter programming-file image. MontarImagemPeriodos starts from a zeroed image and lets the
 * small Gravar helpers fill the fields that have a value, so whatever they skip stays zero. Both
 * file conversions share one offset table, which makes them inverses for the bytes that carry a
 * field. The decoders return plain numbers without rejecting them, leaving the validity test and
 * the error text to the caller.
 */
#include "tariffs/ImagemPeriodos.h"

#include "core/Clock.h"

namespace {

void GravarHora(uint8_t* p, const QTime& hora) {
    p[0] = ParaBCD(hora.hour());
    p[1] = ParaBCD(hora.minute());
    p[2] = ParaBCD(hora.second());
}

// Fills all four bytes of an entry, day first, whereas a start time uses three and leaves the
// fourth at zero.
void GravarFechamento(uint8_t* p, int dia, const QTime& hora) {
    p[0] = ParaBCD(dia);
    GravarHora(p + 1, hora);
}

void GravarData(uint8_t* p, const QDate& data) {
    if (!data.isValid())
        return;   // an empty date is four zero bytes
    // The century is dropped: 15/03/2024 gives the numbers 15, 3 and 24, and DecodificarData adds
    // 2000 back.
    p[0] = ParaBCD(data.day());
    p[1] = ParaBCD(data.month());
    p[2] = ParaBCD(data.year() % 100);
}

QString DoisDigitos(int valor) { return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0')); }

// Where each file byte comes from in the register image: three bytes of each start time, the
// four of each closing, three of each date.
std::array<uint8_t, kBytesArquivoPeriodos> MapaArquivo() {
    std::array<uint8_t, kBytesArquivoPeriodos> mapa{};
    int f = 0;
    for (int inicio : {kByteFPI, kBytePonta, kByteFPC})
        for (int b = 0; b < 3; ++b)
            mapa[f++] = uint8_t(inicio + b);
    // Starts at 0 because ByteFechamentoMes(0) is 16, the general closing, so 13 entries are
    // copied. The total is 9 + 52 + 15 + 90 = 166 bytes, exactly the file size.
    for (int mes = 0; mes <= kMeses; ++mes)
        for (int b = 0; b < 4; ++b)
            mapa[f++] = uint8_t(ByteFechamentoMes(mes) + b);
    for (int n = 1; n <= kDatasSemDistincao; ++n)
        for (int b = 0; b < 3; ++b)
            mapa[f++] = uint8_t(ByteDataSemDistincao(n) + b);
    for (int n = 1; n <= kFeriados; ++n)
        for (int b = 0; b < 3; ++b)
            mapa[f++] = uint8_t(ByteFeriado(n) + b);
    return mapa;
}

// Built once, on first use, then shared by both directions.
const std::array<uint8_t, kBytesArquivoPeriodos>& Mapa() {
    static const auto mapa = MapaArquivo();
    return mapa;
}

} // namespace

bool HorariosDistintos(const QTime& ponta, const QTime& fpi, const QTime& fpc) {
    return fpi != ponta && fpc != ponta && fpi != fpc;
}

// Returns the offending day itself so the caller can name it; the general day is tested before the
// months.
int DiaFechamentoSemBCD(const ConteudoPeriodos& c) {
    if (c.diaGeral < 0 || c.diaGeral > 99)
        return c.diaGeral;
    for (int dia : c.diaMes)
        if (dia < 0 || dia > 99)
            return dia;
    return -1;
}

ImagemPeriodosBytes MontarImagemPeriodos(const ConteudoPeriodos& c) {
    ImagemPeriodosBytes img{};
    // Two equal start times switch the tariff times off as surely as the cleared box.
    if (c.horariosLigados && HorariosDistintos(c.ponta, c.fpi, c.fpc)) {
        GravarHora(&img[kByteFPI], c.fpi);
        GravarHora(&img[kBytePonta], c.ponta);
        GravarHora(&img[kByteFPC], c.fpc);
    }
    // Written even when the start times above were left at zero: the two settings are independent.
    GravarFechamento(&img[kByteFechamentoGeral], c.diaGeral, c.horaGeral);
    // The months go with what they show, also while a general day disables them.
    for (int m = 0; m < kMeses; ++m)
        GravarFechamento(&img[ByteFechamentoMes(m + 1)], c.diaMes[m], c.horaMes[m]);
    for (int n = 0; n < kDatasSemDistincao; ++n)
        GravarData(&img[ByteDataSemDistincao(n + 1)], c.datasSemDistincao[n]);
    for (int n = 0; n < kFeriados; ++n)
        GravarData(&img[ByteFeriado(n + 1)], c.feriados[n]);
    return img;
}

HoraDecodificada DecodificarHora(const uint8_t* bcd) { return {DeBCD(bcd[0]), DeBCD(bcd[1]), DeBCD(bcd[2])}; }

QString HoraDecodificada::Texto() const {
    return DoisDigitos(horas) + QLatin1Char(':') + DoisDigitos(minutos) + QLatin1Char(':') + DoisDigitos(segundos);
}

DataDecodificada DecodificarData(const uint8_t* bcd) {
    DataDecodificada d;
    // Judged on the raw bytes, since 00/00/2000 would otherwise count as an invalid date instead
    // of an empty entry.
    d.vazia = bcd[0] == 0 && bcd[1] == 0 && bcd[2] == 0;
    d.dia = DeBCD(bcd[0]);
    d.mes = DeBCD(bcd[1]);
    d.ano = 2000 + DeBCD(bcd[2]);
    return d;
}

QString DataDecodificada::Texto() const {
    return DoisDigitos(dia) + QLatin1Char('/') + DoisDigitos(mes) + QLatin1Char('/') + QString::number(ano);
}

QString ErroHoraInvalida(const HoraDecodificada& hora) {
    return QStringLiteral("\"%1\" não é uma hora válida.").arg(hora.Texto());
}

QString ErroDataInvalida(const DataDecodificada& data) {
    return QStringLiteral("\"%1\" não é uma data válida.").arg(data.Texto());
}

ArquivoPeriodosBytes ArquivoDePeriodos(const ImagemPeriodosBytes& imagem) {
    ArquivoPeriodosBytes arquivo{};
    for (int f = 0; f < kBytesArquivoPeriodos; ++f)
        arquivo[f] = imagem[Mapa()[f]];
    return arquivo;
}

ImagemPeriodosBytes PeriodosDeArquivo(const ArquivoPeriodosBytes& arquivo) {
    // Image bytes outside the map, such as 3 or 12 to 15, have no source in the file and stay
    // zero.
    ImagemPeriodosBytes imagem{};
    for (int f = 0; f < kBytesArquivoPeriodos; ++f)
        imagem[Mapa()[f]] = arquivo[f];
    return imagem;
}
