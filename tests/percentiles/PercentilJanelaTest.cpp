// The percentile window of the older analysers end to end against the device simulator on
// loopback: what one showing reads and shows, the stop rules of a fill, the timer, the erase,
// the two exports and the guard that keeps one request sequence at a time.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "percentiles/ApoioPercentilTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "percentiles/Percentil.h"
#include "platform/Tempo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstring>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 815;
const SemanaPercentil kSemanas[] = {SemanaPercentil::Andamento, SemanaPercentil::Finalizada};

// Protocol address of a percentile register (read with function 4).
uint16_t I(int registro) { return static_cast<uint16_t>(registro - 30001); }

QByteArray Float(float v) { return teste::BytesFloat(v); }

// The values a "generation" g of the memory holds, each telling where it stands, all exact in
// single precision after scaling. s: week 0/1, f: sheet 0..7, p: phase 1..3, n: 1..40.
int Cod(int g, int s, int f, int p) { return 1000 * g + 100 * s + 10 * f + p; }
QString Txt(double v) { return QString::number(v, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')); }
float V(int g, int s, int f, int p) { return float(Cod(g, s, f, p)); }
float Thd(int g, int s, int f, int p) { return 100.0f * float(Cod(g, s, f, p)); }      // shown ×0.01
float Thda(int g, int s, int f, int p) { return 200.0f * float(Cod(g, s, f, p)); }     // shown ×0.01
float H(int g, int s, int f, int p, int n) { return 0.25f * float(Cod(g, s, f, p) + n); }   // shown ×100
float Deseq(int g, int s, int f) { return float(Cod(g, s, f, 0)) + 0.5f; }
float Pst(int g, int s, int f, int p) { return float(Cod(g, s, f, p)) + 0.25f; }

class PercentilJanela : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormPercentil = new TFormPercentil();
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)); });
    }
    void TearDown() override {
        delete FormPercentil;
        FormPercentil = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    Simulador& Preparar(int modelo, int versao) {
        Simulador& sim = Dispositivo(2, kUnidade, kSerie, modelo, versao, 10);
        Cadastrar({kSerie, sim.Endereco(), modelo, versao, 10, kUnidade, QStringLiteral("Quadro geral")});
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->NSerie = kSerie;
        teste::Atual()->IP = sim.Endereco();
        teste::Atual()->Descricao = QStringLiteral("Quadro geral");
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        ConectarDispositivo();
        EXPECT_TRUE(SocketAtivo());
        return sim;
    }

    // Writes generation g of both weeks into the device's input registers.
    static void Memoria(Simulador& sim, int g) {
        for (int s = 0; s < 2; ++s) {
            const SemanaPercentil semana = kSemanas[s];
            QByteArray estampas;
            for (int dia = 1; dia <= 7; ++dia)
                estampas.append(char(0x21)).append(char(0x03)).append(char(dia)).append(char(0x10 * g + s))
                    .append(char(0x07)).append(char(0x09));
            sim.DefinirInputBytes(kUnidade, RegistroEstampas(semana), estampas);
            for (int f = 0; f < kFolhasPercentil; ++f) {
                const int base = RegistroFolha(semana, f);
                for (int p = 1; p <= 3; ++p) {
                    QByteArray bloco = Float(V(g, s, f, p)) + Float(Thd(g, s, f, p)) + Float(Thda(g, s, f, p));
                    for (int n = 1; n <= 40; ++n)
                        bloco += Float(H(g, s, f, p, n));
                    sim.DefinirInputBytes(kUnidade, RegistroBlocoFase(base, p), bloco);
                }
                sim.DefinirInputBytes(kUnidade, RegistroIndicadores(base),
                                      Float(Deseq(g, s, f)) + Float(Pst(g, s, f, 1)) + Float(Pst(g, s, f, 2)) +
                                          Float(Pst(g, s, f, 3)));
            }
        }
    }

    QString Texto(const QString& nome) const {
        const QLineEdit* e = FormPercentil->EditPercentil(nome);
        EXPECT_NE(e, nullptr) << nome.toStdString();
        return e ? e->text() : QString();
    }
    QString Texto(GrandezaPercentil g, int s, int f, int p = 0, int n = 0) const {
        return Texto(NomeEditPercentil(g, kSemanas[s], f, p, n));
    }
    QString Estampa(int g, int s, int dia) const {
        return QStringLiteral("21/03/%1  %2:07:09").arg(dia, 2, 10, QLatin1Char('0')).arg(0x10 * g + s, 2, 16, QLatin1Char('0'));
    }

    // Whether the 43 edits of phase p of sheet f of week s show generation g.
    bool FaseMostra(int g, int s, int f, int p) const {
        bool ok = Texto(GrandezaPercentil::V, s, f, p) == Txt(V(g, s, f, p)) &&
                  Texto(GrandezaPercentil::THD, s, f, p) == Txt(Thd(g, s, f, p) / 100.0) &&
                  Texto(GrandezaPercentil::THDA, s, f, p) == Txt(Thda(g, s, f, p) / 100.0);
        for (int n = 1; n <= 40; ++n)
            ok = ok && Texto(GrandezaPercentil::Harmonica, s, f, p, n) == Txt(H(g, s, f, p, n) * 100.0);
        return ok;
    }
    bool IndicadoresMostram(int g, int s, int f) const {
        bool ok = Texto(GrandezaPercentil::Desequilibrio, s, f) == Txt(Deseq(g, s, f));
        for (int p = 1; p <= 3; ++p)
            ok = ok && Texto(GrandezaPercentil::PST, s, f, p) == Txt(Pst(g, s, f, p));
        return ok;
    }
    bool EstampasMostram(int g, int s) const {
        bool ok = true;
        for (int dia = 1; dia <= 7; ++dia)
            ok = ok && Texto(GrandezaPercentil::Estampa, s, dia - 1) == Estampa(g, s, dia);
        return ok && Texto(GrandezaPercentil::Estampa, s, kFolhaIndicador) == Estampa(g, s, 7);
    }
    bool SemanaMostra(int g, int s) const {
        bool ok = EstampasMostram(g, s);
        for (int f = 0; f < kFolhasPercentil; ++f)
            ok = ok && FaseMostra(g, s, f, 1) && FaseMostra(g, s, f, 2) && FaseMostra(g, s, f, 3) &&
                 IndicadoresMostram(g, s, f);
        return ok;
    }

    // Shows the window as the menu command does and runs `enquanto` while it is shown.
    void Mostrar(std::function<void()> enquanto = {}) {
        dialogos_.EsperarModal([enquanto](QDialog*) {
            if (enquanto)
                enquanto();
            return int(QDialog::Rejected);
        });
        plataforma::MostrarModal(FormPercentil);
    }

    static QStringList Nomes(const QList<RequisicaoRegistrada>& rs) { return teste::NomesRequisicoes(rs); }
    static QByteArray Ler(const QString& caminho) { return teste::LerArquivo(caminho); }
};

