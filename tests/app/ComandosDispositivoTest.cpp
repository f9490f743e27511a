// Reset and control commands to one device or to all registered devices, end to end against
// simulated devices on 127.0.0.x: which coils reach which unit of which device, in which
// order, and what the operator is asked and told.
#include "app/ComandosDispositivoTeste.h"
#include "support/DispositivoTeste.h"
#include "support/TimeoutsTeste.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMutex>
#include <QPushButton>

namespace {

using namespace teste_comandos;

// ---- One device ------------------------------------------------------------------------------

TEST_F(ComandosDispositivo, SelecionarEscreveOsCoilsDoComandoNoDispositivoEscolhido) {
    // One row per command: the register data of the device, then what the operator must see and
    // what the device must receive. caixas is used twice, first to script the answers and
    // afterwards to check the boxes really shown. coils is compared in full, so unit, order and
    // repetition all count.
    struct Caso {
        const char* nome;
        Handler handler;
        int modelo, versao, firmware;
        uint8_t unidade;
        const char* legenda;
        std::vector<Caixa> caixas;
        std::vector<Coil> coils;
        // In these cases the count equals the number of boxes: a question followed by a notice
        // gives 2, a notice alone gives 1.
        int bips;
    };
    // Must agree with the 2 passed to Registrado in the loop, since the questions quote the
    // address of the chosen device.
    const QString ip = QStringLiteral("127.0.0.2");
    const auto Com = [&](const char* pergunta) { return Pergunta(QStringLiteral("%1 %2 ?").arg(QString::fromUtf8(pergunta), ip)); };
    // The same handler appears with several models because the model, and for 146 also the
    // version, decides the coils. Demands take 1, 2, 8, 9 and 7 on a 243 but 62, 74, 68 and 7 on a
    // 146 version 19. Units other than 1 show that the write goes to the unit in the register row.
    // The restart spells out its coil because its last member is false, unlike the lists made by
    // Ligados.
    const std::vector<Caso> casos = {
        {"energias", &TFormMain::MenuEnergiasUmClick, 147, 0, 0, 1, "Zerar energias - Selecione dispositivo",
         {Com("Deseja zerar energias do dispositivo"), Aviso("Comando enviado para o dispositivo!")},
         Ligados(1, {5, 50, 51, 52}), 2},
        // The period energies go out with the walk alone.
        {"energias de um modelo com períodos", &TFormMain::MenuEnergiasUmClick, 146, 16, 0, 1,
         "Zerar energias - Selecione dispositivo",
         {Com("Deseja zerar energias do dispositivo"), Aviso("Comando enviado para o dispositivo!")},
         Ligados(1, {5, 50, 51, 52}), 2},
        {"demandas da família 242", &TFormMain::MenuDemandasUmClick, 243, 0, 0, 7,
         "Zerar demandas - Selecione dispositivo",
         {Com("Deseja zerar demanda do dispositivo"), Aviso("Demanda zerada!")}, Ligados(7, {1, 2, 8, 9, 7}), 2},
        {"demandas de um modelo com períodos", &TFormMain::MenuDemandasUmClick, 146, 19, 0, 1,
         "Zerar demandas - Selecione dispositivo",
         {Com("Deseja zerar demanda do dispositivo"), Aviso("Demanda zerada!")}, Ligados(1, {62, 74, 68, 7}), 2},
        {"máxima demanda sem confirmação", &TFormMain::MenuMaxDemUmClick, 147, 0, 0, 1,
         "Zerar máximas demandas - Selecione dispositivo", {Aviso("Máxima demanda zerada!")}, Ligados(1, {3, 4}), 1},
        {"máxima demanda do analisador", &TFormMain::MenuMaxDemUmClick, 160, 0, 0, 1,
         "Zerar máximas demandas - Selecione dispositivo",
         {SimNao(QStringLiteral("Atenção"), QStringLiteral("Deseja zerar máxima demanda do dispositivo 001?")),
          Aviso("Máxima demanda zerada!")},
         Ligados(1, {3, 4}), 2},
        {"máxima demanda da família 242", &TFormMain::MenuMaxDemUmClick, 245, 0, 0, 12,
         "Zerar máximas demandas - Selecione dispositivo", {Aviso("Máxima demanda zerada!")},
         Ligados(12, {3, 4, 10, 11}), 1},
        {"máxima demanda com períodos", &TFormMain::MenuMaxDemUmClick, 146, 16, 0, 1,
         "Zerar máximas demandas - Selecione dispositivo", {Aviso("Máxima demanda zerada!")},
         Ligados(1, {3, 4, 61, 73, 67}), 1},
        {"máximos U e I", &TFormMain::MenuMaxUIUmClick, 150, 0, 0, 1,
         "Zerar máximos Tensão e Corrente - Selecione dispositivo",
         {Com("Deseja zerar mínimos e máximos da tensão e corrente do dispositivo"),
          Aviso("Mínimos e Máximos da tensão e corrente zerados!")},
         Ligados(1, {53}), 2},
        {"sincronizar", &TFormMain::MenuSincronizarUmClick, 176, 0, 0, 3, "Sincronizar - Selecione dispositivo",
         {Com("Deseja sincronizar o dispositivo"), Aviso("Dispositivo sincronizado!")}, Ligados(3, {7}), 2},
        {"reiniciar", &TFormMain::MenuReiniciarUmClick, 147, 0, 0, 1, "Reiniciar - Selecione dispositivo",
         {Com("Deseja reiniciar dispositivo"), Aviso("Dispositivo reiniciado!")}, {{1, 6, false}}, 2},
        {"horas de operação", &TFormMain::OperacaoSelecionarClick, 152, 0, 0, 1, "Reiniciar - Selecione dispositivo",
         {Aviso("Horas de operação zerado!")}, Ligados(1, {90}), 1},
        {"partidas", &TFormMain::Selecionar2Click, 152, 0, 0, 1, "Reiniciar - Selecione dispositivo",
         {Aviso("Contador de Partidas zerado!")}, Ligados(1, {89}), 1},
        // The information comes without a beep; the beep follows it.
        {"memória de massa", &TFormMain::MenuMemoUmClick, 242, 0, 62, 4, "Zerar MM - Selecione dispositivo",
         {Pergunta(QStringLiteral("Deseja zerar memória de massa do dispositivo %1?").arg(ip)),
          {QStringLiteral("AVISO"), QStringLiteral("Comando de reset da MM enviado!"), Icone::Informacao}},
         Ligados(4, {80}), 2},
    };
    // The handler runs its dialogs before it returns, so the choice of device and the answers have
    // to be queued before the call, and the results can be checked right after it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Registrado(2, 5150, c.modelo, c.versao, c.firmware, c.unidade);
        QString legenda;
        // Row 0 is the device just registered. The caption is filled in while the selection is on
        // screen, so legenda has a value to compare only after the handler has returned.
        Escolher(0, &legenda);
        Roteiro(c.caixas);
        (FormMain->*c.handler)();
        EXPECT_EQ(legenda, QString::fromUtf8(c.legenda));
        ConferirCaixas(c.caixas);
        // Coils also lists writes that were refused and tried again, so equality here means that
        // each coil went out the expected number of times with no extra attempt.
        EXPECT_EQ(Coils(sim), c.coils);
        EXPECT_EQ(dialogos_.Bips(), c.bips);
        // Choosing the device must carry the unit id of its row into both current addresses; for
        // the case with unit 12 both have to read 12.
        EXPECT_EQ(EnderecoCadastro, c.unidade);
        EXPECT_EQ(EnderecoAtual, c.unidade);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());

        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
    }
}

