// SPDX-License-Identifier: GPL-3.0-or-later
// Knights and liars: knights always tell the truth, liars always lie. Two or
// three islanders speak; exactly one way of saying who is who fits their
// words, and it is found by supposing one of them a knight.
#include "logickinds.h"
#include "dice.h"
#include "words.h"

#include "toolkit/error.h"

#include <optional>

namespace puzzle::tasks {

namespace {

// the past tense that agrees with the child: said(p, "сказал", "сказала")
QString said(const Person &p, const QString &he, const QString &she)
{
    return p.girl ? she : he;
}

struct Saying {
    enum Kind { Knight, Liar, BothKnights, BothLiars, Differ, CountOne, CountTwo, AllLiars, SomeLiar, AllKnights } kind;
    int about = -1; // the other islander for the first five
};

using Types = QList<bool>; // true: a knight

bool value(const Saying &w, int speaker, const Types &t)
{
    int knights = 0;
    for (bool k : t)
        knights += k;
    switch (w.kind) {
    case Saying::Knight:
        return t[w.about];
    case Saying::Liar:
        return !t[w.about];
    case Saying::BothKnights:
        return t[speaker] && t[w.about];
    case Saying::BothLiars:
        return !t[speaker] && !t[w.about];
    case Saying::Differ:
        return t[speaker] != t[w.about];
    case Saying::CountOne:
        return knights == 1;
    case Saying::CountTwo:
        return knights == 2;
    case Saying::AllLiars:
        return knights == 0;
    case Saying::SomeLiar:
        return knights < t.size();
    case Saying::AllKnights:
        return knights == t.size();
    }
    return false;
}

// the islanders whose type the words depend on
QList<int> named(const Saying &w, int speaker, int n)
{
    if (w.about >= 0)
        return {speaker, w.about};
    QList<int> all;
    for (int i = 0; i < n; ++i)
        all << i;
    return all;
}

QString wordsOf(const Saying &w, int speaker, const QList<Person> &p)
{
    const int n = int(p.size());
    const bool girls = w.about >= 0 && p[speaker].girl && p[w.about].girl;
    const QString both = girls ? QStringLiteral("обе") : QStringLiteral("оба");
    const QString we = n == 2 ? QStringLiteral("Мы ") + both : QStringLiteral("Мы с ") + (w.about >= 0 ? p[w.about].ins : QString()) + QLatin1Char(' ') + both;
    switch (w.kind) {
    case Saying::Knight:
        return p[w.about].nom + QStringLiteral(" — рыцарь");
    case Saying::Liar:
        return p[w.about].nom + QStringLiteral(" — лжец");
    case Saying::BothKnights:
        return we + QStringLiteral(" рыцари");
    case Saying::BothLiars:
        return we + QStringLiteral(" лжецы");
    case Saying::Differ:
        return QStringLiteral("Один из нас рыцарь, а другой — лжец");
    case Saying::CountOne:
        return QStringLiteral("Среди нас ровно один рыцарь");
    case Saying::CountTwo:
        return QStringLiteral("Среди нас ровно два рыцаря");
    case Saying::AllLiars:
        return QStringLiteral("Мы все лжецы");
    case Saying::SomeLiar:
        return QStringLiteral("Среди нас есть лжец");
    case Saying::AllKnights:
        return QStringLiteral("Мы все рыцари");
    }
    return {};
}

QString type(bool knight)
{
    return knight ? QStringLiteral("рыцарь") : QStringLiteral("лжец");
}

// the knights, as a variant says them: "Только Аня", "Аня и Коля", "Оба", "Никто"
QString knightsText(unsigned set, const QList<Person> &p)
{
    const int n = int(p.size());
    QStringList who;
    bool girls = true;
    for (int i = 0; i < n; ++i) {
        girls = girls && p[i].girl;
        if (set & (1u << i))
            who << p[i].nom;
    }
    if (who.isEmpty())
        return QStringLiteral("Никто");
    if (who.size() == n)
        return n == 2 ? (girls ? QStringLiteral("Обе") : QStringLiteral("Оба")) : QStringLiteral("Все трое");
    if (who.size() == 1)
        return QStringLiteral("Только ") + who.front();
    return listed(who);
}

// Reasons as a child does from what is known: a saying whose words fit only
// one way fixes the types it names; a saying that fits no way is a
// contradiction. Returns false at a contradiction; `lines` gets the steps.
bool reason(QList<std::optional<bool>> &known, const QList<Saying> &says, const QList<Person> &p, QStringList &lines)
{
    const int n = int(p.size());
    for (bool changed = true; changed;) {
        changed = false;
        for (int s = 0; s < n; ++s) {
            const QList<int> vars = named(says[s], s, n);
            QList<int> unknown;
            for (int v : vars)
                if (!known[v] && !unknown.contains(v))
                    unknown << v;
            // every way the unknown types may be that fits the words
            QList<Types> fits;
            for (unsigned m = 0; m < (1u << unknown.size()); ++m) {
                Types t(n, false);
                for (int i = 0; i < n; ++i)
                    t[i] = known[i].value_or(false);
                for (int u = 0; u < unknown.size(); ++u)
                    t[unknown[u]] = m & (1u << u);
                if (value(says[s], s, t) == t[s])
                    fits << t;
            }
            const auto words = [&] { return QStringLiteral("слова %1 «%2»").arg(p[s].gen, wordsOf(says[s], s, p)); };
            if (fits.isEmpty()) {
                if (known[s])
                    lines << QStringLiteral("Но тогда %1 не могут быть %2, а ведь %3 — %4.")
                                 .arg(words(), *known[s] ? QStringLiteral("правдой") : QStringLiteral("ложью"), p[s].nom, type(*known[s]));
                else
                    lines << QStringLiteral("Но тогда %1 не %2 бы сказать «%3»: так не скажет ни рыцарь, ни лжец.")
                                 .arg(p[s].nom, said(p[s], QStringLiteral("мог"), QStringLiteral("могла")), wordsOf(says[s], s, p));
                return false;
            }
            QList<int> fixed;
            for (int u : std::as_const(unknown)) {
                bool same = true;
                for (const Types &t : std::as_const(fits))
                    same = same && t[u] == fits.front()[u];
                if (same)
                    fixed << u;
            }
            if (fixed.isEmpty())
                continue;
            QStringList knights, liars;
            for (int u : std::as_const(fixed)) {
                known[u] = fits.front()[u];
                (*known[u] ? knights : liars) << p[u].nom;
            }
            QStringList parts;
            if (!knights.isEmpty())
                parts << listed(knights) + (knights.size() == 1 ? QStringLiteral(" — рыцарь") : QStringLiteral(" — рыцари"));
            if (!liars.isEmpty())
                parts << listed(liars) + (liars.size() == 1 ? QStringLiteral(" — лжец") : QStringLiteral(" — лжецы"));
            const QString found = parts.join(QStringLiteral(", а "));
            if (known[s] && !fixed.contains(s))
                lines << QStringLiteral("Тогда %1 — %2, значит, %3.")
                             .arg(words(), *known[s] ? QStringLiteral("правда") : QStringLiteral("ложь"), found);
            else if (fixed.contains(s))
                // the speaker cannot be the other type: its words would then be true (a liar) or false (a knight)
                lines << QStringLiteral("%1 не может быть %2: тогда %3 слова «%4» были бы %5. Значит, %6.")
                             .arg(p[s].nom, *known[s] ? QStringLiteral("лжецом") : QStringLiteral("рыцарем"),
                                  p[s].girl ? QStringLiteral("её") : QStringLiteral("его"), wordsOf(says[s], s, p),
                                  *known[s] ? QStringLiteral("правдой") : QStringLiteral("ложью"), found);
            else
                lines << QStringLiteral("Тогда из слов %1 «%2» выходит: %3.").arg(p[s].gen, wordsOf(says[s], s, p), found);
            changed = true;
        }
    }
    return true;
}

Task make(const TaskData &data, Grade grade, quint32 seed)
{
    Dice dice(seed);
    const int n = grade == Grade::Easy ? 2 : 3;
    const QList<Person> p = pickPeople(data, n, dice);
    for (int attempt = 0; attempt < 3000; ++attempt) {
        // who speaks: everyone (medium and hard with three), or only some
        QList<Saying> says;
        for (int s = 0; s < n; ++s) {
            int other = dice.between(0, n - 2);
            if (other >= s)
                ++other;
            // words about one other islander twice as often as words about all
            QList<Saying::Kind> kinds{Saying::Knight, Saying::Liar, Saying::BothKnights, Saying::BothLiars};
            if (n == 2)
                kinds << Saying::Differ;
            if (n == 3)
                kinds << kinds << Saying::CountOne << Saying::CountTwo << Saying::AllLiars << Saying::SomeLiar << Saying::AllKnights;
            const Saying::Kind k = dice.pick(kinds);
            says << Saying{k, k <= Saying::Differ ? other : -1};
        }
        // no two islanders say the same words about all of them
        bool again = false;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                again = again || (says[a].about < 0 && says[a].kind == says[b].kind);
        // "Среди нас есть лжец" makes a knight at once: not in every task
        for (const Saying &w : std::as_const(says))
            again = again || (w.kind == Saying::SomeLiar && dice.between(0, 2) != 0);
        if (again)
            continue;
        // exactly one way fits
        QList<unsigned> solutions;
        for (unsigned m = 0; m < (1u << n); ++m) {
            Types t(n);
            for (int i = 0; i < n; ++i)
                t[i] = m & (1u << i);
            bool ok = true;
            for (int s = 0; s < n; ++s)
                ok = ok && value(says[s], s, t) == t[s];
            if (ok)
                solutions << m;
        }
        if (solutions.size() != 1)
            continue;
        const unsigned answer = solutions.front();

        // the shortest telling: suppose one islander wrong and meet a contradiction
        QStringList best;
        int bestKey = 0;
        for (int key = 0; key < n; ++key) {
            const bool right = answer & (1u << key);
            QList<std::optional<bool>> known(n);
            known[key] = !right;
            QStringList lines{QStringLiteral("Пусть %1 — %2.").arg(p[key].nom, type(!right))};
            if (reason(known, says, p, lines))
                continue;
            lines << QStringLiteral("Значит, %1 — %2.").arg(p[key].nom, type(right));
            QList<std::optional<bool>> sure(n);
            sure[key] = right;
            if (!reason(sure, says, p, lines))
                continue;
            bool all = true;
            for (const auto &k : sure)
                all = all && k.has_value();
            if (!all)
                continue;
            if (best.isEmpty() || lines.join(QLatin1Char(' ')).size() < best.join(QLatin1Char(' ')).size()) {
                best = lines;
                bestKey = key;
            }
        }
        // the steps of reasoning besides the supposition and its end; with
        // the answer at most six sentences
        const int steps = int(best.size()) - 2;
        int sentences = 1;
        for (const QString &line : std::as_const(best))
            sentences += int(line.count(QStringLiteral(". "))) + 1;
        if (best.isEmpty() || sentences > 6 || (grade == Grade::Medium && steps > 2) || (grade == Grade::Hard && steps < 3))
            continue;

        // the variants: the right one, taking every word at its face (all
        // knights), and the ones that differ in one islander
        QList<unsigned> wrong;
        const unsigned all = (1u << n) - 1;
        for (int i = 0; i < n; ++i)
            wrong << (answer ^ (1u << i));
        wrong << all << 0u << (all ^ answer);
        QList<unsigned> variants{answer};
        for (unsigned w : std::as_const(wrong))
            if (!variants.contains(w))
                variants << w;
        const int count = grade == Grade::Hard ? 5 : 4;
        while (variants.size() > count)
            variants.removeLast();
        dice.shuffle(variants);

        Task t;
        t.kind = QStringLiteral("knights");
        t.grade = grade;
        t.answer = TaskAnswer::Choice;
        QStringList names;
        for (const Person &x : p)
            names << x.nom;
        t.story << QStringLiteral("На острове живут рыцари и лжецы. Рыцари всегда говорят правду, а лжецы всегда лгут.")
                << QStringLiteral("Путешественник встретил на острове %1.").arg(listed([&] {
                       QStringList acc;
                       for (const Person &x : p)
                           acc << x.acc;
                       return acc;
                   }()));
        for (int s = 0; s < n; ++s)
            t.story << p[s].nom + QLatin1Char(' ') + said(p[s], QStringLiteral("сказал"), QStringLiteral("сказала")) + QStringLiteral(": «")
                           + wordsOf(says[s], s, p) + QStringLiteral("».");
        t.story << QStringLiteral("Кто из них рыцарь?");
        for (unsigned v : std::as_const(variants))
            t.variants << knightsText(v, p);
        t.right = int(variants.indexOf(answer)) + 1;
        const bool supposed = !(answer & (1u << bestKey));
        t.hint = QStringLiteral("Предположи, что %1 — %2. Тогда %3 слова — %4. Что из этого следует?")
                     .arg(p[bestKey].nom, type(supposed), p[bestKey].girl ? QStringLiteral("её") : QStringLiteral("его"),
                          supposed ? QStringLiteral("правда") : QStringLiteral("ложь"));
        QString last = knightsText(answer, p);
        if (!names.contains(last.section(QLatin1Char(' '), 0, 0)))
            last[0] = last[0].toLower();
        best << QStringLiteral("Ответ: ") + last + QLatin1Char('.');
        t.explanation = best.join(QLatin1Char(' '));
        t.params = QJsonObject{{QStringLiteral("islanders"), n}, {QStringLiteral("steps"), steps}};
        t.effort = n * 10 + steps * 10;
        return t;
    }
    throw toolkit::Error(QStringLiteral("Не удалось составить задачу «Рыцари и лжецы»"));
}

} // namespace

TaskKind knightsKind()
{
    return TaskKind{QStringLiteral("knights"), QStringLiteral("Рыцари и лжецы"), 10, TaskAnswer::Choice, make};
}

} // namespace puzzle::tasks
