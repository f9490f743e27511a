/*
 * Shows and edits one of two groups of twelve alarms, reads and programs devices, and keeps the
 * programming in files. A read or a loaded file fills ImagemSupervisao, DecodificarProgSupervisao
 * spreads it into the shared state and the widgets, and typing in the rows writes back into that
 * state while EdicaoLiberada is 1. The quantity combos form a cascade in which each list is cut
 * from the one before it. Programming passes Verificar, builds a fresh image from the state, sends
 * it in blocks and ends with a coil. Flags and QPointers cover the stretches in which events can
 * run.
 */
#include "supervision/ProSupervisao.h"

#include "core/ArquivoProgramacao.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"
#include "supervision/ImagemSupervisao.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

plataforma::Instancia<TFormProg_Supervisao> FormProg_Supervisao;

using plataforma::Controle;

namespace {

// The most characters the operator may type into an edit. The program's own texts (a decoded
// value, a marker) may be longer and stay whole; the operator can still shorten them.
class LimiteDigitacao : public QValidator {
public:
    // textChanged comes after validate, so anterior_ holds the length before the keystroke being
    // judged. With a limit of 12 and a 15-character text in the edit, a 16th character is refused,
    // deleting down to 14 is accepted, and going back to 15 is refused.
    LimiteDigitacao(QLineEdit* edit, int maximo) : QValidator(edit), maximo_(maximo) {
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString& texto) { anterior_ = static_cast<int>(texto.size()); });
    }
    State validate(QString& texto, int&) const override {
        const int n = static_cast<int>(texto.size());
        return n > maximo_ && n > anterior_ ? Invalid : Acceptable;
    }

private:
    int maximo_;
    int anterior_ = 0;
};

// A text the program writes, past the typing limit; the edit's change handler runs as for
// typed text.
void Escrever(QLineEdit* edit, const QString& texto) {
    // The validator is a child of the edit, so taking it off does not delete it and the same
    // object goes back on. textChanged fires in between, which tells anterior_ the new length. A
    // text equal to the one shown emits no signal, and the handler does not run for it.
    const QValidator* limite = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(texto);
    edit->setValidator(limite);
}

QLineEdit* NovoEdit(QWidget* pai, QLineEdit*& membro, const QString& nome, int maximo, const QString& dica,
                    int largura) {
    // Kept in a variable because constData points into it until Controle returns.
    const QByteArray n = nome.toLatin1();
    QLineEdit* e = Controle<QLineEdit>(pai, membro, n.constData());
    e->setValidator(new LimiteDigitacao(e, maximo));
    e->setToolTip(dica);
    e->setFixedWidth(largura);
    return e;
}

QRadioButton* NovoRadio(QWidget* pai, QRadioButton*& membro, const char* nome, const QString& texto,
                        const QString& dica) {
    QRadioButton* r = Controle<QRadioButton>(pai, membro, nome, texto);
    r->setToolTip(dica);
    return r;
}

QGroupBox* Caixa(QWidget* pai, const char* nome, const QString& titulo) {
    auto* caixa = Controle<QGroupBox>(pai, nome);
    caixa->setTitle(titulo);
    return caixa;
}

void Desmarcar(QRadioButton* botao) {
    // An exclusive button cannot be unchecked while it is the checked one of its box.
    botao->setAutoExclusive(false);
    botao->setChecked(false);
    botao->setAutoExclusive(true);
}

// Both buttons sit in one box and exclude each other, so checking one unchecks the other. Nenhuma
// has to go through Desmarcar for both, since exclusivity would otherwise hold one of them
// checked.
void MarcarPar(QRadioButton* primeiro, QRadioButton* segundo, EscolhaPar escolha) {
    if (escolha == EscolhaPar::Primeira) {
        primeiro->setChecked(true);
    } else if (escolha == EscolhaPar::Segunda) {
        segundo->setChecked(true);
    } else {
        Desmarcar(primeiro);
        Desmarcar(segundo);
    }
}

QStringList Itens(const QComboBox* combo) {
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens << combo->itemText(i);
    return itens;
}

// A combo with nothing chosen, or with an entry that does not start with a number, counts as code
// 0, a disabled alarm.
uint8_t CodigoMostrado(const QComboBox* combo) {
    uint8_t codigo = 0;
    if (combo->currentIndex() < 0 || !CodigoDoItem(combo->currentText(), codigo))
        return 0;
    return codigo;
}

// For the scope of a read: a click on "Ler" meanwhile does nothing.
class Leitura {
public:
    explicit Leitura(bool& lendo) : lendo_(lendo) { lendo_ = true; }
    // Sets the flag to false rather than back to its former value, so two of these must not be
    // nested.
    ~Leitura() { lendo_ = false; }

private:
    bool& lendo_;
};

const QString kDicaGrandeza = QStringLiteral("Selecione a grandeza a ser supervisionada");
const QString kDicaValor = QStringLiteral("Valor da grandeza a ser supervisionada");
const QString kDicaRetardo = QStringLiteral("Tempo entre 0.4 e 120 segundos para o acionamento do alarme.");
const QString kDicaHisterese = QStringLiteral(
    "Define o valor de desligamento do alarme acionado (valor - histerese), limitado em 20% em do parâmetro valor.");
const QString kDicaContato = QStringLiteral("Define o tipo de contado do relé de saída.");

} // namespace