TEST_F(PercentilJanela, UmaExibicaoLeAsDuasSemanasNaOrdem) {
    struct Caso {
        int modelo, versao, ordem;
    };
    const Caso casos[] = {{161, 2, 42901}, {160, 255, 42901}, {152, 255, 40301}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        Simulador& sim = Preparar(c.modelo, c.versao);
        Memoria(sim, 1);
        sim.DefinirHolding(kUnidade, c.ordem, 0x1032);
        OrdemFloat[0] = OrdemFloat[1] = 0;
        SemReordenar = 0;
        sim.LimparRequisicoes();
        Mostrar();
        QStringList esperadas{QStringLiteral("f3:%1x1").arg(c.ordem - 40001)};
        for (int s = 0; s < 2; ++s) {
            const int d = 3000 * s;
            esperadas << QStringLiteral("f4:%1x21").arg(12600 + d);
            for (int base : {10300, 10600, 11000, 11300, 11600, 12000, 12300, 10000}) {
                for (int p = 0; p < 3; ++p)
                    esperadas << QStringLiteral("f4:%1x86").arg(base + d + 100 * p);
                esperadas << QStringLiteral("f4:%1x8").arg(base + d + 286);
            }
        }
        EXPECT_EQ(Nomes(sim.Requisicoes()), esperadas);
        EXPECT_EQ(OrdemFloat[0], 0x10);
        EXPECT_EQ(OrdemFloat[1], 0x32);
        EXPECT_EQ(SemReordenar, 85);
        EXPECT_TRUE(SemanaMostra(1, 0));
        EXPECT_TRUE(SemanaMostra(1, 1));
        EXPECT_TRUE(FormPercentil->Edit1->text().isEmpty());
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(PercentilJanela, FalhasDeLeituraParamOuPulamSoOQueFalhou) {
    Simulador& sim = Preparar(161, 2);
    Memoria(sim, 1);
    FormPercentil->show();   // shown: each tick refreshes
    ASSERT_TRUE(SemanaMostra(1, 0) && SemanaMostra(1, 1));
    Memoria(sim, 2);

    // "Dia 3" indicators of the week in progress fail: the fill of that week stops there.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, I(41001 + 286) + 30001);
    FormPercentil->TimerTimer();
    for (int f : {0, 1})
        EXPECT_TRUE(FaseMostra(2, 0, f, 1) && FaseMostra(2, 0, f, 2) && FaseMostra(2, 0, f, 3) &&
                    IndicadoresMostram(2, 0, f));
    EXPECT_TRUE(FaseMostra(2, 0, 2, 1) && FaseMostra(2, 0, 2, 2) && FaseMostra(2, 0, 2, 3));
    EXPECT_TRUE(IndicadoresMostram(1, 0, 2));
    for (int f = 3; f < kFolhasPercentil; ++f)
        EXPECT_TRUE(FaseMostra(1, 0, f, 1) && FaseMostra(1, 0, f, 3) && IndicadoresMostram(1, 0, f)) << f;
    EXPECT_TRUE(EstampasMostram(2, 0));
    EXPECT_TRUE(SemanaMostra(2, 1));   // the finished week is still read

    // The stamps of the week in progress fail: that week stays whole, the finished one is read.
    Memoria(sim, 3);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, I(42601) + 30001);
    FormPercentil->TimerTimer();
    EXPECT_TRUE(EstampasMostram(2, 0));
    EXPECT_TRUE(FaseMostra(2, 0, 0, 1));
    EXPECT_TRUE(IndicadoresMostram(1, 0, 2));
    EXPECT_TRUE(SemanaMostra(3, 1));

    // Phase 2 of "Dia 1" fails: its 43 edits keep their texts; phase 3 and the rest are new.
    Memoria(sim, 4);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, I(40401) + 30001);
    FormPercentil->TimerTimer();
    EXPECT_TRUE(FaseMostra(2, 0, 0, 2));
    EXPECT_TRUE(FaseMostra(4, 0, 0, 1));
    EXPECT_TRUE(FaseMostra(4, 0, 0, 3));
    EXPECT_TRUE(IndicadoresMostram(4, 0, 0));
    EXPECT_TRUE(FaseMostra(4, 0, 1, 2));
    EXPECT_TRUE(SemanaMostra(4, 1));
    sim.LimparFalha();
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());   // reads fail silently
    FormPercentil->hide();
}

