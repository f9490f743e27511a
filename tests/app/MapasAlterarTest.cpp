// Every device of every example map (tools/mapas/) programmed through its change window as a
// newcomer tries it: selected, "Dispositivo > Alterar" opened and pressed with nothing
// changed (the meter keeps what it held), then with a new TC (the meter takes it and the
// window reads it back). Its panel shows a KE that is the product of its TP and TC.
#include "app/MapasServidosTeste.h"

#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "devices/Altera.h"
#include "programming/RegrasAlteraOld.h"
#include "support/InterfacesUdp.h"
#include "support/RespondedorUdp.h"

#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <map>
#include <set>
#include <string>

namespace {

using teste::DispositivoDeMapa;
using teste::DispositivoSimulado;
using teste::RequisicaoRegistrada;
using teste::Simulador;

// A device of a map, with the map's text kept for a fresh copy of the meter.
struct DispositivoListado {
    std::string mapa;
    int indice = 0;
    std::string serie;
    QString texto;   // the device's lines
};

QString PastaMapas() { return teste::ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas"); }

// Every device of every map, in the maps' order; its serial from its first "unidade" line.
std::vector<DispositivoListado> TodosOsDispositivos() {
    std::vector<DispositivoListado> todos;
    const QStringList mapas = QDir(PastaMapas()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& mapa : mapas) {
        QFile f(PastaMapas() + QLatin1Char('/') + mapa);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList dispositivos = DispositivoSimulado::DividirDispositivos(QString::fromUtf8(f.readAll()));
        for (int i = 0; i < dispositivos.size(); ++i) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("(?m)^\\s*unidade\\s+\\d+\\s+serie\\s+(\\d+)")).match(dispositivos[i]);
            todos.push_back({mapa.toStdString(), i, m.captured(1).toStdString(), dispositivos[i]});
        }
    }
    return todos;
}

const std::vector<DispositivoListado>& Dispositivos() {
    static const std::vector<DispositivoListado> todos = TodosOsDispositivos();
    return todos;
}

std::string Nome(const ::testing::TestParamInfo<size_t>& info) {
    const DispositivoListado& d = Dispositivos()[info.param];
    std::string nome = d.serie + "_" + d.mapa.substr(0, d.mapa.find('.'));
    for (char& c : nome)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
}

// The holding registers a request wrote, with the values it sent.
std::map<int, uint16_t> Escritos(const RequisicaoRegistrada& r) {
    std::map<int, uint16_t> e;
    const QByteArray& q = r.bytes;
    auto palavra = [&q](int i) { return uint16_t((uint8_t(q[i]) << 8) | uint8_t(q[i + 1])); };
    if (r.funcao == 6 && q.size() >= 12)
        e[40001 + r.endereco] = palavra(10);
    if (r.funcao == 16)
        for (int i = 0; i < r.quantidade && 13 + 2 * i + 1 < q.size(); ++i)
            e[40001 + r.endereco + i] = palavra(13 + 2 * i);
    return e;
}

class MapasAlterar : public teste::MapasServidosTeste, public ::testing::WithParamInterface<size_t> {
protected:
    const DispositivoListado& D() const { return Dispositivos()[GetParam()]; }

