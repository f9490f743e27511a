/*
 * Builds what is written to a device's custom screen. EntradasTelaCustom supplies the texts to
 * choose from, each beginning with a three-digit item number. ImagemTelaCustom cuts that number
 * out with VetorParaTexto, maps it through CodigoGrandezaTela and stores one code per slot.
 */
#include "registerviews/TelaCustom.h"

QString VetorParaTexto(QStringView texto, unsigned n) {
    return texto.left(static_cast<qsizetype>(n)).toString();
}

// The ranges run from 1 to 82 without a gap, but the codes do not rise with them: 38 gives 92, 39
// gives 200 and 45 gives 94. Zero and anything above 82 give 255.
uint8_t CodigoGrandezaTela(uint8_t item) {
    const int n = item;
    if (n >= 1 && n <= 33)
        return static_cast<uint8_t>(2 * n);
    if (n >= 34 && n <= 38)
        return static_cast<uint8_t>(2 * n + 16);
    if (n >= 39 && n <= 44)
        return static_cast<uint8_t>(n + 161);
    if (n >= 45 && n <= 80)
        return static_cast<uint8_t>(2 * n + 4);
    if (n == 81)
        return 100;
    if (n == 82)
        return 206;
    return 255;
}

// The number in the text is what counts, not the position in the list: numbers are skipped, so the
// seventh entry is 008. ImagemTelaCustom parses the first three characters, so they must stay
// digits.
QStringList EntradasTelaCustom(bool ateTresGrandezas) {
    static const char* const kTodas[] = {
        "001 - Tensão Trifásica (V)",
        "002 - Corrente Trifásica (A)",
        "003 - Fator de Potência Trifásico",
        "004 - Potência Aparente Trifásica (VA)",
        "005 - Potência Reativa Trifásica (VAr)",
        "006 - Potência Ativa Trifásica (W)",
        "008 - Tensão Linha 1 (V)",
        "009 - Tensão Linha 2 (V)",
        "010 - Tensão Linha 3 (V)",
        "011 - Corrente Linha 1 (A)",
        "012 - Corrente Linha 2 (A)",
        "013 - Corrente Linha 3 (A)",
        "014 - Potência Ativa Linha 1 (W)",
        "015 - Potência Ativa Linha 2 (W)",
        "016 - Potência Ativa Linha 3 (W)",
        "017 - Potência Reativa Linha 1 (VAr)",
        "018 - Potência Reativa Linha 2 (VAr)",
        "019 - Potência Reativa Linha 3 (VAr)",
        "020 - Potência Aparente Linha 1 (VA)",
        "021 - Potência Aparente Linha 2 (VA)",
        "022 - Potência Aparente Linha 3 (VA)",
        "023 - Fator de Potência Linha 1",
        "024 - Fator de Potência Linha 2",
        "025 - Fator de Potência Linha 3",
        "034 - Tensão Fase/Fase (1-2)",
        "035 - Tensão Fase/Fase (2-3)",
        "036 - Tensão Fase/Fase (3-1)",
    };
    static const char* const kAteTres[] = {
        "037 - Máxima Tensão",        "038 - Máxima Corrente",      "039 - THD Tensão Linha 1",
        "040 - THD Tensão Linha 2",   "041 - THD Tensão Linha 3",   "042 - THD Corrente Linha 1",
        "043 - THD Corrente Linha 2", "044 - THD Corrente Linha 3",
    };
    QStringList entradas;
    for (const char* e : kTodas)
        entradas << QString::fromUtf8(e);
    if (ateTresGrandezas)
        for (const char* e : kAteTres)
            entradas << QString::fromUtf8(e);
    entradas << QStringLiteral("081 - Corrente de neutro (A)");
    return entradas;
}

std::array<uint8_t, 8> ImagemTelaCustom(uint8_t tipo, const QStringList& selecionadas) {
    std::array<uint8_t, 8> imagem{};
    imagem[0] = tipo;
    for (int s = 0; s < 6 && s < selecionadas.size(); ++s) {
        // "034 - ..." yields 34 and so code 84. A text without a leading number yields 0, which
        // becomes 255, whereas an unused slot keeps the 0 of the initialised array.
        const int item = VetorParaTexto(selecionadas[s], 3).toInt();
        imagem[2 + s] = CodigoGrandezaTela(static_cast<uint8_t>(item & 0xFF));
    }
    return imagem;
}

// Screens lie four registers apart, so screen 2 starts at 40145.
int RegistroTelaCustom(int tela) { return 40141 + 4 * (tela - 1); }

bool ModeloGravaTelaCustom(int modelo) { return modelo == 148 || modelo == 152; }
