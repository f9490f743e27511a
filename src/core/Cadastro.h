// Rows of the device register ("medidor") and of the settings ("conf") as the program reads
// and writes them. The column names live here and in the schema (DataModule) only: callers
// read a typed row, write the fields they set through one step and locate rows by address or
// serial number.
#pragma once

#include "core/DispositivoAtual.h"

#include <QString>

#include <array>
#include <bitset>
#include <optional>

class QWidget;
namespace plataforma {
class TTabela;
}


namespace cadastro {

// The register's columns the program uses.
enum class Coluna {
    NSerie,
    IPClient,
    Modelo,
    Versao,
    Firmware,
    Descricao,
    Status1,
    Status2,
    KE,
    TL,
    TI,
    TP,
    TC,
    IA,
    Gravacao,
    G1, G2, G3, G4, G5, G6, G7, G8, G9, G10,
    G1_NG, G2_NG, G3_NG, G4_NG, G5_NG, G6_NG, G7_NG, G8_NG, G9_NG, G10_NG,
    Serial1,
    Serial2,
    Config1,
    Config2,
    EndModbus,
    MMHabilitada,
    EAHabilitada,
    ESDigitaisHabilitada,
    TemperaturaHabilitada,
    MACClient,       // the interface's MAC address, as discovered on the network
    MSRClient,       // subnet mask
    GateWayClient,
    FC,              // consumption factor of model 113 (kept here only, never sent to the device)
};
constexpr int kColunas = int(Coluna::FC) + 1;
constexpr int kCanaisMM = 10;

// The column's name as the schema spells it.
QString NomeColuna(Coluna coluna);
// Mass-memory channel columns: "G<n>" and "G<n>_NG", n = 1..10.
Coluna CanalMM(int n);
Coluna CanalMMNG(int n);

// One register row as stored. Each value goes through the cursor's own conversion (a real
// read as an integer is rounded to nearest). A stored value that does not convert to the
// field's type (a text in a numeric column) reads as 0 or false and is not hidden: Ok() says
// so and Texto() keeps what is stored.
struct LinhaMedidor {
    int NSerie = 0;
    QString IPClient;
    int Modelo = 0;
    int Versao = 0;
    int Firmware = 0;
    QString Descricao;
    int Status1 = 0;
    int Status2 = 0;
    double KE = 0;
    double TL = 0;
    double TI = 0;
    double TP = 0;
    double TC = 0;
    // Stored as a real; the program keeps it as a whole number of minutes.
    int IA = 0;
    int Gravacao = 0;
    std::array<int, kCanaisMM> G{};      // G1..G10
    std::array<int, kCanaisMM> G_NG{};   // G1_NG..G10_NG
    int Serial1 = 0;
    int Serial2 = 0;
    int Config1 = 0;
    int Config2 = 0;
    int EndModbus = 0;
    bool MMHabilitada = false;
    bool EAHabilitada = false;
    bool ESDigitaisHabilitada = false;
    bool TemperaturaHabilitada = false;
    QString MACClient;
    QString MSRClient;
    QString GateWayClient;
    double FC = 0;

