// The reading report as a text file and the sections of the DC model and of model 68 in both
// reports: the lines by model, sub-model and connection type, the file's bytes, the save
// command's failures, and model 68's alarm settings read from the simulated device.
#include "support/JanelaPrincipalTeste.h"
#include "support/DispositivoTeste.h"

#include "core/Emulador.h"
#include "core/Exportacao.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "devices/Alarmes.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"
#include "reports/RelatorioLeitura.h"
#include "tariffs/Parametros.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

using teste::Falha;
using teste::Simulador;

// n blanks; a text right-aligned in n characters.
QString P(int n) { return QString(n, u' '); }
// Only pads: a text longer than n comes back whole, because rightJustified does not truncate
// unless asked to.
QString R(const QString& texto, int n) { return texto.rightJustified(n); }

// Fixture for the report as text lines and as a saved file. It also builds the alarm and parameter
// forms, since model 68's alarm section puts its values in FormParametros and takes its flags from
// FormAlarmes.
class RelatorioTexto : public teste::JanelaPrincipalTeste {
protected:
    // The base set-up runs first because the save command is then attached to FormPomekLer. The
    // clock is pinned to one moment so that the "Data" and "Hora" texts can be compared literally:
    // 09/03/24 and 07:05:03.
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormAlarmes = new TFormAlarmes();
        FormParametros = new TFormParametros();
        LigarSalvamentoLeitura(FormPomekLer);
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)); });
    }
    // Undoes SetUp in reverse, with the base window last. The global pointers are nulled after
    // each delete so that nothing run later can reach a destroyed form through them.
    void TearDown() override {
        delete FormParametros;
        FormParametros = nullptr;
        delete FormAlarmes;
        FormAlarmes = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // Rewrites all four fields of the current device on every call. Arguments left out go back to
    // 0, so Modelo(16) also clears the sub-model, firmware and connection type set by an earlier
    // call.
    static void Modelo(int modelo, int versao = 0, int firmware = 0, int tl = 0) {
        auto a = teste::Atual();
        a->Modelo = modelo;
        a->Versao = versao;
        a->Firmware = firmware;
        a->TipoLigacao = tl;
    }
    // Looks for an edit of that name first and for a label only when there is none. A name that
    // matches neither is recorded as a failure, but the test goes on, so a mistyped name shows up
    // instead of crashing.
    static void Texto(const QString& nome, const QString& texto) {
        if (auto* e = FormPomekLer->findChild<QLineEdit*>(nome))
            e->setText(texto);
        else if (auto* l = FormPomekLer->findChild<QLabel*>(nome))
            l->setText(texto);
        else
            ADD_FAILURE() << "sem controle " << nome.toStdString();
    }
    // Shows or hides the status tab without selecting it. The report chooses by this: hidden gives
    // the "Estado:" line, shown gives the two code lists.
    static void AbaStatus(bool visivel) {
        QTabWidget* p = FormPomekLer->PageControl1;
        p->setTabVisible(p->indexOf(FormPomekLer->TabSheetStatus), visivel);
    }
    // Shows exactly the labels given and hides the rest of the five, so the result does not depend
    // on what was visible before. An empty list hides them all.
    static void SoRelacoes(std::initializer_list<QLabel*> visiveis) {
        for (QLabel* r : {FormPomekLer->LabelTP, FormPomekLer->LabelTC, FormPomekLer->LabelKE, FormPomekLer->LabelTL,
                          FormPomekLer->LabelTI})
            r->setVisible(std::find(visiveis.begin(), visiveis.end(), r) != visiveis.end());
    }
    // What each line starts with: the caption up to its ":" ("U....:"), the whole line when it
    // has none (headings), ";" for a column header, "" for a blank line.
    static QStringList Inicios(const QStringList& linhas) {
        QStringList r;
        for (const QString& l : linhas) {
            // Has to come before the search for ":". A column header such as ";
            // Trifásico;..." has no colon and would otherwise be returned whole.
            if (l.startsWith(u';'))
                r << QStringLiteral(";");
            else if (const qsizetype i = l.indexOf(u':'); i >= 0)
                r << l.left(i + 1);
            else
                r << l;
        }
        return r;
    }
    // Builds the report again on each call, which for some models means new requests to the
    // device. Tests that count requests clear the log first and call this once per count.
    static QStringList Texto() { return LinhasTextoLeitura(FormPomekLer); }
    // The lines from the heading `titulo` on (empty when it is absent).
    static QStringList Desde(const QStringList& linhas, const QString& titulo) {
        // Matches a whole line, not a part of one: "MÁXIMOS" finds that heading and passes over
        // "MÁXIMOS - THD U E I" and "INSTANTÂNEAS - MÁXIMOS".
        const qsizetype i = linhas.indexOf(titulo);
        return i < 0 ? QStringList() : linhas.mid(i);
    }
    // Opens without the Text flag, so CR LF pairs arrive as they are on disk on every platform. A
    // file that cannot be opened gives the same empty array as an empty file, which is why the
    // caller asserts on emptiness first.
    static QByteArray Ler(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts requests with function 3 (read holding registers), not registers: one request for
    // many registers adds 1.
    static int LeiturasHolding(const Simulador& sim) {
        int n = 0;
        for (const auto& q : sim.Requisicoes())
            n += q.funcao == 3;
        return n;
    }
};

// ---- Blocks and AC sections, the file ----------------------------------------------------------

TEST_F(RelatorioTexto, Modelo16NoArquivoEmLatin1ComCRLF) {
    Modelo(16, 0, 10, 0);
    AbaStatus(false);
    SoRelacoes({FormPomekLer->LabelTP, FormPomekLer->LabelTC});
    // The neutral current is filled on purpose: the caption check at the end of the test shows
    // that model 16 prints no line for it even when the edit holds a value.
    const std::pair<const char*, const char*> textos[] = {
        {"EditModelo", "10"},    {"EditNSerie", "815"},  {"EditEnd", "127.0.0.1"}, {"EditDescr", "Quadro"},
        {"EditVersao", "1.0"},   {"LabelCodErro", "Sem erro"}, {"EditTP", "13,8"},  {"EditTC", "200"},
        {"EditUFN0", "220,0"},   {"LabelUFN0", "V"},     {"EditUFN1", "127,0"},    {"LabelUFN1", "V"},
        {"EditUFN2", "127,5"},   {"LabelUFN2", "V"},     {"EditUFN3", "126,9"},    {"LabelUFN3", "kV"},
        {"EditPF0", "0,98"},     {"EditPF1", "0,97"},    {"EditPF2", "0,99"},      {"EditPF3", "1,00"},
        {"EditF0", "60,00"},     {"LabelF0", "Hz"},      {"EditEAP", "1234,5"},    {"LabelEAPuni", "kWh"},
        {"EditINeutro", "9,9"},
    };
    // Control names are plain ASCII, while the texts may hold accented characters in this UTF-8
    // source, hence the two conversions.
    for (const auto& [nome, texto] : textos)
        Texto(QString::fromLatin1(nome), QString::fromUtf8(texto));

    const QString caminho = Caminho(QStringLiteral("leitura.txt"));
    // The answer must be queued before the click, because the dialog is handled inside
    // SpeedButtonSalvarClick. The answered path lies outside the export folder set next, so
    // reading the file back from it shows that the dialog's answer decides where the file goes,
    // not the proposal.
    dialogos_.EsperarArquivo(caminho);
    DiretorioExportacao = Caminho(QStringLiteral("exportar"));
    FormPomekLer->SpeedButtonSalvarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    const teste::DialogoMostrado& d = dialogos_.Mostrados().first();
    EXPECT_EQ(d.tipo, teste::DialogoMostrado::SalvarArquivo);
    // The name proposed in the export folder.
    EXPECT_EQ(d.proposta, QDir(DiretorioExportacao).filePath(QStringLiteral("leitura")));
    EXPECT_EQ(d.sufixo, QStringLiteral("txt"));

    const QByteArray bytes = Ler(caminho);
    ASSERT_FALSE(bytes.isEmpty());
    // One byte per character, every line closed by CR LF.
    EXPECT_TRUE(bytes.contains("MEDI\xC7\xD5" "ES INSTANT\xC2NEAS\r\n"));
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The last CR LF is removed before splitting, or split would add an empty entry the report
    // does not have. The report's own closing blank line is kept, because it has a CR LF of its
    // own.
    const QStringList linhas = QString::fromLatin1(bytes).chopped(2).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas, Texto());

    const QStringList esperadas = {
        QStringLiteral("Software...: Xelorread TCP/IP Versão 1.99 ") + QString(23, u' ') + QStringLiteral("Data..: 09/03/24  "),
        QStringLiteral("Código.....: 10") + QString(21 + 1 + 23, u' ') + QStringLiteral("Hora..: 07:05:03  "),
        QStringLiteral("Série......: 815       "),
        QStringLiteral("Endereço IP: 127.0.0.1 "),
        QStringLiteral("Descrição..: Quadro    "),
        QStringLiteral("Versão.....: 1.0       "),
        QString(),
        QStringLiteral("Estado: Sem erro  "),
        QString(),
        QString(),
        QString(),
        QStringLiteral("PARÂMETROS DE CONFIGURAÇÃO"),
        QStringLiteral("TP...:     13,8"),
        QStringLiteral("TC...:      200"),
        QString(),
        QStringLiteral("MEDIÇÕES INSTANTÂNEAS"),
        QStringLiteral(";") + P(10) + QStringLiteral("Trifásico;") + P(10) + QStringLiteral("L1;") + P(15) +
            QStringLiteral("L2;") + P(15) + QStringLiteral("L3"),
        QStringLiteral("U....:;      220,0 V    ;      127,0 V    ;      127,5 V    ;      126,9 kV   "),
    };
    // Without this check a short report would still fail below, but as a hard-to-read list
    // difference. Only the first lines are compared literally; the remainder is compared by
    // caption at the end.
    ASSERT_GE(linhas.size(), esperadas.size());
    EXPECT_EQ(linhas.mid(0, esperadas.size()), esperadas);
    // Power factor has no unit, yet its cell keeps the 17 characters of a voltage cell: 7 + 4 + 6
    // for "0,98" against 6 + 5 + 1 + 5 for "220,0 V". That keeps the columns in line.
    EXPECT_TRUE(linhas.contains(QStringLiteral("FP...:;       0,98      ;       0,97      ;       0,99      ;       1,00      ")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("F....:;      60,00 Hz   ")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("EA+..:;     1234,5 kWh  ")));
    // After the values: no neutral current, the four energies and nothing else.
    EXPECT_EQ(Inicios(linhas.mid(esperadas.size())),
              (QStringList{"I....:", "P....:", "Q....:", "S....:", "FP...:", "F....:", "", "ENERGIAS", "EA+..:", "EA-..:",
                           "ER+..:", "ER-..:", ""}));
}

