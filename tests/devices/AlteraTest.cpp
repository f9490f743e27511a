// Changing a meter of models 147/148 end to end (Modbus against a simulated meter on
// 127.0.0.1, its interface's set-up and set-IP records against the UDP responder there), the
// change of a registered address and the serial-number discovery window.
#include "programming/DispositivoIgual.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/InterfacesUdp.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/RespondedorUdp.h"
#include "support/TimeoutsTeste.h"

#include "core/Cfg.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "devices/Altera.h"
#include "devices/Alterarip.h"
#include "devices/DescobrirNSerie.h"
#include "devices/Serial.h"
#include "devices/UdpSearch.h"
#include "programming/alteraOld.h"
#include "platform/Ambiente.h"
#include "platform/Tempo.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

using plataforma::Icone;
using teste::DialogoMostrado;
using teste::Simulador;

constexpr uint32_t kSerie = 1234567;
const QString kOcteto = QStringLiteral("O campo deve ser preenchido com um valor inteiro entre 0 e 255");

bool EsperarAte(const std::function<bool()>& pronto, int ms = 10000) { return teste::EsperarAte(pronto, ms); }

QByteArray SerieBE(uint32_t serie) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(serie >> (24 - 8 * i));
    return b;
}

class Alterar : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        ASSERT_TRUE(respondedor_.Iniciar());
        plataforma::DefinirDestinoUdp(respondedor_.Endereco(), respondedor_.Porta());
        plataforma::DefinirLocalUdp(QStringLiteral("127.0.0.1"), 0);
        LoginAceito = 1;
        LoginNormal = 1;
        // The change window shows the main window again when it closes: no start-up login.
        PrimeiraAtivacao = 1;
        FormAlterar = new TFormAlterar();
        FormAdicionar = new TFormAdicionar();
        FormDescobrirNSerie = new TFormDescobrirNSerie();
    }

    void TearDown() override {
        Conexao().ClientSocket->abort();
        delete FormDescobrirNSerie;
        FormDescobrirNSerie = nullptr;
        delete FormAdicionar;
        FormAdicionar = nullptr;
        delete FormAlterar;
        FormAlterar = nullptr;
        respondedor_.Parar();
        JanelaPrincipalTeste::TearDown();
    }

    // Between the cases of a table: no socket, an empty register, no simulator, nothing the
    // interface's responder received.
    void NovoCaso() {
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
        respondedor_.LimparRecebidos();
    }

    // The model 148 meter of serial kSerie answering at 127.0.0.<final>.
    Simulador& MedidorEm(int final, int tipoLigacao = 48, int versao = 0) {
        auto& sim = Dispositivo(final, 1, kSerie, 148, versao, 12);
        sim.DefinirSlaveId(1, QByteArray::fromHex("940C0C"));
        sim.DefinirInputBytes(1, 30001, SerieBE(kSerie));
        DefinirRelacoes(sim, 1, 40001, 100.0f, 5.0f, 1, tipoLigacao, 15);
        return sim;
    }

    // A model 148 meter at 127.0.0.1 (where the responder stands for its interface), its
    // register row (TP 100, TC 5, TI 15) and the device it describes current, and the
    // interface's set-up record.
    Simulador& Medidor148(uint8_t bitsHost = 8, int tipoLigacao = 48, int versao = 0) {
        auto& sim = MedidorEm(1, tipoLigacao, versao);
        Cadastrar({static_cast<int>(kSerie), sim.Endereco(), 148, versao, 12, 1, QStringLiteral("Painel")});
        cadastro::AlteracaoMedidor a;
        a.TP = 100;
        a.TC = 5;
        a.TI = 15;
        a.TL = tipoLigacao;
        EXPECT_TRUE(cadastro::Gravar(nullptr, Medidor(), a, cadastro::CursorApos::LinhaGravada));
        TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
        interfaces_.DefinirSetup(teste::RegistroSetup(sim.Endereco(), bitsHost, QStringLiteral("127.0.0.254")));
        return sim;
    }

    // Shows the change window as the main window's command does, runs its one-shot set-up
    // read, then `acao` while it is open. `mensagem`: a box its opening shows first.
    void Abrir(const std::function<void()>& acao, const QString& mensagem = {}) {
        dialogos_.EsperarModal([&](QDialog*) {
            // The set-up record is awaited for up to the time-out floor: a loaded machine
            // gets a generous one.
            plataforma::DefinirPisoTimeout(2000);
            FormAlterar->TimerLeituraUDPTimer();
            plataforma::DefinirPisoTimeout(50);
            EXPECT_EQ(SetupRecebido, 1);
            acao();
            return int(QDialog::Rejected);
        });
        if (!mensagem.isEmpty())
            dialogos_.EsperarMensagem(plataforma::BotaoOk, mensagem);
        plataforma::MostrarModal(FormAlterar);
    }

    void Preencher(const QString& tp, const QString& tc, const QString& ti, const QString& ip) {
        FormAlterar->EditTP->setText(tp);
        FormAlterar->EditTC->setText(tc);
        FormAlterar->EditTI->setText(ti);
        const QStringList partes = ip.split(u'.');
        QLineEdit* octetos[] = {FormAlterar->EditIP1, FormAlterar->EditIP2, FormAlterar->EditIP3, FormAlterar->EditIP4};
        for (int i = 0; i < 4; ++i)
            octetos[i]->setText(partes.value(i));
    }

    static int Escritas(const Simulador& sim) {
        int n = 0;
        for (const auto& r : sim.Requisicoes())
            n += r.funcao == 5 || r.funcao == 6 || r.funcao == 16;
        return n;
    }

    // The set-IP records the responder got.
    QList<QByteArray> SetIps() const {
        QList<QByteArray> l;
        for (const QByteArray& d : respondedor_.Recebidos())
            if (d.startsWith(QByteArray::fromHex("000000FD")))
                l << d;
        return l;
    }

    cadastro::LinhaMedidor Linha(int nserie) {
        EXPECT_TRUE(cadastro::LocalizarSerie(Medidor(), nserie));
        return cadastro::LerLinha(Medidor());
    }

    // The address the main window's grid shows beside a serial number.
    QString IPNaGrade(int nserie) {
        QAbstractItemModel* m = FormMain->DBGridCadastro->model();
        int colSerie = -1, colIP = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->headerData(c, Qt::Horizontal).toString();
            colSerie = t == QStringLiteral("Nº de Série") ? c : colSerie;
            colIP = t == QStringLiteral("Endereço IP") ? c : colIP;
        }
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, colSerie).data().toInt() == nserie)
                return m->index(r, colIP).data().toString();
        return {};
    }

    teste::InterfacesUdp interfaces_;
    teste::RespondedorUdp respondedor_{interfaces_.Tratador()};
};

