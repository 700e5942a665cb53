// SPDX-License-Identifier: GPL-3.0-or-later
#include "source.h"
#include "questions.h"
#include "files.h"
#include "game/limits.h"
#include "integrity.h"
#include "store.h"
#include "cluetable.h"
#include "explanations.h"

#include "toolkit/error.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <algorithm>
#include <climits>
#include <cmath>

namespace bank {

using toolkit::Error;

// Turns the JSON text of a level into a bank file, and a bank file back into JSON text. On the way
// in, the clue and explanation texts are parsed first, then the questions, which are written
// through BankTables in one transaction; the stored bank is then checked and is deleted if it has
// defects. On the way out, the bank is checked before its questions are read. A question has no
// number field in its source: its place in the list plus one is its number, and clues and
// explanations are matched to it by that number. Reader carries the file name into the error
// messages.
QString sourceName(int level)
{
    return QStringLiteral("level%1.json").arg(level);
}

namespace {

// The line separator inside a stored question text. memo() joins with it and memoValue() splits on
// it, so both must use this one string or a text would change on its way through build and export.
const QString crlf = QStringLiteral("\r\n");

// Reads fields of a JSON object with messages naming file and position.
class Reader {
public:
    Reader(const QString &file) : m_file(file) {}

    // The position is a path such as questions[2].och, where the index counts from 0, while clue
    // and explanation messages give question numbers from 1. Since this never returns, callers go
    // on after a failed check without a branch of their own.
    [[noreturn]] void fail(const QString &where, const QString &what) const
    {
        throw Error(QStringLiteral("%1: %2: %3").arg(m_file, where, what));
    }

    // Tests presence, not type: a key holding null passes and its value is handed on. Level 4
    // relies on this, because its "kind" may be null but may not be left out.
    QJsonValue need(const QJsonObject &o, const QString &where, const QString &key) const
    {
        if (!o.contains(key))
            fail(where, QStringLiteral("нет поля \"%1\"").arg(key));
        return o.value(key);
    }

    // Both limits are inclusive. The key is added to the position, so "questions[0]" and "och" are
    // reported as questions[0].och.
    int integer(const QJsonObject &o, const QString &where, const QString &key, int least, int most) const
    {
        return integerValue(need(o, where, key), where + QLatin1Char('.') + key, least, most);
    }

    // A whole number within least..most. Out-of-range values are compared as
    // they are, before any conversion, so that no number is cut.
    int integerValue(const QJsonValue &v, const QString &where, int least, int most) const
    {
        const double d = v.toDouble();
        if (!v.isDouble() || !std::isfinite(d) || std::floor(d) != d)
            fail(where, QStringLiteral("ожидалось целое число"));
        if (d < least || d > most)
            fail(where, QStringLiteral("число %1 вне допустимых пределов %2..%3")
                            .arg(v.toVariant().toString()).arg(least).arg(most));
        // The cast cannot overflow, since d is whole and lies between two int limits by now.
        return static_cast<int>(d);
    }

    // Nothing is converted: the number 5 is refused, not read as "5". An empty text passes.
    QString text(const QJsonObject &o, const QString &where, const QString &key) const
    {
        const QJsonValue v = need(o, where, key);
        if (!v.isString())
            fail(where + QLatin1Char('.') + key, QStringLiteral("ожидался текст"));
        return v.toString();
    }

    // a question text: a string, or an array of lines joined with CR LF
    QString memo(const QJsonObject &o, const QString &where, const QString &key) const
    {
        const QJsonValue v = need(o, where, key);
        if (v.isString())
            return v.toString();
        if (!v.isArray())
            fail(where + QLatin1Char('.') + key, QStringLiteral("ожидался текст или список строк"));
        QStringList lines;
        for (const QJsonValue &line : v.toArray()) {
            if (!line.isString())
                fail(where + QLatin1Char('.') + key, QStringLiteral("ожидался список строк"));
            lines << line.toString();
        }
        // The lines "a" and "b" become a CR LF b, and an empty array becomes an empty text. A
        // value given as one string was returned above unchanged, with whatever line breaks it
        // holds.
        return lines.join(crlf);
    }

