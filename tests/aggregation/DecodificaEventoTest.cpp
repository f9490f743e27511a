// Decoding of the analyser's event records into the aggregation reading's event lists, and
// the scaling of the reference voltage the amplitudes are measured against.

#include "aggregation/DecodificaEventoAgregacao.h"
#include "aggregation/EstadoAgregacao.h"
#include "aggregation/EventosAgregacao.h"
#include "events/ArquivoEventos.h"
#include "support/AmbienteTeste.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Estampa = std::array<uint8_t, 6>;   // day, month, year, hour, minute, second (BCD)
using Duracao = std::array<uint8_t, 5>;   // hours, minutes, seconds, two fraction bytes

const Estampa kEstampaValida = {0x05, 0x11, 0x24, 0x14, 0x03, 0x59};
const Duracao kDuracaoValida = {0x00, 0x00, 0x02, 0x25, 0x06};

std::array<uint8_t, 18> Tensao(uint8_t fase, const Estampa& inicio, const Duracao& duracao, float amplitude) {
    std::array<uint8_t, 18> r{};
    r[0] = fase;
    std::memcpy(&r[1], inicio.data(), 6);
    r[7] = 0xEE;   // spare bytes: never read
    r[8] = 0xEE;
    std::memcpy(&r[9], duracao.data(), 5);
    std::memcpy(&r[14], &amplitude, 4);   // least significant byte first
    return r;
}

std::array<uint8_t, 22> Interrupcao(const Estampa& inicio, const Estampa& fim, std::array<uint8_t, 2> fracaoFim,
                                    const Duracao& duracao) {
    std::array<uint8_t, 22> r{};
    std::memcpy(&r[0], inicio.data(), 6);
    r[6] = r[7] = r[21] = 0xEE;
    std::memcpy(&r[8], fim.data(), 6);
    r[14] = fracaoFim[0];
    r[15] = fracaoFim[1];
    std::memcpy(&r[16], duracao.data(), 5);
    return r;
}

EventoTensao DecodificarTensao(const std::array<uint8_t, 18>& r, bool afundamento = true, int ligacao = 0,
                               float referencia = 127.0f) {
    EventoTensao e;
    agregacao::DecodificarEventoTensao(r.data(), afundamento, ligacao, referencia, e);
    return e;
}

TEST(DecodificaEventoAgregacao, FasesPorTipoDeLigacao) {
    // Phase byte 1 to 7 by connection type: star, delta (48 and 49), two-phase, single-phase;
    // "-" is no text.
    struct Linha {
        uint8_t fase;
        const char* estrela;
        const char* delta;
        const char* bifasica;
        const char* monofasica;
    };
    const Linha tabela[] = {
        {0x01, "A", "AB", "A", "A"},        {0x02, "B", "BC", "", ""},         {0x03, "AB", "AB,BC", "A", "A"},
        {0x04, "C", "CA", "C", ""},         {0x05, "AC", "AB,CA", "AC", "A"},  {0x06, "BC", "BC,CA", "C", ""},
        {0x07, "ABC", "AB,BC,CA", "AC", "A"},
        // Outside 1 to 7: no phase whatever the connection.
        {0x00, "", "", "", ""},             {0x08, "", "", "", ""},            {0x0A, "", "", "", ""},
        {0x10, "", "", "", ""},             {0x15, "", "", "", ""},
    };
    for (const Linha& l : tabela) {
        const std::pair<int, const char*> porLigacao[] = {
            {0, l.estrela}, {48, l.delta}, {49, l.delta}, {1, l.bifasica}, {2, l.monofasica}, {3, ""}, {7, ""}};
        for (const auto& [ligacao, texto] : porLigacao)
            EXPECT_EQ(DecodificarTensao(Tensao(l.fase, kEstampaValida, kDuracaoValida, 100.0f), true, ligacao).Fase,
                      QString::fromLatin1(texto))
                << "fase " << int(l.fase) << " ligação " << ligacao;
    }
}

