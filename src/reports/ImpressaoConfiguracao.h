// Configuration printout: every registered device, eight to a page, from the register's
// stored values (nothing is read from the devices).
#pragma once

#include <QString>

class QWidget;

// The whole printout: every register row from the first, eight to a page, each page sent to
// the printer as it is filled. A row that cannot be read is reported (with `pai` as the
// message's parent) and ends the printout there.
void ImprimirConfiguracao(QWidget* pai);

// Clears the configuration page of FormImprime: every slot control disabled (the title stays)
// and the value captions of the right-hand columns emptied.
void LimparPaginaImpressao();

// Fills slot `slot` (1 at the top of the page, 8 at the bottom) from the register's current
// row, with `codigoModelo` as its model-code text. The cursor does not move. False when a
// field of the row could not be read as the printout needs it; `erro` then says why and the
// slot is left partly filled.
bool PreencherSlotImpressao(int slot, const QString& codigoModelo, QString& erro);

// Model-code text of a register row: "92" for model 146 without a sub-model (255),
// "A1 14" for model 161 with sub-model 20 (upper-case hexadecimal, at least two digits each).
QString CodigoModeloImpressao(int modelo, int versao);
