/*
 * Converts between list numbers, slot codes and "NNN - name" texts, and picks the list numbers a
 * device is offered. Run tables turn a number into a code and back by arithmetic, so both
 * directions use the same data. A device is first sorted into a family; the family decides the
 * catalogue, the slot count and the selection, and the texts are then built from the selected
 * numbers. Numbers and codes change meaning from table to table, so a code has to be read back
 * with the table that produced it.
 */
#include "massmemory/CatalogoMM.h"

#include "core/RegrasModelo.h"
#include "massmemory/CatalogoMMDados.h"

#include <QListWidget>

using namespace catalogo_mm;

namespace {

// List numbers a..b hold codes c, c + passo, ... in order.
struct Faixa {
    // Both ends belong to the run, so it holds b - a + 1 numbers.
    int a;
    int b;
    int c;
    int passo;
    bool periodo = false;   // older table: period quantities, not read back with a neutral channel
};

// The numbers run from 1 to 81 without a gap, but two of them share a code: 48 opens the last
// period run at 100, and 81 is 100 as well.
const Faixa kFaixasAntigo[] = {
    {1, 33, 2, 2},   {34, 38, 84, 2},        {39, 44, 200, 1},
    {45, 47, 94, 2, true}, {48, 80, 100, 2, true}, {81, 81, 100, 1},
};

// The first four runs are shared with the partitioned memory.
const Faixa kFaixasAnalisador[] = {
    {1, 37, 2, 2},        {38, 49, 3000, 1},   {50, 289, 4000, 2},  {290, 297, 200, 2},
    {298, 300, 76, 2},    {301, 303, 94, 2},   {304, 304, 9000, 1}, {305, 305, 9020, 1},
    {306, 306, 9024, 1},  {307, 311, 110, 1},  {312, 314, 130, 1},  {315, 315, 150, 1},
    {316, 316, 160, 1},   {317, 320, 300, 2},  {321, 344, 5100, 2}, {345, 368, 5200, 2},
    {369, 371, 6000, 2},
};

// From 298 on the codes part from the analyser table: 9000 is entry 298 here and number 304 there.
const Faixa kFaixasParticionada[] = {
    {1, 37, 2, 2}, {38, 49, 3000, 1}, {50, 289, 4000, 2}, {290, 297, 200, 2}, {298, 332, 9000, 2}, {333, 344, 9100, 1},
};

// Numbers 90 to 137 carry the same tariff names as analyser numbers 321 to 368, but their codes
// start at 4100 and 4200 instead of 5100 and 5200.
const Faixa kFaixasAC[] = {
    {1, 8, 2, 2},       {9, 12, 20, 2},     {13, 28, 34, 2},     {29, 31, 94, 2},     {32, 36, 110, 1},
    {37, 39, 130, 1},   {40, 40, 150, 1},   {41, 41, 160, 1},    {42, 54, 200, 2},    {55, 74, 300, 2},
    {75, 89, 1200, 2},  {90, 113, 4100, 2}, {114, 137, 4200, 2}, {138, 140, 6000, 2},
};

const Faixa kFaixasDC[] = {
    {1, 1, 2, 1},     {2, 2, 6, 1},     {3, 5, 10, 2},    {6, 10, 18, 2},   {11, 13, 94, 2},
    {14, 18, 110, 1}, {19, 21, 130, 1}, {22, 24, 150, 1}, {25, 27, 160, 2}, {28, 32, 200, 2},
    {33, 35, 212, 2}, {36, 39, 220, 2}, {40, 43, 230, 2}, {44, 48, 240, 2}, {49, 51, 252, 2},
    {52, 55, 260, 2}, {56, 59, 270, 2}, {60, 63, 300, 2}, {64, 67, 310, 2}, {68, 71, 320, 2},
    {72, 75, 330, 2}, {76, 79, 340, 2}, {80, 83, 350, 2}, {84, 87, 360, 2}, {88, 91, 370, 2},
};

template <size_t N>
int ParaCodigo(const Faixa (&faixas)[N], int numero, int semCodigo) {
    // Runs of one table do not overlap in their numbers, so the first hit is the single one.
    // Analyser number 51 lies in the run from 50 and gives 4000 + (51 - 50) * 2 = 4002.
    for (const Faixa& f : faixas)
        if (numero >= f.a && numero <= f.b)
            return f.c + (numero - f.a) * f.passo;
    return semCodigo;
}

bool NaFaixa(const Faixa& f, int codigo, int& numero) {
    // The last code follows from the run's length: 34 to 38, starting at 84 in steps of 2, ends at
    // 84 + 4 * 2 = 92. The remainder test then rejects codes between two steps, such as 85, which
    // the division below would round down to number 34. On failure numero keeps its earlier value.
    const int ultimo = f.c + (f.b - f.a) * f.passo;
    if (codigo < f.c || codigo > ultimo || (codigo - f.c) % f.passo != 0)
        return false;
    numero = f.a + (codigo - f.c) / f.passo;
    return true;
}

template <size_t N>
int ParaNumero(const Faixa (&faixas)[N], int codigo, int semNumero) {
    int numero = 0;
    for (const Faixa& f : faixas)
        if (NaFaixa(f, codigo, numero))
            return numero;
    return semNumero;
}

QString Item(int numero, const QString& nome) {
    // Three digits with leading zeros (7 becomes 007) are the width that NumeroDoItem cuts off
    // again. The name is inserted last, so a marker such as %1 inside it would stay as it is.
    return QStringLiteral("%1 - %2").arg(numero, 3, 10, QLatin1Char('0')).arg(nome);
}

// The tables are UTF-8; decoding them as Latin-1 would break the accented letters.
QString Nome(const char* const nome) { return QString::fromUtf8(nome); }

// Harmonic h (1..40) of channel U1, U2, U3, I1, I2, I3 in turn, 40 numbers a channel.
QString NomeHarmonica(int indice) {
    // Analyser number 132 arrives as index 82: 82 / 40 = 2 picks U3, and 82 % 40 + 1 gives
    // harmonic 3.
    static const char* const kCanais[] = {"U1", "U2", "U3", "I1", "I2", "I3"};
    return QStringLiteral("Harmônica %1 Fase %2").arg(indice % 40 + 1).arg(QLatin1String(kCanais[indice / 40]));
}

// Tariff posts: periods P1 and P2, posts A to D in each, six quantities a post.
QString NomePosto(int indice) {
    static const char* const kGrandezas[] = {"Energia Ativa Pos.", "Energia Reativa Pos.", "Energia Ativa Neg.",
                                             "Energia Reativa Neg.", "Max. Demanda Ativa", "Demanda Ativa"};
    // Analyser number 352 arrives as index 31: 31 / 24 + 1 is period 2, (31 % 24) / 6 = 1 is post
    // B, and 31 % 6 = 1 is the second quantity.
    const int periodo = indice / 24 + 1;
    const QChar posto = QLatin1Char(char('A' + (indice % 24) / 6));
    return QStringLiteral("%1 %2 P%3").arg(Nome(kGrandezas[indice % 6])).arg(posto).arg(periodo);
}

// Stored and composed names alternate over 1 to 371, and each index is the number less the first
// number of its part. Outside that range the name is empty.
QString NomeAnalisador(int n) {
    if (n >= 1 && n <= 49)
        return Nome(kNomesAnalisador1[n - 1]);
    if (n >= 50 && n <= 289)
        return NomeHarmonica(n - 50);
    if (n >= 290 && n <= 320)
        return Nome(kNomesAnalisador290[n - 290]);
    if (n >= 321 && n <= 368)
        return NomePosto(n - 321);
    if (n >= 369 && n <= 371)
        return Nome(kNomesAnalisador369[n - 369]);
    return {};
}

QString NomeAC(int n) {
    if (n >= 1 && n <= 89)
        return Nome(kNomesAC1[n - 1]);
    if (n >= 90 && n <= 137)
        return NomePosto(n - 90);
    if (n >= 138 && n <= 140)
        return Nome(kNomesAC138[n - 138]);
    return {};
}

void Incluir(QList<int>& numeros, int a, int b) {
    for (int n = a; n <= b; ++n)
        numeros.append(n);
}

QList<int> SelecaoAntiga(const DispositivoMM& d) {
    QList<int> r;
    // Has to come before the general test for model 146, which would offer this sub-model the full
    // run from 1 to 44.
    if (d.modelo == 146 && d.versao == 18) {
        Incluir(r, 3, 22);
        Incluir(r, 26, 29);
        Incluir(r, 34, 36);
        Incluir(r, 39, 44);
        r.append(81);
    } else if (d.modelo == 146 || d.modelo == 148) {
        Incluir(r, 1, 44);
        if (d.versao == 16 || d.versao == 19)
            Incluir(r, 45, 80);
        if (ModeloComNeutro(d.modelo, d.versao, d.firmware))
            r.append(81);
    } else {
        Incluir(r, 1, 33);
    }
    return r;
}

QList<int> SelecaoAnalisador(int versao) {
    const bool semLinhas = Em(versao, {1, 17, 19});
    const bool semDesequilibrio = Em(versao, {18, 19});
    const bool semCorrentes = Em(versao, {1, 17, 18, 19});
    QList<int> r;
    // Ends at 297 although the catalogue reaches 371; the numbers above it are offered through
    // Selecao176.
    for (int n = 1; n <= 297; ++n) {
        bool oferecido = true;
        // The three groups do not overlap, so a number depends on one flag at most. Numbers
        // outside them stay offered to every sub-model: 19 loses all three groups and keeps 1 to
        // 7, 13 to 16, 38 to 40 and 290 to 297, 22 in total.
        if ((n >= 8 && n <= 12) || (n >= 17 && n <= 36) || (n >= 41 && n <= 43))
            oferecido = !semLinhas;
        else if (n == 37 || (n >= 44 && n <= 46) || (n >= 50 && n <= 169))
            oferecido = !semDesequilibrio;
        else if ((n >= 47 && n <= 49) || (n >= 170 && n <= 289))
            oferecido = !semCorrentes;
        if (oferecido)
            r.append(n);
    }
    return r;
}

QList<int> Selecao176(const DispositivoMM& d) {
    QList<int> r;
    Incluir(r, 1, 49);
    // Numbers 50 to 289, the single harmonics, are left out for this model. The firmware steps
    // below add up: firmware 70 gets 1 to 49 and 290 to 316, 76 entries.
    Incluir(r, 290, 306);
    if (d.firmware >= 66)
        Incluir(r, 307, 316);
    if (d.firmware >= 71)
        Incluir(r, 317, 320);
    if (d.firmware >= 90 && d.multitarifa)
        Incluir(r, 321, 368);
    if (d.firmware >= 91 && d.consumo)
        Incluir(r, 369, 371);
    return r;
}

QList<int> SelecaoAC(const DispositivoMM& d) {
    const bool tavik = ModeloFamiliaTavik(d.modelo);
    QList<int> r;
    // Skipping a number does not renumber the ones after it, because names and codes are looked up
    // by number. With both options off the list has 89 entries, or 85 in the Tavik family.
    for (int n = 1; n <= 140; ++n) {
        if (tavik && Em(n, {31, 34, 36, 39}))
            continue;
        if (n >= 90 && n <= 137 && !d.multitarifa)
            continue;
        if (n >= 138 && !d.consumo)
            continue;
        r.append(n);
    }
    return r;
}

} // namespace

