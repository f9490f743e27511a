// The configuration printout: the model-code text, the slot fill from register rows (fields,
// formats, login and model rules, channel names), and the menu command's pages through the
// scripted print dialogs.
#include "ImpressaoTeste.h"

#include "app/Main.h"
#include "core/Cfg.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "platform/Ambiente.h"
#include "platform/Tabela.h"
#include "reports/ImpressaoConfiguracao.h"
#include "support/DispositivoTeste.h"
#include "support/PortaRecusada.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTcpServer>

namespace {

using teste::SlotImpresso;

// Checks how rows of the device register become printed slots, eight to a page. The tests add rows
// through the table, then either call PreencherSlotImpressao, which reads the row under the
// table's cursor, or run the menu command for the whole printout. Results are read back from the
// shared page FormImprime or from the dialogs and PDFs recorded by dialogos_. Dialog answers are
// queued before the command runs, and page contents are captured in the callbacks while a page is
// previewed. The forms, data module, login level and current device are globals, so set-up order
// matters.
struct Linha {
    int nserie = 1;
    QString ip;
    int modelo = 16;
    int versao = 0;
    QString descricao;
    double tp = 1, tc = 1, ke = 1, tl = 0, ti = 0, ia = 0;
    int gravacao = 0;
    int g[10] = {};
    int firmware = 0;
};

class ImpressaoConfiguracao : public teste::PaginaImpressaoTeste {
protected:
    void SetUp() override {
        PaginaImpressaoTeste::SetUp();
        // The data module comes before the main window, and TearDown deletes them in the reverse
        // order.
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
        FormMain = new TFormMain();
        // Stopped so that its timeout cannot run in the middle of a test.
        FormMain->TimerAlertaVersaoFirmware->stop();
        // 1 is common access and 0 the administrator, as the slot test switches it.
        LoginNormal = 1;
        // Loading the last selected device sends no request unless a test asks for one.
        teste::Atual()->EnderecoCadastro = -1;
    }

    void TearDown() override {
        delete FormMain;
        FormMain = nullptr;
        delete DataModule1;
        DataModule1 = nullptr;
        PaginaImpressaoTeste::TearDown();
    }

    plataforma::TTabela* T() { return DataModule1->Tablemedidor; }

    // Appends one register row from `l` and posts it. The ASSERTs leave this function only: a
    // caller that must stop on a failed insert has to wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Cadastrar(const Linha& l) {
        plataforma::TTabela* t = T();
        ASSERT_TRUE(t->Append());
        const auto I = [t](const char* campo, qint64 v) { t->FieldByName(QString::fromLatin1(campo)).DefinirInteiro(v); };
        const auto R = [t](const char* campo, double v) { t->FieldByName(QString::fromLatin1(campo)).DefinirFloat(v); };
        I("NSerie", l.nserie);
        t->FieldByName(QStringLiteral("IPClient")).DefinirString(l.ip);
        I("Modelo", l.modelo);
        I("Versao", l.versao);
        t->FieldByName(QStringLiteral("Descricao")).DefinirString(l.descricao);
        R("TP", l.tp);
        R("TC", l.tc);
        R("KE", l.ke);
        R("TL", l.tl);
        R("TI", l.ti);
        R("IA", l.ia);
        I("Gravacao", l.gravacao);
        I("Firmware", l.firmware);
        // The array counts from 0 and the columns from 1, so g[0] goes to G1 and g[9] to G10.
        for (int i = 0; i < 10; ++i)
            t->FieldByName(QStringLiteral("G%1").arg(i + 1)).DefinirInteiro(l.g[i]);
        ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    }

    // `n` devices at 127.0.0.x with serial numbers 1001, 1002, …; odd rows of model 146.
    void CadastrarVarios(int n) {
        // Sub-model 255 is left out of the model code, so odd rows print "92" (146 in hexadecimal)
        // and even rows "10" (16).
        for (int i = 1; i <= n; ++i)
            Cadastrar({.nserie = 1000 + i, .ip = QStringLiteral("127.0.0.%1").arg(i), .modelo = i % 2 ? 146 : 16,
                       .versao = 255});
    }

