/*
 * Maps model codes to a display name and a file-name form through one constant table, and decides
 * from a separate switch whether a firmware is newer than the known ones. The name lookup compares
 * the whole code while the firmware rule compares the low 8 bits, so a code above 255 can have no
 * name and still match a threshold.
 */
#include "core/Modelos.h"

#include "platform/Dialogos.h"

namespace {

struct NomesDoModelo {
    int32_t codigo;
    const char* exibicao;   // UTF-8
    const char* arquivo;
};

// Codes are unique but names are not: 116 and 128 share both forms, so a name cannot be turned
// back into its code.
constexpr NomesDoModelo kNomes[] = {
    {16, "Bexal", "Bexal"},
    {48, "Tarnel-03D", "Tarnel_03D"},
    {68, "Pomek C", "Pomek_C"},
    {96, "Pomek 120", "Pomek_120"},
    {113, "Tresk485 01", "Tresk485_01"},
    {114, "Pomek 01", "Pomek_01"},
    {115, "Pomek 01D", "Pomek_01D"},
    {116, "Pomek D", "Pomek_D"},
    {128, "Pomek D", "Pomek_D"},
    {144, "QUADRIX", "QUADRIX"},
    {145, "QUADRIX PLUS", "QUADRIX_PLUS"},
    {146, "QUADRIX PLUS MM", "QUADRIX_PLUS_MM"},
    {147, "QUADRIX VISTOR", "QUADRIX_VISTOR"},
    {148, "QUADRIX VISTOR MM", "QUADRIX_VISTOR_MM"},
    {149, "QUADRIX 05", "QUADRIX_05"},
    {150, "QUADRIX 120", "QUADRIX_120"},
    {151, "QUADRIX 05", "QUADRIX_05"},
    {152, "QUADRIX C", "QUADRIX_C"},
    {160, "QUADRIX NG", "QUADRIX_NG"},
    {161, "QUADRIX NG", "QUADRIX_NG"},
    {176, "LUMBRA", "LUMBRA"},
    {208, "QUADRIX Série 2", "QUADRIX_S_2"},
    {224, "Tarnel", "Tarnel"},
    {226, "Tarnel-01D", "Tarnel_01D"},
    {240, "TARNEL 03", "TARNEL_03"},
    {242, "Xelor 100", "Xelor100"},
    {243, "Xelor 110", "Xelor110"},
    {244, "Lumbra DC", "Lumbra_DC"},
    {245, "Lumbra Plus", "Lumbra_Plus"},
    {246, "Lumbra Vistor", "Lumbra_Vistor"},
    {247, "Xelor 100", "Xelor100"},
    {248, "Lumbra RW", "Lumbra_RW"},
    {249, "Lumbra Plus RW", "Lumbra_Plus_RW"},
    {250, "Lumbra Vistor RW", "Lumbra_Vistor_RW"},
};

// The pointer refers to the static table and is never freed; nullptr marks an unknown code.
const NomesDoModelo* Nomes(int32_t modelo) {
    for (const NomesDoModelo& n : kNomes)
        if (n.codigo == modelo)
            return &n;
    return nullptr;
}

} // namespace

QString NomeModelo(bool exibicao, int32_t modelo) {
    if (const NomesDoModelo* n = Nomes(modelo))
        return QString::fromUtf8(exibicao ? n->exibicao : n->arquivo);
    return QStringLiteral("NSerie");
}

bool ModeloConhecido(int32_t modelo) { return Nomes(modelo) != nullptr; }

bool FirmwareMaisRecente(int32_t modelo, int32_t firmware) {
    // For example 432 (0x1B0) is reduced to 176, so firmware 102 gives true and 101 gives false.
    switch (modelo & 0xFF) {
    case 176: return firmware > 101;
    case 242:
    case 247: return firmware > 70;
    case 244: return firmware > 30;
    case 243:
    case 248: return firmware > 37;
    case 246:
    case 250: return firmware > 27;
    // The bound is inclusive here: 30 already gives true, while 244 needs 31.
    case 245:
    case 249: return firmware >= 30;
    default: return false;
    }
}


