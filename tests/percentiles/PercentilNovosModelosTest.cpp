// The percentile window of the newer analysers end to end against the device simulator on
// loopback: the register map and its order, what the boxes show (also after failed reads), the
// four- and eight-week layouts, the timer, the erase, the weekly export files byte for byte and
// the guard that keeps one request sequence at a time.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/TimerTeste.h"

#include "percentiles/ApoioPercentilTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/SistemaCriptografia.h"
#include "percentiles/PercentilExportacao.h"
#include "percentiles/PercentilSemanas.h"
#include "percentiles/Percentilnovosmodelos.h"
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <numeric>

// Receives what the window asks the desktop to open.
class DesktopRegistrado : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    void Abrir(const QUrl& url) { abertos << url; }
};

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 815;

QByteArray Float(float v) { return teste::BytesFloat(v); }

// Generation `g` of the memory: value k of box n of week s stands for where it is, exact in
// single precision; the distortion indicators are stored × 100 so they show the same number.
int Cod(int g, int s, int n, int k) { return 10000 * g + 1000 * s + 30 * n + k; }
bool Escalado(int k) { return k < 18 && k % 6 != 0; }
float Valor(int g, int s, int n, int k) { return Escalado(k) ? 100.0f * float(Cod(g, s, n, k)) : float(Cod(g, s, n, k)) + 0.25f; }
QString Txt(double v) { return QString::number(v, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')); }
QString Mostrado(int g, int s, int n, int k) { return Escalado(k) ? Txt(Cod(g, s, n, k)) : Txt(Cod(g, s, n, k) + 0.25); }
QString Estampa(int g, int s, int dia) {
    return QStringLiteral("%1/%2/26  09:%3:05").arg(dia, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0')).arg(g, 2, 10, QLatin1Char('0'));
}

class PercentilNovosModelos : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormPercentilNovosModelos = new TFormPercentilNovosModelos();
        // Its first refresh is due 6 s after showing, which a loaded machine can reach inside
        // a test: the tests tick it themselves.
        timer_.Conter(J()->Timer);
        FormSistemaCriptografia = new TFormSistemaCriptografia();
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 27, 5)); });
        QDir().mkpath(Caminho(QStringLiteral("exportar")));
        DiretorioExportacao = Caminho(QStringLiteral("exportar"));
    }
    void TearDown() override {
        J()->Timer->stop();
        J()->hide();
        delete FormSistemaCriptografia;
        FormSistemaCriptografia = nullptr;
        delete FormPercentilNovosModelos;
        FormPercentilNovosModelos = nullptr;
        JanelaPrincipalTeste::TearDown();
    }
    static TFormPercentilNovosModelos* J() { return FormPercentilNovosModelos; }
    teste::TimerContido timer_;

    Simulador& Preparar(int versao, const QString& descricao = QStringLiteral("Quadro geral")) {
        Simulador& sim = Dispositivo(2, kUnidade, kSerie, 161, versao, 10);
        teste::Atual()->Modelo = 161;
        teste::Atual()->Versao = versao;
        teste::Atual()->NSerie = kSerie;
        teste::Atual()->IP = sim.Endereco();
        teste::Atual()->Descricao = descricao;
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        sim.DefinirHolding(kUnidade, 42901, 0x1032);
        return sim;
    }

    // Writes generation g of every week into the device's input registers.
    static void Memoria(Simulador& sim, int g) {
        for (int s = 1; s <= 8; ++s) {
            for (int n = 1; n <= 8; ++n) {
                QByteArray registro;
                for (int k = 0; k < 22; ++k)
                    registro += Float(Valor(g, s, n, k));
                sim.DefinirInputBytes(kUnidade, RegistroRegistroPercentil(s, n), registro);
            }
            for (int dia = 1; dia <= 7; ++dia) {
                QByteArray e;
                e.append(char(0x10 * (dia / 10) + dia % 10)).append(char(0x10 * (s / 10) + s % 10)).append(char(0x26));
                e.append(char(0x09)).append(char(0x10 * (g / 10) + g % 10)).append(char(0x05));
                sim.DefinirInputBytes(kUnidade, RegistroEstampaPercentil(s, dia), e);
            }
        }
    }

    QString Texto(const QString& nome) const {
        const QLineEdit* e = J()->EditPercentil(nome);
        EXPECT_NE(e, nullptr) << nome.toStdString();
        return e ? e->text() : QString();
    }
    bool ValoresMostram(int g, int s, int n) const {
        bool ok = true;
        for (int k = 0; k < 22; ++k)
            ok = ok && Texto(NomeEditValorPercentil(n, k)) == Mostrado(g, s, n, k);
        return ok;
    }
    bool ValoresEm(int n, const QString& texto) const {
        bool ok = true;
        for (int k = 0; k < 22; ++k)
            ok = ok && Texto(NomeEditValorPercentil(n, k)) == texto;
        return ok;
    }
    QString EstampaMostrada(int n) const { return Texto(NomeEditEstampaPercentil(n)); }
    bool SemanaMostra(int g, int s) const {
        bool ok = true;
        for (int n = 1; n <= 8; ++n)
            ok = ok && ValoresMostram(g, s, n) && EstampaMostrada(n) == Estampa(g, s, n == 8 ? 7 : n);
        return ok;
    }

    void Mostrar(std::function<void()> enquanto = {}) {
        dialogos_.EsperarModal([enquanto](QDialog*) {
            if (enquanto)
                enquanto();
            return int(QDialog::Rejected);
        });
        FormMain->MenuPercentilClick();
    }

    static QStringList Nomes(const QList<RequisicaoRegistrada>& rs) { return teste::NomesRequisicoes(rs); }
    // The request layer repeats a refused request: each run of equal requests counts once.
    static QStringList SemRepeticoes(const QStringList& l) {
        QStringList r;
        for (const QString& s : l)
            if (r.isEmpty() || r.last() != s)
                r << s;
        return r;
    }
    static QStringList LeiturasSemana(int s) {
        QStringList l;
        for (int n = 1; n <= 8; ++n) {
            l << QStringLiteral("f4:%1x44").arg(RegistroRegistroPercentil(s, n) - 30001);
            l << QStringLiteral("f4:%1x3").arg(RegistroEstampaPercentil(s, n) - 30001);
        }
        return l;
    }
    QStringList Arquivos() const {
        return QDir(DiretorioExportacao).entryList(QDir::Files, QDir::Name);
    }
    static QByteArray Ler(const QString& caminho) { return teste::LerArquivo(caminho); }
};

