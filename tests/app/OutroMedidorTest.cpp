// The commands that let the operator choose the device in the selection dialog ("Selecionar",
// or "outro medidor" after a first device), over devices of the example maps each on its own
// loopback address: once a device is chosen, every request goes to that device, as after a
// click on its row in the main window, and the command's window shows that device's values. The
// removal works on the chosen register row instead and talks to no device; the change of a
// registered address shows the chosen row and selects it at its end.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "devices/Alterarip.h"
#include "devices/Serial.h"
#include "devices/TestarTodos.h"
#include "programming/alteraOld.h"
#include "registerviews/Formtelacustomizada1.h"

#include <QRadioButton>
#include <algorithm>
#include <functional>

namespace {

using teste::DispositivoDeMapa;
using teste::RequisicaoRegistrada;

// Register rows, in order, and the devices' addresses 127.0.0.2 to 127.0.0.5.
const std::vector<DispositivoDeMapa> kDispositivos = {
    {"medidor-145-146.txt", 0, "14518"},   // 145: the device current when each command starts
    {"medidor-145-146.txt", 1, "14616"},   // 146
    {"supervisao-152.txt", 0, "15201"},    // 152
    {"medidor-148.txt", 0, "12345"},       // 148
};
constexpr int k145 = 0, k146 = 1, k152 = 2, k148 = 3;

class OutroMedidor : public teste::MapasServidosTeste {
protected:
    void Iniciar() { ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos)); }

    // The selection dialog: the operator clicks register row `linha` and "Selecionar". What
    // each device had received until then, and the dialog as it opened, are kept.
    void Escolher(int linha) {
        dialogos_.EsperarModal([this, linha](QDialog* janela) {
            EXPECT_EQ(janela, FormSelecioneDisp);
            legenda_ = janela->windowTitle();
            destacada_ = FormSelecioneDisp->DBGridSelecionar->currentIndex().row();
            antes_ = Contagens();
            FormSelecioneDisp->DBGridSelecionar->setCurrentIndex(
                FormSelecioneDisp->DBGridSelecionar->model()->index(linha, 0));
            Clicar(FormSelecioneDisp->BitBtnSelecionar);
            return janela->result();
        });
    }

    static int LinhaDaSerie(int serie) {
        plataforma::TTabela* t = Medidor();
        t->First();
        for (int i = 0; !t->Eof(); ++i, t->Next())
            if (cadastro::LerLinha(t).NSerie == serie)
                return i;
        return -1;
    }

    // The requests `sim` received after the choice.
    QList<RequisicaoRegistrada> AposEscolha(int indice) const {
        return simuladores_[size_t(indice)]->Requisicoes().mid(antes_.at(size_t(indice)));
    }

    QString legenda_;
    int destacada_ = -1;
    std::vector<int> antes_;
};

