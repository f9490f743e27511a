/*
 * Answers questions about a device from its model code, sub-model and firmware, through pure
 * functions that keep no state and can be called in any order. Broader groups are built from
 * narrower ones, so a model added to a base group also changes the answers built on it. Firmware
 * thresholds of the pairs 243/248, 246/250 and 245/249 go through one shared lookup, while other
 * models are compared directly. FaixaSemReordenacao instead searches tables of register offsets,
 * and the reply check of an input-register read uses it to choose between a plain copy and float
 * reordering.
 */
#include "core/RegrasModelo.h"

#include <iterator>

namespace {

// A single register is written with both ends equal, as {4000, 4000}.
struct Faixa {
    int inicio;
    int fim;   // included
};

// Offsets (register - 30001) of the newer family's integer, text and byte-field ranges.
constexpr Faixa kFaixasFamiliaNova[] = {
    {110, 114},   {130, 132},   {150, 153},   {600, 613},   {670, 691},   {700, 741},
    {760, 790},   {800, 841},   {900, 941},   {1600, 1613}, {1700, 1741}, {1800, 1841},
    {1900, 1941}, {3000, 3011}, {3200, 3211}, {3400, 3411}, {3900, 3902}, {3910, 3915},
    {3930, 3952}, {4000, 4000}, {4010, 4013}, {5000, 5000}, {5010, 5013}, {7982, 7989},
    {8100, 8162}, {8200, 8262}, {9500, 9511},
};

// Added for model 161, sub-models 50 and 51.
constexpr Faixa kFaixasEstendidas[] = {
    {620, 633},   {640, 653},   {660, 669},   {692, 693},   {742, 753},
    {2900, 2907}, {3012, 3029}, {3212, 3229}, {3412, 3429}, {3904, 3909},
};

// Model 161 sub-model 50 only: the validity bits of week slots 2 to 7 (slots 0 and 1 are in
// the family's table).
constexpr Faixa kFaixasOitoSemanas[] = {
    {8300, 8362}, {8400, 8462}, {8500, 8562}, {8600, 8662}, {8700, 8762}, {8800, 8862},
};

// Every other model.
constexpr Faixa kFaixasOutros[] = {
    {200, 206}, {221, 222}, {600, 605}, {900, 905},
};

// N comes from the array itself, so a row added to a table is searched without a count to update;
// the rows need no order.
template <std::size_t N>
bool Contem(const Faixa (&faixas)[N], int deslocamento) {
    for (const Faixa& f : faixas)
        if (deslocamento >= f.inicio && deslocamento <= f.fim)
            return true;
    return false;
}

} // namespace

// The interval has no gaps and feeds ModeloFamiliaNova and ModeloEnderecoProprio, so widening it
// changes register reordering and unit addressing together.
bool ModeloSerie242(int modelo) { return modelo >= 242 && modelo <= 250; }

bool ModeloFamiliaNova(int modelo) { return ModeloAnalisadorNG(modelo) || modelo == 176 || ModeloSerie242(modelo); }

bool ModeloFaixasEstendidas(int modelo, int versao) {
    return modelo == 161 && (versao == 50 || versao == 51);
}

bool ModeloMantemConexao(int modelo) { return modelo == 242 || modelo == 247; }

bool ModeloEnderecoProprio(int modelo) { return modelo == 176 || ModeloSerie242(modelo); }

// Both conditions must hold: model 161 with sub-model 20 turns 40007 into 41007, while model 176
// with sub-model 20 gets 0.
int DeslocamentoRegistros(int modelo, int versao) {
    return (modelo == 160 || modelo == 161) && versao == 20 ? 1000 : 0;
}

int EnergiasClassicas(int modelo) { return modelo == 68 ? 1 : modelo == 96 ? 2 : 4; }

// Only the first offset of a read is tested. In the newer family a read from 30111 (offset 110) is
// left as sent, but one from 30110 (offset 109) counts as floats even where it runs into the
// range.
bool FaixaSemReordenacao(int modelo, int versao, int deslocamento) {
    if (ModeloFamiliaNova(modelo)) {
        if (Contem(kFaixasFamiliaNova, deslocamento))
            return true;
        // Sub-model 50 that finds nothing here still goes on to the extended table, which it
        // shares with 51. Offset 8300 is therefore accepted for 50 and refused for 51.
        if (modelo == 161 && versao == 50 && Contem(kFaixasOitoSemanas, deslocamento))
            return true;
        return ModeloFaixasEstendidas(modelo, versao) && Contem(kFaixasEstendidas, deslocamento);
    }
    return Contem(kFaixasOutros, deslocamento);
}

bool ModeloAnalisadorNG(int modelo) { return modelo == 160 || modelo == 161; }

bool ModeloSemAgrupamento(int modelo, int versao) { return ModeloAnalisadorNG(modelo) && (versao == 18 || versao == 19); }

