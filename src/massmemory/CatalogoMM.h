// The quantities a device's mass memory can record: the catalogues the configuration windows
// offer (texts "NNN - name", NNN the list number), which of them each device family is
// offered, and the correspondence between list numbers and the quantity codes the devices
// keep in their recording slots. Plain functions; the windows fill their lists from them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QListWidget;

enum class CatalogoMM { Antigo, Analisador, AC, DC };

// How a device keeps and shows its mass-memory configuration.
enum class FamiliaCatalogoMM {
    AC,            // 243, 245, 246, 248, 249, 250; 242 and 247 from firmware 60
    DC,            // 244
    Modelo176,
    Analisador,    // 160, 161
    Modelo146_18,  // 146 with sub-model 18
    Antiga,        // every other device (146, 148, 128, 242/247 below firmware 60, ...)
};
FamiliaCatalogoMM FamiliaConfigMM(int modelo, int versao, int firmware);
CatalogoMM CatalogoDaFamilia(FamiliaCatalogoMM familia);

// Recording slots of a family: 50 or 20 on the AC and DC models (by firmware), 20 or 10 on
// model 176, 10 on the analysers and on models 146 and 148, 6 on every other device.
int SlotsMM(int modelo, int versao, int firmware);

// The device as the catalogue selection sees it.
struct DispositivoMM {
    int modelo = 0;
    int versao = 0;
    int firmware = 0;
    bool multitarifa = false;   // multi-tariff enabled
    bool consumo = false;       // partial-consumption control enabled
};

// Highest list number of a catalogue (81, 371, 140, 91).
int TamanhoCatalogoMM(CatalogoMM catalogo);
// "NNN - name" of list number `numero`; empty outside the catalogue.
QString TextoGrandezaMM(CatalogoMM catalogo, int numero);
// The list numbers offered to a device, ascending, and their texts.
QList<int> NumerosOferecidosMM(const DispositivoMM& dispositivo);
QStringList GrandezasOferecidasMM(const DispositivoMM& dispositivo);

// The list number of an item text: its first three characters as a decimal number; 0 when
// they are not one.
int NumeroDoItem(const QString& item);

// List number to quantity code. Older meters and analysers (by model): 255 for a number
// outside the table. AC and DC models: a number outside the table is its own code.
int NumeroParaCodigoMM(int modelo, int numero);
int NumeroParaCodigoLumbra(int numero);
int NumeroParaCodigoLumbraDC(int numero);

// Quantity code to list number. CodigoParaNumeroMM: models 160, 161 and 176 by the analyser
// table (65535 for an unknown code), every other device by the older table (255), where code
// 100 is the neutral current (081) on devices that measure it and the period quantities are
// then not recognised. The AC and DC readers give 0 for a code without a list number.
int CodigoParaNumeroMM(int modelo, int versao, int firmware, int codigo);
int CodigoParaNumeroLumbra(int codigo);
int CodigoParaNumeroLumbraDC(int codigo);
// The reader of a family (the AC, DC or the older/analyser one); 0, 255 or 65535: none.
int CodigoParaNumeroFamilia(FamiliaCatalogoMM familia, int modelo, int versao, int firmware, int codigo);

// ---- Partitioned mass memory (model 161, sub-model 49) -------------------------------------

// Entries 1 to 344: 1 to 297 as the analyser catalogue, 298 to 344 the mean values.
constexpr int kGrandezasParticionada = 344;
// Code of entry `numero`; 255 outside 1..344.
int NumeroParaCodigoGrandeza(int numero);
// Entry holding `codigo`; 65535 when none does.
int CodigoParaNumeroGrandeza(int codigo);
QString TextoGrandezaParticionada(int numero);
// Empties `lista` and adds entries 1 to 297 (instantaneous) or 290 to 344 (mean).
void PreencherGrandezasInstantaneas(QListWidget* lista);
void PreencherGrandezasMedias(QListWidget* lista);
