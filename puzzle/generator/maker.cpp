// SPDX-License-Identifier: GPL-3.0-or-later
#include "maker.h"

#include "writer.h"

#include "toolkit/error.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace puzzle::generator {

using toolkit::Error;

namespace {
// the trials a «сложная» puzzle may need, and the longest chain of one (its untold links counted)
constexpr int kMostTrials = 2;
constexpr int kLongestTrial = 8;
} // namespace

Maker::Maker(const QJsonObject &themes, const Request &r)
    : m_r(r), m_random(r.seed * 4u + quint32(r.level)), m_answers(r.size, r.level == 3 ? 2 : 1)
{
    for (const QJsonValue &n : themes[QStringLiteral("names")].toArray())
        m_names << n.toObject();
    m_themes = themesOf(themes);
    if (m_names.size() < r.size)
        throw Error(QStringLiteral("В файле тем меньше %1 имён").arg(r.size));
    if (!r.theme.isEmpty() && std::none_of(m_themes.begin(), m_themes.end(), [&](const Theme &t) { return t.name == r.theme; }))
        throw Error(QStringLiteral("В файле тем нет темы «%1»").arg(r.theme));
    for (const Theme &t : m_themes)
        if (t.things().size() >= r.size && (r.themes.isEmpty() || r.themes.contains(t.name) || t.name == r.theme))
            m_fit << t;
    if (m_fit.size() < (r.level == 3 ? 2 : 1))
        throw Error(QStringLiteral("В файле тем нет подходящей темы для таблицы %1 x %1").arg(r.size));
    if (!r.theme.isEmpty() && std::none_of(m_fit.begin(), m_fit.end(), [&](const Theme &t) { return t.name == r.theme; }))
        throw Error(QStringLiteral("В теме «%1» меньше %2 заголовков для таблицы %2 x %2").arg(r.theme).arg(r.size));
}

Generated Maker::make()
{
    int told = 0, tooLong = 0; // the stories told, and those longer than the box
    for (int attempt = 0; attempt < 5000; ++attempt) {
        Words w = words();
        Puzzle p;
        for (const QJsonObject &n : w.names)
            p.columns << n[kNom].toString();
        for (const auto &grid : w.things) {
            QStringList rows;
            for (const QJsonObject &t : grid)
                rows << t[QStringLiteral("heading")].toString();
            p.rows << rows;
        }
        Assignment answer;
        for (int g = 0; g < p.rows.size(); ++g) {
            QList<int> rows(m_r.size);
            std::iota(rows.begin(), rows.end(), 0);
            shuffle(rows);
            answer << rows;
        }
        if (!clues(p, w, answer))
            continue;
        Generated out = Writer(m_r, m_random).write(p, w, answer);
        // a story the question box shows whole at 1024 x 768: told again
        // without its reason to solve where that makes it fit
        ++told;
        if (m_r.boxLines > 0 && storyLines(out.story, m_r.level) > m_r.boxLines)
            out = Writer(m_r, m_random).write(p, w, answer, false);
        if (m_r.boxLines > 0 && storyLines(out.story, m_r.level) > m_r.boxLines) {
            ++tooLong;
            continue;
        }
        out.reasoning = reason(out.puzzle);
        if (!out.reasoning.solved || out.reasoning.grade != m_r.difficulty)
            continue;
        // a trial is for a «сложная» puzzle, and two at most, each short
        int trials = 0, longest = 0;
        for (const Step &s : out.reasoning.steps)
            if (s.strategy == Strategy::Trial)
                ++trials, longest = std::max(longest, int(s.chain.size()));
        if (trials > (m_r.difficulty == Grade::Hard ? kMostTrials : 0) || longest > kLongestTrial)
            continue;
        return out;
    }
    QString why = QStringLiteral("Не удалось составить задачу сложности «%1» уровня %2 с таблицей %3 x %3")
                      .arg(gradeName(m_r.difficulty)).arg(m_r.level).arg(m_r.size);
    const Theme *named = nullptr;
    for (const Theme &t : m_fit)
        if (t.name == m_r.theme)
            named = &t;
    if (named && !named->ordered() && m_r.difficulty != Grade::Easy && m_r.level != 3)
        why += QStringLiteral(": в теме «%1» нет порядка, сравнивать в ней нечего, и такая задача требует столько условий, "
                              "что её рассказ не помещается на экране; такую задачу дают темы с порядком: %2")
                   .arg(m_r.theme, orderedNames().join(QStringLiteral(", ")));
    else if (told > 0 && 2 * tooLong > told)
        why += QStringLiteral(": рассказ такой задачи не помещается в окне вопроса на экране 1024 x 768, "
                              "и его пришлось бы прокручивать; попробуйте таблицу меньше или задачу легче");
    else
        why += QStringLiteral(": попробуйте другую сложность, размер или тему");
    throw Error(why);
}

