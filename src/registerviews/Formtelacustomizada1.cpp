/*
 * Lets the user fill one of three custom screens with quantities and writes the result to the
 * current device. A kind of screen is chosen first, and it fixes how many quantities fit and which
 * entries the available list offers; entries then move between the available and selected lists.
 * The "Alterar" button follows the kind, the selected count and the device model, and each handler
 * that changes one of these updates it. Pressing it turns the kind and the ordered selection into
 * an 8-byte image that goes out in one register write. Both ways out of the window set
 * EstadoLeitura to kLeituraSair.
 */
#include "registerviews/Formtelacustomizada1.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "massmemory/EdicaoListas.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tempo.h"
#include "registerviews/TelaCustom.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>

plataforma::Instancia<TFormTelaCustom> FormTelaCustom;
// Most quantities the chosen kind holds: 3, 1 or 6. The disabled kind does not set it, so it keeps
// the value of the kind chosen before, or 0 if there was none.
int32_t MaxGrandezasTela = 0;

namespace {

// The limit is a global and outlives the window, so it is registered here to be put back to 0.
plataforma::RegistroReset reset([] { MaxGrandezasTela = 0; });

using plataforma::Controle;

// Radio buttons with the same parent exclude one another, so `pai` decides the group: the choice
// of screen and the choice of kind stay independent because each has its own group box.
QRadioButton* Opcao(QWidget* pai, const char* nome, int y, int largura) {
    auto* r = Controle<QRadioButton>(pai, nome);
    r->setGeometry(12, y, largura, 22);
    return r;
}

// Auto-default is turned off because a push button in a QDialog has it on, and Enter pressed in a
// list would then click one of them.
QPushButton* Figura(QWidget* pai, const char* nome, QStyle::StandardPixmap figura, QRect geometria) {
    auto* b = Controle<QPushButton>(pai, nome);
    b->setIcon(pai->style()->standardIcon(figura));
    b->setGeometry(geometria);
    b->setAutoDefault(false);
    return b;
}

QStringList Textos(const QListWidget* lista) {
    QStringList t;
    for (int i = 0; i < lista->count(); ++i)
        t << lista->item(i)->text();
    return t;
}

// An empty list is left alone, with no current row.
void EscolherPrimeira(QListWidget* lista) {
    if (lista->count() > 0)
        lista->setCurrentRow(0);
}

} // namespace

// The controls must exist before FormCreate, which writes their texts through the member pointers.
// The lists stay empty until the window is shown.
TFormTelaCustom::TFormTelaCustom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTelaCustom"));
    // No system menu: the window closes through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CriarControles();
    FormCreate();
}

TFormTelaCustom::~TFormTelaCustom() = default;

