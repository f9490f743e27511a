/*
 * Offers the two-period reset for all registered devices at once. The boxes, the toggle and the
 * choice of coils come from TJanelaZerarPeriodos; this class adds the buttons and sends the result
 * through EscreverCoilsEmTodos. Both commands check the permission and ask for confirmation before
 * anything is written.
 */
#include "devices/Zerartodosp1p2.h"

#include "core/DispositivoAtual.h"
#include "devices/Comandos.h"
#include "devices/ZerarComum.h"

#include <QPushButton>

plataforma::Instancia<TFormZerarTodosP1P2> FormZerarTodosP1P2;

namespace {
const QString kAtencao = QStringLiteral("Atenção");
}

TFormZerarTodosP1P2::TFormZerarTodosP1P2(QWidget* parent)
    : TJanelaZerarPeriodos(parent, "FormZerarTodosP1P2", QStringLiteral("Zerar Todos")) {
    // Its commands go to every device of the register.
    JanelaSegueDispositivo(this);
    // NovoBotao is the base class's method and appends to the button row made by the base
    // constructor, so the order of these calls is the order of the buttons.
    BitBtnZerarTodosP1P2ZerarTodos = NovoBotao("BitBtnZerarTodosP1P2ZerarTodos", "Todos");
    BitBtnZerarP1P2ZerarTodos = NovoBotao("BitBtnZerarP1P2ZerarTodos", "Zerar");
    BitBtnCancelarZerarTodosP1P2 = NovoBotao("BitBtnCancelarZerarTodosP1P2", "Cancelar");
    BitBtnFecharPeriodoZerarTodos = NovoBotao("BitBtnFecharPeriodoZerarTodos", "Fechar Periodo");
    connect(BitBtnZerarTodosP1P2ZerarTodos, &QPushButton::clicked, this,
            &TFormZerarTodosP1P2::BitBtnZerarTodosP1P2ZerarTodosClick);
    zerar::AoClicarQuandoLivre(BitBtnZerarP1P2ZerarTodos, this, [this] { BitBtnZerarP1P2ZerarTodosClick(); });
    connect(BitBtnCancelarZerarTodosP1P2, &QPushButton::clicked, this,
            &TFormZerarTodosP1P2::BitBtnCancelarZerarTodosP1P2Click);
    zerar::AoClicarQuandoLivre(BitBtnFecharPeriodoZerarTodos, this, [this] { BitBtnFecharPeriodoZerarTodosClick(); });
}

TFormZerarTodosP1P2::~TFormZerarTodosP1P2() = default;

void TFormZerarTodosP1P2::BitBtnZerarTodosP1P2ZerarTodosClick() { AlternarTodos(); }

void TFormZerarTodosP1P2::BitBtnZerarP1P2ZerarTodosClick() {
    zerar::PermissaoEscrita permissao;
    // The permission is tested first, so a refused user does not also get the "nothing chosen"
    // message.
    if (permissao.Negada() || !VerificarEscolha())
        return;
    if (!zerar::Confirmar(this, kAtencao, QStringLiteral("Deseja zerar contador(es) de TODOS os dispositivos?"),
                          plataforma::Icone::Pergunta))
        return;
    // Only the devices with the two periods have these coils.
    EscreverCoilsEmTodos(this, CoilsEscolhidos(), true, QStringLiteral("Aviso"),
                         QStringLiteral("Comando enviado para os dispositivos!"));
}

void TFormZerarTodosP1P2::BitBtnCancelarZerarTodosP1P2Click() { reject(); }

// Closes the period on the devices without looking at the boxes, which is why VerificarEscolha is
// not called here.
void TFormZerarTodosP1P2::BitBtnFecharPeriodoZerarTodosClick() {
    zerar::PermissaoEscrita permissao;
    if (permissao.Negada())
        return;
    if (!zerar::Confirmar(this, kAtencao, QStringLiteral("Executar o Fechamento de todos os dispositivos"),
                          plataforma::Icone::Pergunta))
        return;
    // Coil 75 is the one that the single-device window names kFechamento; the two must stay equal.
    // The true limits the command to the devices with the two periods, as in the reset above.
    EscreverCoilsEmTodos(this, {75}, true, kAtencao, QStringLiteral("Fechamento executado!"));
}

#include "moc_Zerartodosp1p2.cpp"
