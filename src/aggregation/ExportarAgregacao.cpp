/*
 * Reads one period of the aggregation memory into the window's grid, one row per record, with its
 * date, ten-minute slot, values and validity. LerAgregacaoParaExportar refreshes the status, loads
 * the validity bits into FlagsIntervalos, then walks the record files, and on 161/48 it can merge
 * expurged periods in time order. CarimboLinhaExportacao turns a device stamp into the row's texts
 * and the key used for that merge. Progress lives in the shared EstadoMemoriaAgregacao, and
 * EstadoLeitura is tested between steps so that the operator can stop the reading.
 */
#include "aggregation/ExportarAgregacao.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExpurgadasAgregacao.h"
#include "aggregation/MotorSemanas.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/RegistrosAntigos.h"
#include "aggregation/StatusAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "massmemory/ValoresMM.h"
#include "platform/BarraStatus.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

// One flag per record of the period, by its position from 0; anything but 0 marks the row
// "Inválido". Expurged rows have no entry here.
uint8_t FlagsIntervalos[kRegistrosPeriodoAgregacao];

namespace {

plataforma::RegistroReset reset([] { std::fill(std::begin(FlagsIntervalos), std::end(FlagsIntervalos), 0); });

// Nine blocks of 112 records make 1008, the most a period holds. A block is 7 registers of 16
// bits, one bit for each record.
constexpr int kBlocosStatus = 9;
constexpr int kRegistrosBlocoStatus = 112;
constexpr int kFalhasSeguidas = 3;
constexpr int kUltimoArquivoStatus = 18;   // the period status block counts files 0 to 18
constexpr int kMinutosDia = 1440;

const QString kAtencao = QStringLiteral("Atenção");

// Reads the two halves as decimal digits: 0x59 gives 59. It does not check that they are digits.
int DecimalBcd(uint8_t v) { return 10 * (v >> 4) + (v & 0x0F); }
bool BcdValido(uint8_t v) { return (v >> 4) <= 9 && (v & 0x0F) <= 9; }

// Adds one in decimal digits: 0x09 gives 0x10, 0x29 gives 0x30, and 0x99 wraps to 0x00.
uint8_t MaisUmBcd(uint8_t v) {
    int alto = v >> 4;
    int baixo = (v & 0x0F) + 1;
    if (baixo > 9) {
        baixo = 0;
        ++alto;
    }
    if (alto > 9)
        alto = 0;
    return static_cast<uint8_t>(alto << 4 | baixo);
}

// The next day of a BCD date, over month and year ends.
void AvancarDia(stDataHoraMM& d) {
    // BCD values of two digits sort like the numbers they stand for, so the plain comparison with
    // the month's last day works. 31 December becomes 0x32, which is over 0x31, so day and month
    // go to 0x01 and the year advances.
    d.Dia = MaisUmBcd(d.Dia);
    if (d.Dia > DiasDoMesBCD(d.Mes, DecimalBcd(d.Ano))) {
        d.Dia = 0x01;
        d.Mes = ProximoMesBCD(d.Mes);
        if (d.Mes == 0x01)
            d.Ano = MaisUmBcd(d.Ano);
    }
}

QString TextoSlot(int slot) { return QString::asprintf("%02d:%02d:00:00", slot / 60, slot % 60); }

// A cell text of TextoDataMM / TextoHoraMM that is a date or a time, not a mark.
bool TextoCarimbo(const QString& texto) { return texto.size() == 8; }

bool Parado() { return EstadoLeitura == kLeituraSair; }

void DesligarLeituraEExportacao(TForm_Ler_MM* janela) {
    for (QPushButton* b : {janela->LerFinalizadas, janela->LeAndamento, janela->ButtonExportCSVFinalizada,
                           janela->ButtonExportCSVAndamento})
        b->setEnabled(false);
}

// Returns false so that the caller can end with it directly. It starts Timer1 again, which the
// reading had stopped, and leaves the read and export buttons disabled.
bool Falhou(TForm_Ler_MM* janela) {
    plataforma::CursorEspera(false);
    plataforma::Mensagem(janela, QStringLiteral("Erro"), QStringLiteral("Erro ao Ler Memória de Massa! \nTente Novamente."),
                         plataforma::Icone::Erro);
    DesligarLeituraEExportacao(janela);
    janela->Timer1->start();
    return false;
}

// The hourglass of a reading goes off however the reading ends.
struct CursorDaLeitura {
    ~CursorDaLeitura() { plataforma::CursorEspera(false); }
};

// An expurged period in row `linha`.
void EscreverPeriodoExpurgado(TForm_Ler_MM* janela, int linha, int k, QString& horaAnterior) {
    // linha is the grid row, from 1 below the titles, and k the position in the expurged lists.
    // The caller advances both afterwards.
    TStringGrid* g = janela->StringGrid_MM;
    g->SetRowCount(linha + 1);
    const QString branco(QLatin1Char(' '));
    for (int c = 3; c <= 6; ++c) g->SetCells(c, linha, branco);
    g->SetCells(0, linha, QString::number(linha));
    g->SetCells(1, linha, DataExpurgo[k]);
    // Handed back as the previous hour, because the row's time is now that of the expurged period.
    // If the waiting record's own hour stayed there, reading that record again would look like a
    // repeated slot and push it ten minutes on.
    horaAnterior = HoraExpurgo[k] + QStringLiteral(":00");
    g->SetCells(2, linha, horaAnterior);
    g->SetCells(6, linha, QStringLiteral("Inválido"));
    const float valores[3] = {Valor1Expurgo[k], Valor2Expurgo[k], Valor3Expurgo[k]};
    for (int i = 0; i < 3; ++i) PreencherCelulaAgregacao(janela, valores[i], linha - 1, 1 + i, 0);
}

// The date/time file the administrator chose, or none.
std::vector<stDataHoraMM> EstampasDoArquivo(TForm_Ler_MM* janela, int maximo) {
    // A cancelled dialog and a file that does not open both give an empty list, and the reading
    // then uses the stamps in the records.
    const QString caminho = plataforma::Dialogos().AbrirArquivo(janela, QStringLiteral("Carregar"), QString(),
                                                                QStringLiteral("Arquivo de data e hora (*.txt)"));
    if (caminho.isEmpty())
        return {};
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return LerEstampasDataHora(arquivo, maximo);
}

} // namespace

