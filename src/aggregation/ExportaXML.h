// XML export of one week of the aggregation memory of the week analysers (161/50, 161/51):
// voltages ("PQV"), currents ("PQI", 161/51 only) and voltage events ("PQE"), for delivery to
// the distribution utility named by the window's codes. Each file is one line of ISO-8859-1.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QDateTime;
class TForm_Ler_MM;
struct EventoInterrupcao;
struct EventoTensao;

// An element text: "&", "<" and ">" as their entity references, everything else unchanged.
QString EscaparTextoXML(const QString& texto);
// The first character of `texto` that no XML 1.0 document can hold (a control character other
// than tab, line feed and carriage return, a lone surrogate, U+FFFE, U+FFFF), or -1.
qsizetype CaractereInvalidoXML(const QString& texto);

// The text of ModeloM: "DARORARERI41" on 161/50, "DUDUZIREDU42" on 161/51, else empty.
QString ModeloXML(int modelo, int versao);

// The declaration and envelope every file of one export begins with.
QString EnvelopeXML(const QString& modelo, int32_t serie, const QString& controle, const QString& tipoMedicao);
inline constexpr char kFimXML[] = "</Leituras>";

// "<prefixo><sigla><instalacao><conjunto>_Agregacao_Semana<n>_<ddMMyyyy_HHmmss>.xml", each
// part cleaned so that typed codes cannot leave the export folder.
QString NomeArquivoXML(const QString& prefixo, const QString& sigla, const QString& instalacao,
                       const QString& conjunto, int semana, const QDateTime& momento);

// One "<Registro>…</Registro>" of a grid row, given as its cells from column 0 (a missing
// cell reads as empty). The voltage record takes the event counts from the last three
// columns of the sub-model's layout.
QString RegistroTensaoXML(const QStringList& celulas, int versao);
QString RegistroCorrenteXML(const QStringList& celulas);
// Event records, numbered `sequencia`. An interruption has neither amplitude nor phase.
QString RegistroEventoXML(int sequencia, const EventoTensao& evento);
QString RegistroEventoXML(int sequencia, const EventoInterrupcao& evento);

// Writes the week in the window's grid (week SemanasSelecionadas[PosicaoSemana]) and the
// events of the reading into DiretorioExportacao. A typed field holding a character XML cannot
// hold is refused with a message before any file is written. The grid's title row carries the file titles
// while the export runs and its screen titles after the event file; a file that fails
// ("Erro de arquivo!") ends the export there and leaves the file titles.
void ExportaXML(TForm_Ler_MM* janela);