// ---- Changing a registered IP -----------------------------------------------------------------

// The address of a device's register row, the current device's: refused addresses change
// nothing; the new one is the row's and the current device's.
TEST_F(Alterar, IPCadastradoRecusaRepetidoEInvalidoEGravaONovo) {
    Cadastrar({1, QStringLiteral("127.0.0.50"), 146, 0, 0, 1, QStringLiteral("Primeiro")});
    Cadastrar({2, QStringLiteral("127.0.0.51"), 146, 0, 0, 1, QStringLiteral("Segundo")});
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), 1));
    TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
    const teste::AtualAntes antes;
    EstadoLeitura = kLeituraSelecionar;
    const struct {
        const char* ip;
        const char* mensagem;
    } recusas[] = {
        {"127.0.0.50", "IP já cadastrado, informe um novo endereço IP e tente novamente!"},
        {"127.0.0.51", "IP já cadastrado, informe um novo endereço IP e tente novamente!"},
        {"300.1.1.1", "Endereço IP inválido!"},
        {"medidor.local", "Endereço IP inválido!"},
        {"", "Endereço IP inválido!"},
    };
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(FormAlterarIP->EditNSerie->text(), QStringLiteral("0000001"));
        EXPECT_EQ(FormAlterarIP->EditDescricao->text(), QStringLiteral("Primeiro"));
        EXPECT_EQ(FormAlterarIP->EditIP->text(), QStringLiteral("127.0.0.50"));
        for (const auto& c : recusas) {
            SCOPED_TRACE(c.ip);
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
            FormAlterarIP->EditIP->setText(QString::fromLatin1(c.ip));
            FormAlterarIP->BitBtnAlteraIPClick();
            EXPECT_TRUE(janela->isVisible());
            EXPECT_EQ(Linha(1).IPClient, QStringLiteral("127.0.0.50"));
            EXPECT_EQ(Linha(2).IPClient, QStringLiteral("127.0.0.51"));
            EXPECT_EQ(EstadoLeitura, kLeituraSelecionar);
            EXPECT_TRUE(antes.Igual());
        }
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("IP alterado!"));
        FormAlterarIP->EditIP->setText(QStringLiteral("127.0.0.60"));
        FormAlterarIP->BitBtnAlteraIPClick();
        EXPECT_FALSE(janela->isVisible());
        return janela->result();
    });
    plataforma::MostrarModal(FormAlterarIP);

    EXPECT_EQ(dialogos_.Pendentes(), 0);
    for (const auto& d : dialogos_.Mostrados())
        if (d.tipo == DialogoMostrado::Mensagem && d.texto.startsWith(QStringLiteral("IP"))) {
            EXPECT_EQ(d.icone, Icone::Aviso) << d.texto.toStdString();
        }
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    // The changed row is the current one, and the grid shows the new address on its serial.
    EXPECT_EQ(cadastro::LerLinha(Medidor()).NSerie, 1);
    EXPECT_EQ(Linha(1).IPClient, QStringLiteral("127.0.0.60"));
    EXPECT_EQ(Linha(2).IPClient, QStringLiteral("127.0.0.51"));
    EXPECT_EQ(IPNaGrade(1), QStringLiteral("127.0.0.60"));
    EXPECT_EQ(Medidor()->RecordCount(), 2);
    ::Dispositivo esperado = antes.Antes();
    esperado.IP = QStringLiteral("127.0.0.60");
    EXPECT_TRUE(antes.Tornou(esperado));
}

// ---- The change window: opening ----------------------------------------------------------------

TEST(RegrasAlterar, TituloETipoDeLigacao) {
    EXPECT_EQ(TituloAlterar(147), QStringLiteral("Quadrix Vistor - Alterar"));
    EXPECT_EQ(TituloAlterar(148), QStringLiteral("Quadrix Vistor MM - Alterar"));
    EXPECT_EQ(TituloAlterar(150), QStringLiteral("Quadrix 120- Alterar"));
    EXPECT_EQ(TituloAlterar(176), QStringLiteral("Quadrix - Alterar"));
    const struct {
        int codigo, modelo, versao;
        bool aceito;
    } casos[] = {
        {0, 176, 0, true},  {2, 176, 0, true},  {48, 176, 0, true}, {49, 176, 0, true},
        {1, 148, 0, true},  {3, 148, 0, true},  {1, 146, 16, false}, {1, 146, 19, false},
        {3, 146, 16, true}, {1, 176, 0, false}, {3, 176, 0, false},  {4, 148, 0, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TipoLigacaoAceito(c.codigo, c.modelo, c.versao), c.aceito)
            << c.codigo << " " << c.modelo << "/" << c.versao;
    }
}

