// The two exports of the voltage-events window: the header with the device's tag read from
// the simulator on loopback, the blocks by file kind and connection type, the fixed-width
// table, the proposed name and the file failures.
#include "events/JanelaEventosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Selecao.h"
#include "events/ArquivoEventos.h"
#include "events/Le_Eventos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include "support/DispositivoTeste.h"

namespace {

using teste::Simulador;

// The tag test gives this number to the simulator, to its registers and to both address fields of
// the current device; they have to agree for the tag read to be answered.
constexpr uint8_t kUnidade = 5;

// A file that cannot be opened and an empty file both give an empty array. A caller that compares
// two results must therefore also check that they are not empty.
QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file written with CR LF line ends, checked on the way.
QList<QByteArray> Linhas(const QByteArray& conteudo) {
    // A failed expectation does not stop the function, so bad content still returns a list,
    // possibly an empty one. Callers assert the size before they index it.
    EXPECT_TRUE(conteudo.endsWith("\r\n"));
    QList<QByteArray> l = conteudo.split('\n');
    // The final line feed makes split add an empty last element, which is not a line of the file.
    l.removeLast();
    for (QByteArray& x : l) {
        EXPECT_TRUE(x.endsWith('\r'));
        x.chop(1);
    }
    return l;
}

// SetUp fills the fields that the file header is built from, and each test supplies the table
// through Grade. Exportar then runs one of the two handlers with its dialogs answered in advance
// and returns the bytes found on disk, so the tests compare the real file and not the window's
// state.
class ExportacaoEventos : public teste::JanelaEventosTeste {
protected:
    void SetUp() override {
        JanelaEventosTeste::SetUp();
        janela_->EditNSerie->setText(QStringLiteral("001234"));
        janela_->EditEnd->setText(QStringLiteral("127.0.0.6"));
        janela_->EditDescr->setText(QStringLiteral("Painel 1"));
        janela_->EditHora->setText(QStringLiteral("10:20:30"));
        // Formatted with the default locale in force during SetUp. A test that switches locale
        // afterwards has to set this field again.
        janela_->EditData->setText(QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat));
        janela_->EditEventos->setText(QStringLiteral("Afundamento F1"));
        janela_->EditPasta->setText(Pasta());
        janela_->EditFATRef->setText(QStringLiteral("127.00 V"));
        janela_->EditFBTRef->setText(QStringLiteral("127.10 V"));
        janela_->EditFCTRef->setText(QStringLiteral("127.20 V"));
        janela_->EditFatorDeImapcto->setText(QStringLiteral("0.277"));
        // The impact-factor export prints this period.
        janela_->DateTimePickerInicial->setDate(QDate(2024, 3, 1));
        janela_->DateTimePickerHoraInicial->setTime(QTime(0, 0, 0));
        janela_->DateTimePickerFinal->setDate(QDate(2024, 3, 31));
        janela_->DateTimePickerHoraFinal->setTime(QTime(23, 59, 59));
        teste::Atual()->Modelo = 161;
        teste::Atual()->Versao = 0;
        TipoLigacaoEventos = 0;
    }
    QString Pasta() const { return pasta_.path(); }
    void Grade(const QList<QStringList>& linhas) {
        // The first row fixes the column count, so the list must not be empty and no row may be
        // longer than the first.
        janela_->StringGrid->SetColCount(int(linhas.front().size()));
        janela_->StringGrid->SetRowCount(int(linhas.size()));
        for (int l = 0; l < linhas.size(); ++l)
            for (int c = 0; c < linhas[l].size(); ++c)
                janela_->StringGrid->SetCells(c, l, linhas[l][c]);
    }
    // Exports (the event list or the impact factor) into `nome` in the test folder.
    QByteArray Exportar(bool fator, const QString& nome) {
        const QString caminho = Pasta() + u'/' + nome;
        // The order matters: the file dialog comes first and the success message follows once the
        // file is written. Tests rely on it when they take the file dialog from the front of the
        // list.
        dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo salvo com sucesso!"));
        if (fator) {
            janela_->BitBtnImprimeFatorDeImpactoClick();
        } else {
            // Enabled on purpose, so that a test can see the export disable it. For the factor
            // export the test must enable the other button itself.
            janela_->BitBtnExportar->setEnabled(true);
            janela_->BitBtnExportarClick();
        }
        return Ler(caminho);
    }
};

