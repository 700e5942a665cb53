// SPDX-License-Identifier: GPL-3.0-or-later
#include "themes.h"

#include "puzzle/generator.h"
#include "toolkit/error.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace puzzle::generator {

// A QJsonObject keeps its keys sorted, so the list comes out in order of theme name, not in the
// order of the text. Nothing is checked here: a missing "themes" gives an empty list, and a theme
// that is not an object gets an empty def.
QList<Theme> themesOf(const QJsonObject &themes)
{
    QList<Theme> out;
    const QJsonObject all = themes[QStringLiteral("themes")].toObject();
    for (auto it = all.begin(); it != all.end(); ++it)
        out << Theme{it.key(), it.value().toObject()};
    return out;
}

} // namespace puzzle::generator

namespace puzzle {

using generator::kNom;
using generator::Theme;
using generator::themesOf;
using toolkit::Error;

namespace {

// What a pattern may insert. Person insertions ({people}, {a}, {as}, and {b}
// or {c} where they name people) take a name's form, or the pronoun's and
// the owner's for the one who has a thing; thing insertions a thing's form.
struct PatternRule {
    const char *key;
    // The rule is skipped for a theme without "ordered": true, which may therefore leave the
    // pattern out.
    bool orderedOnly;
    const char *people; // insertions of people, space-separated
    const char *things; // insertions of things
    const char *agreed; // insertions of words that agree: each, kids, one, other
    // May be absent. Once the key is there, its text is checked like the others, so an empty
    // string is still refused.
    bool optional = false;
};

// The same letter changes its role from row to row: {c} is a thing in "either" but a person in
// "between". A row lists what a pattern may insert, not what it must: a pattern that leaves {a}
// out passes.
const PatternRule kPatterns[] = {
    {"opening", false, "people", "things last", "each kids"},
    {"also", false, "", "things last", "each kids"},
    {"question", false, "", "", "each kids"},
    {"question_also", false, "", "", "each kids"},
    {"reason", false, "", "", "each kids", true}, // a small reason to solve, before the question
    {"is", false, "a", "b", ""},
    {"not", false, "a", "b", ""},
    {"not_many", false, "a", "bs", ""},
    {"none", false, "as", "b", ""},
    {"either", false, "a b", "c", ""},
    {"or", false, "a", "b c", ""},
    {"oneother", false, "a b", "c d", "one other"},
    {"less", true, "a b", "", ""},
    {"diff1", true, "a b", "", ""},
    {"diff2", true, "a b", "", ""},
    {"next", true, "a b", "", ""},
    {"apart", true, "a b", "", ""},
    {"first", true, "a", "", ""},
    {"last", true, "a", "", ""},
    {"between", true, "a b c", "", "one other"},
};

// The forms a person insertion may ask for, and the ones an "owner" has to give in full for each
// gender.
const QStringList kPersonCases{QStringLiteral("nom"), QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")};

// readThemes finds the opening words «Файл тем,» in this text to put the file's name in, so the
// two must be changed together.
Error themesError(const QString &where, const QString &what)
{
    return Error(QStringLiteral("Файл тем, %1: %2").arg(where, what));
}

// the words' forms: every word has a non-empty text for the field
void requireForm(const QJsonArray &words, const QString &field, const QString &where)
{
    // A form that is missing or not a string reads as empty and is refused too. An empty list
    // passes, which is why checkWhole counts names and things before calling this. The index in
    // the message is from 0.
    for (int i = 0; i < words.size(); ++i)
        if (words[i].toObject()[field].toString().trimmed().isEmpty())
            throw themesError(QStringLiteral("%1[%2]").arg(where).arg(i), QStringLiteral("нет формы «%1»").arg(field));
}

// one pattern: known insertions only, each with a form every word it names has
void checkPattern(const QString &pattern, const QString &where, const QStringList &people, const QStringList &things,
                  const QStringList &agreed, const QJsonArray &names, const QJsonArray &thingList, const QString &theme)
{
    // Takes the text between one pair of braces: "{a:gen}" captures "a:gen". Compiled once in each
    // thread.
    thread_local const QRegularExpression insertion(QStringLiteral("\\{([^{}]*)\\}"));
    if (pattern.trimmed().isEmpty())
        throw themesError(where, QStringLiteral("нет образца предложения"));
    // A lone brace never matches the insertion expression and would stay in the sentence as plain
    // text, so the braces are counted first.
    if (pattern.count(QLatin1Char('{')) != pattern.count(QLatin1Char('}')) || pattern.contains(QStringLiteral("{}")))
        throw themesError(where, QStringLiteral("скобки «{ }» не закрыты"));
    for (auto m = insertion.globalMatch(pattern); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        // "{a:gen}" splits into the insertion "a" and the form "gen"; a bare "{a}" has no form and
        // means the nominative.
        const QString what = one.captured(1).section(QLatin1Char(':'), 0, 0);
        const QString form = one.captured(1).section(QLatin1Char(':'), 1);
        const QString field = form.isEmpty() ? kNom : form;
        // People and agreeing words share the four person cases, but only people are looked up in
        // the names: the agreeing words have no forms in the themes file to check here.
        if (people.contains(what) || agreed.contains(what)) {
            if (!kPersonCases.contains(field))
                throw themesError(where, QStringLiteral("вставка «%1» здесь неизвестна").arg(one.captured(0)));
            if (people.contains(what))
                requireForm(names, field, QStringLiteral("names"));
        } else if (things.contains(what)) {
            // A thing's form is not held to the four cases: whatever field the pattern names will
            // do, as long as every thing of the theme has it.
            requireForm(thingList, field, theme + QStringLiteral(", things"));
        } else {
            throw themesError(where, QStringLiteral("вставка «%1» здесь неизвестна").arg(one.captured(0)));
        }
    }
}

} // namespace

namespace {

// Throws at the first problem found. Names go first because the patterns of every theme are
// checked against them; within a theme, the things go before the patterns for the same reason.
void checkWhole(const QJsonObject &themes)
{
    const QJsonArray names = themes[QStringLiteral("names")].toArray();
    if (names.size() < 3)
        throw themesError(QStringLiteral("names"), QStringLiteral("нужен список хотя бы из трёх имён"));
    // These two forms are required of every name even when no pattern asks for them.
    requireForm(names, kNom, QStringLiteral("names"));
    requireForm(names, QStringLiteral("gen"), QStringLiteral("names"));
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        const QJsonObject n = names[i].toObject();
        const QString gender = n[QStringLiteral("gender")].toString();
        if (gender != QLatin1String("f") && gender != QLatin1String("m"))
            throw themesError(QStringLiteral("names[%1]").arg(i), QStringLiteral("«gender» должен быть \"f\" или \"m\""));
        const QString name = n[kNom].toString();
        if (seen.contains(name))
            throw themesError(QStringLiteral("names[%1]").arg(i), QStringLiteral("имя «%1» уже есть").arg(name));
        seen.insert(name);
    }
    const QJsonObject all = themes[QStringLiteral("themes")].toObject();
    if (all.isEmpty())
        throw themesError(QStringLiteral("themes"), QStringLiteral("нет ни одной темы"));
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QString theme = QStringLiteral("тема «%1»").arg(it.key());
        const QJsonObject def = it.value().toObject();
        // Without this check a string "true" would read as false, and the theme's ordered patterns
        // would be skipped silently.
        if (def.contains(QStringLiteral("ordered")) && !def[QStringLiteral("ordered")].isBool())
            throw themesError(theme, QStringLiteral("«ordered» должно быть true или false"));
        const bool ordered = def[QStringLiteral("ordered")].toBool();
        const QJsonArray things = def[QStringLiteral("things")].toArray();
        if (things.size() < 3)
            throw themesError(theme, QStringLiteral("в «things» нужно хотя бы три предмета"));
        requireForm(things, QStringLiteral("heading"), theme + QStringLiteral(", things"));
        // Made anew for each theme: a heading may not repeat within a theme, but two themes may
        // share one.
        QSet<QString> headings;
        for (const QJsonValue &t : things) {
            const QString heading = t[QStringLiteral("heading")].toString();
            if (headings.contains(heading))
                throw themesError(theme, QStringLiteral("заголовок «%1» дважды").arg(heading));
            headings.insert(heading);
        }
        const auto split = [](const char *s) { return QString::fromLatin1(s).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
        for (const PatternRule &rule : kPatterns) {
            if (rule.orderedOnly && !ordered)
                continue;
            const QString key = QString::fromLatin1(rule.key);
            if (rule.optional && !def.contains(key))
                continue;
            // a pattern, or a list of its ways of saying it
            const QJsonValue v = def[key];
            // A single string becomes a list of one, so both ways of writing go through the same
            // loop. A missing key becomes one empty variant, which checkPattern refuses.
            const QJsonArray variants = v.isArray() ? v.toArray() : QJsonArray{v};
            // An empty list would give the loop below nothing to refuse.
            if (variants.isEmpty())
                throw themesError(QStringLiteral("%1, «%2»").arg(theme, key), QStringLiteral("нет образца предложения"));
            for (int i = 0; i < variants.size(); ++i)
                checkPattern(variants[i].toString(),
                             v.isArray() ? QStringLiteral("%1, «%2»[%3]").arg(theme, key).arg(i) : QStringLiteral("%1, «%2»").arg(theme, key),
                             split(rule.people), split(rule.things), split(rule.agreed), names, things, theme);
        }
        // the one who has a thing: "хозяйка кошки", else "та, которая любит бананы"
        const QJsonObject owner = def[QStringLiteral("owner")].toObject();
        for (const QString &gender : {QStringLiteral("m"), QStringLiteral("f")}) {
            // A non-empty "owner" wins, and "rel" is then not looked at; without it, "rel" needs a
            // pattern for both genders.
            if (!owner.isEmpty()) {
                for (const QString &c : kPersonCases)
                    if (owner[gender].toObject()[c].toString().trimmed().isEmpty())
                        throw themesError(QStringLiteral("%1, «owner»").arg(theme), QStringLiteral("нет формы «%1.%2»").arg(gender, c));
                // With no people or agreeing words allowed, {b} is the only insertion accepted
                // here.
                checkPattern(owner[QStringLiteral("of")].toString(), QStringLiteral("%1, «owner»").arg(theme), {}, {QStringLiteral("b")}, {},
                             names, things, theme);
            } else {
                checkPattern(def[QStringLiteral("rel")].toObject()[gender].toString(), QStringLiteral("%1, «rel.%2»").arg(theme, gender), {},
                             {QStringLiteral("b")}, {}, names, things, theme);
            }
        }
        // "age" may be left out; themesForAge then takes 7. A fraction such as 6.5 reads as 0
        // through toInt and is refused.
        if (def.contains(QStringLiteral("age")) && (!def[QStringLiteral("age")].isDouble() || def[QStringLiteral("age")].toInt() < 5))
            throw themesError(theme, QStringLiteral("«age» — возраст, с которого тема годится, число от 5"));
        for (const char *joiner : {"joiner", "none_joiner"})
            if (def.contains(QLatin1String(joiner)) && !def[QLatin1String(joiner)].isString())
                throw themesError(theme, QStringLiteral("«%1» должен быть строкой").arg(QLatin1String(joiner)));
    }
}

} // namespace

void checkThemes(const QJsonObject &themes)
{
    // The generator is asked for one puzzle at a time and checks its themes
    // each time: the same themes (a copy of one object compares equal at
    // once) are checked once in each thread, another object again.
    thread_local QJsonObject checked;
    // A fresh `checked` equals an empty object, so without this flag empty themes would pass
    // unchecked on a thread's first call.
    thread_local bool any = false;
    if (any && checked == themes)
        return;
    checkWhole(themes);
    // Reached only when checkWhole has not thrown, so refused themes are never remembered and are
    // refused again on the next call.
    checked = themes;
    any = true;
}

QJsonObject readThemes(const QByteArray &text, const QString &fileName)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(text, &e);
    if (e.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("Файл тем %1 не читается как JSON в UTF-8: %2 (байт %3)").arg(fileName, e.errorString()).arg(e.offset));
    if (!d.isObject())
        throw Error(QStringLiteral("Файл тем %1: ожидается объект с «names» и «themes»").arg(fileName));
    try {
        checkThemes(d.object());
    } catch (const Error &problem) {
        // Turns «Файл тем, names: …» into «Файл тем X, names: …» for a file X. The name is filled
        // into the replacement alone, so a "%1" in the problem's own text stays as it is.
        throw Error(problem.text().replace(QStringLiteral("Файл тем,"), QStringLiteral("Файл тем %1,").arg(fileName)));
    }
    return d.object();
}

// `ordered` picks one kind or the other: false gives just the unordered themes, not all of them.
QStringList themeNames(const QJsonObject &themes, bool ordered)
{
    QStringList out;
    for (const Theme &t : themesOf(themes))
        if (t.ordered() == ordered)
            out << t.name;
    return out;
}

QStringList themesForAge(const QJsonObject &themes, int age)
{
    QStringList out;
    // The limit is inclusive, and a theme without "age" counts as 7: it is left out for age 6 and
    // listed for age 7.
    for (const Theme &t : themesOf(themes))
        if (t.def[QStringLiteral("age")].toInt(7) <= age)
            out << t.name;
    return out;
}

} // namespace puzzle