// The device goes away in the middle of the reads of the window's opening: what the edits
// show is not the device's memory, so the window says so and exports nothing of it.
TEST_F(PercentilJanela, LeituraInterrompidaAvisaERecusaAExportacao) {
    Simulador& sim = Preparar(161, 2);
    Memoria(sim, 1);
    teste::QuandoChegarem(sim, 10, [&sim] { sim.Parar(); });
    dialogos_.EsperarModal([this](QDialog*) {
        EXPECT_FALSE(FormPercentil->SemanaLida(SemanaPercentil::Andamento));
        EXPECT_FALSE(FormPercentil->SemanaLida(SemanaPercentil::Finalizada));
        // Neither week is offered for saving.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
        FormPercentil->Button1Click();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
        FormPercentil->Button4Click();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
    plataforma::MostrarModal(FormPercentil);
    ASSERT_EQ(dialogos_.Mostrados().size(), 4);
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Erro);
    EXPECT_FALSE(EstampasMostram(1, 1));
    FormPercentil->Timer->stop();
}

// "Salvar como" starts in the folder of the export settings, not in the one the program was
// started from; a name the operator chose elsewhere is proposed again as it was.
TEST_F(PercentilJanela, SalvarComecaNaPastaDeExportacao) {
    Simulador& sim = Preparar(161, 2);
    Memoria(sim, 1);
    FormPercentil->show();
    ASSERT_TRUE(FormPercentil->SemanaLida(SemanaPercentil::Andamento));
    DiretorioExportacao = Caminho(QStringLiteral("exportados"));
    dialogos_.EsperarArquivo(QString());
    FormPercentil->Button1Click();
    const QString outro = Caminho(QStringLiteral("p.txt"));
    dialogos_.EsperarArquivo(outro);
    FormPercentil->Button4Click();
    dialogos_.EsperarArquivo(QString());
    FormPercentil->Button1Click();
    const auto d = dialogos_.Mostrados();
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[0].proposta, Caminho(QStringLiteral("exportados/Percentil")));
    EXPECT_EQ(d[2].proposta, outro);
    FormPercentil->hide();
    FormPercentil->Timer->stop();
}

