// The windows that can stay open beside the main window or the reading window while the current
// device changes or is probed, each opened for a device of the example maps on a loopback address
// of its own, and what a test does with them: the fixture of the tests that click every device
// command of such a window after the current device changed, or after a procedure that left it
// as it was.
#pragma once

#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "grouping/AgrupAgreg.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "motor/DravikSocContadorErro.h"
#include "motor/LeituraLog.h"
#include "motor/dravik.h"
#include "devices/Alarmes.h"
#include "platform/Tempo.h"
#include "reading/Delta.h"
#include "reading/Periodo.h"
#include "reading/PomekLer.h"
#include "reading/Solar.h"
#include "supervision/Supervisao_alarmes.h"
#include "support/CliqueNaFila.h"
#include "support/DialogosFechados.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"
#include "tariffs/ConfigPeriodo.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <functional>
#include <set>
#include <vector>

namespace teste::janela_do_dispositivo {

using teste::DispositivoDeMapa;
using teste::RequisicaoRegistrada;
using teste::Simulador;

const QString kNaoExecutado = QStringLiteral("Comando não executado");
const QString kMudou = QStringLiteral("Comando não executado: o dispositivo selecionado mudou.");

inline bool Escrita(const RequisicaoRegistrada& r) { return r.funcao == 5 || r.funcao == 6 || r.funcao == 15 || r.funcao == 16; }

// The operator who says yes: every question answered Sim (else OK), so that a command that
// should not run would go as far as the device; a file or folder dialog, a text question, a
// printout and a modal window are cancelled, unless `modal` takes the modal window (its result
// is what it returns). What each message said is kept.
class DialogosAceitos final : public teste::DialogosFechados {
public:
    DialogosAceitos() : anterior_(plataforma::DialogosDefinidos()) { plataforma::DefinirDialogos(this); }
    ~DialogosAceitos() override { plataforma::DefinirDialogos(anterior_); }
    int Mensagem(QWidget*, const QString&, const QString& texto, plataforma::Icone, int botoes) override {
        textos << texto;
        return (botoes & plataforma::BotaoSim) ? plataforma::BotaoSim : plataforma::BotaoOk;
    }
    int MostrarModal(QDialog* janela) override {
        if (!modal || !janela)
            return teste::DialogosFechados::MostrarModal(janela);
        // On screen while `modal` looks at it, as a window shown modally is.
        const auto acao = modal;
        janela->show();
        const int resultado = acao(janela);
        janela->hide();
        return resultado;
    }
    QStringList textos;
    std::function<int(QDialog*)> modal;

private:
    plataforma::FachadaDialogos* anterior_;
};

// How the current device changes while the window is open.
enum class Troca { Grade, Navegacao, Remocao };

const DispositivoDeMapa k145{"medidor-145-146.txt", 0, "14518"};
const DispositivoDeMapa k14616{"medidor-145-146.txt", 1, "14616"};
const DispositivoDeMapa k14619{"medidor-145-146.txt", 2, "14619"};
const DispositivoDeMapa k148{"medidor-148.txt", 0, "0012345"};
const DispositivoDeMapa k161{"analisador-161.txt", 0, "0022161"};
const DispositivoDeMapa k160{"analisador-161.txt", 1, "16060"};
const DispositivoDeMapa k152{"supervisao-152.txt", 0, "15201"};
const DispositivoDeMapa k68{"gmg-68.txt", 0, "6801"};
const DispositivoDeMapa k96{"entradas-96.txt", 0, "9601"};
const DispositivoDeMapa k17676{"lumbra-176.txt", 0, "17676"};
const DispositivoDeMapa k17650{"lumbra-176.txt", 1, "17650"};

// A window that can be open while the current device changes.
struct JanelaAoLado {
    const char* nome;
    DispositivoDeMapa dispositivo;   // row 0: the device it is opened for
    DispositivoDeMapa outro;         // row 1: the device that becomes current
    bool administrador;
    // Opened from the reading window (its button's handler), else from the main window.
    void (TFormPomekLer::*daLeitura)();
    std::function<QWidget*()> janela;
    std::vector<const char*> comandos;   // its commands that talk to the device
    std::vector<const char*> cinzas{};   // device commands greyed while it shows the previous device
    // Opens it from the window its button opens (the harmonics' from the minima and maxima').
    std::function<void()> depoisDeAbrir{};
    // Before the device changes: what else the operator does (the solar window closed).
    std::function<void()> antesDaTroca{};
};

inline void PrintTo(const JanelaAoLado& j, std::ostream* saida) { *saida << j.nome; }

inline QWidget* Existente(QWidget* w) { return w; }

inline std::string NomeDoCaso(const ::testing::TestParamInfo<std::tuple<JanelaAoLado, Troca>>& info) {
    static const char* const trocas[] = {"Grade", "Navegacao", "Remocao"};
    return std::string(std::get<0>(info.param).nome) + "_" + trocas[int(std::get<1>(info.param))];
}

class JanelaDoDispositivo : public teste::MapasServidosTeste {
protected:
    // The tariff-period window from the main window's command, for the current device (the
    // menu item is never on screen; its command is the main window's all the same).
    static void AbrirConfPeriodo() {
        FormMain->ConfigTarifacao1->trigger();
        QCoreApplication::processEvents();
    }

