// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets.h"
#include <QFontMetrics>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>

#include <QRegularExpression>
#include "error.h"
#include "services.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QRadioButton>

namespace toolkit {

// --- ProgressBar ---

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void ProgressBar::setPosition(int position)
{
    // QProgressBar ignores a value outside its range, so the position is clamped first: with
    // 0..100, 130 becomes 100 and -5 becomes 0.
    setValue(qBound(minimum(), position, maximum()));
}

void ProgressBar::setMax(int max)
{
    if (max < minimum())
        throw Error(QStringLiteral("Значение %1 вне допустимого диапазона").arg(max));
    // Qt resets the bar when its value falls outside a new range, so the position to keep is
    // worked out before the maximum changes. At position 80, a new maximum of 50 keeps 50. A bar
    // already reset reads below the minimum and is brought up to it.
    const int keep = qMin(value() < minimum() ? minimum() : value(), max);
    setMaximum(max);
    setValue(keep);
}

// --- StringGrid ---

StringGrid::StringGrid(QWidget *parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Qt's default minimum section size depends on the style and would override small widths and
    // heights; 1 lets applySizes set whatever it is given.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The cell's coordinates are dropped here; a handler that needs them reads col() and row().
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit dblClick(); });
}

void StringGrid::setColCount(int n)
{
    setColumnCount(qMax(0, n));
    // Columns just added hold no items yet. Refreshing the whole grid creates them and gives
    // heading cells their look before any text is written.
    for (int c = 0; c < columnCount(); ++c)
        for (int r = 0; r < rowCount(); ++r)
            refreshCell(c, r);
    applySizes();
}

void StringGrid::setRowCount(int n)
{
    // The base class must be named: this method hides the one it calls, and an unqualified call
    // would recurse without end.
    QTableWidget::setRowCount(qMax(0, n));
    for (int c = 0; c < columnCount(); ++c)
        for (int r = 0; r < rowCount(); ++r)
            refreshCell(c, r);
    applySizes();
}

QString StringGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return QString();
    // Qt takes the row first, the reverse of this class's [column, row]. The item is null where
    // none has been created.
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    // Makes sure an item exists, so the pointer used next is not null.
    refreshCell(col, row);
    item(row, col)->setText(text);
}

// Creates the cell's item if there is none (the table then owns it) and sets its flags and colours
// from m_fixed. The text is left alone, so it can be run again on filled cells.
void StringGrid::refreshCell(int col, int row)
{
    QTableWidgetItem *it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        setItem(row, col, it);
    }
    const bool heading = m_fixed && (col == 0 || row == 0);
    if (heading) {
        // Without ItemIsSelectable a heading cannot be selected, while ItemIsEnabled keeps it from
        // being drawn greyed out.
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(palette().button());
        it->setForeground(palette().buttonText());
    } else {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Empty values remove the brushes a heading was given, so a cell that stops being a
        // heading returns to the view's own colours.
        it->setData(Qt::BackgroundRole, QVariant());
        it->setData(Qt::ForegroundRole, QVariant());
    }
}

void StringGrid::setFixedHeadings(bool fixed)
{
    m_fixed = fixed;
    for (int c = 0; c < columnCount(); ++c)
        for (int r = 0; r < rowCount(); ++r)
            refreshCell(c, r);
}

void StringGrid::applySizes()
{
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, m_colWidth);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, m_rowHeight);
}

void StringGrid::setDefaultColWidth(int w)
{
    m_colWidth = qMax(1, w);
    applySizes();
}

void StringGrid::setDefaultRowHeight(int h)
{
    m_rowHeight = qMax(1, h);
    applySizes();
}

void StringGrid::selectCell(int col, int row)
{
    setCurrentCell(row, col);
}

// --- RadioGroup ---

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QGridLayout(this);
    // When the choice moves, one button goes off and another on. Passing on only the second gives
    // one changed() per move; unchecking without a successor is announced by setItemIndex itself.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            emit changed();
    });
}

