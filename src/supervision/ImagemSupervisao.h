// The supervision module's programming without widgets: the programming state both alarm
// groups share, the 300-byte image of holding registers 48001 to 48150 built from it and
// decoded into it, the quantity lists offered per connection type, the limits of each
// quantity and the number entry rules of the supervision window.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

constexpr int kTamanhoImagemSupervisao = 300;   // registers 48001..48150, high byte first
constexpr int kAlarmesGrupo = 12;
constexpr int kGruposSupervisao = 2;
constexpr uint8_t kCodigoGrandezaMaximo = 21;

// ---- Programming state (index 0 is group 1 / alarm 1) -----------------------------------------

extern uint8_t ImagemSupervisao[kTamanhoImagemSupervisao];   // last image read from the device
extern int32_t TipoLigacaoSupervisao;                        // connection type of the quantity lists
extern uint8_t CodigosGrandeza[kGruposSupervisao][kAlarmesGrupo];   // 0: alarm disabled
extern uint8_t PosicoesGrandeza[kGruposSupervisao][kAlarmesGrupo];  // combo positions last read
extern float ValorAlarme[kGruposSupervisao][kAlarmesGrupo];
extern float RetardoAlarme[kGruposSupervisao][kAlarmesGrupo];       // seconds
extern float HistereseAlarme[kGruposSupervisao][kAlarmesGrupo];
extern float RetardoFreq;    // release frequency, Hz
extern float RetardoTimer;   // release delay, s
extern uint8_t EdicaoLiberada;   // 1: the row edits' texts reach the state
// Bit k-1 set while alarm k's last text of that kind was a number; bits 12..15 always set.
extern uint16_t ValidadeValor[kGruposSupervisao];
extern uint16_t ValidadeRetardo[kGruposSupervisao];
extern uint16_t ValidadeHisterese[kGruposSupervisao];
extern uint16_t ValidadeLiberacao;   // bit 0 release frequency, bit 1 release delay
constexpr uint16_t kTodosValidos = 0xFFFF;

// ---- Quantity lists ---------------------------------------------------------------------------

// "00 - Desabilitado" to "21 - SobTHDI": the entries every quantity combo starts with.
QStringList ListaGrandezasCompleta();
// The entries of the first quantity combo for a connection type.
QStringList ListaGrandezas(int32_t tipoLigacao);
// The position of a code in ListaGrandezas(tipoLigacao); exact for every offered code, a
// guess for the others.
uint8_t PosicaoGrandeza(int32_t tipoLigacao, uint8_t codigo);
// The code an entry stands for: its first two characters as a number; false when they are none.
bool CodigoDoItem(const QString& item, uint8_t& codigo);

// ---- Register image ---------------------------------------------------------------------------

// One radio-button pair of the options byte.
enum class EscolhaPar : uint8_t { Nenhuma, Primeira, Segunda };
struct OpcoesSupervisao {
    EscolhaPar houveAlarme = EscolhaPar::Nenhuma;   // "Houve Alarme" / "Sem Houve Alarme", bit 4
    EscolhaPar faseFase = EscolhaPar::Nenhuma;      // "FASE-FASE" / "FASE-NEUTRO", bit 2
    EscolhaPar nfRele1 = EscolhaPar::Nenhuma;       // relay 1 "NF" / "NA", bit 0
    EscolhaPar nfRele2 = EscolhaPar::Nenhuma;       // relay 2 "NF" / "NA", bit 1
};
uint8_t ByteOpcoes(const OpcoesSupervisao& opcoes);
OpcoesSupervisao OpcoesDoByte(uint8_t byte);

// ORs into image bytes 0..5 the bits of alarm `alarme`'s (1..12) codes of both groups: only
// codes alarme..21 count; for alarm 1 a code 0 clears that group's nibbles instead.
void MarcarGrandezasAlarme(int alarme, const uint8_t codigos[kGruposSupervisao][kAlarmesGrupo], uint8_t* imagem);
// The codes whose bits `grupo` (1 or 2) has set in image bytes 0..5, lowest first, at most 12;
// the rest 0.
void ExtrairCodigosGrupo(int grupo, const uint8_t* imagem, uint8_t codigos[kAlarmesGrupo]);

