/*
 * Provides the shared window of two-period reset boxes and the dialog that applies it to one
 * chosen device. The base class lays out the boxes, toggles them and turns the ticks into an
 * ordered coil list, replacing some full selections by combined coils. The derived dialog adds the
 * buttons, confirms with the device's number and writes the coils one by one, stopping at the
 * first failure. Closing the period is a separate command that ignores the boxes.
 */
#include "devices/Zerarump1p2.h"

#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Comandos.h"
#include "devices/ZerarComum.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

plataforma::Instancia<TFormZerarumP1P2> FormZerarumP1P2;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kFalhaContador = QStringLiteral("Falha na comunicação!\n\nContador não foi zerado.");

// Follows the demand resets in the coil list. The single-device handler also compares against it
// to choose the failure message.
constexpr int kSincronizar = 7;
constexpr int kFechamento = 75;

} // namespace

// ---- The boxes ------------------------------------------------------------------------------

TJanelaZerarPeriodos::TJanelaZerarPeriodos(QWidget* parent, const char* nome, const QString& titulo)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titulo);
    auto* principal = new QVBoxLayout(this);
    auto* totais = new QHBoxLayout;
    principal->addLayout(totais);
    GroupBoxTotalEnergias = zerar::NovoGrupo(this, totais, "GroupBoxTotalEnergias", "Totalizador Energias");
    GroupBoxTotalDemandas = zerar::NovoGrupo(this, totais, "GroupBoxTotalDemandas", "Totalizador Demandas");
    GroupBoxMaximos = zerar::NovoGrupo(this, totais, "GroupBoxMaximos", "Máximos");
    // Takes the layout from the group itself, so a box cannot end up with one group as parent and
    // another group's layout.
    const auto Caixa = [](QGroupBox* grupo, const char* nome, const char* legenda) {
        return zerar::NovaCaixa(grupo, grupo->layout(), nome, legenda);
    };
    CheckBoxEAPosTotal = Caixa(GroupBoxTotalEnergias, "CheckBoxEAPosTotal", "EA+");
    CheckBoxEANegTotal = Caixa(GroupBoxTotalEnergias, "CheckBoxEANegTotal", "EA-");
    CheckBoxERPosTotal = Caixa(GroupBoxTotalEnergias, "CheckBoxERPosTotal", "ER+");
    CheckBoxERNegTotal = Caixa(GroupBoxTotalEnergias, "CheckBoxERNegTotal", "ER-");
    CheckBoxDATotal = Caixa(GroupBoxTotalDemandas, "CheckBoxDATotal", "DA");
    CheckBoxMDATotal = Caixa(GroupBoxTotalDemandas, "CheckBoxMDATotal", "DAM");
    CheckBoxDSTotal = Caixa(GroupBoxTotalDemandas, "CheckBoxDSTotal", "DS");
    CheckBoxMDSTotal = Caixa(GroupBoxTotalDemandas, "CheckBoxMDSTotal", "DSM");
    CheckBoxMaxTotal = Caixa(GroupBoxMaximos, "CheckBoxMaxTotal", "U e I Máximos");
    static_cast<QVBoxLayout*>(GroupBoxMaximos->layout())->addStretch();

    // Period 2: one column per post.
    auto* periodo2 = new QHBoxLayout;
    principal->addLayout(periodo2);
    GroupBoxEnergiasP2 = zerar::NovaGrade(this, periodo2, "GroupBoxEnergiasP2", "Energias P2");
    GroupBoxDemandasP2 = zerar::NovaGrade(this, periodo2, "GroupBoxDemandasP2", "Demandas P2");
    using zerar::NaGrade;
    // Columns are PTP, FPITP and FPCTP; rows are EA+, EA-, ER+ and ER-. The box for ER+ in FPITP
    // is therefore at row 2, column 1.
    QGroupBox* e = GroupBoxEnergiasP2;
    CheckBoxEAPosPTP = NaGrade(e, 0, 0, "CheckBoxEAPosPTP", "EA+PTP");
    CheckBoxEANegPTP = NaGrade(e, 1, 0, "CheckBoxEANegPTP", "EA-PTP");
    CheckBoxERPosPTP = NaGrade(e, 2, 0, "CheckBoxERPosPTP", "ER+PTP");
    CheckBoxERNegPTP = NaGrade(e, 3, 0, "CheckBoxERNegPTP", "ER-PTP");
    CheckBoxEAPosFPITP = NaGrade(e, 0, 1, "CheckBoxEAPosFPITP", "EA+FPITP");
    CheckBoxEANegFPITP = NaGrade(e, 1, 1, "CheckBoxEANegFPITP", "EA-FPITP");
    CheckBoxERPosFPITP = NaGrade(e, 2, 1, "CheckBoxERPosFPITP", "ER+FPITP");
    CheckBoxERNegFPITP = NaGrade(e, 3, 1, "CheckBoxERNegFPITP", "ER-FPITP");
    CheckBoxEAPosFPCTP = NaGrade(e, 0, 2, "CheckBoxEAPosFPCTP", "EA+FPCTP");
    CheckBoxEANegFPCTP = NaGrade(e, 1, 2, "CheckBoxEANegFPCTP", "EA-FPCTP");
    CheckBoxERPosFPCTP = NaGrade(e, 2, 2, "CheckBoxERPosFPCTP", "ER+FPCTP");
    CheckBoxERNegFPCTP = NaGrade(e, 3, 2, "CheckBoxERNegFPCTP", "ER-FPCTP");
    // Same three columns as the energies, with DA in row 0 and MDA in row 1.
    QGroupBox* d = GroupBoxDemandasP2;
    CheckBoxDAPTP = NaGrade(d, 0, 0, "CheckBoxDAPTP", "DAPTP");
    CheckBoxMDAPTP = NaGrade(d, 1, 0, "CheckBoxMDAPTP", "MDAPTP");
    CheckBoxDAFPITP = NaGrade(d, 0, 1, "CheckBoxDAFPITP", "DAFPITP");
    CheckBoxMDAFPITP = NaGrade(d, 1, 1, "CheckBoxMDAFPITP", "MDAFPITP");
    CheckBoxDAFPCTP = NaGrade(d, 0, 2, "CheckBoxDAFPCTP", "DAFPCTP");
    CheckBoxMDAFPCTP = NaGrade(d, 1, 2, "CheckBoxMDAFPCTP", "MDAFPCTP");

    auto* periodo1 = new QHBoxLayout;
    principal->addLayout(periodo1);
    GroupBoxP1 = zerar::NovoGrupo(this, periodo1, "GroupBoxP1", "Energias e Demandas P1");
    CheckBoxEnDmP1 = Caixa(GroupBoxP1, "CheckBoxEnDmP1", "Energias e Demandas");
    periodo1->addStretch();

    // Left empty for the derived classes. The base constructor runs before theirs, so the row
    // already exists when they call NovoBotao.
    botoes_ = new QHBoxLayout;
    principal->addLayout(botoes_);
}