TEST_F(RelatorioTexto, EtiquetaDoModelo161) {
    Simulador& sim = SimuladoAtual(1, 815, 161, 48, 10);
    // Returns an optional so that a missing line (nullopt) can be told from a line with an empty
    // tag. Each call builds the report, and so reads the tag again.
    const auto etiqueta = [] {
        for (const QString& l : Texto())
            if (l.startsWith(QStringLiteral("Descrição TAG:")))
                return std::optional<QString>(l);
        return std::optional<QString>();
    };
    // The length is passed because the data holds NUL bytes. They are skipped and do not end the
    // tag, and the 16th byte is not part of it: A B C 0 0 D, nine NULs and E print as "ABCD". The
    // text file pads the tag to eight characters.
    sim.DefinirHoldingBytes(1, 43301, QByteArray("ABC\0\0D\0\0\0\0\0\0\0\0\0E", 16));
    EXPECT_EQ(etiqueta(), QStringLiteral("Descrição TAG: ABCD    "));
    // No reply: the line with an empty tag.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43301);
    // The tag read just before is not kept: after the colon come one blank and an eight-character
    // empty field.
    EXPECT_EQ(etiqueta(), QStringLiteral("Descrição TAG:         "));
    sim.LimparFalha();
    // Another sub-model: no tag line, no request.
    Modelo(161, 49, 10);
    // Clears the log of the two earlier tag reads, so that the emptiness check covers the next
    // report alone.
    sim.LimparRequisicoes();
    EXPECT_EQ(etiqueta(), std::nullopt);
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
}

