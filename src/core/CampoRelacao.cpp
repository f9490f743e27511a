#include "core/CampoRelacao.h"

#include "core/Geral.h"

#include <QLocale>

#include <cmath>

bool RelacaoAceita(double valor) { return std::isfinite(valor) && valor > 0 && valor <= kRelacaoMaxima; }

bool DescricaoPreenchida(const QString& texto) { return !texto.trimmed().isEmpty(); }

QString PedidoDescricao() { return QStringLiteral("Preencha o campo de descrição do dispositivo!"); }

QString TextoRelacao(double valor) {
    if (!std::isfinite(valor) || valor < 0 || valor > kRelacaoMaxima)
        return {};
    const QString texto = TextoDecimal(valor, 2);
    bool ok = false;
    const double mostrado = QLocale().toDouble(texto, &ok);
    return ok && static_cast<float>(mostrado) == static_cast<float>(valor) ? texto : QString();
}

QString PedidoRelacaoNaoMostrada(const QString& nome) {
    return QStringLiteral("O medidor tem um %1 que este campo não pode mostrar. Digite o %1 desejado.").arg(nome);
}
