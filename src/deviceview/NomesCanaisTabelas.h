// The channel tables behind NomesCanais.h, built once on first use. Internal to the
// device view: other units go through the functions of NomesCanais.h.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

namespace nomescanais {

using Textos = QHash<int32_t, QString>;

struct Tabela {
    Textos nomes;
    Textos descricoes;
};

// Classic models: names of the analyser table (160, 161), of the neutral-current table
// and of the general table; one description table for all of them, in which code 100 is
// the period-1 on-peak negative reactive energy.
const Textos& NomesCadastroAnalisador();
const Textos& NomesCadastroNeutro();
const Textos& NomesCadastroGeral();
const Textos& DescricoesCadastro();
// Description of code 100 on a device that measures the neutral current.
QString DescricaoCadastroNeutro();

// Newer analysers and model 176 (before the model-176 renames).
const Tabela& TabelaNG();

// Newer families.
const Tabela& TabelaTavik();
const Tabela& TabelaLumbra();
const Tabela& TabelaLumbraDC();

} // namespace nomescanais