    // The count is tested after the elements, so an element of the wrong type is reported before a
    // wrong length. Passing the same number as least and most demands an exact length, as
    // readGrid() does for its rows.
    QStringList texts(const QJsonObject &o, const QString &where, const QString &key, int least, int most) const
    {
        const QJsonValue v = need(o, where, key);
        if (!v.isArray())
            fail(where + QLatin1Char('.') + key, QStringLiteral("ожидался список"));
        QStringList out;
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            if (!a[i].isString())
                fail(QStringLiteral("%1.%2[%3]").arg(where, key).arg(i), QStringLiteral("ожидался текст"));
            out << a[i].toString();
        }
        if (out.size() < least || out.size() > most)
            fail(where + QLatin1Char('.') + key, QStringLiteral("в списке %1 элементов, а нужно от %2 до %3").arg(out.size()).arg(least).arg(most));
        return out;
    }

    // The list must hold exactly count numbers. Each may be any int; a caller with a narrower
    // range checks it afterwards.
    QList<int> integers(const QJsonObject &o, const QString &where, const QString &key, int count) const
    {
        const QJsonValue v = need(o, where, key);
        if (!v.isArray())
            fail(where + QLatin1Char('.') + key, QStringLiteral("ожидался список чисел"));
        QList<int> out;
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i)
            out << integerValue(a[i], QStringLiteral("%1.%2[%3]").arg(where, key).arg(i), INT_MIN, INT_MAX);
        if (out.size() != count)
            fail(where + QLatin1Char('.') + key, QStringLiteral("в списке %1 чисел, а нужно %2").arg(out.size()).arg(count));
        return out;
    }

private:
    QString m_file;
};

// An escaped UTF-16 surrogate must come in a pair: the JSON reader would
// otherwise take the character after a lone one with it. Returns the offset
// of the first lone escape, or -1.
qsizetype loneSurrogate(const QByteArray &json)
{
    auto hexAt = [&](qsizetype i, uint *out) {
        // One escape takes six bytes: backslash, u and four hex digits. The length is tested first
        // so that the reads after it stay inside the array.
        if (i + 6 > json.size() || json[i] != '\\' || json[i + 1] != 'u')
            return false;
        bool ok = false;
        *out = QByteArray(json.constData() + i + 2, 4).toUInt(&ok, 16);
        return ok;
    };
    // Escapes exist only inside strings, so the scan keeps track of the quotes. It can go byte by
    // byte, because the bytes of a multi-byte UTF-8 character are never equal to a quote or a
    // backslash.
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
        } else if (c == '\\') {
            uint u = 0;
            if (!hexAt(i, &u)) {
                // Stepping over the second character keeps an escaped quote from ending the
                // string. It also keeps the second of two backslashes from starting an escape, so
                // a literal backslash followed by ud800 is plain text.
                ++i; // an escape of one character
                continue;
            }
            // A low surrogate met here has no partner: one that follows a high surrogate is
            // stepped over together with it below.
            if (u >= 0xdc00 && u <= 0xdfff)
                return i;
            if (u >= 0xd800 && u <= 0xdbff) {
                uint low = 0;
                if (!hexAt(i + 6, &low) || low < 0xdc00 || low > 0xdfff)
                    return i;
                i += 6;
            }
            // Five here and one from the loop pass a single escape of six bytes; with the six
            // added above, a pair advances the scan by twelve.
            i += 5;
        }
    }
    return -1;
}

