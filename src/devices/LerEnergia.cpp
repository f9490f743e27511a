#include "devices/LerEnergia.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Comandos.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

plataforma::Instancia<TFormLerEnergia> FormLerEnergia;
// Built when a walk of the register first fills it, not when the program loads.
std::vector<QString> ListaIPsEnergia;
uint32_t TotalDispositivosEnergia = 0;
int32_t PrimeiroDispositivoPagina = 0;
uint8_t PaginaValida = 0;
QStringList LinhasEnergia;

namespace {

plataforma::RegistroReset reset([] {
    ListaIPsEnergia.clear();
    TotalDispositivosEnergia = 0;
    PrimeiroDispositivoPagina = 0;
    PaginaValida = 0;
    LinhasEnergia.clear();
});

constexpr int kQuadros = TFormLerEnergia::kQuadros;
const QString kErroComunicacao = QStringLiteral("ERRO DE COMUNICAÇÃO");

// Devices on the list, as far as the list reaches: a longer register is beyond the window.
int32_t TotalNavegavel() {
    return static_cast<int32_t>(std::min<uint32_t>(TotalDispositivosEnergia, kMaxIPsEnergia));
}

bool Rodando(const TFormLerEnergia* janela) {
    return EstadoLeitura == kLeituraEmLaco && janela && janela->isVisible();
}

// One value line: "EA+" value unit "EA-" value unit, as "%s %8s %-5s %s %8s %-5s"; a device
// that keeps only one of the two gets the first half alone.
QString LinhaEnergias(const QString& rotulo1, std::optional<float> valor1, const QString& rotulo2,
                      std::optional<float> valor2, const QString& unidade) {
    QStringList partes;
    for (const auto& [rotulo, valor] : {std::pair{rotulo1, valor1}, std::pair{rotulo2, valor2}}) {
        if (!valor)
            continue;
        QString prefixada;
        const QString texto = FormatarGrandezaKilo(double(*valor), unidade, prefixada);
        partes << rotulo << texto.rightJustified(8) << prefixada.leftJustified(5);
    }
    return partes.join(QLatin1Char(' '));
}

// Where a device keeps the energies its own reading window shows: the first input register,
// how many registers to read, and the pair holding EA+, ER+, EA- and ER- in turn (none: the
// device keeps no such energy). The newer families keep them from 30201, where the classic
// layout has its apparent powers at 30053; the DC meter keeps imported and exported energy
// and no reactive one; the classic layout keeps EnergiasClassicas of them (the input counters
// of model 96 follow its two).
struct RegistrosEnergia {
    int primeiro;
    int quantidade;
    std::array<std::optional<int>, 4> par;
};

RegistrosEnergia RegistrosEnergiaDoModelo(int modelo) {
    if (ModeloLumbraDC(modelo))
        return {30201, 4, {0, std::nullopt, 1, std::nullopt}};
    if (ModeloFamiliaNova(modelo))
        return {30201, 8, {0, 1, 2, 3}};
    const int energias = EnergiasClassicas(modelo);
    RegistrosEnergia r{30053, 2 * energias, {}};
    for (int i = 0; i < energias; ++i)
        r.par[size_t(i)] = i;
    return r;
}

QPixmap DesenharLed(const QColor& cor) {
    QPixmap led(16, 16);
    led.fill(Qt::transparent);
    QPainter p(&led);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(cor);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return led;
}

void DefinirDica(QWidget* w, const QString& dica) {
    const int barra = dica.indexOf(QLatin1Char('|'));
    w->setToolTip(barra < 0 ? dica : dica.left(barra));
    w->setStatusTip(barra < 0 ? dica : dica.mid(barra + 1));
}

} // namespace

bool PreencherListaIPsEnergia(std::vector<cadastro::LinhaMedidor>* linhas) {
    ListaIPsEnergia.assign(kMaxIPsEnergia, QString());
    if (linhas)
        linhas->clear();
    TotalDispositivosEnergia = 0;
    plataforma::TTabela* t = Medidor();
    if (!t || !t->Active())
        return false;
    t->First();
    TotalDispositivosEnergia = static_cast<uint32_t>(t->RecordCount());
    for (int i = 0; !t->Eof() && i < kMaxIPsEnergia; ++i, t->Next()) {
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
        ListaIPsEnergia[i] = linha.IPClient;
        if (linhas)
            linhas->push_back(linha);
    }
    t->First();
    return true;
}

