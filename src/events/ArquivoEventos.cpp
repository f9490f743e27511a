/*
 * Makes an event file on the device, reads its records and turns them into grid texts.
 * DefinirRegistrosStatusEventos has to run first, because the status addresses are zero until then
 * and the polls and counts use them. ComandarEventos then writes the coil of a kind and waits for
 * the busy register to clear, LerTotalEventos gives the number of records, and LerRegistrosEventos
 * hands their bytes to a callback. DecodificarRegistroEvento needs no request: it works on those
 * bytes and on the model and connection type it is given.
 */
#include "events/ArquivoEventos.h"

#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "core/DispositivoAtual.h"
#include "platform/Estado.h"
#include "platform/Tempo.h"
#include "prodist/FormatarTensao.h"

int32_t TipoLigacaoEventos = 0;
int32_t RegistrosStatusEventos[6] = {};
// The six names are references into the array, so filling the array sets them all. They must stay
// in the order of the device's registers.
int32_t& RegistroOcupadoEventos = RegistrosStatusEventos[0];
int32_t& RegistroArquivoEventos = RegistrosStatusEventos[1];
int32_t& RegistroDataEventos = RegistrosStatusEventos[2];
int32_t& RegistroDataEventos2 = RegistrosStatusEventos[3];
int32_t& RegistroDataEventos3 = RegistrosStatusEventos[4];
int32_t& RegistroTotalEventos = RegistrosStatusEventos[5];
int32_t ArquivoEventos = 0;
int32_t TamanhoRegistroEventos = 0;
uint8_t EventoAfundamento = 0;
uint8_t EventoElevacao = 0;
int32_t IndiceRegistroEventos = 0;

namespace {
// The named registers need no line of their own here, as they alias the array cleared in the loop.
plataforma::RegistroReset reset([] {
    TipoLigacaoEventos = 0;
    for (int32_t& r : RegistrosStatusEventos) r = 0;
    ArquivoEventos = TamanhoRegistroEventos = IndiceRegistroEventos = 0;
    EventoAfundamento = EventoElevacao = 0;
});
} // namespace

// The record length follows from the layout DecodificarRegistroEvento reads. A sag or swell has 1
// phase byte, 8 of stamp, 5 of duration and 4 of magnitude: 18 bytes, 9 registers. An interruption
// has two stamps and a duration, 21 bytes, which need 11 registers. File numbers 21 to 24 are also
// tested there to recognise an interruption.
const TipoEvento kTabelaEventos[kTiposEventos] = {
    {"Afundamento F1", 114, 38, 9, 1, 0, "Afun. fase 1", true,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Afundamento F1' do dispositivo",
     "Não foram gerados Eventos do tipo Afundamento da fase 1!"},
    {"Afundamento F2", 115, 39, 9, 1, 0, "Afun. fase 2", true,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Afundamento F2' do dispositivo",
     "Não foram gerados Eventos do tipo Afundamento da fase 2!"},
    {"Afundamento F3", 116, 40, 9, 1, 0, "Afun. fase 3", true,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Afundamento F3' do dispositivo",
     "Não foram gerados Eventos do tipo Afundamento da fase 3!"},
    {"Afundamento", 101, 19, 9, 1, 0, "Afundamento", false,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Afundamento' do dispositivo",
     "Não foram gerados Eventos do tipo 'Afundamento'!"},
    {"Elevação F1", 124, 54, 9, 0, 1, "Elev. fase 1", true,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Elevação F1' do dispositivo",
     "Não foram gerados Eventos do tipo Elevação da fase 1!"},
    {"Elevação F2", 125, 55, 9, 0, 1, "Elev. fase 2", true,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Elevação F2' do dispositivo",
     "Não foram gerados Eventos do tipo Elevação da fase 2!"},
    {"Elevação F3", 126, 56, 9, 0, 1, "Elev. fase 3", true,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Elevação F3' do dispositivo",
     "Não foram gerados Eventos do tipo Elevação da fase 3!"},
    {"Elevação", 102, 20, 9, 0, 1, "Elevação", false,
     "Deseja gerar arquivo de leitura dos eventos do tipo 'Elevação' do dispositivo",
     "Não foram gerados Eventos do tipo 'Elevação'!"},
    {"Interrupção Fase 1", 104, 22, 11, 0, 0, "Int. fase 1", false,
     "Deseja gerar arquivo de leitura dos eventos do tipo Interrupção da Fase 1 do dispositivo",
     "Não foram gerados Eventos do tipo Interrupção da fase 1!"},
    {"Interrupção Fase 2", 105, 23, 11, 0, 0, "Int. fase 2", false,
     "Deseja gerar arquivo de leitura dos eventos do tipo Interrupção da Fase 2 do dispositivo",
     "Não foram gerados Eventos do tipo Interrupção da fase 2!"},
    {"Interrupção Fase 3", 106, 24, 11, 0, 0, "Int. fase 3", false,
     "Deseja gerar arquivo de leitura dos eventos do tipo Interrupção da Fase 3 do dispositivo",
     "Não foram gerados Eventos do tipo Interrupção da fase 3!"},
    {"Interrupção", 103, 21, 11, 0, 0, "Interrupção", false,
     "Deseja gerar arquivo de leitura dos eventos do tipo Interrupção do dispositivo",
     "Não foram gerados Eventos INTERRUPÇÃO!"},
};

