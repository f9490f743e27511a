#include "core/DataModule.h"

#include "core/Senha.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/resource.h>
#include <unistd.h>

using plataforma::DefinicaoCampo;
using plataforma::TipoCampo;

TDataModule1* DataModule1 = nullptr;

const char* const kCampoSenhaAdministrador = "SenhaAdministrador";
const char* const kCampoSenhaRestrita = "SenhaRestrita";

const std::array<TDataModule1::SenhaEmbutida, 3>& TDataModule1::SenhasEmbutidas() {
    static const std::array<SenhaEmbutida, 3> senhas{{
        {kCampoSenhaAdministrador, "zqv7", false},
        {kCampoSenhaRestrita, "zqv", false},
        {"SenhaUsuario", "zqv7", true},
    }};
    return senhas;
}

namespace {

QList<DefinicaoCampo> CamposMedidor() {
    QList<DefinicaoCampo> c;
    c << DefinicaoCampo{QStringLiteral("NSerie"), TipoCampo::Inteiro};
    for (const char* n : {"IPClient", "MACClient", "MSRClient", "GateWayClient", "IPHost", "MSRHost", "GateWayHost"})
        c << DefinicaoCampo{QString::fromLatin1(n), TipoCampo::Texto};
    for (const char* n : {"Modelo", "Versao", "Firmware"})
        c << DefinicaoCampo{QString::fromLatin1(n), TipoCampo::Inteiro};
    c << DefinicaoCampo{QStringLiteral("Descricao"), TipoCampo::Texto};
    for (const char* n : {"Status1", "Status2", "HabContDiario1", "HabContDiario2"})
        c << DefinicaoCampo{QString::fromLatin1(n), TipoCampo::Inteiro};
    for (const char* n : {"KE", "TL", "TI", "TP", "TC", "IA"})
        c << DefinicaoCampo{QString::fromLatin1(n), TipoCampo::Real};
    c << DefinicaoCampo{QStringLiteral("Gravacao"), TipoCampo::Inteiro};
    for (int i = 1; i <= 10; ++i)
        c << DefinicaoCampo{QStringLiteral("G%1").arg(i), TipoCampo::Inteiro};
    for (const char* n : {"Serial1", "Serial2", "Config1", "Config2", "TipoEDP1", "TipoEDP2", "Preset1", "Preset2",
                          "AccSD1", "AccSD2", "AccAux1", "AccAux2", "DiaAtual"})
        c << DefinicaoCampo{QString::fromLatin1(n), TipoCampo::Inteiro};
    // Fields the program reads and writes beyond the stored definitions above.
    c << DefinicaoCampo{QStringLiteral("EndModbus"), TipoCampo::Inteiro};
    c << DefinicaoCampo{QStringLiteral("iNSerie"), TipoCampo::Inteiro};
    for (int i = 1; i <= 10; ++i)
        c << DefinicaoCampo{QStringLiteral("G%1_NG").arg(i), TipoCampo::Inteiro};
    for (const char* n : {"MMHabilitada", "EAHabilitada", "ESDigitaisHabilitada", "TemperaturaHabilitada"})
        c << DefinicaoCampo{QString::fromLatin1(n), TipoCampo::Logico};
    c << DefinicaoCampo{QStringLiteral("FC"), TipoCampo::Real};
    return c;
}

QList<DefinicaoCampo> CamposConf() {
    return {
        {QStringLiteral("FirstTime"), TipoCampo::Inteiro},
        {QStringLiteral("SenhaUsuario"), TipoCampo::Texto},
        {QStringLiteral("UltimoIPSelecionado"), TipoCampo::Texto},
        {QString::fromLatin1(kCampoSenhaAdministrador), TipoCampo::Texto},
        {QString::fromLatin1(kCampoSenhaRestrita), TipoCampo::Texto},
    };
}

void MostrarFalhaBanco(const QString& detalhe) {
    plataforma::Mensagem(nullptr, QStringLiteral("Erro"),
                         QStringLiteral("Não foi possível abrir o cadastro de dispositivos.\n%1").arg(detalhe),
                         plataforma::Icone::Erro);
}

} // namespace

TDataModule1::TDataModule1(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModule1"));
    static int contador = 0;
    conexao_ = QStringLiteral("FendroTCP-%1").arg(++contador);
    DataModule1Create();
}

TDataModule1::~TDataModule1() {
    DataModule1Destroy();
    delete DataSource1;
    delete Tablemedidor;
    delete Tableconf;
    DataSource1 = nullptr;
    Tablemedidor = Tableconf = nullptr;
    if (QSqlDatabase::contains(conexao_)) {
        QSqlDatabase::database(conexao_, false).close();
        QSqlDatabase::removeDatabase(conexao_);
    }
}