TEST_F(Alterar, AbreComALinhaOTipoDeLigacaoEAMascaraDaInterface) {
    const struct {
        const char* nome;
        int tipoLigacao, versao;
        uint8_t bitsHost;
        const char* item;
        const char* modelo;
        int mascara;   // entry of the class C list; -1 none
    } casos[] = {
        {"TL 3", 3, 0, 8, "03 - Trifásico Estrela Equilibrado 1 Elemento 2 Fios", "94 00", 0},
        {"TL sem item", 7, 255, 2, "49 - Trifásico Delta 2 Elementos", "94", 6},
        {"máscara de 10 bits", 48, 0, 10, "48 - Trifásico Delta 3 Elementos", "94 00", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        NovoCaso();
        Medidor148(c.bitsHost, c.tipoLigacao, c.versao);
        Abrir([&] {
            EXPECT_EQ(FormAlterar->windowTitle(), QStringLiteral("Quadrix Vistor MM - Alterar"));
            EXPECT_EQ(FormAlterar->ComboBoxTL->currentText(), QString::fromUtf8(c.item));
            EXPECT_EQ(FormAlterar->EditModelo->text(), QString::fromLatin1(c.modelo));
            EXPECT_EQ(FormAlterar->EditNSerie->text(), QStringLiteral("1234567"));
            EXPECT_EQ(FormAlterar->EditDescr->text(), QStringLiteral("Painel"));
            EXPECT_EQ(FormAlterar->EditTP->text(), QStringLiteral("100,00"));
            EXPECT_EQ(FormAlterar->EditTC->text(), QStringLiteral("5,00"));
            EXPECT_EQ(FormAlterar->EditTI->text(), QStringLiteral("15"));
            EXPECT_TRUE(FormAlterar->ComboBoxTL->isEnabled());
            // The address from the row, the gateway and mask from the interface's record.
            // The responder records a request on its own thread, a moment after it answers.
            EXPECT_TRUE(respondedor_.EsperarDatagramas(1));
            EXPECT_EQ(respondedor_.Recebidos().value(0), PedidoSetup());
            EXPECT_EQ(FormAlterar->EditIP4->text(), QStringLiteral("1"));
            EXPECT_EQ(FormAlterar->EditGW1->text(), QStringLiteral("127"));
            EXPECT_EQ(FormAlterar->EditGW4->text(), QStringLiteral("254"));
            EXPECT_EQ(FormAlterar->RadioGroupMascSubRede->ItemIndex(), 2);
            EXPECT_EQ(FormAlterar->ComboBoxMascSubRede->count(), 9);
            EXPECT_EQ(FormAlterar->ComboBoxMascSubRede->currentIndex(), c.mascara);
            EXPECT_TRUE(FormAlterar->BitBtnAlterar->isEnabled());
            EXPECT_FALSE(FormMain->isVisible());
        });
    }
}

// ---- The change window: refusals ---------------------------------------------------------------

// The row's ratios as the window can show them, or not at all: a row that cannot be read (with
// its message), a null field, or a value the fields would cut or round (TI 300 as "30", 15.7
// as "16", a TP beyond 9999.99, TP 0.0004 or TC 2.345 with more decimals than the field keeps)
// leaves the field empty, and "Alterar" unchanged refuses it and sends nothing. A ratio the
// meter holds but the field cannot show is no mistake of the operator's: "Alterar" asks for one
// to be typed; what the operator then types wrong is invalid as always.
TEST_F(Alterar, RelacoesQueAJanelaNaoMostraNaoSaoUsadas) {
    struct Caso {
        const char* nome;
        const char* sql;
        QString tp, tc, ti;   // what the fields show
        QString recusa;       // the refusal of "Alterar"
        bool ilegivel = false;
        const char* digitadoTP = nullptr;   // typed in the TP field before "Alterar"
    };
    const QString kTP = QStringLiteral("TP inválido!");
    const QString kTI = QStringLiteral("TI inválido!");
    const QString kDigitarTP = QStringLiteral("O medidor tem um TP que este campo não pode mostrar. Digite o TP desejado.");
    const Caso casos[] = {
        {"TI 300", "TI = 300", QStringLiteral("100,00"), QStringLiteral("5,00"), {}, kTI},
        {"TI 15.7", "TI = 15.7", QStringLiteral("100,00"), QStringLiteral("5,00"), {}, kTI},
        {"TP nulo", "TP = NULL", {}, QStringLiteral("5,00"), QStringLiteral("15"), kTP},
        {"TP 12345.5", "TP = 12345.5", {}, QStringLiteral("5,00"), QStringLiteral("15"), kDigitarTP},
        {"TP 0.0004", "TP = 0.0004", {}, QStringLiteral("5,00"), QStringLiteral("15"), kDigitarTP},
        {"TP 0.0004, texto errado digitado", "TP = 0.0004", {}, QStringLiteral("5,00"), QStringLiteral("15"), kTP,
         false, "1a"},
        {"TC 2.345", "TC = 2.345", QStringLiteral("100,00"), {}, QStringLiteral("15"),
         QStringLiteral("O medidor tem um TC que este campo não pode mostrar. Digite o TC desejado.")},
        {"TP em texto", "TP = 'abc'", {}, {}, {}, kTP, true},
    };
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NovoCaso();
        auto& sim = Medidor148();
        {
            QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao(), false));
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE medidor SET %1").arg(QLatin1String(c.sql))));
            ASSERT_TRUE(Medidor()->Refresh());
            ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), static_cast<int>(kSerie)));
        }
        sim.LimparRequisicoes();
        Abrir(
            [&] {
                EXPECT_EQ(FormAlterar->EditTP->text(), c.tp);
                EXPECT_EQ(FormAlterar->EditTC->text(), c.tc);
                EXPECT_EQ(FormAlterar->EditTI->text(), c.ti);
                if (c.digitadoTP)
                    FormAlterar->EditTP->setText(QString::fromLatin1(c.digitadoTP));
                dialogos_.EsperarMensagem(plataforma::BotaoOk, c.recusa);
                FormAlterar->BitBtnAlterarClick();
            },
            c.ilegivel ? QStringLiteral("não pode ser lida") : QString());
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_EQ(Escritas(sim), 0);
        EXPECT_TRUE(SetIps().isEmpty());
        dialogos_.Limpar();
    }
}