    // The device served on 127.0.0.2, the program started and the device added, which
    // selects it.
    void Preparar() {
        // The converter's interface answers UDP on the device's own address, as the simulator
        // command's --porta-udp does.
        interfaces_.DefinirSetup(teste::RegistroSetup(QStringLiteral("127.0.0.2"), 8, QStringLiteral("127.0.0.254")));
        ASSERT_TRUE(respondedor_.Iniciar());
        plataforma::DefinirDestinoUdp(respondedor_.Endereco(), respondedor_.Porta());
        const DispositivoDeMapa d{D().mapa.c_str(), D().indice, D().serie.c_str()};
        ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({d}, true));
        antes_ = std::make_unique<DispositivoSimulado>();
        QString erro;
        ASSERT_TRUE(antes_->CarregarMapa(D().texto, &erro)) << qPrintable(erro);
    }

    Simulador& Sim() { return *simuladores_.front(); }
    uint8_t Unidade() { return Sim().Dispositivo().Unidades().value(0, 1); }

    // The clock registers, which a press writes from the window's date and time.
    static bool Relogio(int registro) {
        const int r = alteracao::RegistroRelogioParametros(ModeloAtual);
        return (registro >= 42001 && registro <= 42004) || (registro >= r && registro < r + 4);
    }

    // "Dispositivo > Alterar": `dentro` runs in the change window once it has read the meter
    // (the window's own reading, started as its timer starts it).
    void Abrir(const std::function<void(QDialog*)>& dentro) {
        bool aberta = false;
        dialogos_.EsperarModal([&](QDialog* janela) {
            aberta = true;
            if (janela == FormAlteraOld) {
                FormAlteraOld->TimerIniciaLeituras->stop();
                FormAlteraOld->TimerIniciaLeiturasTimer();
            } else if (janela == FormAlterar) {
                // The window of the meters behind a converter asks the converter's set-up first.
                FormAlterar->TimerLeituraUDPTimer();
            }
            dentro(janela);
            return int(QDialog::Rejected);
        });
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispAlterar));
        EXPECT_TRUE(aberta);
    }

    // The window left without a press, "Não" to the question about another meter.
    void Cancelar(QDialog* janela) {
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
        if (janela != FormAlterar)
            Clicar(janela == FormAlteraOld ? FormAlteraOld->BitBtnCancelar : FormAlterarNG->BitBtnCancelar);
    }

    static QPushButton* BotaoAlterar(QDialog* janela) {
        if (janela == FormAlteraOld)
            return FormAlteraOld->BitBtnAlterar;
        if (janela == FormAlterarNG)
            return FormAlterarNG->BitBtnAlterar;
        return FormAlterar->BitBtnAlterar;
    }
    static QLineEdit* Descricao(QDialog* janela) {
        return janela == FormAlteraOld   ? FormAlteraOld->EditDescr
               : janela == FormAlterarNG ? FormAlterarNG->EditDescr
                                         : FormAlterar->EditDescr;
    }
    static QLineEdit* TP(QDialog* janela) {
        return janela == FormAlteraOld   ? FormAlteraOld->EditTP
               : janela == FormAlterarNG ? FormAlterarNG->EditTP
                                         : FormAlterar->EditTP;
    }
    static QLineEdit* TC(QDialog* janela) {
        return janela == FormAlteraOld   ? FormAlteraOld->EditTC
               : janela == FormAlterarNG ? FormAlterarNG->EditTC
                                         : FormAlterar->EditTC;
    }
    // The first ratio the window offers: TC, else TP (the variants that measure no current).
    struct Relacao {
        QLineEdit* campo;
        int registro;   // the first of its float's two registers
    };
    static Relacao PrimeiraRelacao(QDialog* janela) {
        QLineEdit* tc = TC(janela);
        if (tc->isEnabled() && !tc->text().isEmpty())
            return {tc, 40003};
        return {TP(janela), 40001};
    }

    // "Alterar" pressed, every question of an unchanged window answered "Sim": the press ends
    // in "Dispositivo alterado!". The requests it sent.
    QList<RequisicaoRegistrada> Pressionar(QDialog* janela) {
        Sim().LimparRequisicoes();
        // The analysers ask before every press, whatever changed.
        if (janela == FormAlterarNG)
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("impacto na campanha de medição em andamento"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
        Clicar(BotaoAlterar(janela));
        // Behind a converter the press ends when the converter acknowledges its set-up.
        if (janela == FormAlterar) {
            EXPECT_TRUE(Aguardar([this] { return dialogos_.Pendentes() <= 1; }));
        }
        return Sim().Requisicoes();
    }

    // The registers the requests wrote whose value now differs from the meter's before the
    // first press, clock aside, as "registro: antes -> agora".
    QStringList Mudados(const QList<RequisicaoRegistrada>& requisicoes) {
        std::map<int, uint16_t> escritos;
        for (const auto& r : requisicoes)
            for (auto [registro, valor] : Escritos(r))
                escritos[registro] = valor;
        QStringList mudados;
        for (auto [registro, valor] : escritos) {
            const uint16_t antes = antes_->Holding(1, registro), agora = Sim().Holding(Unidade(), registro);
            if (!Relogio(registro) && antes != agora)
                mudados << QStringLiteral("%1: %2 -> %3").arg(registro).arg(antes, 4, 16, QLatin1Char('0')).arg(agora, 4, 16, QLatin1Char('0'));
        }
        return mudados;
    }

    void TearDown() override {
        respondedor_.Parar();
        MapasServidosTeste::TearDown();
    }

    std::unique_ptr<DispositivoSimulado> antes_;
    teste::InterfacesUdp interfaces_;
    teste::RespondedorUdp respondedor_{interfaces_.Tratador(), 0, QStringLiteral("127.0.0.2")};
};

