// "Apagar Memória" on the devices of the example maps (tools/mapas/) served by the simulator
// command, pressed as an operator presses it and its question answered "Sim", in every memory
// window: first the memory as it was (its records downloaded or shown), then the erase. No
// record of the erased memory stays shown as current, and the operator learns that the memory
// is empty: at once (a message, the counts of the next status read, the values gone) or from
// the next download, never from a refusal.
#include "app/MapasExemploTeste.h"

#include "aggregation/NovaLeituraMM_2.h"
#include "core/DispositivoAtual.h"
#include "events/Le_Eventos.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/Memoria.h"
#include "percentiles/Percentil.h"
#include "percentiles/Percentilnovosmodelos.h"
#include "platform/BarraStatus.h"
#include "prodist/LeituraProdist.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using teste::MapaExemploTeste;

enum class Memoria {
    MassaPelaConfiguracao,   // "Alterar" of the mass-memory configuration with a new interval
    MassaParticionada,       // "Apagar" of the partitioned mass memory
    Agregacao,
    Prodist,
    Eventos,
    Percentil,               // the percentile window of the older sub-models
    PercentilSemanas,        // the percentile window of the week sub-models
};

struct CasoApagar {
    const char* nome;
    const char* mapa;
    const char* serie;
    const char* endereco;
    Memoria memoria;
    // What the window shows before the erase, right after it, and how it says the memory is
    // empty.
    std::vector<const char*> esperado;
};

void PrintTo(const CasoApagar& c, std::ostream* os) { *os << c.nome; }

const QString kMassaVazia = QStringLiteral("Memória de massa vazia!\n\nAguarde intervalo de armazenamento.");

class ApagarMemoria : public MapaExemploTeste, public ::testing::WithParamInterface<CasoApagar> {
protected:
    // The last message shown so far.
    QString UltimaMensagem() const {
        const QStringList textos = dialogos_.TextosMensagens();
        return textos.isEmpty() ? QString() : textos.last();
    }

    // The rows of a grid below its titles that show something, as "N registros".
    static QString Registros(TStringGrid* grade) {
        int n = 0;
        for (int l = 1; l < grade->RowCount(); ++l)
            n += Linha(grade, l).join(QString()).trimmed().isEmpty() ? 0 : 1;
        return QStringLiteral("%1 registros").arg(n);
    }

    // The edits among `edits` that show a value, as "N valores".
    static QString Valores(const QList<QLineEdit*>& edits) {
        int n = 0;
        for (const QLineEdit* e : edits)
            n += e && !e->text().trimmed().isEmpty() ? 1 : 0;
        return QStringLiteral("%1 valores").arg(n);
    }

    static QString Estado(QAbstractButton* b) {
        return b->objectName() + (b->isEnabled() ? QStringLiteral(" habilitado") : QStringLiteral(" desabilitado"));
    }

    // "Memória Apagada!" answered, with `naMensagem` noting what the window shows while it is up.
    void EsperarApagada(const std::function<void()>& naMensagem) {
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"), naMensagem);
    }

    // The operator's clicks on the exports after the erase: how many dialogs they brought (a
    // save dialog would be the start of a file).
    QString CliquesNasExportacoes(std::initializer_list<QAbstractButton*> botoes) {
        const qsizetype antes = dialogos_.Mostrados().size();
        for (QAbstractButton* b : botoes)
            CliqueDoMouse(b);
        QCoreApplication::processEvents();
        return QStringLiteral("%1 diálogos").arg(dialogos_.Mostrados().size() - antes);
    }

    // The mass memory downloaded; its configuration programmed with another interval, the
    // erase question answered "Sim"; then the download window opened again: what it shows
    // before and after its download, and the message.
    QStringList MassaPelaConfiguracao() {
        QStringList visto;
        AbrirModal([] { Clicar(FormMain->BitBtnLerMM); }, FormLerMM, [&] {
            Clicar(FormLerMM->SpeedButtonLer);
            visto << Registros(FormLerMM->StringGrid);
        });
        ClicarNaGrade(0);
        AbrirModal([] { Acionar(FormMain->MenuMMConfigurar); }, FormMemoria, [&] {
            FormMemoria->EditIA->setText(FormMemoria->EditIA->text() == QStringLiteral("30") ? QStringLiteral("15")
                                                                                             : QStringLiteral("30"));
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("a memória de massa será apagada"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
            Clicar(FormMemoria->BitBtnAlterar);
        });
        // Back in the main window, the device clicked again, as after any of its windows.
        ClicarNaGrade(0);
        AbrirModal([] { Clicar(FormMain->BitBtnLerMM); }, FormLerMM, [&] {
            visto << Registros(FormLerMM->StringGrid);
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kMassaVazia);
            Clicar(FormLerMM->SpeedButtonLer);
            visto << Registros(FormLerMM->StringGrid) << UltimaMensagem() << FormLerMM->StatusBar->Texto(1);
        });
        return visto;
    }