TEST_F(Alterar, CamposRecusadosNaoEnviamNada) {
    auto& sim = Medidor148();
    const QString kTP = QStringLiteral("TP inválido!");
    const QString kTI = QStringLiteral("TI inválido!");
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        QString mensagem;
        QWidget* foco;
    };
    TFormAlterar* j = FormAlterar;
    const auto TP = [j](const char* t) { return [j, t] { j->EditTP->setText(QString::fromLatin1(t)); }; };
    const auto Octeto = [j](QLineEdit* e, const char* t) { return [e, t] { e->setText(QString::fromLatin1(t)); }; };
    const Caso casos[] = {
        {"sem descrição", [j] { j->EditDescr->clear(); }, QStringLiteral("Preencha o campo de descrição do dispositivo!"),
         j->EditDescr},
        {"TP -1", TP("-1"), kTP, j->EditTP},
        {"TP 10000", TP("10000"), kTP, j->EditTP},
        // More decimals than the field shows; below 0,01.
        {"TP 2,345", TP("2,345"), kTP, j->EditTP},
        {"TP 0,001", TP("0,001"), kTP, j->EditTP},
        {"TP texto", TP("1a"), kTP, j->EditTP},
        // A ratio of 0 would scale every value the meter shows to zero.
        {"TP 0", TP("0"), kTP, j->EditTP},
        {"TC", [j] { j->EditTC->setText(QStringLiteral("-0,5")); }, QStringLiteral("TC inválido!"), j->EditTC},
        {"TC 0,00", [j] { j->EditTC->setText(QStringLiteral("0,00")); }, QStringLiteral("TC inválido!"), j->EditTC},
        {"descrição em branco", [j] { j->EditDescr->setText(QStringLiteral("   ")); },
         QStringLiteral("Preencha o campo de descrição do dispositivo!"), j->EditDescr},
        {"TI 61", [j] { j->EditTI->setText(QStringLiteral("61")); }, kTI, j->EditTI},
        {"TI texto", [j] { j->EditTI->setText(QStringLiteral("x")); }, kTI, j->EditTI},
        {"octeto 256", Octeto(j->EditIP1, "256"), kOcteto, j->EditIP1},
        {"octeto -1", Octeto(j->EditIP3, "-1"), kOcteto, j->EditIP3},
        {"octeto vazio", Octeto(j->EditGW2, ""), kOcteto, j->EditGW2},
        {"octeto letra", Octeto(j->EditGW4, "a"), kOcteto, j->EditGW4},
        // A connection type the current model does not have.
        {"TL", [j] { teste::Atual()->Modelo = 176; j->ComboBoxTL->setCurrentIndex(1); }, QStringLiteral("TL inválido!"),
         j->ComboBoxTL},
    };
    Abrir([&] {
        sim.LimparRequisicoes();
        respondedor_.LimparRecebidos();
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            Preencher(QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("15"), sim.Endereco());
            for (QLineEdit* e : {j->EditGW1, j->EditGW2, j->EditGW3, j->EditGW4})
                e->setText(QStringLiteral("1"));
            j->EditDescr->setText(QStringLiteral("Painel"));
            c.preparar();
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
            j->BitBtnAlterarClick();
            EXPECT_EQ(dialogos_.Pendentes(), 0);
            EXPECT_EQ(j->focusWidget(), c.foco);
            EXPECT_TRUE(j->BitBtnAlterar->isEnabled());
            EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        }
        // The octet check on its own, as when an octet edit is left.
        for (const char* t : {"256", "-1", "", "a"}) {
            j->EditIP2->setText(QString::fromLatin1(t));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, kOcteto);
            EXPECT_FALSE(j->VerificarOcteto(j->EditIP2)) << t;
            EXPECT_EQ(j->focusWidget(), j->EditIP2);
        }
        for (const char* t : {"0", "255"}) {
            j->EditIP2->setText(QString::fromLatin1(t));
            EXPECT_TRUE(j->VerificarOcteto(j->EditIP2)) << t;
        }
    });
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(SetIps().isEmpty());
    EXPECT_EQ(Linha(kSerie).IPClient, sim.Endereco());
}

