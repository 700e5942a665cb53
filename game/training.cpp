// SPDX-License-Identifier: GPL-3.0-or-later
#include "training.h"

#include "learner.h"

#include "toolkit/error.h"

#include <algorithm>

#include <QCryptographicHash>

namespace game {

using puzzle::Grade;

// Defines the steps of difficulty, moves a player along them and supplies puzzles for them. Grid
// puzzles come from a worker thread: prepare and take queue step numbers, run makes each puzzle
// through make and stores it or the error's text, and take waits for either and removes it. The
// queue, the results and the themes are shared under m_mutex, and m_wake signals in both
// directions. Tasks of the other kinds are made directly on the caller's thread by
// makeTrainingTask, which relies on the caller for the set of tasks already seen.
const QList<TrainingStep> &trainingSteps()
{
    // grids, size, grade, the median effort; the median search nodes of generated puzzles
    static const QList<TrainingStep> steps{
        {1, 3, Grade::Easy, 4},    //    8
        {1, 4, Grade::Easy, 5},    //   18
        {1, 5, Grade::Easy, 8},    //   44
        {2, 3, Grade::Easy, 8},    //   17
        {1, 3, Grade::Medium, 9},  //   12
        {1, 3, Grade::Hard, 12},   //   15
        {2, 4, Grade::Easy, 12},   //   37
        {1, 4, Grade::Medium, 13}, //   38
        {2, 5, Grade::Easy, 14},   //   99
        {1, 4, Grade::Hard, 16},   //   44
        {1, 5, Grade::Medium, 17}, //   95
        {2, 3, Grade::Medium, 18}, //   26
        {1, 5, Grade::Hard, 26},   //  148
        {2, 4, Grade::Medium, 26}, //   87
        {2, 3, Grade::Hard, 27},   //   51
        {2, 5, Grade::Medium, 34}, //  294
        {2, 4, Grade::Hard, 34},   //  219
        {2, 5, Grade::Hard, 52},   // 1163
    };
    return steps;
}

puzzle::Request requestOf(int step)
{
    // An index out of range yields a default TrainingStep, one easy 3 x 3 grid, instead of
    // failing.
    const TrainingStep s = trainingSteps().value(step);
    puzzle::Request r;
    r.level = s.grids == 2 ? 3 : 2;
    r.size = s.size;
    r.difficulty = s.grade;
    r.count = 1;
    // as long as the training's staircase was measured with: two 4 x 4
    // grids' stories up to eight lines (the training's box is wider than
    // Level 3's and scrolls), two 5 x 5 grids' of any length
    if (r.level == 3 && r.size >= 4)
        r.boxLines = r.size == 4 ? 8 : 0;
    return r;
}

QString stepWords(int step)
{
    const TrainingStep &s = trainingSteps().value(step);
    // The single size argument fills both %2 places, so size 4 reads "4 x 4".
    return QStringLiteral("%1%2 x %2, %3")
        .arg(s.grids == 2 ? QStringLiteral("две таблицы ") : QStringLiteral("одна таблица "))
        .arg(s.size)
        .arg(puzzle::gradeName(s.grade));
}

const QList<TrainingKind> &trainingKinds()
{
    // id, number, then per grade the mean effort of 401 tasks (the mean, not the
    // median: a kind's efforts take few values, and a median jumps between two)
    static const QList<TrainingKind> kinds = [] {
        static const struct {
            const char *id;
            int number;
            int easy, medium, hard;
        } table[] = {
            {"oddword", 1, 40, 60, 86},
            {"sequence", 2, 1, 3, 5},
            {"oddnumber", 3, 3, 8, 12},
            {"ordering", 4, 30, 60, 85},
            {"analogy", 5, 85, 96, 120},
            {"truth", 6, 37, 38, 64},
            {"forsure", 7, 2, 3, 6},
            {"counting", 8, 3, 5, 9},
            {"sets", 9, 1, 3, 6},
            {"weighing", 10, 4, 7, 9},
            {"moves", 11, 20, 49, 81},
            {"knights", 12, 44, 50, 60},
        };
        QList<TrainingKind> out;
        for (const auto &row : table) {
            TrainingKind k{QString::fromLatin1(row.id), row.number, {}};
            k.steps = {{Grade::Easy, row.easy}, {Grade::Medium, row.medium}, {Grade::Hard, row.hard}};
            // the steps in the order of their effort (a grade harder but quicker goes first)
            std::stable_sort(k.steps.begin(), k.steps.end(), [](const TaskStep &a, const TaskStep &b) { return a.effort < b.effort; });
            out << k;
        }
        // in the order the kinds' list has them
        QList<TrainingKind> ordered;
        // Only kinds found in both lists are offered: a row whose id the kinds' list lacks is
        // dropped, and a kind without a row here gets no steps.
        for (const puzzle::TaskKind &pk : puzzle::taskKinds())
            for (const TrainingKind &k : out)
                if (k.id == pk.id)
                    ordered << k;
        return ordered;
    }();
    return kinds;
}

const TrainingKind *trainingKind(const QString &id)
{
    // The pointer leads into the static list, which is not changed once built, so callers may keep
    // it.
    for (const TrainingKind &k : trainingKinds())
        if (k.id == id)
            return &k;
    return nullptr;
}

QString taskStepWords(const QString &kind, int step)
{
    const TrainingKind *k = trainingKind(kind);
    const puzzle::TaskKind *pk = puzzle::taskKind(kind);
    if (!k || !pk || step < 0 || step >= k->steps.size())
        return QString();
    return QStringLiteral("%1, %2").arg(pk->name, puzzle::gradeName(k->steps[step].grade));
}

int taskStepNumber(const QString &kind, int step)
{
    const TrainingKind *k = trainingKind(kind);
    // The last digit is the step from 1 and the rest is the kind: the second step of "sequence",
    // number 2, gives 22. This leaves room for nine steps a kind. 0 stands for no such step.
    return k && step >= 0 && step < k->steps.size() ? k->number * 10 + step + 1 : 0;
}

bool taskStepOf(int number, QString *kind, int *step)
{
    // Undoes taskStepNumber: 123 is kind 12, step index 2. A last digit of 0, or one beyond the
    // kind's steps, names nothing, and the outputs then stay untouched.
    for (const TrainingKind &k : trainingKinds())
        if (number / 10 == k.number && number % 10 >= 1 && number % 10 <= k.steps.size()) {
            *kind = k.id;
            *step = number % 10 - 1;
            return true;
        }
    return false;
}

QString taskStepQuestion(const QString &kind, int step)
{
    const TrainingKind *k = trainingKind(kind);
    if (!k || step < 0 || step >= k->steps.size())
        return QString();
    // The step's grade goes into the key, not its position, so reordering the steps by effort does
    // not change the grade asked for.
    return generatedQuestion(kind, QJsonObject(), k->steps[step].grade);
}

QStringList trainingTurns(const QString &choice, int age)
{
    if (choice == kAllKinds) {
        // The empty text is the grids' turn, put first whatever the age.
        QStringList turns{QString()};
        for (const puzzle::TaskKind &k : puzzle::taskKinds())
            if (trainingKind(k.id) && (age <= 0 || k.age <= age))
                turns << k.id;
        return turns;
    }
    // A kind chosen by its id is taken without looking at the age; the age narrows only "all".
    if (trainingKind(choice))
        return {choice};
    return {QString()};
}

// The first 16 hex digits of the hash, 64 bits, are kept. Changing the text hashed or the length
// would make fingerprints taken earlier match nothing.
QByteArray taskFingerprint(const puzzle::Task &t)
{
    // the variants too: the odd one out asks every time in the same words
    return QCryptographicHash::hash((t.story + t.variants).join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

puzzle::Task makeTrainingTask(const puzzle::TaskData &data, const QString &kind, int step, const std::function<quint32()> &seeds,
                              const QSet<QByteArray> &seen)
{
    const puzzle::TaskKind *pk = puzzle::taskKind(kind);
    const TrainingKind *k = trainingKind(kind);
    if (!pk || !k || step < 0 || step >= k->steps.size())
        throw toolkit::Error(QStringLiteral("Задач вида «%1» нет").arg(kind));
    // a task seen before is made again with another seed
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Each attempt draws a fresh seed. The task returned is not added to `seen`, so the caller
        // must do that before asking for the next one.
        puzzle::Task t = pk->make(data, k->steps[step].grade, seeds());
        if (!seen.contains(taskFingerprint(t)))
            return t;
    }
    throw toolkit::Error(QStringLiteral("Новая задача «%1» не составилась: все, что получались, уже были").arg(pk->name));
}

// A count of 0 or less means the grids' steps. m_step is clamped with m_count, so m_count must
// stay declared before it in the class, as members are initialised in that order.
Staircase::Staircase(int step, int count)
    : m_count(count > 0 ? count : int(trainingSteps().size())), m_step(qBound(0, step, m_count - 1))
{
}

int Staircase::answered(bool right, int hints)
{
    if (!right) {
        m_step = qMax(0, m_step - 1);
        m_streak = 0;
    } else if (hints > 0) {
        // A right answer with a hint breaks the row: right, right with a hint, right leaves the
        // streak at 1 and the step unchanged.
        m_streak = 0;
    } else if (++m_streak == 2) {
        // The streak starts again after a climb, so each further step needs two more right
        // answers: from step 3, four in a row lead to 5. On the last step the streak is cleared
        // too and the step stays.
        m_step = qMin(m_count - 1, m_step + 1);
        m_streak = 0;
    }
    return m_step;
}

QByteArray fingerprint(const puzzle::Generated &g)
{
    return QCryptographicHash::hash(g.story.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

TrainingSupplier::TrainingSupplier(const QJsonObject &themes, std::function<quint32()> seeds, const QSet<QByteArray> &seen)
    : m_themes(themes), m_seeds(std::move(seeds)), m_seen(seen)
{
    // Done before the thread starts: if the check raises, no running thread is left behind for the
    // members' destruction to meet.
    puzzle::checkThemes(m_themes);
    // The thread uses the other members at once, so it is started last, when they are all set up.
    m_worker = std::thread([this] { run(); });
}

TrainingSupplier::~TrainingSupplier()
{
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The worker looks at m_stop only between puzzles, so this waits for the one in hand to be
    // finished.
    m_worker.join();
}

void TrainingSupplier::setThemes(const QStringList &themes)
{
    std::lock_guard lock(m_mutex);
    // Takes effect at the worker's next attempt; puzzles already made keep their themes.
    m_allowed = themes;
}

void TrainingSupplier::prepare(const QList<int> &steps)
{
    {
        std::lock_guard lock(m_mutex);
        // Walked backwards because each step is pushed to the front: {4, 5, 3} ends up in the
        // queue as 4, 5, 3.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            const int step = *it;
            if (step < 0 || step >= trainingSteps().size() || m_made.contains(step))
                continue;
            // A step already waiting is moved, not queued twice.
            std::erase(m_queue, step);
            m_queue.push_front(step);
        }
    }
    m_wake.notify_all();
}

bool TrainingSupplier::ready(int step)
{
    std::lock_guard lock(m_mutex);
    return m_made.contains(step);
}

puzzle::Generated TrainingSupplier::take(int step)
{
    std::unique_lock lock(m_mutex);
    if (!m_made.contains(step) && !m_failed.contains(step)) {
        // A caller is now waiting, so this step goes ahead of everything prepared.
        std::erase(m_queue, step);
        m_queue.push_front(step);
        m_wake.notify_all();
        // Waiting releases the lock, without which the worker could not go on. The condition is
        // tested again at each wake-up, since another step's result wakes this caller too.
        m_wake.wait(lock, [&] { return m_made.contains(step) || m_failed.contains(step); });
    }
    // Taking the error out lets a later call for the same step try again.
    if (m_failed.contains(step))
        throw toolkit::Error(m_failed.take(step));
    return m_made.take(step);
}

void TrainingSupplier::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The same variable also wakes callers of take, so a wake-up alone does not mean there is
        // work.
        m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        const int step = m_queue.front();
        m_queue.pop_front();
        if (m_made.contains(step))
            continue;
        try {
            puzzle::Generated g = make(step); // unlocks while the puzzle is made
            m_seen.insert(fingerprint(g));
            m_made.insert(step, std::move(g));
        } catch (const toolkit::Error &e) {
            // The exception cannot cross to the caller's thread by itself: its text is kept, and
            // take raises it anew.
            m_failed.insert(step, e.text());
        }
        // Let go before notifying, so that a woken caller can have the lock straight away.
        lock.unlock();
        m_wake.notify_all();
        lock.lock();
    }
}

// called with the lock held; the lock is let go while the generator works
puzzle::Generated TrainingSupplier::make(int step)
{
    puzzle::Request r = requestOf(step);
    // a puzzle seen before is made again with another seed
    for (int attempt = 0; attempt < 20; ++attempt) {
        r.seed = m_seeds();
        // Copied while the lock is held, because setThemes may change m_allowed while the
        // generator works.
        const QStringList allowed = m_allowed;
        const QStringList last = m_lastThemes;
        const QSet<QByteArray> seen = m_seen;
        // This unlocks the mutex behind the back of run's unique_lock, which still counts itself
        // the owner. Every way out of here must therefore lock it again first.
        m_mutex.unlock();
        puzzle::Generated g;
        try {
            // no theme of the puzzle made last, where the others can make one
            QStringList fresh = allowed.isEmpty() ? puzzle::themeNames(m_themes, true) + puzzle::themeNames(m_themes, false) : allowed;
            for (const QString &t : last)
                fresh.removeAll(t);
            // With one allowed theme, told last time as well, nothing is left after the removal,
            // and the theme is simply used again.
            if (fresh.isEmpty()) // the empty list would mean every theme
                fresh = allowed;
            try {
                r.themes = fresh;
                g = puzzle::generate(m_themes, r).first();
            } catch (const toolkit::Error &) {
                // The narrowed themes could not make a puzzle, so all the allowed ones are tried,
                // even if that repeats the last puzzle's.
                r.themes = allowed;
                g = puzzle::generate(m_themes, r).first();
            }
        } catch (...) {
            // Locked again before the error travels on, since run writes m_failed and unlocks in
            // the belief that it holds the lock.
            m_mutex.lock();
            throw;
        }
        m_mutex.lock();
        if (!seen.contains(fingerprint(g)) && !m_seen.contains(fingerprint(g))) {
            // Only an accepted puzzle counts as the last; the themes of rejected attempts do not
            // narrow the next choice.
            m_lastThemes = g.themes;
            return g;
        }
    }
    throw toolkit::Error(QStringLiteral("Новая задача не составилась: все, что получались, уже были"));
}

} // namespace game
