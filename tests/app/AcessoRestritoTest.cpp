// The read-only login swept as an operator would sweep it, against the example maps: every
// menu item and button of the main window it can reach, and every button of the windows these
// open where the login may erase, stop or change something, clicked once. Each click acts
// (a window, a message, a request, something on screen changes) or the control was greyed;
// nothing is written to a device; and nothing the login greyed is enabled again meanwhile.
#include "app/MapasExemploTeste.h"

#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "devices/Alterarip.h"
#include "events/ArquivoEventos.h"
#include "events/FatorImpacto.h"
#include "events/Le_Eventos.h"
#include "massmemory/LerMMParticionada.h"
#include "motor/DravikSocNovosCMDs.h"
#include "prodist/LeituraProdist.h"
#include "programming/alteraNG.h"
#include "programming/alteraOld.h"
#include "supervision/ProSupervisao.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSet>
#include <algorithm>

namespace {

using teste::MapaExemploTeste;

// Every dialog of the sweep: a message answered as a closed box, files, folders, texts and
// printouts cancelled; a modal window shown, handed to `aoMostrar` and hidden again.
class DialogosVarredura final : public plataforma::FachadaDialogos {
public:
    std::function<bool(QDialog*)> entrar;
    std::function<int(QDialog*)> aoMostrar;
    int mostrados = 0;
    QStringList textos;

    int Mensagem(QWidget*, const QString&, const QString& texto, plataforma::Icone, int botoes) override {
        ++mostrados;
        textos << texto;
        return plataforma::RespostaSemEscolha(botoes);
    }
    void Bip() override {}
    QString AbrirArquivo(QWidget*, const QString&, const QString&, const QString&) override { return Cancelado(); }
    QString SalvarArquivo(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return Cancelado();
    }
    QString EscolherPasta(QWidget*, const QString&, const QString&) override { return Cancelado(); }
    bool PerguntarTexto(QWidget*, const QString&, const QString&, QString&, bool) override {
        ++mostrados;
        return false;
    }
    int MostrarModal(QDialog* janela) override {
        ++mostrados;
        if (!janela)
            return QDialog::Rejected;
        textos << janela->objectName();
        // A window the sweep does not enter is refused as a window already open is: a loop
        // that would show it again ends.
        if (!aoMostrar || aninhados_ > 0 || !entrar(janela))
            return plataforma::kModalRecusado;
        ++aninhados_;
        janela->show();
        const int resultado = aoMostrar(janela);
        janela->hide();
        --aninhados_;
        return resultado;
    }
    void CursorEspera(bool) override {}
    plataforma::ResultadoImpressao VisualizarEImprimir(QWidget*, const QString&, const QPageLayout&,
                                                       const plataforma::DesenhoDocumento&) override {
        ++mostrados;
        return plataforma::ResultadoImpressao::Cancelada;
    }
    plataforma::ResultadoImpressao ImprimirSemDialogo(QWidget*, const QString&, const QPageLayout&,
                                                      const plataforma::DesenhoDocumento&) override {
        ++mostrados;
        return plataforma::ResultadoImpressao::Cancelada;
    }

private:
    QString Cancelado() {
        ++mostrados;
        return {};
    }
    int aninhados_ = 0;
};

// What the operator sees of the program's windows: each top-level window shown or not, and
// each named control and menu item of the shown ones (shown, enabled, text, ticked).
QStringList Foto() {
    QStringList r;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela->objectName().isEmpty())
            continue;
        r << janela->objectName() + (janela->isVisible() ? QStringLiteral(" visível") : QStringLiteral(" oculta"));
        if (!janela->isVisible())
            continue;
        for (const QAction* a : janela->findChildren<QAction*>())
            if (!a->objectName().isEmpty())
                r << a->objectName() + QString::number(a->isVisible()) + QString::number(a->isEnabled()) + a->text() +
                         QString::number(a->isChecked());
        for (const QWidget* w : janela->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QString s = w->objectName() + QString::number(w->isHidden()) + QString::number(w->isEnabled());
            if (auto* b = qobject_cast<const QAbstractButton*>(w))
                s += b->text() + QString::number(b->isChecked());
            else if (auto* e = qobject_cast<const QLineEdit*>(w))
                s += e->text();
            else if (auto* l = qobject_cast<const QLabel*>(w))
                s += l->text();
            r << s;
        }
    }
    return r;
}

