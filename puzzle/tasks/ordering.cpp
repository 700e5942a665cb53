// SPDX-License-Identifier: GPL-3.0-or-later
// Ordering by comparisons: three to five children, each pair of neighbours
// in the line compared once ("Аня выше Коли", "Петя ниже Оли"); who is first,
// last or second.
#include "logickinds.h"
#include "dice.h"
#include "words.h"

#include <QJsonArray>

namespace puzzle::tasks {

namespace {

// one way of comparing: its words for "more" and "less" and its questions
struct Measure {
    const char16_t *opening; // %1: the children
    const char16_t *more, *less;
    const char16_t *mostQ, *leastQ;   // "Кто выше всех?"
    const char16_t *mostA, *leastA;   // "Выше всех — %1."
    const char16_t *fromMost, *fromLeast; // "от самого высокого"
    const char16_t *by;                   // "по росту"
};

const Measure kMeasures[] = {
    {u"%1 измерили свой рост.", u"выше", u"ниже", u"Кто выше всех?", u"Кто ниже всех?", u"Выше всех — %1.", u"Ниже всех — %1.",
     u"от самого высокого", u"от самого низкого", u"по росту"},
    {u"%1 — соседи по двору, и все они разного возраста.", u"старше", u"младше", u"Кто старше всех?", u"Кто младше всех?",
     u"Старше всех — %1.", u"Младше всех — %1.", u"от самого старшего", u"от самого младшего", u"по возрасту"},
    {u"%1 бегали наперегонки.", u"бегает быстрее", u"бегает медленнее", u"Кто бегает быстрее всех?", u"Кто бегает медленнее всех?",
     u"Быстрее всех бегает %1.", u"Медленнее всех бегает %1.", u"от самого быстрого", u"от самого медленного", u"по скорости"},
};

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// what a statement says: `first` is more than `second` (indices in the line)
struct Fact {
    int higher, lower;
    bool saidAsLess; // "Коля ниже Ани" instead of "Аня выше Коли"
};

Task make(const TaskData &data, Grade grade, quint32 seed)
{
    Dice dice(seed);
    const int n = grade == Grade::Easy ? 3 : grade == Grade::Medium ? 4 : 5;
    const QList<Person> line = pickPeople(data, n, dice); // the line, from the most to the least
    const Measure &m = kMeasures[dice.between(0, 2)];

    QList<Fact> facts;
    const bool easyLess = dice.chance(50);
    for (int i = 0; i + 1 < n; ++i)
        facts << Fact{i, i + 1, grade == Grade::Easy ? easyLess : dice.chance(50)};
    bool extra = false;
    if (grade == Grade::Hard) {
        // a comparison the others already give: true, and one more to read
        const int a = dice.between(0, n - 3);
        facts << Fact{a, a + 2 + dice.between(0, n - a - 3), dice.chance(50)};
        extra = true;
    }
    if (grade != Grade::Easy) {
        dice.shuffle(facts);
        // mixed words for sure: at least one of each
        bool less = false, more = false;
        for (const Fact &f : std::as_const(facts))
            (f.saidAsLess ? less : more) = true;
        if (!less)
            facts[0].saidAsLess = true;
        if (!more)
            facts[0].saidAsLess = false;
    } else if (easyLess) {
        std::reverse(facts.begin(), facts.end()); // "Петя ниже Коли. Коля ниже Ани."
    }

    // what is asked: 0 the most, 1 the least, 2 second from the most, 3 second from the least
    const int asked = grade == Grade::Easy ? dice.between(0, 1) : grade == Grade::Medium ? dice.between(0, 3) : 2 + dice.between(0, 1);
    const int answer = asked == 0 ? 0 : asked == 1 ? n - 1 : asked == 2 ? 1 : n - 2;

    QStringList names;
    for (const Person &p : line)
        names << p.nom;
    QList<Person> shown = line;
    dice.shuffle(shown);
    QStringList shownNames;
    for (const Person &p : std::as_const(shown))
        shownNames << p.nom;

    Task t;
    t.kind = QStringLiteral("ordering");
    t.grade = grade;
    t.answer = TaskAnswer::Choice;
    t.story << s(m.opening).arg(listed(shownNames));
    QString firstLess;
    for (const Fact &f : std::as_const(facts)) {
        const QString said = f.saidAsLess ? line[f.lower].nom + QLatin1Char(' ') + s(m.less) + QLatin1Char(' ') + line[f.higher].gen
                                          : line[f.higher].nom + QLatin1Char(' ') + s(m.more) + QLatin1Char(' ') + line[f.lower].gen;
        if (f.saidAsLess && firstLess.isEmpty())
            firstLess = said;
        t.story << said + QLatin1Char('.');
    }
    const QString question = asked == 0   ? s(m.mostQ)
                             : asked == 1 ? s(m.leastQ)
                             : asked == 2 ? QStringLiteral("Кто на втором месте %1, если считать %2?").arg(s(m.by), s(m.fromMost))
                                          : QStringLiteral("Кто на втором месте %1, если считать %2?").arg(s(m.by), s(m.fromLeast));
    t.story << question;
    t.variants = shownNames;
    t.right = int(shownNames.indexOf(line[answer].nom)) + 1;

    const bool mixed = grade != Grade::Easy;
    const QString moreWord = s(m.more).section(QLatin1Char(' '), -1);
    if (mixed)
        t.hint = QStringLiteral("Скажи всё одним словом «%1». «%2» — это то же, что «%3».")
                     .arg(moreWord, firstLess, [&] {
                         for (const Fact &f : std::as_const(facts))
                             if (f.saidAsLess)
                                 return line[f.higher].nom + QLatin1Char(' ') + s(m.more) + QLatin1Char(' ') + line[f.lower].gen;
                         return QString();
                     }());
    else
        t.hint = QStringLiteral("Расставь ребят %1, %2: кто за кем?").arg(s(m.by), s(m.fromMost));

    QStringList lines, chain;
    for (int i = 0; i + 1 < n; ++i)
        chain << line[i].nom + QLatin1Char(' ') + s(m.more) + QLatin1Char(' ') + line[i + 1].gen;
    if (mixed || easyLess)
        lines << QStringLiteral("Скажем всё словом «%1»: %2.").arg(moreWord, chain.join(QStringLiteral(", ")));
    else
        lines << chain.join(QStringLiteral(", а ")) + QLatin1Char('.');
    lines << QStringLiteral("Значит, %1, %2, порядок такой: %3.").arg(s(m.by), s(m.fromMost), names.join(QStringLiteral(", ")));
    if (asked == 0)
        lines << s(m.mostA).arg(line[answer].nom);
    else if (asked == 1)
        lines << s(m.leastA).arg(line[answer].nom);
    else
        lines << QStringLiteral("На втором месте, если считать %1, — %2.").arg(s(asked == 2 ? m.fromMost : m.fromLeast), line[answer].nom);
    t.explanation = lines.join(QLatin1Char(' '));
    t.params = QJsonObject{{QStringLiteral("people"), n},
                           {QStringLiteral("mixed"), mixed},
                           {QStringLiteral("extra"), extra},
                           {QStringLiteral("second"), asked >= 2}};
    t.effort = n * 10 + (mixed ? 15 : 0) + (extra ? 10 : 0) + (asked >= 2 ? 10 : 0);
    return t;
}

} // namespace

TaskKind orderingKind()
{
    return TaskKind{QStringLiteral("ordering"), QStringLiteral("Сравнения"), 7, TaskAnswer::Choice, make};
}

} // namespace puzzle::tasks
