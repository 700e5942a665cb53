#include "generator.h"

#include "toolkit/error.h"

#include <QJsonDocument>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <random>

namespace puzzle {

using toolkit::Error;

namespace {

struct Theme {
    QString name;
    QJsonObject def;
    bool ordered() const { return def[QStringLiteral("ordered")].toBool(); }
    QJsonArray things() const { return def[QStringLiteral("things")].toArray(); }
    QString pattern(const char *key) const { return def[QLatin1String(key)].toString(); }
};

// the words of one puzzle: the names (columns) and each grid's things (rows)
struct Words {
    QList<QJsonObject> names;
    QList<QList<QJsonObject>> things; // per grid
    QList<Theme> themes;              // per grid
};

QString form(const QJsonObject &word, const QString &wordCase)
{
    const QString f = word[wordCase].toString();
    return f.isEmpty() ? word[QStringLiteral("nom")].toString() : f;
}

// "Аня, Оля и Катя"
QString list(const QList<QJsonObject> &words, const QString &wordCase)
{
    QStringList forms;
    for (const QJsonObject &w : words)
        forms << form(w, wordCase);
    if (forms.size() < 2)
        return forms.join(QString());
    const QString last = forms.takeLast();
    return forms.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

QString capital(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// fills a sentence pattern: {people:CASE}, {things:CASE}, {last:CASE},
// {a:CASE} (a name), {b:CASE} (a thing), {owner} (a phrase naming who has a thing)
QString fill(QString pattern, const QList<QJsonObject> &people, const QList<QJsonObject> &things, const QJsonObject &a,
             const QJsonObject &b, const QString &owner = QString(), const QList<QJsonObject> &bs = {},
             const QString &joiner = QStringLiteral(", ни "))
{
    static const QRegularExpression token(QStringLiteral("\\{(people|things|last|a|bs|b)(?::(\\w+))?\\}"));
    pattern.replace(QStringLiteral("{owner}"), owner);
    // "каждая"/"каждый" agree with the people: feminine only when all are girls
    const bool girls = !people.isEmpty() && std::all_of(people.begin(), people.end(), [](const QJsonObject &p) {
        return p[QStringLiteral("gender")].toString() == QLatin1String("f");
    });
    const bool genitive = pattern.contains(QStringLiteral("у {each}"));
    pattern.replace(QStringLiteral("{each}"), genitive ? (girls ? QStringLiteral("каждой") : QStringLiteral("каждого"))
                                                       : (girls ? QStringLiteral("каждая") : QStringLiteral("каждый")));
    QString out;
    qsizetype at = 0;
    for (auto it = token.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += pattern.mid(at, m.capturedStart() - at);
        const QString what = m.captured(1), wordCase = m.captured(2).isEmpty() ? QStringLiteral("nom") : m.captured(2);
        if (what == QLatin1String("people"))
            out += list(people, wordCase);
        else if (what == QLatin1String("things"))
            out += list(things, wordCase);
        else if (what == QLatin1String("last"))
            out += form(things.last(), wordCase);
        else if (what == QLatin1String("a"))
            out += form(a, wordCase);
        else if (what == QLatin1String("bs")) {
            QStringList forms;
            for (const QJsonObject &w : bs)
                forms << form(w, wordCase);
            out += forms.join(joiner);
        }
        else
            out += form(b, wordCase);
        at = m.capturedEnd();
    }
    return capital(out + pattern.mid(at));
}

class Maker {
public:
    Maker(const QJsonObject &themes, const Request &r) : m_r(r), m_random(r.seed)
    {
        for (const QJsonValue &n : themes[QStringLiteral("names")].toArray())
            m_names << n.toObject();
        const QJsonObject all = themes[QStringLiteral("themes")].toObject();
        for (auto it = all.begin(); it != all.end(); ++it)
            m_themes << Theme{it.key(), it.value().toObject()};
        if (m_names.size() < r.size)
            throw Error(QStringLiteral("В файле тем меньше %1 имён").arg(r.size));
        if (!r.theme.isEmpty() && std::none_of(m_themes.begin(), m_themes.end(), [&](const Theme &t) { return t.name == r.theme; }))
            throw Error(QStringLiteral("В файле тем нет темы «%1»").arg(r.theme));
    }

    Generated make()
    {
        for (int attempt = 0; attempt < 5000; ++attempt) {
            Words w = words();
            Puzzle p;
            for (const QJsonObject &n : w.names)
                p.columns << n[QStringLiteral("nom")].toString();
            for (const auto &grid : w.things) {
                QStringList rows;
                for (const QJsonObject &t : grid)
                    rows << t[QStringLiteral("heading")].toString();
                p.rows << rows;
            }
            Assignment answer;
            for (int g = 0; g < p.rows.size(); ++g) {
                QList<int> rows(m_r.size);
                std::iota(rows.begin(), rows.end(), 0);
                shuffle(rows);
                answer << rows;
            }
            p.clues = clues(p, w, answer);
            const Reasoning reasoning = reason(p);
            if (!reasoning.solved || reasoning.grade != m_r.difficulty)
                continue;
            return made(p, w, answer, reasoning);
        }
        throw Error(QStringLiteral("Не удалось составить задачу сложности «%1» уровня %2 с таблицей %3 x %3: "
                                   "попробуйте другую сложность, размер или тему")
                        .arg(gradeName(m_r.difficulty)).arg(m_r.level).arg(m_r.size));
    }

private:
    // the same draws on every platform: mt19937's numbers are fixed by the standard
    int pick(int n) { return int(m_random() % quint32(n)); }
    template<typename T>
    void shuffle(QList<T> &list)
    {
        for (int i = int(list.size()) - 1; i > 0; --i)
            list.swapItemsAt(i, pick(i + 1));
    }

    // the named theme where it fits this grid, else any theme of that kind
    Theme theme(bool ordered)
    {
        QList<Theme> fit;
        for (const Theme &t : m_themes)
            if (t.ordered() == ordered && t.things().size() >= m_r.size)
                fit << t;
        for (const Theme &t : fit)
            if (t.name == m_r.theme)
                return t;
        if (fit.isEmpty())
            throw Error(QStringLiteral("В файле тем нет подходящей темы для таблицы %1 x %1").arg(m_r.size));
        return fit[pick(int(fit.size()))];
    }

    Words words()
    {
        Words w;
        QList<QJsonObject> names = m_names;
        shuffle(names);
        w.names = names.mid(0, m_r.size);
        // Level 3: a theme of things, then the floors; one grid: the named
        // theme, or comparisons (an ordered theme) for the harder puzzles
        QList<bool> ordered;
        if (m_r.level == 3) {
            ordered << false << true;
        } else {
            bool o = m_r.difficulty != Grade::Easy;
            for (const Theme &t : m_themes)
                if (t.name == m_r.theme)
                    o = t.ordered();
            ordered << o;
        }
        for (bool o : ordered) {
            const Theme t = theme(o);
            QList<QJsonObject> things;
            for (const QJsonValue &v : t.things())
                things << v.toObject();
            if (!t.ordered())
                shuffle(things);
            w.things << things.mid(0, m_r.size);
            w.themes << t;
        }
        return w;
    }

    // every true clue the difficulty allows, shuffled; then added until the
    // answer is the only one, then each one not needed taken away
    QList<Clue> clues(const Puzzle &p, const Words &w, const Assignment &answer)
    {
        QList<Clue> pool;
        const int n = m_r.size;
        for (int g = 0; g < p.rows.size(); ++g) {
            for (int c = 0; c < n; ++c)
                for (int r = 0; r < n; ++r)
                    pool << Clue{answer[g][c] == r ? ClueKind::Is : ClueKind::Not, p.columns[c], p.rows[g][r], g + 1, 0};
            if (!w.themes[g].ordered() || m_r.difficulty == Grade::Easy)
                continue;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) {
                    if (x == y)
                        continue;
                    const int d = answer[g][x] - answer[g][y];
                    if (d < 0)
                        pool << Clue{ClueKind::Less, p.columns[x], p.columns[y], g + 1, 0};
                    if (d == 1 || d == 2)
                        pool << Clue{ClueKind::Diff, p.columns[x], p.columns[y], g + 1, d};
                    if ((d == 1 || d == -1) && x < y)
                        pool << Clue{ClueKind::Next, p.columns[x], p.columns[y], g + 1, 0};
                }
        }
        if (p.rows.size() == 2 && m_r.difficulty == Grade::Hard)
            for (int r1 = 0; r1 < n; ++r1)
                for (int r2 = 0; r2 < n; ++r2) {
                    const bool same = answer[0].indexOf(r1) == answer[1].indexOf(r2);
                    pool << Clue{same ? ClueKind::Is : ClueKind::Not, p.rows[0][r1], p.rows[1][r2], 1, 0};
                }
        shuffle(pool);
        Puzzle q = p;
        q.clues.clear();
        for (const Clue &c : pool) {
            q.clues << c;
            if (solutions(q, 2).size() == 1)
                break;
        }
        for (int i = int(q.clues.size()) - 1; i >= 0; --i) {
            Puzzle fewer = q;
            fewer.clues.removeAt(i);
            if (solutions(fewer, 2).size() == 1)
                q = fewer;
        }
        return q.clues;
    }

public:
    QString sentence(const Clue &c, const Puzzle &p, const Words &w)
    {
        const auto nameOf = [&](const QString &h) { return w.names[p.columns.indexOf(h)]; };
        const auto thingOf = [&](int g, const QString &h) { return w.things[g][p.rows[g].indexOf(h)]; };
        const bool columnA = p.columns.contains(c.a);
        if (!columnA) { // a thing of the first grid and a floor: who has the thing lives there
            const QJsonObject thing = thingOf(0, c.a), floor = thingOf(1, c.b);
            const QString owner = fill(w.themes[0].pattern("owner"), {}, {}, {}, thing);
            return fill(w.themes[1].pattern(c.kind == ClueKind::Is ? "owner_is" : "owner_not"), {}, {}, {}, floor, owner);
        }
        const int g = c.grid - 1;
        const Theme &t = w.themes[g];
        switch (c.kind) {
        case ClueKind::Is:
        case ClueKind::Not: {
            int grid = 0;
            while (!p.rows[grid].contains(c.b))
                ++grid;
            return fill(w.themes[grid].pattern(c.kind == ClueKind::Is ? "is" : "not"), {}, {}, nameOf(c.a), thingOf(grid, c.b));
        }
        case ClueKind::Less:
            return fill(t.pattern("less"), {}, {}, nameOf(c.a), nameOf(c.b));
        case ClueKind::Diff:
            return fill(t.pattern(c.by == 1 ? "diff1" : "diff2"), {}, {}, nameOf(c.a), nameOf(c.b));
        case ClueKind::Next:
            return fill(t.pattern("next"), {}, {}, nameOf(c.a), nameOf(c.b));
        }
        return {};
    }

private:
    Generated made(const Puzzle &p, const Words &w, const Assignment &answer, const Reasoning &reasoning)
    {
        // the clues in a natural order: what goes together, what does not,
        // then comparisons; each group in the order the names were introduced
        QList<Clue> ordered = p.clues;
        auto rank = [&](const Clue &c) {
            const int kind = c.kind == ClueKind::Is ? 0 : c.kind == ClueKind::Not ? 1 : 2;
            const int who = p.columns.contains(c.a) ? int(p.columns.indexOf(c.a)) : p.columns.size();
            return kind * 100 + who;
        };
        std::stable_sort(ordered.begin(), ordered.end(), [&](const Clue &x, const Clue &y) { return rank(x) < rank(y); });

        Generated out;
        out.reasoning = reasoning;
        out.story << fill(w.themes[0].pattern("opening"), w.names, w.things[0], {}, {});
        if (w.things.size() == 2)
            out.story.last() += QLatin1Char(' ') + fill(w.themes[1].pattern("also"), w.names, w.things[1], {}, {});
        // what a person does not have, said once: "У Оли нет ни кошки, ни собаки."
        QStringList sentences;
        QList<bool> told(ordered.size(), false);
        QStringList said(ordered.size()); // the sentence that tells each clue
        for (int i = 0; i < ordered.size(); ++i) {
            if (told[i])
                continue;
            const Clue &c = ordered[i];
            const int grid = gridOf(p, c.b);
            const QString many = grid >= 0 ? w.themes[grid].pattern("not_many") : QString();
            QList<QJsonObject> things;
            if (c.kind == ClueKind::Not && p.columns.contains(c.a) && !many.isEmpty())
                for (int j = i; j < ordered.size(); ++j)
                    if (!told[j] && ordered[j].kind == ClueKind::Not && ordered[j].a == c.a && gridOf(p, ordered[j].b) == grid) {
                        things << w.things[grid][p.rows[grid].indexOf(ordered[j].b)];
                        told[j] = true;
                    }
            if (things.size() >= 2) {
                const QString joiner = w.themes[grid].def[QStringLiteral("joiner")].toString(QStringLiteral(", ни "));
                sentences << fill(many, {}, {}, w.names[p.columns.indexOf(c.a)], {}, QString(), things, joiner);
                for (int j = i; j < ordered.size(); ++j)
                    if (told[j] && said[j].isEmpty())
                        said[j] = sentences.last();
            } else {
                told[i] = true;
                sentences << sentence(c, p, w);
                said[i] = sentences.last();
            }
        }
        QStringList line;
        for (const QString &text : sentences) {
            line << text;
            if (line.join(QLatin1Char(' ')).size() > 90) {
                out.story << line.join(QLatin1Char(' '));
                line.clear();
            }
        }
        if (!line.isEmpty())
            out.story << line.join(QLatin1Char(' '));
        out.story << w.themes[0].pattern("question")
                         + (w.things.size() == 2 ? QLatin1Char(' ') + w.themes[1].pattern("question_also") : QString());

        auto grid = [&](int g) {
            QJsonArray solution;
            for (int c = 0; c < p.columns.size(); ++c)
                solution << answer[g][c] + 1;
            return QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(p.columns)},
                               {QStringLiteral("rows"), QJsonArray::fromStringList(p.rows[g])},
                               {QStringLiteral("solution"), solution}};
        };
        const int grade = int(reasoning.grade);
        QJsonObject q;
        if (m_r.level == 3) {
            q[QStringLiteral("grid1")] = grid(0);
            q[QStringLiteral("grid2")] = grid(1);
        } else {
            q = grid(0);
        }
        if (m_r.level == 4)
            q[QStringLiteral("kind")] = QStringLiteral("#table");
        else
            q[QStringLiteral("vrem")] = 60 * m_r.size * int(p.rows.size()) + 30 * grade;
        q[QStringLiteral("och")] = 5 * m_r.size + 5 * grade;
        q[QStringLiteral("vopr")] = QJsonArray::fromStringList(out.story);
        out.question = q;
        for (int i = 0; i < ordered.size(); ++i) {
            Clue c = ordered[i];
            c.says = said[i];
            out.clues << clueToJson(c);
        }
        return out;
    }

