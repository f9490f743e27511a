/*
 * Picks the name or description table that fits the device and looks the code up in it; the texts
 * themselves come from the `nomescanais` tables. For the classic models the table depends on
 * model, sub-model and firmware, while the Tavik and Lumbra functions have a fixed table each.
 * Every path ends in `Procurar`, so a code without a row gives an empty text instead of an error.
 */
#include "deviceview/NomesCanais.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "deviceview/NomesCanaisTabelas.h"

using nomescanais::Tabela;
using nomescanais::Textos;

namespace {

bool Modelo145ou146(int32_t modelo) { return modelo == 145 || modelo == 146; }

// The classic tables name code 100 by the neutral-current rule, but the description of
// that code reached the sub-model-18 devices only from firmware 10 on.
bool DescricaoComNeutro(int32_t modelo, int32_t versao, int32_t firmware) {
    // With model 145, sub-model 18 and firmware 9, code 100 falls through to the tariff-period
    // row, "ER-P".
    if (Modelo145ou146(modelo) && versao == 18 && firmware < 10)
        return false;
    return ModeloComNeutro(modelo, versao, firmware);
}

QString Procurar(const Textos& textos, int32_t codigo) { return textos.value(codigo); }

// `descricao` is overwritten even for an unknown code, so a text left from an earlier lookup can't
// survive.
QString NomeEDescricao(const Tabela& tabela, uint16_t codigo, QString& descricao) {
    descricao = Procurar(tabela.descricoes, codigo);
    return Procurar(tabela.nomes, codigo);
}

} // namespace

QString NomeCanalMMCadastro(uint8_t codigo, int32_t modelo, int32_t versao, int32_t firmware) {
    if (ModeloComNeutro(modelo, versao, firmware))
        return Procurar(nomescanais::NomesCadastroNeutro(), codigo);
    if (ModeloAnalisadorNG(modelo))
        return Procurar(nomescanais::NomesCadastroAnalisador(), codigo);
    return Procurar(nomescanais::NomesCadastroGeral(), codigo);
}

QString DescricaoCanalMMCadastro(uint8_t codigo, int32_t modelo, int32_t versao,
                                 int32_t firmware) {
    if (codigo == 100 && DescricaoComNeutro(modelo, versao, firmware))
        return nomescanais::DescricaoCadastroNeutro();
    return Procurar(nomescanais::DescricoesCadastro(), codigo);
}

QString NomeCanalMMNG(int32_t codigo, int32_t modelo) {
    // Model 176 records its temperature and its two analogue inputs under these averages.
    if (modelo == 176) {
        // In the shared table these codes read "U Média", "I2 Média" and "F1 Média", so they must
        // be caught before the general lookup.
        switch (codigo) {
        case 9000: return QStringLiteral("TEMP");
        case 9020: return QStringLiteral("IO1V");
        case 9024: return QStringLiteral("IO2V");
        default: break;
        }
    }
    return Procurar(nomescanais::TabelaNG().nomes, codigo);
}

QString NomeCanalMMNG(int32_t codigo) { return NomeCanalMMNG(codigo, ModeloAtual); }

QString DescricaoCanalMM(int32_t codigo) {
    return Procurar(nomescanais::TabelaNG().descricoes, codigo);
}

QString NomeCanalMMTavik(uint16_t codigo, QString& descricao) {
    return NomeEDescricao(nomescanais::TabelaTavik(), codigo, descricao);
}

QString NomeCanalMMLumbra(uint16_t codigo, QString& descricao) {
    return NomeEDescricao(nomescanais::TabelaLumbra(), codigo, descricao);
}

QString NomeCanalMMLumbraDC(uint16_t codigo, QString& descricao) {
    return NomeEDescricao(nomescanais::TabelaLumbraDC(), codigo, descricao);
}
