/*
 * Fills two sets of tabbed sheets, one for the week in progress and one for the finished week,
 * with values read from the device, and exports or erases them. Every value field is kept in
 * edits_ under a generated name, and filling and exporting find it by that name. Showing the
 * window runs a fill and the timer repeats it. lida_ records for each week whether its last fill
 * was whole, and apagada_ whether an erase has emptied the sheets since. ocupada_, managed by
 * Ocupacao, keeps fills, exports and erases from overlapping.
 */
#include "percentiles/Percentil.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "percentiles/PercentilExportacao.h"
#include "percentiles/SequenciaJanela.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormPercentil> FormPercentil;

namespace {

// The constructor gives the timer this interval; TimerTimer passes the shorter kIntervaloRefresco
// on for the refresh.
constexpr int kIntervaloPrimeiro = 60000;
constexpr int kIntervaloRefresco = 15000;
constexpr int kCoilApagar = 107;
constexpr int kPausaAposApagar = 7000;

QLabel* Rotulo(QWidget* pai, const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    return RotuloPercentil(pai, texto, {}, alinhamento);
}

} // namespace

// While a fill, the erase or an export runs: the timer is held and the export and erase
// buttons are off, so no second request sequence of this window starts while one of its
// requests waits for a reply ("Fechar" stays live). Everything is put back on every path.
class TFormPercentil::Ocupacao : public OcupacaoRefresco {
public:
    using Timer = OcupacaoRefresco::Modo;
    // Timer names the mode type here, while j->Timer is the window's QTimer. The base class gets
    // the window's own flags, and AplicarBotoes as the callback that brings the buttons into line
    // with them.
    Ocupacao(TFormPercentil* j, Timer modo)
        : OcupacaoRefresco(j->Timer, j->ocupada_, j->tickAdiado_, [j] { j->AplicarBotoes(); }, modo) {}
};

