// The ratio fields (TP, TC) of the windows that show a meter's ratios and write them back, and
// the description the change windows register the device under: checked alike in every window.
#pragma once

#include <QString>

// The largest ratio a field takes.
inline constexpr double kRelacaoMaxima = 9999.99;

// A ratio a field takes: above 0 (a ratio of 0 would scale every value the meter shows to
// zero) and at most kRelacaoMaxima. Each window passes the value as it compares it (the 32-bit
// value the meter will hold, or the number typed).
bool RelacaoAceita(double valor);

// A description the register takes: one of blanks only would leave the device without a name
// in the grid.
bool DescricaoPreenchida(const QString& texto);
// The refusal of an empty description.
QString PedidoDescricao();

// The two-decimal text of a ratio the meter holds as a 32-bit float, when that text gives the
// same float back; otherwise empty (0.0004, 2.345, negative, beyond kRelacaoMaxima), never a
// rounded value that would then be written back as if it were the meter's.
QString TextoRelacao(double valor);

// The refusal of a ratio field ("TP", "TC") left empty because the meter's own value could not
// be shown: no mistake of the operator's, who is asked to type one.
QString PedidoRelacaoNaoMostrada(const QString& nome);
