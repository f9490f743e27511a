// Every command of the main window a click reaches (each enabled and shown menu and pop-up
// item with a handler, each shown command button), clicked one after the other while a loop holds the line,
// each once the previous one was answered: what each does meanwhile is checked against the
// answer it must give.
#pragma once

#include "app/Main.h"
#include "core/Sobre.h"
#include "support/DialogosRoteiro.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QString>
#include <functional>
#include <vector>

namespace teste {

namespace detalhe {
// Whether a signal of `o` has a receiver (QObject keeps that to itself).
struct AcessoSinais : QObject {
    static bool Ligado(const QObject* o, const QMetaMethod& sinal) {
        return (o->*(&AcessoSinais::isSignalConnected))(sinal);
    }
    static int Receptores(const QObject* o, const char* sinal) { return (o->*(&AcessoSinais::receivers))(sinal); }
};

// Whether a menu item has a handler of its own: each menu it is in and its group listen to it
// too.
inline bool TemManipulador(const QAction* a) {
    int proprios = AcessoSinais::Receptores(a, SIGNAL(triggered(bool)));
    for (const QObject* o : a->associatedObjects())
        proprios -= qobject_cast<const QMenu*>(o) != nullptr;
    if (a->actionGroup())
        --proprios;
    return proprios > 0;
}
} // namespace detalhe

struct ComandoPrincipal {
    QString nome;
    std::function<void()> acionar;
    QString resposta;   // what the box that answers it says (a part of it)
    bool janela = false;   // it acts: its window ("Sobre") opens instead of a box
};

// The commands, each answered with `aviso` unless it acts meanwhile: the help items, "Sobre"
// and the notice of the analyser program that does not exist here show themselves; "Sair"
// ends the program once the loop has returned, so it is left out.
inline std::vector<ComandoPrincipal> ComandosDaPrincipal(const QString& aviso) {
    std::vector<ComandoPrincipal> comandos;
    const QString ajuda = QStringLiteral("A ajuda não está disponível");
    for (QAction* a : FormMain->findChildren<QAction*>()) {
        const QObject* dono = a->parent();
        while (qobject_cast<const QMenu*>(dono))
            dono = dono->parent();
        if (!dono || !dono->isWidgetType() || static_cast<const QWidget*>(dono)->window() != FormMain || a->menu() || a->isSeparator() || !a->isEnabled() || !a->isVisible() ||
            a == FormMain->MenuDispSair || !detalhe::TemManipulador(a))
            continue;
        QString resposta = aviso;
        if (a == FormMain->MenuConteudo || a == FormMain->MenuUsando || a == FormMain->MenuOQue)
            resposta = ajuda;
        else if (a == FormMain->Analisador)
            resposta = QStringLiteral("analisador não está disponível");
        comandos.push_back({a->objectName(), [a] { a->trigger(); }, resposta, a == FormMain->MenuSobre});
    }
    const QMetaMethod clicado = QMetaMethod::fromSignal(&QPushButton::clicked);
    for (QPushButton* b : FormMain->findChildren<QPushButton*>()) {
        if (b->window() != FormMain || !b->isEnabled() || !b->isVisibleTo(FormMain) || !detalhe::AcessoSinais::Ligado(b, clicado))
            continue;
        comandos.push_back({b->objectName(), [b] { b->click(); }, b == FormMain->igHelpButton1 ? ajuda : aviso});
    }
    return comandos;
}

// What a command of the sweep shows meanwhile: a box, or the window of "Sobre".
inline bool MostradoPelaVarredura(const DialogoMostrado& d) {
    return d.tipo == DialogoMostrado::Mensagem || (d.tipo == DialogoMostrado::Modal && d.texto == "FormSobre");
}

// Clicks the commands one at a time from a loop's step (call Passo from it): the next once the
// box expected for the previous one has been shown.
class VarreduraComandos {
public:
    // The window of "Sobre" exists for the sweep (and what the test does after it) when the test
    // executable has not built it.
    VarreduraComandos(DialogosRoteiro& dialogos, std::vector<ComandoPrincipal> comandos)
        : dialogos_(dialogos), comandos_(std::move(comandos)) {
        if (!FormSobre.Existente()) {
            sobre_ = new TFormSobre();
            FormSobre = sobre_;
        }
    }
    ~VarreduraComandos() {
        if (sobre_ && FormSobre.Existente() == sobre_)
            FormSobre = nullptr;
        delete sobre_;
    }
    VarreduraComandos(const VarreduraComandos&) = delete;
    VarreduraComandos& operator=(const VarreduraComandos&) = delete;

    void Passo() {
        if (dialogos_.Pendentes() > 0 || proximo_ >= comandos_.size())
            return;
        const ComandoPrincipal& c = comandos_[proximo_++];
        if (c.janela)
            dialogos_.EsperarModal(QDialog::Rejected);
        else
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.resposta);
        c.acionar();
    }
    bool Terminada() const { return proximo_ >= comandos_.size() && dialogos_.Pendentes() == 0; }
    size_t Quantos() const { return comandos_.size(); }

private:
    DialogosRoteiro& dialogos_;
    std::vector<ComandoPrincipal> comandos_;
    size_t proximo_ = 0;
    TFormSobre* sobre_ = nullptr;
};

} // namespace teste