    // The partitioned memory's first area downloaded, then "Apagar", and "Ler Memória" clicked
    // at once, while the device's pause still holds the window: what the grid, the total, the
    // area list and "Ler Memória" show afterwards, and the messages after the erase's own.
    QStringList MassaParticionada() {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->MenuMemoLer); }, FormLerMemoriaParticionada, [&] {
            TFormLerMemoriaParticionada* j = FormLerMemoriaParticionada;
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída com sucesso."));
            Clicar(j->SpeedButtonLer);
            visto << Registros(j->StringGrid) << j->StatusBar->Texto(1);
            // The operator's click reaches the window once the pause is over, as a click made
            // during a pause that processes no message does.
            plataforma::ObservarPausas([j](int ms) {
                if (ms != 1000)
                    return;
                const QPointF ponto = QRectF(j->SpeedButtonLer->rect()).center();
                for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        j->SpeedButtonLer,
                        new QMouseEvent(tipo, ponto, j->SpeedButtonLer->mapToGlobal(ponto), Qt::LeftButton,
                                        tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                        Qt::NoModifier));
            });
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("apagar toda a memória de massa?"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória apagada com sucesso!"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kMassaVazia);
            const qsizetype antes = dialogos_.TextosMensagens().size();
            Clicar(j->SpeedButtonApagar);
            QCoreApplication::processEvents();
            plataforma::ObservarPausas({});
            Fotografar(j, QStringLiteral("Apagada"));
            visto << Registros(j->StringGrid) << j->StatusBar->Texto(1);
            for (int i = 0; i < 2; ++i)
                visto << j->ComboBoxAreas->itemText(i);
            visto << Estado(j->SpeedButtonLer) << dialogos_.TextosMensagens().mid(antes + 2);
        });
        return visto;
    }

    // The period (week) in progress downloaded, then "Apagar Memória", then a tick of the status
    // poll: the grid's rows before and right after the erase, the reading button then (the
    // memory erased is not offered for reading on the strength of the counts read before), the
    // counts and the reading buttons after the poll.
    QStringList Agregacao() {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
            TForm_Ler_MM* j = Form_Ler_MM;
            j->Timer1Timer();
            // The utility fields a reading by weeks asks for.
            for (QLineEdit* e : {j->EditSiglaDistribuidora, j->EditCodigoDaInstalacao, j->EditCodigoConjunto,
                                 j->EditControleCC})
                e->setText(QStringLiteral("7"));
            j->ComboBoxTipoDeMedicao->setCurrentIndex(3);
            // The map's sub-model 48 keeps expurged periods: the reading asks whether to take them.
            if (VersaoAtual == 48)
                dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
            Clicar(j->LeAndamento);
            visto << Registros(j->StringGrid_MM) << Estado(j->ButtonExportar);
            j->Timer1Timer();
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja apagar toda a Memória de Agregação"));
            EsperarApagada([&] {
                for (QPushButton* b : {j->ButtonExportar, j->ButtonExportCSVAndamento, j->ButtonExportCSVFinalizada})
                    visto << Estado(b);
            });
            Clicar(j->ButtonApagar_Memoria);
            visto << Registros(j->StringGrid_MM) << Estado(j->LeAndamento)
                  << CliquesNasExportacoes({j->ButtonExportar, j->ButtonExportCSVAndamento, j->ButtonExportCSVFinalizada});
            j->Timer1Timer();
            visto << j->StatusBar_MM->Texto(0);
            if (!SemanasAgregacao(ModeloAtual, VersaoAtual))
                visto << j->StatusBar_MM->Texto(1);
            for (QPushButton* b : {j->LeAndamento, j->LerFinalizadas})
                visto << Estado(b);
        });
        return visto;
    }

    // The TRP rows that hold a voltage, as "N leituras".
    static QString Leituras(TStringGrid* trp) {
        static const QRegularExpression tensao(QStringLiteral("^\\d+,\\d+ V$"));
        int n = 0;
        for (int l = 0; l < trp->RowCount(); ++l)
            n += Linha(trp, l).indexOf(tensao) >= 0 ? 1 : 0;
        return QStringLiteral("%1 leituras").arg(n);
    }

    // The PRODIST week in progress downloaded, then "Apagar Memória": its TRP rows before and
    // right after the erase; then a tick of its status timer: each week's reading count and
    // whether the finished week and the week in progress can be downloaded.
    QStringList Prodist() {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
            TFormLeituraProdist* j = FormLeituraProdist;
            j->TimerProdistTimer();
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
            Clicar(j->ButtonTRP_Andamento);
            visto << Leituras(j->StringGridTRP) << j->PainelStatus(1) << Estado(j->BitBtnExportar);
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja apagar toda a memória do PRODIST"));
            const auto saidas = {j->ButtonGerarGraficoTRP, j->ButtonGerarHistograma, j->BitBtnGerarRelatorio,
                                 j->BitBtnExportar};
            EsperarApagada([&] {
                visto << QStringLiteral("barra: ") + j->PainelStatus(1);
                for (QPushButton* b : saidas)
                    visto << Estado(b);
            });
            Clicar(j->BitBtnApagarMemoria);
            visto << Leituras(j->StringGridTRP)
                  << CliquesNasExportacoes({j->ButtonGerarGraficoTRP, j->ButtonGerarHistograma,
                                            j->BitBtnGerarRelatorio, j->BitBtnExportar});
            j->TimerProdistTimer();
            QStringList contagens;
            for (const auto& s : j->Semana)
                if (s.Qtd && s.Qtd->isVisibleTo(j))
                    contagens << s.Qtd->text();
            contagens.removeDuplicates();
            visto << contagens.join(QLatin1Char(','));
            for (QPushButton* b : {j->ButtonTRP_Leituras, j->ButtonTRP_Andamento})
                visto << Estado(b);
            // The week models offer the week in progress on a count below a full week, none
            // included: downloaded, it is empty.
            if (j->ButtonTRP_Andamento->isEnabled()) {
                dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
                Clicar(j->ButtonTRP_Andamento);
                visto << UltimaMensagem() << Leituras(j->StringGridTRP);
            }
        });
        return visto;
    }

    // The three-phase sags (the file the map keeps in the reading area) read, then "Apagar
    // Memória", then the sags read again: the grid, the download's kind, date and time, its
    // total and "Exportar" before and right after the erase, and what an export pressed then
    // asks for; then the message and the grid of the new reading.
    QStringList Eventos(const QString& endereco) {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->MenuEventos); }, FormLeEventos, [&] {
            TFormLeEventos* j = FormLeEventos;
            const auto Descarga = [&visto, j] {
                visto << Registros(j->StringGrid) << Valores({j->EditEventos, j->EditData, j->EditHora})
                      << j->StatusBar->Texto(1) << Estado(j->BitBtnExportar);
            };
            const QString sags = QStringLiteral("'Afundamento' do dispositivo %1?").arg(endereco);
            dialogos_.EsperarMensagem(plataforma::BotaoSim, sags);
            Clicar(j->ButtonAfundamento);
            Descarga();
            dialogos_.EsperarMensagem(plataforma::BotaoSim,
                                      QStringLiteral("Deseja apagar todos os eventos armazenados no dispositivo %1?").arg(endereco));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"));
            Clicar(j->BitBtnApagarMemoria);
            Fotografar(j, QStringLiteral("Apagada"));
            Descarga();
            // The operator's click on "Exportar", and the handler reached all the same: no
            // file is asked for, so nothing of the erased list can be written.
            const qsizetype antes = dialogos_.Mostrados().size();
            CliqueDoMouse(j->BitBtnExportar);
            QCoreApplication::processEvents();
            j->BitBtnExportarClick();
            visto << QStringLiteral("%1 diálogos").arg(dialogos_.Mostrados().size() - antes);
            dialogos_.EsperarMensagem(plataforma::BotaoSim, sags);
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foram gerados Eventos"));
            Clicar(FormLeEventos->ButtonAfundamento);
            visto << UltimaMensagem() << Registros(FormLeEventos->StringGrid);
        });
        return visto;
    }

    // The percentile window as it opens (the window of the week sub-models reads its first week
    // on a tick), then "Apagar": the values it shows before and right after the erase (the
    // simulator's map keeps its percentiles, so the next refresh would show them again).
    QStringList Percentil(bool semanas) {
        QDialog* janela = semanas ? static_cast<QDialog*>(FormPercentilNovosModelos) : static_cast<QDialog*>(FormPercentil);
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->MenuPercentil); }, janela, [&] {
            QList<QLineEdit*> edits;
            QAbstractButton* apagar = nullptr;
            if (semanas) {
                FormPercentilNovosModelos->TimerTimer();
                for (QGroupBox* g : FormPercentilNovosModelos->GroupBox)
                    edits << g->findChildren<QLineEdit*>();
                apagar = FormPercentilNovosModelos->ButtonApagar;
            } else {
                for (SemanaPercentil s : {SemanaPercentil::Andamento, SemanaPercentil::Finalizada})
                    for (int f = 0; f < kFolhasPercentil; ++f)
                        for (const QString& n : NomesEditsFolha(s, f))
                            edits << FormPercentil->EditPercentil(n);
                apagar = FormPercentil->Button2;
            }
            visto << Valores(edits);
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja Apagar Toda a Memória?"));
            EsperarApagada([&] { visto << Valores(edits); });
            Clicar(apagar);
            Fotografar(janela, QStringLiteral("Apagada"));
            visto << Valores(edits);
            if (!semanas) {
                // The exports wait for the next refresh, which shows the percentiles the device
                // keeps and offers them again. (The other window reads each week again as it
                // exports it.)
                TFormPercentil* j = FormPercentil;
                visto << Estado(j->Button1) << Estado(j->Button4) << CliquesNasExportacoes({j->Button1, j->Button4});
                j->TimerTimer();
                visto << Valores(edits) << Estado(j->Button1) << Estado(j->Button4);
            }
        });
        (semanas ? FormPercentilNovosModelos->Timer : FormPercentil->Timer)->stop();
        return visto;
    }
};

