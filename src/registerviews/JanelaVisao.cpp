/*
 * Runs the polling loop of a register view and keeps its switch, LED and status bar in step with
 * it. A derived window builds the frame with CriarMoldura, lays it out with Montar, then calls
 * Ligar and, if that returns true, Laco with its own pass. Two states steer this: the window's
 * Desligada byte and the shared EstadoLeitura, which Laco tests before each pass.
 */
#include "registerviews/JanelaVisao.h"

#include "core/Geral.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHideEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TJanelaVisao::TJanelaVisao(const char* nome, const QString& legenda, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(legenda);
    // Fixed single border without title-bar buttons: "Fechar" is the way out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TJanelaVisao::~TJanelaVisao() = default;

void TJanelaVisao::CriarMoldura(const char* desligado, const char* ligado, std::function<void()> alternar) {
    Moldura.Criar(this, desligado, ligado);
    Moldura.SpeedButtonFechar->move(560, 3);
    Moldura.SpeedButtonFechar->setFixedWidth(70);
    for (QToolButton* b : {Moldura.Desligado, Moldura.Ligado})
        connect(b, &QToolButton::clicked, this, alternar);
    connect(Moldura.SpeedButtonFechar, &QToolButton::clicked, this, [this] { SpeedButtonFecharClick(); });
    // The LED exists only from here on, so CriarMoldura must run before Piscar, LedAceso, Ligar or
    // PararComErro.
    led_ = std::make_unique<LedVisao>(Moldura.PainelLed);
}

void TJanelaVisao::Montar(std::initializer_list<QWidget*> conteudo) {
    auto* v = new QVBoxLayout(this);
    // Ties the window's size to its layout, so it cannot be resized by hand.
    v->setSizeConstraint(QLayout::SetFixedSize);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    Moldura.PanelBotoes->setMinimumWidth(640);
    v->addWidget(Moldura.PanelBotoes);
    v->addWidget(Moldura.Identidade);
    for (QWidget* w : conteudo)
        v->addWidget(w);
    v->addWidget(Moldura.StatusBar);
}

bool TJanelaVisao::LedAceso() const { return led_->Aceso(); }

void TJanelaVisao::Piscar(bool ligado) { led_->Piscar(ligado); }

void TJanelaVisao::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, such as restoring a minimized window.
    // Skipping them keeps a running view from being reset.
    if (!evento->spontaneous())
        FormShow();
}

void TJanelaVisao::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    // Minimizing must not count as closing, so only a hide made by the program runs FormClose.
    if (!evento->spontaneous())
        FormClose();
}

void TJanelaVisao::MostrarIdentidade(int32_t serie, const QString& endereco, const QString& descricao) {
    Moldura.MostrarDesligado();
    Moldura.SpeedButtonFechar->show();
    // Pads the serial number with zeros to six digits: 1234 shows as 001234.
    Moldura.EditNSerie->setText(QStringLiteral("%1").arg(serie, 6, 10, QLatin1Char('0')));
    Moldura.EditEnd->setText(endereco);
    Moldura.EditDescr->setText(descricao);
}

// Toggles on the Desligada byte. Switching off only changes the state; the loop further up the
// call stack sees it after the current pass.
bool TJanelaVisao::Ligar() {
    SemReordenar = 85;
    if (Desligada() != 1) {
        Moldura.MostrarDesligado();
        Piscar(false);
        Desligada() = 1;
        EstadoLeitura = kLeituraSemComunicacao;
        return false;
    }
    Moldura.MostrarLigado();
    Piscar(true);
    Desligada() = 0;
    EstadoLeitura = kLeituraEmLaco;
    Moldura.DefinirPainel(0, QString());
    return true;
}

void TJanelaVisao::Laco(const std::function<bool()>& passada) {
    // A stop asked during a pass takes effect here, once the pass is complete.
    QPointer<TJanelaVisao> janela(this);
    for (;;) {
        plataforma::ProcessarEventos();
        // The order matters: handling events may have destroyed the window or stopped the loop, so
        // both are tested before the pass runs.
        if (!janela || EstadoLeitura != kLeituraEmLaco || !passada())
            return;
    }
}

void TJanelaVisao::PararComErro(int32_t codigo) {
    Moldura.Ligado->hide();
    Moldura.Desligado->show();
    Piscar(false);
    Desligada() = 1;
    Moldura.DefinirPainel(0, QStringLiteral("STATUS: Erro de comunicação"));
    MostrarErro(codigo);
    // Ends the loop even when the error came from outside a pass, as with a single request sent by
    // a button.
    EstadoLeitura = kLeituraSair;
    DicaVisao(Moldura.Desligado, kDicaVisaoDesligada);
}

void TJanelaVisao::SpeedButtonFecharClick() {
    EstadoLeitura = kLeituraSair;
    // Calls the base version on purpose: this class's reject() leads back here and would recurse
    // without end. Hiding the dialog then triggers FormClose through hideEvent.
    QDialog::reject();
    principal::Mostrar();
}

void TJanelaVisao::reject() { SpeedButtonFecharClick(); }

void TJanelaVisao::FormClose() {
    Moldura.Ligado->hide();
    Moldura.Desligado->show();
    Desligada() = 1;
    principal::InstalarDica({});
}

#include "moc_JanelaVisao.cpp"
#include "platform/Eventos.h"