TFormProg_Supervisao::TFormProg_Supervisao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormProg_Supervisao"));
    setWindowTitle(QStringLiteral("Programação da Supervisão"));
    auto* principal = new QVBoxLayout(this);

    // Group selection.
    Controle<QGroupBox>(this, GroupBox8, "GroupBox8");
    auto* selecao = new QHBoxLayout(GroupBox8);
    selecao->addWidget(Controle<QRadioButton>(GroupBox8, RadioButtonAL1, "RadioButtonAL1",
                                              QStringLiteral("Alarmes do Grupo 1")));
    selecao->addWidget(Controle<QRadioButton>(GroupBox8, RadioButtonAL2, "RadioButtonAL2",
                                              QStringLiteral("Alarmes do Grupo 2")));
    selecao->addWidget(Controle<QLabel>(GroupBox8, "LabelSelecaoGrupo",
                                        QStringLiteral("<-- Seleção do grupo de alarmes")));
    selecao->addStretch(1);
    RadioButtonAL1->setChecked(true);
    principal->addWidget(GroupBox8);

    // The twelve alarm rows.
    auto* grupos = Caixa(this, "GroupBoxGrupoAlarmes", QStringLiteral(" Grupo de Alarmes 1 e 2  "));
    auto* grade = new QGridLayout(grupos);
    // Widgets are named from 1 and stored from 0: k = 4 makes EditValor5 in EditValor[4]. With
    // four boxes to a line it lands in row 1, column 0 of the grid.
    for (int k = 0; k < kLinhas; ++k) {
        const QString n = QString::number(k + 1);
        const QByteArray nomeCaixa = QStringLiteral("GroupBoxAlarme%1").arg(n).toLatin1();
        QGroupBox* caixa = GroupBoxAlarme[k] =
            Caixa(grupos, nomeCaixa.constData(), QStringLiteral(" Alarme %1 ").arg(n));
        auto* linha = new QGridLayout(caixa);
        const QByteArray nomeCombo = QStringLiteral("ComboBoxGrand%1").arg(n).toLatin1();
        QComboBox* combo = Controle<QComboBox>(caixa, ComboBoxGrand[k], nomeCombo.constData());
        combo->addItems(ListaGrandezasCompleta());
        combo->setCurrentIndex(-1);
        combo->setToolTip(kDicaGrandeza);
        combo->setMinimumContentsLength(15);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // activated comes from the operator's choice and not from setCurrentIndex, so the cascade
        // can refill and reselect the combos without starting itself again. It also comes when the
        // same entry is chosen once more.
        connect(combo, &QComboBox::activated, this, [this, k] { ComboBoxGrandChange(k + 1); });
        linha->addWidget(new QLabel(QStringLiteral("Grandeza: "), caixa), 0, 0);
        linha->addWidget(combo, 0, 1);
        // One entry per edit of the row, with its typing limit in characters: 6 hold "120.00". The
        // handlers take no row number, because EdicaoLinhas reads the twelve edits of a kind
        // together.
        const struct {
            const char* rotulo;
            QLineEdit** edits;
            const char* prefixo;
            int maximo;
            const QString& dica;
            void (TFormProg_Supervisao::*mudanca)();
        } campos[] = {
            {"Valor: ", EditValor, "EditValor", 12, kDicaValor, &TFormProg_Supervisao::EditValor1Change},
            {"Retardo: ", EditRetardo, "EditRetardo", 6, kDicaRetardo, &TFormProg_Supervisao::EditRetardo1Change},
            {"Histerese: ", EditHist, "EditHist", 11, kDicaHisterese, &TFormProg_Supervisao::EditHist1Change},
        };
        int r = 1;
        for (const auto& c : campos) {
            QLineEdit* e = NovoEdit(caixa, c.edits[k], QString::fromLatin1(c.prefixo) + n, c.maximo, c.dica, 110);
            connect(e, &QLineEdit::textChanged, this, c.mudanca);
            linha->addWidget(new QLabel(QString::fromUtf8(c.rotulo), caixa), r, 0);
            linha->addWidget(e, r, 1, Qt::AlignLeft);
            ++r;
        }
        grade->addWidget(caixa, k / 4, k % 4);
    }
    principal->addWidget(grupos);

    // Release settings and options.
    auto* opcoes = new QHBoxLayout;
    auto* liberacao = Caixa(this, "GroupBoxLiberacao", QStringLiteral("Libera a supervisão"));
    auto* gl = new QGridLayout(liberacao);
    // Two characters hold the largest frequency, 72, and three the largest delay, 120. Three still
    // allow "1.5" as a delay, which VerificarCamposLiberacao refuses before programming.
    NovoEdit(liberacao, EditRetFreq, QStringLiteral("EditRetFreq"), 2,
             QStringLiteral("Frequência de liberação da supervisão (44 - 72Hz)"), 50);
    NovoEdit(liberacao, EditRetTimer, QStringLiteral("EditRetTimer"), 3,
             QStringLiteral("Retardo para inicio da supervisão (0-120seg)."), 50);
    connect(EditRetFreq, &QLineEdit::textChanged, this, &TFormProg_Supervisao::EditRetFreqChange);
    connect(EditRetTimer, &QLineEdit::textChanged, this, &TFormProg_Supervisao::EditRetTimerChange);
    gl->addWidget(new QLabel(QStringLiteral("Retardo Freq: "), liberacao), 0, 0);
    gl->addWidget(EditRetFreq, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("Retardo Timer:"), liberacao), 1, 0);
    gl->addWidget(EditRetTimer, 1, 1);
    opcoes->addWidget(liberacao);

    // Builds a box with two buttons and stores them in the members passed by reference. Radio
    // buttons exclude each other among children of the same parent, so each pair needs a box of
    // its own.
    const auto par = [&](const char* nome, const QString& titulo, QRadioButton*& a, const char* nomeA,
                         const QString& textoA, const QString& dicaA, QRadioButton*& b, const char* nomeB,
                         const QString& textoB, const QString& dicaB) {
        auto* caixa = Caixa(this, nome, titulo);
        auto* l = new QVBoxLayout(caixa);
        l->addWidget(NovoRadio(caixa, a, nomeA, textoA, dicaA));
        l->addWidget(NovoRadio(caixa, b, nomeB, textoB, dicaB));
        opcoes->addWidget(caixa);
    };
    par("GroupBoxTipoAlarme", QStringLiteral(" Tipo de Alarme "), RadioButtonHA, "RadioButtonHA",
        QStringLiteral("Houve Alarme"),
        QStringLiteral("Mantem a sinalização de alarme acionado (desliga somente via Reset)"), RadioButtonSHA,
        "RadioButtonSHA", QStringLiteral("Sem Houve Alarme"),
        QStringLiteral("A indicação de alarme é apagada logo que a situação causadora voltar ao nível normal."));
    par("GroupBoxTipoRede", QStringLiteral(" Tipo de Rede "), RadioButtonFF, "RadioButtonFF",
        QStringLiteral("FASE-FASE"), QStringLiteral("Monitoramento do tipo Fase-Fase."), RadioButtonFN,
        "RadioButtonFN", QStringLiteral("FASE-NEUTRO"), QStringLiteral("Monitoramento do tipo Fase-Neutro"));
    par("GroupBoxRele1", QStringLiteral(" Contato do Relé 1 "), RadioButtonNF_RL1, "RadioButtonNF_RL1",
        QStringLiteral("NF"), kDicaContato, RadioButtonNA_RL1, "RadioButtonNA_RL1", QStringLiteral("NA"),
        kDicaContato);
    par("GroupBoxRele2", QStringLiteral(" Contato do Relé 2 "), RadioButtonNF_RL2, "RadioButtonNF_RL2",
        QStringLiteral("NF"), kDicaContato, RadioButtonNA_RL2, "RadioButtonNA_RL2", QStringLiteral("NA"),
        kDicaContato);
    opcoes->addStretch(1);
    principal->addLayout(opcoes);

    // Commands.
    auto* botoes = new QHBoxLayout;
    const struct {
        QToolButton*& membro;
        const char* nome;
        const char* texto;
        const char* dica;
    } comandos[] = {
        {SpeedButtonLeitura, "SpeedButtonLeitura", "Ler", "Lê a programação do módulo de supervisão do dispositivo."},
        {SpeedButtonEscrita, "SpeedButtonEscrita", "Alterar",
         "Programa o módulo de supervisão do dispositivo selecionado da rede"},
        {SpeedButtonAlterar_todos, "SpeedButtonAlterar_todos", "Alterar todos",
         "Programa o módulo de supervisão de todos os dispositivos da rede"},
        {SpeedButtonSalvar_Como, "SpeedButtonSalvar_Como", "Salvar Como", ""},
        {SpeedButtonCarregar, "SpeedButtonCarregar", "Carregar", ""},
        {SpeedButton3, "SpeedButton3", "Fechar", "Fecha o módulo de programação sem alterar os dispositivos"},
    };
    for (const auto& c : comandos) {
        QToolButton* b = Controle<QToolButton>(this, c.membro, c.nome, QString::fromUtf8(c.texto));
        b->setToolTip(QString::fromUtf8(c.dica));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(100);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    connect(SpeedButtonLeitura, &QToolButton::clicked, this, &TFormProg_Supervisao::SpeedButtonLeituraClick);
    connect(SpeedButtonEscrita, &QToolButton::clicked, this, &TFormProg_Supervisao::SpeedButtonEscritaClick);
    connect(SpeedButtonAlterar_todos, &QToolButton::clicked, this,
            &TFormProg_Supervisao::SpeedButtonAlterar_todosClick);
    connect(SpeedButtonSalvar_Como, &QToolButton::clicked, this, &TFormProg_Supervisao::SpeedButtonSalvar_ComoClick);
    connect(SpeedButtonCarregar, &QToolButton::clicked, this, &TFormProg_Supervisao::SpeedButtonCarregarClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormProg_Supervisao::SpeedButton3Click);
    principal->addLayout(botoes);

    StatusBarSPV = Controle<QStatusBar>(this, "StatusBarSPV");
    StatusBarSPV->setSizeGripEnabled(false);
    painel_ = new QLabel(StatusBarSPV);
    painel_->setObjectName(QStringLiteral("PainelStatusSPV"));
    StatusBarSPV->addWidget(painel_, 1);
    principal->addWidget(StatusBarSPV);

    // A switch makes both buttons emit toggled, one with false and one with true; acting on true
    // alone loads the new group once. The connections come after RadioButtonAL1 was checked above,
    // so building the window does not load a group.
    connect(RadioButtonAL1, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            RadioButtonAL1Click();
    });
    connect(RadioButtonAL2, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            RadioButtonAL2Click();
    });
    for (QRadioButton* r : {RadioButtonHA, RadioButtonSHA, RadioButtonFF, RadioButtonFN, RadioButtonNF_RL1,
                            RadioButtonNA_RL1, RadioButtonNF_RL2, RadioButtonNA_RL2})
        r->installEventFilter(this);
    AplicarBotoes();
    // Opened at the size its layout asks for, never at the default window size (640 x 480),
    // which squeezes the twelve alarm boxes into stripes.
    resize(sizeHint());
}

