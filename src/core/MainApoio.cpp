/*
 * Runs the modal device selection and keeps EnderecoAtual and EnderecoCadastro in step with its
 * outcome, -1 in EnderecoAtual meaning that nothing was chosen.
 */
#include "core/MainApoio.h"

#include "core/DispositivoAtual.h"
#include "core/SelecioneDisp.h"
#include "platform/Dialogos.h"

void AvisarNenhumMedidor(QWidget* pai) {
    plataforma::Bip();
    plataforma::Mensagem(pai, QStringLiteral("Atenção"), QStringLiteral("Nenhum medidor cadastrado no sistema!"),
                         plataforma::Icone::Aviso);
}

bool Selecionar(const QString& legenda) {
    if (!FormSelecioneDisp) {
        // Without the dialog the outcome equals a cancel, so SelecionarDispositivo puts the
        // registered address back.
        EnderecoAtual = -1;
        return false;
    }
    if (!legenda.isEmpty())
        FormSelecioneDisp->setWindowTitle(legenda);
    plataforma::MostrarModal(FormSelecioneDisp);
    return EnderecoAtual != -1;
}

bool SelecionarDispositivo(const QString& legenda) {
    if (!Selecionar(legenda)) {
        EnderecoAtual = EnderecoCadastro;
        return false;
    }
    EnderecoCadastro = EnderecoAtual;
    return true;
}
