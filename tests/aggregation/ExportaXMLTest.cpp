// XML export of an aggregation week: the record texts element by element, and the export's
// files end to end (names, envelope, records, events, title row, failures).
#include "aggregation/SemanaTeste.h"

#include "aggregation/ExportaXML.h"
#include "core/Exportacao.h"
#include "platform/Dialogos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QXmlStreamReader>

namespace {

using namespace teste_agregacao;

// The child elements of the records of an XML text, in order: (name, text) per element.
using Registro = std::vector<std::pair<QString, QString>>;
// Envelope elements that come before the first Registro are skipped because the list is still
// empty; after that, each start element becomes a field of the latest record. A parse error also
// makes atEnd() true, so broken text ends the loop and returns the records read so far. Callers
// that care about well-formedness must pass erro, which comes back empty when the text parsed to
// its end.
std::vector<Registro> Registros(const QString& xml, QString* erro = nullptr) {
    std::vector<Registro> registros;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"Registro") {
            registros.emplace_back();
        } else if (r.isStartElement() && !registros.empty()) {
            // The name is copied before the text is read: name() is only a view into the reader,
            // and readElementText() moves the reader on to the end tag.
            const QString nome = r.name().toString();
            registros.back().emplace_back(nome, r.readElementText());
        }
    }
    if (erro)
        *erro = r.hasError() ? r.errorString() : QString();
    return registros;
}

// Returns the first match. The "(ausente)" marker keeps a missing element apart from one that is
// present but empty, which many checks below expect.
QString Texto(const Registro& r, const QString& nome) {
    for (const auto& [n, t] : r)
        if (n == nome)
            return t;
    return QStringLiteral("(ausente)");
}

// Cells named after their column: "c<coluna>".
QStringList CelulasNumeradas(int colunas) {
    // Each cell carries its own index, so an element's text shows which column it was taken from:
    // 310 columns give "c0" to "c309".
    QStringList c;
    for (int i = 0; i < colunas; ++i) c << QStringLiteral("c%1").arg(i);
    return c;
}