TEST(PercentilSemanas, MapaDeRegistrosEDecodificacao) {
    struct Caso {
        int semana, grupo, registro, estampa;
    };
    const Caso casos[] = {
        {1, 1, 40061, 50001}, {1, 7, 40421, 50019}, {1, 8, 40001, 50019}, {4, 5, 43301, 50103},
        {4, 8, 43001, 50109}, {4, 7, 43421, 50109}, {8, 1, 47061, 50211}, {8, 8, 47001, 50229},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(RegistroRegistroPercentil(c.semana, c.grupo), c.registro) << c.semana << "/" << c.grupo;
        EXPECT_EQ(RegistroEstampaPercentil(c.semana, c.grupo), c.estampa) << c.semana << "/" << c.grupo;
    }
    uint8_t bytes[88] = {};
    const uint8_t dez[4] = {0x00, 0x00, 0x20, 0x41};
    const uint8_t duzentosCinquenta[4] = {0x00, 0x00, 0x7A, 0x43};
    std::memcpy(bytes, dez, 4);                       // V phase 1
    std::memcpy(bytes + 4, duzentosCinquenta, 4);     // THD U phase 1: × 0.01
    std::memcpy(bytes + 4 * 12, duzentosCinquenta, 4);   // V phase 3
    std::memcpy(bytes + 4 * 17, duzentosCinquenta, 4);   // DTTxTripl phase 3: × 0.01
    std::memcpy(bytes + 4 * 18, duzentosCinquenta, 4);   // unbalance: as decoded
    std::memcpy(bytes + 4 * 21, duzentosCinquenta, 4);   // PST U phase 3: as decoded
    const auto v = DecodificarRegistroPercentil(bytes);
    EXPECT_EQ(v[0], 10.0f);
    EXPECT_EQ(v[1], 2.5f);
    EXPECT_EQ(v[12], 250.0f);
    EXPECT_EQ(v[17], 2.5f);
    EXPECT_EQ(v[18], 250.0f);
    EXPECT_EQ(v[21], 250.0f);
    const QStringList nomes{NomeEditValorPercentil(3, 8), NomeEditValorPercentil(8, 19), NomeEditValorPercentil(2, 15),
                            NomeEditValorPercentil(7, 18), NomeEditEstampaPercentil(8)};
    EXPECT_EQ(nomes, (QStringList{"S3THDA2", "S8PSTU1", "S2THDPNM3", "DesequilibrioTensaoS7", "EstampaTempoS8"}));
    EXPECT_EQ(NomeArquivoSemanaPercentil(3, 161, 50, QDateTime(QDate(2026, 12, 15), QTime(9, 27, 5)), ".csv"),
              QStringLiteral("Percentil_Semana3_Q41_151226_092705.csv"));
    EXPECT_EQ(NomeArquivoSemanaPercentil(8, 161, 51, QDateTime(QDate(2027, 1, 2), QTime(23, 4, 0)), ".txt"),
              QStringLiteral("Percentil_Semana8_Q42_020127_230400.txt"));
}

