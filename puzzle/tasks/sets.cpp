// SPDX-License-Identifier: GPL-3.0-or-later
#include "sets.h"

#include "dice.h"
#include "words.h"
#include "toolkit/error.h"

namespace puzzle {

namespace {

// what the pupils do, as a verb phrase in the singular and the plural
struct Doing {
    // Both forms are needed even though the kind draws no part of one pupil: in the harder grades
    // a whole circle can hold 12 + 9 = 21 pupils, and Russian gives 21 a singular verb.
    QString sg, pl;
    QString of(int n) const { return takesOne(n) ? sg : pl; }
};

// The two activities are not interchangeable: `also` names the second one for pupils already
// counted in the first, and `onlyA` belongs to the first. `either` describes the union, those in
// one circle or in both.
struct Topic {
    Doing a, b, onlyA, both, neither, either, also;
    QString everyone; // «Каждый из них ходит в бассейн, на шахматы или и туда, и туда.»
};

const QList<Topic> &topics()
{
    // Built on the first call and kept, so tellSets may hold a reference into it. Rows are filled
    // by position, in the order of Topic's fields: swapping two phrases would still compile and
    // tell a wrong story.
    static const QList<Topic> all{
        {{QStringLiteral("ходит в бассейн"), QStringLiteral("ходят в бассейн")},
         {QStringLiteral("ходит на шахматы"), QStringLiteral("ходят на шахматы")},
         {QStringLiteral("ходит только в бассейн"), QStringLiteral("ходят только в бассейн")},
         {QStringLiteral("ходит и в бассейн, и на шахматы"), QStringLiteral("ходят и в бассейн, и на шахматы")},
         {QStringLiteral("не ходит ни в бассейн, ни на шахматы"), QStringLiteral("не ходят ни в бассейн, ни на шахматы")},
         {QStringLiteral("ходит в бассейн или на шахматы"), QStringLiteral("ходят в бассейн или на шахматы")},
         {QStringLiteral("ходит ещё и на шахматы"), QStringLiteral("ходят ещё и на шахматы")},
         QStringLiteral("Каждый из них ходит в бассейн, на шахматы или и туда, и туда.")},
        {{QStringLiteral("любит яблоки"), QStringLiteral("любят яблоки")},
         {QStringLiteral("любит груши"), QStringLiteral("любят груши")},
         {QStringLiteral("любит только яблоки"), QStringLiteral("любят только яблоки")},
         {QStringLiteral("любит и яблоки, и груши"), QStringLiteral("любят и яблоки, и груши")},
         {QStringLiteral("не любит ни яблоки, ни груши"), QStringLiteral("не любят ни яблоки, ни груши")},
         {QStringLiteral("любит яблоки или груши"), QStringLiteral("любят яблоки или груши")},
         {QStringLiteral("любит ещё и груши"), QStringLiteral("любят ещё и груши")},
         QStringLiteral("Каждый из них любит яблоки, груши или и то, и другое.")},
        {{QStringLiteral("умеет кататься на коньках"), QStringLiteral("умеют кататься на коньках")},
         {QStringLiteral("умеет кататься на лыжах"), QStringLiteral("умеют кататься на лыжах")},
         {QStringLiteral("умеет кататься только на коньках"), QStringLiteral("умеют кататься только на коньках")},
         {QStringLiteral("умеет кататься и на коньках, и на лыжах"), QStringLiteral("умеют кататься и на коньках, и на лыжах")},
         {QStringLiteral("не умеет кататься ни на коньках, ни на лыжах"),
          QStringLiteral("не умеют кататься ни на коньках, ни на лыжах")},
         {QStringLiteral("умеет кататься на коньках или на лыжах"), QStringLiteral("умеют кататься на коньках или на лыжах")},
         {QStringLiteral("умеет кататься ещё и на лыжах"), QStringLiteral("умеют кататься ещё и на лыжах")},
         QStringLiteral("Каждый из них умеет кататься на коньках, на лыжах или и так, и так.")},
    };
    return all;
}

const Noun kPupils{QStringLiteral("ученик"), QStringLiteral("ученика"), QStringLiteral("учеников")};

QString pupils(int n) // «25 учеников»
{
    return counted(n, kPupils);
}

QString pupilsOfClass(int n, const Doing &d) // «15 учеников класса ходят в бассейн»
{
    return QStringLiteral("%1 класса %2").arg(pupils(n), d.of(n));
}

QString ofThem(int n, const Doing &d) // «15 из них ходят в бассейн»
{
    return QStringLiteral("%1 из них %2").arg(n).arg(d.of(n));
}

QString sum(int x, int y, const QChar &sign) // «15 + 12 = 27»
{
    // A sign other than plus means subtraction, so an addition has to be asked for with exactly
    // this character.
    return QStringLiteral("%1 %2 %3 = %4").arg(x).arg(sign).arg(y).arg(sign == QChar(u'+') ? x + y : x - y);
}

// kMinus is the typographic minus, U+2212, and not the ASCII hyphen; it is there for the printed
// text, and sum does not test for it.
const QChar kPlus(u'+'), kMinus(u'−');

} // namespace

// The four parts of the circles fix everything: the totals, the story and the answer are derived
// from them, so the numbers agree with each other. Each case shows some of the totals, records
// them in `given`, and builds in `e` the steps back to the asked number. The examples below use
// onlyA 5, onlyB 4, both 3 and neither 2.
Task tellSets(const Sets &s, Grade grade)
{
    // A topic number outside the list is clamped to the first or last topic.
    const Topic &t = topics()[qBound(0, s.topic, int(topics().size()) - 1)];
    // Each whole circle includes the shared part, so a is 5 + 3 = 8 and b is 4 + 3 = 7, while the
    // class counts that part once: 5 + 4 + 3 + 2 = 14.
    const int a = s.onlyA + s.both, b = s.onlyB + s.both, total = s.onlyA + s.onlyB + s.both + s.neither;
    // Those in at least one circle: 8 + 7 counts the shared 3 twice, so one copy is taken off,
    // which leaves 12.
    const int either = a + b - s.both;
    Task task;
    task.kind = QStringLiteral("sets");
    task.grade = grade;
    task.answer = TaskAnswer::Typed;
    // Kept as a sentence of its own with this exact wording, because asChoice leaves it out when
    // the question is turned into a choice.
    const QString number = QStringLiteral(" Напиши ответ числом.");
    const QString askOnly = QStringLiteral("Сколько учеников %1?").arg(t.onlyA.pl) + number;
    const QString askBoth = QStringLiteral("Сколько учеников %1?").arg(t.both.pl) + number;
    QStringList e;
    int answer = 0;
    QJsonObject given;
    switch (s.ask) {
    case Sets::OnlyFromOne:
        answer = s.onlyA;
        given = {{QStringLiteral("a"), a}, {QStringLiteral("both"), s.both}};
        task.story = {QStringLiteral("%1.").arg(pupilsOfClass(a, t.a)),
                      QStringLiteral("%1.").arg(ofThem(s.both, t.also)), askOnly};
        // The many-argument form of arg takes strings, hence QString::number; a plain int in
        // second place could be taken for a field width.
        e << QStringLiteral("Из тех %1, кто %2, %3 %4.").arg(QString::number(a), t.a.sg, QString::number(s.both), t.also.of(s.both));
        e << QStringLiteral("Остальные %1: %2.").arg(t.onlyA.pl, sum(a, s.both, kMinus));
        break;
    case Sets::OneFromOnly:
        // The reverse of the case above: 5 only in the first circle and 3 in both make 8.
        answer = a;
        given = {{QStringLiteral("onlyA"), s.onlyA}, {QStringLiteral("both"), s.both}};
        task.story = {QStringLiteral("%1, а %2 %3.").arg(pupilsOfClass(s.onlyA, t.onlyA), QString::number(s.both), t.both.of(s.both)),
                      QStringLiteral("Сколько всего учеников класса %1?").arg(t.a.pl) + number};
        e << QStringLiteral("Среди тех, кто %1, есть и те %2, кто %3, и те %4, кто %5.")
                 .arg(t.a.sg, QString::number(s.onlyA), t.onlyA.sg, QString::number(s.both), t.both.sg);
        e << QStringLiteral("Всего их %1.").arg(sum(s.onlyA, s.both, kPlus));
        break;
    case Sets::NeitherFromAll:
        answer = s.neither;
        given = {{QStringLiteral("total"), total}, {QStringLiteral("a"), a}, {QStringLiteral("b"), b}, {QStringLiteral("both"), s.both}};
        task.story = {QStringLiteral("В классе %1.").arg(pupils(total)),
                      QStringLiteral("%1, %2, а %3.").arg(ofThem(a, t.a), QStringLiteral("%1 %2").arg(b).arg(t.b.of(b)),
                                                          QStringLiteral("%1 %2").arg(s.both).arg(t.both.of(s.both))),
                      QStringLiteral("Сколько учеников %1?").arg(t.neither.pl) + number};
        // Inclusion and exclusion in three steps: 8 + 7 = 15, then 15 − 3 = 12 in some circle,
        // then 14 − 12 = 2 outside both.
        e << QStringLiteral("Сложим: %1.").arg(sum(a, b, kPlus));
        e << QStringLiteral("Те %1, кто %2, посчитаны дважды, поэтому тех, кто %3, %4.")
                 .arg(QString::number(s.both), t.both.sg, t.either.sg, sum(a + b, s.both, kMinus));
        e << QStringLiteral("Остальные %1: %2.").arg(t.neither.pl, sum(total, either, kMinus));
        break;
    case Sets::BothFromEveryone:
        answer = s.both;
        // Zero is written out because this case depends on it: `total` is built with s.neither, so
        // the excess of a + b over the class equals `both` only when nobody is outside the
        // circles. With 5, 4, 3 and 0 the class has 12 pupils, and 15 − 12 = 3. A caller must pass
        // neither as 0, as the kind does.
        given = {{QStringLiteral("total"), total}, {QStringLiteral("a"), a}, {QStringLiteral("b"), b}, {QStringLiteral("neither"), 0}};
        task.story = {QStringLiteral("В классе %1.").arg(pupils(total)), t.everyone,
                      QStringLiteral("%1, а %2.").arg(ofThem(a, t.a), QStringLiteral("%1 %2").arg(b).arg(t.b.of(b))), askBoth};
        e << QStringLiteral("Сложим: %1.").arg(sum(a, b, kPlus));
        e << QStringLiteral("Это больше, чем учеников в классе, на %1.").arg(sum(a + b, total, kMinus));
        e << QStringLiteral("Лишние %1 — это те, кого посчитали дважды: кто %2.").arg(QString::number(s.both), t.both.sg);
        break;
    case Sets::TotalFromAll:
        answer = total;
        given = {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}, {QStringLiteral("both"), s.both}, {QStringLiteral("neither"), s.neither}};
        task.story = {QStringLiteral("%1, %2, а %3.").arg(pupilsOfClass(a, t.a), QStringLiteral("%1 %2").arg(b).arg(t.b.of(b)),
                                                          ofThem(s.both, t.both)),
                      QStringLiteral("Ещё %1 %2.").arg(pupils(s.neither), t.neither.of(s.neither)),
                      QStringLiteral("Сколько учеников в классе?") + number};
        e << QStringLiteral("Сложим: %1.").arg(sum(a, b, kPlus));
        e << QStringLiteral("Те %1, кто %2, посчитаны дважды: %3.").arg(QString::number(s.both), t.both.sg, sum(a + b, s.both, kMinus));
        e << QStringLiteral("Прибавим тех, кто %1: %2.").arg(t.neither.sg, sum(either, s.neither, kPlus));
        break;
    // The two cases share their facts and the way to `both`: 14 − 2 = 12 in some circle, 8 + 7 =
    // 15, and the excess 15 − 12 = 3 is the shared part. OnlyFromNeither goes one step further, 8
    // − 3 = 5, which is why `answer` is set at the end of the block and not at its start.
    case Sets::BothFromNeither:
    case Sets::OnlyFromNeither:
        given = {{QStringLiteral("total"), total}, {QStringLiteral("a"), a}, {QStringLiteral("b"), b}, {QStringLiteral("neither"), s.neither}};
        task.story = {QStringLiteral("В классе %1.").arg(pupils(total)),
                      QStringLiteral("%1, %2, а %3.").arg(ofThem(a, t.a), QStringLiteral("%1 %2").arg(b).arg(t.b.of(b)),
                                                          QStringLiteral("%1 %2").arg(s.neither).arg(t.neither.of(s.neither))),
                      s.ask == Sets::BothFromNeither ? askBoth : askOnly};
        e << QStringLiteral("Тех, кто %1, %2.").arg(t.either.sg, sum(total, s.neither, kMinus));
        e << QStringLiteral("Сложим: %1, это на %2 больше.").arg(sum(a, b, kPlus), sum(a + b, either, kMinus));
        e << QStringLiteral("Лишние %1 — те, кого посчитали дважды: кто %2.").arg(QString::number(s.both), t.both.sg);
        if (s.ask == Sets::OnlyFromNeither) {
            e << QStringLiteral("Тех, кто %1, %2.").arg(t.onlyA.sg, sum(a, s.both, kMinus));
            answer = s.onlyA;
        } else {
            answer = s.both;
        }
        break;
    }
    e << (s.ask == Sets::TotalFromAll ? QStringLiteral("Значит, в классе %1.").arg(pupils(answer))
                                      : QStringLiteral("Значит, таких учеников %1.").arg(answer));
    task.typed = QString::number(answer);
    task.explanation = e.join(QLatin1Char(' '));
    task.hint = QStringLiteral("Нарисуй два круга, которые пересекаются: в одном те, кто %1, в другом — кто %2. "
                               "Кто попадёт в общую часть?")
                    .arg(t.a.sg, t.b.sg);
    // Indexed by the value of Sets::Case, so the entries must stay in the enum's order, as must
    // `effort` below and `answers` in the kind. Two names occur twice because different facts can
    // lead to the same question; `case` in the params keeps those apart.
    static const QStringList asks{QStringLiteral("onlyA"), QStringLiteral("a"),    QStringLiteral("neither"), QStringLiteral("both"),
                                  QStringLiteral("total"), QStringLiteral("both"), QStringLiteral("onlyA")};
    task.params = {{QStringLiteral("ask"), asks[s.ask]}, {QStringLiteral("given"), given}, {QStringLiteral("case"), int(s.ask)}};
    static const QList<int> effort{1, 1, 3, 4, 3, 5, 6};
    task.effort = effort[s.ask];
    return task;
}