TFormProg_Supervisao::~TFormProg_Supervisao() = default;

QString TFormProg_Supervisao::PainelStatus() const { return painel_->text(); }

void TFormProg_Supervisao::DefinirPainelStatus(const QString& texto) { painel_->setText(texto); }

int TFormProg_Supervisao::GrupoMostrado() const { return RadioButtonAL1->isChecked() ? 1 : 2; }

// ---- Opening and closing --------------------------------------------------------------------------

void TFormProg_Supervisao::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would zero the fields and replace what was typed with a new
    // read.
    if (!evento->spontaneous())
        FormShow();
}

void TFormProg_Supervisao::FormShow() {
    // The login may have changed since the window was last shown.
    AplicarBotoes();
    Leitura leitura(lendo_);
    // Off before the zeros are written, so that they do not reach the alarm arrays. The release
    // edits are not held back by this flag: their handlers store the 0.
    EdicaoLiberada = 0;
    for (QComboBox* c : ComboBoxGrand)
        Selecionar(c, 0);
    for (int k = 0; k < kLinhas; ++k)
        ZerarLinha(k);
    Escrever(EditRetFreq, QStringLiteral("0"));
    Escrever(EditRetTimer, QStringLiteral("0"));
    for (QRadioButton* r : {RadioButtonHA, RadioButtonSHA, RadioButtonFF, RadioButtonFN, RadioButtonNF_RL1,
                            RadioButtonNA_RL1, RadioButtonNF_RL2, RadioButtonNA_RL2})
        Desmarcar(r);
    // Set directly, because the row handlers return before they touch the masks while
    // EdicaoLiberada is 0.
    for (int g = 0; g < kGruposSupervisao; ++g)
        ValidadeValor[g] = ValidadeRetardo[g] = ValidadeHisterese[g] = kTodosValidos;
    ValidadeLiberacao = kTodosValidos;
    AlinharEnderecoCadastro();
    LeRelacoesTelaLeitura(FormPomekLer);
    // The connection type and combo 1's list come first, since decoding looks the codes up in that
    // list. The limits are tested last, on what was decoded.
    PreencheGrandezas();
    LerProgSupervisao();
    ConferirLimitesGrupo(GrupoMostrado());
}

void TFormProg_Supervisao::FormClose() {
    // FormShow tests the limits even when its read fails; with the codes at 0 no alarm has a limit
    // and no message appears.
    std::memset(CodigosGrandeza, 0, sizeof CodigosGrandeza);
    EstadoLeitura = kLeituraSair;
}

// QDialog brings accept, reject and the title bar's close button through here, so the closing work
// is done once for each of them.
void TFormProg_Supervisao::done(int resultado) {
    FormClose();
    QDialog::done(resultado);
}

void TFormProg_Supervisao::SpeedButton3Click() { reject(); }

// ---- Reading ----------------------------------------------------------------------------------------

void TFormProg_Supervisao::PreencheGrandezas() {
    // Takes the connection type from the first byte of a single register. If the address is not
    // valid or the read fails, the former type stays and the list is rebuilt from it.
    uint8_t registro[2] = {};
    const int numero = 40006 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    if (EnderecoValido(EnderecoCadastro) &&
        LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), numero, 1, registro, sizeof registro) > 0)
        TipoLigacaoSupervisao = registro[0];
    // The quantity shown stays chosen when the new list offers it: after a read that fails,
    // combo 1 still shows the code the group holds.
    QComboBox* c = ComboBoxGrand[0];
    const bool escolhido = c->currentIndex() >= 0;
    const uint8_t anterior = CodigoMostrado(c);
    c->clear();
    c->addItems(ListaGrandezas(TipoLigacaoSupervisao));
    int posicao = -1;
    // Matched by code, because the same code sits elsewhere in another list: 13 is at position 12
    // for type 1 and at 8 for type 2. Without a match, or with nothing chosen before, the combo is
    // left with no choice.
    for (int i = 0; escolhido && posicao < 0 && i < c->count(); ++i) {
        uint8_t codigo = 0;
        if (CodigoDoItem(c->itemText(i), codigo) && codigo == anterior)
            posicao = i;
    }
    c->setCurrentIndex(posicao);
}