game::Grid readGrid(const Reader &r, const QJsonObject &o, const QString &where)
{
    game::Grid g;
    g.columns = r.texts(o, where, QStringLiteral("columns"), game::limits::leastGrid, game::limits::mostGrid);
    // The number of columns fixes the size of the whole grid. With 4 columns there must be 4 rows
    // and 4 solution numbers, so the rest of the code can count on a square grid.
    g.rows = r.texts(o, where, QStringLiteral("rows"), g.columns.size(), g.columns.size());
    g.solution = r.integers(o, where, QStringLiteral("solution"), g.columns.size());
    // integers() lets any int through, so each entry is tested here as a row of this grid; the
    // rule itself is in game::limits.
    for (int i = 0; i < g.solution.size(); ++i)
        if (!game::limits::solutionRowFits(g.solution[i], g.columns.size()))
            r.fail(QStringLiteral("%1.solution[%2]").arg(where).arg(i), QStringLiteral("нет такой строки"));
    return g;
}

// one question of a source, checked against the limits a game needs
game::Question readQuestionSource(const Reader &r, const QJsonObject &q, const QString &where, int level)
{
    game::Question out;
    out.text = r.memo(q, where, QStringLiteral("vopr"));
    out.points = r.integer(q, where, QStringLiteral("och"), game::limits::leastPoints, game::limits::mostPoints);
    // Shared by level 1 and the level 4 kind with variants. The variants are read before "prav"
    // because their number is its upper limit: with 4 variants the right one must be 1 to 4,
    // counted from 1.
    auto variants = [&] {
        out.kind = game::AnswerKind::Choice;
        out.variants = r.texts(q, where, QStringLiteral("variants"), game::limits::leastVariants, game::limits::mostVariants);
        out.right = r.integer(q, where, QStringLiteral("prav"), 1, int(out.variants.size()));
    };
    // Level 4 questions carry no time, so "vrem" is neither needed nor read there.
    // questionSource() uses the same condition when writing. The least time depends on the level.
    if (level <= 3)
        out.time = r.integer(q, where, QStringLiteral("vrem"), game::limits::leastTime(level), game::limits::mostTime);
    // In levels 1 to 3 the level alone decides the kind of answer. Level 4 mixes kinds and names
    // each in its "kind" field.
    if (level == 1) {
        variants();
    } else if (level == 2) {
        out.kind = game::AnswerKind::OneGrid;
        out.grid1 = readGrid(r, q, where);
    } else if (level == 3) {
        out.kind = game::AnswerKind::TwoGrids;
        // The loop pairs each key with the grid it fills, so both grids go through the same checks
        // and their errors name grid1 or grid2.
        for (auto [key, grid] : {std::pair{"grid1", &out.grid1}, std::pair{"grid2", &out.grid2}}) {
            const QJsonValue gv = r.need(q, where, QLatin1String(key));
            if (!gv.isObject())
                r.fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("ожидался объект таблицы"));
            *grid = readGrid(r, gv.toObject(), where + QLatin1Char('.') + QLatin1String(key));
        }
        // readGrid() checks each grid by itself, so a 4 by 4 grid next to a 5 by 5 one would get
        // this far.
        if (out.grid2.size() != out.grid1.size())
            r.fail(where, QStringLiteral("обе таблицы должны быть одного размера"));
    } else {
        // a kind the level does not know (or none, as the editor stores it)
        // is kept as it is: the game shows the question and lets it be skipped
        const QJsonValue kindValue = r.need(q, where, QStringLiteral("kind"));
        if (!kindValue.isString() && !kindValue.isNull())
            r.fail(where + QStringLiteral(".kind"), QStringLiteral("ожидался текст или null"));
        // A null kind is stored as an empty QVariant, which questionSource() writes back as null.
        // The code is kept for known kinds too, since export takes it from here and not from
        // out.kind.
        out.kindCode = kindValue.isNull() ? QVariant() : QVariant(kindValue.toString());
        const QString kind = kindValue.toString();
        if (kind == QLatin1String(game::limits::kindOne)) {
            variants();
        } else if (kind == QLatin1String(game::limits::kindTable)) {
            out.kind = game::AnswerKind::OneGrid;
            out.grid1 = readGrid(r, q, where);
        } else if (kind == QLatin1String(game::limits::kindText)) {
            out.kind = game::AnswerKind::Typed;
            out.answer = r.text(q, where, QStringLiteral("answer"));
        } else {
            out.kind = game::AnswerKind::Unknown;
            // "kol" is optional. When it is absent the size stays null, and questionSource() then
            // leaves the key out again.
            if (q.contains(QStringLiteral("kol")))
                out.size = r.integer(q, where, QStringLiteral("kol"), INT_MIN, INT_MAX);
        }
    }
    return out;
}

} // namespace

