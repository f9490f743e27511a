// The newer analysers' reader: four quantity sections on one buffer, then the harmonic section.
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "reading/PomekLer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <cstring>

namespace {

// What decides whether a cell applies: its kind and its phase (0 three-phase, 1 to 3).
enum class Classe { Tensao, TensaoLinha, Corrente, Neutro, Frequencia, Desequilibrio, THDU, THDI, AgrupU, AgrupI, Nenhuma };
// Chooses the branch TextoFloat takes. Reativa drops to two decimals from 100000 upwards,
// Desequilibrio skips unit scaling, and Nenhum marks cells TextoFloat is not called for: the
// unnamed floats and the THD words.
enum class Formato { Grandeza, Reativa, Desequilibrio, Nenhum };

// One row of a block table. The row's index is also its place in the reply (4 bytes per row in
// kFloats, 2 in kTHD), so rows cannot be removed or reordered; a value without a control keeps its
// row with a null name.
struct CelulaNG {
    // Goes between "Edit" and the side to form the control's name: "U12" gives EditU12Min and
    // EditU12Max.
    const char* nome;   // nullptr: read with the block, shown nowhere
    const char* unidade;
    Formato formato;
    Classe classe;
    int fase;
};

// The 37 floats of the minima (31003) and maxima (32003) blocks.
const CelulaNG kFloats[] = {
    {"U0", "V", Formato::Grandeza, Classe::Tensao, 0},       {"U12", "V", Formato::Grandeza, Classe::TensaoLinha, 0},
    {"U23", "V", Formato::Grandeza, Classe::TensaoLinha, 0}, {"U31", "V", Formato::Grandeza, Classe::TensaoLinha, 0},
    {"U1", "V", Formato::Grandeza, Classe::Tensao, 1},       {"U2", "V", Formato::Grandeza, Classe::Tensao, 2},
    {"U3", "V", Formato::Grandeza, Classe::Tensao, 3},       {"I0", "A", Formato::Grandeza, Classe::Corrente, 0},
    {"In", "A", Formato::Grandeza, Classe::Neutro, 0},       {"I1", "A", Formato::Grandeza, Classe::Corrente, 1},
    {"I2", "A", Formato::Grandeza, Classe::Corrente, 2},     {"I3", "A", Formato::Grandeza, Classe::Corrente, 3},
    {"Freq", "Hz", Formato::Grandeza, Classe::Frequencia, 0}, {nullptr, "", Formato::Nenhum, Classe::Nenhuma, 0},
    {nullptr, "", Formato::Nenhum, Classe::Nenhuma, 0},      {"FreqIEC", "Hz", Formato::Grandeza, Classe::Frequencia, 0},
    {"P0", "W", Formato::Grandeza, Classe::Corrente, 0},     {"P1", "W", Formato::Grandeza, Classe::Corrente, 1},
    {"P2", "W", Formato::Grandeza, Classe::Corrente, 2},     {"P3", "W", Formato::Grandeza, Classe::Corrente, 3},
    {"Q0", "VAr", Formato::Reativa, Classe::Corrente, 0},    {"Q1", "VAr", Formato::Reativa, Classe::Corrente, 1},
    {"Q2", "VAr", Formato::Reativa, Classe::Corrente, 2},    {"Q3", "VAr", Formato::Reativa, Classe::Corrente, 3},
    {"S0", "VA", Formato::Grandeza, Classe::Corrente, 0},    {"S1", "VA", Formato::Grandeza, Classe::Corrente, 1},
    {"S2", "VA", Formato::Grandeza, Classe::Corrente, 2},    {"S3", "VA", Formato::Grandeza, Classe::Corrente, 3},
    {"FP0", "", Formato::Grandeza, Classe::Corrente, 0},     {"FP1", "", Formato::Grandeza, Classe::Corrente, 1},
    {"FP2", "", Formato::Grandeza, Classe::Corrente, 2},     {"FP3", "", Formato::Grandeza, Classe::Corrente, 3},
    {"FP0D", "", Formato::Grandeza, Classe::Corrente, 0},    {"FP1D", "", Formato::Grandeza, Classe::Corrente, 1},
    {"FP2D", "", Formato::Grandeza, Classe::Corrente, 2},    {"FP3D", "", Formato::Grandeza, Classe::Corrente, 3},
    {"Deseq", "%", Formato::Desequilibrio, Classe::Desequilibrio, 0},
};

// The 12 words of the THD minima (33201) and maxima (33401) blocks.
const CelulaNG kTHD[] = {
    {"THDU1", nullptr, Formato::Nenhum, Classe::THDU, 1},      {"THDU2", nullptr, Formato::Nenhum, Classe::THDU, 2},
    {"THDU3", nullptr, Formato::Nenhum, Classe::THDU, 3},      {"THDI1", nullptr, Formato::Nenhum, Classe::THDI, 1},
    {"THDI2", nullptr, Formato::Nenhum, Classe::THDI, 2},      {"THDI3", nullptr, Formato::Nenhum, Classe::THDI, 3},
    {"THD_AG_U1", nullptr, Formato::Nenhum, Classe::AgrupU, 1}, {"THD_AG_U2", nullptr, Formato::Nenhum, Classe::AgrupU, 2},
    {"THD_AG_U3", nullptr, Formato::Nenhum, Classe::AgrupU, 3}, {"THD_AG_I1", nullptr, Formato::Nenhum, Classe::AgrupI, 1},
    {"THD_AG_I2", nullptr, Formato::Nenhum, Classe::AgrupI, 2}, {"THD_AG_I3", nullptr, Formato::Nenhum, Classe::AgrupI, 3},
};

// Sub-models that measure no current.
bool SemCorrente(int m, int v) { return (m == 160 && Em(v, {1, 17, 19})) || (m == 161 && Em(v, {1, 5, 17, 19})); }
// Sub-models without the grouping THDs and the unbalance.
bool SemAgrupamento(int m, int v) { return (m == 160 || m == 161) && (v == 18 || v == 19); }

// Phase rule of the per-phase values: phase 2 is missing on connection types 1 and 2, phase 3
// (and the three-phase value) on type 2.
bool FaseExiste(int fase, int tl) {
    // Phase 2 needs a type other than 1 and 2, so on type 1 phases 1 and 3 remain, and on type 2
    // phase 1 alone.
    if (fase == 2)
        return tl != 1 && tl != 2;
    if (fase == 3 || fase == 0)
        return tl != 2;
    // Phase 1 exists on every connection type.
    return true;
}

// Decides whether a cell gets a value or the empty text, from the connection type first and then
// from what the sub-model measures.
bool Mostra(const CelulaNG& c, int tl, int m, int v) {
    const bool delta = tl == 48 || tl == 49;
    switch (c.classe) {
    // The ternary takes in the whole rest of the line: the three-phase voltage depends on type 2
    // alone, while the phase voltages also disappear on 48 and 49. On type 48, U0 is shown and U1
    // is blank.
    case Classe::Tensao: return c.fase == 0 ? tl != 2 : !delta && FaseExiste(c.fase, tl);
    case Classe::TensaoLinha: return tl == 0 || delta;
    // Powers and power factors carry this class too, so a sub-model without current blanks P, Q, S
    // and FP together with I.
    case Classe::Corrente: return !SemCorrente(m, v) && FaseExiste(c.fase, tl);
    case Classe::Neutro: return !SemCorrente(m, v) && tl == 0;
    case Classe::Frequencia: return true;
    case Classe::Desequilibrio: return !SemAgrupamento(m, v) && (tl == 0 || delta);
    case Classe::THDU: return FaseExiste(c.fase, tl);
    case Classe::THDI: return !SemCorrente(m, v) && FaseExiste(c.fase, tl);
    case Classe::AgrupU: return !SemAgrupamento(m, v) && FaseExiste(c.fase, tl);
    case Classe::AgrupI: return !SemAgrupamento(m, v) && !SemCorrente(m, v) && FaseExiste(c.fase, tl);
    case Classe::Nenhuma: return false;
    }
    return false;
}

// Joins four bytes, least significant first, into the float's bit pattern: 00 00 80 3F gives
// 0x3F800000, which is 1.0. Each byte is widened before its shift so that the top one cannot
// overflow a signed int.
uint32_t Bits(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Builds number and unit as one text, because these cells have a single box for both. The unit
// comes back from the formatter through `unidade`, which may carry a prefix in front of the base
// unit.
QString TextoFloat(const CelulaNG& c, const uint8_t* p) {
    const uint32_t bits = Bits(p);
    const QString base = QString::fromLatin1(c.unidade);
    QString unidade;
    QString numero;
    if (c.formato == Formato::Desequilibrio) {
        // Compared as a bit pattern, since a NaN compares unequal to every float, itself included.
        // This text goes out without a unit.
        if (bits == 0x7FFFFFFFu)
            return QStringLiteral("NAN");
        numero = FormatarGrandezaSemEscala(bits, base, unidade);
    } else if (c.formato == Formato::Reativa && std::abs(LerFloat(p)) >= 100000.0f) {
        // The test takes the absolute value, so -150000 gets the shorter form just as 150000 does.
        numero = FormatarGrandeza2Casas(bits, base, unidade);
    } else {
        numero = FormatarGrandeza(bits, base, unidade);
    }
    return numero + QLatin1Char(' ') + unidade;
}

// Looks the box up by object name among all descendants; a null window gives null.
QLineEdit* Edit(QObject* janela, const QString& nome) { return janela ? janela->findChild<QLineEdit*>(nome) : nullptr; }

// A name without a control in the window is skipped silently, so a table row with a misspelt name
// shows nothing and raises no error.
void Escrever(QObject* janela, const QString& nome, const QString& texto) {
    if (QLineEdit* e = Edit(janela, nome))
        e->setText(texto);
}

// Pulada goes on with the next block and leaves the boxes as they are; Parar ends the whole pass,
// the harmonic section included.
enum class Leitura { Lida, Pulada, Parar };

// One read into `buffer`; a failure stops the reading when "Para Leitura" is ticked.
Leitura Ler(TFormPomekLer* j, int registro, int quantidade, uint8_t* buffer, int capacidade) {
    // The sections share one buffer, so it is zeroed first: a short or failed reply cannot leave
    // bytes of the previous section behind.
    std::memset(buffer, 0, size_t(capacidade));
    const int32_t r = LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, quantidade, buffer, capacidade);
    // Success means exactly the requested number of registers; an error code and a partial count
    // are treated alike.
    if (r == quantidade)
        return Leitura::Lida;
    // Without a reading window there is no box to consult, and a failure just skips the block.
    if (j && j->CheckBoxPararErro->isChecked()) {
        ErroComunicacao(j, r);
        return Leitura::Parar;
    }
    return Leitura::Pulada;
}

// The harmonic section: orders 2 to 7 of U1 to U3 and I1 to I3, minima then maxima.
void Harmonicas(TFormPomekLer* j, uint8_t* buffer, int capacidade) {
    // Taken afresh from the shared state, not handed over from LeMinMaxNG's own copies.
    const int m = ModeloAtual;
    const int v = VersaoAtual;
    const int tl = TipoLigacao;
    QString sufixoTensao = QStringLiteral("%");
    // Model 161 in versions 39 and 40 shows current harmonics in amperes. Versions 48 and 49
    // replace this default below with what the device reports.
    QString sufixoCorrente = m == 161 && (v == 39 || v == 40) ? QStringLiteral(" A") : QStringLiteral(" %");
    if (m == 161 && (v == 48 || v == 49)) {
        uint8_t b[16] = {};
        // A failed read leaves the window as it is, without a message.
        if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 40007, 1, b, sizeof b) < 0)
            return;
        // The register arrives high byte first. Bit 0x0002 selects amperes and bit 0x0004 volts,
        // independently: bytes 00 06 set both, 00 04 gives volts with currents in percent.
        const uint16_t unidades = uint16_t(b[0] << 8 | b[1]);
        sufixoCorrente = unidades & 0x0002 ? QStringLiteral(" A") : QStringLiteral(" %");
        sufixoTensao = unidades & 0x0004 ? QStringLiteral(" V") : QStringLiteral(" %");
    }
    const char* const grandezas[] = {"U1", "U2", "U3", "I1", "I2", "I3"};
    for (bool maximos : {false, true}) {
        for (int q = 0; q < 6; ++q) {
            // Indices 0 to 2 are the voltages and 3 to 5 the currents; the remainder gives the
            // phase, so q = 4 is I2, phase 2.
            const bool corrente = q >= 3;
            const int fase = q % 3 + 1;
            const QString nome = QStringLiteral("EditHarm") + QString::fromLatin1(grandezas[q]);
            const QString lado = maximos ? QStringLiteral("Max") : QStringLiteral("Min");
            if ((corrente && SemCorrente(m, v)) || !FaseExiste(fase, tl)) {
                // A quantity that does not apply has its six boxes emptied without a request,
                // which saves time and removes texts left from another connection type.
                for (int h = 2; h <= 7; ++h)
                    Escrever(FormMinMax_Harm, nome + QStringLiteral("H%1").arg(h) + lado, QString());
                continue;
            }
            // The quantities lie 80 registers apart and 12 registers hold six floats: the maxima
            // of I2 (q = 4) start at 36003 + 320 = 36323.
            const Leitura l = Ler(j, (maximos ? 36003 : 35003) + 80 * q, 12, buffer, capacidade);
            if (l == Leitura::Parar)
                return;
            // The boxes of this quantity keep their last texts and the next quantity is still
            // tried.
            if (l == Leitura::Pulada)
                continue;
            for (int k = 0; k < 6; ++k) {
                // The shared ValorMinMax is left holding the last harmonic decoded.
                ValorMinMax = LerFloat(buffer + 4 * k);
                // The first float is order 2, hence k + 2. The value is multiplied by 100 before
                // it is formatted with two decimals: 0.0325 becomes 3.25.
                Escrever(FormMinMax_Harm, nome + QStringLiteral("H%1").arg(k + 2) + lado,
                         TextoDecimal(double(ValorMinMax) * 100.0, 2) + QLatin1Char(' ') +
                             (corrente ? sufixoCorrente : sufixoTensao));
            }
        }
    }
}

} // namespace