// The whole image from the programming state: code bits, options byte, release frequency
// and delay (their low 16 bits, high byte first) and the 72 floats least significant byte first.
void MontarImagemSupervisao(const OpcoesSupervisao& opcoes, int32_t retardoFreq, int32_t retardoTimer,
                            uint8_t imagem[kTamanhoImagemSupervisao]);
// Decodes an image into the programming state (release values, codes of both groups and
// their positions, the 72 floats, an infinite or NaN pattern as 0) and returns the options.
OpcoesSupervisao DecodificarImagemSupervisao(const uint8_t imagem[kTamanhoImagemSupervisao]);

// ---- Limits and number entry ------------------------------------------------------------------

struct LimiteGrandeza {
    bool faixaFrequencia = false;   // codes 5 and 6: 44 to 72 Hz
    float maximo = 0;               // the other codes: the largest value accepted
    double marcador = 0;            // written over a value out of range
};
// The limit of a quantity code; nullptr for 0 and codes above 21.
const LimiteGrandeza* LimiteDaGrandeza(uint8_t codigo);
bool ValorForaDoLimite(const LimiteGrandeza& limite, float valor);

// A typed number in the default locale: blanks around it, an optional sign, digits with at
// most one decimal separator, an optional exponent. False for anything else and for a number
// a 32-bit float cannot hold.
bool TextoParaFloat(const QString& texto, float& valor);
// The general number form: at most 15 significant digits, trailing zeros dropped, the
// locale's separator, exponent form ("1.5E20", "1E-6") from 1E15 up and below 0.00001.
QString TextoGeral(double valor);

// ---- Checks before programming a device ------------------------------------------------------

// The first rule an enabled alarm breaks, in the order they are tested.
enum class FalhaAlarme : uint8_t { Nenhuma, Histerese, Valor, Frequencia, Retardo };
// Hysteresis at most 20 % of the value, then the value within its quantity's limit, then the
// delay 0 or 0.4 to 120 s. Value and hysteresis compare rounded to three decimals. A disabled
// alarm (code 0 or above 21) breaks none.
FalhaAlarme ConferirAlarme(uint8_t codigo, float valor, float retardo, float histerese);
// The message of a broken rule for alarm `alarme` (1..12) of `grupo` (1 or 2).
QString TextoFalhaAlarme(FalhaAlarme falha, int grupo, int alarme, uint8_t codigo);
// Release frequency 0 or 44 to 72 Hz; release delay 0 to 120 s.
bool LiberacaoFrequenciaValida(float frequencia);
bool LiberacaoTimerValida(float segundos);
QString TextoFalhaLiberacaoFrequencia();
QString TextoFalhaLiberacaoTimer();

// The text of a release edit as the device takes it: a whole number (blanks around it and a
// sign allowed); false for anything else, "1.5" included.
bool TextoInteiro(const QString& texto, int32_t& valor);
// A release value as the programming file keeps it: truncated toward zero (and held within
// 32 bits).
int32_t TruncarLiberacao(float valor);

// ---- Writing the image to a device ------------------------------------------------------------

// One function-16 write of the image: its first register, register count and first byte.
struct BlocoSupervisao {
    int registro;
    int registros;
    int byte;
};
// The 75 writes in order: 48001-48004, 48005, 48006, then each float on its two registers.
constexpr int kBlocosSupervisao = 75;
BlocoSupervisao BlocoEscritaSupervisao(int indice);
constexpr int kCoilAplicarSupervisao = 88;

// ---- Programming file -------------------------------------------------------------------------

// The image, the connection-type byte, then the CRC of both (high byte first).
constexpr int kBytesArquivoSupervisao = kTamanhoImagemSupervisao + 1;