TEST_F(PercentilNovosModelos, MostrarLeASemana1NaOrdem) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    OrdemFloat[0] = OrdemFloat[1] = 0;
    SemReordenar = 0;
    Mostrar([&] {
        EXPECT_EQ(J()->TabSheet1->currentIndex(), 0);
        EXPECT_TRUE(J()->Timer->isActive());
        EXPECT_EQ(J()->Timer->interval(), 6000);
    });
    EXPECT_EQ(Nomes(sim.Requisicoes()), QStringList{QStringLiteral("f3:2900x1")} + LeiturasSemana(1));
    EXPECT_EQ(OrdemFloat[0], 0x10);
    EXPECT_EQ(OrdemFloat[1], 0x32);
    EXPECT_EQ(SemReordenar, 85);
    EXPECT_TRUE(SemanaMostra(1, 1));
    EXPECT_EQ(EstampaMostrada(8), EstampaMostrada(7));
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);   // the window only: reads report nothing

    // Week 4: day 5 at input address 13300, the week record at 43001, day 7's stamp twice.
    J()->show();
    sim.LimparRequisicoes();
    J()->TabSheet1->setCurrentIndex(3);
    const QStringList semana4 = Nomes(sim.Requisicoes());
    EXPECT_EQ(semana4, LeiturasSemana(4));
    EXPECT_EQ(semana4[8], QStringLiteral("f4:13300x44"));
    EXPECT_EQ(semana4[14], QStringLiteral("f4:13000x44"));
    EXPECT_EQ(semana4[13], QStringLiteral("f4:20108x3"));
    EXPECT_EQ(semana4[15], QStringLiteral("f4:20108x3"));
    EXPECT_TRUE(SemanaMostra(1, 4));
}

TEST_F(PercentilNovosModelos, ValoresEstampaEFalhas) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    QByteArray registro(88, '\0');
    const QByteArray dp = QByteArray("\x00\x00\x7A\x43", 4);   // 250.0
    registro.replace(0, 4, dp);       // "V" phase 1
    registro.replace(4, 4, dp);       // "THD U" phase 1
    registro.replace(4 * 6, 4, QByteArray("\x00\x00\x20\x41", 4));   // "V" phase 2: 10.0
    sim.DefinirInputBytes(kUnidade, RegistroRegistroPercentil(1, 2), registro);
    sim.DefinirInputBytes(kUnidade, RegistroEstampaPercentil(1, 2), QByteArray("\x15\x06\x24\x13\x45\x00", 6));
    sim.DefinirInputBytes(kUnidade, RegistroEstampaPercentil(1, 3), QByteArray(6, '\xFF'));
    J()->show();
    EXPECT_EQ(Texto("S2V1"), QStringLiteral("250,000"));
    EXPECT_EQ(Texto("S2THD1"), QStringLiteral("2,500"));
    EXPECT_EQ(Texto("S2V2"), QStringLiteral("10,000"));
    EXPECT_EQ(EstampaMostrada(2), QStringLiteral("15/06/24  13:45:00"));
    EXPECT_EQ(EstampaMostrada(3), QStringLiteral("FF/FF/FF  FF:FF:FF"));
    {
        teste::LocaleFixo c(QLocale::c());
        J()->LerSemanaPercentil();
        EXPECT_EQ(Texto("S2THD1"), QStringLiteral("2.500"));
    }

    // A failing record read: that box shows " " everywhere and its stamp is not asked for; a
    // failing stamp read blanks only the stamp. Nothing of another record is shown.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, RegistroRegistroPercentil(1, 5));
    sim.LimparRequisicoes();
    J()->LerSemanaPercentil();
    QStringList esperadas = LeiturasSemana(1);
    esperadas.removeAt(9);   // day 5's stamp
    EXPECT_EQ(SemRepeticoes(Nomes(sim.Requisicoes())), esperadas);
    EXPECT_TRUE(ValoresEm(5, QStringLiteral(" ")));
    EXPECT_EQ(EstampaMostrada(5), QStringLiteral(" "));
    EXPECT_TRUE(ValoresMostram(1, 1, 6));
    sim.LimparFalha();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, RegistroEstampaPercentil(1, 6));
    J()->LerSemanaPercentil();
    EXPECT_TRUE(ValoresMostram(1, 1, 6));
    EXPECT_EQ(EstampaMostrada(6), QStringLiteral(" "));
    EXPECT_EQ(EstampaMostrada(7), Estampa(1, 1, 7));
    EXPECT_TRUE(ValoresMostram(1, 1, 5));
    sim.LimparFalha();
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(dialogos_.Bips(), 0);
}