FamiliaCatalogoMM FamiliaConfigMM(int modelo, int versao, int firmware) {
    // Firmware counts for the Tavik models alone: at 60 they move to the AC catalogue, and below
    // that they go on to the later tests.
    if (ModeloFamiliaLumbra(modelo) || (ModeloFamiliaTavik(modelo) && firmware >= 60))
        return FamiliaCatalogoMM::AC;
    if (ModeloLumbraDC(modelo))
        return FamiliaCatalogoMM::DC;
    // Tested before the general analyser check, so model 176 gets its own slots and selection
    // whatever that check answers for it.
    if (modelo == 176)
        return FamiliaCatalogoMM::Modelo176;
    if (ModeloAnalisadorNG(modelo))
        return FamiliaCatalogoMM::Analisador;
    if (modelo == 146 && versao == 18)
        return FamiliaCatalogoMM::Modelo146_18;
    return FamiliaCatalogoMM::Antiga;
}

// Families are finer than catalogues: two that differ in slots or selection can still share one
// numbering.
CatalogoMM CatalogoDaFamilia(FamiliaCatalogoMM familia) {
    switch (familia) {
    case FamiliaCatalogoMM::AC:
        return CatalogoMM::AC;
    case FamiliaCatalogoMM::DC:
        return CatalogoMM::DC;
    case FamiliaCatalogoMM::Modelo176:
    case FamiliaCatalogoMM::Analisador:
        return CatalogoMM::Analisador;
    case FamiliaCatalogoMM::Modelo146_18:
    case FamiliaCatalogoMM::Antiga:
        break;
    }
    return CatalogoMM::Antigo;
}

