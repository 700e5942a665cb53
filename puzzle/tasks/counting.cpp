// SPDX-License-Identifier: GPL-3.0-or-later
#include "counting.h"

#include "dice.h"
#include "toolkit/error.h"

#include <QJsonArray>

namespace puzzle {

namespace {

// Makes counting tasks with a typed number for an answer, by the rule of product and, where order
// doesn't matter, by halving. The maker in countingKind draws a rule that suits the grade and the
// numbers or people for it, and hands them as a Counting to tellCounting. That function computes
// the answer and writes the story, hint and explanation from the same numbers, so the words and
// the answer agree. It doesn't check its input: the ranges drawn in countingKind are what keep its
// list lookups and its Russian endings right.
struct Clothes {
    Noun noun;       // кофта, кофты, кофт
    QString acc;     // (наденет одну) кофту
    QString dat;     // (к каждой) кофте
    QString insMany; // (со сколькими) кофтами
};

// for a girl and for a boy: the kinds of clothes, in the order told
const QList<Clothes> &clothesOf(bool girl)
{
    // Built once and returned by reference. The order matters: the task's hint says «одну» and
    // «её» of the first kind, so that one must be feminine. Three kinds are listed, so an outfit
    // can have at most three sizes.
    static const QList<Clothes> girls{
        {{QStringLiteral("кофта"), QStringLiteral("кофты"), QStringLiteral("кофт"), Gender::Feminine}, QStringLiteral("кофту"),
         QStringLiteral("кофте"), QStringLiteral("кофтами")},
        {{QStringLiteral("юбка"), QStringLiteral("юбки"), QStringLiteral("юбок"), Gender::Feminine}, QStringLiteral("юбку"),
         QStringLiteral("юбке"), QStringLiteral("юбками")},
        {{QStringLiteral("шапка"), QStringLiteral("шапки"), QStringLiteral("шапок"), Gender::Feminine}, QStringLiteral("шапку"),
         QStringLiteral("шапке"), QStringLiteral("шапками")},
    };
    static const QList<Clothes> boys{
        {{QStringLiteral("футболка"), QStringLiteral("футболки"), QStringLiteral("футболок"), Gender::Feminine},
         QStringLiteral("футболку"), QStringLiteral("футболке"), QStringLiteral("футболками")},
        {{QStringLiteral("кепка"), QStringLiteral("кепки"), QStringLiteral("кепок"), Gender::Feminine}, QStringLiteral("кепку"),
         QStringLiteral("кепке"), QStringLiteral("кепками")},
        {{QStringLiteral("шарф"), QStringLiteral("шарфа"), QStringLiteral("шарфов"), Gender::Masculine}, QStringLiteral("шарф"),
         QStringLiteral("шарфу"), QStringLiteral("шарфами")},
    };
    return girl ? girls : boys;
}

// Only the first is capitalised, as it opens a sentence; the others are joined by commas and the
// joined text gets its capital later. Six words allow a queue of at most six.
const QStringList kOrdinals{QStringLiteral("Первым"), QStringLiteral("вторым"), QStringLiteral("третьим"),
                            QStringLiteral("четвёртым"), QStringLiteral("пятым"), QStringLiteral("шестым")};

// In the genitive, to stand before «цвета». Five colours are the most a flag task can name.
const QStringList kColours{QStringLiteral("красного"), QStringLiteral("синего"), QStringLiteral("белого"),
                           QStringLiteral("зелёного"), QStringLiteral("жёлтого")};

// Writes the whole sum for the explanation: 4 and 3 give "4 · 3 = 12".
QString product(const QList<qint64> &factors)
{
    QStringList parts;
    qint64 p = 1;
    for (qint64 f : factors) {
        parts << QString::number(f);
        p *= f;
    }
    return parts.join(QStringLiteral(" · ")) + QStringLiteral(" = %1").arg(p);
}

// The same product as a bare number, for the answer; an empty list gives 1.
qint64 productOf(const QList<qint64> &factors)
{
    qint64 p = 1;
    for (qint64 f : factors)
        p *= f;
    return p;
}

// In the accusative, after «наденет»: «одну кофту», «один шарф».
QString one(Gender g) // «одну», «один»
{
    return g == Gender::Feminine ? QStringLiteral("одну") : QStringLiteral("один");
}

// Follows «можно надеть», as in «любую из 3 юбок».
QString anyOf(Gender g) // «любую из», «любой из» (accusative)
{
    return g == Gender::Feminine ? QStringLiteral("любую из") : QStringLiteral("любой из");
}

// Follows «подойдёт», where the thing is the subject: «подойдёт любая из 2 шапок».
QString anyOfNom(Gender g) // «любая из», «любой из»
{
    return g == Gender::Feminine ? QStringLiteral("любая из") : QStringLiteral("любой из");
}

// Capitalised, because it opens the first sentence of the outfits explanation.
QString each(Gender g) // «к каждой», «к каждому»
{
    return g == Gender::Feminine ? QStringLiteral("К каждой") : QStringLiteral("К каждому");
}

} // namespace

// The grade is only copied into the task; the difficulty comes from the numbers in the Counting.
// Each rule below fills the story, hint, explanation sentences, parameters, answer and effort, and
// the lines after the switch put the shared parts together.
Task tellCounting(const Counting &c, Grade grade)
{
    Task task;
    task.kind = QStringLiteral("counting");
    task.grade = grade;
    task.answer = TaskAnswer::Typed;
    const QString number = QStringLiteral(" Напиши ответ числом.");
    QStringList e;
    qint64 answer = 0;
    QJsonObject params;
    switch (c.rule) {
    // Any garment of one kind goes with any of the others, so the sizes are multiplied. It needs
    // one person and two or three sizes: the second is read without a check.
    case Counting::Outfits: {
        const Person &p = c.people.front();
        const QList<Clothes> &kinds = clothesOf(p.girl);
        QStringList have, wear;
        QList<qint64> factors;
        for (int i = 0; i < c.sizes.size(); ++i) {
            have << counted(c.sizes[i], kinds[i].noun);
            wear << one(kinds[i].noun.gender) + QLatin1Char(' ') + kinds[i].acc;
            factors << c.sizes[i];
        }
        answer = productOf(factors);
        task.story = {QStringLiteral("У %1 %2.").arg(p.gen, listed(have)),
                      QStringLiteral("Сколько разных нарядов %1 может составить, если наденет %2?")
                              .arg(p.girl ? QStringLiteral("она") : QStringLiteral("он"), listed(wear))
                          + number};
        task.hint = QStringLiteral("Возьми одну %1: со сколькими %2 её можно надеть?").arg(kinds[0].acc, kinds[1].insMany);
        const Clothes &second = kinds[1];
        // The plural genitive is given for all three forms because «из» asks for it whatever the
        // number: «любую из 2 юбок», though the story says «2 юбки».
        e << QStringLiteral("%1 %2 можно надеть %3 %4.")
                 .arg(each(kinds[0].noun.gender), kinds[0].dat, anyOf(second.noun.gender), counted(c.sizes[1], Noun{second.noun.many, second.noun.many, second.noun.many}));
        if (c.sizes.size() == 2) {
            e << QStringLiteral("Значит, нарядов %1.").arg(product(factors));
        } else {
            // Three kinds are explained in two multiplications, so that a child never meets three
            // factors at once. Sizes 2, 3 and 2 give "2 · 3 = 6 пар" first, and then "6 · 2 = 12".
            const Clothes &third = kinds[2];
            e << QStringLiteral("Это %1 %2.").arg(product(factors.mid(0, 2)), plural(factors[0] * factors[1], Noun{QStringLiteral("пара"), QStringLiteral("пары"), QStringLiteral("пар")}));
            e << QStringLiteral("К каждой такой паре подойдёт %1 %2.")
                     .arg(anyOfNom(third.noun.gender), counted(c.sizes[2], Noun{third.noun.many, third.noun.many, third.noun.many}));
            e << QStringLiteral("Значит, нарядов %1.").arg(product({factors[0] * factors[1], factors[2]}));
        }
        params = {{QStringLiteral("rule"), QStringLiteral("outfits")}};
        QJsonArray sizes;
        for (int s : c.sizes)
            sizes << s;
        params[QStringLiteral("sizes")] = sizes;
        // Two kinds weigh 2, three weigh 4; how many garments there are of each doesn't count.
        task.effort = int(c.sizes.size()) * 2 - 2;
        break;
    }
    // Counts the orders of n people as n · (n - 1) · … · 1, since each one who takes a place
    // leaves one fewer for the next. It needs from two to six people: with one there would be no
    // text for the places after the first, and there are six ordinals.
    case Counting::Lineup: {
        const int n = int(c.people.size());
        task.story = {QStringLiteral("%1 встают в очередь друг за другом.").arg(listed(nominatives(c.people))),
                      QStringLiteral("Сколькими способами они могут встать?") + number};
        task.hint = QStringLiteral("Кто может встать первым? А кто вторым, когда первый уже стоит?");
        QStringList places;
        QList<qint64> factors;
        for (int i = 0; i < n; ++i) {
            factors << n - i;
            // The first place has a sentence of its own below, so only its factor is kept here.
            if (i == 0)
                continue;
            // The last place is tested before the second, so with two people the second is called
            // the last. For four the text runs: second any of the 3 left, third any of 2, fourth
            // the last; the factors are 4, 3, 2, 1 and the answer 24.
            places << (i == n - 1 ? QStringLiteral("%1 — последний").arg(kOrdinals[i])
                       : i == 1   ? QStringLiteral("%1 — любой из %2 оставшихся").arg(kOrdinals[i]).arg(n - i)
                                  : QStringLiteral("%1 — любой из %2").arg(kOrdinals[i]).arg(n - i));
        }
        answer = productOf(factors);
        e << QStringLiteral("%1 может встать любой из %2 ребят.").arg(kOrdinals[0]).arg(n);
        QString rest = places.join(QStringLiteral(", "));
        rest[0] = rest[0].toUpper();
        e << rest + QLatin1Char('.');
        e << QStringLiteral("Значит, всего %1 %2.")
                 .arg(product(factors), plural(answer, Noun{QStringLiteral("способ"), QStringLiteral("способа"), QStringLiteral("способов")}));
        params = {{QStringLiteral("rule"), QStringLiteral("lineup")}, {QStringLiteral("n"), n}};
        task.effort = 2 * n - 4;
        break;
    }
    case Counting::Handshakes:
    case Counting::Pairs:
    // All three count unordered pairs among n: each of n meets n - 1 others, which counts every
    // pair from both sides, so the product is halved. For 5 that is 5 · 4 = 20 and 20 : 2 = 10.
    // One of two neighbouring numbers is even, so the division leaves no remainder. Pairs counts
    // the people it names, so its list must match the story.
    case Counting::Games: {
        const int n = c.rule == Counting::Pairs ? int(c.people.size()) : c.n;
        answer = qint64(n) * (n - 1) / 2;
        const QString all = product({n, n - 1});
        if (c.rule == Counting::Handshakes) {
            task.story = {QStringLiteral("Встретились %1, и каждый пожал руку каждому.")
                              .arg(counted(n, QStringLiteral("друг"), QStringLiteral("друга"), QStringLiteral("друзей"))),
                          QStringLiteral("Сколько было рукопожатий?") + number};
            task.hint = QStringLiteral("Скольким друзьям пожал руку каждый? И сколько раз так посчитано одно рукопожатие?");
            // Genitive forms after «из»: «из 3 друзей», where the story has «3 друга».
            e << QStringLiteral("Каждый из %1 пожал руку %2 другим.")
                     .arg(counted(n, QStringLiteral("друга"), QStringLiteral("друзей"), QStringLiteral("друзей")))
                     .arg(n - 1);
            e << QStringLiteral("Так получается %1, но каждое рукопожатие посчитано дважды.").arg(all);
            e << QStringLiteral("Значит, рукопожатий %1 : 2 = %2.").arg(qint64(n) * (n - 1)).arg(answer);
            params = {{QStringLiteral("rule"), QStringLiteral("handshakes")}, {QStringLiteral("n"), n}};
        } else if (c.rule == Counting::Pairs) {
            // The first two people serve as the example of a pair counted twice, once from each
            // side, so at least two are needed.
            const Person &a = c.people[0], &b = c.people[1];
            task.story = {QStringLiteral("%1 хотят поиграть в шашки. Играют вдвоём.").arg(listed(nominatives(c.people))),
                          QStringLiteral("Сколько разных пар можно из них составить?") + number};
            task.hint = QStringLiteral("С кем может играть %1? А сколько раз так посчитана каждая пара?").arg(a.nom);
            e << QStringLiteral("Каждый из %1 ребят может играть с любым из %2 других.").arg(n).arg(n - 1);
            e << QStringLiteral("Так получается %1, но каждая пара посчитана дважды: %2 с %3 и %4 с %5.")
                     .arg(all, a.nom, b.ins, b.nom, a.ins);
            e << QStringLiteral("Значит, пар %1 : 2 = %2.").arg(qint64(n) * (n - 1)).arg(answer);
            params = {{QStringLiteral("rule"), QStringLiteral("pairs")}, {QStringLiteral("n"), n}};
        } else {
            const Noun teams{QStringLiteral("команда"), QStringLiteral("команды"), QStringLiteral("команд"), Gender::Feminine};
            task.story = {QStringLiteral("В турнире %1. Каждая команда сыграла с каждой по одному разу.").arg(counted(n, teams)),
                          QStringLiteral("Сколько всего было игр?") + number};
            task.hint = QStringLiteral("Со сколькими командами сыграла каждая? И сколько раз так посчитана одна игра?");
            e << QStringLiteral("Каждая из %1 сыграла с %2 другими.")
                     .arg(counted(n, QStringLiteral("команды"), QStringLiteral("команд"), QStringLiteral("команд")))
                     .arg(n - 1);
            e << QStringLiteral("Так получается %1, но каждая игра посчитана дважды: за обе команды.").arg(all);
            e << QStringLiteral("Значит, игр %1 : 2 = %2.").arg(qint64(n) * (n - 1)).arg(answer);
            params = {{QStringLiteral("rule"), QStringLiteral("games")}, {QStringLiteral("n"), n}};
        }
        // The division drops the half: 3 friends weigh 3 and 8 weigh 6, while 12 teams weigh 2 + 6
        // + 2 = 10.
        task.effort = 2 + n / 2 + (c.rule == Counting::Games ? 2 : 0);
        break;
    }
    // Captain and helper are different roles, so the same two players give two choices and the
    // product isn't halved: 5 players give 5 · 4 = 20.
    case Counting::Captain: {
        const int n = c.n;
        answer = qint64(n) * (n - 1);
        task.story = {QStringLiteral("В команде %1.").arg(counted(n, QStringLiteral("игрок"), QStringLiteral("игрока"),
                                                                  QStringLiteral("игроков"))),
                      QStringLiteral("Нужно выбрать капитана и его помощника. Сколькими способами это можно сделать?") + number};
        task.hint = QStringLiteral("Сколько игроков может стать капитаном? А сколько потом — помощником?");
        e << QStringLiteral("Капитаном может стать любой из %1.")
                 .arg(counted(n, QStringLiteral("игрока"), QStringLiteral("игроков"), QStringLiteral("игроков")));
        e << QStringLiteral("Помощником — любой из %1 оставшихся.").arg(n - 1);
        e << QStringLiteral("Значит, способов %1.").arg(product({n, n - 1}));
        params = {{QStringLiteral("rule"), QStringLiteral("captain")}, {QStringLiteral("n"), n}};
        task.effort = 6 + n / 3;
        break;
    }
    // Two places are filled, and a two-digit number can't begin with 0. The digits must differ
    // from one another, since their count is taken as the number of choices.
    case Counting::Numbers: {
        const int n = int(c.digits.size());
        const bool zero = c.digits.contains(0);
        QList<qint64> shown;
        for (int d : c.digits)
            shown << d;
        // A 0 takes one choice from the first place. For the second, repeating leaves all n;
        // otherwise the digit already used is gone but 0 comes back in, so n - 1 remain either
        // way. Digits 0, 3, 5 give 2 · 2 = 4 without repeating (30, 35, 50, 53) and 2 · 3 = 6 with
        // it.
        const qint64 first = zero ? n - 1 : n, second = c.repeat ? n : (zero ? n - 1 : n - 1);
        answer = first * second;
        task.story = {QStringLiteral("Сколько разных двузначных чисел можно записать цифрами %1, если %2?")
                              .arg(listedNumbers(shown),
                                   c.repeat ? QStringLiteral("цифры в числе могут повторяться")
                                            : QStringLiteral("цифры в числе не повторяются"))
                          + number};
        task.hint = QStringLiteral("Какие цифры могут стоять первыми? А какие тогда вторыми?");
        // The wording follows the same two conditions as the factors above; a change to one needs
        // the same change in the other.
        e << (zero ? QStringLiteral("Первой цифрой может быть любая, кроме 0: их %1.").arg(first)
                   : QStringLiteral("Первой цифрой может быть любая из %1.").arg(first));
        e << (c.repeat ? (zero ? QStringLiteral("Второй — любая из %1, и 0 тоже.").arg(second)
                               : QStringLiteral("Второй — тоже любая из %1.").arg(second))
                       : (zero ? QStringLiteral("Второй — любая из %1 оставшихся, и 0 тоже.").arg(second)
                               : QStringLiteral("Второй — любая из %1 оставшихся.").arg(second)));
        e << QStringLiteral("Значит, чисел %1.").arg(product({first, second}));
        QJsonArray digits;
        for (int d : c.digits)
            digits << d;
        params = {{QStringLiteral("rule"), QStringLiteral("numbers")}, {QStringLiteral("digits"), digits},
                  {QStringLiteral("repeat"), c.repeat}};
        // Digits 3, 5, 7 without repeating weigh 4 + 1 = 5; five digits with a 0 and repeating
        // weigh 4 + 2 + 1 + 2 = 9.
        task.effort = 4 + (zero ? 2 : 0) + (c.repeat ? 1 : 0) + n / 2;
        break;
    }
    // The stripes have places, so their order counts: 4 colours give 4 · 3 · 2 = 24 flags and 5
    // give 60. The cloth named in the story is cut from the list of colours, so n may not exceed
    // its five.
    case Counting::Flags: {
        const int n = c.n;
        answer = qint64(n) * (n - 1) * (n - 2);
        task.story = {QStringLiteral("Флаг сшивают из трёх полос разного цвета: верхней, средней и нижней."),
                      QStringLiteral("Есть ткань %1 цвета.").arg(listed(kColours.mid(0, n))),
                      QStringLiteral("Сколько разных флагов можно сшить?") + number};
        task.hint = QStringLiteral("Сколько цветов подойдёт для верхней полосы? А сколько потом для средней?");
        e << QStringLiteral("Для верхней полосы подойдёт любой из %1 цветов.").arg(n);
        e << QStringLiteral("Для средней — любой из %1 оставшихся, для нижней — любой из %2.").arg(n - 1).arg(n - 2);
        e << QStringLiteral("Значит, флагов %1.").arg(product({n, n - 1, n - 2}));
        params = {{QStringLiteral("rule"), QStringLiteral("flags")}, {QStringLiteral("n"), n}};
        task.effort = 8 + n;
        break;
    }
    }
    // The expected answer is kept as plain digits, with no spaces or unit.
    task.typed = QString::number(answer);
    task.explanation = e.join(QLatin1Char(' '));
    task.params = params;
    return task;
}

TaskKind countingKind()
{
    TaskKind k;
    k.id = QStringLiteral("counting");
    k.name = QStringLiteral("Считаем варианты");
    k.age = 8;
    k.answer = TaskAnswer::Typed;
    // All random choices come from this one Dice, in the order written, so moving or adding a draw
    // changes what a given seed yields.
    k.make = [](const TaskData &data, Grade grade, quint32 seed) {
        Dice dice(seed);
        Counting c;
        QList<Counting::Rule> rules;
        switch (grade) {
        case Grade::Easy: rules = {Counting::Outfits, Counting::Lineup, Counting::Handshakes, Counting::Pairs}; break;
        case Grade::Medium:
            rules = {Counting::Outfits, Counting::Lineup, Counting::Handshakes, Counting::Pairs, Counting::Numbers};
            break;
        // Hard and anything beyond it: games, captain and flags are drawn only here, while
        // outfits, handshakes and pairs are left to the easier grades.
        default: rules = {Counting::Lineup, Counting::Games, Counting::Captain, Counting::Numbers, Counting::Flags}; break;
        }
        c.rule = dice.pick(rules);
        const bool easy = grade == Grade::Easy, medium = grade == Grade::Medium;
        switch (c.rule) {
        case Counting::Outfits:
            c.people = pickPeople(data, 1, dice);
            // Easy has two kinds, at most 4 · 4 = 16 outfits; medium has three, at most 4 · 3 · 3
            // = 36. Braces make the draws run from left to right.
            c.sizes = easy ? QList<int>{dice.between(2, 4), dice.between(2, 4)}
                           : QList<int>{dice.between(2, 4), dice.between(2, 3), dice.between(2, 3)};
            break;
        // Three, four or five people by grade, giving 6, 24 or 120 orders, all within the six
        // ordinals.
        case Counting::Lineup: c.people = pickPeople(data, easy ? 3 : medium ? 4 : 5, dice); break;
        case Counting::Handshakes: c.n = easy ? dice.between(3, 4) : dice.between(5, 8); break;
        case Counting::Pairs: c.people = pickPeople(data, easy ? dice.between(3, 4) : dice.between(5, 6), dice); break;
        case Counting::Games: c.n = dice.between(6, 12); break;
        case Counting::Captain: c.n = dice.between(5, 11); break;
        case Counting::Numbers: {
            QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
            // Only hard may have a 0, so a medium task never has to leave one out of the first
            // place.
            if (!medium)
                all << 0;
            dice.shuffle(all);
            const int n = medium ? dice.between(3, 4) : dice.between(3, 5);
            c.digits = all.mid(0, n);
            // Another chance to bring in a 0 when the shuffle left it out. It replaces a digit, so
            // the count stays n, and as no 0 was there the digits still differ. This has to come
            // before the sorting, which moves the 0 to the front.
            if (!medium && !c.digits.contains(0) && dice.chance(60))
                c.digits[0] = 0;
            std::sort(c.digits.begin(), c.digits.end());
            // hard: a 0 among the digits, or digits that may repeat, or both
            c.repeat = !medium && (!c.digits.contains(0) || dice.chance(50));
            break;
        }
        // At least four, so one colour or more is always left over, and no more than the five that
        // have names.
        case Counting::Flags: c.n = dice.between(4, 5); break;
        }
        return tellCounting(c, grade);
    };
    return k;
}

} // namespace puzzle
