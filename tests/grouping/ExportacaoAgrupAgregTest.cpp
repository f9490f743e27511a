// The grouping window's two exports: the power-quality table and the THD, harmonic-group and
// aggregation file, through the save dialog against the device simulator (feature register,
// tag), their fixed-width lines, and a file that cannot be written.
#include "grouping/AgrupAgregTeste.h"

#include "core/Exportacao.h"
#include "grouping/ExportacaoAgrupAgreg.h"
#include "reading/PomekLer.h"
#include "support/TimeoutsTeste.h"

#include <QDir>
#include <QFile>

namespace {

using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 9;
constexpr int kSerie = 77;

// Both exports take their header from the edits of the reading window, so a test calls Dispositivo
// first; the version given there decides whether a tag line is added and which feature register is
// asked.
class ExportacaoAgrupAgreg : public teste::AgrupAgregTeste {
protected:
    Simulador& Dispositivo(int versao) {
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, 161, versao, 40);
        // The accented letter makes the header comparison cover the encoding as well: the file
        // must hold it as one Latin-1 byte.
        FormPomekLer->EditDescr->setText(QStringLiteral("Subestação"));
        FormPomekLer->EditNSerie->setText(QStringLiteral("0000077"));
        FormPomekLer->EditEnd->setText(sim.Endereco());
        return sim;
    }
    // The power-quality export, or the THD one.
    void Exportar(bool qualidade) {
        if (qualidade)
            j_->mnuExportar_QEnergiaClick();
        else
            j_->mnuExportar_THDeHarmonicosClick();
    }
    // The file's lines without their CR LF (every line must end so).
    static QList<QByteArray> Linhas(const QString& caminho) {
        QFile f(caminho);
        // A file that does not open gives no lines, so the size check in the caller stops the test
        // before a line is indexed.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Splitting a text that ends in a line feed leaves one empty piece at the end. It is
        // checked and dropped; an empty file still gives one piece, so last() has an element to
        // return.
        QList<QByteArray> linhas = f.readAll().split('\n');
        EXPECT_TRUE(linhas.last().isEmpty());
        linhas.removeLast();
        for (QByteArray& l : linhas) {
            EXPECT_TRUE(l.endsWith('\r')) << l.toStdString();
            l.chop(1);
        }
        return linhas;
    }
    // An unreadable file gives an empty array, the same as an empty file. Comparing two files this
    // way means something only once one of them is known to have content.
    static QByteArray Bytes(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One byte per character, so the positions used with left() on file lines count characters,
    // accented ones included.
    static QByteArray L1(const QString& s) { return s.toLatin1(); }
};

TEST_F(ExportacaoAgrupAgreg, QualidadeDeEnergia) {
    Simulador& sim = Dispositivo(0);
    TStringGrid* q = j_->StringGridQEnergia;
    TStringGrid* h = j_->StringGridQEnergiaHorario;
    // Columns 1, 2 and 3 are instantaneous, minimum and maximum. The time grid has only two
    // columns: 1 belongs to the minimum and 2 to the maximum, and the export weaves them in after
    // their values.
    q->SetCells(1, 1, QStringLiteral("0,900"));
    q->SetCells(2, 1, QStringLiteral("0,850"));
    q->SetCells(3, 1, QStringLiteral("0,950"));
    h->SetCells(1, 1, QStringLiteral("17/03  14:15:30"));
    h->SetCells(2, 1, QStringLiteral("17/03  14:16:00"));
    // A cell longer than its field pushes the rest of the line.
    q->SetCells(1, 5, QStringLiteral("60,000000 Hz"));

    const QString txt = Caminho(QStringLiteral("q.txt"));
    // The answer is queued before the click because the dialog runs inside it; by the time the
    // click returns, the file has been written.
    dialogos_.EsperarArquivo(txt);
    DiretorioExportacao = Caminho(QStringLiteral("exportar"));
    j_->mnuExportar_QEnergiaClick();
    // An answer still pending means the dialog never appeared. The test must stop here, since the
    // next line takes the last of the dialogs shown.
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    const teste::DialogoMostrado d = dialogos_.Mostrados().last();
    EXPECT_EQ(d.tipo, teste::DialogoMostrado::SalvarArquivo);
    EXPECT_EQ(d.titulo, QStringLiteral("Salvar"));
    // The name proposed in the export folder.
    EXPECT_EQ(d.proposta, QDir(DiretorioExportacao).filePath(QStringLiteral("Qualidade de Energia")));
    EXPECT_EQ(d.sufixo, QStringLiteral("txt"));
    EXPECT_TRUE(d.texto.startsWith(QStringLiteral("Text File (*.txt)")));
    const QList<QByteArray> linhas = Linhas(txt);
    // Three device lines, an empty one, the titles and six grid rows: grid row n is at index 4 +
    // n.
    ASSERT_EQ(linhas.size(), 11);
    EXPECT_EQ(linhas[0], L1(QStringLiteral("MEDIDOR..: Subestação")));
    EXPECT_EQ(linhas[1], L1(QStringLiteral("N SÉRIE..: 0000077")));
    EXPECT_EQ(linhas[2], L1(QStringLiteral("ENDEREÇO.: ") + sim.Endereco()));
    EXPECT_EQ(linhas[3], QByteArray());
    EXPECT_EQ(linhas[4], QByteArray("GRD              ;       INST;        MIN;  DATA   HORARIO ;        MAX;  "
                                    "DATA   HORARIO ;"));
    EXPECT_EQ(linhas[5], QByteArray("FP desloc. 1     ;      0,900;      0,850;  17/03  14:15:30;      0,950;  "
                                    "17/03  14:16:00;           "));
    // Cells never filled: the name, blanks and separators.
    EXPECT_EQ(linhas[6], QByteArray("FP desloc. 2     ;           ;           ;                 ;           ;  "
                                    "               ;           "));
    // A value cell is two blanks and the text right-aligned in nine. These twelve characters make
    // it 14 wide instead of 11, and the rest of the line moves three places to the right.
    EXPECT_EQ(linhas[9], QByteArray("Freq 10 seg      ;  60,000000 Hz;           ;                 ;           ;  "
                                    "               ;           "));
    EXPECT_EQ(linhas[10].left(18), L1(QStringLiteral("Desequilíbrio V  ;")));

    // Any file type: the same bytes.
    const QString csv = Caminho(QStringLiteral("q.csv"));
    dialogos_.EsperarArquivo(csv);
    j_->mnuExportar_QEnergiaClick();
    EXPECT_EQ(Bytes(csv), Bytes(txt));

    // Cancelled: nothing written, nothing asked.
    LimparEntreCasos({&sim});
    // The null name is the cancelled dialog: the only dialog shown must be the save dialog itself,
    // with no error message after it.
    dialogos_.EsperarArquivo(QString());
    j_->mnuExportar_QEnergiaClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
}

TEST_F(ExportacaoAgrupAgreg, CabecalhoComEtiqueta) {
    Simulador& sim = Dispositivo(48);
    const QString txt = Caminho(QStringLiteral("q.txt"));
    // Eight registers of two bytes make the sixteen bytes. The literals hold zero bytes, so the
    // length is passed on explicitly below; taken as a C string, the second case would end after
    // its first letter.
    const struct {
        const char* registros;   // 43301..43308 as received (16 bytes); null: the read fails
        const char* etiqueta;
    } casos[] = {
        {"ABC\0\0\0\0\0\0\0\0\0\0\0\0\0", "ABC"},
        // Zero bytes anywhere are left out; the sixteenth byte is never used.
        {"A\0B\0C\0\0\0\0\0\0\0\0\0\0Z", "ABC"},
        {nullptr, ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.etiqueta);
        if (k.registros)
            sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray(k.registros, 16));
        else
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43301);
        // Both exports build the same header, so each tag case is run through both, the second
        // overwriting the file of the first.
        for (bool qualidade : {true, false}) {
            dialogos_.EsperarArquivo(txt);
            Exportar(qualidade);
            ASSERT_EQ(dialogos_.Pendentes(), 0);
            const QList<QByteArray> linhas = Linhas(txt);
            // One line more than without a tag, 11 + 1 and 716 + 1. A failed tag read does not
            // stop the export: the line is still there, with nothing after its label.
            ASSERT_EQ(linhas.size(), qualidade ? 12 : 717);
            EXPECT_EQ(linhas[0], L1(QStringLiteral("DESCRIÇÃO TAG..: ") + QLatin1String(k.etiqueta)));
            EXPECT_EQ(linhas[1], L1(QStringLiteral("MEDIDOR........: Subestação")));
            EXPECT_EQ(linhas[2], L1(QStringLiteral("N SÉRIE........: 0000077")));
            EXPECT_EQ(linhas[3], L1(QStringLiteral("ENDEREÇO.......: ") + sim.Endereco()));
        }
        // The simulated failure must go before the next case, or it would also hit the tag reads
        // there.
        sim.LimparFalha();
        LimparEntreCasos({&sim});
    }
}

