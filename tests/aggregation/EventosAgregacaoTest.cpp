// The event files of a week reading against the simulated analyser: the preparation of each
// file, its record-by-record download into the reading's lists and the reference voltage.

#include "aggregation/LeituraAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/EventosAgregacao.h"
#include "aggregation/LeituraAgregacao.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "events/ArquivoEventos.h"
#include "platform/BarraStatus.h"
#include "platform/Tempo.h"

#include <QLineEdit>
#include <QComboBox>
#include <QTimer>
#include <atomic>
#include <cstring>

namespace teste_agregacao {
namespace {

using teste::Falha;

const QString kDesconectado = QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!");
const QString kErroComunicacao = QStringLiteral("ERRO DE COMUNICAÇÃO");
const QString kSemArquivo = QStringLiteral("Não existe arquivo para ser lido!");

// Coil, function-20 file and record length of each kind (0 sags, 1 swells, 2 interruptions).
struct Tipo {
    int coil;
    int arquivo;
    int registros;
};
constexpr Tipo kTipos[3] = {{101, 19, 9}, {102, 20, 9}, {103, 21, 11}};

// A sag or swell record of the given day and hour (BCD), 2 s long, phases A and C.
QByteArray RegistroTensao(uint8_t dia, uint8_t hora, float amplitude) {
    QByteArray r(18, '\0');
    const uint8_t b[] = {0x05, dia, 0x05, 0x24, hora, 0x00, 0x00, 0, 0, 0x00, 0x00, 0x02, 0x00, 0x00};
    std::memcpy(r.data(), b, sizeof b);
    std::memcpy(r.data() + 14, &amplitude, 4);
    return r;
}
// An interruption record of the given day and hour, 10 s long.
QByteArray RegistroInterrupcao(uint8_t dia, uint8_t hora) {
    QByteArray r(22, '\0');
    const uint8_t b[] = {dia, 0x05, 0x24, hora, 0x00, 0x00, 0, 0, dia, 0x05, 0x24, hora, 0x00, 0x10, 0x00, 0x00,
                         0x00, 0x00, 0x10, 0x00, 0x00};
    std::memcpy(r.data(), b, sizeof b);
    return r;
}

class EventosAgregacao : public JanelaAgregacao {
protected:
    void SetUp() override {
        JanelaAgregacao::SetUp();
        // The pauses of the preparation; the request layer's own between tries are not these.
        plataforma::ObservarPausas([this](int ms) {
            if (ms == 3000 || ms == 500)
                pausas_ << ms;
        });
    }
    void TearDown() override {
        sim_ = nullptr;
        JanelaAgregacao::TearDown();
    }

    // The analyser (161, sub-model `versao`) on connection type `ligacao`, nominal voltage
    // 127 V, every event file ready and empty. The busy flag (33905) clears on the read
    // numbered `prontoNaLeitura` of each preparation (0: it never is busy).
    Simulador& Analisador(int versao = 51, int ligacao = 0) {
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, 161, versao, 0, QStringLiteral("Painel"),
                                          [this](const teste::RequisicaoRegistrada& r) { Recebido(r); });
        sim.DefinirHolding(kUnidade, 40006, uint16_t(ligacao << 8));
        sim.DefinirHoldingBytes(kUnidade, 40008, teste::FloatsLsb({127.0f}));
        sim.DefinirInput(kUnidade, 33906, 1);
        sim.DefinirInput(kUnidade, 33910, 0);
        sim_ = &sim;
        return sim;
    }
    // `n` records of kind `tipo`, record k made by `registro(k)`.
    static void Arquivo(Simulador& sim, int tipo, int n, const std::function<QByteArray(int)>& registro) {
        sim.DefinirInput(kUnidade, 33910, uint16_t(n));
        for (int k = 0; k < n; ++k) sim.DefinirRegistroInteiro(kUnidade, uint16_t(kTipos[tipo].arquivo), uint16_t(k), registro(k));
    }
    // Busy until the read numbered `leitura` of 33905 (counted from 1) of the next preparation;
    // 0 leaves the flag as it is.
    void ProntoNaLeitura(int leitura) {
        leiturasOcupado_ = 0;
        prontoNaLeitura_ = leitura;
        if (leitura > 1)
            sim_.load()->DefinirInput(kUnidade, 33905, 1);
    }
    void Recebido(const teste::RequisicaoRegistrada& r) {
        if (r.funcao != 4 || r.endereco != 33905 - 30001 || prontoNaLeitura_ <= 0)
            return;
        // The read that precedes the one that must find the flag clear turns it off.
        if (++leiturasOcupado_ == prontoNaLeitura_ - 1)
            if (Simulador* sim = sim_.load())
                sim->DefinirInput(kUnidade, 33905, 0);
    }