TEST_F(PercentilJanela, TimerRefrescaEParaDepoisDeFechar) {
    Simulador& sim = Preparar(161, 2);
    Memoria(sim, 1);
    // First showing: 60 s, then 15 s after each refresh.
    Mostrar([&] {
        EXPECT_TRUE(FormPercentil->Timer->isActive());
        EXPECT_EQ(FormPercentil->Timer->interval(), 60000);
        Memoria(sim, 2);
        FormPercentil->TimerTimer();
        EXPECT_TRUE(SemanaMostra(2, 0));
        EXPECT_TRUE(FormPercentil->Timer->isActive());
        EXPECT_EQ(FormPercentil->Timer->interval(), 15000);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    });
    // Closed: the timer stops with the window; a tick already on its way sends nothing and
    // leaves it off.
    EXPECT_FALSE(FormPercentil->Timer->isActive());
    sim.LimparRequisicoes();
    FormPercentil->TimerTimer();
    EXPECT_FALSE(FormPercentil->Timer->isActive());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // A second showing refreshes after 15 s and shows the sheets last chosen.
    FormPercentil->AbaMestra->setCurrentIndex(1);
    FormPercentil->Indicador->setCurrentIndex(2);
    Mostrar([&] {
        EXPECT_TRUE(FormPercentil->Timer->isActive());
        EXPECT_EQ(FormPercentil->Timer->interval(), 15000);
        EXPECT_EQ(FormPercentil->AbaMestra->currentIndex(), 1);
        EXPECT_EQ(FormPercentil->Indicador->currentIndex(), 2);
    });
}

TEST_F(PercentilJanela, PrimeiraExibicaoNasFolhasDoProjeto) {
    EXPECT_EQ(FormPercentil->windowTitle(), QStringLiteral("Percentil"));
    EXPECT_EQ(FormPercentil->AbaMestra->currentWidget(), FormPercentil->Andamento);
    EXPECT_EQ(FormPercentil->PageControl1->currentIndex(), 0);
    EXPECT_EQ(FormPercentil->PageControl1->tabText(7), QStringLiteral("Indicador Semanal"));
    EXPECT_EQ(FormPercentil->Indicador->currentIndex(), 7);
    EXPECT_EQ(FormPercentil->Timer->interval(), 60000);
    EXPECT_FALSE(FormPercentil->Timer->isActive());
    int edits = 0;
    for (SemanaPercentil s : kSemanas)
        for (int f = 0; f < kFolhasPercentil; ++f)
            for (const QString& n : NomesEditsFolha(s, f)) {
                const QLineEdit* e = FormPercentil->findChild<QLineEdit*>(n);
                edits += e && e == FormPercentil->EditPercentil(n) && e->isReadOnly();
            }
    EXPECT_EQ(edits, 2144);
}

