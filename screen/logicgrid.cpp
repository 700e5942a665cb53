// SPDX-License-Identifier: GPL-3.0-or-later
#include "logicgrid.h"

#include "screen.h"

#include "game/question.h"
#include "toolkit/dialogs.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/services.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>

namespace {
// An answer cell's sign is simply its text: "+", "-" or nothing. marks() and spokenCell() take any
// other text as empty, so a new sign would have to be added to both.
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");
// The frame lives in the cell's item under this role, as the int of a Frame; frameCell() writes
// it, the delegate and frameOf() read it.
constexpr int kFrameRole = Qt::UserRole + 7;

// draws a cell's frame over the cell as the grid draws it
class FrameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell goes first, so that the frame lies over its background, its text and the
        // selection.
        QStyledItemDelegate::paint(painter, option, index);
        const int frame = index.data(kFrameRole).toInt();
        if (frame == int(LogicGrid::Frame::None))
            return;
        // blue for a hint, red for a mistake: clear on the grid's white, and told apart by more than colour (a
        // mistake's frame is doubled where the cell is tall enough to keep its sign clear). On the selected
        // cell, where the hint's first cell always is, the blue would melt into the selection's: there the
        // hint's frame is darker (or light, on a dark selection) and half as thick again
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QColor colour = frame == int(LogicGrid::Frame::Hint) ? QColor(0x1f, 0x5f, 0xd0) : QColor(0xd0, 0x10, 0x10);
        // A twelfth of the cell's height, at least 3: a cell 60 pixels high gets 5, one under 48
        // gets 3.
        int width = qMax(3, option.rect.height() / 12);
        if (selected && frame == int(LogicGrid::Frame::Hint)) {
            // The active group's colour is read whatever state the window is in, so the hint's
            // frame keeps one colour when the window loses focus.
            const QColor under = option.palette.color(QPalette::Active, QPalette::Highlight);
            colour = under.lightnessF() > 0.35 ? QColor(0x0a, 0x1a, 0x48) : QColor(0xff, 0xe0, 0x40);
            // Whole numbers: 3 becomes 4, 5 becomes 7.
            width = width * 3 / 2;
        }
        painter->save();
        painter->setPen(QPen(colour, width));
        painter->setBrush(Qt::NoBrush);
        // The pen is centred on the rectangle's line, half of it falling outside, so the rectangle
        // is drawn in by half the width and one pixel more; otherwise the stroke would run into
        // the neighbouring cells.
        painter->drawRect(option.rect.adjusted(width / 2 + 1, width / 2 + 1, -width / 2 - 1, -width / 2 - 1));
        // With the width taken from the height, this leaves the second frame out only in cells
        // under 24 pixels high (8 times the least width, 3).
        if (frame == int(LogicGrid::Frame::Mistake) && option.rect.height() >= 8 * width)
            painter->drawRect(option.rect.adjusted(2 * width + 1, 2 * width + 1, -2 * width - 1, -2 * width - 1));
        painter->restore();
    }
};
} // namespace

// A quiz grid has fixed headings and no scroll bars, its cells being sized by shape() to fit the
// widget; an editor grid lets its headings be renamed by a double click.
LogicGrid::LogicGrid(Use use, QWidget *parent) : toolkit::StringGrid(parent), m_use(use)
{
    setFont(look::screenFont(false));
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    setFixedHeadings(use == Use::Quiz);
    if (use == Use::Quiz) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setWordWrap(true);
    setTabKeyNavigation(false); // Tab leaves the grid for the next control
    // The view does not take ownership of a delegate, so the grid is made its parent.
    setItemDelegate(new FrameDelegate(this));
    // Connected before any cell is filled, so every later change of an item, by button, key or
    // prepare(), renews the text a screen reader gets.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) { nameCells(it); });
    if (use == Use::Editor)
        toolkit::handle(this, &toolkit::StringGrid::dblClick, this, [this] { editHeading(); });
}