    // Chooses the device that the printout loads first, by its address in the first row of the
    // settings table. It changes the stored setting and leaves the current device as it is.
    void DefinirUltimoIP(const QString& ip) {
        plataforma::TTabela* conf = DataModule1->Tableconf;
        conf->First();
        ASSERT_TRUE(conf->Edit());
        conf->FieldByName(QStringLiteral("UltimoIPSelecionado")).DefinirString(ip);
        ASSERT_TRUE(conf->Post());
    }

    // Serial number, model code and model name of each slot of the page being previewed ("" when
    // blank).
    static QStringList SlotsDaPagina() {
        QStringList r;
        // Blank slots are kept as empty strings, so the list has eight entries and index s - 1 is
        // slot s. A filled one reads like "1001/92/QUADRIX PLUS MM".
        for (int s = 1; s <= 8; ++s) {
            const auto slot = SlotImpresso(s);
            r << (slot.isEmpty() ? QString()
                                 : QStringList{slot.value(QStringLiteral("NSerie")), slot.value(QStringLiteral("Modelo")),
                                               slot.value(QStringLiteral("Tipo"))}
                                       .join(QLatin1Char('/')));
        }
        return r;
    }
};

// The code is the model in two hexadecimal digits, followed by the sub-model in two more unless
// that is 255. Thus 161 with 20 gives "A1 14", 5 with 255 gives the padded "05", and sub-model 0
// still prints as "00".
TEST_F(ImpressaoConfiguracao, CodigoDoModelo) {
    const struct {
        int modelo, versao;
        const char* texto;
    } casos[] = {{146, 255, "92"}, {161, 20, "A1 14"}, {5, 255, "05"}, {16, 0, "10 00"}, {250, 1, "FA 01"}};
    for (const auto& c : casos)
        EXPECT_EQ(CodigoModeloImpressao(c.modelo, c.versao), QLatin1String(c.texto)) << c.modelo << " " << c.versao;
}