// Runs one full pass: minima floats, minima THD, the same two blocks for the maxima, then the
// harmonics. A stop in any block returns at once, while a skipped block leaves its boxes
// unchanged.
void LeMinMaxNG(TFormPomekLer* j) {
    // Copied once, so that every cell of the two main sections follows the same model and
    // connection type even if the shared values change during a request.
    const int m = ModeloAtual;
    const int v = VersaoAtual;
    const int tl = TipoLigacao;
    // One buffer of 74 registers for every section.
    uint8_t buffer[148] = {};
    for (bool maximos : {false, true}) {
        const QString lado = maximos ? QStringLiteral("Max") : QStringLiteral("Min");
        // 74 registers are 37 floats, or 148 bytes: exactly the buffer's size and the length of
        // kFloats. A longer block needs all three changed together.
        Leitura l = Ler(j, maximos ? 32003 : 31003, 74, buffer, sizeof buffer);
        if (l == Leitura::Parar)
            return;
        if (l == Leitura::Lida) {
            // The row index gives the byte offset: Freq is row 12, bytes 48 to 51, registers 31027
            // and 31028 of the minima.
            for (size_t i = 0; i < std::size(kFloats); ++i) {
                const CelulaNG& c = kFloats[i];
                if (!c.nome)
                    continue;
                const QString nome = QStringLiteral("Edit") + QString::fromLatin1(c.nome) + lado;
                // Hidden cells are written as empty, not passed over, so a value from an earlier
                // connection type does not stay on screen.
                Escrever(FormMinMax_NG, nome, Mostra(c, tl, m, v) ? TextoFloat(c, buffer + 4 * i) : QString());
            }
        }
        l = Ler(j, maximos ? 33401 : 33201, 12, buffer, sizeof buffer);
        if (l == Leitura::Parar)
            return;
        if (l == Leitura::Lida) {
            for (size_t i = 0; i < std::size(kTHD); ++i) {
                const CelulaNG& c = kTHD[i];
                // Each word counts hundredths of a percent: 329 shows as 3.29.
                const float valor = float(LerInt16BE(buffer + 2 * i) * 0.01);
                Escrever(FormMinMax_NG, QStringLiteral("Edit") + QString::fromLatin1(c.nome) + lado,
                         Mostra(c, tl, m, v) ? TextoDecimal(valor, 2) + QStringLiteral(" %") : QString());
            }
        }
    }
    // The harmonics cost up to 12 more requests per pass, so they are read only while their window
    // is open. The main buffer is reused, of which each harmonic block needs 24 bytes.
    if (plataforma::Visivel(FormMinMax_Harm))
        Harmonicas(j, buffer, sizeof buffer);
}