// With each coil write refused, a command must give up at its first coil instead of going through
// the rest. Energies would write 5, 50, 51 and 52 on a working device; here the device sees coil 5
// six times and nothing else.
TEST_F(ComandosDispositivo, FalhaDeComunicacaoEncerraOComandoSemEscreverMais) {
    struct Caso {
        const char* nome;
        Handler handler;
        int modelo;
        uint8_t unidade;
        // Whether the command asks first. When it does not, queuing an answer would leave it
        // waiting for a question that is not shown.
        bool confirma;
        QString falha;
        std::vector<int> tentados;   // coils tried, in order (each one six times)
        QString codigo;              // shown before the failure, when the command shows it
    };
    // Synchronising reports a failure in its own words, while several other commands share
    // kFalhaContador.
    const QString sincronismo = QStringLiteral("Falha na comunicação!\n\nDispositivo não foi sincronizado.");
    const std::vector<Caso> casos = {
        {"energias", &TFormMain::MenuEnergiasUmClick, 147, 1, true, kFalhaContador, {5}},
        // A demand the device refused ends the command with the code of the write.
        {"demandas", &TFormMain::MenuDemandasUmClick, 243, 9, true, kFalhaContador, {1},
         QStringLiteral("Não foi possível comunicar com o medidor!")},
        {"máxima demanda", &TFormMain::MenuMaxDemUmClick, 147, 1, false, kFalhaContador, {3}},
        {"sincronizar", &TFormMain::MenuSincronizarUmClick, 147, 1, true, sincronismo, {7}},
        {"horas de operação", &TFormMain::OperacaoSelecionarClick, 152, 1, false, kFalhaContador, {90}},
        {"memória de massa", &TFormMain::MenuMemoUmClick, 176, 2, true,
         QStringLiteral("Falha na comunicação!\n\nDispositivo não foi reiniciado."), {80}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Version and firmware stay 0 because the cases here depend on the model alone.
        Simulador& sim = Registrado(2, 5150, c.modelo, 0, 0, c.unidade);
        // Every coil write is refused by the device.
        sim.DefinirFalha(Falha::Excecao, 4, -1, 5);
        Escolher(0);
        if (c.confirma)
            dialogos_.EsperarMensagem(BotaoSim);
        // Queued between the answer to the question and the failure text, which is the order in
        // which the command shows them.
        if (!c.codigo.isEmpty())
            dialogos_.EsperarMensagem(BotaoOk, c.codigo);
        dialogos_.EsperarMensagem(BotaoOk, c.falha);
        (FormMain->*c.handler)();

        std::vector<int> tentados;
        // Collapses a run of equal coils into one entry, so six attempts at coil 5 become {5}. The
        // number of attempts is lost here and is checked separately from the total.
        for (const Coil& coil : Coils(sim))
            if (tentados.empty() || tentados.back() != coil.coil)
                tentados.push_back(coil.coil);
        EXPECT_EQ(tentados, c.tentados);
        // Six requests for each coil tried: one coil in tentados must give exactly 6 recorded
        // writes.
        EXPECT_EQ(static_cast<int>(Coils(sim).size()), 6 * static_cast<int>(c.tentados.size()));
        // The failure has to be the final word: a success notice shown after it would take its
        // place at the back of the list.
        const auto& ultima = dialogos_.Mostrados().back();
        EXPECT_EQ(ultima.texto, c.falha);
        EXPECT_EQ(ultima.titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(ultima.icone, Icone::Erro);

        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
    }
}

// Refuses a single coil and accepts the others, so the command gets part of the way before it
// fails. The operator must then be told of the failure and not that the demand was reset, even
// though earlier coils were taken.
TEST_F(ComandosDispositivo, DemandaRecusadaNaoEZerada) {
    struct Caso {
        int modelo;
        int recusado;              // the only coil the device refuses
        std::vector<int> tentados;  // coils tried, in order
    };
    // A 243 writes 1, 2, 8, 9 and then 7. Refusing 8 must leave the trail 1, 2, 8, and refusing 9
    // the trail 1, 2, 8, 9. On a 147 the same is tried with its two demand coils, 1 and 2.
    const Caso casos[] = {
        {147, 1, {1}},
        {147, 2, {1, 2}},
        {243, 8, {1, 2, 8}},
        {243, 9, {1, 2, 8, 9}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modelo << ", coil " << c.recusado);
        Simulador& sim = Registrado(2, 5150, c.modelo, 0, 0, 1);
        // The last argument limits the refusal to this one coil; the 5 before it is the Modbus
        // function that writes a coil.
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, c.recusado);
        Escolher(0);
        dialogos_.EsperarMensagem(BotaoSim, QStringLiteral("Deseja zerar demanda do dispositivo"));
        dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
        // Both boxes are expected in this order: first the communication error of the write
        // itself, then the failure of the command as a whole.
        dialogos_.EsperarMensagem(BotaoOk, kFalhaContador);
        FormMain->MenuDemandasUmClick();
        EXPECT_FALSE(dialogos_.TextosMensagens().contains(QStringLiteral("Demanda zerada!")));
        const auto& mostrados = dialogos_.Mostrados();
        // Has to be fatal, because the next check indexes the last box but one and would fall
        // outside a shorter list.
        ASSERT_GE(mostrados.size(), 2);
        EXPECT_EQ(mostrados.at(mostrados.size() - 2).titulo, QStringLiteral("Erro"));
        // Accepted coils are recorded once and the refused one several times, so collapsing equal
        // neighbours leaves the path up to the refusal.
        std::vector<int> tentados;
        for (const Coil& coil : Coils(sim))
            if (tentados.empty() || tentados.back() != coil.coil)
                tentados.push_back(coil.coil);
        // Nothing after the refused coil, not even the synchronisation.
        EXPECT_EQ(tentados, c.tentados);
        // Looks at the state of the device and not at the log of requests: the coil of the
        // synchronisation must still be off in unit 1.
        EXPECT_FALSE(sim.Coil(1, 7));
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());

        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
    }
}

