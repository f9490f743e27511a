#include "reading/LacoClassico.h"

#include "core/Geral.h"
#include "core/RegrasModelo.h"

#include <QLocale>
#include <tuple>

TabelaRegistrosLeitura TabelaRegistrosDoModelo(int modelo, int versao) {
    TabelaRegistrosLeitura t;
    if (ModeloLumbraDC(modelo))
        return t;   // the DC meter has a loop of its own and no register column
    const bool ng = ModeloAnalisadorNG(modelo) || modelo == 176;
    const bool nova = ModeloSerie242(modelo) && modelo != 247;
    if (ng || nova) {
        t = {.UFN = 30011, .UFF = 30005, .I = 30021, .P = 30037, .Q = 30045, .S = 30053, .FP = 30061, .F = 30027,
             .U0 = 30003, .I0 = 30017, .P0 = 30035, .Q0 = 30043, .S0 = 30051, .FP0 = 30059, .Energias = 30201,
             .THD = 0, .DemandaAparente = 30213, .Neutro = 0};
        if (ng) {
            t.THD = 33001;
            t.Neutro = 30019;
        }
        return t;
    }
    (void)versao;
    return {.UFN = 30017, .UFF = 30085, .I = 30023, .P = 30029, .Q = 30035, .S = 30041, .FP = 30047, .F = 30015,
            .U0 = 30003, .I0 = 30005, .P0 = 30013, .Q0 = 30011, .S0 = 30009, .FP0 = 30007, .Energias = 30053,
            .THD = 30201, .DemandaAparente = 30065, .Neutro = 30101};
}

bool VarianteSoTensao(int modelo, int versao) {
    return (ModeloAnalisadorNG(modelo) && Em(versao, {1, 17, 19})) || (modelo == 161 && Em(versao, {5, 50}));
}

bool MostraValorInstantaneo(ValorInstantaneo valor, int tl, int modelo) {
    const bool antigo = modelo >= 144 && modelo <= 152;
    const bool ng = ModeloAnalisadorNG(modelo);
    switch (valor) {
    case ValorInstantaneo::U1:
    case ValorInstantaneo::U3: {
        const bool mostra = Em(tl, {0, 5, 48, 49, 80}) || tl == 1 || (valor == ValorInstantaneo::U1 && tl == 2) ||
                            (tl == 17 && antigo);
        return mostra && !(ng && Em(tl, {48, 49}));
    }
    case ValorInstantaneo::U2:
        return (Em(tl, {0, 4, 5, 48, 49, 80}) || (tl == 17 && antigo)) && !(ng && tl != 0);
    case ValorInstantaneo::I1: return Em(tl, {0, 1, 2, 4, 5, 17, 48, 49, 80});
    case ValorInstantaneo::I2: return Em(tl, {0, 4, 5, 48, 49});
    case ValorInstantaneo::I3: return Em(tl, {0, 1, 4, 5, 17, 48, 49, 80});
    case ValorInstantaneo::PQSF1: return Em(tl, {0, 1, 2, 5, 48, 49});
    case ValorInstantaneo::PQSF2: return Em(tl, {0, 5, 48, 49});
    case ValorInstantaneo::PQSF3: return Em(tl, {0, 1, 5, 48, 49});
    case ValorInstantaneo::U0:
    case ValorInstantaneo::Trifasico: return Em(tl, {0, 1, 3, 4, 5, 17, 48, 49, 80});
    }
    return false;
}

QString TextoOrdemFloat(int nibble) {
    switch (nibble) {
    case 0: return QStringLiteral("EXP");
    case 1: return QStringLiteral("F0");
    case 2: return QStringLiteral("F1");
    case 3: return QStringLiteral("F2");
    default: return {};
    }
}

int RegistroOrdemFloatLeitura(int modelo, int versao, int firmware, bool item45) {
    if (modelo == 151 && firmware >= 20 && versao == 255)
        return item45 ? 40301 : 40302;
    if (ModeloAnalisadorNG(modelo) || modelo == 176)
        return 42901;
    if (ModeloComOrdemFloat(modelo, versao, firmware))
        return 40301;
    return 0;
}

ValorComUnidade EnergiaComUnidade(float valor, const char* grande, const char* pequena) {
    const float sinal = valor > 0 ? 1.0f : -1.0f;
    float magnitude = valor * sinal;
    QString unidade = QString::fromUtf8(grande);
    if (!(magnitude >= 1.0f)) {
        magnitude *= 1000.0f;
        unidade = QString::fromUtf8(pequena);
    }
    return {TextoDecimal(double(sinal * magnitude), 3), unidade};
}

namespace {

GrandezaConsumo Energia(const QString& nome, float valor, const char* grande, const char* pequena) {
    const ValorComUnidade v = EnergiaComUnidade(valor, grande, pequena);
    return {nome, v.unidade, v.texto};
}

} // namespace

GrandezaConsumo FormatarGrandezaConsumo(int codigo, float valor, int modelo) {
    if (Em(codigo, {94, 96, 98})) {
        QLocale local;
        local.setNumberOptions(QLocale::OmitGroupSeparator);
        return {QStringLiteral("EDP-%1").arg((codigo - 94) / 2 + 1), QStringLiteral("Pulsos"),
                local.toString(double(valor), 'g', 15)};
    }
    if (Em(codigo, {160, 162, 164}))
        return {QStringLiteral("Horímetro %1").arg((codigo - 160) / 2 + 1), QStringLiteral("Horas"),
                QString::number(double(valor), 'f', 2)};
    const bool par = codigo % 2 == 0;
    if (!ModeloLumbraDC(modelo) && par && codigo >= 200 && codigo <= 206) {
        const char* const nomes[] = {"EA+", "ER+", "EA-", "ER-"};
        const int k = (codigo - 200) / 2;
        const bool reativa = k % 2 == 1;
        return Energia(QString::fromLatin1(nomes[k]), valor, reativa ? "kVArh" : "kWh", reativa ? "VArh" : "Wh");
    }
    // The DC meter: energies from 200, charges from 240, 19 codes each with three gaps.
    if (ModeloLumbraDC(modelo) && par) {
        const char* const energias[] = {"E",   "E-",  "E1", "E2", "E3", nullptr, "E1-", "E2-", "E3-", nullptr,
                                        "Et",  "Et1", "Et2", "Et3", nullptr, "ErD", "ErD1", "ErD2", "ErD3"};
        const char* const cargas[] = {"Ah",  "Ah-",  "Ah1",  "Ah2",  "Ah3", nullptr, "Ah1-", "Ah2-", "Ah3-", nullptr,
                                      "AhT", "AhT1", "AhT2", "AhT3", nullptr, "AhR", "AhR1", "AhR2", "AhR3"};
        for (const auto& [primeiro, nomes, grande, pequena] :
             {std::tuple{200, energias, "kWh", "Wh"}, std::tuple{240, cargas, "kAh", "Ah"}}) {
            const int k = (codigo - primeiro) / 2;
            if (codigo >= primeiro && k < 19 && nomes[k])
                return Energia(QString::fromLatin1(nomes[k]), valor, grande, pequena);
        }
    }
    return {std::nullopt, QString(), QStringLiteral("Não definida")};
}