template<typename T>
void Maker::shuffle(QList<T> &list)
{
    for (int i = int(list.size()) - 1; i > 0; --i)
        list.swapItemsAt(i, pick(m_random, i + 1));
}

QStringList Maker::orderedNames() const
{
    QStringList out;
    for (const Theme &t : m_fit)
        if (t.ordered())
            out << t.name;
    return out;
}

Words Maker::words()
{
    Words w;
    QList<QJsonObject> names = m_names;
    shuffle(names);
    w.names = names.mid(0, m_r.size);
    // the named theme, the other grid's any other; harder puzzles of one grid like an order to compare
    QList<Theme> fit = m_fit;
    shuffle(fit);
    QList<Theme> chosen;
    for (const Theme &t : fit)
        if (t.name == m_r.theme)
            chosen << t;
    const bool wantOrder = m_r.level != 3 && m_r.difficulty != Grade::Easy && pick(m_random, 4) != 0;
    for (const Theme &t : fit)
        if (chosen.size() < (m_r.level == 3 ? 2 : 1) && t.name != m_r.theme && (!wantOrder || t.ordered()))
            chosen << t;
    // no theme with an order among those allowed: any other
    for (const Theme &t : fit)
        if (chosen.size() < (m_r.level == 3 ? 2 : 1) && t.name != m_r.theme
            && std::none_of(chosen.begin(), chosen.end(), [&](const Theme &c) { return c.name == t.name; }))
            chosen << t;
    if (m_r.level == 3 && pick(m_random, 2))
        std::swap(chosen[0], chosen[1]);
    for (const Theme &t : chosen) {
        QList<QJsonObject> things;
        for (const QJsonValue &v : t.things())
            things << v.toObject();
        if (!t.ordered()) {
            shuffle(things);
            things = things.mid(0, m_r.size);
            // the things in the order of the file, as a child lists them
            std::sort(things.begin(), things.end(), [&](const QJsonObject &x, const QJsonObject &y) {
                return rank(t, x) < rank(t, y);
            });
        } else {
            things = things.mid(0, m_r.size);
        }
        w.things << things;
        w.themes << t;
    }
    return w;
}

int Maker::rank(const Theme &t, const QJsonObject &thing)
{
    const QJsonArray all = t.things();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].toObject() == thing)
            return i;
    return 0;
}