bool ModeloComNeutro(int modelo, int versao, int firmware) {
    if (modelo == 147 || modelo == 148 || modelo == 176)
        return true;
    if (modelo == 145 || modelo == 146)
        return versao == 18 || (versao == 255 && firmware >= 30);
    if (modelo == 152)
        return versao == 255;
    return false;
}

namespace {

// First firmware with a status register, per model pair of the newest AC family; 0 for a
// model outside it. The register arrived on each pair at its own firmware.
int FirmwareMinimoLumbra(int modelo, int par243, int par246, int par245) {
    // The thresholds arrive in the order 243, 246, 245, not in numeric order; swapping two
    // arguments in a call still compiles.
    switch (modelo) {
    case 243:
    case 248: return par243;
    case 246:
    case 250: return par246;
    case 245:
    case 249: return par245;
    default: return 0;
    }
}

// Model 176 has its own threshold, since the pair lookup gives 0 for it.
bool ComFirmware(int modelo, int firmware, int minimo176, int par243, int par246, int par245) {
    if (modelo == 176)
        return firmware >= minimo176;
    const int minimo = FirmwareMinimoLumbra(modelo, par243, par246, par245);
    // Without the first test, a model outside the pairs would have a minimum of 0 and pass on any
    // firmware.
    return minimo > 0 && firmware >= minimo;
}

} // namespace

// Models 242 and 247 are settled first because ComFirmware would refuse them. The menu and the
// status register can disagree: model 243 with firmware 20 has the register but no menu, and model
// 246 with firmware 12 the menu but no register.
bool ModeloMenuMultitarifacao(int modelo, int firmware) {
    if (ModeloFamiliaTavik(modelo))
        return firmware >= 60;
    return ComFirmware(modelo, firmware, 90, 21, 12, 12);
}

bool ModeloRegistroMultitarifacao(int modelo, int firmware) {
    return ComFirmware(modelo, firmware, 90, 20, 13, 12);
}

bool ModeloRegistroConsumoParcial(int modelo, int firmware) {
    return ComFirmware(modelo, firmware, 91, 24, 15, 14);
}

bool ModeloVelocidadeSerialFixa(int modelo, int firmware) {
    return modelo == 247 || (modelo == 242 && firmware < 36);
}

bool ModeloFamiliaTavik(int modelo) { return modelo == 242 || modelo == 247; }

// These six models are also the cases of FirmwareMinimoLumbra; one added only here would fail
// every firmware threshold taken from that lookup.
bool ModeloFamiliaLumbra(int modelo) {
    return modelo == 243 || modelo == 245 || modelo == 246 || modelo == 248 || modelo == 249 || modelo == 250;
}

// The last interval includes 247, which passes on any firmware, while 242 needs 25.
bool ModeloCanaisMM20(int modelo, int firmware) {
    return (modelo == 176 && firmware >= 66) || (modelo == 242 && firmware >= 25) || (modelo >= 243 && modelo <= 250);
}

// Whatever passes here also passes ModeloCanaisMM20, so code choosing the larger channel count has
// to test this one first.
bool ModeloCanaisMM50(int modelo, int firmware) {
    if (ModeloFamiliaTavik(modelo))
        return firmware >= 67;
    if (modelo == 244)
        return firmware >= 27;
    const int minimo = FirmwareMinimoLumbra(modelo, 34, 24, 26);
    return minimo > 0 && firmware >= minimo;
}

bool ModeloVersaoHardware(int modelo, int firmware) {
    const int minimo = FirmwareMinimoLumbra(modelo, 22, 15, 14);
    return minimo > 0 && firmware >= minimo;
}

// ModeloComOrdemFloat returns this same answer, so a model added for the views is also taken to
// report its float order.
bool ModeloVisaoRegistros(int modelo, int versao, int firmware) {
    switch (modelo) {
    case 147:
    case 148:
    case 176:
        return true;
    case 144:
        return firmware >= 24 && versao == 255;
    case 145:
    case 146:
        return (firmware >= 30 && versao == 255) || ModeloInt16Coravel(modelo, versao, firmware);
    case 149:
    case 151:
        return firmware >= 20 && versao == 255;
    case 150:
        // Sub-model 1 starts one firmware later: with firmware 20 only sub-model 255 passes, with
        // 21 both do.
        return (firmware >= 20 && versao == 255) || (firmware >= 21 && versao == 1);
    case 152:
        return versao == 255;
    default:
        return false;
    }
}

bool ModeloInt16Coravel(int modelo, int versao, int firmware) {
    return (modelo == 145 || modelo == 146) && firmware >= 10 && versao == 18;
}

bool ModeloComMemoriaMassa(int modelo, int firmware) {
    switch (modelo) {
    case 128:
    case 146:
    case 148:
    case 160:
    case 161:
    case 176:
    case 243:
    case 244:
    case 245:
    case 246:
    case 248:
    case 249:
    case 250:
        return true;
    case 242:
    case 247:
        return firmware >= 60;
    default:
        return false;
    }
}

