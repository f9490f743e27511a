// Editing of a recorded-quantity list against its list of available quantities, shared by
// the two mass-memory configuration windows. The available list keeps itself sorted; the
// recorded list keeps the operator's order, which is the order of the device's slots.
#pragma once

#include <QList>

class QListWidget;

// Adds the chosen available item. Below `limite` it goes to the end of `selecao` (which then
// chooses it) and `disponiveis` chooses the item now at the same place, or its last one; at
// `limite` it takes the place of the chosen recorded item, which goes back to `disponiveis`,
// and `disponiveis` keeps the place it had chosen. False when nothing moved (no item chosen).
bool AdicionarItemMM(QListWidget* disponiveis, QListWidget* selecao, int limite);
// Moves the chosen recorded item back to `disponiveis`; `selecao` chooses the item now at the
// same place, or its last one. False when nothing moved.
bool RemoverItemMM(QListWidget* selecao, QListWidget* disponiveis);
// Moves every recorded item back to `disponiveis`, first to last.
void RemoverTodosMM(QListWidget* selecao, QListWidget* disponiveis);
// Swaps the chosen recorded item with the one above or below; the choice follows it.
void SubirItemMM(QListWidget* selecao);
void DescerItemMM(QListWidget* selecao);
// Empties `selecao`, then moves into it, slot by slot, the first item of `disponiveis` whose
// list number is the slot's; a number without an item there adds nothing.
void PreencherSelecaoMM(QListWidget* disponiveis, QListWidget* selecao, const QList<int>& numeros);
