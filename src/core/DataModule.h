// The device register: the data module with its two tables.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <future>
#include <utility>
#include <vector>

namespace plataforma {
class TTabela;
class ModeloTabela;
} // namespace plataforma

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(QObject* parent = nullptr);
    ~TDataModule1() override;

    plataforma::TTabela* Tablemedidor = nullptr;   // one row per device
    plataforma::TTabela* Tableconf = nullptr;      // one row of program settings
    // The register grid's view of Tablemedidor ("Descrição", "Endereço IP", "Nº de Série").
    plataforma::ModeloTabela* DataSource1 = nullptr;

    void DataModule1Create();
    void DataModule1Destroy();
    bool Aberto() const { return aberto_; }
    QString NomeConexao() const { return conexao_; }

    // Stores the built-in access words' hashes that this start is still deriving (a first
    // start derives them beside the start-up). With aguardar, waits for them: what reads or
    // checks an access word calls this first. Nothing to do on a start that found them stored.
    void CompletarSenhasEmbutidas(bool aguardar = true);

private:
    struct SenhaEmbutida {
        const char* campo;
        const char* palavra;
        bool soAntesDoPrimeiroLogin;
    };
    static const std::array<SenhaEmbutida, 3>& SenhasEmbutidas();
    bool SenhaEmbutidaFalta(const SenhaEmbutida& s) const;
    // Field and hash of each built-in word this start is deriving.
    std::future<std::vector<std::pair<const char*, QString>>> senhasPendentes_;
    QString conexao_;
    bool aberto_ = false;
};

extern TDataModule1* DataModule1;

// Built-in access words, kept as hashed settings in the settings row (defaults "zqv7" and
// "zqv"); entries are compared lower-cased (A–Z).
extern const char* const kCampoSenhaAdministrador;
extern const char* const kCampoSenhaRestrita;