TJanelaZerarPeriodos::~TJanelaZerarPeriodos() = default;

QPushButton* TJanelaZerarPeriodos::NovoBotao(const char* nome, const char* legenda) {
    return zerar::NovoBotao(this, botoes_, nome, legenda);
}

// Works out the coils from the current ticks on each call, testing the largest combination first.
// The result is empty when nothing is ticked, and where the synchronisation coil is present it is
// last; callers rely on both.
std::vector<int> TJanelaZerarPeriodos::CoilsEscolhidos() const {
    // Every box with its coil, in the order the coils go one by one.
    const std::pair<QCheckBox*, int> caixas[] = {
        {CheckBoxEAPosTotal, 5},  {CheckBoxEANegTotal, 51}, {CheckBoxERPosTotal, 50}, {CheckBoxERNegTotal, 52},
        {CheckBoxDATotal, 1},     {CheckBoxMDATotal, 3},    {CheckBoxDSTotal, 2},     {CheckBoxMDSTotal, 4},
        {CheckBoxMaxTotal, 53},   {CheckBoxEAPosPTP, 57},   {CheckBoxEANegPTP, 59},   {CheckBoxERPosPTP, 58},
        {CheckBoxERNegPTP, 60},   {CheckBoxDAPTP, 62},      {CheckBoxMDAPTP, 61},     {CheckBoxEAPosFPITP, 69},
        {CheckBoxEANegFPITP, 71}, {CheckBoxERPosFPITP, 70}, {CheckBoxERNegFPITP, 72}, {CheckBoxDAFPITP, 74},
        {CheckBoxMDAFPITP, 73},   {CheckBoxEAPosFPCTP, 63}, {CheckBoxEANegFPCTP, 65}, {CheckBoxERPosFPCTP, 64},
        {CheckBoxERNegFPCTP, 66}, {CheckBoxDAFPCTP, 68},    {CheckBoxMDAFPCTP, 67},   {CheckBoxEnDmP1, 55}};
    // The 18 boxes of period 2, energies and demands. CheckBoxEnDmP1 is left out because it only
    // decides between the two combined coils below. A new period 2 box must be added here as well
    // as to the table above.
    const std::vector<QCheckBox*> periodo2 = {
        CheckBoxEAPosPTP,   CheckBoxEANegPTP,   CheckBoxERPosPTP,   CheckBoxERNegPTP, CheckBoxEAPosFPITP,
        CheckBoxEANegFPITP, CheckBoxERPosFPITP, CheckBoxERNegFPITP, CheckBoxEAPosFPCTP, CheckBoxEANegFPCTP,
        CheckBoxERPosFPCTP, CheckBoxERNegFPCTP, CheckBoxDAPTP,      CheckBoxMDAPTP,   CheckBoxDAFPITP,
        CheckBoxMDAFPITP,   CheckBoxDAFPCTP,    CheckBoxMDAFPCTP};
    // One test for both lists: the second argument extracts the box from an element, DoPar from a
    // pair and Propria from a plain pointer.
    const auto Todas = [](const auto& lista, auto caixa) {
        return std::all_of(std::begin(lista), std::end(lista), [&](const auto& c) { return caixa(c)->isChecked(); });
    };
    const auto DoPar = [](const std::pair<QCheckBox*, int>& p) { return p.first; };
    const auto Propria = [](QCheckBox* c) { return c; };
    // Whole groups have combined coils: everything (40), period 2 (56), periods 1 and 2 (54).
    if (Todas(caixas, DoPar))
        return {40, 53, kSincronizar};
    // Must come after the test for all boxes, because a full selection also satisfies this one.
    // With just the 18 boxes of period 2 ticked the result is 56, 7; with CheckBoxEnDmP1 added it
    // is 54, 7.
    if (Todas(periodo2, Propria))
        return {CheckBoxEnDmP1->isChecked() ? 54 : 56, kSincronizar};
    // No combined coil applies, so each ticked box contributes its own. EA+ of the totals together
    // with DAPTP gives 5, 62 and then 7 from the step below.
    std::vector<int> coils;
    for (const auto& [caixa, coil] : caixas)
        if (caixa->isChecked())
            coils.push_back(coil);
    // One synchronisation is appended after all the resets, however many of these demand boxes are
    // ticked.
    if (zerar::AlgumaMarcada({CheckBoxDATotal, CheckBoxMDATotal, CheckBoxDSTotal, CheckBoxMDSTotal, CheckBoxDAPTP,
                              CheckBoxMDAPTP, CheckBoxDAFPITP, CheckBoxMDAFPITP, CheckBoxDAFPCTP, CheckBoxMDAFPCTP}))
        coils.push_back(kSincronizar);
    return coils;
}

