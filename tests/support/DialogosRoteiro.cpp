/*
 * Plays the operator for the program's dialogs from a script. The Esperar... methods append steps
 * to roteiro_, and each dialog the program opens goes through Proximo, which records it, checks it
 * against the step at proximo_ and moves on. The dialog method then turns the step into an answer,
 * or falls back to a refusal when there is no matching step. Actions run synchronously inside the
 * dialog call and may append steps, so step pointers must not be used after an action. Printouts
 * are drawn into PDFs held in memory.
 */
#include "support/DialogosRoteiro.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDialog>
#include <QPageLayout>
#include <QPdfWriter>

namespace teste {

namespace {
// Names a dialog type for the failure messages of Proximo; "?" is reached only by a value outside
// the enumeration.
const char* NomeTipo(DialogoMostrado::Tipo t) {
    switch (t) {
    case DialogoMostrado::Mensagem: return "mensagem";
    case DialogoMostrado::AbrirArquivo: return "abrir arquivo";
    case DialogoMostrado::SalvarArquivo: return "salvar arquivo";
    case DialogoMostrado::EscolherPasta: return "escolher pasta";
    case DialogoMostrado::PerguntarTexto: return "pergunta de texto";
    case DialogoMostrado::Modal: return "janela modal";
    case DialogoMostrado::Impressao: return "impressão";
    case DialogoMostrado::ImpressaoDireta: return "impressão sem diálogo";
    }
    return "?";
}
} // namespace

DialogosRoteiro& DialogosRoteiro::EsperarMensagem(int resposta, const QString& contem) {
    roteiro_.append({DialogoMostrado::Mensagem, resposta, true, contem, {}});
    return *this;
}

DialogosRoteiro& DialogosRoteiro::EsperarMensagem(int resposta, const QString& contem,
                                                  std::function<void()> aoMostrar) {
    // The callback is wrapped to fit Passo::acao, which modal windows use as well. Its 0 is
    // ignored: Mensagem returns `resposta`.
    roteiro_.append({DialogoMostrado::Mensagem, resposta, true, contem, [aoMostrar](QDialog*) {
                         if (aoMostrar)
                             aoMostrar();
                         return 0;
                     }});
    return *this;
}

DialogosRoteiro& DialogosRoteiro::EsperarArquivo(const QString& caminho) {
    // One step type serves both file dialogs, as SalvarArquivo also asks Proximo for AbrirArquivo.
    // A mismatch is therefore reported as "abrir arquivo" even where the test expected a save.
    roteiro_.append({DialogoMostrado::AbrirArquivo, 0, true, caminho, {}});
    return *this;
}

DialogosRoteiro& DialogosRoteiro::EsperarPasta(const QString& pasta) {
    roteiro_.append({DialogoMostrado::EscolherPasta, 0, true, pasta, {}});
    return *this;
}

DialogosRoteiro& DialogosRoteiro::EsperarTexto(const QString& resposta, bool ok) {
    roteiro_.append({DialogoMostrado::PerguntarTexto, 0, ok, resposta, {}});
    return *this;
}

DialogosRoteiro& DialogosRoteiro::EsperarModal(std::function<int(QDialog*)> acao) {
    roteiro_.append({DialogoMostrado::Modal, 0, true, {}, std::move(acao)});
    return *this;
}

DialogosRoteiro& DialogosRoteiro::EsperarModal(int resultado) {
    return EsperarModal([resultado](QDialog*) { return resultado; });
}

DialogosRoteiro& DialogosRoteiro::EsperarImpressao(bool confirmar, std::function<void()> aoVisualizar) {
    // The operator's decision travels in `ok`, which VisualizarEImprimir reads; the 0 returned by
    // the wrapper has no effect.
    roteiro_.append({DialogoMostrado::Impressao, 0, confirmar, {}, [aoVisualizar](QDialog*) {
                         if (aoVisualizar)
                             aoVisualizar();
                         return 0;
                     }});
    return *this;
}

DialogosRoteiro& DialogosRoteiro::EsperarImpressaoDireta() {
    roteiro_.append({DialogoMostrado::ImpressaoDireta, 0, true, {}, {}});
    return *this;
}

QStringList DialogosRoteiro::TextosMensagens() const {
    QStringList textos;
    for (const auto& m : mostrados_)
        if (m.tipo == DialogoMostrado::Mensagem)
            textos << m.texto;
    return textos;
}

void DialogosRoteiro::Limpar() {
    roteiro_.clear();
    // Must go back to 0 together with the emptied script: a stale index would make Pendentes
    // negative and leave the first new steps unused.
    proximo_ = 0;
    mostrados_.clear();
    impressos_.clear();
    bips_ = 0;
    cursorEspera_ = false;
}

// Returns the step that answers this dialog, or nullptr after a non-fatal test failure, so callers
// must still produce an answer. The pointer refers into roteiro_ and holds only until the script
// is appended to or cleared.
const DialogosRoteiro::Passo* DialogosRoteiro::Proximo(const DialogoMostrado& mostrado,
                                                       std::initializer_list<DialogoMostrado::Tipo> tipos) {
    // Recorded before any check, so Mostrados also lists dialogs that were unexpected or of the
    // wrong type.
    mostrados_.append(mostrado);
    if (proximo_ >= roteiro_.size()) {
        ADD_FAILURE() << "Diálogo inesperado (" << NomeTipo(mostrado.tipo) << "): título \""
                      << mostrado.titulo.toStdString() << "\", texto \"" << mostrado.texto.toStdString() << "\"";
        return nullptr;
    }
    const Passo& passo = roteiro_[proximo_];
    if (std::find(tipos.begin(), tipos.end(), passo.tipo) == tipos.end()) {
        ADD_FAILURE() << "Esperava " << NomeTipo(passo.tipo) << ", apareceu " << NomeTipo(mostrado.tipo)
                      << ": título \"" << mostrado.titulo.toStdString() << "\", texto \""
                      << mostrado.texto.toStdString() << "\"";
        // A mismatch uses up the step. With a message and then a folder scripted, a modal window
        // spends the message step, and the next dialog is compared with the folder step.
        ++proximo_;
        return nullptr;
    }
    ++proximo_;
    return &passo;
}

int DialogosRoteiro::Mensagem(QWidget*, const QString& titulo, const QString& texto,
                              plataforma::Icone icone, int botoes) {
    const Passo* p = Proximo({DialogoMostrado::Mensagem, titulo, texto, icone, botoes}, {DialogoMostrado::Mensagem});
    if (!p)
        return plataforma::RespostaSemEscolha(botoes);
    // A text that does not match fails the test but does not change the flow: the action still
    // runs and the scripted answer is returned.
    if (!p->texto.isEmpty() && !texto.contains(p->texto))
        ADD_FAILURE() << "Mensagem \"" << texto.toStdString() << "\" não contém \"" << p->texto.toStdString() << "\"";
    // Copied: the action may script further dialogs, which can grow the list.
    const int resposta = p->resposta;
    // proximo_ has already advanced, so a dialog opened from within the action takes the following
    // step, not this one again.
    if (const auto acao = p->acao)
        acao(nullptr);
    return resposta;
}

QString DialogosRoteiro::AbrirArquivo(QWidget*, const QString& titulo, const QString&, const QString& filtro) {
    const Passo* p = Proximo({DialogoMostrado::AbrirArquivo, titulo, filtro, plataforma::Icone::Nenhum, 0},
                             {DialogoMostrado::AbrirArquivo});
    // A scripted "" and a missing step both come back as an empty path, which stands for
    // cancelled.
    return p ? p->texto : QString();
}

QString DialogosRoteiro::SalvarArquivo(QWidget*, const QString& titulo, const QString& caminho, const QString& filtro,
                                       const QString& sufixoPadrao) {
    // The proposed path and default suffix are only recorded for the test to inspect. The scripted
    // path is returned as it stands, so a scripted "dados" does not gain the suffix.
    const Passo* p = Proximo({DialogoMostrado::SalvarArquivo, titulo, filtro, plataforma::Icone::Nenhum, 0, caminho,
                              sufixoPadrao},
                             {DialogoMostrado::AbrirArquivo});
    return p ? p->texto : QString();
}

QString DialogosRoteiro::EscolherPasta(QWidget*, const QString& titulo, const QString&) {
    const Passo* p = Proximo({DialogoMostrado::EscolherPasta, titulo, {}, plataforma::Icone::Nenhum, 0},
                             {DialogoMostrado::EscolherPasta});
    return p ? p->texto : QString();
}

bool DialogosRoteiro::PerguntarTexto(QWidget*, const QString& titulo, const QString& rotulo, QString& valor, bool) {
    const Passo* p = Proximo({DialogoMostrado::PerguntarTexto, titulo, rotulo, plataforma::Icone::Nenhum, 0},
                             {DialogoMostrado::PerguntarTexto});
    // `valor` keeps the caller's text when the step is missing or scripted as not accepted; it is
    // overwritten only on true.
    if (!p || !p->ok)
        return false;
    valor = p->texto;
    return true;
}

int DialogosRoteiro::MostrarModal(QDialog* janela) {
    const QString nome = janela ? janela->objectName() : QString();
    // The object name is stored as the text, so a test can tell windows apart even when their
    // titles are equal.
    const Passo* p = Proximo({DialogoMostrado::Modal, janela ? janela->windowTitle() : QString(), nome,
                              plataforma::Icone::Nenhum, 0},
                             {DialogoMostrado::Modal});
    // An unexpected window is refused as a window already on the stack is: a loop that shows
    // it again ends (the test has failed) instead of showing it forever.
    if (!p)
        return plataforma::kModalRecusado;
    if (!janela)
        return QDialog::Rejected;
    // Copy the action: it may script further dialogs, which can grow the list.
    const auto acao = p->acao;
    // show() does not block, so no modal loop runs here: the action stands in for it and its
    // return value is the result, whatever the dialog's own result() holds. The action must not
    // delete the window, because hide() follows.
    janela->show();
    const int resultado = acao ? acao(janela) : QDialog::Rejected;
    janela->hide();
    return resultado;
}

} // namespace teste