TEST_F(ImpressaoConfiguracao, SlotPreenchidoPelaLinhaDoCadastro) {
    // The channel names follow the row's own model, sub-model and firmware (146 with sub-model
    // 255 from firmware 30 has a neutral channel: code 100 is "In"), whatever the current device.
    {
        // Values unlike those of the rows under test: a slot filled from the current device
        // instead of the row would show the wrong names, and the checks at the end of the loop
        // would notice a change to them.
        auto a = teste::Atual();
        a->Modelo = 148;
        a->Versao = 1;
        a->Firmware = 12;
        a->Gravacao = 1;
    }
    // Follows from the codes in mm.g: 2 is U, 4 is I, 52 is EA+ and 100 is In. Code 99 has no name
    // here, so G5 prints its heading alone.
    const QMap<QString, QString> canais146{
        {"IA_", "IA: 15"},    {"G1_", "G1 : U"},   {"G2_", "G2 : I"},   {"G3_", "G3 : EA+"}, {"G4_", "G4 : In"},
        {"G5_", "G5 : "},     {"G6_", "G6 : U"},   {"G7_", "G7 : I"},   {"G8_", "G8 : EA+"}, {"G9_", "G9 : U"},
        {"G10_", "G10: I"}};
    struct Caso {
        const char* nome;
        int slot;
        bool administrador;
        Linha linha;
        QMap<QString, QString> esperado;   // besides the headings, code, address, description and line
    };
    // Base row with mass memory. The variants below copy it and change a field or two, so a change
    // here moves the expected values of several cases.
    const Linha mm{.nserie = 1234567, .ip = "127.0.0.5", .modelo = 146, .versao = 255, .descricao = "Subestação Norte",
                   .tp = 120, .tc = 5, .ke = 3.6, .tl = 2, .ti = 15, .ia = 15, .gravacao = 1,
                   .g = {2, 4, 52, 100, 99, 2, 4, 52, 2, 4}, .firmware = 30};
    // Firmware 29: the general table, where code 100 is no neutral.
    Linha mm29 = mm;
    mm29.firmware = 29;
    QMap<QString, QString> canais146Geral = canais146;
    canais146Geral.insert(QStringLiteral("G4_"), QStringLiteral("G4 : ER-P"));
    // Base row without mass memory output. Recording mode 2 has no text, while 1 prints "Linear"
    // and 0 "Circular".
    Linha simples{.nserie = 12345, .ip = "127.0.0.6", .modelo = 16, .versao = 0, .descricao = "Painel",
                  .tp = 13.8, .tc = 0.5, .ke = 3.6, .tl = 1, .ti = 15, .gravacao = 2};
    // Same channel codes as mm under another model: the 160 table reads 4 as "UFF 1-2" and 52 as
    // "S1", and gives neither 99 nor 100 a name.
    Linha ng = mm;
    ng.modelo = 160;
    ng.versao = 0;
    Linha submodelo82 = simples;
    submodelo82.versao = 82;
    submodelo82.gravacao = 0;
    Linha desconhecido = simples;
    desconhecido.modelo = 99;
    Linha modelo152 = simples;
    modelo152.modelo = 152;

    QMap<QString, QString> esperadoMM{{"Tipo", "QUADRIX PLUS MM"}, {"NSerie", "1234567"}, {"TP", "TP: 120"},
                                      {"TC", "TC: 5"}, {"TL", "TL: 2"}, {"Grav_", "Linear"}};
    // Merging a map overwrites the values of keys already present, so these inserts both add
    // channels and, for firmware 29, replace the text of G4_.
    esperadoMM.insert(canais146);
    QMap<QString, QString> esperadoMM29 = esperadoMM;
    esperadoMM29.insert(canais146Geral);
    // The analyser's own table for a 160 row.
    QMap<QString, QString> esperadoNG{{"Tipo", "QUADRIX NG"}, {"NSerie", "1234567"}, {"TP", "TP: 120"},
                                      {"TC", "TC: 5"}, {"Grav_", "Linear"}};
    esperadoNG.insert({{"IA_", "IA: 15"},
                       {"G1_", "G1 : U"},
                       {"G2_", "G2 : UFF 1-2"},
                       {"G3_", "G3 : S1"},
                       {"G4_", "G4 : "},
                       {"G5_", "G5 : "},
                       {"G6_", "G6 : U"},
                       {"G7_", "G7 : UFF 1-2"},
                       {"G8_", "G8 : S1"},
                       {"G9_", "G9 : U"},
                       {"G10_", "G10: UFF 1-2"}});
    // Between them the cases use all eight slots. In common access TL appears for 146, for 152 and
    // for sub-model 82, but not for plain 16 or for 160; KE and TI appear for the administrator
    // alone. Decimals print with a comma, so 13.8 becomes "13,8".
    const Caso casos[] = {
        {"modelo com memória de massa, acesso comum", 1, false, mm, esperadoMM},
        {"firmware 29 do modelo 146: sem neutro", 7, false, mm29, esperadoMM29},
        {"administrador: KE, TL e TI em qualquer modelo; gravação 2 não sai", 8, true, simples,
         {{"Tipo", "Bexal"}, {"NSerie", "12345"}, {"TP", "TP: 13,8"}, {"TC", "TC: 0,5"}, {"KE", "KE: 3,6"},
          {"TL", "TL: 1"}, {"TI", "TI: 15"}}},
        {"acesso comum: sem KE, TL e TI", 4, false, simples,
         {{"Tipo", "Bexal"}, {"NSerie", "12345"}, {"TP", "TP: 13,8"}, {"TC", "TC: 0,5"}}},
        {"submodelo 82 imprime TL", 3, false, submodelo82,
         {{"Tipo", "Bexal"}, {"NSerie", "12345"}, {"TP", "TP: 13,8"}, {"TC", "TC: 0,5"}, {"TL", "TL: 1"},
          {"Grav_", "Circular"}}},
        {"modelo 152 imprime TL", 5, false, modelo152,
         {{"Tipo", "QUADRIX C"}, {"NSerie", "12345"}, {"TP", "TP: 13,8"}, {"TC", "TC: 0,5"}, {"TL", "TL: 1"}}},
        {"modelo sem nome", 6, false, desconhecido,
         {{"Tipo", "NSerie"}, {"NSerie", "12345"}, {"TP", "TP: 13,8"}, {"TC", "TC: 0,5"}}},
        {"modelo 160 no segundo slot imprime a memória de massa", 2, false, ng, esperadoNG},
        {"modelo 160 em outro slot não", 3, false, ng,
         {{"Tipo", "QUADRIX NG"}, {"NSerie", "1234567"}, {"TP", "TP: 120"}, {"TC", "TC: 5"}, {"Grav_", "Linear"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Empties the register, so that the row added next is the first and only one.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kEsvaziarCadastro));
        Cadastrar(c.linha);
        // The slot is filled from the cursor's row, so the cursor must stand on the new row before
        // the call.
        T()->First();
        LoginNormal = c.administrador ? 0 : 1;
        // The page outlives the loop's cases. Without this, labels enabled by the previous case
        // would still print and upset the count of controls below.
        LimparPaginaImpressao();
        QString erro;
        // The caller supplies the model code and it is printed unchanged; "CÓD" keeps this test
        // independent of CodigoModeloImpressao.
        ASSERT_TRUE(PreencherSlotImpressao(c.slot, QStringLiteral("CÓD"), erro)) << erro.toStdString();

        QMap<QString, QString> esperado = c.esperado;
        // Common to all cases. The separator line carries no text: SlotImpresso gives it a null
        // string, which compares equal to "".
        esperado.insert({{"QRLabelModelo", "Código.....:"}, {"QRLabelTipo", "Modelo.....:"},
                         {"QRLabelNSerie", "Série......:"}, {"QRLabelEnd", "Endereço IP:"},
                         {"QRLabelDescr", "Descrição..:"}, {"Modelo", "CÓD"}, {"Endereco", c.linha.ip},
                         {"Descricao", c.linha.descricao}, {"Linha", ""}});
        // Comparing whole maps also catches labels that should not have printed, such as KE in
        // common access.
        EXPECT_EQ(SlotImpresso(c.slot), esperado);
        // Nothing of any other slot, and the slot leaves the cursor and the current device alone.
        EXPECT_EQ(FormImprime->QuickRep1->ConteudoFolha(1).size(), 1 + esperado.size());
        EXPECT_EQ(T()->RecNo(), 1);
        EXPECT_EQ(ModeloAtual, 148);
        EXPECT_EQ(VersaoAtual, 1);
        EXPECT_EQ(GravacaoAtual, 1);
    }
}

// With no rows the command beeps once, shows the one message and stops before any print dialog. It
// is started through the menu action, which also checks that the action is connected.
TEST_F(ImpressaoConfiguracao, CadastroVazioAvisaPeloMenu) {
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo foi cadastrado!"));
    FormMain->MenuImprimir->trigger();
    EXPECT_EQ(dialogos_.Bips(), 1);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(dialogos_.Impressos().isEmpty());
}

TEST_F(ImpressaoConfiguracao, OitoDispositivosPorPaginaNaOrdemDoCadastro) {
    // One row, a full page, one row more than a page, and one more than two pages.
    for (const int n : {1, 8, 9, 17}) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kEsvaziarCadastro));
        CadastrarVarios(n);
        DefinirUltimoIP(QStringLiteral("127.0.0.1"));
        // Rounds up: 8 rows give 15 / 8 = 1 page, 9 give 16 / 8 = 2 and 17 give 24 / 8 = 3.
        const int paginas = (n + 7) / 8;
        QList<QStringList> vistas;
        for (int p = 0; p < paginas; ++p)
            dialogos_.EsperarImpressao(true, [&vistas] { vistas << SlotsDaPagina(); });

        FormMain->MenuImprimirClick();

        ASSERT_EQ(vistas.size(), paginas);
        for (int p = 0; p < paginas; ++p) {
            QStringList esperado;
            for (int s = 1; s <= 8; ++s) {
                // Position in the register of slot s on page p: the first slot of the second page
                // is 8 * 1 + 1 = 9, serial number 1009. Slots past n must be blank, which shows
                // that the previous page was cleared.
                const int i = 8 * p + s;
                esperado << (i <= n ? QStringLiteral("%1/%2").arg(1000 + i).arg(
                                          i % 2 ? QStringLiteral("92/QUADRIX PLUS MM") : QStringLiteral("10/Bexal"))
                                    : QString());
            }
            EXPECT_EQ(vistas[p], esperado) << "página " << p + 1;
        }
        // Each page is a print job of its own, with its own dialog and a PDF of one sheet.
        ASSERT_EQ(dialogos_.Impressos().size(), paginas);
        for (const QByteArray& pdf : dialogos_.Impressos())
            EXPECT_EQ(teste::PaginasPdf(pdf), 1);
        EXPECT_EQ(dialogos_.Mostrados().size(), paginas);
        EXPECT_EQ(T()->RecNo(), 1);   // back on the current device's row
    }
}