QString clueSourceName(int level)
{
    return QStringLiteral("clues/level%1.json").arg(level);
}

namespace {

// a clue file read whole: question number -> clue list
QHash<int, QJsonArray> readClueFile(const QByteArray &json, const QString &file, int level)
{
    QHash<int, QJsonArray> out;
    // An empty text means that there are no clues. It is accepted before the level is looked at,
    // so levels that keep no clues can be built with it.
    if (json.isEmpty())
        return out;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("%1: %2").arg(file, err.errorString()));
    // A root that is not an object gives an empty object here. Its level then reads as 0 and is
    // refused below for levels 1 to 4.
    const QJsonObject root = doc.object();
    if (!keepsClues(level))
        throw Error(QStringLiteral("%1: у вопросов уровня %2 условий задач не бывает").arg(file).arg(level));
    if (root[QStringLiteral("level")].toInt() != level)
        throw Error(QStringLiteral("%1: файл не этого уровня (нужен %2)").arg(file).arg(level));
    if (!root[QStringLiteral("clues")].isObject())
        throw Error(QStringLiteral("%1: «clues» — не набор условий по номерам вопросов").arg(file));
    const QJsonObject clues = root[QStringLiteral("clues")].toObject();
    for (auto it = clues.begin(); it != clues.end(); ++it) {
        bool ok = false;
        const int number = it.key().toInt(&ok);
        // The key must be a whole number from 1 up, as in "12"; "0" and "x" are refused. Whether
        // such a question exists is found out later by buildFromSource().
        if (!ok || number < 1 || !it.value().isArray())
            throw Error(QStringLiteral("%1: «%2» — не номер вопроса со списком условий").arg(file, it.key()));
        const QJsonArray list = it.value().toArray();
        for (int i = 0; i < list.size(); ++i) {
            // Parsing serves as a check and its result is dropped; the JSON itself is what gets
            // stored. An entry that is not an object reaches clueFromJson() as an empty one.
            puzzle::Clue c;
            if (!puzzle::clueFromJson(list[i].toObject(), &c))
                throw Error(QStringLiteral("%1: clues.%2[%3]: непонятное условие").arg(file, it.key()).arg(i));
        }
        // An empty list is kept as well, so its number must still belong to a question of the
        // level.
        out[number] = list;
    }
    return out;
}

} // namespace

