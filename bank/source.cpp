#include "source.h"
#include "blocks.h"
#include "files.h"
#include "limits.h"
#include "integrity.h"
#include "store.h"

#include "toolkit/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <climits>
#include <cmath>

namespace bank {

using toolkit::Error;

QString sourceName(int level)
{
    return QStringLiteral("level%1.json").arg(level);
}

namespace {

const QString crlf = QStringLiteral("\r\n");

// Reads fields of a JSON object with messages naming file and position.
class Reader {
public:
    Reader(const QString &file) : m_file(file) {}

    [[noreturn]] void fail(const QString &where, const QString &what) const
    {
        throw Error(QStringLiteral("%1: %2: %3").arg(m_file, where, what));
    }

    QJsonValue need(const QJsonObject &o, const QString &where, const QString &key) const
    {
        if (!o.contains(key))
            fail(where, QStringLiteral("нет поля \"%1\"").arg(key));
        return o.value(key);
    }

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
        return static_cast<int>(d);
    }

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
        return lines.join(crlf);
    }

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

struct Grid {
    QStringList columns, rows;
    QList<int> solution;
};

// An escaped UTF-16 surrogate must come in a pair: the JSON reader would
// otherwise take the character after a lone one with it. Returns the offset
// of the first lone escape, or -1.
qsizetype loneSurrogate(const QByteArray &json)
{
    auto hexAt = [&](qsizetype i, uint *out) {
        if (i + 6 > json.size() || json[i] != '\\' || json[i + 1] != 'u')
            return false;
        bool ok = false;
        *out = QByteArray(json.constData() + i + 2, 4).toUInt(&ok, 16);
        return ok;
    };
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
                ++i; // an escape of one character
                continue;
            }
            if (u >= 0xdc00 && u <= 0xdfff)
                return i;
            if (u >= 0xd800 && u <= 0xdbff) {
                uint low = 0;
                if (!hexAt(i + 6, &low) || low < 0xdc00 || low > 0xdfff)
                    return i;
                i += 6;
            }
            i += 5;
        }
    }
    return -1;
}

Grid readGrid(const Reader &r, const QJsonObject &o, const QString &where)
{
    Grid g;
    g.columns = r.texts(o, where, QStringLiteral("columns"), limits::leastGrid, limits::mostGrid);
    g.rows = r.texts(o, where, QStringLiteral("rows"), g.columns.size(), g.columns.size());
    g.solution = r.integers(o, where, QStringLiteral("solution"), g.columns.size());
    for (int i = 0; i < g.solution.size(); ++i)
        if (g.solution[i] < 1 || g.solution[i] > g.columns.size() + 2)
            r.fail(QStringLiteral("%1.solution[%2]").arg(where).arg(i), QStringLiteral("нет такой строки"));
    return g;
}

} // namespace

