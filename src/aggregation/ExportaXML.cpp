/*
 * Turns one week of aggregation data into up to three XML files. ExportaXML first refuses typed
 * fields that XML cannot hold, then fixes the moment, envelope and week that the files share in an
 * ExportacaoXML. Its Gravar writes one file by pulling records from a callback until that returns
 * false. Voltage and current records come from the rows of the window's grid through tables of
 * tags and column numbers, so the grid must still have the column layout those tables expect.
 * Event records come from the global event lists and their counters.
 */
#include "aggregation/ExportaXML.h"

#include "aggregation/ArquivoSemana.h"
#include "aggregation/EstadoAgregacao.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "massmemory/DecodificacaoMM.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Entries of ContadoresEventos.
constexpr int kContagemInterrupcoes = 0;
constexpr int kContagemElevacoes = 1;
constexpr int kContagemAfundamentos = 2;

// One child element of a record: its tags and the grid column it takes (-1: always empty).
struct Elemento {
    // The tags are put together once, when the table is built, so writing a row only appends ready
    // text.
    QString abre;
    QString fecha;
    int coluna;
};

// Elem("V1Med", 3) gives "<V1Med>", "</V1Med>" and column 3. The name goes into the tags
// unescaped, so it must be a valid XML name.
Elemento Elem(const QString& nome, int coluna) {
    return {QLatin1Char('<') + nome + QLatin1Char('>'), QStringLiteral("</") + nome + QLatin1Char('>'), coluna};
}

// The three harmonic runs of a file: "<prefixo>1_h" … "<prefixo>3_h", h = 2 to 40, the runs
// starting at columns primeira, primeira + 39 and primeira + 78.
void Harmonicas(std::vector<Elemento>& v, const char* prefixo, int primeira) {
    // With primeira 27, phase 2 and harmonic 5 give V2_5 in column 27 + 39 + 3 = 69. The three
    // runs take 117 columns, here 27 to 143.
    for (int fase = 1; fase <= 3; ++fase)
        for (int h = 2; h <= 40; ++h)
            v.push_back(Elem(QStringLiteral("%1%2_%3").arg(QLatin1String(prefixo)).arg(fase).arg(h),
                             primeira + 39 * (fase - 1) + h - 2));
}

// The distortion elements DTT1 … DTT3Tripl from `primeira` on.
void Distorcoes(std::vector<Elemento>& v, int primeira) {
    // The empty first part gives the plain DTT1, DTT2 and DTT3. With primeira 15, DTT2Imp takes
    // column 15 + 4 + 2 = 21, and the twelve elements fill columns 15 to 26.
    const char* const partes[] = {"", "Par", "Imp", "Tripl"};
    for (int fase = 1; fase <= 3; ++fase)
        for (int k = 0; k < 4; ++k)
            v.push_back(Elem(QStringLiteral("DTT%1%2").arg(fase).arg(QLatin1String(partes[k])),
                             primeira + 4 * (fase - 1) + k));
}

// Voltage record without its last three elements, the event counts, whose columns depend on
// the sub-model.
const std::vector<Elemento>& ElementosTensao() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later rows reuse the table.
    static const std::vector<Elemento> v = [] {
        std::vector<Elemento> e;
        // The order here is the order of the elements in the file, not of the grid columns:
        // FreqMax from column 13 comes before FreqMin from column 9. The Vn elements have no
        // column and are written empty.
        const std::pair<const char*, int> iniciais[] = {
            {"Data", 1},   {"Hora", 2},   {"V1Med", 3},   {"V2Med", 4},   {"V3Med", 5},  {"VnMed", -1},
            {"V1Min", 6},  {"V2Min", 7},  {"V3Min", 8},   {"VnMin", -1},  {"V1Max", 10}, {"V2Max", 11},
            {"V3Max", 12}, {"VnMax", -1}, {"FreqMax", 13}, {"FreqMin", 9}, {"FDV2", 14}};
        for (const auto& [nome, coluna] : iniciais) e.push_back(Elem(QLatin1String(nome), coluna));
        Distorcoes(e, 15);
        Harmonicas(e, "V", 27);
        // PST takes columns 144 to 146 and PLT 147 to 149. Column 150 is the first one whose
        // meaning depends on the sub-model.
        for (int f = 1; f <= 3; ++f) e.push_back(Elem(QStringLiteral("PST%1").arg(f), 143 + f));
        for (int f = 1; f <= 3; ++f) e.push_back(Elem(QStringLiteral("PLT%1").arg(f), 146 + f));
        return e;
    }();
    return v;
}