// The coils that make the device ready an event file to be read: part of reading, which the
// login may do. The coil's address as the frame carries it.
QSet<QByteArray> CoilsDeLeitura() {
    QSet<QByteArray> r;
    const auto Endereco = [](int coil) { return QuadroEscreverCoil(1, coil, 1).mid(8, 2); };
    for (const TipoEvento& t : kTabelaEventos) r << Endereco(t.coil);
    for (int tipo = 0; tipo < 4; ++tipo)
        for (int ligacao = 0; ligacao < 4; ++ligacao) r << Endereco(TipoEventoFIPorTipo(tipo, ligacao).coil);
    return r;
}

// A request, as the simulator command prints it, that writes to a device (coils, registers,
// the unit id by serial number, block transfer) other than to ready a file for reading.
bool Escrita(const QByteArray& linha) {
    static const QSet<QByteArray> leitura = CoilsDeLeitura();
    if (linha.contains("função 0x05:")) {
        const QByteArray quadro = QByteArray::fromHex(linha.mid(linha.indexOf("0x05:") + 5).trimmed().replace(' ', ""));
        return !leitura.contains(quadro.mid(8, 2));
    }
    for (const char* f : {"0x06:", "0x0f:", "0x10:", "0x42:", "0x7b:"})
        if (linha.contains(QByteArray("função ") + f))
            return true;
    return false;
}

struct Mapa {
    const char* nome;
    const char* arquivo;
    const char* serie;
    const char* endereco;
    int janelas;   // the windows of the sweep its commands open, at least
};

class AcessoRestritoVarredura : public MapaExemploTeste, public ::testing::WithParamInterface<Mapa> {
protected:
    void TearDown() override {
        plataforma::DefinirDialogos(&dialogos_);
        MapaExemploTeste::TearDown();
    }

    // Drains what the simulator command printed; the lines since `desde`.
    QList<QByteArray> Pedidos(qsizetype desde) {
        comando_.EsperarSaida(QByteArray("\x01"), 30);
        return comando_.Saida().mid(desde).split('\n');
    }

    // One click (`clicar`) of the sweep, named `nome`: it acts or shows why not, writes
    // nothing, and leaves every control the login greyed greyed.
    void UmClique(const QString& nome, const std::function<void()>& clicar) {
        SCOPED_TRACE(nome.toStdString());
        const int mostrados = varredura_.mostrados;
        const qsizetype saida = comando_.Saida().size();
        const QStringList antes = Foto();
        clicar();
        QCoreApplication::processEvents();
        const QList<QByteArray> pedidos = Pedidos(saida);
        for (const QByteArray& linha : pedidos)
            EXPECT_FALSE(Escrita(linha)) << linha.toStdString();
        const bool pediu = std::any_of(pedidos.begin(), pedidos.end(),
                                       [](const QByteArray& l) { return l.contains("função"); });
        EXPECT_TRUE(varredura_.mostrados != mostrados || pediu || Foto() != antes)
            << nome.toStdString() << " não fez nada e nada disse";
        for (QObject* o : FormMain->ControlesRestritos()) {
            const auto* a = qobject_cast<QAction*>(o);
            const auto* w = qobject_cast<QWidget*>(o);
            EXPECT_FALSE(a ? a->isEnabled() : w && w->isEnabled()) << o->objectName().toStdString();
        }
        ++cliques_;
    }