TEST_F(ImpressaoConfiguracao, DialogoCanceladoPulaSoAquelaPagina) {
    CadastrarVarios(9);
    // The last selected device is loaded first; its request to a closed loopback port fails
    // without a message and the printout goes on.
    const teste::PortaRecusada recusada("127.0.0.2");
    // The refusing port must exist while the command runs, hence the named object that lives to
    // the end of the test.
    const quint16 porta = recusada.Porta();
    ASSERT_NE(porta, 0);
    plataforma::DefinirPortaModbus(QStringLiteral("127.0.0.2"), porta);
    // Undoes the -1 of SetUp, so that loading the device does send its request.
    teste::Atual()->EnderecoCadastro = 1;
    DefinirUltimoIP(QStringLiteral("127.0.0.2"));

    // -1 is never a Tag seen here, so it would show that the second callback had not run.
    int tagNaSegunda = -1;
    QStringList segunda;
    dialogos_.EsperarImpressao(false);
    dialogos_.EsperarImpressao(true, [&] {
        tagNaSegunda = FormImprime->QuickRep1->Tag;
        segunda = SlotsDaPagina();
    });
    FormMain->MenuImprimirClick();

    EXPECT_EQ(ModeloAtual, 16);   // the device of 127.0.0.2 was loaded
    // Tag is 1 after a cancelled dialog and returns to 0 after an accepted one.
    EXPECT_EQ(tagNaSegunda, 1);
    EXPECT_EQ(FormImprime->QuickRep1->Tag, 0);
    EXPECT_EQ(segunda.first(), QStringLiteral("1009/92/QUADRIX PLUS MM"));
    // Nine rows leave one device for page 2, so its other seven slots are blank.
    EXPECT_EQ(segunda.count(QString()), 7);
    EXPECT_EQ(dialogos_.Impressos().size(), 1);   // page 2 only
}