TEST_F(Alterar, MedidorComOutraSerieOuLeituraDiferenteNaoEProgramado) {
    struct Caso {
        const char* nome;
        bool outraSerie;
        QString mensagem;
    };
    const Caso casos[] = {
        {"outra série", true, QStringLiteral("Número de série inválido!")},
        {"leitura diferente", false, QStringLiteral("Código -8: ERROR_PROGRAMMING!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NovoCaso();
        // The meter keeps its own TP whatever is written.
        auto armado = std::make_shared<std::atomic<Simulador*>>(nullptr);
        auto& sim = Dispositivo(1, 1, kSerie, 148, 0, 12, [armado](const teste::RequisicaoRegistrada& r) {
            if (Simulador* s = armado->load(); s && r.funcao == 16 && r.endereco == 0)
                s->DefinirHolding(1, 40001, 0x1234);
        });
        armado->store(&sim);
        sim.DefinirSlaveId(1, QByteArray::fromHex("940C0C"));
        sim.DefinirInputBytes(1, 30001, SerieBE(c.outraSerie ? 7654321 : kSerie));
        Cadastrar({static_cast<int>(kSerie), sim.Endereco(), 148, 0, 12, 1, QStringLiteral("Painel")});
        TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
        interfaces_.DefinirSetup(teste::RegistroSetup(sim.Endereco(), 8, QStringLiteral("127.0.0.254")));
        Abrir([&] {
            Preencher(QStringLiteral("12,5"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("127.0.0.9"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
            FormAlterar->BitBtnAlterarClick();
            EXPECT_EQ(dialogos_.Pendentes(), 0);
            // Only cancelling is left.
            EXPECT_FALSE(FormAlterar->BitBtnAlterar->isEnabled());
            EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        });
        int escritas = 0;
        for (const auto& r : sim.Requisicoes())
            escritas += r.funcao == 5 || r.funcao == 6 || r.funcao == 16;
        EXPECT_EQ(escritas, c.outraSerie ? 0 : 1);
        EXPECT_FALSE(sim.Coil(1, 6));
        EXPECT_TRUE(SetIps().isEmpty());
        EXPECT_EQ(Linha(kSerie).IPClient, sim.Endereco());
    }
}

// Both parameter windows believe an identification only when it says what the meter is and
// comes from the meter whose serial was confirmed: a short reply, model 0, a model this
// program does not know, or another meter (serial 9999) answering as unit 2 at the same
// address ends the press with a message, nothing written and the row's model as it was; the
// meter's own reply still programs it. The 147/148 window asks its identification at the
// confirmed unit (function 17), where a reply from another unit is no reply at all: that
// case is the other window's only.
TEST_F(Alterar, IdentificacaoQueNaoIdentificaOMedidorNaoProgramaNada) {
    enum class Janela { Old146, Alterar148 };
    struct Caso {
        const char* nome;
        QByteArray (*resposta)(const QByteArray& propria);   // from the meter's own identity
        bool outraUnidade;
        const char* mensagem;   // nullptr: the change goes through
        int modeloNaLinha = 0;  // the model the 146 window's row takes; 0: the row's own
    };
    const char* const kInvalida = "identificação válida";
    const Caso casos[] = {
        {"1 byte", [](const QByteArray& p) { return p.left(1); }, false, kInvalida},
        {"2 bytes", [](const QByteArray& p) { return p.left(2); }, false, kInvalida},
        {"zeros", [](const QByteArray&) { return QByteArray(3, '\0'); }, false, kInvalida},
        {"modelo 44", [](const QByteArray& p) { return QByteArray(1, char(44)) + p.mid(1); }, false, kInvalida},
        {"outra unidade", [](const QByteArray& p) { return p; }, true, "Número de série inválido!"},
        {"a do medidor", [](const QByteArray& p) { return p; }, false, nullptr},
        // A known model other than the row's: the 146 window's row takes it (the 147/148
        // window writes no model to its row).
        {"outro modelo conhecido", [](const QByteArray& p) { return QByteArray(1, char(145)) + p.mid(1); }, false,
         nullptr, 145},
    };
    FormAlteraOld = new TFormAlteraOld();
    const auto fim = qScopeGuard([] {
        delete FormAlteraOld;
        FormAlteraOld = nullptr;
    });
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const Janela janela : {Janela::Old146, Janela::Alterar148}) {
        for (const Caso& c : casos) {
            const bool old = janela == Janela::Old146;
            if (c.outraUnidade && !old)
                continue;
            SCOPED_TRACE(std::string(old ? "146: " : "148: ") + c.nome);
            NovoCaso();
            dialogos_.Limpar();
            const int modelo = old ? 146 : 148;
            const QByteArray propria = QByteArray::fromHex(old ? "921228" : "940C0C");
            Simulador* sim = nullptr;
            const uint32_t serie = kSerie;
            if (old) {
                sim = &SimuladoAtual(1, static_cast<int>(serie), modelo, 255, 40);
                sim->DefinirInputBytes(1, 30001, SerieBE(serie));
                FormAlteraOld->setModal(true);
                FormAlteraOld->show();
                FormAlteraOld->TimerIniciaLeituras->stop();
                sim->DefinirIdentificacao(1, c.resposta(propria));
            } else {
                sim = &Medidor148();
                sim->DefinirSlaveId(1, c.resposta(propria));
            }
            if (c.outraUnidade) {
                sim->AdicionarUnidade(2, 9999);
                sim->DefinirInputBytes(2, 30001, SerieBE(9999));
                sim->DefinirFalha(teste::Falha::UnidadeErrada, 0, -1, 0x76);
            }
            sim->LimparRequisicoes();
            const QString mensagem = QString::fromUtf8(c.mensagem ? c.mensagem : "Dispositivo alterado!");
            if (old) {
                // The simulated meter holds no ratios: a TC of 0 is no ratio and is refused, and
                // the KE is at least TP times TC.
                FormAlteraOld->EditTP->setText(QStringLiteral("2"));
                FormAlteraOld->EditTC->setText(QStringLiteral("5"));
                FormAlteraOld->EditKE->setText(QStringLiteral("10"));
                dialogos_.EsperarMensagem(plataforma::BotaoOk, mensagem);
                FormAlteraOld->BitBtnAlterarClick();
                EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
                EXPECT_EQ(FormAlteraOld->isVisible(), c.mensagem != nullptr);
                FormAlteraOld->hide();
            } else {
                Abrir([&] {
                    // The meter keeps its address: the press is about its identification.
                    Preencher(QStringLiteral("12,5"), QStringLiteral("5"), QStringLiteral("7"), sim->Endereco());
                    dialogos_.EsperarMensagem(plataforma::BotaoOk, mensagem);
                    FormAlterar->BitBtnAlterarClick();
                    EXPECT_TRUE(EsperarAte([&] { return dialogos_.Pendentes() == 0 && !dialogos_.CursorEsperaLigado(); }));
                    // A refused press leaves only "Cancelar".
                    if (c.mensagem && FormAlterar->isVisible()) {
                        EXPECT_FALSE(FormAlterar->BitBtnAlterar->isEnabled());
                        FormAlterar->BitBtnCancelarClick();
                    }
                });
                EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
                EXPECT_EQ(SetIps().isEmpty(), c.mensagem != nullptr);
            }
            int escritas = 0;
            bool relacao = false;
            for (const auto& r : sim->Requisicoes()) {
                escritas += r.funcao == 5 || r.funcao == 6 || r.funcao == 16;
                relacao = relacao || (r.funcao == 16 && r.unidade == 1 && r.endereco == 0);
            }
            // Refused: nothing at all; programmed: the ratio typed reached the meter.
            EXPECT_EQ(escritas == 0, c.mensagem != nullptr) << escritas;
            EXPECT_EQ(relacao, c.mensagem == nullptr);
            EXPECT_EQ(Linha(static_cast<int>(serie)).Modelo, old && c.modeloNaLinha ? c.modeloNaLinha : modelo);
        }
    }
}

// ---- The change window: programming -------------------------------------------------------------

TEST_F(Alterar, ProgramaOMedidorEAtualizaALinhaSoComAConfirmacao) {
    const struct {
        const char* nome;
        const char* resposta;   // the interface's answer to the set-IP record ("" none)
        const char* mensagem;   // shown by the thread on a refusal
        bool alterado;
    } casos[] = {
        {"sem resposta", "", nullptr, false},
        {"recusado", "000000FB00", "Erro na programação do dispositivo!", false},
        {"confirmado", "000000FB", nullptr, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        NovoCaso();
        auto& sim = Medidor148();
        // The meter at the new address once its interface took it, with what was written.
        DefinirRelacoes(MedidorEm(9), 1, 40001, 12.5f, 12.5f, 1, 1, 7);
        interfaces_.DefinirRespostaProgramacao(QByteArray::fromHex(c.resposta));
        EstadoLeitura = kLeituraSelecionar;
        ResultadoProgramacao = 0x55;
        bool fechou = false;
        Abrir([&] {
            // TP with a dot, TC with a comma; the class C mask of 6 host bits.
            Preencher(QStringLiteral("12.5"), QStringLiteral("12,5"), QStringLiteral("7"), QStringLiteral("127.0.0.9"));
            FormAlterar->EditDescr->setText(QStringLiteral("Painel novo"));
            FormAlterar->ComboBoxTL->setCurrentIndex(1);   // "01 - Bifásico"
            FormAlterar->ComboBoxMascSubRede->setCurrentIndex(2);
            if (c.mensagem)
                dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
            if (c.alterado)
                dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
            // A silent interface is waited for briefly; an answer that comes, for the program's
            // own time, which a loaded machine never reaches.
            if (*c.resposta)
                teste::TimeoutsNominais();
            else
                teste::TimeoutsCurtos(1000);
            FormAlterar->BitBtnAlterarClick();
            EXPECT_TRUE(dialogos_.CursorEsperaLigado());
            EXPECT_EQ(FormAlterar->EditTP->text(), QStringLiteral("12,50"));
            EXPECT_EQ(FormAlterar->EditTC->text(), QStringLiteral("12,50"));
            EXPECT_FALSE(FormAlterar->BitBtnAlterar->isEnabled());
            // The meter has its new ratios, connection type and TI, and was told to apply them.
            uint8_t esperado[8];
            const float doze = 12.5f;
            std::memcpy(esperado, &doze, 4);
            std::memcpy(esperado + 4, &doze, 4);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(sim.Holding(1, 40001 + i), esperado[2 * i] << 8 | esperado[2 * i + 1]) << i;
            EXPECT_EQ(sim.Holding(1, 40006), 0x0107);
            EXPECT_TRUE(sim.Coil(1, 6));
            ASSERT_TRUE(respondedor_.EsperarDatagramas(2));
            ASSERT_EQ(SetIps().size(), 1);
            const QByteArray registro = SetIps().first();
            EXPECT_EQ(registro.size(), kTamanhoSetup);
            EXPECT_EQ(registro.mid(4, 4), QByteArray::fromHex("7F000009"));
            EXPECT_EQ(registro.mid(16, 4), QByteArray::fromHex("7F0000FE"));
            EXPECT_EQ(uint8_t(registro.at(10)), 6);
            // Answered, refused or silent: the hourglass goes once the window knows.
            EXPECT_TRUE(EsperarAte([&] { return dialogos_.Pendentes() == 0 && !dialogos_.CursorEsperaLigado(); }));
            // Closed once confirmed; otherwise it stays open (looked at for a moment).
            fechou = EsperarAte([] { return !FormAlterar->isVisible(); }, c.alterado ? teste::kPrazoEventoMs : 100);
            if (!fechou) {
                // Left open with only "Cancelar" to press.
                EXPECT_FALSE(FormAlterar->BitBtnAlterar->isEnabled());
                FormAlterar->BitBtnCancelarClick();
            }
        });
        EXPECT_EQ(fechou, c.alterado);
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        const cadastro::LinhaMedidor l = Linha(kSerie);
        EXPECT_EQ(l.IPClient, c.alterado ? QStringLiteral("127.0.0.9") : sim.Endereco());
        EXPECT_EQ(l.Descricao, c.alterado ? QStringLiteral("Painel novo") : QStringLiteral("Painel"));
        EXPECT_DOUBLE_EQ(l.TP, c.alterado ? 12.5 : 100.0);
        EXPECT_DOUBLE_EQ(l.TC, c.alterado ? 12.5 : 5.0);
        EXPECT_DOUBLE_EQ(l.TI, c.alterado ? 7 : 15);
        EXPECT_DOUBLE_EQ(l.TL, c.alterado ? 1 : 48);
        EXPECT_EQ(Medidor()->RecordCount(), 1);
        if (c.alterado) {
            EXPECT_EQ(IPAtual, QStringLiteral("127.0.0.9"));
            EXPECT_EQ(ResultadoProgramacao, 0x55);
            EXPECT_EQ(IPNaGrade(kSerie), QStringLiteral("127.0.0.9"));
        }
        EXPECT_EQ(PodeBuscarUdp, 0);
        EXPECT_EQ(FormAlterar->UdpProgIP, nullptr);
    }
}

// "Cancelar" changes nothing: the current device stays the meter shown, and the grid goes back
// to its row even when the last address selected is another device's.
TEST_F(Alterar, CancelarDeixaODispositivoAtualESuaLinha) {
    auto& sim = Medidor148();
    auto& outro = Dispositivo(70, 1, 7654321, 146);
    Cadastrar({7654321, outro.Endereco(), 146});
    DefinirUltimoIP(outro.Endereco());
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), static_cast<int>(kSerie)));
    const teste::AtualAntes antes;
    EstadoLeitura = kLeituraSelecionar;
    Abrir([&] {
        FormAlterar->BitBtnCancelarClick();
        EXPECT_FALSE(FormAlterar->isVisible());
    });
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(antes.Igual());
    EXPECT_EQ(cadastro::LerLinha(Medidor()).NSerie, static_cast<int>(kSerie));
    EXPECT_EQ(Escritas(sim), 0);
    EXPECT_EQ(outro.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(SetIps().isEmpty());
    EXPECT_EQ(FormAlterar->UdpProgIP, nullptr);
}

// What the window learns and changes of the meter it shows goes into the current device only
// once the meter and its interface took the change and the register row has it: then the
// current device is the meter as changed (ratios, connection type, TI, description, the
// identification re-read), under its new address when the interface was given one. Every
// refusal and failure leaves the current device exactly as it was, and the row too. Nothing
// ever reaches another registered device, nor the new address before the change.
TEST_F(Alterar, DispositivoAtualSoMudaComAAlteracaoConfirmada) {
    struct Caso {
        const char* nome;
        std::function<void(Simulador&)> preparar;   // the meter, once the window is open
        const char* tp;                              // typed in the TP field
        int final;                                   // last octet of the address typed
        const char* resposta;                        // the interface's answer to a set-IP ("" none)
        const char* mensagem;                        // what the press ends with, if anything
        bool alterado;
    };
    const auto semNada = [](Simulador&) {};
    const Caso casos[] = {
        {"TP recusado", semNada, "10000", 9, "000000FB", "TP inválido!", false},
        {"outra série", [](Simulador& m) { m.DefinirInputBytes(1, 30001, SerieBE(7654321)); }, "12,5", 9, "000000FB",
         "Número de série inválido!", false},
        {"medidor calado",
         [](Simulador& m) {
             m.DefinirFalha(teste::Falha::Silencio);
             teste::TimeoutsCurtosSemResposta({&m});
         },
         "12,5", 9, "000000FB", "Não foi possível comunicar", false},
        {"identificação que não identifica", [](Simulador& m) { m.DefinirSlaveId(1, QByteArray::fromHex("94")); },
         "12,5", 9, "000000FB", "identificação válida", false},
        {"leitura diferente", [](Simulador& m) { m.DefinirFalhaNoEndereco(teste::Falha::MenosRegistros, 1, -1, 3, 40001); },
         "12,5", 9, "000000FB", "ERROR_PROGRAMMING", false},
        {"interface recusa o endereço", semNada, "12,5", 9, "000000FB00", "Erro na programação do dispositivo!", false},
        {"interface calada", semNada, "12,5", 9, "", nullptr, false},
        {"alterado no mesmo endereço", semNada, "12,5", 1, "000000FB", "Dispositivo alterado!", true},
        {"alterado com novo endereço", semNada, "12,5", 9, "000000FB", "Dispositivo alterado!", true},
    };
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NovoCaso();
        dialogos_.Limpar();
        auto& sim = Medidor148();
        // The same meter once its interface has the new address and it applied the change,
        // and another registered meter.
        auto& movido = MedidorEm(9);
        DefinirRelacoes(movido, 1, 40001, 12.5f, 5.0f, 1, 1, 7);
        auto& outro = Dispositivo(70, 1, 7654321, 146);
        Cadastrar({7654321, outro.Endereco(), 146});
        DefinirUltimoIP(outro.Endereco());
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), static_cast<int>(kSerie)));
        const cadastro::LinhaMedidor linhaAntes = Linha(kSerie);
        const teste::AtualAntes antes;
        interfaces_.DefinirRespostaProgramacao(QByteArray::fromHex(c.resposta));
        ResultadoProgramacao = 0x55;
        Abrir([&] {
            // A silent interface is waited for briefly; an answer that comes, for the
            // program's own time.
            if (*c.resposta)
                teste::TimeoutsNominais();
            else
                teste::TimeoutsCurtos(1000);
            c.preparar(sim);
            const QString endereco = QStringLiteral("127.0.0.%1").arg(c.final);
            Preencher(QString::fromLatin1(c.tp), QStringLiteral("5"), QStringLiteral("7"), endereco);
            FormAlterar->EditDescr->setText(QStringLiteral("Painel novo"));
            FormAlterar->ComboBoxTL->setCurrentIndex(1);   // "01 - Bifásico"
            if (c.mensagem)
                dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
            FormAlterar->BitBtnAlterarClick();
            // Refused, failed, or answered by the interface (or given up on): the hourglass
            // goes once the window knows.
            EXPECT_TRUE(EsperarAte([&] { return dialogos_.Pendentes() == 0 && !dialogos_.CursorEsperaLigado(); }));
            if (c.alterado) {
                EXPECT_TRUE(EsperarAte([] { return !FormAlterar->isVisible(); }));
            }
            EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
            if (FormAlterar->isVisible())
                FormAlterar->BitBtnCancelarClick();
        });
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
        const cadastro::LinhaMedidor linha = Linha(kSerie);
        if (!c.alterado) {
            EXPECT_TRUE(antes.Igual());
            EXPECT_EQ(linha.IPClient, linhaAntes.IPClient);
            EXPECT_EQ(linha.Descricao, linhaAntes.Descricao);
            EXPECT_DOUBLE_EQ(linha.TP, linhaAntes.TP);
            EXPECT_DOUBLE_EQ(linha.TL, linhaAntes.TL);
        } else {
            ::Dispositivo esperado = antes.Antes();
            esperado.IP = QStringLiteral("127.0.0.%1").arg(c.final);
            esperado.Descricao = QStringLiteral("Painel novo");
            esperado.TP = 12.5f;
            esperado.TC = 5;
            esperado.TipoLigacao = 1;
            esperado.TI = 7;
            // As the meter identifies itself (94 0C).
            esperado.Modelo = 148;
            esperado.Versao = 12;
            EXPECT_TRUE(antes.Tornou(esperado));
            EXPECT_TRUE(teste::LinhaDoDispositivo(linha, esperado));
        }
        // The meter is reached at its new address only once it has it.
        EXPECT_EQ(movido.QuantidadeRequisicoes() > 0, c.alterado && c.final == 9);
        EXPECT_EQ(outro.QuantidadeRequisicoes(), 0);
        EXPECT_EQ(Medidor()->RecordCount(), 2);
    }
}