// The counts follow the last measured column. Without currents that is 149, so they take 150 to
// 152; on version 51 the currents fill 150 to 306 and the counts move to 307 to 309. A change in
// the width of ElementosCorrente must be matched here.
const std::vector<Elemento>& ElementosContagemEventos(int versao) {
    static const auto Contagens = [](int primeira) {
        return std::vector<Elemento>{Elem(QStringLiteral("QTDEvm"), primeira), Elem(QStringLiteral("QTDEvt"), primeira + 1),
                                     Elem(QStringLiteral("QTDEvl"), primeira + 2)};
    };
    static const std::vector<Elemento> q41 = Contagens(150);
    static const std::vector<Elemento> q42 = Contagens(307);
    return versao == 51 ? q42 : q41;
}

// Table of the current record. Date and hour come from the same columns 1 and 2 as in the voltage
// record, because both files are written from the same grid rows; the rest lies in columns 150 to
// 306.
const std::vector<Elemento>& ElementosCorrente() {
    static const std::vector<Elemento> v = [] {
        std::vector<Elemento> e;
        e.push_back(Elem(QStringLiteral("Data"), 1));
        e.push_back(Elem(QStringLiteral("Hora"), 2));
        const char* const estatisticas[] = {"Med", "Min", "Max"};
        const char* const fases[] = {"I1", "I2", "I3", "In"};
        // The column advances with the phase inside each statistic: I1Med to InMed are 150 to 153,
        // the Min group 154 to 157 and the Max group 158 to 161. Swapping the two loops would pair
        // names with the wrong columns.
        int coluna = 150;
        for (const char* s : estatisticas)
            for (const char* f : fases) e.push_back(Elem(QLatin1String(f) + QLatin1String(s), coluna++));
        e.push_back(Elem(QStringLiteral("FDI2"), -1));
        Distorcoes(e, 162);
        Harmonicas(e, "I", 174);
        // Sixteen power columns: FP1 is 291, FPt 294, P1 295, and St ends the layout at 306.
        coluna = 291;
        for (const char* grandeza : {"FP", "P", "Q", "S"})
            for (const char* sufixo : {"1", "2", "3", "t"})
                e.push_back(Elem(QLatin1String(grandeza) + QLatin1String(sufixo), coluna++));
        return e;
    }();
    return v;
}

// Writes both tags of an element even when its column is -1 or lies past the end of the row, so
// records keep the same structure whatever the grid holds. Only the cell text is escaped.
void AnexarElementos(QString& registro, const std::vector<Elemento>& elementos, const QStringList& celulas) {
    for (const Elemento& e : elementos) {
        registro += e.abre;
        if (e.coluna >= 0 && e.coluna < celulas.size())
            registro += EscaparTextoXML(celulas[e.coluna]);
        registro += e.fecha;
    }
}

void AnexarTexto(QString& registro, QLatin1StringView nome, const QString& texto) {
    registro += QLatin1Char('<') + nome + QLatin1Char('>') + EscaparTextoXML(texto) + QStringLiteral("</") + nome +
                QLatin1Char('>');
}

// Puts an event's fields into the fixed element order of the file. An empty argument still gives
// its element, with nothing between the tags.
QString RegistroEvento(int sequencia, const QString& data, const QString& hora, const QString& duracao,
                       const QString& amplitude, const QString& tipo, const QString& fase) {
    QString r = QStringLiteral("<Registro>");
    AnexarTexto(r, QLatin1StringView("SeqReg"), QString::number(sequencia));
    AnexarTexto(r, QLatin1StringView("Data"), data);
    AnexarTexto(r, QLatin1StringView("Hora"), hora);
    AnexarTexto(r, QLatin1StringView("Dur"), duracao);
    AnexarTexto(r, QLatin1StringView("Amp"), amplitude);
    AnexarTexto(r, QLatin1StringView("TipEv"), tipo);
    AnexarTexto(r, QLatin1StringView("FasEv"), fase);
    r += QStringLiteral("</Registro>");
    return r;
}

// What the three files of one export share.
struct ExportacaoXML {
    // Borrowed, not owned: the window must outlive the export. Gravar reads the company,
    // installation and group codes from it for the file name.
    TForm_Ler_MM* janela;
    QString envelope;
    int semana;
    QDateTime momento;