TEST_F(ExportacaoEventos, ListaDeEventosCompleta) {
    teste::LocaleFixo locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // SetUp formatted the date before this locale was in force, so it is typed again in the
    // Brazilian form. The file shows it with a two-digit year, 15/03/24.
    janela_->EditData->setText(QStringLiteral("15/03/2024"));
    Grade({{"Evento", "Data", "Hora", "Duração", "Tensão"},
           {"1", "15/03/2024", "10:20:30,1234", "00:00:00,0200", "100,0 V"},
           {"2", "um texto bem mais longo que a sua célula", "", "", ""}});
    const QByteArray conteudo = Exportar(false, QStringLiteral("lista.txt"));
    // The file is Latin-1, one byte per accented letter, so padding by characters and by bytes
    // agree. Cells are filled with blanks to 10, 29, 27, 18 and 18. The 40-character text is wider
    // than its 29 and is written whole, which pushes the rest of its line to the right.
    const QByteArray esperado = QByteArray(
        "Vers\xE3o do Fendro TCP: 1.99\r\n"
        "S\xE9rie: 001234\r\n"
        "Endere\xE7o IP: 127.0.0.6\r\n"
        "Descri\xE7\xE3o: Painel 1\r\n"
        "Hora: 10:20:30\r\n"
        "Data: 15/03/24\r\n"
        "\r\n"
        "Tipo de Evento:\r\n"
        "   Afundamento F1\r\n"
        "\r\n"
        "Tens\xE3o de Refer\xEAncia:\r\n"
        "   Fase A: 127.00 V\r\n"
        "   Fase B: 127.10 V\r\n"
        "   Fase C: 127.20 V\r\n"
        "\r\n"
        "Evento    ;Data                         ;Hora                       ;Dura\xE7\xE3o           ;Tens\xE3o            \r\n"
        "1         ;15/03/2024                   ;10:20:30,1234              ;00:00:00,0200     ;100,0 V           \r\n"
        "2         ;um texto bem mais longo que a sua c\xE9lula;                           ;                  ;                  \r\n");
    EXPECT_EQ(conteudo, esperado);
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    // The proposal: the kind, "_" and the PC time, in the window's folder.
    EXPECT_EQ(dialogos_.Mostrados().front().proposta, Pasta() + QStringLiteral("/Afundamento F1_050324_140709"));
    EXPECT_EQ(dialogos_.Mostrados().front().sufixo, QStringLiteral("txt"));
}

