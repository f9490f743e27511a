/*
 * Offers one tick box per resettable quantity and, after a confirmation, writes 1 to the coils of
 * the ticked ones on the current device. Showing the window runs FormShow, which clears earlier
 * ticks and fits the groups to ModeloAtual; CaixasDoTodos and CaixasMostradas pick, by the same
 * model, the boxes the toggle reaches and those that count as a choice. The writes follow a fixed
 * order: energy, the main demands, the shared coil 7, then the rest. The first failure ends them
 * with a message.
 */
#include "devices/Zerar.h"

#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Comandos.h"
#include "devices/ZerarComum.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

plataforma::Instancia<TFormZerarUm> FormZerarUm;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The two layouts of the 242 family.
bool LayoutTavik(int modelo) { return modelo == 242 || modelo == 247; }

} // namespace

TFormZerarUm::TFormZerarUm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarUm"));
    auto* principal = new QVBoxLayout(this);
    auto* grupos = new QHBoxLayout;
    principal->addLayout(grupos);
    GroupBoxEnergia = zerar::NovoGrupo(this, grupos, "GroupBoxEnergia", "");
    GroupBoxDemanda = zerar::NovoGrupo(this, grupos, "GroupBoxDemanda", "");
    GroupBoxDemandaTavik = zerar::NovoGrupo(this, grupos, "GroupBoxDemandaTavik", "");
    GroupBoxMaximos = zerar::NovoGrupo(this, grupos, "GroupBoxMaximos", "");
    const auto Caixa = [](QGroupBox* grupo, const char* nome) {
        return zerar::NovaCaixa(grupo, grupo->layout(), nome, "");
    };
    CheckBoxEAPos = Caixa(GroupBoxEnergia, "CheckBoxEAPos");
    CheckBoxEANeg = Caixa(GroupBoxEnergia, "CheckBoxEANeg");
    CheckBoxERPos = Caixa(GroupBoxEnergia, "CheckBoxERPos");
    CheckBoxERNeg = Caixa(GroupBoxEnergia, "CheckBoxERNeg");
    CheckBoxES = Caixa(GroupBoxEnergia, "CheckBoxES");
    CheckBoxDA = Caixa(GroupBoxDemanda, "CheckBoxDA");
    CheckBoxMDA = Caixa(GroupBoxDemanda, "CheckBoxMDA");
    CheckBoxDS = Caixa(GroupBoxDemanda, "CheckBoxDS");
    CheckBoxMDS = Caixa(GroupBoxDemanda, "CheckBoxMDS");
    CheckBoxDR = Caixa(GroupBoxDemandaTavik, "CheckBoxDR");
    CheckBoxMDR = Caixa(GroupBoxDemandaTavik, "CheckBoxMDR");
    CheckBoxDI = Caixa(GroupBoxDemandaTavik, "CheckBoxDI");
    CheckBoxMDI = Caixa(GroupBoxDemandaTavik, "CheckBoxMDI");
    CheckBoxMax = Caixa(GroupBoxMaximos, "CheckBoxMax");
    // The stretch takes the spare height, so the boxes stay at the top of a group that is shorter
    // than its neighbours. The cast relies on NovoGrupo installing a QVBoxLayout.
    for (QGroupBox* g : {GroupBoxEnergia, GroupBoxDemanda, GroupBoxDemandaTavik, GroupBoxMaximos})
        static_cast<QVBoxLayout*>(g->layout())->addStretch();

    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    BitBtnTodos = zerar::NovoBotao(this, botoes, "BitBtnTodos", "");
    BitBtnZerar = zerar::NovoBotao(this, botoes, "BitBtnZerar", "");
    BitBtnCancelar = zerar::NovoBotao(this, botoes, "BitBtnCancelar", "");
    connect(BitBtnTodos, &QPushButton::clicked, this, &TFormZerarUm::BitBtnTodosClick);
    // Only this button takes the deferred path, since its action talks to the device; the other
    // two act directly in the click.
    zerar::AoClicarQuandoLivre(BitBtnZerar, this, [this] { BitBtnZerarClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormZerarUm::BitBtnCancelarClick);
    // Dereferences the widgets created above, and has to run before sizeHint() is read, because
    // its captions replace the empty ones and affect the size.
    FormCreate();
    // Sized once, with every group shown: the groups a model hides leave the window as it is,
    // so it opens at one size for every device.
    setFixedSize(sizeHint());
}

