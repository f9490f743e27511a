// Fixture of the example maps of tools/mapas/: the simulator command started with a map (its
// devices on 127.0.0.1, 127.0.0.2, ...), the program pointed at it through
// XELORREAD_PORTA_MODBUS, each device added as a user adds it (Dispositivo > Adicionar >
// Manualmente), then the family's windows opened the way an operator opens them: a menu item
// reached through its menus, or a button, shown and enabled, triggered as a click. A greyed or
// hidden item fails the test, as it fails an operator.
#pragma once

#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "core/SelecioneDisp.h"
#include "devices/Adicionar.h"
#include "programming/alteraNG.h"
#include "programming/alteraOld.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"
#include "support/AmbienteTeste.h"
#include "support/ComandoSimulador.h"
#include "support/DispositivoSimulado.h"
#include "support/Espera.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace teste {

class MapaExemploTeste : public TesteAmbiente {
protected:
    void TearDown() override {
        plataforma::DefinirRelogioPC({});
        DestruirInstancias();
        qunsetenv("XELORREAD_PORTA_MODBUS");
        TesteAmbiente::TearDown();
    }

    // The command with tools/mapas/<mapa> on a free port, its devices from 127.0.0.1 on, and
    // the program after a login, aimed at that port: the administrator word the program
    // starts with ("zqv7", what a newcomer types) or, with `administrador` false, a session at
    // the normal level.
    void Iniciar(const QString& mapa, bool administrador = false) {
        const QString caminho = ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas/") + mapa;
        ASSERT_TRUE(QFile::exists(caminho)) << qPrintable(caminho);
        QString erro;
        const uint16_t porta = comando_.Iniciar({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"),
                                                 QStringLiteral("--porta"), QStringLiteral("0"),
                                                 QStringLiteral("--mapa"), caminho},
                                                &erro);
        ASSERT_NE(porta, 0) << qPrintable(erro);
        // Every device of the map listens before the program starts.
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const qsizetype dispositivos = DispositivoSimulado::DividirDispositivos(QString::fromUtf8(arquivo.readAll())).size();
        for (qsizetype i = 1; i <= dispositivos; ++i)
            ASSERT_TRUE(comando_.EsperarSaida(QStringLiteral("escutando em 127.0.0.%1:").arg(i).toLatin1()));
        IniciarPrograma(porta, administrador);
    }

    void IniciarPrograma(uint16_t porta, bool administrador = false) {
        qputenv("XELORREAD_PORTA_MODBUS", QByteArray::number(porta));
        CriarInstancias();
        // The scripted dialogs show a modal window without exec(), which would make it modal: the
        // parameter windows, which read the device only when shown modally, are made so.
        FormAlteraOld->setModal(true);
        FormAlterarNG->setModal(true);
        if (!administrador) {
            LoginAceito = 1;
            LoginNormal = 1;
            PrimeiraAtivacao = 1;
            FormMain->show();
            return;
        }
        // The start-up's login, answered with the administrator word.
        dialogos_.EsperarModal([](QDialog* janela) {
            EXPECT_EQ(janela, static_cast<QDialog*>(FormPassword));
            FormPassword->EditPassword->setText(QStringLiteral("zqv7"));
            FormPassword->BitBtnOK->click();
            return janela->result();
        });
        FormMain->show();
        FormMain->Timer1Timer();
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(LoginNormal, 0);
        dialogos_.Limpar();
    }