TEST_P(MapasAlterar, SemMudancaGuardaOQueOMedidorTinhaENovoTCChegaEVolta) {
    ASSERT_NO_FATAL_FAILURE(Preparar());
    // A click in the grid selects it again: its identification asked once and answered.
    Sim().LimparRequisicoes();
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    int identificacoes = 0;
    for (const auto& r : Sim().Requisicoes())
        identificacoes += r.funcao == 0x76;
    EXPECT_LE(identificacoes, 1);
    // The map's KE is the product of its TP and TC, as a meter keeps them.
    if (FormMain->EditKE->isVisible() && !FormMain->EditKE->text().isEmpty()) {
        bool ok[3] = {};
        const double tp = QLocale().toDouble(FormMain->EditTPFC->text(), &ok[0]);
        const double tc = QLocale().toDouble(FormMain->EditTC->text(), &ok[1]);
        const int ke = FormMain->EditKE->text().toInt(&ok[2]);
        ASSERT_TRUE(ok[0] && ok[1] && ok[2]) << qPrintable(FormMain->EditTPFC->text() + QLatin1Char('|') + FormMain->EditTC->text()
                                                           + QLatin1Char('|') + FormMain->EditKE->text());
        EXPECT_EQ(ke, qRound(tp * tc));
    }

    // Nothing changed: no erase question, "Dispositivo alterado!", the meter as it was.
    QString relacao;
    int registro = 0;
    QList<RequisicaoRegistrada> pedidos;
    QString descricao;
    int inicioDescricao = -1;
    ASSERT_NO_FATAL_FAILURE(Abrir([&](QDialog* janela) {
        // The description as registered, shown from its start however long it is.
        descricao = Descricao(janela)->text();
        inicioDescricao = Descricao(janela)->cursorPosition();
        const Relacao r = PrimeiraRelacao(janela);
        relacao = r.campo->text();
        registro = r.registro;
        pedidos = Pressionar(janela);
    }));
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    dialogos_.Limpar();
    EXPECT_EQ(descricao, DescricaoAtual);
    EXPECT_FALSE(descricao.isEmpty());
    EXPECT_EQ(inicioDescricao, 0);
    EXPECT_EQ(L(Mudados(pedidos)), "");
    // Neither memory the meter keeps is erased: no mass-memory (80) or aggregation (107) coil.
    for (const auto& r : pedidos)
        if (r.funcao == 5) {
            EXPECT_TRUE(r.endereco + 1 != 80 && r.endereco + 1 != 107) << r.endereco + 1;
        }

    // A new TC, half the one read (within every KE the maps hold).
    bool ok = false;
    const double antes = QLocale().toDouble(relacao, &ok);
    ASSERT_TRUE(ok) << qPrintable(relacao);
    const QString novo = QLocale().toString(antes > 1 ? antes / 2 : 2.0, 'f', 2);
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_NO_FATAL_FAILURE(Abrir([&](QDialog* janela) {
        PrimeiraRelacao(janela).campo->setText(novo);
        pedidos = Pressionar(janela);
    }));
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    dialogos_.Limpar();
    // Only the ratio's float changed (one or both of its words).
    const QStringList mudados = Mudados(pedidos);
    EXPECT_FALSE(mudados.isEmpty());
    for (const QString& m : mudados)
        EXPECT_TRUE(m.startsWith(QStringLiteral("%1:").arg(registro)) || m.startsWith(QStringLiteral("%1:").arg(registro + 1)))
            << qPrintable(m);
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    QString lido;
    ASSERT_NO_FATAL_FAILURE(Abrir([&](QDialog* janela) {
        lido = PrimeiraRelacao(janela).campo->text();
        Cancelar(janela);
    }));
    EXPECT_EQ(lido.toStdString(), novo.toStdString());
}