TFormZerarUm::~TFormZerarUm() = default;

void TFormZerarUm::FormCreate() {
    setWindowTitle(QStringLiteral("Zerar - Selecionar"));
    GroupBoxEnergia->setTitle(QStringLiteral("Energia"));
    GroupBoxDemanda->setTitle(QStringLiteral("Demanda"));
    GroupBoxMaximos->setTitle(QStringLiteral("Máximos"));
    GroupBoxDemandaTavik->setTitle(QStringLiteral("Demanda"));
    const std::pair<QCheckBox*, const char*> legendas[] = {
        {CheckBoxEAPos, "EA+"}, {CheckBoxEANeg, "EA-"}, {CheckBoxERPos, "ER+"}, {CheckBoxERNeg, "ER-"},
        {CheckBoxES, "ES"},     {CheckBoxDA, "DA"},     {CheckBoxMDA, "MDA"},   {CheckBoxDS, "DS"},
        {CheckBoxMDS, "MDS"},   {CheckBoxDR, "DR"},     {CheckBoxMDR, "MDR"},   {CheckBoxDI, "DI"},
        {CheckBoxMDI, "MDI"},   {CheckBoxMax, "U e I"}};
    for (const auto& [caixa, legenda] : legendas)
        caixa->setText(QString::fromUtf8(legenda));
    BitBtnTodos->setText(QStringLiteral("Todos"));
    BitBtnZerar->setText(QStringLiteral("Zerar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

// CheckBoxMax stays in the list even for 242 and 247, where it is hidden: FormShow toggles while
// the box is still enabled, so an old tick is cleared, and afterwards AlternarTodos skips it as
// disabled.
std::vector<QCheckBox*> TFormZerarUm::CaixasDoTodos() const {
    std::vector<QCheckBox*> caixas = {CheckBoxEAPos, CheckBoxEANeg, CheckBoxERPos, CheckBoxERNeg, CheckBoxDA,
                                      CheckBoxMDA,   CheckBoxDS,    CheckBoxMDS,   CheckBoxMax};
    if (ModeloFamilia242(ModeloAtual))
        caixas.insert(caixas.end(), {CheckBoxDR, CheckBoxMDR, CheckBoxDI, CheckBoxMDI, CheckBoxES});
    return caixas;
}

// Keeps leftovers from passing as a choice: a tick on a box the current model hides, such as
// CheckBoxDR ticked earlier for a family device, does not count.
std::vector<QCheckBox*> TFormZerarUm::CaixasMostradas() const {
    std::vector<QCheckBox*> caixas = {CheckBoxEAPos, CheckBoxEANeg, CheckBoxERPos, CheckBoxERNeg,
                                      CheckBoxDA,    CheckBoxMDA,   CheckBoxDS,    CheckBoxMDS};
    if (ModeloFamilia242(ModeloAtual))
        caixas.insert(caixas.end(), {CheckBoxES, CheckBoxDR, CheckBoxMDR, CheckBoxDI, CheckBoxMDI});
    if (!LayoutTavik(ModeloAtual))
        caixas.push_back(CheckBoxMax);
    return caixas;
}

void TFormZerarUm::showEvent(QShowEvent* evento) {
    FormShow();
    QDialog::showEvent(evento);
}

void TFormZerarUm::FormShow() {
    // Back to the plain layout first: the window may be shown again for another model, and the
    // branches below change only what differs from it.
    GroupBoxMaximos->setVisible(true);
    GroupBoxDemandaTavik->setVisible(false);
    CheckBoxES->setVisible(false);
    // These are enabled before the toggle below, as AlternarTodos leaves disabled boxes untouched
    // and would keep their old ticks.
    CheckBoxMax->setEnabled(true);
    CheckBoxDA->setEnabled(true);
    CheckBoxMDA->setEnabled(true);
    Tag = 1;
    BitBtnTodosClick();
    if (LayoutTavik(ModeloAtual)) {
        GroupBoxMaximos->setVisible(false);
        GroupBoxDemandaTavik->setVisible(true);
        CheckBoxES->setVisible(true);
        CheckBoxMax->setEnabled(false);
        if (FirmwareAtual < 15) {
            // Older firmware cannot reset the active demand.
            CheckBoxDA->setChecked(false);
            CheckBoxDA->setEnabled(false);
        }
    } else if (ModeloFamilia242(ModeloAtual)) {
        GroupBoxDemandaTavik->setVisible(true);
        CheckBoxES->setVisible(true);
    }
}

void TFormZerarUm::BitBtnTodosClick() { zerar::AlternarTodos(Tag, CaixasDoTodos()); }

void TFormZerarUm::BitBtnZerarClick() {
    zerar::PermissaoEscrita permissao;
    if (permissao.Negada())
        return;
    if (!zerar::AlgumaMarcada(CaixasMostradas())) {
        zerar::Mostrar(this, kAtencao, QStringLiteral("Nenhuma opção foi escolhida!"), plataforma::Icone::Aviso);
        return;
    }
    if (!zerar::Confirmar(this, kAtencao, QStringLiteral("Deseja zerar contador(es) do dispositivo %1?").arg(IPAtual),
                          plataforma::Icone::Pergunta))
        return;
    const EscritaConfirmada escrita(this);
    zerar::Ampulheta cursor;
    // The current device, the one this window was shown for (a click made for another is
    // dropped before it gets here), at its own unit id: never the row a walk left the
    // register's cursor on.
    const int32_t unidade = UnidadeDoComando();
    const bool familia = ModeloFamilia242(ModeloAtual);
    ConectarAoDispositivoEscolhido();
    // Writes the coils of the ticked boxes while they succeed.
    const auto Escrever = [&](std::initializer_list<std::pair<QCheckBox*, int>> caixas) {
        // Goes in list order and stops at the first failure; coils written before it are not
        // undone. An unticked box is skipped and counts as success, so with only CheckBoxEANeg
        // ticked the first list writes coil 51 alone. The id is checked before the narrowing cast,
        // so an invalid one fails without a write.
        for (const auto& [caixa, coil] : caixas)
            if (caixa->isChecked() &&
                (!EnderecoValido(unidade) || EscreverCoil(static_cast<uint8_t>(unidade), coil, 1) != kFeito))
                return false;
        return true;
    };
    const auto Falha = [&](const QString& titulo, const QString& texto) {
        cursor.Restaurar();
        zerar::Mostrar(this, titulo, texto, plataforma::Icone::Erro);
    };
    const QString falhaContador = QStringLiteral("Falha na comunicação!\n\nContador não foi zerado.");

    // The || chain short-circuits, so a failed group keeps the later ones from being sent. The
    // familia test keeps a leftover tick on CheckBoxES from reaching a model outside the family.
    if (!Escrever({{CheckBoxEAPos, 5}, {CheckBoxEANeg, 51}, {CheckBoxERPos, 50}, {CheckBoxERNeg, 52}}) ||
        (familia && !Escrever({{CheckBoxES, 54}})) ||
        !Escrever({{CheckBoxDA, 1}, {CheckBoxMDA, 3}, {CheckBoxDS, 2}, {CheckBoxMDS, 4}}))
        return Falha(kAtencao, falhaContador);
    // Any ticked demand, including the four extra ones of the family, calls for a single write of
    // coil 7. With only CheckBoxDR ticked, the lists above send nothing, coil 7 goes out here and
    // coil 8 follows below.
    std::vector<QCheckBox*> demandas = {CheckBoxDA, CheckBoxMDA, CheckBoxDS, CheckBoxMDS};
    if (familia)
        demandas.insert(demandas.end(), {CheckBoxDR, CheckBoxMDR, CheckBoxDI, CheckBoxMDI});
    if (zerar::AlgumaMarcada(demandas) &&
        (!EnderecoValido(unidade) || EscreverCoil(static_cast<uint8_t>(unidade), 7, 1) != kFeito))
        return Falha(QStringLiteral("Erro"), QStringLiteral("Demandas não foram sicronizadas!"));
    if (!Escrever({{CheckBoxMax, 53}}) ||
        (familia && !Escrever({{CheckBoxDR, 8}, {CheckBoxMDR, 10}, {CheckBoxDI, 9}, {CheckBoxMDI, 11}})))
        return Falha(kAtencao, falhaContador);
    cursor.Restaurar();
    zerar::Mostrar(this, QStringLiteral("Aviso"), QStringLiteral("Comando enviado para o dispositivo!"),
                   plataforma::Icone::Aviso);
}

void TFormZerarUm::BitBtnCancelarClick() {
    // Set before reject() closes the window, so code that resumes after it finds the state already
    // changed.
    EstadoLeitura = kLeituraSemComunicacao;
    reject();
}

#include "moc_Zerar.cpp"
