// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// a finite value within ±limit (not a number: 0)
double bounded(double v)
{
    // std::clamp only compares, and comparisons with NaN are false, so it would hand a NaN
    // straight back; an infinity does end at the limit.
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -Learner::limit, Learner::limit);
}

int counted(int answers)
{
    return std::clamp(answers, 0, Learner::maxAnswers);
}

Rating boundedRating(const Rating &r)
{
    return {bounded(r.value), counted(r.answers)};
}

// a / (1 + b n), never below floor; settings out of reason give a step in 0..limit
double step(double a, double b, double floor, int answers)
{
    const double n = counted(answers);
    // With the default player settings (a 1, b 0.05) the step is 1 at no answers, 0.5 at 20 and
    // 0.1 at 180, where the floor takes over. A negative or NaN b counts as 0.
    const double k = a / (1 + std::max(0.0, b) * n);
    const double s = std::max(k, floor);
    // A NaN can still arrive from a, or from an infinite b times zero answers; a step of 0 then
    // leaves the rating where it is.
    return std::isnan(s) ? 0 : std::clamp(s, 0.0, Learner::limit);
}

const char *gradeCode(puzzle::Grade g)
{
    switch (g) {
    case puzzle::Grade::Easy:
        return "easy";
    case puzzle::Grade::Medium:
        return "medium";
    case puzzle::Grade::Hard:
        return "hard";
    case puzzle::Grade::TrialAndError:
        return "trial";
    }
    return "easy";
}

} // namespace

double logistic(double x)
{
    if (std::isnan(x))
        return 0.5;
    // exp of at most 40: no overflow, and the result never reaches 0 or 1
    return 1 / (1 + std::exp(-std::clamp(x, -40.0, 40.0)));
}

double answerScore(Result r, int hints, double seconds, double limitSeconds)
{
    if (r != Result::Right)
        return 0;
    // One hint gives 0.75, two 0.5, three or more 0.25; a negative count is taken as none.
    double s = std::max(0.25, 1 - 0.25 * std::max(0, hints));
    // With a limit of 60, an answer at 45 has late = 0.5 and loses 0.1. The lowest right answer is
    // 0.25 - 0.2 = 0.05, still above a wrong one.
    if (limitSeconds > 0 && seconds > 0 && std::isfinite(limitSeconds)) {
        // 0 at half the limit and sooner, 1 at the limit and later
        const double late = std::clamp(2 * seconds / limitSeconds - 1, 0.0, 1.0);
        if (!std::isnan(late))
            s -= 0.2 * late;
    }
    return std::clamp(s, 0.0, 1.0);
}

QString storedQuestion(int level, int number, const QString &fingerprint)
{
    return QStringLiteral("L%1 %2 %3").arg(level).arg(number).arg(fingerprint);
}

// The arg overload taking all strings fills the places in one pass, so a percent sign inside kind
// or params is not read as another place.
QString generatedQuestion(const QString &kind, const QJsonObject &params, puzzle::Grade grade)
{
    // a QJsonObject keeps its keys in order: the same params, the same text
    return QStringLiteral("%1 %2 %3")
        .arg(kind, QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact)), QLatin1String(gradeCode(grade)));
}

QString gridKind(int grids)
{
    return grids == 2 ? kTwoGrids : kOneGrid;
}

QString gridQuestion(int grids, int size, puzzle::Grade grade)
{
    return generatedQuestion(gridKind(grids), QJsonObject{{QStringLiteral("size"), size}}, grade);
}

Learner::Learner(const LearnerSettings &settings) : m_settings(settings) {}

double Learner::startingAbility(int age) const
{
    // Ages are held to 4..18 before the slope applies: by default 4 gives 0.3 * (4 - 10) = -1.8,
    // and 18 or more gives 2.4.
    if (age > 0)
        return bounded(m_settings.ageSlope * (std::clamp(age, 4, 18) - m_settings.ageMiddle));
    // The running sum spares a walk over the players, so each change of an overall value must be
    // matched in m_abilitySum.
    return m_players.isEmpty() ? 0 : bounded(m_abilitySum / m_players.size());
}

