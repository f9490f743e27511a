// The printed reading report: the line helper, the opening block, the status codes and the
// configuration, the sections chosen by model and connection type, the THD extremes and the
// print command itself (preview, cancel, Ctrl+P, a print clicked while a request waits).
#include "support/JanelaPrincipalTeste.h"
#include "support/DispositivoTeste.h"

#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"
#include "reports/ImpressaoTeste.h"
#include "reports/RelatorioLeitura.h"
#include "reports/imprime.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

namespace {

using teste::Falha;
using teste::Simulador;

class RelatorioLeitura : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormImprime = new TFormImprime();
        LigarImpressaoLeitura(FormPomekLer);
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)); });
    }
    void TearDown() override {
        delete FormImprime;
        FormImprime = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    void Modelo(int modelo, int versao = 0, int firmware = 0, int tl = 0) {
        auto a = teste::Atual();
        a->Modelo = modelo;
        a->Versao = versao;
        a->Firmware = firmware;
        a->TipoLigacao = tl;
    }
    void Texto(const char* nome, const QString& texto) {
        if (auto* e = FormPomekLer->findChild<QLineEdit*>(QString::fromLatin1(nome)))
            e->setText(texto);
        else
            FormPomekLer->findChild<QLabel*>(QString::fromLatin1(nome))->setText(texto);
    }
    void AbaStatus(bool visivel) {
        QTabWidget* p = FormPomekLer->PageControl1;
        p->setTabVisible(p->indexOf(FormPomekLer->TabSheetStatus), visivel);
    }
    // The value-line captions ("EA+..:", "DR...:") and the headings of the report, in order.
    static QStringList Captions(const QStringList& linhas) {
        static const QRegularExpression caption(QStringLiteral("^[A-Za-z0-9+\\-. ]{5}:"));
        QStringList r;
        for (const QString& l : linhas) {
            if (l.startsWith(QStringLiteral("\r\n")))
                r << l.trimmed();
            else if (caption.match(l).hasMatch())
                r << l.left(6);
        }
        return r;
    }
    // The run of `nomes` right after `depois` in `captions`.
    static QStringList Depois(const QStringList& captions, const QString& depois, int n) {
        const qsizetype i = captions.indexOf(depois);
        return i < 0 ? QStringList() : captions.mid(i + 1, n);
    }
};