    static QList<int> Coils(const Simulador& sim) {
        QList<int> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 5)
                r << q.endereco + 1;
        return r;
    }
    static int LeiturasDe(const Simulador& sim, int registro) { return int(teste::LeiturasInput(sim).count(registro)); }

    QList<int> pausas_;
    std::atomic<Simulador*> sim_{nullptr};
    std::atomic<int> prontoNaLeitura_{0};
    std::atomic<int> leiturasOcupado_{0};
};

TEST_F(EventosAgregacao, CadaTipoLidoRegistroARegistro) {
    Simulador& sim = Analisador(51, 48);
    // The coils only prepare a file for reading: the read-only level reads events too.
    AcessoRestrito = 1;
    LerTensaoReferencia(janela_);
    EXPECT_FLOAT_EQ(TensaoReferencia, 127.0f);
    struct Caso {
        int tipo;
        int n;
        std::function<QByteArray(int)> registro;
    };
    const Caso casos[] = {
        {0, 3, [](int k) { return RegistroTensao(uint8_t(0x10 + k), 0x08, 63.5f); }},
        {1, 2, [](int k) { return RegistroTensao(uint8_t(0x20 + k), 0x09, 139.7f); }},
        {2, 4, [](int k) { return RegistroInterrupcao(uint8_t(0x01 + k), 0x10); }},
    };
    for (const Caso& c : casos) {
        LimparEntreCasos({&sim});
        pausas_.clear();
        Arquivo(sim, c.tipo, c.n, c.registro);
        const int bips = dialogos_.Bips();
        ASSERT_TRUE(LerEventosAgregacao(janela_, c.tipo)) << c.tipo;
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << c.tipo;
        EXPECT_EQ(dialogos_.Bips(), bips + 1) << c.tipo;   // the end of the file
        EXPECT_EQ(Coils(sim), QList<int>{kTipos[c.tipo].coil}) << c.tipo;
        EXPECT_EQ(pausas_, QList<int>{3000}) << c.tipo;
        QList<int> esperados;
        for (int k = 0; k < c.n; ++k) esperados << k;
        EXPECT_EQ(RegistrosLidos(sim, kTipos[c.tipo].arquivo), esperados) << c.tipo;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 20)
                EXPECT_EQ(uint8_t(q.bytes[15]), kTipos[c.tipo].registros) << c.tipo;
        EXPECT_EQ(janela_->StatusBar_MM->Texto(1), QStringLiteral("Total: %1").arg(c.n)) << c.tipo;
        EXPECT_FALSE(janela_->StatusBar_MM->GaugeVisivel()) << c.tipo;
        EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[2 - c.tipo], c.n) << c.tipo;
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(EventosAfundamento[k].NumeroRegistro, k + 1);
        EXPECT_EQ(EventosAfundamento[k].DataInicio, QStringLiteral("%1/05/2024").arg(10 + k));
        EXPECT_EQ(EventosAfundamento[k].Fase, QStringLiteral("AB,CA"));   // delta
        EXPECT_EQ(EventosAfundamento[k].Amplitude, QStringLiteral("50,0000"));
        EXPECT_EQ(EventosAfundamento[k].TipoEvento, QStringLiteral("AMT"));
    }
    EXPECT_EQ(EventosAfundamento[3].NumeroRegistro, 0);
    EXPECT_EQ(EventosElevacao[1].NumeroRegistro, 2);
    EXPECT_EQ(EventosElevacao[1].Amplitude, QStringLiteral("110,0000"));
    EXPECT_EQ(EventosElevacao[1].TipoEvento, QStringLiteral("EMT"));
    EXPECT_EQ(EventosInterrupcao[3].NumeroRegistro, 4);
    EXPECT_EQ(EventosInterrupcao[3].HoraInicio, QStringLiteral("10:00:00"));
    EXPECT_EQ(EventosInterrupcao[3].ClasseDuracao, QStringLiteral("temporario"));
    EXPECT_EQ(EventosInterrupcao[3].Fase, QString());
    EXPECT_EQ(ArquivoEventoAtual, 21);
    EXPECT_EQ(IndiceRegistroEvento, 4);
}