void Learner::startPlayer(const QString &player, int age)
{
    if (m_players.contains(player))
        return;
    Player p;
    // Taken before the insert, so the newcomer is not counted in the mean they start from.
    p.overall.value = startingAbility(age);
    m_abilitySum += p.overall.value;
    m_players.insert(player, p);
}

double Learner::ability(const QString &player) const
{
    const auto it = m_players.constFind(player);
    return it == m_players.cend() ? startingAbility(0) : it->overall.value;
}

double Learner::ability(const QString &player, const QString &kind) const
{
    const auto it = m_players.constFind(player);
    if (it == m_players.cend())
        return startingAbility(0);
    // A kind not answered yet reads as a default Rating of 0, which leaves the overall ability
    // alone; value() adds no entry.
    return bounded(it->overall.value + it->kinds.value(kind).value);
}

int Learner::answers(const QString &player) const
{
    return m_players.value(player).overall.answers;
}

int Learner::answers(const QString &player, const QString &kind) const
{
    return m_players.value(player).kinds.value(kind).answers;
}

QStringList Learner::kinds(const QString &player) const
{
    // QHash gives its keys in no fixed order, hence the sort.
    QStringList k = m_players.value(player).kinds.keys();
    k.sort();
    return k;
}

QHash<QString, Rating> Learner::playerRatings(const QString &player) const
{
    const auto it = m_players.constFind(player);
    if (it == m_players.cend())
        return {};
    QHash<QString, Rating> out = it->kinds;
    // A null QString equals an empty one as a key, which is how setPlayerRatings recognises the
    // overall rating.
    out.insert(QString(), it->overall);
    return out;
}

void Learner::setPlayerRatings(const QString &player, const QHash<QString, Rating> &ratings)
{
    const auto old = m_players.constFind(player);
    // The old value leaves the sum while it can still be read; the insert below replaces it.
    if (old != m_players.cend())
        m_abilitySum -= old->overall.value;
    // Built from nothing: kinds absent from ratings are dropped, and without an empty key the
    // overall rating is 0 with no answers.
    Player p;
    for (auto it = ratings.cbegin(); it != ratings.cend(); ++it) {
        if (it.key().isEmpty())
            p.overall = boundedRating(it.value());
        else
            p.kinds.insert(it.key(), boundedRating(it.value()));
    }
    m_abilitySum += p.overall.value;
    m_players.insert(player, p);
}

double Learner::startingDifficulty(int effort) const
{
    if (effort <= 0)
        return 0;
    const double middle = m_settings.effortMiddle > 0 ? m_settings.effortMiddle : 1;
    // By default an effort of 12 gives ln 1 - 1.1 = -1.1, and 36 gives about 0.
    return bounded(m_settings.effortSlope * std::log(effort / middle) + m_settings.effortShift);
}

void Learner::startQuestion(const QString &question, int effort)
{
    // The check protects a learned difficulty, which insert would overwrite.
    if (!m_questions.contains(question))
        m_questions.insert(question, Rating{startingDifficulty(effort), 0});
}

double Learner::difficulty(const QString &question, int effort) const
{
    const auto it = m_questions.constFind(question);
    return it == m_questions.cend() ? startingDifficulty(effort) : it->value;
}

void Learner::setQuestion(const QString &question, const Rating &rating)
{
    m_questions.insert(question, boundedRating(rating));
}

double Learner::playerStep(int answers) const
{
    return step(m_settings.playerA, m_settings.playerB, m_settings.playerFloor, answers);
}

double Learner::questionStep(int answers) const
{
    return step(m_settings.questionA, m_settings.questionB, m_settings.questionFloor, answers);
}

double Learner::chance(const QString &player, const QString &kind, const QString &question, int effort) const
{
    return logistic(ability(player, kind) - difficulty(question, effort));
}

