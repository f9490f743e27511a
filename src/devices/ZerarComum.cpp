/*
 * Supplies what reset windows have in common: widget factories, message and question boxes, the
 * tick-all toggle, the wait cursor and the write permission. The factories name each widget and
 * put it in the given layout, while parent ownership stays with Qt. AoClicarQuandoLivre ties a
 * button to an action that runs later, through ExecutarQuandoLivre.
 */
#include "devices/ZerarComum.h"

#include "core/Password.h"
#include "core/Requisicoes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QPushButton>

namespace zerar {

Ampulheta::Ampulheta() { plataforma::CursorEspera(true); }

bool PermissaoEscrita::Negada() const { return AcessoRestrito != 0 || emCurso_.Recusado(); }

// The flag makes a second call do nothing: the wait cursor is switched off once for the one time
// the constructor switched it on.
void Ampulheta::Restaurar() {
    if (ativa_)
        plataforma::CursorEspera(false);
    ativa_ = false;
}

void Mostrar(QWidget* janela, const QString& titulo, const QString& texto, plataforma::Icone icone, bool bip) {
    if (bip)
        plataforma::Bip();
    plataforma::Mensagem(janela, titulo, texto, icone);
}

// Any answer other than BotaoSim counts as a no.
bool Confirmar(QWidget* janela, const QString& titulo, const QString& texto, plataforma::Icone icone, bool bip) {
    if (bip)
        plataforma::Bip();
    return plataforma::Mensagem(janela, titulo, texto, icone, plataforma::BotaoSim | plataforma::BotaoNao) ==
           plataforma::BotaoSim;
}

// Needs tag to be 0 or 1: 1 - tag turns 1 into 0 (untick) and 0 into 1 (tick). Disabled boxes keep
// their state.
void AlternarTodos(int& tag, const std::vector<QCheckBox*>& caixas) {
    tag = 1 - tag;
    for (QCheckBox* c : caixas)
        if (c->isEnabled())
            c->setChecked(tag == 1);
}

bool AlgumaMarcada(const std::vector<QCheckBox*>& caixas) {
    for (const QCheckBox* c : caixas)
        if (c->isChecked())
            return true;
    return false;
}

QGroupBox* NovoGrupo(QWidget* pai, QLayout* layout, const char* nome, const char* legenda) {
    auto* g = new QGroupBox(QString::fromUtf8(legenda), pai);
    g->setObjectName(QString::fromLatin1(nome));
    new QVBoxLayout(g);
    layout->addWidget(g);
    return g;
}

QGroupBox* NovaGrade(QWidget* pai, QLayout* layout, const char* nome, const char* legenda) {
    auto* g = new QGroupBox(QString::fromUtf8(legenda), pai);
    g->setObjectName(QString::fromLatin1(nome));
    new QGridLayout(g);
    layout->addWidget(g);
    return g;
}

QCheckBox* NaGrade(QGroupBox* grupo, int linha, int coluna, const char* nome, const char* legenda) {
    auto* c = new QCheckBox(QString::fromUtf8(legenda), grupo);
    c->setObjectName(QString::fromLatin1(nome));
    // The unchecked cast needs a group made by NovaGrade; one from NovoGrupo holds a QVBoxLayout
    // instead.
    static_cast<QGridLayout*>(grupo->layout())->addWidget(c, linha, coluna);
    return c;
}

QPushButton* NovoBotao(QWidget* pai, QLayout* layout, const char* nome, const char* legenda) {
    auto* b = new QPushButton(QString::fromUtf8(legenda), pai);
    b->setObjectName(QString::fromLatin1(nome));
    layout->addWidget(b);
    return b;
}

QCheckBox* NovaCaixa(QWidget* pai, QLayout* layout, const char* nome, const char* legenda) {
    auto* c = new QCheckBox(QString::fromUtf8(legenda), pai);
    c->setObjectName(QString::fromLatin1(nome));
    layout->addWidget(c);
    return c;
}

// The window is the context of the connection, so destroying it disconnects the click. The
// QPointer covers the gap between the click and the deferred run: it turns null if the window is
// destroyed meanwhile.
void AoClicarQuandoLivre(QAbstractButton* botao, QWidget* janela, std::function<void()> acao) {
    QPointer<QWidget> alvo(janela);
    QObject::connect(botao, &QAbstractButton::clicked, janela, [alvo, acao, botao] {
        ExecutarQuandoLivre([alvo, acao] {
            // A window cancelled or closed before the click could run takes it with it.
            if (alvo && alvo->isVisible())
                acao();
        }, botao);
    });
}

} // namespace zerar