bool TFormProg_Supervisao::LerProgSupervisao() {
    plataforma::CursorEspera(true);
    EdicaoLiberada = 0;
    // The four blocks cover the 150 registers without a gap: bytes 0-7, 8-11, 12-155 and 156-299.
    // The largest has 72 registers, hence the 144-byte buffer.
    const struct {
        int registro, quantidade, inicio;
    } blocos[] = {{48001, 4, 0}, {48005, 2, 8}, {48007, 72, 12}, {48079, 72, 156}};
    uint8_t buffer[144];
    for (const auto& b : blocos) {
        const int32_t r = EnderecoValido(EnderecoAtual)
                              ? LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), b.registro, b.quantidade,
                                                    buffer, sizeof buffer)
                              : kSemResposta;
        // The read ends at the first block that fails. Blocks copied before it stay in
        // ImagemSupervisao, while the state and the widgets change only in
        // DecodificarProgSupervisao, which is then not reached.
        if (r <= 0) {
            plataforma::CursorEspera(false);
            MostrarErro(r);
            // Nothing was decoded: the window keeps what it showed, and typing counts again.
            EdicaoLiberada = 1;
            return false;
        }
        std::memcpy(ImagemSupervisao + b.inicio, buffer, 2 * b.quantidade);
    }
    DecodificarProgSupervisao();
    plataforma::CursorEspera(false);
    plataforma::Bip();
    DefinirPainelStatus(QStringLiteral("Programação atual do Medidor"));
    return true;
}

void TFormProg_Supervisao::SpeedButtonLeituraClick() {
    if (Ocupada())
        return;
    Leitura leitura(lendo_);
    PreencheGrandezas();
    // A failure has already been reported inside, so the closing message is kept for success. The
    // limit check comes in between and may raise messages of its own.
    const bool lida = LerProgSupervisao();
    ConferirLimitesGrupo(GrupoMostrado());
    if (lida)
        plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Leitura Concluída!"),
                             plataforma::Icone::Informacao);
}

void TFormProg_Supervisao::DecodificarProgSupervisao() {
    // EdicaoLiberada has to be 0 on entry, and both callers see to that. With it at 1, the first
    // text written to a row would make EdicaoLinhas copy the twelve old texts of that kind over
    // the values just decoded.
    const OpcoesSupervisao opcoes = DecodificarImagemSupervisao(ImagemSupervisao);
    // The release handlers run even now and store the same whole number again; a negative one is
    // turned positive on the way.
    Escrever(EditRetTimer, QString::number(static_cast<int>(RetardoTimer)));
    Escrever(EditRetFreq, QString::number(static_cast<int>(RetardoFreq)));
    MarcarPar(RadioButtonHA, RadioButtonSHA, opcoes.houveAlarme);
    MarcarPar(RadioButtonFF, RadioButtonFN, opcoes.faseFase);
    MarcarPar(RadioButtonNF_RL1, RadioButtonNA_RL1, opcoes.nfRele1);
    MarcarPar(RadioButtonNF_RL2, RadioButtonNA_RL2, opcoes.nfRele2);
    // Combos before values: the cascade writes 0 into the rows of disabled alarms, and
    // MostrarGrupoAlarmes then puts the stored numbers into the twelve rows.
    AplicarCodigosGrandeza();
    MostrarGrupoAlarmes(GrupoMostrado());
    // From here on typing counts again. The masks are set to valid because the row texts were
    // written while their handlers were off.
    EdicaoLiberada = 1;
    for (int g = 0; g < kGruposSupervisao; ++g)
        ValidadeValor[g] = ValidadeRetardo[g] = ValidadeHisterese[g] = kTodosValidos;
    ValidadeLiberacao = kTodosValidos;
}

void TFormProg_Supervisao::MostrarGrupoAlarmes(int grupo) {
    const int g = grupo - 1;
    for (int k = 0; k < kLinhas; ++k) {
        const uint8_t c = CodigosGrandeza[g][k];
        // Values of codes 5, 6, 20 and 21 get two decimals and the others three; the hysteresis
        // gets two for 5 and 6 alone. The state keeps the full float until a text of that kind is
        // edited, and then takes what the texts show.
        const bool frequencia = c == 5 || c == 6;
        const int casasValor = frequencia || c == 20 || c == 21 ? 2 : 3;
        Escrever(EditHist[k], TextoDecimal(HistereseAlarme[g][k], frequencia ? 2 : 3));
        Escrever(EditValor[k], TextoDecimal(ValorAlarme[g][k], casasValor));
        Escrever(EditRetardo[k], TextoDecimal(RetardoAlarme[g][k], 2));
    }
}

void TFormProg_Supervisao::ConferirLimitesGrupo(int grupo) {
    const int g = grupo - 1;
    for (int k = 0; k < kLinhas; ++k) {
        // Tests the stored value, not the text. A frequency of 80 in alarm 3 shows as 99.99 and
        // the message names Alarme3. After a read EdicaoLiberada is 1 and the marker is stored as
        // well; during a group switch it is 0 and the 80 stays. ConferirAlarme refuses both.
        const LimiteGrandeza* limite = LimiteDaGrandeza(CodigosGrandeza[g][k]);
        if (!limite || !ValorForaDoLimite(*limite, ValorAlarme[g][k]))
            continue;
        Escrever(EditValor[k], TextoGeral(limite->marcador));
        EditValor[k]->setFocus();
        plataforma::Bip();
        const QString texto =
            limite->faixaFrequencia
                ? QStringLiteral("Campo 'Valor' do Alarme%1 do Grupo %2 esta fora da faixa permitida entre 44Hz e 72Hz!")
                      .arg(k + 1)
                      .arg(grupo)
                : QStringLiteral("Campo 'Valor' do Alarme%1 do Grupo %2 ultrapassado o limite de %3 verifique os "
                                 "demais campos.")
                      .arg(k + 1)
                      .arg(grupo)
                      .arg(QString::asprintf("%.2f", static_cast<double>(limite->maximo)));
        plataforma::Mensagem(this, QStringLiteral("Aviso"), texto, plataforma::Icone::Informacao);
    }
}

// ---- Group switch and quantity cascade ---------------------------------------------------------------

void TFormProg_Supervisao::RadioButtonAL1Click() {
    // Off while the new group is put in place, or the first text written would copy the former
    // group's texts into this group's arrays. The group left behind needs no saving, since its
    // entries reached the state as they were made.
    EdicaoLiberada = 0;
    // The cascade takes its group from the radio buttons, so the number passed to the next two
    // calls has to match the button that is checked.
    AplicarCodigosGrandeza();
    MostrarGrupoAlarmes(1);
    ConferirLimitesGrupo(1);
    EdicaoLiberada = 1;
}

void TFormProg_Supervisao::RadioButtonAL2Click() {
    EdicaoLiberada = 0;
    AplicarCodigosGrandeza();
    MostrarGrupoAlarmes(2);
    ConferirLimitesGrupo(2);
    EdicaoLiberada = 1;
}

void TFormProg_Supervisao::Selecionar(QComboBox* combo, int posicao) {
    // A position the list does not have falls back to its first entry, the disabled one; an empty
    // list is left with no choice.
    if (posicao < 0 || posicao >= combo->count())
        posicao = combo->count() > 0 ? 0 : -1;
    combo->setCurrentIndex(posicao);
}

