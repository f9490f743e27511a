/*
 * Turns model, sub-model, firmware and raw codes into what a polling pass needs: register
 * addresses, which values to show, energy and status texts, and the state of the inputs/outputs
 * tab. The functions send no request and touch no widget; they hand back tables, strings and maps
 * for the caller to apply. Status bytes pass through LinhasStatus, which splits them with
 * ListaBitsStatus and asks one of the three text functions for each bit. The meter texts depend on
 * the globals of the current device, so those must be set before the call, while the other rules
 * work from their arguments.
 */
#include "reading/LacoClassico.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "supervision/ImagemSupervisao.h"

#include <tuple>

// Picks one of three outcomes: an all-zero table for the DC meter, the newer layout, or the older
// one at the end. A block left at 0 does not exist for the device and must not be used as an
// address.
TabelaRegistrosLeitura TabelaRegistrosDoModelo(int modelo, int versao) {
    TabelaRegistrosLeitura t;
    if (ModeloLumbraDC(modelo))
        return t;   // the DC meter has a loop of its own and no register column
    const bool ng = ModeloAnalisadorNG(modelo) || modelo == 176;
    // Model 247 is kept out of the newer layout here, although the series test may accept it.
    const bool nova = ModeloSerie242(modelo) && modelo != 247;
    if (ng || nova) {
        // Common part of the newer layout. THD, neutral, clock and power-quality blocks stay 0
        // unless the analyser branch below fills them in.
        t = {.UFN = 30011, .UFF = 30005, .I = 30021, .P = 30037, .Q = 30045, .S = 30053, .FP = 30061, .F = 30027,
             .U0 = 30003, .I0 = 30017, .P0 = 30035, .Q0 = 30043, .S0 = 30051, .FP0 = 30059, .Energias = 30201,
             .THD = 0, .DemandaAparente = 30213, .Neutro = 0};
        if (ng) {
            t.THD = 33001;
            t.Neutro = 30019;
            t.DataHora = 42001;
            t.QualidadeEnergia = 30069;
            // Six groups 80 registers apart: 34001, 34081 and so on up to 34401.
            for (int f = 0; f < 6; ++f)
                t.Harmonicos[f] = 34001 + 80 * f;
            const bool estendida = ModeloFaixasEstendidas(modelo, versao);
            for (int f = 0; f < 3; ++f) {
                // The extended sub-models of 161 keep only the 10-minute aggregation.
                if (!estendida) {
                    // Index 0 is the harmonics block and index 1 the summary, which lies six
                    // registers lower. Phases are 86 registers apart, so after three of them from
                    // 37001 comes 37259, the common register of this aggregation.
                    t.Ciclos[f][0] = 37007 + 86 * f;
                    t.Ciclos[f][1] = 37001 + 86 * f;
                    t.DuasHoras[f][0] = 37527 + 86 * f;
                    t.DuasHoras[f][1] = 37521 + 86 * f;
                }
                // The extended sub-models use a stride of 92 and begin at 37001, where the others
                // keep the cycle aggregation. Three phases end at 37277, their common register;
                // the normal layout runs from 37261 to 37519 in the same way.
                t.Dez[f][0] = estendida ? 37013 + 92 * f : 37267 + 86 * f;
                t.Dez[f][1] = estendida ? 37001 + 92 * f : 37261 + 86 * f;
            }
            t.CiclosComum = 37259;
            t.DezComum = estendida ? 37277 : 37519;
            t.DuasHorasComum = 37779;
        }
        return t;
    }
    // The older layout reuses addresses with another meaning: 30201 is THD here but the energies
    // in the newer one. Mixing the two tables would therefore read the wrong quantity without any
    // error.
    return {.UFN = 30017, .UFF = 30085, .I = 30023, .P = 30029, .Q = 30035, .S = 30041, .FP = 30047, .F = 30015,
            .U0 = 30003, .I0 = 30005, .P0 = 30013, .Q0 = 30011, .S0 = 30009, .FP0 = 30007, .Energias = 30053,
            .THD = 30201, .DemandaAparente = 30065, .Neutro = 30101, .DataHora = 40129};
}

