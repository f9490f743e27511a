#include "platform/Dialogos.h"
#include "platform/FiltroDialogo.h"

#include "platform/Eventos.h"
#include "platform/Tempo.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace plataforma {

namespace {

QMessageBox::Icon IconeQt(Icone icone) {
    switch (icone) {
    case Icone::Informacao: return QMessageBox::Information;
    case Icone::Aviso: return QMessageBox::Warning;
    case Icone::Erro: return QMessageBox::Critical;
    case Icone::Pergunta: return QMessageBox::Question;
    case Icone::Nenhum: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString FiltroQt(const QString& filtro) {
    if (!filtro.contains(QLatin1Char('|')))
        return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList saida;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString entreParenteses = QStringLiteral("(%1)").arg(padroes);
        // A description that already shows its patterns, as Windows filters usually do, keeps them once.
        saida << (partes[i].endsWith(entreParenteses) ? partes[i]
                                                      : QStringLiteral("%1 %2").arg(partes[i], entreParenteses));
    }
    return saida.join(QStringLiteral(";;"));
}

namespace {

// The printer of every printout. One for the program's life, so the printer the operator
// chose stays chosen for the next page; freed with the application.
QPrinter* Impressora() {
    static QPrinter* impressora = nullptr;
    if (!impressora) {
        impressora = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine([] {
            delete impressora;
            impressora = nullptr;
        });
    }
    return impressora;
}

// The program's printer set for one whole document: its name, page layout, one copy, every page.
QPrinter* ImpressoraPara(const QString& titulo, const QPageLayout& layout) {
    QPrinter* impressora = Impressora();
    impressora->setDocName(titulo);
    impressora->setPageLayout(layout);
    impressora->setCopyCount(1);
    impressora->setPrintRange(QPrinter::AllPages);
    impressora->setPageRanges(QPageRanges());
    return impressora;
}

// Preview window: the document's sheets, zoom and close. Printing is the print dialog's,
// which follows.
void Visualizar(QWidget* pai, const QString& titulo, QPrinter* impressora, const DesenhoDocumento& desenhar) {
    QDialog janela(pai);
    janela.setWindowTitle(QStringLiteral("Visualizar impressão - %1").arg(titulo));
    auto* previa = new QPrintPreviewWidget(impressora, &janela);
    QObject::connect(previa, &QPrintPreviewWidget::paintRequested, &janela,
                     [&desenhar](QPrinter* p) { desenhar(p); });
    auto* ampliar = new QPushButton(QStringLiteral("Ampliar"), &janela);
    auto* reduzir = new QPushButton(QStringLiteral("Reduzir"), &janela);
    auto* ajustar = new QPushButton(QStringLiteral("Página inteira"), &janela);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), &janela);
    QObject::connect(ampliar, &QPushButton::clicked, previa, [previa] { previa->zoomIn(); });
    QObject::connect(reduzir, &QPushButton::clicked, previa, [previa] { previa->zoomOut(); });
    QObject::connect(ajustar, &QPushButton::clicked, previa, &QPrintPreviewWidget::fitInView);
    QObject::connect(fechar, &QPushButton::clicked, &janela, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ampliar);
    botoes->addWidget(reduzir);
    botoes->addWidget(ajustar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(&janela);
    layout->addLayout(botoes);
    layout->addWidget(previa, 1);
    janela.resize(820, 900);
    fechar->setDefault(true);
    janela.exec();
}

class DialogosQt final : public FachadaDialogos {
public:
    int Mensagem(QWidget* pai, const QString& titulo, const QString& texto, Icone icone,
                 int botoes) override {
        QMessageBox caixa(IconeQt(icone), titulo, texto, QMessageBox::NoButton, pai);
        caixa.setWindowFlag(Qt::WindowStaysOnTopHint);
        struct Par { int nosso; QMessageBox::StandardButton qt; const char* texto; };
        static const Par pares[] = {
            {BotaoOk, QMessageBox::Ok, "OK"},          {BotaoCancelar, QMessageBox::Cancel, "Cancelar"},
            {BotaoSim, QMessageBox::Yes, "Sim"},       {BotaoNao, QMessageBox::No, "Não"},
            {BotaoAbortar, QMessageBox::Abort, "Abortar"}, {BotaoRepetir, QMessageBox::Retry, "Repetir"},
            {BotaoIgnorar, QMessageBox::Ignore, "Ignorar"},
        };
        if (botoes == 0)
            botoes = BotaoOk;
        for (const Par& p : pares) {
            if (botoes & p.nosso)
                caixa.addButton(p.qt)->setText(QString::fromUtf8(p.texto));
        }
        const int escolhido = caixa.exec();
        for (const Par& p : pares) {
            if (escolhido == p.qt)
                return p.nosso;
        }
        return (botoes & BotaoCancelar) ? BotaoCancelar : BotaoNao;
    }

    void Bip() override { QApplication::beep(); }

    QString AbrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta,
                         const QString& filtro) override {
        return QFileDialog::getOpenFileName(pai, titulo, pasta, FiltroQt(filtro));
    }

    QString SalvarArquivo(QWidget* pai, const QString& titulo, const QString& caminho, const QString& filtro,
                          const QString& sufixoPadrao) override {
        QFileDialog dialogo(pai, titulo, caminho, FiltroQt(filtro));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setDefaultSuffix(sufixoPadrao);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return {};
        return dialogo.selectedFiles().constFirst();
    }

    QString EscolherPasta(QWidget* pai, const QString& titulo, const QString& pasta) override {
        return QFileDialog::getExistingDirectory(pai, titulo, pasta);
    }

    bool PerguntarTexto(QWidget* pai, const QString& titulo, const QString& rotulo, QString& valor,
                        bool senha) override {
        bool ok = false;
        const QString resposta = QInputDialog::getText(
            pai, titulo, rotulo, senha ? QLineEdit::Password : QLineEdit::Normal, valor, &ok);
        if (ok)
            valor = resposta;
        return ok;
    }

    int MostrarModal(QDialog* janela) override { return janela ? janela->exec() : QDialog::Rejected; }

    ResultadoImpressao VisualizarEImprimir(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                           const DesenhoDocumento& desenhar) override {
        QPrinter* impressora = ImpressoraPara(titulo, layout);
        Visualizar(pai, titulo, impressora, desenhar);
        QPrintDialog dialogo(impressora, pai);
        dialogo.setWindowTitle(QStringLiteral("Imprimir"));
        if (dialogo.exec() != QDialog::Accepted)
            return ResultadoImpressao::Cancelada;
        return desenhar(impressora) ? ResultadoImpressao::Impressa : ResultadoImpressao::Falhou;
    }

    ResultadoImpressao ImprimirSemDialogo(QWidget*, const QString& titulo, const QPageLayout& layout,
                                          const DesenhoDocumento& desenhar) override {
        QPrinter* impressora = ImpressoraPara(titulo, layout);
        return desenhar(impressora) ? ResultadoImpressao::Impressa : ResultadoImpressao::Falhou;
    }

    void CursorEspera(bool ligado) override {
        // A program without windows (the benchmark, the simulator command) has no cursor.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        if (ligado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    }
};

DialogosQt& Padrao() {
    static DialogosQt fachada;
    return fachada;
}

FachadaDialogos* atual = nullptr;

FachadaDialogos& Real() { return atual ? *atual : Padrao(); }

// The modal windows whose show is on the stack, innermost last.
struct Quadro {
    QDialog* janela;
    int nivel;       // Aninhamento() while the window is shown
    uint64_t id;
    bool fechadaComLaco = false;   // hidden while something of ours ran above its event loop
};
std::vector<Quadro> quadros;
uint64_t proximoQuadro = 1;
uint64_t mensagensMostradas = 0;

// The hourglass the program asked for last; a closed window's loop keeps it on besides.
bool cursorPedido = false;

bool AlgumQuadroFechadoComLaco() {
    return std::any_of(quadros.begin(), quadros.end(), [](const Quadro& q) { return q.fechadaComLaco; });
}

int sequenciasConfirmadas = 0;

// A closed window's loop is leaving, unless a confirmed write sequence runs above it.
bool RegraDeJanelaFechada() { return sequenciasConfirmadas == 0 && AlgumQuadroFechadoComLaco(); }

void AplicarCursor() { Real().CursorEspera(cursorPedido || AlgumQuadroFechadoComLaco()); }

// Watches a modal window while its show is on the stack: closed from inside a wait, a pause
// or a dialog of its own loop, that loop is still running and has to leave first.
class ObservadorQuadro final : public QObject {
public:
    explicit ObservadorQuadro(uint64_t id) : id_(id) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        const bool oculta = evento->type() == QEvent::Hide;
        if ((!oculta && evento->type() != QEvent::Show) || evento->spontaneous())
            return false;
        for (Quadro& q : quadros) {
            if (q.id != id_)
                continue;
            const bool marcada = oculta && !ModalAfastada(q.janela) && Aninhamento() > q.nivel;
            if (marcada != q.fechadaComLaco) {
                q.fechadaComLaco = marcada;
                AplicarCursor();
            }
        }
        return false;
    }

private:
    uint64_t id_;
};

// Every dialog runs an event loop of its own on the caller's stack: each counts as one
// level of event processing, and a modal window is also a frame commands can aim at.
class FachadaContada final : public FachadaDialogos {
public:
    int Mensagem(QWidget* pai, const QString& titulo, const QString& texto, Icone icone, int botoes) override {
        // A loop whose window has closed is leaving: what it would say (a request it was
        // refused, a result) has no window left to belong to. A command the operator gave
        // tells its outcome through the request layer instead, once that loop has returned.
        if (RegraDeJanelaFechada())
            return RespostaSemEscolha(botoes);
        ConferirForaDeRequisicao("caixa de mensagem");
        ++mensagensMostradas;
        Aninhar escopo;
        return Real().Mensagem(pai, titulo, texto, icone, botoes);
    }
    void Bip() override { Real().Bip(); }
    QString AbrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro) override {
        ConferirForaDeRequisicao("diálogo de arquivo");
        Aninhar escopo;
        return Real().AbrirArquivo(pai, titulo, pasta, filtro);
    }
    QString SalvarArquivo(QWidget* pai, const QString& titulo, const QString& caminho, const QString& filtro,
                          const QString& sufixoPadrao) override {
        ConferirForaDeRequisicao("diálogo de arquivo");
        Aninhar escopo;
        return Real().SalvarArquivo(pai, titulo, caminho, filtro, sufixoPadrao);
    }
    QString EscolherPasta(QWidget* pai, const QString& titulo, const QString& pasta) override {
        ConferirForaDeRequisicao("diálogo de pasta");
        Aninhar escopo;
        return Real().EscolherPasta(pai, titulo, pasta);
    }
    bool PerguntarTexto(QWidget* pai, const QString& titulo, const QString& rotulo, QString& valor,
                        bool senha) override {
        ConferirForaDeRequisicao("pergunta");
        Aninhar escopo;
        return Real().PerguntarTexto(pai, titulo, rotulo, valor, senha);
    }
    int MostrarModal(QDialog* janela) override {
        if (!janela)
            return QDialog::Rejected;
        // A window whose modal show is still on the stack (closed, its loop not yet returned)
        // cannot be shown again inside it.
        for (const Quadro& q : quadros)
            if (q.janela == janela)
                return kModalRecusado;
        ConferirForaDeRequisicao("janela modal");
        Aninhar escopo;
        quadros.push_back({janela, Aninhamento(), proximoQuadro++});
        ObservadorQuadro observador(quadros.back().id);
        janela->installEventFilter(&observador);
        // Shows nest: the frame of this one is the innermost when it returns.
        struct Retirar {
            ~Retirar() {
                const bool fechadaComLaco = quadros.back().fechadaComLaco;
                quadros.pop_back();
                if (fechadaComLaco)
                    AplicarCursor();
            }
        } retirar;
        return Real().MostrarModal(janela);
    }
    void CursorEspera(bool ligado) override {
        cursorPedido = ligado;
        AplicarCursor();
    }
    ResultadoImpressao VisualizarEImprimir(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                           const DesenhoDocumento& desenhar) override {
        ConferirForaDeRequisicao("visualização de impressão");
        Aninhar escopo;
        return Real().VisualizarEImprimir(pai, titulo, layout, desenhar);
    }
    ResultadoImpressao ImprimirSemDialogo(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                          const DesenhoDocumento& desenhar) override {
        Aninhar escopo;
        return Real().ImprimirSemDialogo(pai, titulo, layout, desenhar);
    }
};