TEST_F(RelatorioTexto, StatusComAAbaVisivel) {
    Modelo(16);
    AbaStatus(true);
    Texto(QStringLiteral("LabelCodErro"), QStringLiteral("não sai"));
    // Empty lists: four blank lines between the version and the configuration.
    QStringList l = Texto();
    // Looked up through Inicios because the version line goes on after its caption and a search
    // for the bare caption in the raw lines would find nothing.
    qsizetype v = Inicios(l).indexOf(QStringLiteral("Versão.....:"));
    ASSERT_GE(v, 0);
    EXPECT_EQ(l.mid(v + 1, 5), (QStringList{{}, {}, {}, {}, QStringLiteral("PARÂMETROS DE CONFIGURAÇÃO")}));
    EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("Estado:")));

    FormPomekLer->ListBoxStatusMedidor->addItem(QStringLiteral("(001) - Falta de fase"));
    FormPomekLer->ListBoxStatusModulo->addItem(QStringLiteral("(064) - Sem internet"));
    l = Texto();
    // The position has to be taken again, since l now holds a newly built report.
    v = Inicios(l).indexOf(QStringLiteral("Versão.....:"));
    // Headings and items go in between the blank lines, and one more blank parts the two lists:
    // five blanks here against four when both are empty.
    EXPECT_EQ(l.mid(v + 1, 10), (QStringList{{},
                                            {},
                                            QStringLiteral("CÓDIGOS DE ERRO MEDIDOR"),
                                            QStringLiteral("(001) - Falta de fase"),
                                            {},
                                            QStringLiteral("CÓDIGOS DE ERRO MÓDULO"),
                                            QStringLiteral("(064) - Sem internet"),
                                            {},
                                            {},
                                            QStringLiteral("PARÂMETROS DE CONFIGURAÇÃO")}));
}

// Connection type decides the per-phase blocks: 2 gives phase 1, 1 gives phases 1 and 3, 0 and 48
// give all three plus "FASE-FASE", and 3 and 49 give none. The minima and maxima are printed in
// all of these cases.
TEST_F(RelatorioTexto, SecoesDaFamiliaACNovaPorLigacao) {
    struct Caso {
        int modelo, tl;
        QStringList fases;
        bool faseFase;
    };
    const Caso casos[] = {
        {245, 2, {"ENERGIAS FASE 1"}, false},
        {245, 1, {"ENERGIAS FASE 1", "ENERGIAS FASE 3"}, false},
        {243, 0, {"ENERGIAS FASE 1", "ENERGIAS FASE 2", "ENERGIAS FASE 3"}, true},
        {250, 48, {"ENERGIAS FASE 1", "ENERGIAS FASE 2", "ENERGIAS FASE 3"}, true},
        {242, 3, {}, false},
        {243, 49, {}, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.modelo << " TL " << k.tl);
        Modelo(k.modelo, 255, 10, k.tl);
        const QStringList l = Texto();
        QStringList fases;
        for (const QString& s : l)
            if (s.startsWith(QStringLiteral("ENERGIAS FASE")))
                fases << s;
        EXPECT_EQ(fases, k.fases);
        EXPECT_EQ(l.contains(QStringLiteral("FASE-FASE")), k.faseFase);
        EXPECT_FALSE(l.contains(QStringLiteral("MÁXIMO TRIFÁSICO")));
        // The last two cases have no phase, and first() must not be called on an empty list.
        if (!k.fases.isEmpty()) {
            // Skips the heading and takes its five energy lines and the blank line that closes the
            // block.
            EXPECT_EQ(Inicios(Desde(l, k.fases.first())).mid(1, 6),
                      (QStringList{"EA1+.:", "ER1+.:", "EA1-.:", "ER1-.:", "ES1..:", ""}));
        }
        EXPECT_TRUE(l.contains(QStringLiteral("MÍNIMOS")));
        EXPECT_TRUE(l.contains(QStringLiteral("MÁXIMOS")));
    }
}

