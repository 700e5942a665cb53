// SPDX-License-Identifier: GPL-3.0-or-later
// What each mode of the editor shows, and where: the layout table.
#include "tform6.h"

#include "toolkit/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Decides which inputs the editor shows in each mode and where they stand. showFor() switches
// visibility by overlapping groups of modes, and layOut() places the widgets of one mode from
// small lambdas, one per block of the form. Most tops are fractions turned into pixels by t(),
// while edits and buttons have the fixed heights below. Memo1, ComboBox1 and Label1 are only read
// here, so they need their geometry before layOut() runs. Many widgets are placed from the edges
// of others placed just before, so the order of the calls is part of the layout.
const int kEditHeight = 21;
const int kButtonHeight = 25;
const int kAcceptHeight = 24;

} // namespace

void TForm6::showFor(Mode m)
{
    // The three groups overlap: One is in variants and fourth, Table in grid and fourth, so such a
    // mode shows the widgets of both its groups.
    const bool variants = m == Mode::Level1 || m == Mode::One;
    const bool grid = m == Mode::Level2 || m == Mode::Level3 || m == Mode::Table;
    const bool fourth = m == Mode::One || m == Mode::Table || m == Mode::Text;
    Label9->setVisible(fourth);
    ComboBox2->setVisible(fourth);
    for (QWidget *w : QWidgetList{Label3, Edit1, BitBtn1, Label4, RadioGroup1})
        w->setVisible(variants);
    for (QWidget *w : QWidgetList{Label8, Edit4, BitBtn10, StringGrid1})
        w->setVisible(grid);
    // while a stored question is open, its save stands there (set below with the task modes)
    for (QPushButton *w : firstGridButtons())
        w->setVisible(grid);
    StringGrid2->setVisible(m == Mode::Level3);
    for (QPushButton *w : secondGridButtons())
        w->setVisible(m == Mode::Level3);
    Label10->setVisible(m == Mode::Text);
    Edit5->setVisible(m == Mode::Text);
    // Прозорлин's questions carry no time, so the time box goes where the answer-kind box appears.
    Label6->setVisible(!fourth);
    Edit2->setVisible(!fourth);
    for (QWidget *w : QWidgetList{HintLabel, HintEdit, ExplanationLabel, ExplanationEdit})
        w->setVisible(editing::hasExplanation(m));
    // placeTopRow() gives this button and "Сохранить изменения" the same right edge, so it must
    // stay hidden while a stored question is open.
    InventButton->setVisible((grid || editing::hasExplanation(m)) && !m_editing);
    InventButton->setToolTip(grid ? QStringLiteral("Новая задача с таблицей того размера, что указан ниже; её можно изменить перед добавлением")
                                  : QStringLiteral("Новая задача того вида и той сложности, что вы выберете; её можно изменить перед добавлением"));
    // A panel left open must follow the mode: it closes where no task can be put, and otherwise
    // its kinds are refilled, so that going from One to Text drops those without a typed answer.
    if (!editing::hasExplanation(m))
        TaskPanel->hide();
    else
        fillTaskKinds(m);
}