bool Maker::clues(Puzzle &p, const Words &w, const Assignment &answer)
{
    const int n = m_r.size;
    const int grids = int(p.rows.size());
    const Grade d = m_r.difficulty;
    struct Candidate {
        Clue clue;
        int weight; // the lower, the sooner drawn
    };
    QList<Candidate> pool;
    // the harder puzzles draw what says least first: who has what is drawn last
    const auto add = [&](const Clue &c, int level) {
        const bool outright = c.kind == ClueKind::Is && p.columns.contains(c.a);
        if (level <= int(d))
            pool << Candidate{c, int(m_random() % 1000) + (d != Grade::Easy && outright ? 700 : 0)};
    };
    const auto owner = [&](int g, int r) { return int(answer[g].indexOf(r)); };
    for (int g = 0; g < grids; ++g) {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                add(Clue{answer[g][c] == r ? ClueKind::Is : ClueKind::Not, p.columns[c], p.rows[g][r], {}, 1, 0, {}}, 0);
        // either: of two people exactly one has the thing
        for (int r = 0; r < n; ++r)
            for (int x = 0; x < n; ++x)
                if (x != owner(g, r))
                    add(Clue{ClueKind::Either, p.columns[std::min(x, owner(g, r))], p.columns[std::max(x, owner(g, r))], {p.rows[g][r]}, 1, 0, {}}, 1);
        // a person has either this thing or that
        for (int x = 0; x < n; ++x)
            for (int r = 0; r < n; ++r)
                if (r != answer[g][x])
                    add(Clue{ClueKind::Either, p.rows[g][std::min(r, answer[g][x])], p.rows[g][std::max(r, answer[g][x])], {p.columns[x]}, 1, 0, {}},
                        1);
        // of two people one has this, the other that
        for (int x = 0; x < n; ++x)
            for (int y = x + 1; y < n; ++y)
                add(Clue{ClueKind::OneOther, p.columns[x], p.columns[y],
                         {p.rows[g][std::min(answer[g][x], answer[g][y])], p.rows[g][std::max(answer[g][x], answer[g][y])]}, 1, 0, {}},
                    1);
        if (!w.themes[g].ordered())
            continue;
        // comparisons of two people, or of a person and the one who has a thing of the other grid
        QList<QPair<QString, int>> who; // a heading and its column
        for (int c = 0; c < n; ++c)
            who << qMakePair(p.columns[c], c);
        for (int h = 0; h < grids; ++h)
            if (h != g)
                for (int r = 0; r < n; ++r)
                    who << qMakePair(p.rows[h][r], owner(h, r));
        for (const auto &[xa, x] : who)
            for (const auto &[ya, y] : who) {
                if (x == y || (xa != p.columns[x] && ya != p.columns[y]))
                    continue;
                const int level = xa == p.columns[x] && ya == p.columns[y] ? 1 : 2;
                const int diff = answer[g][x] - answer[g][y];
                if (diff < 0)
                    add(Clue{ClueKind::Less, xa, ya, {}, g + 1, 0, {}}, level);
                if (diff == 1 || diff == 2)
                    add(Clue{ClueKind::Diff, xa, ya, {}, g + 1, diff, {}}, level);
                if (diff == 1 || diff == -1)
                    if (xa < ya)
                        add(Clue{ClueKind::Next, xa, ya, {}, g + 1, 0, {}}, level);
                if ((diff > 1 || diff < -1) && xa < ya)
                    add(Clue{ClueKind::Apart, xa, ya, {}, g + 1, 0, {}}, level);
            }
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = y + 1; z < n; ++z) {
                    const int rx = answer[g][x], ry = answer[g][y], rz = answer[g][z];
                    if (x != y && x != z && std::min(ry, rz) < rx && rx < std::max(ry, rz))
                        add(Clue{ClueKind::Between, p.columns[x], p.columns[y], {p.columns[z]}, g + 1, 0, {}}, 2);
                }
    }
    if (grids == 2)
        for (int r1 = 0; r1 < n; ++r1)
            for (int r2 = 0; r2 < n; ++r2)
                add(Clue{owner(0, r1) == owner(1, r2) ? ClueKind::Is : ClueKind::Not, p.rows[0][r1], p.rows[1][r2], {}, 1, 0, {}}, 1);
    std::stable_sort(pool.begin(), pool.end(), [](const Candidate &x, const Candidate &y) { return x.weight < y.weight; });

    // added while they rule out answers, until one is left
    const int truth = m_answers.index(answer);
    std::vector<int> left(size_t(m_answers.total())), narrowed;
    std::iota(left.begin(), left.end(), 0);
    narrowed.reserve(left.size());
    QList<Answers::Compiled> chosen;
    QList<Clue> said;
    for (const Candidate &c : pool) {
        const Answers::Compiled one = m_answers.compile(p, c.clue);
        narrowed.clear(); // one buffer for every candidate, swapped with the answers left
        for (int a : left)
            if (m_answers.holds(one, a))
                narrowed.push_back(a);
        if (narrowed.size() == left.size())
            continue;
        left.swap(narrowed);
        chosen << one;
        said << c.clue;
        if (left.size() == 1 || chosen.size() == 64)
            break;
    }
    if (left.size() != 1 || left.front() != truth)
        return false;
    // which chosen clues each answer breaks; a clue may go while no other answer breaks only clues gone
    QList<quint64> broken(m_answers.total(), 0);
    for (int i = 0; i < chosen.size(); ++i)
        for (int a = 0; a < m_answers.total(); ++a)
            if (!(broken[a] >> i & 1) && !m_answers.holds(chosen[i], a))
                broken[a] |= quint64(1) << i;
    quint64 gone = 0;
    for (int i = int(chosen.size()) - 1; i >= 0; --i) {
        const quint64 without = gone | quint64(1) << i;
        bool other = false;
        for (int a = 0; a < m_answers.total() && !other; ++a)
            other = a != truth && (broken[a] & ~without) == 0;
        if (!other)
            gone = without;
    }
    QList<Clue> kept;
    for (int i = 0; i < said.size(); ++i)
        if (!(gone >> i & 1))
            kept << said[i];
    // "below" and "next to" of one pair are "one floor below"
    for (int i = 0; i < kept.size(); ++i)
        for (int j = 0; j < kept.size(); ++j) {
            const Clue &less = kept[i], &next = kept[j];
            if (less.kind == ClueKind::Less && next.kind == ClueKind::Next && less.grid == next.grid
                && ((next.a == less.a && next.b == less.b) || (next.a == less.b && next.b == less.a))) {
                kept[i] = Clue{ClueKind::Diff, less.b, less.a, {}, less.grid, 1, {}};
                kept.removeAt(j);
                i = kept.size();
                break;
            }
        }
    // in a natural order: what goes together, what does not, then the
    // rest; each group in the order the names were introduced
    const auto rank = [&](const Clue &c) {
        const int kind = c.kind == ClueKind::Is ? 0 : c.kind == ClueKind::Not ? 1 : 2;
        const int who = p.columns.contains(c.a) ? int(p.columns.indexOf(c.a)) : int(p.columns.size());
        return kind * 100 + who;
    };
    std::stable_sort(kept.begin(), kept.end(), [&](const Clue &x, const Clue &y) { return rank(x) < rank(y); });
    p.clues = kept;
    return true;
}

} // namespace puzzle::generator

namespace puzzle {

using toolkit::Error;

namespace {
// the trials a «сложная» puzzle may need, and the longest chain of one (its untold links counted)
constexpr int kMostTrials = 2;
constexpr int kLongestTrial = 8;
} // namespace

bool difficultyOf(const QString &word, Grade *grade)
{
    for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
        if (gradeName(g) == word) {
            *grade = g;
            return true;
        }
    return false;
}

QList<Generated> generate(const QJsonObject &themes, const Request &r)
{
    checkThemes(themes);
    if (r.level < 2 || r.level > 4)
        throw Error(QStringLiteral("Задачи с таблицами есть на уровнях 2, 3 и в Прозорлине (4), а не на уровне %1").arg(r.level));
    if (r.size < 3 || r.size > 5)
        throw Error(QStringLiteral("Размер таблицы — от 3 до 5, а не %1").arg(r.size));
    if (r.count < 1)
        throw Error(QStringLiteral("Сколько задач составить? Нужно число от 1"));
    generator::Maker maker(themes, r);
    QList<Generated> out;
    for (int i = 0; i < r.count; ++i)
        out << maker.make();
    return out;
}

} // namespace puzzle
