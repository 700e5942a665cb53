// SPDX-License-Identifier: GPL-3.0-or-later
#include "training.h"

#include "toolkit/error.h"

#include <QCryptographicHash>

namespace game {

using puzzle::Grade;

const QList<TrainingStep> &trainingSteps()
{
    // grids, size, grade, the median effort; the median search nodes of generated puzzles
    static const QList<TrainingStep> steps{
        {1, 3, Grade::Easy, 4},    //    8
        {1, 4, Grade::Easy, 5},    //   18
        {1, 5, Grade::Easy, 8},    //   36
        {2, 3, Grade::Easy, 8},    //   19
        {1, 3, Grade::Medium, 9},  //   12
        {1, 3, Grade::Hard, 12},   //   15
        {2, 4, Grade::Easy, 12},   //   37
        {1, 4, Grade::Medium, 14}, //   35
        {2, 5, Grade::Easy, 14},   //   90
        {1, 4, Grade::Hard, 16},   //   46
        {1, 5, Grade::Medium, 17}, //  115
        {2, 3, Grade::Medium, 20}, //   26
        {1, 5, Grade::Hard, 26},   //  165
        {2, 4, Grade::Medium, 27}, //   82
        {2, 3, Grade::Hard, 28},   //   47
        {2, 5, Grade::Medium, 34}, //  221
        {2, 4, Grade::Hard, 47},   //  220
        {2, 5, Grade::Hard, 82},   // 1220
    };
    return steps;
}

QString stepWords(int step)
{
    const TrainingStep &s = trainingSteps().value(step);
    return QStringLiteral("%1%2 x %2, %3")
        .arg(s.grids == 2 ? QStringLiteral("две таблицы ") : QStringLiteral("одна таблица "))
        .arg(s.size)
        .arg(puzzle::gradeName(s.grade));
}

Staircase::Staircase(int step) : m_step(qBound(0, step, int(trainingSteps().size()) - 1)) {}

int Staircase::answered(bool right, int hints)
{
    if (!right) {
        m_step = qMax(0, m_step - 1);
        m_streak = 0;
    } else if (hints > 0) {
        m_streak = 0;
    } else if (++m_streak == 2) {
        m_step = qMin(int(trainingSteps().size()) - 1, m_step + 1);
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
    puzzle::checkThemes(m_themes);
    m_worker = std::thread([this] { run(); });
}

TrainingSupplier::~TrainingSupplier()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void TrainingSupplier::setThemes(const QStringList &themes)
{
    std::lock_guard lock(m_mutex);
    m_allowed = themes;
}

void TrainingSupplier::prepare(const QList<int> &steps)
{
    {
        std::lock_guard lock(m_mutex);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            const int step = *it;
            if (step < 0 || step >= trainingSteps().size() || m_made.contains(step))
                continue;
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
        std::erase(m_queue, step);
        m_queue.push_front(step);
        m_wake.notify_all();
        m_wake.wait(lock, [&] { return m_made.contains(step) || m_failed.contains(step); });
    }
    if (m_failed.contains(step))
        throw toolkit::Error(m_failed.take(step));
    return m_made.take(step);
}

void TrainingSupplier::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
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
            m_failed.insert(step, e.text());
        }
        lock.unlock();
        m_wake.notify_all();
        lock.lock();
    }
}

// called with the lock held; the lock is let go while the generator works
puzzle::Generated TrainingSupplier::make(int step)
{
    const TrainingStep s = trainingSteps()[step];
    puzzle::Request r;
    r.level = s.grids == 2 ? 3 : 2;
    r.size = s.size;
    r.difficulty = s.grade;
    r.count = 1;
    // a puzzle seen before is made again with another seed
    for (int attempt = 0; attempt < 20; ++attempt) {
        r.seed = m_seeds();
        const QStringList allowed = m_allowed;
        const QSet<QByteArray> seen = m_seen;
        m_mutex.unlock();
        puzzle::Generated g;
        try {
            r.themes = allowed;
            g = puzzle::generate(m_themes, r).first();
        } catch (...) {
            m_mutex.lock();
            throw;
        }
        m_mutex.lock();
        if (!seen.contains(fingerprint(g)) && !m_seen.contains(fingerprint(g)))
            return g;
    }
    throw toolkit::Error(QStringLiteral("Новая задача не составилась: все, что получались, уже были"));
}

} // namespace game
