#include "devices/Altera.h"

#include "core/Cadastro.h"
#include "core/CampoRelacao.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Geral.h"
#include "core/IdentificacaoDispositivo.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Serial.h"
#include "devices/UdpSearch.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

plataforma::Instancia<TFormAlterar> FormAlterar;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
constexpr int kClasseC = 2;
// Writing this coil makes the meter apply its new settings and restart.
constexpr int kCoilAplicar = 6;
constexpr int kRegistroRelacoes = 40001;
constexpr int kRegistroLigacao = 40006;
constexpr int kTIMaximo = 60;

const char* const kItensTL[] = {
    "00 - Trifásico Estrela 3 Elementos 4 Fios",
    "01 - Bifásico",
    "02 - Monofásico",
    "03 - Trifásico Estrela Equilibrado 1 Elemento 2 Fios",
    "48 - Trifásico Delta 3 Elementos",
    "49 - Trifásico Delta 2 Elementos",
};

bool ModeloQuadrix(int modelo) { return modelo >= 144 && modelo <= 152; }

// The record of stDisp at EnderecoAtual, when that is an index of it.
const RegistroDispositivo* RegistroAtual() {
    return EnderecoAtual >= 0 && EnderecoAtual < kRegistrosDispCfg ? &stDisp[EnderecoAtual] : nullptr;
}

// Beep, message under "Atenção", focus on the edit to correct: the refusals of the edits.
bool Recusar(QWidget* janela, QWidget* foco, const QString& texto) {
    plataforma::Bip();
    plataforma::Mensagem(janela, kAtencao, texto, plataforma::Icone::Erro);
    foco->setFocus();
    plataforma::CursorEspera(false);
    return false;
}

bool FalhaRequisicao(int32_t resultado) {
    MostrarErro(resultado);
    plataforma::CursorEspera(false);
    return false;
}

// A ratio typed with either decimal separator, as the 32-bit value the meter will hold, when
// the fields take it (RelacaoAceita); the edit then shows it with two decimals.
bool LerRelacao(QLineEdit* edit, float& valor) {
    const QString texto = NormalizarDecimal(edit->text());
    edit->setText(texto);
    bool ok = false;
    const float v = static_cast<float>(QLocale().toDouble(texto, &ok));
    if (!ok || !RelacaoAceita(static_cast<double>(v)))
        return false;
    valor = v;
    edit->setText(TextoDecimal(v, 2));
    return true;
}

// Writes `dados` at `registro` and reads them back; false (shown) on a failed write or read,
// or a read-back that differs.
bool GravarEConferir(uint8_t unidade, int registro, const uint8_t* dados, int quantidade) {
    const int32_t escrito = quantidade == 1 ? EscreverRegister(unidade, registro, dados)
                                            : EscreverRegisters(unidade, registro, quantidade, dados);
    if (escrito != kFeito)
        return FalhaRequisicao(escrito);
    uint8_t lido[8] = {};
    const int32_t r = LerHoldingRegisters(unidade, registro, quantidade, lido, sizeof lido);
    if (r < 0)
        return FalhaRequisicao(r);
    if (r != quantidade || std::memcmp(lido, dados, size_t(2 * quantidade)) != 0)
        return FalhaRequisicao(kErroProgramacao);
    return true;
}

} // namespace

// ---- Plain rules -----------------------------------------------------------------------------

QString TituloAlterar(int modelo) {
    switch (modelo) {
    case 145: return QStringLiteral("Quadrix Plus - Alterar");
    case 146: return QStringLiteral("Quadrix Plus MM - Alterar");
    case 147: return QStringLiteral("Quadrix Vistor - Alterar");
    case 148: return QStringLiteral("Quadrix Vistor MM - Alterar");
    case 149: return QStringLiteral("Korrin - 5 - Alterar");
    case 150: return QStringLiteral("Quadrix 120- Alterar");
    case 151: return QStringLiteral("Korrin - 5 2S - Alterar");
    case 152: return QStringLiteral("Quadrix C - Alterar");
    default: return QStringLiteral("Quadrix - Alterar");
    }
}

