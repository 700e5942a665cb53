// SPDX-License-Identifier: GPL-3.0-or-later
// Truth and lies: one of the children did it, each says something, and we
// know how many told the truth; only one of them fits.
#include "logickinds.h"
#include "dice.h"
#include "words.h"

#include "toolkit/error.h"

namespace puzzle::tasks {

namespace {

// the past tense that agrees with the child: said(p, "сказал", "сказала")
QString said(const Person &p, const QString &he, const QString &she)
{
    return p.girl ? she : he;
}

// `opening` takes the list of children at %1. `object` is a field of its own, in the accusative,
// because the explanation puts it before the verb.
struct Deed {
    const char16_t *opening; // what was found; %1: the children
    const char16_t *question;
    const char16_t *he, *she; // the verb
    const char16_t *object;   // "вазу"
};

const Deed kDeeds[] = {
    {u"Мама увидела, что кто-то разбил вазу. Дома были %1.", u"Кто разбил вазу?", u"разбил", u"разбила", u"вазу"},
    {u"Бабушка увидела, что кто-то съел все конфеты. Дома были %1.", u"Кто съел все конфеты?", u"съел", u"съела", u"все конфеты"},
    {u"Папа увидел, что кто-то пролил сок на скатерть. За столом сидели %1.", u"Кто пролил сок на скатерть?", u"пролил", u"пролила", u"сок на скатерть"},
    {u"Дедушка не может найти очки: кто-то их спрятал. Дома были %1.", u"Кто спрятал очки?", u"спрятал", u"спрятала", u"очки"},
    {u"Кто-то разбил мячом окно в классе. На перемене в классе были %1.", u"Кто разбил окно?", u"разбил", u"разбила", u"окно"},
};

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// what one child says about who did it
struct Saying {
    enum Kind { NotMe, Me, It, NotIt, Lies, Truthful } kind;
    int about = -1; // It, NotIt: a child; Lies, Truthful: the child whose words are judged
};

// whether the words of `speaker` are true when `culprit` did it
bool holds(const QList<Saying> &says, int speaker, int culprit)
{
    // Lies and Truthful look up the judged child's own words for the same culprit, so the
    // recursion ends only if judgements form no circle. make keeps to this by having at most one
    // judge, who judges somebody else. If a child says that another lies, and that other one says
    // «Это не я» but is the culprit, the inner result is false and the outer one true.
    const Saying &w = says[speaker];
    switch (w.kind) {
    case Saying::NotMe:
        return culprit != speaker;
    case Saying::Me:
        return culprit == speaker;
    case Saying::It:
        return culprit == w.about;
    case Saying::NotIt:
        return culprit != w.about;
    case Saying::Lies:
        return !holds(says, w.about, culprit);
    case Saying::Truthful:
        return holds(says, w.about, culprit);
    }
    return false;
}

// what is known of the count: the truthful (`truth` true) or the liars
struct Rule {
    int count;      // how many told the truth
    // `count` stays the number of truthful children even when this is set: in a story of three
    // where two lied it is 1. The flag changes the wording and which children `told` lists.
    bool byLiars;   // said of the liars
    const char16_t *told;  // the story's line
    const char16_t *check; // what must be: "правду сказал только один"
};

QString wordsOf(const QList<Person> &kids, const QList<Saying> &says, int i)
{
    const Saying &w = says[i];
    switch (w.kind) {
    case Saying::NotMe:
        return QStringLiteral("Это не я");
    case Saying::Me:
        return QStringLiteral("Это я");
    case Saying::It:
        return QStringLiteral("Это ") + kids[w.about].nom;
    case Saying::NotIt:
        return QStringLiteral("Это не ") + kids[w.about].nom;
    case Saying::Lies:
        return kids[w.about].nom + QStringLiteral(" говорит неправду");
    case Saying::Truthful:
        return kids[w.about].nom + QStringLiteral(" говорит правду");
    }
    return {};
}

// Builds a puzzle by trial: a rule and sayings are drawn, each child is tested as the culprit, and
// the attempt is kept when exactly one fits. The table of who would be truthful then supplies the
// explanation too.
Task make(const TaskData &data, Grade grade, quint32 seed)
{
    Dice dice(seed);
    // Drawn once, before the loop, so a failed attempt does not change the cast; a group of three
    // uses the first three.
    const QList<Person> four = pickPeople(data, 4, dice);
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int n = grade == Grade::Easy ? 3 : grade == Grade::Medium ? 3 + dice.between(0, 1) : 4;
        const bool meta = grade == Grade::Hard;
        QList<Rule> rules;
        // Easy and a Medium group of four choose between these two rules, and Hard has a third one
        // besides. A Medium group of three gets neither of them, just the rule about two liars.
        if (grade == Grade::Easy || n == 4) {
            rules << Rule{1, false, u"Известно, что правду сказал только один из них.", u"правду сказал только один"}
                  << Rule{n - 1, true, u"Известно, что солгал только один из них.", u"солгал только один"};
        }
        if (grade == Grade::Medium && n == 3)
            rules << Rule{1, true, u"Известно, что двое из них солгали.", u"солгали двое"};
        if (grade == Grade::Hard)
            rules << Rule{2, false, u"Известно, что двое из них сказали правду, а двое солгали.", u"правду сказали двое"};
        const Rule rule = dice.pick(rules);

        const QList<Person> kids = four.mid(0, n);
        QList<Saying> says;
        for (int i = 0; i < n; ++i) {
            const int r = dice.between(0, 9);
            // Picks one of the n − 1 others: values from i upward move up by one. For i = 1 of
            // three children, 0 stays 0 and 1 becomes 2, so nobody speaks of himself by name.
            int other = dice.between(0, n - 2);
            if (other >= i)
                ++other;
            if (r < 4)
                says << Saying{Saying::NotMe};
            else if (r < 7)
                says << Saying{Saying::It, other};
            else if (r < 9)
                says << Saying{Saying::NotIt, other};
            else
                says << Saying{Saying::Me};
        }
        if (meta) {
            // one child judges another's words
            const int judge = dice.between(0, n - 1);
            int judged = dice.between(0, n - 2);
            if (judged >= judge)
                ++judged;
            // Replaces one plain saying. The judged child is somebody else and keeps a plain one,
            // which is what lets holds stop.
            says[judge] = Saying{dice.chance(50) ? Saying::Lies : Saying::Truthful, judged};
        }
        QList<int> fits;
        QList<QList<int>> truthful(n);
        // Take the sayings «Это не я», «Это не я» and a third child naming the first. For culprits
        // 0, 1 and 2 the number of truthful children is 2, 1 and 2. Under the rule of one truthful
        // child the answer is child 1; under the rule of one liar, count 2, both 0 and 2 fit and
        // the attempt is dropped.
        for (int c = 0; c < n; ++c) {
            for (int i = 0; i < n; ++i)
                if (holds(says, i, c))
                    truthful[c] << i;
            if (truthful[c].size() == rule.count)
                fits << c;
        }
        if (fits.size() != 1)
            continue;
        const int culprit = fits.front();
        const Deed &deed = kDeeds[dice.between(0, int(std::size(kDeeds)) - 1)];

        Task t;
        t.kind = QStringLiteral("truth");
        t.grade = grade;
        t.answer = TaskAnswer::Choice;
        QStringList names;
        for (const Person &p : kids)
            names << p.nom;
        t.story << s(deed.opening).arg(listed(names));
        for (int i = 0; i < n; ++i)
            t.story << kids[i].nom + QLatin1Char(' ') + said(kids[i], QStringLiteral("сказал"), QStringLiteral("сказала")) + QStringLiteral(": «")
                           + wordsOf(kids, says, i) + QStringLiteral("».");
        t.story << s(rule.told) << s(deed.question);
        t.variants = names;
        // The variants follow the order of `kids`, so the index needs just the shift to counting
        // from 1.
        t.right = culprit + 1;

        const auto did = [&](int c) {
            return s(deed.object) + QLatin1Char(' ') + said(kids[c], s(deed.he), s(deed.she)) + QLatin1Char(' ') + kids[c].nom;
        };
        // who told the truth (or who lied) if `c` did it
        const auto told = [&](int c) {
            // With byLiars set the comparison picks those missing from the truthful list, so `who`
            // holds the liars. A wrong culprit can leave this list empty or full, hence the
            // separate wordings for none and all.
            QStringList who;
            for (int i = 0; i < n; ++i)
                if (truthful[c].contains(i) != rule.byLiars)
                    who << kids[i].nom;
            if (who.isEmpty())
                return rule.byLiars ? QStringLiteral("не солгал никто") : QStringLiteral("правду не сказал никто");
            if (who.size() == n)
                return (rule.byLiars ? QStringLiteral("солгали") : QStringLiteral("правду сказали")) + QStringLiteral(" все");
            if (who.size() == 1) {
                int i = int(names.indexOf(who.front()));
                return (rule.byLiars ? said(kids[i], QStringLiteral("солгал"), QStringLiteral("солгала"))
                                     : QStringLiteral("правду ") + said(kids[i], QStringLiteral("сказал"), QStringLiteral("сказала")))
                       + QStringLiteral(" только ") + who.front();
            }
            return (rule.byLiars ? QStringLiteral("солгали ") : QStringLiteral("правду сказали ")) + listed(who);
        };
        t.hint = QStringLiteral("Предположи, что %1. Кто тогда %2?")
                     .arg(did(0), rule.byLiars ? QStringLiteral("солгал") : QStringLiteral("сказал правду"));
        QStringList lines;
        // Wrong suspects come first and the culprit last, so the text ends at the answer: four
        // sentences for three children, five for four.
        for (int c = 0; c < n; ++c)
            if (c != culprit)
                lines << QStringLiteral("Если %1, то %2, а по условию %3.").arg(did(c), told(c), s(rule.check));
        lines << QStringLiteral("Если %1, то %2 — всё сходится.").arg(did(culprit), told(culprit));
        lines << QStringLiteral("Значит, ") + did(culprit) + QLatin1Char('.');
        t.explanation = lines.join(QLatin1Char(' '));
        t.params = QJsonObject{{QStringLiteral("people"), n},
                               {QStringLiteral("truthful"), rule.count},
                               {QStringLiteral("byLiars"), rule.byLiars},
                               {QStringLiteral("judged"), meta}};
        // Three children with one truthful give 30; with one liar they give 30 + 5 + 10 = 45,
        // since two are then truthful; Hard with two truthful of four gives 40 + 20 + 10 = 70.
        t.effort = n * 10 + (rule.byLiars ? 5 : 0) + (meta ? 20 : 0) + (rule.count == 2 ? 10 : 0);
        return t;
    }
    throw toolkit::Error(QStringLiteral("Не удалось составить задачу «Правда и ложь»"));
}

} // namespace

TaskKind truthKind()
{
    return TaskKind{QStringLiteral("truth"), QStringLiteral("Правда и ложь"), 8, TaskAnswer::Choice, make};
}

} // namespace puzzle::tasks
