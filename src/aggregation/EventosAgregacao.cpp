/*
 * Reads the sag, swell and interruption files of the analyser and appends their records to the
 * shared event lists. LerEventosAgregacao has the device prepare the file of one kind, checks that
 * there is something to read, and hands over to LerArquivoEventosAgregacao, which transfers the
 * records and has each decoded into the next free entry. LerTensaoReferencia has to run before
 * sags and swells are read, because their amplitudes are worked out from TensaoReferencia while
 * decoding.
 */
#include "aggregation/EventosAgregacao.h"

#include "aggregation/DecodificaEventoAgregacao.h"
#include "aggregation/EstadoAgregacao.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "events/ArquivoEventos.h"
#include "platform/BarraStatus.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

int32_t ArquivoEventoAtual = 0;
int32_t TamanhoRegistroEvento = 0;
int32_t IndiceRegistroEvento = 0;
uint8_t LendoAfundamento = 0;
uint8_t LendoElevacao = 0;
float TensaoReferencia = 0.0f;

namespace {

plataforma::RegistroReset reset([] {
    ArquivoEventoAtual = TamanhoRegistroEvento = IndiceRegistroEvento = 0;
    LendoAfundamento = LendoElevacao = 0;
    TensaoReferencia = 0.0f;
});

const QString kAtencao = QStringLiteral("Atenção");

// The kinds in the events window's table: "Afundamento", "Elevação", "Interrupção".
const TipoEvento& Tipo(int tipo) {
    // Indexed without a check, so callers must have confirmed that the kind is 0 to 2.
    static constexpr int kLinha[kTiposEventosAgregacao] = {3, 7, 11};
    return kTabelaEventos[kLinha[tipo]];
}

const char* NomeTipo(int tipo) {
    static const char* const nomes[kTiposEventosAgregacao] = {"afundamentos", "elevações", "interrupções"};
    return nomes[tipo];
}

void ErroComunicacao(TForm_Ler_MM* janela) {
    plataforma::Bip();
    plataforma::Mensagem(janela, kAtencao, QStringLiteral("ERRO DE COMUNICAÇÃO"), plataforma::Icone::Aviso);
    plataforma::CursorEspera(false);
}

} // namespace

float EscalarTensaoReferencia(float v) {
    // Brings the value to a number below 1000 in its own range: 220 becomes 220000 and then 220,
    // 13800 stays and gives 13.8, and 13800000 becomes 13800 and then 13.8. Negative values and
    // those from 1000000000 up match no range and are only divided by 1000.
    float escalada = v;
    if (v >= 0.0f && v < 1000.0f)
        escalada = v * 1000.0f;
    else if (v >= 1000.0f && v < 1000000.0f)
        escalada = v * 1.0f;
    else if (v >= 1000000.0f && v < 1000000000.0f)
        escalada = v * 0.001f;
    return static_cast<float>(static_cast<double>(escalada) * 0.001);
}

void LerTensaoReferencia(TForm_Ler_MM*) {
    uint8_t buffer[256] = {};
    const int32_t r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 40008, 2, buffer, sizeof buffer);
    if (r <= 0) {
        // Zero marks the reference as absent: the decoder then leaves Amplitude empty instead of
        // dividing by it, and a value from an earlier reading cannot be reused.
        TensaoReferencia = 0.0f;
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return;
    }
    TensaoReferencia = EscalarTensaoReferencia(LerFloat(buffer));
}