TEST_F(RelatorioLeitura, LinhaFormatadaPorCaracteres) {
    const struct {
        const char16_t* formato;
        std::initializer_list<QString> argumentos;
        QString esperado;
    } casos[] = {
        {u"%s %12s %-5s", {QStringLiteral("U....:"), QStringLiteral("220,5"), QStringLiteral("kV")},
         QStringLiteral("U....:        220,5 kV   ")},
        {u"%s %-6s", {QStringLiteral("Série......:"), QString()}, QStringLiteral("Série......:       ")},
        // Accented characters count once, a text wider than its field is never cut.
        {u"%3s|%-3s|", {QStringLiteral("ÁÉÍÓ"), QStringLiteral("ç")}, QStringLiteral("ÁÉÍÓ|ç  |")},
        {u"\r\n%s 100%%", {QStringLiteral("THD")}, QStringLiteral("\r\nTHD 100%")},
        // A missing argument prints as an empty field.
        {u"%s %4s.", {QStringLiteral("a")}, QStringLiteral("a     .")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LinhaFormatada(c.formato, c.argumentos), c.esperado);
    // Lines grow as long as they need: nothing stops at 127 characters.
    const QString longo(200, u'x');
    EXPECT_EQ(LinhaFormatada(u"%s %12s", {longo, QStringLiteral("1")}).size(), 213);
}

// The text page prints an entry's CRs as line starts and drops its LFs: a heading's two line
// breaks leave two empty lines above it.
TEST_F(RelatorioLeitura, QuebrasDeLinhaDoMemo) {
    TQuickRep* p = FormImprime->QuickRep2;
    p->Memo = {QStringLiteral("a"), QStringLiteral("\r\n\r\nTÍTULO"), QStringLiteral("\n"), QStringLiteral("b\n\r\n"),
               QStringLiteral("%17s\n")};
    EXPECT_EQ(p->LinhasMemo(), (QStringList{"a", "", "", "TÍTULO", "", "b", "", "%17s"}));
    QStringList impressas;
    for (const relatorio::Controle& c : p->ConteudoFolha(1))
        if (c.nome == QStringLiteral("QRMemo"))
            impressas << c.texto;
    EXPECT_EQ(impressas, p->LinhasMemo());
    // Sheets are counted in printed lines.
    p->Memo = {QString(QStringLiteral("\r")).repeated(p->LinhasPorFolha())};
    EXPECT_EQ(p->Folhas(), 2);
}

TEST_F(RelatorioLeitura, AberturaStatusEConfiguracao) {
    Modelo(148, 1, 12);
    Texto("EditModelo", QStringLiteral("94"));
    Texto("EditNSerie", QStringLiteral("815"));
    Texto("EditEnd", QStringLiteral("1.2.3"));
    Texto("EditDescr", QStringLiteral("Quadro"));
    Texto("EditVersao", QStringLiteral("3.7"));
    Texto("LabelCodErro", QStringLiteral("Sem erro"));

    AbaStatus(false);
    FormPomekLer->ListBoxStatusMedidor->addItem(QStringLiteral("(001) - não sai com a aba oculta"));
    QStringList l = LinhasRelatorioLeitura(FormPomekLer);
    ASSERT_GE(l.size(), 7);
    EXPECT_EQ(l[0], QStringLiteral("Software...: Xelorread TCP/IP Versão 1.99") + QString(34 - 7 + 1, u' ') +
                        QStringLiteral("Data..: 09/03/24"));
    EXPECT_EQ(l[1], QStringLiteral("Código.....: 94") + QString(23 + 1 + 27, u' ') +
                        QStringLiteral("Hora..: 07:05:03"));
    EXPECT_EQ(l[2], QStringLiteral("Série......: 815   "));
    EXPECT_EQ(l[3], QStringLiteral("Endereço IP: 1.2.3 ") + QString(55 - 7 + 1, u' ') + QStringLiteral("Estado: Sem erro"));
    EXPECT_EQ(l[4], QStringLiteral("Descrição..: Quadro"));
    EXPECT_EQ(l[5], QStringLiteral("Versão.....: 3.7   "));
    EXPECT_FALSE(l.join(QString()).contains(QStringLiteral("CÓDIGOS")));

    // Status tab shown, both lists empty: no heading, the address alone.
    FormPomekLer->ListBoxStatusMedidor->clear();
    AbaStatus(true);
    l = LinhasRelatorioLeitura(FormPomekLer);
    EXPECT_EQ(l[3], QStringLiteral("Endereço IP: 1.2.3 "));
    EXPECT_FALSE(l.join(QString()).contains(QStringLiteral("CÓDIGOS")));

    // A 200-character status item is one whole line; the module list has its own heading.
    const QString longo = QStringLiteral("(002) - ") + QString(192, u'z');
    FormPomekLer->ListBoxStatusMedidor->addItem(longo);
    FormPomekLer->ListBoxStatusModulo->addItem(QStringLiteral("(064) - Sem internet"));
    l = LinhasRelatorioLeitura(FormPomekLer);
    const qsizetype i = l.indexOf(QStringLiteral("\r\n\r\nCÓDIGOS DE ERRO MEDIDOR"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(l[i + 1], longo);
    EXPECT_EQ(l[i + 2], QStringLiteral("\r\n\r\nCÓDIGOS DE ERRO MÓDULO"));
    EXPECT_EQ(l[i + 3], QStringLiteral("(064) - Sem internet"));

    // Only the TP and TC labels shown: those two lines under the heading.
    for (QLabel* r : {FormPomekLer->LabelTP, FormPomekLer->LabelTC, FormPomekLer->LabelKE, FormPomekLer->LabelTL,
                      FormPomekLer->LabelTI})
        r->setVisible(r == FormPomekLer->LabelTP || r == FormPomekLer->LabelTC);
    Texto("EditTP", QStringLiteral("13,8"));
    Texto("EditTC", QStringLiteral("200"));
    l = LinhasRelatorioLeitura(FormPomekLer);
    const qsizetype c = l.indexOf(QStringLiteral("\r\n\r\nPARÂMETROS DE CONFIGURAÇÃO"));
    ASSERT_GE(c, 0);
    EXPECT_EQ(l[c + 1], QStringLiteral("TP...:         13,8"));
    EXPECT_EQ(l[c + 2], QStringLiteral("TC...:          200"));
    EXPECT_EQ(l[c + 3], QStringLiteral("\r\n\r\nMEDIÇÕES INSTANTÂNEAS"));
}

TEST_F(RelatorioLeitura, EtiquetaDoModelo161Submodelo48) {
    Simulador& sim = SimuladoAtual(1, 815, 161, 48, 10);
    const auto etiqueta = [] {
        for (const QString& l : LinhasRelatorioLeitura(FormPomekLer))
            if (l.startsWith(QStringLiteral("Descrição TAG:")))
                return std::optional<QString>(l);
        return std::optional<QString>();
    };
    // No reply: the line with an empty tag.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43301);
    EXPECT_EQ(etiqueta(), QStringLiteral("Descrição TAG:       "));
    sim.LimparFalha();
    sim.DefinirHoldingBytes(1, 43301, QByteArray("ABC\0\0D\0\0\0\0\0\0\0\0\0E", 16));
    EXPECT_EQ(etiqueta(), QStringLiteral("Descrição TAG: ABCD  "));
    // Another sub-model: no tag line, no request.
    teste::Atual()->Versao = 20;
    sim.LimparRequisicoes();
    EXPECT_EQ(etiqueta(), std::nullopt);
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
}

TEST_F(RelatorioLeitura, EnergiasEDemandasPorModelo) {
    struct Caso {
        int modelo;
        QStringList apos;   // the captions right after "ENERGIAS"
        bool demandas;      // the "DEMANDAS" heading
    };
    const QStringList quatro{"EA+..:", "EA-..:", "ER+..:", "ER-..:"};
    const Caso casos[] = {
        {242, quatro + QStringList{"ES...:", "DR...:", "MDR..:", "DI...:", "MDI..:"}, false},
        {176, quatro, false},
        {150, quatro + QStringList{"DEMANDAS", "DA...:", "MDA..:", "DS...:", "MDS..:"}, true},
        {115, quatro + QStringList{"DEMANDAS", "DA...:", "MDA..:"}, true},
        {96, {"EA+..:", "ER+..:", "DEMANDAS", "DA...:", "MDA..:"}, true},
        {68, {"EA+..:"}, false},
    };
    Texto("EditERP", QStringLiteral("12,500"));
    Texto("LabelERPuni", QStringLiteral("kVArh"));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modelo);
        Modelo(k.modelo, 0, 10, 0);
        const QStringList linhas = LinhasRelatorioLeitura(FormPomekLer);
        const QStringList c = Captions(linhas);
        EXPECT_EQ(Depois(c, QStringLiteral("ENERGIAS"), int(k.apos.size())), k.apos);
        // No energy or demand line besides those.
        static const QStringList todas{"EA+..:", "EA-..:", "ER+..:", "ER-..:", "ES...:", "DA...:", "MDA..:",
                                       "DS...:", "MDS..:", "DR...:", "MDR..:", "DI...:", "MDI..:", "DEMANDAS"};
        qsizetype n = 0;
        for (const QString& s : c)
            n += todas.contains(s);
        EXPECT_EQ(n, k.apos.size());
        EXPECT_EQ(c.contains(QStringLiteral("DEMANDAS")), k.demandas);
        if (k.modelo == 96) {
            EXPECT_TRUE(linhas.contains(QStringLiteral("ER+..:       12,500 kVArh")));
        }
    }
}

TEST_F(RelatorioLeitura, FasesPorTipoDeLigacao) {
    struct Caso {
        int tl;
        QStringList fases;
        bool faseFase;
    };
    const Caso casos[] = {
        {2, {"ENERGIAS FASE 1"}, false},
        {1, {"ENERGIAS FASE 1", "ENERGIAS FASE 3"}, false},
        {0, {"ENERGIAS FASE 1", "ENERGIAS FASE 2", "ENERGIAS FASE 3"}, true},
        {48, {"ENERGIAS FASE 1", "ENERGIAS FASE 2", "ENERGIAS FASE 3"}, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tl);
        Modelo(245, 255, 10, k.tl);
        const QStringList c = Captions(LinhasRelatorioLeitura(FormPomekLer));
        QStringList fases;
        for (const QString& s : c)
            if (s.startsWith(QStringLiteral("ENERGIAS FASE")))
                fases << s;
        EXPECT_EQ(fases, k.fases);
        EXPECT_EQ(c.contains(QStringLiteral("FASE-FASE")), k.faseFase);
        // Five lines each, phase by phase.
        const QString primeira = k.fases.first();
        EXPECT_EQ(Depois(c, primeira, 5),
                  (QStringList{"EA1+.:", "ER1+.:", "EA1-.:", "ER1-.:", "ES1..:"}));
    }
}

TEST_F(RelatorioLeitura, CorrenteDeNeutro) {
    const struct {
        int modelo, versao, firmware;
        bool neutro;
    } casos[] = {
        {176, 0, 10, true}, {145, 255, 30, true}, {145, 255, 29, false}, {145, 18, 1, true},
        {161, 0, 99, false}, {152, 255, 1, true}, {150, 255, 99, false},
    };
    Texto("EditINeutro", QStringLiteral("4,500"));
    Texto("LabelINeutro", QStringLiteral("A"));
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.modelo << "/" << k.versao << " fw " << k.firmware);
        Modelo(k.modelo, k.versao, k.firmware);
        const QStringList l = LinhasRelatorioLeitura(FormPomekLer);
        EXPECT_EQ(l.contains(QStringLiteral("IN...:        4,500 A    ")), k.neutro);
    }
}