void buildFromSource(const QByteArray &json, const QString &file, int level, const QString &dbPath, const QByteArray &clueJson,
                     const QString &clueName, const QByteArray &explanationJson, const QString &explanationName)
{
    // Both side files are parsed before the bank file is touched, so an error in them leaves an
    // existing bank at dbPath in place.
    QHash<int, QJsonArray> clues = readClueFile(clueJson, clueName, level);
    QHash<int, ExplanationEntry> explanations = readExplanationFile(explanationJson, explanationName, level);
    // Turns a byte offset into a line and a column, both from 1. For offset 4 in an opening brace,
    // a line feed and two spaces, there is one line feed before it, so the line is 2; the last one
    // is at 1, so the column is 4 - 2 + 1 = 3. On the first line lastIndexOf() gives -1, and the
    // column is offset + 1. Columns count bytes, so a Cyrillic letter counts as two.
    auto failAt = [&](qsizetype offset, const QString &what) {
        const QByteArray before = json.left(offset);
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = offset - (before.lastIndexOf('\n') + 1) + 1;
        throw Error(QStringLiteral("%1: строка %2, позиция %3: %4").arg(file).arg(line).arg(column).arg(what));
    };
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        failAt(err.offset, err.errorString());
    // This works on the raw bytes, because the parsed document no longer shows the escapes. It
    // comes after the parse, which has made sure that quotes and escapes are well formed.
    if (const qsizetype at = loneSurrogate(json); at >= 0)
        failAt(at, QStringLiteral("непарный суррогат UTF-16 %1").arg(QString::fromLatin1(json.mid(at, 6))));
    const Reader r(file);
    if (!doc.isObject())
        r.fail(QStringLiteral("начало"), QStringLiteral("ожидался объект { \"level\": ..., \"questions\": [...] }"));
    const QJsonObject root = doc.object();
    // The level stated in the file must be one of 1 to 4 and also the level asked for, so that the
    // source of one level is not built into the bank of another.
    if (r.integer(root, QStringLiteral("начало"), QStringLiteral("level"), 1, 4) != level)
        r.fail(QStringLiteral("level"), QStringLiteral("файл не этого уровня (нужен %1)").arg(level));
    const QJsonValue qv = r.need(root, QStringLiteral("начало"), QStringLiteral("questions"));
    if (!qv.isArray())
        r.fail(QStringLiteral("questions"), QStringLiteral("ожидался список вопросов"));
    const QJsonArray questions = qv.toArray();

    // Up to here the input is only read, and a refusal leaves the old bank as it was. From this
    // line on the old bank is gone, even if a question below turns out to be wrong.
    removeBankFile(dbPath);
    createBank(dbPath, level);
    BankTables T(QStringLiteral("ADOConnectionBuild"), level);
    T.open(dbPath);
    Connection &conn = T.connection();
    try {
        // All questions are written in one transaction, so an error at a late question undoes the
        // earlier ones too.
        conn.begin();
        for (int i = 0; i < questions.size(); ++i) {
            const QString where = QStringLiteral("questions[%1]").arg(i);
            if (!questions[i].isObject())
                r.fail(where, QStringLiteral("ожидался объект вопроса"));
            game::Question q = readQuestionSource(r, questions[i].toObject(), where, level);
            // The list counts from 0 and the numbers from 1, so questions[0] takes the clues of
            // number 1. take() also removes the entry, so what is left after the loop belongs to
            // no question.
            q.clues = clues.take(i + 1);
            // Clues describe a grid, so they are refused for the other kinds. Explanations follow
            // the opposite rule below: they are refused for grid puzzles.
            if (!q.clues.isEmpty() && q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids)
                throw Error(QStringLiteral("%1: условия записаны для вопроса %2, а это не задача с таблицей").arg(clueName).arg(i + 1));
            if (explanations.contains(i + 1)) {
                const ExplanationEntry e = explanations.take(i + 1);
                if (q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids)
                    throw Error(QStringLiteral("%1: пояснение записано для вопроса %2 уровня %3, а это задача с таблицей: её объясняет ключ")
                                    .arg(explanationName).arg(i + 1).arg(level));
                // The fingerprint ties an explanation to the text it was written for. It is
                // computed from the joined text, so writing the same text as an array of lines
                // instead of one string does not invalidate it.
                if (e.fingerprint != explanationFingerprint(q.text))
                    throw Error(QStringLiteral("%1: текст вопроса %2 уровня %3 изменился после того, как к нему написали пояснение")
                                    .arg(explanationName).arg(i + 1).arg(level));
                q.hint = e.explanation.hint;
                q.explanation = e.explanation.explanation;
            }
            appendQuestion(T, q);
        }
        // With 10 questions, clues for number 11 are still here. Throwing inside the try block
        // undoes the questions already written.
        if (!clues.isEmpty())
            throw Error(QStringLiteral("%1: условия записаны для задачи %2, а такого вопроса в %3 нет")
                            .arg(clueName).arg(clues.keys().first()).arg(file));
        // A QHash has no fixed order, so the smallest number is picked to give the same message on
        // each run.
        if (!explanations.isEmpty())
            throw Error(QStringLiteral("%1: пояснение записано для вопроса %2, а такого вопроса в %3 нет")
                            .arg(explanationName).arg(*std::min_element(explanations.keyBegin(), explanations.keyEnd())).arg(file));
        conn.commit();
    } catch (...) {
        // Everything thrown is caught, not just Error, so that no half-built bank stays behind.
        // The tables and the connection let go of the file before it is removed, and the first
        // error is passed on unchanged.
        conn.rollback();
        T.close();
        removeBankFile(dbPath);
        throw;
    }
    // The check reads the bank as it was stored, after the commit. The clues are compared with
    // their puzzles only when the bank itself has no defects.
    QStringList defects = checkBank(conn.database(), level);
    if (defects.isEmpty())
        for (const QString &d : clueDefects(T))
            defects << QStringLiteral("%1 (%2)").arg(d, clueName);
    // The file is closed before a bank with defects is deleted. The error lists all defects found
    // at once, joined with semicolons.
    T.close();
    if (!defects.isEmpty()) {
        removeBankFile(dbPath);
        throw Error(QStringLiteral("%1: %2").arg(file, defects.join(QStringLiteral("; "))));
    }
}

