// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"
#include "scoring.h"

#include "puzzle/key.h"
#include "toolkit/error.h"
#include "toolkit/random.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace game {

// Runs one level's game from its start to its summary, and turns grid marks into short text and
// into words. start() leads to next(), which picks and shows a question and hands it to open().
// answer(), skip() or a full bar then settles it, and a pause or the next question follows. The
// phase, the bar and the last row of the summary's answers are shared by these steps: a row is
// added unanswered and has to be settled before next() adds another. Countdowns advance through
// tick(), and signals carry the changes out. A further game needs reset() first, since start()
// keeps the score and the asked count.
QString marksText(const puzzle::GridMarks &m)
{
    QStringList rows;
    for (int r = 1; r <= m.size(); ++r) {
        QString row;
        // at() takes the column first, then the row, both from 1. A 2 by 2 grid with pluses on its
        // diagonal and minuses elsewhere becomes "+-/-+".
        for (int c = 1; c <= m.size(); ++c)
            row += m.at(c, r) == puzzle::Sign::Plus ? QLatin1Char('+') : m.at(c, r) == puzzle::Sign::Minus ? QLatin1Char('-') : QLatin1Char('.');
        rows << row;
    }
    return rows.join(QLatin1Char('/'));
}

namespace {

// one grid's marks in words; "" when they are not a square of marks
QString gridInWords(const QString &marks, const Grid *g)
{
    // Reads back what marksText() writes. Without names, "+-/-+" gives "столбец 1 — строка 1,
    // столбец 2 — строка 2". An empty text splits into one empty row, which fails the square test
    // below.
    const QStringList rows = marks.split(QLatin1Char('/'));
    const int n = int(rows.size());
    for (const QString &row : rows)
        if (row.size() != n || row.contains(QRegularExpression(QStringLiteral("[^-+.]"))))
            return {};
    // The story's names are used only if the grid has exactly as many rows and columns as the
    // marks; otherwise the indexing below could run past its lists.
    const bool named = g && g->size() == n && g->rows.size() == n;
    QStringList columns;
    for (int c = 0; c < n; ++c) {
        QStringList plus;
        for (int r = 0; r < n; ++r)
            if (rows[r][c] == QLatin1Char('+'))
                plus << (named ? g->rows[r] : QStringLiteral("строка %1").arg(r + 1));
        // A column without a plus gets "?"; three pluses read "a, b и c".
        const QString rowsText = plus.isEmpty() ? QStringLiteral("?")
                               : plus.size() == 1 ? plus[0]
                                                  : QStringList(plus.mid(0, plus.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" и ") + plus.last();
        columns << QStringLiteral("%1 — %2").arg(named ? g->columns[c] : QStringLiteral("столбец %1").arg(c + 1), rowsText);
    }
    return columns.join(QStringLiteral(", "));
}

} // namespace

// Whatever cannot be read as one or two grids comes back unchanged, so a typed or chosen answer
// may be passed in as well.
QString marksInWords(const QString &marks, const Question &q)
{
    const QStringList grids = marks.split(QStringLiteral(" | "));
    if (grids.size() > 2)
        return marks;
    // Names are taken from q only when the number of grids suits its kind; otherwise rows and
    // columns are numbered.
    const bool fits = grids.size() == (q.kind == AnswerKind::TwoGrids ? 2 : 1)
                   && (q.kind == AnswerKind::OneGrid || q.kind == AnswerKind::TwoGrids);
    QStringList out;
    for (int i = 0; i < grids.size(); ++i) {
        const QString words = gridInWords(grids[i], fits ? (i == 0 ? &q.grid1 : &q.grid2) : nullptr);
        // One unreadable grid is enough to return the whole text as it was, never half of it in
        // words.
        if (words.isEmpty())
            return marks;
        out << words;
    }
    return out.join(QStringLiteral("; "));
}

// The rules are kept by reference, so what rulesOf() returns has to outlive the game.
Game::Game(int level, QObject *parent)
    : QObject(parent), m_rules(rulesOf(level)), m_now([] { return QDateTime::currentDateTime(); })
{
}

void Game::reset()
{
    // Comes before the fields are cleared, because end() copies the old score into the summary it
    // sends. The empty line leaves the status memo alone.
    if (m_phase == Phase::Open || m_phase == Phase::Pause)
        end(GameEnd::Abandoned, QString(), StatusMode::Append);
    m_phase = Phase::Settings;
    m_asked = 0;
    setTimer(false);
    m_timeLimited = true;
    m_difficulty = 0;
    m_score = 0;
    m_closed = false;
    emit scoreChanged(0);
}

void Game::setDifficultyText(const QString &text)
{
    int d = 0;
    if (!difficultyOf(text, &d))
        return;
    m_difficulty = d;
    // Kept apart because start() sets m_difficulty to 0 under a whole-game countdown, while the
    // summary still has to name the choice.
    m_chosenDifficulty = d;
    // Only the length matters here: start() takes the bar's maximum over as the game's countdown.
    if (m_rules.wholeGameCountdown)
        setBar(m_barPos, gameSeconds(d));
}

// Takes effect when the next question opens; a timer already running goes on. start() turns it
// back on for a whole-game countdown.
void Game::setTimed(bool on)
{
    m_timeLimited = on;
}

// Every refusal comes before the first change of state, so a failed start leaves the game as it
// was. A negative limit passes the checks on the number of questions, as none will be asked.
QString Game::start(int limit, bool randomOrder, QuestionSource &source)
{
    if (limit == 0)
        return QStringLiteral("Задайте количество вопросов больше \"0\"!");
    const QString damage = source.damage();
    if (!damage.isEmpty())
        return damage;
    const int count = source.count();
    if (limit > 0 && count == 0)
        return QStringLiteral("В базе данных уровня нет ни одного вопроса. Добавьте вопросы в разделе \"Заполнение БД\".");
    // random order never repeats a question directly: one question is not enough
    const bool drawsAgain = m_rules.previousBeforeFirst == 1 || limit >= 2;
    // With previousBeforeFirst at 1 even the first question is drawn. Otherwise a random game
    // opens with question 1 and first draws at the second, so a bank of one can serve a limit of
    // 1.
    if (limit > 0 && count == 1 && randomOrder && drawsAgain)
        return QStringLiteral("В базе данных уровня только один вопрос, случайный выбор невозможен. "
                              "Снимите флажок \"Случайный выбор вопросов\" или добавьте вопросы.");

    // Only the pointer is kept: the source must live as long as the game may ask for questions.
    m_source = &source;
    m_limit = limit;
    m_random = randomOrder;
    m_bankSize = count;
    m_playOrder.clear();
    // In a bank of 5, the order 3, 9, 1 plays as 3, 1, 3, 1 and so on. If no number is left, the
    // random or the bank's order applies.
    for (int n : m_order)
        if (n >= 1 && n <= count)
            m_playOrder << n;
    m_lastRow = m_bankSize > 0 ? source.lastRowNumber() : 0;
    m_summary = GameSummary();
    m_missed.clear();
    m_summary.level = m_rules.level;
    // Has to be read before m_difficulty is set to 0 below.
    m_summary.difficulty = m_rules.wholeGameCountdown ? m_chosenDifficulty : m_difficulty;
    m_summary.started = m_now();
    m_phase = Phase::Open;
    emit started();
    if (m_rules.wholeGameCountdown) {
        m_timeLimited = true;
        // With 0 here, verdict() adds nothing for difficulty; on such a level the choice shows in
        // the length of the countdown.
        m_difficulty = 0;
        setBar(0, m_barMax);
        setTimer(true);
    }
    // This may already end the game, by a negative limit or a question that cannot be read. The
    // empty text returned then still means that the game began, and finished() has told the rest.
    next();
    return {};
}

void Game::next()
{
    // Counted before the limit is tested, so after a full game of 5 this stands at 6 while
    // m_summary.asked stays at 5.
    ++m_asked;
    if (m_asked > m_limit) {
        setTimer(false);
        return end(GameEnd::AllAsked,
                   QString::fromUtf8(m_rules.finalMessage) + QString::number(m_score) + QStringLiteral(" очков!"),
                   StatusMode::Final);
    }
    // Sets up the first pick: in the bank's order 0 steps to question 1; in random order 1 is
    // either shown as it is or, if m_previous is 1 too, replaced by a draw.
    if (m_asked == 1) {
        m_previous = m_rules.previousBeforeFirst;
        m_current = m_random ? 1 : 0;
    }
    if (!m_playOrder.isEmpty()) {
        // The order wraps round: with 4, 2 the third question has index (3 - 1) % 2 = 0, which is
        // 4 again.
        m_current = m_playOrder[int((m_asked - 1) % m_playOrder.size())];
    } else if (m_random) {
        // From the second question on these two are equal, as both were set at the end of the last
        // pick, so each later question is drawn.
        if (m_previous == m_current) {
            // With a single question the loop below would never find a different number and would
            // not end.
            if (m_bankSize < 2)
                return refuse(QStringLiteral("В базе данных уровня только один вопрос, случайный выбор невозможен."));
            do
                m_current = toolkit::programRandom().draw(m_bankSize) + 1;
            while (m_current == m_previous);
        }
    } else {
        m_current = m_current == m_bankSize ? 1 : m_current + 1;
    }
    m_previous = m_current;

    // a question the bank cannot give whole stops the game; nothing of it is judged
    try {
        // When this throws, no row has been added and the asked count is unchanged, so the summary
        // covers only questions that were shown.
        m_question = m_source->question(m_current);
    } catch (const toolkit::Error &e) {
        return refuse(e.text());
    }
    ++m_summary.asked;
    m_shownAt = m_now();
    AskedQuestion asked;
    asked.number = m_current;
    asked.fingerprint = questionFingerprint(m_question);
    asked.kind = m_question.kind;
    // The row must exist before open(), which may refuse the question; end() then fills in this
    // row.
    m_summary.answers << asked;
    // Sent before open(), so a screen has the question before its controls are enabled.
    emit questionShown(m_question);
    open();
}

void Game::open()
{
    m_phase = Phase::Open;
    m_closed = false;
    // The count belongs to one question and lowers its points. settle() has already copied the
    // last question's count into its row.
    m_hints = 0;
    m_hintTally.reset();
    m_choiceHelp.reset();
    if (m_rules.emptiesStatusOnOpen)
        emit status(QString(), StatusMode::Clear);
    enable(true);
    if (m_rules.wholeGameCountdown)
        return;
    // Worked out in 64 bits so that a large time cannot overflow before the range test. A time of
    // 60, a countdownPerD of -10 and difficulty 2 give 40. A result of 0 is allowed: the bar is
    // full at once and the first tick times the question out.
    const qint64 countdown = qint64(m_question.time) + qint64(m_rules.countdownPerD) * m_difficulty;
    if (countdown < 0 || countdown > INT_MAX)
        return refuse(QStringLiteral("У вопроса номер %1 в базе данных слишком мало времени на ответ (поле vrem).")
                          .arg(m_current));
    setBar(0, int(countdown));
    // Also stops the timer left running by the pause when the game is played without a time limit.
    setTimer(m_timeLimited);
}

// The timer runs here even in a game without a time limit, because ticks end the pause. Three
// ticks fill the bar and the fourth moves on.
void Game::close()
{
    m_phase = Phase::Pause;
    m_closed = true;
    enable(false);
    setBar(0, 3);
    setTimer(true);
}

// A non-empty text leaves the question open with its countdown running, and nothing is recorded.
QString Game::unjudgeable(const Answer &a) const
{
    // Tested ahead of the level's own check, so it holds under every rule. The list holds no
    // negative numbers, so "none chosen" passes on.
    if (m_question.kind == AnswerKind::Choice && m_choiceHelp.ruledOut().contains(a.chosen))
        return QStringLiteral("Этот вариант убран подсказкой: выбери другой.");
    switch (m_rules.check) {
    case AnswerCheck::ChoiceMade:
        return a.chosen < 0 ? QStringLiteral("Выбери один из вариантов!") : QString();
    case AnswerCheck::OneGridOnePlus:
        if (!a.grid1.complete())
            return QStringLiteral("Ваша таблица заполнена не полностью!");
        return a.grid1.onePlusProblem();
    case AnswerCheck::TwoGridsComplete:
        if (!a.grid1.complete())
            return QStringLiteral("1-я таблица заполнена не полностью!");
        if (!a.grid2.complete())
            return QStringLiteral("2-я таблица заполнена не полностью!");
        return {};
    // Only a single grid is tested here. A choice question with nothing chosen goes on to be
    // judged.
    case AnswerCheck::ByKind:
        if (m_question.kind == AnswerKind::OneGrid && !a.grid1.complete())
            return QStringLiteral("Таблица заполнена не полностью!");
        return {};
    }
    return {};
}

bool Game::isRight(const Answer &a) const
{
    switch (m_question.kind) {
    case AnswerKind::Choice:
        // The bank counts variants from 1 and the answer from 0: chosen 2 is right when right is
        // 3.
        return m_question.right == a.chosen + 1;
    case AnswerKind::OneGrid:
        return a.grid1.matches(m_question.grid1.solution);
    case AnswerKind::TwoGrids: {
        // both comparisons always run
        const bool first = a.grid1.matches(m_question.grid1.solution);
        const bool second = a.grid2.matches(m_question.grid2.solution);
        return first && second;
    }
    case AnswerKind::Typed:
        return m_forgivingTyped ? typedAnswerMatches(a.typed, m_question.answer) : a.typed == m_question.answer;
    case AnswerKind::Unknown:
        break;
    }
    return false;
}

void Game::answer(const Answer &a)
{
    if (m_phase != Phase::Open || m_question.kind == AnswerKind::Unknown)
        return; // nothing open, or a kind the game does not know: nothing to judge
    const QString problem = unjudgeable(a);
    if (!problem.isEmpty()) {
        // Level 1 adds its reminder below the memo's lines; the grids say it alone
        emit status(problem, m_rules.check == AnswerCheck::ChoiceMade ? StatusMode::Append : StatusMode::Replace);
        return;
    }
    // what was given, in the words the child saw
    m_given.clear();
    // Nothing chosen can get this far under a check other than ChoiceMade, hence the words for it.
    if (m_question.kind == AnswerKind::Choice)
        m_given = a.chosen >= 0 && a.chosen < m_question.variants.size() ? m_question.variants[a.chosen] : QStringLiteral("вариант не выбран");
    else if (m_question.kind == AnswerKind::Typed)
        m_given = a.typed;
    // For grids m_given stays empty, so review() shows the key without an answer line, while the
    // record gets the marks, such as "+-/-+ | -+/+-".
    QString marks = m_given;
    if (m_question.kind == AnswerKind::OneGrid)
        marks = marksText(a.grid1);
    else if (m_question.kind == AnswerKind::TwoGrids)
        marks = marksText(a.grid1) + QStringLiteral(" | ") + marksText(a.grid2);
    const bool right = isRight(a);
    // Must come before verdict(), which may call next() at once; the last row would then be
    // another question's and m_hints would be 0.
    settle(right ? Outcome::Right : Outcome::Wrong, marks);
    verdict(right);
}

bool Game::hintable() const
{
    if (m_phase != Phase::Open)
        return false;
    if (m_question.kind == AnswerKind::OneGrid || m_question.kind == AnswerKind::TwoGrids)
        return true;
    return (m_rules.level == 1 || m_rules.level == 4) && m_choiceHelp.offers(m_question);
}

std::optional<ChoiceHint> Game::choiceHint()
{
    if (!hintable() || m_question.kind == AnswerKind::OneGrid || m_question.kind == AnswerKind::TwoGrids)
        return std::nullopt;
    // This changes m_choiceHelp: it marks the hint as given or adds the variant that unjudgeable()
    // will turn away from now on.
    const std::optional<ChoiceHint> h = m_choiceHelp.next(m_question);
    if (!h)
        return h;
    if (h->counted) {
        ++m_hints;
        ++m_summary.hints;
    }
    emit status(h->text, StatusMode::Replace);
    return h;
}

std::optional<puzzle::Hint> Game::hint(const Answer &a)
{
    if (!hintable() || (m_question.kind != AnswerKind::OneGrid && m_question.kind != AnswerKind::TwoGrids))
        return std::nullopt;
    QList<puzzle::GridMarks> marks{a.grid1};
    if (m_question.kind == AnswerKind::TwoGrids)
        marks << a.grid2;
    // Both grids are held to the size of the first one.
    const int n = m_question.grid1.size();
    for (const puzzle::GridMarks &m : marks)
        if (m.size() != n)
            return std::nullopt; // not this question's grids
    const puzzle::Hint h = puzzle::hint(puzzleOf(m_question), storedAnswer(m_question), marks);
    // "every cell right" tells nothing new, nor the same hint asked again: they cost nothing
    if (h.kind != puzzle::Hint::Kind::Done && m_hintTally.isNew(marks)) {
        ++m_hints;
        ++m_summary.hints;
    }
    // The text is shown even when the hint was not counted.
    emit status(h.text, StatusMode::Replace);
    return h;
}

void Game::holdPause()
{
    // In an open question this does nothing, so it cannot be used to stop the countdown.
    if (m_phase == Phase::Pause)
        setTimer(false);
}

QStringList Game::key() const
{
    return gridKey(m_question);
}

QStringList Game::review(const Missed &m)
{
    const Question &q = m.question;
    // The replacement works on a copy, as the missed question itself is const.
    QStringList lines{QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
    if (m.timedOut)
        lines << QStringLiteral("Время вышло.");
    else if (!m.given.isEmpty())
        lines << QStringLiteral("Твой ответ: %1").arg(m.given);
    switch (q.kind) {
    case AnswerKind::Choice:
        // value() gives an empty text when right lies outside the variants, where indexing would
        // not be allowed.
        lines << QStringLiteral("Правильный ответ: %1").arg(q.variants.value(q.right - 1));
        break;
    case AnswerKind::Typed:
        lines << QStringLiteral("Правильный ответ: %1").arg(q.answer);
        break;
    case AnswerKind::OneGrid:
    case AnswerKind::TwoGrids:
        lines << QStringLiteral("Решение:") << gridKey(q);
        break;
    case AnswerKind::Unknown:
        break;
    }
    if (!q.explanation.trimmed().isEmpty() && (q.kind == AnswerKind::Choice || q.kind == AnswerKind::Typed))
        lines << QStringLiteral("Почему: %1").arg(q.explanation.trimmed());
    return lines;
}

QStringList Game::gridKey(const Question &q)
{
    if (q.kind != AnswerKind::OneGrid && q.kind != AnswerKind::TwoGrids)
        return {};
    const puzzle::Puzzle p = puzzleOf(q);
    // Without clues nothing is reasoned out, and the stored answer is given below instead.
    const puzzle::Reasoning r = p.clues.isEmpty() ? puzzle::Reasoning() : puzzle::reason(p);
    QStringList lines;
    if (p.clues.isEmpty())
        lines << QStringLiteral("Условия этой задачи программа знает только как текст, поэтому решения по шагам нет.");
    else
        lines << puzzle::narrate(p, r);
    if (!r.solved) // the reasoning stops short, or there is none: the answer itself
        lines << puzzle::answerLine(p, storedAnswer(q));
    return lines;
}

void Game::verdict(bool right)
{
    // Hints lower only what a right answer earns; a wrong one costs the full points.
    const int points = right ? levelPoints(m_question.points, m_hints) : m_question.points;
    // Both difficulty terms are added with their own sign. For 10 points, difficulty 3 and a
    // wrongPerD of 2, a wrong answer changes the score by -10 + 6 = -4.
    const int change = right ? points + m_rules.rightPerD * m_difficulty
                             : -points + m_rules.wrongPerD * m_difficulty;
    ++(right ? m_summary.right : m_summary.wrong);
    if (!right)
        m_missed << Missed{m_question, false, m_given, int(m_asked)};
    emit status(QString::fromUtf8(right ? m_rules.rightMessage : m_rules.wrongMessage), StatusMode::Replace);
    // The score has to be final before next(), which may end the game and put it into the last
    // message and the summary.
    m_score += change;
    emit verdictGiven(right, change);
    emit scoreChanged(m_score);
    if (m_rules.wholeGameCountdown)
        return next(); // no pause: the next question at once
    close();
}

void Game::settle(Outcome outcome, const QString &given)
{
    // A row is settled once: a second call for the same question changes nothing.
    if (m_summary.answers.isEmpty() || m_summary.answers.last().outcome != Outcome::Unanswered)
        return;
    AskedQuestion &a = m_summary.answers.last();
    a.outcome = outcome;
    a.given = given;
    a.hints = m_hints;
    // A clock set back during the question gives 0, not a negative time.
    a.seconds = qMax<qint64>(0, m_shownAt.secsTo(m_now()));
}

void Game::skip()
{
    // In a pause the question is already settled, so skip() only cuts the pause short. Before the
    // start and after the end it does nothing.
    if (m_phase == Phase::Open) {
        ++m_summary.skipped;
        settle(Outcome::Skipped);
    }
    if (m_phase == Phase::Open || m_phase == Phase::Pause)
        next();
}

// Leaves the bar and the timer to its callers, which differ in the pause they make.
void Game::timeOut()
{
    ++m_summary.timedOut;
    settle(Outcome::TimedOut);
    m_missed << Missed{m_question, true, QString(), int(m_asked)};
    enable(false);
    m_closed = true;
    // Set before the two signals below, so a slot that calls holdPause() finds the pause begun.
    m_phase = Phase::Pause;
    emit status(QString::fromUtf8(m_rules.timeOutMessage), StatusMode::Replace);
    emit timedOut();
}

void Game::tick()
{
    // A tick that arrives after the timer was stopped is ignored, so a held pause or an ended game
    // stays put.
    if (!m_timer)
        return;
    switch (m_rules.tick) {
    case TickRule::TimeOutThenPause:
        return tickThenPause();
    case TickRule::TimeOutThenNext:
    case TickRule::TimeOutThenShortPause:
        return tickThenNext();
    case TickRule::WholeGame:
        return tickWholeGame();
    }
}

// Level 1: the bar fills; a full bar times the question out and starts a
// three-tick pause; the tick after the pause moves on, or ends the game
// after the question in the bank's last row
void Game::tickThenPause()
{
    // With a countdown of 2, two ticks fill the bar, the third times the question out, the next
    // three fill the pause and the seventh moves on.
    if (m_barPos < m_barMax) {
        setBar(m_barPos + 1, m_barMax);
    } else if (!m_closed) {
        timeOut();
        setBar(0, 3);
    } else if (m_rules.endOfTable && m_current == m_lastRow) {
        // end() does not stop the timer itself, so it is done here.
        setTimer(false);
        enable(false);
        // congratulations only when most answers were right
        const bool mostlyRight = 2 * qint64(m_summary.right) > m_summary.asked;
        end(GameEnd::EndOfTable,
            (mostlyRight ? QStringLiteral("Поздравляем! ") : QString()) + QStringLiteral("Вы ответили на все вопросы! Ваш результат: ")
                + QString::number(m_score) + QStringLiteral(" очков!"),
            StatusMode::Replace);
    } else {
        next();
    }
}

// Levels 2 and 3: a full bar moves on after a pause, or times the question
// out (Level 2 leaves the bar full, so the next tick moves on; Level 3 starts
// a pause of three); then the bar advances, also a new question's
void Game::tickThenNext()
{
    if (m_barPos >= m_barMax) { // the bar never passes its maximum
        if (m_closed) {
            next();
        } else {
            timeOut();
            if (m_rules.tick == TickRule::TimeOutThenShortPause)
                setBar(0, 3);
        }
    }
    // Also runs after the branches above. A new question therefore starts at 1, and a Level 3
    // time-out at 1 of 3, a tick shorter than the pause after an answer. setBar() keeps a full bar
    // full.
    setBar(m_barPos + 1, m_barMax);
}

// Прозорлин: the end of the game's one countdown ends the game
void Game::tickWholeGame()
{
    if (m_barPos < m_barMax)
        return setBar(m_barPos + 1, m_barMax);
    setTimer(false);
    // Does the bookkeeping of timeOut() without its pause or its signal, as the game is over.
    // Settling first makes the row read as timed out, not as unanswered.
    if (m_phase == Phase::Open) {
        ++m_summary.timedOut;
        settle(Outcome::TimedOut);
        m_missed << Missed{m_question, true, QString(), int(m_asked)};
    }
    enable(false);
    end(GameEnd::TimeOver, QString::fromUtf8(m_rules.timeOutMessage) + QString::number(m_score) + QStringLiteral(" очков!"),
        StatusMode::Replace);
}

// max must not be negative, or the bounds would be reversed; open() turns such a countdown away
// beforehand.
void Game::setBar(int position, int max)
{
    m_barMax = max;
    m_barPos = qBound(0, position, max);
    emit barChanged(m_barPos, m_barMax);
}

void Game::setTimer(bool on)
{
    // Signals only a real change, so setting the same state again does not disturb whoever runs
    // the timer.
    if (m_timer == on)
        return;
    m_timer = on;
    emit timerChanged(on);
}

void Game::enable(bool on)
{
    // Only reports the state; answer() and skip() test the phase themselves.
    emit controlsEnabled(on);
}

void Game::end(GameEnd how, const QString &line, StatusMode mode)
{
    m_phase = Phase::Ended;
    m_closed = true;
    if (!line.isEmpty())
        emit status(line, mode);
    // From here the summary is made whole, and finished() goes out last so that its receivers get
    // every field.
    m_summary.score = m_score;
    m_summary.end = how;
    m_summary.ended = m_now();
    // the question open at the end: left without an answer
    if (!m_summary.answers.isEmpty() && m_summary.answers.last().outcome == Outcome::Unanswered) {
        m_summary.answers.last().hints = m_hints;
        m_summary.answers.last().seconds = qMax<qint64>(0, m_shownAt.secsTo(m_summary.ended));
    }
    m_summary.seconds = m_summary.started.secsTo(m_summary.ended);
    emit finished(m_summary);
}

void Game::refuse(const QString &why)
{
    setTimer(false);
    enable(false);
    // The score and the rows so far are kept; only the way the game ended tells it from a full
    // one.
    end(GameEnd::Refused, why, StatusMode::Replace);
}

// The open question's hints and seconds are filled in on a copy, since the stored row gets them
// only when it is settled or the game ends.
GameSummary Game::summary() const
{
    GameSummary s = m_summary;
    s.score = m_score;
    if (m_phase == Phase::Open && !s.answers.isEmpty() && s.answers.last().outcome == Outcome::Unanswered) {
        s.answers.last().hints = m_hints;
        s.answers.last().seconds = qMax<qint64>(0, m_shownAt.secsTo(m_now()));
    }
    return s;
}

// Changes nothing in the game and sends no signal. It replaces the end and its time in any case,
// so it is meant for a game still in progress.
GameSummary Game::leftSummary() const
{
    GameSummary s = summary();
    s.end = GameEnd::Abandoned;
    s.ended = m_now();
    s.seconds = s.started.secsTo(s.ended);
    return s;
}

} // namespace game