TEST_F(ExportacaoEventos, LargurasPorGradeETipoDeLigacao) {
    struct Caso {
        bool fator;
        int colunas;
        int tipo;
        QList<int> larguras;
        QStringList fases;
    };
    // The widths depend on the kind of export, and the connection type decides the phases listed:
    // types 0 and 3 give A, B and C, type 1 gives A and C, type 2 only A. With type 2 the grid has
    // seven columns, but the list writes five of them and the factor six.
    const Caso casos[] = {
        {false, 5, 0, {10, 29, 27, 18, 18}, {"A", "B", "C"}},
        {false, 4, 1, {10, 29, 27, 18}, {"A", "C"}},
        {false, 7, 2, {10, 29, 27, 18, 18}, {"A"}},
        {true, 6, 3, {18, 25, 25, 18, 18, 18}, {"A", "B", "C"}},
        {true, 7, 2, {18, 25, 25, 18, 18, 18}, {"A"}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        TipoLigacaoEventos = c.tipo;
        QList<QStringList> grade(2);
        for (int col = 0; col < c.colunas; ++col) {
            grade[0] << QStringLiteral("T%1").arg(col);
            // Empty cells make the data row pure padding, so the length of each piece in the file
            // is exactly the column width.
            grade[1] << QString();
        }
        Grade(grade);
        // The counter gives each case its own file, so no case can read what an earlier one wrote.
        const QList<QByteArray> linhas = Linhas(Exportar(c.fator, QStringLiteral("f%1.txt").arg(n++)));
        ASSERT_GE(linhas.size(), 2);
        EXPECT_EQ(linhas[0], QByteArray("Vers\xE3o do Fendro TCP: 1.99"));
        // The blank data line: only its separators and blanks.
        const QList<QByteArray> celulas = linhas.back().split(';');
        // Separators stand only between cells: four columns give three semicolons, and a trailing
        // one would add a fifth piece here.
        ASSERT_EQ(celulas.size(), c.larguras.size());
        for (int i = 0; i < celulas.size(); ++i) {
            EXPECT_EQ(celulas[i], QByteArray(c.larguras[i], ' '));
        }
        const QList<QByteArray> titulo = linhas[linhas.size() - 2].split(';');
        ASSERT_EQ(titulo.size(), c.larguras.size());
        EXPECT_EQ(titulo[0].trimmed(), QByteArray("T0"));
        // indexOf gives -1 when the title is missing; the assert stops the case before that is
        // used as an index.
        const int ref = int(linhas.indexOf(QByteArray("Tens\xE3o de Refer\xEAncia:")));
        ASSERT_GE(ref, 0);
        for (int f = 0; f < c.fases.size(); ++f) {
            EXPECT_TRUE(linhas[ref + 1 + f].startsWith("   Fase " + c.fases[f].toLatin1() + ": ")) << linhas[ref + 1 + f].constData();
        }
        // A blank line right after the last expected phase proves that no further phase was
        // written.
        EXPECT_TRUE(linhas[ref + 1 + int(c.fases.size())].isEmpty());
    }
}

TEST_F(ExportacaoEventos, FatorDeImpactoComPeriodoEFator) {
    Grade({{"Evento", "Data Inicial", "Data Final", "Duração", "Amplitude %", "Região"},
           {"Afundamento", "01/03/2024 10:00:00", "01/03/2024 10:00:01", "00:00:00,0200", "85,00", "B"}});
    janela_->BitBtnImprimeFatorDeImpacto->setEnabled(true);
    const QList<QByteArray> linhas = Linhas(Exportar(true, QStringLiteral("fi.csv")));
    // The block is checked by its distance from this title: the event type ends two lines above,
    // the period takes the next two, and after a blank line come the factor's title and value.
    const int periodo = int(linhas.indexOf(QByteArray("Per\xEDodo dos Eventos:")));
    ASSERT_GE(periodo, 0);
    EXPECT_EQ(linhas[periodo - 2], QByteArray("   Afundamento F1"));
    // The limits come from the pickers set in SetUp, time before date.
    EXPECT_EQ(linhas[periodo + 1], QByteArray("Inicial: 00:00:00 01/03/2024"));
    EXPECT_EQ(linhas[periodo + 2], QByteArray("Final: 23:59:59 31/03/2024"));
    EXPECT_EQ(linhas[periodo + 4], QByteArray("Fator de Impacto:"));
    EXPECT_EQ(linhas[periodo + 5], QByteArray("   0.277"));
    // Widths 18, 25, 25, 18, 18 and 18: "Afundamento" has 11 letters and gets 7 blanks, and a
    // 19-character date and time gets 6.
    EXPECT_EQ(linhas.back(), QByteArray("Afundamento       ;01/03/2024 10:00:00      ;01/03/2024 10:00:01      ;"
                                        "00:00:00,0200     ;85,00             ;B                 "));
    EXPECT_FALSE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
    // This export proposes a fixed name, whereas the event list uses the text of the event field.
    EXPECT_TRUE(dialogos_.Mostrados().front().proposta.endsWith(QStringLiteral("/Fator_de_impacto_050324_140709")));

    // A cancelled dialog leaves the button disabled and writes nothing.
    janela_->BitBtnImprimeFatorDeImpacto->setEnabled(true);
    // An empty path stands for the cancelled dialog. No success message is queued, because none is
    // expected after it.
    dialogos_.EsperarArquivo(QString());
    janela_->BitBtnImprimeFatorDeImpactoClick();
    EXPECT_FALSE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
}

TEST_F(ExportacaoEventos, TxtECsvIguais) {
    Grade({{"Evento", "Data", "Hora", "Duração", "Tensão"}, {"1", "a", "b", "c", "d"}});
    const QByteArray txt = Exportar(false, QStringLiteral("a.txt"));
    const QByteArray csv = Exportar(false, QStringLiteral("a.csv"));
    // Two files that could not be read would also compare equal, so the content is checked first.
    EXPECT_FALSE(txt.isEmpty());
    EXPECT_EQ(txt, csv);
}

TEST_F(ExportacaoEventos, EtiquetaDoSubmodelo48) {
    Simulador& sim = Dispositivo(6, kUnidade, 1234, 161, 48);
    teste::Atual()->IP = sim.Endereco();
    { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
    // Sixteen bytes, or eight registers. The "Z" after the zeros shows that the tag ends at the
    // first zero byte: the file must hold "ABC" and nothing of what follows.
    sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("ABC", 3) + QByteArray(12, '\0') + "Z");
    Grade({{"Evento", "Data", "Hora", "Duração", "Tensão"}});
    struct Caso {
        int versao;
        bool falha;
        const char* linha;   // the tag line, or nullptr when there is none
    };
    // A failed read in version 48 still writes the tag line, only with no value. In versions 49
    // and 50 the line is absent altogether.
    const Caso casos[] = {{48, false, "Descri\xE7\xE3o TAG: ABC"}, {48, true, "Descri\xE7\xE3o TAG: "},
                          {49, false, nullptr}, {50, false, nullptr}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        // Only the window's idea of the version changes; the same simulator keeps running for all
        // the cases.
        teste::Atual()->Versao = c.versao;
        if (c.falha) {
            sim.DefinirFalha(teste::Falha::Excecao, 2);
        }
        const QList<QByteArray> linhas = Linhas(Exportar(false, QStringLiteral("t%1.txt").arg(n++)));
        // Removed before the asserts, which may leave the test, and before the next case, which
        // needs a device that answers.
        sim.LimparFalha();
        ASSERT_GE(linhas.size(), 5);
        if (c.linha) {
            EXPECT_EQ(linhas[3], QByteArray(c.linha));
            EXPECT_TRUE(linhas[4].startsWith("Descri\xE7\xE3o: "));
        } else {
            EXPECT_TRUE(linhas[3].startsWith("Descri\xE7\xE3o: "));
        }
    }
}

TEST_F(ExportacaoEventos, ArquivoQueNaoPodeSerCriado) {
    Grade({{"Evento", "Data", "Hora", "Duração", "Tensão"}});
    // A path below a plain file can never be created, whatever the user's rights.
    QFile bloqueio(Pasta() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString caminho = bloqueio.fileName() + QStringLiteral("/lista.txt");
    for (bool fator : {false, true}) {
        // Enabled for both exports, since the last checks expect it to be still enabled after
        // either failure.
        janela_->BitBtnExportar->setEnabled(true);
        dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
        if (fator) {
            janela_->BitBtnImprimeFatorDeImpactoClick();
        } else {
            janela_->BitBtnExportarClick();
        }
        EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Aviso"));
        // The event-list button stays enabled for another try.
        EXPECT_TRUE(janela_->BitBtnExportar->isEnabled());
        EXPECT_FALSE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
        // The wait cursor has to be switched off on the failure path too.
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    }
}

} // namespace