    // One file: envelope, the records `registros` hands out until it returns false, closing tag.
    // False, already reported as "Erro de arquivo!", when the file could not be created or
    // did not reach the disk whole.
    bool Gravar(const QString& prefixo, const std::function<bool(QString&)>& registros) const {
        const QString nome = NomeArquivoXML(prefixo, janela->EditSiglaDistribuidora->text(),
                                            janela->EditCodigoDaInstalacao->text(), janela->EditCodigoConjunto->text(),
                                            semana, momento);
        plataforma::CursorEspera(true);
        EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
        // Set before Abrir, so that a failure to create the file is already reported with this
        // text.
        arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"), QStringLiteral("Aviso"));
        if (!arquivo.Abrir(QDir(DiretorioExportacao).filePath(nome)))
            return false;
        arquivo.Escrever(envelope);
        QString registro;
        // The record is produced first and written only if the source returned true. The loop also
        // ends when a write fails, which spares building the remaining records.
        while (registros(registro) && arquivo.Escrever(registro)) {
        }
        // The results of writing the envelope and the closing tag are not tested one by one;
        // Fechar gives the verdict for the whole file.
        arquivo.Escrever(QLatin1String(kFimXML));
        if (!arquivo.Fechar())
            return false;
        plataforma::CursorEspera(false);
        return true;
    }
};

} // namespace

QString EscaparTextoXML(const QString& texto) {
    // ">" too: a text holding "]]>" is not well-formed otherwise.
    if (!texto.contains(QLatin1Char('&')) && !texto.contains(QLatin1Char('<')) && !texto.contains(QLatin1Char('>')))
        return texto;
    QString s = texto;
    // The ampersand must go first. Replaced last, it would also hit the ones just added and turn
    // "&lt;" into "&amp;lt;". In this order "A<B & C" becomes "A&lt;B &amp; C".
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

// Returns an index in UTF-16 units, counted from 0. A valid surrogate pair is skipped as one
// character; a lone surrogate falls through to the range test and fails there, since D800 to DFFF
// lies between the two accepted ranges.
qsizetype CaractereInvalidoXML(const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            ++i;   // a character beyond U+FFFF: allowed
            continue;
        }
        const bool valido = c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) ||
                            (c >= 0xE000 && c <= 0xFFFD);
        if (!valido)
            return i;
    }
    return -1;
}

QString ModeloXML(int modelo, int versao) {
    if (modelo == 161 && versao == 50)
        return QStringLiteral("DARORARERI41");
    if (modelo == 161 && versao == 51)
        return QStringLiteral("DUDUZIREDU42");
    return {};
}

// The serial number is padded with zeros to at least seven digits: 1234 becomes 0001234. The root
// element is left open, so the writer must end the file with kFimXML.
QString EnvelopeXML(const QString& modelo, int32_t serie, const QString& controle, const QString& tipoMedicao) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO8859-1\"?><Leituras>"
                          "<FabricanteM>Vesk Medidores</FabricanteM><ModeloM>") +
           EscaparTextoXML(modelo) + QStringLiteral("</ModeloM><NumSf>") + QString::asprintf("%.7d", serie) +
           QStringLiteral("</NumSf><NumCc> ") + EscaparTextoXML(controle) + QStringLiteral(" </NumCc><TipoMed>") +
           EscaparTextoXML(tipoMedicao) + QStringLiteral("</TipoMed>");
}

QString NomeArquivoXML(const QString& prefixo, const QString& sigla, const QString& instalacao,
                       const QString& conjunto, int semana, const QDateTime& momento) {
    // In the time pattern "MM" is the month and "mm" the minutes; swapping them would still give a
    // plausible but false name.
    return NomeArquivoExportacao({prefixo, sigla, instalacao, conjunto,
                                  QStringLiteral("_Agregacao_Semana%1_").arg(semana),
                                  momento.toString(QStringLiteral("ddMMyyyy_HHmmss")), QStringLiteral(".xml")});
}

QString RegistroTensaoXML(const QStringList& celulas, int versao) {
    QString r;
    // Only an estimate that saves reallocations while the many elements are appended; a longer
    // record still grows as needed.
    r.reserve(2600 + 12 * celulas.size());
    r += QStringLiteral("<Registro>");
    AnexarElementos(r, ElementosTensao(), celulas);
    AnexarElementos(r, ElementosContagemEventos(versao), celulas);
    r += QStringLiteral("</Registro>");
    return r;
}

QString RegistroCorrenteXML(const QStringList& celulas) {
    QString r;
    r.reserve(2400 + 12 * celulas.size());
    r += QStringLiteral("<Registro>");
    AnexarElementos(r, ElementosCorrente(), celulas);
    r += QStringLiteral("</Registro>");
    return r;
}

QString RegistroEventoXML(int sequencia, const EventoTensao& e) {
    return RegistroEvento(sequencia, e.DataInicio, e.HoraInicio, e.Duracao, e.Amplitude, e.TipoEvento, e.Fase);
}

