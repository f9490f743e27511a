// Pieces the reset commands and the reset windows share: the hourglass, the message boxes
// with their beep, and the "Todos" toggle of the windows' check boxes.
#pragma once

#include "devices/Comandos.h"
#include "platform/Dialogos.h"

#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLayout;
class QPushButton;
class QString;
class QWidget;

namespace zerar {

// Hourglass from the confirmation to the closing message; back to the normal cursor on every
// way out.
class Ampulheta {
public:
    Ampulheta();
    ~Ampulheta() { Restaurar(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
    void Restaurar();

private:
    bool ativa_ = true;
};

// The check of every button that writes to a device: refused at the read-only level and
// while another command runs (the walks process events).
class PermissaoEscrita {
public:
    bool Negada() const;

private:
    ComandoEmCurso emCurso_;
};

// An OK box, after a beep unless told otherwise.
void Mostrar(QWidget* janela, const QString& titulo, const QString& texto, plataforma::Icone icone, bool bip = true);
// A Yes/No box, after a beep unless told otherwise: true for Yes.
bool Confirmar(QWidget* janela, const QString& titulo, const QString& texto, plataforma::Icone icone,
               bool bip = true);

// "Todos": the tag flips between 0 and 1, and every enabled box is ticked at 1 and cleared at
// 0; a disabled box keeps its state.
void AlternarTodos(int& tag, const std::vector<QCheckBox*>& caixas);
bool AlgumaMarcada(const std::vector<QCheckBox*>& caixas);

// A group box named `nome` with its caption and a column layout, added to `layout`.
QGroupBox* NovoGrupo(QWidget* pai, QLayout* layout, const char* nome, const char* legenda);
// The same with a grid layout, and a check box placed in such a group's grid.
QGroupBox* NovaGrade(QWidget* pai, QLayout* layout, const char* nome, const char* legenda);
QCheckBox* NaGrade(QGroupBox* grupo, int linha, int coluna, const char* nome, const char* legenda);
// A check box named `nome` with its caption, added to `layout`.
QCheckBox* NovaCaixa(QWidget* pai, QLayout* layout, const char* nome, const char* legenda);
// A push button named `nome` with its caption, added to `layout`.
QPushButton* NovoBotao(QWidget* pai, QLayout* layout, const char* nome, const char* legenda);

// A button whose handler talks to a device: it runs once no request is waiting, so a click
// made while a reading loop waits never starts a second request inside the first; dropped
// when the window has been closed by then.
void AoClicarQuandoLivre(QAbstractButton* botao, QWidget* janela, std::function<void()> acao);

} // namespace zerar