int SlotsMM(int modelo, int versao, int firmware) {
    switch (FamiliaConfigMM(modelo, versao, firmware)) {
    case FamiliaCatalogoMM::AC:
    case FamiliaCatalogoMM::DC:
        return ModeloCanaisMM50(modelo, firmware) ? 50 : 20;
    case FamiliaCatalogoMM::Modelo176:
        return firmware >= 66 ? 20 : 10;
    case FamiliaCatalogoMM::Analisador:
    case FamiliaCatalogoMM::Modelo146_18:
        return 10;
    case FamiliaCatalogoMM::Antiga:
        break;
    }
    return ModeloMemoriaMassaClassica(modelo) ? 10 : 6;
}

// These sizes have to agree with the name tables, since TextoGrandezaMM checks a number against
// them before it indexes.
int TamanhoCatalogoMM(CatalogoMM catalogo) {
    switch (catalogo) {
    case CatalogoMM::Antigo:
        return 81;
    case CatalogoMM::Analisador:
        return 371;
    case CatalogoMM::AC:
        return 140;
    case CatalogoMM::DC:
        return 91;
    }
    return 0;
}

QString TextoGrandezaMM(CatalogoMM catalogo, int numero) {
    if (numero < 1 || numero > TamanhoCatalogoMM(catalogo))
        return {};
    switch (catalogo) {
    case CatalogoMM::Antigo:
        return Item(numero, Nome(kNomesAntigo[numero - 1]));
    case CatalogoMM::Analisador:
        return Item(numero, NomeAnalisador(numero));
    case CatalogoMM::AC:
        return Item(numero, NomeAC(numero));
    case CatalogoMM::DC:
        return Item(numero, Nome(kNomesDC[numero - 1]));
    }
    return {};
}