TEST_F(PercentilNovosModelos, TrocaDeAbaLimpaDia1a4AntesDeLer) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    J()->show();
    ASSERT_TRUE(SemanaMostra(1, 1));
    int conferidos = 0;
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, RegistroRegistroPercentil(2, 1));
    teste::QuandoRetida(sim, [&] {
        for (int n = 1; n <= 4; ++n)
            EXPECT_TRUE(ValoresEm(n, QStringLiteral(" "))) << n;
        for (int n = 5; n <= 8; ++n)
            EXPECT_TRUE(ValoresMostram(1, 1, n)) << n;
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(EstampaMostrada(n), Estampa(1, 1, n == 8 ? 7 : n));
        // Held: the tabs, "Exportar" and "Apagar" are off, the timer too.
        EXPECT_FALSE(J()->TabSheet1->tabBar()->isEnabled());
        EXPECT_FALSE(J()->ButtonExportar->isEnabled());
        EXPECT_FALSE(J()->ButtonApagar->isEnabled());
        EXPECT_FALSE(J()->Timer->isActive());
        const int antes = sim.QuantidadeRequisicoes();
        J()->TimerTimer();
        J()->ButtonExportarClick();
        J()->ButtonApagarClick();
        J()->TabSheet1Change();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), antes);
        ++conferidos;
        sim.LiberarRetida();
    });
    J()->TabSheet1->setCurrentIndex(1);
    EXPECT_EQ(conferidos, 1);
    EXPECT_TRUE(SemanaMostra(1, 2));
    EXPECT_TRUE(J()->TabSheet1->tabBar()->isEnabled());
    EXPECT_TRUE(J()->Timer->isActive());   // held during the refresh, running again (tick deferred)
}

TEST_F(PercentilNovosModelos, QuatroOuOitoSemanas) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    Mostrar([&] {
        for (int s = 0; s < 8; ++s) {
            EXPECT_TRUE(J()->TabSheet1->isTabVisible(s)) << s;
            EXPECT_TRUE(J()->CheckBoxSemana[s]->isEnabled()) << s;
        }
        J()->CheckBoxSemana[5]->setChecked(true);
    });
    // 161/51: weeks 5 to 8 hidden and off; box 6 keeps its tick, "Todas" never touches it.
    teste::Atual()->Versao = 51;
    Mostrar([&] {
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(J()->TabSheet1->isTabVisible(s), s < 4) << s;
            EXPECT_EQ(J()->CheckBoxSemana[s]->isEnabled(), s < 4) << s;
        }
        J()->CheckBoxAllSemanas->click();
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(J()->CheckBoxSemana[s]->isChecked(), s < 4 || s == 5) << s;
        J()->CheckBoxAllSemanas->click();
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(J()->CheckBoxSemana[s]->isChecked(), s == 5) << s;
        // Only box 6 ticked, and it is off: no week is chosen.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Selecione pelo menos uma semana finalizada"));
        sim.LimparRequisicoes();
        J()->ButtonExportarClick();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        // With week 2 ticked, only week 2's files are written.
        J()->CheckBoxSemana[1]->setChecked(true);
        J()->ButtonExportarClick();
    });
    EXPECT_EQ(Arquivos(), (QStringList{"Percentil_Semana2_Q42_151226_092705.csv", "Percentil_Semana2_Q42_151226_092705.txt"}));
    // Back to eight weeks.
    teste::Atual()->Versao = 50;
    Mostrar([&] {
        J()->CheckBoxAllSemanas->click();
        for (int s = 0; s < 8; ++s) {
            EXPECT_TRUE(J()->TabSheet1->isTabVisible(s));
            EXPECT_TRUE(J()->CheckBoxSemana[s]->isChecked());
        }
    });
}