TEST_F(PercentilJanela, Apagar) {
    Simulador& sim = Preparar(161, 2);
    FormMain->DefinirPainelStatus(0, QStringLiteral("dica"));
    const QString pergunta = QStringLiteral("Deseja Apagar Toda a Memória?");

    // "No": nothing sent.
    dialogos_.EsperarMensagem(plataforma::BotaoNao, pergunta);
    FormPercentil->Button2Click();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Pergunta);

    // The coil refused: the failure message, no pause, the status bar untouched.
    LimparEntreCasos({&sim});
    sim.DefinirFalha(Falha::Excecao, 4, -1, 5);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta)
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"));
    FormPercentil->Button2Click();
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(FormMain->PainelStatus(0), QStringLiteral("dica"));
    sim.LimparFalha();

    // Accepted: coil 107 on, "Memória Apagada!", panel 0 emptied, nothing read again and no
    // value of the erased memory left on the sheets.
    LimparEntreCasos({&sim});
    Memoria(sim, 1);
    FormPercentil->show();
    Memoria(sim, 2);
    sim.LimparRequisicoes();
    // By the time "Memória Apagada!" is up, neither week counts as read and no value is left.
    QStringList naMensagem;
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"), [&] {
        for (SemanaPercentil s : kSemanas)
            naMensagem << (FormPercentil->SemanaLida(s) ? QStringLiteral("lida") : QStringLiteral("não lida"));
        int valores = 0;
        for (SemanaPercentil s : kSemanas)
            for (int f = 0; f < kFolhasPercentil; ++f)
                for (const QString& n : NomesEditsFolha(s, f))
                    valores += Texto(n).isEmpty() ? 0 : 1;
        naMensagem << QStringLiteral("%1 valores").arg(valores);
    });
    ASSERT_TRUE(FormPercentil->SemanaLida(SemanaPercentil::Andamento));
    FormPercentil->Button2Click();
    EXPECT_EQ(naMensagem, (QStringList{QStringLiteral("não lida"), QStringLiteral("não lida"), QStringLiteral("0 valores")}));
    ASSERT_EQ(sim.Requisicoes().size(), 1);
    EXPECT_EQ(sim.Requisicoes()[0].funcao, 5);
    EXPECT_EQ(sim.Requisicoes()[0].endereco, 106);
    EXPECT_TRUE(sim.Coil(kUnidade, 107));
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Aviso);
    EXPECT_TRUE(FormMain->PainelStatus(0).isEmpty());
    QStringList mostrados;
    for (SemanaPercentil s : kSemanas)
        for (int f = 0; f < kFolhasPercentil; ++f)
            for (const QString& n : NomesEditsFolha(s, f))
                if (!Texto(n).isEmpty())
                    mostrados << n + QLatin1Char('=') + Texto(n);
    EXPECT_TRUE(mostrados.isEmpty()) << qPrintable(mostrados.mid(0, 5).join(QLatin1Char(' ')));
    EXPECT_TRUE(FormPercentil->Timer->isActive());   // held during the erase, running again
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    // The exports wait for the next refresh: greyed, and a click that reaches the handler all
    // the same asks for no file, so nothing is written.
    EXPECT_FALSE(FormPercentil->Button1->isEnabled());
    EXPECT_FALSE(FormPercentil->Button4->isEnabled());
    EXPECT_TRUE(FormPercentil->Button2->isEnabled());
    const qsizetype mostradosAntes = dialogos_.Mostrados().size();
    FormPercentil->Button1->click();
    FormPercentil->Button1Click();
    FormPercentil->Button4Click();
    EXPECT_EQ(dialogos_.Mostrados().size(), mostradosAntes);
    // The next refresh shows what the device holds then and offers it for export again.
    FormPercentil->TimerTimer();
    EXPECT_TRUE(SemanaMostra(2, 0));
    EXPECT_TRUE(SemanaMostra(2, 1));
    EXPECT_TRUE(FormPercentil->SemanaLida(SemanaPercentil::Andamento));
    EXPECT_TRUE(FormPercentil->SemanaLida(SemanaPercentil::Finalizada));
    EXPECT_TRUE(FormPercentil->Button1->isEnabled());
    EXPECT_TRUE(FormPercentil->Button4->isEnabled());
    FormPercentil->hide();
    EXPECT_FALSE(FormPercentil->Timer->isActive());

    // Restricted level: the button is off and the handler sends nothing.
    LimparEntreCasos({&sim});
    sim.DefinirCoil(kUnidade, 107, false);
    AcessoRestrito = 1;
    Mostrar([&] { EXPECT_FALSE(FormPercentil->Button2->isEnabled()); });
    sim.LimparRequisicoes();
    FormPercentil->Button2Click();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(sim.Coil(kUnidade, 107));
    EXPECT_TRUE(FormPercentil->Button1->isEnabled());
}