void TFormTelaCustom::CriarControles() {
    setFixedSize(640, 440);

    GroupBoxEscolhaTelaCustom = Controle<QGroupBox>(this, "GroupBoxEscolhaTelaCustom");
    GroupBoxEscolhaTelaCustom->setTitle(QStringLiteral("Programação da Tela Customizada"));
    GroupBoxEscolhaTelaCustom->setGeometry(8, 8, 260, 120);
    RadioButtonPrimeiraTela = Opcao(GroupBoxEscolhaTelaCustom, "RadioButtonPrimeiraTela", 24, 236);
    RadioButtonSegundaTela = Opcao(GroupBoxEscolhaTelaCustom, "RadioButtonSegundaTela", 54, 236);
    RadioButtonTerceiraTela = Opcao(GroupBoxEscolhaTelaCustom, "RadioButtonTerceiraTela", 84, 236);
    RadioButtonPrimeiraTela->setText(QStringLiteral("Primeira Tela Customizada"));
    RadioButtonSegundaTela->setText(QStringLiteral("Segunda Tela Customizada"));
    RadioButtonTerceiraTela->setText(QStringLiteral("Terceira Tela Customizada"));
    RadioButtonPrimeiraTela->setChecked(true);

    GroupBoxSelTelaCustom = Controle<QGroupBox>(this, "GroupBoxSelTelaCustom");
    GroupBoxSelTelaCustom->setGeometry(276, 8, 356, 120);
    RadioButtonTelaCustom3 = Opcao(GroupBoxSelTelaCustom, "RadioButtonTelaCustom3", 20, 332);
    RadioButtonTelaCustom2 = Opcao(GroupBoxSelTelaCustom, "RadioButtonTelaCustom2", 44, 332);
    RadioButtonTelaCustom1 = Opcao(GroupBoxSelTelaCustom, "RadioButtonTelaCustom1", 68, 332);
    RadioButtonTelaCustom4 = Opcao(GroupBoxSelTelaCustom, "RadioButtonTelaCustom4", 92, 332);
    RadioButtonTelaCustom3->setChecked(true);

    LabelDisponiveis = Controle<QLabel>(this, "LabelDisponiveis");
    LabelDisponiveis->setGeometry(8, 136, 260, 18);
    ListBoxDisponiveis = Controle<QListWidget>(this, "ListBoxDisponiveis");
    ListBoxDisponiveis->setGeometry(8, 156, 260, 230);
    // Sorted, so an entry that comes back falls into its alphabetical place and row 0 is the first
    // by name. The selected list is left unsorted, since its order is the user's and goes into the
    // image.
    ListBoxDisponiveis->setSortingEnabled(true);

    BitBtnAdiciona = Figura(this, "BitBtnAdiciona", QStyle::SP_ArrowRight, {278, 190, 40, 30});
    BitBtnRemove = Figura(this, "BitBtnRemove", QStyle::SP_ArrowLeft, {278, 228, 40, 30});
    BitBtnRemoveTodos = Figura(this, "BitBtnRemoveTodos", QStyle::SP_MediaSkipBackward, {278, 266, 40, 30});

    LabelSelecionadas = Controle<QLabel>(this, "LabelSelecionadas");
    LabelSelecionadas->setGeometry(328, 136, 260, 18);
    ListBoxSelecionados = Controle<QListWidget>(this, "ListBoxSelecionados");
    ListBoxSelecionados->setGeometry(328, 156, 260, 230);

    BitBtnUp = Figura(this, "BitBtnUp", QStyle::SP_ArrowUp, {596, 210, 36, 30});
    BitBtnDown = Figura(this, "BitBtnDown", QStyle::SP_ArrowDown, {596, 248, 36, 30});

    BitBtnAlterar = Controle<QPushButton>(this, "BitBtnAlterar");
    BitBtnAlterar->setGeometry(440, 398, 90, 30);
    BitBtnAlterar->setAutoDefault(false);
    BitBtnCancelar = Controle<QPushButton>(this, "BitBtnCancelar");
    BitBtnCancelar->setGeometry(540, 398, 90, 30);
    BitBtnCancelar->setAutoDefault(false);

    // Uses clicked, which setChecked does not emit, so the initial checks made above run no
    // handler. A click on a kind already checked does emit it and starts the selection over. The
    // three screen buttons need no handler: TelaEscolhida reads them at the time of writing.
    const auto ligar = [this](QAbstractButton* b, void (TFormTelaCustom::*acao)()) {
        connect(b, &QAbstractButton::clicked, this, [this, acao] { (this->*acao)(); });
    };
    ligar(RadioButtonTelaCustom1, &TFormTelaCustom::RadioButtonTelaCustom1Click);
    ligar(RadioButtonTelaCustom2, &TFormTelaCustom::RadioButtonTelaCustom2Click);
    ligar(RadioButtonTelaCustom3, &TFormTelaCustom::RadioButtonTelaCustom3Click);
    ligar(RadioButtonTelaCustom4, &TFormTelaCustom::RadioButtonTelaCustom4Click);
    ligar(BitBtnAdiciona, &TFormTelaCustom::BitBtnAdicionaClick);
    ligar(BitBtnRemove, &TFormTelaCustom::BitBtnRemoveClick);
    ligar(BitBtnRemoveTodos, &TFormTelaCustom::BitBtnRemoveTodosClick);
    ligar(BitBtnUp, &TFormTelaCustom::BitBtnUpClick);
    ligar(BitBtnDown, &TFormTelaCustom::BitBtnDownClick);
    ligar(BitBtnAlterar, &TFormTelaCustom::BitBtnAlterarClick);
    ligar(BitBtnCancelar, &TFormTelaCustom::BitBtnCancelarClick);
}