TEST_P(ApagarMemoria, NadaDoApagadoFicaNaTelaEAMemoriaSeMostraVazia) {
    const CasoApagar& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Iniciar(QLatin1String(c.mapa), true));
    ASSERT_NO_FATAL_FAILURE(Adicionar(QLatin1String(c.serie), QLatin1String(c.endereco)));
    QStringList visto;
    switch (c.memoria) {
    case Memoria::MassaPelaConfiguracao: visto = MassaPelaConfiguracao(); break;
    case Memoria::MassaParticionada: visto = MassaParticionada(); break;
    case Memoria::Agregacao: visto = Agregacao(); break;
    case Memoria::Prodist: visto = Prodist(); break;
    case Memoria::Eventos: visto = Eventos(QLatin1String(c.endereco)); break;
    case Memoria::Percentil: visto = Percentil(false); break;
    case Memoria::PercentilSemanas: visto = Percentil(true); break;
    }
    QStringList esperado;
    for (const char* e : c.esperado)
        esperado << QString::fromUtf8(e);
    EXPECT_EQ(L(visto), L(esperado));
    EXPECT_EQ(comando_.Terminar(), 0);
}

std::vector<const char*> MassaVazia(const char* registros) {
    return {registros, "0 registros", "0 registros", "Memória de massa vazia!\n\nAguarde intervalo de armazenamento.",
            "Total: 0"};
}
std::vector<const char*> Seguidos(std::vector<const char*> primeiros, std::initializer_list<const char*> depois) {
    primeiros.insert(primeiros.end(), depois);
    return primeiros;
}
// Before the erase, while "Memória Apagada!" is up (the exports), after it; then the next
// status poll.
const std::vector<const char*> kAgregacaoApagada = {"3 registros",
                                                    "ButtonExportar habilitado",
                                                    "ButtonExportar desabilitado",
                                                    "ButtonExportCSVAndamento desabilitado",
                                                    "ButtonExportCSVFinalizada desabilitado",
                                                    "0 registros",
                                                    "LeAndamento desabilitado",
                                                    "0 diálogos",
                                                    "Em Andamento: 0"};
