/*
 * Accepts or refuses an address for one serial number, testing its format first and then searching
 * the register, with both refusals going through the same lambda.
 */
#include "programming/ConferenciaIP.h"

#include "core/Cadastro.h"
#include "core/DataModule.h"
#include "devices/Adicionar.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"

#include <QLineEdit>

bool ConferirIPCadastro(QWidget* janela, QLineEdit* edit, const QString& ip, int nserie) {
    const auto recusar = [janela, edit](const QString& texto) {
        plataforma::Bip();
        plataforma::Mensagem(janela, QStringLiteral("Atenção"), texto, plataforma::Icone::Erro);
        edit->setFocus();
        return false;
    };
    if (!EnderecoIPValido(ip))
        return recusar(QStringLiteral("Endereço IP inválido!"));
    // With no data module or no table the duplicate search is skipped, and a well-formed address
    // passes.
    plataforma::TTabela* t = DataModule1 ? DataModule1->Tablemedidor : nullptr;
    if (t && cadastro::LocalizarIP(t, ip)) {
        const bool outro = cadastro::LerLinha(t).NSerie != nserie;
        // The address search left the table on the row it found, so the current row goes back to
        // `nserie` before a refusal is shown.
        cadastro::LocalizarSerie(t, nserie);
        if (outro)
            return recusar(QStringLiteral("IP já cadastrado, informe um novo endereço IP e tente novamente!"));
    }
    return true;
}