TEST_F(EventosAgregacao, PreparacaoDoArquivo) {
    Simulador& sim = Analisador();
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        bool resultado;
        QString mensagem;           // empty: none
        plataforma::Icone icone;
        int leiturasRegistros;      // function-20 reads
        bool timerParado;
    };
    const Caso casos[] = {
        {"sem registros", [&] { sim.DefinirInput(kUnidade, 33910, 0); }, true, {}, plataforma::Icone::Nenhum, 0, false},
        {"com registros", [&] { Arquivo(sim, 0, 2, [](int) { return RegistroTensao(0x01, 0x01, 100.0f); }); }, true, {},
         plataforma::Icone::Nenhum, 2, false},
        {"coil recusado", [&] { sim.DefinirFalha(Falha::Excecao, 2, -1, 5); }, false, kDesconectado,
         plataforma::Icone::Erro, 0, true},
        {"ocupado ilegível", [&] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33905); }, false,
         kErroComunicacao, plataforma::Icone::Aviso, 0, false},
        {"indicador ilegível",
         [&] {
             Arquivo(sim, 0, 2, [](int) { return RegistroTensao(0x01, 0x01, 100.0f); });
             sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33906);
         },
         false, kErroComunicacao, plataforma::Icone::Aviso, 0, false},
        {"sem arquivo",
         [&] {
             Arquivo(sim, 0, 2, [](int) { return RegistroTensao(0x01, 0x01, 100.0f); });
             sim.DefinirInput(kUnidade, 33906, 0x0100);   // only the low byte tells
         },
         true, kSemArquivo, plataforma::Icone::Aviso, 0, false},
        // A count that cannot be read while the file is prepared (every try of the request
        // refused) is passed over: the file flag decides, and the file reading reads the count
        // again.
        {"contagem ilegível na preparação",
         [&] {
             Arquivo(sim, 0, 2, [](int) { return RegistroTensao(0x01, 0x01, 100.0f); });
             sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, 6, 4, 33910);
         },
         true, {}, plataforma::Icone::Nenhum, 2, false},
    };
    for (const Caso& c : casos) {
        LimparEntreCasos({&sim});
        sim.LimparFalha();
        sim.DefinirInput(kUnidade, 33906, 1);
        janela_->Timer1->start();
        std::fill(std::begin(EstadoMemoriaAgregacao.ContadoresEventos), std::end(EstadoMemoriaAgregacao.ContadoresEventos), 0);
        c.preparar();
        if (!c.mensagem.isEmpty())
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
        const int bips = dialogos_.Bips();
        EXPECT_EQ(LerEventosAgregacao(janela_, 0), c.resultado) << c.nome;
        EXPECT_EQ(Pedidos(sim, 20), c.leiturasRegistros) << c.nome;
        EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[2], c.leiturasRegistros) << c.nome;
        EXPECT_GE(dialogos_.Bips(), bips + 1) << c.nome;
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << c.nome;
        } else {
            ASSERT_EQ(dialogos_.Mostrados().size(), 1) << c.nome;
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção")) << c.nome;
            EXPECT_EQ(dialogos_.Mostrados()[0].icone, c.icone) << c.nome;
        }
        EXPECT_EQ(!janela_->Timer1->isActive(), c.timerParado) << c.nome;
        janela_->Timer1->stop();
    }
}

