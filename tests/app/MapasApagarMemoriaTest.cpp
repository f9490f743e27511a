// "Apagar Memória" on the devices of the example maps (tools/mapas/) served by the simulator
// command, pressed as an operator presses it and its question answered "Sim"; then the same
// memory downloaded: the device answers as an erased memory, and the window shows it empty.
// The aggregation and PRODIST windows offer no download of an erased memory: their counts read
// before the erase go with it, and the next status read shows none.
#include "app/MapasExemploTeste.h"

#include "aggregation/NovaLeituraMM_2.h"
#include "events/Le_Eventos.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/LerMMParticionada.h"
#include "massmemory/Memoria.h"
#include "platform/BarraStatus.h"
#include "prodist/LeituraProdist.h"

#include <QComboBox>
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
};

struct CasoApagar {
    const char* nome;
    const char* mapa;
    const char* serie;
    const char* endereco;
    Memoria memoria;
    // What the window shows after the erase and the download.
    std::vector<const char*> esperado;
};

void PrintTo(const CasoApagar& c, std::ostream* os) { *os << c.nome; }

class ApagarMemoria : public MapaExemploTeste, public ::testing::WithParamInterface<CasoApagar> {
protected:
    // The last message shown so far.
    QString UltimaMensagem() const {
        const QStringList textos = dialogos_.TextosMensagens();
        return textos.isEmpty() ? QString() : textos.last();
    }

    // The mass-memory configuration programmed with another interval, the erase question
    // answered "Sim"; then the download from the main window: the texts it showed, the grid's
    // rows and its total.
    QStringList MassaPelaConfiguracao() {
        AbrirModal([] { Acionar(FormMain->MenuMMConfigurar); }, FormMemoria, [&] {
            FormMemoria->EditIA->setText(FormMemoria->EditIA->text() == QStringLiteral("30") ? QStringLiteral("15")
                                                                                             : QStringLiteral("30"));
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("a memória de massa será apagada"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
            Clicar(FormMemoria->BitBtnAlterar);
        });
        // Back in the main window, the device clicked again, as after any of its windows.
        ClicarNaGrade(0);
        QStringList visto;
        AbrirModal([] { Clicar(FormMain->BitBtnLerMM); }, FormLerMM, [&] {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória de massa vazia!"));
            Clicar(FormLerMM->SpeedButtonLer);
            visto << UltimaMensagem() << QString::number(FormLerMM->StringGrid->RowCount() - 1)
                  << Linha(FormLerMM->StringGrid, 1).join(QString()) << FormLerMM->StatusBar->Texto(1);
        });
        return visto;
    }

    // "Apagar" of the partitioned memory, then the area list it reloads: each area's line and
    // whether "Ler Memória" can be pressed on the first.
    QStringList MassaParticionada() {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->MenuMemoLer); }, FormLerMemoriaParticionada, [&] {
            TFormLerMemoriaParticionada* j = FormLerMemoriaParticionada;
            EXPECT_TRUE(j->SpeedButtonLer->isEnabled()) << "a memória do mapa tem registros";
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("apagar toda a memória de massa?"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória apagada com sucesso!"));
            Clicar(j->SpeedButtonApagar);
            for (int i = 0; i < 2; ++i)
                visto << j->ComboBoxAreas->itemText(i);
            visto << (j->SpeedButtonLer->isEnabled() ? QStringLiteral("Ler habilitado") : QStringLiteral("Ler desabilitado"));
        });
        return visto;
    }

    // "Apagar Memória" of the aggregation window, then a tick of the status poll: the grid's
    // rows and the reading button right after the erase (the memory erased is not offered for
    // reading on the strength of the counts read before), then the counts and the reading
    // buttons.
    QStringList Agregacao() {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->mmAgreg); }, Form_Ler_MM, [&] {
            TForm_Ler_MM* j = Form_Ler_MM;
            j->Timer1Timer();
            EXPECT_TRUE(j->LeAndamento->isEnabled()) << "a memória do mapa tem registros";
            // The utility fields a reading by weeks asks for.
            for (QLineEdit* e : {j->EditSiglaDistribuidora, j->EditCodigoDaInstalacao, j->EditCodigoConjunto,
                                 j->EditControleCC})
                e->setText(QStringLiteral("7"));
            j->ComboBoxTipoDeMedicao->setCurrentIndex(3);
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja apagar toda a Memória de Agregação"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"));
            Clicar(j->ButtonApagar_Memoria);
            const auto Estado = [](QPushButton* b) {
                return b->objectName() + (b->isEnabled() ? QStringLiteral(" habilitado") : QStringLiteral(" desabilitado"));
            };
            visto << QString::number(j->StringGrid_MM->RowCount() - 1) << Estado(j->LeAndamento);
            j->Timer1Timer();
            visto << j->StatusBar_MM->Texto(0);
            for (QPushButton* b : {j->LeAndamento, j->LerFinalizadas})
                visto << Estado(b);
        });
        return visto;
    }

    // "Apagar Memória" of the PRODIST window, then a tick of its status timer: each week's
    // reading count and whether the finished week and the week in progress can be downloaded.
    QStringList Prodist() {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
            TFormLeituraProdist* j = FormLeituraProdist;
            j->TimerProdistTimer();
            EXPECT_TRUE(j->ButtonTRP_Andamento->isEnabled()) << "a memória do mapa tem leituras";
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja apagar toda a memória do PRODIST"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"));
            Clicar(j->BitBtnApagarMemoria);
            j->TimerProdistTimer();
            QStringList contagens;
            for (const auto& s : j->Semana)
                if (s.Qtd && s.Qtd->isVisibleTo(j))
                    contagens << s.Qtd->text();
            contagens.removeDuplicates();
            visto << contagens.join(QLatin1Char(','));
            for (QPushButton* b : {j->ButtonTRP_Leituras, j->ButtonTRP_Andamento})
                visto << b->objectName() + (b->isEnabled() ? QStringLiteral(" habilitado") : QStringLiteral(" desabilitado"));
            // The week models offer the week in progress on a count below a full week, none
            // included: downloaded, it is empty.
            if (j->ButtonTRP_Andamento->isEnabled()) {
                dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
                Clicar(j->ButtonTRP_Andamento);
                static const QRegularExpression tensao(QStringLiteral("^\\d+,\\d+ V$"));
                int comTensao = 0;
                for (int l = 0; l < j->StringGridTRP->RowCount(); ++l)
                    comTensao += Linha(j->StringGridTRP, l).indexOf(tensao) >= 0 ? 1 : 0;
                visto << UltimaMensagem() << QStringLiteral("%1 leituras").arg(comTensao);
            }
        });
        return visto;
    }

    // "Apagar Memória" of the events window, then the three-phase sags (the file the map keeps
    // in the reading area) read: the message and the grid.
    QStringList Eventos(const QString& endereco) {
        QStringList visto;
        AbrirModal([] { Acionar(FormMain->MenuEventos); }, FormLeEventos, [&] {
            dialogos_.EsperarMensagem(plataforma::BotaoSim,
                                      QStringLiteral("Deseja apagar todos os eventos armazenados no dispositivo %1?").arg(endereco));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"));
            Clicar(FormLeEventos->BitBtnApagarMemoria);
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("'Afundamento' do dispositivo %1?").arg(endereco));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foram gerados Eventos"));
            Clicar(FormLeEventos->ButtonAfundamento);
            visto << UltimaMensagem() << QString::number(FormLeEventos->StringGrid->RowCount() - 1)
                  << Linha(FormLeEventos->StringGrid, 1).join(QString());
        });
        return visto;
    }
};