void ExpandirFlagsIntervalos(int bloco, const uint8_t* palavras) {
    if (bloco < 0 || bloco >= kBlocosStatus || !palavras)
        return;
    for (int i = 0; i < 7; ++i)
        for (int metade = 0; metade < 2; ++metade) {
            // The first byte of a register covers the lower eight records and bit 0 the first of
            // them. Block 1, register 2, second byte, bit 3 is record 112 + 32 + 8 + 3 = 155.
            const uint8_t byte = palavras[2 * i + metade];
            for (int j = 0; j < 8; ++j)
                FlagsIntervalos[kRegistrosBlocoStatus * bloco + 16 * i + 8 * metade + j] = (byte >> j) & 1;
        }
}

bool AnoBissexto(int ano) { return ano % 400 == 0 || (ano % 4 == 0 && ano % 100 != 0); }

// Adding one works up to 0x08, but 0x09 + 1 would be 0x0A, which is no BCD value, so the later
// months are listed. A value that is no month comes back unchanged.
uint8_t ProximoMesBCD(uint8_t mes) {
    if (mes >= 0x01 && mes <= 0x08)
        return static_cast<uint8_t>(mes + 1);
    switch (mes) {
    case 0x09: return 0x10;
    case 0x10: return 0x11;
    case 0x11: return 0x12;
    case 0x12: return 0x01;
    default: return mes;
    }
}

// The month is BCD but the year is a plain number counted from 2000, so callers convert it first:
// 0x24 is passed as 24 and February 2024 gives 0x29.
uint8_t DiasDoMesBCD(uint8_t mes, int ano) {
    switch (mes) {
    case 0x01: case 0x03: case 0x05: case 0x07: case 0x08: case 0x10: case 0x12: return 0x31;
    case 0x04: case 0x06: case 0x09: case 0x11: return 0x30;
    case 0x02: return AnoBissexto(2000 + ano) ? 0x29 : 0x28;
    default: return mes;
    }
}