// THD extremes: model 176 asks nothing and leaves them out without a text; 248 never has them;
// 243 from firmware 37 with the flag set prints them, and the loop's word order stays.
TEST_F(RelatorioLeitura, ExtremosDeTHD) {
    Simulador& sim = SimuladoAtual(1, 815, 243, 255, 37);
    sim.DefinirInput(1, 33013, 1);
    FormPomekLer->EditMinTHDU1->setVisible(true);
    FormPomekLer->EditMaxTHDU1->setVisible(true);
    const auto titulos = [] {
        QStringList r;
        for (const QString& l : LinhasRelatorioLeitura(FormPomekLer))
            if (l.contains(QStringLiteral("THD U E I")))
                r << l.trimmed();
        return r;
    };

    Modelo(176, 0, 70);
    sim.LimparRequisicoes();
    EXPECT_TRUE(titulos().isEmpty());
    EXPECT_TRUE(sim.Requisicoes().isEmpty());

    FormPomekLer->EditMinTHDU1->setText(QStringLiteral("1,25"));
    FormPomekLer->EditMaxTHDU1->setText(QStringLiteral("3,50"));
    EXPECT_EQ(titulos(), (QStringList{"MÍNIMOS - THD U E I", "MÁXIMOS - THD U E I"}));
    EXPECT_TRUE(sim.Requisicoes().isEmpty());

    Modelo(248, 255, 99);
    EXPECT_TRUE(titulos().isEmpty());

    Modelo(243, 255, 37);
    SemReordenar = 0;
    OrdemFloat[0] = 0x01;
    OrdemFloat[1] = 0x23;
    sim.LimparRequisicoes();
    EXPECT_EQ(titulos(), (QStringList{"MÍNIMOS - THD U E I", "MÁXIMOS - THD U E I"}));
    int leituras = 0;
    for (const auto& q : sim.Requisicoes())
        leituras += q.funcao == 4 && q.endereco + 30001 == 33013;
    EXPECT_EQ(leituras, 2);
    EXPECT_EQ(SemReordenar, 0);
    EXPECT_EQ(OrdemFloat[0], 0x01);
    EXPECT_EQ(OrdemFloat[1], 0x23);

    // The block's lines: the values and "%" in their columns.
    const QStringList l = LinhasRelatorioLeitura(FormPomekLer);
    const qsizetype i = l.indexOf(QStringLiteral("\r\n\r\nMÍNIMOS - THD U E I"));
    ASSERT_GE(i, 0);
    EXPECT_TRUE(l[i + 2].startsWith(QStringLiteral("THD U:       1,25   %    ")));
    EXPECT_TRUE(l[i + 3].endsWith(QStringLiteral("\n\r\n")));

    // Group hidden or the edit empty: left out.
    FormPomekLer->EditMinTHDU1->setVisible(false);
    FormPomekLer->EditMaxTHDU1->clear();
    EXPECT_TRUE(titulos().isEmpty());
}

