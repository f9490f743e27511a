/*
 * Builds export text as plain strings. A list of widths sets both how many columns a row has and
 * how far each is padded, whatever the row itself holds.
 */
#include "events/TabelaExportacaoEventos.h"

std::vector<int> LargurasTabelaEventos(bool fatorImpacto, int colunasGrade) {
    if (fatorImpacto)
        return {18, 25, 25, 18, 18, 18};
    if (colunasGrade >= 5)
        return {10, 29, 27, 18, 18};
    return {10, 29, 27, 18};
}

QString LinhaTabelaEventos(const QStringList& celulas, const std::vector<int>& larguras) {
    QString linha;
    // The widths drive the loop, so a short row keeps its column count: one cell against {10, 29,
    // 27, 18} still gives three ";".
    for (size_t c = 0; c < larguras.size(); ++c) {
        if (c > 0)
            linha += u';';
        const QString texto = c < size_t(celulas.size()) ? celulas[int(c)] : QString();
        linha += texto.leftJustified(larguras[c], QLatin1Char(' '), false);
    }
    return linha;
}

QStringList LinhasTensaoReferencia(int tipoLigacao, const QString& faseA, const QString& faseB,
                                   const QString& faseC) {
    const QString a = QStringLiteral("   Fase A: ") + faseA;
    const QString b = QStringLiteral("   Fase B: ") + faseB;
    const QString c = QStringLiteral("   Fase C: ") + faseC;
    switch (tipoLigacao) {
    case 1: return {a, c};
    case 2: return {a};
    default: return {a, b, c};
    }
}