TEST_F(PercentilNovosModelos, Timer) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    Mostrar([&] {
        EXPECT_EQ(J()->Timer->interval(), 6000);
        EXPECT_TRUE(J()->Timer->isActive());
        Memoria(sim, 2);
        J()->TimerTimer();
        EXPECT_TRUE(SemanaMostra(2, 1));
        EXPECT_EQ(J()->Timer->interval(), 60000);
        EXPECT_TRUE(J()->Timer->isActive());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    });
    // Closed: the timer stops with the window; a tick already on its way reads nothing and
    // leaves it off.
    EXPECT_FALSE(J()->Timer->isActive());
    sim.LimparRequisicoes();
    J()->TimerTimer();
    EXPECT_FALSE(J()->Timer->isActive());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // Reopened after a tick: the first refresh comes after 60000 ms; the tab is week 1 again.
    J()->TabSheet1->setCurrentIndex(2);
    Mostrar([&] {
        EXPECT_EQ(J()->Timer->interval(), 60000);
        EXPECT_TRUE(J()->Timer->isActive());
        EXPECT_EQ(J()->TabSheet1->currentIndex(), 0);
        // "Fechar" closes the modal showing.
        J()->ButtonFecharClick();
        EXPECT_FALSE(J()->isVisible());
    });
}

// Closed while a refresh waits for its reply: once that refresh has returned the timer stays
// off, and the next showing starts it again.
TEST_F(PercentilNovosModelos, FechadaDuranteORefrescoOTimerFicaParado) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    J()->show();
    ASSERT_TRUE(J()->Timer->isActive());
    int conferidos = 0;
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, RegistroRegistroPercentil(1, 1));
    teste::QuandoRetida(sim, [&] {
        EXPECT_FALSE(J()->Timer->isActive());
        J()->close();
        EXPECT_FALSE(J()->isVisible());
        ++conferidos;
        sim.LiberarRetida();
    });
    J()->TimerTimer();
    EXPECT_EQ(conferidos, 1);
    EXPECT_FALSE(J()->Timer->isActive());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    sim.LimparFalha();
    J()->show();
    EXPECT_TRUE(J()->Timer->isActive());
    J()->hide();
    EXPECT_FALSE(J()->Timer->isActive());
}