// Makes n by n answer cells with column 0 and row 0 for the headings, hence n + 1 everywhere. At a
// width of 400 and n = 3, Inset gives columns of (400 - 10) / 4 = 97 pixels, the other rule 400 /
// 4 - 2 = 98. The sizes come from the widget's present size, so it must have its geometry before
// this is called.
void LogicGrid::shape(int n, SizeRule rule, bool emptyAnswers)
{
    // With n at least 0 the divisions below never divide by zero: an empty grid is the one corner
    // cell.
    n = qMax(0, n);
    setColCount(n + 1);
    setRowCount(n + 1);
    if (rule == SizeRule::Inset) {
        setDefaultColWidth((width() - 10) / (n + 1));
        setDefaultRowHeight((height() - 10) / (n + 1));
    } else {
        setDefaultColWidth(width() / (n + 1) - 2);
        setDefaultRowHeight(height() / (n + 1) - 2);
    }
    // the signs in bold, so that a "-" stands out at every size, and as
    // large as the cells allow
    QFont sign = font();
    sign.setBold(true);
    // Seven tenths of the row's height: 21 pixels in a row of 30. The grid's own font size is the
    // lower bound, 28 scaled pixels the upper.
    sign.setPixelSize(qBound(font().pixelSize(), defaultRowHeight() * 7 / 10, toolkit::scaledPixels(28)));
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r) {
            // Written even when the text stays as it was: the font below is set on the cell's
            // item, which has to exist by then.
            setCell(c, r, emptyAnswers ? QString() : cell(c, r));
            item(r, c)->setFont(sign);
        }
}

// Headings and cells without an item are passed over, so callers may loop over the grid without
// testing.
void LogicGrid::frameCell(int col, int row, Frame frame)
{
    if (!isAnswerCell(col, row) || !item(row, col))
        return;
    item(row, col)->setData(kFrameRole, int(frame));
}

void LogicGrid::clearFrames()
{
    for (int c = 1; c < colCount(); ++c)
        for (int r = 1; r < rowCount(); ++r)
            frameCell(c, r, Frame::None);
}

LogicGrid::Frame LogicGrid::frameOf(int col, int row) const
{
    return isAnswerCell(col, row) && item(row, col) ? Frame(item(row, col)->data(kFrameRole).toInt()) : Frame::None;
}

// The shape comes first, as the headings and frames need the cells in place. Row names missing
// from the question become empty headings, while there must be a column name for each k up to n.
void LogicGrid::prepare(const game::Grid &grid, SizeRule rule)
{
    const int n = grid.size();
    shape(n, rule);
    for (int k = 1; k <= n; ++k) {
        setCell(k, 0, grid.columns[k - 1]);
        setCell(0, k, grid.rows.value(k - 1));
    }
    clearFrames();
    // setSelected() does nothing without a current cell, so the quiz starts on the first answer
    // cell and the sign buttons work at once.
    if (m_use == Use::Quiz && n >= 1)
        selectCell(1, 1);
}

// The single way in for a sign set by button or key. It acts on the current cell, and removes the
// frame even when the sign is the same as before.
void LogicGrid::setSelected(const QString &value)
{
    const int c = col(), r = row();
    if (c < 0 || r < 0)
        return;
    if (!isAnswerCell(c, r))
        return; // headings never take a sign
    setCell(c, r, value);
    frameCell(c, r, Frame::None); // the cell looked at is changed: its frame has done its work
}

QString LogicGrid::spokenCell(int c, int r) const
{
    if (c == 0 || r == 0)
        return cell(c, r);
    const QString mark = cell(c, r);
    const QString said = mark == kPlus ? QStringLiteral("плюс") : mark == kMinus ? QStringLiteral("минус") : QStringLiteral("пусто");
    // The three-argument arg() fills all places in one pass, so a heading that itself contains
    // "%2" is left as it is.
    return QStringLiteral("%1 — %2: %3").arg(cell(c, 0), cell(0, r), said);
}

