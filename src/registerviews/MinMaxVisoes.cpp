/*
 * Reads the device's own minima and maxima at the end of a 16-bit view's pass and writes them into
 * the minima and maxima window. LerMinMaxDaVisao walks the nine reads twice, minima then maxima,
 * hands the bytes of each complete reply to TextosMinMax and puts the resulting texts on screen
 * through Aplicar. TextosMinMax touches no widget: it picks the quantities of one read from
 * kGrandezas, decides by connection type whether each is shown, and scales it. The device address,
 * model, ratios and connection type come from globals, while the word encoding and register offset
 * come from the view.
 */
#include "registerviews/MinMaxVisoes.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "minmax/MinMax.h"
#include "registerviews/VisaoInt16.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

// An entry's position is also its index into `usados` in TextosMinMax, so the two tables must
// change together. No count may pass 12, the number of registers the buffer in LerMinMaxDaVisao
// holds.
const LeituraMinMax kLeiturasMinMax[9] = {
    {38829, 12}, {38822, 4}, {38847, 6}, {38858, 1}, {38835, 12}, {38841, 12}, {38824, 8}, {38828, 2}, {38852, 6},
};

namespace {

using G = GrupoLigacao;

enum class Tipo { Tensao, Corrente, Potencia, FatorPotencia, Frequencia, THD };

// A null `base` marks a quantity with no unit label: its number is shown without a prefix, and
// Aplicar changes only the edit.
struct GrandezaVisao {
    int registro;
    Tipo tipo;
    const char* base;
    G grupo;
    const char* minimo;   // edit of the minimum; the label is "Label" and the rest of the name
    const char* maximo;
};

// Registers are those of the signed view's minimum block, and the same rows serve the maxima and
// the offset view, because TextosMinMax compares them with the read's own start before any offset
// is added.
constexpr GrandezaVisao kGrandezas[] = {
    {38829, Tipo::Tensao, "V", G::TensaoL1Com17, "EditUFN1", "EditMaxUFN1"},
    {38830, Tipo::Tensao, "V", G::TensaoL2Com17, "EditUFN2", "EditMaxUFN2"},
    {38831, Tipo::Tensao, "V", G::THDTensaoL3, "EditUFN3", "EditMaxUFN3"},
    {38832, Tipo::Corrente, "A", G::CorrenteL1, "EditI1", "EditMaxI1"},
    {38833, Tipo::Corrente, "A", G::CorrenteL2, "EditI2", "EditMaxI2"},
    {38834, Tipo::Corrente, "A", G::CorrenteL3, "EditI3", "EditMaxI3"},
    {38822, Tipo::Tensao, "V", G::Trifasico, "EditUFN0", "EditMaxUFN0"},
    {38823, Tipo::Corrente, "A", G::Trifasico, "EditI0", "EditMaxI0"},
    {38847, Tipo::Tensao, "V", G::EntreLinhas, "EditUFF1", "EditMaxUFF1"},
    {38848, Tipo::Tensao, "V", G::EntreLinhas, "EditUFF2", "EditMaxUFF2"},
    {38849, Tipo::Tensao, "V", G::EntreLinhas, "EditUFF3", "EditMaxUFF3"},
    {38858, Tipo::Corrente, "A", G::Neutro, "EditINeutro", "EditMaxINeutro"},
    {38835, Tipo::Potencia, "W", G::PotenciaL1, "EditMinP1", "EditMaxP1"},
    {38836, Tipo::Potencia, "W", G::PotenciaL2, "EditMinP2", "EditMaxP2"},
    {38837, Tipo::Potencia, "W", G::PotenciaL3, "EditMinP3", "EditMaxP3"},
    {38838, Tipo::Potencia, "VAr", G::PotenciaL1, "EditMinQ1", "EditMaxQ1"},
    {38839, Tipo::Potencia, "VAr", G::PotenciaL2, "EditMinQ2", "EditMaxQ2"},
    {38840, Tipo::Potencia, "VAr", G::PotenciaL3, "EditMinQ3", "EditMaxQ3"},
    {38841, Tipo::Potencia, "VA", G::PotenciaL1, "EditMinS1", "EditMaxS1"},
    {38842, Tipo::Potencia, "VA", G::PotenciaL2, "EditMinS2", "EditMaxS2"},
    {38843, Tipo::Potencia, "VA", G::PotenciaL3, "EditMinS3", "EditMaxS3"},
    {38844, Tipo::FatorPotencia, nullptr, G::PotenciaL1, "EditMinPF1", "EditMaxPF1"},
    {38845, Tipo::FatorPotencia, nullptr, G::PotenciaL2, "EditMinPF2", "EditMaxPF2"},
    {38846, Tipo::FatorPotencia, nullptr, G::PotenciaL3, "EditMinPF3", "EditMaxPF3"},
    {38824, Tipo::FatorPotencia, nullptr, G::Trifasico, "EditMinPF0", "EditMaxPF0"},
    {38825, Tipo::Potencia, "VA", G::Trifasico, "EditMinS0", "EditMaxS0"},
    {38826, Tipo::Potencia, "VAr", G::Trifasico, "EditMinQ0", "EditMaxQ0"},
    {38827, Tipo::Potencia, "W", G::Trifasico, "EditMinP0", "EditMaxP0"},
    {38828, Tipo::Frequencia, nullptr, G::Sempre, "EditMinFreq", "EditMaxFreq"},
    {38852, Tipo::THD, nullptr, G::MenosQuatro, "EditMinTHDU1", "EditMaxTHDU1"},
    {38853, Tipo::THD, nullptr, G::TensaoL2, "EditMinTHDU2", "EditMaxTHDU2"},
    {38854, Tipo::THD, nullptr, G::THDTensaoL3, "EditMinTHDU3", "EditMaxTHDU3"},
    {38855, Tipo::THD, nullptr, G::MenosQuatro, "EditMinTHDI1", "EditMaxTHDI1"},
    {38856, Tipo::THD, nullptr, G::CorrenteL2, "EditMinTHDI2", "EditMaxTHDI2"},
    {38857, Tipo::THD, nullptr, G::CorrenteL3, "EditMinTHDI3", "EditMaxTHDI3"},
};

// The two rules in which the offset-word view differs.
G GrupoDaVisao(const GrandezaVisao& g, bool maximo, Codificacao c) {
    if (c != Codificacao::Deslocada)
        return g.grupo;
    // Shown under type 4 too, the one type that MenosQuatro leaves out.
    if (g.registro == 38855)
        return G::Sempre;
    // CorrenteL3 adds type 4 to the types of THDTensaoL3, so under type 4 the maximum is filled
    // while its minimum stays blank.
    if (g.registro == 38854 && maximo)
        return G::CorrenteL3;
    return g.grupo;
}

void FecharMinMax() {
    if (FormMinMax)
        FormMinMax->close();
}

// Finds the controls by object name, and a name without a control is skipped. The caller must have
// checked that FormMinMax exists.
void Aplicar(const QList<TextoMinMax>& textos) {
    for (const TextoMinMax& t : textos) {
        if (auto* e = FormMinMax->findChild<QLineEdit*>(t.edit))
            e->setText(t.texto);
        // An empty name must not reach findChild: a null name matches any label, so a power factor
        // would overwrite the text of the first one found.
        if (!t.rotulo.isEmpty())
            if (auto* r = FormMinMax->findChild<QLabel*>(t.rotulo))
                r->setText(t.unidade);
    }
}

void LerMinMaxDaVisao(TFormVisaoInt16* visao) {
    if (!FormMinMax)
        return;
    // A window that exists but is not shown is closed here, and no request is sent for it.
    if (!plataforma::Visivel(FormMinMax)) {
        FecharMinMax();
        return;
    }
    // The devices whose views show the "Min/Max" button keep these records.
    if (!ModeloVisaoNeutro(ModeloAtual, VersaoAtual, FirmwareAtual)) {
        FecharMinMax();
        return;
    }
    // The encoding and offset are copied before the first read, so the loop needs the view itself
    // only through the guarded pointer.
    const Codificacao c = visao->Variante().codificacao;
    const int deslocamento = visao->Variante().deslocamento;
    QPointer<TFormVisaoInt16> janela(visao);
    // Sized for the longest read, 12 registers of two bytes, and reused by all reads. Its content
    // is used only after a reply of the full length.
    uint8_t dados[2 * 12] = {};
    for (const bool maximo : {false, true}) {
        for (int i = 0; i < 9; ++i) {
            const LeituraMinMax& l = kLeiturasMinMax[i];
            // The maximum of a quantity lies 100 registers after its minimum: the third read asks
            // from 38847 for the minima and from 38947 for the maxima, plus the view's offset. An
            // invalid address sends nothing and is handled like a device that did not answer.
            const int32_t r =
                EnderecoValido(EnderecoCadastro)
                    ? LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro),
                                        l.registro + deslocamento + (maximo ? 100 : 0), l.quantidade, dados, sizeof dados)
                    : kSemResposta;
            // Either window may be gone by the time the read returns, so both are checked again
            // before anything is touched.
            if (!janela || !FormMinMax)
                return;
            // Anything but the full register count is a failure. With the stop-on-error box
            // checked, the view stops polling and the remaining reads are dropped; otherwise only
            // this read is skipped and its controls keep their earlier texts.
            if (r != l.quantidade) {
                if (janela->CheckBoxPararErro->isChecked()) {
                    janela->PararLeituraComErro(r);
                    return;
                }
                continue;
            }
            Aplicar(TextosMinMax(i, maximo, c, dados, TPAtual, TCAtual, TipoLigacao));
        }
    }
}

} // namespace