bool LerEventosAgregacao(TForm_Ler_MM* janela, int tipo) {
    if (!janela || tipo < 0 || tipo >= kTiposEventosAgregacao)
        return false;
    const TipoEvento& t = Tipo(tipo);
    ArquivoEventoAtual = t.arquivo;
    TamanhoRegistroEvento = t.tamanho;
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    DefinirRegistrosStatusEventos(ModeloAtual, VersaoAtual);

    // Reads after the 20th pause cannot save the file any more, but the device is still
    // polled up to 26 times, as it expects.
    const ResultadoEventos preparo = ComandarEventos(unidade, t.coil, {}, SondagemEventos{500, false, 26});
    if (preparo == ResultadoEventos::CoilRecusado) {
        // Only a refused command stops the timer; the other failures below leave it as it is.
        janela->Timer1->stop();
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(janela, kAtencao,
                             QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"),
                             plataforma::Icone::Erro);
        plataforma::CursorEspera(false);
        return false;
    }
    plataforma::ProcessarEventos();
    if (preparo != ResultadoEventos::Feito) {
        ErroComunicacao(janela);
        return false;
    }

    // A count that cannot be read here is no reason to stop: the file flag decides.
    if (LerTotalEventos(unidade, 1) == 0) {
        plataforma::Bip();
        // An empty file counts as a finished reading, so the caller gets true and the list stays
        // as it was.
        return true;
    }
    const int32_t arquivo = LerArquivoPronto(unidade);
    // Negative is a failed read and ends with false; zero is a valid answer meaning no file, and
    // ends with true.
    if (arquivo < 0) {
        ErroComunicacao(janela);
        return false;
    }
    if (arquivo == 0) {
        plataforma::Bip();
        plataforma::Mensagem(janela, kAtencao, QStringLiteral("Não existe arquivo para ser lido!"),
                             plataforma::Icone::Aviso);
        return true;
    }

    LendoAfundamento = t.afundamento;
    LendoElevacao = t.elevacao;
    LerArquivoEventosAgregacao(janela, tipo);
    plataforma::ProcessarEventos();
    // The transfer shows its own errors and returns nothing, so true here says that the reading
    // was not told to leave, not that every record arrived.
    return EstadoLeitura != kLeituraSair;
}

void LerArquivoEventosAgregacao(TForm_Ler_MM* janela, int tipo) {
    if (!janela || tipo < 0 || tipo >= kTiposEventosAgregacao)
        return;
    TBarraStatusGauge* barra = janela->StatusBar_MM;
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    LerTipoLigacao();

    const int32_t total = LerTotalEventos(unidade);
    if (total < 0) {
        plataforma::CursorEspera(false);
        MostrarErro(total);
        return;
    }
    barra->SetTexto(1, QStringLiteral("Total: %1").arg(total));
    barra->SetGaugeMaximo(total);
    barra->SetGaugeProgresso(0);
    barra->SetGaugeVisivel(true);

    // The list has room for kEventosAgregacao entries of the kind; a longer file stops there.
    int32_t& contador = EstadoMemoriaAgregacao.ContadoresEventos[IndiceContadorEventos(tipo)];
    // New records go after those already counted. With 1000 entries in the list and 50 in the
    // file, 24 places remain and 24 records are read; a counter past the end gives 0 places.
    const int32_t lugares = std::max(0, kEventosAgregacao - contador);
    const int32_t aLer = std::min(total, lugares);
    int32_t feitos = 0;
    IndiceRegistroEvento = 0;
    // The order inside matters. The number is set before decoding because the decoder clears the
    // entry but keeps NumeroRegistro, and the counter moves only afterwards because the decoder
    // finds its entry through that same counter.
    const auto guardar = [&](int indice, const uint8_t* registro) {
        ++feitos;
        barra->SetGaugeProgresso(feitos);
        if (tipo == 0)
            EventosAfundamento[contador].NumeroRegistro = feitos;
        else if (tipo == 1)
            EventosElevacao[contador].NumeroRegistro = feitos;
        else
            EventosInterrupcao[contador].NumeroRegistro = feitos;
        agregacao::DecodificarRegistroEvento(tipo, registro);
        ++contador;
        IndiceRegistroEvento = indice + 1;
    };
    // The flag is tested before pending events are handled, so a request to leave made during that
    // handling takes effect at the next call.
    const auto parar = [] {
        if (EstadoLeitura == kLeituraSair)
            return true;
        plataforma::ProcessarEventos();
        return false;
    };
    const int32_t r = LerRegistrosEventos(unidade, ArquivoEventoAtual, TamanhoRegistroEvento, aLer, guardar, parar);
    // Records stored before a failure remain in the list, since the counter advanced with each
    // one.
    if (r <= 0) {
        barra->SetGaugeVisivel(false);
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return;
    }

    plataforma::Bip();
    plataforma::CursorEspera(false);
    barra->SetGaugeVisivel(false);
    barra->SetGaugeProgresso(0);
    plataforma::ProcessarEventos();
    // The second condition keeps the notice away when the reading stopped early. A file of 1500
    // records read into an empty list shows it once IndiceRegistroEvento has reached 1024.
    if (aLer < total && IndiceRegistroEvento >= aLer)
        plataforma::Mensagem(janela, kAtencao,
                             QStringLiteral("O arquivo de %1 tem %2 registros: só os primeiros %3 foram lidos.")
                                 .arg(QString::fromUtf8(NomeTipo(tipo)))
                                 .arg(total)
                                 .arg(aLer),
                             plataforma::Icone::Aviso);
}