    // `c` opened for the current device, from the reading window when it is opened from there
    // (called inside it), then what else the case does before the change. Whether it is on screen.
    static bool Abrir(const JanelaAoLado& c) {
        if (c.daLeitura)
            (FormPomekLer.Existente()->*c.daLeitura)();
        else
            AbrirConfPeriodo();
        if (c.depoisDeAbrir)
            c.depoisDeAbrir();
        const bool aberta = c.janela() && c.janela()->isVisible();
        if (c.antesDaTroca)
            c.antesDaTroca();
        return aberta;
    }

    Simulador& Sim(int i) { return *simuladores_[size_t(i)]; }

    // Idle again with the device `serie` current: nothing of ours running, nothing asked.
    bool Ocioso(int serie) {
        return Aguardar([this, serie] {
            return ComandoImediato() && dialogos_.Pendentes() == 0 && NSerieAtual == serie;
        });
    }

    // The reading window opened from the main window for the current device; `dentro` runs in
    // it and leaves it (its navigation or its "Fechar").
    void NaLeitura(const std::function<void()>& dentro) {
        dialogos_.EsperarModal([dentro](QDialog*) {
            dentro();
            return int(QDialog::Rejected);
        });
    }

    // Each enabled button and menu item of `janela` clicked, one at a time, every question
    // answered yes (`aceitos`), the program left idle after each; `aposCada` looks at what the
    // click did. Which were clicked, and which were answered as not carried out.
    struct Cliques {
        std::set<QString> clicados, respondidos;
    };
    Cliques ClicarCadaComando(QWidget* janela, DialogosAceitos& aceitos,
                              const std::function<void(const QString&)>& aposCada,
                              const std::function<void(const QString&)>& antesDeCada = {}) {
        Cliques r;
        std::vector<QObject*> controles;
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
            controles.push_back(b);
        for (QAction* a : janela->findChildren<QAction*>())
            if (!a->menu() && !a->isSeparator() && !a->text().isEmpty())
                controles.push_back(a);
        for (QObject* o : controles) {
            auto* b = qobject_cast<QAbstractButton*>(o);
            auto* a = qobject_cast<QAction*>(o);
            if ((b && (!b->isEnabled() || !b->isVisibleTo(janela))) || (a && (!a->isEnabled() || !a->isVisible())))
                continue;
            const QString nome = o->objectName();
            r.clicados.insert(nome);
            const qsizetype antes = aceitos.textos.size();
            if (antesDeCada)
                antesDeCada(nome);
            b ? b->click() : a->trigger();
            EXPECT_TRUE(Aguardar([] { return ComandoImediato(); })) << qPrintable(nome);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            if (!aceitos.textos.mid(antes).filter(kNaoExecutado).isEmpty())
                r.respondidos.insert(nome);
            aposCada(nome);
        }
        return r;
    }