TEST_F(PercentilNovosModelos, ExportarChecagens) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    J()->show();
    sim.LimparRequisicoes();
    // No week ticked: the warning only.
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!"));
    J()->ButtonExportarClick();
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Aviso);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(Arquivos().isEmpty());

    // A missing folder: its message, then the export settings; "Cancelar" ends the export.
    LimparEntreCasos({&sim});
    J()->CheckBoxSemana[2]->setChecked(true);
    const QString existente = DiretorioExportacao;
    DiretorioExportacao = Caminho(QStringLiteral("nao/existe"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Local para salvar os arquivos é inválido!"))
        .EsperarModal([](QDialog* janela) {
            EXPECT_EQ(janela, FormSistemaCriptografia);
            FormSistemaCriptografia->btnCancelarClick();
            return int(QDialog::Rejected);
        });
    J()->ButtonExportarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(QDir(existente).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QDir(DiretorioExportacao).exists());

    // A file that cannot be created: "Erro de arquivo!", that pass ends, the next one runs.
    LimparEntreCasos({&sim});
    DiretorioExportacao = existente;
    J()->CheckBoxSemana[4]->setChecked(true);
    QDir().mkpath(QDir(existente).filePath(QStringLiteral("Percentil_Semana3_Q41_151226_092705.csv")));   // a folder in the way
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    J()->ButtonExportarClick();
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
    EXPECT_EQ(Arquivos(), (QStringList{"Percentil_Semana3_Q41_151226_092705.txt", "Percentil_Semana5_Q41_151226_092705.txt"}));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // A write that fails after the file was created is reported the same way.
    LimparEntreCasos({&sim});
    QDir(existente).rmdir(QStringLiteral("Percentil_Semana3_Q41_151226_092705.csv"));
    J()->CheckBoxSemana[4]->setChecked(false);
    FalharProximaGravacaoExportacao();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    J()->ButtonExportarClick();
    EXPECT_TRUE(J()->ButtonExportar->isEnabled());
}

TEST_F(PercentilNovosModelos, ArquivoDaSemana) {
    struct Caso {
        const char* nome;
        int versao;
        QString descricao;
        QString q;
    };
    const Caso casos[] = {
        {"161/50", 50, QStringLiteral("Quadro geral"), QStringLiteral("Q41")},
        {"161/51 com %", 51, QStringLiteral("a%db"), QStringLiteral("Q42")},
        {"sem descrição", 50, QString(), QStringLiteral("Q41")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        for (const QString& f : Arquivos())
            QFile::remove(QDir(DiretorioExportacao).filePath(f));
        Simulador& sim = Preparar(c.versao, c.descricao);
        Memoria(sim, 1);
        J()->show();
        J()->TabSheet1->setCurrentIndex(1);
        Memoria(sim, 2);
        for (QCheckBox* b : J()->CheckBoxSemana)
            b->setChecked(false);
        J()->CheckBoxSemana[2]->setChecked(true);
        sim.LimparRequisicoes();
        J()->ButtonExportarClick();
        const QString base = QStringLiteral("Percentil_Semana3_") + c.q + QStringLiteral("_151226_092705");
        EXPECT_EQ(Arquivos(), (QStringList{base + ".csv", base + ".txt"}));
        // Each pass reads the week again; the tab shows the week exported.
        const QStringList semana3 = LeiturasSemana(3);
        EXPECT_EQ(SemRepeticoes(Nomes(sim.Requisicoes())), semana3 + semana3);
        EXPECT_EQ(J()->TabSheet1->currentIndex(), 2);

        const QByteArray csv = Ler(QDir(DiretorioExportacao).filePath(base + ".csv"));
        EXPECT_EQ(csv, Ler(QDir(DiretorioExportacao).filePath(base + ".txt")));
        const QList<QByteArray> linhas = csv.split('\n');
        ASSERT_EQ(linhas.size(), 103);
        EXPECT_EQ(linhas[0], QByteArray("S\xE9rie: 815\r"));
        EXPECT_EQ(linhas[1], QByteArray("Endere\xE7o: 1\r"));
        EXPECT_EQ(linhas[2], QByteArray("Descri\xE7\xE3o: ") + c.descricao.toLatin1() + "\r");
        EXPECT_EQ(linhas[3], QByteArray("Data: 15/12/26\r"));
        EXPECT_EQ(linhas[4], QByteArray("Hora: 09:27:05\r"));
        EXPECT_EQ(linhas[5], QByteArray(" \r"));
        EXPECT_EQ(linhas[6], " " + QByteArray(39, '-') + " Semana 3 " + QByteArray(43, '-') + " \r");
        EXPECT_EQ(linhas[7], QByteArray(" \r"));
        EXPECT_EQ(linhas[8], " " + QByteArray(43, '-') + "Dia 1 " + QByteArray(43, '-') + "\r");
        const QByteArray f25(25 - 6, ' ');
        EXPECT_EQ(linhas[9], "  ; " + f25 + "Fase 1; " + f25 + "Fase 2; " + f25 + "Fase 3; \r");
        const auto campo = [](const QString& t, int w) { return t.toLatin1().rightJustified(w, ' '); };
        const char* rotulos[] = {"V", "PST U", "THD U", "THD_A U", "DTTxPar", "DTTxImp", "DTTxTripl"};
        const int ks[7][3] = {{0, 6, 12}, {19, 20, 21}, {1, 7, 13}, {2, 8, 14}, {3, 9, 15}, {4, 10, 16}, {5, 11, 17}};
        for (int n = 1; n <= 8; ++n) {
            const int l0 = 7 + 12 * (n - 1);
            const QByteArray titulo = n == 8 ? QByteArray(37, '-') + "Indicador Semanal " + QByteArray(37, '-')
                                             : QByteArray(43, '-') + "Dia " + QByteArray::number(n) + " " + QByteArray(43, '-');
            EXPECT_EQ(linhas[l0 + 1], " " + titulo + "\r") << n;
            for (int r = 0; r < 7; ++r) {
                QByteArray esperado = "  " + QByteArray(rotulos[r]) + "; ";
                for (int p = 0; p < 3; ++p)
                    esperado += campo(Mostrado(2, 3, n, ks[r][p]), 25) + "; ";
                EXPECT_EQ(linhas[l0 + 3 + r], esperado + "\r") << n << " " << r;
            }
            EXPECT_EQ(linhas[l0 + 10], "  Desequilibrio de Tens\xE3o:; " + campo(Mostrado(2, 3, n, 18), 10) + ";  \r")
                << n;
            const QByteArray estampa = campo(Estampa(2, 3, n == 8 ? 7 : n), 10) + "; ";
            EXPECT_EQ(linhas[l0 + 11], "  Estampa de Tempo:; " + estampa + (n == 8 ? "" : " \r")) << n;
        }
        EXPECT_TRUE(csv.endsWith("; "));
        J()->hide();
        LimparEntreCasos({&sim});
    }
}

// A read that failed is not the device's week: the window says so when it opens or changes
// week (the minute's refresh stays quiet), and a week not read whole is never exported.
TEST_F(PercentilNovosModelos, LeituraQueFalhaAvisaENaoExporta) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    const auto ErroDeLeitura = [this] {
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    };

    // Day 3's record is refused while the window opens.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, RegistroRegistroPercentil(1, 3));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
    J()->show();
    ErroDeLeitura();
    EXPECT_TRUE(ValoresEm(3, QStringLiteral(" ")));
    EXPECT_EQ(EstampaMostrada(3), QStringLiteral(" "));
    EXPECT_TRUE(ValoresMostram(1, 1, 4));
    EXPECT_TRUE(J()->Timer->isActive());

    // Its refresh fails the same way without a message.
    LimparEntreCasos({&sim});
    J()->TimerTimer();
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_TRUE(ValoresEm(3, QStringLiteral(" ")));

    // Exporting weeks 1 and 2: week 1 cannot be read whole, so no file is written at all,
    // and the ".txt" pass does not repeat the message.
    LimparEntreCasos({&sim});
    J()->CheckBoxSemana[0]->setChecked(true);
    J()->CheckBoxSemana[1]->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
    J()->ButtonExportarClick();
    ErroDeLeitura();
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_TRUE(J()->ButtonExportar->isEnabled());
    sim.LimparFalha();

    // The device goes away while week 2's fourth record is on its way: the days read before
    // keep their values, the rest is blank, never zeros, and the window says so.
    LimparEntreCasos({&sim});
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, RegistroRegistroPercentil(2, 4));
    teste::QuandoChegarem(sim, 7, [&sim] { sim.Parar(); });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
    J()->TabSheet1->setCurrentIndex(1);
    ErroDeLeitura();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(ValoresMostram(1, 2, n)) << n;
    for (int n = 4; n <= 8; ++n) {
        EXPECT_TRUE(ValoresEm(n, QStringLiteral(" "))) << n;
        EXPECT_EQ(EstampaMostrada(n), QStringLiteral(" ")) << n;
    }

    // With the device gone nothing is exported either.
    LimparEntreCasos({&sim});
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
    J()->ButtonExportarClick();
    ErroDeLeitura();
    EXPECT_TRUE(Arquivos().isEmpty());
}