// Rounds the stamp to the nearest ten-minute slot and moves a repeated slot one further. The
// result depends on the hour of the row before, so rows must be stamped in grid order.
CarimboExportacao CarimboLinhaExportacao(const stDataHoraMM& estampa, const QString& horaAnterior) {
    CarimboExportacao c;
    stDataHoraMM data = estampa;
    stDataHoraMM hora;
    hora.Hora = estampa.Hora;
    hora.Minuto = estampa.Minuto;
    // The seconds take no part: only the hour and the minute decide the slot.
    const QString texto = TextoHoraMM(hora);
    int slot = -1;
    // A text that is no time is shown as it stands; slot stays -1, so the row gets no merge key.
    if (!TextoCarimbo(texto)) {
        c.Hora = texto;
    } else {
        bool proximoDia = false;
        const auto Normalizar = [&] {
            if (slot >= kMinutosDia) {
                slot -= kMinutosDia;
                proximoDia = true;
            }
        };
        const int m = DecimalBcd(estampa.Minuto);
        // Minutes ending in 5 or more round up: 10:04 gives 600, that is 10:00, and 10:05 gives
        // 610. 23:57 gives 1440, which Normalizar turns into 00:00 of the next day.
        slot = 60 * DecimalBcd(estampa.Hora) + 10 * ((m + 5) / 10);
        Normalizar();
        c.Hora = TextoSlot(slot);
        if (c.Hora == horaAnterior) {
            slot += 10;
            Normalizar();
            c.Hora = TextoSlot(slot);
        }
        // Applied once, after both possible changes of the slot, so the date moves by one day at
        // most.
        if (proximoDia)
            AvancarDia(data);
    }
    c.Data = TextoDataMM(data);
    // Month, day, hour and minute side by side, so that comparing keys compares times: 15 March,
    // 14:30 gives 3151430.
    if (slot >= 0 && TextoCarimbo(c.Data))
        c.Chave = DecimalBcd(data.Mes) * 1000000 + DecimalBcd(data.Dia) * 10000 + (slot / 60) * 100 + slot % 60;
    return c;
}

// Reads hexadecimal tokens separated by white space, six to a stamp: year, month, day, hour,
// minute, second. Because they are read as hexadecimal, the text "31" becomes the BCD byte 0x31. A
// bad token ends the reading but keeps the stamps already complete; an unfinished group of six is
// dropped.
std::vector<stDataHoraMM> LerEstampasDataHora(QIODevice& arquivo, int maximo) {
    std::vector<stDataHoraMM> estampas;
    uint8_t campos[6] = {};
    int nCampos = 0;
    QByteArray token;
    bool invalido = false;
    // A token ends at white space or at the end; false ends the reading.
    const auto Fechar = [&]() -> bool {
        if (token.isEmpty())
            return true;
        QByteArray digitos = token;
        if (digitos.size() > 2 && digitos[0] == '0' && (digitos[1] == 'x' || digitos[1] == 'X'))
            digitos = digitos.mid(2);
        token.clear();
        bool ok = false;
        // At most eight significant digits: the number must fit the 32 bits "%X" reads into.
        while (digitos.size() > 1 && digitos[0] == '0') digitos.remove(0, 1);
        const uint32_t valor = digitos.size() <= 8 ? digitos.toUInt(&ok, 16) : 0;
        if (!ok) {
            invalido = true;
            return false;
        }
        // Only the low byte is kept, so "123" counts as 0x23.
        campos[nCampos++] = static_cast<uint8_t>(valor & 0xFF);
        if (nCampos == 6) {
            stDataHoraMM d;
            d.Ano = campos[0];
            d.Mes = campos[1];
            d.Dia = campos[2];
            d.Hora = campos[3];
            d.Minuto = campos[4];
            d.Segundo = campos[5];
            estampas.push_back(d);
            nCampos = 0;
        }
        return static_cast<int>(estampas.size()) < maximo;
    };
    if (maximo <= 0)
        return estampas;
    char bloco[4096];
    for (;;) {
        // The token and the fields live outside this loop, so a number cut by the end of a chunk
        // goes on in the next one. A read error ends the loop like the end of the file.
        const qint64 n = arquivo.read(bloco, sizeof bloco);
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char ch = bloco[i];
            if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f') {
                if (!Fechar())
                    return estampas;
            } else if (token.size() > 16) {
                // Far too long for a number: no need to keep it growing.
                invalido = true;
                return estampas;
            } else {
                token.append(ch);
            }
        }
    }
    // The last token may have no white space after it, so it is closed here.
    if (!invalido)
        Fechar();
    return estampas;
}

