// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultscells.h"

#include "game/names.h"
#include "screen/screen.h"

#include <QHeaderView>
#include <QStyle>
#include <QLocale>
#include <QStandardItem>
#include <QTableView>

namespace results {

// The sort role is filled in both cases, so the column always has something to sort by. A figure
// should pass its number: sorted as text, "10 %" would come before "9 %".
QStandardItem *cell(const QString &text, const QVariant &sortBy, bool right)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(sortBy.isValid() ? sortBy : QVariant(text), kSortRole);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A negative share stands for no figure and gives a dash. Otherwise the result is a whole
// percentage, except beside the two bounds: 0.954 rounds to 95, but its tenths are 954 and not
// 950, so it reads "95,4 %", while 0.95 stays "95 %".
QString percent(double share)
{
    if (share < 0)
        return QStringLiteral("—");
    const int whole = qRound(100 * share);
    if ((whole == 30 || whole == 95) && qRound(1000 * share) != 10 * whole)
        return QStringLiteral("%1 %").arg(QLocale(QLocale::Russian).toString(100 * share, 'f', 1));
    return QStringLiteral("%1 %").arg(whole);
}

QTableView *tableView(QWidget *parent, const QString &name, const QString &accessible, QAbstractItemModel *model)
{
    auto *view = look::named(new QTableView(parent), name, accessible);
    view->setModel(model);
    // in the order the figures come (by number, by name) until a heading is clicked
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's current mark, so the mark has to be cleared
    // before this line.
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
    keyboardAndHeadings(view);
    view->hide();
    return view;
}

void keyboardAndHeadings(QTableView *view)
{
    // Tab and Shift+Tab go on to the next control, as everywhere else
    view->setTabKeyNavigation(false);
    // The wrap flag travels inside the alignment; with it the header breaks a long heading into
    // the second line that fitColumns() makes room for.
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::Alignment(Qt::TextWordWrap));
}

namespace {

// the narrowest the text takes in at most two lines, broken at a space
int twoLines(const QFontMetrics &fm, const QString &text)
{
    // Starts from the text on one line, then tries a break at each space and keeps the smallest of
    // the wider halves. With letters 10 wide, "AAA BB CCCC" gives 110 whole, 70 after AAA and 60
    // after BB, so 60.
    int best = fm.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1))
        best = qMin(best, qMax(fm.horizontalAdvance(text.left(at)), fm.horizontalAdvance(text.mid(at + 1))));
    return best;
}

} // namespace

int headingWidth(const QTableView *view, int column)
{
    const QHeaderView *h = view->horizontalHeader();
    const QString text = view->model()->headerData(column, Qt::Horizontal).toString();
    // the style's margins and the sort mark beside the text
    const int room = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) * 2 + h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + 8;
    return twoLines(h->fontMetrics(), text) + room;
}

void fitColumns(QTableView *view)
{
    QHeaderView *h = view->horizontalHeader();
    const QFontMetrics fm = h->fontMetrics();
    h->setFixedHeight(2 * fm.lineSpacing() + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 4);
    // Hidden columns keep their width. The cast is needed because QTableView makes
    // sizeHintForColumn() protected, while the base class has it public.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            view->setColumnWidth(c, qMax(static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(c), headingWidth(view, c)));
}

QList<toolkit::LineChart::Series> levelLines()
{
    // One colour for each level, in order; raising game::trainingLevel without adding a colour
    // here would leave the new line with an invalid one.
    static const QColor colours[game::trainingLevel] = {QColor(31, 119, 180), QColor(44, 160, 44), QColor(255, 127, 14),
                                                        QColor(148, 103, 189), QColor(214, 39, 40)};
    QList<toolkit::LineChart::Series> lines(game::trainingLevel);
    for (int level = 1; level <= game::trainingLevel; ++level) {
        lines[level - 1].name = game::levelName(level);
        lines[level - 1].color = colours[level - 1];
    }
    return lines;
}

} // namespace results