double Learner::answered(const QString &player, const QString &kind, const QString &question, double score, int effort)
{
    // Both are started before the chance is taken, so the expectation rests on the same values
    // that are moved below, and the effort need not be passed again.
    startPlayer(player);
    startQuestion(question, effort);
    const double expected = chance(player, kind, question);
    if (std::isnan(score))
        return expected;
    const double surprise = std::clamp(score, 0.0, 1.0) - expected;
    // These references stay valid because nothing is inserted into the three hashes after they are
    // taken.
    Player &p = m_players[player];
    Rating &own = p.kinds[kind];
    Rating &q = m_questions[question];
    // All steps use the counts from before this answer. For a first player and a question both at
    // 0, expected is 0.5; a score of 1 adds 0.2 to the overall ability and 0.15 to the kind, and
    // takes 0.5 off the difficulty, so the chance rises to about 0.70.
    const double overallStep = playerStep(p.overall.answers) * m_settings.overallShare;
    const double kindStep = playerStep(own.answers) * m_settings.kindShare;
    const double questionStep = this->questionStep(q.answers);
    // Old value out, bounded new value in: adding the raw change instead would let the sum drift
    // once the limit cuts it.
    m_abilitySum -= p.overall.value;
    p.overall.value = bounded(p.overall.value + overallStep * surprise);
    m_abilitySum += p.overall.value;
    own.value = bounded(own.value + kindStep * surprise);
    q.value = bounded(q.value - questionStep * surprise);
    p.overall.answers = counted(p.overall.answers + 1);
    own.answers = counted(own.answers + 1);
    q.answers = counted(q.answers + 1);
    return expected;
}

Chooser::Chooser(double target) : m_target(0.75)
{
    setTarget(target);
}

void Chooser::setTarget(double target)
{
    m_target = std::isnan(target) ? 0.75 : std::clamp(target, lowest, highest);
}

// Nothing is recorded here: until asked() is called, the same arguments give the same choice.
int Chooser::choose(const Learner &learner, const QString &player, const QList<Candidate> &candidates) const
{
    // the kind whose turn it is: of those with a question left, the one asked least lately
    QString kind;
    qint64 when = 0;
    for (const Candidate &c : candidates) {
        if (!c.repeatable && m_asked.contains(c.question))
            continue;
        // A kind not asked yet gets -1, below any clock value, so it goes before those asked; on a
        // tie the strict comparison keeps the kind listed first.
        const qint64 last = m_lastOfKind.value(c.kind, -1);
        if (kind.isNull() || last < when) {
            kind = c.kind;
            when = last;
        }
    }
    if (kind.isNull())
        return -1;
    int best = -1;
    double bestGap = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        const Candidate &c = candidates[i];
        // The same filter as in the first loop, so the chosen kind has at least one candidate
        // here.
        if (c.kind != kind || (!c.repeatable && m_asked.contains(c.question)))
            continue;
        const double gap = std::abs(learner.chance(player, c.kind, c.question, c.effort) - m_target);
        if (best < 0 || gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

QList<int> byChance(const Learner &learner, const QString &player, const QList<Candidate> &candidates, double target)
{
    // A temporary Chooser applies the same bounds to the target that choose() works with.
    const double aim = Chooser(target).target();
    QList<std::pair<double, int>> gaps;
    gaps.reserve(candidates.size());
    for (int i = 0; i < candidates.size(); ++i) {
        const Candidate &c = candidates[i];
        gaps << std::pair(std::abs(learner.chance(player, c.kind, c.question, c.effort) - aim), i);
    }
    // Only the gap is compared, as stability settles ties. For a target of 0.75, chances of 0.5,
    // 0.75 and 0.9 give the order 1, 2, 0.
    std::stable_sort(gaps.begin(), gaps.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<int> out;
    out.reserve(gaps.size());
    for (const auto &g : gaps)
        out << g.second;
    return out;
}

void Chooser::asked(const Candidate &c)
{
    m_asked.insert(c.question);
    // The clock grows with each call, so no two kinds share a time; a repeatable question enters
    // m_asked too, but choose() ignores that.
    m_lastOfKind.insert(c.kind, m_clock++);
}

} // namespace game