// Feeds numbered cells through both record builders and checks the element count, the order and
// the source column of each sampled element.
TEST(RegistrosXML, ElementosDeTensaoECorrenteTomamSuasColunas) {
    struct Caso {
        const char* elemento;
        int coluna;   // -1: always empty
    };
    // Long runs are pinned by their ends: V1_2 at 27 and V1_40 at 65 span 39 columns, and V2_2
    // follows at 66. Element order is not column order: FreqMin is written after FreqMax, yet it
    // reads column 9, between the minimum and maximum voltages, while FreqMax reads 13.
    const Caso tensao[] = {
        {"Data", 1},      {"Hora", 2},       {"V1Med", 3},     {"V3Med", 5},  {"VnMed", -1},     {"V1Min", 6},
        {"V3Min", 8},     {"VnMin", -1},     {"V1Max", 10},    {"V3Max", 12}, {"VnMax", -1},     {"FreqMax", 13},
        {"FreqMin", 9},   {"FDV2", 14},      {"DTT1", 15},     {"DTT1Imp", 17}, {"DTT2", 19},    {"DTT3Tripl", 26},
        {"V1_2", 27},     {"V1_40", 65},     {"V2_2", 66},     {"V2_40", 104}, {"V3_2", 105},    {"V3_40", 143},
        {"PST1", 144},    {"PST3", 146},     {"PLT1", 147},    {"PLT3", 149},
    };
    // Version and first column of the three event counts. Version 50 has them right after PLT3
    // (150 to 152); version 51 has them after the current columns (307 to 309), which is why the
    // rows built here need 310 cells.
    const std::pair<int, int> contagens[] = {{50, 150}, {51, 307}};
    for (const auto& [versao, primeira] : contagens) {
        const std::vector<Registro> r = Registros(RegistroTensaoXML(CelulasNumeradas(310), versao));
        ASSERT_EQ(r.size(), 1u);
        // Fatal on purpose, since the fixed indexes below, up to 154, would run past the end of a
        // shorter record.
        ASSERT_EQ(r[0].size(), 155u) << versao;
        const char* const ordem[] = {"Data", "Hora", "V1Med", "V2Med", "V3Med", "VnMed", "V1Min", "V2Min", "V3Min",
                                     "VnMin", "V1Max", "V2Max", "V3Max", "VnMax", "FreqMax", "FreqMin", "FDV2", "DTT1"};
        for (size_t i = 0; i < std::size(ordem); ++i) EXPECT_EQ(r[0][i].first, QLatin1String(ordem[i])) << i;
        EXPECT_EQ(r[0][151].first, QStringLiteral("PLT3"));
        // An expected null QString equals an empty one in Qt, so a column of -1 demands an element
        // that exists with no text; a missing one would give "(ausente)" and fail.
        for (const Caso& c : tensao)
            EXPECT_EQ(Texto(r[0], QLatin1String(c.elemento)), c.coluna < 0 ? QString() : QStringLiteral("c%1").arg(c.coluna))
                << versao << " " << c.elemento;
        EXPECT_EQ(Texto(r[0], QStringLiteral("QTDEvm")), QStringLiteral("c%1").arg(primeira)) << versao;
        EXPECT_EQ(Texto(r[0], QStringLiteral("QTDEvt")), QStringLiteral("c%1").arg(primeira + 1)) << versao;
        EXPECT_EQ(Texto(r[0], QStringLiteral("QTDEvl")), QStringLiteral("c%1").arg(primeira + 2)) << versao;
        EXPECT_EQ(r[0][154].first, QStringLiteral("QTDEvl"));
    }

    // The current record starts where the version 51 voltage columns end: I1Med reads 150, after
    // PLT3 at 149, and St reads 306, just before the counts at 307. FDI2 has no column but must
    // still be written, or each later element would move up one place.
    const Caso corrente[] = {
        {"Data", 1},      {"Hora", 2},       {"I1Med", 150},   {"InMed", 153}, {"I1Min", 154},    {"InMin", 157},
        {"I1Max", 158},   {"InMax", 161},    {"FDI2", -1},     {"DTT1", 162},  {"DTT1Tripl", 165}, {"DTT2Par", 167},
        {"DTT3Tripl", 173}, {"I1_2", 174},   {"I1_40", 212},   {"I2_2", 213},  {"I3_2", 252},     {"I3_40", 290},
        {"FP1", 291},     {"FPt", 294},      {"P1", 295},      {"Pt", 298},    {"Q2", 300},       {"Qt", 302},
        {"S1", 303},      {"St", 306},
    };
    const std::vector<Registro> r = Registros(RegistroCorrenteXML(CelulasNumeradas(310)));
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].size(), 160u);
    EXPECT_EQ(r[0][14].first, QStringLiteral("FDI2"));
    EXPECT_EQ(r[0][15].first, QStringLiteral("DTT1"));
    EXPECT_EQ(r[0][159].first, QStringLiteral("St"));
    for (const Caso& c : corrente)
        EXPECT_EQ(Texto(r[0], QLatin1String(c.elemento)), c.coluna < 0 ? QString() : QStringLiteral("c%1").arg(c.coluna))
            << c.elemento;

    // A row of empty cells (or a row shorter than the layout): every element empty.
    EXPECT_EQ(RegistroCorrenteXML(QStringList(310)).size(), 2321);
    // Cells missing from a short row count as empty, so even an empty list yields the full set of
    // tags.
    EXPECT_EQ(RegistroCorrenteXML({}), RegistroCorrenteXML(QStringList(310)));
    EXPECT_TRUE(RegistroTensaoXML({}, 51).startsWith(QStringLiteral("<Registro><Data></Data><Hora></Hora><V1Med></V1Med>")));
}

