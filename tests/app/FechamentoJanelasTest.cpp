// Every window the program can open ends by Escape exactly as by its close box: the same
// windows on screen afterwards (what it brings back), the same timers and loops stopped, the
// same state of its controls and of the reading state; a window busy with a search or a write
// refuses Escape as it refuses its close box; a window the program ends by done() or hide()
// runs the same close; and however a window ends, none of its timers runs afterwards. The
// windows open here without a device: what they tell the operator about that does not matter
// to this test.
#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Principal.h"
#include "core/Selecao.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "closing/E_S.h"
#include "closing/HorosazonalDownload.h"
#include "closing/LerDispHorosazonal.h"
#include "closing/PresetContador.h"
#include "closing/ProgEventos.h"
#include "closing/TipoEDP.h"
#include "core/AlteraSenha.h"
#include "core/Clock.h"
#include "core/Emulador.h"
#include "core/Password.h"
#include "core/SelecioneDisp.h"
#include "core/SistemaCriptografia.h"
#include "core/Sobre.h"
#include "devices/Adicionar.h"
#include "devices/Alarmes.h"
#include "devices/Alert.h"
#include "devices/Altera.h"
#include "devices/Alterarip.h"
#include "devices/BuscaDisp.h"
#include "devices/DescobrirNSerie.h"
#include "devices/LerEnergia.h"
#include "devices/ProgIP_Mask_Gw.h"
#include "devices/ProgIPviaMAC.h"
#include "devices/Serial.h"
#include "devices/TestarTodos.h"
#include "devices/Zerar.h"
#include "devices/Zerardc.h"
#include "devices/Zerartodos.h"
#include "devices/Zerartodosp1p2.h"
#include "devices/Zerarump1p2.h"
#include "events/ConfigEventos.h"
#include "events/Le_Eventos.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "massmemory/EnterFileName.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/Memoria.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minimosmaximostrp.h"
#include "minmax/Minmaxharmonicas.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/DravikSocNovosCMDs.h"
#include "motor/LeituraLog.h"
#include "motor/dravik.h"
#include "percentiles/ConfigPercentil.h"
#include "percentiles/Configflicker.h"
#include "percentiles/FormFundoescala.h"
#include "percentiles/Formflicker.h"
#include "percentiles/Percentil.h"
#include "percentiles/Percentilnovosmodelos.h"
#include "prodist/ConfigProdist.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficoTRP.h"
#include "prodist/LeituraProdist.h"
#include "prodist/RelatorioProdist.h"
#include "programming/alteraNG.h"
#include "programming/alteraOld.h"
#include "reading/Delta.h"
#include "reading/Periodo.h"
#include "reading/PomekLer.h"
#include "reading/Solar.h"
#include "registerviews/Formtelacustomizada1.h"
#include "registerviews/Int16Coravel.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"
#include "reports/imprime.h"
#include "supervision/ProSupervisao.h"
#include "supervision/Supervisao_alarmes.h"
#include "tariffs/ConfigPeriodo.h"
#include "tariffs/LeituraMultiTarifacao.h"
#include "tariffs/MultiTarifacao.h"
#include "tariffs/Parametros.h"

#include "platform/Dialogos.h"
#include "support/AmbienteTeste.h"
#include "support/DialogosFechados.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"
#include "support/TimerTeste.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>

