// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform4.h"

#include "toolkit/dispatch.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Runs an answer area made of two logic grids, each with a caption and six editing buttons of its
// own. createAnswerControls fills the grid pointers and both button arrays, which the other
// methods then rely on. putQuestion and givenAnswer pass the two tables in and out in the same
// order, and layOut places both grids through one shared block, so a change there moves both.
void TForm4::createAnswerControls()
{
    QWidget *c = client();
    StringGrid1 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("StringGrid1"), QStringLiteral("Первая таблица ответа"));
    Label14 = look::caption(c, QStringLiteral("Label14"), QStringLiteral("Заполните таблицу 1:"));
    firstButtons = makeGridButtons(c, StringGrid1, {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn7", "BitBtn8"}, GridCaptions::Plain);
    StringGrid2 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("StringGrid2"), QStringLiteral("Вторая таблица ответа"));
    Label4 = look::caption(c, QStringLiteral("Label4"), QStringLiteral("Заполните таблицу 2:"));
    // The names follow the slots of secondButtons, from BitBtn15 down to BitBtn10, so slot 0 is
    // "+" here just as in firstButtons.
    secondButtons = makeGridButtons(c, StringGrid2, {"BitBtn15", "BitBtn14", "BitBtn13", "BitBtn12", "BitBtn11", "BitBtn10"}, GridCaptions::Plain);
    for (QLabel *l : {Label14, Label4})
        l->setWordWrap(true);
    BitBtn5->setIcon(look::icon(QStyle::SP_DialogCancelButton));
    const QWidgetList buttons = asWidgets(firstButtons) + asWidgets(secondButtons);
    addToGameArea(QWidgetList{StringGrid1, Label14, StringGrid2, Label4} << buttons);
    addAnswerControls(buttons);
    // Tab: from the first grid to the second, then to the answer
    setTabOrder(StringGrid1, StringGrid2);
    setTabOrder(StringGrid2, answerButton);
    setTabOrder(answerButton, skipButton);
}

QList<QPushButton *> TForm4::editingButtons() const
{
    // Twelve buttons in all, the first grid's six before the second's; the answer and skip buttons
    // are not among them.
    QList<QPushButton *> all(firstButtons.begin(), firstButtons.end());
    return all << QList<QPushButton *>(secondButtons.begin(), secondButtons.end());
}

void TForm4::putQuestion(const game::Question &q)
{
    StringGrid1->prepare(q.grid1, LogicGrid::SizeRule::Tight);
    StringGrid2->prepare(q.grid2, LogicGrid::SizeRule::Tight);
}

game::Answer TForm4::givenAnswer() const
{
    game::Answer a;
    // The pairing has to match putQuestion: the first grid holds grid1, the second grid2.
    a.grid1 = StringGrid1->marks();
    a.grid2 = StringGrid2->marks();
    return a;
}

void TForm4::layOut()
{
    layOutSettings();

    const Column c = placeQuestion(0.15L);
    const int left = c.left, captionEdge = c.edge, w = c.width;
    const int E = left + w;
    const int g = int(t(0.04L));
    const int h = int(t(0.005L));

    // a grid with its caption (two lines, both captions as wide) and its
    // buttons right of it: "+" and clear cell, "-" and clear all, then the
    // two fill buttons across
    auto block = [&](LogicGrid *grid, QLabel *caption, int top, QPushButton *plus, QPushButton *clearCell,
                     QPushButton *minus, QPushButton *clearAll, QPushButton *fillPlus, QPushButton *fillMinus,
                     int minusTop, int fillPlusTop, int fillMinusTop) {
        // The division comes first and drops the remainder: w = 500 gives 31 * 11 = 341, not 343.
        // The buttons start from the grid's real width, so they take up the difference.
        grid->setGeometry(left, top, (w / 16) * 11, int(t(0.15L)));
        placeCaption(caption, captionEdge, grid->y(), QStringLiteral("Заполните"));
        const int x = grid->x() + grid->width() + h;
        // One third for the narrow button and two for the wide one, after taking off the gap
        // between them. With 155 pixels right of x and h = 4, that is 50 and 100, and the last
        // pixel stays free.
        const int third = (E - x - h) / 3;
        // rows of buttons a gap apart, also where the rows are closer than a button is high
        const int bh = qMin(buttonHeight, minusTop - top - 2);
        plus->setGeometry(x, top, third, bh);
        clearCell->setGeometry(plus->x() + plus->width() + h, top, 2 * third, bh);
        minus->setGeometry(x, minusTop, third, bh);
        clearAll->setGeometry(plus->x() + plus->width() + h, minusTop, 2 * third, bh);
        fillPlus->setGeometry(x, fillPlusTop, E - x, bh);
        fillMinus->setGeometry(x, fillMinusTop, E - x, bh);
    };
    // The block takes its buttons row by row, not in array order, so BitBtn3 (clear cell) stands
    // before BitBtn2 ("-"). The button height comes from the first two tops alone, so the rows
    // below need at least the same spacing.
    block(StringGrid1, Label14, int(t(0.27L)), BitBtn1, BitBtn3, BitBtn2, BitBtn4, BitBtn7, BitBtn8,
          int(t(0.31L)), int(t(0.35L)), int(t(0.39L)));
    block(StringGrid2, Label4, int(t(0.45L)), BitBtn15, BitBtn13, BitBtn14, BitBtn12, BitBtn11, BitBtn10,
          int(t(0.49L)), int(t(0.53L)), int(t(0.57L)));

    placeStatusAndBar(left, w, captionEdge, int(t(0.61L)), int(t(0.1L)), int(t(0.73L)), barHeight, g);
    // Called once both blocks have given the twelve buttons their sizes.
    look::fitCaptions(editingButtons());
    placeAnswerButtons(left, int(t(0.78L)), (w - g) / 2, g, buttonHeight);
}

QWidget *TForm4::firstAnswerControl() const
{
    return StringGrid1;
}

QList<LogicGrid *> TForm4::answerGrids() const
{
    return {StringGrid1, StringGrid2};
}
