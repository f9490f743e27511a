/*
 * Moves device data between the globals of the current device, the register and settings tables,
 * and the disp.cfg file. The register writers share one pattern: Medidor gives the open cursor, a
 * lookup moves it to the wanted row, and a change record with just the fields to alter goes to
 * cadastro::Gravar. Selecting the last device runs the other way, from the address in the settings
 * row to a register row and on to the current device. stDisp stands apart from the tables:
 * GravarDispCfg updates one record in it and writes the whole array out.
 */
#include "core/Cfg.h"
#include "core/Geral.h"

#include "core/Cadastro.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Principal.h"
#include "core/Selecao.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"

#include <QDir>
#include <QFile>

#include <bit>
#include <cstring>

RegistroDispositivo stDisp[kRegistrosDispCfg];
uint8_t CadastroVazio = 0;

// Returns a reference into the live table, so a later GravarDispCfg on the same address shows
// through it; out-of-range addresses share one static zeroed record.
const RegistroDispositivo& RegistroDisp(int32_t endereco) {
    static const RegistroDispositivo kVazio{};
    return endereco >= 0 && endereco < kRegistrosDispCfg ? stDisp[endereco] : kVazio;
}

namespace {
// Puts both globals back to their startup values; memset is enough because the record is plain
// data with no pointers or constructors.
plataforma::RegistroReset reset([] {
    std::memset(stDisp, 0, sizeof stDisp);
    CadastroVazio = 0;
});
} // namespace

// Checks the module, the table and its open state in turn, so callers need a single null test
// before using the cursor.
plataforma::TTabela* Medidor() {
    return DataModule1 && DataModule1->Tablemedidor && DataModule1->Tablemedidor->Active() ? DataModule1->Tablemedidor
                                                                                           : nullptr;
}

bool RegistroVazio() {
    plataforma::TTabela* t = Medidor();
    return !t || t->IsEmpty();
}

void MostrarFalhaTabela(QWidget* pai, plataforma::TTabela* t) {
    plataforma::Mensagem(pai, QStringLiteral("Erro"), t->UltimoErro(), plataforma::Icone::Erro);
}

// A register that is not open counts as empty here, because RegistroVazio is also true without a
// cursor.
void VerificarCadastroVazio(bool avisar) {
    if (RegistroVazio()) {
        CadastroVazio = 1;
        if (avisar) {
            plataforma::Bip();
            plataforma::Mensagem(nullptr, QStringLiteral("Atenção"), QStringLiteral("Nenhum dispositivo foi cadastrado!"),
                                 plataforma::Icone::Aviso);
        }
    } else {
        CadastroVazio = 0;
    }
}

bool SelecionarUltimoDispositivo() {
    plataforma::TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return false;
    // Without a readable settings row the current device's address is the search key. The lookup's
    // result is not tested: when it finds no match, the row under the cursor is the one read
    // below.
    const QString ip = UltimoIPSelecionado().value_or(IPAtual);
    cadastro::LocalizarIP(t, ip);
    // An unreadable row leaves the device in use as it was.
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    // Still true for an unreadable row, since false is kept for a register that is closed or has
    // no rows.
    if (!cadastro::LinhaLegivel(principal::Janela(), t, linha))
        return true;
    // The row's device, as registered, unless it is the current one already.
    if (linha.NSerie != NSerieAtual || linha.IPClient != IPAtual)
        TornarAtual(DispositivoDaLinha(linha));
    // Runs even when the row's device was already current, so a readable row always ends in a
    // load.
    principal::CarregarDispositivo();
    return true;
}

// The row is found by serial number, and with no such row nothing is written.
void GravarRelacoes() {
    plataforma::TTabela* t = Medidor();
    if (!t || !cadastro::LocalizarSerie(t, NSerieAtual))
        return;
    // Only what the register views read from the device: KE and TI stay as the row has them.
    cadastro::AlteracaoMedidor a;
    // The globals hold 32-bit floats, so they are converted for the table's decimal columns before
    // being stored.
    a.TP = DecimalDoFloat(TPAtual);
    a.TC = DecimalDoFloat(TCAtual);
    a.TL = TipoLigacao;
    cadastro::Gravar(nullptr, t, a, cadastro::CursorApos::LinhaGravada);
}

// Unlike GravarRelacoes, this finds the row by the current IP address; the change carries IA,
// Gravacao and the channel list, and no ratio.
void GravarConfigMM() {
    plataforma::TTabela* t = Medidor();
    if (!t || !cadastro::LocalizarIP(t, IPAtual))
        return;
    cadastro::AlteracaoMedidor a;
    a.IA = IAAtual;
    a.Gravacao = GravacaoAtual;
    for (int i = 0; i < cadastro::kCanaisMM; ++i)
        a.G[size_t(i)] = CanaisMMAtual[i];
    cadastro::Gravar(nullptr, t, a, cadastro::CursorApos::LinhaGravada);
}