// ---- The loop ------------------------------------------------------------------------------

void LerEnergiaTodos(TFormLerEnergia* janela) {
    // The loop belongs to the open window: without it nothing would ever stop it.
    if (!janela || !janela->isVisible()) {
        EstadoLeitura = kLeituraSair;
        return;
    }
    // Each device is talked to as itself; the current device stays the one it was, and the
    // register's cursor comes back to its row.
    const principal::CaminhadaPeloCadastro caminhada;
    PreencherListaIPsEnergia();
    // The register may have shrunk since the page was chosen: the page stays within it.
    PrimeiroDispositivoPagina = std::clamp(PrimeiroDispositivoPagina, 0, std::max(0, TotalNavegavel() - kQuadros));

    while (Rodando(janela)) {
        int n = 0;
        PaginaValida = 1;
        for (int32_t i = PrimeiroDispositivoPagina; i < PrimeiroDispositivoPagina + kQuadros && Rodando(janela); ++i) {
            if (i < 0 || size_t(i) >= ListaIPsEnergia.size() || ListaIPsEnergia[size_t(i)].isEmpty())
                break;
            const QString ip = ListaIPsEnergia[size_t(i)];
            LinhasEnergia << ip;
            plataforma::TTabela* t = Medidor();
            if (!t || !cadastro::LocalizarLinhaDoIP(t, i, ip)) {
                // The row went away while the loop ran: the list is read again.
                LinhasEnergia.clear();
                PreencherListaIPsEnergia();
                PaginaValida = 0;
                break;
            }
            const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
            LinhasEnergia << linha.Descricao;
            {
                const Dispositivo dispositivo = DispositivoDaLinha(linha);
                const ConversaCom conversa(dispositivo);
                if (ConectarEnergia(dispositivo.IP) && Rodando(janela)) {
                    // The connection may have left the cursor elsewhere.
                    cadastro::LocalizarLinhaDoIP(t, i, ip);
                    LerEnergiaDispositivo(janela);
                    DesconectarEnergia();
                }
            }
            if (!Rodando(janela) || PaginaValida == 0) {
                // Stopped, or another page was asked for while this device was read: the
                // new page starts in box 1 of the emptied boxes.
                LinhasEnergia.clear();
                break;
            }
            MostrarQuadroEnergia(janela, n);
            ++n;
            const int passos = linha.Modelo == 176 ? 26 : 2;
            for (int p = 0; p < passos && Rodando(janela); ++p)
                plataforma::EsperarProcessando(60);
            if (PaginaValida == 0)
                break;
        }
        // A page that showed no device (an empty address) still lets events run.
        if (n == 0 && Rodando(janela))
            plataforma::EsperarProcessando(60);
    }
    if (EstadoLeitura == kLeituraEmLaco)
        EstadoLeitura = kLeituraSair;
}

bool ConectarEnergia(const QString& ip) {
    AtrasoReconexao = 20;
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return SocketAtivo();
    TConexao& c = Conexao();
    QTcpSocket* s = c.ClientSocket;
    const auto Parado = [] { return EstadoLeitura == kLeituraSair; };
    // These wait for the network rather than pace a device: never below the time-out floor.
    const int limiteFechar = std::max(plataforma::PausaEfetiva(256 * 10), plataforma::TimeoutEfetivo(256 * 10));
    const int limiteAbrir = std::max(plataforma::PausaEfetiva(256 * 40), plataforma::TimeoutEfetivo(256 * 40));
    for (int tentativa = 0; tentativa < 3 && !Parado(); ++tentativa) {
        if (s->state() != QAbstractSocket::UnconnectedState) {
            AbortarEspera = 0;
            s->close();
            EsperarAte([&] { return s->state() == QAbstractSocket::UnconnectedState || Parado(); }, limiteFechar);
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->abort();
        }
        plataforma::Esperar(200);
        AbortarEspera = 0;
        plataforma::ConectarTcp(s, ip, plataforma::PortaModbus(ip));
        // An error event (refused, unreachable) sets AbortarEspera: nothing more will come.
        EsperarAte([&] { return SocketAtivo() || AbortarEspera || Parado(); }, limiteAbrir);
        if (ConcluirTentativaConexao())
            break;
    }
    return SocketAtivo();
}