void DefinirRegistrosStatusEventos(int modelo, int versao) {
    // The six addresses are consecutive, so the record count is read at 33910 or at 33916.
    const int primeiro = (modelo == 161 && (versao == 50 || versao == 51)) ? 33905 : 33911;
    for (int i = 0; i < 6; ++i) RegistrosStatusEventos[i] = primeiro + i;
}

int32_t LerTipoLigacao() {
    const bool desloca = (ModeloAtual == 160 || ModeloAtual == 161) && VersaoAtual == 20;
    uint8_t b[2] = {};
    const int32_t r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), desloca ? 41006 : 40006, 1, b, 2);
    // The type is in the high byte of the register, which comes first in the reply. After a failed
    // read the previous type stays, so the caller has to look at the result.
    if (r > 0) TipoLigacaoEventos = b[0];
    return r;
}

namespace {
// Low byte of one status register, or the failed result.
int32_t LerStatus(uint8_t unidade, int registro) {
    uint8_t b[2] = {};
    const int32_t r = LerInputRegisters(unidade, registro, 1, b, 2);
    // A positive count other than 1 becomes kSemResposta. Returned as it is, it would pass for a
    // status value, because callers recognise a failure by its sign.
    if (r != 1) return r > 0 ? kSemResposta : r;
    return b[1];
}
} // namespace

ResultadoEventos ComandarEventos(uint8_t unidade, int coil, const std::function<void()>& aoSondar,
                                 SondagemEventos modo) {
    if (EscreverCoil(unidade, coil, 1) != 1) return ResultadoEventos::CoilRecusado;
    // With the default polling a device that stays busy is given up after 3000 ms plus 20 pauses
    // of 400 ms, 11 seconds besides the time of the requests.
    plataforma::Esperar(3000);
    for (int sondagem = 0;; ++sondagem) {
        const int32_t ocupado = LerStatus(unidade, RegistroOcupadoEventos);
        if (ocupado < 0) return ResultadoEventos::ErroComunicacao;
        if (aoSondar) aoSondar();
        // Whether the device is still in time depends on the number of this read, not on the limit
        // of reads. With modo.leituras at 30, a device found idle when sondagem is 25 ends the
        // loop, but with ErroComunicacao.
        const ResultadoEventos pronto =
            sondagem < kMaximoSondagensEventos ? ResultadoEventos::Feito : ResultadoEventos::ErroComunicacao;
        if (ocupado == 0 && !modo.pausaAposPronto) return pronto;
        plataforma::Esperar(modo.pausa);
        if (ocupado == 0) return pronto;
        // A device that never clears its flag would hold the window for ever.
        if (sondagem + 1 >= modo.leituras) return ResultadoEventos::ErroComunicacao;
    }
}

int32_t LerArquivoPronto(uint8_t unidade) { return LerStatus(unidade, RegistroArquivoEventos); }

// Each nibble is one decimal digit: 0x59 gives 59, while 0x5A gives -1.
int BcdEvento(uint8_t b) {
    if ((b >> 4) > 9 || (b & 0x0F) > 9) return -1;
    return (b >> 4) * 10 + (b & 0x0F);
}