void AvisarAlteracaoDisp(RegistroDispositivo, int) {}
void AvisarRemocaoDisp(int) {}

// The row is looked up by the device in conversation, which may differ from the current one while
// another device is being added or selected. When it has no row, no status is written and the
// table is reopened with the current serial number.
void MarcarDispositivoConectado() {
    plataforma::TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return;
    if (cadastro::LocalizarIP(t, DispositivoEmConversa().IP)) {
        cadastro::AlteracaoMedidor a;
        a.Status1 = 1;
        cadastro::Gravar(nullptr, t, a, cadastro::CursorApos::NSerieAtual);
    } else {
        cadastro::Reabrir(t, NSerieAtual);
    }
}

// An empty optional means the settings could not be read, which callers can tell apart from a
// stored address that is blank.
std::optional<QString> UltimoIPSelecionado() {
    if (const std::optional<cadastro::LinhaConf> conf = cadastro::LerConf())
        return conf->UltimoIPSelecionado;
    return std::nullopt;
}

void SalvarUltimoIP() {
    if (!DataModule1 || !DataModule1->Tableconf || !DataModule1->Tableconf->Active())
        return;
    cadastro::AlteracaoConf a;
    a.UltimoIPSelecionado = IPAtual;
    cadastro::GravarConf(nullptr, a);
}

// The record comes by value, so terminating its description below does not touch the caller's
// copy.
void GravarDispCfg(RegistroDispositivo registro, int endereco) {
    // The table has one record per unit id; anything else has no place in the file.
    if (endereco < 0 || endereco >= kRegistrosDispCfg)
        return;
    const auto ErroArquivo = [] {
        plataforma::Mensagem(nullptr, QStringLiteral("Aviso"), QStringLiteral("Erro de arquivo!"), plataforma::Icone::Nenhum);
    };
    QFile arquivo(QDir(plataforma::PastaPrograma()).filePath(QStringLiteral("disp.cfg")));
    if (!arquivo.open(QIODevice::ReadWrite)) {   // created when absent, kept when present
        ErroArquivo();
        return;
    }
    // The table in memory changes only once the file is open, so a failed open leaves it as it
    // was.
    RegistroDispositivo& r = stDisp[endereco];
    // The description always ends with its zero inside the field.
    registro.Descricao[sizeof registro.Descricao - 1] = 0;
    // Copies up to and including the terminator, at most 30 characters plus the zero; bytes of a
    // longer previous text after it stay in the field.
    std::memcpy(r.Descricao, registro.Descricao, std::strlen(registro.Descricao) + 1);
    // Marked as used whatever the caller passed. Fields not assigned in this block, CodigoCanalMM
    // among them, keep what stDisp already held.
    r.Usado = 1;
    r.NSerie = registro.NSerie;
    r.Modelo = registro.Modelo;
    r.Versao = registro.Versao;
    std::memcpy(r.Reservado28, registro.Reservado28, sizeof r.Reservado28);
    r.TP = registro.TP;
    r.TC = registro.TC;
    r.KE = registro.KE;
    r.TipoLigacao = registro.TipoLigacao;
    r.TI = registro.TI;
    r.IntervaloIot = registro.IntervaloIot;
    std::memcpy(r.Reservado4B, registro.Reservado4B, sizeof r.Reservado4B);
    r.Firmware = registro.Firmware;
    r.TipoEDP1 = registro.TipoEDP1;
    r.TipoEDP2 = registro.TipoEDP2;
    r.TipoEDP3 = registro.TipoEDP3;
    r.PresetEDP1 = registro.PresetEDP1;
    r.PresetEDP2 = registro.PresetEDP2;
    std::memcpy(r.Reservado68, registro.Reservado68, sizeof r.Reservado68);
    r.HabilitaSD1 = registro.HabilitaSD1;
    r.HabilitaSD2 = registro.HabilitaSD2;
    std::memcpy(r.Reservado78, registro.Reservado78, sizeof r.Reservado78);

    static_assert(std::endian::native == std::endian::little, "disp.cfg is little-endian");
    const qint64 tamanho = static_cast<qint64>(sizeof stDisp);
    // Writing starts at offset 0 and covers all 256 records of 172 bytes, 44032 in total, so an
    // existing file is overwritten in place. The flush is part of the test because QFile buffers,
    // and a full disk may show only there.
    const bool ok = arquivo.write(reinterpret_cast<const char*>(stDisp), tamanho) == tamanho && arquivo.flush();
    arquivo.close();
    if (!ok)
        ErroArquivo();
}