// ---- Restricted level ----------------------------------------------------------------------------

TEST_F(Alterar, NivelRestritoNaoEnviaNemGrava) {
    auto& sim = Medidor148();
    Cadastrar({7654321, QStringLiteral("127.0.0.70"), 146});
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), static_cast<int>(kSerie)));
    Abrir([&] {
        AcessoRestrito = 1;
        Preencher(QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("127.0.0.9"));
        FormAlterar->BitBtnAlterarClick();
        EnviarRedeAlterar(FormAlterar);
        // An acknowledgement that got here anyway changes no row.
        ResultadoProgramacao = 0xAA;
        FormAlterar->UdpMsgProgrammed();
        EXPECT_TRUE(FormAlterar->isVisible());
    });

    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), static_cast<int>(kSerie)));
    dialogos_.EsperarModal([&](QDialog*) {
        FormAlterarIP->EditIP->setText(QStringLiteral("127.0.0.80"));
        FormAlterarIP->BitBtnAlteraIPClick();
        return int(QDialog::Rejected);
    });
    plataforma::MostrarModal(FormAlterarIP);

    const int antes = sim.QuantidadeRequisicoes();
    FormDescobrirNSerie->show();
    FormDescobrirNSerie->EditEnd->setText(QStringLiteral("245"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível descobrir"));
    FormDescobrirNSerie->BitBtnDescobrirClick();
    FormDescobrirNSerie->hide();
    // Nothing but reads of 245 to 247; no unit 254 asked, nothing offered.
    for (const auto& r : sim.Requisicoes().mid(antes)) {
        EXPECT_TRUE(r.funcao == 17 || r.funcao == 4) << int(r.funcao);
        EXPECT_NE(r.unidade, 254);
    }

    EXPECT_EQ(Escritas(sim), 0);
    EXPECT_TRUE(SetIps().isEmpty());
    EXPECT_EQ(Linha(kSerie).IPClient, sim.Endereco());
    EXPECT_EQ(Linha(7654321).IPClient, QStringLiteral("127.0.0.70"));
    EXPECT_EQ(Medidor()->RecordCount(), 2);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.TextosMensagens().size(), 1);
}