namespace {

QJsonValue memoValue(const QString &text)
{
    // The inverse of memo(). A text without CR LF stays one string, even if it holds a lone line
    // feed. A text that ends in CR LF gives a last empty line, and joining the lines restores the
    // ending.
    if (!text.contains(crlf))
        return text;
    QJsonArray lines;
    for (const QString &l : text.split(crlf))
        lines.append(l);
    return lines;
}

// The three keys are the ones readGrid() asks for. QJsonObject keeps its keys sorted, so the order
// given here has no effect on the file.
QJsonObject gridObject(const game::Grid &g)
{
    QJsonArray sol;
    for (int row : g.solution)
        sol.append(row);
    return QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(g.columns)},
                       {QStringLiteral("rows"), QJsonArray::fromStringList(g.rows)},
                       {QStringLiteral("solution"), sol}};
}

// The mirror of readQuestionSource(): a field written here must be read there under the same
// condition, or a build after an export fails. Clues, hints and explanations are left out, since
// buildFromSource() takes them from separate texts.
QJsonObject questionSource(const game::Question &q, int level)
{
    QJsonObject o;
    o.insert(QStringLiteral("vopr"), memoValue(q.text));
    o.insert(QStringLiteral("och"), q.points);
    if (level <= 3)
        o.insert(QStringLiteral("vrem"), q.time);
    if (level == 4)
        o.insert(QStringLiteral("kind"), q.kindCode.isNull() ? QJsonValue() : QJsonValue(q.kindCode.toString()));
    // A single grid has its columns, rows and solution directly in the question object, so they
    // are copied into it. Two grids would collide there and are nested under grid1 and grid2
    // instead.
    auto merge = [&o](const QJsonObject &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            o.insert(it.key(), it.value());
    };
    switch (q.kind) {
    case game::AnswerKind::Choice:
        o.insert(QStringLiteral("prav"), q.right);
        o.insert(QStringLiteral("variants"), QJsonArray::fromStringList(q.variants));
        break;
    case game::AnswerKind::OneGrid:
        merge(gridObject(q.grid1));
        break;
    case game::AnswerKind::TwoGrids:
        o.insert(QStringLiteral("grid1"), gridObject(q.grid1));
        o.insert(QStringLiteral("grid2"), gridObject(q.grid2));
        break;
    case game::AnswerKind::Typed:
        o.insert(QStringLiteral("answer"), q.answer);
        break;
    case game::AnswerKind::Unknown:
        if (!q.size.isNull())
            o.insert(QStringLiteral("kol"), q.size.toInt()); // the rest of an unknown kind's row
        break;
    }
    return o;
}

} // namespace