TFormPercentil::TFormPercentil(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormPercentil"));
    setWindowTitle(QStringLiteral("Percentil"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(731, 623);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(7.5);
    setFont(fonte);

    Controle(this, AbaMestra, "AbaMestra");
    AbaMestra->tabBar()->setAttribute(Qt::WA_Hover);
    Controle(AbaMestra, Andamento, "Andamento");
    Controle(AbaMestra, Finalizadas, "Finalizadas");
    AbaMestra->addTab(Andamento, QStringLiteral("Andamento"));
    AbaMestra->addTab(Finalizadas, QStringLiteral("Finalizadas"));
    // Connected after both tabs are in place, because adding the first tab makes it current and
    // would already emit the signal.
    connect(AbaMestra, &QTabWidget::currentChanged, this, [this] { AbaMestraChange(); });

    Controle(Andamento, PageControl1, "PageControl1");
    Controle(Finalizadas, Indicador, "Indicador");
    const char* nomesAndamento[kFolhasPercentil] = {"TabSheetDia1", "TabSheetDia2", "TabSheetDia3", "TabSheet4",
                                                    "TabSheet5",    "TabSheet6",    "TabSheet7",    "TabSheet9"};
    const char* nomesFinalizada[kFolhasPercentil] = {"Dia1", "Dia2", "Dia3", "Dia4",
                                                     "Dia5", "Dia6", "Dia7", "TabSheet8"};
    // Each pass builds the same sheet for both weeks. The index selects the object names and the
    // title: 0 gives "Dia 1", and kFolhaIndicador gives the weekly indicator.
    for (int folha = 0; folha < kFolhasPercentil; ++folha) {
        const QString titulo = folha == kFolhaIndicador ? QStringLiteral("Indicador Semanal")
                                                        : QStringLiteral("Dia %1").arg(folha + 1);
        QWidget* a = CriarFolha(SemanaPercentil::Andamento, folha);
        a->setObjectName(QString::fromLatin1(nomesAndamento[folha]));
        PageControl1->addTab(a, titulo);
        QWidget* f = CriarFolha(SemanaPercentil::Finalizada, folha);
        f->setObjectName(QString::fromLatin1(nomesFinalizada[folha]));
        Indicador->addTab(f, titulo);
    }
    // The week in progress opens on its first day, the finished week on its weekly indicator.
    PageControl1->setCurrentIndex(0);
    Indicador->setCurrentIndex(kFolhaIndicador);
    // Each inner tab widget needs a layout on its page to fill the page and follow its size.
    for (auto [pagina, abas] : {std::pair{Andamento, PageControl1}, std::pair{Finalizadas, Indicador}}) {
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(abas);
    }

    Controle(this, Button1, "Button1", QStringLiteral("Exportar - Andamento"));
    Controle(this, Button4, "Button4", QStringLiteral("Exportar - Finalizadas"));
    Controle(this, Button2, "Button2", QStringLiteral("Apagar"));
    Controle(this, Button3, "Button3", QStringLiteral("Fechar"));
    connect(Button1, &QPushButton::clicked, this, &TFormPercentil::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TFormPercentil::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPercentil::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormPercentil::Button3Click);

    auto* botoes = new QHBoxLayout();
    botoes->setSpacing(8);
    // The equal stretch factor shares the width evenly among the four buttons.
    for (QPushButton* b : {Button1, Button4, Button2, Button3})
        botoes->addWidget(b, 1);
    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(4, 4, 4, 4);
    vertical->setSpacing(4);
    vertical->addWidget(AbaMestra, 1);
    vertical->addLayout(botoes);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // The timer is given its interval but not started here, so building the window alone causes no
    // polling.
    Timer->setInterval(kIntervaloPrimeiro);
    connect(Timer, &QTimer::timeout, this, &TFormPercentil::TimerTimer);
}

TFormPercentil::~TFormPercentil() = default;

// Builds one sheet and returns it without a parent; addTab in the constructor then takes
// ownership. Both weeks get the same tables and harmonics, and semana and folha serve to make the
// field names unique.
QWidget* TFormPercentil::CriarFolha(SemanaPercentil semana, int folha) {
    auto* pagina = new QWidget();
    // Creates a field and registers it under the name that NomeEditPercentil makes. Fill and
    // export reach the field by name alone, so a field left out of edits_ would be neither filled
    // nor exported. Phase and order stay 0 for quantities that have none.
    const auto edit = [&](GrandezaPercentil g, int fase = 0, int n = 0) {
        const QString nome = NomeEditPercentil(g, semana, folha, fase, n);
        auto* e = new QLineEdit(pagina);
        e->setObjectName(nome);
        // Display-only: only the program writes these values.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        edits_.insert(nome, e);
        return e;
    };

    auto* tabelas = new QHBoxLayout();
    // Lays out two quantities against the phases: row 0 holds the phase heads and column 0 the row
    // labels, so the values start at row 1, column 1.
    const auto tabela = [&](const std::pair<const char*, GrandezaPercentil> (&linhas)[2]) {
        auto* g = new QGridLayout();
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(2);
        for (int p = 1; p <= kFasesPercentil; ++p)
            g->addWidget(Rotulo(pagina, QStringLiteral("Fase %1").arg(p), Qt::AlignCenter), 0, p);
        for (int linha = 0; linha < 2; ++linha) {
            g->addWidget(Rotulo(pagina, QString::fromLatin1(linhas[linha].first)), linha + 1, 0);
            for (int p = 1; p <= kFasesPercentil; ++p) {
                QLineEdit* e = edit(linhas[linha].second, p);
                e->setFixedWidth(72);
                g->addWidget(e, linha + 1, p);
            }
        }
        return g;
    };
    tabelas->addLayout(tabela({{"V", GrandezaPercentil::V}, {"PST U", GrandezaPercentil::PST}}));
    tabelas->addSpacing(16);
    tabelas->addLayout(tabela({{"THD U", GrandezaPercentil::THD}, {"THD_A U", GrandezaPercentil::THDA}}));
    tabelas->addStretch(1);

    auto* indicadores = new QHBoxLayout();
    indicadores->addWidget(Rotulo(pagina, QStringLiteral("Desequilíbrio de Tensão")));
    QLineEdit* deseq = edit(GrandezaPercentil::Desequilibrio);
    deseq->setFixedWidth(72);
    indicadores->addWidget(deseq);
    indicadores->addSpacing(16);
    indicadores->addWidget(Rotulo(pagina, QStringLiteral("Estampa de Tempo")));
    QLineEdit* estampa = edit(GrandezaPercentil::Estampa);
    estampa->setFixedWidth(140);
    indicadores->addWidget(estampa);
    indicadores->addStretch(1);
    if (semana == SemanaPercentil::Andamento && folha == kFolhaIndicador) {
        // Two spare edits of this sheet; nothing writes or reads them.
        for (QLineEdit** e : {&Edit1, &Edit2}) {
            plataforma::Controle(pagina, *e, e == &Edit1 ? "Edit1" : "Edit2");
            (*e)->setFixedWidth(40);
            indicadores->addWidget(*e);
        }
    }

    // Giving the page as parent installs this as its layout, and the rows built above without a
    // parent are then adopted through it.
    auto* vertical = new QVBoxLayout(pagina);
    vertical->setContentsMargins(4, 4, 4, 4);
    vertical->setSpacing(4);
    vertical->addLayout(tabelas);
    vertical->addLayout(indicadores);
    for (int p = 1; p <= kFasesPercentil; ++p) {
        auto* grupo = new QGroupBox(QStringLiteral("Harmônicas U%1").arg(p), pagina);
        auto* g = new QGridLayout(grupo);
        g->setContentsMargins(4, 2, 4, 2);
        g->setHorizontalSpacing(2);
        g->setVerticalSpacing(1);
        for (int n = 1; n <= kHarmonicasPercentil; ++n) {
            // Eight harmonics fit in a row, each taking a label column and a value column. For n =
            // 11, linha is 10 / 8 = 1 and coluna is 2 * (10 % 8) = 4, so the label goes to column
            // 4 and the field to column 5.
            const int linha = (n - 1) / 8;
            const int coluna = 2 * ((n - 1) % 8);
            QLabel* rotulo = Rotulo(grupo, QStringLiteral("H%1").arg(n), Qt::AlignRight | Qt::AlignVCenter);
            rotulo->setFixedWidth(22);
            g->addWidget(rotulo, linha, coluna);
            QLineEdit* e = edit(GrandezaPercentil::Harmonica, p, n);
            // The helper creates the field under the page, but this grid belongs to the group box,
            // so the field moves there. The pointer held in edits_ stays valid.
            e->setParent(grupo);
            e->setFixedWidth(62);
            g->addWidget(e, linha, coluna + 1);
        }
        vertical->addWidget(grupo);
    }
    vertical->addStretch(1);
    return pagina;
}

// Has to run after each change of ocupada_ or apagada_, since the buttons do not follow the flags
// by themselves. Ocupacao and EsquecerSemanas see to that.
void TFormPercentil::AplicarBotoes() {
    // After an erase the exports wait for the next fill: the sheets then hold nothing of the device.
    Button1->setEnabled(!ocupada_ && !apagada_);
    Button4->setEnabled(!ocupada_ && !apagada_);
    // The erase is a write: never offered at the read-only level.
    Button2->setEnabled(!ocupada_ && !AcessoRestrito);
}

void TFormPercentil::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Restoring the minimized window also brings a show event, but a spontaneous one, which must
    // not start another fill.
    if (!evento->spontaneous())
        FormShow();
}

// Both weeks are read even when the first one fails, because each result is stored before the two
// are combined. Joining the calls with && would skip the second week.
bool TFormPercentil::Preencher() {
    lida_[int(SemanaPercentil::Andamento)] = PreencherAndamento(this);
    lida_[int(SemanaPercentil::Finalizada)] = PreencherFinalizadas(this);
    // What the sheets show now is this fill's: an export takes it, or refuses a week not read whole.
    apagada_ = false;
    return lida_[0] && lida_[1];
}

// Puts the window in the state after an erase: empty fields, both weeks unread, exports off.
// AplicarBotoes comes last because it reads the flag set just before.
void TFormPercentil::EsquecerSemanas() {
    // Going through a const reference keeps the implicitly shared Qt container from making a copy
    // of itself for the loop.
    for (QLineEdit* e : std::as_const(edits_))
        e->clear();
    lida_[0] = lida_[1] = false;
    apagada_ = true;
    AplicarBotoes();
}

void TFormPercentil::FormShow() {
    // Done before the busy test, so the buttons match the present access level even when no new
    // fill starts.
    AplicarBotoes();
    if (ocupada_)
        return;   // a fill of an earlier showing still waits for its reply
    {
        // The enclosing block ends the busy state before events are processed below, so a click
        // handled there finds the window free.
        Ocupacao ocupacao(this, Ocupacao::Timer::Religar);
        uint8_t ordem[2] = {};
        // When this read fails, OrdemFloat keeps its earlier bytes and the fill goes ahead all the
        // same.
        if (LerHoldingCadastro(RegistroOrdemFloatAnalisador(ModeloAtual), 1, ordem, sizeof ordem) == 1) {
            OrdemFloat[0] = ordem[0];
            OrdemFloat[1] = ordem[1];
        }
        // The percentile memory is read as the device sends it, whatever its float order.
        SemReordenar = 85;
        // What the edits still show then is not the device's memory: say so.
        if (!Preencher())
            MostrarErroLeitura(this);
    }
    plataforma::ProcessarEventos();
}

// The result of Preencher is dropped, so a failed refresh brings up no message. It still lands in
// lida_, and an export of that week is then refused.
void TFormPercentil::TimerTimer() {
    TiqueRefresco(this, Timer, ocupada_, tickAdiado_, [this] { AplicarBotoes(); }, kIntervaloRefresco,
                  [this] { Preencher(); });
}

void TFormPercentil::Button1Click() { Exportar(SemanaPercentil::Andamento); }

void TFormPercentil::Button4Click() { Exportar(SemanaPercentil::Finalizada); }

// Works in two stages: the checks and the file dialog run at once, the writing runs as a command.
// The values come from the texts on the sheets and not from a new read, so the file holds what the
// window shows at that moment.
void TFormPercentil::Exportar(SemanaPercentil semana) {
    // Greyed after an erase: a click that reaches the handler all the same writes nothing.
    if (ocupada_ || apagada_)
        return;
    // After a partial fill the sheet can mix new values with older ones, so the week is refused as
    // a whole.
    if (!lida_[int(semana)]) {
        MostrarErroLeitura(this);
        return;
    }
    const QString caminho = plataforma::Dialogos().SalvarArquivo(this, QString(), CaminhoInicialSalvar(SaveDialog1.FileName),
                                                                 SaveDialog1.Filter, SaveDialog1.DefaultExt);
    // An empty path means that the dialog was cancelled. The remembered file name is left alone.
    if (caminho.isEmpty()) {
        plataforma::CursorEspera(false);
        return;
    }
    // The next export starts from this path, whichever week it is for.
    SaveDialog1.FileName = caminho;
    // The command may start after this method has returned. It therefore captures copies of the
    // path and the week, and a pointer that turns null if the window is destroyed.
    QPointer<TFormPercentil> janela(this);
    // Reads the week's whole memory: never inside another command's loop.
    ExecutarComando([janela, caminho, semana] {
        // Tested again, because a fill may have begun between the click and the start of the
        // command.
        if (!janela || janela->ocupada_)
            return;
        Ocupacao ocupacao(janela, Ocupacao::Timer::ComoEstava);
        plataforma::CursorEspera(true);
        EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
        // Has to come before Abrir, so that a failure to open the file already uses this text.
        arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"));
        if (!arquivo.Abrir(caminho))
            return;   // reported
        CabecalhoPercentil c;
        c.serie = NSerieAtual;
        c.endereco = EnderecoAtual;
        c.descricao = DescricaoAtual;
        c.momento = plataforma::AgoraPC();
        // Only models that have a label are asked for it. When that read fails the label stays
        // empty and the export goes on.
        if (ModeloEtiqueta(ModeloAtual, VersaoAtual))
            c.etiqueta = LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString());
        // The export text asks for each value by field name. A name without a field yields an
        // empty text instead of ending the export.
        arquivo.Escrever(TextoExportacaoPercentil(c, semana, [janela](const QString& nome) {
            const QLineEdit* e = janela->EditPercentil(nome);
            return e ? e->text() : QString();
        }));
        arquivo.Fechar();   // a failure is reported by the writer
    }, semana == SemanaPercentil::Andamento ? Button1 : Button4);
}

