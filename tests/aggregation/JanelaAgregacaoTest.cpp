// The aggregation-memory window end to end against the device simulator on loopback: the
// layout of each family and what every showing resets, the export folder, the status poll,
// the read buttons' week check, the stop, the erase, the folder command and the status bar.
#include "aggregation/JanelaAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"
#include "platform/Registro.h"
#include "platform/Tempo.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

using namespace teste_agregacao;
using teste::Falha;

// Records the folders handed to the desktop.
class Abertura : public QObject {
    Q_OBJECT
public:
    // Kept in call order and compared as a whole list, so an unexpected opening fails the test
    // just as a missing one does.
    QList<QUrl> abertos;
public slots:
    // QDesktopServices finds this slot by the name given to setUrlHandler, at run time. It has to
    // stay a slot taking one QUrl, and a rename must be made in that string too, because the
    // compiler does not check it.
    void Abrir(const QUrl& url) { abertos << url; }
};

// Processes events until `condicao` holds (generous deadline: the machine may be loaded).
bool Ate(const std::function<bool()>& condicao) { return teste::EsperarAte(condicao, 10000); }

// One window object goes through all the models in turn, so the rows of the table cannot be
// reordered or run alone. Model 5 shows why: on the first showing its strip is 161 high with "Ler
// Andamento" at x 224, but after model 39 the same model gives a strip of 57 and x 128.
TEST_F(JanelaAgregacao, LeiautePorFamilia) {
    struct Botao {
        const char* texto;
        int x, y;
        // The coordinates of a hidden button are not checked, so x and y count only where this is
        // true; text and size are compared in both cases.
        bool visivel;
    };
    struct Caso {
        int versao;
        // Height of the strip above the grid, in pixels. It is also the y at which the grid must
        // start, so the two meet without a gap or an overlap.
        int faixa;
        bool semanas;     // weeks box and expurged box shown (and enabled)
        bool utilidades;  // the seven utility fields shown
        Botao botoes[7];  // LerFinalizadas, LeAndamento, CSV finished, CSV in progress, stop, export, erase
    };
    // In run order: each showing keeps what the earlier ones left where its group sets nothing.
    const Caso casos[] = {
        {5, 161, true, false,
         {{"Ler 1008 Leituras", 16, 128, true}, {"Ler Andamento", 224, 16, true}, {"Exportar Finalizadas", 336, 16, false},
          {"Exportar Andamento", 448, 16, false}, {"Parar Leitura", 464, 16, true}, {"Exportar", 576, 16, true},
          {"Apagar Memória", 688, 16, true}}},
        {39, 57, false, false,
         {{"Ler 1008 Leituras", 16, 16, true}, {"Ler Andamento", 128, 16, true}, {"Exportar Finalizadas", 240, 16, true},
          {"Exportar Andamento", 352, 16, true}, {"Parar Leitura", 464, 16, true}, {"Exportar", 576, 16, true},
          {"Apagar Memória", 688, 16, true}}},
        {5, 57, false, false,
         {{"Ler 1008 Leituras", 16, 16, true}, {"Ler Andamento", 128, 16, true}, {"Exportar Finalizadas", 240, 16, false},
          {"Exportar Andamento", 352, 16, false}, {"Parar Leitura", 464, 16, true}, {"Exportar", 576, 16, true},
          {"Apagar Memória", 688, 16, true}}},
        {50, 161, true, true,
         {{"Ler Finalizadas", 16, 128, true}, {"Ler Andamento", 224, 16, true}, {"Exportar Finalizadas", 240, 16, false},
          {"Exportar Andamento", 352, 16, false}, {"Parar Leitura", 560, 16, true}, {"Exportar", 576, 16, false},
          {"Apagar Memória", 784, 16, true}}},
        {6, 161, true, false,
         {{"Ler Finalizadas", 16, 128, true}, {"Ler Andamento", 224, 16, true}, {"Exportar Finalizadas", 240, 16, false},
          {"Exportar Andamento", 352, 16, false}, {"Parar Leitura", 464, 16, true}, {"Exportar", 576, 16, true},
          {"Apagar Memória", 688, 16, true}}},
        {48, 57, false, false,
         {{"Ler 1008 Leituras", 16, 16, true}, {"Ler Andamento", 128, 16, true}, {"Exportar Finalizadas", 240, 16, true},
          {"Exportar Andamento", 352, 16, true}, {"Parar Leitura", 464, 16, true}, {"Exportar", 576, 16, true},
          {"Apagar Memória", 688, 16, true}}},
    };
    for (const Caso& c : casos) {
        // The device has to be current before the window is shown, since the sub-model is what
        // selects the layout being checked.
        Simulador& sim = Preparar(c.versao);
        // What a showing resets, dirtied first.
        for (QLineEdit* e : {janela_->EditControleCC, janela_->EditSiglaDistribuidora, janela_->EditCodigoDaInstalacao,
                             janela_->EditCodigoConjunto})
            e->setText(QStringLiteral("x"));
        // From here to the gauge, each control gets the opposite of what the showing must leave:
        // stop and export on, erase off, gauge at 40. A reset that did not happen therefore cannot
        // pass by chance.
        janela_->ComboBoxTipoDeMedicao->setCurrentIndex(0);
        janela_->CheckBoxExpurgados->setChecked(true);
        janela_->ButtonPararLeitura->setEnabled(true);
        janela_->ButtonExportar->setEnabled(true);
        janela_->ButtonApagar_Memoria->setEnabled(false);
        janela_->StatusBar_MM->SetGaugeProgresso(40);
        ConcessionariaAtiva = 1;
        // Control comes back before the test processes any events, so the 1 ms poll timer started
        // by the showing has had no chance to tick.
        Mostrar();
        // Nothing goes to the device before the first tick of the poll.
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0) << c.versao;
        EXPECT_EQ(janela_->AlturaFaixa(), c.faixa) << c.versao;
        EXPECT_EQ(janela_->BevelAgregacao->height(), c.faixa) << c.versao;
        EXPECT_EQ(janela_->StringGrid_MM->y(), c.faixa) << c.versao;
        // Qt reports a child as visible only while its window is visible too, so these checks
        // belong between Mostrar and Fechar.
        EXPECT_EQ(janela_->GroupBoxSemanas->isVisible(), c.semanas) << c.versao;
        EXPECT_EQ(janela_->GroupBoxSemanas->isEnabled(), c.semanas) << c.versao;
        EXPECT_EQ(janela_->CheckBoxExpurgados->isVisible(), c.semanas) << c.versao;
        // The casts give the braced list a single element type. The loop could not deduce one from
        // a mix of line edit, combo box and button pointers.
        for (QWidget* w : {static_cast<QWidget*>(janela_->EditControleCC), static_cast<QWidget*>(janela_->ComboBoxTipoDeMedicao),
                           static_cast<QWidget*>(janela_->EditSiglaDistribuidora),
                           static_cast<QWidget*>(janela_->EditCodigoDaInstalacao),
                           static_cast<QWidget*>(janela_->EditCodigoConjunto), static_cast<QWidget*>(janela_->EditPasta),
                           static_cast<QWidget*>(janela_->ButtonAbrirPasta)}) {
            EXPECT_EQ(w->isVisible(), c.utilidades) << c.versao << " " << w->objectName().toStdString();
        }
        // Paired by index with the buttons of the case, so both must keep the same order: k = 4 is
        // the stop button in each.
        QPushButton* const botoes[7] = {janela_->LerFinalizadas,    janela_->LeAndamento,
                                        janela_->ButtonExportCSVFinalizada, janela_->ButtonExportCSVAndamento,
                                        janela_->ButtonPararLeitura, janela_->ButtonExportar,
                                        janela_->ButtonApagar_Memoria};
        for (int k = 0; k < 7; ++k) {
            const Botao& b = c.botoes[k];
            // The expected texts hold accented letters as UTF-8 bytes, as in "Apagar Memória",
            // which a Latin-1 conversion would turn into other characters.
            EXPECT_EQ(botoes[k]->text(), QString::fromUtf8(b.texto)) << c.versao << " " << k;
            EXPECT_EQ(botoes[k]->isVisible(), b.visivel) << c.versao << " " << k;
            EXPECT_EQ(botoes[k]->size(), QSize(105, 25));
            if (b.visivel) {
                EXPECT_EQ(botoes[k]->pos(), QPoint(b.x, b.y)) << c.versao << " " << k;
            }
        }
        // Every showing.
        for (QLineEdit* e : {janela_->EditControleCC, janela_->EditSiglaDistribuidora, janela_->EditCodigoDaInstalacao,
                             janela_->EditCodigoConjunto})
            EXPECT_TRUE(e->text().isEmpty()) << c.versao;
        // The entry for no measurement type is a text of 15 spaces, not an empty one, so code that
        // tests this box for emptiness must trim it first.
        EXPECT_EQ(janela_->ComboBoxTipoDeMedicao->currentText(), QString(15, QLatin1Char(' ')));
        EXPECT_FALSE(janela_->CheckBoxExpurgados->isChecked());
        EXPECT_EQ(ConcessionariaAtiva, 0);
        EXPECT_EQ(janela_->StatusBar_MM->GaugeProgresso(), 0);
        EXPECT_FALSE(janela_->ButtonPararLeitura->isEnabled());
        EXPECT_FALSE(janela_->ButtonExportar->isEnabled());
        EXPECT_TRUE(janela_->ButtonApagar_Memoria->isEnabled());
        // The first tick raises the interval to 2000, so finding 1 here also confirms that no poll
        // has run yet.
        EXPECT_EQ(janela_->Timer1->interval(), 1);
        EXPECT_TRUE(janela_->Timer1->isActive());
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// The folder field is followed through the states of the registry in order: no key, a key without
// the folder value, a folder value, and a number in its place. The registry is not cleared between
// the steps, so each one relies on what the previous ones wrote.
TEST_F(JanelaAgregacao, TitulosEPastaAoMostrar) {
    const QString cifrada = Caminho(QStringLiteral("cifrada"));
    // An ASSERT inside a lambda leaves only the lambda, so if the key cannot be opened the test
    // goes on and fails later at the folder comparison.
    const auto Gravar = [](const char* nome, const QString& valor) {
        plataforma::Registro reg;
        ASSERT_TRUE(reg.OpenKey(kChaveFabricante, true));
        reg.WriteString(QString::fromLatin1(nome), valor);
        reg.CloseKey();
    };
    // No maker key: the export folder; the key exists afterwards.
    Preparar(50, 48);
    Mostrar();
    EXPECT_EQ(janela_->EditPasta->text(), DiretorioExportacao);
    // Title 13 depends on the device that was set up: model 50 with connection type 48 gives this
    // text, while model 51 with type 0 gives "V1-DTT1Par" at the end of the test.
    EXPECT_EQ(TitulosGrade[13], QStringLiteral("THD V12-DTT1Par"));
    {
        plataforma::Registro reg;
        // Opened with false, unlike the write above, so that the check does not itself create the
        // key it looks for.
        EXPECT_TRUE(reg.OpenKey(kChaveFabricante, false));
    }
    Fechar();
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    struct Caso {
        int versao;
        const char* valor;      // "diretorioSalvar" written before ("" = not written)
        bool criptografar;      // "Criptografar" exists
        QString pasta;
    };
    // Once written, a value stays: the cases build on each other.
    const Caso casos[] = {
        {51, "", true, QString()},                      // "Criptografar" alone: empty
        {51, "cifrada", true, cifrada},                 // the registry folder
        {5, "cifrada", true, DiretorioExportacao},      // not the utility layout: the export folder
    };
    for (const Caso& c : casos) {
        if (c.criptografar)
            Gravar("Criptografar", QStringLiteral("1"));
        // The text only says whether to write, and labels a failure; the value stored is the full
        // path in `cifrada`.
        if (*c.valor)
            Gravar("diretorioSalvar", cifrada);
        Preparar(c.versao);
        Mostrar();
        EXPECT_EQ(janela_->EditPasta->text(), c.pasta) << c.versao << c.valor;
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // A folder stored as a number reads as its text, and the titles are still filled.
    {
        plataforma::Registro reg;
        ASSERT_TRUE(reg.OpenKey(kChaveFabricante, true));
        // Replaces the string stored under the same name by the cases above, so the window meets a
        // value of another type where it expects text.
        reg.WriteInteger(QStringLiteral("diretorioSalvar"), 17);
        reg.CloseKey();
    }
    Preparar(51, 0);
    // Earlier showings may have filled this title already. Emptying it means that the text found
    // below can only come from this showing, the one that read the numeric folder.
    TitulosGrade[306].clear();
    Mostrar();
    EXPECT_EQ(janela_->EditPasta->text(), QStringLiteral("17"));
    EXPECT_EQ(TitulosGrade[306], QStringLiteral("Qntd Ev. Longa Duração"));
    EXPECT_EQ(TitulosGrade[13], QStringLiteral("V1-DTT1Par"));
    Fechar();
}

TEST_F(JanelaAgregacao, PollDoStatus) {
    // Nothing in progress nor finished: all four read and export buttons off.
    Simulador& sim = Preparar(5);
    // The arguments after the simulator are the quantities, the records in progress and the
    // finished ones. The last two feed panels 0 and 1.
    DefinirStatusPeriodos(sim, 40, 0, 0);
    for (QPushButton* b : {janela_->LerFinalizadas, janela_->LeAndamento, janela_->ButtonExportCSVFinalizada,
                           janela_->ButtonExportCSVAndamento})
        b->setEnabled(true);
    Mostrar();
    // The first poll runs at once, then every two seconds.
    ASSERT_TRUE(Ate([&] { return janela_->StatusBar_MM->Texto(1) == QStringLiteral("Finalizadas: 0"); }));
    EXPECT_EQ(janela_->StatusBar_MM->Texto(0), QStringLiteral("Em Andamento: 0"));
    EXPECT_EQ(janela_->Timer1->interval(), 2000);
    EXPECT_TRUE(janela_->Timer1->isActive());
    for (QPushButton* b : {janela_->LerFinalizadas, janela_->LeAndamento, janela_->ButtonExportCSVFinalizada,
                           janela_->ButtonExportCSVAndamento})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Records on both sides.
    DefinirStatusPeriodos(sim, 40, 12, 1008);
    janela_->Timer1Timer();
    EXPECT_EQ(janela_->StatusBar_MM->Texto(0), QStringLiteral("Em Andamento: 12"));
    EXPECT_EQ(janela_->StatusBar_MM->Texto(1), QStringLiteral("Finalizadas: 1008"));
    // Each count rules its own pair of buttons, read and export. Here 12 and 1008 are both above
    // zero, so all four come on; the week model further down, with 0 finished and 30 in progress,
    // splits the pairs.
    for (QPushButton* b : {janela_->LerFinalizadas, janela_->LeAndamento, janela_->ButtonExportCSVFinalizada,
                           janela_->ButtonExportCSVAndamento})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // A failed status read changes nothing on screen.
    DefinirStatusPeriodos(sim, 40, 0, 0);
    // The fault sits on the first register of the period block. The device now holds 0 and 0, so a
    // panel still at 12 proves that the failed read was not taken as an empty memory.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33931);
    janela_->Timer1Timer();
    EXPECT_EQ(janela_->StatusBar_MM->Texto(0), QStringLiteral("Em Andamento: 12"));
    EXPECT_TRUE(janela_->LerFinalizadas->isEnabled());
    sim.LimparFalha();

    // Hidden (and the utility-file window hidden too): the tick sends nothing.
    Fechar();
    // Drops the requests of the earlier polls, so the count of zero speaks for the next tick
    // alone.
    sim.LimparRequisicoes();
    janela_->Timer1Timer();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);

    // Week models: panel 0 and the week counts; panel 1 untouched.
    Simulador& sim50 = Preparar(50);
    DefinirStatusSemanas(sim50, 8, 50, 0, 30);
    // A marker no poll would write: still finding it after the poll shows that the week models
    // leave panel 1 alone.
    janela_->StatusBar_MM->SetTexto(1, QStringLiteral("x"));
    Mostrar();
    ASSERT_TRUE(Ate([&] { return janela_->StatusBar_MM->Texto(0) == QStringLiteral("Em Andamento: 30"); }));
    EXPECT_EQ(janela_->StatusBar_MM->Texto(1), QStringLiteral("x"));
    EXPECT_TRUE(janela_->LeAndamento->isEnabled());
    EXPECT_TRUE(janela_->ButtonExportCSVAndamento->isEnabled());
    EXPECT_FALSE(janela_->LerFinalizadas->isEnabled());
    EXPECT_FALSE(janela_->ButtonExportCSVFinalizada->isEnabled());
    Fechar();

    // The utility-file window's showing keeps the poll alive while this window is hidden.
    concessionaria_->show();
    ConcessionariaAtiva = 1;
    // This register holds the number of finished weeks, not a mask: 2 enables the first two boxes,
    // giving "11000000", where a bit mask of 2 would enable only the second.
    sim50.DefinirInput(kUnidade, 33916, 2);
    janela_->Timer1Timer();
    EXPECT_EQ(Habilitadas(concessionaria_->CheckBoxSemana), QStringLiteral("11000000"));
    // The poll also updates the buttons of the hidden window: this one was off with no finished
    // week and comes on with two.
    EXPECT_TRUE(janela_->LerFinalizadas->isEnabled());
    concessionaria_->hide();
}

// Runs on two week models. The refusal has to come before any traffic, and it still moves the
// reading state on, so code that looks at that state cannot take it as proof that a read began.
TEST_F(JanelaAgregacao, LerFinalizadasPedeUmaSemana) {
    for (int versao : {51, 50}) {
        Simulador& sim = Preparar(versao);
        Mostrar();
        // A poll ticking while the message is up would add requests of its own and spoil the check
        // for zero.
        janela_->Timer1->stop();
        sim.LimparRequisicoes();
        // Set to a different value first, so that kLeituraEmLaco below can only have been written
        // by the click.
        EstadoLeitura = kLeituraSair;
        // The answer must be registered before the click, because the message opens and closes
        // inside that call.
        dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                  QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!"));
        janela_->LerFinalizadasClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Aviso);
        EXPECT_EQ(EstadoLeitura, kLeituraEmLaco);
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(JanelaAgregacao, PararVoltaAoRepouso) {
    Preparar(5);
    Mostrar();
    janela_->Timer1->stop();
    // Everything the stop must restore is first put in its mid-read state: the other buttons off,
    // stop on, gauge at 50, wait cursor on and the poll halted.
    for (QPushButton* b : {janela_->LerFinalizadas, janela_->LeAndamento, janela_->ButtonExportCSVFinalizada,
                           janela_->ButtonExportCSVAndamento, janela_->ButtonExportar, janela_->ButtonApagar_Memoria})
        b->setEnabled(false);
    janela_->ButtonPararLeitura->setEnabled(true);
    janela_->StatusBar_MM->SetGaugeProgresso(50);
    EstadoLeitura = kLeituraEmLaco;
    plataforma::CursorEspera(true);
    // Goes through the button itself, so the signal connection is covered as well. Qt ignores
    // click() on a disabled button, which is why it is enabled beforehand.
    janela_->ButtonPararLeitura->click();
    for (QPushButton* b : {janela_->LerFinalizadas, janela_->LeAndamento, janela_->ButtonExportCSVFinalizada,
                           janela_->ButtonExportCSVAndamento, janela_->ButtonExportar, janela_->ButtonApagar_Memoria})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(janela_->ButtonPararLeitura->isEnabled());
    EXPECT_EQ(janela_->StatusBar_MM->GaugeProgresso(), 0);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_TRUE(janela_->Timer1->isActive());
    EXPECT_EQ(EstadoLeitura, kLeituraSair);

    // At the restricted level the erase stays off.
    AcessoRestrito = 1;
    janela_->ButtonApagar_Memoria->setEnabled(false);
    // Called directly because the stop button is disabled by now and would ignore a click.
    FinalizarLeituraAgregacao(janela_);
    EXPECT_FALSE(janela_->ButtonApagar_Memoria->isEnabled());
    Fechar();
}

TEST_F(JanelaAgregacao, ApagarMemoria) {
    struct Caso {
        const char* nome;
        int resposta;      // to the question (0: no question)
        bool restrito;
        bool recusa;       // the device refuses the coil
        bool escreve;      // coil 107 written (the request layer retries a refused write)
        // 40 is the count set before the click, so it means the grid was left alone; 1 is the
        // title row. A refused erase empties the grid too, since the rows go whatever the device
        // answers.
        int linhas;        // grid rows afterwards
        const char* mensagem;
    };
    const Caso casos[] = {
        {"nao", plataforma::BotaoNao, false, false, false, 40, nullptr},
        {"aceito", plataforma::BotaoSim, false, false, true, 1, "Memória Apagada!"},
        {"recusado", plataforma::BotaoSim, false, true, true, 1, "Falha ao Apagar a Memória!"},
        {"restrito", 0, true, false, false, 40, nullptr},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(48);
        // Has to be set before the showing, which decides from it whether the erase button starts
        // enabled.
        AcessoRestrito = c.restrito ? 1 : 0;
        Mostrar();
        // With the poll halted, each request recorded from here on belongs to the erase.
        janela_->Timer1->stop();
        EXPECT_EQ(janela_->ButtonApagar_Memoria->isEnabled(), !c.restrito) << c.nome;
        janela_->StringGrid_MM->SetRowCount(40);
        janela_->ButtonExportar->setEnabled(true);
        janela_->ButtonPararLeitura->setEnabled(true);
        if (c.recusa)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 107);
        sim.LimparRequisicoes();
        QList<int> pausas;
        // The erase's wait processes no messages: meanwhile the window's commands are greyed
        // and the wait cursor is on.
        bool ocupada = false;
        // The observer holds references to locals of this iteration, so it must be removed before
        // they go out of scope; that is done right after the click. It samples the window only in
        // the 21000 ms pause and merely records the others.
        plataforma::ObservarPausas([&](int ms) {
            pausas << ms;
            if (ms == 21000)
                ocupada = dialogos_.CursorEsperaLigado() && !janela_->ButtonApagar_Memoria->isEnabled() &&
                          !janela_->ButtonExportar->isEnabled() && !janela_->ButtonAbrirPasta->isEnabled();
        });
        if (c.resposta)
            dialogos_.EsperarMensagem(c.resposta, QStringLiteral("Deseja apagar toda a Memória de Agregação do dispositivo?"));
        // What the window offers while the outcome's message is up.
        bool exportarNaMensagem = false;
        bool pararNaMensagem = false;
        // Registered after the question, in the order in which the two dialogs appear.
        if (c.mensagem)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem), [&] {
                exportarNaMensagem = janela_->ButtonExportar->isEnabled();
                pararNaMensagem = janela_->ButtonPararLeitura->isEnabled();
            });
        // The beep counter runs on over the cases, so the check compares against this starting
        // value. One beep is due for each attempted erase, refused or not.
        const int bips = dialogos_.Bips();
        // Calling the handler gets past the disabled button, so the restricted case proves that
        // the handler itself stops without asking or sending anything.
        janela_->ButtonApagar_MemoriaClick();
        plataforma::ObservarPausas({});
        EXPECT_EQ(Pedidos(sim, 5) > 0, c.escreve) << c.nome;
        EXPECT_EQ(Pedidos(sim, 5), sim.QuantidadeRequisicoes()) << c.nome;   // nothing else is sent
        if (c.escreve) {
            // Modbus numbers coils from 1 but sends addresses from 0, so coil 107 travels as 106.
            EXPECT_EQ(sim.Requisicoes().back().endereco, 106) << c.nome;   // coil 107
            EXPECT_EQ(dialogos_.Bips(), bips + 1) << c.nome;
            EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.nome;
        }
        EXPECT_EQ(janela_->StringGrid_MM->RowCount(), c.linhas) << c.nome;
        if (!c.resposta) {
            EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << c.nome;
        }
        if (c.mensagem) {
            // The question was shown first, so the outcome is the last dialog in the list.
            const teste::DialogoMostrado& m = dialogos_.Mostrados().back();
            EXPECT_EQ(m.titulo, c.recusa ? QStringLiteral("Atenção") : QStringLiteral("Aviso")) << c.nome;
            EXPECT_EQ(m.icone, c.recusa ? plataforma::Icone::Erro : plataforma::Icone::Aviso) << c.nome;
        }
        // True only for "aceito". The refused case did write the coil but erased nothing, so it
        // must show neither the 21000 ms wait nor the greyed commands.
        const bool apagou = c.escreve && !c.recusa;
        EXPECT_EQ(pausas.contains(21000), apagou) << c.nome;
        EXPECT_EQ(ocupada, apagou) << c.nome;
        if (c.mensagem) {
            // After a real erase, export and stop are already off when the message opens, as there
            // is nothing left to export. After a refusal both keep the enabled state given before
            // the click.
            EXPECT_EQ(exportarNaMensagem, !apagou) << c.nome;
            EXPECT_EQ(pararNaMensagem, !apagou) << c.nome;
        }
        // The window's commands come back, each as it was left.
        EXPECT_EQ(janela_->ButtonApagar_Memoria->isEnabled(), !c.restrito) << c.nome;
        EXPECT_EQ(janela_->ButtonExportar->isEnabled(), !apagou) << c.nome;
        EXPECT_EQ(janela_->ButtonPararLeitura->isEnabled(), !apagou) << c.nome;
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

// After a confirmed erase the counts read before it are not the device's: a status read that
// then fails leaves nothing of them shown as current, nor a read button on for them, and says
// that the device did not answer (once: the poll's later failures stay silent).
TEST_F(JanelaAgregacao, ApagarEsqueceAsContagensAnteriores) {
    // One model for each status block: 39 reads the periods and 50 the weeks, so both ways of
    // forgetting the counts are covered.
    for (int versao : {39, 50}) {
        SCOPED_TRACE(versao);
        Simulador& sim = Preparar(versao);
        if (versao == 39)
            DefinirStatusPeriodos(sim, 40, 3, 1008);
        else
            DefinirStatusSemanas(sim, 8, versao, 1, 3);
        Mostrar();
        janela_->Timer1->stop();
        // Polls by hand with the timer stopped, so the number of polls is exact; the check for a
        // single message depends on it.
        janela_->Timer1Timer();
        ASSERT_EQ(janela_->StatusBar_MM->Texto(0), QStringLiteral("Em Andamento: 3"));
        ASSERT_TRUE(janela_->LeAndamento->isEnabled());

        dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja apagar"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"));
        janela_->ButtonApagar_MemoriaClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        // Set without an address, unlike the fault in PollDoStatus, because the two models read
        // their status from different registers, 33931 and 33915.
        sim.DefinirFalha(Falha::Excecao, 2, -1, 4);
        // Forgets the two dialogs of the erase, so the list now counts only what the polls show.
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
        janela_->Timer1Timer();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
        janela_->Timer1Timer();
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        // Checks only that the old count is gone, without fixing the text that replaces it. The
        // digit 3 is enough because 3 was the count in progress before the erase.
        EXPECT_FALSE(janela_->StatusBar_MM->Texto(0).contains(QLatin1Char('3')))
            << qPrintable(janela_->StatusBar_MM->Texto(0));
        EXPECT_FALSE(janela_->StatusBar_MM->Texto(1).contains(QStringLiteral("1008")));
        for (QPushButton* b : {janela_->LerFinalizadas, janela_->LeAndamento, janela_->ButtonExportCSVFinalizada,
                               janela_->ButtonExportCSVAndamento})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

        // The next status read that goes well shows the device's counts again.
        sim.LimparFalha();
        // 2 differs from the 3 shown before the erase, so the panel can only match by reading the
        // device again.
        if (versao == 39)
            DefinirStatusPeriodos(sim, 40, 2, 0);
        else
            DefinirStatusSemanas(sim, 8, versao, 0, 2);
        janela_->Timer1Timer();
        EXPECT_EQ(janela_->StatusBar_MM->Texto(0), QStringLiteral("Em Andamento: 2"));
        EXPECT_TRUE(janela_->LeAndamento->isEnabled());
        // Counts on screen again: a failed poll is silent, as before the erase.
        sim.DefinirFalha(Falha::Excecao, 2, -1, 4);
        janela_->Timer1Timer();
        // Still the one message from the first failure, although three polls have now failed.
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        Fechar();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(JanelaAgregacao, AbrirPastaFecharEBarraDeStatus) {
    Preparar(51);
    // The fixture only sets the path, and a folder that does not exist is not opened, so it has to
    // be created here.
    QDir().mkpath(DiretorioExportacao);
    Mostrar();
    Abertura abertura;
    // The handler is global to the process. It keeps a real file manager from opening, and it must
    // be unset before `abertura` is destroyed or later openings would go to a dead object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &abertura, "Abrir");
    janela_->ButtonAbrirPastaClick();
    janela_->EditPasta->setText(Caminho(QStringLiteral("nao-existe")));
    janela_->ButtonAbrirPastaClick();
    janela_->EditPasta->clear();
    janela_->ButtonAbrirPastaClick();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Three clicks, one opening: the existing folder gets through, while the missing one and the
    // empty field hand nothing to the desktop.
    EXPECT_EQ(abertura.abertos, QList<QUrl>{QUrl::fromLocalFile(DiretorioExportacao)});

    // Three panels of 160, 160 and the rest, the gauge over the third, no LEDs.
    TBarraStatusGauge* barra = janela_->StatusBar_MM;
    // A known width fixes the third panel: it starts at 320 and takes the remaining 680.
    janela_->resize(1000, 600);
    EXPECT_EQ(barra->QuantidadePaineis(), 3);
    EXPECT_EQ(barra->Painel(0)->width(), 160);
    EXPECT_EQ(barra->Painel(1)->geometry(), QRect(160, 0, 160, barra->height()));
    EXPECT_EQ(barra->Painel(2)->geometry(), QRect(320, 0, 1000 - 320, barra->height()));
    EXPECT_EQ(barra->Painel(3), nullptr);
    EXPECT_TRUE(barra->CGauge->isVisible());
    EXPECT_TRUE(barra->Painel(2)->geometry().contains(barra->CGauge->geometry()));
    EXPECT_FALSE(barra->ImageLedVerde->isVisible());
    EXPECT_FALSE(barra->ImageLedVermelho->isVisible());
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so the added 1 gives
    // the first row below the grid, where the status bar must begin.
    EXPECT_EQ(janela_->StringGrid_MM->geometry().bottom() + 1, barra->y());

    // Closing stops the poll and keeps only the title row.
    janela_->StringGrid_MM->SetRowCount(30);
    Fechar();
    EXPECT_FALSE(janela_->Timer1->isActive());
    EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 1);
}

} // namespace

#include "JanelaAgregacaoTest.moc"
