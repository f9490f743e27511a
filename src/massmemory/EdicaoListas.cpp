/*
 * Moves items between two list widgets by their text: an item taken out of one list is deleted and
 * its text is added to the other, so it stands in one list at a time. Moving up or down keeps the
 * item object and changes its row. The add, remove, up and down functions then set the current row
 * from which the next edit starts.
 */
#include "massmemory/EdicaoListas.h"

#include "massmemory/CatalogoMM.h"

#include <QListWidget>

#include <algorithm>

namespace {

QString Tirar(QListWidget* lista, int i) {
    QListWidgetItem* item = lista->takeItem(i);
    const QString texto = item ? item->text() : QString();
    // takeItem hands ownership to the caller; a row out of range gives null, whose deletion does
    // nothing.
    delete item;
    return texto;
}

void EscolherPerto(QListWidget* lista, int i) {
    if (lista->count() > 0)
        lista->setCurrentRow(std::min(i, lista->count() - 1));
}

} // namespace

bool AdicionarItemMM(QListWidget* disponiveis, QListWidget* selecao, int limite) {
    const int i = disponiveis->currentRow();
    if (i < 0)
        return false;
    if (selecao->count() < limite) {
        selecao->addItem(Tirar(disponiveis, i));
        EscolherPerto(disponiveis, i);
        selecao->setCurrentRow(selecao->count() - 1);
        return true;
    }
    const int k = selecao->currentRow();
    if (k < 0)
        return false;
    const QString antigo = Tirar(selecao, k);
    selecao->insertItem(k, Tirar(disponiveis, i));
    selecao->setCurrentRow(k);
    disponiveis->addItem(antigo);
    disponiveis->setCurrentRow(i);
    return true;
}

bool RemoverItemMM(QListWidget* selecao, QListWidget* disponiveis) {
    const int k = selecao->currentRow();
    if (selecao->count() == 0 || k < 0)
        return false;
    disponiveis->addItem(Tirar(selecao, k));
    EscolherPerto(selecao, k);
    return true;
}

void RemoverTodosMM(QListWidget* selecao, QListWidget* disponiveis) {
    while (selecao->count() > 0)
        disponiveis->addItem(Tirar(selecao, 0));
}

void SubirItemMM(QListWidget* selecao) {
    const int k = selecao->currentRow();
    if (k <= 0)
        return;
    selecao->insertItem(k - 1, selecao->takeItem(k));
    selecao->setCurrentRow(k - 1);
}

void DescerItemMM(QListWidget* selecao) {
    const int k = selecao->currentRow();
    if (k < 0 || k >= selecao->count() - 1)
        return;
    // The item is already out when the insert position counts: taking row 0 of A, B, C leaves B,
    // C, and inserting at 1 gives B, A, C.
    selecao->insertItem(k + 1, selecao->takeItem(k));
    selecao->setCurrentRow(k + 1);
}

void PreencherSelecaoMM(QListWidget* disponiveis, QListWidget* selecao, const QList<int>& numeros) {
    selecao->clear();
    for (int numero : numeros) {
        for (int i = 0; i < disponiveis->count(); ++i) {
            if (NumeroDoItem(disponiveis->item(i)->text()) == numero) {
                selecao->addItem(Tirar(disponiveis, i));
                // The take shifted the later rows, so this scan must not go on.
                break;
            }
        }
    }
}