// Finds the boxes by searching the window's children recursively, including those inside the
// groups. A new box joins the toggle without further code, but it still needs a coil in
// CoilsEscolhidos.
void TJanelaZerarPeriodos::AlternarTodos() {
    const QList<QCheckBox*> caixas = findChildren<QCheckBox*>();
    zerar::AlternarTodos(Tag, std::vector<QCheckBox*>(caixas.begin(), caixas.end()));
}

// Goes by the coil list and not by the boxes, so true means that there is something to send. It
// shows the message itself; callers just return on false.
bool TJanelaZerarPeriodos::VerificarEscolha() {
    if (!CoilsEscolhidos().empty())
        return true;
    zerar::Mostrar(this, kAtencao, QStringLiteral("Nenhuma opção foi escolhida!"), plataforma::Icone::Aviso);
    return false;
}

// ---- The selected device --------------------------------------------------------------------

TFormZerarumP1P2::TFormZerarumP1P2(QWidget* parent)
    : TJanelaZerarPeriodos(parent, "FormZerarumP1P2", QStringLiteral("Zerar Selecionado do Período 1 e Período 2")) {
    BitBtnTodosP1P2 = NovoBotao("BitBtnTodosP1P2", "Todos");
    BitBtnZerarumP1P2 = NovoBotao("BitBtnZerarumP1P2", "Zerar");
    BitBtnCancelarP1P2 = NovoBotao("BitBtnCancelarP1P2", "Cancelar");
    BitBtnFecharPeriodo = NovoBotao("BitBtnFecharPeriodo", "Fechar Periodo");
    connect(BitBtnTodosP1P2, &QPushButton::clicked, this, &TFormZerarumP1P2::BitBtnTodosP1P2Click);
    zerar::AoClicarQuandoLivre(BitBtnZerarumP1P2, this, [this] { BitBtnZerarumP1P2Click(); });
    connect(BitBtnCancelarP1P2, &QPushButton::clicked, this, &TFormZerarumP1P2::BitBtnCancelarP1P2Click);
    zerar::AoClicarQuandoLivre(BitBtnFecharPeriodo, this, [this] { BitBtnFecharPeriodoClick(); });
}

