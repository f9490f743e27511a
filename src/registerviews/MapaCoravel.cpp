/*
 * Holds the register map of the view and turns raw reply bytes into display texts.
 * kLeiturasCoravel lists the requests of one polling round; MostrarBlocoCoravel picks the map rows
 * that fall inside a block and scales each value, or blanks it when the meter's connection type
 * does not provide it. UnidadesIniciaisCoravel gives the units shown before the first reply. The
 * code touches no widget: it returns widget names with their texts, and the caller applies them.
 */
#include "registerviews/MapaCoravel.h"

#include "core/Geral.h"
#include "registerviews/RegrasVisoes.h"

#include <QPair>

// Start register and count of each request, in sending order. Together they cover 39001 to 39046.
// The last one runs from 39013 to 39018, so 39017 and 39018 are read and shown twice per round.
const LeituraCoravel kLeiturasCoravel[12] = {
    {39032, 3}, {39004, 3}, {39023, 6}, {39029, 3}, {39009, 4}, {39008, 1},
    {39007, 1}, {39001, 3}, {39035, 6}, {39041, 6}, {39017, 6}, {39013, 6},
};

namespace {

using G = GrupoLigacao;

// What a register shows when its connection type is not listed.
enum class Senao { Vazio, Zero, VazioRotuloA };

// One row per register: the field it fills, the scale factor, the decimals shown, and the
// connection group that decides whether the value applies. A null rotulo means that the reading
// never touches a unit label.
struct RegistroCoravel {
    int registro;
    const char* edit;
    float fator;
    int casas;
    bool limite100;        // THD: at most 100.0
    const char* rotulo;    // unit label, or nullptr
    const char* unidade;
    G grupo;
    Senao senao;
};

// The rows are matched by register number, so their order affects only the order of the returned
// fields. The edit and label names must equal the widget names of the window. Maxima and minima
// alternate: 39035 is the voltage maximum of phase 0, 39036 its minimum, 39037 the maximum of
// phase 1.
constexpr RegistroCoravel kMapa[] = {
    {39001, "EditUFF1", 0.01f, 2, false, "LabelUFF1", "kV", G::EntreLinhas, Senao::Vazio},
    {39002, "EditUFF2", 0.01f, 2, false, "LabelUFF2", "kV", G::EntreLinhas, Senao::Vazio},
    {39003, "EditUFF3", 0.01f, 2, false, "LabelUFF3", "kV", G::EntreLinhas, Senao::Vazio},
    {39004, "EditI1", 0.1f, 1, false, "LabelI1", "A", G::CorrenteL1, Senao::Vazio},
    {39005, "EditI2", 0.1f, 1, false, "LabelI2", "A", G::CorrenteL2, Senao::Vazio},
    {39006, "EditI3", 0.1f, 1, false, "LabelI3", "A", G::CorrenteL3, Senao::Vazio},
    {39007, "EditINeutro", 0.1f, 1, false, "LabelINeutro0", "A", G::Neutro, Senao::VazioRotuloA},
    {39008, "EditF0", 0.01f, 2, false, nullptr, nullptr, G::Sempre, Senao::Vazio},
    {39009, "EditP0", 0.01f, 2, false, "LabelP0", "MW", G::Trifasico, Senao::Vazio},
    {39010, "EditQ0", 0.01f, 2, false, "LabelQ0", "MVAr", G::Trifasico, Senao::Vazio},
    {39011, "EditS0", 0.01f, 2, false, "LabelS0", "MVA", G::Trifasico, Senao::Vazio},
    {39012, "EditPF0", 0.001f, 3, false, nullptr, nullptr, G::Trifasico, Senao::Vazio},
    {39013, "EditEAP", 1.0f, 1, false, "LabelEAPuni", "kWh", G::Sempre, Senao::Vazio},
    {39014, "EditEAN", 1.0f, 1, false, "LabelEANuni", "kWh", G::Sempre, Senao::Vazio},
    {39015, "EditERP", 1.0f, 1, false, "LabelERPuni", "kVArh", G::Sempre, Senao::Vazio},
    {39016, "EditERN", 1.0f, 1, false, "LabelERNuni", "kVArh", G::Sempre, Senao::Vazio},
    {39017, "EditTHDU1", 0.1f, 1, true, nullptr, nullptr, G::MenosQuatro, Senao::Vazio},
    {39018, "EditTHDU2", 0.1f, 1, true, nullptr, nullptr, G::TensaoL2, Senao::Vazio},
    {39019, "EditTHDU3", 0.1f, 1, true, nullptr, nullptr, G::THDTensaoL3, Senao::Vazio},
    {39020, "EditTHDI1", 0.1f, 1, true, nullptr, nullptr, G::Sempre, Senao::Vazio},
    {39021, "EditTHDI2", 0.1f, 1, true, nullptr, nullptr, G::CorrenteL2, Senao::Vazio},
    {39022, "EditTHDI3", 0.1f, 1, true, nullptr, nullptr, G::CorrenteL3, Senao::Vazio},
    {39023, "EditP1", 0.01f, 2, false, "LabelP1", "MW", G::PotenciaL1, Senao::Vazio},
    {39024, "EditP2", 0.01f, 2, false, "LabelP2", "MW", G::PotenciaL2, Senao::Vazio},
    {39025, "EditP3", 0.01f, 2, false, "LabelP3", "MW", G::PotenciaL3, Senao::Vazio},
    {39026, "EditQ1", 0.01f, 2, false, "LabelQ1", "kVAr", G::PotenciaL1, Senao::Vazio},
    {39027, "EditQ2", 0.01f, 2, false, "LabelQ2", "kVAr", G::PotenciaL2, Senao::Vazio},
    {39028, "EditQ3", 0.01f, 2, false, "LabelQ3", "kVAr", G::PotenciaL3, Senao::Vazio},
    {39029, "EditS1", 0.01f, 2, false, "LabelS1", "MVA", G::PotenciaL1, Senao::Vazio},
    {39030, "EditS2", 0.01f, 2, false, "LabelS2", "MVA", G::PotenciaL2, Senao::Vazio},
    {39031, "EditS3", 0.01f, 2, false, "LabelS3", "MVA", G::PotenciaL3, Senao::Vazio},
    {39032, "EditUFN1", 0.01f, 2, false, "LabelUFN1", "kV", G::TensaoL1, Senao::Zero},
    {39033, "EditUFN2", 0.01f, 2, false, "LabelUFN2", "kV", G::TensaoL2, Senao::Zero},
    {39034, "EditUFN3", 0.01f, 2, false, "LabelUFN3", "kV", G::TensaoL3, Senao::Zero},
    {39035, "EditUMAX0", 0.01f, 2, false, "LabelUMax0", "kV", G::Sempre, Senao::Vazio},
    {39036, "EditUMIN0", 0.01f, 2, false, "LabelUMin0", "kV", G::Sempre, Senao::Vazio},
    {39037, "EditUMAX1", 0.01f, 2, false, "LabelUMax1", "kV", G::Sempre, Senao::Vazio},
    {39038, "EditUMIN1", 0.01f, 2, false, "LabelUMin1", "kV", G::Sempre, Senao::Vazio},
    {39039, "EditUMAX2", 0.01f, 2, false, "LabelUMax2", "kV", G::Sempre, Senao::Vazio},
    {39040, "EditUMIN2", 0.01f, 2, false, "LabelUMin2", "kV", G::Sempre, Senao::Vazio},
    {39041, "EditIMAX0", 0.1f, 1, false, "LabelIMax0", "A", G::Sempre, Senao::Vazio},
    {39042, "EditIMIN0", 0.1f, 1, false, "LabelIMin0", "A", G::Sempre, Senao::Vazio},
    {39043, "EditIMAX1", 0.1f, 1, false, "LabelIMax1", "A", G::Sempre, Senao::Vazio},
    {39044, "EditIMIN1", 0.1f, 1, false, "LabelIMin1", "A", G::Sempre, Senao::Vazio},
    {39045, "EditIMAX2", 0.1f, 1, false, "LabelIMax2", "A", G::Sempre, Senao::Vazio},
    {39046, "EditIMIN2", 0.1f, 1, false, "LabelIMin2", "A", G::Sempre, Senao::Vazio},
};

} // namespace