FachadaContada& Contada() {
    static FachadaContada fachada;
    return fachada;
}

} // namespace

namespace {
// Shown, or aside with its show going on: its event loop is the one that runs.
bool QuadroAberto(const Quadro& q) { return q.janela && (q.janela->isVisible() || ModalAfastada(q.janela)); }
} // namespace

uint64_t QuadroModalAtivo() {
    for (auto it = quadros.rbegin(); it != quadros.rend(); ++it)
        if (QuadroAberto(*it))
            return it->id;
    return 0;
}

int NivelQuadroModal(uint64_t id) {
    if (id == 0)
        return 0;
    for (const Quadro& q : quadros)
        if (q.id == id)
            return QuadroAberto(q) ? q.nivel : kQuadroFechando;
    return kQuadroEncerrado;
}

bool LacoDeJanelaFechada() { return RegraDeJanelaFechada(); }

namespace {
const char* const kAfastada = "xelModalAfastada";
} // namespace

void AfastarModal(QDialog* janela) {
    if (!janela)
        return;
    janela->setProperty(kAfastada, true);
    // QDialog's own hide would end its show.
    janela->QWidget::setVisible(false);
}

bool ModalAfastada(const QWidget* janela) { return janela && janela->property(kAfastada).toBool(); }

void TrazerModal(QDialog* janela) {
    if (!ModalAfastada(janela))
        return;
    janela->show();
    janela->setProperty(kAfastada, false);
}