void buildFromSource(const QByteArray &json, const QString &file, int level, const QString &dbPath)
{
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
    if (const qsizetype at = loneSurrogate(json); at >= 0)
        failAt(at, QStringLiteral("непарный суррогат UTF-16 %1").arg(QString::fromLatin1(json.mid(at, 6))));
    const Reader r(file);
    if (!doc.isObject())
        r.fail(QStringLiteral("начало"), QStringLiteral("ожидался объект { \"level\": ..., \"questions\": [...] }"));
    const QJsonObject root = doc.object();
    if (r.integer(root, QStringLiteral("начало"), QStringLiteral("level"), 1, 4) != level)
        r.fail(QStringLiteral("level"), QStringLiteral("файл не этого уровня (нужен %1)").arg(level));
    const QJsonValue qv = r.need(root, QStringLiteral("начало"), QStringLiteral("questions"));
    if (!qv.isArray())
        r.fail(QStringLiteral("questions"), QStringLiteral("ожидался список вопросов"));
    const QJsonArray questions = qv.toArray();

    removeBankFile(dbPath);
    createBank(dbPath, level);
    BankTables T(QStringLiteral("ADOConnectionBuild"), level);
    T.open(dbPath);
    Connection &conn = T.connection();
    try {
        conn.begin();
        for (int i = 0; i < questions.size(); ++i) {
            const QString where = QStringLiteral("questions[%1]").arg(i);
            if (!questions[i].isObject())
                r.fail(where, QStringLiteral("ожидался объект вопроса"));
            const QJsonObject q = questions[i].toObject();
            const qint64 number = i + 1;
            Table &t1 = T("table1");
            const QString vopr = r.memo(q, where, QStringLiteral("vopr"));
            const int och = r.integer(q, where, QStringLiteral("och"), limits::leastPoints, limits::mostPoints);
            if (level == 1) {
                const QStringList variants = r.texts(q, where, QStringLiteral("variants"), limits::leastVariants, limits::mostVariants);
                const int prav = r.integer(q, where, QStringLiteral("prav"), 1, variants.size());
                const int vrem = r.integer(q, where, QStringLiteral("vrem"), limits::leastTime(1), limits::mostTime);
                t1.append();
                t1.setField(QStringLiteral("vopr"), vopr);
                t1.setField(QStringLiteral("kolv"), variants.size());
                t1.setField(QStringLiteral("prav"), prav);
                t1.setField(QStringLiteral("och"), och);
                t1.setField(QStringLiteral("vrem"), vrem);
                t1.post();
                appendVariants(T("table2"), number, QStringLiteral("nomotv"), variants);
            } else if (level == 2 || level == 3) {
                const int vrem = r.integer(q, where, QStringLiteral("vrem"), limits::leastTime(level), limits::mostTime);
                Grid g1, g2;
                if (level == 2) {
                    g1 = readGrid(r, q, where);
                } else {
                    for (auto [key, grid] : {std::pair{"grid1", &g1}, std::pair{"grid2", &g2}}) {
                        const QJsonValue gv = r.need(q, where, QLatin1String(key));
                        if (!gv.isObject())
                            r.fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("ожидался объект таблицы"));
                        *grid = readGrid(r, gv.toObject(), where + QLatin1Char('.') + QLatin1String(key));
                    }
                    if (g2.columns.size() != g1.columns.size())
                        r.fail(where, QStringLiteral("обе таблицы должны быть одного размера"));
                }
                t1.append();
                t1.setField(QStringLiteral("nom"), number);
                t1.setField(QStringLiteral("vopr"), vopr);
                t1.setField(QStringLiteral("kol"), g1.columns.size());
                t1.setField(QStringLiteral("och"), och);
                t1.setField(QStringLiteral("vrem"), vrem);
                t1.post();
                if (level == 2) {
                    appendGrid(T("naim"), T("nomotv"), number, g1.columns, g1.rows, g1.solution, "nomvopr", "nomnaim", "nomprotv");
                } else {
                    appendGrid(T("naim1"), T("nomotv1"), number, g1.columns, g1.rows, g1.solution, "nomvopr", "nomnaim", "nomprotv");
                    appendGrid(T("naim2"), T("nomotv2"), number, g2.columns, g2.rows, g2.solution, "nomvopr", "nomnaim", "nomprotv");
                }
            } else {
                // a kind the level does not know (or none, as the editor
                // stores it) is kept as it is: the game shows the question
                // and lets the player skip it
                const QJsonValue kindValue = r.need(q, where, QStringLiteral("kind"));
                if (!kindValue.isString() && !kindValue.isNull())
                    r.fail(where + QStringLiteral(".kind"), QStringLiteral("ожидался текст или null"));
                const QString kind = kindValue.toString();
                t1.append();
                t1.setField(QStringLiteral("nomv"), number);
                t1.setField(QStringLiteral("vopr"), vopr);
                t1.setField(QStringLiteral("kind"), kindValue.isNull() ? QVariant() : QVariant(kind));
                t1.setField(QStringLiteral("och"), och);
                if (kind == QLatin1String(limits::kindOne)) {
                    const QStringList variants = r.texts(q, where, QStringLiteral("variants"), limits::leastVariants, limits::mostVariants);
                    const int prav = r.integer(q, where, QStringLiteral("prav"), 1, variants.size());
                    t1.setField(QStringLiteral("kol"), variants.size());
                    t1.post();
                    appendVariants(T("naimone"), number, QStringLiteral("nomot"), variants);
                    Table &o = T("otvone");
                    o.append();
                    o.setField(QStringLiteral("nomv"), number);
                    o.setField(QStringLiteral("prav"), prav);
                    o.post();
                } else if (kind == QLatin1String(limits::kindTable)) {
                    const Grid g = readGrid(r, q, where);
                    t1.setField(QStringLiteral("kol"), g.columns.size());
                    t1.post();
                    appendGrid(T("naimtab"), T("otvtab"), number, g.columns, g.rows, g.solution, "nomv", "nomn", "prav");
                } else if (kind == QLatin1String(limits::kindText)) {
                    const QString answer = r.text(q, where, QStringLiteral("answer"));
                    t1.post();
                    Table &o = T("otvtext");
                    o.append();
                    o.setField(QStringLiteral("nomv"), number);
                    o.setField(QStringLiteral("prav"), answer);
                    o.post();
                } else {
                    if (q.contains(QStringLiteral("kol")))
                        t1.setField(QStringLiteral("kol"), r.integer(q, where, QStringLiteral("kol"), INT_MIN, INT_MAX));
                    t1.post();
                }
            }
        }
        conn.commit();
    } catch (...) {
        conn.rollback();
        T.close();
        removeBankFile(dbPath);
        throw;
    }
    const QStringList defects = checkBank(conn.database(), level);
    T.close();
    if (!defects.isEmpty()) {
        removeBankFile(dbPath);
        throw Error(QStringLiteral("%1: %2").arg(file, defects.join(QStringLiteral("; "))));
    }
}

