// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer.h"

#include <QMap>

#include <algorithm>

namespace puzzle::generator {

namespace {

// "Либо Маша, либо Коля живёт на первом этаже." -> "Маша или Коля живёт на
// первом этаже."; "Маша живёт либо на втором, либо на третьем этаже." ->
// "Маша живёт на втором или на третьем этаже."
QString withOr(QString s)
{
    const qsizetype first = s.indexOf(QStringLiteral("либо "), 0, Qt::CaseInsensitive);
    if (first < 0)
        return s;
    s.remove(first, 5);
    s.replace(QStringLiteral(", либо "), QStringLiteral(" или "));
    if (first == 0 && !s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace

Generated Writer::write(const Puzzle &p, const Words &w, const Assignment &answer, bool reason)
{
    const Teller teller(p, w, answer);
    const int clueCount = int(p.clues.size());
    Generated out;
    // one of the theme's ways of saying a pattern, drawn where it has several
    const auto variant = [&](int g, const char *key) {
        const int n = int(w.themes[g].patterns(key).size());
        return n > 1 ? pick(m_random, n) : 0;
    };
    out.story << teller.pattern(0, "opening", variant(0, "opening"));
    for (int g = 1; g < w.themes.size(); ++g)
        out.story.last() += QLatin1Char(' ') + teller.pattern(g, "also", variant(g, "also"));
    QStringList said(p.clues.size()); // the sentence that tells each clue
    const auto gridOf = [&](const QString &h) {
        const Entity e = entityOf(p, h);
        return e.column ? -1 : e.g;
    };
    const auto rowOf = [&](const QString &h) { return entityOf(p, h).r; };
    // What one person (or the one who has a thing) does not have is said
    // once, and so is what several people do not have: the largest
    // group first, a tie either way; each sentence where its first
    // clue stands.
    QMap<int, QString> told; // by the place of its first clue
    for (;;) {
        QList<int> best;
        bool bestIsPerson = true;
        for (int i = 0; i < clueCount; ++i) {
            const Clue &c = p.clues[i];
            if (!said[i].isEmpty() || c.kind != ClueKind::Not)
                continue;
            QList<int> person, thing;
            for (int j = 0; j < clueCount; ++j) {
                const Clue &x = p.clues[j];
                if (!said[j].isEmpty() || x.kind != ClueKind::Not)
                    continue;
                if (x.a == c.a && gridOf(x.b) == gridOf(c.b))
                    person << j;
                if (x.b == c.b && gridOf(x.a) < 0 && gridOf(c.a) < 0)
                    thing << j;
            }
            if (person.size() > best.size()) {
                best = person;
                bestIsPerson = true;
            }
            if (thing.size() > best.size() || (thing.size() >= 2 && thing.size() == best.size() && pick(m_random, 2) == 0)) {
                best = thing;
                bestIsPerson = false;
            }
        }
        if (best.size() < 2)
            break;
        const Clue &first = p.clues[best.first()];
        const int grid = gridOf(first.b);
        QString sentence;
        if (bestIsPerson) {
            std::sort(best.begin(), best.end(), [&](int x, int y) { return rowOf(p.clues[x].b) < rowOf(p.clues[y].b); });
            QList<QJsonObject> things;
            for (int j : best)
                things << w.things[grid][rowOf(p.clues[j].b)];
            sentence = teller.say(grid, "not_many", {teller.who(first.a)}, things);
        } else {
            std::sort(best.begin(), best.end(), [&](int x, int y) { return p.columns.indexOf(p.clues[x].a) < p.columns.indexOf(p.clues[y].a); });
            QList<Who> people;
            for (int j : best)
                people << teller.who(p.clues[j].a);
            sentence = teller.say(grid, "none", people, {w.things[grid][rowOf(first.b)]});
        }
        for (int j : best)
            said[j] = sentence;
        told[*std::min_element(best.begin(), best.end())] = sentence;
    }
    for (int i = 0; i < clueCount; ++i)
        if (said[i].isEmpty()) {
            said[i] = teller.sentence(p.clues[i], pick(m_random, 2) == 0, pick(m_random, 2) == 0);
            told[i] = said[i];
        }
    // at most two «либо» sentences a story: the later ones say «или», which
    // means the same where each thing has one owner and each owner one thing
    int eithers = 0;
    for (auto it = told.begin(); it != told.end(); ++it) {
        if (!it.value().contains(QStringLiteral("либо "), Qt::CaseInsensitive) || ++eithers <= 2)
            continue;
        const QString plain = withOr(it.value());
        for (QString &s : said)
            if (s == it.value())
                s = plain;
        it.value() = plain;
    }
    const QStringList sentences = told.values();
    // sentences gathered into lines as long as the question box's
    QString line;
    for (const QString &text : sentences) {
        if (!line.isEmpty() && line.size() + 1 + text.size() > boxLetters(m_r.level)) {
            out.story << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    }
    if (!line.isEmpty())
        out.story << line;
    // the reason to solve, of the first grid's theme, before the question
    const bool why = reason && w.themes[0].def.contains(QStringLiteral("reason"));
    const QString because = why ? teller.pattern(0, "reason", variant(0, "reason")) + QLatin1Char(' ') : QString();
    out.story << because
            + (w.themes.size() == 2 ? teller.pattern(0, "question") + QLatin1Char(' ') + teller.pattern(1, "question_also")
                                    : teller.pattern(0, "question"));

    auto grid = [&](int g) {
        QJsonArray solution;
        for (int c = 0; c < p.columns.size(); ++c)
            solution << answer[g][c] + 1;
        return QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(p.columns)},
                           {QStringLiteral("rows"), QJsonArray::fromStringList(p.rows[g])},
                           {QStringLiteral("solution"), solution}};
    };
    const int grade = int(m_r.difficulty); // the grade it is kept for
    QJsonObject q;
    if (m_r.level == 3) {
        q[QStringLiteral("grid1")] = grid(0);
        q[QStringLiteral("grid2")] = grid(1);
    } else {
        q = grid(0);
    }
    if (m_r.level == 4)
        q[QStringLiteral("kind")] = QStringLiteral("#table");
    else
        q[QStringLiteral("vrem")] = 60 * m_r.size * int(p.rows.size()) + 30 * grade;
    q[QStringLiteral("och")] = 5 * m_r.size + 5 * grade;
    q[QStringLiteral("vopr")] = QJsonArray::fromStringList(out.story);
    out.question = q;
    out.puzzle = p;
    for (int i = 0; i < clueCount; ++i) {
        out.puzzle.clues[i].says = said[i];
        out.clues << clueToJson(out.puzzle.clues[i]);
    }
    for (const Theme &t : w.themes)
        out.themes << t.name;
    return out;
}

} // namespace puzzle::generator

namespace puzzle {

int boxLetters(int level)
{
    // measured on the shipped stories at 14 pixels: Level 3's box at 1024 x
    // 768 holds a line of about 98 letters, the others' a little less; less
    // again, for lines of wide letters (ш, ж, ю, м)
    return 90;
}

int storyLines(const QStringList &story, int level)
{
    const int width = boxLetters(level);
    int lines = 0;
    for (const QString &line : story) {
        int used = 0; // the letters of the screen line being filled
        ++lines;
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int need = used == 0 ? int(word.size()) : used + 1 + int(word.size());
            if (used > 0 && need > width) {
                ++lines;
                used = int(word.size());
            } else {
                used = need;
            }
        }
    }
    return lines;
}

} // namespace puzzle