TEST(DecodificaEventoAgregacao, EstampaDeInicio) {
    struct Caso {
        Estampa bytes;
        const char* data;   // "" : the stamp is refused, Data and Hora stay empty
        const char* hora;
    };
    const Caso casos[] = {
        {{0x05, 0x11, 0x24, 0x14, 0x03, 0x59}, "05/11/2024", "14:03:59"},
        // A valid date carries any time; a valid time (up to 24 hours) any date.
        {{0x05, 0x11, 0x24, 0x1A, 0x00, 0x00}, "05/11/2024", "1A:00:00"},
        {{0x05, 0x11, 0x24, 0x99, 0x99, 0x99}, "05/11/2024", "99:99:99"},
        {{0x00, 0x11, 0x24, 0x10, 0x20, 0x30}, "00/11/2024", "10:20:30"},
        {{0x00, 0x00, 0x00, 0x24, 0x00, 0x00}, "00/00/2000", "24:00:00"},
        {{0x31, 0x13, 0x24, 0x23, 0x59, 0x59}, "31/13/2024", "23:59:59"},
        // Refused: both out of range, or a digit A to F in a field that is checked.
        {{0x32, 0x11, 0x24, 0x25, 0x00, 0x00}, "", ""},
        {{0x00, 0x11, 0x24, 0x1A, 0x00, 0x00}, "", ""},
        {{0x00, 0x11, 0x24, 0x10, 0x60, 0x00}, "", ""},
        {{0x00, 0x11, 0x24, 0x10, 0x00, 0x5A}, "", ""},
        {{0x0A, 0x11, 0x24, 0x10, 0x00, 0x00}, "", ""},
        {{0x15, 0x1B, 0x24, 0x10, 0x00, 0x00}, "", ""},
    };
    for (const Caso& c : casos) {
        const EventoTensao e = DecodificarTensao(Tensao(0x01, c.bytes, kDuracaoValida, 100.0f));
        EXPECT_EQ(e.DataInicio, QString::fromLatin1(c.data)) << c.data << " " << c.hora;
        EXPECT_EQ(e.HoraInicio, QString::fromLatin1(c.hora)) << c.data << " " << c.hora;
        // The other fields do not depend on the stamp.
        EXPECT_EQ(e.Duracao, QStringLiteral("2251"));
        EXPECT_EQ(e.Fase, QStringLiteral("A"));
        EXPECT_FALSE(e.Amplitude.isEmpty());
    }
}

TEST(DecodificaEventoAgregacao, DuracaoClasseECodigo) {
    teste::LocaleFixo locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        Duracao bytes;
        const char* duracao;   // "" : the duration is refused
        const char* classe;
        const char* afundamento;
        const char* elevacao;
        const char* interrupcao;
    };
    const Caso casos[] = {
        {{0x00, 0x00, 0x02, 0x25, 0x06}, "2251", "momentaneo", "AMT", "EMT", "IMT"},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, "0", "momentaneo", "AMT", "EMT", "IMT"},
        {{0x00, 0x00, 0x03, 0x99, 0x95}, "4000", "momentaneo", "AMT", "EMT", "IMT"},   // 999.5 ms rounds up
        {{0x00, 0x00, 0x03, 0x99, 0x94}, "3999", "momentaneo", "AMT", "EMT", "IMT"},
        {{0x00, 0x00, 0x04, 0x00, 0x00}, "4000", "temporario", "ATT", "ETT", "ITT"},
        {{0x00, 0x01, 0x00, 0x00, 0x00}, "60000", "temporario", "ATT", "ETT", "ITT"},
        {{0x00, 0x02, 0x03, 0x00, 0x00}, "123000", "temporario", "ATT", "ETT", "ITT"},
        {{0x00, 0x03, 0x00, 0x99, 0x99}, "181000", "temporario", "ATT", "ETT", "ITT"},
        {{0x00, 0x03, 0x01, 0x00, 0x00}, "181000", "longaDuracao", "", "", ""},
        {{0x00, 0x04, 0x00, 0x00, 0x00}, "240000", "longaDuracao", "", "", ""},
        {{0x01, 0x00, 0x00, 0x00, 0x00}, "3600000", "longaDuracao", "", "", ""},
        {{0x24, 0x00, 0x00, 0x00, 0x00}, "86400000", "longaDuracao", "", "", ""},
        // Fraction digits never refuse a duration: one above 9 counts as no fraction.
        {{0x00, 0x00, 0x01, 0x2A, 0x00}, "1000", "momentaneo", "AMT", "EMT", "IMT"},
        // Refused: out of range or a digit A to F in hours, minutes or seconds.
        {{0x25, 0x00, 0x00, 0x00, 0x00}, "", "", "", "", ""},
        {{0x00, 0x60, 0x00, 0x00, 0x00}, "", "", "", "", ""},
        {{0x00, 0x00, 0x5A, 0x00, 0x00}, "", "", "", "", ""},
        {{0x00, 0x00, 0x60, 0x00, 0x00}, "", "", "", "", ""},
    };
    const Estampa fim = {0x05, 0x11, 0x24, 0x14, 0x04, 0x00};
    for (const Caso& c : casos) {
        const QString d = QString::fromLatin1(c.duracao);
        const QString classe = QString::fromLatin1(c.classe);
        for (const bool afundamento : {true, false}) {
            const EventoTensao e = DecodificarTensao(Tensao(0x07, kEstampaValida, c.bytes, 127.0f), afundamento);
            EXPECT_EQ(e.Duracao, d) << c.duracao;
            EXPECT_EQ(e.ClasseDuracao, classe) << c.duracao;
            EXPECT_EQ(e.TipoEvento, QString::fromLatin1(afundamento ? c.afundamento : c.elevacao)) << c.duracao;
            // Phase and amplitude are written whatever the duration holds.
            EXPECT_EQ(e.Fase, QStringLiteral("ABC")) << c.duracao;
            EXPECT_EQ(e.Amplitude, QStringLiteral("100,0000")) << c.duracao;
        }
        EventoInterrupcao i;
        const auto r = Interrupcao(kEstampaValida, fim, {0x25, 0x06}, c.bytes);
        agregacao::DecodificarEventoInterrupcao(r.data(), i);
        EXPECT_EQ(i.Duracao, d) << c.duracao;
        EXPECT_EQ(i.ClasseDuracao, classe) << c.duracao;
        EXPECT_EQ(i.TipoEvento, QString::fromLatin1(c.interrupcao)) << c.duracao;
    }
}