namespace {

using teste::TeclarEscape;

// What closing a window may change, one entry each: the windows on screen, the timers running
// in them, the state of its named controls and menu items, its result code, the reading state and
// the loops.
using Retrato = QMap<QString, QString>;

Retrato Retratar(QDialog* janela) {
    Retrato r;
    // Counted by name, whatever order the application lists its windows in.
    const auto contar = [&r](const QString& chave, const char* estado) {
        QString& quantos = r[chave];
        quantos = QStringLiteral("%1 %2").arg(quantos.section(QLatin1Char(' '), 0, 0).toInt() + 1).arg(estado);
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            contar(QStringLiteral("janela ") + w->objectName(), "visível");
        // A window gone from the screen with its timer still running is what Escape left behind.
        for (const QTimer* t : w->findChildren<QTimer*>())
            if (t->isActive())
                contar(QStringLiteral("temporizador %1/%2").arg(w->objectName(), t->objectName()), "ativo");
    }
    // Two controls of one name are two entries, in the window's order of its controls.
    const auto anotar = [&r](const QString& nome, const QString& estado) {
        QString chave = nome;
        for (int n = 2; r.contains(chave); ++n)
            chave = QStringLiteral("%1 #%2").arg(nome).arg(n);
        r.insert(chave, estado);
    };
    for (const QWidget* c : janela->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const auto* b = qobject_cast<const QAbstractButton*>(c);
        anotar(QStringLiteral("controle ") + c->objectName(), QStringLiteral("%1 %2 %3")
                                    .arg(c->isVisibleTo(janela) ? "visível" : "oculto",
                                         c->isEnabled() ? "habilitado" : "desabilitado",
                                         b && b->isChecked() ? "marcado" : ""));
    }
    for (const QAction* a : janela->findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            anotar(QStringLiteral("menu ") + a->objectName(),
                   QStringLiteral("%1 %2").arg(a->isEnabled() ? "habilitado" : "desabilitado",
                                               a->isChecked() ? "marcado" : ""));
    r.insert(QStringLiteral("resultado"), QString::number(janela->result()));
    r.insert(QStringLiteral("EstadoLeitura, ComunicacaoDesligada"),
             QStringLiteral("%1, %2").arg(EstadoLeitura).arg(ComunicacaoDesligada));
    r.insert(QStringLiteral("laço do módulo, agrupamento"),
             QStringLiteral("%1, %2").arg(FormDravik.Existente() ? FormDravik->LeituraEmCurso : 0).arg(LerAgrupAgreg));
    return r;
}

// A window as it was once shown, and as one ending left it.
struct Termino {
    Retrato antes;
    Retrato depois;
};

// Where two endings of one window differ in what they change. What neither ending changed is
// the showing's doing (a timer of the showing that fired or not before the ending, as the
// machine's speed has it) and is not compared; what either changed must end alike.
std::string Diferencas(const Termino& fechada, const Termino& esc) {
    const QString nada = QStringLiteral("(nada)");
    std::set<QString> chaves;
    for (const Termino* t : {&fechada, &esc})
        for (const Retrato* r : {&t->antes, &t->depois})
            for (auto it = r->cbegin(); it != r->cend(); ++it)
                if (t->antes.value(it.key(), nada) != t->depois.value(it.key(), nada))
                    chaves.insert(it.key());
    std::string texto;
    for (const QString& k : chaves) {
        const QString f = fechada.depois.value(k, nada);
        const QString e = esc.depois.value(k, nada);
        if (f != e)
            texto += QStringLiteral("  %1: sem o Esc \"%2\", com o Esc \"%3\"\n").arg(k, f, e).toStdString();
    }
    return texto;
}

// Every message answered with its most cautious button, every other dialog cancelled.
class DialogosSemDispositivo final : public teste::DialogosFechados {
public:
    int Mensagem(QWidget*, const QString&, const QString&, plataforma::Icone, int botoes) override {
        for (int b : {plataforma::BotaoNao, plataforma::BotaoCancelar})
            if (botoes & b)
                return b;
        return plataforma::BotaoOk;
    }
};

class FechamentoJanelas : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        DefinirGanchoEncerramento([] {});
        CriarInstancias();
        PrimeiraAtivacao = 1;   // no login: the main window is shown as after it
        LoginNormal = 0;
        plataforma::DefinirDialogos(&semDispositivo_);
    }
    void TearDown() override {
        plataforma::DefinirDialogos(&dialogos_);
        DestruirInstancias();
        DefinirGanchoEncerramento({});
        TesteAmbiente::TearDown();
    }

    // Only the main window on screen, as the operator starts from it.
    static void SoAPrincipal() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != FormMain)
                w->hide();
        FormMain->show();
        QCoreApplication::processEvents();
    }

    DialogosSemDispositivo semDispositivo_;
};

// What Escape does in a window.
enum class Esc {
    Fecha,      // ends it as its close box does
    Cancelar,   // presses its "Cancelar" (the window answers Escape itself)
    Ignora,     // nothing: the window closes by its own button only
};