// An answer cell's spoken text includes both its headings, so a changed heading means renaming its
// whole row or column, while a changed sign touches one cell. A change of frame arrives here too
// and gives the same text again.
void LogicGrid::nameCells(QTableWidgetItem *changed)
{
    if (m_naming || !changed)
        return;
    m_naming = true; // naming a cell changes its item again
    const int c = changed->column(), r = changed->row();
    if (c == 0 || r == 0) {
        // a heading: every cell of its row or column, and the header the table reports
        for (int i = 0; i < colCount(); ++i)
            for (int j = 0; j < rowCount(); ++j)
                if ((i == c || j == r) && item(j, i))
                    item(j, i)->setData(Qt::AccessibleTextRole, spokenCell(i, j));
        // The table owns its header items and deletes the one replaced. The corner cell belongs to
        // neither header and sets none.
        if (r == 0 && c > 0)
            setHorizontalHeaderItem(c, new QTableWidgetItem(cell(c, 0)));
        if (c == 0 && r > 0)
            setVerticalHeaderItem(r, new QTableWidgetItem(cell(0, r)));
    } else {
        changed->setData(Qt::AccessibleTextRole, spokenCell(c, r));
    }
    m_naming = false;
}

void LogicGrid::keyPressEvent(QKeyEvent *event)
{
    const int n = size();
    // Shift is not among these modifiers, since many keyboard layouts need it to type "+".
    if (n < 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return toolkit::StringGrid::keyPressEvent(event);
    // the cell the keys act on: the selected one, or the first answer cell
    const int first = m_use == Use::Quiz ? 1 : 0;
    int c = col(), r = row();
    const bool none = c < 0 || r < 0;
    // With no current cell any arrow goes to the first answer cell. Otherwise the move stops at
    // the edge: Left from column 1 stays there in a quiz, but reaches the heading in column 0 in
    // the editor.
    auto go = [&](int dc, int dr) {
        if (none)
            return selectCell(1, 1);
        selectCell(qBound(first, c + dc, n), qBound(first, r + dr, n));
    };
    const QString text = event->text();
    switch (event->key()) {
    case Qt::Key_Left:
        return go(-1, 0);
    case Qt::Key_Right:
        return go(1, 0);
    case Qt::Key_Up:
        return go(0, -1);
    case Qt::Key_Down:
        return go(0, 1);
    case Qt::Key_Home:
        return selectCell(none ? 1 : first, none ? 1 : r);
    case Qt::Key_End:
        return selectCell(n, none ? 1 : r);
    case Qt::Key_Space:
        if (none || !isAnswerCell(c, r))
            return;
        // Space goes round: empty, "+", "-", empty again.
        return setSelected(cell(c, r).isEmpty() ? kPlus : cell(c, r) == kPlus ? kMinus : QString());
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return clearCell();
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // True when exactly one of the two is 0: a row or column heading, but neither the corner
        // nor an answer cell.
        if (m_use == Use::Editor && !none && (c == 0) != (r == 0))
            return editHeading();
        return event->ignore(); // Enter goes on to the screen
    default:
        break;
    }
    // The signs are matched by the typed text and not by key code, so the main keys and the
    // numeric pad both work.
    if (text == kPlus)
        return plus();
    if (text == kMinus)
        return minus();
    toolkit::StringGrid::keyPressEvent(event);
}

void LogicGrid::plus() { setSelected(kPlus); }
void LogicGrid::minus() { setSelected(kMinus); }
void LogicGrid::clearCell() { setSelected(QString()); }

void LogicGrid::clearAll()
{
    // From 1 on, so the headings keep their names.
    for (int c = 1; c < colCount(); ++c)
        for (int r = 1; r < rowCount(); ++r)
            setCell(c, r, QString());
    clearFrames();
}

// Cells that already have a sign keep it, and their frames too.
void LogicGrid::fillEmpty(const QString &sign)
{
    for (int c = 1; c < colCount(); ++c)
        for (int r = 1; r < rowCount(); ++r)
            if (cell(c, r).isEmpty()) {
                setCell(c, r, sign);
                frameCell(c, r, Frame::None);
            }
}

// Built anew from the cells' text at each call, so complete(), solutionOf() and onePlusProblem()
// answer for the grid as it stands and nothing has to be kept in step.
puzzle::GridMarks LogicGrid::marks() const
{
    puzzle::GridMarks m(size());
    for (int c = 1; c <= size(); ++c)
        for (int r = 1; r <= size(); ++r)
            m.set(c, r, cell(c, r) == kPlus ? puzzle::Sign::Plus : cell(c, r) == kMinus ? puzzle::Sign::Minus : puzzle::Sign::Empty);
    return m;
}

int LogicGrid::solutionOf(int c) const
{
    // For a grid of 4 this gives 6, which is no row of it.
    if (c < 1 || c > size())
        return size() + 2; // beyond the grid: no "+"
    return marks().solutionOf(c);
}

bool LogicGrid::complete() const
{
    return marks().complete();
}

QString LogicGrid::onePlusProblem() const
{
    return marks().onePlusProblem();
}

void LogicGrid::editHeading()
{
    const int c = col(), r = row();
    if ((c == 0) == (r == 0))
        return; // [0, 0] or an answer cell
    // The column and row were read before the box opened, so the answer goes to the heading it was
    // asked for; the write then renames the cells under that heading through nameCells().
    setCell(c, r, toolkit::inputBox(this, QStringLiteral("Мыслебор"), QStringLiteral("Введите имя поля"), cell(c, r)));
}

// Names, captions, spoken texts and handlers are matched by index alone, so a change of order must
// be made in all of them. The handlers hold the bare grid pointer: the grid must live as long as
// its buttons can be clicked.
std::array<QPushButton *, 6> makeGridButtons(QWidget *parent, LogicGrid *grid, const std::array<const char *, 6> &names,
                                             GridCaptions captions)
{
    const bool quoted = captions == GridCaptions::Quoted;
    // The two sets of captions differ only in the quotes round the signs and in the space that
    // ends the third plain caption.
    const QString texts[6] = {
        QStringLiteral("+"),
        QStringLiteral("-"),
        quoted ? QStringLiteral("Очистить ячейку") : QStringLiteral("Очистить ячейку "),
        QStringLiteral("Очистить всё"),
        quoted ? QStringLiteral("Заполнить пустые клетки знаком \"+\"") : QStringLiteral("Заполнить пустые клетки знаком +"),
        quoted ? QStringLiteral("Заполнить пустые клетки знаком \"-\"") : QStringLiteral("Заполнить пустые клетки знаком -"),
    };
    const QString spoken[6] = {
        QStringLiteral("Поставить плюс"), QStringLiteral("Поставить минус"), QStringLiteral("Очистить ячейку"),
        QStringLiteral("Очистить всё"), QStringLiteral("Заполнить пустые клетки плюсами"),
        QStringLiteral("Заполнить пустые клетки минусами"),
    };
    std::array<QPushButton *, 6> b{};
    for (int i = 0; i < 6; ++i)
        b[i] = look::named(new QPushButton(texts[i], parent), QString::fromLatin1(names[i]), spoken[i]);
    toolkit::handle(b[0], &QPushButton::clicked, parent, [grid] { grid->plus(); });
    toolkit::handle(b[1], &QPushButton::clicked, parent, [grid] { grid->minus(); });
    toolkit::handle(b[2], &QPushButton::clicked, parent, [grid] { grid->clearCell(); });
    toolkit::handle(b[3], &QPushButton::clicked, parent, [grid] { grid->clearAll(); });
    toolkit::handle(b[4], &QPushButton::clicked, parent, [grid] { grid->fillEmpty(QStringLiteral("+")); });
    toolkit::handle(b[5], &QPushButton::clicked, parent, [grid] { grid->fillEmpty(QStringLiteral("-")); });
    return b;
}

QWidgetList asWidgets(const std::array<QPushButton *, 6> &buttons)
{
    // Copied one by one, as an array of button pointers does not convert to a list of widget
    // pointers; the order is kept.
    QWidgetList list;
    for (QPushButton *b : buttons)
        list << b;
    return list;
}
