#include "aggregation/DecodificaEventoAgregacao.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/EventosAgregacao.h"
#include "core/Geral.h"
#include "events/ArquivoEventos.h"

#include <QStringList>
#include <cmath>

namespace agregacao {

namespace {

// Phase letters of a sag or swell: "AC" on a star connection, "AB,CA" on a delta one.
QString Fases(uint8_t fase, int tipoLigacao) {
    static const char* const estrela[] = {"A", "B", "C"};
    static const char* const delta[] = {"AB", "BC", "CA"};
    const FasesEvento f = FasesDoEvento(fase, tipoLigacao);
    QStringList partes;
    for (int i = 0; i < 3; ++i)
        if (f.fase[i])
            partes << QLatin1String(f.delta ? delta[i] : estrela[i]);
    return partes.join(f.delta ? QStringLiteral(",") : QString());
}

// A start stamp (day, month, year, hour, minute, second) as "DD/MM/20YY" and "HH:MM:SS",
// written only when it passes its checks.
void EstampaInicio(const uint8_t* p, QString& data, QString& hora) {
    if (ConferirEstampaEvento(p) != FaixaEvento::Dentro)
        return;
    data = HexEvento(p[0]) + u'/' + HexEvento(p[1]) + QStringLiteral("/20") + HexEvento(p[2]);
    hora = HexEvento(p[3]) + u':' + HexEvento(p[4]) + u':' + HexEvento(p[5]);
}

// Milliseconds of a duration's fraction bytes (three digits of milliseconds and one of tenths),
// rounded half up. A digit above 9 is no number: the fraction then counts as 0.
int64_t FracaoMs(const uint8_t* p) {
    const int digitos[4] = {p[0] >> 4, p[0] & 0x0F, p[1] >> 4, p[1] & 0x0F};
    int decimos = 0;
    for (int d : digitos) {
        if (d > 9)
            return 0;
        decimos = decimos * 10 + d;
    }
    return static_cast<int64_t>(std::floor(static_cast<float>(decimos) / 10.0f + 0.5f));
}

struct Codigos {
    const char* momentaneo;
    const char* temporario;
};

// A duration (hours, minutes, seconds, two fraction bytes) into its text, class and code;
// nothing written when hours, minutes or seconds fail their checks.
void Duracao(const uint8_t* p, const Codigos& codigos, QString& duracao, QString& classe, QString& tipo) {
    if (ConferirDuracaoEvento(p) != FaixaEvento::Dentro)
        return;
    const int64_t segundos = BcdEvento(p[0]) * 3600 + BcdEvento(p[1]) * 60 + BcdEvento(p[2]);
    duracao = QString::number(segundos * 1000 + FracaoMs(p + 3));
    if (segundos <= 3) {
        classe = QStringLiteral("momentaneo");
        tipo = QLatin1String(codigos.momentaneo);
    } else if (segundos <= 180) {
        classe = QStringLiteral("temporario");
        tipo = QLatin1String(codigos.temporario);
    } else {
        classe = QStringLiteral("longaDuracao");
    }
}

} // namespace

void DecodificarEventoTensao(const uint8_t* r, bool afundamento, int tipoLigacao, float tensaoReferencia,
                             EventoTensao& e) {
    const int32_t numero = e.NumeroRegistro;
    e = EventoTensao{};
    e.NumeroRegistro = numero;
    e.Fase = Fases(r[0], tipoLigacao);
    EstampaInicio(r + 1, e.DataInicio, e.HoraInicio);
    Duracao(r + 9, afundamento ? Codigos{"AMT", "ATT"} : Codigos{"EMT", "ETT"}, e.Duracao, e.ClasseDuracao,
            e.TipoEvento);
    // Without a reference voltage there is no percentage to give.
    if (tensaoReferencia != 0.0f) {
        const float percentual = 100.0f * (LerFloat(r + 14) / tensaoReferencia);
        e.Amplitude = TextoDecimal(percentual, 4);
    }
}

void DecodificarEventoInterrupcao(const uint8_t* r, EventoInterrupcao& e) {
    const int32_t numero = e.NumeroRegistro;
    e = EventoInterrupcao{};
    e.NumeroRegistro = numero;
    EstampaInicio(r, e.DataInicio, e.HoraInicio);
    if (ConferirEstampaEvento(r + 8) == FaixaEvento::Dentro) {
        e.DataFim = TextoDataEvento(r + 8);
        e.HoraFim = TextoHoraEvento(r + 11);
    }
    Duracao(r + 16, Codigos{"IMT", "ITT"}, e.Duracao, e.ClasseDuracao, e.TipoEvento);
}

void DecodificarRegistroEvento(int tipo, const uint8_t* registro) {
    if (tipo < 0 || tipo >= kTiposEventosAgregacao)
        return;
    const int indice = EstadoMemoriaAgregacao.ContadoresEventos[IndiceContadorEventos(tipo)];
    if (indice < 0 || indice >= kEventosAgregacao)
        return;
    switch (tipo) {
    case 0:
        DecodificarEventoTensao(registro, true, TipoLigacaoEventos, TensaoReferencia, EventosAfundamento[indice]);
        break;
    case 1:
        DecodificarEventoTensao(registro, false, TipoLigacaoEventos, TensaoReferencia, EventosElevacao[indice]);
        break;
    default:
        DecodificarEventoInterrupcao(registro, EventosInterrupcao[indice]);
        break;
    }
}

} // namespace agregacao