// Needs at least 2 * quantidade bytes in dados, two per register. Returns one field for each
// mapped register in the block, including those without a value for connection type tl, so that
// their old text gets replaced.
QList<CampoCoravel> MostrarBlocoCoravel(int registro, int quantidade, const uint8_t* dados, int tl) {
    QList<CampoCoravel> campos;
    for (const RegistroCoravel& m : kMapa) {
        // Position of the register inside the block. For a block of 6 from 39023, register 39026
        // gives k = 3 and uses bytes 6 and 7; 39029 gives 6 and is skipped.
        const int k = m.registro - registro;
        if (k < 0 || k >= quantidade)
            continue;
        CampoCoravel c;
        c.edit = QString::fromLatin1(m.edit);
        c.rotulo = m.rotulo ? QString::fromLatin1(m.rotulo) : QString();
        // Without a value the text stays empty, which clears the field, except that the phase
        // voltages show a zero with one decimal. Only the neutral current also sets its unit here;
        // the other labels are left alone.
        if (!MostraNaLigacao(m.grupo, tl)) {
            if (m.senao == Senao::Zero)
                c.texto = TextoDecimal(0, 1);
            else if (m.senao == Senao::VazioRotuloA)
                c.unidade = QStringLiteral("A");
            campos << c;
            continue;
        }
        // The high byte comes first, and the cast to int16_t restores the sign. Bytes FF 38 make
        // 65336, which becomes -200, and with a factor of 0.01 the field shows -2 with two
        // decimals.
        const auto palavra = int16_t(uint16_t((dados[2 * k] << 8) | dados[2 * k + 1]));
        float valor = float(palavra) * m.fator;
        // Caps only the distortion rows: a raw 1005 gives 100.5 and is shown as 100. Negative
        // values pass unchanged.
        if (m.limite100 && valor > 100.0f)
            valor = 100.0f;
        c.texto = TextoDecimal(valor, m.casas);
        // The unit is set only where the row names a label; otherwise the optional stays empty and
        // the caller keeps the label's text.
        if (m.rotulo)
            c.unidade = QString::fromLatin1(m.unidade);
        campos << c;
    }
    return campos;
}