// While EdicaoLiberada is 1 the zeros also reach the state through the change handlers; while it
// is 0 they stay on the screen. linha counts from 0.
void TFormProg_Supervisao::ZerarLinha(int linha) {
    for (QLineEdit* e : {EditValor[linha], EditRetardo[linha], EditHist[linha]})
        Escrever(e, QStringLiteral("0"));
}

void TFormProg_Supervisao::ZerarCamposAlarme12() { ZerarLinha(kLinhas - 1); }

void TFormProg_Supervisao::LerGrandezasGrupo(int grupo) {
    const int g = grupo - 1;
    // The twelve rows are taken before the cascade clears the combos, since
    // ReconstruirListaGrandeza needs the position each one had.
    for (int k = 0; k < kLinhas; ++k) {
        const QComboBox* c = ComboBoxGrand[k];
        uint8_t codigo = 0;
        const bool escolhido = c->currentIndex() >= 0 && CodigoDoItem(c->currentText(), codigo);
        CodigosGrandeza[g][k] = escolhido ? codigo : 0;
        PosicoesGrandeza[g][k] = escolhido ? static_cast<uint8_t>(c->currentIndex()) : 0;
    }
}

// Cuts the list of combo m (2 to 12) from that of combo m - 1: the disabled entry plus what
// follows the entry chosen there. A quantity is thus offered to one alarm at a time and the codes
// rise from alarm to alarm. Calls must come in rising m, because each step uses the list and
// position the step before it left.
void TFormProg_Supervisao::ReconstruirListaGrandeza(int m) {
    if (m < 2 || m > kLinhas)
        return;
    const int g = GrupoMostrado() - 1;
    QComboBox* anterior = ComboBoxGrand[m - 2];
    QComboBox* combo = ComboBoxGrand[m - 1];
    const int origem = PosicoesGrandeza[g][m - 2];
    const int recordada = PosicoesGrandeza[g][m - 1];
    QStringList itens = Itens(anterior);
    // This zeroes the row of alarm m - 1, not of alarm m. Alarm 12 has no step after it, so
    // ComboBoxGrandChange clears its row at the end.
    ZerarLinha(m - 2);
    combo->clear();
    // A disabled alarm disables those after it: the list shrinks to its first entry, position 0 is
    // stored, and the next m finds the same.
    if (origem == 0) {
        combo->addItem(itens.value(0));
        Selecionar(combo, 0);
        if (m == 2)
            Selecionar(ComboBoxGrand[0], 0);
    } else {
        // The entries up to the one chosen above are gone; the position the combo had is
        // shifted by what the list lacks of the first one.
        itens.remove(1, std::min<qsizetype>(origem, itens.size() - 1));
        combo->addItems(itens);
        // With 21 entries in combo 1 and position 2 chosen there, combo 2 gets 19 entries, falta
        // is 2 and a remembered position 5 becomes 3. A remembered position below falta becomes 0,
        // the disabled entry.
        const auto falta = static_cast<uint8_t>(ComboBoxGrand[0]->count() - combo->count());
        Selecionar(combo, recordada < falta ? 0 : recordada - falta);
    }
    CodigosGrandeza[g][m - 1] = CodigoMostrado(combo);
    PosicoesGrandeza[g][m - 1] = static_cast<uint8_t>(std::max(combo->currentIndex(), 0));
    if (m == 2)
        Selecionar(ComboBoxGrand[0], PosicoesGrandeza[g][0]);
}

// The counterpart of ReconstruirListaGrandeza for stored codes: it selects by code instead of by
// position. For type 1 and codes 1, 5, 0, combo 1 goes to position 1; combo 2 lists 0, 2, 3, 5 and
// on and goes to position 3; combo 3 lists 0, 6, 7 and on and stays at its disabled entry.
void TFormProg_Supervisao::AplicarCodigoGrandeza(int m) {
    if (m < 2 || m > kLinhas)
        return;
    uint8_t* codigos = CodigosGrandeza[GrupoMostrado() - 1];
    QComboBox* anterior = ComboBoxGrand[m - 2];
    QComboBox* combo = ComboBoxGrand[m - 1];
    if (m == 2) {
        // A code the connection type does not offer shows as disabled, and is taken as such.
        int p = PosicaoGrandeza(TipoLigacaoSupervisao, codigos[0]);
        uint8_t oferecido = 0;
        // PosicaoGrandeza gives a place even for a code the list lacks, so the entry found there
        // has to carry the same code. Code 4 with type 1 leads to the entry of code 3 and ends at
        // position 0.
        if (p >= anterior->count() || !CodigoDoItem(anterior->itemText(p), oferecido) || oferecido != codigos[0])
            p = 0;
        Selecionar(anterior, p);
        codigos[0] = CodigoMostrado(anterior);
    }
    const int escolhida = std::max(anterior->currentIndex(), 0);
    QStringList itens = Itens(anterior);
    combo->clear();
    if (codigos[m - 2] == 0) {
        combo->addItem(itens.value(0));
        Selecionar(combo, 0);
        ZerarLinha(m - 2);
    } else {
        itens.remove(1, std::min<qsizetype>(escolhida, itens.size() - 1));
        combo->addItems(itens);
        // A code missing from the shortened list, such as one that is not above its predecessor,
        // leaves position 0.
        int posicao = 0;
        if (escolhida != 0) {
            for (int i = 0; i < combo->count(); ++i) {
                uint8_t c = 0;
                if (CodigoDoItem(combo->itemText(i), c) && c == codigos[m - 1]) {
                    posicao = i;
                    break;
                }
            }
        }
        Selecionar(combo, posicao);
    }
    // Written back so that state and combo agree. A 0 stored here also makes the next step disable
    // its alarm.
    codigos[m - 1] = CodigoMostrado(combo);
}

void TFormProg_Supervisao::AplicarCodigosGrandeza() {
    for (int m = 2; m <= kLinhas; ++m)
        AplicarCodigoGrandeza(m);
    // Step m zeroes the row of alarm m - 1 when that alarm is disabled. No step follows alarm 12,
    // so its row is handled here.
    if (CodigosGrandeza[GrupoMostrado() - 1][kLinhas - 1] == 0)
        ZerarCamposAlarme12();
}

void TFormProg_Supervisao::ComboBoxGrandChange(int n) {
    if (n < 1 || n > kLinhas)
        return;
    // A new quantity for alarm 3 rebuilds combos 4 to 12 and zeroes rows 3 to 12, because each
    // rebuild clears the row above it. For alarm 12 the loop does not run and row 12 alone is
    // cleared.
    LerGrandezasGrupo(GrupoMostrado());
    for (int m = n + 1; m <= kLinhas; ++m)
        ReconstruirListaGrandeza(m);
    ZerarCamposAlarme12();
}

// ---- Entry ----------------------------------------------------------------------------------------

