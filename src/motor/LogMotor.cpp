/*
 * Builds the texts of the motor log and its chart file and decides when a sample is due; opening
 * and writing the files is left to the callers. A sample's log text is the motor block, the mode
 * block and the measurements block in that order, and its chart line is the matching three
 * LinhaGrafico parts, the first of which brings the line break. The functions return plain
 * strings; the state they work with is the last sampled minute, which AmostraLogDevida receives by
 * reference. Columns depend on fixed widths, so a longer text shifts what follows it.
 */
#include "motor/LogMotor.h"

#include "platform/Estado.h"

#include <QFileInfo>

uint8_t MinutoUltimoLog = 0;

namespace {

plataforma::RegistroReset reset([] { MinutoUltimoLog = 0; });

// printf's "%-Ns" and "%Ns": padded, never cut.
QString Esquerda(const QString& s, int largura) { return s.leftJustified(largura, QLatin1Char(' ')); }
QString Direita(const QString& s, int largura) { return s.rightJustified(largura, QLatin1Char(' ')); }

// States 0 and 1 read the same here, though CodigoMotorGrafico gives them different codes. A state
// above 5 yields an empty text, which BlocoStatusMotor pads to 19 blanks.
QString TextoEstadoLog(int estado) {
    switch (estado) {
    case 0:
    case 1: return QStringLiteral("MOTOR OK");
    case 2: return QStringLiteral("WATCH LINE");
    case 3: return QStringLiteral("WATCH LOAD");
    case 4: return QStringLiteral("PERFORM MAINTENANCE");
    case 5: return QStringLiteral("STOP");
    default: return {};
    }
}

QString TextoModoLog(int modo) {
    switch (modo) {
    case 0:
    case 1: return QStringLiteral("CHECK");
    case 2: return QStringLiteral("LEARN");
    case 3: return QStringLiteral("IMPROVE");
    case 4: return QStringLiteral("MONITOR");
    case 5: return QStringLiteral("Update");
    default: return {};
    }
}

} // namespace

QDateTime DataZeroLog() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QString TextoMomentoLog(const QDateTime& momento) { return momento.toString(QStringLiteral("dd/MM/yy HH:mm")); }

// The minute is stored only when the answer is true, so repeated polls within one minute give one
// sample. With 10 stored, minute 10 gives false and minute 11 gives true; with 59 stored, minute 0
// is due and becomes the new reference.
bool AmostraLogDevida(int minuto, uint8_t& ultimo) {
    if (minuto > ultimo || (ultimo == 59 && minuto == 0)) {
        ultimo = static_cast<uint8_t>(minuto);
        return true;
    }
    return false;
}

QString ArquivoGraficoLog(const QString& arquivoLog) {
    // From the file name only: a folder named with ".txt" keeps the chart beside the log.
    const QFileInfo info(arquivoLog);
    QString nome = info.fileName();
    const qsizetype txt = nome.indexOf(QLatin1String(".txt"), 0, Qt::CaseSensitive);
    if (txt >= 0)
        nome.remove(txt, 4);
    nome += QLatin1String("_Grafico");
    // Keeping barra + 1 characters keeps the slash itself: "dados/log.txt" becomes
    // "dados/log_Grafico". A path without a slash returns the bare name.
    const qsizetype barra = arquivoLog.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? nome : arquivoLog.left(barra + 1) + nome;
}

QString CabecalhoLog(const QString& descricao, const QString& serie, const QString& endereco) {
    QString s = QStringLiteral("\nARQUIVO DE LOG DO MULTIMEDIDOR\n");
    const QString pares[3][2] = {{QStringLiteral("Descrição..:"), descricao},
                                 {QStringLiteral("Série......:"), serie},
                                 {QStringLiteral("Endereço IP:"), endereco}};
    for (const auto& p : pares)
        s += Direita(p[0], 12) + QLatin1Char(' ') + Esquerda(p[1], 10) + QLatin1Char('\n');
    return s;
}