    // the grid a row heading belongs to; -1 for a column
    static int gridOf(const Puzzle &p, const QString &heading)
    {
        for (int g = 0; g < p.rows.size(); ++g)
            if (p.rows[g].contains(heading))
                return g;
        return -1;
    }

    const Request &m_r;
    std::mt19937 m_random;
    QList<QJsonObject> m_names;
    QList<Theme> m_themes;
};

} // namespace

bool difficultyOf(const QString &word, Grade *grade)
{
    for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
        if (gradeName(g) == word) {
            *grade = g;
            return true;
        }
    return false;
}

namespace {

// what a pattern may insert: {people:CASE} and {a:CASE} name the people;
// {things:CASE}, {last:CASE}, {b:CASE} and {bs:CASE} the theme's things,
// except in comparisons, where {b} is a person too
struct PatternRule {
    const char *key;
    bool orderedOnly;
    const char *tokens; // the insertions allowed, space-separated
    bool bIsPerson;
};

const PatternRule kPatterns[] = {
    {"opening", false, "people things last each", false},
    {"is", false, "a b", false},
    {"not", false, "a b", false},
    {"question", false, "", false},
    {"not_many", false, "a bs", false},
    {"owner", false, "b", false}, // unordered themes only, checked below
    {"less", true, "a b", true},
    {"diff1", true, "a b", true},
    {"diff2", true, "a b", true},
    {"next", true, "a b", true},
    {"also", true, "people things last each", false},
    {"owner_is", true, "owner b", false},
    {"owner_not", true, "owner b", false},
    {"question_also", true, "", false},
};

Error themesError(const QString &where, const QString &what)
{
    return Error(QStringLiteral("Файл тем, %1: %2").arg(where, what));
}

// the words' forms: every word has a non-empty text for the field
void requireForm(const QJsonArray &words, const QString &field, const QString &where)
{
    for (int i = 0; i < words.size(); ++i)
        if (words[i].toObject()[field].toString().trimmed().isEmpty())
            throw themesError(QStringLiteral("%1[%2]").arg(where).arg(i), QStringLiteral("нет формы «%1»").arg(field));
}

} // namespace