QList<int> NumerosOferecidosMM(const DispositivoMM& d) {
    switch (FamiliaConfigMM(d.modelo, d.versao, d.firmware)) {
    case FamiliaCatalogoMM::AC:
        return SelecaoAC(d);
    case FamiliaCatalogoMM::DC: {
        QList<int> r;
        Incluir(r, 1, 91);
        return r;
    }
    case FamiliaCatalogoMM::Modelo176:
        return Selecao176(d);
    case FamiliaCatalogoMM::Analisador:
        return SelecaoAnalisador(d.versao);
    case FamiliaCatalogoMM::Modelo146_18:
    case FamiliaCatalogoMM::Antiga:
        break;
    }
    return SelecaoAntiga(d);
}

// Catalogue and numbers come from the same family, so text i belongs to entry i of
// NumerosOferecidosMM for the same device.
QStringList GrandezasOferecidasMM(const DispositivoMM& d) {
    const CatalogoMM catalogo = CatalogoDaFamilia(FamiliaConfigMM(d.modelo, d.versao, d.firmware));
    QStringList r;
    for (int n : NumerosOferecidosMM(d))
        r.append(TextoGrandezaMM(catalogo, n));
    return r;
}

// Zero can report a failed read because list numbers start at 1.
int NumeroDoItem(const QString& item) {
    bool ok = false;
    const int n = item.left(3).toInt(&ok);
    return ok ? n : 0;
}