// Calls the output sequence directly, twice, with the page filled by hand. The first dialog is
// cancelled and the second accepted, and neither may alter what the page shows.
TEST_F(ImpressaoConfiguracao, SequenciaRepetidaMostraOMesmoConteudo) {
    CadastrarVarios(3);
    T()->First();
    LimparPaginaImpressao();
    QString erro;
    // The slot number and the table's cursor advance together, so slot s receives row s.
    for (int s = 1; s <= 3; ++s, T()->Next())
        ASSERT_TRUE(PreencherSlotImpressao(s, QStringLiteral("92"), erro));
    const QList<relatorio::Controle> antes = FormImprime->QuickRep1->ConteudoFolha(1);

    QList<QStringList> vistas;
    dialogos_.EsperarImpressao(false, [&] { vistas << SlotsDaPagina(); });
    dialogos_.EsperarImpressao(true, [&] { vistas << SlotsDaPagina(); });
    FormImprime->SequenciaSaida(FormImprime->QuickRep1);
    EXPECT_EQ(FormImprime->QuickRep1->Tag, 1);
    EXPECT_TRUE(dialogos_.Impressos().isEmpty());
    FormImprime->SequenciaSaida(FormImprime->QuickRep1);
    EXPECT_EQ(FormImprime->QuickRep1->Tag, 0);

    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas[0], vistas[1]);
    // Slots 4 to 8 were never filled.
    EXPECT_EQ(vistas[0].mid(3), QStringList(5, QString()));
    EXPECT_EQ(FormImprime->QuickRep1->ConteudoFolha(1).size(), antes.size());
    ASSERT_EQ(dialogos_.Impressos().size(), 1);
    EXPECT_EQ(teste::PaginasPdf(dialogos_.Impressos()[0]), 1);
}

