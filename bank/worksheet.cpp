// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet: questions drawn on A4 pages with Qt's own PDF writer.
#include "worksheet.h"

#include "cluetable.h"
#include "game/names.h"
#include "puzzle/key.h"
#include "toolkit/savefile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace bank {

namespace {

// Draws questions onto A4 pages in device units and returns the finished PDF as bytes.
// worksheetPdf() drives the work: it sets up the writer, hands it to a Sheet, and sends each
// question's text and answer area through that Sheet. The Sheet holds the one vertical position
// which text(), variants() and grid() share, so blocks come out in call order and each starts
// where the last one stopped. With the key asked for, worksheetKey() supplies the lines that
// follow the questions.
constexpr int kDpi = 300;
// millimetres to the writer's device units
double mm(double v)
{
    // At 300 units to the inch, 25.4 mm gives 300 and 4.5 mm about 53. The result holds only while
    // the writer's resolution is kDpi too.
    return v * kDpi / 25.4;
}

QFont font(double points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString plain(const QString &text)
{
    // text() splits at a bare \n, so a \r left in place would stay at the end of each paragraph.
    // The copy is needed because replace() works in place.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

// Pages filled top to bottom: a block goes on the page if it fits, else on
// a new one. Text is laid out line by line, so a paragraph taller than what
// is left of a page runs on to the next, and a word wider than the line (a
// long series of numbers) is broken where it must be rather than cut at the
// margin.
class Sheet {
public:
    // Starting the painter opens the first page, and the page size is read once here. The writer's
    // resolution and layout must therefore be set before a Sheet is made.
    explicit Sheet(QPdfWriter &writer) : m_writer(writer), m_painter(&writer)
    {
        m_width = m_writer.width();
        m_height = m_writer.height();
    }
    // Ending the painter completes the PDF, so the bytes are whole only after the Sheet is gone.
    ~Sheet() { m_painter.end(); }

    double width() const { return m_width; }
    double pageHeight() const { return m_height; }
    double left() const { return m_height - m_y; }
    QPainter &painter() { return m_painter; }

    void newPage()
    {
        m_writer.newPage();
        m_y = 0;
    }
    // room for a block of this height, on this page or the next
    void room(double height)
    {
        if (m_y > 0 && m_y + height > m_height)
            newPage();
    }
    // text wrapped to the width, from the current line, running on to the
    // next page where it must; the height it took
    double text(const QString &text, const QFont &f, double indent = 0)
    {
        m_painter.setFont(f);
        double used = 0;
        for (const Line &line : lines(text, f, indent)) {
            room(line.height);
            m_painter.drawText(QRectF(indent, m_y, m_width - indent, line.height), Qt::AlignLeft | Qt::AlignTop, line.text);
            m_y += line.height;
            used += line.height;
        }
        return used;
    }
    double textHeight(const QString &text, const QFont &f, double indent = 0)
    {
        double h = 0;
        for (const Line &line : lines(text, f, indent))
            h += line.height;
        return h;
    }
    void skip(double height) { m_y += height; }
    double y() const { return m_y; }

private:
    struct Line {
        QString text;
        double height = 0;
    };
    // the lines a text takes at this width: paragraphs at its line ends,
    // wrapped at word boundaries or, for a word wider than the line, anywhere
    QList<Line> lines(const QString &text, const QFont &f, double indent)
    {
        QList<Line> out;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph.isEmpty() ? QStringLiteral(" ") : paragraph, f, m_painter.device());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(m_width - indent);
                out << Line{paragraph.mid(l.textStart(), l.textLength()), l.height()};
            }
            layout.endLayout();
        }
        return out;
    }

    QPdfWriter &m_writer;
    QPainter m_painter;
    double m_width = 0, m_height = 0, m_y = 0;
};

// a variant with a box to tick
void variants(Sheet &s, const QStringList &items)
{
    const QFont f = font(13);
    const double box = mm(4.5);
    for (const QString &v : items) {
        // The taller of text and box, plus a 2 mm gap, so a one-line variant never lets its box
        // touch the next one.
        const double h = qMax(s.textHeight(v, f, box + mm(3)), box) + mm(2);
        s.room(h);
        // Read only after room(), which may have moved to a new page and set y back to 0.
        const double top = s.y();
        s.painter().setPen(QPen(Qt::black, mm(0.3)));
        s.painter().drawRect(QRectF(0, top + mm(0.6), box, box));
        s.text(v, f, box + mm(3));
        // text() moved y by the text's height alone; this adds what is left of h.
        s.skip(qMax(0.0, top + h - s.y()));
    }
}