TEST_F(OutroMedidor, CadaComandoFalaSoComODispositivoEscolhido) {
    ASSERT_NO_FATAL_FAILURE(Iniciar());
    using plataforma::BotaoNao;
    using plataforma::BotaoOk;
    using plataforma::BotaoSim;
    const QString outroParametros = QStringLiteral("Deseja alterar parâmetros de outro medidor?");

    struct Comando {
        const char* nome;
        int escolhido;
        QString legenda;
        std::function<void()> acionar;
        // The dialogs before the selection, then the chosen device's window and what ends the
        // command; each checks what the window shows.
        std::function<void()> antes, depois;
        // What the chosen device must have received after the choice.
        std::function<void(const QList<RequisicaoRegistrada>&)> recebido;
        // The chosen device is selected: made current, and talked to. The removal works on the
        // chosen register row: it asks no device and, answered No, leaves the current one as it
        // was.
        bool selecionado = true;
    };
    QStringList vistos;
    const auto Visto = [&vistos](const QString& texto) { vistos << texto; };
    const std::vector<Comando> comandos = {
        {"Alterar, outro medidor", k146, QStringLiteral("Alterar - Selecione dispositivo"),
         [] { Acionar(FormMain->MenuDispAlterar); },
         [&] {
             // The current device's window first, left as it opened.
             dialogos_.EsperarModal([](QDialog* janela) {
                 EXPECT_EQ(janela, FormAlteraOld);
                 FormAlteraOld->TimerIniciaLeituras->stop();
                 Clicar(FormAlteraOld->BitBtnCancelar);
                 return janela->result();
             });
             dialogos_.EsperarMensagem(BotaoSim, outroParametros);
         },
         [&] {
             dialogos_.EsperarModal([&](QDialog* janela) {
                 EXPECT_EQ(janela, FormAlteraOld);
                 FormAlteraOld->TimerIniciaLeituras->stop();
                 FormAlteraOld->TimerIniciaLeiturasTimer();
                 Visto(FormAlteraOld->EditTC->text());
                 Clicar(FormAlteraOld->BitBtnCancelar);
                 return janela->result();
             });
             dialogos_.EsperarMensagem(BotaoNao, outroParametros);
         },
         {}},
        {"Alterar Serial", k148, QStringLiteral("Alterar Serial - Selecione dispositivo"),
         [] { Acionar(FormMain->MenuDispSerial); }, {},
         [&] {
             dialogos_.EsperarModal([&](QDialog* janela) {
                 EXPECT_EQ(janela, FormSerial);
                 Visto(QStringLiteral("%1 %2").arg(FormSerial->RadioGroupVelocidade->ItemIndex())
                           .arg(FormSerial->RadioGroupFormato->ItemIndex()));
                 Clicar(FormSerial->BitBtnCancelar);
                 return janela->result();
             });
             dialogos_.EsperarMensagem(BotaoNao, outroParametros);
         },
         {}},
        {"Alterar IP Cadastrado", k152, QStringLiteral("Alterar IP Cadastrado - Selecione dispositivo"),
         [] { Acionar(FormMain->AlterarIPCadastrado1); }, {},
         [&] {
             dialogos_.EsperarModal([&](QDialog* janela) {
                 EXPECT_EQ(janela, FormAlterarIP);
                 Visto(FormAlterarIP->EditIP->text() + QLatin1Char(' ') + FormAlterarIP->EditNSerie->text());
                 // Closed from its title bar, as the window has no other way out.
                 janela->close();
                 return janela->result();
             });
             dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Deseja alterar o IP de outro medidor?"));
         },
         {}},
        // The menu offers the custom screen on the devices that have one; the choice in its
        // dialog is free.
        {"Tela customizada", k152, QStringLiteral("Alterar - Selecione dispositivo"),
         [] { FormMain->telacustomizada1Click(); }, {},
         [&] {
             dialogos_.EsperarModal([&](QDialog* janela) {
                 EXPECT_EQ(janela, FormTelaCustom);
                 Clicar(FormTelaCustom->RadioButtonTelaCustom1);
                 Clicar(FormTelaCustom->BitBtnAdiciona);
                 dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Dispositivo alterado!"));
                 Clicar(FormTelaCustom->BitBtnAlterar);
                 return janela->result();
             });
         },
         [](const QList<RequisicaoRegistrada>& r) {
             // The first screen's registers, 40141 on.
             EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const auto& q) { return q.funcao == 16 && q.endereco == 140; }));
         }},
        {"Zerar energias > Selecionar", k148, QStringLiteral("Zerar energias - Selecione dispositivo"),
         [] { Acionar(FormMain->MenuEnergiasUm); },
         {},
         [&] {
             dialogos_.EsperarMensagem(BotaoSim, QStringLiteral("Deseja zerar energias do dispositivo 127.0.0.5 ?"));
             dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Comando enviado para o dispositivo!"));
         },
         [](const QList<RequisicaoRegistrada>& r) {
             EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const auto& q) { return q.funcao == 5 && q.endereco == 4; }));
         }},
        {"Testar > Selecionar", k146, QStringLiteral("Testar - Selecione dispositivo"),
         [&] {
             // The test runs until its window is closed: closed once a test has counted.
             QTimer vigia;
             QObject::connect(&vigia, &QTimer::timeout, [&] {
                 TStringGrid* g = FormTestarTodos->StringGridTeste;
                 if (!FormTestarTodos->isVisible() || g->Cells(3, 1).toInt() < 1)
                     return;
                 vigia.stop();
                 Visto(Linha(g, 1).mid(0, 2).join(QLatin1Char(' ')));
                 ClicarParaParar(FormTestarTodos->SpeedButtonFechar, [] { emit FormTestarTodos->SpeedButtonFechar->clicked(); });
             });
             vigia.start(5);
             Acionar(FormMain->MenuTestarUm);
         },
         {}, {}, {}},
        {"Ler", k146, QStringLiteral("Leitura - Selecione dispositivo"), [] { Acionar(FormMain->MenuDispLer); }, {},
         [&] {
             dialogos_.EsperarModal([&](QDialog* janela) {
                 EXPECT_EQ(janela, FormPomekLer);
                 LigarAte([] { return !FormPomekLer->EditUFN1->text().isEmpty(); });
                 Visto(FormPomekLer->EditUFN1->text());
                 Clicar(FormPomekLer->SpeedButtonFechar);
                 return int(QDialog::Rejected);
             });
         },
         {}},
        // The removal shows the dialog with the caption it already has.
        {"Remover > Selecionar", k148, QString(),
         [] { Acionar(FormMain->MenuDispRemoverSelecionar); }, {},
         [&] { dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Confirma remoção do dispositivo 127.0.0.5?")); },
         {}, false},
    };
    // What each window showed of the chosen device (the current one's differ: TC 100, 9600 8N1).
    const QStringList esperados = {QStringLiteral("150,00"), QStringLiteral("2 3"),
                                   QStringLiteral("127.0.0.4 0015201"), QStringLiteral("14616 127.0.0.3"),
                                   QStringLiteral("220,600")};

    for (const Comando& c : comandos) {
        SCOPED_TRACE(c.nome);
        // The 145 selected in the grid: the socket is open to it.
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(LinhaDaSerie(14518)));
        ASSERT_EQ(NSerieAtual, 14518);
        if (c.antes)
            c.antes();
        Escolher(LinhaDaSerie(QString::fromLatin1(kDispositivos[size_t(c.escolhido)].serie).toInt()));
        if (c.depois)
            c.depois();
        c.acionar();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
        if (!c.legenda.isEmpty()) {
            EXPECT_EQ(legenda_.toStdString(), c.legenda.toStdString());
        }

        const std::vector<int> depois = Contagens();
        for (size_t i = 0; i < depois.size(); ++i) {
            if (int(i) == c.escolhido && c.selecionado)
                EXPECT_GT(depois[i], antes_[i]) << "o escolhido";
            else
                EXPECT_EQ(depois[i], antes_[i]) << simuladores_[i]->Endereco().toStdString();
        }
        EXPECT_EQ(NSerieAtual,
                  c.selecionado ? QString::fromLatin1(kDispositivos[size_t(c.escolhido)].serie).toInt() : 14518);
        if (c.recebido)
            c.recebido(AposEscolha(c.escolhido));
    }
    EXPECT_EQ(vistos, esperados);
}

