// The ratio fields (TP, TC) of the windows that show a meter's ratios and write them back.
#pragma once

#include <QString>

// The largest ratio a field takes.
inline constexpr double kRelacaoMaxima = 9999.99;

// The two-decimal text of a ratio the meter holds as a 32-bit float, when that text gives the
// same float back; otherwise empty (0.0004, 2.345, negative, beyond kRelacaoMaxima), never a
// rounded value that would then be written back as if it were the meter's.
QString TextoRelacao(double valor);

// The refusal of a ratio field ("TP", "TC") left empty because the meter's own value could not
// be shown: no mistake of the operator's, who is asked to type one.
QString PedidoRelacaoNaoMostrada(const QString& nome);