TEST_F(RelatorioTexto, Modelo176EExtremos) {
    Modelo(176, 255, 70, 0);
    FormPomekLer->EditTMP->setVisible(true);
    Texto(QStringLiteral("EditTMP"), QStringLiteral("31,5"));
    Texto(QStringLiteral("LabelCelsus"), QStringLiteral("°C"));
    // Gives the minima and the maxima the same power factors, 0,90 to 0,93, and the same
    // frequency, so that the two lines of each kind can be compared with one another further down.
    for (const char* lado : {"Min", "Max"}) {
        for (int n = 0; n < 4; ++n)
            Texto(QStringLiteral("Edit%1PF%2").arg(QString::fromLatin1(lado)).arg(n), QStringLiteral("0,9%1").arg(n));
        Texto(QStringLiteral("Edit%1Freq").arg(QString::fromLatin1(lado)), QStringLiteral("59,98"));
    }
    // Both THD edits are visible but only the maximum gets a text, which isolates the effect of
    // the empty edit: the minima's THD block goes, the maxima's stays.
    FormPomekLer->EditMinTHDU1->setVisible(true);
    FormPomekLer->EditMaxTHDU1->setVisible(true);
    Texto(QStringLiteral("EditMaxTHDU1"), QStringLiteral("3,25"));

    QStringList l = Texto();
    // Sections 4, 5, 16 and 17; no per-phase energies.
    for (const char* s : {"FASE-FASE", "MÁXIMO TRIFÁSICO", "MÍNIMOS", "MÁXIMOS", "TEMPERATURA"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(s))) << s;
    // Joined so that the search finds the text inside any line; contains() on the list would match
    // whole lines only and miss "ENERGIAS FASE 1".
    EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("ENERGIAS FASE")));
    EXPECT_TRUE(l.contains(QStringLiteral("TMP..:;       31,5 °C   ")));
    // THD of the minima left out with its edit empty; the maxima's kept.
    EXPECT_FALSE(l.contains(QStringLiteral("MÍNIMOS - THD U E I")));
    const QStringList maximos = Desde(l, QStringLiteral("MÁXIMOS"));
    ASSERT_FALSE(maximos.isEmpty());
    EXPECT_TRUE(maximos.contains(QStringLiteral("MÁXIMOS - THD U E I")));
    // Phases without a value keep their blank field and their "%", so the row has its full width
    // with only one edit filled.
    EXPECT_TRUE(maximos.contains(QStringLiteral("THD U:; ") + P(22) + QStringLiteral("3,25 %      ; ") + P(8) +
                                 QStringLiteral(" %      ; ") + P(8) + QStringLiteral(" %      ")));
    // The blank line before "MÁXIMOS" stays.
    EXPECT_EQ(l[l.indexOf(QStringLiteral("MÁXIMOS")) - 1], QString());
    // The two "FP...:" lines differ only in the closing ";"; the "Freq.:" lines are alike.
    QStringList fp, freq;
    // The prefix with "0,90" selects the power factor lines of the two extremes sections. The
    // instantaneous line starts with the same caption, but its edits were not filled with that
    // value here.
    for (const QString& s : l) {
        if (s.startsWith(QStringLiteral("FP...:;       0,90")))
            fp << s;
        if (s.startsWith(QStringLiteral("Freq.:")))
            freq << s;
    }
    ASSERT_EQ(fp.size(), 2);
    EXPECT_EQ(fp[0], fp[1] + u';');
    // These lines have no ";" between the values. After the first value each one follows 14
    // blanks, so the values start 18 characters apart.
    EXPECT_EQ(fp[1], QStringLiteral("FP...:;") + P(7) + QStringLiteral("0,90") + P(14) + QStringLiteral("0,91") + P(14) +
                         QStringLiteral("0,92") + P(14) + QStringLiteral("0,93"));
    ASSERT_EQ(freq.size(), 2);
    EXPECT_EQ(freq[0], freq[1]);
    EXPECT_EQ(freq[0], QStringLiteral("Freq.:;     59,98  Hz"));

    // No blank line after the maxima: the temperature follows them at once.
    const qsizetype t = l.indexOf(QStringLiteral("TEMPERATURA"));
    // Covers both a missing heading (-1) and a heading on the first line, either of which would
    // make l[t - 1] invalid.
    ASSERT_GT(t, 0);
    EXPECT_TRUE(l[t - 1].startsWith(QStringLiteral("THD I:")));
}