// modo 1 reads the finished period, any other value the one in progress. Returns false when
// stopped, refused or failed; otherwise the result is that of ConcluirLeituraAgregacao.
bool LerAgregacaoParaExportar(TForm_Ler_MM* janela, int modo) {
    if (!janela)
        return false;
    DownloadAgregacao download(janela);
    CursorDaLeitura cursor;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    TStringGrid* g = janela->StringGrid_MM;
    TBarraStatusGauge* barra = janela->StatusBar_MM;
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);

    // From here on "Parar Leitura" ends the reading, also while it is being prepared.
    EstadoLeitura = kLeituraEmLaco;
    janela->Timer1->stop();
    e.LinhaGrade = 0;
    g->SetRowCount(1);
    DesligarLeituraEExportacao(janela);
    janela->ButtonExportar->setEnabled(false);
    janela->HabilitarApagarMemoria(false);
    janela->ButtonPararLeitura->setEnabled(true);
    e.IndiceExpurgo = 0;
    e.IncluirExpurgados = 0;

    int32_t expurgadas = 0;
    const bool periodosExpurgados = ModeloAtual == 161 && VersaoAtual == 48;
    // Merged only when the periods were read: a failed list is never merged.
    if (periodosExpurgados)
        PrepararExpurgados(janela, modo, expurgadas);
    if (Parado())
        return false;
    const bool mesclar = periodosExpurgados && e.IncluirExpurgados;
    if (!mesclar)
        expurgadas = 0;
    // Both this count and the record count enter the total that ends the loop, so it is brought
    // into the range of the expurged lists first.
    expurgadas = std::clamp(expurgadas, 0, kExpurgadasPeriodo);

    LerStatusAgregacao(janela);
    if (Parado())
        return false;
    e.ArquivoAtual = modo == 1 ? e.ArquivoPeriodo2 : e.ArquivoPeriodo1;
    // Each reading walks its period from the first record, whether the refresh succeeded or not.
    e.IndiceRegistro = 0;
    const int32_t registros = modo == 1 ? e.RegistrosFinalizados : e.RegistrosAndamento;
    const int base = modo == 1 ? 38101 : 38201;
    if (registros <= 0) {
        plataforma::Mensagem(janela, kAtencao, QStringLiteral("Não há nenhum Registro na Memória"),
                             plataforma::Icone::Nenhum);
        return false;
    }
    // A period holds at most 1008 records: a larger count is no count the flags or the status
    // words can follow.
    if (registros > kRegistrosPeriodoAgregacao) {
        plataforma::Mensagem(janela, kAtencao,
                             QStringLiteral("Quantidade de registros inválida (%1): um período tem no máximo %2 "
                                            "registros.")
                                 .arg(registros)
                                 .arg(kRegistrosPeriodoAgregacao),
                             plataforma::Icone::Aviso);
        return false;
    }
    const int32_t total = registros + expurgadas;
    e.TotalLinhas = total;
    barra->SetGaugeMaximo(total);

    g->SetColCount(7);
    g->SetCells(0, 0, QStringLiteral("Bloco"));
    g->SetCells(1, 0, QStringLiteral("Data"));
    g->SetCells(2, 0, QStringLiteral("Hora"));
    for (int i = 0; i < 3; ++i) g->SetCells(3 + i, 0, TitulosGrade[i]);
    g->SetCells(6, 0, QStringLiteral("REGISTRO"));

    std::fill(std::begin(FlagsIntervalos), std::end(FlagsIntervalos), 0);

    // Stamps from a file are the administrator's alone.
    const bool estampasDeArquivo =
        MenuCriptografiaVisivel &&
        plataforma::Mensagem(janela, QStringLiteral("Atenção!"), QStringLiteral("Deseja Ler Data e Hora do Arquivo"),
                             plataforma::Icone::Nenhum,
                             plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim;

    // Asks only for the blocks the period uses: 300 records need k = 0 to 2, and for the finished
    // period block 2 starts at 38101 + 14 = 38115.
    for (int k = 0; kRegistrosBlocoStatus * k < registros; ++k) {
        uint8_t palavras[16] = {};
        const int32_t lidos = LerInputRegisters(unidade, base + 7 * k, 7, palavras, sizeof palavras);
        if (lidos < 0) {
            plataforma::Mensagem(janela, kAtencao, QStringLiteral("Erro de Comunicação!"), plataforma::Icone::Nenhum);
            return false;
        }
        if (lidos > 0)
            ExpandirFlagsIntervalos(k, palavras);
        if (Parado())
            return false;
    }

    g->SetRowCount(1);
    g->SetColCount(7);

    // A stamp is taken at most once per grid row, so total is as many as the loop can use.
    const std::vector<stDataHoraMM> estampas =
        estampasDeArquivo ? EstampasDoArquivo(janela, total) : std::vector<stDataHoraMM>();
    size_t estampasUsadas = 0;

    const int arquivoValores = modo == 1 ? 28 : 29;
    QString horaAnterior;
    int falhas = 0;
    bool repetir = false;
    plataforma::ProcessarEventos();
    for (;;) {
        if (Parado())
            return false;
        if (falhas >= kFalhasSeguidas)
            return Falhou(janela);
        // A repeated request keeps its row; only a new attempt advances LinhaGrade. The gauge is
        // set before that, so it shows the rows already done.
        if (!repetir) {
            barra->SetGaugeProgresso(e.LinhaGrade);
            e.LinhaGrade += 1;
        }
        repetir = false;
        const int linha = e.LinhaGrade;
        // Position of the record in its period, from 0. An expurged row advances both linha and
        // IndiceExpurgo, so the ordinal stays: row 5 with none placed gives 4, and row 6 with one
        // placed gives 4 again.
        const int32_t ordinal = linha - e.IndiceExpurgo - 1;

        // The period's records are all placed: the periods still waiting follow, without asking
        // for a record past the period.
        if (ordinal >= registros) {
            // There is still an expurged period to place here, since linha is at most total. With
            // 10 records and 2 later periods, rows 11 and 12 both have ordinal 10 and take periods
            // 0 and 1.
            EscreverPeriodoExpurgado(janela, linha, e.IndiceExpurgo, horaAnterior);
            e.IndiceExpurgo += 1;
            if (linha >= total)
                return ConcluirLeituraAgregacao(janela);
            continue;
        }

        uint8_t bloco[2000] = {};
        if (ReqLerBlocoRegistros(unidade, 6, static_cast<uint8_t>(e.ArquivoAtual), e.IndiceRegistro, 0, 60, bloco,
                                 sizeof bloco) <= 0) {
            // The same record is asked for again until kFalhasSeguidas is reached; a successful
            // read sets the count back to 0.
            ++falhas;
            plataforma::CursorEspera(false);
            repetir = true;
            continue;
        }
        falhas = 0;

        stDataHoraMM estampa;
        if (estampasUsadas < estampas.size())
            estampa = estampas[estampasUsadas++];
        else
            DesempacotarDataHoraMM(bloco, estampa);
        const CarimboExportacao carimbo = CarimboLinhaExportacao(estampa, horaAnterior);
        horaAnterior = carimbo.Hora;
        g->SetRowCount(linha + 1);
        g->SetCells(2, linha, carimbo.Hora);
        g->SetCells(1, linha, carimbo.Data);

        // An expurged period up to the record's time takes the row; the record is read again
        // for the next one.
        if (mesclar && e.IndiceExpurgo < expurgadas && carimbo.Chave >= 0 &&
            ChaveExpurgo[e.IndiceExpurgo] <= carimbo.Chave) {
            // IndiceRegistro is not advanced, so the record just read waits for the next row. On
            // equal keys the expurged period goes first.
            EscreverPeriodoExpurgado(janela, linha, e.IndiceExpurgo, horaAnterior);
            e.IndiceExpurgo += 1;
            if (linha >= total)
                return ConcluirLeituraAgregacao(janela);
            continue;
        }

        const QString branco(QLatin1Char(' '));
        for (int c = 3; c <= 6; ++c) g->SetCells(c, linha, branco);
        g->SetCells(0, linha, QString::number(linha));
        // A row whose values failed stays and still gets its validity, while a stopped one is
        // taken out because it is incomplete.
        switch (LerTrpLinhaAgregacao(janela, unidade, arquivoValores, ordinal, linha)) {
        case ResultadoTrp::Lido:
            falhas = 0;
            plataforma::ProcessarEventos();
            break;
        case ResultadoTrp::Falhou: ++falhas; break;
        case ResultadoTrp::Parado: DescartarLinhaAgregacao(janela, linha); return false;
        }
        g->SetCells(6, linha, FlagsIntervalos[ordinal] ? QStringLiteral("Inválido") : QStringLiteral("Válido"));
        if (linha >= total)
            return ConcluirLeituraAgregacao(janela);

        e.IndiceRegistro += 1;
        const bool arquivoContado = e.ArquivoAtual >= 0 && e.ArquivoAtual <= kUltimoArquivoStatus;
        // With 100 records in the file, index 99 is the last; reaching 100 moves to record 0 of
        // the next file. The range test on ArquivoAtual keeps the lookup inside the part of
        // TabelaStatus that the status block fills.
        if (e.IndiceRegistro > (arquivoContado ? e.TabelaStatus[e.ArquivoAtual] : 0) - 1) {
            e.ArquivoAtual += 1;
            e.IndiceRegistro = 0;
        }
    }
}
