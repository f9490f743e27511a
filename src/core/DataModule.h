// The device register: the data module with its two tables.
#pragma once

#include <QObject>
#include <QString>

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

private:
    QString conexao_;
    bool aberto_ = false;
};

extern TDataModule1* DataModule1;

// Built-in access words, kept as hashed settings in the settings row (defaults "zqv7" and
// "zqv"); entries are compared lower-cased (A–Z).
extern const char* const kCampoSenhaAdministrador;
extern const char* const kCampoSenhaRestrita;