TEST_F(ExportacaoAgrupAgreg, THDsHarmonicosEAgregacoes) {
    Simulador& sim = Dispositivo(0);
    const QString txt = Caminho(QStringLiteral("thd.txt"));
    j_->StringGridTHD->SetCells(1, 1, QStringLiteral("1,500 %"));
    j_->StringGridTHD->SetCells(2, 1, QStringLiteral("1,000 %"));
    j_->StringGridTHD->SetCells(3, 1, QStringLiteral("2,000 %"));
    j_->StringGridTHDHorario->SetCells(1, 1, QStringLiteral("17/03  14:15:30"));
    j_->StringGridTHDHorario->SetCells(2, 1, QStringLiteral("17/03  14:16:00"));
    j_->StringGridTHD_Grupo_SubGrupo->SetCells(0, 6, QString());
    // Lamps of phases 2 and 3 in the two-hour views, with two different colours: their event lines
    // are 616 and 667 of the file.
    j_->ShapeFase2UAgreg2h->DefinirCor(0xFF0000);
    j_->ShapeFase3UAgreg2h->DefinirCor(0x0000FF);
    j_->EditAgreg10mU1->setText(QStringLiteral("12:34:10"));
    j_->StringGridHorario_AgregCiclos_Fase1U_1_40->SetCells(5, 20, QStringLiteral("17/03  09:00:00"));

    // Bit 0 of the feature register's first byte: groups; the second byte does not matter.
    const struct {
        uint16_t registro;
        const char* rotulo;
    } casos[] = {{0x01FF, "U1 THD Grupo   "}, {0x0201, "U1 THD SubGrupo"}, {0x0000, "U1 THD SubGrupo"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.registro);
        sim.DefinirHolding(kUnidade, 40007, k.registro);
        dialogos_.EsperarArquivo(txt);
        DiretorioExportacao = Caminho(QStringLiteral("exportar"));
        j_->mnuExportar_THDeHarmonicosClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().last().proposta,
                  QDir(DiretorioExportacao).filePath(QStringLiteral("THDs e Harmônicos")));
        EXPECT_EQ(dialogos_.Mostrados().last().sufixo, QStringLiteral("txt"));
        const QList<QByteArray> l = Linhas(txt);
        // Four header lines, the titles, 6 THD rows, 6 group rows, 6 x 40 harmonic groups and nine
        // aggregation blocks of 51 lines: 4 + 1 + 6 + 6 + 240 + 459 = 716.
        ASSERT_EQ(l.size(), 716);
        EXPECT_EQ(l[3], QByteArray());
        EXPECT_EQ(l[4], QByteArray("GRD            ;       INST;        MIN;  DATA   HORARIO ;        MAX;  "
                                   "DATA   HORARIO "));
        EXPECT_EQ(l[5], QByteArray("U1 THD         ;    1,500 %;    1,000 %;  17/03  14:15:30;    2,000 %;  "
                                   "17/03  14:16:00"));
        // The label takes the place of the grid's own name for the row. Unlike the THD rows, the
        // group rows end in one more blank cell.
        EXPECT_EQ(l[11], QByteArray(k.rotulo) + ";           ;           ;                 ;           ;  "
                                                "               ;           ");
        // An empty name gets no label.
        EXPECT_EQ(l[16], QByteArray("               ;           ;           ;                 ;           ;  "
                                    "               ;           "));
        // Harmonic groups never read: their names; 1U's first half, then its second half.
        EXPECT_EQ(l[17], QByteArray("U1 Agrup H1    ;           ;           ;                 ;           ;  "
                                    "               "));
        EXPECT_EQ(l[37].left(16), QByteArray("U1 Agrup H21   ;"));
        EXPECT_EQ(l[256].left(16), QByteArray("I3 Agrup H40   ;"));
        // 150/180 cycles, phase 1: event, titles, four values, titles, 40 harmonics.
        EXPECT_EQ(l[257], QByteArray());
        // A block is an empty line, two event lines, an empty line, the titles, four values, two
        // lines and 40 harmonics, 51 in all. Phase 1 starts at 257, the ten-minute blocks at 410
        // and the two-hour ones at 563.
        EXPECT_EQ(l[258], QByteArray("EVENTO         "));
        EXPECT_EQ(l[259], L1(QStringLiteral("Não ocorreu evento")));
        EXPECT_EQ(l[261].left(16), QByteArray("GRD-150/180 cy ;"));
        EXPECT_EQ(l[262].left(16), QByteArray("U1NRMS         ;"));
        EXPECT_EQ(l[265].left(16), L1(QStringLiteral("Desequilíbrio V;")));
        EXPECT_EQ(l[307], QByteArray("U1_40          ;           ;           ;                 ;           ;  "
                                     "17/03  09:00:00"));
        // Ten minutes, phase 1: the time stamp, no time columns.
        EXPECT_EQ(l[411], QByteArray("EVENTO         ;  ESTAMPA DE TEMPO"));
        EXPECT_EQ(l[412], L1(QStringLiteral("Não ocorreu evento;   12:34:10")));
        EXPECT_EQ(l[414], QByteArray("GRD-10min      ;       INST;        MIN;        MAX"));
        EXPECT_EQ(l[415], QByteArray("U1NRMS         ;           ;           ;           "));
        EXPECT_EQ(l[421], QByteArray("U1_1           ;           ;           ;           "));
        // Two hours: a red lamp and any other colour but lime are events.
        EXPECT_EQ(l[615], QByteArray("EVENTO         "));
        EXPECT_EQ(l[616], QByteArray("Ocorreu evento "));
        EXPECT_EQ(l[667], QByteArray("Ocorreu evento "));
        EXPECT_EQ(l[618].left(16), QByteArray("GRD-2hrs       ;"));
        EXPECT_EQ(l[715].left(16), QByteArray("U3_40          ;"));
    }
}

