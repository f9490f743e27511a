// The front-panel emulator: key scripts through the window's handlers, checked on the panel
// state and the controls. Timer handlers are called directly.
#include "core/Emulador.h"
#include "support/AmbienteTeste.h"

#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace coremulador;

// Runs a script on the window: "D" taps a key (down and up), "+W" / "-W" press / release,
// "k6" / "+k6" the numeric keypad's 6 (8, 2), "T" the end of the hold timer, "P" a blink.
void Rodar(TFormEmulador& janela, const char* roteiro) {
    for (const QString& passo : QString::fromLatin1(roteiro).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (passo == QLatin1String("T")) {
            janela.TimerTimer();
            continue;
        }
        if (passo == QLatin1String("P")) {
            janela.TimerPiscaTimer();
            continue;
        }
        QString nome = passo;
        const QChar sinal = nome.at(0);
        if (sinal == QLatin1Char('+') || sinal == QLatin1Char('-'))
            nome.remove(0, 1);
        Qt::KeyboardModifiers mod = Qt::NoModifier;
        if (nome.startsWith(QLatin1Char('k'))) {
            mod = Qt::KeypadModifier;
            nome.remove(0, 1);
        }
        const int tecla = nome.at(0).unicode();   // Qt key codes of A-Z and 0-9 are their characters
        if (sinal != QLatin1Char('-'))
            janela.FormKeyDown(tecla, mod);
        if (sinal != QLatin1Char('+'))
            janela.FormKeyUp(tecla, mod);
    }
}

class Emulador : public teste::TesteAmbiente {
protected:
    void Rodar(const char* roteiro) { ::Rodar(janela_, roteiro); }
    const PainelEmulador& P() const { return janela_.Painel(); }

    TFormEmulador janela_;
};

constexpr const char* kFuncao = "+W +Z T -Z -W";

TEST_F(Emulador, Navegacao) {
    struct Caso {
        const char* roteiro;
        const char* cabecalho;
        int tela;
        int menu;
        bool programacao;
        int paridade = -1;   // -1: not checked
    };
    const Caso casos[] = {
        // Chords.
        {"+D +Z -Z -D +D +W -W -D", "INS", 0, 0, false, 0},
        {"+W +D -D -W", "INS", 0, 0, false, 0},
        {"+D +Z -Z -D", "ENE", 16, 1, false},
        {kFuncao, "FUN", 26, 2, true},
        {"+Z +W T -W -Z", "FUN", 26, 2, true},
        // Function chord released before its time: the previous menu stays; no key of a chord
        // acts on its own.
        {"+D +Z -Z -D Z +W +Z -Z -W", "ENE", 17, 1, false},
        {"+W +Z -W T -Z", "INS", 0, 0, false},
        // Menu 0 goes in pairs.
        {"D", "INS", 1, 0, false, 1},
        {"D Z Z Z Z Z Z Z", "INS", 15, 0, false, 1},
        {"D Z Z Z Z Z Z Z Z", "INS", 1, 0, false, 1},
        {"W", "INS", 14, 0, false, 0},
        {"D W", "INS", 15, 0, false, 1},
        {"Z Z Z Z Z Z Z Z", "INS", 0, 0, false, 0},
        // Menu 1 one by one, wrapping within 16 to 25.
        {"+D +Z -Z -D W", "ENE", 25, 1, false},
        {"+D +Z -Z -D W Z", "ENE", 16, 1, false},
        // Menu 2 wraps within 26 to 38 and skips 30.
        {kFuncao, "FUN", 26, 2, true},
        {"+W +Z T -Z -W W", "FUN", 38, 2, true},
        {"+W +Z T -Z -W Z Z Z Z", "FUN", 31, 2, true},
        {"+W +Z T -Z -W Z Z Z Z W", "FUN", 29, 2, true},
        {"+W +Z T -Z -W W Z", "FUN", 26, 2, true},
        // A repeated key-down of a held key is ignored: one flip, not a chord with itself.
        {"+D +D +D -D", "INS", 1, 0, false, 1},
        // The keypad's 6, 8 and 2 are D, W and Z.
        {"+D +Z -Z -D +k6 +k8 -k8 -k6", "INS", 0, 0, false},
        {"+k6 +k2 -k2 -k6 k2", "ENE", 17, 1, false},
        {"+k8 +k2 T -k2 -k8", "FUN", 26, 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.roteiro);
        janela_.FormShow();
        Rodar(c.roteiro);
        EXPECT_EQ(janela_.Label1->text(), QString::fromLatin1(c.cabecalho));
        EXPECT_EQ(P().tela, c.tela);
        EXPECT_EQ(P().menu, c.menu);
        EXPECT_EQ(P().programacao, c.programacao);
        EXPECT_EQ(janela_.TimerPisca->isActive(), c.programacao);
        EXPECT_FALSE(janela_.Timer->isActive());
        if (c.paridade >= 0) {
            EXPECT_EQ(P().paridade, c.paridade);
        }
    }
}