QString BlocoStatusMotor(const QDateTime& anterior, const QDateTime& agora, int estado) {
    QString s = QLatin1Char('\n') + QString(47, QLatin1Char('=')) + QStringLiteral("\r\n");
    s += Esquerda(TextoMomentoLog(anterior), 15) + QStringLiteral(" até ") + TextoMomentoLog(agora) +
         QStringLiteral("\r\n");
    s += QStringLiteral("\nSTATUS DO MOTOR\n");
    // Only states 2 to 5 carry the failure mark; 0, 1 and the unnamed states do not. The mark is
    // longer than its width of 3, so it is written whole.
    if (estado >= 2 && estado <= 5)
        s += Esquerda(TextoEstadoLog(estado), 19) + QLatin1Char(' ') + Direita(QStringLiteral("(FALHA)"), 3);
    else
        s += Esquerda(TextoEstadoLog(estado), 19);
    return s + QStringLiteral("\r\n");
}

QString BlocoStatusDravik(int modo) {
    return QStringLiteral("\nSTATUS DO DRAVIK\n") + Esquerda(TextoModoLog(modo), 19) + QStringLiteral(" \r\n\n");
}

QString BlocoInstantaneos(const ValoresInstantaneosLog& v) {
    QString s = QStringLiteral("MEDIÇÕES INSTANTÂNEAS\n");
    // The widths follow the rows below: a 6-character title, a blank and an 8-character value end
    // at column 15, under "L1". Each later value ends 15 columns further on (blank, 5 for the
    // unit, blank, 8), which is the blank plus 14 used here.
    s += Direita(QStringLiteral("L1"), 15) + QLatin1Char(' ') + Direita(QStringLiteral("L2"), 14) + QLatin1Char(' ') +
         Direita(QStringLiteral("L3"), 14) + QLatin1Char('\n');
    const QString pct[3] = {QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("%")};
    const struct {
        const char* titulo;
        const QString* valores;
        const QString* unidades;
    } linhas[] = {{"U....:", v.tensao, v.unidadeTensao},
                  {"I....:", v.corrente, v.unidadeCorrente},
                  {"THD U:", v.thdTensao, pct},
                  {"THD I:", v.thdCorrente, pct}};
    for (const auto& l : linhas) {
        s += QString::fromLatin1(l.titulo);
        for (int f = 0; f < 3; ++f)
            s += QLatin1Char(' ') + Direita(l.valores[f], 8) + QLatin1Char(' ') + Esquerda(l.unidades[f], 5);
        s += QLatin1Char('\n');
    }
    return s + QLatin1Char('\n');
}

QString CodigoMotorGrafico(int estado) {
    // Indexed by the motor state, so the order of the entries is the mapping: state 1 gives "0"
    // and state 2 gives "4". The range test below must match the array's size.
    static const char* const codigos[8] = {"1", "0", "4", "2", "3", "5", "6", ""};
    return estado >= 0 && estado < 8 ? QString::fromLatin1(codigos[estado]) : QString();
}

QString CodigoModoGrafico(int modo) {
    if (modo == 0 || modo == 1)
        return QStringLiteral("1");
    if (modo >= 2 && modo <= 5)
        return QString::number(modo);
    return {};
}

QString LinhaGraficoMotor(const QDateTime& agora, int estado) {
    return QLatin1Char('\n') + TextoMomentoLog(agora) + QLatin1Char(' ') + CodigoMotorGrafico(estado) +
           QLatin1Char(' ');
}

QString LinhaGraficoDravik(int modo) { return CodigoModoGrafico(modo) + QLatin1Char(' '); }

QString LinhaGraficoInstantaneos(const ValoresInstantaneosLog& v) {
    QString s;
    // Twelve values, L1 to L3 within each group, without units. Changing this order changes the
    // meaning of the chart file's columns.
    for (const QString* grupo : {v.tensao, v.corrente, v.thdTensao, v.thdCorrente})
        for (int f = 0; f < 3; ++f)
            s += grupo[f] + QLatin1Char(' ');
    return s;
}