const std::vector<const char*> kAgregacaoPeriodos = Seguidos(
    kAgregacaoApagada, {"Finalizadas: 0", "LeAndamento desabilitado", "LerFinalizadas desabilitado"});
const std::vector<const char*> kAgregacaoSemanas =
    Seguidos(kAgregacaoApagada, {"LeAndamento desabilitado", "LerFinalizadas desabilitado"});
// Before the erase; while "Memória Apagada!" is up (the download's count, the charts, report
// and export); after it; then the next status read.
const std::vector<const char*> kProdistApagada = {"3 leituras",
                                                  "Leituras: 3",
                                                  "BitBtnExportar habilitado",
                                                  "barra: ",
                                                  "ButtonGerarGraficoTRP desabilitado",
                                                  "ButtonGerarHistograma desabilitado",
                                                  "BitBtnGerarRelatorio desabilitado",
                                                  "BitBtnExportar desabilitado",
                                                  "0 leituras",
                                                  "0 diálogos"};
const std::vector<const char*> kProdistVazio =
    Seguidos(kProdistApagada, {"0", "ButtonTRP_Leituras desabilitado", "ButtonTRP_Andamento desabilitado"});
const std::vector<const char*> kProdistSemanasVazio =
    Seguidos(kProdistApagada, {"0", "ButtonTRP_Leituras desabilitado", "ButtonTRP_Andamento habilitado",
                               "Leitura concluída", "0 leituras"});