// Every change window refuses a ratio of 0 (it would scale every value the meter shows to zero)
// and a description left empty or blank (the device's name in the grid): its message, the focus
// on the field, "Alterar" still usable, and nothing written to the meter or its register row.
TEST_P(MapasAlterar, RelacaoZeroEDescricaoVaziaRecusadasSemGravarNada) {
    ASSERT_NO_FATAL_FAILURE(Preparar());
    const QString registrada = DescricaoAtual;
    ASSERT_FALSE(registrada.isEmpty());
    int recusados = 0;
    ASSERT_NO_FATAL_FAILURE(Abrir([&](QDialog* janela) {
        // The analysers' window asks for three characters at least.
        const QString descricao = janela == FormAlterarNG ? QStringLiteral("Digito no mínimo 3 caracteres para a descrição!")
                                                          : QStringLiteral("Preencha o campo de descrição do dispositivo!");
        const struct {
            const char* nome;
            QLineEdit* campo;
            const char* texto;
            QString mensagem;
        } casos[] = {
            {"TP 0", TP(janela), "0", QStringLiteral("TP inválido!")},
            {"TC 0,00", TC(janela), "0,00", QStringLiteral("TC inválido!")},
            {"descrição vazia", Descricao(janela), "", descricao},
            {"descrição em branco", Descricao(janela), "   ", descricao},
        };
        Sim().LimparRequisicoes();
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            // A ratio the window does not offer (the variants that measure no current).
            if (!c.campo->isEnabled() || c.campo->isHidden())
                continue;
            const QString antes = c.campo->text();
            c.campo->setText(QString::fromUtf8(c.texto));
            // The analysers ask about their campaign after the description's check.
            if (janela == FormAlterarNG && c.campo != Descricao(janela))
                dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("impacto na campanha de medição em andamento"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
            Clicar(BotaoAlterar(janela));
            EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
            EXPECT_EQ(janela->focusWidget(), c.campo);
            EXPECT_TRUE(janela->isVisible());
            EXPECT_TRUE(BotaoAlterar(janela)->isEnabled());
            c.campo->setText(antes);
            dialogos_.Limpar();
            ++recusados;
        }
        Cancelar(janela);
    }));
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    // Both descriptions and at least one ratio.
    EXPECT_GE(recusados, 3);
    for (const RequisicaoRegistrada& r : Sim().Requisicoes())
        EXPECT_FALSE(r.funcao == 5 || r.funcao == 6 || r.funcao == 15 || r.funcao == 16)
            << int(r.funcao) << " " << r.endereco;
    ASSERT_TRUE(cadastro::LocalizarSerie(DataModule1->Tablemedidor, QString::fromStdString(D().serie).toInt()));
    EXPECT_EQ(cadastro::LerLinha(DataModule1->Tablemedidor).Descricao, registrada);
}