void LerEnergiaDispositivo(TFormLerEnergia* janela) {
    if (janela) {
        const bool primeiro = janela->ImageLed1->isVisible();
        janela->ImageLed1->setVisible(!primeiro);
        janela->ImageLed2->setVisible(primeiro);
    }
    plataforma::TTabela* t = Medidor();
    if (!t)
        return;
    // The row's own model, sub-model, firmware and unit id: the current device, loaded in the
    // main window, is another one, which stays as it was.
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    // A unit id that does not fit a frame would address another device.
    if (linha.EndModbus < 0 || linha.EndModbus > 255) {
        LinhasEnergia << kErroComunicacao;
        return;
    }
    const auto unidade = static_cast<uint8_t>(linha.EndModbus);

    if (ModeloComOrdemFloat(linha.Modelo, linha.Versao, linha.Firmware)) {
        uint8_t ordem[2] = {0, 0};
        const bool lida = LerHoldingRegisters(unidade, linha.Modelo == 176 ? 42901 : 40301, 1, ordem, 2) == 1;
        SemReordenar = lida && ordem[0] == 0x32 && ordem[1] == 0x10 ? 85 : 0;
        // Without the device's order the bytes are taken as they came (0x32 0x10 is the
        // order that moves no byte).
        OrdemFloat[0] = lida ? ordem[0] : 0x32;
        OrdemFloat[1] = lida ? ordem[1] : 0x10;
        if (EstadoLeitura == kLeituraSair)
            return;
    } else {
        SemReordenar = 85;
    }

    const RegistrosEnergia r = RegistrosEnergiaDoModelo(linha.Modelo);
    uint8_t dados[16] = {};
    if (LerInputRegisters(unidade, r.primeiro, r.quantidade, dados, sizeof dados) != r.quantidade) {
        LinhasEnergia << kErroComunicacao;
        return;
    }
    std::array<std::optional<float>, 4> e;   // EA+, ER+, EA-, ER-
    for (size_t i = 0; i < e.size(); ++i)
        if (r.par[i])
            e[i] = LerFloat(dados + 4 * *r.par[i]);
    if (e[0] || e[2])
        LinhasEnergia << LinhaEnergias(QStringLiteral("EA+"), e[0], QStringLiteral("EA-"), e[2], QStringLiteral("Wh"));
    if (e[1] || e[3])
        LinhasEnergia << LinhaEnergias(QStringLiteral("ER+"), e[1], QStringLiteral("ER-"), e[3], QStringLiteral("VArh"));
}

void DesconectarEnergia() {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return;
    QTcpSocket* s = Conexao().ClientSocket;
    if (s->state() == QAbstractSocket::UnconnectedState)
        return;
    s->close();
    // 100 ms steps; a close that never completes is cut after 20 of them.
    EsperarAte([s] { return s->state() == QAbstractSocket::UnconnectedState; }, plataforma::PausaEfetiva(20 * 100));
    if (s->state() != QAbstractSocket::UnconnectedState)
        s->abort();
}

void MostrarQuadroEnergia(TFormLerEnergia* janela, int n) {
    if (janela && n >= 0 && n < kQuadros)
        janela->Memo(n + 1)->setPlainText(LinhasEnergia.join(QLatin1Char('\n')));
    LinhasEnergia.clear();
}

void LimparQuadrosEnergia(TFormLerEnergia* janela) {
    if (!janela)
        return;
    for (int n = 1; n <= kQuadros; ++n)
        janela->Memo(n)->clear();
}

// ---- The window ----------------------------------------------------------------------------

