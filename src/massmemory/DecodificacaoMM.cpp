/*
 * Turns one raw record into one grid row: the time stamp first, then the channel values, which
 * start at byte 5 and follow one another without gaps. DecodificarRegistroMM picks the decoder by
 * value width and then by model; when a conversion fails, the decoder stops and the row is marked
 * invalid. The 4-byte decoder also reads scale codes from the device for each record, so it needs
 * the connection and takes time. The older meters depend on shared state instead: CanaisMMAtual
 * for the scales and UltimoValorBrutoMM for the motor status.
 */
#include "massmemory/DecodificacaoMM.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "massmemory/DownloadMM.h"
#include "massmemory/ValoresMM.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kEsperaCodigos = 100;   // ms the device needs between record and code reads

// A cell of the record's row, never "CS" (the last column) nor past the grid; a value wider
// than its column widens it, so that no digit is cut.
void Escrever(TStringGrid* g, int coluna, int linha, const QString& texto) {
    // Column 0 is refused too: in a grid of 13 columns, 1 to 11 can be written and 12 cannot.
    if (coluna >= 1 && coluna < g->ColCount() - 1) {
        g->SetCells(coluna, linha, texto);
        g->AlargarParaTexto(coluna, texto);
    }
}

void DataHora(TStringGrid* g, const uint8_t* registro, int linha) {
    stDataHoraMM d;
    DesempacotarDataHoraMM(registro, d);
    PreencherDataHoraMM(g, linha, d);
}

void Invalidar(const DecodificacaoMM& d, int linha) {
    // Runs after the decoder has stopped, so it also replaces values already written by channels
    // before the one that failed.
    for (int k = 1; k <= std::min(d.canais, 10); ++k)
        Escrever(d.grade, k + 2, linha, QStringLiteral("Inválido"));
}

// Converts and writes channels [primeiro, ultimo] (never beyond C); false at the first
// failed conversion.
template <class Conversao>
bool Canais(const DecodificacaoMM& d, const uint8_t* registro, int linha, int primeiro, int ultimo,
            Conversao converter) {
    for (int k = primeiro; k <= std::min(ultimo, d.canais); ++k) {
        // Channel numbers start at 1, hence k - 1: with 4-byte values channel 3 begins at byte 5 +
        // 4 * 2 = 13. A range that starts beyond C converts nothing and counts as success.
        const std::optional<float> v = converter(k, registro + 5 + d.largura * (k - 1));
        if (!v)
            return false;
        Escrever(d.grade, ColunaSlotMM(k, d.motor), linha, TextoValorMM(*v));
    }
    return true;
}

bool Familia4Bytes(DecodificacaoMM& d, const uint8_t* registro, int linha) {
    // Captures `d` by reference, so it uses the codes stored further down, not those present when
    // it is created.
    const auto Converter = [&d](int k, const uint8_t* b) { return Valor4BytesMMNG(d.codigos[k], b); };
    // Channels 1 to 10 carry no scale code here.
    const auto SemEscala = [](int, const uint8_t* b) { return Valor4BytesMMNG(0, b); };
    if (!Canais(d, registro, linha, 1, 10, SemEscala))
        return false;
    uint8_t dados[64] = {};
    // Only a complete reply replaces the codes. After a short or failed read, channels 11 to 20
    // are scaled with the codes kept from an earlier record.
    if (LerHoldingRegisters(d.unidade, 42112, 10, dados, sizeof dados) == 10)
        for (int i = 0; i < 10; ++i)
            d.codigos[11 + i] = static_cast<uint16_t>(dados[2 * i] << 8 | dados[2 * i + 1]);
    if (!Canais(d, registro, linha, 11, 20, Converter))
        return false;
    // The pause comes before the model test, so devices without the extra channels also get it
    // before the next request.
    plataforma::Esperar(kEsperaCodigos);
    if (!ModeloCanaisMM50(d.modelo, d.firmware))
        return true;
    // Without the full 30 codes, channels 21 to 50 are left unwritten, but the row still counts as
    // valid.
    if (LerHoldingRegisters(d.unidade, 42201, 30, dados, sizeof dados) != 30)
        return true;
    uint16_t extras[51] = {};
    // Indexed by channel, from 21 for the first register to 50 for the last. Unlike `d.codigos`,
    // these codes last for this record only.
    for (int i = 0; i < 30; ++i)
        extras[21 + i] = static_cast<uint16_t>(dados[2 * i] << 8 | dados[2 * i + 1]);
    return Canais(d, registro, linha, 21, 50, [&extras](int k, const uint8_t* b) { return Valor4BytesMMNG(extras[k], b); });
}

bool FamiliaClassica(DecodificacaoMM& d, const uint8_t* registro, int linha) {
    for (int k = 1; k <= std::min(10, d.canais); ++k) {
        // CanaisMMAtual counts from 0, so slot k has its code at k - 1, whereas `d.codigos` is
        // indexed by the channel number itself.
        const std::optional<float> v = Valor3BytesMM(CanaisMMAtual[k - 1], registro + 5 + 3 * (k - 1));
        if (!v)
            return false;
        // Slot 1 holds status bits here, so `v` only tells whether the conversion worked. The text
        // comes from UltimoValorBrutoMM and must be shown before that global changes.
        if (d.motor && k == 1)
            MostrarEstadoDravikMM(d.grade, linha);
        else
            Escrever(d.grade, ColunaSlotMM(k, d.motor), linha, TextoValorMM(*v));
    }
    return true;
}