void TFormProg_Supervisao::EdicaoLinhas(Campo campo) {
    // Texts the program writes during a decode or a group switch end here and leave the state and
    // the masks alone.
    if (EdicaoLiberada != 1)
        return;
    const int g = GrupoMostrado() - 1;
    float* destino = campo == Campo::Valor ? ValorAlarme[g] : campo == Campo::Retardo ? RetardoAlarme[g] : HistereseAlarme[g];
    uint16_t& validade =
        campo == Campo::Valor ? ValidadeValor[g] : campo == Campo::Retardo ? ValidadeRetardo[g] : ValidadeHisterese[g];
    QLineEdit* const* edits = campo == Campo::Valor ? EditValor : campo == Campo::Retardo ? EditRetardo : EditHist;
    for (int k = 0; k < kLinhas; ++k) {
        const auto bit = static_cast<uint16_t>(1u << k);
        float valor = 0;
        // A text that is no number leaves the last good value in place and clears the row's bit:
        // in row 3 the mask goes from 0xFFFF to 0xFFFB. VerificarCampos refuses to program while a
        // bit is missing.
        if (!TextoParaFloat(edits[k]->text(), valor)) {
            validade &= static_cast<uint16_t>(~bit);
            continue;
        }
        destino[k] = valor;
        // The sign is dropped from the number and from the text. Escrever starts this handler
        // again from within, but the text is positive by then, so the same row does not start it
        // once more.
        if (valor < 0) {
            destino[k] = -valor;
            Escrever(edits[k], TextoGeral(-valor));
        }
        validade |= bit;
    }
}

// Does not look at EdicaoLiberada, so texts written by the program are stored too. "1.5" is
// accepted here as a number; VerificarCamposLiberacao refuses it for a device, while saving to a
// file truncates it to 1.
void TFormProg_Supervisao::EdicaoLiberacao(QLineEdit* edit, float& destino, uint16_t bit) {
    float valor = 0;
    if (!TextoParaFloat(edit->text(), valor)) {
        ValidadeLiberacao &= static_cast<uint16_t>(~bit);
        return;
    }
    destino = valor;
    if (valor < 0) {
        destino = -valor;
        Escrever(edit, TextoGeral(-valor));
    }
    ValidadeLiberacao |= bit;
}

void TFormProg_Supervisao::EditValor1Change() { EdicaoLinhas(Campo::Valor); }
void TFormProg_Supervisao::EditRetardo1Change() { EdicaoLinhas(Campo::Retardo); }
void TFormProg_Supervisao::EditHist1Change() { EdicaoLinhas(Campo::Histerese); }
void TFormProg_Supervisao::EditRetFreqChange() { EdicaoLiberacao(EditRetFreq, RetardoFreq, 0x0001); }
void TFormProg_Supervisao::EditRetTimerChange() { EdicaoLiberacao(EditRetTimer, RetardoTimer, 0x0002); }

// ---- Commands while busy ----------------------------------------------------------------------------

// For the scope of a programming or a file operation: the commands are off, and a command
// started meanwhile from an event does nothing.
class TFormProg_Supervisao::Ocupacao {
public:
    explicit Ocupacao(TFormProg_Supervisao* janela) : j_(janela) {
        j_->ocupada_ = true;
        j_->AplicarBotoes();
    }
    // Runs on each way out, early returns included, and brings back the cursor and the buttons.
    // The window may have been destroyed during a pause that processes events; the pointer is null
    // then and no member is touched.
    ~Ocupacao() {
        plataforma::CursorEspera(false);
        if (!j_)
            return;
        j_->ocupada_ = false;
        j_->AplicarBotoes();
    }
    // A copy would run the destructor twice and turn the buttons on while the operation still goes
    // on.
    Ocupacao(const Ocupacao&) = delete;
    Ocupacao& operator=(const Ocupacao&) = delete;

private:
    QPointer<TFormProg_Supervisao> j_;
};

void TFormProg_Supervisao::AplicarBotoes() {
    for (QToolButton* b : {SpeedButtonLeitura, SpeedButtonSalvar_Como, SpeedButtonCarregar, SpeedButton3})
        b->setEnabled(!ocupada_);
    // The read-only level never programs a device.
    for (QToolButton* b : {SpeedButtonEscrita, SpeedButtonAlterar_todos})
        b->setEnabled(!ocupada_ && !AcessoRestrito);
}

bool TFormProg_Supervisao::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (auto* botao = qobject_cast<QRadioButton*>(objeto)) {
            // After the button has taken the click.
            QPointer<QRadioButton> solto(botao);
            // The zero delay runs the lambda from the event loop, once the release has been
            // delivered. With this as context the call is dropped if the window dies first, and
            // solto covers the button.
            QTimer::singleShot(0, this, [this, solto] {
                if (solto)
                    RadioButtonMouseUp(solto);
            });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormProg_Supervisao::RadioButtonMouseUp(QRadioButton* botao) { botao->clearFocus(); }

// ---- Checks -----------------------------------------------------------------------------------------

bool TFormProg_Supervisao::VerificarCampos(Campo campo) {
    const uint16_t* mascaras = campo == Campo::Valor     ? ValidadeValor
                               : campo == Campo::Retardo ? ValidadeRetardo
                                                         : ValidadeHisterese;
    // Returns true when a fault was found and reported, the reverse of Verificar. Both groups
    // count, so a bad text left in the hidden group stops programming as well.
    if (mascaras[0] == kTodosValidos && mascaras[1] == kTodosValidos)
        return false;
    plataforma::CursorEspera(false);
    plataforma::Bip();
    // A row is named when it is the only one at fault in the group shown.
    const uint16_t mostrada = mascaras[GrupoMostrado() - 1];
    int linha = 0;
    // A mask of 0xFFFB lacks bit 2 alone and names Alarme3. Two bad rows, or a fault in the hidden
    // group alone, match no k and give the general text. The cast is needed because ~ gives a
    // 32-bit 0xFFFFFFFB, which never equals a 16-bit mask.
    for (int k = 0; k < kLinhas; ++k)
        if (mostrada == static_cast<uint16_t>(~(1u << k)))
            linha = k + 1;
    const QString nome = campo == Campo::Valor     ? QStringLiteral("Valor")
                         : campo == Campo::Retardo ? QStringLiteral("Retardo")
                                                   : QStringLiteral("histerese");
    const QString texto =
        linha > 0 ? QStringLiteral("Campo '%1' do Alarme%2 é inválido, verifique os demais campos. Programação "
                                   "Cancelada.")
                        .arg(nome)
                        .arg(linha)
                  : QStringLiteral("Verifique o campo '%1' dos Alarmes de 1 a 12, campo inválido. Programação "
                                   "Cancelada.")
                        .arg(nome);
    plataforma::Mensagem(this, QStringLiteral("Aviso"), texto, plataforma::Icone::Informacao);
    return true;
}

bool TFormProg_Supervisao::VerificarCamposValor() { return VerificarCampos(Campo::Valor); }
bool TFormProg_Supervisao::VerificarCamposRetardo() { return VerificarCampos(Campo::Retardo); }
bool TFormProg_Supervisao::VerificarCamposHisterese() { return VerificarCampos(Campo::Histerese); }

bool TFormProg_Supervisao::VerificarCamposLiberacao() {
    // The device takes whole numbers: any other number is refused here, before anything is sent.
    uint16_t validade = ValidadeLiberacao;
    // Works on a copy of the mask, so the stored one still tells which texts are numbers. With
    // both bits missing the copy is 0xFFFC, which matches neither single case and gives the
    // general text. As in VerificarCampos, true means a fault.
    int32_t inteiro = 0;
    if (!TextoInteiro(EditRetFreq->text(), inteiro))
        validade &= 0xFFFE;
    if (!TextoInteiro(EditRetTimer->text(), inteiro))
        validade &= 0xFFFD;
    if (validade == kTodosValidos)
        return false;
    plataforma::CursorEspera(false);
    plataforma::Bip();
    const QString texto =
        validade == 0xFFFE
            ? QStringLiteral("Campo 'Retardo da Freq' possui um valor inválido, verifique também os demais campos! "
                             "Programação Cancelada!")
        : validade == 0xFFFD
            ? QStringLiteral("Campo 'Retardo Timer' possui um valor inválido, verifique também os demais campos! "
                             "Programação Cancelada!")
            : QStringLiteral("Verifique os campos 'Retardo da Freq, Retardo Timer, Partidas e Operação' possui um "
                             "valor inválido, verifique também os demais campos! Programação Cancelada!");
    plataforma::Mensagem(this, QStringLiteral("Aviso"), texto, plataforma::Icone::Informacao);
    return true;
}

uint8_t TFormProg_Supervisao::ValidarAlarmesGrupo(int grupo) {
    const int g = grupo - 1;
    uint8_t falha = 0;
    const auto avisar = [this, &falha](const QString& texto, QLineEdit* campo) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("Aviso"), texto, plataforma::Icone::Informacao);
        campo->setFocus();
        falha = 1;
    };
    // Stops at the first alarm at fault, but the release values are tested in any case, so one
    // call can raise up to three messages.
    for (int k = 0; k < kLinhas && falha == 0; ++k) {
        const uint8_t codigo = CodigosGrandeza[g][k];
        const FalhaAlarme f = ConferirAlarme(codigo, ValorAlarme[g][k], RetardoAlarme[g][k], HistereseAlarme[g][k]);
        if (f == FalhaAlarme::Nenhuma)
            continue;
        QLineEdit* campo = f == FalhaAlarme::Histerese ? EditHist[k]
                           : f == FalhaAlarme::Retardo ? EditRetardo[k]
                                                       : EditValor[k];
        avisar(TextoFalhaAlarme(f, grupo, k + 1, codigo), campo);
    }
    if (!LiberacaoFrequenciaValida(RetardoFreq))
        avisar(TextoFalhaLiberacaoFrequencia(), EditRetFreq);
    if (!LiberacaoTimerValida(RetardoTimer))
        avisar(TextoFalhaLiberacaoTimer(), EditRetTimer);
    return falha;
}