namespace {

QJsonValue memoValue(const QString &text)
{
    if (!text.contains(crlf))
        return text;
    QJsonArray lines;
    for (const QString &l : text.split(crlf))
        lines.append(l);
    return lines;
}

// the n variants of a question's block
QJsonArray readVariants(Table &t, qint64 number, int n)
{
    QJsonArray variants;
    t.locate(QStringLiteral("nomv"), number);
    for (int i = 0; i < n; ++i, t.next())
        variants.append(t.fieldText(QStringLiteral("var")));
    return variants;
}

QJsonObject gridObject(Table &headings, Table &solution, qint64 number, int n, const QString &solutionField)
{
    QJsonArray columns, rows, sol;
    headings.locate(headings.tableName() == QLatin1String("naimtab") ? QStringLiteral("nomv") : QStringLiteral("nomvopr"), number);
    for (int i = 0; i < n; ++i, headings.next()) {
        columns.append(headings.fieldText(QStringLiteral("naimg")));
        rows.append(headings.fieldText(QStringLiteral("naimv")));
    }
    solution.locate(solution.tableName() == QLatin1String("otvtab") ? QStringLiteral("nomv") : QStringLiteral("nomvopr"), number);
    for (int i = 0; i < n; ++i, solution.next())
        sol.append(solution.fieldInt(solutionField));
    return QJsonObject{{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}, {QStringLiteral("solution"), sol}};
}

} // namespace

QByteArray exportToSource(const QString &dbPath, int level)
{
    const QStringList defects = checkBankFile(dbPath, level);
    if (!defects.isEmpty())
        throw Error(QStringLiteral("%1: база повреждена: %2").arg(dbPath, defects.join(QStringLiteral("; "))));
    BankTables T(QStringLiteral("ADOConnectionExport"), level);
    T.open(dbPath);
    QJsonArray questions;
    Table &t1 = T("table1");
    qint64 number = 0;
    for (t1.first(); !t1.eof(); t1.next()) {
        ++number;
        QJsonObject q;
        q.insert(QStringLiteral("vopr"), memoValue(t1.fieldText(QStringLiteral("vopr"))));
        q.insert(QStringLiteral("och"), t1.fieldInt(QStringLiteral("och")));
        if (level == 1) {
            q.insert(QStringLiteral("prav"), t1.fieldInt(QStringLiteral("prav")));
            q.insert(QStringLiteral("vrem"), t1.fieldInt(QStringLiteral("vrem")));
            q.insert(QStringLiteral("variants"), readVariants(T("table2"), number, t1.fieldInt(QStringLiteral("kolv"))));
        } else if (level == 2 || level == 3) {
            q.insert(QStringLiteral("vrem"), t1.fieldInt(QStringLiteral("vrem")));
            const int n = t1.fieldInt(QStringLiteral("kol"));
            if (level == 2) {
                const QJsonObject g = gridObject(T("naim"), T("nomotv"), number, n, QStringLiteral("nomprotv"));
                for (auto it = g.begin(); it != g.end(); ++it)
                    q.insert(it.key(), it.value());
            } else {
                q.insert(QStringLiteral("grid1"), gridObject(T("naim1"), T("nomotv1"), number, n, QStringLiteral("nomprotv")));
                q.insert(QStringLiteral("grid2"), gridObject(T("naim2"), T("nomotv2"), number, n, QStringLiteral("nomprotv")));
            }
        } else {
            const QVariant kindValue = t1.fieldValue(QStringLiteral("kind"));
            const QString kind = kindValue.toString();
            q.insert(QStringLiteral("kind"), kindValue.isNull() ? QJsonValue() : QJsonValue(kind));
            const int n = t1.fieldInt(QStringLiteral("kol"));
            if (kind == QLatin1String(limits::kindOne)) {
                q.insert(QStringLiteral("variants"), readVariants(T("naimone"), number, n));
                Table &o = T("otvone");
                o.locate(QStringLiteral("nomv"), number);
                q.insert(QStringLiteral("prav"), o.fieldInt(QStringLiteral("prav")));
            } else if (kind == QLatin1String(limits::kindTable)) {
                const QJsonObject g = gridObject(T("naimtab"), T("otvtab"), number, n, QStringLiteral("prav"));
                for (auto it = g.begin(); it != g.end(); ++it)
                    q.insert(it.key(), it.value());
            } else if (kind == QLatin1String(limits::kindText)) {
                Table &o = T("otvtext");
                o.locate(QStringLiteral("nomv"), number);
                q.insert(QStringLiteral("answer"), o.fieldText(QStringLiteral("prav")));
            } else if (!t1.fieldValue(QStringLiteral("kol")).isNull()) {
                q.insert(QStringLiteral("kol"), n); // the rest of an unknown kind's row
            }
        }
        questions.append(q);
    }
    T.close();
    const QJsonObject root{{QStringLiteral("level"), level}, {QStringLiteral("questions"), questions}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace bank