TFormLerEnergia::TFormLerEnergia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLerEnergia"));
    // It goes from device to device itself.
    JanelaSegueDispositivo(this);
    auto* vertical = new QVBoxLayout(this);

    // Top panel: the LED, the navigation buttons and the help button.
    auto* topo = new QHBoxLayout;
    auto* led = new QGridLayout;
    ImageLed1 = new QLabel(this);
    ImageLed1->setObjectName(QStringLiteral("ImageLed1"));
    ImageLed1->setPixmap(DesenharLed(QColor(0, 200, 0)));
    ImageLed2 = new QLabel(this);
    ImageLed2->setObjectName(QStringLiteral("ImageLed2"));
    ImageLed2->setPixmap(DesenharLed(QColor(0, 70, 0)));
    ImageLed2->hide();
    led->addWidget(ImageLed1, 0, 0);
    led->addWidget(ImageLed2, 0, 0);
    topo->addLayout(led);
    topo->addSpacing(12);
    const auto Navegacao = [this, topo](QToolButton*& b, const char* nome, QStyle::StandardPixmap glifo,
                                        const QString& dica, void (TFormLerEnergia::*acao)()) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(glifo));
        b->setAutoRaise(true);
        DefinirDica(b, dica);
        connect(b, &QToolButton::clicked, this, acao);
        topo->addWidget(b);
    };
    Navegacao(SpeedButtonPrimeiro, "SpeedButtonPrimeiro", QStyle::SP_MediaSkipBackward,
              QStringLiteral(" Primeiros Dispositivos |"), &TFormLerEnergia::SpeedButtonPrimeiroClick);
    Navegacao(SpeedButtonAnterior, "SpeedButtonAnterior", QStyle::SP_MediaSeekBackward,
              QStringLiteral(" Dispositivos Anteriores |"), &TFormLerEnergia::SpeedButtonAnteriorClick);
    Navegacao(SpeedButtonProximo, "SpeedButtonProximo", QStyle::SP_MediaSeekForward,
              QStringLiteral(" Próximos Dispositivos |"), &TFormLerEnergia::SpeedButtonProximoClick);
    Navegacao(SpeedButtonUltimo, "SpeedButtonUltimo", QStyle::SP_MediaSkipForward,
              QStringLiteral(" Últimos Dispositivos |"), &TFormLerEnergia::SpeedButtonUltimoClick);
    topo->addStretch(1);
    igHelpButton1 = new QPushButton(QStringLiteral("?"), this);
    igHelpButton1->setObjectName(QStringLiteral("igHelpButton1"));
    igHelpButton1->setAutoDefault(false);
    igHelpButton1->setFixedWidth(28);
    connect(igHelpButton1, &QPushButton::clicked, this, [this] {
        plataforma::AvisarAjudaIndisponivel(this);
    });
    topo->addWidget(igHelpButton1);
    vertical->addLayout(topo);

    // The boxes, filled across each row: Memo1, Memo2, Memo3, then the next row.
    auto* quadros = new QGridLayout;
    QFont fonte(QStringLiteral("Liberation Mono"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPointSize(8);
    for (int i = 0; i < kQuadros; ++i) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        m->setReadOnly(true);
        m->setFont(fonte);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setMinimumSize(290, QFontMetrics(fonte).lineSpacing() * 4 + 12);
        memos_[i] = m;
        quadros->addWidget(m, i / 3, i % 3);
    }
    vertical->addLayout(quadros);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BitBtnFechar = new QPushButton(this);
    BitBtnFechar->setObjectName(QStringLiteral("BitBtnFechar"));
    BitBtnFechar->setAutoDefault(false);
    connect(BitBtnFechar, &QPushButton::clicked, this, &TFormLerEnergia::BitBtnFecharClick);
    rodape->addWidget(BitBtnFechar);
    vertical->addLayout(rodape);

    // The window sees the keys before its controls.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    FormCreate();
}

TFormLerEnergia::~TFormLerEnergia() = default;

QPlainTextEdit* TFormLerEnergia::Memo(int n) const { return n >= 1 && n <= kQuadros ? memos_[n - 1] : nullptr; }

void TFormLerEnergia::FormCreate() {
    setWindowTitle(QStringLiteral("Ler Energia"));
    BitBtnFechar->setText(QStringLiteral("Fechar"));
}

void TFormLerEnergia::FormShow() { LimparQuadrosEnergia(this); }

