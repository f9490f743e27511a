// What the mass-memory download needs besides the window: the record checksum, the model
// families and their control blocks, the record sizes, the channel configuration layouts,
// the grid's columns and the resume scan. No widget and no device here.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The most channels a record can hold; a control block announcing more is refused.
inline constexpr int kMaximoCanaisMM = 50;
inline constexpr int kBufferRegistroMM = 256;

// 8-bit sum of the first `tamanho` bytes, wrapping at 256; 0 for no bytes.
uint8_t ChecksumMM(const uint8_t* dados, int tamanho);

enum class FamiliaMM {
    Nenhuma,
    Registros128,   // model 128: records as input registers
    Classica,       // 146, 148: control block at 30257, block counts at 30261 + b
    NG,             // 160, 161, 176: control block at 33931, block counts at 33935 + b
    Serie242,       // 242 to 250: five-register control block, records per block in it
};
FamiliaMM FamiliaDownloadMM(int modelo);

// Bytes per recorded value: 4 for 243 to 246 and 248 to 250, 242 and 247 from firmware 60,
// 176 from firmware 88; 3 for the rest.
int LarguraValorMM(int modelo, int firmware);
// Registers of one file record: time stamp, values and checksum, rounded up.
int TamanhoRegistroMM(int canais, int largura);

struct ControleMM {
    int blocos = 0;       // number of blocks (files)
    int canais = 0;       // C
    int64_t total = 0;    // records announced
    int primeiro = 0;     // block a fresh download starts in
    int porBloco = 0;     // 242 to 250: records each block holds
};
// First input register and register count of the control block of a family.
int RegistroControleMM(FamiliaMM familia);
int RegistrosControleMM(FamiliaMM familia);
// Channel count byte of a control block: byte 2 on 242 to 250, byte 1 on the others.
int CanaisControleMM(FamiliaMM familia, const uint8_t* bloco);
// The fields of a control block (model 128: the record count in `total`, six channels).
ControleMM LerControleMM(FamiliaMM familia, const uint8_t* bloco);
// A control block no download can use: more than kMaximoCanaisMM channels, or records
// announced in a first block at or past the block count (the download would read a block the
// device does not have). An empty memory reads no block: its first block is not looked at.
bool ControleRecusadoMM(FamiliaMM familia, const uint8_t* bloco);

// ---- Channel configuration of 128, 146, 148, 160, 161 and 176.

// Slots the channel refresh handles: 20 on model 176 from firmware 66, else 10.
int CanaisRefrescoMM(int modelo, int firmware);

struct LeiauteCanaisMM {
    int registro = 0;      // first holding register
    int registros = 0;     // how many
};
// 176 from firmware 38 to 65 with both feature flags set reads the second bank.
LeiauteCanaisMM LeiauteConfiguracaoMM(int modelo, int firmware, bool bancoB);

struct CanaisLidosMM {
    int intervalo = 0;
    QString titulos[21];   // slots 1..20 (0 unused)
    QString curtos[21];
    uint16_t codigos[21] = {};   // the codes read, slot by slot (after the end rule)
    int quantidade = 0;    // slots looked up
};
// Decodes a configuration read with LeiauteConfiguracaoMM. On the 16-bit layouts a code
// 0xFFFF ends the list (every later code counts as 0xFFFF); words past those read are 0.
CanaisLidosMM DecodificarCanaisMM(int modelo, int firmware, bool bancoB, const uint8_t* dados, int registros);

// ---- The grid's columns.

// Model 148 with sub-model 1: three motor-module columns take slot 1's place when slot 1
// has a name.
bool ModeloColunasMotorMM(int modelo, int versao, const QString& nomeSlot1);
// Column of slot k's value: k + 2, or k + 4 after the motor columns.
int ColunaSlotMM(int slot, bool motor);
// Slots the grid titles: 10, 20 for the devices that record twenty channels, 50 with the
// extra channels.
int SlotsGradeMM(int modelo, int firmware);
// Titles of every column, "Bloco", "Data", "Hora", then each slot under its own column up to
// the last named one (unnamed slots keep an untitled column), then "CS". `nomes` are the
// slot names 1..50 (index 0 unused).
QStringList TitulosColunasMM(int modelo, int versao, int firmware, const QString (&nomes)[51]);
// Slot whose description is the hint of a column; 0: no hint. `motor`: the grid has the
// motor-module columns.
int SlotDicaColunaMM(int coluna, int modelo, int versao, int firmware, bool motor);

// A grid row as the mass-memory exports write it: every cell but the last filled to 15
// characters and followed by ";", the last filled to 5; a longer text is written whole.
QString LinhaExportacaoMM(const QStringList& celulas);

// ---- Resume of an interrupted file-record download.

struct RetomadaMM {
    int bloco = 0;
    int indice = 0;
    int contagem = 0;       // records of `bloco` (when `dentro`)
    bool dentro = false;    // the scan stopped inside `bloco`; else the download enters it
    int entradas = 0;       // blocks whose count was read
    int32_t erro = 0;       // a failed count read: its request result
    bool esgotado = false;  // a whole turn of the ring holds fewer records than the rows
    bool foraDoAnel = false;   // `primeiro` is not one of the blocks: nothing read
};
// Walks the blocks from `primeiro`, skipping `linhas` records, reading each block's count
// with `contagem` (a negative result is a failed read). Stops after one turn of the ring.
RetomadaMM ProcurarRetomadaMM(int linhas, int primeiro, int blocos, const std::function<int32_t(int)>& contagem);
// The next block after `bloco`, wrapping to 0 at the block count.
int ProximoBlocoMM(int bloco, int blocos);