TEST(RegistrosXML, TextosEEventos) {
    // An ampersand must be escaped exactly once: "&&" gives two "&amp;", not an escape of an
    // escape. The ">" is escaped too, because XML forbids "]]>" in element text. Quotes stay as
    // they are, since these texts go into element content and not into attributes.
    const std::pair<QString, QString> textos[] = {
        {QStringLiteral("A&B<C>D"), QStringLiteral("A&amp;B&lt;C&gt;D")},
        {QStringLiteral("]]>"), QStringLiteral("]]&gt;")},
        {QStringLiteral("&&"), QStringLiteral("&amp;&amp;")},
        {QStringLiteral("Inválido \"x\" 'y' 229,87"), QStringLiteral("Inválido \"x\" 'y' 229,87")},
        {QString(), QString()},
    };
    for (const auto& [texto, escrito] : textos) EXPECT_EQ(EscaparTextoXML(texto), escrito) << texto.toStdString();

    // Both arguments choose the model; a pair outside the known ones, such as 161 with 48 or 160
    // with 51, gives an empty name.
    EXPECT_EQ(ModeloXML(161, 50), QStringLiteral("DARORARERI41"));
    EXPECT_EQ(ModeloXML(161, 51), QStringLiteral("DUDUZIREDU42"));
    EXPECT_EQ(ModeloXML(161, 48), QString());
    EXPECT_EQ(ModeloXML(160, 51), QString());

    EventoTensao afundamento;
    // A decoy: SeqReg must come from the number passed by the caller (3), not from the event's own
    // 17. ClasseDuracao is likewise filled in and must not appear in the record.
    afundamento.NumeroRegistro = 17;
    afundamento.DataInicio = QStringLiteral("05/11/2019");
    afundamento.HoraInicio = QStringLiteral("13:04:59");
    afundamento.Duracao = QStringLiteral("240000");
    afundamento.Fase = QStringLiteral("AB,BC");
    afundamento.Amplitude = QStringLiteral("85,1234");
    afundamento.ClasseDuracao = QStringLiteral("longaDuracao");
    EXPECT_EQ(RegistroEventoXML(3, afundamento),
              QStringLiteral("<Registro><SeqReg>3</SeqReg><Data>05/11/2019</Data><Hora>13:04:59</Hora><Dur>240000</Dur>"
                             "<Amp>85,1234</Amp><TipEv></TipEv><FasEv>AB,BC</FasEv></Registro>"));

    // An interruption fills the opposite fields from a voltage event: TipEv is written, while Amp
    // and FasEv stay empty. The end date and time are set to show that they do not reach the
    // record.
    EventoInterrupcao interrupcao;
    interrupcao.DataInicio = QStringLiteral("06/11/2019");
    interrupcao.HoraInicio = QStringLiteral("01:00:00");
    interrupcao.DataFim = QStringLiteral("06/11/19");
    interrupcao.HoraFim = QStringLiteral("01:00:01,5000");
    interrupcao.Duracao = QStringLiteral("1500");
    interrupcao.Fase = QStringLiteral("ABC");   // what the decoder leaves there is no phase
    interrupcao.TipoEvento = QStringLiteral("IMT");
    EXPECT_EQ(RegistroEventoXML(12, interrupcao),
              QStringLiteral("<Registro><SeqReg>12</SeqReg><Data>06/11/2019</Data><Hora>01:00:00</Hora><Dur>1500</Dur>"
                             "<Amp></Amp><TipEv>IMT</TipEv><FasEv></FasEv></Registro>"));
}

class ExportacaoXML : public SemanaAgregacao {
protected:
    // The window's utility codes and control fields, and the week being exported.
    void Codigos(const QString& sigla, const QString& instalacao, const QString& conjunto, int semana = 2) {
        // The installation and set codes follow the utility code in the file names, so "ABC",
        // "000123" and "77" become "ABC00012377".
        janela_->EditSiglaDistribuidora->setText(sigla);
        janela_->EditCodigoDaInstalacao->setText(instalacao);
        janela_->EditCodigoConjunto->setText(conjunto);
        janela_->EditControleCC->setText(QStringLiteral("12345"));
        janela_->ComboBoxTipoDeMedicao->setCurrentIndex(0);
        // Slot 0 holds a different week from the one under test. An export that ignored
        // PosicaoSemana would write Semana5 into the names instead of Semana2.
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 5;
        EstadoMemoriaAgregacao.SemanasSelecionadas[1] = uint8_t(semana);
        EstadoMemoriaAgregacao.PosicaoSemana = 1;
    }
    static QString Nome(const char* prefixo, const QString& codigos = QStringLiteral("ABC00012377"),
                        const char* carimbo = "15122026_103000") {
        // The stamp is day, month, year, then the time, so the default "15122026_103000" stands
        // for 15/12/2026 at 10:30:00. A test that sets another clock must pass its own stamp.
        return QLatin1String(prefixo) + codigos + QStringLiteral("_Agregacao_Semana2_") + QLatin1String(carimbo) +
               QStringLiteral(".xml");
    }
    // Latin-1 maps each byte to one character, so nothing is lost in the conversion and positions
    // in the text equal positions in the file.
    QString Xml(const QString& nome) const { return QString::fromLatin1(Arquivo(nome)); }
};