void checkThemes(const QJsonObject &themes)
{
    const QJsonArray names = themes[QStringLiteral("names")].toArray();
    if (names.size() < 3)
        throw themesError(QStringLiteral("names"), QStringLiteral("нужен список хотя бы из трёх имён"));
    requireForm(names, QStringLiteral("nom"), QStringLiteral("names"));
    requireForm(names, QStringLiteral("gen"), QStringLiteral("names"));
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        const QJsonObject n = names[i].toObject();
        const QString gender = n[QStringLiteral("gender")].toString();
        if (gender != QLatin1String("f") && gender != QLatin1String("m"))
            throw themesError(QStringLiteral("names[%1]").arg(i), QStringLiteral("«gender» должен быть \"f\" или \"m\""));
        const QString name = n[QStringLiteral("nom")].toString();
        if (seen.contains(name))
            throw themesError(QStringLiteral("names[%1]").arg(i), QStringLiteral("имя «%1» уже есть").arg(name));
        seen.insert(name);
    }
    const QJsonObject all = themes[QStringLiteral("themes")].toObject();
    if (all.isEmpty())
        throw themesError(QStringLiteral("themes"), QStringLiteral("нет ни одной темы"));
    static const QRegularExpression insertion(QStringLiteral("\\{([^{}]*)\\}"));
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QString theme = QStringLiteral("тема «%1»").arg(it.key());
        const QJsonObject def = it.value().toObject();
        if (def.contains(QStringLiteral("ordered")) && !def[QStringLiteral("ordered")].isBool())
            throw themesError(theme, QStringLiteral("«ordered» должно быть true или false"));
        const bool ordered = def[QStringLiteral("ordered")].toBool();
        const QJsonArray things = def[QStringLiteral("things")].toArray();
        if (things.size() < 3)
            throw themesError(theme, QStringLiteral("в «things» нужно хотя бы три предмета"));
        requireForm(things, QStringLiteral("heading"), theme + QStringLiteral(", things"));
        requireForm(things, QStringLiteral("nom"), theme + QStringLiteral(", things"));
        QSet<QString> headings;
        for (const QJsonValue &t : things) {
            const QString heading = t[QStringLiteral("heading")].toString();
            if (headings.contains(heading))
                throw themesError(theme, QStringLiteral("заголовок «%1» дважды").arg(heading));
            headings.insert(heading);
        }
        for (const PatternRule &rule : kPatterns) {
            const QString key = QString::fromLatin1(rule.key);
            if ((rule.orderedOnly && !ordered) || (key == QLatin1String("owner") && ordered))
                continue;
            const QString where = QStringLiteral("%1, «%2»").arg(theme, key);
            const QString pattern = def[key].toString();
            if (pattern.trimmed().isEmpty())
                throw themesError(where, QStringLiteral("нет образца предложения"));
            const QStringList allowed = QString::fromLatin1(rule.tokens).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (auto m = insertion.globalMatch(pattern); m.hasNext();) {
                const QRegularExpressionMatch one = m.next();
                const QString what = one.captured(1).section(QLatin1Char(':'), 0, 0);
                const QString form = one.captured(1).section(QLatin1Char(':'), 1);
                if (!allowed.contains(what) || ((what == QLatin1String("owner") || what == QLatin1String("each")) && !form.isEmpty()))
                    throw themesError(where, QStringLiteral("вставка «%1» здесь неизвестна").arg(one.captured(0)));
                if (what == QLatin1String("owner") || what == QLatin1String("each"))
                    continue;
                const bool person = what == QLatin1String("people") || what == QLatin1String("a") || (what == QLatin1String("b") && rule.bIsPerson);
                const QString field = form.isEmpty() ? QStringLiteral("nom") : form;
                requireForm(person ? names : things, field, person ? QStringLiteral("names") : theme + QStringLiteral(", things"));
            }
            if (pattern.count(QLatin1Char('{')) != pattern.count(QLatin1Char('}')) || pattern.contains(QStringLiteral("{}")))
                throw themesError(where, QStringLiteral("скобки «{ }» не закрыты"));
        }
        if (def.contains(QStringLiteral("joiner")) && !def[QStringLiteral("joiner")].isString())
            throw themesError(theme, QStringLiteral("«joiner» должен быть строкой"));
    }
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
        throw Error(problem.text().replace(QStringLiteral("Файл тем,"), QStringLiteral("Файл тем %1,").arg(fileName)));
    }
    return d.object();
}