// Goes through the digital input and output tables first, then the three ways a save can end
// without a good file: a path that cannot be opened, a write that fails, and a cancelled dialog.
TEST_F(RelatorioTexto, Modelo96EntradasESaidasEArquivoQueNaoAbre) {
    Modelo(96, 0, 10, 0);
    Texto(QStringLiteral("EditEDP1Estado"), QStringLiteral("Ligada"));
    Texto(QStringLiteral("EditEDP1Cont"), QStringLiteral("42"));
    Texto(QStringLiteral("EditSD2Estado"), QStringLiteral("Aberta"));
    const QStringList l = Texto();
    // States are left-aligned in nine characters after a blank, so "Ligada" gets three blanks and
    // an empty state prints as ten. The counter is not padded: "; 42" when filled and "; " when
    // empty. Rows without values are still printed.
    EXPECT_EQ(Desde(l, QStringLiteral("ENTRADAS DIGITAIS")),
              (QStringList{"ENTRADAS DIGITAIS", ";       Estado;    Contador", "EDP1.:; Ligada   ; 42",
                           "EDP2.:;" + P(10) + "; ", "", "SAÍDAS DIGITAIS", ";       Estado", "SD1..:;" + P(10),
                           "SD2..:; Aberta   ", ""}));
    EXPECT_EQ(Inicios(Desde(l, QStringLiteral("ENERGIAS"))).mid(0, 8),
              (QStringList{"ENERGIAS", "EA+..:", "ER+..:", "", "DEMANDAS", "DA...:", "MDA..:", ""}));

    // A folder that cannot take the file (a path below a plain file, whatever the user's
    // rights): the message, nothing written.
    const QString bloqueio = Caminho(QStringLiteral("arquivo"));
    {
        QFile f(bloqueio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString caminho = bloqueio + QStringLiteral("/leitura.txt");
    // Answers are queued in the order they will be needed: the file dialog first, then the error
    // message closed with OK. Pendentes() at 0 afterwards shows that both did appear.
    dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    FormPomekLer->SpeedButtonSalvarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The save dialog and one message, no more. This stops the test before index 1 is used.
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Erro);
    EXPECT_FALSE(QFile::exists(caminho));

    // A write that fails half-way is reported too.
    const QString anterior = Caminho(QStringLiteral("anterior.txt"));
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("relatório anterior\r\n");
    }
    // Starts a new list of shown dialogs, so that the checks below cannot be met by the error
    // message of the previous attempt.
    dialogos_.Limpar();
    dialogos_.EsperarArquivo(anterior).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    // Set before the click so that it meets this save. The destination itself can be opened, which
    // makes the write, not the open, the step that fails.
    FalharProximaGravacaoExportacao();
    FormPomekLer->SpeedButtonSalvarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Erro"));

    // Cancelled: nothing at all.
    dialogos_.Limpar();
    dialogos_.EsperarArquivo(QString());
    FormPomekLer->SpeedButtonSalvarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // Only the save dialog was shown: cancelling is not an error and brings up no message.
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
}

// ---- The DC model ------------------------------------------------------------------------------

TEST_F(RelatorioTexto, Modelo244Texto) {
    // The DC model has sections of its own, each with a column header and blank-separated values
    // in place of ";".
    Modelo(244, 0, 30, 0);
    Texto(QStringLiteral("EditUDC"), QStringLiteral("48,20"));
    Texto(QStringLiteral("LabelUniDCU"), QStringLiteral("V"));
    Texto(QStringLiteral("EditI2DCmax"), QStringLiteral("7,5"));
    Texto(QStringLiteral("LabelUniI2DCmax"), QStringLiteral("kA"));
    // The two exported power demands get different values, so the "MDP-.:" line can match only if
    // it takes the maximum (3,1) and not the current demand (0,4).
    Texto(QStringLiteral("EditMDPE"), QStringLiteral("3,1"));
    Texto(QStringLiteral("EditDPE"), QStringLiteral("0,4"));
    const QStringList l = Texto();
    const QStringList i = Inicios(Desde(l, QStringLiteral("MEDIÇÕES INSTANTÂNEAS")));
    // The same five captions and closing blank serve the instantaneous, minimum and maximum
    // sections, which differ in their headings alone.
    const QStringList bloco{"Total", "U....:", "I....:", "P....:", "P-...:", ""};
    QStringList esperado{"MEDIÇÕES INSTANTÂNEAS"};
    esperado << bloco << "INSTANTÂNEAS - MÍNIMOS" << bloco << "INSTANTÂNEAS - MÁXIMOS" << bloco;
    esperado << "ENERGIAS" << "Total" << "E....:" << "E-...:" << "Et...:" << "Er...:" << "";
    esperado << "CARGAS" << "Total" << "Ah...:" << "Ah-..:" << "AhT..:" << "AhR..:" << "";
    esperado << "DEMANDAS" << "Total" << "DP...:" << "DP-..:" << "DI...:" << "DI-..:" << "";
    esperado << "DEMANDAS MÁXIMAS" << "Total" << "MDP..:" << "MDP-.:" << "MDI..:" << "MDI-.:" << "";
    // The column header has no ":": it stands as the whole line, named by its first title.
    QStringList obtido;
    for (const QString& s : i)
        obtido << (s.trimmed().startsWith(QStringLiteral("Total")) ? QStringLiteral("Total") : s);
    EXPECT_EQ(obtido, esperado);

    const QStringList dc = Desde(l, QStringLiteral("MEDIÇÕES INSTANTÂNEAS"));
    for (const QString& s : dc)
        EXPECT_FALSE(s.contains(u';')) << s.toStdString();
    EXPECT_EQ(dc[1], P(14) + QStringLiteral("Total") + P(10) + QStringLiteral("L1") + P(15) + QStringLiteral("L2") + P(15) +
                         QStringLiteral("L3"));
    EXPECT_EQ(dc[2], QStringLiteral("U....:      48,20 V    "));
    // "U....:" and "P-...:" hold the total only; the other lines four pairs, empty or not.
    for (const QString& s : dc) {
        // A line is its six-character caption plus 17 characters for each value and unit pair: 6 +
        // 17 = 23 with the total alone, and 6 + 4 × 17 = 74 with the total and three phases.
        if (s.startsWith(QStringLiteral("U....:")) || s.startsWith(QStringLiteral("P-...:"))) {
            EXPECT_EQ(s.size(), 23) << s.toStdString();
        } else if (s.startsWith(QStringLiteral("I....:")) || s.startsWith(QStringLiteral("DI-..:"))) {
            EXPECT_EQ(s.size(), 74) << s.toStdString();
        }
    }
    const QStringList maximos = Desde(l, QStringLiteral("INSTANTÂNEAS - MÁXIMOS"));
    // Index 3 is the current line: heading, column header, "U....:", "I....:". The same count
    // leads to "MDP-.:" in the maximum demand section below.
    ASSERT_GE(maximos.size(), 4);
    EXPECT_TRUE(maximos[3].contains(QStringLiteral("       7,5 kA   "))) << maximos[3].toStdString();
    const QStringList mdp = Desde(l, QStringLiteral("DEMANDAS MÁXIMAS"));
    ASSERT_GE(mdp.size(), 4);
    EXPECT_TRUE(mdp[3].startsWith(QStringLiteral("MDP-.:        3,1 "))) << mdp[3].toStdString();
    // No AC section.
    for (const char* ac : {"Trifásico", "EA+..:", "DA...:"})
        EXPECT_FALSE(l.join(u'\n').contains(QString::fromUtf8(ac))) << ac;
    // Compared as whole lines on purpose: "INSTANTÂNEAS - MÍNIMOS" and "INSTANTÂNEAS - MÁXIMOS"
    // belong here, and a substring search would find the AC headings inside them.
    for (const char* titulo : {"FASE-FASE", "MÍNIMOS", "MÁXIMOS"})
        EXPECT_FALSE(l.contains(QString::fromUtf8(titulo))) << titulo;
}

