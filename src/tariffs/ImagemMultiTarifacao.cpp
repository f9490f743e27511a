/*
 * Converts between what the window shows and the bytes of the multi-tariff table, in both
 * directions, and turns the status word into display texts. The two directions share the header's
 * offsets, so a layout change must reach both. Nothing here keeps state. Building does not check
 * ranges; decoding replaces impossible times and dates with defaults, so an image read back may
 * differ from the content it came from.
 */
#include "tariffs/ImagemMultiTarifacao.h"

namespace {

// A null QTime gives -1 for each part, stored as 255, which decoding then turns into 00:00:00.
void GravarHora(uint8_t* p, const QTime& hora) {
    p[0] = uint8_t(hora.hour());
    p[1] = uint8_t(hora.minute());
    p[2] = uint8_t(hora.second());
}

QString Erro(bool erro) { return erro ? QStringLiteral("ERRO") : QStringLiteral("OK"); }

} // namespace

ImagemMultiTarifacaoBytes MontarImagemMultiTarifacao(const ConteudoMultiTarifacao& c) {
    ImagemMultiTarifacaoBytes img{};
    // Multi-tariff is on unless "Desabilitado" is chosen: also with no item chosen.
    img[0] = uint8_t((c.multiTarifa != 0 ? 1 : 0) | (c.reservadoC ? 2 : 0) | (c.reservadoD ? 4 : 0));
    // The + 1 skips each entry's first byte, which stays 0 from the image's initialisation.
    for (int i = 0; i < kHorasMultiTarifacao; ++i)
        GravarHora(&img[kByteHorasMT + 4 * i + 1], c.horas[i]);
    for (int i = 0; i < kFechamentosMultiTarifacao; ++i) {
        // Entry 12 (December) starts at 17 + 48 = 65 and ends at 68, just before the dates at 69.
        uint8_t* p = &img[kByteFechamentosMT + 4 * i];
        p[0] = uint8_t(c.diaFechamento[i] & 0xFF);
        GravarHora(p + 1, c.horaFechamento[i]);
    }
    for (int i = 0; i < kDatasMultiTarifacao; ++i) {
        const DataMultiTarifacao& d = c.datas[i];
        if (!d.ativo)
            continue;   // four zero bytes, whatever "Anual" and the date show
        uint8_t* p = &img[kByteDatasMT + 4 * i];
        p[0] = uint8_t(1 | (d.anual ? 2 : 0));
        // Only the last two digits are kept: 2031 gives 31. Adding 100 keeps a negative year
        // within 0 to 99.
        p[1] = uint8_t(((d.data.year() % 100) + 100) % 100);
        p[2] = uint8_t(d.data.month());
        p[3] = uint8_t(d.data.day());
    }
    return img;
}

// Checks the day against 31 whatever the month, so the caller needs QDate::isValid as well.
bool DataValidaMT(int ano, int mes, int dia) {
    return dia >= 1 && dia <= 31 && mes >= 1 && mes <= 12 && ano > 1900 && ano < 2100;
}

bool HoraValidaMT(int hora, int minuto, int segundo) {
    return hora >= 0 && hora <= 23 && minuto >= 0 && minuto <= 59 && segundo >= 0 && segundo <= 59;
}

// Ignores e[0], so it serves both the start times and the closings, whose first byte is the day.
QTime HoraMultiTarifacao(const uint8_t* e) {
    return HoraValidaMT(e[1], e[2], e[3]) ? QTime(e[1], e[2], e[3]) : QTime(0, 0, 0);
}

DataMultiTarifacao DataMultiTarifacaoDe(const uint8_t* e) {
    DataMultiTarifacao d;
    d.ativo = (e[0] & 1) != 0;
    d.anual = (e[0] & 2) != 0;
    const int ano = 2000 + e[1];
    // A day the month lacks (30/02) has no date either: it shows as the invalid ones do.
    d.data = DataValidaMT(ano, e[2], e[3]) && QDate::isValid(ano, e[2], e[3]) ? QDate(ano, e[2], e[3])
                                                                              : QDate(2000, 1, 1);
    return d;
}

ConteudoMultiTarifacao DecodificarMultiTarifacao(const ImagemMultiTarifacaoBytes& img) {
    ConteudoMultiTarifacao c;
    // Gives 0 or 1, never -1: content built with no item chosen comes back as "Habilitado".
    c.multiTarifa = img[0] & 1;
    c.reservadoC = (img[0] & 2) != 0;
    c.reservadoD = (img[0] & 4) != 0;
    for (int i = 0; i < kHorasMultiTarifacao; ++i)
        c.horas[i] = HoraMultiTarifacao(&img[kByteHorasMT + 4 * i]);
    for (int i = 0; i < kFechamentosMultiTarifacao; ++i) {
        c.diaFechamento[i] = img[kByteFechamentosMT + 4 * i];
        c.horaFechamento[i] = HoraMultiTarifacao(&img[kByteFechamentosMT + 4 * i]);
    }
    for (int i = 0; i < kDatasMultiTarifacao; ++i)
        c.datas[i] = DataMultiTarifacaoDe(&img[kByteDatasMT + 4 * i]);
    return c;
}

StatusMultiTarifacao DecodificarStatusMultiTarifacao(uint8_t alto, uint8_t baixo) {
    static const char* const kArmazenamento[] = {"Padrão, apenas totalizador", "Horário de Ponta A",
                                                 "Horário Fora de Ponta B", "Horário Reservado C",
                                                 "Horário Reservado D"};
    // Only the low three bits count: 0x0A gives 2, "Horário Fora de Ponta B". Codes 5 to 7 have no
    // table entry and take the fallback text.
    const int codigo = alto & 7;
    StatusMultiTarifacao s;
    s.armazenamento = codigo < 5 ? QString::fromUtf8(kArmazenamento[codigo]) : QStringLiteral("Sem informação/Reservado!");
    // In the low byte, a set bit among these four means a fault: 0x44 gives "ERRO" for the
    // holidays and "HABILITADO" for reserved C.
    s.rtc = Erro(baixo & 0x02);
    s.feriados = Erro(baixo & 0x04);
    s.fechamento = Erro(baixo & 0x08);
    s.horarios = Erro(baixo & 0x10);
    s.feriadosDsdFds = (baixo & 0x20) ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    s.horarioC = (baixo & 0x40) ? QStringLiteral("HABILITADO") : QStringLiteral("DESABILITADO");
    s.horarioD = (baixo & 0x80) ? QStringLiteral("HABILITADO") : QStringLiteral("DESABILITADO");
    return s;
}

int RegistroStatusMultiTarifacao(int modelo) { return modelo == 176 ? 35001 : 34001; }