TEST_F(ExportacaoAgrupAgreg, FalhasDaExportacao) {
    Simulador& sim = Dispositivo(20);
    const QString txt = Caminho(QStringLiteral("thd.txt"));
    // Sub-model 20 asks its feature register at 41007; without it: the warning, no dialog,
    // no file.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 41007);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na Comunicação Serial!"));
    j_->mnuExportar_THDeHarmonicosClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("AVISO"));
    EXPECT_FALSE(QFile::exists(txt));
    // Without this check the loop below would pass on an empty list. The number of requests is
    // left open; only their address counts, 41007 being 1006 on the wire.
    ASSERT_FALSE(sim.Requisicoes().isEmpty());
    for (const auto& q : sim.Requisicoes())
        EXPECT_EQ(q.endereco, 41007 - 40001);
    sim.LimparFalha();
    LimparEntreCasos({&sim});

    // A silent device: the same.
    sim.DefinirFalha(Falha::Silencio);
    teste::TimeoutsCurtos();   // silent on purpose; replies are expected again below
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na Comunicação Serial!"));
    j_->mnuExportar_THDeHarmonicosClick();
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_FALSE(QFile::exists(txt));
    sim.LimparFalha();
    // The short timeouts are not part of the fixture's state per case; left in place, they would
    // also rule the reads of the last part, which expect an answer.
    teste::TimeoutsNominais();
    LimparEntreCasos({&sim});

    // A file that cannot be created: "Erro de arquivo!", and no file.
    sim.DefinirHolding(kUnidade, 41007, 0x0100);
    const QString impossivel = Caminho(QStringLiteral("nao/existe/q.txt"));
    for (bool qualidade : {true, false}) {
        // The answers are queued in the order the export asks for them: first the name, then the
        // confirmation of the error.
        dialogos_.EsperarArquivo(impossivel).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
        Exportar(qualidade);
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
        EXPECT_FALSE(QFile::exists(impossivel));
    }
}

