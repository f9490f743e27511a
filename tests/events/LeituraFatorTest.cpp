// "Leitura" of the impact-factor group end to end against the device simulator on loopback:
// the nominal voltage, the kind files by connection type, the bounded busy poll, the count
// and file checks, the record loop, the first and last event and the listing of the period.
#include "events/JanelaEventosTeste.h"

#include "core/Cfg.h"
#include "core/Selecao.h"
#include "events/ArquivoEventos.h"
#include "events/FatorImpacto.h"
#include "events/Le_Eventos.h"
#include "events/RegistrosEventosTeste.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include "support/DispositivoTeste.h"

namespace {

using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 4;
constexpr uint32_t kSerie = 4321;
constexpr int kOcupado = 33905, kArquivo = 33906, kTotal = 33910;   // the bank of 161/50
// The file each coil makes.
const std::map<int, int> kArquivoDoCoil = {{101, 19}, {102, 20}, {103, 21}, {104, 22}, {106, 24}};

// A device's event memory: writing a kind's coil makes that kind's file, busy for a given
// number of status reads, and puts the file number and its record count in the status
// registers. Runs on the simulator's thread, after the device has answered the request.
struct MemoriaEventos {
    struct Arquivo {
        int arquivo = 0;   // what the file register shows (0: no file)
        int total = 0;
        int leiturasOcupado = 0;
    };
    std::mutex trava;
    Simulador* sim = nullptr;
    std::map<int, Arquivo> porCoil;
    int ocupadoRestante = 0;

    void Receber(const teste::RequisicaoRegistrada& r) {
        std::lock_guard<std::mutex> t(trava);
        if (!sim) return;
        if (r.funcao == 5) {
            const auto a = porCoil.find(r.endereco + 1);
            if (a == porCoil.end()) return;
            ocupadoRestante = a->second.leiturasOcupado;
            sim->DefinirInput(kUnidade, kOcupado, ocupadoRestante > 0 ? 1 : 0);
            sim->DefinirInput(kUnidade, kArquivo, uint16_t(a->second.arquivo));
            sim->DefinirInput(kUnidade, kTotal, uint16_t(a->second.total));
        } else if (r.funcao == 4 && r.endereco + 30001 == kOcupado && ocupadoRestante > 0 && --ocupadoRestante == 0) {
            sim->DefinirInput(kUnidade, kOcupado, 0);
        }
    }
};

QByteArray Estampa(int hora, int minuto, int segundo, int fracao = 0, int dia = 1) {
    const auto bcd = [](int v) { return char(((v / 10) << 4) | (v % 10)); };
    QByteArray b;
    for (int v : {dia, 3, 24, hora, minuto, segundo}) b.append(bcd(v));
    b.append(bcd(fracao / 100)).append(bcd(fracao % 100));
    return b;
}

QByteArray Variacao(const QByteArray& estampa, const char* duracao, float volts) {
    return teste::RegistroVariacao(1, estampa, QByteArray::fromHex(duracao), volts);
}

QByteArray Interrupcao(const QByteArray& inicio, const QByteArray& fim, const char* duracao) {
    return teste::RegistroInterrupcao(inicio, fim, QByteArray::fromHex(duracao));
}

class LeituraFator : public teste::JanelaEventosTeste {
protected:
    void TearDown() override {
        {
            std::lock_guard<std::mutex> t(memoria_->trava);
            memoria_->sim = nullptr;
        }
        JanelaEventosTeste::TearDown();
    }