    // Dispositivo > Adicionar > Manualmente with a map device's serial number and address; the
    // device added becomes the current one.
    void Adicionar(const QString& serie, const QString& endereco = QStringLiteral("127.0.0.1")) {
        dialogos_.EsperarModal([serie, endereco](QDialog* janela) {
            EXPECT_EQ(janela, FormAdicionar);
            FormAdicionar->EditNSerie->setText(serie);
            FormAdicionar->EditNSerieExit();
            FormAdicionar->EditEnd->setText(endereco);
            FormAdicionar->BitBtnAdicionar->click();
            return janela->result();
        });
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Dispositivo adicionado!"));
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispAdicionar));
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(dialogos_.Mostrados().size(), 2) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
    }

    // ---- The operator's hand ----------------------------------------------------------------

    // Why a menu item cannot be reached: it or a menu above it hidden or greyed; empty when it
    // can. The grid's pop-up menu counts as open (it opens on a right click).
    static QString Inalcancavel(const QAction* item) {
        if (!item)
            return QStringLiteral("item inexistente");
        if (!item->isVisible())
            return item->objectName() + QStringLiteral(" oculto");
        if (!item->isEnabled())
            return item->objectName() + QStringLiteral(" desabilitado");
        for (QObject* o : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o))
                return menu == FormMain->PopupMenuListaDisp ? QString() : Inalcancavel(menu->menuAction());
        return {};
    }

    // Each menu above a menu item opens, top menu first (what its opening prepares runs).
    static void AbrirMenusAcima(QAction* item) {
        std::vector<QMenu*> menus;
        for (QAction* a = item; a;) {
            QMenu* menu = nullptr;
            for (QObject* o : a->associatedObjects())
                if ((menu = qobject_cast<QMenu*>(o)))
                    break;
            if (!menu)
                break;
            menus.insert(menus.begin(), menu);
            a = menu == FormMain->PopupMenuListaDisp ? nullptr : menu->menuAction();
        }
        for (QMenu* menu : menus)
            emit menu->aboutToShow();
    }

    // A menu item clicked through its menus: each menu above it opens first (what its opening
    // prepares runs, top menu first).
    static void Acionar(QAction* item) {
        AbrirMenusAcima(item);
        const QString porque = Inalcancavel(item);
        ASSERT_TRUE(porque.isEmpty()) << qPrintable(porque);
        item->trigger();
        QCoreApplication::processEvents();
    }

    // The operator's mouse pressed and released over `w`: a disabled control takes nothing.
    static void CliqueDoMouse(QWidget* w) {
        const QPointF ponto = QRectF(w->rect()).center();
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent evento(tipo, ponto, w->mapToGlobal(ponto), Qt::LeftButton,
                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &evento);
        }
    }

    // A button clicked: shown in a window on screen, and enabled.
    static void Clicar(QAbstractButton* botao) {
        ASSERT_TRUE(botao);
        ASSERT_TRUE(botao->window()->isVisible()) << qPrintable(botao->objectName()) << ": janela fechada";
        ASSERT_TRUE(botao->isVisible()) << qPrintable(botao->objectName()) << " oculto";
        ASSERT_TRUE(botao->isEnabled()) << qPrintable(botao->objectName()) << " desabilitado";
        botao->click();
        QCoreApplication::processEvents();
    }

    // The click that ends a loop from a timer: a button that cannot be clicked fails the test,
    // and `parar` ends the loop anyway, so that the test never hangs.
    static void ClicarParaParar(QAbstractButton* botao, const std::function<void()>& parar) {
        if (botao && botao->window()->isVisible() && botao->isVisible() && botao->isEnabled()) {
            botao->click();
            return;
        }
        ADD_FAILURE() << qPrintable(botao ? botao->objectName() : QString()) << " não pode ser clicado";
        parar();
    }

    // A modal window that an action opens: `dentro` runs while it is shown; the window is
    // then left (a close button `dentro` did not press counts as its cancel). True when it
    // opened; every dialog scripted meanwhile must have come.
    bool AbrirModal(const std::function<void()>& acao, QDialog* esperada, const std::function<void()>& dentro = {}) {
        bool aberta = false;
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, esperada) << qPrintable(janela->objectName());
            aberta = true;
            Fotografar(janela);
            if (dentro)
                dentro();
            return int(QDialog::Rejected);
        });
        acao();
        EXPECT_TRUE(aberta) << qPrintable(esperada ? esperada->objectName() : QString());
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
        return aberta;
    }

    // With XELORREAD_FOTOS_JANELAS naming a folder, a picture of the window there (for a person
    // checking clipped texts and empty windows); nothing otherwise.
    // Beside the picture, the texts its fields, labels and grids show.
    static void Fotografar(QWidget* janela, const QString& sufixo = {}) {
        const QString pasta = qEnvironmentVariable("XELORREAD_FOTOS_JANELAS");
        if (pasta.isEmpty() || !janela)
            return;
        QCoreApplication::processEvents();
        QDir().mkpath(pasta);
        const QString nome = QDir(pasta).filePath(janela->objectName() + sufixo);
        janela->grab().save(nome + QStringLiteral(".png"));
        QFile f(nome + QStringLiteral(".txt"));
        if (!f.open(QIODevice::WriteOnly))
            return;
        QStringList linhas;
        for (QLineEdit* e : janela->findChildren<QLineEdit*>())
            if (!e->text().isEmpty())
                linhas << e->objectName() + QLatin1Char('=') + e->text() + (e->isVisibleTo(janela) ? QString() : QStringLiteral(" (oculto)"));
        for (QLabel* l : janela->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->isVisibleTo(janela))
                linhas << l->objectName() + QStringLiteral(": ") + l->text();
        for (TStringGrid* g : janela->findChildren<TStringGrid*>())
            if (g->isVisibleTo(janela))
                for (int r = 0; r < std::min(g->RowCount(), 12); ++r)
                    linhas << g->objectName() + QStringLiteral("[%1] ").arg(r) + Linha(g, r).join(QLatin1Char('|'));
        f.write(linhas.join(QLatin1Char('\n')).toUtf8());
    }

    using Campos = std::vector<std::pair<QLineEdit*, QString>>;

    // A window's polling switch: clicked on (its loop runs inside the click) until `pronto`
    // holds (at most a minute), then clicked off. `ligado` tells the loop runs.
    static void LigarAte(QAbstractButton* desligado, QAbstractButton* ligadoBotao, const std::function<bool()>& ligado,
                         const std::function<bool()>& pronto) {
        QTimer vigia;
        const QDeadlineTimer prazo(60000);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if ((pronto() || prazo.hasExpired()) && ligado()) {
                vigia.stop();
                // The signal runs the handler even on a disabled button.
                ClicarParaParar(ligadoBotao, [&] { emit ligadoBotao->clicked(); });
            }
        });
        vigia.start(5);
        Clicar(desligado);
    }

    // In the reading window: communication switched on (the off switch clicked) until `pronto`
    // holds (at most a minute), then off again.
    static void LigarAte(const std::function<bool()>& pronto) {
        LigarAte(FormPomekLer->BOT_DESLIGADO, FormPomekLer->BOT_LIGADO, [] { return ComunicacaoDesligada == 0; },
                 pronto);
    }

    // Communication on until every field shows its text (one pass of the loop brings them
    // all), then off; what the fields showed, to be checked with Conferir.
    static Campos Ligar(const std::function<Campos()>& campos) {
        LigarAte([&] {
            bool prontos = true;
            for (const auto& [edit, texto] : campos())
                prontos = prontos && edit->text() == texto;
            return prontos;
        });
        Campos vistos;
        for (const auto& [edit, texto] : campos())
            vistos.emplace_back(edit, edit->text());
        return vistos;
    }
    static void Conferir(const Campos& vistos, const Campos& esperados) {
        ASSERT_EQ(vistos.size(), esperados.size());
        for (size_t i = 0; i < esperados.size(); ++i)
            EXPECT_EQ(vistos[i].second.toStdString(), esperados[i].second.toStdString())
                << esperados[i].first->objectName().toStdString();
    }

    // "Ler" from the main window: one pass of the reading window (Ligar), then `depois` in
    // the reading window, and the window left with its "Sair".
    void UmaPassada(const std::function<Campos()>& campos, const std::function<void()>& depois = {}) {
        Campos vistos;
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, FormPomekLer);
            vistos = Ligar(campos);
            Fotografar(janela);
            if (depois)
                depois();
            Clicar(FormPomekLer->SpeedButtonFechar);
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLer);
        ASSERT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        Conferir(vistos, campos());
        dialogos_.Limpar();
    }

    // A row of the main window's device grid clicked: that device selected again.
    static void ClicarNaGrade(int linha) {
        ASSERT_TRUE(FormMain->DBGridCadastro->isVisible());
        const QModelIndex indice = FormMain->DBGridCadastro->model()->index(linha, 0);
        ASSERT_TRUE(indice.isValid());
        emit FormMain->DBGridCadastro->clicked(indice);
        QCoreApplication::processEvents();
    }

    // The selection dialog: the register's current row (the device just added) chosen.
    void EsperarSelecao() {
        dialogos_.EsperarModal([](QDialog* janela) {
            EXPECT_EQ(janela, FormSelecioneDisp);
            Clicar(FormSelecioneDisp->BitBtnSelecionar);
            return janela->result();
        });
    }

    // Waits, processing events, until `pronto` holds (at most a minute): a window that reads
    // on its own timer or loop. Sleeps between events: spinning would take the processor from
    // the device it waits for.
    static bool Aguardar(const std::function<bool()>& pronto) { return teste::EsperarAte(pronto, 60000); }

    // A list of texts as one line, for comparisons whose failure shows the texts.
    static std::string L(const QStringList& textos) { return textos.join(QStringLiteral(" | ")).toStdString(); }

    static QStringList Linha(TStringGrid* grade, int linha) {
        QStringList r;
        for (int c = 0; c < grade->ColCount(); ++c)
            r << grade->Cells(c, linha);
        return r;
    }

    // The largest step between two rows of fields that the device panel shows, over the
    // height of one field: a panel packed at the top steps by little more than a field.
    static double PassoPainel() {
        QCoreApplication::processEvents();
        QList<int> topos;
        for (QLineEdit* e : FormMain->GroupBoxParametros->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (e->isVisibleTo(FormMain->GroupBoxParametros) && !topos.contains(e->y()))
                topos << e->y();
        std::sort(topos.begin(), topos.end());
        int passo = 0;
        for (int i = 1; i < topos.size(); ++i)
            passo = std::max(passo, topos[i] - topos[i - 1]);
        return topos.size() < 2 ? 0.0 : double(passo) / FormMain->EditModelo->height();
    }

    // The cells of a grid whose text is cut by its column: wider than the column less the
    // style's text margin on each side and the grid line ("col,linha: texto").
    static QStringList Cortadas(TStringGrid* grade) {
        const int margem = grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1;
        const QFontMetrics medidas(grade->font());
        QStringList cortadas;
        for (int l = 0; l < grade->RowCount(); ++l)
            for (int c = 0; c < grade->ColCount(); ++c) {
                const QString texto = grade->Cells(c, l);
                if (medidas.horizontalAdvance(texto) > grade->ColWidths(c) - 1 - 2 * margem)
                    cortadas << QStringLiteral("%1,%2: %3").arg(c).arg(l).arg(texto);
            }
        return cortadas;
    }

    // The export file, read whole as ISO-8859-1 text.
    static QString Arquivo(const QString& caminho) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll());
    }

    ComandoSimulador comando_;
};

} // namespace teste
