/*
 * Builds the dialog that resets a DC meter by writing coils, either a single coil for everything
 * or one for every ticked box. The constructor fills itens_ with the boxes and their coils, and
 * that table drives the toggle, the clearing and the list of coils to send. Both write handlers
 * take the same path: permission, confirmation, connection to the chosen device, its address, then
 * the write. Hiding the window clears the ticks and Tag, so a selection does not carry over to the
 * next opening.
 */
#include "devices/Zerardc.h"

#include "core/Conexao.h"
#include "core/EscritaConfirmada.h"
#include "core/Requisicoes.h"
#include "devices/Comandos.h"
#include "devices/ZerarComum.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

plataforma::Instancia<TFormZerarDC> FormZerarDC;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kErro = QStringLiteral("Erro");

// Coil 40 resets every quantity of the window and the digital-input counters at once.
constexpr int kZerarTudo = 40;

} // namespace

// Creates the widgets, registers the boxes in itens_ and connects the buttons. FormCreate comes
// last because it dereferences the two bottom buttons.
TFormZerarDC::TFormZerarDC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarDC"));
    setWindowTitle(QStringLiteral("Zerar Energias, cargas e demandas DC"));
    auto* principal = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    principal->addLayout(topo);
    SpeedButtonTodos = new QToolButton(this);
    SpeedButtonTodos->setObjectName(QStringLiteral("SpeedButtonTodos"));
    SpeedButtonTodos->setText(QStringLiteral("Zerar Todos"));
    SpeedButtonTodos->setToolTip(QStringLiteral("Envia comando de reset - coil 40"));
    SpeedButtonSelecionarTodos = new QToolButton(this);
    SpeedButtonSelecionarTodos->setObjectName(QStringLiteral("SpeedButtonSelecionarTodos"));
    SpeedButtonSelecionarTodos->setText(QStringLiteral("Selecionar Todos"));
    topo->addWidget(SpeedButtonTodos);
    topo->addWidget(SpeedButtonSelecionarTodos);
    topo->addStretch();

    auto* grupos = new QHBoxLayout;
    principal->addLayout(grupos);
    GroupBoxEnergiasCargas = zerar::NovaGrade(this, grupos, "GroupBoxEnergiasCargas", "Energias e Cargas");
    GroupBoxDemandas = zerar::NovaGrade(this, grupos, "GroupBoxDemandas", "Demandas");
    GroupBoxDemandasMaximas = zerar::NovaGrade(this, grupos, "GroupBoxDemandasMaximas", "Demandas Máximas");
    // Each box in the column of its direction and the row of its channel.
    const auto Caixa = [&](QCheckBox*& membro, QGroupBox* g, int linha, int coluna, const char* nome,
                           const char* legenda, int coil) {
        // The member is assigned first, since the table entry copies its pointer. A box created
        // without going through this lambda would be missed by the toggle, the clearing and the
        // write loop.
        membro = zerar::NaGrade(g, linha, coluna, nome, legenda);
        itens_.push_back({membro, coil});
    };
    // The order of these calls is the order of the writes, and it differs from the order on
    // screen. With the whole energy group ticked the coils go out as 50, 51, 52, 56, 55, 54.
    QGroupBox* e = GroupBoxEnergiasCargas;
    Caixa(CheckBoxECI1, e, 0, 0, "CheckBoxECI1", "E1 / Ah1", 50);
    Caixa(CheckBoxECI2, e, 1, 0, "CheckBoxECI2", "E2 / Ah2", 51);
    Caixa(CheckBoxECI3, e, 2, 0, "CheckBoxECI3", "E3 / Ah3", 52);
    Caixa(CheckBoxECE3, e, 2, 1, "CheckBoxECE3", "E3- / Ah3-", 56);
    Caixa(CheckBoxECE2, e, 1, 1, "CheckBoxECE2", "E2- / Ah2-", 55);
    Caixa(CheckBoxECE1, e, 0, 1, "CheckBoxECE1", "E1- / Ah1-", 54);
    QGroupBox* d = GroupBoxDemandas;
    Caixa(CheckBoxDPI1, d, 0, 0, "CheckBoxDPI1", "DP1", 1);
    Caixa(CheckBoxDPI2, d, 1, 0, "CheckBoxDPI2", "DP2", 2);
    Caixa(CheckBoxDPI3, d, 2, 0, "CheckBoxDPI3", "DP3", 3);
    Caixa(CheckBoxDPE1, d, 0, 1, "CheckBoxDPE1", "DP1-", 4);
    Caixa(CheckBoxDPE2, d, 1, 1, "CheckBoxDPE2", "DP2-", 5);
    // The coil numbers do not run on evenly: DP2- is 5 and DP3- is 8. They have to be listed one
    // by one and cannot be computed from row and column.
    Caixa(CheckBoxDPE3, d, 2, 1, "CheckBoxDPE3", "DP3-", 8);
    Caixa(CheckBoxDCE3, d, 5, 1, "CheckBoxDCE3", "DI3-", 20);
    Caixa(CheckBoxDCE2, d, 4, 1, "CheckBoxDCE2", "DI2-", 19);
    Caixa(CheckBoxDCE1, d, 3, 1, "CheckBoxDCE1", "DI1-", 18);
    Caixa(CheckBoxDCI3, d, 5, 0, "CheckBoxDCI3", "DI3", 17);
    Caixa(CheckBoxDCI2, d, 4, 0, "CheckBoxDCI2", "DI2", 16);
    Caixa(CheckBoxDCI1, d, 3, 0, "CheckBoxDCI1", "DI1", 15);
    QGroupBox* m = GroupBoxDemandasMaximas;
    Caixa(CheckBoxMDPI1, m, 0, 0, "CheckBoxMDPI1", "MDP1", 9);
    Caixa(CheckBoxMDPI2, m, 1, 0, "CheckBoxMDPI2", "MDP2", 10);
    Caixa(CheckBoxMDPI3, m, 2, 0, "CheckBoxMDPI3", "MDP3", 11);
    Caixa(CheckBoxMDPE1, m, 0, 1, "CheckBoxMDPE1", "MDP1-", 12);
    Caixa(CheckBoxMDPE2, m, 1, 1, "CheckBoxMDPE2", "MDP2-", 13);
    Caixa(CheckBoxMDPE3, m, 2, 1, "CheckBoxMDPE3", "MDP3-", 14);
    Caixa(CheckBoxMDCE3, m, 5, 1, "CheckBoxMDCE3", "MDI3-", 29);
    Caixa(CheckBoxMDCE2, m, 4, 1, "CheckBoxMDCE2", "MDI2-", 28);
    Caixa(CheckBoxMDCE1, m, 3, 1, "CheckBoxMDCE1", "MDI1-", 27);
    Caixa(CheckBoxMDCI3, m, 5, 0, "CheckBoxMDCI3", "MDI3", 26);
    Caixa(CheckBoxMDCI2, m, 4, 0, "CheckBoxMDCI2", "MDI2", 25);
    Caixa(CheckBoxMDCI1, m, 3, 0, "CheckBoxMDCI1", "MDI1", 24);
    // This grid has three rows of boxes against six in its neighbours. The empty row 6 takes the
    // spare height, so the three rows stay together at the top. The cast relies on NovaGrade
    // having given the group a grid layout.
    static_cast<QGridLayout*>(e->layout())->setRowStretch(6, 1);

    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    botoes->addStretch();
    BitBtnZerar = zerar::NovoBotao(this, botoes, "BitBtnZerar", "");
    BitBtnZerar->setToolTip(QStringLiteral("Envia coil individual de cada grandeza selecionada"));
    BitBtnCancelar = zerar::NovoBotao(this, botoes, "BitBtnCancelar", "");

    // The two buttons that write to the device wait until no request is pending. The select and
    // cancel buttons only touch the window, so they are connected directly.
    zerar::AoClicarQuandoLivre(SpeedButtonTodos, this, [this] { SpeedButtonTodosClick(); });
    connect(SpeedButtonSelecionarTodos, &QToolButton::clicked, this, &TFormZerarDC::SpeedButtonSelecionarTodosClick);
    zerar::AoClicarQuandoLivre(BitBtnZerar, this, [this] { BitBtnZerarClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormZerarDC::BitBtnCancelarClick);
    FormCreate();
}