    // A registered 161/50 analyser of connection type `tipo` and nominal voltage `nominal`,
    // shown in the window, whose files hold nothing until a test puts records in them.
    Simulador& Preparar(int tipo, float nominal) {
        auto memoria = memoria_;
        Simulador& sim = Dispositivo(2, kUnidade, kSerie, 161, 50, 0,
                                     [memoria](const teste::RequisicaoRegistrada& r) { memoria->Receber(r); });
        Cadastrar({int(kSerie), sim.Endereco(), 161, 50, 0, kUnidade, QStringLiteral("Painel FI")});
        teste::Atual()->Modelo = 161;
        teste::Atual()->Versao = 50;
        teste::Atual()->NSerie = kSerie;
        teste::Atual()->IP = sim.Endereco();
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        sim.DefinirHolding(kUnidade, 40006, uint16_t(tipo << 8));
        sim.DefinirHoldingBytes(kUnidade, 40008, teste::FloatEvento(nominal));
        sim.DefinirInput(kUnidade, kOcupado, 0);
        {
            std::lock_guard<std::mutex> t(memoria_->trava);
            memoria_->sim = &sim;
            for (const auto& [coil, arquivo] : kArquivoDoCoil) memoria_->porCoil[coil] = {arquivo, 0, 0};
        }
        janela_->show();
        janela_->TimerEventos->stop();
        return sim;
    }
    // The file of `coil` with `registros`, busy for `leiturasOcupado` status reads.
    void Arquivo(Simulador& sim, int coil, const std::vector<QByteArray>& registros, int leiturasOcupado = 0) {
        std::lock_guard<std::mutex> t(memoria_->trava);
        MemoriaEventos::Arquivo& a = memoria_->porCoil[coil];
        a.total = int(registros.size());
        a.leiturasOcupado = leiturasOcupado;
        for (size_t i = 0; i < registros.size(); ++i)
            sim.DefinirRegistroInteiro(kUnidade, uint16_t(a.arquivo), uint16_t(i), registros[i]);
    }
    void ArquivoNoRegistro(int coil, int arquivo) {
        std::lock_guard<std::mutex> t(memoria_->trava);
        memoria_->porCoil[coil].arquivo = arquivo;
    }
    static std::vector<int> Coils(const Simulador& sim) {
        std::vector<int> v;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == 5) v.push_back(r.endereco + 1);
        return v;
    }
    // (file, record, length) of every record read.
    static std::vector<std::array<int, 3>> Registros(const Simulador& sim) {
        std::vector<std::array<int, 3>> v;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == 20) {
                const auto* b = reinterpret_cast<const uint8_t*>(r.bytes.constData());
                v.push_back({(b[10] << 8) | b[11], (b[12] << 8) | b[13], (b[14] << 8) | b[15]});
            }
        return v;
    }
    static int LeiturasStatus(const Simulador& sim, int registro) {
        int n = 0;
        for (const auto& r : sim.Requisicoes())
            if (r.funcao == 4 && r.endereco + 30001 == registro) ++n;
        return n;
    }

    teste::FusoFixo fuso_{"America/Sao_Paulo"};
    std::shared_ptr<MemoriaEventos> memoria_ = std::make_shared<MemoriaEventos>();
};