// A device that lacks the function must get neither a write nor any other request once it has been
// chosen. The list of boxes in each case also fixes when the refusal comes, before or after the
// question.
TEST_F(ComandosDispositivo, DispositivoForaDoGrupoDoComandoNaoRecebeNada) {
    struct Caso {
        const char* nome;
        Handler handler;
        int modelo, versao, firmware;
        std::vector<Caixa> caixas;
    };
    const QString ip = QStringLiteral("127.0.0.2");
    const auto Com = [&](const char* pergunta) { return Pergunta(QStringLiteral("%1 %2 ?").arg(QString::fromUtf8(pergunta), ip)); };
    const std::vector<Caso> casos = {
        {"sincronizar 245", &TFormMain::MenuSincronizarUmClick, 245, 0, 0,
         {Com("Deseja sincronizar o dispositivo"), Erro(kFuncaoInvalida)}},
        {"sincronizar 249", &TFormMain::MenuSincronizarUmClick, 249, 0, 0,
         {Com("Deseja sincronizar o dispositivo"), Erro(kFuncaoInvalida)}},
        {"máximos U e I da família 242", &TFormMain::MenuMaxUIUmClick, 243, 0, 0,
         {Com("Deseja zerar mínimos e máximos da tensão e corrente do dispositivo"), Erro(kFuncaoInvalida)}},
        {"energias de um modelo desconhecido", &TFormMain::MenuEnergiasUmClick, 99, 0, 0,
         {Com("Deseja zerar energias do dispositivo"), Erro(kFuncaoInvalida)}},
        {"demandas de um modelo desconhecido", &TFormMain::MenuDemandasUmClick, 99, 0, 0,
         {Com("Deseja zerar demanda do dispositivo"), Erro(kFuncaoInvalida)}},
        // Checked before the question.
        {"mínimos e máximos, firmware 9", &TFormMain::SelecionarMinMaxClick, 146, 18, 9, {Erro(kFuncaoInvalida)}},
        {"mínimos e máximos, sub-modelo 255", &TFormMain::SelecionarMinMaxClick, 145, 255, 40, {Erro(kFuncaoInvalida)}},
        {"memória de massa do 242 com firmware 61", &TFormMain::MenuMemoUmClick, 242, 0, 61,
         {Erro(QStringLiteral("Função inválida! Este dispositivo não possui memória de massa."))}},
        // Coil 90 is the factory reset of the models with their own unit id.
        {"horas de operação de um 243", &TFormMain::OperacaoSelecionarClick, 243, 0, 0, {Erro(kFuncaoInvalida)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Registrado(2, 5150, c.modelo, c.versao, c.firmware, 1);
        Escolher(0);
        Roteiro(c.caixas);
        (FormMain->*c.handler)();
        ConferirCaixas(c.caixas);
        // Two different checks: no coil was written, and nothing at all was sent after the choice.
        // The second also catches a reset done by reading, as the minima and maxima do.
        EXPECT_TRUE(Coils(sim).empty());
        EXPECT_TRUE(AposEscolha(sim).isEmpty());

        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kEsvaziarCadastro));
        simuladores_.clear();
    }
}

// This reset writes no coil: reading a certain block of input registers is what clears the values.
// The test therefore expects exactly one read and checks its function, start and length.
TEST_F(ComandosDispositivo, MinimosEMaximosZeramPelaLeituraDoBloco) {
    Simulador& sim = Registrado(2, 5150, 146, 18, 10, 1);
    Escolher(0);
    const std::vector<Caixa> caixas = {
        Pergunta(QStringLiteral("Deseja zerar mínimos e máximos da tensão e corrente do dispositivo 127.0.0.2 ?")),
        Aviso(QStringLiteral("Mínimos e Máximos da tensão e corrente zerados!"))};
    Roteiro(caixas);
    // The slot runs inside trigger, so the boxes and the request are complete when it returns.
    FormMain->SelecionarMinMax->trigger();
    ConferirCaixas(caixas);
    const auto reqs = AposEscolha(sim);
    // Fatal because the lines below index the first request.
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].funcao, 4);
    // Input registers are numbered from 30001 but addressed from 0 on the wire, so 39035 travels
    // as 9034. With a length of 12 the read covers 39035 to 39046.
    EXPECT_EQ(reqs[0].endereco, 39035 - 30001);
    EXPECT_EQ(reqs[0].quantidade, 12);
}

TEST_F(ComandosDispositivo, SelecaoDeOutroDispositivoLevaOsCoilsAoEscolhido) {
    // The socket is still open to the device shown before; the chosen one must get the write.
    Simulador& anterior = Registrado(2, 100, 147, 0, 0, 1);
    Simulador& escolhido = Registrado(3, 200, 147, 0, 0, 1);
    // Leaves the program connected to the wrong device on purpose; a command that reused the open
    // socket would put coil 7 into anterior.
    ConectarA(anterior);
    // Index 1 is the second row registered, the device at 127.0.0.3.
    Escolher(1);
    // The fragment is enough to recognise the question, and it shows that the operator is asked
    // about the chosen device and not the one connected before.
    Roteiro({Pergunta(QStringLiteral("127.0.0.3")), Aviso(QStringLiteral("Dispositivo sincronizado!"))});
    FormMain->MenuSincronizarUmClick();
    EXPECT_TRUE(Coils(anterior).empty());
    EXPECT_EQ(Coils(escolhido), Ligados(1, {7}));
}