TEST(DecodificaEventoAgregacao, Amplitude) {
    struct Caso {
        float amplitude;
        float referencia;
        const char* ptBR;   // "" : no amplitude
        const char* c;
    };
    const Caso casos[] = {
        {110.0f, 127.0f, "86,6142", "86.6142"},
        {127.0f, 127.0f, "100,0000", "100.0000"},
        {230.0f, 230.0f, "100,0000", "100.0000"},
        {std::numeric_limits<float>::infinity(), 127.0f, "0,0000", "0.0000"},
        {std::numeric_limits<float>::quiet_NaN(), 127.0f, "0,0000", "0.0000"},
        // Without a reference voltage there is nothing to measure against.
        {110.0f, 0.0f, "", ""},
    };
    for (const Caso& c : casos) {
        for (const bool pt : {true, false}) {
            teste::LocaleFixo locale(pt ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::c());
            const EventoTensao e = DecodificarTensao(Tensao(0x01, kEstampaValida, kDuracaoValida, c.amplitude), false,
                                                     0, c.referencia);
            EXPECT_EQ(e.Amplitude, QString::fromLatin1(pt ? c.ptBR : c.c)) << c.amplitude << "/" << c.referencia;
        }
    }
}

TEST(DecodificaEventoAgregacao, InterrupcaoSemFaseComFim) {
    // Byte 0 of an interruption is its start day: never read as phases.
    const auto r = Interrupcao({0x05, 0x11, 0x24, 0x14, 0x03, 0x59}, {0x05, 0x11, 0x24, 0x14, 0x04, 0x01},
                               {0x25, 0x06}, {0x00, 0x01, 0x02, 0x00, 0x00});
    EventoInterrupcao e;
    e.NumeroRegistro = 9;
    agregacao::DecodificarEventoInterrupcao(r.data(), e);
    EXPECT_EQ(e.NumeroRegistro, 9);
    EXPECT_EQ(e.Fase, QString());
    EXPECT_EQ(e.DataInicio, QStringLiteral("05/11/2024"));
    EXPECT_EQ(e.HoraInicio, QStringLiteral("14:03:59"));
    EXPECT_EQ(e.DataFim, QStringLiteral("05/11/24"));
    EXPECT_EQ(e.HoraFim, QStringLiteral("14:04:01,2506"));
    EXPECT_EQ(e.Duracao, QStringLiteral("62000"));

    // An end stamp refused on both sides leaves DataFim and HoraFim empty.
    const auto recusado = Interrupcao({0x05, 0x11, 0x24, 0x14, 0x03, 0x59}, {0x32, 0x11, 0x24, 0x25, 0x00, 0x00},
                                      {0x00, 0x00}, {0x00, 0x00, 0x01, 0x00, 0x00});
    agregacao::DecodificarEventoInterrupcao(recusado.data(), e);
    EXPECT_EQ(e.DataFim, QString());
    EXPECT_EQ(e.HoraFim, QString());
    EXPECT_EQ(e.DataInicio, QStringLiteral("05/11/2024"));
}