TEST_F(ExportacaoXML, NomesComUmCarimboPorExportacao) {
    struct Caso {
        int versao;
        QString sigla;
        QString codigos;      // as they reach the names
        QStringList prefixos;
    };
    // Prefixes are listed in name order, as the folder listing is compared with them directly.
    // Version 50 exports no PQI file.
    const Caso casos[] = {
        {51, QStringLiteral("ABC"), QStringLiteral("ABC00012377"), {"PQE", "PQI", "PQV"}},
        {50, QStringLiteral("ABC"), QStringLiteral("ABC00012377"), {"PQE", "PQV"}},
        // A typed path cannot take a file out of the export folder.
        {51, QStringLiteral("../x"), QStringLiteral("x00012377"), {"PQE", "PQI", "PQV"}},
    };
    for (const Caso& c : casos) {
        Semana(c.versao, 2, 20);
        Codigos(c.sigla, QStringLiteral("000123"), QStringLiteral("77"));
        // The clock passes a second at every reading: one reading stamps the whole export.
        RelogioAvancando(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5)));

        ExportaXML(janela_);

        // Starting at 09:30:05, a second clock reading would put 093006 into a later name and
        // break the comparison.
        QStringList esperados;
        for (const QString& p : c.prefixos)
            esperados << p + c.codigos + QStringLiteral("_Agregacao_Semana2_15122026_093005.xml");
        EXPECT_EQ(Nomes(), esperados) << c.versao << " " << c.sigla.toStdString();
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
        // A name that kept its "../" would land outside the export folder, so the folder above
        // must show no XML file either.
        EXPECT_EQ(teste::EntradasPasta(pasta_.path()).filter(QStringLiteral(".xml")), QStringList());
        EXPECT_TRUE(TitulosSao(TitulosGrade)) << c.versao;
        // A fatal assertion inside a helper only leaves that helper; this wrapper makes it stop
        // the test, so the next case does not start from a bad state.
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