// ---- Serial-number discovery ---------------------------------------------------------------------

TEST(RegrasDescobrirNSerie, InicioDaVarredura) {
    const struct {
        const char* ultimo;
        bool crescente;
        int inicio;
    } casos[] = {
        {"", true, 1},     {"", false, 247},   {"100", false, 99}, {"100", true, 101},
        {"247", true, 1},  {"1", false, 247},  {"246", true, 247}, {"x", false, 247},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(InicioDescoberta(QString::fromLatin1(c.ultimo), c.crescente), c.inicio)
            << c.ultimo << (c.crescente ? " crescente" : " decrescente");
    }
}

TEST_F(Alterar, DescobertaPerguntaDe1a247EOfereceSoODesconhecido) {
    // Every unit id answers; the program knows them all (their records in use) but two: unit 5,
    // known by its serial number in another record, and unit 7, a device it does not know.
    auto sim = std::make_unique<Simulador>(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(sim->Iniciar());
    plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
    for (int u = 1; u <= 247; ++u) {
        const uint32_t serie = 1000000 + u;
        sim->AdicionarUnidade(uint8_t(u), serie);
        sim->DefinirSlaveId(uint8_t(u), QByteArray::fromHex("940C"));
        sim->DefinirInputBytes(uint8_t(u), 30001, SerieBE(serie));
        stDisp[u].Usado = u != 5 && u != 7;
    }
    stDisp[250].NSerie = 1000005;
    // Model code 1 keeps its serial number in 30027.
    sim->DefinirSlaveId(7, QByteArray::fromHex("01"));
    sim->DefinirInputBytes(7, 30001, SerieBE(0));
    sim->DefinirInputBytes(7, 30027, SerieBE(7777777));
    teste::Atual()->IP = sim->Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    // Only the unit ids the device does not have stay silent.
    teste::TimeoutsCurtosSemResposta({sim.get()});

    FormDescobrirNSerie->show();
    EXPECT_EQ(FormDescobrirNSerie->RadioGroupOrdem->ItemIndex(), 0);
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Este dispositivo não está cadastrado!"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível descobrir o número de série do dispositivo!"));
    FormDescobrirNSerie->BitBtnDescobrirClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().last().icone, Icone::Aviso);
    EXPECT_EQ(FormDescobrirNSerie->EditEnd->text(), QStringLiteral("247"));
    EXPECT_TRUE(FormDescobrirNSerie->BitBtnDescobrir->isEnabled());
    EXPECT_TRUE(FormDescobrirNSerie->RadioGroupOrdem->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // One identification request per unit id, 1 to 247 in order, after the single-device one;
    // the serial of unit 7 from 30027.
    QList<int> unidades;
    bool leu30027 = false;
    for (const auto& r : sim->Requisicoes()) {
        if (r.funcao == 17 && r.unidade != 254)
            unidades << r.unidade;
        leu30027 = leu30027 || (r.funcao == 4 && r.unidade == 7 && r.endereco == 26);
    }
    ASSERT_EQ(unidades.size(), 247);
    for (int i = 0; i < 247; ++i)
        ASSERT_EQ(unidades[i], i + 1);
    EXPECT_TRUE(leu30027);

    // Descending after a scan that stopped at 10: 9 first, down to 1; the silent unit ids are
    // passed over and unit 7 is offered again.
    for (int u = 1; u <= 247; ++u)
        if (u != 5 && u != 7)
            sim->RemoverUnidade(uint8_t(u));
    sim->LimparRequisicoes();
    FormDescobrirNSerie->EditEnd->setText(QStringLiteral("10"));
    FormDescobrirNSerie->RadioGroupOrdem->DefinirItemIndex(1);
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Este dispositivo não está cadastrado!"))
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível descobrir"));
    FormDescobrirNSerie->BitBtnDescobrirClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    unidades.clear();
    for (const auto& r : sim->Requisicoes())
        if (r.funcao == 17 && r.unidade != 254)
            unidades << r.unidade;
    EXPECT_EQ(unidades, (QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    FormDescobrirNSerie->hide();
}

TEST_F(Alterar, DescobertaCadastraPelaJanelaDeAdicionarEFecha) {
    auto sim = std::make_unique<Simulador>(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(sim->Iniciar());
    plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
    sim->AdicionarUnidade(3, 4242);
    sim->DefinirSlaveId(3, QByteArray::fromHex("940C"));
    sim->DefinirInputBytes(3, 30001, SerieBE(4242));
    teste::Atual()->IP = sim->Endereco();
    ConectarDispositivo();
    ASSERT_TRUE(SocketAtivo());
    teste::TimeoutsCurtosSemResposta({sim.get()});

    FormDescobrirNSerie->show();
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Este dispositivo não está cadastrado!"));
    dialogos_.EsperarModal([](QDialog* janela) {
        EXPECT_EQ(janela, FormAdicionar);
        // The serial comes from the scan; the operator types the address.
        EXPECT_EQ(FormAdicionar->EditNSerie->text(), QStringLiteral("0004242"));
        EXPECT_FALSE(FormAdicionar->EditNSerie->isEnabled());
        EXPECT_EQ(AdicaoManual, 0);
        FormAdicionar->BitBtnCancelarClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja adicionar outro?"));
    FormDescobrirNSerie->BitBtnDescobrirClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(FormDescobrirNSerie->isVisible());
    EXPECT_EQ(AdicaoManual, 1);
    // The scan ended at the device found.
    int ultima = 0;
    for (const auto& r : sim->Requisicoes())
        if (r.funcao == 17 && r.unidade != 254)
            ultima = r.unidade;
    EXPECT_EQ(ultima, 3);
}

} // namespace