DataEventos DecodificarDataEventos(const uint8_t* p) {
    DataEventos d;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = BcdEvento(p[i]);
        // A bad digit returns the empty date. A field out of range, tested further down, returns
        // the decoded numbers with valida false.
        if (v[i] < 0) return d;
    }
    // Day and month 0 would fail the range test below, so an all-zero date becomes 1 January
    // before it. The time bytes are kept as they came.
    if (v[0] == 0 && v[1] == 0 && v[2] == 0) v[0] = v[1] = 1;
    d = {true, v[0], v[1], 2000 + v[2], v[3], v[4], v[5]};
    d.valida = v[1] >= 1 && v[1] <= 12 && v[0] >= 1 && v[0] <= 31 && v[3] <= 23 && v[4] <= 59 && v[5] <= 59;
    return d;
}

int32_t LerTotalEventos(uint8_t unidade, int tentativas) {
    uint8_t b[2] = {};
    // This is the result when `tentativas` is zero or less and nothing is asked.
    int32_t r = -1;
    for (int tentativa = 0; tentativa < tentativas; ++tentativa) {
        r = LerInputRegisters(unidade, RegistroTotalEventos, 1, b, 2);
        // The high byte comes first: 0x01 0x2C is 300 records.
        if (r > 0) return b[0] * 256 + b[1];
    }
    return r;
}

int32_t LerRegistrosEventos(uint8_t unidade, int arquivo, int tamanho, int total,
                            const std::function<void(int, const uint8_t*)>& aoLer,
                            const std::function<bool()>& parar) {
    // The buffer holds 32 registers, and the longest record in kTabelaEventos has 11. Each record
    // overwrites the one before, so `aoLer` must copy what it wants to keep.
    uint8_t buffer[64] = {};
    // The loop counts in the global itself, which lets other code follow the progress. Neither
    // callback may change it, or records would be skipped or read twice.
    for (IndiceRegistroEventos = 0; IndiceRegistroEventos < total; ++IndiceRegistroEventos) {
        // A stop also ends in 1, like a complete read. The caller tells them apart by
        // IndiceRegistroEventos being below `total`.
        if (parar && parar()) break;
        int32_t r = -1;
        for (int tentativa = 0; tentativa < 3 && r <= 0; ++tentativa)
            r = LerFileRecord(unidade, arquivo, IndiceRegistroEventos, tamanho, buffer, sizeof buffer);
        if (r <= 0) return r;
        aoLer(IndiceRegistroEventos, buffer);
    }
    return 1;
}

FasesEvento FasesDoEvento(uint8_t fase, int tipoLigacao) {
    FasesEvento f;
    if (fase < 1 || fase > 7) return f;
    // Byte 7 names all three phases on type 0, A and C on type 1 and only A on type 2. Byte 2 on
    // type 1 leaves no phase at all, which gives an empty text.
    bool* bits = f.fase;
    bits[0] = (fase & 1) != 0;
    bits[1] = (fase & 2) != 0;
    bits[2] = (fase & 4) != 0;
    switch (tipoLigacao) {
    case 0: break;
    case 48: case 49: f.delta = true; break;
    case 1: bits[1] = false; break;                      // no phase B on two-phase
    case 2: bits[1] = bits[2] = false; break;            // phase A only
    // The bits in f are already set at this point, so a fresh value is returned in its place.
    default: return {};
    }
    return f;
}

// The same bits get other names on a delta connection: byte 5 is "VA,VC" on type 0 and "VAB,VCA"
// on type 48.
QString FaseEvento(uint8_t fase, int tipoLigacao) {
    static const char* const estrela[] = {"VA", "VB", "VC"};
    static const char* const delta[] = {"VAB", "VBC", "VCA"};
    const FasesEvento f = FasesDoEvento(fase, tipoLigacao);
    const char* const* nomes = f.delta ? delta : estrela;
    QStringList partes;
    for (int i = 0; i < 3; ++i)
        if (f.fase[i]) partes << QLatin1String(nomes[i]);
    return partes.join(QLatin1Char(','));
}