QByteArray clueFileText(int level, const QJsonObject &clues)
{
    // A JSON document can have just an array or an object as its root, so a plain value is wrapped
    // in an array and the brackets are cut off: [5] becomes 5. An array is written over several
    // lines.
    auto json = [](const QJsonValue &v, const QByteArray &indent) {
        const QByteArray text = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented).trimmed()
                                            : QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        QByteArray out;
        // The first line follows its key and gets no indent; the later ones are moved right to
        // line up under it.
        for (const QByteArray &line : text.split('\n'))
            out += (out.isEmpty() ? QByteArray() : "\n" + indent) + line;
        return out;
    };
    // The keys are sorted as numbers. As text, which is how QJsonObject orders them, 10 would come
    // before 2.
    QList<int> numbers;
    for (const QString &k : clues.keys())
        numbers << k.toInt();
    std::sort(numbers.begin(), numbers.end());
    // The file is put together by hand because QJsonDocument would write "clues" before "level".
    QByteArray out = "{\n    \"level\": " + QByteArray::number(level) + ",\n    \"clues\": {\n";
    for (int i = 0; i < numbers.size(); ++i) {
        const QJsonArray list = clues[QString::number(numbers[i])].toArray();
        out += "        \"" + QByteArray::number(numbers[i]) + "\": [\n";
        for (int j = 0; j < list.size(); ++j) {
            const QJsonObject c = list[j].toObject();
            QStringList keys = c.keys();
            // keys() is in alphabetical order, and the stable sort keeps it except that "by" and
            // "grid" move to the end: a, by, grid, z becomes a, z, by, grid.
            std::stable_sort(keys.begin(), keys.end(), [](const QString &x, const QString &y) {
                auto rank = [](const QString &k) { return k == QLatin1String("by") ? 1 : k == QLatin1String("grid") ? 2 : 0; };
                return rank(x) < rank(y);
            });
            out += "            {\n";
            for (int k = 0; k < keys.size(); ++k)
                out += "                \"" + keys[k].toUtf8() + "\": " + json(c[keys[k]], "                ")
                     + (k + 1 < keys.size() ? ",\n" : "\n");
            // JSON allows no comma after the last element, so each of the three loops leaves it
            // out on its last round.
            out += QByteArray("            }") + (j + 1 < list.size() ? ",\n" : "\n");
        }
        out += QByteArray("        ]") + (i + 1 < numbers.size() ? ",\n" : "\n");
    }
    return out + "    }\n}\n";
}

QByteArray exportToSource(const QString &dbPath, int level)
{
    // The check comes before any reading, because the loop below asks for the numbers 1 to count
    // and needs them to be without gaps.
    const QStringList defects = checkBankFile(dbPath, level);
    if (!defects.isEmpty())
        throw Error(QStringLiteral("%1: база повреждена: %2").arg(dbPath, defects.join(QStringLiteral("; "))));
    BankTables T(QStringLiteral("ADOConnectionExport"), level);
    T.open(dbPath);
    // clues that do not give their puzzle's answer are damage too: never written out as sound
    if (const QStringList wrong = clueDefects(T); !wrong.isEmpty())
        throw Error(QStringLiteral("%1: база повреждена: %2").arg(dbPath, wrong.join(QStringLiteral("; "))));
    QJsonArray questions;
    const qint64 count = T("table1").recordCount(); // numbered 1..count: the check above says so
    for (int number = 1; number <= count; ++number)
        questions.append(questionSource(readQuestion(T, number), level));
    T.close();
    const QJsonObject root{{QStringLiteral("level"), level}, {QStringLiteral("questions"), questions}};
    // The keys of each object come out sorted, so the same bank gives the same bytes every time.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray exportClues(const QString &dbPath, int level)
{
    if (!keepsClues(level))
        return {};
    BankTables T(QStringLiteral("ADOConnectionExportClues"), level);
    T.open(dbPath);
    QJsonObject clues;
    const int count = questionCount(T);
    // Questions without clues are left out, so the file names just the puzzles that have some.
    for (int number = 1; number <= count; ++number)
        if (const QJsonArray list = readClues(T.connection(), number); !list.isEmpty())
            clues[QString::number(number)] = list;
    T.close();
    // With no clues at all the result is empty rather than a file with an empty "clues" object.
    // buildFromSource() takes an empty text as having none, so the result can be passed straight
    // back.
    return clues.isEmpty() ? QByteArray() : clueFileText(level, clues);
}

} // namespace bank
