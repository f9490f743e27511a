/*
 * Checks the ratio and description fields; a ratio is accepted only if its two-decimal text reads
 * back as the same 32-bit float.
 */
#include "core/CampoRelacao.h"

#include "core/Geral.h"

#include <QLocale>

#include <cmath>

bool RelacaoAceita(double valor) {
    if (!std::isfinite(valor))
        return false;
    const float f = static_cast<float>(valor);
    return f >= kRelacaoMinima && f <= kRelacaoMaxima && !TextoRelacao(f).isEmpty();
}

bool DescricaoPreenchida(const QString& texto) { return !texto.trimmed().isEmpty(); }

QString PedidoDescricao() { return QStringLiteral("Preencha o campo de descrição do dispositivo!"); }

QString TextoRelacao(double valor) {
    if (!std::isfinite(valor))
        return {};
    const float f = static_cast<float>(valor);
    if (f < 0 || f > kRelacaoMaxima)
        return {};
    const QString texto = TextoDecimal(f, 2);
    bool ok = false;
    // The text is parsed in the default locale and narrowed again: 2.5 survives, while 2.345 comes
    // back from two decimals as another float and yields an empty text.
    const double mostrado = QLocale().toDouble(texto, &ok);
    return ok && static_cast<float>(mostrado) == f ? texto : QString();
}

QString PedidoRelacaoNaoMostrada(const QString& nome) {
    return QStringLiteral("O medidor tem um %1 que este campo não pode mostrar. Digite o %1 desejado.").arg(nome);
}