bool TFormProg_Supervisao::Verificar(int32_t& retardoFreq, int32_t& retardoTimer) {
    // The texts come first, because a bad one leaves the former number in the state and the range
    // checks would judge that number. The chain stops at the first failure, so the release values,
    // which both group calls test, are not reported twice.
    if (VerificarCamposValor() || VerificarCamposRetardo() || VerificarCamposHisterese() ||
        VerificarCamposLiberacao() || ValidarAlarmesGrupo(1) != 0 || ValidarAlarmesGrupo(2) != 0)
        return false;
    // Both texts passed VerificarCamposLiberacao as whole numbers.
    return TextoInteiro(EditRetFreq->text(), retardoFreq) && TextoInteiro(EditRetTimer->text(), retardoTimer);
}

OpcoesSupervisao TFormProg_Supervisao::Opcoes() const {
    // A pair counts only with its first button checked and the second not.
    const auto par = [](const QRadioButton* primeiro, const QRadioButton* segundo) {
        // An unmarked pair gives Segunda too, so its bit is sent as 0, and Nenhuma never leaves
        // this method.
        return primeiro->isChecked() && !segundo->isChecked() ? EscolhaPar::Primeira : EscolhaPar::Segunda;
    };
    OpcoesSupervisao o;
    o.houveAlarme = par(RadioButtonHA, RadioButtonSHA);
    o.faseFase = par(RadioButtonFF, RadioButtonFN);
    o.nfRele1 = par(RadioButtonNF_RL1, RadioButtonNA_RL1);
    o.nfRele2 = par(RadioButtonNF_RL2, RadioButtonNA_RL2);
    return o;
}

// ---- Programming devices ------------------------------------------------------------------------------

namespace {

// The long pause is taken after each of the 75 blocks and once more before the coil: 76 * 405 =
// 30780 for a broadcast, against 76 * 5 = 380 for a single device.
constexpr int kPausaDispositivo = 5;
constexpr int kPausaDifusao = 405;

// The 75 blocks of the image, each through `escrever`, `pausar` after each; stops at the first
// result other than kFeito and returns it.
template <class Escrever, class Pausar>
int32_t EnviarBlocos(const uint8_t* imagem, Escrever escrever, Pausar pausar) {
    // imagem is read throughout the run, so it has to stay unchanged until the return; both
    // callers pass a local array. A false from pausar ends the run as kSemResposta, which
    // ProgramarTodos uses when the window has gone.
    for (int b = 0; b < kBlocosSupervisao; ++b) {
        const BlocoSupervisao bloco = BlocoEscritaSupervisao(b);
        const int32_t r = escrever(bloco.registro, bloco.registros, imagem + bloco.byte);
        if (r != kFeito)
            return r;
        if (!pausar())
            return kSemResposta;
    }
    return kFeito;
}

// A broadcast is reported done without a reply: with no connection it never left.
int32_t Difundido(int32_t r) { return r == kFeito && !SocketAtivo() ? kSemResposta : r; }

} // namespace

void TFormProg_Supervisao::SpeedButtonEscritaClick() {
    if (AcessoRestrito)
        return;
    // The pointer lets the call be made after the window has gone. ProgramarDispositivo tests
    // access and the busy flags again, as they may have changed by the time it runs.
    QPointer<TFormProg_Supervisao> janela(this);
    ExecutarQuandoLivre([janela] {
        if (janela)
            janela->ProgramarDispositivo();
    }, SpeedButtonEscrita);
}