TEST_F(PercentilJanela, ExportacaoSemEtiqueta) {
    Simulador& sim = Preparar(161, 2);
    Memoria(sim, 1);
    FormPercentil->FormShow();
    const QString txt = Caminho(QStringLiteral("Percentil.txt"));
    const QString csv = Caminho(QStringLiteral("Percentil.csv"));
    sim.LimparRequisicoes();
    dialogos_.EsperarArquivo(txt).EsperarArquivo(csv);
    FormPercentil->Button1Click();
    FormPercentil->Button1Click();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);   // nothing read for a model without a tag
    const QByteArray bytes = Ler(txt);
    EXPECT_TRUE(bytes.startsWith("S\xE9rie: 815\r\nEndere\xE7o: 1\r\nDescri\xE7\xE3o: Quadro geral\r\n"
                                 "Data: 05/03/21\r\nHora: 14:07:09\r\n  ----"));
    EXPECT_EQ(bytes, Ler(csv));
    EXPECT_TRUE(bytes.endsWith(QByteArray(";")));
    EXPECT_EQ(bytes.count("\r\n"), 397);
    EXPECT_TRUE(bytes.contains(Txt(V(1, 0, 0, 1)).rightJustified(25).toLatin1()));
    EXPECT_FALSE(bytes.contains("Finalizada"));
    // The dialog: no title, the filter and the name proposed, "txt" added to a bare name.
    const auto& d = dialogos_.Mostrados();
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[0].titulo.isEmpty());
    EXPECT_EQ(d[0].texto, QStringLiteral("Text File (*.txt)|*.txt|Comma-Separated Values (*.csv)|*.csv"));
    // The name proposed in the export folder.
    ASSERT_FALSE(DiretorioExportacao.isEmpty());
    EXPECT_EQ(d[0].proposta, QDir(DiretorioExportacao).filePath(QStringLiteral("Percentil")));
    EXPECT_EQ(d[0].sufixo, QStringLiteral("txt"));
    EXPECT_EQ(d[1].proposta, txt);   // the name chosen last is proposed again

    // "Exportar - Finalizadas" while "Andamento" is shown writes the finished week.
    LimparEntreCasos({&sim});
    FormPercentil->AbaMestra->setCurrentIndex(0);
    const QString fin = Caminho(QStringLiteral("fin.txt"));
    dialogos_.EsperarArquivo(fin);
    FormPercentil->Button4Click();
    const QByteArray f = Ler(fin);
    EXPECT_TRUE(f.contains("\r\n \r\n ----------------------------------------Finalizada ---"));
    EXPECT_TRUE(f.contains(Txt(V(1, 1, 0, 1)).rightJustified(25).toLatin1()));
    EXPECT_FALSE(f.contains(Txt(V(1, 0, 0, 1)).rightJustified(25).toLatin1()));

    // Cancel: no file. A missing folder: "Erro de arquivo!".
    LimparEntreCasos({&sim});
    dialogos_.EsperarArquivo(QString());
    FormPercentil->Button1Click();
    const QString semPasta = Caminho(QStringLiteral("nao/existe/p.txt"));
    dialogos_.EsperarArquivo(semPasta).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    FormPercentil->Button4Click();
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados().last().texto, QStringLiteral("Erro de arquivo!"));
    EXPECT_FALSE(QFile::exists(semPasta));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_TRUE(FormPercentil->Button1->isEnabled());
    // A write that fails after the file was created is reported the same way.
    LimparEntreCasos({&sim});
    dialogos_.EsperarArquivo(txt).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    FalharProximaGravacaoExportacao();
    FormPercentil->Button1Click();
}