TEST_P(ApagarMemoria, DownloadDepoisDeApagarMostraMemoriaVazia) {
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
    }
    QStringList esperado;
    for (const char* e : c.esperado)
        esperado << QString::fromUtf8(e);
    EXPECT_EQ(L(visto), L(esperado));
    EXPECT_EQ(comando_.Terminar(), 0);
}

const std::vector<const char*> kMassaVazia = {"Memória de massa vazia!\n\nAguarde intervalo de armazenamento.", "1", "",
                                              "Total: 0"};
const std::vector<const char*> kAgregacaoPeriodos = {"0", "LeAndamento desabilitado", "Em Andamento: 0",
                                                     "LeAndamento desabilitado",
                                                     "LerFinalizadas desabilitado"};
const std::vector<const char*> kProdistVazio = {"0", "ButtonTRP_Leituras desabilitado",
                                                "ButtonTRP_Andamento desabilitado"};
const std::vector<const char*> kProdistSemanasVazio = {"0", "ButtonTRP_Leituras desabilitado",
                                                       "ButtonTRP_Andamento habilitado", "Leitura concluída",
                                                       "0 leituras"};

INSTANTIATE_TEST_SUITE_P(
    MapasExemplo, ApagarMemoria,
    ::testing::Values(
        CasoApagar{"massa_lumbra_plus_245", "lumbra-ac.txt", "24501", "127.0.0.2", Memoria::MassaPelaConfiguracao,
                   kMassaVazia},
        CasoApagar{"massa_lumbra_dc_244", "lumbra-dc-244.txt", "24424", "127.0.0.1", Memoria::MassaPelaConfiguracao,
                   kMassaVazia},
        CasoApagar{"massa_xelor_242", "xelor-242.txt", "24242", "127.0.0.1", Memoria::MassaPelaConfiguracao,
                   kMassaVazia},
        CasoApagar{"massa_particionada_161_49", "analisador-161-submodelos.txt", "16149", "127.0.0.4",
                   Memoria::MassaParticionada,
                   {"Área 1 - 0 Blocos - TAG CT - 12300", "Área 2 - 0 Blocos - TAG ET - 45600", "Ler desabilitado"}},
        CasoApagar{"agregacao_161_39", "analisador-161-submodelos.txt", "16139", "127.0.0.1", Memoria::Agregacao,
                   kAgregacaoPeriodos},
        CasoApagar{"agregacao_161_48", "analisador-161-submodelos.txt", "16148", "127.0.0.3", Memoria::Agregacao,
                   kAgregacaoPeriodos},
        CasoApagar{"agregacao_161_50_oito_semanas", "analisador-161-submodelos.txt", "16150", "127.0.0.5",
                   Memoria::Agregacao, kAgregacaoPeriodos},
        CasoApagar{"agregacao_161_51_quatro_semanas", "analisador-161-submodelos.txt", "16151", "127.0.0.6",
                   Memoria::Agregacao, kAgregacaoPeriodos},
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
                   {"Não foram gerados Eventos do tipo 'Afundamento'!", "1", ""}}),
    [](const ::testing::TestParamInfo<CasoApagar>& info) { return std::string(info.param.nome); });

} // namespace