// Sags B, B, D, a swell H, an interruption F and a swell in no region, at 13.8 kV.
TEST_F(LeituraFator, LeituraCompletaPeriodoELista) {
    teste::LocaleFixo locale(QLocale::c());
    Simulador& sim = Preparar(0, 13800.0f);
    // The register of the program says two-phase; the device, asked now, says star.
    stDisp[kUnidade].TipoLigacao = 1;
    Arquivo(sim, 101,
            {Variacao(Estampa(10, 0, 0), "0000000200", 9660.0f), Variacao(Estampa(10, 0, 1), "0000000200", 8970.0f),
             Variacao(Estampa(10, 0, 4), "0000002000", 6900.0f)},
            3);
    Arquivo(sim, 102,
            {Variacao(Estampa(10, 0, 2, 5000), "0000000200", 15870.0f),
             Variacao(Estampa(10, 0, 3), "0000000200", 14490.0f)});
    Arquivo(sim, 103, {Interrupcao(Estampa(10, 0, 2), Estampa(10, 0, 3), "0000010000")});
    sim.LimparRequisicoes();
    std::vector<int> pausas;
    plataforma::ObservarPausas([&pausas](int ms) { pausas.push_back(ms); });
    janela_->ButtonLeitura->click();
    plataforma::ObservarPausas({});

    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(Coils(sim), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(Registros(sim), (std::vector<std::array<int, 3>>{
                                  {19, 0, 9}, {19, 1, 9}, {19, 2, 9}, {20, 0, 9}, {20, 1, 9}, {21, 0, 11}}));
    // Busy three times for the sags: three pauses of 500 ms, none after the read that finds
    // the file ready; every status read in the bank of 161/50.
    EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 500), 3);
    EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 3000), 3);
    EXPECT_EQ(LeiturasStatus(sim, kOcupado), 4 + 1 + 1);
    for (const auto& r : sim.Requisicoes()) {
        if (r.funcao == 4) {
            EXPECT_GE(r.endereco + 30001, 33905);
            EXPECT_LE(r.endereco + 30001, 33910);
        }
        if (r.funcao == 3 && r.quantidade == 2) {
            EXPECT_EQ(r.endereco + 40001, 40008);
        }
    }
    EXPECT_FLOAT_EQ(TensaoNominalFI, 13800.0f);
    ASSERT_EQ(AfundamentosFI.size(), 3u);
    ASSERT_EQ(ElevacoesFI.size(), 2u);
    ASSERT_EQ(InterrupcoesFI.size(), 1u);
    EXPECT_TRUE(InterrupcoesFaseCFI.empty());
    EXPECT_EQ(AfundamentosFI[2].Numero, 3);
    EXPECT_FLOAT_EQ(AfundamentosFI[1].Amplitude, 65.0f);
    EXPECT_FLOAT_EQ(ElevacoesFI[0].Amplitude, 115.0f);
    EXPECT_EQ(InterrupcoesFI[0].HoraFinal, QStringLiteral("10:00:03,0000"));
    EXPECT_EQ(SemAfundamentos + SemElevacoes + SemInterrupcoes, 0);

    EXPECT_EQ(janela_->EditDataInicial->text(), QStringLiteral("01/03/24"));
    EXPECT_EQ(janela_->EditHoraInicial->text(), QStringLiteral("10:00:00"));
    EXPECT_EQ(janela_->EditDataFinal->text(), QStringLiteral("01/03/24"));
    EXPECT_EQ(janela_->EditHoraFinal->text(), QStringLiteral("10:00:04"));
    EXPECT_EQ(janela_->DateTimePickerInicial->date(), QDate(2024, 3, 1));
    EXPECT_EQ(janela_->DateTimePickerFinal->date(), QDate(2024, 3, 1));
    EXPECT_EQ(janela_->DateTimePickerHoraFinal->time(), QTime(10, 0, 4));
    EXPECT_EQ(janela_->EditData->text(), QStringLiteral("05/03/24"));
    EXPECT_EQ(janela_->EditHora->text(), QStringLiteral("14:07"));
    EXPECT_EQ(janela_->EditEventos->text(), QStringLiteral("Fator de Impacto"));
    EXPECT_EQ(janela_->StatusBar->Texto(0), QStringLiteral("Fim da Leitura"));
    EXPECT_TRUE(janela_->ButtonLeitura->isEnabled());
    EXPECT_TRUE(janela_->ButtonCalcula->isEnabled());
    EXPECT_TRUE(janela_->GroupBoxDataFatorDeImpacto->isEnabled());
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    EXPECT_FALSE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
    EXPECT_TRUE(janela_->EditFatorDeImapcto->text().isEmpty());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // The events of the proposed period, listed: interruption, swell, then the sags.
    const TStringGrid* g = janela_->StringGrid;
    ASSERT_EQ(g->RowCount(), 6);
    const char* const eventos[] = {"Interrupção", "Elevação", "Afundamento", "Afundamento", "Afundamento"};
    const char* const regioes[] = {"F", "H", "B", "B", "D"};
    for (int l = 1; l < 6; ++l) {
        EXPECT_EQ(g->Cells(0, l), QString::fromUtf8(eventos[l - 1])) << l;
        EXPECT_EQ(g->Cells(5, l), QString::fromLatin1(regioes[l - 1])) << l;
    }
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("01/03/24 10:00:02,5000"));
    EXPECT_EQ(g->Cells(4, 3), QStringLiteral("70.000"));

    // (0.04 × 2 + 0.15 + 0.36 + 0.02) / 2.13
    janela_->ButtonCalcula->click();
    EXPECT_EQ(janela_->EditFatorDeImapcto->text(), QStringLiteral("0.286"));
    EXPECT_TRUE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());

    // The memory erased: the events read, their listing, the period and the factor go, and
    // the factor is no longer offered for export.
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja apagar todos os eventos"))
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"));
    janela_->BitBtnApagarMemoria->click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_TRUE(AfundamentosFI.empty() && ElevacoesFI.empty() && InterrupcoesFI.empty());
    for (const QLineEdit* e : {janela_->EditFatorDeImapcto, janela_->EditDataInicial, janela_->EditDataFinal,
                               janela_->EditEventos, janela_->EditData})
        EXPECT_TRUE(e->text().isEmpty()) << qPrintable(e->objectName());
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_TRUE(g->Cells(0, 0).isEmpty());
    EXPECT_FALSE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    janela_->hide();
}