TEST_F(EventosAgregacao, EsperaPelaTransferencia) {
    Simulador& sim = Analisador();
    struct Caso {
        int prontoNaLeitura;   // 0: never
        bool resultado;
        int leituras;          // of the busy flag
    };
    // The flag must clear within 20 reads (19 pauses); a device that never clears it is
    // polled 26 times.
    const Caso casos[] = {{1, true, 1}, {2, true, 2}, {20, true, 20}, {21, false, 21}, {0, false, 26}};
    for (const Caso& c : casos) {
        LimparEntreCasos({&sim});
        pausas_.clear();
        sim.DefinirInput(kUnidade, 33905, c.prontoNaLeitura == 1 ? 0 : 1);
        ProntoNaLeitura(c.prontoNaLeitura);
        if (!c.resultado)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kErroComunicacao);
        EXPECT_EQ(LerEventosAgregacao(janela_, 1), c.resultado) << c.prontoNaLeitura;
        EXPECT_EQ(LeiturasDe(sim, 33905), c.leituras) << c.prontoNaLeitura;
        const int meias = c.prontoNaLeitura == 0 ? 26 : std::min(c.prontoNaLeitura - 1, 20);
        QList<int> esperadas{3000};
        for (int k = 0; k < meias; ++k) esperadas << 500;
        EXPECT_EQ(pausas_, esperadas) << c.prontoNaLeitura;
        // After a failed wait the device is not asked about the file.
        EXPECT_EQ(LeiturasDe(sim, 33910) > 0, c.resultado) << c.prontoNaLeitura;
    }
}

TEST_F(EventosAgregacao, RegistroQueFalhaTresVezes) {
    Simulador& sim = Analisador();
    Arquivo(sim, 0, 5, [](int k) { return RegistroTensao(uint8_t(0x10 + k), 0x08, 63.5f); });
    sim.DefinirFalhaNosRegistros(Falha::Excecao, 2, 20, 19, {2});
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    EXPECT_TRUE(LerEventosAgregacao(janela_, 0));
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));   // the request error
    const QList<int> lidos = RegistrosLidos(sim, 19);
    ASSERT_GT(lidos.size(), 3);
    EXPECT_EQ(lidos.mid(0, 3), (QList<int>{0, 1, 2}));
    EXPECT_EQ(lidos.count(2), lidos.size() - 2);   // record 2 tried again, nothing after it
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[2], 2);
    EXPECT_EQ(EventosAfundamento[1].DataInicio, QStringLiteral("11/05/2024"));
    EXPECT_FALSE(janela_->StatusBar_MM->GaugeVisivel());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // The next kind is still read.
    sim.LimparFalha();
    LimparEntreCasos({&sim});
    Arquivo(sim, 1, 1, [](int) { return RegistroTensao(0x01, 0x01, 139.7f); });
    EXPECT_TRUE(LerEventosAgregacao(janela_, 1));
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[1], 1);
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[2], 2);

    // A count that cannot be read three times over: nothing of the file is read.
    LimparEntreCasos({&sim});
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33910);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
    EXPECT_TRUE(LerEventosAgregacao(janela_, 1));
    EXPECT_EQ(Pedidos(sim, 20), 0);
    EXPECT_FALSE(janela_->StatusBar_MM->GaugeVisivel());
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[1], 1);
}

