/*
 * Works out, from a model number and raw reply bytes, what a mass-memory download has to read and
 * how to lay it out. FamiliaDownloadMM picks the family, which then selects the address, length
 * and byte layout of the control block. Channel configuration takes a similar path:
 * LeiauteConfiguracaoMM says what to read, and DecodificarCanaisMM must get the same model,
 * firmware and bank flag to decode it. ColunaSlotMM sets the column of each slot, and the titles
 * are built on it. ProcurarRetomadaMM finds where an interrupted download goes on.
 */
#include "massmemory/DownloadMM.h"

#include "core/RegrasModelo.h"
#include "massmemory/ColunasMM.h"

#include <algorithm>

namespace {

constexpr uint16_t kFimLista = 0xFFFF;

// Model 176 records twenty channels from this firmware on, four-byte values from the next.
constexpr int kFirmwareVinteCanais176 = 66;
constexpr int kFirmwareQuatroBytes176 = 88;
// 242 and 247 have a mass memory from this firmware on.
constexpr int kFirmwareMemoriaTavik = 60;


// The two readers differ only in byte order: bytes 1 and 2 give 258 here and 513 in PalavraLE.
// Each needs two readable bytes at `p`.
uint16_t PalavraBE(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint16_t PalavraLE(const uint8_t* p) { return static_cast<uint16_t>(p[1] << 8 | p[0]); }

} // namespace

uint8_t ChecksumMM(const uint8_t* dados, int tamanho) {
    uint8_t soma = 0;
    // Only the low eight bits are kept, so bytes 200 and 100 add up to 44.
    for (int i = 0; i < tamanho; ++i)
        soma = static_cast<uint8_t>(soma + dados[i]);
    return soma;
}

FamiliaMM FamiliaDownloadMM(int modelo) {
    if (modelo == 128)
        return FamiliaMM::Registros128;
    if (modelo == 146 || modelo == 148)
        return FamiliaMM::Classica;
    if (ModeloLeiauteNG(modelo))
        return FamiliaMM::NG;
    if (ModeloSerie242(modelo))
        return FamiliaMM::Serie242;
    return FamiliaMM::Nenhuma;
}

int LarguraValorMM(int modelo, int firmware) {
    if (ModeloLumbraOuDC(modelo))
        return 4;
    if (ModeloFamiliaTavik(modelo) && firmware >= kFirmwareMemoriaTavik)
        return 4;
    if (modelo == 176 && firmware >= kFirmwareQuatroBytes176)
        return 4;
    return 3;
}

int TamanhoRegistroMM(int canais, int largura) {
    const int valores = canais * largura;
    // The 6 is five bytes of time stamp and one of checksum, and the remainder pads an odd number
    // of value bytes. Ten channels of 3 bytes take (30 + 0 + 6) / 2 = 18 registers; nine take (27
    // + 1 + 6) / 2 = 17.
    return (valores + valores % 2 + 6) / 2;
}

int RegistroControleMM(FamiliaMM familia) {
    return familia == FamiliaMM::Registros128 || familia == FamiliaMM::Classica ? 30257 : 33931;
}

int RegistrosControleMM(FamiliaMM familia) {
    // These counts must cover the bytes LerControleMM reads: ten on Serie242 and eight on Classica
    // and NG.
    switch (familia) {
    case FamiliaMM::Registros128: return 3;
    case FamiliaMM::Serie242: return 5;
    default: return 4;
    }
}

int CanaisControleMM(FamiliaMM familia, const uint8_t* bloco) {
    return familia == FamiliaMM::Serie242 ? bloco[2] : bloco[1];
}

ControleMM LerControleMM(FamiliaMM familia, const uint8_t* b) {
    ControleMM c;
    switch (familia) {
    case FamiliaMM::Registros128:
        // Low byte first, unlike the other families: bytes 0x2C and 0x01 mean 300 records.
        c.total = b[0] | b[1] << 8;
        c.canais = 6;
        break;
    case FamiliaMM::Classica:
    case FamiliaMM::NG:
        c.blocos = b[0];
        c.canais = b[1];
        // Widened before the shift, because a top byte of 0x80 or more would not fit a signed
        // 32-bit value.
        c.total = int64_t(b[2]) << 24 | b[3] << 16 | b[4] << 8 | b[5];
        c.primeiro = PalavraBE(b + 6);
        break;
    case FamiliaMM::Serie242:
        c.blocos = PalavraBE(b);
        c.canais = b[2];
        c.total = b[3] << 16 | b[4] << 8 | b[5];
        c.primeiro = PalavraBE(b + 6);
        c.porBloco = PalavraBE(b + 8);
        break;
    case FamiliaMM::Nenhuma: break;
    }
    return c;
}

bool ControleRecusadoMM(FamiliaMM familia, const uint8_t* bloco) {
    if (CanaisControleMM(familia, bloco) > kMaximoCanaisMM)
        return true;
    if (familia == FamiliaMM::Registros128)
        return false;   // records as registers: no blocks
    const ControleMM c = LerControleMM(familia, bloco);
    // Blocks count from 0, so with 8 blocks the first one may be 0 to 7.
    return c.total > 0 && c.primeiro >= c.blocos;
}

int CanaisRefrescoMM(int modelo, int firmware) {
    return modelo == 176 && firmware >= kFirmwareVinteCanais176 ? 20 : 10;
}

LeiauteCanaisMM LeiauteConfiguracaoMM(int modelo, int firmware, bool bancoB) {
    // The lengths hold a two-byte interval and one byte per code: 2 + 6 bytes make 4 registers
    // here, and 2 + 10 make 6 for models 146 and 148.
    if (modelo == 128)
        return {40257, 4};
    if (modelo == 146 || modelo == 148)
        return {40257, 6};
    if (bancoB)
        return {43421, 11};
    // The extra register is the interval, which comes before the codes.
    return {42101, CanaisRefrescoMM(modelo, firmware) + 1};
}

CanaisLidosMM DecodificarCanaisMM(int modelo, int firmware, bool bancoB, const uint8_t* dados, int registros) {
    CanaisLidosMM r;
    if (modelo == 128 || modelo == 146 || modelo == 148) {
        r.intervalo = modelo == 128 ? PalavraLE(dados) : PalavraBE(dados);
        r.quantidade = modelo == 128 ? 6 : 10;
        for (int i = 1; i <= r.quantidade; ++i) {
            // Bytes 0 and 1 are the interval, so slot 1 has its code in byte 2.
            r.codigos[i] = dados[1 + i];
            r.titulos[i] = NomeColunaMM(dados[1 + i], r.curtos[i]);
        }
        return r;
    }
    r.intervalo = bancoB ? PalavraLE(dados) : PalavraBE(dados);
    // The scan of the end marker covers 10 words in the second bank and 20 in the first.
    const int varridos = bancoB ? 10 : 20;
    uint16_t codigos[21] = {};
    bool fim = false;
    for (int i = 1; i <= varridos; ++i) {
        uint16_t c = 0;
        // Word 0 is the interval, so word i belongs to slot i; the test keeps the scan within the
        // words read.
        if (i < registros)
            c = bancoB ? PalavraLE(dados + 2 * i) : PalavraBE(dados + 2 * i);
        // Codes left behind the end marker are ignored: 5, 0xFFFF, 7 becomes 5, 0xFFFF, 0xFFFF.
        if (fim)
            c = kFimLista;
        else if (c == kFimLista)
            fim = true;
        codigos[i] = c;
    }
    r.quantidade = CanaisRefrescoMM(modelo, firmware);
    for (int i = 1; i <= r.quantidade; ++i) {
        r.codigos[i] = codigos[i];
        r.titulos[i] = NomeColunaMMNG(codigos[i], r.curtos[i]);
    }
    return r;
}

bool ModeloColunasMotorMM(int modelo, int versao, const QString& nomeSlot1) {
    return modelo == 148 && versao == 1 && !nomeSlot1.isEmpty();
}

// The three motor columns occupy 3 to 5, so slot 2 moves from column 4 to column 6.
int ColunaSlotMM(int slot, bool motor) { return motor ? slot + 4 : slot + 2; }

int SlotsGradeMM(int modelo, int firmware) {
    if (ModeloCanaisMM50(modelo, firmware))
        return 50;
    if ((modelo == 176 && firmware >= kFirmwareVinteCanais176) || ModeloLumbraOuDC(modelo) ||
        (ModeloFamiliaTavik(modelo) && firmware >= kFirmwareMemoriaTavik))
        return 20;
    return 10;
}

QStringList TitulosColunasMM(int modelo, int versao, int firmware, const QString (&nomes)[51]) {
    QStringList titulos{QStringLiteral("Bloco"), QStringLiteral("Data"), QStringLiteral("Hora")};
    const bool motor = ModeloColunasMotorMM(modelo, versao, nomes[1]);
    if (motor)
        titulos << QStringLiteral("Erro Dravik") << QStringLiteral("Modo Dravik") << QStringLiteral("Status Motor");
    const int ultimo = motor ? 10 : SlotsGradeMM(modelo, firmware);
    // Slot 1 is skipped on a motor grid, because the three titles above already stand for it.
    for (int slot = motor ? 2 : 1; slot <= ultimo; ++slot) {
        if (nomes[slot].isEmpty())
            continue;
        const int coluna = ColunaSlotMM(slot, motor);
        // Pads with untitled columns until the slot's own column exists. With names only in slots
        // 1 and 4, the titles fall in columns 3 and 6, columns 4 and 5 stay blank and "CS" becomes
        // column 7.
        while (titulos.size() <= coluna)
            titulos << QString();
        titulos[coluna] = nomes[slot];
    }
    titulos << QStringLiteral("CS");
    return titulos;
}

int SlotDicaColunaMM(int coluna, int modelo, int versao, int firmware, bool motor) {
    if (motor && modelo == 148 && versao == 1 && firmware >= 10) {
        if (coluna >= 3 && coluna <= 5)
            return 1;
        // Undoes ColunaSlotMM for the motor grid: column 6 is slot 2 and column 14 is slot 10.
        return coluna >= 6 && coluna <= 14 ? coluna - 4 : 0;
    }
    return coluna >= 3 && coluna <= 22 ? coluna - 2 : 0;
}

QString LinhaExportacaoMM(const QStringList& celulas) {
    QString texto;
    // Three short cells give 16 + 16 + 5 = 37 characters. No line end is added, and an empty list
    // gives an empty text.
    for (qsizetype col = 0; col + 1 < celulas.size(); ++col)
        texto += celulas[col].leftJustified(15) + QLatin1Char(';');
    if (!celulas.isEmpty())
        texto += celulas.last().leftJustified(5);
    return texto;
}

RetomadaMM ProcurarRetomadaMM(int linhas, int primeiro, int blocos, const std::function<int32_t(int)>& contagem) {
    RetomadaMM r;
    r.bloco = primeiro;
    // Also covers a block count of 0, for which no first block is valid.
    if (primeiro < 0 || primeiro >= blocos) {
        r.foraDoAnel = true;
        return r;
    }
    const int limite = std::max(blocos, 1);
    int pulados = 0;
    while (pulados < linhas) {
        // Empty blocks skip no records, so without this limit a ring of them would keep the loop
        // running forever.
        if (r.entradas >= limite) {
            r.esgotado = true;
            return r;
        }
        const int32_t c = contagem(r.bloco);
        ++r.entradas;
        // `bloco` stays at the block whose count could not be read, and `entradas` includes it.
        if (c < 0) {
            r.erro = c;
            return r;
        }
        // With 25 rows, five blocks of 10 records and a start in block 3, blocks 3 and 4 are
        // skipped and the scan stops in block 0 at index 5. The comparison is strict: with 20 rows
        // block 4 is used up exactly, and the result is block 0 with `dentro` false.
        if (linhas - pulados < c) {
            r.indice = linhas - pulados;
            r.contagem = c;
            r.dentro = true;
            return r;
        }
        pulados += c;
        r.bloco = ProximoBlocoMM(r.bloco, blocos);
    }
    return r;
}

// In a ring of 5 blocks, block 4 is followed by 0.
int ProximoBlocoMM(int bloco, int blocos) { return bloco + 1 >= blocos ? 0 : bloco + 1; }