void TDataModule1::DataModule1Create() {
    const QString arquivo = plataforma::ArquivoBanco();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao_);
        db.setDatabaseName(arquivo);
        if (!db.open()) {
            MostrarFalhaBanco(db.lastError().text());
            return;
        }
        if (!plataforma::GravacaoSincrona())
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    Tableconf = new plataforma::TTabela(conexao_, QStringLiteral("conf"), CamposConf(), this);
    Tablemedidor = new plataforma::TTabela(conexao_, QStringLiteral("medidor"), CamposMedidor(), this);
    DataSource1 = new plataforma::ModeloTabela(Tablemedidor,
                                               {{QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                                                {QStringLiteral("IPClient"), QStringLiteral("Endereço IP")},
                                                {QStringLiteral("NSerie"), QStringLiteral("Nº de Série")}},
                                               this);
    if (!Tableconf->Open()) {
        MostrarFalhaBanco(Tableconf->UltimoErro());
        return;
    }
    if (!Tablemedidor->Open()) {
        MostrarFalhaBanco(Tablemedidor->UltimoErro());
        return;
    }
    aberto_ = true;

    // The built-in access words live as hashed settings; put in their defaults once. A start
    // with a complete settings row derives no hash (a derivation costs a noticeable fraction
    // of a second): only a value that is missing or that no login could check is written. The
    // derivations of a first start run beside the start-up, so the first window does not wait
    // for them; they are stored as soon as they are done, or when a login needs them.
    Tableconf->First();
    if (Tableconf->IsEmpty()) {
        Tableconf->Edit();   // on an empty table this starts the settings row
        if (!Tableconf->Post())
            MostrarFalhaBanco(Tableconf->UltimoErro());
        Tableconf->Refresh();
        Tableconf->First();
    }
    std::vector<std::pair<const char*, QString>> faltam;
    for (const SenhaEmbutida& s : SenhasEmbutidas())
        if (SenhaEmbutidaFalta(s))
            faltam.emplace_back(s.campo, QString::fromLatin1(s.palavra));
    if (faltam.empty())
        return;
    senhasPendentes_ = std::async(std::launch::async, [this, faltam]() mutable {
        // At the lowest priority, so that even on a single core the windows being built get
        // the processor first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        for (auto& [campo, palavra] : faltam)
            palavra = GerarHashSenha(palavra);
        // Stored by the GUI thread.
        QMetaObject::invokeMethod(this, [this] { CompletarSenhasEmbutidas(false); }, Qt::QueuedConnection);
        return faltam;
    });
}

bool TDataModule1::SenhaEmbutidaFalta(const SenhaEmbutida& s) const {
    if (HashSenhaLegivel(Tableconf->FieldByName(QString::fromLatin1(s.campo)).AsString()))
        return false;
    // Until the first login, the administrator word is the stored user password.
    return !s.soAntesDoPrimeiroLogin || Tableconf->FieldByName(QStringLiteral("FirstTime")).AsInteger() != 170;
}

void TDataModule1::CompletarSenhasEmbutidas(bool aguardar) {
    if (!senhasPendentes_.valid())
        return;
    if (aguardar)
        senhasPendentes_.wait();
    else if (senhasPendentes_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // A row being edited (a settings window) is not posted behind the operator's back: the
    // hashes wait for the next call, and the built-in words still stand in meanwhile.
    if (!Tableconf || Tableconf->Estado() != plataforma::EstadoTabela::Navegacao)
        return;
    const std::vector<std::pair<const char*, QString>> prontas = senhasPendentes_.get();
    Tableconf->First();
    bool editado = false;
    for (const auto& [campo, hash] : prontas) {
        // A value written meanwhile (a password change) stays.
        if (HashSenhaLegivel(Tableconf->FieldByName(QString::fromLatin1(campo)).AsString()))
            continue;
        if (!editado)
            Tableconf->Edit();
        editado = true;
        Tableconf->FieldByName(QString::fromLatin1(campo)).DefinirString(hash);
    }
    if (!editado)
        return;
    if (!Tableconf->Post())
        MostrarFalhaBanco(Tableconf->UltimoErro());
    Tableconf->Refresh();
}

void TDataModule1::DataModule1Destroy() {
    // A first start closed before its defaults were stored still stores them.
    CompletarSenhasEmbutidas(true);
    if (Tableconf)
        Tableconf->Close();
    if (Tablemedidor)
        Tablemedidor->Close();
    aberto_ = false;
}

#include "moc_DataModule.cpp"