QString TextoTabela(int valor, std::initializer_list<std::pair<int, const char*>> tabela) {
    for (auto [v, texto] : tabela)
        if (v == valor)
            return QString::fromUtf8(texto);
    return QStringLiteral("UNKNOW");
}

} // namespace

void PreencherDataHoraMM(TStringGrid* g, int linha, const stDataHoraMM& d) {
    Escrever(g, 1, linha, TextoDataMM(d));
    Escrever(g, 2, linha, TextoHoraMM(d));
}

void AcrescentarColunasMM(TStringGrid* g, int colunas, int largura) {
    const int atuais = g->ColCount();
    // Equal counts must return here as well: the move below would copy "CS" onto itself and then
    // blank it.
    if (atuais >= colunas)
        return;
    g->SetColCount(colunas);
    for (int linha = 0; linha < g->RowCount(); ++linha) {
        // Growing from 13 to 23 columns moves each row's text from column 12 to 22 and clears 12.
        // The grid needs at least one column beforehand.
        g->SetCells(colunas - 1, linha, g->Cells(atuais - 1, linha));
        g->SetCells(atuais - 1, linha, QString());
    }
    for (int col = atuais; col < colunas; ++col)
        g->SetColWidths(col, largura);
}

QStringList CelulasLinhaMM(const TStringGrid* g, int linha) {
    QStringList celulas;
    celulas.reserve(g->ColCount());
    for (int col = 0; col < g->ColCount(); ++col)
        celulas.append(g->Cells(col, linha));
    return celulas;
}

void MostrarEstadoDravikMM(TStringGrid* g, int linha) {
    const uint8_t b0 = UltimoValorBrutoMM[0];
    const uint8_t b1 = UltimoValorBrutoMM[1];
    const uint8_t b2 = UltimoValorBrutoMM[2];
    // Only 15 in the third byte means that the other two carry the detailed state; any other value
    // puts one text in all three columns.
    if (b2 != 15) {
        const QString estado = TextoTabela(b2, {{0, "Module Init"}, {1, "Erro Com"}, {2, "Module Fail"}});
        for (int col = 3; col <= 5; ++col)
            Escrever(g, col, linha, estado);
        return;
    }
    // The second byte packs two fields: 0x24 gives 4, "Monitor", in its low three bits and 2,
    // "Watch Line", in bits 4 to 6. Values absent from a table show "UNKNOW".
    Escrever(g, 4, linha,
             TextoTabela(b1 & 7, {{1, "Check"}, {2, "Learn"}, {3, "Improve"}, {4, "Monitor"}, {5, "Update"},
                                  {7, "Error Com"}}));
    Escrever(g, 5, linha,
             TextoTabela((b1 >> 4) & 7, {{0, "No data"}, {1, "OK"}, {2, "Watch Line"}, {3, "Watch Load"},
                                         {4, "Maintenance"}, {5, "Stop"}}));
    Escrever(g, 3, linha,
             TextoTabela(b0 >> 4, {{0, "Module OK"}, {1, "EMC/Noise"}, {2, "Hardware"}, {4, "Aplicação"},
                                   {8, "Conexão"}}));
}

void DecodificarRegistroMM(DecodificacaoMM& d, const uint8_t* registro, int linha) {
    DataHora(d.grade, registro, linha);
    bool ok = true;
    // Width is tested first because model 176 has 4-byte values from firmware 88 and must not
    // reach the 3-byte branch. `d.largura` has to agree with this result, since Canais steps
    // through the record by it.
    if (LarguraValorMM(d.modelo, d.firmware) == 4)
        ok = Familia4Bytes(d, registro, linha);
    else if (ModeloLeiauteNG(d.modelo))
        ok = Canais(d, registro, linha, 1, 20,
                    [&d](int k, const uint8_t* b) { return Valor3BytesMMNG(d.codigos[k], b); });
    else
        ok = FamiliaClassica(d, registro, linha);
    if (!ok)
        Invalidar(d, linha);
}

void DecodificarRegistro128(DecodificacaoMM& d, const uint8_t* registro, int linha) {
    DataHora(d.grade, registro, linha);
    for (int k = 1; k <= 6; ++k) {
        // The layout is fixed at six 3-byte values, so neither `d.canais` nor `d.largura` is
        // consulted.
        const std::optional<float> v = Valor3BytesMM(static_cast<uint8_t>(d.codigos[k]), registro + 5 + 3 * (k - 1));
        if (!v) {
            // One failure invalidates all six values, including those already written.
            for (int col = 3; col <= 8; ++col)
                Escrever(d.grade, col, linha, QStringLiteral("Inválido"));
            return;
        }
        Escrever(d.grade, k + 2, linha, TextoValorMM(*v));
    }
}