TEST_F(ExportacaoXML, EnvelopeIgualNosTresArquivosESemRegistros) {
    const std::pair<int, const char*> modelos[] = {{51, "DUDUZIREDU42"}, {50, "DARORARERI41"}};
    for (const auto& [versao, modelo] : modelos) {
        // With zero rows, nothing stands between the envelope and the closing tag, so the whole
        // file can be compared as one string.
        Semana(versao, 0);
        Codigos(QStringLiteral("ABC"), QStringLiteral("000123"), QStringLiteral("77"));
        janela_->ComboBoxTipoDeMedicao->setCurrentIndex(3);   // the blank item

        ExportaXML(janela_);

        // NumCc gets a blank on each side of the typed number, and the blank measurement type
        // comes out as 15 spaces, not as an empty element.
        const QString envelope = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO8859-1\"?><Leituras>"
                                                "<FabricanteM>Vesk Medidores</FabricanteM><ModeloM>") +
                                 QLatin1String(modelo) +
                                 QStringLiteral("</ModeloM><NumSf>0003579</NumSf><NumCc> 12345 </NumCc><TipoMed>") +
                                 QString(15, u' ') + QStringLiteral("</TipoMed>");
        const QStringList nomes = Nomes();
        ASSERT_EQ(nomes.size(), versao == 51 ? 3 : 2);
        for (const QString& n : nomes) EXPECT_EQ(Xml(n), envelope + QStringLiteral("</Leituras>")) << n.toStdString();
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

TEST_F(ExportacaoXML, RegistrosDaSemanaEmUmaLinhaISO8859) {
    TStringGrid* g = Semana(51, 3);
    Codigos(QStringLiteral("ABC"), QStringLiteral("000123"), QStringLiteral("77"));
    janela_->EditControleCC->setText(QStringLiteral("A&B<C"));
    // SetCells takes the column first and then the row. This changes V1Med of the second record;
    // the next call changes I1Med (column 150) of the third, read back below as i[2].
    g->SetCells(3, 2, QStringLiteral("Inválido"));
    g->SetCells(150, 3, QStringLiteral("1<2 & 3"));

    ExportaXML(janela_);

    for (const char* prefixo : {"PQV", "PQI", "PQE"}) {
        const QByteArray bytes = Arquivo(Nome(prefixo));
        EXPECT_FALSE(bytes.contains('\n') || bytes.contains('\r')) << prefixo;
        // The byte C3 would open the UTF-8 form of "á" (C3 A1); in ISO 8859-1 the letter is the
        // single byte E1.
        EXPECT_FALSE(bytes.contains("\xC3")) << prefixo;   // no UTF-8
        QString erro;
        // Only the error text matters here; the records are parsed and dropped so that the reader
        // goes through the whole file.
        Registros(QString::fromLatin1(bytes), &erro);
        EXPECT_EQ(erro, QString()) << prefixo;
        QXmlStreamReader r(QString::fromLatin1(bytes));
        while (!r.atEnd() && !(r.isStartElement() && r.name() == u"NumCc")) r.readNext();
        EXPECT_EQ(r.readElementText(), QStringLiteral(" A&B<C ")) << prefixo;
    }
    const QByteArray pqv = Arquivo(Nome("PQV"));
    // The hex escape ends at E1 only because "l" is not a hex digit. A letter from a to f in that
    // place would be swallowed by the escape.
    EXPECT_TRUE(pqv.contains("<V1Med>Inv\xE1lido</V1Med>"));
    // Row 0 (the titles) never reaches a file.
    EXPECT_FALSE(pqv.contains("M\xE9"));

    const std::vector<Registro> v = Registros(Xml(Nome("PQV")));
    ASSERT_EQ(v.size(), 3u);
    // Record r comes from grid row r + 1, because row 0 holds the titles.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Texto(v[r], QStringLiteral("Hora")), g->Cells(2, r + 1)) << r;
        EXPECT_EQ(Texto(v[r], QStringLiteral("FreqMin")), TextoCelula(r + 1, 9)) << r;
        EXPECT_EQ(Texto(v[r], QStringLiteral("QTDEvl")), TextoCelula(r + 1, 309)) << r;
    }
    const std::vector<Registro> i = Registros(Xml(Nome("PQI")));
    ASSERT_EQ(i.size(), 3u);
    EXPECT_EQ(Texto(i[2], QStringLiteral("I1Med")), QStringLiteral("1<2 & 3"));
    EXPECT_EQ(Texto(i[0], QStringLiteral("St")), TextoCelula(1, 306));
}

