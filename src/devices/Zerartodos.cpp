#include "devices/Zerartodos.h"

#include "core/DispositivoAtual.h"
#include "devices/Comandos.h"
#include "devices/ZerarComum.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

plataforma::Instancia<TFormZerarTodos> FormZerarTodos;

namespace {
const QString kAtencao = QStringLiteral("Atenção");
}

TFormZerarTodos::TFormZerarTodos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarTodos"));
    // Its command goes to every device of the register.
    JanelaSegueDispositivo(this);
    auto* principal = new QVBoxLayout(this);
    auto* grupos = new QHBoxLayout;
    principal->addLayout(grupos);
    GroupBoxEnergia = zerar::NovoGrupo(this, grupos, "GroupBoxEnergia", "");
    GroupBoxDemanda = zerar::NovoGrupo(this, grupos, "GroupBoxDemanda", "");
    GroupBoxMaximos = zerar::NovoGrupo(this, grupos, "GroupBoxMaximos", "");
    QLayout* energia = GroupBoxEnergia->layout();
    // The empty captions here and below are placeholders until FormCreate, at the end of the
    // constructor, sets the texts.
    CheckBoxEAPos = zerar::NovaCaixa(GroupBoxEnergia, energia, "CheckBoxEAPos", "");
    CheckBoxEANeg = zerar::NovaCaixa(GroupBoxEnergia, energia, "CheckBoxEANeg", "");
    CheckBoxERPos = zerar::NovaCaixa(GroupBoxEnergia, energia, "CheckBoxERPos", "");
    CheckBoxERNeg = zerar::NovaCaixa(GroupBoxEnergia, energia, "CheckBoxERNeg", "");
    QLayout* demanda = GroupBoxDemanda->layout();
    CheckBoxDA = zerar::NovaCaixa(GroupBoxDemanda, demanda, "CheckBoxDA", "");
    CheckBoxMDA = zerar::NovaCaixa(GroupBoxDemanda, demanda, "CheckBoxMDA", "");
    CheckBoxDS = zerar::NovaCaixa(GroupBoxDemanda, demanda, "CheckBoxDS", "");
    CheckBoxMDS = zerar::NovaCaixa(GroupBoxDemanda, demanda, "CheckBoxMDS", "");
    CheckBoxMax = zerar::NovaCaixa(GroupBoxMaximos, GroupBoxMaximos->layout(), "CheckBoxMax", "");
    // The stretch takes the height left under the single box and keeps it at the top of its group.
    // The cast relies on NovoGrupo creating a column layout.
    static_cast<QVBoxLayout*>(GroupBoxMaximos->layout())->addStretch();

    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    BitBtnTodos = zerar::NovoBotao(this, botoes, "BitBtnTodos", "");
    BitBtnZerar = zerar::NovoBotao(this, botoes, "BitBtnZerar", "");
    BitBtnCancelar = zerar::NovoBotao(this, botoes, "BitBtnCancelar", "");
    connect(BitBtnTodos, &QPushButton::clicked, this, &TFormZerarTodos::BitBtnTodosClick);
    // Only this button talks to devices, so only it waits for pending requests; the other two are
    // connected directly.
    zerar::AoClicarQuandoLivre(BitBtnZerar, this, [this] { BitBtnZerarClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormZerarTodos::BitBtnCancelarClick);
    FormCreate();
}

TFormZerarTodos::~TFormZerarTodos() = default;

// Dereferences every group, box and button, so it may run only after all of them have been
// created.
void TFormZerarTodos::FormCreate() {
    setWindowTitle(QStringLiteral("Zerar - Todos"));
    GroupBoxEnergia->setTitle(QStringLiteral("Energia"));
    GroupBoxDemanda->setTitle(QStringLiteral("Demanda"));
    GroupBoxMaximos->setTitle(QStringLiteral("Máximos"));
    CheckBoxEAPos->setText(QStringLiteral("EA+"));
    CheckBoxEANeg->setText(QStringLiteral("EA-"));
    CheckBoxERPos->setText(QStringLiteral("ER+"));
    CheckBoxERNeg->setText(QStringLiteral("ER-"));
    CheckBoxDA->setText(QStringLiteral("DA"));
    CheckBoxMDA->setText(QStringLiteral("MDA"));
    CheckBoxDS->setText(QStringLiteral("DS"));
    CheckBoxMDS->setText(QStringLiteral("MDS"));
    CheckBoxMax->setText(QStringLiteral("U e I"));
    BitBtnTodos->setText(QStringLiteral("Todos"));
    BitBtnZerar->setText(QStringLiteral("Zerar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

// The list behind both the toggle and the "nothing chosen" test. A new box has to be added here
// and also given a coil in BitBtnZerarClick.
std::vector<QCheckBox*> TFormZerarTodos::Caixas() const {
    return {CheckBoxEAPos, CheckBoxEANeg, CheckBoxERPos, CheckBoxERNeg, CheckBoxDA,
            CheckBoxMDA,   CheckBoxDS,    CheckBoxMDS,   CheckBoxMax};
}

void TFormZerarTodos::showEvent(QShowEvent* evento) {
    FormShow();
    QDialog::showEvent(evento);
}

void TFormZerarTodos::FormShow() {
    // Opens with every enabled box cleared.
    Tag = 1;
    BitBtnTodosClick();
}

void TFormZerarTodos::BitBtnTodosClick() { zerar::AlternarTodos(Tag, Caixas()); }

void TFormZerarTodos::BitBtnZerarClick() {
    zerar::PermissaoEscrita permissao;
    if (permissao.Negada())
        return;
    // Tested before the question, so the user is not asked to confirm an empty reset and the coil
    // list below is never empty.
    if (!zerar::AlgumaMarcada(Caixas())) {
        zerar::Mostrar(this, kAtencao, QStringLiteral("Nenhuma opção foi escolhida!"), plataforma::Icone::Aviso);
        return;
    }
    if (!zerar::Confirmar(this, kAtencao, QStringLiteral("Deseja zerar contador(es) de TODOS os dispositivos?"),
                          plataforma::Icone::Pergunta))
        return;
    std::vector<int> coils;
    // The table order is the order of the list, not of the coil numbers. With EA+, DA and "U e I"
    // ticked the final list is 5, 1, 7, 53.
    const std::pair<QCheckBox*, int> energiasEDemandas[] = {
        {CheckBoxEAPos, 5}, {CheckBoxEANeg, 51}, {CheckBoxERPos, 50}, {CheckBoxERNeg, 52},
        {CheckBoxDA, 1},    {CheckBoxMDA, 3},    {CheckBoxDS, 2},     {CheckBoxMDS, 4}};
    for (const auto& [caixa, coil] : energiasEDemandas)
        if (caixa->isChecked())
            coils.push_back(coil);
    // The demand synchronisation after any demand reset.
    if (zerar::AlgumaMarcada({CheckBoxDA, CheckBoxMDA, CheckBoxDS, CheckBoxMDS}))
        coils.push_back(7);
    // Added outside the table so that it follows the synchronisation coil, which belongs right
    // after the demand resets.
    if (CheckBoxMax->isChecked())
        coils.push_back(53);
    // The false leaves the command open to all devices; the window for the two periods passes true
    // here.
    EscreverCoilsEmTodos(this, coils, false, QStringLiteral("Aviso"),
                         QStringLiteral("Comando enviado para os dispositivos!"));
    // Closes the dialog once the call returns, whatever its outcome. The ticks are left as they
    // are, because the next showing clears them.
    accept();
}

void TFormZerarTodos::BitBtnCancelarClick() { reject(); }

#include "moc_Zerartodos.cpp"
