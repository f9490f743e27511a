// Widget-free rules of the analysers' parameter window (models 160 and 161): where each
// setting lives, how the read values are shown, and the checks before a write.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace alteracao_ng {

// ---- Registers ----------------------------------------------------------------------------

// A register of the configuration bank: sub-model 20 keeps it 1000 further on.
int RegistroBanco(int registro, int modelo, int versao);
// The ratio block (6 registers): at 41001 on sub-model 20, except model 161 from firmware 40.
int RegistroRelacoes(int modelo, int versao, int firmware);

// ---- What an opening shows ---------------------------------------------------------------

bool FlickerHabilitado(int modelo);
bool PercentilHabilitado(int modelo, int versao);
bool FundoEscalaVisivel(int modelo, int versao);
// Model 161 with sub-model 48 to 51: TRP options, harmonics, display, contrast, campaign.
bool ModeloQualidadeEstendida(int modelo, int versao);
// Model 161 sub-model 48 keeps an identification tag at 43301.
bool ModeloComTag(int modelo, int versao);
// TC and TI are fixed on sub-models 1, 17 and 19, and on model 161 sub-models 5 and 50.
bool CamposTCTIDesabilitados(int modelo, int versao);

// The settings of 40007 (b0 its high byte, b1 its low byte).
struct Bits40007 {
    bool agrupamentoGrupo = false;
    bool freq60 = false;
    bool deslizante = false;
    bool expurgaMomentaneos = false;
    bool trpLinear = false;
    bool eventosLinear = false;
    bool flicker230 = false;
    bool retornoTela = false;
    bool harmCorrenteAbsoluta = false;
    bool harmTensaoAbsoluta = false;
    bool expurgaTemporarios = false;
    bool expurgaInterrupLonga = false;
};
Bits40007 DecodificarBits(uint8_t b0, uint8_t b1);

// Event value in percent as the masked field's digits: hundredths, at least 4 digits (5 for
// the swell threshold); below 0.01 all zeros.
QString TextoPercentual(float valor, bool elevacao);

enum class Unidade { V, kV, MV, Manter };
struct TextoTensao {
    Unidade unidade = Unidade::V;
    QString texto;
};
// Nominal voltage in V: unit by range, the value in that unit "%.3f" in the locale.
TextoTensao TextoTensaoNominal(double valor);
// A PRODIST limit in V: above 999.99 in kV, from 1e6 in MV, else in V.
TextoTensao TextoLimite(double valor);
double FatorUnidade(Unidade u);

// Percentile item from a register's two bytes (low-order byte first); 0 outside 0 to 4.
int ItemPercentil(uint8_t b0, uint8_t b1);
// "Quadrix NG Q" with the sub-model minus 9 in two digits, nothing after it for 255.
QString TextoModelo(int versao);
// Firmware text of the slave-id byte: tenths, with a point.
QString TextoFirmware(uint8_t byte);
// Connection-type item: the first whose leading number matches, else the last.
int ItemTipoLigacao(const QStringList& itens, int tl);
QStringList ItensTipoLigacao();
// Display contrast in percent from 43201's low byte.
int ContrasteDoByte(uint8_t baixo);
// The tag as the 16 bytes read, up to the first zero.
QString TagDosBytes(const uint8_t* bytes, int tamanho);

// ---- Checks before a write ---------------------------------------------------------------

// TP or TC: above 0 and up to 9999.99 after normalising the decimal; nothing when refused.
std::optional<double> RelacaoValida(const QString& texto);
bool TLValido(int tl);
std::optional<int> TIValido(const QString& texto);
// A masked event field: digits only.
std::optional<int> EventoValido(const QString& texto);
// Swell threshold must exceed 100.00 %.
bool ElevacaoValida(int centesimos);

extern const char* const kMsgElevacao;
extern const char* const kMsgNominalInconsistente;

// The limit rules in order; every message of a rule that fails, and, only when all hold,
// the nominal-voltage check.
QStringList MensagensLimites(double as, double ai, double ps, double pi);
bool NominalDentro(double nv, double as, double ai);

// Unit id typed for a new address: 1 to 247 or 255, an integer, nothing else.
std::optional<int> UnidadeDigitada(const QString& texto);
// A typed voltage repaired: kept when it is a number, else the last character dropped and
// only digits and commas kept, again until a number or empty ("220,5v" → "220,5").
QString RepararNumero(const QString& texto);
// Contrast spin: 5 % steps between 5 and 100.
int ContrasteAcima(int atual);
int ContrasteAbaixo(int atual);
// Contrast percent as the low byte written.
uint8_t ByteContraste(int percentual);
// Tag: each byte 0, blank, "+", "-", digits, ":", "=", or an ASCII letter.
bool TagValida(const QString& tag);

} // namespace alteracao_ng