// A field that cannot be read ends the whole command: one error message, no further pages, and the
// cursor still returns to the current device.
TEST_F(ImpressaoConfiguracao, CampoIlegivelEncerraOComando) {
    CadastrarVarios(10);
    // A model code that is not a number, as an external edit of the register could leave it.
    {
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao()));
        ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE medidor SET Modelo = ? WHERE NSerie = ?")));
        q.addBindValue(QStringLiteral("abc"));
        q.addBindValue(1003);
        ASSERT_TRUE(q.exec());
    }
    // The UPDATE went round the table object, which has to read its rows again to see the new
    // value.
    ASSERT_TRUE(T()->Refresh());
    DefinirUltimoIP(QStringLiteral("127.0.0.1"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("abc"));

    FormMain->MenuImprimirClick();

    EXPECT_EQ(dialogos_.Mostrados().size(), 1);   // no preview of the page in progress
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(T()->RecNo(), 1);   // back on the current device's row
}

// However the printout ends, the device grid and the register's cursor come back to the row of
// the current device (the last selected one, which the printout loads): the panel, "Ler" and
// the highlighted row name one device.
TEST_F(ImpressaoConfiguracao, GradeVoltaAoDispositivoAtual) {
    struct Caso {
        const char* nome;
        int ilegivel;   // serial number of a row whose model cannot be read; 0: none
        int paginas;    // print dialogs shown
    };
    // Serial 1007 is the seventh row, so the bad field is met while page 1 is being filled and no
    // dialog appears. Without it, nine rows give two.
    const Caso casos[] = {
        {"impressa", 0, 2},
        {"encerrada por um campo ilegível", 1007, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kEsvaziarCadastro));
        CadastrarVarios(9);
        if (c.ilegivel) {
            QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao()));
            ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE medidor SET Modelo = 'x' WHERE NSerie = ?")));
            q.addBindValue(c.ilegivel);
            ASSERT_TRUE(q.exec());
            ASSERT_TRUE(T()->Refresh());
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("x"));
        }
        DefinirUltimoIP(QStringLiteral("127.0.0.5"));
        // The last selected device is the current one already: the printout loads it again
        // and leaves it as it was.
        ASSERT_TRUE(SelecionarUltimoDispositivo());
        // A copy taken before the command, to compare the whole device afterwards.
        const Dispositivo antes = DispositivoAtual();
        ASSERT_EQ(antes.NSerie, 1005);
        for (int p = 0; p < c.paginas; ++p)
            dialogos_.EsperarImpressao(false);

        FormMain->MenuImprimirClick();

        // Proves that the queued dialogs were really shown, including the error message in the
        // second case.
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(NSerieAtual, 1005);
        EXPECT_TRUE(DispositivoAtual() == antes);
        EXPECT_EQ(T()->RecNo(), 5);
        const QModelIndexList marcadas = FormMain->DBGridCadastro->selectionModel()->selectedRows();
        ASSERT_EQ(marcadas.size(), 1);
        EXPECT_EQ(marcadas[0].row(), 4);
    }
}

} // namespace