// Neither table uses 255 as a code, so it cannot be mistaken for a quantity.
int NumeroParaCodigoMM(int modelo, int numero) {
    if (ModeloLeiauteNG(modelo))
        return ParaCodigo(kFaixasAnalisador, numero, 255);
    return ParaCodigo(kFaixasAntigo, numero, 255);
}

// Number 0 becomes code 0, which CodigoParaNumeroLumbra reads as 0 again. A number above 140 need
// not return: 141 is written as 141 and read back as 0.
int NumeroParaCodigoLumbra(int numero) { return ParaCodigo(kFaixasAC, numero, numero); }

int NumeroParaCodigoLumbraDC(int numero) { return ParaCodigo(kFaixasDC, numero, numero); }

int CodigoParaNumeroMM(int modelo, int versao, int firmware, int codigo) {
    if (ModeloLeiauteNG(modelo))
        return ParaNumero(kFaixasAnalisador, codigo, 65535);
    const bool neutro = ModeloComNeutro(modelo, versao, firmware);
    // Code 100 is both the neutral current and a period quantity: the device's kind decides.
    if (codigo == 100)
        return neutro ? 81 : 48;
    int numero = 0;
    // Row 81 is passed over because code 100 was settled above. Code 102 gives 49 on a device
    // without a neutral channel and 255 on one with it.
    for (const Faixa& f : kFaixasAntigo) {
        if (f.a == 81 || (f.periodo && neutro))
            continue;
        if (NaFaixa(f, codigo, numero))
            return numero;
    }
    return 255;
}

int CodigoParaNumeroLumbra(int codigo) { return ParaNumero(kFaixasAC, codigo, 0); }

int CodigoParaNumeroLumbraDC(int codigo) { return ParaNumero(kFaixasDC, codigo, 0); }

int CodigoParaNumeroFamilia(FamiliaCatalogoMM familia, int modelo, int versao, int firmware, int codigo) {
    switch (familia) {
    case FamiliaCatalogoMM::AC:
        return CodigoParaNumeroLumbra(codigo);
    case FamiliaCatalogoMM::DC:
        return CodigoParaNumeroLumbraDC(codigo);
    // The remaining four families end here. The table is then chosen from modelo, not from
    // familia, so both arguments have to describe the same device.
    default:
        return CodigoParaNumeroMM(modelo, versao, firmware, codigo);
    }
}

int NumeroParaCodigoGrandeza(int numero) { return ParaCodigo(kFaixasParticionada, numero, 255); }

int CodigoParaNumeroGrandeza(int codigo) { return ParaNumero(kFaixasParticionada, codigo, 65535); }

QString TextoGrandezaParticionada(int numero) {
    if (numero >= 1 && numero <= 297)
        return TextoGrandezaMM(CatalogoMM::Analisador, numero);
    if (numero >= 298 && numero <= kGrandezasParticionada)
        return Item(numero, Nome(kNomesMedios[numero - 298]));
    return {};
}

namespace {
void PreencherParticionada(QListWidget* lista, int de, int ate) {
    if (!lista)
        return;
    lista->clear();
    // In the mean list row 0 is entry 290, so an entry has to be identified by the number in its
    // text and not by its row. Entries 290 to 297 appear in both lists.
    for (int n = de; n <= ate; ++n)
        lista->addItem(TextoGrandezaParticionada(n));
}
} // namespace

void PreencherGrandezasInstantaneas(QListWidget* lista) { PreencherParticionada(lista, 1, 297); }

void PreencherGrandezasMedias(QListWidget* lista) { PreencherParticionada(lista, 290, kGrandezasParticionada); }