TEST_F(RelatorioTexto, Modelo244Impressao) {
    Modelo(244, 0, 30, 0);
    AbaStatus(true);
    Texto(QStringLiteral("EditMDPE"), QStringLiteral("3,1"));
    Texto(QStringLiteral("EditDPE"), QStringLiteral("0,4"));
    Texto(QStringLiteral("EditAH1"), QStringLiteral("1,0"));
    const QStringList l = LinhasRelatorioLeitura(FormPomekLer);
    QStringList titulos;
    // Section headings begin with two CR LF pairs, and mid(4) drops those four characters to leave
    // the title.
    for (const QString& s : l)
        if (s.startsWith(QStringLiteral("\r\n\r\n")))
            titulos << s.mid(4);
    // Starts at the measurements, so the blocks that come earlier do not matter, and runs to the
    // end, so an extra section after the last one would fail.
    EXPECT_EQ(titulos.mid(titulos.indexOf(QStringLiteral("MEDIÇÕES INSTANTÂNEAS"))),
              (QStringList{"MEDIÇÕES INSTANTÂNEAS", "INSTANTÂNEAS - MÍNIMOS", "INSTANTÂNEAS - MÁXIMOS", "ENERGIAS", "CARGAS",
                           "DEMANDAS", "DEMANDAS MÁXIMAS"}));
    for (const char* ac : {"EA+..:", "DA...:", "DR...:", "THD U:", "FASE-FASE"})
        EXPECT_FALSE(l.join(u'\n').contains(QString::fromUtf8(ac))) << ac;
    EXPECT_EQ(l[l.indexOf(QStringLiteral("\r\n\r\nMEDIÇÕES INSTANTÂNEAS")) + 1],
              P(16) + QStringLiteral("Total") + P(13) + QStringLiteral("L1") + P(18) + QStringLiteral("L2") + P(18) +
                  QStringLiteral("L3\n"));
    // Gives the first line with that caption, which for "U....:" is the one in the instantaneous
    // section, since the minima and maxima repeat it later. A missing line gives an empty string
    // and fails the comparison.
    const auto linha = [&l](const QString& inicio) {
        for (const QString& s : l)
            if (s.startsWith(inicio))
                return s;
        return QString();
    };
    // The charge units as designed, and the maximum exported power demand as its total.
    EXPECT_EQ(linha(QStringLiteral("Ah...:")),
              QStringLiteral("Ah...:") + P(14) + QStringLiteral("kAh  ") + P(11) + QStringLiteral("1,0 kAh  ") + P(15) +
                  QStringLiteral("kAh  ") + P(15) + QStringLiteral("kAh  "));
    EXPECT_TRUE(linha(QStringLiteral("MDP-.:")).startsWith(QStringLiteral("MDP-.:          3,1 ")));
    // One pair only, as in the text file but wider: 6 + 1 + 12 + 1 + 5 = 25 characters against 23
    // there.
    EXPECT_EQ(linha(QStringLiteral("U....:")).size(), QStringLiteral("U....: %1 %2").arg(QString(12, u' '), QString(5, u' ')).size());
}

// ---- Model 68 ----------------------------------------------------------------------------------

TEST_F(RelatorioTexto, Modelo68GeradorSemAlarmeNoSubmodelo3) {
    Simulador& sim = SimuladoAtual(1, 815, 68, 3, 10);
    Texto(QStringLiteral("EditHorasGMG"), QStringLiteral("120"));
    Texto(QStringLiteral("EditPartidasGMG"), QStringLiteral("7"));
    // Cleared once, ahead of both reports, so the last check shows that neither of them asked the
    // device for anything.
    sim.LimparRequisicoes();
    const QStringList texto = Texto();
    // Compared up to the end of the report, which also proves that no alarm table follows for this
    // sub-model. The figures are right-aligned in five here and in nine on paper, and only the
    // text version closes with a blank line.
    EXPECT_EQ(Desde(texto, QStringLiteral("GMG")),
              (QStringList{"GMG", "Operação: " + R(QStringLiteral("120"), 5) + " h", "Partidas: " + R(QStringLiteral("7"), 5), ""}));
    const QStringList impresso = LinhasRelatorioLeitura(FormPomekLer);
    const qsizetype g = impresso.indexOf(QStringLiteral("\r\n\r\nGMG"));
    ASSERT_GE(g, 0);
    EXPECT_EQ(impresso.mid(g + 1),
              (QStringList{"Operação: " + R(QStringLiteral("120"), 9) + " h", "Partidas: " + R(QStringLiteral("7"), 9)}));
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
}

