// SPDX-License-Identifier: GPL-3.0-or-later
#include "draft.h"

#include "game/limits.h"
#include "toolkit/error.h"

namespace editing {

namespace {

const char *const kPlus = "+";

} // namespace

// The parser's error is raised again with the field's name in front, less a trailing colon, so the
// teacher sees which box is wrong. `problem` and `question` both let this error through to their
// caller.
int numberIn(const NumberInput &box)
{
    try {
        return toolkit::strToInt(box.text);
    } catch (const toolkit::Error &e) {
        QString name = box.name;
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        throw toolkit::Error(QStringLiteral("поле «%1»: %2").arg(name, e.text()));
    }
}

// The order matters: `modeOf` turns a text's position here into a mode, the first three being the
// plain levels and the fourth the one that also needs a kind.
QStringList levelTexts()
{
    return {QStringLiteral("Уровень 1"), QStringLiteral("Уровень 2"), QStringLiteral("Уровень 3"), QStringLiteral("Прозорлин")};
}

// Kept in the same order as `kinds` in `modeOf`; moving one without the other would give a
// question the wrong mode.
QStringList kindTexts()
{
    return {QStringLiteral("Выбор варианта ответа"), QStringLiteral("Заполнение таблицы"),
            QStringLiteral("Запись собственного ответа")};
}

QString badSizeMessage()
{
    return QStringLiteral("Недопустимое значение...");
}

// Texts are matched exactly. An unknown level gives `None`, and the kind is looked at only for the
// fourth level, where an unknown one gives `OtherKind`.
Mode modeOf(const QString &levelText, const QString &kindText)
{
    static const Mode levels[] = {Mode::Level1, Mode::Level2, Mode::Level3};
    static const Mode kinds[] = {Mode::One, Mode::Table, Mode::Text};
    const int level = int(levelTexts().indexOf(levelText));
    if (level < 0)
        return Mode::None;
    if (level < 3)
        return levels[level];
    const int kind = int(kindTexts().indexOf(kindText));
    return kind < 0 ? Mode::OtherKind : kinds[kind];
}

int levelOf(Mode m)
{
    switch (m) {
    case Mode::None:
        return 0;
    case Mode::Level1:
        return 1;
    case Mode::Level2:
        return 2;
    case Mode::Level3:
        return 3;
    case Mode::One:
    case Mode::Table:
    case Mode::Text:
    case Mode::OtherKind:
        return 4;
    }
    return 0;
}

// `question` stores the hint and explanation only for these modes; whatever was entered for
// another mode is dropped.
bool hasExplanation(Mode m)
{
    return m == Mode::Level1 || m == Mode::One || m == Mode::Text;
}

bool hasGrid(Mode m)
{
    return m == Mode::Level2 || m == Mode::Level3 || m == Mode::Table;
}

bool hasTime(Mode m)
{
    return m == Mode::Level1 || m == Mode::Level2 || m == Mode::Level3;
}

// Only the inner cells from 1 to n are tested, not the headings at index 0. A cell holding a blank
// counts as filled, and for n below 1 the answer is true without looking at a cell.
bool GridInput::filled(int n) const
{
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r)
            if (cell(c, r).isEmpty())
                return false;
    return true;
}

// Cells are addressed column first, with the headings in row 0 and column 0. `solution` gets one
// row number per column: in a grid of size 4 a "+" in the third row gives 3, and a column without
// one gives 6.
game::Grid GridInput::grid(int n) const
{
    game::Grid g;
    for (int i = 1; i <= n; ++i) {
        g.columns << cell(i, 0);
        g.rows << cell(0, i);
        // the first "+" from the top; a column without one (or beyond the
        // grid) gets the grid's size + 2
        int solution = size + 2;
        // n comes from the caller and may be larger than this grid's own size, so marks are
        // searched for only in columns the grid has.
        if (i <= size) {
            for (int r = 1; r <= size; ++r) {
                if (cell(i, r) == QLatin1String(kPlus)) {
                    solution = r;
                    break;
                }
            }
        }
        g.solution << solution;
    }
    return g;
}

