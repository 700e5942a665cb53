// SPDX-License-Identifier: GPL-3.0-or-later
// Analogies: "кошка : котёнок = собака : ?" from the words file's
// relations; the wrong variants are the same relation misapplied, another
// relation of the third word, and a word of its group.
#include "logickinds.h"
#include "dice.h"
#include "words.h"

#include "toolkit/error.h"

#include <QJsonArray>

namespace puzzle::tasks {

namespace {

// Builds a multiple-choice analogy out of two pairs of one relation: the first is shown whole, the
// second without its last word, which is the right answer. Each call of make parses the relations
// afresh, keeps those whose age suits the grade, and draws until a pair of pairs gives enough
// wrong answers. A wrong word is offered only when sameLink finds no relation that would make it
// right as well. Word data that can't give a task ends in a toolkit::Error.
struct Pair {
    QString a, b, says;
};

// The age decides which grades may use the relation and also weighs in the effort; the hint closes
// the task's own hint.
struct Relation {
    QString id, hint;
    int age = 7;
    bool symmetric = false; // "день : ночь" is also "ночь : день"
    QList<Pair> pairs;
};

QList<Relation> relationsOf(const TaskData &data)
{
    // A missing "relations" array leaves this empty, and make then throws when no relation fits
    // the grade.
    QList<Relation> out;
    for (const QJsonValue &v : data.words[QStringLiteral("relations")].toArray()) {
        Relation r{v[QStringLiteral("id")].toString(), v[QStringLiteral("hint")].toString(), v[QStringLiteral("age")].toInt(7),
                    v[QStringLiteral("symmetric")].toBool(), {}};
        for (const QJsonValue &p : v[QStringLiteral("pairs")].toArray())
            r.pairs << Pair{p[QStringLiteral("a")].toString(), p[QStringLiteral("b")].toString(), p[QStringLiteral("says")].toString()};
        // make reads the first two pairs without checking, and the third gives at least one wrong
        // answer to try from the same relation.
        if (r.id.isEmpty() || r.pairs.size() < 3)
            throw toolkit::Error(QStringLiteral("Файл слов: у отношения «%1» нужно «id» и хотя бы три пары").arg(r.id));
        out << r;
    }
    return out;
}

// whether any relation links `a` to `b` the way some relation links `x` to `y`
bool sameLink(const QList<Relation> &all, const QString &x, const QString &y, const QString &a, const QString &b)
{
    // Both links must be found in the same relation, so the two flags start anew for each one. All
    // relations are searched, not just the drawn one: the first pair may stand in a second
    // relation too, and a word that fits there would be another right answer.
    for (const Relation &r : all) {
        bool first = false, second = false;
        for (const Pair &p : r.pairs) {
            first = first || (p.a == x && p.b == y) || (r.symmetric && p.a == y && p.b == x);
            second = second || (p.a == a && p.b == b) || (r.symmetric && p.a == b && p.b == a);
        }
        if (first && second)
            return true;
    }
    return false;
}

Task make(const TaskData &data, Grade grade, quint32 seed)
{
    Dice dice(seed);
    const QList<Relation> all = relationsOf(data);
    // Easy takes ages up to 7, medium up to 8, so it shares the easy relations; hard takes 9 to 99
    // and shares none.
    const int maxAge = grade == Grade::Easy ? 7 : grade == Grade::Medium ? 8 : 99;
    const int minAge = grade == Grade::Hard ? 9 : 0;
    QList<int> fit;
    for (int i = 0; i < all.size(); ++i)
        if (all[i].age <= maxAge && all[i].age >= minAge)
            fit << i;
    if (fit.isEmpty())
        throw toolkit::Error(QStringLiteral("Файл слов: нет отношений для задачи «Аналогии»"));
    // the words of each group, for "a word of its group"
    QList<QStringList> groups;
    for (const QJsonValue &g : data.words[QStringLiteral("categories")].toArray()) {
        QStringList words;
        for (const QJsonValue &w : g[QStringLiteral("words")].toArray())
            words << w.toString();
        groups << words;
    }
    const int count = grade == Grade::Easy ? 3 : grade == Grade::Medium ? 4 : 5;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const Relation &r = all[dice.pick(fit)];
        // A copy, so shuffling leaves the relation as it was; the references taken below need it
        // unchanged afterwards.
        QList<Pair> pairs = r.pairs;
        dice.shuffle(pairs);
        const Pair &first = pairs[0], &second = pairs[1];
        // A shared left word would ask about the word just explained, and a shared right word
        // would show the answer in the question.
        if (first.a == second.a || first.b == second.b)
            continue;
        // plausible mistakes, the likeliest first
        QStringList wrong;
        for (const Relation &o : all)
            for (const Pair &p : o.pairs)
                if (o.id != r.id && p.a == second.a)
                    wrong << p.b; // another link of the same word: "собака : будка"
        wrong << first.b; // the first pair's answer copied
        for (int i = 2; i < pairs.size(); ++i)
            wrong << pairs[i].b; // the same link, of another word
        for (const QStringList &g : std::as_const(groups))
            if (g.contains(second.a))
                for (const QString &w : g)
                    wrong << w; // a word of the same group
        // The right answer goes in first, so the duplicate check below also keeps it from coming
        // in again as a wrong one.
        QStringList variants{second.b};
        for (const QString &w : std::as_const(wrong)) {
            if (variants.size() == count)
                break;
            // The group lists contain the third word itself, so it has to be dropped here.
            if (variants.contains(w) || w == second.a || w == first.a || sameLink(all, first.a, first.b, second.a, w))
                continue;
            variants << w;
        }
        // Too few wrong words, say one where easy needs two: this draw is given up and another
        // relation or pair is tried.
        if (variants.size() < count)
            continue;
        dice.shuffle(variants);
        Task t;
        t.kind = QStringLiteral("analogy");
        t.grade = grade;
        t.answer = TaskAnswer::Choice;
        t.story << QStringLiteral("Первые два слова связаны между собой. Найди слово, которое так же связано с третьим.")
                << QStringLiteral("%1 : %2 = %3 : ?").arg(first.a, first.b, second.a);
        t.variants = variants;
        // Found only after the shuffle, and counted from 1.
        t.right = int(variants.indexOf(second.b)) + 1;
        t.hint = QStringLiteral("Как связаны слова «%1» и «%2»? %3").arg(first.a, first.b, r.hint);
        // The second sentence follows a colon, so its first letter is made small. The three texts
        // go into one arg call, so a "%1" inside a word file's sentence isn't filled in by
        // mistake.
        t.explanation = QStringLiteral("%1 Так же и здесь: %2 Значит, ответ — %3.")
                            .arg(first.says, second.says.left(1).toLower() + second.says.mid(1), second.b);
        t.params = QJsonObject{{QStringLiteral("relation"), r.id}, {QStringLiteral("variants"), count}};
        // An easy task of age 7 weighs 70 + 15 = 85, a hard one of age 9 weighs 90 + 25 = 115.
        t.effort = r.age * 10 + count * 5;
        return t;
    }
    throw toolkit::Error(QStringLiteral("Файл слов: не удалось составить задачу «Аналогии»"));
}

} // namespace

TaskKind analogyKind()
{
    return TaskKind{QStringLiteral("analogy"), QStringLiteral("Аналогии"), 7, TaskAnswer::Choice, make};
}

} // namespace puzzle::tasks