QList<TextoMinMax> TextosMinMax(int leitura, bool maximo, Codificacao c, const uint8_t* dados, float tp, float tc,
                                int tl) {
    QList<TextoMinMax> textos;
    // An index outside the table yields an empty list.
    if (leitura < 0 || leitura >= 9)
        return textos;
    const LeituraMinMax& l = kLeiturasMinMax[leitura];
    // The reads ask for more registers than they use: only the quantities of the read's own
    // list count, never a neighbour another read shows.
    const int usados[9] = {6, 2, 3, 1, 6, 6, 4, 1, 6};
    for (const GrandezaVisao& g : kGrandezas) {
        // The distance from the read's start is the position in the reply. Read 1 starts at 38822
        // and uses 2 of its 4 registers: 38823 gives k = 1, bytes 2 and 3, while 38824 gives k = 2
        // and is left to read 6.
        const int k = g.registro - l.registro;
        if (k < 0 || k >= usados[leitura])
            continue;
        TextoMinMax t;
        t.edit = QString::fromLatin1(maximo ? g.maximo : g.minimo);
        // Dropping the four letters of "Edit" turns "EditMaxI1" into "LabelMaxI1".
        if (g.base)
            t.rotulo = QStringLiteral("Label") + t.edit.mid(4);
        if (!MostraNaLigacao(GrupoDaVisao(g, maximo, c), tl)) {
            // Blanked: the label back to the base unit, the totals included.
            if (g.base)
                t.unidade = QString::fromLatin1(g.base);
            textos << t;
            continue;
        }
        // High byte first: 0x12 and 0x34 give 0x1234, or 4660.
        const uint16_t w = uint16_t((dados[2 * k] << 8) | dados[2 * k + 1]);
        const double r = PalavraVisao(w, c);
        TextoGrandeza v;
        switch (g.tipo) {
        case Tipo::Tensao: v = TextoComPrefixo(EscalaTensao(r, tp), QLatin1String(g.base)); break;
        // Phase currents go through EscalaNeutro as well, so the model-150 factors of
        // EscalaCorrente do not apply here. The zeros passed as model and version for the powers
        // have the same effect.
        case Tipo::Corrente: v = TextoComPrefixo(EscalaNeutro(r, tc), QLatin1String(g.base)); break;
        case Tipo::Potencia: v = TextoComPrefixo(EscalaPotencia(r, tp, tc, 0, 0), QLatin1String(g.base)); break;
        case Tipo::FatorPotencia: v.valor = TextoDecimal(EscalaFatorPotencia(r), 3); break;
        case Tipo::Frequencia: v.valor = TextoDecimal(EscalaFrequencia(r), 2); break;
        // The word counts tenths of a percent: 57 becomes 5.7, and anything from 1000 up is held
        // at 100.
        case Tipo::THD: v.valor = TextoDecimal(std::min(float(PalavraTHD(w, c) * 0.1), 100.0f), 1); break;
        }
        t.texto = v.valor;
        t.unidade = v.unidade;
        textos << t;
    }
    return textos;
}

// Converting to the common base class needs the complete derived type, which is why both view
// headers are included.
void LeMinMaxInt16(TFormInt16* visao) { LerMinMaxDaVisao(visao); }
void LeMinMaxUint16(TFormUint16* visao) { LerMinMaxDaVisao(visao); }
