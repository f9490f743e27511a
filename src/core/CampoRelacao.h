// The ratio fields (TP, TC) of the windows that show a meter's ratios and write them back, and
// the description the change windows register the device under: checked alike in every window.
#pragma once

#include <QString>

// The range the ratio fields state, "0,01 - 9999,99", as the meter holds its ratios: 32-bit
// floats (9999,99 is 9999.990234375 there, 0,01 is 0.00999999977).
inline constexpr float kRelacaoMinima = 0.01f;
inline constexpr float kRelacaoMaxima = 9999.99f;

// A ratio a field takes, judged on the 32-bit value the meter will hold (whether the window
// passes the number typed or that value): within the stated range, both ends included (a
// ratio of 0 would scale every value the meter shows to zero), and one that TextoRelacao shows
// back as it was written (no more than two decimals), so that the next opening shows it.
bool RelacaoAceita(double valor);

// A description the register takes: one of blanks only would leave the device without a name
// in the grid.
bool DescricaoPreenchida(const QString& texto);
// The refusal of an empty description.
QString PedidoDescricao();

// The two-decimal text of a ratio the meter holds as a 32-bit float, when that text gives the
// same float back; otherwise empty (0.0004, 2.345, negative, beyond kRelacaoMaxima as a
// float), never a rounded value that would then be written back as if it were the meter's.
QString TextoRelacao(double valor);

// The refusal of a ratio field ("TP", "TC") left empty because the meter's own value could not
// be shown: no mistake of the operator's, who is asked to type one.
QString PedidoRelacaoNaoMostrada(const QString& nome);