bool ModeloMemoriaParticionada(int modelo, int versao) { return modelo == 161 && versao == 49; }

// Wider than ModeloMenuMultitarifacao: model 243 passes on any firmware here, but its menu needs
// 21.
bool ModeloMultitarifacao(int modelo, int firmware) {
    switch (modelo) {
    case 176:
    case 243:
    case 245:
    case 246:
    case 248:
    case 249:
    case 250:
        return true;
    case 242:
    case 247:
        return firmware >= 60;
    default:
        return false;
    }
}

bool ModeloPeriodosP1P2(int modelo, int versao) { return modelo == 146 && (versao == 16 || versao == 19); }

bool ModeloHorosazonal(int modelo, int versao) { return modelo == 150 || ModeloPeriodosP1P2(modelo, versao); }

// Sub-model 19 of model 146 passes this test and ModeloHorosazonal; sub-model 16 passes only the
// latter.
bool ModeloEntradasDigitais(int modelo, int versao) { return modelo == 150 || (modelo == 146 && versao == 19); }

bool ModeloMemoriaAgregacao(int modelo, int versao) {
    if (modelo != 161)
        return false;
    switch (versao) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 23:
    case 24:
    case 39:
    case 40:
    case 48:
    case 50:
    case 51:
        return true;
    default:
        return false;
    }
}

bool LigacaoDelta(int tipoLigacao) { return tipoLigacao == 48 || tipoLigacao == 49; }

bool ModeloFamilia147(int modelo) { return modelo == 147 || modelo == 148; }

bool ModeloLumbraDC(int modelo) { return modelo == 244; }

bool ModeloLumbraOuDC(int modelo) { return ModeloFamiliaLumbra(modelo) || ModeloLumbraDC(modelo); }

bool ModeloEstadoDispositivo(int modelo) { return modelo == 176; }

bool ModeloLeiauteNG(int modelo) { return ModeloAnalisadorNG(modelo) || modelo == 176; }

bool ModeloMemoriaMassaClassica(int modelo) { return modelo == 146 || modelo == 148; }

// Firmware 66 is excluded, and from there model 176 passes ModeloCanaisMM20, so the two never hold
// together.
bool ModeloBancoMMB(int modelo, int firmware) { return modelo == 176 && firmware >= 38 && firmware < 66; }

bool ModeloIntervaloMMSegundos(int modelo, int firmware) { return modelo == 176 && (firmware == 38 || firmware == 39); }

// There is no upper limit here, so the inverted words outlast the second bank: firmware 66 passes
// this test but not ModeloBancoMMB.
bool ModeloPalavrasMMInvertidas(int modelo, int firmware) { return modelo == 176 && firmware >= 38; }

// Looks at the sub-model alone; for models 160 and 161 it agrees with DeslocamentoRegistros, 40001
// + 1000 = 41001.
int InicioBlocoRelacoes(int versao) { return versao == 20 ? 41001 : 40001; }

bool ModeloSoTPeTC(int modelo) { return modelo == 68; }

bool ModeloSemTI(int modelo) { return modelo == 68 || modelo == 114; }

bool ModeloDuasSeriais(int modelo) { return modelo == 151; }

int RegistroNumeroSerie(int modelo) { return modelo == 1 || modelo == 113 ? 30027 : 30001; }

bool ModeloSemBlocoRelacoes(int modelo) { return modelo == 1; }

bool ModeloNaoLocalizado(int modelo) { return modelo == 0; }

bool ModeloInformaIP(int modelo, int firmware) { return (modelo == 176 && firmware >= 66) || ModeloLumbraOuDC(modelo); }

bool ModeloLiberaEnderecoAoRemover(int modelo) { return modelo == 176; }

// Each sub-model has its own threshold: firmware 14 is enough for 51 but not for 50.
bool ModeloPausaArmazenamento(int modelo, int versao, int firmware) {
    return modelo == 161 && ((versao == 50 && firmware >= 15) || (versao == 51 && firmware >= 13));
}

bool ModeloModoGravacaoNoDispositivo(int modelo) { return ModeloLeiauteNG(modelo) || ModeloFamiliaLumbra(modelo); }

bool ModeloEtiqueta(int modelo, int versao) { return modelo == 161 && versao == 48; }

int RegistroOrdemFloatAnalisador(int modelo) { return ModeloAnalisadorNG(modelo) ? 42901 : 40301; }

bool ModeloFlicker(int modelo) { return modelo == 161; }

bool ModeloPercentis(int modelo, int versao) { return modelo == 161 && !Em(versao, {18, 19, 20}); }

bool ModeloPodeTerProdist(int modelo, int versao) { return ModeloAnalisadorNG(modelo) && versao != 20; }

// Whatever passes here also passes ModeloPodeTerProdist, as 20 is not among these sub-models.
bool ModeloSempreProdist(int modelo, int versao) { return modelo == 161 && Em(versao, {49, 50, 51}); }