// The minima and maxima sections print each value with the unit label the Min/Max tab reader
// wrote beside it.
TEST_F(RelatorioLeitura, ExtremosComAsUnidadesDaAba) {
    SimuladoAtual(1, 815, 243, 255, 37);
    Modelo(243, 255, 37);
    for (const char* rotulo : {"LabelMinUFN0", "LabelMaxI2"}) {
        ASSERT_NE(FormPomekLer->findChild<QLabel*>(QString::fromLatin1(rotulo)), nullptr) << rotulo;
    }
    Texto("EditMinUFN0", QStringLiteral("13,800"));
    Texto("LabelMinUFN0", QStringLiteral("kV"));
    Texto("EditMaxI2", QStringLiteral("1,500"));
    Texto("LabelMaxI2", QStringLiteral("kA"));
    const QStringList l = LinhasRelatorioLeitura(FormPomekLer);
    const auto linhaApos = [&l](const QString& titulo, const QString& inicio) {
        for (qsizetype i = l.indexOf(titulo); i >= 0 && i < l.size(); ++i)
            if (l[i].startsWith(inicio))
                return l[i];
        return QString();
    };
    const QString u = linhaApos(QStringLiteral("\r\nMÍNIMOS"), QStringLiteral("U....:"));
    EXPECT_TRUE(u.contains(QStringLiteral("13,800 kV"))) << u.toStdString();
    const QString i = linhaApos(QStringLiteral("\r\nMÁXIMOS"), QStringLiteral("I....:"));
    EXPECT_TRUE(i.contains(QStringLiteral("1,500 kA"))) << i.toStdString();
}