TEST_F(Emulador, ChordDeFuncaoEsperaOTimer) {
    EXPECT_EQ(janela_.windowTitle(), QStringLiteral("Emulator"));
    EXPECT_EQ(janela_.Timer->interval(), 2000);
    EXPECT_TRUE(janela_.Timer->isSingleShot());
    EXPECT_EQ(janela_.TimerPisca->interval(), 400);

    janela_.FormShow();
    Rodar("+W +Z");
    EXPECT_TRUE(janela_.Timer->isActive());
    EXPECT_EQ(janela_.Label1->text(), QStringLiteral("INS"));   // nothing yet
    Rodar("-Z");
    EXPECT_FALSE(janela_.Timer->isActive());
    Rodar("+Z");   // W still held: the chord again, with a new hold
    EXPECT_TRUE(janela_.Timer->isActive());
    Rodar("T");
    EXPECT_EQ(janela_.Label1->text(), QStringLiteral("FUN"));
    EXPECT_TRUE(P().programacao);
    EXPECT_TRUE(janela_.TimerPisca->isActive());
    EXPECT_FALSE(janela_.Timer->isActive());
    Rodar("-Z -W Z");   // the chord is over: Z acts alone again
    EXPECT_EQ(P().tela, 27);
    // The instantaneous chord stops blinking and lights the lamps.
    Rodar("P +D +W -W -D");
    EXPECT_FALSE(janela_.TimerPisca->isActive());
    EXPECT_EQ(janela_.Shape1->Cor(), kLima);
    EXPECT_EQ(janela_.Shape7->Cor(), kAzul);
}

TEST_F(Emulador, EdicaoDeDigitos) {
    janela_.FormShow();
    for (QLabel* d : {janela_.LabelD1, janela_.LabelD6})
        EXPECT_TRUE(d->isHidden());
    Rodar(kFuncao);
    Rodar("D");
    EXPECT_EQ(P().menu, PainelEmulador::kMenuDigito);
    EXPECT_EQ(P().posicao, 1);
    EXPECT_FALSE(janela_.LabelD1->isHidden());
    Rodar("W W Z");   // W up, Z down
    EXPECT_EQ(janela_.LabelD1->text(), QStringLiteral("1"));
    EXPECT_TRUE(P().alterado);
    Rodar("Z Z");     // 0 wraps to 9
    EXPECT_EQ(janela_.LabelD1->text(), QStringLiteral("9"));
    // The digit being edited blinks; an earlier one stays shown.
    Rodar("D");
    EXPECT_EQ(P().posicao, 2);
    Rodar("P");
    const bool fase = P().fase;
    EXPECT_EQ(janela_.LabelD2->isHidden(), !fase);
    Rodar("P");
    EXPECT_EQ(janela_.LabelD2->isHidden(), fase);
    EXPECT_FALSE(janela_.LabelD1->isHidden());
    // Past position 6 back to the function menu.
    Rodar("D D D D D");
    EXPECT_EQ(P().posicao, 0);
    EXPECT_EQ(P().menu, PainelEmulador::kMenuFuncao);

    struct Caso {
        const char* roteiro;   // after the function chord
        int posicao;
        int menu;
    };
    const Caso casos[] = {
        {"Z Z D", 2, 5},       // screen 28: the first press selects position 2
        {"Z Z D D", 3, 5},
        {"Z Z D D D", 0, 2},
        {"Z Z Z Z D D D", 3, 5},   // screen 31: 1 to 3
        {"Z Z Z Z D D D D", 0, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.roteiro);
        janela_.FormShow();
        Rodar(kFuncao);
        Rodar(c.roteiro);
        EXPECT_EQ(P().posicao, c.posicao);
        EXPECT_EQ(P().menu, c.menu);
    }
}

