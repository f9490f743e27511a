/*
 * Drives a TStringGrid as a cell store and as a live widget. The data tests write by column and
 * row, resize the grid and read the cells back, going through Qt's own item() to look at flags and
 * brushes. The editing tests use a probe subclass that asks for an editor and reports whether one
 * is open, while the painting test watches the viewport through an event filter. Argument order
 * matters throughout: the grid's own calls take the column first, Qt's take the row first.
 */
#include "platform/Grade.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {
// Exposes the view's state, to see whether an editor opened.
class Sonda : public TStringGrid {
public:
    // state() is protected in QAbstractItemView, so the test needs a subclass to read it.
    bool Editando() const { return state() == EditingState; }
    // Makes the cell current (moving on closes its editor) and asks for an editor.
    bool Editar(int col, int row) {
        // The arguments swap here: this method takes the column first, setCurrentCell the row.
        setCurrentCell(row, col);
        // AllEditTriggers asks for the editor whatever triggers the view has enabled, so the
        // answer depends on the cell itself, above all on its editable flag.
        return QAbstractItemView::edit(model()->index(row, col), QAbstractItemView::AllEditTriggers, nullptr);
    }
};
// Notes whether a widget was painted.
class Pintura : public QObject {
public:
    bool pintou = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            pintou = true;
        // Returning false lets the paint go on to the viewport, so watching does not change what
        // is drawn.
        return false;
    }
};

bool EsperarPintura(const Pintura& p) { return teste::EsperarAte([&p] { return p.pintou; }); }
} // namespace

class GradeTest : public teste::TesteAmbiente {};

TEST_F(GradeTest, CelulasPorColunaELinhaSobrevivemAoCrescer) {
    TStringGrid grade;
    EXPECT_EQ(grade.ColCount(), 5);
    EXPECT_EQ(grade.RowCount(), 5);
    EXPECT_TRUE(grade.horizontalHeader()->isHidden());
    EXPECT_TRUE(grade.verticalHeader()->isHidden());

    grade.SetColCount(3);
    grade.SetRowCount(2);
    grade.SetCells(2, 1, QStringLiteral("col 2, linha 1"));
    grade.SetCells(0, 0, QStringLiteral("título"));
    EXPECT_EQ(grade.Cells(2, 1), QStringLiteral("col 2, linha 1"));
    // With 2 rows, row 2 does not exist; the read gives an empty string.
    EXPECT_EQ(grade.Cells(1, 2), QString());   // outside the grid
    EXPECT_EQ(grade.item(1, 2)->text(), QStringLiteral("col 2, linha 1"));   // Qt is row first

    // Growing keeps every cell; new fixed cells come with the look of the fixed ones.
    grade.SetRowCount(1000);
    grade.SetColCount(8);
    EXPECT_EQ(grade.Cells(2, 1), QStringLiteral("col 2, linha 1"));
    EXPECT_EQ(grade.Cells(0, 0), QStringLiteral("título"));
    grade.SetCells(7, 999, QStringLiteral("fim"));
    EXPECT_EQ(grade.Cells(7, 999), QStringLiteral("fim"));
    // A fatal check, because the next line dereferences the item.
    ASSERT_NE(grade.item(999, 0), nullptr);
    EXPECT_FALSE(grade.item(999, 0)->flags() & Qt::ItemIsEditable);
    ASSERT_NE(grade.item(0, 7), nullptr);
    EXPECT_FALSE(grade.item(0, 7)->flags() & Qt::ItemIsEditable);

    // Shrinking drops what is cut off; growing again gives empty cells.
    grade.SetRowCount(2);
    grade.SetColCount(2);
    grade.SetRowCount(1000);
    grade.SetColCount(8);
    EXPECT_EQ(grade.Cells(7, 999), QString());
    EXPECT_EQ(grade.Cells(2, 1), QString());

    // Writing outside the grid does nothing.
    grade.SetCells(8, 0, QStringLiteral("x"));
    // With 8 columns the last index is 7, so 8 is one past the end and -1 one before the start;
    // neither write grows the grid.
    grade.SetCells(-1, 0, QStringLiteral("x"));
    EXPECT_EQ(grade.ColCount(), 8);

    grade.SetCells(1, 1, QStringLiteral("a"));
    // Clearing empties the texts, titles in fixed cells included, but keeps the size and the
    // read-only state of the fixed cells.
    grade.LimparCelulas();
    EXPECT_EQ(grade.Cells(1, 1), QString());
    EXPECT_EQ(grade.Cells(0, 0), QString());
    EXPECT_EQ(grade.RowCount(), 1000);
    ASSERT_NE(grade.item(0, 3), nullptr);
    EXPECT_FALSE(grade.item(0, 3)->flags() & Qt::ItemIsEditable);
}