// The connection type the device reports picks the interruption files.
TEST_F(LeituraFator, ArquivosPorTipoDeLigacao) {
    struct Caso {
        int tipo;
        std::vector<int> coils;
        std::vector<int> arquivos;
    };
    const Caso casos[] = {
        {0, {101, 102, 103}, {19, 20, 21}},
        {1, {101, 102, 104, 106}, {19, 20, 22, 24}},
        {2, {101, 102, 104}, {19, 20, 22}},
        {48, {101, 102, 103}, {19, 20, 21}},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(c.tipo, 220.0f);
        stDisp[kUnidade].TipoLigacao = 0;
        const QByteArray variacao = Variacao(Estampa(9, 0, 0), "0000000200", 100.0f);
        const QByteArray interrupcao = Interrupcao(Estampa(9, 0, 1), Estampa(9, 0, 2), "0000010000");
        for (int coil : {101, 102}) Arquivo(sim, coil, {variacao});
        for (int coil : {103, 104, 106}) Arquivo(sim, coil, {interrupcao});
        sim.LimparRequisicoes();
        janela_->ButtonLeituraClick();
        EXPECT_EQ(Coils(sim), c.coils) << c.tipo;
        std::vector<int> arquivos;
        for (const auto& r : Registros(sim)) arquivos.push_back(r[0]);
        EXPECT_EQ(arquivos, c.arquivos) << c.tipo;
        EXPECT_EQ(InterrupcoesFI.size(), 1u) << c.tipo;
        EXPECT_EQ(InterrupcoesFaseCFI.size(), c.tipo == 1 ? 1u : 0u) << c.tipo;
        EXPECT_EQ(SemInterrupcoesFaseC, c.tipo == 1 ? 0 : 1) << c.tipo;
        janela_->hide();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

// The file counts as ready only on one of the first 20 status reads.
TEST_F(LeituraFator, ProntoAteAVigesimaLeituraDeStatus) {
    Simulador& sim = Preparar(0, 13800.0f);
    const QByteArray sag = Variacao(Estampa(10, 0, 0), "0000000200", 9660.0f);
    Arquivo(sim, 102, {Variacao(Estampa(10, 0, 1), "0000000200", 15870.0f)});
    for (const int ocupado : {19, 20}) {
        LimparEntreCasos({&sim});
        Arquivo(sim, 101, {sag}, ocupado);
        const bool pronto = ocupado < kMaximoSondagensEventos;
        if (!pronto) {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ERRO DE COMUNICAÇÃO"));
        }
        janela_->ButtonLeituraClick();
        EXPECT_EQ(LeiturasStatus(sim, kOcupado), std::min(ocupado + 1, kMaximoSondagensEventos) + 2) << ocupado;
        EXPECT_EQ(AfundamentosFI.size(), pronto ? 1u : 0u) << ocupado;
        EXPECT_EQ(SemAfundamentos, pronto ? 0 : 1) << ocupado;
        EXPECT_EQ(ElevacoesFI.size(), 1u) << ocupado;
        // The swell alone still gives a period.
        EXPECT_EQ(janela_->EditHoraInicial->text(), pronto ? QStringLiteral("10:00:00") : QStringLiteral("10:00:01"));
    }
    janela_->hide();
}

// Every kind failing the same way: its messages, then the notice, and nothing to compute.
TEST_F(LeituraFator, TodosOsTiposFalham) {
    Simulador& sim = Preparar(0, 13800.0f);
    const QByteArray sag = Variacao(Estampa(10, 0, 0), "0000000200", 9660.0f);
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        const char* mensagem;   // of each kind; nullptr: a beep only
    };
    const Caso casos[] = {
        {"coil refused", [&] { sim.DefinirFalha(Falha::Excecao, 4, -1, 5); },
         "Dispositivo desconectado, verifique alimentação ou comunicação!"},
        {"busy register unreadable", [&] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 4, kOcupado); },
         "ERRO DE COMUNICAÇÃO"},
        {"count unreadable", [&] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 4, kTotal); },
         "ERRO DE COMUNICAÇÃO"},
        {"file register unreadable", [&] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 4, kArquivo); },
         "ERRO DE COMUNICAÇÃO"},
        {"no file", [&] { for (int coil : {101, 102, 103}) ArquivoNoRegistro(coil, 0); },
         "Não existe arquivo para ser lido!"},
        {"no records", [&] { for (int coil : {101, 102, 103}) Arquivo(sim, coil, {}); }, nullptr},
    };
    for (const Caso& c : casos) {
        LimparEntreCasos({&sim});
        sim.LimparFalha();
        for (int coil : {101, 102, 103}) {
            ArquivoNoRegistro(coil, kArquivoDoCoil.at(coil));
            Arquivo(sim, coil, {sag});
        }
        c.preparar();
        for (int k = 0; c.mensagem && k < 3; ++k) dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não houve eventos no periodo!"));
        janela_->EditHoraInicial->setText(QStringLiteral("antes"));
        janela_->ButtonLeituraClick();
        EXPECT_EQ(dialogos_.Mostrados().size(), c.mensagem ? 4 : 1) << c.nome;
        EXPECT_EQ(dialogos_.Bips(), 4) << c.nome;
        EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção")) << c.nome;
        EXPECT_TRUE(Registros(sim).empty()) << c.nome;
        EXPECT_TRUE(janela_->EditHoraInicial->text().isEmpty()) << c.nome;
        EXPECT_TRUE(janela_->EditDataFinal->text().isEmpty()) << c.nome;
        EXPECT_EQ(janela_->StringGrid->RowCount(), 1) << c.nome;
        EXPECT_TRUE(janela_->StatusBar->Texto(0).isEmpty()) << c.nome;
        EXPECT_TRUE(janela_->ButtonLeitura->isEnabled()) << c.nome;
        EXPECT_FALSE(janela_->ButtonCalcula->isEnabled()) << c.nome;
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.nome;
        EXPECT_EQ(SemAfundamentos + SemElevacoes + SemInterrupcoes, 3) << c.nome;
    }
    sim.LimparFalha();
    janela_->hide();
}