// Compares the alarm tables of both reports for five sub-models of model 68, using one simulated
// device whose registers stay the same throughout.
TEST_F(RelatorioTexto, Modelo68TabelasDeAlarmePorSubmodelo) {
    struct Caso {
        int versao;
        int leituras;          // holding reads of the alarm parameters
        bool duasTexto;        // the text's two-alarm table
        bool segundaImpressa;  // the printed alarm-2 table
        bool valores2;         // alarm-2 values read
    };
    // The second alarm costs six more reads, 20 against 14. Sub-model 0 is the mixed case: the
    // text has the two-alarm table but its second half stays blank, and the printed report leaves
    // that table out. It runs right after sub-model 4, which has just filled the second alarm's
    // fields, so it passes only if they are emptied.
    const Caso casos[] = {
        {2, 14, false, false, false}, {5, 14, false, false, false}, {1, 20, true, true, true},
        {4, 20, true, true, true},    {0, 14, true, false, false},
    };
    Simulador& sim = SimuladoAtual(1, 815, 68, 1, 10);
    sim.DefinirHolding(1, 40012, 110);   // overvoltage alarm 1
    sim.DefinirHolding(1, 40019, 85);    // undervoltage alarm 1
    sim.DefinirHolding(1, 40015, 115);   // overvoltage alarm 2
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.versao);
        Modelo(68, k.versao, 10, 0);
        // Values another device left in the second alarm's fields.
        FormParametros->EditSobU2->setText(QStringLiteral("999"));
        // The reads are counted for the text report alone. The printed report is built after the
        // count, so its own reads do not enter it.
        sim.LimparRequisicoes();
        const QStringList l = Texto();
        EXPECT_EQ(LeiturasHolding(sim), k.leituras);
        const QStringList alarme = Desde(l, QStringLiteral("ALARME"));
        // Heading, three lines of nominal values, a blank, the column header and six limits, with
        // "Sobrecarga" last. The section also ends the report. The fixed indices below depend on
        // this size.
        ASSERT_EQ(alarme.size(), 12);
        EXPECT_EQ(alarme[4], QString());
        const QString sobU = alarme[6], subU = alarme[7];
        // The delay is taken from the form after the report has filled it, so the test asks that
        // it exists and is printed, without fixing its value.
        const QString ret1 = FormParametros->EditSobU1Ret->text();
        ASSERT_FALSE(ret1.isEmpty());
        const QString inicio = QStringLiteral("Sobretensão....:; Desativado;      0 % ;    110 % ; ") + R(ret1, 6);
        if (k.duasTexto) {
            EXPECT_EQ(alarme[5], QStringLiteral(";") + P(17) + QStringLiteral("Estado;") + P(5) + QStringLiteral("Histerese;") +
                                     P(2) + QStringLiteral("Alarme1;") + P(2) + QStringLiteral("Retardo;") + P(4) +
                                     QStringLiteral(";") + P(2) + QStringLiteral("Alarme2;") + P(2) +
                                     QStringLiteral("Retardo;") + P(4));
            // Where the second alarm is not read its limit must be blank: neither the "999" put in
            // the field above nor the 115 from the previous case may show.
            const QString limite2 = k.valores2 ? QStringLiteral("115") : QString();
            const QString retardo2 = FormParametros->EditSobU2Ret->text();
            EXPECT_EQ(retardo2.isEmpty(), !k.valores2);
            EXPECT_EQ(sobU, inicio + QStringLiteral(" s;   ; ") + R(limite2, 6) + QStringLiteral(" % ; ") + R(retardo2, 6) +
                                QStringLiteral(" s;   "));
        } else {
            EXPECT_EQ(alarme[5], QStringLiteral(";") + P(17) + QStringLiteral("Estado;") + P(5) + QStringLiteral("Histerese;") +
                                     P(2) + QStringLiteral("Alarme1;") + P(2) + QStringLiteral("Retardo;") + P(4));
            // A one-alarm row has " s ;" after the delay and a two-alarm row has " s;", which is
            // why the shared start stops right after the delay value.
            EXPECT_EQ(sobU, inicio + QStringLiteral(" s ;   "));
        }
        EXPECT_TRUE(subU.startsWith(QStringLiteral("Subtensão......:; Desativado;      0 % ;     85 % ;")));
        EXPECT_TRUE(alarme.last().startsWith(QStringLiteral("Sobrecarga.....:")));

        const QStringList impresso = LinhasRelatorioLeitura(FormPomekLer);
        // The printed title and its column header form a single entry that ends in a line feed, so
        // they are matched as one string.
        const auto titulo = [](int n) {
            return QStringLiteral("\r\n\r\nALARME%1 ").arg(n) + R(QStringLiteral("Retardo"), 27) + u' ' +
                   R(QStringLiteral("Estado"), 10) + u'\n';
        };
        EXPECT_TRUE(impresso.contains(titulo(1)));
        EXPECT_EQ(impresso.contains(titulo(2)), k.segundaImpressa);
        EXPECT_TRUE(impresso.contains(QStringLiteral("Subtensão......:      0 % ")));
    }
}

