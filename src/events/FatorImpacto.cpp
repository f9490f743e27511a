/*
 * Turns stored voltage events into regions, counters and a weighted factor, through globals that
 * the functions here share. GuardarRegistroFI decodes records into one table per kind and takes
 * magnitudes against TensaoNominalFI, so that voltage has to be set before sags and swells are
 * stored. ClassificarEventosPeriodo then needs the period bounds; it zeroes ContagemRegiao and
 * raises it again row by row, and FatorDeImpacto weighs the counters handed to it.
 * LocalizarExtremosFI ignores the period and relies on the tables and their Sem flags agreeing.
 */
#include "events/FatorImpacto.h"

#include "core/Geral.h"
#include "events/ArquivoEventos.h"
#include "platform/Estado.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

int32_t ContagemRegiao[kRegioesFI] = {};
std::vector<LinhaVariacaoFI> AfundamentosFI;
std::vector<LinhaVariacaoFI> ElevacoesFI;
std::vector<LinhaInterrupcaoFI> InterrupcoesFI;
std::vector<LinhaInterrupcaoFI> InterrupcoesFaseCFI;
float TensaoNominalFI = 0.0f;
int64_t InicioPeriodoFI = 0;
int64_t FimPeriodoFI = 0;
// The flags start at 1 because an empty table counts as not read.
uint8_t SemAfundamentos = 1;
uint8_t SemElevacoes = 1;
uint8_t SemInterrupcoes = 1;
uint8_t SemInterrupcoesFaseC = 1;
QString DataPrimeiroEvento;
QString HoraPrimeiroEvento;
QString DataUltimoEvento;
QString HoraUltimoEvento;

namespace {

// Puts the globals above back to their initial values; a global added there needs a line here too,
// or its old value survives the reset.
plataforma::RegistroReset reset([] {
    std::memset(ContagemRegiao, 0, sizeof ContagemRegiao);
    AfundamentosFI.clear();
    ElevacoesFI.clear();
    InterrupcoesFI.clear();
    InterrupcoesFaseCFI.clear();
    InicioPeriodoFI = FimPeriodoFI = 0;
    TensaoNominalFI = 0.0f;
    SemAfundamentos = SemElevacoes = SemInterrupcoes = SemInterrupcoesFaseC = 1;
    DataPrimeiroEvento.clear();
    HoraPrimeiroEvento.clear();
    DataUltimoEvento.clear();
    HoraUltimoEvento.clear();
});

// 10-µs units.
constexpr int32_t kMeioCiclo = 1668;         // 16.68 ms
constexpr int32_t kCemMs = 10000;
constexpr int32_t kSeiscentosMs = 60000;
constexpr int32_t kTresMinutos = 18000000;

// One rectangle of the magnitude and duration plane. A region that is not a rectangle takes
// several rows with the same letter, as A does.
struct Regiao {
    char letra;
    int32_t amplitudeMin, amplitudeMax;   // [min, max), max 0: no upper bound
    int32_t duracaoMin, duracaoMax;       // [min, max), or [min, max] when fechada
    bool fechada;
};
// Tested in this order; the first that holds gives the region.
constexpr Regiao kRegioes[] = {
    {'A', 80, 85, kMeioCiclo, kSeiscentosMs, false},  {'A', 85, 90, kMeioCiclo, kTresMinutos, true},
    {'B', 60, 80, kMeioCiclo, kCemMs, false},         {'C', 40, 60, kMeioCiclo, kCemMs, false},
    {'D', 40, 80, kCemMs, kSeiscentosMs, false},      {'E', 0, 40, kMeioCiclo, kSeiscentosMs, false},
    {'F', 0, 70, kSeiscentosMs, kTresMinutos, true},  {'G', 70, 85, kSeiscentosMs, kTresMinutos, true},
    {'H', 110, 0, kMeioCiclo, kSeiscentosMs, false},  {'I', 110, 0, kSeiscentosMs, kTresMinutos, true},
};

} // namespace

// Example: 82 % for 60000 units (600 ms) misses the first A row, whose upper end is open, and the
// second, which starts at 85 %, and lands in G. At 90 to 109 % no row matches.
QString ClassificarRegiao(int32_t amplitude, int32_t duracao) {
    for (const Regiao& r : kRegioes) {
        const bool a = amplitude >= r.amplitudeMin && (r.amplitudeMax == 0 || amplitude < r.amplitudeMax);
        const bool d = duracao >= r.duracaoMin && (r.fechada ? duracao <= r.duracaoMax : duracao < r.duracaoMax);
        if (a && d) {
            // The letter doubles as the counter index, so letters must run from A without passing
            // kRegioesFI; a J would write beyond the array.
            ++ContagemRegiao[r.letra - 'A'];
            return QString(QLatin1Char(r.letra));
        }
    }
    return {};
}

