// SPDX-License-Identifier: GPL-3.0-or-later
#include "teller.h"

#include "puzzle/generator.h"
#include "toolkit/error.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace puzzle::generator {

using toolkit::Error;

namespace {

// A form missing from the word falls back to the nominative: reading an absent key gives an empty
// string, so a word whose forms coincide can leave them out.
QString form(const QJsonObject &word, const QString &wordCase)
{
    const QString f = word[wordCase].toString();
    return f.isEmpty() ? word[kNom].toString() : f;
}

// "Аня, Оля и Катя"
QString list(const QStringList &forms)
{
    // With one form there is nothing to join and with none the result is empty; this also
    // guarantees that takeLast() below has an element to take.
    if (forms.size() < 2)
        return forms.join(QString());
    QStringList first = forms;
    const QString last = first.takeLast();
    return first.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// Only the exact value "f" counts as female, so a name with a missing or different gender is
// treated as masculine.
bool girl(const QJsonObject &name)
{
    return name[QStringLiteral("gender")].toString() == QLatin1String("f");
}

// words that agree with who is meant: "каждый"/"каждая", "один"/"одна", "тот"/"та"
QString agreeing(const QString &word, bool female, const QString &wordCase)
{
    static const QHash<QString, QStringList> forms{
        // nom, gen, dat, ins; masculine then feminine
        {QStringLiteral("each"), {QStringLiteral("каждый"), QStringLiteral("каждого"), QStringLiteral("каждому"), QStringLiteral("каждым"),
                                  QStringLiteral("каждая"), QStringLiteral("каждой"), QStringLiteral("каждой"), QStringLiteral("каждой")}},
        {QStringLiteral("one"), {QStringLiteral("один"), QStringLiteral("одного"), QStringLiteral("одному"), QStringLiteral("одним"),
                                 QStringLiteral("одна"), QStringLiteral("одной"), QStringLiteral("одной"), QStringLiteral("одной")}},
        {QStringLiteral("other"), {QStringLiteral("другой"), QStringLiteral("другого"), QStringLiteral("другому"), QStringLiteral("другим"),
                                   QStringLiteral("другая"), QStringLiteral("другой"), QStringLiteral("другой"), QStringLiteral("другой")}},
        {QStringLiteral("that"), {QStringLiteral("тот"), QStringLiteral("того"), QStringLiteral("тому"), QStringLiteral("тем"),
                                  QStringLiteral("та"), QStringLiteral("той"), QStringLiteral("той"), QStringLiteral("той")}},
    };
    static const QStringList cases{kNom, QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")};
    // A case outside the four gives -1 from indexOf and is raised to 0, the nominative.
    const int at = std::max(0, int(cases.indexOf(wordCase)));
    // Each list holds four masculine forms and then four feminine ones in the order of `cases`, so
    // "ins" for a girl is 3 + 4 = 7, the last entry. An unknown word gives an empty list, and
    // value() then returns an empty string instead of failing. Adding a case means changing the 4
    // and every row together.
    return forms.value(word).value(at + (female ? 4 : 0));
}

// the children of a story, as a group: "ребята", "девочки", "мальчики"
QString kids(const QList<QJsonObject> &people, const QString &wordCase)
{
    const bool girls = std::all_of(people.begin(), people.end(), girl);
    const bool boys = std::none_of(people.begin(), people.end(), girl);
    static const QStringList cases{kNom, QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")};
    static const QStringList mixed{QStringLiteral("ребята"), QStringLiteral("ребят"), QStringLiteral("ребятам"), QStringLiteral("ребятами")};
    static const QStringList f{QStringLiteral("девочки"), QStringLiteral("девочек"), QStringLiteral("девочкам"), QStringLiteral("девочками")};
    static const QStringList m{QStringLiteral("мальчики"), QStringLiteral("мальчиков"), QStringLiteral("мальчикам"), QStringLiteral("мальчиками")};
    const int at = std::max(0, int(cases.indexOf(wordCase)));
    // An empty list satisfies both all_of and none_of, so it takes the feminine word because
    // `girls` is tested first.
    return (girls ? f : boys ? m : mixed).value(at);
}

QString capital(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// Fills a sentence pattern: each {what:form} by what `value` gives for it;
// then the commas a clause left before a full stop or another comma go.
QString fill(const QString &pattern, const std::function<QString(const QString &, const QString &)> &value)
{
    // The first group is the token's name and the optional second one its case: {b:gen} gives "b"
    // and "gen", while {b} has an empty second group and is asked for in the nominative. The
    // expression is built once per thread and reused.
    thread_local const QRegularExpression token(QStringLiteral("\\{(\\w+)(?::(\\w+))?\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = token.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text between tokens is copied as it stands. Values go straight to `out` and are not
        // scanned again, so braces inside a value would not be expanded.
        out += pattern.mid(at, m.capturedStart() - at);
        out += value(m.captured(1), m.captured(2).isEmpty() ? kNom : m.captured(2));
        at = m.capturedEnd();
    }
    out += pattern.mid(at);
    // The stray commas come from subject(), whose clause closes with one: «тот, у кого кот,»
    // before a full stop would read «кот,.». Doubled commas are merged before the dash is handled,
    // so «кот,, —» becomes «кот, —» and then «кот —».
    out.replace(QStringLiteral(",."), QStringLiteral("."));
    out.replace(QStringLiteral(",,"), QStringLiteral(","));
    out.replace(QStringLiteral(", —"), QStringLiteral(" —"));
    // The result is capitalised even when it is only part of a sentence, which is why subject()
    // lowers what it gets back from here.
    return capital(out);
}

} // namespace

// Headings are looked up among the people first and then grid by grid, and the first match wins.
// For a person only the name is set; subject() and female_() recognise one by a negative grid.
Who Teller::who(const QString &heading) const
{
    Who out;
    const int c = int(m_p.columns.indexOf(heading));
    if (c >= 0) {
        out.name = m_w.names[c];
        return out;
    }
    for (int g = 0; g < m_p.rows.size(); ++g)
        if (const int r = int(m_p.rows[g].indexOf(heading)); r >= 0) {
            out.grid = g;
            out.thing = m_w.things[g][r];
            // answer[g] holds the row of each column, so the position of r in it is the owner's
            // column: with {2, 0, 1}, row 0 belongs to column 1. A grid without an answer gives
            // -1, and the owner is then spoken of as masculine.
            const int owner = g < m_answer.size() ? int(m_answer[g].indexOf(r)) : -1;
            // with one girl among boys (or one boy among girls) «та, которая…» would say who is meant:
            // there the one who has a thing is told the way that fits anyone, «тот, кто…», «хозяин…»
            const qsizetype girls = std::count_if(m_w.names.begin(), m_w.names.end(), girl);
            // With names of one girl and two boys, girls is 1 of 3 and every owner is told in the
            // masculine, so the wording gives nothing away. With two girls and two boys the gender
            // leaves two candidates and is kept; with girls only, it stays feminine.
            const bool telling = girls > 0 && girls < m_w.names.size() && (girls == 1 || girls == m_w.names.size() - 1);
            out.female = owner >= 0 && girl(m_w.names[owner]) && !telling;
            return out;
        }
    throw Error(QStringLiteral("В задаче нет «%1»").arg(heading));
}

QString Teller::subject(const Who &w, const QString &wordCase) const
{
    if (w.grid < 0)
        return form(w.name, wordCase);
    const Theme &t = m_w.themes[w.grid];
    const auto thing = [&](const QString &what, const QString &f) {
        // Patterns for an owner know only the token {b}, the thing itself; any other token
        // disappears.
        return what == QLatin1String("b") ? form(w.thing, f) : QString();
    };
    const QJsonObject owner = t.def[QStringLiteral("owner")].toObject();
    const QString gender = w.female ? QStringLiteral("f") : QStringLiteral("m");
    // A theme with an "owner" entry is told by a noun in the case asked for, followed by its "of"
    // phrase, and its "rel" clause is not used. The phrase is lowered because fill() capitalised
    // it and it stands in mid-sentence.
    if (!owner.isEmpty())
        return owner[gender].toObject()[wordCase].toString() + QLatin1Char(' ')
            + fill(owner[QStringLiteral("of")].toString(), thing).toLower();
    // The pronoun takes the case the sentence needs while the clause keeps its own: a "rel" of «У
    // кого {b}» with «кот» gives «тот, у кого кот,» or, in the dative, «тому, у кого кот,». Only
    // the first letter is lowered here, and the closing comma is left for the outer fill() to drop
    // where punctuation follows.
    const QString clause = fill(t.def[QStringLiteral("rel")].toObject()[gender].toString(), thing);
    return agreeing(QStringLiteral("that"), w.female, wordCase) + QStringLiteral(", ") + clause.left(1).toLower() + clause.mid(1)
        + QLatin1Char(',');
}

// The meaning of the tokens depends on how many people and things are passed, so a new pattern key
// must be called with the counts its tokens expect. value() turns a missing thing into an empty
// object and so into empty text.
QString Teller::say(int g, const char *key, const QList<Who> &people, const QList<QJsonObject> &things) const
{
    const Theme &t = m_w.themes[g];
    const QString pattern = t.pattern(key);
    // {b} is a person in comparisons and in "either", "oneother", "between"; a thing elsewhere
    const bool bPerson = people.size() > 1 && QLatin1String(key) != QLatin1String("none");
    return fill(pattern, [&](const QString &what, const QString &f) -> QString {
        if (what == QLatin1String("a"))
            return subject(people.value(0), f);
        if (what == QLatin1String("b"))
            return bPerson ? subject(people[1], f) : form(things.value(0), f);
        // {c} is the third person when there are three. With one person {b} has already taken
        // thing 0, so {c} is thing 1, as in "or"; with two people {b} is a person, so {c} is thing
        // 0 and {d} thing 1, as in "oneother".
        if (what == QLatin1String("c"))
            return people.size() > 2 ? subject(people[2], f) : form(things.value(people.size() == 1 ? 1 : 0), f);
        if (what == QLatin1String("d"))
            return form(things.value(1), f);
        if (what == QLatin1String("bs")) {
            QStringList forms;
            for (const QJsonObject &x : things)
                forms << form(x, f);
            // "не на первом, не на втором и не на третьем"; "ни груши, ни сливы"
            const QString joiner = t.def[QStringLiteral("joiner")].toString(QStringLiteral(", ни "));
            // The last form is taken off `forms` so that it can get the full joiner while the
            // others get the comma version.
            const QString last = forms.size() > 1 ? forms.takeLast() : QString();
            // A joiner of « и не на » becomes «, не на » between the earlier forms, giving
            // «первом, не на втором и не на третьем». mid(3) cuts exactly the three characters of
            // « и »; a joiner that starts otherwise, like the default, is used unchanged
            // throughout.
            const QString comma = joiner.startsWith(QStringLiteral(" и ")) ? QStringLiteral(", ") + joiner.mid(3) : joiner;
            return forms.join(comma) + (last.isEmpty() ? QString() : joiner + last);
        }
        if (what == QLatin1String("as")) {
            QStringList forms;
            for (const Who &x : people)
                forms << subject(x, f);
            return forms.join(t.def[QStringLiteral("none_joiner")].toString(QStringLiteral(", ни ")));
        }
        if (what == QLatin1String("one") || what == QLatin1String("other")) {
            // of two people: feminine when both are girls
            const int first = QLatin1String(key) == QLatin1String("between") ? 1 : 0;
            const bool female = people.size() > first + 1 && female_(people[first]) && female_(people[first + 1]);
            return agreeing(what, female, f);
        }
        // Tokens that do not depend on the clue are shared with the story's opening; a name
        // unknown there too yields an empty string.
        return opening(g, what, f);
    });
}

QString Teller::opening(int g, const QString &what, const QString &f) const
{
    const bool girls = std::all_of(m_w.names.begin(), m_w.names.end(), girl);
    if (what == QLatin1String("people")) {
        QStringList forms;
        for (const QJsonObject &n : m_w.names)
            forms << form(n, f);
        return list(forms);
    }
    if (what == QLatin1String("things")) {
        QStringList forms;
        for (const QJsonObject &t : m_w.things[g])
            forms << form(t, f);
        return list(forms);
    }
    if (what == QLatin1String("last"))
        return form(m_w.things[g].last(), f);
    // The feminine is used only when all the names are girls; a mixed group takes the masculine.
    if (what == QLatin1String("each"))
        return agreeing(QStringLiteral("each"), girls, f);
    if (what == QLatin1String("kids"))
        return kids(m_w.names, f);
    return {};
}

// No clue is at hand here, so tokens such as {a} or {b} would come out empty; only those opening()
// knows may be used.
QString Teller::pattern(int g, const char *key, int variant) const
{
    return fill(m_w.themes[g].pattern(key, variant), [&](const QString &what, const QString &f) { return opening(g, what, f); });
}

// `extreme` allows the first or last thing of an ordered theme to be told by its own pattern, and
// `flip` swaps the two sides of a clue that links two grids. Neither has an effect on the other
// kinds.
QString Teller::sentence(const Clue &c, bool extreme, bool flip) const
{
    const Entity a = entityOf(m_p, c.a), b = entityOf(m_p, c.b);
    switch (c.kind) {
    case ClueKind::Is:
    case ClueKind::Not: {
        if (!a.column && !b.column) { // the one who has a thing of one grid, and a thing of the other
            // The grid of the thing named outright supplies the pattern, and the other heading
            // becomes the owner. Unflipped, a is the owner and b the thing; flipped, b is the
            // owner and a the thing.
            const Entity &o = flip ? a : b;
            return say(o.g, c.kind == ClueKind::Is ? "is" : "not", {who(flip ? c.b : c.a)}, {m_w.things[o.g][o.r]});
        }
        // The person may stand on either side of the clue, so the two are sorted out before the
        // pattern is chosen.
        const Entity &col = a.column ? a : b, &row = a.column ? b : a;
        const Who person = who(m_p.columns[col.c]);
        // The table is taken as square, so the last row is the number of columns less one: row 3
        // with four people. Only Is can be told this way; a Not about the same row names the
        // thing.
        if (c.kind == ClueKind::Is && extreme && m_w.themes[row.g].ordered() && (row.r == 0 || row.r == m_p.columns.size() - 1))
            return say(row.g, row.r == 0 ? "first" : "last", {person}, {});
        return say(row.g, c.kind == ClueKind::Is ? "is" : "not", {person}, {m_w.things[row.g][row.r]});
    }
    case ClueKind::Less:
        // Comparison clues count grids from 1, as Maker::clues() stores g + 1, while say() counts
        // from 0.
        return say(c.grid - 1, "less", {who(c.a), who(c.b)}, {});
    case ClueKind::Diff:
        // Every distance but 1 is told with "diff2", so a clue may carry only 1 or 2 here, the two
        // values Maker::clues() gives.
        return say(c.grid - 1, c.by == 1 ? "diff1" : "diff2", {who(c.a), who(c.b)}, {});
    case ClueKind::Next:
        return say(c.grid - 1, "next", {who(c.a), who(c.b)}, {});
    case ClueKind::Apart:
        return say(c.grid - 1, "apart", {who(c.a), who(c.b)}, {});
    case ClueKind::Between:
        return say(c.grid - 1, "between", {who(c.a), who(c.b), who(c.more.value(0))}, {});
    case ClueKind::Either: {
        const Entity t = entityOf(m_p, c.more.value(0));
        // Either comes in two shapes, told apart by `more`. If it names a person, a and b are two
        // things of one grid; otherwise a and b are people and `more` is the thing one of them
        // has.
        if (t.column) // one person, and either of two things
            return say(a.g, "or", {who(c.more.value(0))}, {m_w.things[a.g][a.r], m_w.things[b.g][b.r]});
        return say(t.g, "either", {who(c.a), who(c.b)}, {m_w.things[t.g][t.r]});
    }
    case ClueKind::OneOther: {
        const Entity s = entityOf(m_p, c.more.value(0)), t = entityOf(m_p, c.more.value(1));
        // Both things belong to one grid, so the first one's grid picks the pattern.
        // Maker::clues() puts the lower row first whoever has it, so the order of the things does
        // not show which person has which.
        return say(s.g, "oneother", {who(c.a), who(c.b)}, {m_w.things[s.g][s.r], m_w.things[t.g][t.r]});
    }
    }
    return {};
}


// For the owner of a thing this is the gender who() decided to speak in, which may be masculine
// although the owner is a girl.
bool Teller::female_(const Who &w)
{
    return w.grid < 0 ? girl(w.name) : w.female;
}

} // namespace puzzle::generator

namespace puzzle {

using generator::kNom;
using generator::Teller;
using generator::Theme;
using generator::themesOf;
using generator::Words;
using toolkit::Error;

// Tells a single clue without a Maker, building just enough of a puzzle for Teller: the people as
// columns and each theme's things as rows. A name, theme or heading not found raises an Error that
// quotes it.
QString tell(const QJsonObject &themes, const QStringList &gridThemes, const QStringList &people, const Assignment &answer,
             const Clue &clue)
{
    checkThemes(themes);
    Words w;
    Puzzle p;
    for (const QString &nom : people) {
        bool known = false;
        for (const QJsonValue &n : themes[QStringLiteral("names")].toArray())
            if (n.toObject()[kNom].toString() == nom) {
                w.names << n.toObject();
                known = true;
            }
        if (!known)
            throw Error(QStringLiteral("В файле тем нет имени «%1»").arg(nom));
        // who() uses an index found in the columns to read w.names, so both must list the people
        // in the same order.
        p.columns << nom;
    }
    const QList<Theme> all = themesOf(themes);
    for (const QString &name : gridThemes) {
        const auto t = std::find_if(all.begin(), all.end(), [&](const Theme &x) { return x.name == name; });
        if (t == all.end())
            throw Error(QStringLiteral("В файле тем нет темы «%1»").arg(name));
        w.themes << *t;
        QList<QJsonObject> things;
        QStringList rows;
        // The theme's whole list is taken in file order, not cut to the number of people as in
        // Maker::words(), so the rows in `answer` must be numbered by that list.
        for (const QJsonValue &v : t->things()) {
            things << v.toObject();
            rows << v.toObject()[QStringLiteral("heading")].toString();
        }
        w.things << things;
        p.rows << rows;
    }
    // This has to come before the telling, because sentence() uses the indexes of its entities
    // without looking at `valid`.
    for (const QString &h : headingsOf(clue))
        if (!entityOf(p, h).valid)
            throw Error(QStringLiteral("В файле тем нет «%1»").arg(h));
    p.clues = {clue};
    // With both switches off, the first and last things are named like any others, and a clue
    // across two grids is told with a as the owner.
    return Teller(p, w, answer).sentence(clue, false, false);
}

} // namespace puzzle