bool VarianteSoTensao(int modelo, int versao) {
    return (ModeloAnalisadorNG(modelo) && Em(versao, {1, 17, 19})) || (modelo == 161 && Em(versao, {5, 50}));
}

// Each value has its own list of accepted connection types. Type 2, for instance, shows only U1,
// I1 and PQSF1, and type 3 only U0 and the three-phase values. Type 17 shows the phase voltages
// only on models 144 to 152.
bool MostraValorInstantaneo(ValorInstantaneo valor, int tl, int modelo) {
    const bool antigo = modelo >= 144 && modelo <= 152;
    const bool ng = ModeloAnalisadorNG(modelo);
    switch (valor) {
    case ValorInstantaneo::U1:
    case ValorInstantaneo::U3: {
        const bool mostra = Em(tl, {0, 5, 48, 49, 80}) || tl == 1 || (valor == ValorInstantaneo::U1 && tl == 2) ||
                            (tl == 17 && antigo);
        // The analysers hide U1 and U3 for types 48 and 49, while the currents of those types stay
        // visible.
        return mostra && !(ng && Em(tl, {48, 49}));
    }
    case ValorInstantaneo::U2:
        // On the analysers U2 appears for type 0 alone, whatever the list before it accepts.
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

// The case of model 151 is decided first and returns, so `item45` has no effect on any other
// device.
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
    // Zero takes the negative sign here, and the second multiplication by it cancels the first, so
    // a reading of 0 comes out without a minus.
    const float sinal = valor > 0 ? 1.0f : -1.0f;
    float magnitude = valor * sinal;
    QString unidade = QString::fromUtf8(grande);
    // Exactly 1 keeps the large unit. The test uses the magnitude before rounding: -0.25 kWh
    // becomes -250.000 Wh and 0.9999 becomes 999.900. Written as a negation, it also sends NaN to
    // the small unit.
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

// Tries the code ranges in turn and returns at the first match. Pulse and hour codes are the same
// for every model; from 200 up the meaning depends on whether the device is the DC meter.
GrandezaConsumo FormatarGrandezaConsumo(int codigo, float valor, int modelo) {
    // Codes go in steps of two, so 96 gives (96 - 94) / 2 + 1 = 2, hence "EDP-2". The hour meters
    // below count the same way from 160.
    if (Em(codigo, {94, 96, 98}))
        return {QStringLiteral("EDP-%1").arg((codigo - 94) / 2 + 1), QStringLiteral("Pulsos"), TextoGeral(valor)};
    if (Em(codigo, {160, 162, 164}))
        return {QStringLiteral("Horímetro %1").arg((codigo - 160) / 2 + 1), QStringLiteral("Horas"),
                QString::number(double(valor), 'f', 2)};
    // The energy and charge codes are even; an odd one falls through to the undefined result.
    const bool par = codigo % 2 == 0;
    if (!ModeloLumbraDC(modelo) && par && codigo >= 200 && codigo <= 206) {
        const char* const nomes[] = {"EA+", "ER+", "EA-", "ER-"};
        const int k = (codigo - 200) / 2;
        // Odd positions are the reactive energies: code 202 gives k = 1, "ER+" in kVArh or VArh.
        const bool reativa = k % 2 == 1;
        return Energia(QString::fromLatin1(nomes[k]), valor, reativa ? "kVArh" : "kWh", reativa ? "VArh" : "Wh");
    }
    // The DC meter: energies from 200, charges from 240, 19 codes each with three gaps.
    if (ModeloLumbraDC(modelo) && par) {
        // The null entries hold the places of unused codes, so removing one would shift every
        // later name. Code 210 gives k = 5, a gap, and ends as undefined.
        const char* const energias[] = {"E",   "E-",  "E1", "E2", "E3", nullptr, "E1-", "E2-", "E3-", nullptr,
                                        "Et",  "Et1", "Et2", "Et3", nullptr, "ErD", "ErD1", "ErD2", "ErD3"};
        const char* const cargas[] = {"Ah",  "Ah-",  "Ah1",  "Ah2",  "Ah3", nullptr, "Ah1-", "Ah2-", "Ah3-", nullptr,
                                      "AhT", "AhT1", "AhT2", "AhT3", nullptr, "AhR", "AhR1", "AhR2", "AhR3"};
        for (const auto& [primeiro, nomes, grande, pequena] :
             {std::tuple{200, energias, "kWh", "Wh"}, std::tuple{240, cargas, "kAh", "Ah"}}) {
            // The range tests run before the name is looked up, which keeps k inside the table.
            // Code 244 is beyond the energies (k = 22) and becomes "Ah1" among the charges (k =
            // 2); 238 fits neither table.
            const int k = (codigo - primeiro) / 2;
            if (codigo >= primeiro && k < 19 && nomes[k])
                return Energia(QString::fromLatin1(nomes[k]), valor, grande, pequena);
        }
    }
    // The notice goes into the value field; with no name given, the label is left alone.
    return {std::nullopt, QString(), QStringLiteral("Não definida")};
}

// Writes no end mark after the last value, hence the need for a zeroed list, with room for nine
// entries plus a closing zero. A word of 5 gives 1, 4; bits above 8 are ignored.
void ListaBitsStatus(uint32_t palavra, int32_t* codigos) {
    if (palavra == 0)
        codigos[0] = 0;
    int n = 0;
    for (int bit = 0; bit <= 8; ++bit)
        if (palavra & (1u << bit))
            codigos[n++] = int32_t(1) << bit;
}

namespace {

bool Lumbra(int m) { return ModeloFamiliaLumbra(m) || ModeloLumbraDC(m); }

} // namespace

// Takes a single bit value, not a combination. Several bits change meaning with family and
// firmware, so the same byte can give different lines on two devices.
void TextoStatusMedidor(int grupo, int codigo, QString& texto) {
    const int m = ModeloAtual;
    const int v = VersaoAtual;
    const int fw = FirmwareAtual;
    const bool tavik50 = ModeloFamiliaTavik(m) && fw >= 50;
    const bool rtc176 = m == 176 && v >= 89;
    const bool serie = ModeloSerie242(m);
    const char* t = nullptr;
    if (grupo == 1) {
        switch (codigo) {
        case 1: t = "(001) - Inversão ou Falta de Fase"; break;
        case 2: t = "(002) - Erro Matemático"; break;
        case 4: t = rtc176 ? "(004) - RTC - Bateria fraca" : "(004) - Overflow do Pulso de Energia"; break;
        case 8: t = "(008) - Excedido Limite para Urms/Irms"; break;
        case 16: t = "(016) - Sistema reinicializado incorretamente"; break;
        // This bit reports the clock battery on the Lumbra and DC models and on the Tavik family
        // from firmware 50, and a memory error on the rest.
        case 32: t = Lumbra(m) || tavik50 ? "(032) - RTC - Bateria fraca" : "(032) - Erro memória interna"; break;
        case 64:
            t = rtc176 || Lumbra(m) || tavik50 ? "(064) - RTC - Erro de sincronia" : "(064) - Bateria fraca";
            break;
        case 128: t = "(128) - Erro na memória"; break;
        default: break;
        }
    } else if (grupo == 2) {
        switch (codigo) {
        case 1: t = "(001) - Sincronizando as Fases"; break;
        case 2: t = serie ? "(002) - Config. inc. Mód. comunicação" : "(002) - Fora da faixa de freqüência"; break;
        case 4: t = serie ? "(004) - Config. inc. Hardware utilizado" : "(004) - Erro no módulo de eventos"; break;
        case 8: t = "(008) - Proteção de Firmware"; break;
        case 16: {
            // Firmware from which each model uses this bit for the load-curve alarm. Below these
            // limits, and on other models, the bit reports the current-transformer connection.
            const bool alarme = (Em(m, {243, 248}) && fw >= 22) || (Em(m, {246, 250}) && fw >= 15) ||
                                (Em(m, {245, 249}) && fw >= 14) || (ModeloFamiliaTavik(m) && fw >= 60);
            t = m == 176 && fw >= 88 ? "(016) - Sistema Reiniciado com Fast Reset"
                : alarme             ? "(016) - Alarme de curva de carga ativado"
                                     : "(016) - Conexão Incorreta dos TC's";
            break;
        }
        case 32: t = "(032) - Falha no Bluetooth"; break;
        case 64: t = Em(m, {242, 244, 247}) ? "(064) - Erro no módulo Wifi" : "(064) - Erro no módulo \tEthernet"; break;
        case 128: t = "(128) - Erro desconhecido"; break;
        default: break;
        }
    } else {
        t = "Tipo indefinido!";
    }
    // With no text found, the caller's string stays untouched; LinhasStatus relies on this to drop
    // the bit.
    if (t)
        texto = QString::fromUtf8(t);
}

void TextoStatusModulo(int grupo, int codigo, QString& texto) {
    static const char* const grupo1[] = {"(001) - Timeout de conexão AP atingido", "(002) - Senha de conexão AP incorreta",
                                         "(004) - Não conseguiu encontrar AP",     "(008) - Conexão com AP falhou",
                                         "(016) - O broker recusou o login",       "(032) - Erro na publicação das grandezas",
                                         "(064) - Sem internet",                   "(128) - Erro desconhecido"};
    static const char* const grupo2[] = {"(001) - Ethernet não recebeu IP", "(002) - IP da rede Ethernet é inválido",
                                         "(004) - Wifi não recebeu IP", "(008) - IP da rede Wi-Fi é inválido"};
    if (grupo != 1 && grupo != 2) {
        texto = QStringLiteral("Tipo indefinido!");
        return;
    }
    for (int bit = 0; bit < 8; ++bit) {
        // Only an exact single-bit value matches, so a code such as 3 leaves the text as it was.
        if (codigo != (1 << bit))
            continue;
        // The second table has four entries, so its index is limited to bits 0 to 3; the higher
        // bits of group 2 add no text.
        if (grupo == 1)
            texto = QString::fromUtf8(grupo1[bit]);
        else if (bit < 4)
            texto = QString::fromUtf8(grupo2[bit]);
    }
}

// Group 2 is accepted but has no texts, so it leaves the string alone instead of reporting an
// undefined type.
void TextoStatusLoRa(int grupo, int codigo, QString& texto) {
    if (grupo != 1 && grupo != 2)
        texto = QStringLiteral("Tipo indefinido!");
    else if (grupo == 1 && codigo == 1)
        texto = QStringLiteral("(001) - Erro ao fazer join na Rede LoRa");
    else if (grupo == 1 && codigo == 2)
        texto = QStringLiteral("(002) - Erro ao receber downlink de confirmação");
}

QStringList LinhasStatus(TextoStatus texto, int grupo, uint8_t byte) {
    // A byte yields at most eight values, so the zeroed list always has a zero after the last one
    // to stop the loop.
    int32_t codigos[15] = {};
    ListaBitsStatus(byte, codigos);
    QStringList linhas;
    for (int i = 0; i < 15 && codigos[i] != 0; ++i) {
        // Must be a fresh string on each turn: a text function that knows no line leaves it empty,
        // and a reused one would repeat the previous line.
        QString linha;
        texto(grupo, codigos[i], linha);
        if (!linha.isEmpty())
            linhas << linha;
    }
    return linhas;
}

int ItemConfiguracaoPonto(int modelo) {
    if (ModeloLumbraDC(modelo))
        return 48;
    return ModeloFamiliaLumbra(modelo) ? 72 : 0;
}

// Fills three maps keyed by control name and applies nothing itself. First come the captions, then
// the model decides on the third input, the second output and the pulse widths, and last the login
// decides on the reset buttons.
PreparoEntradasSaidas CalcularEntradasSaidas(int m, int v, int fw, bool restrito, uint8_t ponto) {
    PreparoEntradasSaidas p;
    const auto texto = [&](std::initializer_list<const char*> nomes, const char* t) {
        for (const char* n : nomes)
            p.textos[QString::fromLatin1(n)] = QString::fromUtf8(t);
    };
    const auto mostrar = [&](std::initializer_list<const char*> nomes, bool visivel) {
        for (const char* n : nomes)
            p.visiveis[QString::fromLatin1(n)] = visivel;
    };
    const auto habilitar = [&](std::initializer_list<const char*> nomes, bool habilitado) {
        for (const char* n : nomes)
            p.habilitados[QString::fromLatin1(n)] = habilitado;
    };
    // This variant has a third input in place of the second output, so only one of the two groups
    // gets its captions below.
    const bool edp3 = m == 146 && v == 19;
    texto({"GroupBoxEDP1"}, "EDP1");
    texto({"GroupBoxEDP2"}, "EDP2");
    texto({"GroupBoxSD1"}, "SD1");
    texto({"ButtonEDP1Reset", "ButtonEDP2Reset"}, "Zerar");
    texto({"ButtonSD1Ligar"}, "Ligar");
    texto({"ButtonSD1Desligar"}, "Desligar");
    texto({"LabelEDP1Estado", "LabelEDP2Estado", "LabelSD1Estado"}, "Estado");
    texto({"LabelEDP1Cont", "LabelEDP2Cont"}, "Contador");
    if (edp3) {
        texto({"GroupBoxEDP3"}, "EDP3");
        texto({"LabelEDP3Estado"}, "Estado");
        texto({"LabelEDP3Cont"}, "Contador");
        texto({"ButtonEDP3Reset"}, "Zerar");
    } else {
        texto({"GroupBoxSD2"}, "SD2");
        texto({"LabelSD2Estado"}, "Estado");
        texto({"ButtonSD2Ligar"}, "Ligar");
        texto({"ButtonSD2Desligar"}, "Desligar");
    }

    // Third input, second output and pulse widths by model; the groups start enabled.
    bool mostraEDP3 = false, habEDP3 = true, mostraSD2 = true, habSD2 = true, largura = false, reset3 = false;
    // The branches exclude one another. A model that matches none keeps the defaults: third input
    // hidden, second output shown and enabled, no pulse widths.
    if (edp3) {
        mostraEDP3 = true;
        mostraSD2 = false;
        reset3 = true;
    } else if (m == 176) {
        mostraEDP3 = true;
        reset3 = true;
        largura = v == 3 || fw >= 64;
    } else if (ModeloFamiliaTavik(m)) {
        mostraEDP3 = true;
        // Both groups are on view for this family but greyed out.
        habEDP3 = habSD2 = false;
        largura = fw >= 36;
    } else if (ItemConfiguracaoPonto(m) != 0) {
        mostraEDP3 = true;
        largura = true;
        // The shared point: one relay output leaves it an input, two make it an output.
        if ((ponto & 0x0F) == 0x0F) {
            habEDP3 = true;
            habSD2 = false;
        }
        // The second mask is tested last and wins when both match: 0x0F enables the input, 0x1B
        // the output, and 0x1F also ends as the output. With 0, as after a failed read, neither
        // matches and both groups stay enabled.
        if ((ponto & 0x1B) == 0x1B) {
            habEDP3 = false;
            habSD2 = true;
        }
    }
    mostrar({"GroupBoxEDP1", "GroupBoxEDP2", "GroupBoxSD1", "ButtonEDP1Reset", "ButtonEDP2Reset"}, true);
    habilitar({"GroupBoxEDP1", "GroupBoxEDP2", "GroupBoxSD1"}, true);
    mostrar({"GroupBoxEDP3"}, mostraEDP3);
    habilitar({"GroupBoxEDP3"}, habEDP3);
    mostrar({"GroupBoxSD2"}, mostraSD2);
    habilitar({"GroupBoxSD2"}, habSD2);
    mostrar({"GroupBoxLargura"}, largura);
    // Where the third reset does not apply, its button gets no visibility entry at all, which is
    // not the same as an entry of false.
    if (reset3)
        mostrar({"ButtonEDP3Reset"}, true);
    // The read-only login resets nothing on the device; the output buttons act at every login.
    habilitar({"ButtonEDP1Reset", "ButtonEDP2Reset", "ButtonEDP3Reset", "SpeedButtonZerarHorimetro",
               "SpeedButtonZerarHorimetro2", "SpeedButtonZerarHorimetro3", "sbZerarParciais",
               "SpeedButtonZerarMinMaxDC"},
              !restrito);
    habilitar({"ButtonSD1Ligar", "ButtonSD1Desligar", "ButtonSD2Ligar", "ButtonSD2Desligar"}, true);
    return p;
}