QString ClassificarRegiaoAmplitude(float amplitude, int32_t duracao) {
    if (!std::isfinite(amplitude))
        return {};
    constexpr float maximo = 2147483520.0f;   // the largest float below 2^31
    // Converting a float outside the int32_t range is undefined behaviour, hence the clamp before
    // the cast. Truncation means 109.9 % becomes 109 and stays out of H, while 110.0 % enters it.
    const float limitada = std::fmax(-maximo, std::fmin(maximo, amplitude));
    return ClassificarRegiao(static_cast<int32_t>(limitada), duracao);
}

double FatorDeImpacto(const int32_t (&contagem)[kRegioesFI], float tensaoNominal) {
    // Indexed like the counters, A first. Region A weighs nothing, which is why the loop starts at
    // 1.
    static constexpr double pesos[kRegioesFI] = {0.0, 0.04, 0.07, 0.15, 0.25, 0.36, 0.07, 0.02, 0.04};
    double soma = 0.0;
    for (int r = 1; r < kRegioesFI; ++r) soma += pesos[r] * static_cast<uint32_t>(contagem[r]);
    // Example: two events in D and one in F give 2 x 0.15 + 0.36 = 0.66; at 13800 V that is 0.66 /
    // 2.13, about 0.310. Exactly 69000 V already takes the 1.42 base.
    return soma / (tensaoNominal >= 69000.0f ? 1.42 : 2.13);
}

QString TextoFatorDeImpacto(double fator) { return QLocale().toString(fator, 'f', 3); }

