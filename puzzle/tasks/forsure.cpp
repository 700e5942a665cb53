// SPDX-License-Identifier: GPL-3.0-or-later
#include "forsure.h"

#include "dice.h"
#include "words.h"
#include "toolkit/error.h"

#include <QJsonArray>

#include <numeric>

namespace puzzle {

namespace {

// Turns a few piles of coloured things into a worst-case puzzle with a typed number as its answer.
// The lambda in forSureKind draws a ForSure from the seed, tellForSure puts it into Russian
// sentences, and forSureAnswer supplies the number those sentences have to prove. Word forms sit
// in two tables that a ForSure refers to by index. The solver and the telling each switch over the
// goal, so a new goal needs a case in both, as well as entries in the two lists near the end of
// tellForSure that are indexed by it.
struct Thing {
    Noun noun;        // носок, носка, носков
    QString plural;   // носки
    QString dat;      // (по одному) носку
    QString where;    // «В ящике»
};

// ForSure::thing indexes this list, so its order has to match the numbering given in the header.
// The generator draws from the list's size, so adding an entry changes which tasks existing seeds
// give.
const QList<Thing> &things()
{
    static const QList<Thing> all{
        {{QStringLiteral("носок"), QStringLiteral("носка"), QStringLiteral("носков"), Gender::Masculine}, QStringLiteral("носки"),
         QStringLiteral("носку"), QStringLiteral("В ящике")},
        {{QStringLiteral("карандаш"), QStringLiteral("карандаша"), QStringLiteral("карандашей"), Gender::Masculine},
         QStringLiteral("карандаши"), QStringLiteral("карандашу"), QStringLiteral("В коробке")},
        {{QStringLiteral("шарик"), QStringLiteral("шарика"), QStringLiteral("шариков"), Gender::Masculine}, QStringLiteral("шарики"),
         QStringLiteral("шарику"), QStringLiteral("В мешке")},
        {{QStringLiteral("конфета"), QStringLiteral("конфеты"), QStringLiteral("конфет"), Gender::Feminine}, QStringLiteral("конфеты"),
         QStringLiteral("конфете"), QStringLiteral("В пакете")},
    };
    return all;
}

// a colour's adjective: masculine, feminine singular, nominative and genitive
// plural, instrumental masculine and feminine («будет красным»)
struct Colour {
    QString m, f, nomPl, genPl, insM, insF;
    QString ins(bool female) const { return female ? insF : insM; }
};

// ForSure::colours holds positions in this list. The generator shuffles all these positions, so a
// longer list also changes the tasks that seeds give.
const QList<Colour> &colours()
{
    static const QList<Colour> all{
        {QStringLiteral("красный"), QStringLiteral("красная"), QStringLiteral("красные"), QStringLiteral("красных"),
         QStringLiteral("красным"), QStringLiteral("красной")},
        {QStringLiteral("синий"), QStringLiteral("синяя"), QStringLiteral("синие"), QStringLiteral("синих"),
         QStringLiteral("синим"), QStringLiteral("синей")},
        {QStringLiteral("зелёный"), QStringLiteral("зелёная"), QStringLiteral("зелёные"), QStringLiteral("зелёных"),
         QStringLiteral("зелёным"), QStringLiteral("зелёной")},
        {QStringLiteral("жёлтый"), QStringLiteral("жёлтая"), QStringLiteral("жёлтые"), QStringLiteral("жёлтых"),
         QStringLiteral("жёлтым"), QStringLiteral("жёлтой")},
        {QStringLiteral("белый"), QStringLiteral("белая"), QStringLiteral("белые"), QStringLiteral("белых"),
         QStringLiteral("белым"), QStringLiteral("белой")},
    };
    return all;
}

// a count with its colour, the noun left out: «1 красный», «2 синих», «2 синие» (feminine), «5 белых»
QString countedColour(int n, const Colour &c, Gender g)
{
    // The adjective takes the place of the noun in the three count forms. After two, three or four
    // a feminine adjective stands in the nominative plural («2 синие») and a masculine one in the
    // genitive plural («2 синих»), so only the first two forms depend on the gender.
    const Noun forms{g == Gender::Feminine ? c.f : c.m, g == Gender::Feminine ? c.nomPl : c.genPl, c.genPl};
    return counted(n, forms);
}

QString numberOf(int n, const Thing &t) // «4 носка»
{
    return counted(n, t.noun);
}

} // namespace

// Each case finds the largest draw that still misses the goal; one more thing then has to reach
// it. The goal must be reachable with the given counts, or the result exceeds what is there.
// Different and Each need a non-empty list, and OneOf and TwoOf need f.colour to be a valid index
// into it.
int forSureAnswer(const ForSure &f)
{
    const int total = std::accumulate(f.counts.begin(), f.counts.end(), 0);
    int missing = 0; // the most that can still miss the goal
    switch (f.goal) {
    case ForSure::Pair:
        // One of each colour present makes no pair: counts 4, 5, 3 give 3 missing and the answer
        // 4. An empty colour adds nothing.
        for (int c : f.counts)
            missing += qMin(c, 1);
        break;
    case ForSure::Three:
        // At most two of each colour can come without a third: counts 4, 5, 3 give 6 missing and
        // the answer 7.
        for (int c : f.counts)
            missing += qMin(c, 2);
        break;
    case ForSure::OneOf: missing = total - f.counts[f.colour]; break;
    // All the other colours plus a single one of the asked colour: with counts 4, 5, 3 and the
    // first colour asked, 8 + 1 = 9 missing, so the answer is 10.
    case ForSure::TwoOf: missing = total - f.counts[f.colour] + 1; break;
    // Only a draw of a single colour misses this goal, and the biggest pile allows the longest
    // one: counts 4, 5, 3 give 5 and the answer 6.
    case ForSure::Different: missing = *std::max_element(f.counts.begin(), f.counts.end()); break;
    // The longest draw lacking some colour leaves out the smallest pile whole: counts 4, 5, 3 give
    // 12 - 3 = 9 and the answer 10.
    case ForSure::Each: missing = total - *std::min_element(f.counts.begin(), f.counts.end()); break;
    }
    return missing + 1;
}

Task tellForSure(const ForSure &f, Grade grade)
{
    const Thing &t = things()[f.thing];
    const Gender g = t.noun.gender;
    const bool female = g == Gender::Feminine;
    // The size of the worst case is taken back from the answer, so the explanation's numbers
    // cannot drift from the typed one.
    const int answer = forSureAnswer(f), missing = answer - 1;
    QStringList have;
    // Counts and colours are parallel lists: entry i of one describes entry i of the other, so
    // they must be equally long.
    for (int i = 0; i < f.counts.size(); ++i)
        have << countedColour(f.counts[i], colours()[f.colours[i]], g);
    // Clamped because this lookup runs for every goal, while the colour matters only to OneOf and
    // TwoOf.
    const Colour &asked = colours()[f.colours[qBound(0, f.colour, int(f.colours.size()) - 1)]];
    QStringList others; // the other colours: «синие и белые»
    for (int i = 0; i < f.counts.size(); ++i)
        if (i != f.colour)
            others << colours()[f.colours[i]].nomPl;
    QString goal;
    switch (f.goal) {
    case ForSure::Pair:
        goal = QStringLiteral("%1 %2 одного цвета").arg(female ? QStringLiteral("две") : QStringLiteral("два"), t.noun.few);
        break;
    case ForSure::Three: goal = QStringLiteral("три %1 одного цвета").arg(t.noun.few); break;
    case ForSure::OneOf:
        goal = QStringLiteral("хотя бы %1 %2 %3")
                   .arg(female ? QStringLiteral("одна") : QStringLiteral("один"), female ? asked.f : asked.m, t.noun.one);
        break;
    case ForSure::TwoOf:
        goal = QStringLiteral("%1 %2 %3")
                   .arg(female ? QStringLiteral("две") : QStringLiteral("два"), female ? asked.nomPl : asked.genPl, t.noun.few);
        break;
    case ForSure::Different:
        goal = QStringLiteral("%1 %2 разного цвета").arg(female ? QStringLiteral("две") : QStringLiteral("два"), t.noun.few);
        break;
    case ForSure::Each:
        goal = QStringLiteral("хотя бы по %1 %2 каждого цвета").arg(female ? QStringLiteral("одной") : QStringLiteral("одному"), t.dat);
        break;
    }
    Task task;
    task.kind = QStringLiteral("forsure");
    task.grade = grade;
    task.answer = TaskAnswer::Typed;
    // Must stay a plain whole number: asChoice parses it to build the variants and throws if it
    // cannot.
    task.typed = QString::number(answer);
    // The verb agrees with the goal phrase: singular by gender for one thing, neuter for «хотя бы
    // по одному», plural for the rest.
    const QString were = f.goal == ForSure::OneOf ? (female ? QStringLiteral("была") : QStringLiteral("был"))
                         : f.goal == ForSure::Each ? QStringLiteral("было")
                                                   : QStringLiteral("были");
    // asChoice cuts the closing « Напиши ответ числом.» off a story line by exact match, leading
    // space included, so that ending has to stay the same in both places.
    task.story = {QStringLiteral("%1 лежат %2: %3.").arg(t.where, t.plural, listed(have)),
                  QStringLiteral("Сколько %1 нужно достать не глядя, чтобы среди них наверняка %2 %3? Напиши ответ числом.")
                      .arg(t.noun.many, were, goal)};
    const QString luck = QStringLiteral("Может не повезти: ");
    const QString next = QStringLiteral("Следующий %1 ").arg(t.noun.one);
    const QString nextF = female ? QStringLiteral("Следующая %1 ").arg(t.noun.one) : next;
    QStringList e;
    switch (f.goal) {
    case ForSure::Pair:
        e << luck + QStringLiteral("сначала попадутся %1 разного цвета, по %2 %3 каждого цвета.")
                        .arg(t.plural, female ? QStringLiteral("одной") : QStringLiteral("одному"), t.dat);
        e << QStringLiteral("Это %1, и пары одного цвета ещё нет.").arg(numberOf(missing, t));
        e << nextF + QStringLiteral("будет того же цвета, что и %1 из них.")
                         .arg(female ? QStringLiteral("одна") : QStringLiteral("один"));
        break;
    case ForSure::Three:
        e << luck + QStringLiteral("сначала попадутся по два %1 каждого цвета.").arg(t.noun.few);
        e << QStringLiteral("Это %1, и трёх одного цвета ещё нет.").arg(numberOf(missing, t));
        e << nextF + (female ? QStringLiteral("будет уже третьей одного из цветов.") : QStringLiteral("будет уже третьим одного из цветов."));
        break;
    case ForSure::OneOf:
        e << luck + QStringLiteral("сначала попадутся все %1 %2, а их %3.")
                        .arg(listed(others), t.plural, QString::number(missing));
        e << nextF + QStringLiteral("точно будет %1.").arg(asked.ins(female));
        break;
    case ForSure::TwoOf:
        e << luck + QStringLiteral("сначала попадутся все %1 %2 и ещё %3.")
                        .arg(listed(others), t.plural, countedColour(1, asked, g));
        e << QStringLiteral("Это %1, а %2 среди них только %3.")
                 .arg(numberOf(missing, t), female ? asked.f : asked.m, female ? QStringLiteral("одна") : QStringLiteral("один"));
        e << nextF + QStringLiteral("точно будет %1.").arg(asked.ins(female));
        break;
    case ForSure::Different: {
        // Finds the pile that forSureAnswer took as the maximum, this time by index, to name its
        // colour. On a tie the first would win, but the generator keeps the largest count unique.
        int biggest = 0;
        for (int i = 1; i < f.counts.size(); ++i)
            if (f.counts[i] > f.counts[biggest])
                biggest = i;
        e << luck + QStringLiteral("сначала попадутся все %1 %2, а их %3.")
                        .arg(colours()[f.colours[biggest]].nomPl, t.plural, QString::number(missing));
        e << nextF + QStringLiteral("точно будет другого цвета.");
        break;
    }
    case ForSure::Each: {
        // The colour left out of the worst case is the smallest pile. Once everything else is
        // taken, the next thing can only be of this colour, which completes the set.
        int smallest = 0;
        for (int i = 1; i < f.counts.size(); ++i)
            if (f.counts[i] < f.counts[smallest])
                smallest = i;
        e << luck + QStringLiteral("сначала попадутся все %1, кроме %2, а их %3.")
                        .arg(t.plural, colours()[f.colours[smallest]].genPl, QString::number(missing));
        e << nextF + QStringLiteral("точно будет %1, и тогда найдутся %2 всех цветов.")
                         .arg(colours()[f.colours[smallest]].ins(female), t.plural);
        break;
    }
    }
    e << QStringLiteral("Значит, нужно достать %1.").arg(numberOf(answer, t));
    task.explanation = e.join(QLatin1Char(' '));
    task.hint = QStringLiteral("Подумай, как может не повезти: сколько %1 можно достать, а того, что нужно, всё ещё не будет?")
                    .arg(t.noun.many);
    // Indexed by the enum value, so the order must follow ForSure::Goal, as must goalEffort below.
    static const QStringList goals{QStringLiteral("pair"), QStringLiteral("oneof"), QStringLiteral("different"),
                                   QStringLiteral("each"), QStringLiteral("three"), QStringLiteral("twoof")};
    QJsonArray counts;
    for (int c : f.counts)
        counts << c;
    task.params = {{QStringLiteral("goal"), goals[f.goal]}, {QStringLiteral("counts"), counts}, {QStringLiteral("colour"), f.colour}};
    static const QList<int> goalEffort{1, 2, 2, 4, 4, 5};
    // Two colours are the base and each further one adds a point: Each with four colours gives 4 +
    // 4 - 2 = 6.
    task.effort = goalEffort[f.goal] + int(f.counts.size()) - 2;
    return task;
}

TaskKind forSureKind()
{
    TaskKind k;
    k.id = QStringLiteral("forsure");
    k.name = QStringLiteral("Наверняка, не глядя");
    // The hand-ordered list in taskKinds goes by this age, so changing it means moving the entry
    // there too.
    k.age = 8;
    k.answer = TaskAnswer::Typed;
    // The dice are the sole source of chance, so a seed and grade repeat the same task. Adding,
    // removing or reordering draws changes what existing seeds produce.
    k.make = [](const TaskData &, Grade grade, quint32 seed) {
        Dice dice(seed);
        ForSure f;
        QList<ForSure::Goal> goals;
        int colourCount = 2;
        switch (grade) {
        case Grade::Easy: goals = {ForSure::Pair, ForSure::OneOf, ForSure::Different}; break;
        case Grade::Medium:
            goals = {ForSure::Pair, ForSure::OneOf, ForSure::Different, ForSure::Each};
            colourCount = 3;
            break;
        default:
            // what medium asks only with four colours
            goals = {ForSure::Each, ForSure::Three, ForSure::TwoOf, ForSure::OneOf};
            colourCount = dice.between(3, 4);
            break;
        }
        f.goal = dice.pick(goals);
        // Runs after the goal is known, since it overrides the three or four drawn above. Three
        // and TwoOf keep the drawn number.
        if (grade == Grade::Hard && (f.goal == ForSure::Each || f.goal == ForSure::OneOf))
            colourCount = 4;
        f.thing = dice.between(0, int(things().size()) - 1);
        QList<int> palette;
        for (int i = 0; i < colours().size(); ++i)
            palette << i;
        dice.shuffle(palette);
        // A prefix of a shuffled list of distinct positions, so no colour comes twice.
        f.colours = palette.mid(0, colourCount);
        // Three of one colour need a pile of at least three; two are enough for the other goals.
        const int low = f.goal == ForSure::Three ? 3 : 2, high = grade == Grade::Easy ? 6 : 10;
        for (int i = 0; i < colourCount; ++i)
            f.counts << dice.between(low, high);
        // the largest and the smallest colour told apart, so that the worst case has one answer in words
        if (f.goal == ForSure::Different || f.goal == ForSure::Each) {
            QList<int> sorted = f.counts;
            std::sort(sorted.begin(), sorted.end());
            // Looks for a tie at either end of the sorted counts; equal counts in the middle do no
            // harm. There are at least two colours, so both neighbours exist.
            if (sorted.front() == sorted[1] || sorted.back() == sorted[sorted.size() - 2]) {
                // Each colour gets its own band of two values, so no counts can be equal: with low
                // 2 they are 2-3, 4-5, 6-7 and 8-9, still within the grade's upper limit. The
                // shuffle then stops the sizes from rising in the order of listing.
                for (int i = 0; i < colourCount; ++i)
                    f.counts[i] = low + i * 2 + dice.between(0, 1);
                dice.shuffle(f.counts);
            }
        }
        // Drawn for every goal, though only OneOf and TwoOf ask about it. It stays below
        // colourCount because it indexes both counts and colours.
        f.colour = dice.between(0, colourCount - 1);
        return tellForSure(f, grade);
    };
    return k;
}

} // namespace puzzle
