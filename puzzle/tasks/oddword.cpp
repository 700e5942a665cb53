// SPDX-License-Identifier: GPL-3.0-or-later
// The odd one out among words: three or four words of one group and one of
// another, from the words file's tree of groups.
#include "logickinds.h"
#include "dice.h"
#include "words.h"

#include "toolkit/error.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

namespace puzzle::tasks {

namespace {

// the first letter in upper case
QString capital(QString s)
{
    // An empty string has no first character to index, so it is returned as it came.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// One entry of "categories". `parent` is the id of the group above and is empty at a root; `words`
// holds the words listed in this group itself, not those of groups below it.
struct Group {
    QString id, name, one, parent;
    QStringList words;
};

struct Tricky {
    QString word, like, note;
};

// `groupOf` stores positions in `groups`, so `groups` must not be reordered or shortened once
// readWords has filled them both.
struct Words {
    QList<Group> groups;
    QHash<QString, int> groupOf; // word -> the group it is listed in
    QList<Tricky> tricky;

    const Group *byId(const QString &id) const
    {
        // The pointer leads into `groups` and holds only while that list is unchanged. If two
        // groups share an id, the first one is found.
        for (const Group &g : groups)
            if (g.id == id)
                return &g;
        return nullptr;
    }
    // the group and every group above it
    QStringList chain(const QString &word) const
    {
        // The word must be in `groupOf`: for an unknown one value() gives 0, and the chain would
        // be that of the first group. The walk ends at a group without a parent, so the parent
        // links must not form a circle.
        QStringList out;
        for (const Group *g = &groups[groupOf.value(word)]; g; g = g->parent.isEmpty() ? nullptr : byId(g->parent))
            out << g->id;
        return out;
    }
};

Words readWords(const TaskData &data)
{
    Words w;
    // A missing "categories" reads as an empty array; the result then has no groups, and make
    // raises its own error.
    const QJsonArray groups = data.words[QStringLiteral("categories")].toArray();
    for (const QJsonValue &v : groups) {
        Group g{v[QStringLiteral("id")].toString(), v[QStringLiteral("name")].toString(), v[QStringLiteral("one")].toString(),
                v[QStringLiteral("parent")].toString(), {}};
        for (const QJsonValue &word : v[QStringLiteral("words")].toArray())
            g.words << word.toString();
        if (g.id.isEmpty() || g.name.isEmpty() || g.one.isEmpty())
            throw toolkit::Error(QStringLiteral("Файл слов: у группы «%1» нет «id», «name» или «one»").arg(g.id));
        // The index stored is the current size of `w.groups`, because `g` is appended only after
        // this loop. A word repeated inside one group is refused as well, since its first copy is
        // already in the map. This keeps words unique, which aloneOutside relies on when it skips
        // a word by its text.
        for (const QString &word : std::as_const(g.words)) {
            if (w.groupOf.contains(word))
                throw toolkit::Error(QStringLiteral("Файл слов: слово «%1» стоит в двух группах").arg(word));
            w.groupOf.insert(word, int(w.groups.size()));
        }
        w.groups << g;
    }
    // Parents are checked once all groups are read, so a group may stand in the file before the
    // one above it.
    for (const Group &g : std::as_const(w.groups))
        if (!g.parent.isEmpty() && !w.byId(g.parent))
            throw toolkit::Error(QStringLiteral("Файл слов: у группы «%1» нет группы «%2» над ней").arg(g.id, g.parent));
    // These entries are taken unchecked; make skips those whose word is in no group.
    for (const QJsonValue &v : data.words[QStringLiteral("tricky")].toArray())
        w.tricky << Tricky{v[QStringLiteral("word")].toString(), v[QStringLiteral("like")].toString(), v[QStringLiteral("note")].toString()};
    return w;
}

// the words of `chosen` that are alone outside some group all the others are in
QStringList aloneOutside(const Words &w, const QStringList &chosen)
{
    // For each word, the chains of all the others are intersected, and the word is alone if its
    // own chain misses a shared group. With three fish and a whale, where fish and mammals are
    // both under animals, leaving out the whale gives {fish, animals}, and the whale lacks fish.
    // Leaving out a fish gives {animals}, which that fish has.
    QStringList out;
    for (const QString &odd : chosen) {
        QSet<QString> shared;
        bool first = true;
        for (const QString &other : chosen) {
            if (other == odd)
                continue;
            const QStringList c = w.chain(other);
            const QSet<QString> mine(c.begin(), c.end());
            // The first chain is taken whole: intersecting with the empty starting set would leave
            // it empty for good.
            shared = first ? mine : shared.intersect(mine);
            first = false;
        }
        const QStringList oddChain = w.chain(odd);
        for (const QString &g : std::as_const(shared))
            if (!oddChain.contains(g)) {
                out << odd;
                break;
            }
    }
    return out;
}

Task make(const TaskData &data, Grade grade, quint32 seed)
{
    const Words w = readWords(data);
    Dice dice(seed);
    const int same = grade == Grade::Hard ? 4 : 3;
    // A group must have a parent to be drawn. Otherwise two root groups, both with an empty
    // parent, would count as sisters below.
    QList<int> leaves;
    for (int i = 0; i < w.groups.size(); ++i)
        if (w.groups[i].words.size() >= same && !w.groups[i].parent.isEmpty())
            leaves << i;
    if (leaves.isEmpty())
        throw toolkit::Error(QStringLiteral("Файл слов: нет группы хотя бы из %1 слов").arg(same));

    // the groups a word of another group looks like ("кит" and the fish)
    QList<int> lookalike;
    for (int i : std::as_const(leaves))
        for (const Tricky &t : w.tricky)
            if (t.like == w.groups[i].id && !lookalike.contains(i))
                lookalike << i;
    // A rejected draw goes on with the same dice, so the next attempt differs while the seed still
    // fixes the task.
    for (int attempt = 0; attempt < 200; ++attempt) {
        // The chance is drawn only on hard and only when a lookalike group exists. Reordering
        // these conditions would change the tasks that a seed gives.
        const bool tryTricky = grade == Grade::Hard && !lookalike.isEmpty() && dice.chance(50);
        const Group &group = w.groups[dice.pick(tryTricky ? lookalike : leaves)];
        // the odd word: from another branch (easy), a sister group (medium),
        // a word that looks like the group's when one exists (hard)
        QString odd, note;
        bool tricky = false;
        if (grade == Grade::Hard) {
            QList<Tricky> fits;
            // A word outside every group is left out, because the checks below need its chain. If
            // nothing fits, `odd` stays empty and a sister group supplies the word.
            for (const Tricky &t : w.tricky)
                if (t.like == group.id && w.groupOf.contains(t.word))
                    fits << t;
            if (!fits.isEmpty() && tryTricky) {
                const Tricky &t = dice.pick(fits);
                odd = t.word;
                note = t.note;
                tricky = true;
            }
        }
        if (odd.isEmpty()) {
            QStringList pool;
            for (const Group &g : w.groups) {
                if (g.id == group.id || g.words.isEmpty())
                    continue;
                const bool sister = g.parent == group.parent;
                // Easy takes words from groups that are not sisters, the other grades only from
                // sisters.
                if ((grade == Grade::Easy) != sister)
                    pool << g.words;
            }
            if (pool.isEmpty())
                continue;
            odd = dice.pick(pool);
        }
        QStringList words = group.words;
        // A tricky word may be listed in the drawn group itself, and it must not appear twice
        // among the variants.
        words.removeAll(odd);
        dice.shuffle(words);
        words = words.mid(0, same);
        QStringList chosen = words;
        chosen << odd;
        // This also refuses an odd word from a group below the drawn one: its chain contains the
        // drawn group, so it isn't outside and the result is empty.
        if (aloneOutside(w, chosen) != QStringList{odd})
            continue;
        dice.shuffle(chosen);

        Task t;
        t.kind = QStringLiteral("oddword");
        t.grade = grade;
        t.answer = TaskAnswer::Choice;
        t.story << QStringLiteral("Какое слово лишнее?");
        for (const QString &c : std::as_const(chosen))
            t.variants << capital(c);
        // `chosen` and the variants share one order, so the position is looked up by the
        // uncapitalised word; `right` counts from 1.
        t.right = int(chosen.indexOf(odd)) + 1;
        const Group &oddGroup = w.groups[w.groupOf.value(odd)];
        t.hint = same == 3 ? QStringLiteral("Три слова из четырёх называют похожие вещи. Что у них общего?")
                           : QStringLiteral("Четыре слова из пяти — из одной группы. Проверь каждое слово: не спеши.");
        QStringList lines;
        lines << capital(listed(words)) + QStringLiteral(" — ") + group.name + QLatin1Char('.');
        if (tricky)
            lines << note;
        else
            lines << capital(odd) + QStringLiteral(" — не ") + group.one + QStringLiteral(", а ") + oddGroup.one + QLatin1Char('.');
        lines << QStringLiteral("Значит, лишнее слово — ") + odd + QLatin1Char('.');
        t.explanation = lines.join(QLatin1Char(' '));
        const int distance = grade == Grade::Easy ? 0 : 1;
        t.params = QJsonObject{{QStringLiteral("words"), same + 1},
                               {QStringLiteral("sister"), distance == 1},
                               {QStringLiteral("tricky"), tricky}};
        // Easy gives 4 * 10 = 40, medium 40 + 20 = 60, hard 50 + 20 = 70, and hard with a tricky
        // word 100.
        t.effort = (same + 1) * 10 + distance * 20 + (tricky ? 30 : 0);
        return t;
    }
    throw toolkit::Error(QStringLiteral("Файл слов: не удалось составить задачу «Лишнее слово»"));
}

} // namespace

TaskKind oddWordKind()
{
    return TaskKind{QStringLiteral("oddword"), QStringLiteral("Лишнее слово"), 6, TaskAnswer::Choice, make};
}

} // namespace puzzle::tasks