TaskKind setsKind()
{
    TaskKind k;
    k.id = QStringLiteral("sets");
    k.name = QStringLiteral("Круги Эйлера");
    k.age = 9;
    k.answer = TaskAnswer::Typed;
    // The draws come in a fixed order from one seeded Dice, so reordering them, adding one or
    // changing a range gives existing seeds different tasks.
    k.make = [](const TaskData &, Grade grade, quint32 seed) {
        Dice dice(seed);
        Sets s;
        s.topic = dice.between(0, int(topics().size()) - 1);
        switch (grade) {
        case Grade::Easy: s.ask = dice.chance(50) ? Sets::OnlyFromOne : Sets::OneFromOnly; break;
        case Grade::Medium: s.ask = dice.pick(QList<Sets::Case>{Sets::NeitherFromAll, Sets::BothFromEveryone, Sets::TotalFromAll}); break;
        default: s.ask = dice.chance(50) ? Sets::BothFromNeither : Sets::OnlyFromNeither; break;
        }
        const int high = grade == Grade::Easy ? 10 : 12;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The lower bound of 2 leaves no part of the circles empty or down to a single pupil.
            s.onlyA = dice.between(2, high);
            s.onlyB = dice.between(2, high);
            s.both = dice.between(2, grade == Grade::Easy ? 8 : 9);
            s.neither = s.ask == Sets::BothFromEveryone ? 0 : dice.between(2, 6);
            // An answer that takes the singular is drawn again. In these ranges that concerns the
            // class total, which can reach 12 + 12 + 9 + 6 = 39 and so pass through 21 and 31; the
            // other answers lie between 2 and 18.
            const int answers[] = {s.onlyA, s.onlyA + s.both, s.neither, s.both, s.onlyA + s.onlyB + s.both + s.neither, s.both, s.onlyA};
            if (!takesOne(answers[s.ask]))
                return tellSets(s, grade);
        }
        throw toolkit::Error(QStringLiteral("Не получилось придумать задачу про круги."));
    };
    return k;
}

} // namespace puzzle