namespace teste {

plataforma::ResultadoImpressao DialogosRoteiro::VisualizarEImprimir(QWidget*, const QString& titulo,
                                                                    const QPageLayout& layout,
                                                                    const plataforma::DesenhoDocumento& desenhar) {
    const Passo* p = Proximo({DialogoMostrado::Impressao, titulo, {}, plataforma::Icone::Nenhum, 0},
                             {DialogoMostrado::Impressao});
    if (!p)
        return plataforma::ResultadoImpressao::Cancelada;
    // Both fields are copied before the action runs, because dialogs scripted by it may reallocate
    // the list that `p` points into.
    const bool confirmar = p->ok;
    const auto acao = p->acao;
    if (acao)
        acao(nullptr);
    if (!confirmar)
        return plataforma::ResultadoImpressao::Cancelada;
    // Drawing starts only after the preview action and the confirmation; a cancelled printout
    // leaves nothing in impressos_.
    return ImprimirEmPdf(layout, desenhar) ? plataforma::ResultadoImpressao::Impressa
                                           : plataforma::ResultadoImpressao::Falhou;
}

plataforma::ResultadoImpressao DialogosRoteiro::ImprimirSemDialogo(QWidget*, const QString& titulo,
                                                                   const QPageLayout& layout,
                                                                   const plataforma::DesenhoDocumento& desenhar) {
    // Only the presence of the step matters here. A missing one gives Falhou, not Cancelada as in
    // the previewed printout, since this path has no dialog to cancel.
    if (!Proximo({DialogoMostrado::ImpressaoDireta, titulo, {}, plataforma::Icone::Nenhum, 0},
                 {DialogoMostrado::ImpressaoDireta}))
        return plataforma::ResultadoImpressao::Falhou;
    return ImprimirEmPdf(layout, desenhar) ? plataforma::ResultadoImpressao::Impressa
                                           : plataforma::ResultadoImpressao::Falhou;
}

// Draws the document through the program's own callback and stores the resulting bytes. The return
// value is the callback's, and the PDF is kept even when that is false, so the size of Impressos
// does not count successes.
bool DialogosRoteiro::ImprimirEmPdf(const QPageLayout& layout, const plataforma::DesenhoDocumento& desenhar) {
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        // The inner block destroys the writer before the buffer is read, so the bytes copied are
        // those of a finished PDF. It also ends the writer's use of `destino` while the buffer
        // still exists.
        QPdfWriter pdf(&destino);
        pdf.setPageLayout(layout);
        ok = desenhar(&pdf);
    }
    impressos_.append(destino.data());
    return ok;
}

} // namespace teste