// a grid's measures on the sheet: the rows' headings, a cell, the columns' headings, the whole
struct GridSize {
    double rowHeading = 0, cell = 0, columnHeading = 0, height = 0;
};

GridSize gridSize(Sheet &s, const game::Grid &g, double largestCell = mm(22))
{
    const QFontMetricsF metrics(font(10), s.painter().device());
    GridSize z;
    for (const QString &r : g.rows)
        z.rowHeading = qMax(z.rowHeading, metrics.horizontalAdvance(r));
    z.rowHeading += mm(3);
    z.cell = qBound(mm(9), (s.width() - z.rowHeading) / qMax<qsizetype>(1, g.columns.size()), qMax(mm(9), largestCell));
    z.columnHeading = metrics.height() * 2 + mm(2);
    z.height = z.columnHeading + z.cell * double(g.rows.size()) + mm(4);
    return z;
}

// a grid drawn empty, never split between pages: the columns' headings
// across the top, the rows' down the left
void grid(Sheet &s, const game::Grid &g, double largestCell)
{
    const QFont f = font(10);
    s.painter().setFont(f);
    const GridSize z = gridSize(s, g, largestCell);
    const double rowHeading = z.rowHeading, cell = z.cell, columnHeading = z.columnHeading, height = z.height;
    s.room(height);
    const double top = s.y();
    QPainter &p = s.painter();
    p.setPen(QPen(Qt::black, mm(0.3)));
    for (int c = 0; c < g.columns.size(); ++c)
        p.drawText(QRectF(rowHeading + c * cell, top, cell, columnHeading - mm(1)), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                   g.columns[c]);
    for (int r = 0; r < g.rows.size(); ++r) {
        const double y = top + columnHeading + r * cell;
        p.drawText(QRectF(0, y, rowHeading - mm(2), cell), Qt::AlignRight | Qt::AlignVCenter, g.rows[r]);
        for (int c = 0; c < g.columns.size(); ++c)
            p.drawRect(QRectF(rowHeading + c * cell, y, cell, cell));
    }
    s.skip(height);
}

} // namespace

QStringList worksheetKey(const game::Question &q)
{
    switch (q.kind) {
    case game::AnswerKind::Choice:
        return {QStringLiteral("Ответ: %1").arg(q.variants.value(q.right - 1))};
    case game::AnswerKind::Typed:
        return {QStringLiteral("Ответ: %1").arg(q.answer)};
    case game::AnswerKind::OneGrid:
    case game::AnswerKind::TwoGrids: {
        const puzzle::Puzzle p = game::puzzleOf(q);
        if (!cluesFit(q))
            return {puzzle::answerLine(p, game::storedAnswer(q))};
        const puzzle::Reasoning r = puzzle::reason(p);
        // for the teacher the grade in words, without the solver's own figures
        QStringList lines = puzzle::keyLines(p, r);
        if (!lines.isEmpty())
            lines.first() = QStringLiteral("Сложность: %1").arg(puzzle::gradeName(r.grade));
        if (!r.solved)
            lines << puzzle::answerLine(p, game::storedAnswer(q));
        return lines;
    }
    case game::AnswerKind::Unknown:
        break;
    }
    return {};
}