TEST_F(GradeTest, CelulasFixasNaoEditamNemSelecionam) {
    Sonda grade;
    grade.SetColCount(4);
    grade.SetRowCount(4);
    grade.SetEditavel(true);
    grade.SetCells(0, 0, QStringLiteral("Canal"));
    grade.show();

    // An empty fixed cell refuses the editor as well as a titled one.
    EXPECT_FALSE(grade.Editar(0, 0));
    EXPECT_FALSE(grade.Editar(2, 0));
    EXPECT_FALSE(grade.Editar(0, 3));
    EXPECT_FALSE(grade.Editando());
    EXPECT_TRUE(grade.Editar(1, 1));
    EXPECT_TRUE(grade.Editando());
    // Leaves the cell being edited, which closes its editor before the selection is tested.
    grade.setCurrentCell(2, 2);
    EXPECT_FALSE(grade.Editando());

    // Selecting everything leaves the fixed cells out.
    grade.selectAll();
    const QItemSelectionModel* sel = grade.selectionModel();
    EXPECT_FALSE(sel->isSelected(grade.model()->index(0, 2)));
    EXPECT_FALSE(sel->isSelected(grade.model()->index(2, 0)));
    EXPECT_TRUE(sel->isSelected(grade.model()->index(2, 2)));
    EXPECT_EQ(grade.item(0, 2)->background().color(), grade.item(2, 0)->background().color());
    // Two unset brushes would also have equal colours, so the comparison above proves a shared
    // look only together with this check.
    EXPECT_NE(grade.item(0, 2)->background().style(), Qt::NoBrush);

    // Without fixed rows and columns row 0 and column 0 are ordinary cells again.
    grade.SetFixedRows(0);
    grade.SetFixedCols(0);
    EXPECT_TRUE(grade.item(0, 0)->flags() & Qt::ItemIsEditable);
    // The look of a fixed cell goes away with its role, while the text in it stays.
    EXPECT_EQ(grade.item(0, 2)->background().style(), Qt::NoBrush);
    EXPECT_EQ(grade.Cells(0, 0), QStringLiteral("Canal"));
    EXPECT_TRUE(grade.Editar(2, 0));
    grade.setCurrentCell(3, 3);
    EXPECT_FALSE(grade.Editando());
}

TEST_F(GradeTest, EdicaoLigaEDesligaATecla) {
    Sonda grade;
    grade.show();
    grade.setCurrentCell(2, 2);
    // Typing goes through the view's key handling, which respects the enabled edit triggers,
    // unlike Editar(). The event lives on the stack and sendEvent does not take it over, so the
    // same one serves three times.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&grade, &tecla);
    EXPECT_FALSE(grade.Editando());   // off by default

    grade.SetEditavel(true);
    QApplication::sendEvent(&grade, &tecla);
    EXPECT_TRUE(grade.Editando());
    // Closes the editor opened above; otherwise the last check would still find it open.
    grade.setCurrentCell(3, 3);

    grade.SetEditavel(false);
    QApplication::sendEvent(&grade, &tecla);
    EXPECT_FALSE(grade.Editando());
}

TEST_F(GradeTest, LargurasEAlturas) {
    TStringGrid grade;
    grade.SetColCount(3);
    grade.SetRowCount(3);
    grade.SetDefaultRowHeight(15);
    grade.SetDefaultColWidth(60);
    EXPECT_EQ(grade.DefaultRowHeight(), 15);
    EXPECT_EQ(grade.rowHeight(2), 15);
    EXPECT_EQ(grade.ColWidths(2), 60);
    grade.SetColWidths(0, 130);
    EXPECT_EQ(grade.ColWidths(0), 130);
    // Rows and columns added later take the defaults, 15 and 60, while column 0 keeps the 130 it
    // was given.
    grade.SetRowCount(5);
    grade.SetColCount(4);
    EXPECT_EQ(grade.rowHeight(4), 15);
    EXPECT_EQ(grade.ColWidths(3), 60);
    EXPECT_EQ(grade.ColWidths(0), 130);
}

TEST_F(GradeTest, EscritaEmBlocoRepintaUmaVezNoFim) {
    TStringGrid grade;
    grade.SetColCount(20);
    grade.SetRowCount(50);
    grade.resize(400, 300);
    Pintura pintura;
    // Item views paint on their viewport, not on the outer widget, so the filter goes there.
    grade.viewport()->installEventFilter(&pintura);
    grade.show();
    // Waits out the paint caused by show(), so that a later one can be put down to the writes.
    ASSERT_TRUE(EsperarPintura(pintura));
    {
        TStringGrid::AtualizacaoSuspensa fora(&grade);
        {
            TStringGrid::AtualizacaoSuspensa dentro(&grade);   // nests
            pintura.pintou = false;
            for (int r = 1; r < 50; ++r)
                for (int c = 0; c < 20; ++c) grade.SetCells(c, r, QStringLiteral("%1").arg(r * c));
            // Gives a pending repaint its chance to arrive; the flag must still be false after
            // both rounds of events. Ending the inner block does not release the outer one.
            QCoreApplication::processEvents();
            EXPECT_TRUE(grade.Atualizando());
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(grade.Atualizando());
        EXPECT_FALSE(pintura.pintou);
    }
    EXPECT_FALSE(grade.Atualizando());
    EXPECT_TRUE(EsperarPintura(pintura));
    // The last cell written is row 49, column 19, and 49 * 19 = 931.
    EXPECT_EQ(grade.Cells(19, 49), QStringLiteral("931"));
    // An unmatched end changes nothing.
    grade.EndUpdate();
    EXPECT_FALSE(grade.Atualizando());
}