struct Janela {
    const char* nome;
    std::function<QDialog*()> obter;
    Esc esc = Esc::Fecha;
    std::function<QAbstractButton*()> cancelar = {};
};

#define JANELA(x, ...) Janela{#x, [] { return static_cast<QDialog*>(x); } __VA_OPT__(, ) __VA_ARGS__}

// Every window of the program but the main one.
std::vector<Janela> TodasAsJanelas() {
    return {
        JANELA(FormAlteraSenha),       JANELA(FormClock),
        JANELA(FormDescobrirNSerie),   JANELA(FormImprime),
        JANELA(FormLerMM),             JANELA(FormLerEnergia),
        JANELA(FormAdicionar),         JANELA(FormAlterar),
        JANELA(FormPomekLer),          JANELA(FormPassword),
        JANELA(FormZerarTodos),        JANELA(FormSelecioneDisp),
        JANELA(FormTestarTodos, Esc::Ignora),
        JANELA(FormSobre),             JANELA(FormZerarUm),
        JANELA(FormE_S),               JANELA(FormAlarmes),
        JANELA(FormParametros),        JANELA(FormDelta),
        JANELA(FormMemoria),           JANELA(FormDravik),
        JANELA(FormEmulador),          JANELA(FormPeriodo),
        JANELA(FormConfPeriodo),       JANELA(FormZerarumP1P2),
        JANELA(FormZerarTodosP1P2),    JANELA(FormTelaCustom),
        JANELA(FormLeituraLog),        JANELA(FormDravikSocContadorErro),
        JANELA(FormInt16),             JANELA(FormUint16),
        JANELA(FormMinMax),            JANELA(FormInt16Coravel),
        JANELA(FormDravikSocNovos_CMD), JANELA(FormProg_Supervisao),
        JANELA(FormSPV_Alarmes),       JANELA(FormLerDispHorosazonal),
        JANELA(FormHorosazonalDownload), JANELA(FormTipoEDP),
        JANELA(FormPresetContador),    JANELA(FormProgEventos),
        JANELA(FormBuscaDisp),         JANELA(FormProgIP_Mask_Gw),
        JANELA(FormProgIPviaMAC),      JANELA(FormAgrupAgreg),
        JANELA(FormSelReg_THDHarmonicos),
        JANELA(FormConfigEventos, Esc::Cancelar, [] { return FormConfigEventos->BitBtnConfigPeriodoCancelar; }),
        JANELA(FormLeEventos),         JANELA(FormMinMax_NG),
        JANELA(FormMinMax_Harm),       JANELA(FormLeituraProdist),
        JANELA(FormConfigProdist, Esc::Cancelar, [] { return FormConfigProdist->BitBtnConfigProdistCancelar; }),
        JANELA(FormGraficoHistograma), JANELA(FormGraficoTRP),
        JANELA(FormRelatorioProdist),  JANELA(FormFundoDeEscala),
        JANELA(Form_Flicker),          JANELA(FormPercentil),
        JANELA(FormConfigPercentil),   JANELA(FormConfigFlicker),
        JANELA(FormAlteraOld),         JANELA(FormMinimosMaximosTRP),
        JANELA(FormSolar),             JANELA(FormSistemaCriptografia),
        JANELA(FormMemoriaMassaParticionada), JANELA(FormLerMemoriaParticionada),
        JANELA(FormEnterFileName),     JANELA(Form_Ler_MM),
        JANELA(FormAlterarNG),         JANELA(FormAlterarIP),
        JANELA(FormPercentilNovosModelos), JANELA(FormLeituraConcessionaria),
        JANELA(FormSerial),            JANELA(FormAlert),
        JANELA(FormZerarDC),           JANELA(FormMultiTarifacao),
        JANELA(FormLeituraMultiTarifacao),
    };
}