bool TipoLigacaoAceito(int codigo, int modelo, int versao) {
    switch (codigo) {
    case 0:
    case 2:
    case 48:
    case 49:
        return true;
    case 1:
        return ModeloQuadrix(modelo) && !(modelo == 146 && (versao == 16 || versao == 19));
    case 3:
        return ModeloQuadrix(modelo);
    default:
        return false;
    }
}

// ---- The window ------------------------------------------------------------------------------

TFormAlterar::TFormAlterar(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormAlterar"));
    // Single border, no close box: it ends through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Controle(this, PageControl1, "PageControl1");
    Controle(PageControl1, TabSheetParametros, "TabSheetParametros");
    Controle(PageControl1, TabSheetRede, "TabSheetRede");
    PageControl1->addTab(TabSheetParametros, QStringLiteral("Parametros gerais"));
    PageControl1->addTab(TabSheetRede, QStringLiteral("Configurações de rede"));

    QWidget* p = TabSheetParametros;
    Controle(p, LabelCodigo, "LabelCodigo");
    Controle(p, LabelSerie, "LabelSerie");
    Controle(p, LabelEndereco, "LabelEndereco");
    Controle(p, LabelDescricao, "LabelDescricao");
    Controle(p, LabelTP, "LabelTP");
    Controle(p, LabelTC, "LabelTC", QStringLiteral("TC"));
    Controle(p, LabelFaixaTP, "LabelFaixaTP", QStringLiteral("(0,01 - 9999,99)"));
    Controle(p, LabelFaixaTC, "LabelFaixaTC", QStringLiteral("(0,01 - 9999,99)"));
    Controle(p, LabelKE, "LabelKE");
    Controle(p, LabelTL, "LabelTL");
    Controle(p, LabelTI, "LabelTI");
    Controle(p, LabelFaixaTI, "LabelFaixaTI", QStringLiteral("(0 - 60)"));
    Controle(p, LabelCorrente, "LabelCorrente");
    Controle(p, Label17, "Label17");
    Controle(p, EditModelo, "EditModelo");
    EditModelo->setEnabled(false);
    EditModelo->setReadOnly(true);
    Controle(p, EditNSerie, "EditNSerie");
    EditNSerie->setEnabled(false);
    EditNSerie->setReadOnly(true);
    Controle(p, EditDescr, "EditDescr");
    EditDescr->setMaxLength(30);
    EditDescr->setMinimumWidth(230);
    Controle(p, EditTP, "EditTP");
    EditTP->setMaxLength(7);
    Controle(p, EditTC, "EditTC");
    EditTC->setMaxLength(7);
    Controle(p, ComboBoxTL, "ComboBoxTL");
    for (const char* item : kItensTL)
        ComboBoxTL->addItem(QString::fromUtf8(item));
    Controle(p, EditTI, "EditTI");
    EditTI->setMaxLength(2);
    Controle(p, EditEnd, "EditEnd");
    EditEnd->setMaxLength(15);
    Controle(p, EditKE, "EditKE");
    Controle(p, CheckBoxInverter, "CheckBoxInverter");
    Controle(p, BitBtnAlteraIP, "BitBtnAlteraIP", QStringLiteral("Atualiza Cadastro"));
    for (QWidget* oculto : std::initializer_list<QWidget*>{EditEnd, LabelEndereco, BitBtnAlteraIP, EditKE, LabelKE,
                                                            LabelCorrente, CheckBoxInverter, Label17})
        oculto->hide();

    auto* gp = new QGridLayout(p);
    gp->addWidget(LabelCodigo, 0, 0);
    gp->addWidget(EditModelo, 0, 1);
    gp->addWidget(LabelSerie, 1, 0);
    gp->addWidget(EditNSerie, 1, 1);
    gp->addWidget(LabelDescricao, 2, 0);
    gp->addWidget(EditDescr, 2, 1, 1, 2);
    gp->addWidget(LabelTP, 3, 0);
    gp->addWidget(EditTP, 3, 1);
    gp->addWidget(LabelFaixaTP, 3, 2);
    gp->addWidget(LabelTC, 4, 0);
    gp->addWidget(EditTC, 4, 1);
    gp->addWidget(LabelFaixaTC, 4, 2);
    gp->addWidget(LabelTL, 5, 0);
    gp->addWidget(ComboBoxTL, 5, 1, 1, 2);
    gp->addWidget(LabelTI, 6, 0);
    gp->addWidget(EditTI, 6, 1);
    gp->addWidget(LabelFaixaTI, 6, 2);
    gp->setRowStretch(7, 1);

    QWidget* r = TabSheetRede;
    Controle(r, LabelIP, "LabelIP", QStringLiteral("Endereço IP"));
    Controle(r, LabelGateway, "LabelGateway", QStringLiteral("Gateway"));
    auto* gr = new QGridLayout(r);
    gr->addWidget(LabelIP, 0, 0);
    gr->addWidget(LabelGateway, 1, 0);
    QLineEdit** octetos[] = {&EditIP1, &EditIP2, &EditIP3, &EditIP4, &EditGW1, &EditGW2, &EditGW3, &EditGW4};
    const char* nomes[] = {"EditIP1", "EditIP2", "EditIP3", "EditIP4", "EditGW1", "EditGW2", "EditGW3", "EditGW4"};
    for (int i = 0; i < 8; ++i) {
        QLineEdit* e = Controle(r, *octetos[i], nomes[i]);
        e->setMaxLength(3);
        e->setFixedWidth(48);
        e->installEventFilter(this);
        gr->addWidget(e, i / 4, 1 + i % 4);
    }
    RadioGroupMascSubRede = new GrupoOpcoes(
        QStringLiteral("Máscara de SubRede"),
        {QStringLiteral("Classe A"), QStringLiteral("Classe B"), QStringLiteral("Classe C")}, r);
    RadioGroupMascSubRede->setObjectName(QStringLiteral("RadioGroupMascSubRede"));
    Controle(r, ComboBoxMascSubRede, "ComboBoxMascSubRede");
    ComboBoxMascSubRede->setMaxVisibleItems(9);
    gr->addWidget(RadioGroupMascSubRede, 2, 0, 1, 5);
    gr->addWidget(ComboBoxMascSubRede, 3, 1, 1, 4);
    gr->setRowStretch(4, 1);

    Controle(this, BitBtnAlterar, "BitBtnAlterar");
    BitBtnAlterar->setToolTip(QStringLiteral("Atualiza os parâmetros do medidor e atualiza o cadastro."));
    BitBtnAlterar->setAutoDefault(false);
    Controle(this, BitBtnCancelar, "BitBtnCancelar");
    BitBtnCancelar->setAutoDefault(false);
    Controle(this, igHelpButton1, "igHelpButton1", QStringLiteral("?"));
    igHelpButton1->setAutoDefault(false);
    TimerLeituraUDP = new QTimer(this);
    TimerLeituraUDP->setObjectName(QStringLiteral("TimerLeituraUDP"));
    TimerLeituraUDP->setSingleShot(true);
    TimerLeituraUDP->setInterval(100);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(igHelpButton1);
    botoes->addStretch();
    botoes->addWidget(BitBtnAlterar);
    botoes->addWidget(BitBtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControl1);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* e : {EditDescr, EditTP, EditTC, EditTI, EditEnd})
        e->installEventFilter(this);
    for (int i = 0; i < RadioGroupMascSubRede->Quantidade(); ++i)
        connect(RadioGroupMascSubRede->Item(i), &QRadioButton::clicked, this, [this] { RadioGroupMascSubRedeClick(); });
    connect(TimerLeituraUDP, &QTimer::timeout, this, [this] { TimerLeituraUDPTimer(); });
    QPointer<TFormAlterar> eu(this);
    connect(BitBtnAlterar, &QPushButton::clicked, this, [eu] {
        ExecutarQuandoLivre([eu] {
            if (eu && eu->isVisible())
                eu->BitBtnAlterarClick();
        }, eu->BitBtnAlterar);
    });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });
    connect(igHelpButton1, &QPushButton::clicked, this, [this] { plataforma::AvisarAjudaIndisponivel(this); });
    FormCreate();
}