void TFormLerEnergia::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Control) {
        ctrl_ = true;
        return;
    }
    if (!ctrl_)
        return;
    switch (tecla) {
    case Qt::Key_F: SpeedButtonPrimeiroClick(); break;
    case Qt::Key_B: SpeedButtonAnteriorClick(); break;
    case Qt::Key_N: SpeedButtonProximoClick(); break;
    case Qt::Key_L: SpeedButtonUltimoClick(); break;
    default: break;
    }
}

void TFormLerEnergia::FormKeyUp(int tecla) {
    if (tecla == Qt::Key_Control)
        ctrl_ = false;
}

void TFormLerEnergia::MoverPagina(int32_t primeiro) {
    PrimeiroDispositivoPagina = primeiro;
    LimparQuadrosEnergia(this);
    PaginaValida = 0;
}

void TFormLerEnergia::SpeedButtonPrimeiroClick() {
    if (TotalNavegavel() <= kQuadros || PrimeiroDispositivoPagina == 0) {
        plataforma::Bip();
        return;
    }
    MoverPagina(0);
}

void TFormLerEnergia::SpeedButtonAnteriorClick() {
    if (TotalNavegavel() <= kQuadros || PrimeiroDispositivoPagina - 1 < 0) {
        plataforma::Bip();
        return;
    }
    MoverPagina(PrimeiroDispositivoPagina - 1);
}

void TFormLerEnergia::SpeedButtonProximoClick() {
    if (TotalNavegavel() <= kQuadros || PrimeiroDispositivoPagina + 1 > TotalNavegavel() - kQuadros) {
        plataforma::Bip();
        return;
    }
    MoverPagina(PrimeiroDispositivoPagina + 1);
}

void TFormLerEnergia::SpeedButtonUltimoClick() {
    if (TotalNavegavel() <= kQuadros || PrimeiroDispositivoPagina == TotalNavegavel() - kQuadros) {
        plataforma::Bip();
        return;
    }
    MoverPagina(TotalNavegavel() - kQuadros);
}

void TFormLerEnergia::BitBtnFecharClick() {
    EstadoLeitura = kLeituraSair;
    // The current device never changed: the command selects it again in the main window once
    // the loop has returned.
    principal::VoltarALinhaDoAtual();
    principal::FocarGrade();
    PaginaValida = 0;
    close();
    principal::Mostrar();
}

void TFormLerEnergia::BitBtnSairClick() {
    EstadoLeitura = kLeituraSair;
    close();
}

void TFormLerEnergia::FormClose() {
    principal::VoltarALinhaDoAtual();
    // However the window closes, the loop stops: a loop without its window would go on
    // reading devices out of sight.
    EstadoLeitura = kLeituraSair;
    PaginaValida = 0;
    if (principal::Visivel())
        principal::FocarGrade();
    else
        principal::Mostrar();
}

void TFormLerEnergia::done(int resultado) {
    if (isVisible())
        FormClose();
    QDialog::done(resultado);
}

void TFormLerEnergia::showEvent(QShowEvent* evento) {
    ativada_ = false;
    ctrl_ = false;
    FormShow();
    QDialog::showEvent(evento);
}

void TFormLerEnergia::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            ativada_ = true;
        } else if (ativada_ && isVisible()) {
            // Decided once the activation has settled, outside this event.
            QTimer::singleShot(0, this, &TFormLerEnergia::VerificarDesativacao);
        }
    }
    QDialog::changeEvent(evento);
}

void TFormLerEnergia::VerificarDesativacao() {
    if (!isVisible() || !ativada_ || isActiveWindow())
        return;
    // A window of this one's own (a message box over it) is not another window.
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (w == this)
            return;
    ativada_ = false;
    BitBtnSairClick();
}

bool TFormLerEnergia::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool atalho = ctrl_ && (tecla == Qt::Key_F || tecla == Qt::Key_B || tecla == Qt::Key_N || tecla == Qt::Key_L);
        FormKeyDown(tecla);
        if (atalho)
            return true;
    } else if (evento->type() == QEvent::KeyRelease) {
        FormKeyUp(static_cast<QKeyEvent*>(evento)->key());
    }
    return QDialog::eventFilter(objeto, evento);
}

#include "moc_LerEnergia.cpp"