// With every holding read refused the section keeps its twelve lines: the numbers go blank, while
// labels, units, states and flags remain, as these come from the windows and not from the reply.
TEST_F(RelatorioTexto, Modelo68SemRespostaMantemRotulosEstadosEBandeiras) {
    Simulador& sim = SimuladoAtual(1, 815, 68, 2, 10);
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    // An old reading must not pass for a current one: the "U Nominal:" line is expected with five
    // blanks, not 220.
    FormParametros->EditU->setText(QStringLiteral("220"));   // from an earlier reading
    FormPomekLer->ShapeUFF->DefinirCor(coremulador::kLima);
    // State and flag are set crosswise: undervoltage is active without its flag, overvoltage has
    // its flag without being active. A line that derived one from the other would fail.
    FormPomekLer->findChild<QCheckBox*>(QStringLiteral("CheckBoxSubU"))->setChecked(true);
    FormAlarmes->CheckBoxSobU1->setChecked(true);    // flag without the state: "FL" and "Desativado"
    FormAlarmes->CheckBoxSubU1->setChecked(false);
    const QStringList l = Desde(Texto(), QStringLiteral("ALARME"));
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[1], QStringLiteral("U Nominal:; ") + P(5) + QStringLiteral(" V ; ") + R(QStringLiteral("Supervisão de rede:"), 35) +
                        QStringLiteral(";   F/F"));
    EXPECT_EQ(l[2], QStringLiteral("I Nominal:; ") + P(5) + QStringLiteral(" A ; ") + R(QStringLiteral("Freq. de retardo..:"), 35) +
                        QStringLiteral("; ") + P(5) + QStringLiteral(" Hz"));
    EXPECT_EQ(l[3], QStringLiteral("P Nominal:; ") + P(5) + QStringLiteral(" kW; ") + R(QStringLiteral("Tempo de retardo..:"), 35) +
                        QStringLiteral("; ") + P(5) + QStringLiteral(" s "));
    // arg() replaces both %1 marks with the same unit, which is two characters wide ("% " or "Hz")
    // so that the columns stay in line. The three blank fields are hysteresis, limit and delay.
    const QString vazios = QStringLiteral("; ") + P(6) + QStringLiteral(" %1; ") + P(6) + QStringLiteral(" %1; ") + P(6) +
                           QStringLiteral(" s ; ");
    EXPECT_EQ(l[6], QStringLiteral("Sobretensão....:; Desativado") + vazios.arg(QStringLiteral("% ")) + QStringLiteral("FL"));
    EXPECT_EQ(l[7], QStringLiteral("Subtensão......:; Ativado   ") + vazios.arg(QStringLiteral("% ")) + P(2));
    EXPECT_EQ(l[8], QStringLiteral("Sobrefreqüência:; Desativado") + vazios.arg(QStringLiteral("Hz")) + P(2));

    // The printed rows use the same sources in another order: limit, delay, flag, then state,
    // without ";" and without the hysteresis, which has a line of its own.
    const QStringList impresso = LinhasRelatorioLeitura(FormPomekLer);
    EXPECT_TRUE(impresso.contains(QStringLiteral("Sobretensão....: ") + P(6) + QStringLiteral(" %  ") + P(6) +
                                  QStringLiteral(" s  FL Desativado")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("Subtensão......: ") + P(6) + QStringLiteral(" %  ") + P(6) +
                                  QStringLiteral(" s     Ativado   ")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("U Nominal: ") + P(5) + QStringLiteral(" V  ") +
                                  R(QStringLiteral("Supervisão de rede:"), 25) + QStringLiteral("   F/F")));
}

// ---- The command while a polling request waits ------------------------------------------------

TEST_F(RelatorioTexto, SalvarDuranteUmaRequisicao) {
    // Sub-model 48 of model 161 is used because its report reads a tag. That gives the save a
    // request of its own, whose place among the loop's requests can be counted.
    Simulador& sim = SimuladoAtual(1, 815, 161, 48, 10);
    sim.DefinirHoldingBytes(1, 43301, QByteArray("TAG1", 4));
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 3, 40007);
    const QString caminho = Caminho(QStringLiteral("durante.txt"));
    // Has to stay in scope for both reads below, since it stands for the polling loop that the
    // save must fit into.
    const LacoEmCurso laco;   // a polling loop on the stack
    dialogos_.EsperarArquivo(caminho);
    // Clicked once the held request has reached the device, so its wait is the one the click
    // lands in.
    teste::QuandoChegarem(sim, 1, [&] {
        // The click returns without opening the dialog, as the answer still queued on the next
        // line shows. The held reply is released only after that check, and with it the wait ends.
        FormPomekLer->SpeedButtonSalvarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 1);   // not yet
        sim.LiberarRetida();
    });
    uint8_t b[16] = {};
    // The loop's read still returns 1: the save that runs after it does not change its result.
    EXPECT_EQ(LerHoldingRegisters(1, 40007, 1, b, sizeof b), 1);
    // Right after the held request, never inside its wait, before the loop's next request:
    // the dialog and the file with the report's tag read.
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The held request and the tag read. A third one here would mean that the save ran twice or
    // read more than it needs.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 2);
    // The accented letters are single Latin-1 bytes, and the four-character tag is padded to eight
    // before the CR LF.
    EXPECT_TRUE(Ler(caminho).contains("Descri\xE7\xE3o TAG: TAG1    \r\n"));
    // The loop goes on.
    EXPECT_EQ(LerHoldingRegisters(1, 40007, 1, b, sizeof b), 1);
    // One request more than before: the save was carried out once and is not repeated after the
    // loop's next read.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 3);
}

} // namespace