void TFormTelaCustom::FormCreate() {
    setWindowTitle(QStringLiteral("Configuração da Tela Customizada"));
    GroupBoxSelTelaCustom->setTitle(QStringLiteral("Seleção do Tipo de Tela"));
    RadioButtonTelaCustom3->setText(QStringLiteral("Desabilita Tela Customizada"));
    RadioButtonTelaCustom2->setText(QStringLiteral("Tela Customizada com uma grandeza + bargraph"));
    RadioButtonTelaCustom1->setText(QStringLiteral("Tela Customizada com até três grandezas"));
    RadioButtonTelaCustom4->setText(QStringLiteral("Tela Customizada com seis grandezas"));
    LabelDisponiveis->setText(QStringLiteral("Disponíveis"));
    LabelSelecionadas->setText(QStringLiteral("Grandezas da Tela Custom"));
    BitBtnAlterar->setText(QStringLiteral("Alterar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

// Spontaneous show events come from the window system, as when a minimised window is restored.
// Running FormShow on those would throw away the selection in progress.
void TFormTelaCustom::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// The list offered depends only on whether the up-to-three kind is checked, so the radio button
// must already have its new state. In the click handlers it has, because clicked comes after the
// change.
void TFormTelaCustom::MontarDisponiveis() {
    ListBoxDisponiveis->clear();
    ListBoxDisponiveis->addItems(EntradasTelaCustom(RadioButtonTelaCustom1->isChecked()));
}

// Moves up to MaxGrandezasTela entries, stopping early if the available list runs out. Row 0 is
// taken each time because the rest move up: with a limit of 3 and A, B, C, D available, A, B and C
// move and D remains.
void TFormTelaCustom::SelecionarPrimeiras() {
    for (int i = 0; i < MaxGrandezasTela && ListBoxDisponiveis->count() > 0; ++i) {
        QListWidgetItem* item = ListBoxDisponiveis->takeItem(0);
        ListBoxSelecionados->addItem(item->text());
        // takeItem hands ownership to the caller, and the other list made its own item from the
        // text.
        delete item;
    }
}

// Starts each showing from fresh lists but keeps the radio buttons as they were, so a window shown
// again opens on the last kind and screen chosen.
void TFormTelaCustom::FormShow() {
    MontarDisponiveis();
    ListBoxSelecionados->clear();
    // Only the models whose screen image is known can be written.
    const bool gravavel = ModeloGravaTelaCustom(ModeloAtual);
    if (RadioButtonTelaCustom3->isChecked()) {
        // The disabled kind opens with nothing selected, so kind 0 never goes out with codes.
        BitBtnAlterar->setEnabled(gravavel);
    } else {
        if (RadioButtonTelaCustom1->isChecked())
            MaxGrandezasTela = 3;
        else if (RadioButtonTelaCustom2->isChecked())
            MaxGrandezasTela = 1;
        else
            MaxGrandezasTela = 6;
        // Off even though the lists are filled next; HabilitarAposAdicionar is what turns it on
        // for these kinds.
        BitBtnAlterar->setEnabled(false);
        SelecionarPrimeiras();
    }
    EscolherPrimeira(ListBoxDisponiveis);
    EscolherPrimeira(ListBoxSelecionados);
}

// Common to the three kinds that show quantities. The available list is rebuilt after the
// selection is returned to it, because the entries offered can differ between kinds. "Alterar"
// goes off until quantities are added again.
void TFormTelaCustom::EscolherTipo(int maximo) {
    MaxGrandezasTela = maximo;
    RemoverTodosMM(ListBoxSelecionados, ListBoxDisponiveis);
    MontarDisponiveis();
    EscolherPrimeira(ListBoxDisponiveis);
    EscolherPrimeira(ListBoxSelecionados);
    BitBtnAlterar->setEnabled(false);
}

void TFormTelaCustom::RadioButtonTelaCustom1Click() { EscolherTipo(3); }
void TFormTelaCustom::RadioButtonTelaCustom2Click() { EscolherTipo(1); }
void TFormTelaCustom::RadioButtonTelaCustom4Click() { EscolherTipo(6); }

// With no quantities to choose, this kind can be written at once if the model allows it. The
// available list is not rebuilt; choosing another kind does that.
void TFormTelaCustom::RadioButtonTelaCustom3Click() {
    RemoverTodosMM(ListBoxSelecionados, ListBoxDisponiveis);
    BitBtnAlterar->setEnabled(ModeloGravaTelaCustom(ModeloAtual));
}

// The disabled kind takes no quantities. The button is updated even when nothing was moved, for
// instance with the selection already full.
void TFormTelaCustom::BitBtnAdicionaClick() {
    if (!RadioButtonTelaCustom3->isChecked())
        AdicionarItemMM(ListBoxDisponiveis, ListBoxSelecionados, MaxGrandezasTela);
    HabilitarAposAdicionar();
}

void TFormTelaCustom::BitBtnRemoveClick() {
    RemoverItemMM(ListBoxSelecionados, ListBoxDisponiveis);
    HabilitarAposRemover();
}

void TFormTelaCustom::BitBtnRemoveTodosClick() {
    RemoverTodosMM(ListBoxSelecionados, ListBoxDisponiveis);
    EscolherPrimeira(ListBoxDisponiveis);
    EscolherPrimeira(ListBoxSelecionados);
    HabilitarAposRemover();
}

void TFormTelaCustom::BitBtnUpClick() { SubirItemMM(ListBoxSelecionados); }
void TFormTelaCustom::BitBtnDownClick() { DescerItemMM(ListBoxSelecionados); }

// Only ever enables. The six-quantity kind needs its full count, so 5 selected leaves the button
// as it was and 6 turns it on; for the others one is enough.
void TFormTelaCustom::HabilitarAposAdicionar() {
    if (!ModeloGravaTelaCustom(ModeloAtual))
        return;
    const int n = ListBoxSelecionados->count();
    if (RadioButtonTelaCustom4->isChecked() ? n >= MaxGrandezasTela : n > 0)
        BitBtnAlterar->setEnabled(true);
}

// Only ever disables. In the six-quantity kind going from 6 to 5 is enough, while the up-to-three
// kind may go from 3 to 1 and stay writable. The disabled kind returns first, since its empty
// selection is valid and would otherwise turn the button off.
void TFormTelaCustom::HabilitarAposRemover() {
    if (RadioButtonTelaCustom3->isChecked() || !ModeloGravaTelaCustom(ModeloAtual))
        return;
    const int n = ListBoxSelecionados->count();
    if (n == 0 || (RadioButtonTelaCustom4->isChecked() && n < MaxGrandezasTela))
        BitBtnAlterar->setEnabled(false);
}

uint8_t TFormTelaCustom::TipoEscolhido() const {
    if (RadioButtonTelaCustom1->isChecked())
        return kTelaAteTresGrandezas;
    if (RadioButtonTelaCustom2->isChecked())
        return kTelaGrandezaBargraph;
    if (RadioButtonTelaCustom4->isChecked())
        return kTelaSeisGrandezas;
    return kTelaDesabilitada;
}

int TFormTelaCustom::TelaEscolhida() const {
    if (RadioButtonSegundaTela->isChecked())
        return 2;
    if (RadioButtonTerceiraTela->isChecked())
        return 3;
    return 1;
}

void TFormTelaCustom::BitBtnAlterarClick() {
    // The read-only level programs nothing; the screen image is known for two models only.
    if (AcessoRestrito || !ModeloGravaTelaCustom(ModeloAtual) || !EnderecoValido(EnderecoAtual))
        return;
    // The texts go in list order, so the Up and Down buttons change what is written.
    const std::array<uint8_t, 8> imagem = ImagemTelaCustom(TipoEscolhido(), Textos(ListBoxSelecionados));
    // Four 16-bit registers hold the 8 bytes of the image; the chosen screen, 1 to 3, selects the
    // first register.
    const int32_t r = EscreverRegisters(static_cast<uint8_t>(EnderecoAtual), RegistroTelaCustom(TelaEscolhida()), 4,
                                        imagem.data());
    // On failure the window stays open with the selection intact, so the user can try again.
    if (r != kFeito) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return;
    }
    plataforma::Esperar(5);
    plataforma::CursorEspera(false);
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"),
                         plataforma::Icone::Informacao);
    // accept does not pass through reject, so the state is set here as well; the grid's row and
    // focus are left alone on this path.
    EstadoLeitura = kLeituraSair;
    accept();
}

void TFormTelaCustom::BitBtnCancelarClick() { reject(); }

// QDialog also calls this for Escape, so that key leaves the same state behind as the Cancel
// button.
void TFormTelaCustom::reject() {
    EstadoLeitura = kLeituraSair;
    // Back on the current device's row.
    principal::VoltarALinhaDoAtual();
    if (principal::Visivel())
        principal::FocarGrade();
    QDialog::reject();
}

#include "moc_Formtelacustomizada1.cpp"