void TFormPercentil::Button2Click() {
    // Coil 107 erases the aggregation, percentile and PRODIST memories: not at the read-only level.
    if (AcessoRestrito || ocupada_)
        return;
    // The question comes before the command is handed over, so nothing is sent to the device while
    // it is open.
    if (!ConfirmarApagarMemorias(this))
        return;
    QPointer<TFormPercentil> janela(this);
    ExecutarComando([janela] {
        // The access level and the busy state can both change while the question is open or the
        // command waits, so both are tested again right before the write.
        if (!janela || janela->ocupada_ || AcessoRestrito)
            return;
        Ocupacao ocupacao(janela, Ocupacao::Timer::ComoEstava);
        // ApagarMemoriasAnalisador switches the wait cursor off on its success path and on its
        // failure path.
        plataforma::CursorEspera(true);
        // What the sheets show is gone from the device: none of it stays on screen as current,
        // nor counts as read, nor is offered for export.
        ApagarMemoriasAnalisador(janela, [janela] {
            if (janela)
                janela->EsquecerSemanas();
        });
    }, Button2);
}

// Only the yes button confirms; every other result counts as a refusal.
bool ConfirmarApagarMemorias(QWidget* janela) {
    return plataforma::Mensagem(janela, QStringLiteral("Atenção"), QStringLiteral("Deseja Apagar Toda a Memória?"),
                                plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) ==
           plataforma::BotaoSim;
}