// 600 records of one file become 600 events; with no nominal voltage none has a region.
TEST_F(LeituraFator, SeiscentosRegistros) {
    Simulador& sim = Preparar(0, 0.0f);
    std::vector<QByteArray> sags;
    for (int i = 0; i < 600; ++i)
        sags.push_back(Variacao(Estampa(10 + i / 60, i % 60, 0), "0000000200", 9660.0f));
    Arquivo(sim, 101, sags);
    janela_->ButtonLeituraClick();
    ASSERT_EQ(AfundamentosFI.size(), 600u);
    EXPECT_EQ(AfundamentosFI[599].Numero, 600);
    EXPECT_EQ(AfundamentosFI[599].Hora, QStringLiteral("19:59:00,0000"));
    EXPECT_EQ(Registros(sim).size(), 600u);
    EXPECT_EQ(Registros(sim).back()[1], 599);
    EXPECT_EQ(janela_->EditHoraFinal->text(), QStringLiteral("19:59:00"));
    EXPECT_TRUE(std::isnan(AfundamentosFI[0].Amplitude));
    EXPECT_TRUE(AfundamentosFI[0].Regiao.isEmpty());
    EXPECT_EQ(janela_->StringGrid->RowCount(), 1);
    janela_->hide();
}

// A nominal voltage that cannot be read, a record that will not come and "Parar Leitura":
// the reading goes on with what it has.
TEST_F(LeituraFator, FalhasQueNaoParamALeitura) {
    Simulador& sim = Preparar(0, 13800.0f);
    const auto Sags = [](int n) {
        std::vector<QByteArray> v;
        for (int i = 0; i < n; ++i) v.push_back(Variacao(Estampa(10, 0, i), "0000000200", 9660.0f));
        return v;
    };
    Arquivo(sim, 101, Sags(3));
    Arquivo(sim, 102, {Variacao(Estampa(11, 0, 0), "0000000200", 15870.0f)});
    // The simulator holds one fault at a time: the nominal voltage first.
    TensaoNominalFI = 220.0f;
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 3, 40008);
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    janela_->ButtonLeituraClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    EXPECT_FLOAT_EQ(TensaoNominalFI, 220.0f);
    EXPECT_EQ(AfundamentosFI.size(), 3u);
    EXPECT_EQ(ElevacoesFI.size(), 1u);

    // Record 1 of the sags never comes: record 0 stays, the kind counts as read.
    LimparEntreCasos({&sim});
    sim.DefinirFalhaNoRegistroArquivo(Falha::Excecao, 4, -1, 19, 1);
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    janela_->ButtonLeituraClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    EXPECT_FLOAT_EQ(TensaoNominalFI, 13800.0f);
    EXPECT_EQ(AfundamentosFI.size(), 1u);
    EXPECT_EQ(SemAfundamentos, 0);
    EXPECT_EQ(ElevacoesFI.size(), 1u);
    EXPECT_EQ(janela_->EditHoraInicial->text(), QStringLiteral("10:00:00"));
    EXPECT_EQ(janela_->EditHoraFinal->text(), QStringLiteral("11:00:00"));
    sim.LimparFalha();

    // Stopped while the first sag is read: the sags end there, the swells are still read.
    LimparEntreCasos({&sim});
    // Nominal voltage, connection type, coil, busy, count, file register, record 0 (held).
    sim.DefinirFalha(Falha::Reter, 0, 1, 20);
    bool ocupadaDurante = false;
    teste::QuandoChegarem(sim, 7, [&] {
        janela_->BitBtnPararLeituraClick();
        const int antes = sim.QuantidadeRequisicoes();
        janela_->ButtonLeituraClick();   // no second reading inside the first
        ocupadaDurante = sim.QuantidadeRequisicoes() == antes && !janela_->ButtonLeitura->isEnabled();
        sim.LiberarRetida();
    });
    janela_->ButtonLeituraClick();
    EXPECT_TRUE(ocupadaDurante);
    EXPECT_EQ(AfundamentosFI.size(), 1u);
    EXPECT_EQ(ElevacoesFI.size(), 1u);
    EXPECT_EQ(EstadoLeitura, 0);
    EXPECT_TRUE(janela_->ButtonLeitura->isEnabled());
    janela_->hide();
}