TEST(DecodificaEventoAgregacao, EntradaLimpaAntesDeDecodificar) {
    teste::LocaleFixo locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // An entry that held an earlier reading's event: a record whose stamp and duration are
    // refused must not keep that reading's date, class or code.
    EventoTensao e;
    e.NumeroRegistro = 4;
    e.DataInicio = QStringLiteral("01/01/2020");
    e.HoraInicio = QStringLiteral("10:00:00");
    e.Duracao = QStringLiteral("5000");
    e.ClasseDuracao = QStringLiteral("temporario");
    e.TipoEvento = QStringLiteral("ATT");
    const auto r = Tensao(0x02, {0x32, 0x11, 0x24, 0x25, 0x00, 0x00}, {0x00, 0x60, 0x00, 0x00, 0x00}, 127.0f);
    agregacao::DecodificarEventoTensao(r.data(), true, 48, 127.0f, e);
    EXPECT_EQ(e.NumeroRegistro, 4);
    EXPECT_EQ(e.DataInicio, QString());
    EXPECT_EQ(e.HoraInicio, QString());
    EXPECT_EQ(e.Duracao, QString());
    EXPECT_EQ(e.ClasseDuracao, QString());
    EXPECT_EQ(e.TipoEvento, QString());
    EXPECT_EQ(e.Fase, QStringLiteral("BC"));
    EXPECT_EQ(e.Amplitude, QStringLiteral("100,0000"));

    EventoInterrupcao i;
    i.DataInicio = QStringLiteral("01/01/2020");
    i.DataFim = QStringLiteral("01/01/20");
    i.ClasseDuracao = QStringLiteral("longaDuracao");
    const auto ri = Interrupcao({0x32, 0x11, 0x24, 0x25, 0x00, 0x00}, {0x32, 0x11, 0x24, 0x25, 0x00, 0x00},
                                {0x00, 0x00}, {0x00, 0x60, 0x00, 0x00, 0x00});
    agregacao::DecodificarEventoInterrupcao(ri.data(), i);
    EXPECT_EQ(i.DataInicio, QString());
    EXPECT_EQ(i.DataFim, QString());
    EXPECT_EQ(i.ClasseDuracao, QString());
}

TEST(DecodificaEventoAgregacao, EscalaDaTensaoReferencia) {
    const std::pair<float, float> casos[] = {
        {230.0f, 230.0f},   {127.0f, 127.0f},         {13800.0f, 13.8f},      {2400000.0f, 2.4f},
        {0.0f, 0.0f},       {-100.0f, -0.1f},         {5.0e9f, 5.0e6f},       {999.0f, 999.0f},
        {1000.0f, 1.0f},    {999999.0f, 999.999f},    {1.0e6f, 1.0f},
    };
    for (const auto& [nominal, escalada] : casos)
        EXPECT_FLOAT_EQ(EscalarTensaoReferencia(nominal), escalada) << nominal;
}

class RegistroEventoAgregacao : public teste::TesteAmbiente {};

TEST_F(RegistroEventoAgregacao, EntradaDoContadorDaLista) {
    // Each kind fills the entry its own count points at (the counts run interruptions,
    // swells, sags), with the reading's connection type and reference.
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.ContadoresEventos[0] = 1;   // interruptions
    e.ContadoresEventos[1] = 2;   // swells
    e.ContadoresEventos[2] = 3;   // sags
    TipoLigacaoEventos = 48;
    TensaoReferencia = 220.0f;
    const auto sag = Tensao(0x05, kEstampaValida, kDuracaoValida, 110.0f);
    agregacao::DecodificarRegistroEvento(0, sag.data());
    EXPECT_EQ(EventosAfundamento[3].Fase, QStringLiteral("AB,CA"));
    EXPECT_EQ(EventosAfundamento[3].Amplitude, QStringLiteral("50,0000"));
    EXPECT_EQ(EventosAfundamento[3].TipoEvento, QStringLiteral("AMT"));
    const auto swell = Tensao(0x01, kEstampaValida, kDuracaoValida, 242.0f);
    agregacao::DecodificarRegistroEvento(1, swell.data());
    EXPECT_EQ(EventosElevacao[2].Amplitude, QStringLiteral("110,0000"));
    EXPECT_EQ(EventosElevacao[2].TipoEvento, QStringLiteral("EMT"));
    const auto queda = Interrupcao(kEstampaValida, kEstampaValida, {0, 0}, kDuracaoValida);
    agregacao::DecodificarRegistroEvento(2, queda.data());
    EXPECT_EQ(EventosInterrupcao[1].TipoEvento, QStringLiteral("IMT"));
    // Nothing else was touched.
    for (int k : {0, 1, 2, 4}) EXPECT_TRUE(EventosAfundamento[k].Fase.isEmpty()) << k;
    EXPECT_TRUE(EventosElevacao[3].Amplitude.isEmpty());
    EXPECT_TRUE(EventosInterrupcao[0].TipoEvento.isEmpty());
    EXPECT_EQ(e.ContadoresEventos[2], 3);

    // A count at the end of the list writes nowhere.
    e.ContadoresEventos[2] = kEventosAgregacao;
    agregacao::DecodificarRegistroEvento(0, sag.data());
    EXPECT_TRUE(EventosAfundamento[kEventosAgregacao - 1].Fase.isEmpty());
}

} // namespace