// Every change window takes its ratio fields over the range they state, "0,01 - 9999,99", both
// ends included as the meter holds them (9999,99 is 9999.990234375 there): the meter gets that
// float and the next opening shows the text the press left in the field. Below 0,01, above
// 9999,99 or with more decimals than the field shows is refused before anything is written.
TEST_P(MapasAlterar, RelacoesNosLimitesDaFaixaGravadasEMostradasDeVolta) {
    ASSERT_NO_FATAL_FAILURE(Preparar());
    struct Caso {
        const char* texto;
        bool aceita;
    };
    const Caso casos[] = {{"9999,99", true}, {"0,01", true}, {"0,001", false}, {"2,345", false}, {"10000", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
        QString nome, deixado;
        int registro = 0;
        QList<RequisicaoRegistrada> pedidos;
        ASSERT_NO_FATAL_FAILURE(Abrir([&](QDialog* janela) {
            const Relacao r = PrimeiraRelacao(janela);
            registro = r.registro;
            nome = r.campo == TC(janela) ? QStringLiteral("TC") : QStringLiteral("TP");
            // The other ratio and KE within what the extremes ask of them.
            QLineEdit* outra = r.campo == TC(janela) ? TP(janela) : TC(janela);
            if (outra->isEnabled() && !outra->isHidden())
                outra->setText(QStringLiteral("1"));
            if (janela == FormAlteraOld && FormAlteraOld->EditKE->isEnabled())
                FormAlteraOld->EditKE->setText(QStringLiteral("10000"));
            r.campo->setText(QString::fromLatin1(c.texto));
            if (c.aceita) {
                pedidos = Pressionar(janela);
                deixado = r.campo->text();
                return;
            }
            Sim().LimparRequisicoes();
            if (janela == FormAlterarNG)
                dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("impacto na campanha de medição em andamento"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, nome + QStringLiteral(" inválido!"));
            Clicar(BotaoAlterar(janela));
            EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
            EXPECT_EQ(janela->focusWidget(), r.campo);
            pedidos = Sim().Requisicoes();
            Cancelar(janela);
        }));
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
        if (!c.aceita) {
            for (const RequisicaoRegistrada& q : pedidos)
                EXPECT_FALSE(q.funcao == 5 || q.funcao == 6 || q.funcao == 15 || q.funcao == 16)
                    << int(q.funcao) << " " << q.endereco;
            continue;
        }
        // The meter holds the float of the text the field was left with (the model 68 caps it
        // at 9999,75), least significant byte first.
        bool ok = false;
        const float esperado = static_cast<float>(QLocale().toDouble(deixado, &ok));
        ASSERT_TRUE(ok) << qPrintable(deixado);
        if (ModeloAtual != 68) {
            EXPECT_EQ(deixado.toStdString(), c.texto);
        }
        uint8_t bytes[4] = {};
        alteracao::FloatLSB(esperado, bytes);
        EXPECT_EQ(Sim().Holding(Unidade(), registro), uint16_t(bytes[0] << 8 | bytes[1]));
        EXPECT_EQ(Sim().Holding(Unidade(), registro + 1), uint16_t(bytes[2] << 8 | bytes[3]));
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
        QString mostrado;
        ASSERT_NO_FATAL_FAILURE(Abrir([&](QDialog* janela) {
            mostrado = PrimeiraRelacao(janela).campo->text();
            Cancelar(janela);
        }));
        dialogos_.Limpar();
        EXPECT_EQ(mostrado.toStdString(), deixado.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(TodosOsMapas, MapasAlterar, ::testing::Range(size_t(0), Dispositivos().size()), Nome);

// The table above is every device of the maps: each one found, with the serial it is added by.
TEST(MapasAlterarTabela, CadaDispositivoDosMapasComSuaSerie) {
    ASSERT_FALSE(Dispositivos().empty()) << qPrintable(PastaMapas());
    for (const DispositivoListado& d : Dispositivos())
        EXPECT_FALSE(d.serie.empty()) << d.mapa << " #" << d.indice;
}

} // namespace