TFormZerarumP1P2::~TFormZerarumP1P2() = default;

void TFormZerarumP1P2::BitBtnTodosP1P2Click() { AlternarTodos(); }

void TFormZerarumP1P2::BitBtnZerarumP1P2Click() {
    zerar::PermissaoEscrita permissao;
    if (permissao.Negada() || !VerificarEscolha())
        return;
    // Read before the question, so the number the user agrees to is the same one that the writes
    // use.
    const int32_t unidade = UnidadeDoComando();
    if (!zerar::Confirmar(this, kAtencao, QStringLiteral("Deseja zerar contador(es) do dispositivo %1?").arg(unidade),
                          plataforma::Icone::Pergunta))
        return;
    const EscritaConfirmada escrita(this);
    zerar::Ampulheta cursor;
    ConectarAoDispositivoEscolhido();
    // The list is computed once, before the first write, and the loop runs over that copy even if
    // a tick changes meanwhile.
    for (int coil : CoilsEscolhidos()) {
        // An invalid address short-circuits to the failure branch without writing anything. Any
        // result other than kFeito also ends the loop, with the coils before it already written.
        if (EnderecoValido(unidade) && EscreverCoil(static_cast<uint8_t>(unidade), coil, 1) == kFeito)
            continue;
        cursor.Restaurar();
        // The synchronisation coil is last in every list, so when it fails the resets before it
        // have succeeded. The message therefore speaks of the demands only, not of a counter left
        // untouched.
        if (coil == kSincronizar)
            zerar::Mostrar(this, QStringLiteral("Erro"), QStringLiteral("Demandas não foram sicronizadas!"),
                           plataforma::Icone::Erro);
        else
            zerar::Mostrar(this, kAtencao, kFalhaContador, plataforma::Icone::Erro);
        return;
    }
    // The hourglass goes before the closing message, as on the failure path. The window stays open
    // with its ticks.
    cursor.Restaurar();
    zerar::Mostrar(this, QStringLiteral("Aviso"), QStringLiteral("Comando enviado para o dispositivo!"),
                   plataforma::Icone::Aviso);
}

void TFormZerarumP1P2::BitBtnCancelarP1P2Click() {
    // Set only by this button; the Cancel of the window for all devices just rejects.
    EstadoLeitura = kLeituraIniciando;
    reject();
}

// Sends the single coil kFechamento to the chosen device, whatever is ticked, so no selection is
// required.
void TFormZerarumP1P2::BitBtnFecharPeriodoClick() {
    zerar::PermissaoEscrita permissao;
    if (permissao.Negada())
        return;
    const int32_t unidade = UnidadeDoComando();
    if (!zerar::Confirmar(this, kAtencao, QStringLiteral("Executar o Fechamento do dispositivo %1?").arg(unidade),
                          plataforma::Icone::Pergunta))
        return;
    const EscritaConfirmada escrita(this);
    zerar::Ampulheta cursor;
    ConectarAoDispositivoEscolhido();
    // The range check precedes the cast to uint8_t, so an address outside the valid range is
    // reported as a failure and never cut down to another device's number.
    const bool feito = EnderecoValido(unidade) && EscreverCoil(static_cast<uint8_t>(unidade), kFechamento, 1) == kFeito;
    cursor.Restaurar();
    if (feito)
        zerar::Mostrar(this, kAtencao, QStringLiteral("Fechamento executado!"), plataforma::Icone::Aviso);
    else
        zerar::Mostrar(this, kAtencao, kFalhaContador, plataforma::Icone::Erro);
}

#include "moc_Zerarump1p2.cpp"