// Shown, then ended by the close box (or the "Cancelar" that Escape presses) and by Escape: what
// either ending changes is left the same by both.
TEST_F(FechamentoJanelas, EscTerminaCadaJanelaComoSeuFechamento) {
    const auto janelas = TodasAsJanelas();
    ASSERT_EQ(janelas.size(), 77u);
    // The main window's timers tick by the clock (the start-up's firmware check, 50 ms on), not
    // by an ending: held armed, so that one firing during an ending is not taken for its doing.
    teste::TimerContido principal;
    for (QTimer* t : FormMain->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        principal.Conter(t);
    for (const Janela& k : janelas) {
        SCOPED_TRACE(k.nome);
        QDialog* janela = k.obter();
        ASSERT_NE(janela, nullptr);
        const auto terminar = [&](const std::function<void()>& como) {
            SoAPrincipal();
            janela->show();
            QCoreApplication::processEvents();
            Termino t{Retratar(janela), {}};
            como();
            QCoreApplication::processEvents();
            t.depois = Retratar(janela);
            return t;
        };
        const auto fechar = [&k, janela] {
            if (k.esc == Esc::Cancelar)
                k.cancelar()->click();
            else
                janela->close();
        };
        // Once before, so that both endings start from a window closed once.
        terminar(fechar);
        const Termino fechada = terminar(fechar);
        EXPECT_FALSE(janela->isVisible());
        const Termino esc = terminar([janela] { TeclarEscape(janela); });
        if (k.esc == Esc::Ignora) {
            EXPECT_TRUE(janela->isVisible());
        } else {
            EXPECT_FALSE(janela->isVisible());
            const std::string diferencas = Diferencas(fechada, esc);
            EXPECT_TRUE(diferencas.empty()) << diferencas;
        }
        SoAPrincipal();
    }
}

// The operator's endings and the program's.
std::vector<teste::FormaDeFechar> TodasAsFormas() {
    std::vector<teste::FormaDeFechar> formas = teste::FormasDeFechar();
    formas.push_back({"done() do programa", [](QWidget* j) { static_cast<QDialog*>(j)->done(QDialog::Rejected); }});
    formas.push_back({"accept() do programa", [](QWidget* j) { static_cast<QDialog*>(j)->accept(); }});
    formas.push_back({"hide() do programa", [](QWidget* j) { j->hide(); }});
    return formas;
}

// What each window's close does (stops its timer or loop, brings back the window it stepped in
// front of, hands the main window back), done however the window ends: Escape, its close box,
// and the program's done(), accept() or hide().
TEST_F(FechamentoJanelas, CadaFormaDeTerminarFazOQueOFechamentoFaz) {
    struct Caso {
        const char* nome;
        std::function<QDialog*()> abrir;    // puts the window on screen, busy as the operator has it
        std::function<void()> verificar;   // what its close leaves
    };
    const Caso casos[] = {
        {"solar: a leitura volta",
         [] {
             FormPomekLer->show();
             FormPomekLer->SpeedButtonSolarClick();
             EXPECT_FALSE(FormPomekLer->isVisible());
             EXPECT_TRUE(FormSolar->Timer1->isActive());
             return static_cast<QDialog*>(FormSolar);
         },
         [] {
             EXPECT_TRUE(FormPomekLer->isVisible());
             EXPECT_FALSE(FormSolar->Timer1->isActive());
         }},
        {"módulo: o laço para",
         [] {
             FormDravik->show();
             FormDravik->LeituraEmCurso = 1;
             return static_cast<QDialog*>(FormDravik);
         },
         [] { EXPECT_EQ(FormDravik->LeituraEmCurso, 0); }},
        {"log do módulo: o botão da leitura solta",
         [] {
             FormPomekLer->show();
             FormPomekLer->SpeedButtonDravikLog->setChecked(true);
             FormLeituraLog->show();
             FormLeituraLog->ButtonAtualizar->show();
             return static_cast<QDialog*>(FormLeituraLog);
         },
         [] {
             EXPECT_FALSE(FormPomekLer->SpeedButtonDravikLog->isChecked());
             EXPECT_TRUE(FormLeituraLog->ButtonAtualizar->isHidden());
         }},
        {"novos comandos: a principal volta",
         [] {
             FormMain->hide();
             EstadoLeitura = kLeituraEmLaco;
             FormDravikSocNovos_CMD->show();
             return static_cast<QDialog*>(FormDravikSocNovos_CMD);
         },
         [] {
             EXPECT_EQ(EstadoLeitura, kLeituraSair);
             EXPECT_TRUE(FormMain->isVisible());
         }},
        {"agrupamento: a leitura dos valores para",
         [] {
             FormAgrupAgreg->show();
             LerAgrupAgreg = 1;
             FormAgrupAgreg->mnuLer_QEnergia->setChecked(true);
             return static_cast<QDialog*>(FormAgrupAgreg);
         },
         [] {
             EXPECT_EQ(LerAgrupAgreg, 0);
             EXPECT_FALSE(FormAgrupAgreg->mnuLer_QEnergia->isChecked());
         }},
        {"multitarifação antes da primeira leitura: os comandos voltam",
         [] {
             FormMultiTarifacao->show();
             EXPECT_TRUE(FormMultiTarifacao->TimerLeituras->isActive());
             EXPECT_FALSE(FormMultiTarifacao->BitBtnLer->isEnabled());
             return static_cast<QDialog*>(FormMultiTarifacao);
         },
         [] {
             EXPECT_FALSE(FormMultiTarifacao->TimerLeituras->isActive());
             EXPECT_TRUE(FormMultiTarifacao->BitBtnLer->isEnabled());
         }},
    };
    for (const Caso& c : casos) {
        for (const teste::FormaDeFechar& forma : TodasAsFormas()) {
            SCOPED_TRACE(std::string(c.nome) + " / " + forma.nome);
            SoAPrincipal();
            QDialog* janela = c.abrir();
            ASSERT_TRUE(janela->isVisible());
            forma.fechar(janela);
            EXPECT_FALSE(janela->isVisible());
            c.verificar();
        }
    }
    SoAPrincipal();
}

// A state an earlier action left behind decides neither how a window ends nor what it offers
// when it is shown again: the action first, then the window shown afresh (what its showing
// sets, whatever was left), then each ending (what it leaves).
TEST_F(FechamentoJanelas, EstadoDeixadoAntesNaoDecideOFimNemAExibicao) {
    struct Caso {
        const char* nome;
        std::function<void()> deixar;       // the earlier action
        std::function<QDialog*()> abrir;    // the window shown afresh
        std::function<void()> aoAbrir;      // what its showing sets
        std::function<void()> verificar;    // what its ending leaves
        bool porHide = false;               // the program's hide() ends it too (else it steps aside)
    };
    const auto principalDeVolta = [] {
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        EXPECT_TRUE(FormMain->isVisible());
    };
    const auto abrirLeitura = [] {
        FormMain->hide();
        FormPomekLer->show();
        return static_cast<QDialog*>(FormPomekLer);
    };
    // The reading window left for the main window, as its close decided.
    const auto leituraEncerrada = [principalDeVolta] {
        principalDeVolta();
        EXPECT_EQ(FormPomekLer->CodigoDoFechamento(), std::optional<int32_t>(kLeituraSair));
    };
    const Caso casos[] = {
        {"alteração do analisador após uma adição que não identificou o dispositivo",
         [] {
             // The write pass asked for the device at unit id 7; its identification fails
             // here (no device), and the code stays.
             EnderecoAdicionar = 7;
             EstadoLeitura = kLeituraAdicionar;
             AdicionarPorEndereco(7);
             EXPECT_EQ(EstadoLeitura, kLeituraAdicionar);
             EXPECT_FALSE(FormAdicionar->isVisible());
         },
         [] {
             FormMain->hide();
             FormAlterarNG->show();
             return static_cast<QDialog*>(FormAlterarNG);
         },
         {},
         // No add is asked of the main window: its change command ends there.
         [principalDeVolta] {
             principalDeVolta();
             EXPECT_FALSE(FormAdicionar->isVisible());
         }},
        {"leitura após uma navegação",
         [] {
             FormPomekLer->show();
             FormPomekLer->SpeedButtonProximoClick();
             EXPECT_EQ(EstadoLeitura, kLeituraProximo);
         },
         abrirLeitura, {}, leituraEncerrada},
        {"leitura aberta pela escolha de dispositivo do menu", [] { EstadoLeitura = kLeituraSelecionar; },
         abrirLeitura, {}, leituraEncerrada},
        {"solar após um dispositivo em modo manual",
         // The previous device's showing read manual mode, its load buttons enabled.
         [] { ModoManualSolar = 1; },
         [] {
             FormSolar->show();
             return static_cast<QDialog*>(FormSolar);
         },
         // Automatic, the load buttons greyed, until this device says otherwise.
         [] {
             EXPECT_TRUE(FormSolar->RadioButtonAuto->isChecked());
             EXPECT_FALSE(FormSolar->RadioButtonManual->isChecked());
             EXPECT_FALSE(FormSolar->ButtonLigarCarga->isEnabled());
             EXPECT_FALSE(FormSolar->ButtonDesligarCarga->isEnabled());
             EXPECT_EQ(ModoManualSolar, 0);
         },
         [] { EXPECT_FALSE(FormSolar->Timer1->isActive()); },
         true},
    };
    for (const Caso& c : casos) {
        for (const teste::FormaDeFechar& forma : TodasAsFormas()) {
            if (forma.nome == "hide() do programa" && !c.porHide)
                continue;
            SCOPED_TRACE(std::string(c.nome) + " / " + forma.nome);
            SoAPrincipal();
            c.deixar();
            SoAPrincipal();
            QDialog* janela = c.abrir();
            ASSERT_TRUE(janela->isVisible());
            if (c.aoAbrir)
                c.aoAbrir();
            forma.fechar(janela);
            QCoreApplication::processEvents();
            EXPECT_FALSE(janela->isVisible());
            c.verificar();
        }
    }
    SoAPrincipal();
}

// The timers of a window, by name; with `ativos`, only those running.
std::string Temporizadores(const QDialog* janela, bool ativos) {
    QStringList nomes;
    for (const QTimer* t : janela->findChildren<QTimer*>())
        if (!ativos || t->isActive())
            nomes << t->objectName();
    return nomes.join(QLatin1Char(' ')).toStdString();
}

// The windows that own timers, each with those its showing starts by itself (here, with no
// device); the others a device's showing or the operator's clicks start.
struct JanelaTemporizada {
    const char* nome;
    std::function<QDialog*()> obter;
    std::string daExibicao;   // their names, in the window's order
};

#define TEMPORIZADA(x, ...) JanelaTemporizada{#x, [] { return static_cast<QDialog*>(x); } __VA_OPT__(, ) __VA_ARGS__}

// However a window ends, none of its timers runs afterwards: a tick after the end would talk to
// the device or change the controls of a window off the screen. Shown again, it starts what
// its showing starts, as the first time; and the main window's timers are not the dialogs'.
TEST_F(FechamentoJanelas, NenhumTemporizadorDaJanelaCorreAposSeuFim) {
    const std::vector<JanelaTemporizada> janelas = {
        TEMPORIZADA(FormClock, "TimerClockPomek_MM"),
        TEMPORIZADA(FormAlterar, "TimerLeituraUDP"),
        TEMPORIZADA(FormPomekLer, "TimerDataHora"),
        TEMPORIZADA(FormMemoria, "Timer"),
        TEMPORIZADA(FormEmulador),
        TEMPORIZADA(FormConfPeriodo, "Timer"),
        TEMPORIZADA(FormBuscaDisp),
        TEMPORIZADA(FormProgIP_Mask_Gw),
        TEMPORIZADA(FormProgIPviaMAC, "Timer_ProgIP"),
        TEMPORIZADA(FormConfigEventos, "Timer"),
        TEMPORIZADA(FormLeEventos, "TimerEventos"),
        TEMPORIZADA(FormLeituraProdist),
        TEMPORIZADA(Form_Flicker, "TimerFlicker"),
        TEMPORIZADA(FormPercentil, "Timer"),
        TEMPORIZADA(FormAlteraOld),
        TEMPORIZADA(FormMinimosMaximosTRP, "TimerMinMaxTRP"),
        TEMPORIZADA(FormSolar, "Timer1"),
        TEMPORIZADA(FormMemoriaMassaParticionada, "Timer"),
        TEMPORIZADA(FormLerMemoriaParticionada, "Timer"),
        TEMPORIZADA(Form_Ler_MM, "Timer1"),
        TEMPORIZADA(FormAlterarNG),
        TEMPORIZADA(FormPercentilNovosModelos, "Timer"),
        TEMPORIZADA(FormMultiTarifacao, "TimerLeituras"),
        TEMPORIZADA(FormLeituraMultiTarifacao, "TimerLeituras"),
    };
    // Every window with a timer is in the table.
    QStringList comTemporizador, naTabela;
    for (const Janela& k : TodasAsJanelas())
        if (!Temporizadores(k.obter(), false).empty())
            comTemporizador << k.nome;
    for (const JanelaTemporizada& j : janelas)
        naTabela << j.nome;
    comTemporizador.sort();
    naTabela.sort();
    EXPECT_EQ(comTemporizador, naTabela);

    // A timer of the main window's, armed all along; it never fires by itself here, however
    // long the test takes.
    teste::TimerContido principal;
    principal.Conter(FormMain->TimerLigaSD);
    FormMain->TimerLigaSD->start();
    for (const JanelaTemporizada& j : janelas) {
        QDialog* janela = j.obter();
        for (const teste::FormaDeFechar& forma : TodasAsFormas()) {
            SCOPED_TRACE(std::string(j.nome) + " / " + forma.nome);
            SoAPrincipal();
            // Nothing processed before the ending: a timer of the showing (the clock's first
            // read, 3 ms on) would fire or not as the machine's speed has it.
            janela->show();
            ASSERT_TRUE(janela->isVisible());
            EXPECT_EQ(Temporizadores(janela, true), j.daExibicao);
            // The rest running too, as a device's showing or the operator's clicks (a clock
            // taken from the PC, a search, a download's poll) have them.
            for (QTimer* t : janela->findChildren<QTimer*>())
                if (!t->isActive())
                    t->start();
            forma.fechar(janela);
            EXPECT_FALSE(janela->isVisible());
            EXPECT_EQ(Temporizadores(janela, true), "");
            QCoreApplication::processEvents();
            EXPECT_EQ(Temporizadores(janela, true), "");
            EXPECT_TRUE(FormMain->TimerLigaSD->isActive());
        }
    }
    FormMain->TimerLigaSD->stop();
    SoAPrincipal();
}

// A window that refuses its close box while a search runs refuses Escape too, and closes by
// either once the search has ended.
TEST_F(FechamentoJanelas, EscRecusadoComoOFechamentoDuranteABusca) {
    struct Caso {
        const char* nome;
        std::function<QDialog*()> janela;
        std::function<void()> buscar;
        std::function<bool()> buscando;
        std::function<void()> passo;   // the search timer's tick
    };
    const Caso casos[] = {
        {"busca de dispositivos", [] { return static_cast<QDialog*>(FormBuscaDisp); },
         [] { FormBuscaDisp->ProcuraButton->click(); }, [] { return FormBuscaDisp->BuscaEmCurso == 1; },
         [] { FormBuscaDisp->TimerBuscaDispTimer(); }},
        {"programação de IP", [] { return static_cast<QDialog*>(FormProgIP_Mask_Gw); },
         [] { FormProgIP_Mask_Gw->ProcuraButton->click(); }, [] { return FormProgIP_Mask_Gw->BuscaEmCursoIP == 1; },
         [] { FormProgIP_Mask_Gw->TimerBuscaDispTimer(); }},
    };
    for (const Caso& c : casos) {
        for (const teste::FormaDeFechar& forma : teste::FormasDeFechar()) {
            SCOPED_TRACE(std::string(c.nome) + " / " + forma.nome);
            SoAPrincipal();
            QDialog* janela = c.janela();
            janela->show();
            c.buscar();
            ASSERT_TRUE(c.buscando());
            forma.fechar(janela);
            EXPECT_TRUE(janela->isVisible());
            EXPECT_TRUE(c.buscando());
            // The search ends by its own ticks: then the same key or box closes the window.
            EXPECT_TRUE(teste::EsperarAte([&] {
                c.passo();
                return !c.buscando();
            }));
            forma.fechar(janela);
            EXPECT_FALSE(janela->isVisible());
        }
    }
    SoAPrincipal();
}

} // namespace