// Whatever the operator types or pastes into the control number, the files written are
// well-formed; a character no XML file can hold is refused before any file is written.
TEST_F(ExportacaoXML, CodigosHostisDaoArquivoBemFormadoOuNenhum) {
    struct Caso {
        const char* nome;
        QString controle;
        QString lido;   // NumCc's text as a parser reads it; empty: refused
        // Counted from 1, as the operator sees it in the message: a bad character after "12" is at
        // position 3, a leading one at position 1.
        int posicao = 0;
        const char* codigo = nullptr;
    };
    const QString c = QStringLiteral("12");
    // The first five cases are accepted and must read back as typed, with the added blanks; the
    // euro sign, which Latin-1 lacks, becomes "?". The rest hold characters XML 1.0 cannot carry
    // even when escaped, so the export has to refuse them.
    const Caso casos[] = {
        {"fim de CDATA", QStringLiteral("]]>"), QStringLiteral(" ]]> ")},
        {"marcação", QStringLiteral("<a/>&amp;</NumCc>"), QStringLiteral(" <a/>&amp;</NumCc> ")},
        {"comentário e CDATA", QStringLiteral("<!--x--><![CDATA[y"), QStringLiteral(" <!--x--><![CDATA[y ")},
        {"aspas e tabulação", QStringLiteral("\"a'\tb"), QStringLiteral(" \"a'\tb ")},
        {"fora do Latin-1", QStringLiteral("5€"), QStringLiteral(" 5? ")},
        {"controle", c + QChar(0x01), {}, 3, "0001"},
        {"nulo", c + QChar(0) + c, {}, 3, "0000"},
        {"tabulação vertical", QChar(0x0B) + c, {}, 1, "000B"},
        {"escape", c + QChar(0x1B) + QStringLiteral("[0m"), {}, 3, "001B"},
        {"U+FFFE", c + QChar(0xFFFE), {}, 3, "FFFE"},
        {"U+FFFF", QChar(0xFFFF) + c, {}, 1, "FFFF"},
        {"surrogate sozinho", c + QChar(0xD800), {}, 3, "D800"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Semana(51, 2, 20);
        Codigos(QStringLiteral("ABC"), QStringLiteral("000123"), QStringLiteral("77"));
        janela_->EditControleCC->setText(k.controle);
        // Confirms that the edit field kept the text unchanged; otherwise a case could pass
        // without its special character ever reaching the export.
        ASSERT_EQ(janela_->EditControleCC->text(), k.controle);
        const bool recusado = k.lido.isEmpty();
        const QString mensagem =
            QStringLiteral("O campo \"Número de controle da concessionaria\" contém um caractere que um arquivo XML "
                           "não pode conter (U+%1, posição %2). Nenhum arquivo XML foi gravado: corrija o campo.")
                .arg(QLatin1String(k.codigo ? k.codigo : ""))
                .arg(k.posicao);
        // The expected dialog has to be registered before the export runs, and the pending count
        // afterwards proves that it was shown.
        if (recusado)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, mensagem);

        ExportaXML(janela_);

        EXPECT_EQ(dialogos_.Pendentes(), 0);
        if (recusado) {
            ASSERT_EQ(dialogos_.Mostrados().size(), 1);
            EXPECT_EQ(dialogos_.Mostrados()[0].texto, mensagem);
            EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
            EXPECT_EQ(Nomes(), QStringList());   // no file, no temporary file
            EXPECT_FALSE(dialogos_.CursorEsperaLigado());
            EXPECT_TRUE(TitulosSao(TitulosGrade));
        } else {
            EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
            ASSERT_EQ(Nomes().size(), 3);
            for (const QString& n : Nomes()) {
                QXmlStreamReader r(Xml(n));
                QString numCc;
                int registros = 0;
                while (!r.atEnd()) {
                    r.readNext();
                    if (r.isStartElement() && r.name() == u"NumCc")
                        numCc = r.readElementText();
                    else if (r.isStartElement() && r.name() == u"Registro")
                        ++registros;
                }
                EXPECT_FALSE(r.hasError()) << n.toStdString() << ": " << r.errorString().toStdString();
                EXPECT_EQ(numCc, k.lido) << n.toStdString();
                // PQE holds events, not the rows of the week, so its record count does not follow
                // the two rows created here.
                if (!n.startsWith(QStringLiteral("PQE"))) {
                    EXPECT_EQ(registros, 2) << n.toStdString();
                }
            }
        }
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
    // Blanks, line ends and a character beyond U+FFFF (a surrogate pair) are allowed.
    EXPECT_EQ(CaractereInvalidoXML(QString(15, u' ')), -1);
    // These bytes are U+1F600, kept in a QString as two surrogates. The check must judge them as a
    // pair, since a lone D800 is refused above; -1 means that no invalid character was found.
    EXPECT_EQ(CaractereInvalidoXML(QString::fromUtf8("a\xF0\x9F\x98\x80z\r\n")), -1);   // a pair is one character
}

TEST_F(ExportacaoXML, SemanaCompletaDe1008Registros) {
    Semana(51, 1008, 3);
    Codigos(QStringLiteral("ABC"), QStringLiteral("000123"), QStringLiteral("77"));
    // Column 154 is I1Min. Rows run from 1 to 1008 inclusive, leaving the title row alone.
    for (int r = 1; r <= 1008; ++r) janela_->StringGrid_MM->SetCells(154, r, QStringLiteral("x"));

    ExportaXML(janela_);

    const QByteArray pqv = Arquivo(Nome("PQV"));
    EXPECT_EQ(pqv.count("<Registro><Data>15/12/26</Data><Hora>"), 1008);
    // Cell texts name their row and column, so "1008,3" shows that the last row was exported and
    // that V1Med took column 3.
    EXPECT_TRUE(pqv.contains("<Hora>23:50</Hora><V1Med>1008,3</V1Med>"));
    const QByteArray pqi = Arquivo(Nome("PQI"));
    EXPECT_EQ(pqi.count("<Registro><Data>15/12/26</Data><Hora>"), 1008);
    // FDI2 empty in every record, the cell beside it filled in every one.
    EXPECT_EQ(pqi.count("</InMax><FDI2></FDI2><DTT1>"), 1008);
    EXPECT_EQ(pqi.count("<I1Min>x</I1Min>"), 1008);
    EXPECT_TRUE(pqi.endsWith("<St></St></Registro></Leituras>"));
}

TEST_F(ExportacaoXML, EventosNumeradosAfundamentosElevacoesInterrupcoes) {
    struct Caso {
        int afundamentos, elevacoes, interrupcoes;
        QStringList datas;   // Data of each record, in file order
    };
    const Caso casos[] = {
        {2, 0, 3, {"01/12/2026", "02/12/2026", "21/12/2026", "22/12/2026", "23/12/2026"}},
        {1, 2, 1, {"01/12/2026", "11/12/2026", "12/12/2026", "21/12/2026"}},
        {0, 0, 0, {}},
    };
    // Four events of each kind are prepared but at most three are used, so the counters must
    // decide how many are written. The day identifies kind and index: 01 to 04 for sags, 11 to 14
    // for swells, 21 to 24 for interruptions.
    for (int k = 0; k < 4; ++k) {
        EventosAfundamento[k].DataInicio = QStringLiteral("%1/12/2026").arg(k + 1, 2, 10, QLatin1Char('0'));
        EventosAfundamento[k].Amplitude = QStringLiteral("8%1,5000").arg(k);
        EventosAfundamento[k].Fase = QStringLiteral("AB");
        EventosElevacao[k].DataInicio = QStringLiteral("%1/12/2026").arg(k + 11);
        EventosElevacao[k].Amplitude = QStringLiteral("11%1,0000").arg(k);
        EventosElevacao[k].Fase = QStringLiteral("C");
        EventosInterrupcao[k].DataInicio = QStringLiteral("%1/12/2026").arg(k + 21);
        // Interruptions get a phase here so that the empty FasEv below proves it is dropped, not
        // merely unset.
        EventosInterrupcao[k].Fase = QStringLiteral("A");
    }
    for (const Caso& c : casos) {
        Semana(50, 1, 5);
        Codigos(QStringLiteral("ABC"), QStringLiteral("000123"), QStringLiteral("77"));
        // The counters run in the reverse of the file order: index 0 counts interruptions, which
        // are written last, and index 2 counts sags, which are written first.
        EstadoMemoriaAgregacao.ContadoresEventos[0] = c.interrupcoes;
        EstadoMemoriaAgregacao.ContadoresEventos[1] = c.elevacoes;
        EstadoMemoriaAgregacao.ContadoresEventos[2] = c.afundamentos;

        ExportaXML(janela_);

        const QString pqe = Xml(Nome("PQE"));
        const QString pqv = Xml(Nome("PQV"));
        // Ten is the length of "</TipoMed>", so the cut falls just after the envelope and both
        // files must agree up to there.
        const qsizetype envelope = pqv.indexOf(QStringLiteral("</TipoMed>")) + 10;
        EXPECT_EQ(pqe.left(envelope), pqv.left(envelope));
        EXPECT_TRUE(pqe.endsWith(QStringLiteral("</Leituras>")));
        const std::vector<Registro> e = Registros(pqe);
        ASSERT_EQ(e.size(), size_t(c.datas.size()));
        for (size_t n = 0; n < e.size(); ++n) {
            // Numbering starts at 1 and carries on across the kinds. With 1 sag, 2 swells and 1
            // interruption, the interruption is SeqReg 4.
            EXPECT_EQ(Texto(e[n], QStringLiteral("SeqReg")), QString::number(n + 1));
            EXPECT_EQ(Texto(e[n], QStringLiteral("Data")), c.datas[n]) << n;
            const bool interrupcao = int(n) >= c.afundamentos + c.elevacoes;
            EXPECT_EQ(Texto(e[n], QStringLiteral("Amp")).isEmpty(), interrupcao) << n;
            EXPECT_EQ(Texto(e[n], QStringLiteral("FasEv")).isEmpty(), interrupcao) << n;
        }
        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

TEST_F(ExportacaoXML, ArquivoQueFalhaEncerraAExportacao) {
    struct Caso {
        const char* nome;
        // Runs after the week and the codes are set and just before the export, so the fault is
        // met by the export and not by the setup.
        std::function<void(const QString& pasta)> preparar;   // the export folder
        QStringList gravados;
        bool mensagem;
        // The export puts its own titles in row 0 and restores the screen's when it completes.
        // When it ends early, here also for an unreadable clock, the file titles remain.
        bool titulosDaTela;
    };
    const QString pqv = Nome("PQV");
    const QString pqi = Nome("PQI");
    const QString pqe = Nome("PQE");
    // PQV and PQI are written before PQE, so they survive when only the event file fails. PQE is
    // still listed in that case because the blocking folder bears its name. A refused write or
    // close must leave no partial file behind, and an unreadable clock ends the export without a
    // message.
    const Caso casos[] = {
        {"tudo gravado", [](const QString&) {}, {pqe, pqi, pqv}, false, true},
        {"PQV não criado", [](const QString& pasta) { QDir(pasta).removeRecursively(); }, {}, true, false},
        // A folder in the way of the event file's name.
        {"PQE não criado", [pqe](const QString& pasta) { QDir(pasta).mkdir(pqe); }, {pqe, pqi, pqv}, true, false},
        {"gravação recusada", [](const QString&) { FalharProximaGravacaoExportacao(); }, {}, true, false},
        {"fechamento recusado",
         [](const QString&) { FalharProximaGravacaoExportacao(MomentoFalhaExportacao::Fechamento); }, {}, true, false},
        {"relógio ilegível", [](const QString&) { plataforma::DefinirRelogioPC([] { return QDateTime(); }); }, {},
         false, false},
    };
    for (const Caso& c : casos) {
        Semana(51, 2, 20);
        Codigos(QStringLiteral("ABC"), QStringLiteral("000123"), QStringLiteral("77"));
        c.preparar(Exportados());
        if (c.mensagem)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));

        ExportaXML(janela_);

        // Fatal because the checks below read the first dialog, which would not exist if none had
        // been shown.
        ASSERT_EQ(dialogos_.Mostrados().size(), c.mensagem ? 1 : 0) << c.nome;
        if (c.mensagem) {
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso")) << c.nome;
            EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro) << c.nome;
        }
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.nome;
        EXPECT_EQ(Nomes(), c.gravados) << c.nome;
        // The files written before a failure are whole.
        for (const QString& n : {pqv, pqi}) {
            // PQE is left out of this check, as in one case that name belongs to a folder.
            if (c.gravados.contains(n)) {
                EXPECT_TRUE(Xml(n).endsWith(QStringLiteral("</Registro></Leituras>"))) << c.nome;
            }
        }
        EXPECT_TRUE(TitulosSao(c.titulosDaTela ? TitulosGrade : TitulosArquivo)) << c.nome;

        ASSERT_NO_FATAL_FAILURE(ProximoCaso());
    }
}

} // namespace