TFormZerarDC::~TFormZerarDC() = default;

void TFormZerarDC::FormCreate() {
    BitBtnZerar->setText(QStringLiteral("Zerar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

// Linear search by pointer; CheckBoxDPE3, for example, gives 8. No box is registered with coil 0,
// so 0 is free to mean "not found", which is also the result for a null pointer.
int TFormZerarDC::CoilZerarDC(const QCheckBox* caixa) const {
    for (const Item& i : itens_)
        if (i.caixa == caixa)
            return i.coil;
    return 0;
}

void TFormZerarDC::LimparSelecaoDC() {
    for (const Item& i : itens_)
        i.caixa->setChecked(false);
    Tag = 0;
}

// Cancelling and closing both end in hiding the dialog, so clearing here covers them without code
// in each handler.
void TFormZerarDC::hideEvent(QHideEvent* evento) {
    FormClose();
    QDialog::hideEvent(evento);
}

// The ticks last only while the window is open.
void TFormZerarDC::FormClose() { LimparSelecaoDC(); }

// Resets everything with one coil, whatever is ticked; the ticks are neither read nor changed
// here.
void TFormZerarDC::SpeedButtonTodosClick() {
    // Kept as a named local so that its ComandoEmCurso member lives until the handler returns,
    // through the message boxes as well as the write.
    zerar::PermissaoEscrita permissao;
    if (permissao.Negada())
        return;
    if (!zerar::Confirmar(this, kAtencao,
                          QStringLiteral("ATENÇÃO!\n\nSerão zeradas todas as energias, cargas, demandas e os "
                                         "contadores das EDPs.\n\nDeseja continuar?"),
                          plataforma::Icone::Aviso, false))
        return;
    const EscritaConfirmada escrita(this);
    zerar::Ampulheta cursor;
    ConectarAoDispositivoEscolhido();
    const int32_t unidade = UnidadeDoComando();
    // The address test comes first and short-circuits: with an invalid address nothing is written,
    // feito is false and the narrowing to uint8_t is never evaluated.
    const bool feito = EnderecoValido(unidade) && EscreverCoil(static_cast<uint8_t>(unidade), kZerarTudo, 1) == kFeito;
    // Restored before the error box, so that the box is not shown under the hourglass. On success
    // this handler shows no message of its own.
    cursor.Restaurar();
    if (!feito)
        zerar::Mostrar(this, kErro,
                       QStringLiteral("Falha ao zerar energias, cargas, demandas e contadores das entradas digitais."),
                       plataforma::Icone::Erro);
}

// Passes the boxes of itens_ to the shared toggle. From Tag 0 the first click ticks the enabled
// ones and the second clears them.
void TFormZerarDC::SpeedButtonSelecionarTodosClick() {
    std::vector<QCheckBox*> caixas;
    for (const Item& i : itens_)
        caixas.push_back(i.caixa);
    zerar::AlternarTodos(Tag, caixas);
}

void TFormZerarDC::BitBtnZerarClick() {
    zerar::PermissaoEscrita permissao;
    if (permissao.Negada())
        return;
    // The coils are collected before the question is asked, so the writes use this fixed list and
    // no longer look at the boxes. With E1 / Ah1 and DP3- ticked it holds 50, 8.
    std::vector<int> coils;
    for (const Item& i : itens_)
        if (i.caixa->isChecked() && CoilZerarDC(i.caixa) != 0)
            coils.push_back(CoilZerarDC(i.caixa));
    // Nothing ticked is refused as in the other reset windows, before anything is asked.
    if (coils.empty()) {
        zerar::Mostrar(this, kAtencao, QStringLiteral("Nenhuma opção foi escolhida!"), plataforma::Icone::Aviso,
                       false);
        return;
    }
    if (!zerar::Confirmar(this, kAtencao, QStringLiteral("Deseja realmente zerar as medições selecionadas?"),
                          plataforma::Icone::Aviso, false))
        return;
    const EscritaConfirmada escrita(this);
    zerar::Ampulheta cursor;
    // The writes go over the main window's connection, to the device chosen for this window.
    if (!SocketAtivo())
        ConectarDispositivo();
    ConectarAoDispositivoEscolhido();
    const int32_t unidade = UnidadeDoComando();
    // Stops at the first failure, with the earlier coils already written. If 50, 51 and 52 are
    // chosen and 51 fails, 50 has been sent and 52 has not; since the ticks stay, another try
    // starts again at 50.
    for (int coil : coils) {
        // One attempt each; the ticks stay for another try after a failure.
        if (!EnderecoValido(unidade) || ReqEscreverCoil(static_cast<uint8_t>(unidade), coil, 1) < 1) {
            cursor.Restaurar();
            zerar::Mostrar(this, kErro, QStringLiteral("Erro ao enviar coil! "), plataforma::Icone::Erro, false);
            return;
        }
    }
    cursor.Restaurar();
    zerar::Mostrar(this, kAtencao, QStringLiteral("Comando enviado para o dispositivo!"), plataforma::Icone::Informacao,
                   false);
    // Reached only when every coil was written; the failure path returns earlier and keeps the
    // selection.
    LimparSelecaoDC();
}

// Rejecting hides the dialog, and hideEvent then clears the selection.
void TFormZerarDC::BitBtnCancelarClick() { reject(); }

#include "moc_Zerardc.cpp"
