/*
 * Reads and writes rows of the device register and the settings through typed structures.
 * ParaCadaColuna is the single list pairing each register column with its member: LerLinha runs it
 * with LeitorLinha to fill a row, and GravarMedidor runs it with Escritor to set the fields that
 * have a value. Register and settings writes both pass through Escrever, which starts, fills and
 * posts the edit or cancels it. The functions act on the table's own cursor, so a caller locates
 * the row first and must expect Gravar, Incluir, Reabrir, LerConf and GravarConf to move or
 * refresh it.
 */
#include "core/Cadastro.h"

#include "core/Cfg.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"

#include <QStringList>

#include <functional>

using plataforma::Campo;
using plataforma::TTabela;

namespace cadastro {

namespace {

// Indexed by Coluna, in the schema's spelling.
constexpr const char* kNomes[kColunas] = {
    "NSerie",  "IPClient", "Modelo", "Versao", "Firmware", "Descricao", "Status1", "Status2", "KE",
    "TL",      "TI",       "TP",     "TC",     "IA",       "Gravacao",  "G1",      "G2",      "G3",
    "G4",      "G5",       "G6",     "G7",     "G8",       "G9",        "G10",     "G1_NG",   "G2_NG",
    "G3_NG",   "G4_NG",    "G5_NG",  "G6_NG",  "G7_NG",    "G8_NG",     "G9_NG",   "G10_NG",  "Serial1",
    "Serial2", "Config1",  "Config2", "EndModbus", "MMHabilitada", "EAHabilitada", "ESDigitaisHabilitada",
    "TemperaturaHabilitada", "MACClient", "MSRClient", "GateWayClient",
    "FC",
};

const QString kFirstTime = QStringLiteral("FirstTime");
const QString kSenhaUsuario = QStringLiteral("SenhaUsuario");
const QString kUltimoIPSelecionado = QStringLiteral("UltimoIPSelecionado");

Campo CampoDe(TTabela* t, Coluna c) { return t->FieldByName(NomeColuna(c)); }

// Calls f(column, member) for every column of a register row; LinhaMedidor and
// AlteracaoMedidor name their members alike.
template <class Linha, class F>
void ParaCadaColuna(Linha& l, F&& f) {
    // A new column needs an entry here, in Coluna, in kNomes at the same position, and in both row
    // structures; without the entry here it is neither read nor written.
    f(Coluna::NSerie, l.NSerie);
    f(Coluna::IPClient, l.IPClient);
    f(Coluna::Modelo, l.Modelo);
    f(Coluna::Versao, l.Versao);
    f(Coluna::Firmware, l.Firmware);
    f(Coluna::Descricao, l.Descricao);
    f(Coluna::Status1, l.Status1);
    f(Coluna::Status2, l.Status2);
    f(Coluna::KE, l.KE);
    f(Coluna::TL, l.TL);
    f(Coluna::TI, l.TI);
    f(Coluna::TP, l.TP);
    f(Coluna::TC, l.TC);
    f(Coluna::IA, l.IA);
    f(Coluna::Gravacao, l.Gravacao);
    // The index counts from 0 and the channel from 1: i = 0 pairs G1 with G[0], i = 9 pairs G10
    // with G[9].
    for (int i = 0; i < kCanaisMM; ++i) {
        f(CanalMM(i + 1), l.G[size_t(i)]);
        f(CanalMMNG(i + 1), l.G_NG[size_t(i)]);
    }
    f(Coluna::Serial1, l.Serial1);
    f(Coluna::Serial2, l.Serial2);
    f(Coluna::Config1, l.Config1);
    f(Coluna::Config2, l.Config2);
    f(Coluna::EndModbus, l.EndModbus);
    f(Coluna::MMHabilitada, l.MMHabilitada);
    f(Coluna::EAHabilitada, l.EAHabilitada);
    f(Coluna::ESDigitaisHabilitada, l.ESDigitaisHabilitada);
    f(Coluna::TemperaturaHabilitada, l.TemperaturaHabilitada);
    f(Coluna::MACClient, l.MACClient);
    f(Coluna::MSRClient, l.MSRClient);
    f(Coluna::GateWayClient, l.GateWayClient);
    f(Coluna::FC, l.FC);
}

// Sets the fields the caller gave a value. A value the field refuses is left out, as a single
// field's conversion never stopped a write.
struct Escritor {
    // The member's optional type picks the overload, and an empty optional leaves the stored field
    // untouched.
    TTabela* t;
    void operator()(Coluna c, const std::optional<qint64>& v) const {
        if (v) CampoDe(t, c).DefinirInteiro(*v);
    }
    void operator()(Coluna c, const std::optional<double>& v) const {
        if (v) CampoDe(t, c).DefinirFloat(*v);
    }
    void operator()(Coluna c, const std::optional<bool>& v) const {
        if (v) CampoDe(t, c).DefinirLogico(*v);
    }
    void operator()(Coluna c, const std::optional<QString>& v) const {
        if (v) CampoDe(t, c).DefinirString(*v);
    }
};

// Edit (or Append) → set → Post; a failure is shown once and nothing stays pending.
bool Escrever(QWidget* pai, TTabela* t, bool nova, const std::function<void()>& definir) {
    // Append starts a new row, Edit changes the current one; when neither starts, definir and Post
    // are skipped and the failure path below runs.
    const bool iniciada = nova ? t->Append() : t->Edit();
    if (iniciada) definir();
    const bool ok = iniciada && t->Post();
    if (!ok) {
        // The edit is dropped before the message appears, so the operator answers it with the
        // table already out of edit mode.
        t->Cancel();
        MostrarFalhaTabela(pai, t);
    }
    return ok;
}

bool GravarMedidor(QWidget* pai, TTabela* t, bool nova, const AlteracaoMedidor& a, CursorApos apos) {
    if (!t) return false;
    // The outcome is kept while the cursor is placed, because apos applies after a failed write
    // too.
    const bool ok = Escrever(pai, t, nova, [&] { ParaCadaColuna(a, Escritor{t}); });
    switch (apos) {
    case CursorApos::LinhaGravada:
        t->Refresh();
        break;
    case CursorApos::NSerieAtual:
        // The row of the device being talked to; a device not registered yet leaves the
        // cursor on the current device's.
        Reabrir(t, DispositivoEmConversa().NSerie);
        // Reabrir does not report whether it found the serial number, so the row it landed on is
        // read back and compared.
        if (LerLinha(t).NSerie != DispositivoEmConversa().NSerie)
            LocalizarSerie(t, NSerieAtual);
        break;
    }
    return ok;
}

// Null until the data module exists; LerConf and GravarConf both test for it.
TTabela* Conf() { return DataModule1 ? DataModule1->Tableconf : nullptr; }

} // namespace

// Reads each column with the cursor's conversion for the member's type, keeping what is
// stored and whether it converted.
struct LeitorLinha {
    // The type stands outside the unnamed namespace because LinhaMedidor names
    // cadastro::LeitorLinha as its friend; inside it would be another type, without access to the
    // private records.
    TTabela* t;
    LinhaMedidor& l;

