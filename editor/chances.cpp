// SPDX-License-Identifier: GPL-3.0-or-later
#include "chances.h"

#include "record/codes.h"
#include "record/recorder.h"
#include "toolkit/error.h"

#include <QLocale>

#include <cmath>

namespace editing {

namespace {

// Both `answers` and `of` ask the model by this key, which is made of the level, the number and a
// fingerprint of the text, so the wording takes part in finding a question's record.
QString key(int level, const game::Question &q)
{
    return game::storedQuestion(level, q.number, QString::fromLatin1(game::textFingerprint(q.text)));
}

QString percent(double chance)
{
    return QStringLiteral("%1 %").arg(qRound(100 * chance));
}

} // namespace

void Chances::read(const QString &resultsFile, const QString &banksFolder)
{
    // Emptied before the read, so that the early return on an error leaves no figures from a
    // results file read earlier.
    m_model = game::Learner();
    m_mean.clear();
    m_overall = 0;
    try {
        m_model = record::Recorder(resultsFile, banksFolder).learner(true);
    } catch (const toolkit::Error &) {
        return; // nothing known: no chances told
    }
    // the middle of the class: the mean ability of the children measured in each kind
    QHash<QString, std::pair<double, int>> sums;
    double overall = 0;
    const QStringList players = m_model.players();
    for (const QString &p : players) {
        // Every player counts towards the overall mean, while a kind's mean takes only those with
        // at least `minAnswers` answers in that kind.
        overall += m_model.ability(p);
        for (const QString &kind : m_model.kinds(p))
            if (m_model.answers(p, kind) >= minAnswers) {
                sums[kind].first += m_model.ability(p, kind);
                ++sums[kind].second;
            }
    }
    // With no players the mean stays 0 rather than dividing by zero; the kinds need no such guard,
    // since an entry in `sums` is made only together with its first child.
    m_overall = players.isEmpty() ? 0 : overall / double(players.size());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        m_mean.insert(it.key(), it.value().first / it.value().second);
}

int Chances::answers(int level, const game::Question &q) const
{
    return m_model.questionAnswers(key(level, q));
}

double Chances::of(int level, const game::Question &q) const
{
    const QString k = key(level, q);
    // -1 can't be mistaken for a chance, and callers test for it with `chance < 0`.
    if (m_model.questionAnswers(k) < minAnswers)
        return -1;
    // A kind in which no child was measured falls back to the mean over all kinds.
    const double ability = m_mean.value(record::kindCode(q.kind), m_overall);
    return game::logistic(ability - m_model.difficulty(k));
}

QString chanceLine(const Chances &c, int level, const game::Question &q)
{
    const double chance = c.of(level, q);
    if (chance < 0)
        return QStringLiteral("Оценки трудности ещё нет: на этот вопрос ответили меньше %1 раз.").arg(Chances::minAnswers);
    return QStringLiteral("По оценке программы ученик средней силы ответит верно с вероятностью %1 (из %2 ответов).")
        .arg(percent(chance))
        .arg(c.answers(level, q));
}

QString worksheetLine(const Chances &c, int level, const QList<game::Question> &questions)
{
    QStringList each;
    double sum = 0;
    int known = 0;
    for (const game::Question &q : questions) {
        const double chance = c.of(level, q);
        each << QStringLiteral("№ %1 — %2").arg(q.number).arg(chance < 0 ? QStringLiteral("нет оценки") : percent(chance));
        // A question without an estimate is listed but left out of the sum: chances of 0.8 and 0.5
        // beside one unknown give «1,3 из 2».
        if (chance >= 0) {
            sum += chance;
            ++known;
        }
    }
    if (each.isEmpty())
        return {};
    QString line = QStringLiteral("На листе вопросов: %1. Ученик средней силы, по оценке программы, ответит верно: %2.")
                       .arg(questions.size())
                       .arg(each.join(QStringLiteral(", ")));
    if (known > 0)
        line += QStringLiteral(" В среднем %1 из %2 оценённых.")
                    .arg(QLocale(QLocale::Russian).toString(sum, 'f', 1))
                    .arg(known);
    return line;
}

} // namespace editing