TEST_F(PercentilNovosModelos, CampoVazioDa25Brancos) {
    CabecalhoPercentil c;
    c.serie = 1;
    c.endereco = 2;
    c.momento = QDateTime(QDate(2026, 12, 15), QTime(9, 27, 5));
    const QString texto = TextoCabecalhoSemanaPercentil(c, 1) + TextoSecoesSemanaPercentil([](const QString&) { return QString(); });
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 103);
    EXPECT_EQ(linhas[2], QStringLiteral("Descrição: "));
    EXPECT_EQ(linhas[10], QStringLiteral("  V; ") + QString(25, ' ') + "; " + QString(25, ' ') + "; " + QString(25, ' ') + "; ");
    EXPECT_EQ(linhas[17], QStringLiteral("  Desequilibrio de Tensão:; ") + QString(10, ' ') + ";  ");
    EXPECT_EQ(linhas[102], QStringLiteral("  Estampa de Tempo:; ") + QString(10, ' ') + "; ");
}

TEST_F(PercentilNovosModelos, Apagar) {
    Simulador& sim = Preparar(50);
    Memoria(sim, 1);
    J()->show();
    FormMain->DefinirPainelStatus(0, QStringLiteral("dica"));
    const QString pergunta = QStringLiteral("Deseja Apagar Toda a Memória?");
    sim.LimparRequisicoes();

    dialogos_.EsperarMensagem(plataforma::BotaoNao, pergunta);
    J()->ButtonApagarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Pergunta);

    // The coil refused: the failure message, no pause, the status bar untouched.
    LimparEntreCasos({&sim});
    QList<int> pausas;
    plataforma::ObservarPausas([&pausas](int ms) { pausas << ms; });
    sim.DefinirFalha(Falha::Excecao, 4, -1, 5);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta)
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo desconectado, verifique alimentação ou comunicação!"));
    J()->ButtonApagarClick();
    plataforma::ObservarPausas(nullptr);
    EXPECT_LT(std::accumulate(pausas.begin(), pausas.end(), 0), 5000) << "pausas pedidas";
    EXPECT_FALSE(pausas.contains(7000));
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Erro);
    EXPECT_EQ(FormMain->PainelStatus(0), QStringLiteral("dica"));
    sim.LimparFalha();

    // Accepted: coil 107 on, "Memória Apagada!", panel 0 emptied, the values not read again
    // and none of the erased memory left in the groups. During the device's pause the window is
    // greyed with the wait cursor on.
    LimparEntreCasos({&sim});
    ASSERT_TRUE(SemanaMostra(1, 1));
    bool ocupada = false;
    plataforma::ObservarPausas([&](int ms) {
        if (ms == 7000)
            ocupada = dialogos_.CursorEsperaLigado() && !J()->isEnabled();
    });
    // The groups are blank by the time "Memória Apagada!" is up.
    int gruposNaMensagem = 0;
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória Apagada!"), [&] {
        for (int n = 1; n <= 8; ++n)
            gruposNaMensagem += ValoresEm(n, QStringLiteral(" ")) && EstampaMostrada(n) == QStringLiteral(" ") ? 1 : 0;
    });
    J()->ButtonApagarClick();
    plataforma::ObservarPausas(nullptr);
    EXPECT_EQ(gruposNaMensagem, 8);
    EXPECT_TRUE(ocupada);
    EXPECT_TRUE(J()->isEnabled());
    EXPECT_TRUE(J()->ButtonApagar->isEnabled());
    EXPECT_EQ(Nomes(sim.Requisicoes()), QStringList{QStringLiteral("f5:106x0")});
    EXPECT_TRUE(sim.Coil(kUnidade, 107));
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(FormMain->PainelStatus(0).isEmpty());
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(ValoresEm(n, QStringLiteral(" ")) && EstampaMostrada(n) == QStringLiteral(" ")) << "grupo " << n;
    EXPECT_TRUE(J()->Timer->isActive());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // An export after the erase reads its week from the device again before it writes it: the
    // file holds what the device gives then, never the blanks the erase left.
    ASSERT_TRUE(J()->ButtonExportar->isEnabled());
    Memoria(sim, 2);
    for (QCheckBox* b : J()->CheckBoxSemana)
        b->setChecked(false);
    J()->CheckBoxSemana[0]->setChecked(true);
    sim.LimparRequisicoes();
    J()->ButtonExportarClick();
    EXPECT_EQ(Arquivos().size(), 2);
    EXPECT_EQ(SemRepeticoes(Nomes(sim.Requisicoes())), LeiturasSemana(1) + LeiturasSemana(1));
    EXPECT_TRUE(SemanaMostra(2, 1));

    // Restricted level: the button is off and the handler sends nothing.
    LimparEntreCasos({&sim});
    sim.DefinirCoil(kUnidade, 107, false);
    AcessoRestrito = 1;
    J()->hide();
    J()->show();
    EXPECT_FALSE(J()->ButtonApagar->isEnabled());
    sim.LimparRequisicoes();
    J()->ButtonApagarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(sim.Coil(kUnidade, 107));
}

TEST_F(PercentilNovosModelos, AbrirSoUmaPastaExistente) {
    DesktopRegistrado desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Abrir");
    Preparar(50);
    J()->show();
    EXPECT_EQ(J()->EditPasta->text(), DiretorioExportacao);
    EXPECT_FALSE(J()->EditPasta->isEnabled());
    J()->Button1Click();
    const QString arquivo = Caminho(QStringLiteral("um-arquivo.txt"));
    QFile(arquivo).open(QIODevice::WriteOnly);
    for (const QString& outro : {Caminho(QStringLiteral("nao-existe")), arquivo, QString()}) {
        J()->EditPasta->setText(outro);
        J()->Button1Click();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_EQ(desktop.abertos[0], QUrl::fromLocalFile(DiretorioExportacao));
}

} // namespace

#include "PercentilNovosModelosTest.moc"