    // False when the stored value could not be read as the field's type.
    bool Ok(Coluna c) const { return !falhas_[size_t(c)]; }
    bool OkTodos() const { return falhas_.none(); }
    bool Nulo(Coluna c) const { return nulos_[size_t(c)]; }
    // The stored value as the register grid shows it ("" for null).
    QString Texto(Coluna c) const { return textos_[size_t(c)]; }

private:
    friend struct LeitorLinha;
    std::bitset<kColunas> falhas_;
    std::bitset<kColunas> nulos_;
    std::array<QString, kColunas> textos_;
};

// The fields a write sets; the others keep what is stored. Whole numbers are taken as wide as
// a caller has them (a 32-bit unsigned channel code stays as it is).
struct AlteracaoMedidor {
    std::optional<qint64> NSerie;
    std::optional<QString> IPClient;
    std::optional<qint64> Modelo;
    std::optional<qint64> Versao;
    std::optional<qint64> Firmware;
    std::optional<QString> Descricao;
    std::optional<qint64> Status1;
    std::optional<qint64> Status2;
    std::optional<double> KE;
    std::optional<double> TL;
    std::optional<double> TI;
    std::optional<double> TP;
    std::optional<double> TC;
    std::optional<qint64> IA;
    std::optional<qint64> Gravacao;
    std::array<std::optional<qint64>, kCanaisMM> G{};
    std::array<std::optional<qint64>, kCanaisMM> G_NG{};
    std::optional<qint64> Serial1;
    std::optional<qint64> Serial2;
    std::optional<qint64> Config1;
    std::optional<qint64> Config2;
    std::optional<qint64> EndModbus;
    std::optional<bool> MMHabilitada;
    std::optional<bool> EAHabilitada;
    std::optional<bool> ESDigitaisHabilitada;
    std::optional<bool> TemperaturaHabilitada;
    std::optional<QString> MACClient;
    std::optional<QString> MSRClient;
    std::optional<QString> GateWayClient;
    std::optional<double> FC;
};

// Where a write leaves the register's cursor, whether the write went through or not.
enum class CursorApos {
    // The rows are read again; the cursor stays on the written row (after a failed write, on
    // the row it stood on).
    LinhaGravada,
    // The register is closed and reopened, on the row of the device being talked to
    // (DispositivoEmConversa: the current device unless a procedure probes another); on the
    // current device's row when no row holds it, the first row when neither.
    NSerieAtual,
};

// The cursor's current row (a blank row when there is none).
LinhaMedidor LerLinha(plataforma::TTabela* tabela);

// The serial number and address of row `linha` (0-based) of the register, the cursor left
// where it is: which device a click on that row of the grid asks for. nullopt for no such row.
std::optional<IdentidadeDispositivo> IdentidadeDaLinha(plataforma::TTabela* tabela, int linha);

// A row holding a value its field cannot take (a text in a numeric column) is not used: the
// operator is told which row and which fields, with `pai` as the message's parent, and the
// caller takes nothing from it, so nothing read from it is written back. True when every field
// of `linha` (read from the cursor's row) converted.
bool LinhaLegivel(QWidget* pai, plataforma::TTabela* tabela, const LinhaMedidor& linha);

// Writes the set fields into the current row (Gravar) or a new row (Incluir) in one
// transaction. A failed write leaves the register as it was and shows the table's failure
// once, with `pai` as the message's parent. A value the field cannot hold (a ratio that is not
// a finite number) is left out of the write. True when the row was written.
bool Gravar(QWidget* pai, plataforma::TTabela* tabela, const AlteracaoMedidor& campos, CursorApos apos);
bool Incluir(QWidget* pai, plataforma::TTabela* tabela, const AlteracaoMedidor& campos, CursorApos apos);

// Exact look-ups; not found: false and the cursor stays.
bool LocalizarIP(plataforma::TTabela* tabela, const QString& ip);
// Row `linha` (0-based) of a list taken from the register, by its place while it still holds
// `ip`, otherwise by its address (the register changed meanwhile).
bool LocalizarLinhaDoIP(plataforma::TTabela* tabela, int linha, const QString& ip);
bool LocalizarSerie(plataforma::TTabela* tabela, int nserie);
// Moves the cursor to the row of the device `d` (its serial number and address); false, the
// cursor where it was, when no row holds that device.
bool LocalizarDispositivo(plataforma::TTabela* tabela, const IdentidadeDispositivo& d);

// Closes and reopens the register (reading it again from the file) and stands on the row of
// `nserie`, or on the first row when none holds it.
void Reabrir(plataforma::TTabela* tabela, int nserie);

// ---- The settings row ------------------------------------------------------------------------

struct LinhaConf {
    int FirstTime = 0;
    QString SenhaUsuario;
    QString UltimoIPSelecionado;
};

struct AlteracaoConf {
    std::optional<int> FirstTime;
    std::optional<QString> SenhaUsuario;
    std::optional<QString> UltimoIPSelecionado;
};

// The settings row (the cursor moves to it); nothing when the settings are not open.
std::optional<LinhaConf> LerConf();
// Writes the set fields into the settings row (starting it when the table is empty) in one
// transaction, then reads the table again. A failure leaves the settings as they were and is
// shown once, with `pai` as the message's parent. False without the data module.
bool GravarConf(QWidget* pai, const AlteracaoConf& campos);

} // namespace cadastro
