// Device register helpers and the device-configuration file "disp.cfg".
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;
namespace plataforma {
class TTabela;
}

// One record of "disp.cfg": 172 bytes, little-endian, indexed by Modbus unit id.
#pragma pack(push, 1)
struct RegistroDispositivo {
    uint8_t Usado;
    uint8_t Reservado01[3];
    int32_t NSerie;
    int32_t Modelo;
    int32_t Versao;
    int32_t KE;
    int32_t TipoLigacao;
    int32_t TI;
    int32_t IntervaloIot;
    float TP;
    float TC;
    uint8_t Reservado28[4];
    char Descricao[31];
    uint8_t Reservado4B[15];
    uint8_t TipoEDP1;
    uint8_t TipoEDP2;
    int32_t Firmware;
    float PresetEDP1;
    float PresetEDP2;
    uint8_t Reservado68[16];
    uint8_t Reservado78[4];
    uint8_t Reservado7C[4];
    uint8_t HabilitaSD1;
    uint8_t HabilitaSD2;
    uint8_t TipoEDP3;
    uint8_t Reservado83;
    int32_t CodigoCanalMM[10];
};
#pragma pack(pop)
static_assert(sizeof(RegistroDispositivo) == 172, "disp.cfg record layout");

constexpr int kRegistrosDispCfg = 256;
extern RegistroDispositivo stDisp[kRegistrosDispCfg];
// Record `endereco` of stDisp; an address outside 0..255 (-1 after a cancelled selection)
// reads as an empty record.
const RegistroDispositivo& RegistroDisp(int32_t endereco);

// 1 when the device register holds no row.
extern uint8_t CadastroVazio;

// The device register's cursor when it is open, else nullptr.
plataforma::TTabela* Medidor();
// True when the register is not open or holds no row.
bool RegistroVazio();
// Shows a table write failure (the cursor's own text) under "Erro".
void MostrarFalhaTabela(QWidget* pai, plataforma::TTabela* tabela);

// Sets CadastroVazio; with avisar, an empty register also beeps and warns.
void VerificarCadastroVazio(bool avisar);
// Makes the last selected device (UltimoIPSelecionado) current again and loads it; when no row
// holds that address, the row under the cursor is loaded. An unreadable row is reported and
// nothing changes. False, loading nothing, when the register is empty.
bool SelecionarUltimoDispositivo();
// Stores the ratios the register views read (TP, TC, connection type) of the current device
// in its register row; KE and TI stay as the row has them.
void GravarRelacoes();
// Stores the mass-memory settings of the current device in its register row.
void GravarConfigMM();
// Notifications of other windows; nothing to do here.
void AvisarAlteracaoDisp(RegistroDispositivo registro, int endereco);
void AvisarRemocaoDisp(int endereco);

// Stores IPAtual as the last selected device of the settings row.
void SalvarUltimoIP();
// The last selected device's address from the settings row; nothing when the settings are
// not open.
std::optional<QString> UltimoIPSelecionado();

// Stores `registro` as record `endereco` of stDisp and writes the whole table to "disp.cfg"
// in the program's data folder, the digital-input types included.
void GravarDispCfg(RegistroDispositivo registro, int endereco);

// After a successful connect: marks the register row of the device connected to (the one in
// conversation, core/DispositivoAtual.h) as connected (STATUS1 = 1) and leaves the register on
// that device's row (CursorApos::NSerieAtual).
void MarcarDispositivoConectado();