// Returns the message to show, or nothing when the draft can be stored or has no mode yet. Empty
// fields are refused before any number is parsed; a field that holds text but no number raises an
// Error instead of returning a message.
std::optional<QString> Draft::problem() const
{
    if (mode == Mode::None)
        return std::nullopt;
    // white space alone is no text: a question of tabs or blanks is refused like an empty one
    const bool hasText = !text.trimmed().isEmpty();
    const bool hasPoints = !points.text.isEmpty();
    const bool hasTimeText = !time.text.isEmpty();
    // `chosen` counts from 0, and a negative value means no variant is picked.
    const bool isChosen = chosen >= 0;
    // the second grid is tested within the first one's bounds
    const int n = grid1.size;
    bool filled = false;
    switch (mode) {
    case Mode::Level1:
        filled = hasText && isChosen && hasPoints && hasTimeText;
        break;
    case Mode::Level2:
        filled = grid1.filled(n) && hasText && hasTimeText && hasPoints;
        break;
    case Mode::Level3:
        filled = grid1.filled(n) && grid2.filled(n) && hasText && hasTimeText && hasPoints;
        break;
    case Mode::One:
        filled = isChosen && hasText && hasPoints;
        break;
    case Mode::Table:
        filled = grid1.filled(n) && hasText && hasPoints;
        break;
    case Mode::Text:
        filled = !typed.trimmed().isEmpty() && hasText && hasPoints;
        break;
    case Mode::OtherKind:
        filled = hasText && hasPoints;
        break;
    case Mode::None:
        break;
    }
    if (!filled)
        return mode == Mode::Level1 ? QStringLiteral("Заполнены не все поля") : QStringLiteral("Заполнены не все поля!");

    // a question the level could not play is not stored: a grid size outside
    // 2..5, less time than the hardest setting takes away, more than an hour,
    // points outside 1..1000
    using namespace game::limits;
    if (hasGrid(mode)) {
        // `this->` is needed: the new local `size` already hides the member within its own
        // initialiser.
        const int size = numberIn(this->size);
        if (size < leastGrid || size > mostGrid)
            return badSizeMessage();
    }
    const int level = levelOf(mode);
    if (hasTime(mode)) {
        const int seconds = numberIn(time);
        // The least time depends on the level, while the upper bound is the same for all of them.
        if (seconds < leastTime(level) || seconds > mostTime)
            return QStringLiteral("Время для решения должно быть от %1 до %2 секунд!").arg(leastTime(level)).arg(mostTime);
    }
    const int value = numberIn(points);
    if (value < leastPoints || value > mostPoints)
        return QStringLiteral("Очки за правильный ответ должны быть от %1 до %2!").arg(leastPoints).arg(mostPoints);
    return std::nullopt;
}

// Meant to follow a `problem` that found nothing: the limits are not tested again here, and a
// number that can't be parsed raises an Error.
game::Question Draft::question() const
{
    game::Question q;
    // Stored line ends are CR LF, so the draft's text is expected to carry bare line feeds.
    q.text = QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    q.points = numberIn(points);
    if (hasTime(mode))
        q.time = numberIn(time);
    // The size box is parsed only for modes with a grid, so its contents can't make another kind
    // of question fail.
    const int n = hasGrid(mode) ? numberIn(size) : 0;
    switch (mode) {
    case Mode::Level1:
    case Mode::One:
        q.kind = game::AnswerKind::Choice;
        q.variants = variants;
        // The stored number of the right variant counts from 1: the third variant is `chosen` 2
        // and `right` 3.
        q.right = chosen + 1;
        break;
    case Mode::Level2:
    case Mode::Table:
        q.kind = game::AnswerKind::OneGrid;
        q.grid1 = grid1.grid(n);
        break;
    case Mode::Level3:
        q.kind = game::AnswerKind::TwoGrids;
        q.grid1 = grid1.grid(n);
        q.grid2 = grid2.grid(n);
        break;
    case Mode::Text:
        q.kind = game::AnswerKind::Typed;
        q.answer = typed;
        break;
    case Mode::OtherKind:
    case Mode::None:
        q.kind = game::AnswerKind::Unknown; // stored without a kind
        break;
    }
    if (hasExplanation(mode)) {
        q.hint = hint.trimmed();
        q.explanation = explanation.trimmed();
    }
    return q;
}

} // namespace editing