    // Every named button of `janela` shown and enabled, clicked once, until none is left or
    // the window closed.
    // The next named button of `janela` shown and enabled that is not in `feitos`, now in it;
    // null when none is left. Opening a folder, which hands it to the desktop, is not swept.
    static QAbstractButton* ProximoBotao(QWidget* janela, QSet<QString>& feitos) {
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
            const QString n = b->objectName();
            if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")) && n != QLatin1String("ButtonAbrirPasta") &&
                !feitos.contains(n) && b->isVisibleTo(janela) && b->isEnabled()) {
                feitos << n;
                return b;
            }
        }
        return nullptr;
    }

    void VarrerJanela(QDialog* janela) {
        QSet<QString> feitos;
        while (janela->isVisible()) {
            QAbstractButton* b = ProximoBotao(janela, feitos);
            if (!b)
                break;
            UmClique(janela->objectName() + QLatin1Char('.') + b->objectName(), [b] { b->click(); });
        }
    }

    // A command that asks for a device, and the windows where the read-only login could
    // erase, stop or change something.
    static bool Entrar(QDialog* janela) {
        return janela == FormSelecioneDisp || janela == FormLeEventos || janela == FormLerMemoriaParticionada ||
               janela == FormAlterarIP || janela == FormLeituraProdist;
    }

    int aoMostrar(QDialog* janela) {
        // The device selected in the grid.
        if (janela == FormSelecioneDisp) {
            FormSelecioneDisp->BitBtnSelecionar->click();
            return janela->result();
        }
        ++janelasVarridas_;
        Fotografar(janela, QStringLiteral("-restrito"));
        VarrerJanela(janela);
        return QDialog::Rejected;
    }

    DialogosVarredura varredura_;
    int cliques_ = 0;
    int janelasVarridas_ = 0;
};

TEST_P(AcessoRestritoVarredura, CadaControleAgeOuDizPorQueENadaEscreve) {
    const Mapa& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(Iniciar(QString::fromLatin1(m.arquivo)));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QString::fromLatin1(m.serie), QString::fromLatin1(m.endereco)));
    // The restricted word at the login, then the device chosen again in the grid.
    AcessoRestrito = 1;
    principal::AplicarAcessoRestrito();
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(dialogos_.Mostrados().size(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));

    varredura_.entrar = &Entrar;
    varredura_.aoMostrar = [this](QDialog* janela) { return aoMostrar(janela); };
    plataforma::DefinirDialogos(&varredura_);

    // The main window's menu items the operator can reach, then its buttons. Leaving the
    // program is not swept, nor the test and energy loops, which read until the operator
    // stops them (their stop has tests of its own).
    QSet<QString> feitos = {QStringLiteral("BitBtnTestarTodos"), QStringLiteral("BitBtnLerEnergia")};
    const QSet<QAction*> fora = {FormMain->MenuDispSair, FormMain->MenuTestarTodos, FormMain->MenuTestarUm,
                                 FormMain->MenuDispEnergia};
    QList<QAction*> itens;
    for (QAction* a : FormMain->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->isSeparator() && !a->menu() && !fora.contains(a))
            itens << a;
    for (QAction* a : itens) {
        if (!Inalcancavel(a).isEmpty())
            continue;
        UmClique(a->objectName(), [a] {
            AbrirMenusAcima(a);
            a->trigger();
        });
        // A command may have left the device panel hidden: the device chosen again.
        if (!FormMain->isVisible())
            FormMain->show();
        if (!FormMain->GroupBoxParametros->isVisible() && FormMain->DBGridCadastro->isVisible())
            ClicarNaGrade(0);
    }
    while (QAbstractButton* b = ProximoBotao(FormMain, feitos)) {
        UmClique(b->objectName(), [b] { b->click(); });
        if (!FormMain->isVisible())
            FormMain->show();
    }
    EXPECT_GT(cliques_, 10);
    EXPECT_GE(janelasVarridas_, m.janelas);
    plataforma::DefinirDialogos(&dialogos_);
}

// The devices whose views differ most at this level: the mass memory and its erase entries,
// events, PRODIST and the storage pause of the 161s, the partitioned memory of the 161/49,
// the commands of the 176 and the newer AC family, the supervision of the 152.
const Mapa kMapas[] = {
    {"Medidor148", "medidor-148.txt", "12345", "127.0.0.1", 1},
    {"Analisador161Sub49", "analisador-161-submodelos.txt", "16149", "127.0.0.4", 3},
    {"Analisador161Sub50", "analisador-161-submodelos.txt", "16150", "127.0.0.5", 3},
    {"Lumbra176", "lumbra-176.txt", "17676", "127.0.0.1", 1},
    {"Supervisao152", "supervisao-152.txt", "15201", "127.0.0.1", 1},
    {"Xelor243", "lumbra-ac.txt", "24301", "127.0.0.1", 1},
    {"Xelor242", "xelor-242.txt", "24242", "127.0.0.1", 1},
};

