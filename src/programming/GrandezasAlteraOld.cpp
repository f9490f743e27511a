// Quantity lists of the alarm and consumption-control groups of the parameter window, by
// model. The first four characters of each entry are the quantity's code on the device.
#include "programming/RegrasAlteraOld.h"

namespace alteracao {

namespace {

// Its code reads as 0, which no quantity in the tables below uses, so "none selected" stays
// distinct from a real choice.
const char* const kNenhuma = "0000 - Nenhuma grandeza selecionada";

// A code has meaning only together with the model: 0006 is the total current here but a
// phase-to-phase voltage in kAlarmesAC.
const char* const kAlarmes244[] = {
    "0002 - Tensão Canal 1 (V)",         "0006 - Corrente Total (A)",          "0010 - Corrente do Canal 1 (A)",
    "0012 - Corrente do Canal 2 (A)",    "0014 - Corrente do Canal 3 (A)",     "0018 - Potência Total Importada (W)",
    "0020 - Potência Total Exportada (W)", "0022 - Potência do Canal 1 (W)",   "0024 - Potência do Canal 2 (W)",
    "0026 - Potência do Canal 3 (W)",    "0110 - Status da EDP1",              "0111 - Status da EDP2",
    "0112 - Status da EDP3",             "0113 - Status da Saída 1",           "0114 - Status da Saída 2",
};

// Each code must keep its four digits with leading zeros, because CodigoGrandeza reads exactly
// four characters; an entry starting "58 -" would give -1 and could not be left out by its code.
const char* const kAlarmesAC[] = {
    "0002 - Tensão Trifásica (V)",          "0004 - Tensão Fase/Fase (A-B)",
    "0006 - Tensão Fase/Fase (B-C)",        "0008 - Tensão Fase/Fase (C-A)",
    "0010 - Tensão Linha 1 (V)",            "0012 - Tensão Linha 2 (V)",
    "0014 - Tensão Linha 3 (V)",            "0016 - Corrente Trifásica (A)",
    "0020 - Corrente Linha 1 (A)",          "0022 - Corrente Linha 2 (A)",
    "0024 - Corrente Linha 3 (A)",          "0026 - Freqüência Linha 1(Hz)",
    "0034 - Potência Ativa Trifásica (W)",  "0036 - Potência Ativa Linha 1 (W)",
    "0038 - Potência Ativa Linha 2 (W)",    "0040 - Potência Ativa Linha 3 (W)",
    "0042 - Potência Reativa Trifásica (VAr)", "0044 - Potência Reativa Linha 1 (VAr)",
    "0046 - Potência Reativa Linha 2 (VAr)", "0048 - Potência Reativa Linha 3 (VAr)",
    "0050 - Potência Aparente Trifásica (VA)", "0052 - Potência Aparente Linha 1 (VA)",
    "0054 - Potência Aparente Linha 2 (VA)", "0056 - Potência Aparente Linha 3 (VA)",
    "0058 - Fator de Potência Trifásico",   "0060 - Fator de Potência Linha 1",
    "0062 - Fator de Potência Linha 2",     "0064 - Fator de Potência Linha 3",
    "0110 - Status da EDP-1",               "0111 - Status da EDP-2",
    "0112 - Status da EDP-3",               "0113 - Status da SD-1",
    "0114 - Status da SD-2",
};

// The counter codes 0094 to 0098 match those in kConsumoAC, but the energy codes do not: 0202 is
// exported energy here and positive reactive energy there.
const char* const kConsumo244[] = {
    "0094 - Contador da EDP-1",                 "0096 - Contador da EDP-2",
    "0098 - Contador da EDP-3",                 "0160 - Horímetro da Carga 1",
    "0162 - Horímetro da Carga 2",              "0164 - Horímetro da Carga 3",
    "0200 - Energia Total Importada (kWh)",     "0202 - Energia Total Exportada (kWh)",
    "0204 - Energia Importada Canal 1 (kWh)",   "0206 - Energia Importada Canal 2 (kWh)",
    "0208 - Energia Importada Canal 3 (kWh)",   "0212 - Energia Exportada Canal 1 (kWh)",
    "0214 - Energia Exportada Canal 2 (kWh)",   "0216 - Energia Exportada Canal 3 (kWh)",
    "0220 - Energia Total (kWh)",               "0222 - Energia Total Canal 1 (kWh)",
    "0224 - Energia Total Canal 2 (kWh)",       "0226 - Energia Total Canal 3 (kWh)",
    "0230 - Energia da Rede (kWh)",             "0232 - Energia da Rede Canal 1 (kWh)",
    "0234 - Energia da Rede Canal 2 (kWh)",     "0236 - Energia da Rede Canal 3 (kWh)",
    "0240 - Carga Total Importada (Ah)",        "0242 - Carga Total Exportada (Ah)",
    "0244 - Carga Total Importada Canal 1 (Ah)", "0246 - Carga Total Importada Canal 2 (Ah)",
    "0248 - Carga Total Importada Canal 3 (Ah)", "0252 - Carga Exportada Canal 1 (Ah)",
    "0254 - Carga Exportada Canal 2 (Ah)",      "0256 - Carga Exportada Canal 3 (Ah)",
    "0260 - Carga Total (Ah)",                  "0262 - Carga Total Canal 1 (Ah)",
    "0264 - Carga Total Canal 2 (Ah)",          "0266 - Carga Total Canal 3 (Ah)",
    "0270 - Carga da Rede  (Ah)",               "0272 - Carga da Rede Canal 1 (Ah)",
    "0274 - Carga da Rede Canal 2 (Ah)",        "0276 - Carga da Rede Canal 3 (Ah)",
};

// The entry 0098 is the third input's counter, which GrandezasConsumo leaves out for models
// without that input.
const char* const kConsumoAC[] = {
    "0094 - Contador da EDP-1",           "0096 - Contador da EDP-2",
    "0098 - Contador da EDP-3",           "0160 - Horímetro",
    "0200 - Energia Ativa Positiva (kWh)", "0202 - Energia Reativa Positiva(kVArh)",
    "0204 - Energia Ativa Negativa (kWh)", "0206 - Energia Reativa Negativa (kVArh)",
};

// The newer 242 and 247 have no third input and no second output.
bool SemTerceiraEntrada(int modelo, int firmware) { return (modelo == 242 || modelo == 247) && firmware >= 60; }

// Builds a list in table order without the codes in `fora`; an empty `fora` keeps the whole table.
// The array's length is deduced from the argument, so entries can be added without updating a
// count.
template <size_t N>
QStringList Lista(const char* const (&itens)[N], std::initializer_list<int> fora) {
    // The "none" entry goes in before the filter runs, so it is at index 0 in every list.
    QStringList l{QString::fromUtf8(kNenhuma)};
    for (const char* item : itens) {
        const QString texto = QString::fromUtf8(item);
        // The comparison uses the numeric code and not the text, so 98 in `fora` matches "0098 -
        // Contador da EDP-3".
        if (std::find(fora.begin(), fora.end(), CodigoGrandeza(texto)) == fora.end())
            l << texto;
    }
    return l;
}

} // namespace

QStringList GrandezasAlarme(int modelo, int firmware) {
    if (modelo == 244)
        return Lista(kAlarmes244, {});
    // Model 242 at firmware 59 gets the 33 quantities of the table, and at firmware 60 it gets 31,
    // without 112 (third input) and 114 (second output). Leaving out 112 moves 0113 from index 32
    // to 31, so a selection is best matched by code and not by position.
    if (SemTerceiraEntrada(modelo, firmware))
        return Lista(kAlarmesAC, {112, 114});
    return Lista(kAlarmesAC, {});
}

QStringList GrandezasConsumo(int modelo, int firmware) {
    if (modelo == 244)
        return Lista(kConsumo244, {});
    // Only the third input's counter is dropped, since this table has no entry for an output: 8
    // quantities become 7, plus the "none" entry.
    if (SemTerceiraEntrada(modelo, firmware))
        return Lista(kConsumoAC, {98});
    return Lista(kConsumoAC, {});
}

// Gives -1 for text that does not start with a number, including an empty string. The failed
// conversion itself yields 0, which would look like the "none" entry.
int CodigoGrandeza(const QString& item) {
    bool ok = false;
    // The conversion is decimal, so leading zeros do not matter: "0010" gives 10.
    const int codigo = item.left(4).toInt(&ok);
    return ok ? codigo : -1;
}

} // namespace alteracao