void TFormProg_Supervisao::ProgramarDispositivo() {
    if (AcessoRestrito || Ocupada())
        return;
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    int32_t freq = 0, timer = 0;
    if (!Verificar(freq, timer))
        return;
    const EscritaConfirmada escrita(this);
    // Built apart from ImagemSupervisao, which keeps the last image read until the read-back below
    // replaces it.
    uint8_t imagem[kTamanhoImagemSupervisao];
    MontarImagemSupervisao(Opcoes(), freq, timer, imagem);
    // Stays at no answer when the address fails EnderecoIndividual, so that case ends in
    // MostrarErro and nothing is sent.
    int32_t r = kSemResposta;
    if (EnderecoIndividual(EnderecoAtual)) {
        const auto unidade = static_cast<uint8_t>(EnderecoAtual);
        r = EnviarBlocos(
            imagem,
            [unidade](int registro, int registros, const uint8_t* dados) {
                return ReqEscreverRegisters(unidade, registro, registros, dados);
            },
            [] {
                plataforma::Esperar(kPausaDispositivo);
                return true;
            });
        // The coil follows only after the 75 blocks have each returned kFeito, so a run cut short
        // never gets to it.
        if (r == kFeito) {
            plataforma::Esperar(kPausaDispositivo);
            r = EscreverCoil(unidade, kCoilAplicarSupervisao, 1);
        }
    }
    if (r != kFeito) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return;
    }
    plataforma::Esperar(kPausaDispositivo);
    // Reads the device back so that the window shows what it now holds. LerProgSupervisao sets a
    // status text of its own, so the text for a changed programming has to come after it.
    PreencheGrandezas();
    LerProgSupervisao();
    ConferirLimitesGrupo(GrupoMostrado());
    plataforma::CursorEspera(false);
    plataforma::Bip();
    DefinirPainelStatus(QStringLiteral("Alterada a Programação do Medidor"));
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo programado!"),
                         plataforma::Icone::Informacao);
}

void TFormProg_Supervisao::SpeedButtonAlterar_todosClick() {
    if (AcessoRestrito)
        return;
    // A loop over the register: never inside another command's.
    ExecutarComando(ChamadaDaJanela(this, &TFormProg_Supervisao::ProgramarTodos), SpeedButtonAlterar_todos);
}

void TFormProg_Supervisao::ProgramarTodos() {
    if (AcessoRestrito || Ocupada())
        return;
    // Events run during the long pauses and the window can be destroyed in them. After the
    // sending, no member may be touched until janela has been tested.
    QPointer<TFormProg_Supervisao> janela(this);
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    int32_t freq = 0, timer = 0;
    if (!Verificar(freq, timer))
        return;
    const EscritaConfirmada escrita(this);
    uint8_t imagem[kTamanhoImagemSupervisao];
    MontarImagemSupervisao(Opcoes(), freq, timer, imagem);
    // Every device on the line takes unit-id-0 frames and none answers; the window is kept
    // painted through the long pauses.
    const auto pausar = [janela] {
        plataforma::EsperarProcessando(kPausaDifusao);
        return !janela.isNull();
    };
    // Nobody answers a broadcast, so a missing connection would not show in a reply. It is opened
    // and tested first, and without it r keeps kSemResposta.
    if (!SocketAtivo())
        ConectarDispositivo();
    int32_t r = kSemResposta;
    if (SocketAtivo()) {
        r = EnviarBlocos(
            imagem,
            [](int registro, int registros, const uint8_t* dados) {
                return Difundido(ReqEscreverRegisters(0, registro, registros, dados));
            },
            pausar);
        if (r == kFeito)
            r = pausar() ? Difundido(ReqEscreverCoil(0, kCoilAplicarSupervisao, 1)) : kSemResposta;
    }
    // With the window gone there is nowhere to show a result; ocupacao meets the same case through
    // its own pointer.
    if (!janela)
        return;
    if (r != kFeito) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return;
    }
    // Unlike the single-device path nothing is read back, so success here means that the frames
    // went out, not that each device took them.
    plataforma::Esperar(kPausaDispositivo);
    plataforma::CursorEspera(false);
    plataforma::Bip();
    DefinirPainelStatus(QStringLiteral("Alterada a Programação dos Medidores"));
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo programado!"),
                         plataforma::Icone::Informacao);
}

// ---- Programming file -----------------------------------------------------------------------------------

void TFormProg_Supervisao::SpeedButtonSalvar_ComoClick() {
    if (Ocupada())
        return;
    const QString caminho = EscolherArquivoGravacaoProgramacao(this);
    if (caminho.isEmpty())
        return;
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    // The window as it stands, unchecked; the release values as whole numbers.
    uint8_t arquivo[kBytesArquivoSupervisao + 2] = {};
    // The state is saved, so a text that is no number is stored as the last good value, and a
    // release frequency of 60.7 as 60. The two extra bytes of arquivo leave room for the CRC.
    MontarImagemSupervisao(Opcoes(), TruncarLiberacao(RetardoFreq), TruncarLiberacao(RetardoTimer), arquivo);
    // Byte 300 carries the connection type on record for the current address;
    // SpeedButtonCarregarClick compares it when the file is loaded.
    arquivo[kTamanhoImagemSupervisao] = static_cast<uint8_t>(RegistroDisp(EnderecoAtual).TipoLigacao & 0xFF);
    const ResultadoGravacaoProgramacao r =
        GravarArquivoProgramacao(caminho, arquivo, kBytesArquivoSupervisao, kBytesArquivoSupervisao);
    plataforma::CursorEspera(false);
    // The path appears only after a complete save. A file that was created but not closed blanks
    // the panel, and other failures leave the former text.
    if (r.Gravado())
        DefinirPainelStatus(QFileInfo(caminho).absoluteFilePath());
    else if (r.criado && !r.fechado)
        DefinirPainelStatus(QStringLiteral(" "));
    InformarGravacaoProgramacao(this, r);
}

void TFormProg_Supervisao::SpeedButtonCarregarClick() {
    if (Ocupada())
        return;
    const QString caminho = EscolherArquivoLeituraProgramacao(this, QString());
    // Cancelling the choice is reported the same way as a file that could not be opened.
    if (caminho.isEmpty()) {
        InformarFalhaLeituraProgramacao(this, ResultadoLeituraProgramacao::NaoAberto);
        return;
    }
    Ocupacao ocupacao(this);
    plataforma::CursorEspera(true);
    // Read apart: the window's image changes only once the whole file has passed.
    uint8_t valores[kBytesArquivoSupervisao + 2] = {};
    const ResultadoLeituraProgramacao r =
        LerArquivoProgramacao(caminho, kBytesArquivoSupervisao, kBytesArquivoSupervisao, valores);
    plataforma::CursorEspera(false);
    if (!InformarFalhaLeituraProgramacao(this, r))
        return;
    const uint8_t tipo = valores[kTamanhoImagemSupervisao];
    // The quantities on offer depend on the connection type, so a file made for another type is
    // refused before anything in the window changes. Type 3 is printed as "TL 03".
    if (RegistroDisp(EnderecoAtual).TipoLigacao != tipo) {
        plataforma::Bip();
        plataforma::Mensagem(this, QStringLiteral("ERRO"),
                             QStringLiteral("Arquivo de programação para TL %1 , programação cancelada!")
                                 .arg(int(tipo), 2, 10, QLatin1Char('0')),
                             plataforma::Icone::Erro);
        return;
    }
    std::memcpy(ImagemSupervisao, valores, kTamanhoImagemSupervisao);
    // DecodificarProgSupervisao needs the flag at 0, as after a read. Loading fills the window and
    // sends nothing; the limits are tested by Verificar when a device is programmed.
    EdicaoLiberada = 0;
    DecodificarProgSupervisao();
    EdicaoLiberada = 1;
    plataforma::Bip();
    DefinirPainelStatus(QFileInfo(caminho).absoluteFilePath());
    InformarArquivoCarregado(this);
}

#include "moc_ProSupervisao.cpp"