QByteArray worksheetPdf(const QString &title, const QList<WorksheetItem> &items, bool withKey)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Мыслебор"));
        Sheet s(writer);
        s.text(title, font(16, true));
        s.skip(mm(2));
        s.text(QStringLiteral("Имя: ______________________________     Дата: ______________"), font(11));
        s.skip(mm(5));
        for (int i = 0; i < items.size(); ++i) {
            const game::Question &q = items[i].question;
            // A puzzle's story and its grids stay on one page when a page can
            // hold them; otherwise (and for other questions) the heading and
            // the story's first lines stay together.
            // The grids' cells are made smaller, down to a least size, where
            // that keeps a puzzle on one page.
            const bool puzzle = q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids;
            const bool two = q.kind == game::AnswerKind::TwoGrids;
            const double heading = s.textHeight(QStringLiteral("1."), font(10, true)) + mm(1.5);
            const double story = heading + s.textHeight(plain(q.text), font(14)) + mm(3) + (two ? mm(3) : 0);
            double cell = mm(22), whole = story;
            if (puzzle) {
                const GridSize one = gridSize(s, q.grid1), other = gridSize(s, q.grid2);
                const double fixed = one.columnHeading + mm(4) + (two ? other.columnHeading + mm(4) : 0);
                const double rows = double(q.grid1.rows.size() + (two ? q.grid2.rows.size() : 0));
                cell = qBound(mm(9), (s.pageHeight() - story - fixed) / qMax(1.0, rows), mm(22));
                whole += gridSize(s, q.grid1, cell).height + (two ? gridSize(s, q.grid2, cell).height : 0);
            }
            if (puzzle && whole <= s.pageHeight())
                s.room(whole);
            else
                s.room(s.textHeight(plain(q.text).section(QLatin1Char('\n'), 0, 1), font(14)) + mm(12));
            s.text(QStringLiteral("%1. %2, вопрос %3").arg(i + 1).arg(game::levelName(items[i].level)).arg(q.number), font(10, true));
            s.skip(mm(1.5));
            s.text(plain(q.text), font(14));
            s.skip(mm(3));
            switch (q.kind) {
            case game::AnswerKind::Choice:
                variants(s, q.variants);
                break;
            case game::AnswerKind::Typed:
                s.room(mm(12));
                s.text(QStringLiteral("Ответ: ______________________________"), font(13));
                break;
            case game::AnswerKind::OneGrid:
                grid(s, q.grid1, cell);
                break;
            case game::AnswerKind::TwoGrids:
                grid(s, q.grid1, cell);
                s.skip(mm(3));
                grid(s, q.grid2, cell);
                break;
            case game::AnswerKind::Unknown:
                break;
            }
            s.skip(mm(8));
        }
        if (withKey) {
            // the short answers on one page, then each puzzle's solution on a page of its own
            QList<int> puzzles;
            s.newPage();
            s.text(QStringLiteral("Ответы"), font(16, true));
            s.skip(mm(4));
            for (int i = 0; i < items.size(); ++i) {
                const game::Question &q = items[i].question;
                if (q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids) {
                    puzzles << i;
                    s.text(QStringLiteral("%1. Решение — на странице задачи ниже.").arg(i + 1), font(12));
                } else {
                    s.text(QStringLiteral("%1. %2").arg(i + 1).arg(worksheetKey(q).join(QLatin1Char(' '))), font(12));
                    // the explanation under its answer, for the teacher to read out or hand back
                    if (const QString why = q.explanation.trimmed(); !why.isEmpty()) {
                        s.skip(mm(1));
                        s.text(why, font(11));
                    }
                }
                s.skip(mm(2));
            }
            // each solution after the one before, on one page when a page can hold it
            for (int i : puzzles) {
                const QString title = QStringLiteral("Решение задачи %1 (%2, вопрос %3)")
                                          .arg(i + 1)
                                          .arg(game::levelName(items[i].level))
                                          .arg(items[i].question.number);
                const QStringList key = worksheetKey(items[i].question);
                double whole = mm(8) + s.textHeight(title, font(14, true)) + mm(3);
                for (const QString &line : key)
                    whole += s.textHeight(line, font(11)) + mm(1.5);
                s.skip(mm(8));
                s.room(whole <= s.pageHeight() ? whole - mm(8) : s.textHeight(title, font(14, true)) + mm(20));
                s.text(title, font(14, true));
                s.skip(mm(3));
                for (const QString &line : key) {
                    s.text(line, font(11));
                    s.skip(mm(1.5));
                }
            }
        }
    }
    return buffer.data();
}

void writeWorksheet(const QString &path, const QString &title, const QList<WorksheetItem> &items, bool withKey)
{
    // The PDF is complete in memory before saveFile() is called, so an exception during drawing
    // leaves path untouched.
    toolkit::saveFile(path, worksheetPdf(title, items, withKey));
}

} // namespace bank