// Returns true once the coil write has succeeded. The callback runs only in that case, and before
// the long pause, so erased values are not left on screen for those seven seconds. A failed write
// leaves the caller's data as it was.
bool ApagarMemoriasAnalisador(QWidget* janela, const std::function<void()>& esquecer) {
    // The range check has to come before the cast, because a uint8_t would wrap: 257 would address
    // unit 1. An invalid address is reported like a device that does not reply.
    const int32_t r = EnderecoValido(EnderecoCadastro)
                          ? EscreverCoil(static_cast<uint8_t>(EnderecoCadastro), kCoilApagar, 1)
                          : kSemResposta;
    if (r != kFeito) {
        // The wait cursor goes first, so the user does not face a message under a busy pointer.
        plataforma::CursorEspera(false);
        plataforma::Bip();
        plataforma::Mensagem(janela, QStringLiteral("Atenção"),
                             QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"),
                             plataforma::Icone::Erro);
        return false;
    }
    // Calling an empty std::function throws, so this test is what makes the callback optional.
    if (esquecer)
        esquecer();
    // The device needs this long before it answers again: its window takes no click meanwhile.
    plataforma::EsperarOcupado(janela, kPausaAposApagar);
    plataforma::CursorEspera(false);
    plataforma::Bip();
    plataforma::Mensagem(janela, QStringLiteral("Aviso"), QStringLiteral("Memória Apagada!"), plataforma::Icone::Aviso);
    principal::DefinirPainelStatus(0, QString());
    return true;
}

void TFormPercentil::Button3Click() { reject(); }

namespace {
// Links the reading of a week to the window. PreencherSemana passes each value as a field name and
// a text, and the lambda puts it in the matching field. Texts for a window destroyed meanwhile, or
// for a name without a field, are dropped. A null window counts as a week not read.
bool PreencherJanela(TFormPercentil* janela, SemanaPercentil semana) {
    if (!janela)
        return false;
    QPointer<TFormPercentil> alvo(janela);
    return PreencherSemana(semana, [alvo](const QString& nome, const QString& texto) {
        if (alvo)
            if (QLineEdit* e = alvo->EditPercentil(nome))
                e->setText(texto);
    });
}
} // namespace

bool PreencherAndamento(TFormPercentil* janela) { return PreencherJanela(janela, SemanaPercentil::Andamento); }

bool PreencherFinalizadas(TFormPercentil* janela) { return PreencherJanela(janela, SemanaPercentil::Finalizada); }

#include "moc_Percentil.cpp"
