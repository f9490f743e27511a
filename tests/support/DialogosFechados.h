// A dialog facade that answers every dialog as the operator who closes it: a message with its
// button for no choice, a file or folder dialog, a text question, a print and a modal window
// cancelled. Tests that sweep controls (whatever they open does not matter to them) use it as
// it is or override what they look at.
#pragma once

#include "platform/Dialogos.h"

#include <QDialog>
#include <QString>

namespace teste {

class DialogosFechados : public plataforma::FachadaDialogos {
public:
    int Mensagem(QWidget*, const QString&, const QString&, plataforma::Icone, int botoes) override {
        return plataforma::RespostaSemEscolha(botoes);
    }
    void Bip() override {}
    QString AbrirArquivo(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SalvarArquivo(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString EscolherPasta(QWidget*, const QString&, const QString&) override { return {}; }
    bool PerguntarTexto(QWidget*, const QString&, const QString&, QString&, bool) override { return false; }
    int MostrarModal(QDialog*) override { return QDialog::Rejected; }
    void CursorEspera(bool) override {}
    plataforma::ResultadoImpressao VisualizarEImprimir(QWidget*, const QString&, const QPageLayout&,
                                                       const plataforma::DesenhoDocumento&) override {
        return plataforma::ResultadoImpressao::Cancelada;
    }
    plataforma::ResultadoImpressao ImprimirSemDialogo(QWidget*, const QString&, const QPageLayout&,
                                                      const plataforma::DesenhoDocumento&) override {
        return plataforma::ResultadoImpressao::Cancelada;
    }
};

} // namespace teste