// The command: the memo holds the report alone; a cancelled dialog prints nothing and a rerun
// takes the texts of that moment; Ctrl+P prints too and leaves CtrlPressionado clear.
TEST_F(RelatorioLeitura, ImprimirCancelarECtrlP) {
    Modelo(148, 1, 12);
    AbaStatus(true);
    FormImprime->QRMemo->append(QStringLiteral("de outro relatório"));
    Texto("EditTP", QStringLiteral("13,8"));
    FormPomekLer->LabelTP->setVisible(true);
    dialogos_.EsperarImpressao(false);
    FormPomekLer->SpeedButtonImprimirClick();
    EXPECT_TRUE(dialogos_.Impressos().isEmpty());
    EXPECT_EQ(FormImprime->QuickRep2->Tag, 1);
    EXPECT_EQ(*FormImprime->QRMemo, LinhasRelatorioLeitura(FormPomekLer));
    EXPECT_TRUE(FormImprime->QRMemo->contains(QStringLiteral("TP...:         13,8")));

    Texto("EditTP", QStringLiteral("1,0"));
    QStringList vistas;
    dialogos_.EsperarImpressao(true, [&] { vistas = *FormImprime->QRMemo; });
    CtrlPressionado = 0;
    FormPomekLer->FormKeyDown(Qt::Key_Control);
    EXPECT_EQ(CtrlPressionado, 1);
    FormPomekLer->FormKeyDown(Qt::Key_P);
    EXPECT_EQ(CtrlPressionado, 0);
    ASSERT_EQ(dialogos_.Impressos().size(), 1);
    EXPECT_GE(teste::PaginasPdf(dialogos_.Impressos()[0]), 1);
    if (const QByteArray destino = qgetenv("XEL_PDF_LEITURA"); !destino.isEmpty()) {
        QFile f(QString::fromLocal8Bit(destino));
        if (f.open(QIODevice::WriteOnly))
            f.write(dialogos_.Impressos()[0]);
    }
    EXPECT_TRUE(vistas.contains(QStringLiteral("TP...:          1,0")));
    EXPECT_FALSE(vistas.contains(QStringLiteral("de outro relatório")));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

// A print clicked while a polling loop's request waits opens its preview right after that
// request, before the loop's next one (never inside the wait), with its own read; the loop's
// requests go on once it has closed.
TEST_F(RelatorioLeitura, ImpressaoDuranteUmaRequisicao) {
    Simulador& sim = SimuladoAtual(1, 815, 161, 48, 10);
    sim.DefinirHoldingBytes(1, 43301, QByteArray("TAG1", 4));
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 3, 40007);
    const LacoEmCurso laco;   // a polling loop on the stack
    int naVisualizacao = -1;
    dialogos_.EsperarImpressao(false, [&] { naVisualizacao = sim.QuantidadeRequisicoes(); });
    // Clicked once the held request has reached the device, so its wait is the one the click
    // lands in.
    teste::QuandoChegarem(sim, 1, [&] {
        FormPomekLer->SpeedButtonImprimirClick();
        EXPECT_EQ(dialogos_.Pendentes(), 1);   // not yet
        sim.LiberarRetida();
    });
    uint8_t b[16] = {};
    EXPECT_EQ(LerHoldingRegisters(1, 40007, 1, b, sizeof b), 1);
    // Shown before the loop's next request, after the held one and the report's tag read.
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(naVisualizacao, 2);
    EXPECT_TRUE(FormImprime->QRMemo->contains(QStringLiteral("Descrição TAG: TAG1  ")));
    EXPECT_EQ(LerHoldingRegisters(1, 40007, 1, b, sizeof b), 1);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 3);
}

} // namespace