QList<Generated> generate(const QJsonObject &themes, const Request &r)
{
    checkThemes(themes);
    if (r.level < 2 || r.level > 4)
        throw Error(QStringLiteral("Задачи с таблицами есть на уровнях 2, 3 и в Прозорлине (4), а не на уровне %1").arg(r.level));
    if (r.size < 3 || r.size > 5)
        throw Error(QStringLiteral("Размер таблицы — от 3 до 5, а не %1").arg(r.size));
    if (r.count < 1)
        throw Error(QStringLiteral("Сколько задач составить? Нужно число от 1"));
    Maker maker(themes, r);
    QList<Generated> out;
    for (int i = 0; i < r.count; ++i)
        out << maker.make();
    return out;
}

QString tell(const QJsonObject &themes, const QStringList &gridThemes, const Clue &clue)
{
    Request r;
    r.size = 1;
    Maker maker(themes, r);
    const QJsonObject all = themes[QStringLiteral("themes")].toObject();
    Words w;
    Puzzle p;
    auto name = [&](const QString &nom) {
        for (const QJsonValue &n : themes[QStringLiteral("names")].toArray())
            if (n.toObject()[QStringLiteral("nom")].toString() == nom) {
                if (!p.columns.contains(nom)) {
                    p.columns << nom;
                    w.names << n.toObject();
                }
                return true;
            }
        return false;
    };
    for (const QString &t : gridThemes) {
        if (!all.contains(t))
            throw Error(QStringLiteral("В файле тем нет темы «%1»").arg(t));
        w.themes << Theme{t, all[t].toObject()};
        QList<QJsonObject> things;
        QStringList rows;
        for (const QJsonValue &v : all[t].toObject()[QStringLiteral("things")].toArray()) {
            things << v.toObject();
            rows << v.toObject()[QStringLiteral("heading")].toString();
        }
        w.things << things;
        p.rows << rows;
    }
    for (const QString &h : {clue.a, clue.b}) {
        bool known = name(h);
        for (const QStringList &rows : p.rows)
            known = known || rows.contains(h);
        if (!known)
            throw Error(QStringLiteral("В файле тем нет «%1»").arg(h));
    }
    return maker.sentence(clue, p, w);
}

} // namespace puzzle
