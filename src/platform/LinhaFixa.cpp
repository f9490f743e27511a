/*
 * Expands a format in one left-to-right pass, copying ordinary characters and taking the next text
 * at each field, padded to its width in bytes as TextoLatin1 gives them.
 */
#include "platform/LinhaFixa.h"

#include "platform/ArquivoTexto.h"

namespace plataforma {

QString LinhaFixa(QStringView formato, std::initializer_list<QString> campos) {
    QString linha;
    auto campo = campos.begin();
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        if (c != QLatin1Char('%') || i + 1 >= formato.size()) {
            linha += c;
            continue;
        }
        qsizetype j = i + 1;
        if (formato[j] == QLatin1Char('%')) {
            linha += QLatin1Char('%');
            i = j;
            continue;
        }
        const bool esquerda = formato[j] == QLatin1Char('-');
        if (esquerda)
            ++j;
        int largura = 0;
        while (j < formato.size() && formato[j].isDigit())
            largura = largura * 10 + formato[j++].digitValue();
        // For "%5d" this copies "%5", uses up no text, and the loop goes on at the d.
        if (j >= formato.size() || formato[j] != QLatin1Char('s')) {
            linha += formato.mid(i, j - i);   // not a field: kept as written
            i = j - 1;
            continue;
        }
        const QString texto = campo != campos.end() ? *campo++ : QString();
        const qsizetype bytes = TextoLatin1(texto).size();
        // Held at zero when the text is longer than the field: width 5 gives two blanks for "abc"
        // and none for "abcdefg".
        const QString brancos(qMax<qsizetype>(0, largura - bytes), QLatin1Char(' '));
        linha += esquerda ? texto + brancos : brancos + texto;
        i = j;
    }
    return linha;
}

} // namespace plataforma