INSTANTIATE_TEST_SUITE_P(
    MapasExemplo, ApagarMemoria,
    ::testing::Values(
        CasoApagar{"massa_lumbra_plus_245", "lumbra-ac.txt", "24501", "127.0.0.2", Memoria::MassaPelaConfiguracao,
                   MassaVazia("2 registros")},
        CasoApagar{"massa_lumbra_dc_244", "lumbra-dc-244.txt", "24424", "127.0.0.1", Memoria::MassaPelaConfiguracao,
                   MassaVazia("3 registros")},
        CasoApagar{"massa_xelor_242", "xelor-242.txt", "24242", "127.0.0.1", Memoria::MassaPelaConfiguracao,
                   MassaVazia("3 registros")},
        CasoApagar{"massa_particionada_161_49", "analisador-161-submodelos.txt", "16149", "127.0.0.4",
                   Memoria::MassaParticionada,
                   {"3 registros", "Total: 5", "0 registros", "Total: 0", "Área 1 - 0 Blocos - TAG CT - 12300",
                    "Área 2 - 0 Blocos - TAG ET - 45600", "SpeedButtonLer desabilitado",
                    "Memória de massa vazia!\n\nAguarde intervalo de armazenamento."}},
        CasoApagar{"agregacao_161_39", "analisador-161-submodelos.txt", "16139", "127.0.0.1", Memoria::Agregacao,
                   kAgregacaoPeriodos},
        CasoApagar{"agregacao_161_48", "analisador-161-submodelos.txt", "16148", "127.0.0.3", Memoria::Agregacao,
                   kAgregacaoPeriodos},
        CasoApagar{"agregacao_161_50_oito_semanas", "analisador-161-submodelos.txt", "16150", "127.0.0.5",
                   Memoria::Agregacao, kAgregacaoSemanas},
        CasoApagar{"agregacao_161_51_quatro_semanas", "analisador-161-submodelos.txt", "16151", "127.0.0.6",
                   Memoria::Agregacao, kAgregacaoSemanas},
        CasoApagar{"prodist_161", "analisador-161.txt", "22161", "127.0.0.1", Memoria::Prodist, kProdistVazio},
        CasoApagar{"prodist_161_39", "analisador-161-submodelos.txt", "16139", "127.0.0.1", Memoria::Prodist,
                   kProdistVazio},
        CasoApagar{"prodist_161_49", "analisador-161-submodelos.txt", "16149", "127.0.0.4", Memoria::Prodist,
                   kProdistVazio},
        CasoApagar{"prodist_161_50_oito_semanas", "analisador-161-submodelos.txt", "16150", "127.0.0.5",
                   Memoria::Prodist, kProdistSemanasVazio},
        CasoApagar{"prodist_161_51_quatro_semanas", "analisador-161-submodelos.txt", "16151", "127.0.0.6",
                   Memoria::Prodist, kProdistSemanasVazio},
        CasoApagar{"eventos_161", "analisador-161.txt", "22161", "127.0.0.1", Memoria::Eventos,
                   {"2 registros", "3 valores", "Total: 2", "BitBtnExportar habilitado", "0 registros", "0 valores", "",
                    "BitBtnExportar desabilitado", "0 diálogos", "Não foram gerados Eventos do tipo 'Afundamento'!",
                    "0 registros"}},
        CasoApagar{"percentil_161", "analisador-161.txt", "22161", "127.0.0.1", Memoria::Percentil,
                   {"2144 valores", "0 valores", "0 valores", "Button1 desabilitado", "Button4 desabilitado",
                    "0 diálogos", "2144 valores", "Button1 habilitado", "Button4 habilitado"}},
        CasoApagar{"percentil_161_50_oito_semanas", "analisador-161-submodelos.txt", "16150", "127.0.0.5",
                   Memoria::PercentilSemanas, {"184 valores", "0 valores", "0 valores"}}),
    [](const ::testing::TestParamInfo<CasoApagar>& info) { return std::string(info.param.nome); });

} // namespace