TEST_F(Emulador, SubModos) {
    struct Caso {
        const char* roteiro;
        int menu;
        int opcao;
        int contadorA;
        int contadorB;
        bool confirmado;
    };
    const Caso casos[] = {
        {"Z Z Z Z Z Z D", 3, 0, 0, 1, false},           // screen 12: menu 0 xor 3
        {"Z Z Z Z Z Z D W", 3, 5, 0, 1, false},         // options 0 to 5
        {"Z Z Z Z Z Z D W Z Z", 3, 1, 0, 1, false},
        {"Z Z Z Z Z Z D D", 0, 0, 0, 1, false},         // D again leaves
        {"Z Z Z Z Z Z Z D W", 4, 2, 0, 1, false},       // screen 14: options 0 to 2
        {"Z Z Z Z Z Z Z D Z Z Z", 4, 0, 0, 1, false},
        {"+W +Z T -Z -W Z Z Z Z Z D", 2, 0, 0, 2, false},         // screen 32: counter B
        {"+W +Z T -Z -W Z Z Z Z Z D D D D", 2, 0, 0, 1, false},   // 4 wraps to 1
        {"+W +Z T -Z -W Z Z Z Z Z Z D W", 6, 0, 3, 1, false},   // screen 33: counter A
        {"+W +Z T -Z -W Z Z Z Z Z Z Z D Z Z Z", 7, 1, 0, 1, false},  // screen 34: toggles
        {"+W +Z T -Z -W W W W D Z W", 8, 0, 0, 1, false},  // screen 36: W and Z do nothing
        {"+W +Z T -Z -W W D", 9, 0, 0, 1, false},      // screen 38, option 0
        {"+W +Z T -Z -W W D W", 9, 3, 0, 1, false},
        {"+W +Z T -Z -W W D D", 2, 0, 0, 1, false},
        {"+W +Z T -Z -W W D Z D", 9, 1, 0, 1, true},   // another option: acknowledged
        // Screen 15 reached in menu 1 (pair flip from 16): menu 1 xor 4 is digit editing with
        // no digit selected; W and Z then have nothing to change.
        {"D +D +Z -Z -D D D W Z", 5, 0, 0, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.roteiro);
        // Options and counters outlive a showing: each case on a window of its own.
        TFormEmulador janela;
        janela.FormShow();
        ::Rodar(janela, c.roteiro);
        const PainelEmulador& p = janela.Painel();
        EXPECT_EQ(p.menu, c.menu);
        EXPECT_EQ(p.opcao, c.opcao);
        EXPECT_EQ(p.contadorA, c.contadorA);
        EXPECT_EQ(p.contadorB, c.contadorB);
        EXPECT_EQ(p.confirmado, c.confirmado);
    }
}

TEST_F(Emulador, Lampadas) {
    janela_.FormShow();
    TShape* const lampadas[9] = {janela_.Shape1, janela_.Shape2, janela_.Shape3, janela_.Shape4, janela_.Shape5,
                                 janela_.Shape6, janela_.Shape7, janela_.Shape8, janela_.Shape9};
    const auto Cores = [&] {
        QStringList c;
        for (TShape* l : lampadas)
            c << QString::number(l->Cor(), 16);
        return c.join(QLatin1Char(' '));
    };
    const auto Esperado = [](uint32_t a, uint32_t b) {
        // Lamps 1 to 6 and 8 in a, lamp 7 in b, lamp 9 its own.
        QStringList c;
        for (int i = 0; i < 9; ++i)
            c << QString::number(i == 6 ? b : i == 8 ? kLampada9 : a, 16);
        return c.join(QLatin1Char(' '));
    };
    EXPECT_EQ(Cores(), Esperado(kLima, kAzul));
    Rodar(kFuncao);
    Rodar("P");
    const QString aceso = Esperado(kLima, kAzul);
    const QString apagado = Esperado(kVerdeEscuro, kMarinho);
    const QString primeira = Cores();
    EXPECT_TRUE(primeira == aceso || primeira == apagado) << primeira.toStdString();
    Rodar("P");
    EXPECT_EQ(Cores(), primeira == aceso ? apagado : aceso);

    // Outside programming only lamps 7 and 8 follow the phase.
    PainelEmulador painel;
    painel.Piscar();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(painel.lampadas[i], kVerdeEscuro) << i;
    EXPECT_EQ(painel.lampadas[6], painel.fase ? kAzul : kMarinho);
    EXPECT_EQ(painel.lampadas[7], painel.fase ? kLima : kVerdeEscuro);
    EXPECT_EQ(painel.lampadas[8], kLampada9);
}

TEST_F(Emulador, EscFechaEEsqueceAsTeclasPresas) {
    janela_.show();
    Rodar("+D +W");   // D+W chord, both held
    EXPECT_EQ(P().tela, 0);
    janela_.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(janela_.isHidden());
    EXPECT_FALSE(janela_.TimerPisca->isActive());
    // The releases happened elsewhere; shown again, W alone steps back.
    janela_.show();
    Rodar("W");
    EXPECT_EQ(P().tela, 14);
    janela_.hide();
}

} // namespace
