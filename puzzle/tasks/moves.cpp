// SPDX-License-Identifier: GPL-3.0-or-later
// Pourings and crossings: jugs with a tap, a full jug shared out into two
// equal halves, a farmer with a wolf, a goat and a cabbage, grown-ups and two
// children with a small boat. The fewest moves come from a breadth-first
// search over the states; the explanation follows one shortest way.
#include "logickinds.h"
#include "dice.h"
#include "words.h"

#include "toolkit/error.h"

#include <QHash>
#include <QJsonArray>

#include <deque>
#include <functional>

namespace puzzle::tasks {

namespace {

// the first letter in upper case
QString capital(QString s)
{
    // An empty string has no first letter to index, so it comes back unchanged.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

using State = QList<int>;

// A shortest way from `start` to a state `done` accepts, by breadth-first
// search: the states along it, `start` first; empty when there is none.
QList<State> shortest(const State &start, const std::function<QList<State>(const State &)> &next,
                      const std::function<bool(const State &)> &done)
{
    // `from` maps each state found so far to the one it was reached from, and so also marks it as
    // seen. The start is given an empty State as its predecessor; this works as an end mark
    // because a real state always holds at least two numbers.
    QHash<State, State> from{{start, State{}}};
    std::deque<State> queue{start};
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        // States leave the queue in order of their distance from the start, so the first one
        // accepted here is also the nearest. An accepted start gives a way of one state, that is,
        // zero moves.
        if (done(s)) {
            QList<State> way{s};
            // Walks back from the goal through the predecessors until it meets the start's empty
            // one, prepending so that the way reads forwards.
            for (State at = s; from.value(at) != State{}; at = from.value(at))
                way.prepend(from.value(at));
            return way;
        }
        for (const State &n : next(s))
            if (!from.contains(n)) {
                // Recorded when found, not when taken from the queue: a state enters the queue
                // once and keeps the predecessor on a shortest way. Without this the search would
                // go round in circles, since pourings and crossings can be undone.
                from.insert(n, s);
                queue.push_back(n);
            }
    }
    // Every reachable state was tried. Callers take the size minus one as the number of moves, so
    // they see -1 here.
    return {};
}

// the jugs' moves: fill from the tap, empty, pour one into another
QList<State> pourings(const State &s, const State &size, bool tap)
{
    // Builds one candidate for each possible action and leaves it to the end to drop those that
    // change nothing.
    QList<State> out;
    for (int i = 0; i < s.size(); ++i) {
        // With a tap the total amount can change. Without one only pouring is left, and the total
        // stays what it was at the start.
        if (tap) {
            State f = s;
            f[i] = size[i];
            out << f;
            State e = s;
            e[i] = 0;
            out << e;
        }
        for (int j = 0; j < s.size(); ++j) {
            if (i == j)
                continue;
            State p = s;
            // Pouring stops when the first jug is empty or the second is full, whichever comes
            // first. With sizes 3 and 5 and state (0, 5), pouring the big jug into the small one
            // moves min(5, 3 - 0) = 3 and leaves (3, 2).
            const int moved = std::min(s[i], size[j] - s[j]);
            p[i] -= moved;
            p[j] += moved;
            out << p;
        }
    }
    // Filling a full jug, emptying an empty one or pouring from an empty one gives `s` again.
    // Dropping these means that two neighbouring states on a way always differ, which pouringStep
    // relies on.
    out.removeAll(s);
    return out;
}

// The three forms, here and in the two functions below, are the ones Russian uses after 1, 2 and
// 5: 1 литр, 2 литра, 5 литров.
QString litres(int n)
{
    return counted(n, QStringLiteral("литр"), QStringLiteral("литра"), QStringLiteral("литров"));
}

QString moves(int n)
{
    return counted(n, QStringLiteral("ход"), QStringLiteral("хода"), QStringLiteral("ходов"));
}

QString crossings(int n)
{
    return counted(n, QStringLiteral("переправа"), QStringLiteral("переправы"), QStringLiteral("переправ"));
}

// what was done between two states of the jugs: "наполни большой"
QString pouringStep(const State &a, const State &b, const QStringList &jugAcc, const QStringList &jugGen, const QStringList &jugIntoAcc)
{
    // Works out the action from the amounts alone: `up` is the jug that gained, `down` the one
    // that lost. One move changes at most one jug each way. The two states must differ, or both
    // stay -1 and the list below is indexed with -1.
    int up = -1, down = -1;
    for (int i = 0; i < a.size(); ++i) {
        if (b[i] > a[i])
            up = i;
        if (b[i] < a[i])
            down = i;
    }
    // Nothing was lost, so the water came from the tap.
    if (down < 0)
        return QStringLiteral("наполни ") + jugAcc[up];
    // Nothing was gained, so the water was poured away.
    if (up < 0)
        return QStringLiteral("вылей ") + jugAcc[down];
    return QStringLiteral("перелей из %1 в %2").arg(jugGen[down], jugIntoAcc[up]);
}

// Gives the amounts in jug order, for example "(3 и 2)".
QString stateText(const State &s)
{
    QStringList parts;
    for (int v : s)
        parts << QString::number(v);
    return QLatin1Char('(') + parts.join(QStringLiteral(" и ")) + QLatin1Char(')');
}

// the steps told in sentences of at most three moves
QStringList told(const QList<State> &way, const std::function<QString(const State &, const State &)> &step)
{
    // `now` gathers the moves of the current sentence. Counting starts at 1 because each move is
    // told from a pair of neighbouring states.
    QStringList out, now;
    for (int i = 1; i < way.size(); ++i) {
        now << step(way[i - 1], way[i]) + QLatin1Char(' ') + stateText(way[i]);
        // The second condition closes a last sentence that is shorter than three moves: four moves
        // give one sentence of three and one of a single move.
        if (now.size() == 3 || i + 1 == way.size()) {
            out << capital(now.join(QStringLiteral(", "))) + QLatin1Char('.');
            now.clear();
        }
    }
    return out;
}

// Draws jugs and a goal at random, solves them, and keeps the first draw whose shortest way has a
// length that suits the grade.
Task twoJugs(Grade grade, Dice &dice)
{
    // The range of fewest moves for the grade: 2 to 3 for easy, 4 to 5 for medium, 6 to 8 above
    // that. Jugs of 3 and 5 with goal 2 take two moves, (0, 5) and (3, 2), and suit an easy task;
    // goal 4 takes six.
    const int low = grade == Grade::Easy ? 2 : grade == Grade::Medium ? 4 : 6;
    const int high = grade == Grade::Easy ? 3 : grade == Grade::Medium ? 5 : 8;
    for (int attempt = 0; attempt < 2000; ++attempt) {
        // The small jug holds 2 to 7 litres, and the big one at least one litre more and at most
        // 10.
        const int a = 2 + dice.between(0, 5);
        const int b = a + 1 + dice.between(0, std::max(1, 10 - a) - 1);
        // From 1 to b - 1, so the goal fits into the big jug but is never just that jug filled to
        // the top. The test below rules out the same one-move answer for the small jug.
        const int goal = 1 + dice.between(0, b - 2);
        if (goal == a || b > 11)
            continue;
        const State size{a, b};
        const QList<State> way = shortest(
            State{0, 0}, [&](const State &s) { return pourings(s, size, true); },
            [&](const State &s) { return s[0] == goal || s[1] == goal; });
        // The way includes the start, hence the minus one. A goal that cannot be reached, such as
        // 3 litres with jugs of 4 and 6, gives -1, which is below `low` and leads to a new draw.
        const int m = int(way.size()) - 1;
        if (m < low || m > high)
            continue;
        Task t;
        t.story << QStringLiteral("Есть кран с водой и два пустых кувшина: маленький на %1 и большой на %2.").arg(litres(a), litres(b))
                << QStringLiteral("Кувшин можно наполнить из крана доверху, вылить из него всю воду или переливать воду из одного кувшина в "
                                  "другой, пока первый не опустеет или второй не наполнится.")
                << QStringLiteral("Каждое такое действие — один ход.")
                << QStringLiteral("Нужно набрать в один из кувшинов ровно %1 воды.").arg(litres(goal))
                << QStringLiteral("За какое наименьшее число ходов это можно сделать?");
        t.hint = QStringLiteral("Записывай, сколько воды в маленьком и в большом кувшине: сначала (0 и 0). Что будет после каждого хода?");
        const QStringList acc{QStringLiteral("маленький"), QStringLiteral("большой")};
        const QStringList gen{QStringLiteral("маленького"), QStringLiteral("большого")};
        QStringList lines{QStringLiteral("Будем записывать, сколько литров в маленьком и в большом кувшине.")};
        // `acc` is passed twice because these adjectives have the same form after "наполни" and
        // after "в"; only "из" needs the genitive.
        lines << told(way, [&](const State &x, const State &y) { return pouringStep(x, y, acc, gen, acc); });
        lines << QStringLiteral("Быстрее не выйдет: если перебрать все ходы по порядку, за меньшее число ходов столько воды не набрать.");
        lines << QStringLiteral("Значит, нужно %1.").arg(moves(m));
        t.explanation = lines.join(QLatin1Char(' '));
        t.typed = QString::number(m);
        t.params = QJsonObject{{QStringLiteral("puzzle"), QStringLiteral("jugs")}, {QStringLiteral("jugs"), QJsonArray{a, b}},
                               {QStringLiteral("goal"), goal}, {QStringLiteral("moves"), m}};
        t.effort = m * 10;
        return t;
    }
    throw toolkit::Error(QStringLiteral("Не удалось составить задачу о кувшинах"));
}

// Works like twoJugs, but draws from a fixed table and has no tap, so the milk only moves between
// the three jugs.
Task shareOut(Dice &dice)
{
    // a full jug of an even number of litres, two empty ones that add up to it
    struct Set {
        int full, middle, small;
    };
    // In each row the two smaller jugs add up to the full one, and half the milk fits into the
    // middle jug but not into the small one. A new row should keep to this and have an even first
    // number.
    static const Set kSets[] = {{8, 5, 3}, {10, 7, 3}, {6, 5, 1}, {12, 7, 5}, {10, 6, 4}, {8, 7, 1}, {12, 8, 4}, {14, 9, 5}};
    for (int attempt = 0; attempt < 50; ++attempt) {
        const Set &k = kSets[dice.between(0, int(std::size(kSets)) - 1)];
        const State size{k.full, k.middle, k.small};
        const int half = k.full / 2;
        // The total never changes, so two jugs holding half each leave the third empty. For 8, 5
        // and 3 the way has seven moves: (3, 5, 0), (3, 2, 3), (6, 2, 0), (6, 0, 2), (1, 5, 2),
        // (1, 4, 3), (4, 4, 0).
        const QList<State> way = shortest(
            State{k.full, 0, 0}, [&](const State &s) { return pourings(s, size, false); },
            [&](const State &s) { return s.count(half) == 2; });
        const int m = int(way.size()) - 1;
        // Turns down ways too long to tell as well as halves that cannot be reached, where m is
        // -1. Then another row is drawn.
        if (m < 3 || m > 9)
            continue;
        Task t;
        t.story << QStringLiteral("Большой кувшин на %1 полон молока, а средний на %2 и маленький на %3 пустые.")
                       .arg(litres(k.full), litres(k.middle), litres(k.small))
                << QStringLiteral("Молоко можно переливать из кувшина в кувшин, пока первый не опустеет или второй не наполнится.")
                << QStringLiteral("Каждое переливание — один ход.")
                << QStringLiteral("Нужно разлить молоко поровну: по %1 в двух кувшинах.").arg(litres(half))
                << QStringLiteral("За какое наименьшее число ходов это можно сделать?");
        t.hint = QStringLiteral("Записывай, сколько молока в большом, среднем и маленьком кувшине: сначала (%1 и 0 и 0).").arg(k.full);
        const QStringList acc{QStringLiteral("большой"), QStringLiteral("средний"), QStringLiteral("маленький")};
        const QStringList gen{QStringLiteral("большого"), QStringLiteral("среднего"), QStringLiteral("маленького")};
        QStringList lines{QStringLiteral("Будем записывать, сколько литров в большом, среднем и маленьком кувшине.")};
        lines << told(way, [&](const State &x, const State &y) { return pouringStep(x, y, acc, gen, acc); });
        lines << QStringLiteral("Быстрее не выйдет: если перебрать все переливания по порядку, раньше поровну не разлить.");
        lines << QStringLiteral("Значит, нужно %1.").arg(moves(m));
        t.explanation = lines.join(QLatin1Char(' '));
        t.typed = QString::number(m);
        t.params = QJsonObject{{QStringLiteral("puzzle"), QStringLiteral("share")},
                               {QStringLiteral("jugs"), QJsonArray{k.full, k.middle, k.small}},
                               {QStringLiteral("moves"), m}};
        // Ten more than twoJugs gives for the same number of moves: seven moves count as 80.
        t.effort = m * 10 + 10;
        return t;
    }
    throw toolkit::Error(QStringLiteral("Не удалось составить задачу о переливании"));
}

// the farmer, the one who eats and the one who is eaten, twice
Task farmer(Dice &dice)
{
    // The order matters: the one in the middle is eaten by the first and eats the last, and the
    // search below knows the three only by their positions.
    struct Cast {
        const char16_t *nom[3]; // волк, коза, капуста
        const char16_t *acc[3];
        const char16_t *eats[2]; // what happens if left alone
    };
    static const Cast kCasts[] = {
        {{u"волк", u"коза", u"капуста"}, {u"волка", u"козу", u"капусту"}, {u"волк съест козу", u"коза съест капусту"}},
        {{u"лиса", u"гусь", u"мешок зерна"}, {u"лису", u"гуся", u"мешок зерна"}, {u"лиса съест гуся", u"гусь склюёт зерно"}},
    };
    const Cast &c = kCasts[dice.between(0, 1)];
    const auto str = [](const char16_t *x) { return QString::fromUtf16(x); };
    // state: the side (0 here, 1 across) of the farmer and each of the
    // three; the one in the middle (the goat) may be left with neither
    const auto safe = [](const State &s) { return s[2] == s[0] || (s[2] != s[1] && s[2] != s[3]); };
    const QList<State> way = shortest(
        State{0, 0, 0, 0},
        [&](const State &s) {
            QList<State> out;
            // -1 means that the farmer crosses alone, 0 to 2 that he takes that one of the three.
            // In the state each of them sits one place further on, after the farmer.
            for (int take = -1; take < 3; ++take) {
                // Only someone on the farmer's own side can get into the boat.
                if (take >= 0 && s[take + 1] != s[0])
                    continue;
                State n = s;
                n[0] = 1 - s[0];
                if (take >= 0)
                    n[take + 1] = n[0];
                // Checked after the crossing, when the farmer has left the bank. From the start,
                // taking the wolf gives (1, 1, 0, 0): the goat is with the cabbage and without the
                // farmer, so the state is dropped.
                if (safe(n))
                    out << n;
            }
            return out;
        },
        [](const State &s) { return s == State{1, 1, 1, 1}; });
    // Both casts follow the same rules, so this is 7 whichever is drawn.
    const int m = int(way.size()) - 1;
    Task t;
    t.story << QStringLiteral("Крестьянину нужно перевезти через реку %1, %2 и %3.").arg(str(c.acc[0]), str(c.acc[1]), str(c.acc[2]))
            << QStringLiteral("В лодке с ним помещается только что-то одно: или %1, или %2, или %3.").arg(str(c.nom[0]), str(c.nom[1]), str(c.nom[2]))
            << QStringLiteral("Без крестьянина нельзя оставлять вместе %1 и %2: %3.").arg(str(c.acc[0]), str(c.acc[1]), str(c.eats[0]))
            << QStringLiteral("И нельзя оставлять %1 и %2: %3.").arg(str(c.acc[1]), str(c.acc[2]), str(c.eats[1]))
            << QStringLiteral("Каждый раз, когда лодка плывёт через реку, — одна переправа.")
            << QStringLiteral("За какое наименьшее число переправ крестьянин перевезёт всех?");
    t.hint = QStringLiteral("Кого из троих можно оставить вдвоём без присмотра? Кого тогда надо везти первым?");
    QStringList lines;
    const QStringList openings{QStringLiteral("Сначала крестьянин"), QStringLiteral("Потом он"), QStringLiteral("Потом он"),
                               QStringLiteral("И наконец он")};
    // Each round tells a crossing there and the one back, so `i` grows by two. Seven crossings
    // make four rounds, which match the four openings.
    for (int i = 1, pair = 0; i < way.size(); i += 2, ++pair) {
        // Finds the passenger of crossing `at` by looking for the one whose side changed; -1 means
        // that the farmer was alone.
        const auto carried = [&](int at) {
            for (int k = 0; k < 3; ++k)
                if (way[at - 1][k + 1] != way[at][k + 1])
                    return k;
            return -1;
        };
        const int there = carried(i);
        QString line = openings.value(std::min(pair, 3)) + QLatin1Char(' ')
                       + (there >= 0 ? QStringLiteral("везёт на тот берег ") + str(c.acc[there]) : QStringLiteral("плывёт на тот берег один"));
        // The last crossing has no way back, because everybody is across by then.
        if (i + 1 < way.size()) {
            const int back = carried(i + 1);
            line += back >= 0 ? QStringLiteral(" и привозит обратно ") + str(c.acc[back]) : QStringLiteral(" и возвращается один");
        }
        lines << line + QLatin1Char('.');
    }
    lines << QStringLiteral("Всего %1, и быстрее не выйдет.").arg(crossings(m));
    t.explanation = lines.join(QLatin1Char(' '));
    t.typed = QString::number(m);
    t.params = QJsonObject{{QStringLiteral("puzzle"), QStringLiteral("farmer")}, {QStringLiteral("moves"), m}};
    t.effort = m * 10;
    return t;
}

// grown-ups and two children; the boat takes one grown-up or up to two children
Task family(int adults)
{
    // Indexed by `adults - 1`, so `adults` must be from 1 to 3.
    static const char16_t *kGrownUps[] = {u"Папа", u"Папа, мама", u"Папа, мама, дедушка"};
    // state: grown-ups here, children here, the boat here (1) or across (0)
    const QList<State> way = shortest(
        State{adults, 2, 1},
        [&](const State &s) {
            QList<State> out;
            // The state counts only the people on this bank. Those on the other bank are the total
            // minus that, and the two counts below are for the bank where the boat is.
            const int dir = s[2] == 1 ? -1 : 1; // here -> across takes people away from here
            const int grownHere = s[2] == 1 ? s[0] : adults - s[0];
            const int kidsHere = s[2] == 1 ? s[1] : 2 - s[1];
            if (grownHere >= 1)
                out << State{s[0] + dir, s[1], 1 - s[2]};
            // One or two children may cross, but not more than stand on the boat's bank.
            for (int k = 1; k <= std::min(2, kidsHere); ++k)
                out << State{s[0], s[1] + dir * k, 1 - s[2]};
            return out;
        },
        [](const State &s) { return s[0] == 0 && s[1] == 0; });
    // Four crossings bring one grown-up over and the boat and both sons back, and one more takes
    // the sons: 5, 9 or 13 for one, two or three grown-ups.
    const int m = int(way.size()) - 1;
    Task t;
    const QString who = QString::fromUtf16(kGrownUps[adults - 1]);
    t.story << QStringLiteral("%1 и двое сыновей хотят переправиться через реку.").arg(who)
            << QStringLiteral("Их лодка выдерживает только одного взрослого или двоих детей; плыть может и один ребёнок.")
            << QStringLiteral("Каждый раз, когда лодка плывёт через реку, — одна переправа.")
            << QStringLiteral("За какое наименьшее число переправ все окажутся на другом берегу?");
    t.hint = QStringLiteral("Как переправить одного взрослого, чтобы лодка потом вернулась назад?");
    // Unlike the other puzzles, this text is fixed and does not follow `way`. It holds as long as
    // m equals 4 * adults + 1, so a change to the boat's rules must change these sentences too.
    QStringList lines{QStringLiteral("Сначала оба сына плывут на тот берег, и один из них возвращается."),
                      QStringLiteral("Потом взрослый плывёт на тот берег, а второй сын возвращается с лодкой."),
                      QStringLiteral("За 4 переправы на том берегу стало одним взрослым больше, а сыновья снова вместе с лодкой.")};
    if (adults > 1)
        lines << QStringLiteral("Для %1 взрослых так нужно %2.").arg(adults == 2 ? QStringLiteral("двух") : QStringLiteral("трёх"))
                     .arg(crossings(4 * adults));
    lines << QStringLiteral("Последней переправой сыновья плывут вместе.") << QStringLiteral("Всего %1.").arg(crossings(m));
    t.explanation = lines.join(QLatin1Char(' '));
    t.typed = QString::number(m);
    t.params = QJsonObject{{QStringLiteral("puzzle"), QStringLiteral("family")}, {QStringLiteral("adults"), adults},
                           {QStringLiteral("moves"), m}};
    t.effort = m * 10;
    return t;
}

// Chooses a puzzle for the grade and fills in the fields that the builders above leave unset.
Task make(const TaskData &, Grade grade, quint32 seed)
{
    Dice dice(seed);
    Task t;
    // Drawn before the grade is looked at, so an easy task uses up this draw too. Moving it would
    // change which task a seed gives.
    const int which = dice.between(0, 3);
    // Above easy, two of the four values of `which` lead to the two jugs. Medium adds the farmer
    // and a family with one grown-up, the grade above it the shared milk and a family with two or
    // three.
    if (grade == Grade::Easy)
        t = twoJugs(grade, dice);
    else if (grade == Grade::Medium)
        t = which < 2 ? twoJugs(grade, dice) : which == 2 ? farmer(dice) : family(1);
    else
        t = which < 2 ? twoJugs(grade, dice) : which == 2 ? shareOut(dice) : family(2 + dice.between(0, 1));
    // Must stay the same as the id that movesKind gives.
    t.kind = QStringLiteral("moves");
    t.grade = grade;
    t.answer = TaskAnswer::Typed;
    return t;
}

} // namespace

TaskKind movesKind()
{
    return TaskKind{QStringLiteral("moves"), QStringLiteral("Переливания и переправы"), 9, TaskAnswer::Typed, make};
}

} // namespace puzzle::tasks