TFormAlterar::~TFormAlterar() { delete UdpProgIP; }

void TFormAlterar::FormCreate() {
    setWindowTitle(TituloAlterar(0));
    LabelCodigo->setText(QStringLiteral("Código"));
    LabelSerie->setText(QStringLiteral("Série"));
    LabelEndereco->setText(QStringLiteral("Endereço IP"));
    LabelDescricao->setText(QStringLiteral("Descrição"));
    LabelTP->setText(QStringLiteral("TP"));
    LabelKE->setText(QStringLiteral("KE"));
    LabelTL->setText(QStringLiteral("TL"));
    LabelTI->setText(QStringLiteral("TI"));
    BitBtnAlterar->setText(QStringLiteral("Alterar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
    LabelCorrente->setText(QStringLiteral("Corrente"));
    CheckBoxInverter->setText(QStringLiteral("Inverter"));
}

void TFormAlterar::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFormAlterar::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

bool TFormAlterar::eventFilter(QObject* alvo, QEvent* evento) {
    auto* edit = qobject_cast<QLineEdit*>(alvo);
    if (edit && evento->type() == QEvent::KeyPress && !edit->objectName().startsWith(QLatin1String("EditIP")) &&
        !edit->objectName().startsWith(QLatin1String("EditGW")))
        return EditEndKeyPress(static_cast<QKeyEvent*>(evento)->key());
    if (edit && evento->type() == QEvent::FocusOut && edit->parent() == TabSheetRede) {
        // Leaving the edit for another control of this window, not the window losing focus.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && isVisible() && !verificando_) {
            // The message moves the focus too: one check at a time.
            verificando_ = true;
            VerificarOcteto(edit);
            verificando_ = false;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

bool TFormAlterar::EditEndKeyPress(int tecla) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

bool TFormAlterar::VerificarOcteto(QLineEdit* edit) {
    bool ok = false;
    const int valor = edit->text().toInt(&ok, 10);
    if (ok && valor >= 0 && valor <= 255)
        return true;
    plataforma::Mensagem(this, QStringLiteral("Erro"),
                         QStringLiteral("O campo deve ser preenchido com um valor inteiro entre 0 e 255"),
                         plataforma::Icone::Erro);
    PageControl1->setCurrentWidget(TabSheetRede);
    edit->setFocus();
    return false;
}

void TFormAlterar::FormShow() {
    emClique_ = false;
    BitBtnAlterar->setEnabled(false);
    PageControl1->setCurrentWidget(TabSheetParametros);

    const cadastro::LinhaMedidor linha = cadastro::LerLinha(Medidor());
    EditNSerie->setText(QStringLiteral("%1").arg(linha.NSerie, 7, 10, QLatin1Char('0')));
    const auto Hex = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    EditModelo->setText(VersaoAtual == 255 ? Hex(ModeloAtual) : Hex(ModeloAtual) + QLatin1Char(' ') + Hex(VersaoAtual));
    EditEnd->setText(linha.IPClient);
    plataforma::TextoDoInicio(EditDescr, linha.Descricao);
    // A row that cannot be read is not used (the operator is told why), nor a null field; a
    // value the fields cannot show as it is (TI 300, 15.7, a ratio beyond 9999.99 or with
    // more than two decimals) is refused, never cut or rounded: the field stays empty and
    // "Alterar" asks for one.
    const bool legivel = cadastro::LinhaLegivel(this, Medidor(), linha);
    const auto guardado = [&](cadastro::Coluna c) { return legivel && linha.Ok(c) && !linha.Nulo(c); };
    // A ratio held that the field cannot show leaves it empty and is remembered, so that
    // "Alterar" asks for one to be typed instead of calling the empty field invalid.
    const auto relacao = [&](cadastro::Coluna c, double v, bool& naoMostrado) {
        const QString texto = guardado(c) ? TextoRelacao(v) : QString();
        naoMostrado = guardado(c) && texto.isEmpty();
        return texto;
    };
    EditTP->setText(relacao(cadastro::Coluna::TP, linha.TP, tpNaoMostrado_));
    EditTC->setText(relacao(cadastro::Coluna::TC, linha.TC, tcNaoMostrado_));
    const bool tiUsavel = guardado(cadastro::Coluna::TI) && std::isfinite(linha.TI) && linha.TI >= 0 &&
                          linha.TI <= kTIMaximo && linha.TI == std::floor(linha.TI);
    EditTI->setText(tiUsavel ? QString::number(static_cast<int>(linha.TI)) : QString());

    // The current device's connection type picks the item; none that matches leaves the last.
    ComboBoxTL->setCurrentIndex(ComboBoxTL->count() - 1);
    for (int i = 0; i < ComboBoxTL->count(); ++i) {
        if (ComboBoxTL->itemText(i).left(2).toInt() == TipoLigacao) {
            ComboBoxTL->setCurrentIndex(i);
            break;
        }
    }
    // The window talks to the device it shows, the current one.
    Mostrado = DispositivoAtual();
    Alterado = Mostrado;

    setWindowTitle(TituloAlterar(linha.Modelo));
    EditTP->setEnabled(true);
    EditTC->setEnabled(true);
    const bool quadrix = ModeloQuadrix(linha.Modelo);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelTL, ComboBoxTL, LabelTI, EditTI, LabelFaixaTI})
        w->setEnabled(quadrix);

    PodeBuscarUdp = 1;
    delete UdpProgIP;
    UdpProgIP = new TUdpSearch(this);
    // Queued: the thread object may go away with the window while its signal is still running.
    connect(UdpProgIP, &TUdpSearch::UdpMsgProgrammed, this, [this] { UdpMsgProgrammed(); }, Qt::QueuedConnection);
    TimerLeituraUDP->start();
    principal::Ocultar();
}

void TFormAlterar::TimerLeituraUDPTimer() {
    TimerLeituraUDP->stop();
    ConectarDispositivo();
    SetupRecebido = 0;
    if (UdpProgIP)
        UdpProgIP->PedirSetup(Mostrado.IP);
    EsperarSetupUdp();

    const QStringList partes = Mostrado.IP.split(QLatin1Char('.'));
    QLineEdit* ip[] = {EditIP1, EditIP2, EditIP3, EditIP4};
    QLineEdit* gw[] = {EditGW1, EditGW2, EditGW3, EditGW4};
    for (int i = 0; i < 4; ++i) {
        ip[i]->setText(partes.value(i));
        gw[i]->setText(QString::number(EnvioUdp[16 + i]));
    }
    RadioGroupMascSubRede->DefinirItemIndex(kClasseC);
    RadioGroupMascSubRedeClick();
    // The interface's present mask; one of more than 8 host bits is no class C entry.
    ComboBoxMascSubRede->setCurrentIndex(IndiceMascaraClasseC(EnvioUdp[10]));
    BitBtnAlterar->setEnabled(!AcessoRestrito);
}

void TFormAlterar::RadioGroupMascSubRedeClick() {
    ComboBoxMascSubRede->clear();
    ComboBoxMascSubRede->addItems(Mascaras(RadioGroupMascSubRede->ItemIndex()));
    ComboBoxMascSubRede->setCurrentIndex(0);
}

bool TFormAlterar::ConferirCampos() {
    if (!DescricaoPreenchida(EditDescr->text()))
        return Recusar(this, EditDescr, PedidoDescricao());
    float tp = TPAtual;
    float tc = TCAtual;
    // Left empty because the meter's own value could not be shown: that is no fault of the
    // operator's, who is asked to type one.
    const auto digitar = [this](QLineEdit* edit, const char* nome) {
        return Recusar(this, edit, PedidoRelacaoNaoMostrada(QLatin1String(nome)));
    };
    if (EditTP->isEnabled() && EditTP->text().isEmpty() && tpNaoMostrado_)
        return digitar(EditTP, "TP");
    if (EditTP->isEnabled() && !LerRelacao(EditTP, tp))
        return Recusar(this, EditTP, QStringLiteral("TP inválido!"));
    if (EditTC->isEnabled() && EditTC->text().isEmpty() && tcNaoMostrado_)
        return digitar(EditTC, "TC");
    if (EditTC->isEnabled() && !LerRelacao(EditTC, tc))
        return Recusar(this, EditTC, QStringLiteral("TC inválido!"));
    int tl = TipoLigacao;
    if (ComboBoxTL->isEnabled()) {
        bool ok = false;
        tl = ComboBoxTL->currentText().left(2).toInt(&ok, 10);
        if (!ok || !TipoLigacaoAceito(tl, ModeloAtual, VersaoAtual))
            return Recusar(this, ComboBoxTL, QStringLiteral("TL inválido!"));
    } else if (const RegistroDispositivo* r = RegistroAtual()) {
        tl = r->TipoLigacao;
    }
    int ti = TIAtual;
    if (EditTI->isEnabled()) {
        bool ok = false;
        ti = EditTI->text().toInt(&ok, 10);
        if (!ok || ti < 0 || ti > kTIMaximo)
            return Recusar(this, EditTI, QStringLiteral("TI inválido!"));
        EditTI->setText(QString::number(ti));
    } else if (const RegistroDispositivo* r = RegistroAtual()) {
        ti = r->TI;
    }
    // The network settings go out after the meter was reprogrammed: a bad octet must stop the
    // change before anything is written.
    for (QLineEdit* e : {EditIP1, EditIP2, EditIP3, EditIP4, EditGW1, EditGW2, EditGW3, EditGW4}) {
        if (!VerificarOcteto(e)) {
            plataforma::CursorEspera(false);
            return false;
        }
    }
    // What the press writes, kept with the device it is for until the meter and the
    // interface took it.
    Alterado = Mostrado;
    Alterado.TP = tp;
    Alterado.TC = tc;
    Alterado.TipoLigacao = tl;
    Alterado.TI = ti;
    return true;
}

bool TFormAlterar::ProgramarMedidor() {
    // The meter at the registered address must be the row's meter.
    const int nserie = EditNSerie->text().toInt();
    auto u = static_cast<uint8_t>(Alterado.Modelo == 176 ? 255 : 1);
    uint8_t s[4] = {};
    const int32_t lidos = LerInputRegisters(u, 30001, 2, s, sizeof s);
    if (lidos != 2)
        return FalhaRequisicao(lidos < 0 ? lidos : kSemResposta);
    if (LerInt32BE(s) != nserie) {
        AvisarSerieInvalida(this);
        return false;
    }

    uint8_t b[256] = {};
    int32_t r = 0;
    uint8_t unidade = u;
    if (Alterado.Modelo == 147 || Alterado.Modelo == 148)
        r = LerSlaveId(u, b, sizeof b);
    else
        r = LerIdentificacaoPorSerie(static_cast<uint32_t>(Alterado.NSerie), b, sizeof b, unidade);
    // No answer leaves the model as it was; an answer that does not say what the meter is
    // ends the change before anything is written.
    if (r >= 0 && !IdentificacaoReconhecida(r, b)) {
        AvisarIdentificacaoInvalida(this);
        return false;
    }
    if (r > 0 && unidade != u) {
        // Another unit answered: believed only once it answers with this meter's serial.
        if (!SerieConfirmadaNaUnidade(this, unidade, nserie))
            return false;
        u = unidade;
    }
    Alterado.Endereco = u;
    if (r > 0) {
        Alterado.Modelo = b[0];
        Alterado.Versao = b[1];
    }

    if (cadastro::LerLinha(Medidor()).Modelo != 113) {
        uint8_t relacoes[8] = {};
        std::memcpy(relacoes, &Alterado.TP, 4);
        std::memcpy(relacoes + 4, &Alterado.TC, 4);
        if (!GravarEConferir(u, kRegistroRelacoes, relacoes, 4))
            return false;
        const uint8_t ligacao[2] = {static_cast<uint8_t>(Alterado.TipoLigacao & 0xFF),
                                    static_cast<uint8_t>(Alterado.TI & 0xFF)};
        if (!GravarEConferir(u, kRegistroLigacao, ligacao, 1))
            return false;
    }

    // Apply and restart; the meter drops the connection while it does.
    EscreverCoil(u, kCoilAplicar, 1);
    plataforma::Esperar(1000);
    ReconectarSocket();
    if (!SocketAtivo())
        ConectarDispositivo();
    plataforma::ProcessarEventos();
    plataforma::CursorEspera(true);
    return true;
}

void TFormAlterar::BitBtnAlterarClick() {
    // It writes to the meter and to the register: not at the read-only level.
    if (AcessoRestrito || emClique_ || !BitBtnAlterar->isEnabled())
        return;
    emClique_ = true;
    const auto fim = qScopeGuard([this] { emClique_ = false; });
    if (!SocketAtivo())
        ConectarDispositivo();
    if (SocketAtivo())
        AbortarEspera = 0;
    plataforma::CursorEspera(true);
    cadastro::LocalizarSerie(Medidor(), EditNSerie->text().toInt());
    if (!ConferirCampos())
        return;
    // From here on the window can only be cancelled unless the interface acknowledges.
    BitBtnAlterar->setEnabled(false);
    const EscritaConfirmada escrita(this);
    // Its requests go to the device it shows, whatever else is current meanwhile.
    const ConversaCom conversa(Alterado);
    if (!ProgramarMedidor())
        return;
    EnviarRedeAlterar(this);
}

void EnviarRedeAlterar(TFormAlterar* janela) {
    if (!janela || !janela->UdpProgIP || AcessoRestrito)
        return;
    QLineEdit* ip[] = {janela->EditIP1, janela->EditIP2, janela->EditIP3, janela->EditIP4};
    QLineEdit* gw[] = {janela->EditGW1, janela->EditGW2, janela->EditGW3, janela->EditGW4};
    for (int i = 0; i < 4; ++i) {
        NovoIP[i] = static_cast<uint8_t>(ip[i]->text().toInt());
        NovoGateway[i] = static_cast<uint8_t>(gw[i]->text().toInt());
    }
    std::memcpy(EnvioUdp + 4, NovoIP, 4);
    std::memcpy(EnvioUdp + 16, NovoGateway, 4);
    // Without a chosen mask the interface keeps the host-bit count it has.
    const int bits = BitsHost(janela->RadioGroupMascSubRede->ItemIndex(), janela->ComboBoxMascSubRede->currentIndex());
    if (bits >= 0)
        EnvioUdp[10] = static_cast<uint8_t>(bits);
    janela->UdpProgIP->ProgramarIpAlterar(QByteArray(reinterpret_cast<const char*>(EnvioUdp), kTamanhoEnvioUdp),
                                          janela->Mostrado.IP);
}

void TFormAlterar::UdpMsgProgrammed() {
    if (ResultadoProgramacao != 0xAA || AcessoRestrito) {
        plataforma::CursorEspera(false);
        return;
    }
    plataforma::CursorEspera(true);
    ResultadoProgramacao = 0x55;
    // The meter under its new address (the same one when only the rest changed).
    Dispositivo novo = Alterado;
    novo.IP = TextoIP(NovoIP);
    novo.Descricao = EditDescr->text();
    plataforma::TTabela* t = Medidor();
    bool gravado = false;
    if (t && cadastro::LocalizarSerie(t, EditNSerie->text().toInt())) {
        cadastro::AlteracaoMedidor a;
        a.IPClient = novo.IP;
        a.Descricao = novo.Descricao;
        a.TP = DecimalDoFloat(novo.TP);
        a.TC = DecimalDoFloat(novo.TC);
        a.TI = novo.TI;
        a.TL = novo.TipoLigacao;
        gravado = cadastro::Gravar(this, t, a, cadastro::CursorApos::LinhaGravada);
    }
    plataforma::CursorEspera(false);
    // A register that did not take the change leaves the device as it was known.
    if (!gravado)
        return;
    TornarAtual(novo);
    principal::MostrarParametros();
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"), plataforma::Icone::Aviso);
    EstadoLeitura = kLeituraSair;
    QDialog::done(QDialog::Accepted);
}

void TFormAlterar::BitBtnCancelarClick() {
    EstadoLeitura = kLeituraSair;
    // Nothing changed: the grid goes back to the row of the current device.
    cadastro::LocalizarIP(Medidor(), IPAtual);
    if (principal::Visivel())
        principal::FocarGrade();
    plataforma::CursorEspera(false);
    QDialog::reject();
}

void TFormAlterar::reject() { BitBtnCancelarClick(); }

void TFormAlterar::FormClose() {
    TimerLeituraUDP->stop();
    cadastro::Reabrir(Medidor(), EditNSerie->text().toInt());
    delete UdpProgIP;
    UdpProgIP = nullptr;
    PodeBuscarUdp = 0;
    principal::Mostrar();
}

#include "moc_Altera.cpp"