void EncerrarModal(QDialog* janela, const std::function<void()>& encerrar) {
    if (!ModalAfastada(janela)) {
        encerrar();
        return;
    }
    // Shown off screen for the moment its done() takes to hide it again.
    janela->setAttribute(Qt::WA_DontShowOnScreen, true);
    janela->QWidget::setVisible(true);
    janela->setProperty(kAfastada, false);
    encerrar();
    janela->setAttribute(Qt::WA_DontShowOnScreen, false);
}

SequenciaConfirmada::SequenciaConfirmada() { ++sequenciasConfirmadas; }
SequenciaConfirmada::~SequenciaConfirmada() { --sequenciasConfirmadas; }

bool InstalarTraducoesQt(QObject* dono) {
    auto* traducao = new QTranslator(dono);
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducao)) {
        delete traducao;
        return false;
    }
    return true;
}

FachadaDialogos& Dialogos() { return Contada(); }
void DefinirDialogos(FachadaDialogos* fachada) { atual = fachada == &Contada() ? nullptr : fachada; }
FachadaDialogos* DialogosDefinidos() { return atual; }

namespace {
void (*aoEsperarOcupado)() = nullptr;
} // namespace

void AoEsperarOcupado(void (*observador)()) { aoEsperarOcupado = observador; }

void EsperarOcupado(QWidget* janela, int ms, const std::function<void()>& depois) {
    if (aoEsperarOcupado)
        aoEsperarOcupado();
    QPointer<QWidget> j(janela);
    // Its own state: a window greyed by someone else stays greyed.
    const bool habilitada = j && !j->testAttribute(Qt::WA_ForceDisabled);
    CursorEspera(true);
    if (j) {
        j->setEnabled(false);
        // Nothing is drawn during the pause: the greyed window is drawn before it.
        if (j->isVisible())
            j->repaint();
    }
    Esperar(ms);
    if (depois)
        depois();
    if (j && habilitada)
        j->setEnabled(true);
}

uint64_t MensagensMostradas() { return mensagensMostradas; }

} // namespace plataforma