// The custom screen's dialog names its command and opens on the device the menu was offered
// for; the next command's dialog opens with its own caption on the first row again.
TEST_F(OutroMedidor, TelaCustomizadaAbreNoDispositivoAtual) {
    ASSERT_NO_FATAL_FAILURE(Iniciar());
    const int linha152 = LinhaDaSerie(15201);
    ASSERT_GT(linha152, 0);

    // Another command's dialog first, cancelled.
    dialogos_.EsperarModal([](QDialog*) {
        FormSelecioneDisp->BitBtnCancelarClick();
        return int(QDialog::Rejected);
    });
    ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->AlterarIPCadastrado1));
    dialogos_.Limpar();

    // The main menu's item and the grid pop-up's of the same caption.
    for (QAction* item : {FormMain->telacustomizada1, FormMain->Telacustomizada2}) {
        SCOPED_TRACE(item->objectName().toStdString());
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(linha152));
        dialogos_.EsperarModal([&](QDialog* janela) {
            legenda_ = janela->windowTitle();
            destacada_ = FormSelecioneDisp->DBGridSelecionar->currentIndex().row();
            EXPECT_EQ(Medidor()->RecNo() - 1, linha152);
            // "Selecionar" as the dialog opened.
            Clicar(FormSelecioneDisp->BitBtnSelecionar);
            return janela->result();
        });
        dialogos_.EsperarModal([](QDialog* janela) {
            EXPECT_EQ(janela, FormTelaCustom);
            Clicar(FormTelaCustom->BitBtnCancelar);
            return janela->result();
        });
        ASSERT_NO_FATAL_FAILURE(Acionar(item));
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        dialogos_.Limpar();
        EXPECT_EQ(legenda_.toStdString(), "Alterar - Selecione dispositivo");
        EXPECT_EQ(destacada_, linha152);
        EXPECT_EQ(NSerieAtual, 15201);
    }

    dialogos_.EsperarModal([&](QDialog* janela) {
        legenda_ = janela->windowTitle();
        destacada_ = FormSelecioneDisp->DBGridSelecionar->currentIndex().row();
        FormSelecioneDisp->BitBtnCancelarClick();
        return int(QDialog::Rejected);
    });
    ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispSerial));
    EXPECT_EQ(legenda_.toStdString(), "Alterar Serial - Selecione dispositivo");
    EXPECT_EQ(destacada_, 0);
}

} // namespace