QString RegistroEventoXML(int sequencia, const EventoInterrupcao& e) {
    // The device's interruption record has no phase: what the decoder keeps there comes from
    // the start date, so the delivery file carries no phase rather than a false one.
    return RegistroEvento(sequencia, e.DataInicio, e.HoraInicio, e.Duracao, QString(), e.TipoEvento, QString());
}

void ExportaXML(TForm_Ler_MM* janela) {
    if (!janela)
        return;
    // The typed fields must give well-formed files: a character no XML file can hold (pasted
    // into a field) stops the export before any file is written.
    const std::pair<QString, QString> campos[] = {
        {janela->LabelControleConcessionaria->text(), janela->EditControleCC->text()},
        {janela->LabelTipoDeMedicao->text(), janela->ComboBoxTipoDeMedicao->currentText()},
    };
    // The first bad field ends the export. The message counts positions from 1 and shows the code
    // in four hexadecimal digits: a tab-like character U+000B at index 4 reads "U+000B, posição
    // 5".
    for (const auto& [rotulo, texto] : campos) {
        const qsizetype i = CaractereInvalidoXML(texto);
        if (i < 0)
            continue;
        plataforma::CursorEspera(false);
        plataforma::Mensagem(janela, QStringLiteral("Aviso"),
                             QStringLiteral("O campo \"%1\" contém um caractere que um arquivo XML não pode "
                                            "conter (U+%2, posição %3). Nenhum arquivo XML foi gravado: corrija o "
                                            "campo.")
                                 .arg(rotulo)
                                 .arg(QString::number(texto.at(i).unicode(), 16).toUpper().rightJustified(4, u'0'))
                                 .arg(i + 1),
                             plataforma::Icone::Erro);
        return;
    }
    TStringGrid* grade = janela->StringGrid_MM;
    TitulosLinhaAgregacao(grade, TitulosArquivo);
    // Taken once, so the files of one export carry the same stamp in their names even if writing
    // runs into the next second.
    const QDateTime agora = plataforma::AgoraPC();
    if (!agora.isValid())
        return;
    const TEstadoMemoriaAgregacao& estado = EstadoMemoriaAgregacao;
    const int versao = VersaoAtual;
    const ExportacaoXML exportacao{
        janela,
        EnvelopeXML(ModeloXML(ModeloAtual, versao), NSerieAtual, janela->EditControleCC->text(),
                    janela->ComboBoxTipoDeMedicao->currentText()),
        estado.SemanasSelecionadas[std::min<int>(estado.PosicaoSemana, 7)], agora};

    // The grid's record rows, one record each.
    const auto Linhas = [grade](std::function<QString(const QStringList&)> registro) {
        // Each call of Linhas makes a new walker with its own row counter, so the voltage and
        // current files both start at row 1. Row 0 holds the titles and is not exported.
        return [grade, registro, linha = 1](QString& saida) mutable {
            if (linha >= grade->RowCount())
                return false;
            saida = registro(CelulasLinhaMM(grade, linha++));
            return true;
        };
    };
    if (!exportacao.Gravar(QStringLiteral("PQV"),
                           Linhas([versao](const QStringList& c) { return RegistroTensaoXML(c, versao); })))
        return;
    if (ModeloAtual == 161 && versao == 51 &&
        !exportacao.Gravar(QStringLiteral("PQI"), Linhas([](const QStringList& c) { return RegistroCorrenteXML(c); })))
        return;

    // Sags, then swells, then interruptions, numbered on across the three.
    const auto Contagem = [&estado](int indice) { return std::clamp(estado.ContadoresEventos[indice], 0, kEventosAgregacao); };
    // Contagem limits the counters to the room of the lists, so the indexes used below cannot run
    // past them.
    const int afundamentos = Contagem(kContagemAfundamentos);
    const int elevacoes = Contagem(kContagemElevacoes);
    const int interrupcoes = Contagem(kContagemInterrupcoes);
    int n = 0;
    const bool eventos = exportacao.Gravar(QStringLiteral("PQE"), [&](QString& saida) {
        // i is the position from 0 across the three lists and n, already advanced, the number from
        // 1. With 2 sags and 3 swells, i = 4 gives EventosElevacao[2] as record 5, and i = 5 gives
        // EventosInterrupcao[0] as record 6.
        const int i = n++;
        if (i < afundamentos)
            saida = RegistroEventoXML(n, EventosAfundamento[i]);
        else if (i < afundamentos + elevacoes)
            saida = RegistroEventoXML(n, EventosElevacao[i - afundamentos]);
        else if (i < afundamentos + elevacoes + interrupcoes)
            saida = RegistroEventoXML(n, EventosInterrupcao[i - afundamentos - elevacoes]);
        else
            return false;
        return true;
    });
    if (eventos)
        TitulosLinhaAgregacao(grade, TitulosGrade);
}