namespace {

// Accepts ASCII digits alone, so signs, blanks and the hexadecimal letters of a malformed BCD byte
// are refused.
bool Decimal(QStringView t) {
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The milliseconds of "HH:MM:SS,CCCC" (fraction digits 1 to 3).
int32_t Milissegundos(const QString& hora) { return TextoParaInt(QStringView(hora).mid(9, 3)); }

template <class Linha>
void Marcar(Linha& l, int64_t tempo) {
    // The period is tested before classifying because classifying raises a counter; a row that
    // fails here leaves the counters alone and loses any region from an earlier run.
    const bool dentro = tempo >= 0 && l.DuracaoValida && tempo >= InicioPeriodoFI && tempo <= FimPeriodoFI;
    l.Regiao = dentro ? ClassificarRegiaoAmplitude(l.Amplitude, l.Duracao) : QString();
}

} // namespace

int64_t TempoEventoFI(const QString& data, const QString& hora) {
    const QStringView d(data), h(hora);
    // Ordered year, month, day, hour, minute, second: "05/03/24" yields 24, 03, 05. Separators are
    // not checked and the fraction is left out, so the result has whole seconds.
    const QStringView partes[] = {d.mid(6, 2), d.mid(3, 2), d.mid(0, 2), h.mid(0, 2), h.mid(3, 2), h.mid(6, 2)};
    for (QStringView p : partes)
        if (p.size() != 2 || !Decimal(p))
            return -1;
    return DataParaTempo(partes[0], partes[1], partes[2], partes[3], partes[4], partes[5]);
}

bool MesmaInterrupcaoFI(const LinhaInterrupcaoFI& a, const LinhaInterrupcaoFI& c) {
    const auto Proximas = [](const QString& horaA, const QString& horaC) {
        // The limit is inclusive: fractions of 100 and 250 ms match, 100 and 251 ms do not.
        return std::abs(Milissegundos(horaA) - Milissegundos(horaC)) <= 150;
    };
    const int64_t inicioA = TempoEventoFI(a.DataInicial, a.HoraInicial);
    const int64_t inicioC = TempoEventoFI(c.DataInicial, c.HoraInicial);
    // The test for >= 0 keeps two unreadable times, both -1, from passing as equal. Once the start
    // seconds agree, the start milliseconds decide alone and the end times are not consulted.
    if (inicioA >= 0 && inicioA == inicioC)
        return Proximas(a.HoraInicial, c.HoraInicial);
    const int64_t fimA = TempoEventoFI(a.DataFinal, a.HoraFinal);
    const int64_t fimC = TempoEventoFI(c.DataFinal, c.HoraFinal);
    return fimA >= 0 && fimA == fimC && Proximas(a.HoraFinal, c.HoraFinal);
}

void ClassificarEventosPeriodo(int tipoLigacao) {
    // Zeroing first lets the function run again after a change of period without adding to the old
    // counts.
    std::memset(ContagemRegiao, 0, sizeof ContagemRegiao);
    for (LinhaVariacaoFI& l : AfundamentosFI)
        if (l.Numero > 0)
            Marcar(l, TempoEventoFI(l.Data, l.Hora));
    for (LinhaVariacaoFI& l : ElevacoesFI)
        if (l.Numero > 0)
            Marcar(l, TempoEventoFI(l.Data, l.Hora));
    // Interruption rows keep amplitude 0, so by duration they fall in E below 600 ms, in F from
    // there to three minutes, and otherwise in no region.
    for (LinhaInterrupcaoFI& l : InterrupcoesFI)
        if (l.Numero > 0)
            Marcar(l, TempoEventoFI(l.DataInicial, l.HoraInicial));
    if (tipoLigacao != 1)
        return;
    for (LinhaInterrupcaoFI& c : InterrupcoesFaseCFI) {
        if (c.Numero <= 0)
            continue;
        bool contada = false;
        // Each phase-C row is compared with the phase-A rows until one matches, whatever region
        // that row was given.
        for (const LinhaInterrupcaoFI& a : InterrupcoesFI)
            if (a.Numero > 0 && MesmaInterrupcaoFI(a, c)) {
                contada = true;
                break;
            }
        if (contada)
            c.Regiao.clear();
        else
            Marcar(c, TempoEventoFI(c.DataInicial, c.HoraInicial));
    }
}

// ---- Reading ------------------------------------------------------------------------------

TipoEventoFI TipoEventoFIPorTipo(int tipo, int tipoLigacao) {
    switch (tipo) {
    case 0: return {101, 19, 9, "Lendo eventos de Afundamento"};
    case 1: return {102, 20, 9, "Lendo eventos de Elevação"};
    case 3: return {106, 24, 11, "Lendo eventos de interrupção Fase C"};
    default: break;
    }
    // Kind 2, like any number not listed above, ends here; the connection type picks between the
    // phase-A source and the general one.
    if (tipoLigacao == 1 || tipoLigacao == 2)
        return {104, 22, 11, "Lendo eventos de interrupção Fase A"};
    return {103, 21, 11, "Lendo eventos de interrupção"};
}

int QuantidadeTiposFI(int tipoLigacao) { return tipoLigacao == 1 ? 4 : 3; }

// Returns a reference so that the caller can set the flag as well as read it.
uint8_t& SemEventosFI(int tipo) {
    switch (tipo) {
    case 0: return SemAfundamentos;
    case 1: return SemElevacoes;
    case 2: return SemInterrupcoes;
    default: return SemInterrupcoesFaseC;
    }
}

// Leaves the Sem flags, the counters and the first and last event texts as they were.
void LimparEventosFI() {
    AfundamentosFI.clear();
    ElevacoesFI.clear();
    InterrupcoesFI.clear();
    InterrupcoesFaseCFI.clear();
}

namespace {

// The duration in 10-µs units, held in the row's 32 bits: hours of BCD reach far beyond
// them, and anything past three minutes lies in no region anyway.
int32_t DuracaoFI(const QString& texto, bool& valida) {
    const int64_t d = ConverterHoraEvento(texto, &valida);
    // Saturates instead of wrapping: six hours are 2160000000 units, above the limit of
    // 2147483647, and would otherwise turn negative.
    return static_cast<int32_t>(std::min<int64_t>(d, std::numeric_limits<int32_t>::max()));
}

} // namespace

// The caller must supply 18 readable bytes for a sag or swell, whose float ends the record, and
// the longer interruption layout for kinds 2 and 3. Numbers must start at 1, since rows numbered 0
// are skipped or end a search.
void GuardarRegistroFI(int tipo, int numero, const uint8_t* r) {
    if (tipo == 2 || tipo == 3) {
        LinhaInterrupcaoFI l;
        l.Numero = numero;
        l.DataInicial = TextoDataEvento(r);
        l.HoraInicial = TextoHoraEvento(r + 3);
        l.DataFinal = TextoDataEvento(r + 8);
        l.HoraFinal = TextoHoraEvento(r + 11);
        l.DuracaoTexto = TextoHoraEvento(r + 16);
        l.Duracao = DuracaoFI(l.DuracaoTexto, l.DuracaoValida);
        (tipo == 3 ? InterrupcoesFaseCFI : InterrupcoesFI).push_back(std::move(l));
        return;
    }
    // The magnitude is fixed when the row is stored: 9000 V against a nominal 12000 V gives 75 %,
    // and a later change of TensaoNominalFI does not recalculate it.
    LinhaVariacaoFI l;
    l.Numero = numero;
    l.Data = TextoDataEvento(r + 1);
    l.Hora = TextoHoraEvento(r + 4);
    l.DuracaoTexto = TextoHoraEvento(r + 9);
    l.Duracao = DuracaoFI(l.DuracaoTexto, l.DuracaoValida);
    // A nominal voltage never read gives no magnitude, and so no region.
    l.Amplitude = TensaoNominalFI == 0.0f
                      ? std::numeric_limits<float>::quiet_NaN()
                      : static_cast<float>(double(LerFloat(r + 14)) / double(TensaoNominalFI) * 100.0);
    (tipo == 1 ? ElevacoesFI : AfundamentosFI).push_back(std::move(l));
}

namespace {

struct ExtremoFI {
    int64_t tempo = -1;   // -1: none
    QString data, hora;
};

// The member pointers name the date and time fields, letting one template serve both row types.
template <class Linha>
void ExtremosTabela(const std::vector<Linha>& tabela, uint8_t sem, QString Linha::*data, QString Linha::*hora,
                    ExtremoFI& primeiro, ExtremoFI& ultimo) {
    if (sem)
        return;
    for (const Linha& l : tabela) {
        if (l.Numero == 0)
            break;
        const int64_t t = TempoEventoFI(l.*data, l.*hora);
        if (t < 0)
            continue;
        // Strict comparisons keep the earlier row on a tie. The first readable row fills both
        // extremes, as each is still -1.
        if (primeiro.tempo < 0 || t < primeiro.tempo)
            primeiro = {t, l.*data, l.*hora};
        if (ultimo.tempo < 0 || t > ultimo.tempo)
            ultimo = {t, l.*data, l.*hora};
    }
}

// `a`, unless `b` is strictly earlier (`antes`) or strictly later.
const ExtremoFI& Escolher(const ExtremoFI& a, const ExtremoFI& b, bool antes) {
    // With neither present this returns an extreme with empty texts.
    if (a.tempo < 0)
        return b;
    if (b.tempo >= 0 && (antes ? b.tempo < a.tempo : b.tempo > a.tempo))
        return b;
    return a;
}

} // namespace

void LocalizarExtremosFI() {
    ExtremoFI primeiro[4], ultimo[4];
    ExtremosTabela(AfundamentosFI, SemAfundamentos, &LinhaVariacaoFI::Data, &LinhaVariacaoFI::Hora, primeiro[0],
                   ultimo[0]);
    ExtremosTabela(ElevacoesFI, SemElevacoes, &LinhaVariacaoFI::Data, &LinhaVariacaoFI::Hora, primeiro[1], ultimo[1]);
    // Interruptions enter by their start, so the last event is the one that began last, not the
    // one that ended last.
    ExtremosTabela(InterrupcoesFI, SemInterrupcoes, &LinhaInterrupcaoFI::DataInicial, &LinhaInterrupcaoFI::HoraInicial,
                   primeiro[2], ultimo[2]);
    ExtremosTabela(InterrupcoesFaseCFI, SemInterrupcoesFaseC, &LinhaInterrupcaoFI::DataInicial,
                   &LinhaInterrupcaoFI::HoraInicial, primeiro[3], ultimo[3]);
    const auto Extremo = [](const ExtremoFI (&e)[4], bool antes) {
        const ExtremoFI& variacao = Escolher(e[0], e[1], antes);
        const ExtremoFI& interrupcao = Escolher(e[2], e[3], antes);
        // The interruption goes first because Escolher keeps its first argument on equal seconds.
        return Escolher(interrupcao, variacao, antes);
    };
    const ExtremoFI p = Extremo(primeiro, true);
    const ExtremoFI u = Extremo(ultimo, false);
    // Assigned even when nothing was found, so texts from an earlier reading are replaced by empty
    // ones.
    DataPrimeiroEvento = p.data;
    HoraPrimeiroEvento = p.hora;
    DataUltimoEvento = u.data;
    HoraUltimoEvento = u.hora;
}