QString HexEvento(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

namespace {
// Checks the pairs in order, stopping at the first that fails.
FaixaEvento Conferir(std::initializer_list<std::tuple<uint8_t, int, int>> pares) {
    // The order of the pairs decides the result. A duration with hours 0x25 and minutes 0x5A is
    // Fora, because the loop ends at the hours and never meets the bad digit.
    for (const auto& [b, minimo, maximo] : pares) {
        const int v = BcdEvento(b);
        if (v < 0) return FaixaEvento::Erro;
        if (v < minimo || v > maximo) return FaixaEvento::Fora;
    }
    return FaixaEvento::Dentro;
}
} // namespace

FaixaEvento ConferirDuracaoEvento(const uint8_t* p) { return Conferir({{p[0], 0, 24}, {p[1], 0, 59}, {p[2], 0, 59}}); }

FaixaEvento ConferirEstampaEvento(const uint8_t* p) {
    const FaixaEvento f = Conferir({{p[0], 1, 31}, {p[1], 1, 12}, {p[2], 0, 99}});
    // Only a date out of range gets the second chance; a bad digit in it is final. Date 00/00/00
    // with time 12:30:00 is therefore Dentro. When the date passes, the time bytes are not looked
    // at.
    return f == FaixaEvento::Fora ? ConferirDuracaoEvento(p + 3) : f;
}

QString TextoDataEvento(const uint8_t* p) { return HexEvento(p[0]) + u'/' + HexEvento(p[1]) + u'/' + HexEvento(p[2]); }

// The bytes are printed as hexadecimal digits, which for BCD are the decimal ones: 12 34 56 78 90
// gives "12:34:56,7890". A digit A to F shows up as a letter and does not fail.
QString TextoHoraEvento(const uint8_t* p) {
    return HexEvento(p[0]) + u':' + HexEvento(p[1]) + u':' + HexEvento(p[2]) + u',' + HexEvento(p[3]) +
           QString::number(p[4] >> 4, 16).toUpper() + QString::number(p[4] & 0x0F, 16).toUpper();
}

QString EstampaEvento(const uint8_t* p) {
    const QString hora = TextoHoraEvento(p + 3);
    switch (ConferirEstampaEvento(p)) {
    case FaixaEvento::Dentro: return TextoDataEvento(p) + u' ' + hora;
    // The time is still shown, though it or the date is out of range; with a bad digit the whole
    // stamp is replaced.
    case FaixaEvento::Fora: return QStringLiteral(" INVÁLIDO ") + hora;
    case FaixaEvento::Erro: break;
    }
    return QStringLiteral("ERRO ERRO");
}

QString DuracaoEvento(const uint8_t* p, bool variacao) {
    // The prefix goes only on the out-of-range text. The error text carries its own blank for both
    // kinds of record.
    const QString prefixo = variacao ? QStringLiteral(" ") : QString();
    switch (ConferirDuracaoEvento(p)) {
    case FaixaEvento::Dentro: return TextoHoraEvento(p);
    case FaixaEvento::Fora: return prefixo + QStringLiteral("INVÁLIDO");
    case FaixaEvento::Erro: break;
    }
    return QStringLiteral(" ERRO");
}

QString MagnitudeEvento(const uint8_t* p) { return TensaoPorDecada(LerFloat(p), 3); }

// Byte offsets differ by kind. A sag or swell has the phase at 0, the stamp at 1, the duration at
// 9 and the magnitude at 14. An interruption has stamps at 0 and 8 and the duration at 16.
// `variacao` moves the first stamp and `arquivo` chooses the rest, so both must describe the same
// kind. Cell 0 is left for the caller.
LinhaEvento DecodificarRegistroEvento(const uint8_t* r, bool variacao, int arquivo, int modelo, int versao,
                                      int tipoLigacao) {
    LinhaEvento l;
    const bool interrupcao = arquivo >= 21 && arquivo <= 24;
    // An empty text becomes a cell not written, so whatever the grid holds there is not
    // overwritten with a blank.
    const auto celula = [](const QString& t) { return t.isEmpty() ? std::optional<QString>() : std::optional(t); };
    // Sub-models 16 to 19 get no phase text, but the stamp is still taken from byte 1 when
    // `variacao` is set.
    if (!interrupcao && (modelo == 160 || modelo == 161) && !(versao >= 16 && versao <= 19))
        l.celulas[4] = celula(FaseEvento(r[0], tipoLigacao));
    l.celulas[1] = EstampaEvento(variacao ? r + 1 : r);
    if (interrupcao) {
        l.celulas[2] = EstampaEvento(r + 8);
        l.celulas[3] = DuracaoEvento(r + 16, false);
    } else {
        l.celulas[2] = DuracaoEvento(r + 9, true);
        l.celulas[3] = celula(MagnitudeEvento(r + 14));
    }
    return l;
}