// Places the widgets of mode m without touching their visibility. The lambdas capture by reference
// and read live geometry, so each must run after the ones whose widgets it measures.
void TForm6::layOut(Mode m)
{
    const int L = int(t(0.1L));
    const int memoRight = Memo1->x() + Memo1->width();
    // The widget takes its natural size before it moves, because later lines measure from its
    // width or height, as sizeRow() does with Label8.
    auto at = [](QWidget *w, int x, int y) {
        w->adjustSize();
        w->move(x, y);
    };
    auto box = [](QWidget *w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };

    // the variants: Level 1 and Прозорлин's choice
    auto variantRows = [&] {
        at(Label3, L, int(t(0.01L)) + Memo1->y() + Memo1->height());
        // Three quarters of the question box, divided first: a width of 802 gives 200 * 3 = 600.
        // The add button takes the rest up to the box's right edge.
        box(Edit1, L, int(t(0.315L)), (Memo1->width() / 4) * 3, kEditHeight);
        const int addLeft = int(t(0.05L)) + Edit1->x() + Edit1->width();
        box(BitBtn1, addLeft, int(t(0.315L)), memoRight - addLeft, Edit1->height());
        at(Label4, L, int(t(0.35L)));
        box(RadioGroup1, L, int(t(0.38L)), Edit1->width(), int(t(0.2L)));
    };
    // the grid size and the first grid: Level 2, Level 3 and Прозорлин's table
    auto sizeRow = [&] {
        at(Label8, L, int(t(0.29L)));
        const int editLeft = int(t(0.05L)) + Label8->x() + Label8->width();
        // Box and button share what is left after two gaps of 0.05. With the label ending at 200,
        // the question box at 800 and a gap of 40, width is (800 - 280) / 2 = 260: the box spans
        // 240 to 500 and the button 540 to 800.
        const int width = (Memo1->width() + Memo1->x() - (Label8->x() + Label8->width() + int(t(0.1L)))) / 2;
        box(Edit4, editLeft, Label8->y(), width, kAcceptHeight);
        // right-aligned to the question box
        box(BitBtn10, memoRight - width, Edit4->y(), width, kAcceptHeight);
    };
    auto oneGrid = [&] {
        sizeRow();
        box(StringGrid1, L, int(t(0.33L)), Memo1->width(), int(t(0.2L)));
        // The four buttons take 1 + 1 + 2 + 2 sixths. The 0.05 held back covers their three gaps
        // of 0.016, so the row stays within the grid.
        const int sixth = (StringGrid1->width() - int(t(0.05L))) / 6;
        const int gap = int(t(0.016L));
        const int row1 = int(t(0.532L));
        box(BitBtn9, L, row1, sixth, kButtonHeight);
        box(BitBtn6, gap + BitBtn9->x() + BitBtn9->width(), row1, sixth, kButtonHeight);
        box(BitBtn5, gap + BitBtn6->x() + BitBtn6->width(), row1, 2 * sixth, kButtonHeight);
        box(BitBtn4, gap + BitBtn5->x() + BitBtn5->width(), row1, 2 * sixth, kButtonHeight);
        const int halfGrid = (StringGrid1->width() - int(t(0.01L))) / 2;
        box(BitBtn7, L, int(t(0.57L)), halfGrid, kButtonHeight);
        box(BitBtn8, int(t(0.025L)) / 2 + BitBtn7->x() + BitBtn7->width(), int(t(0.57L)), halfGrid, kButtonHeight);
    };
    // time, points and the two buttons in two columns
    auto twoColumns = [&](int half, toolkit::Frac labels, toolkit::Frac edits, toolkit::Frac buttons) {
        at(Label6, L, int(t(labels)));
        box(Edit2, L, int(t(edits)), half, kEditHeight);
        box(BitBtn2, L, int(t(buttons)), half, kButtonHeight);
        // 0.15 is the left margin of 0.1 plus a gap of 0.05. With half computed as (width - 0.05)
        // / 2, the right column ends where a box of the full width would.
        const int right = half + int(t(0.15L));
        at(Label7, right, int(t(labels)));
        box(Edit3, right, int(t(edits)), half, kEditHeight);
        box(BitBtn3, right, int(t(buttons)), half, kButtonHeight);
    };
    // points over the width, the two buttons side by side
    auto pointsRow = [&](int half, int width, toolkit::Frac labelTop, toolkit::Frac editTop, toolkit::Frac buttonTop) {
        at(Label7, L, int(t(labelTop)));
        box(Edit3, L, int(t(editTop)), width, kEditHeight);
        box(BitBtn2, L, int(t(buttonTop)), half, kButtonHeight);
        box(BitBtn3, int(t(0.05L)) + BitBtn2->x() + BitBtn2->width(), int(t(buttonTop)), half, kButtonHeight);
    };
    auto status = [&](toolkit::Frac labelTop, toolkit::Frac memoTop) {
        at(Label5, L, int(t(labelTop)));
        box(Memo2, L, int(t(memoTop)), Memo1->width(), int(t(0.11L)));
    };
    // Half the question box less the gap between two columns; twoColumns(), pointsRow() and
    // explanationRow() count on that same 0.05.
    const int memoHalf = (Memo1->width() - int(t(0.05L))) / 2;
    // «Подсказка» and «Пояснение»: right of the variants, from their caption
    // down to the buttons, where the add button's column stands
    auto explanationColumn = [&] {
        // Reads BitBtn1, Label4 and BitBtn2, so variantRows() and the row with the buttons have to
        // come first.
        const int x = BitBtn1->x();
        const int width = memoRight - x;
        at(HintLabel, x, Label4->y());
        const int hintTop = HintLabel->y() + HintLabel->height() + 2;
        box(HintEdit, x, hintTop, width, int(t(0.07L)));
        at(ExplanationLabel, x, HintEdit->y() + HintEdit->height() + int(t(0.01L)));
        const int explanationTop = ExplanationLabel->y() + ExplanationLabel->height() + 2;
        // The last box takes the height that remains, so its lower edge meets that of the add
        // button whatever height the captions took.
        box(ExplanationEdit, x, explanationTop, width, BitBtn2->y() + BitBtn2->height() - explanationTop);
    };
    // a typed answer's: side by side between the answer and the points
    auto explanationRow = [&] {
        // Needs Edit5 and Label7 in place. The two boxes fill the height between them, less a
        // margin of 0.01 above and below.
        const int top = Edit5->y() + Edit5->height() + int(t(0.01L));
        const int bottom = Label7->y() - int(t(0.01L));
        at(HintLabel, L, top);
        at(ExplanationLabel, L + memoHalf + int(t(0.05L)), top);
        const int boxTop = HintLabel->y() + HintLabel->height() + 2;
        box(HintEdit, L, boxTop, memoHalf, bottom - boxTop);
        box(ExplanationEdit, ExplanationLabel->x(), boxTop, memoRight - ExplanationLabel->x(), bottom - boxTop);
    };

    switch (m) {
    case Mode::Level1:
        variantRows();
        // Half of the variants' width and not of the question box: the right-hand part stays free
        // for the hint and the explanation.
        twoColumns((RadioGroup1->width() - int(t(0.05L))) / 2, 0.59L, 0.62L, 0.66L);
        status(0.72L, 0.75L);
        explanationColumn();
        break;
    case Mode::Level2:
        oneGrid();
        twoColumns(memoHalf, 0.61L, 0.64L, 0.68L);
        status(0.72L, 0.75L);
        break;
    case Mode::Level3: {
        sizeRow();
        // The grids get eleven sixteenths of the width: 800 gives 50 * 11 = 550 and leaves g = 250
        // for the buttons.
        const int gw = (Memo1->width() / 16) * 11;
        box(StringGrid1, L, int(t(0.33L)), gw, int(t(0.17L)));
        box(StringGrid2, L, int(t(0.51L)), gw, int(t(0.17L)));
        const int g = Memo1->width() - StringGrid1->width();
        // A narrow and a double button make three shares, and the two gaps of 0.01 come off first,
        // so the pair ends at the question box's right edge.
        const int w3 = (g - int(t(0.02L))) / 3;
        const int step = int(t(0.046L));
        const int gap = int(t(0.01L));
        // plus, clear cell / minus, clear all / fill with "+" / fill with "-", right of each grid
        auto buttons = [&](LogicGrid *grid, const QList<QPushButton *> &bs) {
            // Relies on the order of the list: plus, minus, clear cell, clear all, fill with plus,
            // fill with minus. Both button lists must keep it and hold at least six.
            QPushButton *plus = bs[0], *minus = bs[1], *clearCell = bs[2], *clearAll = bs[3], *fillPlus = bs[4], *fillMinus = bs[5];
            const int x = gap + grid->x() + grid->width();
            box(plus, x, grid->y(), w3, kButtonHeight);
            box(clearCell, gap + plus->x() + plus->width(), plus->y(), 2 * w3, kButtonHeight);
            box(minus, x, step + plus->y(), w3, kButtonHeight);
            box(clearAll, gap + minus->x() + minus->width(), step + plus->y(), 2 * w3, kButtonHeight);
            box(fillPlus, x, step + minus->y(), g - gap, kButtonHeight);
            box(fillMinus, x, step + fillPlus->y(), g - gap, kButtonHeight);
        };
        buttons(StringGrid1, firstGridButtons());
        buttons(StringGrid2, secondGridButtons());
        // Lower than in the other modes, because the second grid reaches down to 0.51 + 0.17 =
        // 0.68.
        twoColumns(memoHalf, 0.69L, 0.72L, 0.76L);
        status(0.8L, 0.83L);
        break;
    }
    case Mode::One:
    case Mode::Table:
    case Mode::Text:
        at(Label9, int(t(0.35L)), Label1->y());
        // as drawn up to 768 pixels of height; on taller screens wide enough for the grown text
        ComboBox2->setGeometry(Label9->x(), ComboBox1->y(), screenHeight > 768 ? qMax(217, ComboBox2->sizeHint().width()) : 217,
                               ComboBox2->sizeHint().height());
        if (m == Mode::One) {
            variantRows();
            pointsRow((RadioGroup1->width() - int(t(0.05L))) / 2, RadioGroup1->width(), 0.59L, 0.62L, 0.66L);
            status(0.72L, 0.75L);
            explanationColumn();
        } else if (m == Mode::Table) {
            oneGrid();
            pointsRow(memoHalf, Memo1->width(), 0.61L, 0.63L, 0.68L);
            status(0.72L, 0.75L);
        } else {
            // With the width fixed first, adjustSize() can change just the height.
            Label10->setFixedWidth(Memo1->width());
            Label10->adjustSize();
            Label10->move(L, int(t(0.36L)));
            box(Edit5, L, int(t(0.43L)), Memo1->width(), kEditHeight);
            pointsRow(memoHalf, Memo1->width(), 0.55L, 0.58L, 0.62L);
            status(0.68L, 0.7L);
            // Comes after pointsRow(), which places the Label7 that bounds these boxes from below.
            explanationRow();
        }
        break;
    // Nothing of these modes is placed, so widgets keep their former geometry; the steps after the
    // switch still run.
    case Mode::None:
    case Mode::OtherKind:
        break;
    }
    // After the switch, since the buttons have got their widths by then.
    look::fitCaptions(firstGridButtons());
    look::fitCaptions(secondGridButtons());
    // in the free space right of the level box: nothing else moves for them
    placeTopRow();
}
