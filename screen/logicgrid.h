// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/gridmarks.h"

#include "toolkit/widgets.h"

#include <QWidgetList>

#include <array>

class QPushButton;

namespace game {
struct Grid;
}

// The answer area of a grid puzzle: a square grid whose row 0 names the N
// answer columns and whose column 0 names the N answer rows. Answer cells
// hold "", "+" or "-" and change only through the six editing buttons.
class LogicGrid : public toolkit::StringGrid {
    Q_OBJECT
public:
    // Quiz screens: fixed headings that cannot be selected. The editor:
    // headings selectable and renamed by double-click.
    enum class Use { Quiz, Editor };
    // how a question's cell sizes follow from the grid's own size
    enum class SizeRule {
        Inset,  // (width - 10) div (N + 1), (height - 10) div (N + 1)
        Tight,  // width div (N + 1) - 2, height div (N + 1) - 2
    };

    explicit LogicGrid(Use use, QWidget *parent = nullptr);

    Use use() const { return m_use; }
    int size() const { return colCount() - 1; } // N

    // Shapes the grid for a question's grid: N + 1 columns and rows, cell
    // sizes by the rule, every answer cell empty, and its headings.
    void prepare(const game::Grid &grid, SizeRule rule);
    // the same shape, headings left to the caller (the editor); answer cells
    // emptied or kept as they are
    void shape(int n, SizeRule rule, bool emptyAnswers = true);
    // the row of the first "+" in answer column c from the top; the grid's size plus 2 when there is none
    int solutionOf(int c) const;

    // The editing buttons.
    void plus();       // the selected cell := "+"
    void minus();      // the selected cell := "-"
    void clearCell();  // the selected cell := ""
    void clearAll();   // every answer cell := ""
    void fillEmpty(const QString &sign); // every empty answer cell := sign

    // the answer cells as a value
    puzzle::GridMarks marks() const;

    // Tests, by the rules of puzzle::GridMarks. None changes the grid.
    bool complete() const; // no answer cell is empty
    // Level 2's one "+" per row, then per column: the first failure's message, or "".
    QString onePlusProblem() const;
    // whether every "+" stands in its column's solution row
    bool matches(const QList<int> &solution) const { return marks().matches(solution); }

    // Heading editing in the editor: a double-click on a heading cell asks
    // for its new text.
    void editHeading();

    bool isAnswerCell(int col, int row) const { return col >= 1 && row >= 1 && col < colCount() && row < rowCount(); }

    // what a screen reader says of a cell: an answer cell by its column's and
    // its row's headings and its mark («Аня — Яблоко: плюс»), a heading by its text
    QString spokenCell(int col, int row) const;

    // Answer cells framed in a colour, so that a child sees them: the cells
    // of a hint, a mistake. Column and row from 1. A new question's grid has
    // none.
    enum class Frame { None, Hint, Mistake };
    void frameCell(int col, int row, Frame frame);
    void clearFrames();
    Frame frameOf(int col, int row) const;

protected:
    // The keyboard: arrows move between the answer cells, "+" and "-" mark,
    // Space turns a cell empty -> "+" -> "-" -> empty, Delete and Backspace
    // clear; Tab leaves the grid. In the editor, Enter or F2 on a heading renames it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setSelected(const QString &value);
    // the cells' spoken names, and the hidden headers' texts, after a change
    void nameCells(QTableWidgetItem *changed);
    Use m_use;
    bool m_naming = false;
};

// Captions of the six editing buttons: the quiz screens of Levels 2 and 3 and
// the editor, or Прозорлин's.
enum class GridCaptions { Plain, Quoted };

// The six editing buttons of a grid, in the order "+", "-", clear cell,
// clear all, fill with "+", fill with "-", each named and wired to the grid.
std::array<QPushButton *, 6> makeGridButtons(QWidget *parent, LogicGrid *grid, const std::array<const char *, 6> &names,
                                             GridCaptions captions);
// those buttons as a list of widgets
QWidgetList asWidgets(const std::array<QPushButton *, 6> &buttons);