TEST_F(EventosAgregacao, ListaCheiaParaNoLimite) {
    Simulador& sim = Analisador();
    sim.DefinirInput(kUnidade, 33910, 1030);
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("O arquivo de interrupções tem 1030 registros: só os primeiros 1024 foram lidos."));
    EXPECT_TRUE(LerEventosAgregacao(janela_, 2));
    const QList<int> lidos = RegistrosLidos(sim, 21);
    ASSERT_EQ(lidos.size(), kEventosAgregacao);
    EXPECT_EQ(lidos.back(), kEventosAgregacao - 1);
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[0], kEventosAgregacao);
    EXPECT_EQ(EventosInterrupcao[kEventosAgregacao - 1].NumeroRegistro, kEventosAgregacao);
    EXPECT_EQ(janela_->StatusBar_MM->Texto(1), QStringLiteral("Total: 1030"));
}

TEST_F(EventosAgregacao, PararDuranteOArquivoEncerraALeitura) {
    Simulador& sim = Analisador();
    sim.DefinirHolding(kUnidade, 40007, 0);
    Arquivo(sim, 0, 5, [](int k) { return RegistroTensao(uint8_t(0x10 + k), 0x08, 63.5f); });
    sim.DefinirFalhaNosRegistros(Falha::Reter, 0, 20, 19, {1});
    QuandoChegar(
        sim, [](const teste::RequisicaoRegistrada& r) { return r.funcao == 20 && r.bytes.size() >= 14 && r.bytes[13] == 1; },
        [&] {
            janela_->ButtonPararLeituraClick();
            sim.LimparFalha();
            sim.LiberarRetida();
        });
    for (QLineEdit* e : {janela_->EditSiglaDistribuidora, janela_->EditCodigoDaInstalacao, janela_->EditCodigoConjunto,
                         janela_->EditControleCC})
        e->setText(QStringLiteral("7"));
    janela_->ComboBoxTipoDeMedicao->setCurrentIndex(3);
    EXPECT_FALSE(LerMemoriaAgregacao(janela_, 1));
    // The record in hand is kept; the swells and interruptions and the weeks are not asked for.
    EXPECT_EQ(RegistrosLidos(sim, 19).last(), 1);
    EXPECT_EQ(EstadoMemoriaAgregacao.ContadoresEventos[2], 2);
    EXPECT_EQ(EventosAfundamento[1].NumeroRegistro, 2);
    EXPECT_EQ(Coils(sim), QList<int>{101});
    EXPECT_EQ(LeiturasDe(sim, 33915), 0);
    EXPECT_FALSE(janela_->StatusBar_MM->GaugeVisivel());
}

TEST_F(EventosAgregacao, TensaoReferencia) {
    Simulador& sim = Analisador();
    struct Caso {
        float nominal;
        float referencia;
    };
    const Caso casos[] = {{230.0f, 230.0f}, {13800.0f, 13.8f}, {2400000.0f, 2.4f}, {-100.0f, -0.1f}};
    for (const Caso& c : casos) {
        sim.DefinirHoldingBytes(kUnidade, 40008, teste::FloatsLsb({c.nominal}));
        LerTensaoReferencia(janela_);
        EXPECT_FLOAT_EQ(TensaoReferencia, c.referencia) << c.nominal;
    }
    // A failed read leaves no voltage of an earlier device behind: the amplitudes stay empty.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40008);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
    LerTensaoReferencia(janela_);
    EXPECT_EQ(TensaoReferencia, 0.0f);
    sim.LimparFalha();
    Arquivo(sim, 0, 1, [](int) { return RegistroTensao(0x01, 0x01, 100.0f); });
    EXPECT_TRUE(LerEventosAgregacao(janela_, 0));
    EXPECT_EQ(EventosAfundamento[0].Amplitude, QString());
    EXPECT_EQ(EventosAfundamento[0].DataInicio, QStringLiteral("01/05/2024"));
}

} // namespace
} // namespace teste_agregacao