// A sag and an interruption on the earliest and on the latest second: the interruption is
// the first and the last event.
TEST_F(LeituraFator, InterrupcaoNosSegundosDosExtremos) {
    Simulador& sim = Preparar(0, 13800.0f);
    Arquivo(sim, 101,
            {Variacao(Estampa(10, 0, 0, 1000), "0000000200", 9660.0f),
             Variacao(Estampa(12, 0, 0, 9000), "0000000200", 9660.0f)});
    Arquivo(sim, 103,
            {Interrupcao(Estampa(10, 0, 0, 5000), Estampa(10, 0, 1), "0000000500"),
             Interrupcao(Estampa(12, 0, 0, 1000), Estampa(12, 0, 1), "0000009000")});
    janela_->ButtonLeituraClick();
    EXPECT_EQ(HoraPrimeiroEvento, QStringLiteral("10:00:00,5000"));
    EXPECT_EQ(HoraUltimoEvento, QStringLiteral("12:00:00,1000"));
    EXPECT_EQ(janela_->DateTimePickerHoraInicial->time(), QTime(10, 0, 0, 50));
    EXPECT_EQ(janela_->DateTimePickerHoraFinal->time(), QTime(12, 0, 0, 10));
    EXPECT_EQ(janela_->EditHoraInicial->text(), QStringLiteral("10:00:00"));
    EXPECT_EQ(janela_->EditHoraFinal->text(), QStringLiteral("12:00:00"));
    // Both ends of the period belong to it: all four are listed.
    EXPECT_EQ(janela_->StringGrid->RowCount(), 5);
    janela_->hide();
}

// A last event dated "00/00/00" or "01/01/01" gives no period to compute.
TEST_F(LeituraFator, UltimoEventoSemData) {
    Simulador& sim = Preparar(0, 13800.0f);
    for (const int dia : {0, 1}) {
        LimparEntreCasos({&sim});
        QByteArray estampa = Estampa(10, 0, 0, 0, dia);
        estampa[1] = char(dia);
        estampa[2] = char(dia);
        Arquivo(sim, 101, {Variacao(estampa, "0000000200", 9660.0f)});
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não existe arquivo para ser lido!"))
            .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Periodo não permitido"));
        janela_->ButtonLeituraClick();
        // "00/00/00" is no first event either; "01/01/01" is.
        EXPECT_EQ(janela_->EditDataInicial->text(), dia ? QStringLiteral("01/01/01") : QString()) << dia;
        EXPECT_TRUE(janela_->EditDataFinal->text().isEmpty()) << dia;
        EXPECT_FALSE(janela_->ButtonCalcula->isEnabled()) << dia;
        EXPECT_FALSE(janela_->GroupBoxDataFatorDeImpacto->isEnabled()) << dia;
        EXPECT_TRUE(janela_->ButtonLeitura->isEnabled()) << dia;
    }
    janela_->hide();
}

} // namespace
