// The motor-module log: the texts of its blocks, the chart line's codes, the chart file's
// path and the once-a-minute sampling rule. The files are written as a Windows text-mode
// stream writes them (plataforma::ArquivoTexto::EscreverModoTexto): the "\n" of the texts
// below become CR LF on disk, and their "\r\n" become CR CR LF.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// Minute of the hour of the last sample taken (0 at start).
extern uint8_t MinutoUltimoLog;

// The date-time a log that never had a sample shows as its previous block.
QDateTime DataZeroLog();
// "dd/mm/yy hh:nn".
QString TextoMomentoLog(const QDateTime& momento);

// Whether a sample is due at minute `minuto` (0 to 59) of the hour: later in the hour than
// the last one, or minute 0 after 59. When due, `ultimo` takes the minute.
bool AmostraLogDevida(int minuto, uint8_t& ultimo);

// The chart file beside the log file: the file name's first ".txt" (case-sensitive) removed,
// then "_Grafico" appended, in the log file's folder.
QString ArquivoGraficoLog(const QString& arquivoLog);

// Texts of the log file.
QString CabecalhoLog(const QString& descricao, const QString& serie, const QString& endereco);
QString BlocoStatusMotor(const QDateTime& anterior, const QDateTime& agora, int estado);
QString BlocoStatusDravik(int modo);
struct ValoresInstantaneosLog {
    QString tensao[3], unidadeTensao[3];
    QString corrente[3], unidadeCorrente[3];
    QString thdTensao[3], thdCorrente[3];
};
QString BlocoInstantaneos(const ValoresInstantaneosLog& v);

// The chart line's parts ("" for the states and modes without a code).
QString CodigoMotorGrafico(int estado);
QString CodigoModoGrafico(int modo);
QString LinhaGraficoMotor(const QDateTime& agora, int estado);   // starts the line
QString LinhaGraficoDravik(int modo);
QString LinhaGraficoInstantaneos(const ValoresInstantaneosLog& v);