TEST_F(PercentilJanela, EtiquetaNoCabecalho) {
    struct Caso {
        const char* nome;
        int versao;
        QByteArray registros;   // 16 bytes at 43301; empty: the read fails
        const char* linha;      // nullptr: no tag line
    };
    const Caso casos[] = {
        {"cinco caracteres", 48, QByteArray("ABCDE\0\0\0\0\0\0\0\0\0\0\0", 16), "Descri\xE7\xE3o TAG: ABCDE\r\n"},
        {"zero no meio", 48, QByteArray("AB\0CD\0EFGHIJKLMP", 16), "Descri\xE7\xE3o TAG: ABCDEFGHIJKLM\r\n"},
        {"leitura falha", 48, QByteArray(), "Descri\xE7\xE3o TAG: \r\n"},
        {"sub-modelo 49", 49, QByteArray("ABCDE\0\0\0\0\0\0\0\0\0\0\0", 16), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        Simulador& sim = Preparar(161, c.versao);
        if (c.registros.isEmpty())
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 3300 + 40001);
        else
            sim.DefinirHoldingBytes(kUnidade, 43301, c.registros);
        // Only a week read whole is exported.
        Memoria(sim, 1);
        FormPercentil->FormShow();
        FormPercentil->Timer->stop();
        const QString caminho = Caminho(QStringLiteral("%1.txt").arg(c.versao));
        dialogos_.EsperarArquivo(caminho);
        FormPercentil->Button1Click();
        const QByteArray b = Ler(caminho);
        const QByteArray endereco("Endere\xE7o: 1\r\n");
        if (c.linha) {
            EXPECT_TRUE(b.contains(endereco + c.linha + "Descri\xE7\xE3o: Quadro geral\r\n"));
        } else {
            EXPECT_FALSE(b.contains("TAG"));
            EXPECT_TRUE(b.contains(endereco + "Descri\xE7\xE3o: Quadro geral\r\n"));
        }
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);   // no message for a failed tag read
        sim.LimparFalha();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(PercentilJanela, UmaSequenciaDeRequisicoesPorVez) {
    Simulador& sim = Preparar(161, 48);
    Memoria(sim, 1);
    int conferidos = 0;
    // While a reply is awaited, the timer is held and the export and erase are off: a tick
    // and the buttons start nothing; "Fechar" stays live.
    const auto conferir = [&] {
        EXPECT_TRUE(FormPercentil->Ocupada());
        EXPECT_FALSE(FormPercentil->Timer->isActive());
        EXPECT_FALSE(FormPercentil->Button1->isEnabled());
        EXPECT_FALSE(FormPercentil->Button4->isEnabled());
        EXPECT_FALSE(FormPercentil->Button2->isEnabled());
        EXPECT_TRUE(FormPercentil->Button3->isEnabled());
        const int antes = sim.QuantidadeRequisicoes();
        FormPercentil->TimerTimer();
        FormPercentil->Button1Click();
        FormPercentil->Button2Click();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), antes);
        ++conferidos;
        sim.LiberarRetida();
    };
    // During a showing's fill (the held reply is the stamp read of the week in progress).
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, I(42601) + 30001);
    teste::QuandoRetida(sim, conferir);
    Mostrar([&] {
        EXPECT_EQ(conferidos, 1);
        EXPECT_TRUE(FormPercentil->Timer->isActive());
        EXPECT_FALSE(FormPercentil->Ocupada());
    });
    EXPECT_FALSE(FormPercentil->Timer->isActive());   // stopped with the window

    // During an export's tag read, with the timer running before it.
    FormPercentil->show();
    FormPercentil->Timer->start();
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 3, 3300 + 40001);
    sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("TAG01\0\0\0\0\0\0\0\0\0\0\0", 16));
    teste::QuandoRetida(sim, conferir);
    dialogos_.EsperarArquivo(Caminho(QStringLiteral("p.txt")));
    FormPercentil->Button1Click();
    EXPECT_EQ(conferidos, 2);
    EXPECT_TRUE(Ler(Caminho(QStringLiteral("p.txt"))).contains("TAG: TAG01\r\n"));
    EXPECT_TRUE(FormPercentil->Timer->isActive());
    EXPECT_TRUE(FormPercentil->Button2->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    FormPercentil->hide();
}

} // namespace