    // The member's type selects the conversion, so changing a member from int to double also
    // changes how its column is read.
    void operator()(Coluna c, int& v) const { Ler(c, v, &Campo::AsInteger); }
    void operator()(Coluna c, double& v) const { Ler(c, v, &Campo::AsFloat); }
    void operator()(Coluna c, bool& v) const { Ler(c, v, &Campo::AsBoolean); }
    void operator()(Coluna c, QString& v) const {
        const Campo f = CampoDe(t, c);
        v = f.AsString();
        // Reading as text gives no success flag, so a valid field on an open table counts as
        // converted.
        Registrar(c, f, f.Valido() && t->Active());
    }

    template <class T>
    void Ler(Coluna c, T& v, T (Campo::*como)(bool*) const) const {
        const Campo f = CampoDe(t, c);
        bool ok = false;
        // Calls whichever Campo conversion was passed in; v takes its result even when ok comes
        // back false.
        v = (f.*como)(&ok);
        Registrar(c, f, ok);
    }
    void Registrar(Coluna c, const Campo& f, bool ok) const {
        // Stored inverted, so a row never filled in has no failures marked.
        l.falhas_[size_t(c)] = !ok;
        l.nulos_[size_t(c)] = f.IsNull();
        l.textos_[size_t(c)] = f.AsString();
    }
};

// The enum value is the index into kNomes, so both must keep the same order.
QString NomeColuna(Coluna coluna) { return QString::fromLatin1(kNomes[int(coluna)]); }

// Relies on G1 to G10 being consecutive in Coluna: n = 3 gives position 15 + 3 - 1 = 17, which is
// G3. The range of n is not checked.
Coluna CanalMM(int n) { return Coluna(int(Coluna::G1) + n - 1); }
Coluna CanalMMNG(int n) { return Coluna(int(Coluna::G1_NG) + n - 1); }

LinhaMedidor LerLinha(TTabela* t) {
    LinhaMedidor l;
    // With no table the row keeps its defaults, and OkTodos is true for it.
    if (t) ParaCadaColuna(l, LeitorLinha{t, l});
    return l;
}

std::optional<IdentidadeDispositivo> IdentidadeDaLinha(TTabela* t, int linha) {
    if (!t || linha < 0 || linha >= t->RecordCount())
        return std::nullopt;
    // Read by row number, which leaves the cursor alone; a serial number that is no integer
    // becomes 0.
    const QVariant serie = t->ValorNaLinha(linha, NomeColuna(Coluna::NSerie));
    return IdentidadeDispositivo{serie.toInt(), t->ValorNaLinha(linha, NomeColuna(Coluna::IPClient)).toString()};
}

bool LinhaLegivel(QWidget* pai, TTabela* t, const LinhaMedidor& linha) {
    if (linha.OkTodos())
        return true;
    QStringList campos;
    for (int i = 0; i < kColunas; ++i)
        if (!linha.Ok(Coluna(i)))
            campos << QStringLiteral("\"%1\" = \"%2\"").arg(NomeColuna(Coluna(i)), linha.Texto(Coluna(i)));
    // The number shown is the cursor's row, so the cursor must still be on the row that was read
    // into linha.
    const int numero = t ? t->RecNo() : 0;
    // The row number is filled in before the field list, so a stored text that contains "%1" is
    // shown as it is.
    plataforma::Mensagem(pai, QStringLiteral("Erro"),
                         QStringLiteral("A linha %1 do cadastro não pode ser lida: valor inválido no campo %2. "
                                        "Corrija ou remova este dispositivo.")
                             .arg(numero)
                             .arg(campos.join(QStringLiteral(", "))),
                         plataforma::Icone::Erro);
    return false;
}

bool Gravar(QWidget* pai, TTabela* t, const AlteracaoMedidor& campos, CursorApos apos) {
    return GravarMedidor(pai, t, false, campos, apos);
}

bool Incluir(QWidget* pai, TTabela* t, const AlteracaoMedidor& campos, CursorApos apos) {
    return GravarMedidor(pai, t, true, campos, apos);
}

bool LocalizarIP(TTabela* t, const QString& ip) { return t && t->Locate(NomeColuna(Coluna::IPClient), ip); }

bool LocalizarSerie(TTabela* t, int nserie) { return t && t->Locate(NomeColuna(Coluna::NSerie), nserie); }

bool LocalizarLinhaDoIP(TTabela* t, int linha, const QString& ip) {
    if (!t)
        return false;
    // The row number alone is not enough, since rows may have shifted after the list was taken;
    // the address confirms it.
    if (t->IrParaLinha(linha) && LerLinha(t).IPClient == ip)
        return true;
    return LocalizarIP(t, ip);
}

bool LocalizarDispositivo(TTabela* t, const IdentidadeDispositivo& d) {
    if (!t)
        return false;
    // Compares without moving the cursor and moves it only on a match. If two rows hold the same
    // device, the first one wins.
    for (int linha = 0; linha < t->RecordCount(); ++linha)
        if (IdentidadeDaLinha(t, linha) == d)
            return t->IrParaLinha(linha);
    return false;
}

void Reabrir(TTabela* t, int nserie) {
    if (!t) return;
    // Closing first makes Open read the rows again; if the serial number is not found, the cursor
    // stays where Open left it.
    t->Close();
    t->Open();
    LocalizarSerie(t, nserie);
}

std::optional<LinhaConf> LerConf() {
    TTabela* conf = Conf();
    // A closed table gives no row at all, so callers can tell it from settings that are merely
    // empty.
    if (!conf || !conf->Active()) return std::nullopt;
    if (DataModule1)
        DataModule1->CompletarSenhasEmbutidas();   // the row read holds the stored password
    conf->First();
    LinhaConf l;
    l.FirstTime = conf->FieldByName(kFirstTime).AsInteger();
    l.SenhaUsuario = conf->FieldByName(kSenhaUsuario).AsString();
    l.UltimoIPSelecionado = conf->FieldByName(kUltimoIPSelecionado).AsString();
    return l;
}

bool GravarConf(QWidget* pai, const AlteracaoConf& a) {
    TTabela* conf = Conf();
    if (!conf) return false;
    conf->First();
    // Fields without a value are skipped, so a caller changing the password leaves FirstTime and
    // the last selected address as stored.
    const bool ok = Escrever(pai, conf, false, [&] {
        if (a.FirstTime) conf->FieldByName(kFirstTime).DefinirInteiro(*a.FirstTime);
        if (a.SenhaUsuario) conf->FieldByName(kSenhaUsuario).DefinirString(*a.SenhaUsuario);
        if (a.UltimoIPSelecionado) conf->FieldByName(kUltimoIPSelecionado).DefinirString(*a.UltimoIPSelecionado);
    });
    // Runs after a failure as well, so the table again shows what is stored.
    conf->Refresh();
    return ok;
}

} // namespace cadastro