INSTANTIATE_TEST_SUITE_P(Mapas, AcessoRestritoVarredura, ::testing::ValuesIn(kMapas),
                         [](const ::testing::TestParamInfo<Mapa>& info) { return std::string(info.param.nome); });



// Controls of windows the read-only login's greyed commands do not open, seen at that level all
// the same (each window shown modally for its device, as its command shows it, and the control
// brought on screen as the operator would): the gated ones greyed, the window's "Fechar"
// closing it; nothing is written to the device.
struct ControleRestrito {
    const char* nome;
    const char* mapa;
    const char* serie;
    QDialog* (*janela)();
    const char* controle;
    const char* mostrar;   // the button that brings the control on screen, if any
    bool acinzentado;      // else it acts: the window closes
};

class AcessoRestritoControles : public MapaExemploTeste, public ::testing::WithParamInterface<ControleRestrito> {};

TEST_P(AcessoRestritoControles, AcinzentadoOuAgeENadaEscreve) {
    const ControleRestrito& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Iniciar(QString::fromLatin1(c.mapa)));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QString::fromLatin1(c.serie)));
    AcessoRestrito = 1;
    principal::AplicarAcessoRestrito();
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    QDialog* janela = c.janela();
    ASSERT_TRUE(janela);
    const qsizetype saida = comando_.Saida().size();
    bool visto = false, habilitado = true, fechou = false;
    dialogos_.EsperarModal([&](QDialog* mostrada) {
        EXPECT_EQ(mostrada, janela);
        // The parameter window's own reading, as its timer starts it.
        if (mostrada == FormAlteraOld) {
            FormAlteraOld->TimerIniciaLeituras->stop();
            FormAlteraOld->TimerIniciaLeiturasTimer();
        }
        if (c.mostrar)
            janela->findChild<QAbstractButton*>(QString::fromLatin1(c.mostrar))->click();
        QCoreApplication::processEvents();
        QAbstractButton* b = janela->findChild<QAbstractButton*>(QString::fromLatin1(c.controle));
        if (!b) {
            ADD_FAILURE() << c.controle << " inexistente";
            return int(QDialog::Rejected);
        }
        visto = b->isVisible();
        habilitado = b->isEnabled();
        Fotografar(janela, QStringLiteral("-restrito"));
        b->click();
        QCoreApplication::processEvents();
        fechou = !janela->isVisible();
        return int(QDialog::Rejected);
    });
    plataforma::MostrarModal(janela);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_TRUE(visto);
    EXPECT_EQ(habilitado, !c.acinzentado);
    EXPECT_EQ(fechou, !c.acinzentado);
    // Greyed, it says nothing; "Fechar" closes without a word.
    EXPECT_TRUE(dialogos_.Mostrados().size() == 1) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    comando_.EsperarSaida(QByteArray("\x01"), 30);
    for (const QByteArray& linha : comando_.Saida().mid(saida).split('\n'))
        EXPECT_FALSE(Escrita(linha)) << linha.toStdString();
}

const ControleRestrito kControlesRestritos[] = {
    {"AlteraOld_AlteraIP", "lumbra-dc-244.txt", "24424", [] { return static_cast<QDialog*>(FormAlteraOld); },
     "BitBtnAlteraIP", nullptr, true},
    {"AlterarNG_AlteraIP", "analisador-161.txt", "22161", [] { return static_cast<QDialog*>(FormAlterarNG); },
     "BitBtnAlteraIP", nullptr, true},
    {"DravikSocNovos_LER_CMD8B", "medidor-148.txt", "12345",
     [] { return static_cast<QDialog*>(FormDravikSocNovos_CMD); }, "SpeedButtonLER_CMD8B", "SpeedButtonCMD8B", true},
    {"ProgSupervisao_Fechar", "supervisao-152.txt", "15201",
     [] { return static_cast<QDialog*>(FormProg_Supervisao); }, "SpeedButton3", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Janelas, AcessoRestritoControles, ::testing::ValuesIn(kControlesRestritos),
                         [](const ::testing::TestParamInfo<ControleRestrito>& info) { return std::string(info.param.nome); });

} // namespace