TEST_F(ExportacaoAgrupAgreg, LinhasSemJanela) {
    // The text functions on cells of their own: a long name pushes the line, the THD file
    // without header has 713 lines whatever the sources hold.
    const CelulasGrade valores = [](int c, int l) {
        // The name is tested first, so row 2 keeps it in column 0, and each row has "extra" in
        // column 4. That column goes into the last cell of the line, left-aligned.
        return l == 2 && c == 0 ? QStringLiteral("Um nome bem mais longo") : c == 4 ? QStringLiteral("extra") : QString();
    };
    const QStringList q = LinhasExportacaoQEnergia({QStringLiteral("cabeçalho")}, valores, {});
    // The given header line, an empty one, the titles and six rows. The name of row 2 has 22
    // characters for a cell of 17.
    ASSERT_EQ(q.size(), 9);
    EXPECT_EQ(q[0], QStringLiteral("cabeçalho"));
    EXPECT_EQ(q[4], QStringLiteral("Um nome bem mais longo;           ;           ;                 ;           ;  "
                                   "               ;  extra    "));
    const QStringList t = LinhasExportacaoTHD({}, true, GradesExportacaoTHD{});
    ASSERT_EQ(t.size(), 713);
    EXPECT_EQ(t[8], QStringLiteral("               ;           ;           ;                 ;           ;  "
                                   "               ;           "));
}

} // namespace