// Emits changed() even when the group was already empty. In setItems, this signal and one per
// added item reach listeners while the list is still being built.
void RadioGroup::clear()
{
    for (QRadioButton *b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    m_items.clear();
    emit changed();
}

void RadioGroup::addItem(const QString &text)
{
    auto *b = new QRadioButton(text, this);
    b->setObjectName(QStringLiteral("RadioButton%1").arg(m_buttons.size() + 1));
    // The visible text may later contain line breaks from wrapping; the accessible name keeps the
    // caption whole.
    b->setAccessibleName(text);
    // The id is the index the button is about to take in m_buttons, which lets itemIndex return
    // the checked id directly.
    m_group->addButton(b, m_buttons.size());
    b->installEventFilter(this);
    // in the Tab order where the group stands, after the variants before it,
    // not at the window's end where a new widget would go (the group itself
    // takes no focus, so the first follows what comes before the group)
    QWidget *before = m_buttons.isEmpty() ? nullptr : m_buttons.last();
    for (QWidget *w = previousInFocusChain(); !before && w && w != this; w = w->previousInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            before = w;
    if (before)
        QWidget::setTabOrder(before, b);
    m_buttons.append(b);
    m_items.append(text);
    relayout();
    emit changed();
}

void RadioGroup::setItems(const QStringList &items)
{
    clear();
    for (const QString &s : items)
        addItem(s);
}

void RadioGroup::relayout()
{
    // Rounded up, so the first column takes the odd button: five give 3 and 2. Every button is
    // placed anew because one more can move the others: going from two to three, index 1 leaves
    // the top of column 1 for the second row of column 0.
    const int perColumn = (m_buttons.size() + 1) / 2;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_layout->removeWidget(m_buttons[i]);
        m_layout->addWidget(m_buttons[i], i % perColumn, i / perColumn);
        m_buttons[i]->show();
    }
    wrapCaptions();
}

// Fills lines greedily. With a width of five equal characters, "ab cdefghi" gives "ab", "cdefg",
// "hi"; the last piece stays open, so a following word may join it. A width of 0 or less, as
// before the group has a usable size, returns the text unchanged.
QString RadioGroup::wrapped(const QString &text, const QFontMetrics &fm, int width)
{
    if (width <= 0 || fm.horizontalAdvance(text) <= width)
        return text;
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // a word wider than the column alone is broken inside
        for (const QChar c : word) {
            // The check for an empty line puts at least one character on each line, even when that
            // character alone is wider than the column.
            if (!line.isEmpty() && fm.horizontalAdvance(line + c) > width) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

void RadioGroup::wrapCaptions()
{
    if (m_buttons.isEmpty())
        return;
    const int columns = m_buttons.size() > 1 ? 2 : 1;
    const QMargins m = m_layout->contentsMargins();
    // The part of a column the caption cannot use: the round mark, the gap after it and four
    // pixels more.
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this) + 4;
    // With 300 pixels inside the frame, margins of 10 and a spacing of 6, two columns get (300 -
    // 20 - 6) / 2 = 137 each.
    const int column = (contentsRect().width() - m.left() - m.right() - m_layout->horizontalSpacing() * (columns - 1)) / columns;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Wraps from the stored caption, not the button's text, where breaks made for a narrower
        // group would remain.
        m_buttons[i]->setText(wrapped(m_items[i], m_buttons[i]->fontMetrics(), column - indicator));
        // the layout never widens a column past the group for a long caption
        m_buttons[i]->setMinimumWidth(0);
        m_buttons[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    wrapCaptions();
}

void RadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        wrapCaptions();
}

bool RadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    // The pointer is only compared with the known buttons; any other watched object gives -1 and
    // its event passes on.
    const int from = m_buttons.indexOf(static_cast<QRadioButton *>(watched));
    if (from < 0)
        return false;
    const int perColumn = (m_buttons.size() + 1) / 2;
    int to = from;
    // Up and Down follow the index, so they cross columns: of five buttons, Down from 2 reaches 3,
    // the top of the second column. Right from 2 would be 5, outside the group, and nothing moves.
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
        to = from - 1;
        break;
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_Left:
        to = from - perColumn;
        break;
    case Qt::Key_Right:
        to = from + perColumn;
        break;
    default:
        return false;
    }
    if (to >= 0 && to < m_buttons.size() && m_buttons[to]->isEnabled()) {
        m_buttons[to]->setChecked(true);
        m_buttons[to]->setFocus(Qt::TabFocusReason);
    }
    // An arrow is consumed even when nothing moved, so Qt's own arrow handling for radio buttons
    // never runs as well.
    return true;
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
    } else if (QAbstractButton *b = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step. Any index out of range ends up here and clears the choice.
        m_group->setExclusive(false);
        b->setChecked(false);
        m_group->setExclusive(true);
        emit changed();
    }
}

QRadioButton *RadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

// --- Timer ---

Timer::Timer(QObject *parent, int intervalMs) : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setEnabled(bool on)
{
    // Recorded even under a manual clock, where isEnabled() can be true while running() is false.
    // Enabling a timer that already runs starts its interval afresh.
    m_enabled = on;
    if (on && !Services::get().manualClock)
        m_timer.start();
    else
        m_timer.stop();
}

// --- conversion ---

int strToInt(const QString &text)
{
    bool ok = false;
    // toInt would accept blanks around the number. Such text is replaced by an empty string, which
    // fails both tests below and ends in the "not an integer" error.
    const QString s = text.trimmed() == text ? text : QString();
    int value = s.toInt(&ok, 10);
    if (ok)
        return value;
    // digits that do not fit an integer: the number is only too large
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (digits.match(s).hasMatch())
        throw Error(s.startsWith(QLatin1Char('-')) ? QStringLiteral("'%1' — слишком маленькое число").arg(text)
                                                   : QStringLiteral("'%1' — слишком большое число").arg(text));
    throw Error(QStringLiteral("'%1' не является целым числом").arg(text));
}

} // namespace toolkit