    // The device of row 0 removed through the selection dialog, with no other after it: the
    // first row left (the device of row 1) becomes current.
    void RemoverPrimeiro() {
        dialogos_.EsperarModal([](QDialog* janela) {
            EXPECT_EQ(janela, FormSelecioneDisp);
            DataModule1->Tablemedidor->IrParaLinha(0);
            FormSelecioneDisp->BitBtnSelecionar->click();
            return janela->result();
        });
        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Confirma remoção do dispositivo"));
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja remover outro medidor do sistema?"));
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispRemoverSelecionar));
    }
};


inline QWidget* Dravik() { return FormDravik.Existente(); }

// Every window of the table, in its order.
inline std::vector<JanelaAoLado> JanelasAoLado() {
    return {
            JanelaAoLado{"ConfPeriodo", k14616, k14619, false, nullptr, [] { return Existente(FormConfPeriodo); },
                         {"BitBtnConfigPeriodosLer", "BitBtn1", "BitBtnConfigPeriodoAlterar"}},
            JanelaAoLado{"Periodo", k14616, k145, false, &TFormPomekLer::SpeedButtonPeriodoClick,
                         [] { return Existente(FormPeriodo); }, {"ButtonExportar"}},
            JanelaAoLado{"Delta", k145, k14616, false, &TFormPomekLer::SpeedButtonDeltaClick,
                         [] { return Existente(FormDelta); }, {"ButtonExportar"}},
            JanelaAoLado{"MinMax", k145, k14616, false, &TFormPomekLer::SpeedButtonMinMaxClick,
                         [] { return Existente(FormMinMax); }, {"SpeedButtonZerar", "SpeedButtonSalvar"}},
            JanelaAoLado{"MinMaxNG", k161, k160, false, &TFormPomekLer::SpeedButtonMinMaxClick,
                         [] { return Existente(FormMinMax_NG); }, {"SpeedButtonZerar"}},
            JanelaAoLado{"MinMaxHarmonicas", k161, k160, false, &TFormPomekLer::SpeedButtonMinMaxClick,
                         [] { return Existente(FormMinMax_Harm); }, {"SpeedButtonZerar"}, {},
                         [] { FormMinMax_NG->SpeedButtonHarmonicas->click(); }},
            JanelaAoLado{"AgrupAgreg", k161, k160, false, &TFormPomekLer::SpeedButtonAgregAgrupClick,
                         [] { return Existente(FormAgrupAgreg); }, {"mnuTHDdeAgrupamento"}},
            JanelaAoLado{"Alarmes", k68, k96, false, &TFormPomekLer::BitBtnAlarmesClick,
                         [] { return Existente(FormAlarmes); }, {}},
            JanelaAoLado{"SPV_Alarmes", k152, k145, false, &TFormPomekLer::SpeedButtonSupervisaoClick,
                         [] { return Existente(FormSPV_Alarmes); }, {"SpeedButtonReset"}},
            JanelaAoLado{"Dravik", k148, k161, true, &TFormPomekLer::SpeedButtonDravikClick, Dravik, {},
                         {"ButtonRead", "ButtonEnviar"}},
            JanelaAoLado{"DravikContadorErro", k148, k161, true, &TFormPomekLer::SpeedButtonCounterDravikSocClick,
                         [] { return Existente(FormDravikSocContadorErro); }, {}},
            JanelaAoLado{"LeituraLog", k148, k161, true, &TFormPomekLer::SpeedButtonDravikLogClick,
                         [] { return Existente(FormLeituraLog); }, {}},
            JanelaAoLado{"Solar", k17650, k17676, false, &TFormPomekLer::SpeedButtonSolarClick,
                         [] { return Existente(FormSolar); }, {"SpeedButtonAlterar", "Zerar"}, {}, {},
                         [] { FormSolar->SpeedButtonFechar->click(); }}};
}

} // namespace teste::janela_do_dispositivo