// Covers the two ways out of a command. Cancelling the selection must leave the current device
// alone, while answering No comes after the choice and so keeps the chosen device as the current
// one. In neither case may a request follow.
TEST_F(ComandosDispositivo, CancelarOuResponderNaoNaoEscreveNada) {
    Simulador& sim = Registrado(2, 5150, 147, 0, 0, 1);
    teste::Atual()->EnderecoCadastro = 1;

    // Cancel: the current device stays as it was, in the single-device mass-memory erase too.
    const ::Dispositivo antes = ::DispositivoAtual();
    // An index of -1 stands for leaving the selection without choosing.
    Escolher(-1);
    FormMain->MenuEnergiasUmClick();
    // Compares the whole record of the current device, so a change to any compared part of it, not
    // just the address, is noticed.
    EXPECT_EQ(::DispositivoAtual(), antes);
    Escolher(-1);
    FormMain->MenuMemoUmClick();
    EXPECT_EQ(::DispositivoAtual(), antes);

    // No to the question: nothing goes out, and the chosen device stays current.
    Escolher(0);
    dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Deseja zerar energias do dispositivo"));
    FormMain->MenuEnergiasUmClick();
    EXPECT_EQ(EnderecoAtual, 1);
    // The command for all devices has no selection step, so only the question is queued.
    dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Deseja sincronizar todos os dispositivos?"));
    FormMain->MenuSincronizarTodosClick();

    EXPECT_TRUE(AposEscolha(sim).isEmpty());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

// For a 244 these three commands do not ask or write by themselves: after the choice they hand
// over to FormZerarDC. The model table agrees, as it gives no energy and demand reset for 244.
TEST_F(ComandosDispositivo, ModeloDCAbreAJanelaDeZerarPropria) {
    Simulador& sim = Registrado(2, 5150, 244, 0, 0, 1);
    for (Handler h : {&TFormMain::MenuEnergiasUmClick, &TFormMain::MenuDemandasUmClick, &TFormMain::MenuMaxDemUmClick}) {
        Escolher(0);
        // The callback plays the operator while the window is open. Returning Rejected closes it
        // without a reset, which is why no request may follow.
        dialogos_.EsperarModal([](QDialog* janela) {
            EXPECT_EQ(janela, FormZerarDC);
            return int(QDialog::Rejected);
        });
        (FormMain->*h)();
        EXPECT_TRUE(AposEscolha(sim).isEmpty());
    }
    // Checked once after the loop: none of the three commands may have shown a message box of its
    // own.
    EXPECT_EQ(dialogos_.TextosMensagens(), QStringList());
}

// With no device registered, both the single and the all-devices commands must stop at the same
// notice, before any selection or confirmation.
TEST_F(ComandosDispositivo, CadastroVazioAvisaUmaVezENaoEnviaNada) {
    for (Handler h : {&TFormMain::MenuEnergiasUmClick, &TFormMain::MenuEnergiasTodosClick,
                      &TFormMain::MenuDemandasUmClick, &TFormMain::MenuDemandasTodosClick,
                      &TFormMain::MenuMaxDemUmClick, &TFormMain::MenuMaxDemTodosClick, &TFormMain::MenuMaxUIUmClick,
                      &TFormMain::MenuMaxUITodosClick, &TFormMain::MenuSincronizarUmClick,
                      &TFormMain::MenuSincronizarTodosClick, &TFormMain::MenuReiniciarUmClick,
                      &TFormMain::MenuReiniciarTodosClick, &TFormMain::SelecionarMinMaxClick,
                      &TFormMain::OperacaoSelecionarClick, &TFormMain::Selecionar2Click, &TFormMain::MenuMemoUmClick,
                      &TFormMain::MenuMemoTodosClick}) {
        // Clears what the previous handler showed; without it the count below would grow with each
        // turn instead of being 1.
        LimparEntreCasos();
        dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Nenhum dispositivo foi cadastrado!"));
        (FormMain->*h)();
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
}

// ---- All devices ------------------------------------------------------------------------------

TEST_F(ComandosDispositivo, PercursoEscreveOsCoilsDeCadaComandoEmCadaDispositivo) {
    // Expected result of one walk over both rows. The lists are kept apart per device because the
    // maximum demand command gives the first one extra writes.
    struct Caso {
        const char* nome;
        Handler handler;
        Caixa confirmacao;
        std::vector<Coil> primeiro;   // model 147
        std::vector<Coil> segundo;    // model 176
    };
    const QString vazio;
    // The current device has two periods, but neither row has: the period sets follow each
    // row's own model, and each device is addressed at its own unit id.
    const std::vector<Caso> casos = {
        {"energias", &TFormMain::MenuEnergiasTodosClick,
         SimNao(vazio, QStringLiteral("Deseja zerar energias de todos os dispositivos?")),
         Ligados(1, {5, 50, 51, 52}), Ligados(1, {5, 50, 51, 52})},
        {"demandas", &TFormMain::MenuDemandasTodosClick,
         Pergunta(QStringLiteral("Deseja zerar demanda de todos os dispositivos?")), Ligados(1, {1, 2}),
         Ligados(1, {1, 2})},
        // First the broadcast over the connection open at the start (to the first device).
        {"máxima demanda", &TFormMain::MenuMaxDemTodosClick,
         SimNao(vazio, QStringLiteral("Deseja zerar máxima demanda de todos os dispositivos?")),
         Ligados(0, {3, 4}) + Ligados(1, {3, 4}), Ligados(1, {3, 4})},
        {"máximos U e I", &TFormMain::MenuMaxUITodosClick,
         Pergunta(QStringLiteral("Deseja zerar máximos tensão e corrente trifásicos de todos os dispositivos?")),
         Ligados(1, {53, 53}), Ligados(1, {53, 53})},
        {"sincronizar", &TFormMain::MenuSincronizarTodosClick,
         SimNao(vazio, QStringLiteral("Deseja sincronizar todos os dispositivos?")), Ligados(1, {7}), Ligados(1, {7})},
        {"reiniciar", &TFormMain::MenuReiniciarTodosClick,
         SimNao(vazio, QStringLiteral("Reiniciar TODOS os dispositivos (contadores não serão zerados)?")),
         Ligados(1, {6}), Ligados(1, {6})},
    };
    // Both devices serve all the cases, so the requests recorded for them are cleared in each turn
    // instead of registering them anew.
    Simulador& primeiro = Registrado(2, 100, 147, 0, 0, 1);
    Simulador& segundo = Registrado(3, 200, 176, 0, 0, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Repeated in each turn because the broadcast of the maximum demand goes over whatever
        // connection is open at the start, and its case expects unit 0 only at the first device.
        ConectarA(primeiro);
        {
            // Makes the current device a 146 version 16, whose maximum demand reset would add 61,
            // 73 and 67 to coils 3 and 4. Neither row is such a model, so those coils turning up
            // would mean the walk had used the current model. The block ends the handle before the
            // command runs.
            auto a = teste::Atual();
            a->Modelo = 146;
            a->Versao = 16;
            a->Endereco = a->EnderecoCadastro = 1;
        }
        // Comes after connecting, so that only requests made by the command itself are compared.
        LimparEntreCasos({&primeiro, &segundo});
        const std::vector<Caixa> caixas = {c.confirmacao, Aviso(kEnviadoTodos)};
        Roteiro(caixas);
        (FormMain->*c.handler)();
        ConferirCaixas(caixas);
        EXPECT_EQ(Coils(primeiro), c.primeiro);
        EXPECT_EQ(Coils(segundo), c.segundo);
        // The first row is selected again afterwards.
        EXPECT_EQ(IPAtual, primeiro.Endereco());
        // Two rows are registered, and the walk must have loaded both.
        EXPECT_EQ(TotalDispositivosEnergia, 2u);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
}

// Of four rows the second has no address and the third does not answer. Neither may stop the walk:
// the fourth device must still get its coils, and the operator sees the same two boxes as in a
// walk without trouble.
TEST_F(ComandosDispositivo, PercursoPulaLinhaSemEnderecoESegueDepoisDeUmDispositivoMudo) {
    Simulador& primeiro = Registrado(2, 100, 147, 0, 0, 1);
    // The second value is the address, left empty here; the model is one that would otherwise
    // accept the command.
    Cadastrar({300, QString(), 147, 0, 0, 1, QString()});
    Inalcancavel(4, 400, 147);
    Simulador& ultimo = Registrado(5, 500, 150, 0, 0, 1);
    {
        auto a = teste::Atual();
        a->Endereco = a->EnderecoCadastro = 1;
    }
    const std::vector<Caixa> caixas = {
        Pergunta(QStringLiteral("Deseja zerar máximos tensão e corrente trifásicos de todos os dispositivos?")),
        Aviso(kEnviadoTodos)};
    Roteiro(caixas);
    FormMain->MenuMaxUITodos->trigger();
    ConferirCaixas(caixas);
    EXPECT_EQ(Coils(primeiro), Ligados(1, {53, 53}));
    EXPECT_EQ(Coils(ultimo), Ligados(1, {53, 53}));
    // Skipped rows still count. The list keeps a place for the row without address, so index 1
    // stays the second row and the later positions are not shifted.
    EXPECT_EQ(TotalDispositivosEnergia, 4u);
    EXPECT_EQ(ListaIPsEnergia[1], QString());
}

// After the restart coils the program has to wait before it talks to a device again. The test
// notes when requests arrive and compares the gap with the pause in force.
TEST_F(ComandosDispositivo, ReinicioDeTodosEsperaOsDispositivosAntesDeSelecionarOPrimeiro) {
    // Pauses at a small scale, so the one that matters can be measured between the last
    // restart coil and the first request of the selection that follows.
    QMutex trava;
    QElapsedTimer relogio;
    relogio.start();
    // In both variables -1 means not seen yet; the observer relies on it to tell requests before
    // the first coil from those after it.
    qint64 ultimoCoil = -1;
    qint64 primeiroDepois = -1;
    const auto Observar = [&](const teste::RequisicaoRegistrada& r) {
        QMutexLocker l(&trava);
        // Each coil write moves ultimoCoil forward, while primeiroDepois is set once, by the first
        // other request that follows a coil. Requests made before any restart are ignored.
        if (r.funcao == 5)
            ultimoCoil = relogio.elapsed();
        else if (ultimoCoil >= 0 && primeiroDepois < 0)
            primeiroDepois = relogio.elapsed();
    };
    // Created with Dispositivo so that the observer can be attached; the register row is therefore
    // added by a separate call.
    Simulador& primeiro = Dispositivo(2, 1, 100, 147, 0, 0, Observar);
    Cadastrar({100, primeiro.Endereco(), 147, 0, 0, 1, QString()});
    Simulador& segundo = Registrado(3, 200, 147, 0, 0, 1);
    {
        auto a = teste::Atual();
        a->Endereco = a->EnderecoCadastro = 1;
    }
    // Any value other than 0 will do: it makes the return to the first page visible in the check
    // after the command.
    PrimeiroDispositivoPagina = 7;

    // The scale must be set before PausaEfetiva is asked, so that pausa is the shortened wait that
    // the command will really make.
    plataforma::DefinirEscalaPausa(0.03);
    const int pausa = plataforma::PausaEfetiva(6000);
    dialogos_.EsperarMensagem(BotaoSim, QStringLiteral("Reiniciar TODOS os dispositivos"));
    dialogos_.EsperarMensagem(BotaoOk, kEnviadoTodos);
    FormMain->MenuReiniciarTodosClick();
    // Back to no pauses as soon as the command ends, so that nothing later waits.
    plataforma::DefinirEscalaPausa(0.0);

    EXPECT_EQ(PrimeiroDispositivoPagina, 0);
    EXPECT_EQ(Coils(primeiro), Ligados(1, {6}));
    EXPECT_EQ(Coils(segundo), Ligados(1, {6}));
    // The last coil went to the second device; the selection then talks to the first.
    QMutexLocker l(&trava);
    // If either time were still -1 the difference below would say nothing, so both must have been
    // recorded.
    ASSERT_GE(ultimoCoil, 0);
    ASSERT_GE(primeiroDepois, 0);
    EXPECT_GE(primeiroDepois - ultimoCoil, pausa);
}

// The walk waits for AtrasoReconexao before a coil, also between two coils for the same device.
// All arrivals go into one list, so the gaps across devices are measured as well.
TEST_F(ComandosDispositivo, PercursoPausaOAtrasoAntesDeCadaCoil) {
    // Arrival times of the coil writes, whichever device took them.
    QMutex trava;
    QElapsedTimer relogio;
    relogio.start();
    // Shared by the observers of both devices, hence every access goes through trava.
    std::vector<qint64> chegadas;
    const auto Observar = [&](const teste::RequisicaoRegistrada& r) {
        QMutexLocker l(&trava);
        if (r.funcao == 5)
            chegadas.push_back(relogio.elapsed());
    };
    Simulador& primeiro = Dispositivo(2, 1, 100, 147, 0, 0, Observar);
    Cadastrar({100, primeiro.Endereco(), 147, 0, 0, 1, QString()});
    Simulador& segundo = Dispositivo(3, 1, 200, 147, 0, 0, Observar);
    Cadastrar({200, segundo.Endereco(), 147, 0, 0, 1, QString()});
    struct Caso {
        const char* nome;
        Handler handler;
        QString pergunta;
        // Total over the two devices: one synchronisation coil each makes 2, and coil 53 twice
        // each makes 4.
        std::size_t coils;
    };
    // The synchronisation walk retries its write, but pauses before it all the same.
    const Caso casos[] = {
        {"sincronizar", &TFormMain::MenuSincronizarTodosClick, QStringLiteral("Deseja sincronizar todos os dispositivos?"), 2},
        {"máximos U e I", &TFormMain::MenuMaxUITodosClick,
         QStringLiteral("Deseja zerar máximos tensão e corrente trifásicos de todos os dispositivos?"), 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            // Drops the times of the previous case under the lock; the inner block releases it
            // before the command starts, or the observers would be held up.
            QMutexLocker l(&trava);
            chegadas.clear();
        }
        LimparEntreCasos();
        {
            auto a = teste::Atual();
            a->Endereco = a->EnderecoCadastro = 1;
        }
        // The wait under test, set before its shortened value is read, in the same way as the
        // scale.
        AtrasoReconexao = 1500;
        plataforma::DefinirEscalaPausa(0.05);
        const int pausa = plataforma::PausaEfetiva(AtrasoReconexao);
        dialogos_.EsperarMensagem(BotaoSim, c.pergunta);
        dialogos_.EsperarMensagem(BotaoOk, kEnviadoTodos);
        (FormMain->*c.handler)();
        plataforma::DefinirEscalaPausa(0.0);
        EXPECT_EQ(dialogos_.Pendentes(), 0);

        QMutexLocker l(&trava);
        ASSERT_EQ(chegadas.size(), c.coils);
        // Starts at the second arrival because a gap needs a predecessor: 4 arrivals give 3 gaps.
        // The wait before the very first coil is not measured.
        for (std::size_t i = 1; i < chegadas.size(); ++i)
            EXPECT_GE(chegadas[i] - chegadas[i - 1], pausa) << "coil " << i;
    }
}

// The walk must choose by the model of each row: both 152 devices get the coil, and the 243
// between them gets none.
TEST_F(ComandosDispositivo, ContadoresDeTodosSoVaoAosDispositivosQueOsTem) {
    Simulador& rele1 = Registrado(2, 100, 152, 0, 0, 1);
    // Placed between the two relays, so the test also shows that the walk goes on after a row it
    // leaves out.
    Simulador& medidor = Registrado(3, 200, 243, 0, 0, 1);
    Simulador& rele2 = Registrado(4, 300, 152, 0, 0, 1);
    struct Caso {
        Handler handler;
        QString pergunta;
        int coil;
    };
    const Caso casos[] = {
        {&TFormMain::OperacaoTodosClick, QStringLiteral("Deseja zerar as horas de operação de todos os dispositivos?"), 90},
        {&TFormMain::Todos2Click, QStringLiteral("Deseja zerar o contador de partida de todos os dispositivos?"), 89},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coil);
        // Clears all three devices, since the coils of the previous counter would otherwise be
        // added to the ones expected now.
        LimparEntreCasos({&rele1, &medidor, &rele2});
        {
            auto a = teste::Atual();
            a->Endereco = a->EnderecoCadastro = 1;
        }
        const std::vector<Caixa> caixas = {SimNao(QString(), c.pergunta), Aviso(kEnviadoTodos)};
        Roteiro(caixas);
        (FormMain->*c.handler)();
        ConferirCaixas(caixas);
        EXPECT_EQ(Coils(rele1), Ligados(1, {c.coil}));
        EXPECT_EQ(Coils(rele2), Ligados(1, {c.coil}));
        // On that model coil 90 is the factory reset.
        EXPECT_TRUE(Coils(medidor).empty());
    }
}

// Unlike the other walks, this command sends a single write to unit 0 over the open connection and
// does not visit the rows.
TEST_F(ComandosDispositivo, ApagarMemoriaDeTodosDifundeParaAUnidadeZero) {
    Simulador& sim = Registrado(2, 100, 176, 0, 0, 1);
    // A second unit behind the same address that has no row in the register; only a broadcast can
    // reach it.
    sim.AdicionarUnidade(2, 0);
    ConectarA(sim);
    const std::vector<Caixa> caixas = {Pergunta(QStringLiteral("Deseja zerar memória de massa de todos os dispositivos?")),
                                       Aviso(kEnviadoTodos)};
    Roteiro(caixas);
    FormMain->MenuMMApagarTodos->trigger();
    ConferirCaixas(caixas);
    // Nothing answers a broadcast: wait for it to arrive.
    ASSERT_TRUE(sim.EsperarRequisicoes(1));
    EXPECT_EQ(Coils(sim), Ligados(0, {80}));
    // Every unit behind the connection took it.
    EXPECT_TRUE(sim.Coil(1, 80));
    EXPECT_TRUE(sim.Coil(2, 80));

    // The item of the quality menu runs the same command; No sends nothing.
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Deseja zerar memória de massa de todos os dispositivos?"));
    // Reached through another menu entry than before, with the same question expected.
    FormMain->MenuMemoTodos->trigger();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// ---- Current device ----------------------------------------------------------------------------

// The factory reset has no login gate of its own: its warning question guards it at the
// normal and the administrator login alike; the read-only login, which resets no device, is
// refused even when the handler is reached.
TEST_F(ComandosDispositivo, RestauracaoDeFabricaPerguntaEEscreveForaDoAcessoRestrito) {
    Simulador& sim = Registrado(2, 777, 243, 0, 0, 5);
    ConectarA(sim);
    teste::Atual()->Modelo = 243;
    // The serial number matters here because, after the reset, the unit id is given back to the
    // device by serial number.
    teste::Atual()->NSerie = 777;
    { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = 5; }

    // Calls the handler directly, past the menu, to reach the refusal in the handler itself. No
    // answer is queued, so a question would be unexpected too.
    AcessoRestrito = 1;
    FormMain->MenuFabricaClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    AcessoRestrito = 0;

    for (const int login : {1, 0}) {
        SCOPED_TRACE(login == 1 ? "normal" : "administrador");
        LoginNormal = login;
        sim.LimparRequisicoes();
        dialogos_.Limpar();
        // No: nothing goes out.
        dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Deseja realizar o reset de fábrica no Dispositivo?"));
        FormMain->MenuFabrica->trigger();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

        // Counted before the reset, so that the last check can tell a fresh connection from the
        // one already open.
        const int conexoes = Conexoes(sim, 1);
        dialogos_.Limpar();
        // Only a part of the question is given: whatever follows "Servidor: " is not compared.
        dialogos_.EsperarMensagem(BotaoSim, QStringLiteral("Senha: 9462\n\nSNTP:\nFuso: -3\nIntervalo: 12h\nServidor: "));
        dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Reset de Fabrica executado no Dispositivo!"));
        FormMain->MenuFabrica->trigger();
        const auto mostrados = dialogos_.Mostrados();
        ASSERT_EQ(mostrados.size(), 2);
        for (const auto& m : mostrados) {
            EXPECT_EQ(m.titulo, QStringLiteral("ATENÇÃO"));
            EXPECT_EQ(m.icone, Icone::Aviso);
        }
        EXPECT_EQ(mostrados[0].botoes, BotaoSim | BotaoNao);
        EXPECT_EQ(dialogos_.Bips(), 0);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());

        // Nothing answers the unit-id command: the device may take the last ones after the
        // program has moved on.
        const auto PorSerie = [&sim] {
            // Counts the requests with function 0x42, each comparison adding 1 or 0.
            int n = 0;
            for (const auto& r : sim.Requisicoes())
                n += r.funcao == 0x42;
            return n;
        };
        // Waits for one request more than there are now until six of the unit-id commands have
        // come. It also ends when a wait runs out, and then the count checked below fails instead
        // of the test hanging.
        while (PorSerie() < 6 && sim.EsperarRequisicoes(sim.QuantidadeRequisicoes() + 1, 10000)) {
        }
        const auto reqs = sim.Requisicoes();
        ASSERT_FALSE(reqs.isEmpty());
        EXPECT_EQ(reqs[0].funcao, 5);
        EXPECT_EQ(Coils(sim), Ligados(5, {90}));
        // Then the unit id by the serial number, six times, and a fresh connection.
        int porSerie = 0;
        for (const auto& r : reqs)
            if (r.funcao == 0x42) {
                // Sent to unit 0 because the device is found by its serial number and not by its
                // unit. Byte 12 carries the unit id to restore, 5 as registered.
                ++porSerie;
                EXPECT_EQ(r.unidade, 0);
                EXPECT_EQ(static_cast<uint8_t>(r.bytes[12]), 5);
            }
        EXPECT_EQ(porSerie, 6);
        // Strictly more than before: the program must have reconnected after the reset instead of
        // keeping the old connection.
        EXPECT_GT(Conexoes(sim, conexoes + 1), conexoes);
    }
}

// These two commands write one coil to the current device with no selection and no question. The
// test takes them through success, refusal by the device and a device that cannot be reached, each
// with its own message.
TEST_F(ComandosDispositivo, LinkCheckENuvemAvisamOuMostramOErroDoDispositivo) {
    Simulador& sim = Registrado(2, 100, 176, 0, 0, 3);
    ConectarA(sim);
    // The commands go to the current unit, so it is set to the 3 of the simulated device.
    teste::Atual()->Endereco = 3;
    struct Caso {
        QAction* item;
        int coil;
        QString texto;
    };
    const Caso casos[] = {
        {FormMain->menuCoilLinkCheck, 92, QStringLiteral("Coil 92 enviado para o dispositivo selecionado!")},
        {FormMain->menuForcaEnvioNuvem, 95, QStringLiteral("Comando enviado para o dispositivo selecionado!")},
    };
    for (const Caso& c : casos) {
        LimparEntreCasos({&sim});
        dialogos_.EsperarMensagem(BotaoOk, c.texto);
        c.item->trigger();
        EXPECT_EQ(Coils(sim), Ligados(3, {c.coil}));
        EXPECT_EQ(dialogos_.Mostrados().at(0).titulo, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(dialogos_.Bips(), 0);
    }
    // A device refusing the coil: its code, and no notice that the command went.
    for (const Caso& c : casos) {
        LimparEntreCasos({&sim});
        // Refuses just the coil of this case. The refusal stays in force until it is replaced or
        // cleared, so the retries meet it as well.
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 5, c.coil);
        dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
        c.item->trigger();
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados().at(0).titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos_.Mostrados().at(0).icone, Icone::Erro);
        EXPECT_TRUE(Coils(sim).size() > 1) << "retried as every write";
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
    // The loop leaves its last refusal set; it is removed before the unreachable device is tried.
    sim.LimparFalha();

    // Nothing reachable: the operator is told to select the device again. Nothing can answer,
    // so the time-outs may be short.
    teste::TimeoutsCurtos(20);
    // Closes the open socket at once. Otherwise the command could still go out over it, and the
    // new address would not be tried.
    Conexao().ClientSocket->abort();
    teste::Atual()->IP = QStringLiteral("127.0.0.9");
    // Must follow the change of address, since IPAtual is read here: the new address gets a port
    // on which nothing listens.
    plataforma::DefinirPortaModbus(IPAtual, PortaLivre(IPAtual));
    dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Erro ao enviar comando, selecione o medidor e tente novamente!"));
    FormMain->menuCoilLinkCheck->trigger();
}

// The button reads the register, flips one bit, writes the value back and restarts the device. The
// other bits must come back as they were read.
TEST_F(ComandosDispositivo, PausarArmazenamentoInverteSoOBitDaPausa) {
    struct Caso {
        uint16_t lido;
        QString legenda;
        uint16_t escrito;
    };
    // The two values differ only in 0x0020. Read as 0x0125 the bit is set, so 0x0105 is written
    // and the caption becomes "Pausar"; read as 0x0105 it is clear, so 0x0125 is written and the
    // caption becomes "Liberar".
    const Caso casos[] = {
        {0x0125, QStringLiteral("Pausar"), 0x0105},
        {0x0105, QStringLiteral("Liberar"), 0x0125},
    };
    Simulador& sim = Registrado(2, 100, 161, 50, 15, 1);
    teste::Atual()->Endereco = 1;
    for (const Caso& c : casos) {
        teste::Atual()->IP = sim.Endereco();
        sim.LimparRequisicoes();
        sim.DefinirHolding(1, 40007, c.lido);
        FormMain->BitBtnPausarArmazenamento->click();
        EXPECT_EQ(FormMain->BitBtnPausarArmazenamento->text(), c.legenda);
        EXPECT_EQ(sim.Holding(1, 40007), c.escrito);
        std::vector<int> funcoes;
        for (const auto& r : sim.Requisicoes())
            funcoes.push_back(r.funcao);
        // The order matters: read (3), write back (16), then the coil (5). The restart must come
        // after the new value is in the device.
        EXPECT_EQ(funcoes, (std::vector<int>{3, 16, 5}));
        EXPECT_EQ(Coils(sim), Ligados(1, {6}));
    }
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // A failed read: the code, then the command's own message, and nothing written.
    sim.LimparRequisicoes();
    // Only function 3, the read, is refused. The command has no value to flip then and must not go
    // on to the write or the restart.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Código -4: ILEGAL_DATA_ADDRESS!"));
    dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Falha na leitura do Pausar armazenamento!"));
    FormMain->BitBtnPausarArmazenamentoClick();
    EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("AVISO"));
    for (const auto& r : sim.Requisicoes())
        EXPECT_EQ(r.funcao, 3);
    // Still the value written by the second case, and the caption below likewise stays as that
    // case left it.
    EXPECT_EQ(sim.Holding(1, 40007), 0x0125);
    EXPECT_EQ(FormMain->BitBtnPausarArmazenamento->text(), QStringLiteral("Liberar"));
}

// ---- Access level and menus -------------------------------------------------------------------

TEST_F(ComandosDispositivo, NivelRestritoNaoEnviaNada) {
    // A 243 accepts most of these commands at the other logins, so the silence expected below
    // comes from the access level.
    Simulador& sim = Registrado(2, 100, 243, 0, 0, 1);
    ConectarA(sim);
    { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = 1; }
    teste::Atual()->Modelo = 243;
    AcessoRestrito = 1;
    LoginNormal = 0;
    TFormMain* m = FormMain;
    // A disabled action ignores trigger, so it makes no difference to this test whether a command
    // is stopped by a greyed item or by its handler; the result for the device must be the same.
    for (QAction* a : {m->MenuEnergiasUm, m->MenuEnergiasTodos, m->MenuDemandasUm, m->MenuDemandasTodos, m->MenuMaxDemUm,
                       m->MenuMaxDemTodos, m->MenuMaxUIUm, m->MenuMaxUITodos, m->MenuSincronizarUm,
                       m->MenuSincronizarTodos, m->MenuReiniciarUm, m->MenuReiniciarTodos, m->SelecionarMinMax,
                       m->OperacaoSelecionar, m->OperacaoTodos, m->Selecionar2, m->Todos2, m->MenuFabrica,
                       m->menuCoilLinkCheck, m->menuForcaEnvioNuvem, m->MenuMemoUm, m->MenuMemoTodos,
                       m->MenuMMApagarSelecionar, m->MenuMMApagarTodos})
        a->trigger();
    m->BitBtnPausarArmazenamento->click();
    // Any dialog would have failed the test.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(ComandosDispositivo, ContadoresEMinMaxTemSeusItens) {
    const struct {
        QAction* item;
        const char* legenda;
        std::vector<QAction*> entradas;
    } menus[] = {
        {FormMain->Horimetro, "Operação", {FormMain->OperacaoTodos, FormMain->OperacaoSelecionar}},
        {FormMain->Partidas, "Partidas", {FormMain->Todos2, FormMain->Selecionar2}},
        {FormMain->MenuMinimoseMaximos, "Mínimos e Máximos", {FormMain->SelecionarMinMax}},
    };
    for (const auto& m : menus) {
        EXPECT_EQ(m.item->text(), QString::fromUtf8(m.legenda));
        // Fatal because the next line goes through the pointer.
        ASSERT_NE(m.item->menu(), nullptr);
        EXPECT_EQ(m.item->menu()->actions(), QList<QAction*>(m.entradas.begin(), m.entradas.end()));
    }
    EXPECT_EQ(FormMain->OperacaoSelecionar->text(), QStringLiteral("Selecionar"));
    EXPECT_EQ(FormMain->Todos2->text(), QStringLiteral("Todos"));
    EXPECT_EQ(FormMain->MenuFabrica->text(), QStringLiteral("Restauração de fábrica"));
    EXPECT_EQ(FormMain->menuCoilLinkCheck->text(), QStringLiteral("Forçar Link Check LoRa"));
    EXPECT_EQ(FormMain->menuForcaEnvioNuvem->text(), QStringLiteral("Forçar envio para nuvem"));
}

// ---- Model groups ------------------------------------------------------------------------------

TEST(GruposDosComandos, ModelosDeCadaVerificacao) {
    struct Caso {
        int modelo;
        // One expected answer for each of the five checks, in the order in which the loop calls
        // them.
        bool energias, maximosUI, sincroniza, coil4, familia242;
    };
    // The groups overlap without one following from another: 244 synchronises but has no energy
    // reset, 245 and 249 are the reverse, and 116 and 208 pass the coil 4 check alone. 143 and 153
    // lie just outside and must fail all five.
    const Caso casos[] = {
        {144, true, true, true, true, false},   {152, true, true, true, true, false},
        {153, false, false, false, false, false}, {160, true, true, true, true, false},
        {176, true, true, true, true, false},   {242, true, false, true, true, true},
        {243, true, false, true, true, true},   {244, false, false, true, false, false},
        {245, true, false, false, true, true},  {249, true, false, false, true, true},
        {250, true, false, true, true, true},   {116, false, false, false, true, false},
        {208, false, false, false, true, false}, {143, false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ModeloZeraEnergiasDemandas(c.modelo), c.energias) << c.modelo;
        EXPECT_EQ(ModeloZeraMaximosUI(c.modelo), c.maximosUI) << c.modelo;
        EXPECT_EQ(ModeloSincroniza(c.modelo), c.sincroniza) << c.modelo;
        EXPECT_EQ(ModeloMaximaDemandaCoil4(c.modelo), c.coil4) << c.modelo;
        EXPECT_EQ(ModeloFamilia242(c.modelo), c.familia242) << c.modelo;
    }
    // Kept apart from the table above because this check also takes the firmware.
    struct Memoria {
        int modelo, firmware;
        bool apaga;
    };
    // The pair 61 and 62 marks the limit for 242. For 146 and 244 the answer is already yes at
    // firmware 0, while 128 and 147 stay without the command even at 99.
    const Memoria memorias[] = {{242, 61, false}, {242, 62, true}, {247, 62, true}, {128, 99, false},
                                {146, 0, true},   {244, 0, true},  {147, 99, false}};
    for (const Memoria& m : memorias)
        EXPECT_EQ(ModeloApagaMemoriaMassa(m.modelo, m.firmware), m.apaga) << m.modelo << " fw " << m.firmware;
}

} // namespace