// Pairs of label name and unit, applied when the window opens.
QList<QPair<QString, QString>> UnidadesIniciaisCoravel() {
    QList<QPair<QString, QString>> u;
    // Both ends of the range are included: "LabelUMax" from 0 to 2 yields LabelUMax0, LabelUMax1
    // and LabelUMax2, and a range of 0 to 0 yields a single label.
    const auto por = [&u](const char* prefixo, int de, int ate, const char* texto) {
        for (int i = de; i <= ate; ++i)
            u << qMakePair(QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i), QString::fromLatin1(texto));
    };
    por("LabelUFN", 1, 3, "kV");
    por("LabelUFF", 1, 3, "kV");
    por("LabelUMax", 0, 2, "kV");
    por("LabelUMin", 0, 2, "kV");
    por("LabelI", 1, 3, "A");
    por("LabelINeutro", 0, 0, "A");
    por("LabelIMax", 0, 2, "A");
    por("LabelIMin", 0, 2, "A");
    por("LabelP", 0, 3, "MW");
    por("LabelS", 0, 3, "MVA");
    por("LabelQ", 0, 3, "MVAr");
    // The map has no label for the frequency register 39008, so this is the only place here that
    // supplies its unit.
    por("LabelF", 0, 0, "Hz");
    // The energy labels end in "uni" instead of a digit, so the numbering helper cannot build
    // their names.
    u << qMakePair(QStringLiteral("LabelEAPuni"), QStringLiteral("kWh"))
      << qMakePair(QStringLiteral("LabelEANuni"), QStringLiteral("kWh"))
      << qMakePair(QStringLiteral("LabelERPuni"), QStringLiteral("kVArh"))
      << qMakePair(QStringLiteral("LabelERNuni"), QStringLiteral("kVArh"));
    return u;
}
