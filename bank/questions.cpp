// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions.h"
#include "cluetable.h"
#include "explanations.h"
#include "integrity.h"
#include "game/limits.h"

#include "server.h"
#include "serversql.h"
#include "toolkit/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace bank {

using toolkit::Error;

namespace {

// the names a level's grid tables use
struct GridTables {
    // The order matters: gridTables fills these by position. numberField is the question's number
    // in both tables, headingNo belongs to the headings table alone, and solutionField to the
    // solutions table alone.
    const char *headings, *solutions, *numberField, *headingNo, *solutionField;
};

// Only Level 3 looks at which, having two grids for a question; Levels 2 and 4 give the same names
// whatever it is.
GridTables gridTables(int level, int which)
{
    if (level == 4)
        return {"naimtab", "otvtab", "nomv", "nomn", "prav"};
    if (level == 2)
        return {"naim", "nomotv", "nomvopr", "nomnaim", "nomprotv"};
    // Level 3: 1 picks the first pair of tables and any other value the second. The field names
    // are shared by both pairs.
    return which == 1 ? GridTables{"naim1", "nomotv1", "nomvopr", "nomnaim", "nomprotv"}
                      : GridTables{"naim2", "nomotv2", "nomvopr", "nomnaim", "nomprotv"};
}

QString name(const char *n) { return QString::fromLatin1(n); }

// moves a child table to the first of the question's n rows
Table &block(BankTables &bank, const char *table, const char *numberField, int number)
{
    // The reference returned is the bank's own table with its cursor on the question's first row,
    // so callers read on from there and must not move the same table in between.
    Table &t = bank(name(table));
    if (!t.locate(name(numberField), number))
        throw Error(QStringLiteral("База данных уровня повреждена: в таблице %1 нет строк вопроса номер %2.").arg(name(table)).arg(number));
    return t;
}

// the next row of a block; a block that ends early is an error
void step(Table &t, int number, int i, int n)
{
    // i is the index of the row just read. With n = 3 the cursor moves after rows 0 and 1 and
    // stays on row 2, so a block standing at the very end of its table is not taken for a short
    // one.
    if (i + 1 < n) {
        t.next();
        if (t.eof())
            throw Error(QStringLiteral("База данных уровня повреждена: в таблице %1 у вопроса номер %2 меньше %3 строк.")
                            .arg(t.tableName()).arg(number).arg(n));
    }
}

// n comes from the question's row in table1. Even with n = 0 the table must hold a row of the
// question, since block throws without one.
QStringList readVariants(BankTables &bank, const char *table, int number, int n)
{
    QStringList variants;
    Table &t = block(bank, table, "nomv", number);
    // The comma expression raises i first, so i - 1 passed to step is the row whose text was just
    // taken.
    for (int i = 0; i < n; ++i, step(t, number, i - 1, n))
        variants << t.fieldText(QStringLiteral("var"));
    return variants;
}

// Level 1 as played: from the question's first row up to and including the
// first row whose nomotv is the number of variants; a table that ends before
// it is an error
QStringList readVariantsAsPlayed(BankTables &bank, int number, int kolv)
{
    // The stop is by the value in nomotv and not by a count: with kolv = 3, rows numbered 1, 2, 3
    // give three variants, while rows numbered 1, 3 give two.
    QStringList variants;
    Table &t = block(bank, "table2", "nomv", number);
    while (!t.eof()) {
        // Read before next(), which moves the cursor off this row; the comparison below still
        // needs this row's value.
        const int nomotv = t.fieldInt(QStringLiteral("nomotv"));
        variants << t.fieldText(QStringLiteral("var"));
        t.next();
        if (nomotv == kolv)
            return variants;
    }
    throw Error(QStringLiteral("База данных уровня повреждена: у вопроса номер %1 нет варианта ответа номер %2.").arg(number).arg(kolv));
}

// Reads n heading rows and then n solution rows, so columns, rows and solution come out with the
// same length n. Either table running out early throws.
game::Grid readGrid(BankTables &bank, int level, int which, int number, int n)
{
    const GridTables g = gridTables(level, which);
    game::Grid grid;
    Table &h = block(bank, g.headings, g.numberField, number);
    for (int i = 0; i < n; ++i, step(h, number, i - 1, n)) {
        grid.columns << h.fieldText(QStringLiteral("naimg"));
        grid.rows << h.fieldText(QStringLiteral("naimv"));
    }
    // The solutions are a table of their own with their own cursor, so they are located afresh by
    // the question's number.
    Table &s = block(bank, g.solutions, g.numberField, number);
    for (int i = 0; i < n; ++i, step(s, number, i - 1, n))
        grid.solution << s.fieldInt(name(g.solutionField));
    return grid;
}

// placeField is the column for the variant's place, which differs by table: nomotv in table2,
// nomot in naimone. Places count from 1, so the first variant gets 1.
void appendVariants(Table &t, qint64 number, const QString &placeField, const QStringList &variants)
{
    for (int v = 0; v < variants.size(); ++v) {
        t.append();
        t.setField(QStringLiteral("nomv"), number);
        t.setField(placeField, v + 1);
        t.setField(QStringLiteral("var"), variants[v]);
        t.post();
    }
}

// one heading record per answer column k (naimg = column k's heading,
// naimv = row k's), then one solution record per column
void appendGrid(BankTables &bank, int level, int which, qint64 number, const game::Grid &grid)
{
    const GridTables g = gridTables(level, which);
    Table &headings = bank(name(g.headings));
    // The number of heading records follows the columns alone. A grid with fewer rows than columns
    // gets empty naimv texts from value(i) instead of an access out of range.
    for (int i = 0; i < grid.columns.size(); ++i) {
        headings.append();
        headings.setField(name(g.numberField), number);
        headings.setField(name(g.headingNo), i + 1);
        headings.setField(QStringLiteral("naimg"), grid.columns[i]);
        headings.setField(QStringLiteral("naimv"), grid.rows.value(i));
        headings.post();
    }
    Table &solutions = bank(name(g.solutions));
    for (int i = 0; i < grid.solution.size(); ++i) {
        solutions.append();
        solutions.setField(name(g.numberField), number);
        solutions.setField(QStringLiteral("nomstr"), i + 1);
        solutions.setField(name(g.solutionField), grid.solution[i]);
        solutions.post();
    }
}

// Прозорлин's one-row answer tables (otvone, otvtext): the question and its answer
void appendAnswer(Table &t, qint64 number, const QVariant &answer)
{
    // Serves both tables because they share the field names; the variant carries a number for
    // otvone and a text for otvtext.
    t.append();
    t.setField(QStringLiteral("nomv"), number);
    t.setField(QStringLiteral("prav"), answer);
    t.post();
}

// A question from the server in one round trip: for each table of the level
// the run of rows from the question's first to the row after its last (within
// the table's snapshot), and its clues and explanation; the tables and the
// connection then answer the reading below without asking again. Dropped
// when the reading ends.
class ReadAhead {
public:
    // Each early return leaves m_active false, and the question is then read through the tables in
    // the ordinary way; the read-ahead saves round trips and is not needed for the result.
    ReadAhead(BankTables &bank, int number) : m_bank(bank)
    {
        Connection &c = bank.connection();
        if (!c.onServer())
            return;
        const BankDef &def = bankDef(bank.level());
        // The question's number is $1, so the tables' bounds start at $2: the size is taken after
        // each bound is added, which gives the marks $2, $3 and so on in the order of def.tables.
        QVariantList values{number};
        QStringList bounds, marks;
        for (const TableDef &t : def.tables) {
            Table &table = bank(t.name);
            // A table that is not open has no bound to offer, so the whole read-ahead is given up
            // before anything is asked.
            if (!table.active())
                return;
            // The bound is kept in two forms: as a separate value for the plain statement, and as
            // text for the array that the server's function takes.
            values << table.bound();
            bounds << QString::number(table.bound());
            marks << QStringLiteral("$%1").arg(values.size());
        }
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        if (c.readsInOneCall()) {
            // the server's own function, its plan kept
            q.prepare(QStringLiteral("SELECT %1.question($1, $2::bigint[])").arg(levelSchema(bank.level())));
            q.addBindValue(number);
            // All bounds travel as one array literal: 10 and 20 become {10,20}, which the
            // statement casts to bigint[].
            q.addBindValue(QStringLiteral("{%1}").arg(bounds.join(QLatin1Char(','))));
        } else {
            // a server before that function: the same statement
            const bool clues = keepsClues(bank.level()) && !c.columnsOf(QStringLiteral("clues")).isEmpty();
            // The statement may name these two tables only where they exist, as PostgreSQL rejects
            // a whole statement that names a missing table. An empty list of columns is taken as
            // no such table.
            const bool explanations = keepsExplanations(bank.level()) && !c.columnsOf(QStringLiteral("explanations")).isEmpty();
            q.prepare(questionReadSql(bank.level(), QStringLiteral("$1"), marks, clues, explanations));
            for (const QVariant &v : values)
                q.addBindValue(v);
        }
        c.run(q, QStringLiteral("Вопрос %1 не читается").arg(number));
        if (!q.next())
            return;
        // The answer is one JSON array: an element for each table in the order of def.tables, then
        // the clues, then the explanation. The loops below rely on that order.
        const QJsonArray parts = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
        for (size_t i = 0; i < def.tables.size(); ++i) {
            const TableDef &t = def.tables[i];
            // Each element is a pair: a flag that goes to setRun as it is, and the list of rows.
            const QJsonArray run = parts.at(qsizetype(i)).toArray();
            QList<Table::Row> rows;
            for (const QJsonValue &r : run.at(1).toArray()) {
                const QJsonArray cells = r.toArray();
                Table::Row row;
                row.rowid = cells.at(0).toInteger();
                // Cell 0 is the rowid, so field f stands in cell f + 1. The cells must follow the
                // order of t.fields.
                for (size_t f = 0; f < t.fields.size(); ++f) {
                    const QJsonValue v = cells.at(qsizetype(f) + 1);
                    // JSON null and a missing cell both become a null variant, so a null stored in
                    // the bank is not turned into 0 or an empty text.
                    row.values << (v.isNull() || v.isUndefined() ? QVariant()
                                   : t.fields[f].type == FieldType::Integer ? QVariant(int(v.toInteger()))
                                                                            : QVariant(v.toString()));
                }
                rows << row;
            }
            bank(t.name).setRun(t.numberField, number, rows, run.at(0).toBool());
        }
        // The two extras follow the tables: with three tables the clues are element 3 and the
        // explanation element 4. An element of another type leaves its variant null.
        const qsizetype extras = qsizetype(def.tables.size());
        QVariant clues, explanation;
        if (parts.at(extras).isString())
            clues = parts.at(extras).toString();
        if (parts.at(extras + 1).isArray()) {
            const QJsonArray pair = parts.at(extras + 1).toArray();
            explanation = QStringList{pair.at(0).toString(), pair.at(1).toString()};
        }
        c.setReadAhead(number, clues, explanation);
        // Set last, once every table has its run, so the destructor undoes only a read-ahead that
        // was fully handed over.
        m_active = true;
    }
    ~ReadAhead()
    {
        if (!m_active)
            return;
        // The runs belong to one question; both the connection and the tables must let go of them
        // before the next reading or a change to the bank.
        m_bank.connection().dropReadAhead();
        for (const TableDef &t : bankDef(m_bank.level()).tables)
            m_bank(t.name).dropRun();
    }
    // A copy would drop the runs in its own destructor while the first object's reading still
    // counted on them.
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

private:
    // Held by reference and used again in the destructor, so the bank must outlive this object.
    BankTables &m_bank;
    bool m_active = false;
};

} // namespace

// Reads table1's row first, then the child tables that the level, or at Level 4 the stored kind,
// calls for. Reading matters at Level 1 only. Missing rows throw, so a question is never returned
// half read.
game::Question readQuestion(BankTables &bank, int number, Reading reading)
{
    // Not used by name, but it must stand before the first locate and live to the end of the
    // function: its destructor drops the runs on return and also when a read below throws.
    const ReadAhead ahead(bank, number);
    const int level = bank.level();
    const TableDef &def = bankDef(level).tables.front();
    Table &t1 = bank(QStringLiteral("table1"));
    // table1's cursor stays on this row for the rest of the function; the helpers below move only
    // the child tables.
    if (!t1.locate(def.numberField, number))
        throw Error(QStringLiteral("База данных уровня повреждена: нет вопроса номер %1.").arg(number));
    game::Question q;
    q.number = number;
    q.text = t1.fieldText(QStringLiteral("vopr"));
    q.points = t1.fieldInt(QStringLiteral("och"));
    if (level == 1) {
        q.time = t1.fieldInt(QStringLiteral("vrem"));
        q.kind = game::AnswerKind::Choice;
        q.right = t1.fieldInt(QStringLiteral("prav"));
        const int kolv = t1.fieldInt(QStringLiteral("kolv"));
        q.variants = reading == Reading::AsPlayed ? readVariantsAsPlayed(bank, number, kolv)
                                                  : readVariants(bank, "table2", number, kolv);
    } else if (level == 2 || level == 3) {
        q.time = t1.fieldInt(QStringLiteral("vrem"));
        // One size serves both grids of a Level 3 question.
        const int n = t1.fieldInt(QStringLiteral("kol"));
        q.kind = level == 2 ? game::AnswerKind::OneGrid : game::AnswerKind::TwoGrids;
        q.grid1 = readGrid(bank, level, 1, number, n);
        if (level == 3)
            q.grid2 = readGrid(bank, level, 2, number, n);
    } else {
        const QVariant kind = t1.fieldValue(QStringLiteral("kind"));
        // Null is kept apart from text, so that writing the question back stores null again.
        q.kindCode = kind.isNull() ? QVariant() : QVariant(kind.toString());
        const QString code = q.kindCode.toString();
        const int n = t1.fieldInt(QStringLiteral("kol"));
        if (code == QLatin1String(game::limits::kindOne)) {
            q.kind = game::AnswerKind::Choice;
            q.variants = readVariants(bank, "naimone", number, n);
            // The number of the right variant has a table of its own at Level 4, while Level 1
            // keeps it in table1.
            q.right = block(bank, "otvone", "nomv", number).fieldInt(QStringLiteral("prav"));
        } else if (code == QLatin1String(game::limits::kindTable)) {
            q.kind = game::AnswerKind::OneGrid;
            q.grid1 = readGrid(bank, level, 1, number, n);
        } else if (code == QLatin1String(game::limits::kindText)) {
            q.kind = game::AnswerKind::Typed;
            q.answer = block(bank, "otvtext", "nomv", number).fieldText(QStringLiteral("prav"));
        } else {
            // A kind the program does not know is no error: its code and size are carried as
            // found, so that rewriting the bank's tail can put them back.
            q.kind = game::AnswerKind::Unknown;
            const QVariant kol = t1.fieldValue(QStringLiteral("kol"));
            q.size = kol.isNull() ? QVariant() : QVariant(kol.toInt());
        }
    }
    // A question has either clues or a hint with an explanation: grids take the first, the other
    // kinds the second where the level keeps them. appendAs and saveOnServer split them the same
    // way.
    if (q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids)
        q.clues = readClues(bank.connection(), number);
    else if (keepsExplanations(level)) {
        const Explanation e = readExplanation(bank.connection(), number);
        q.hint = e.hint;
        q.explanation = e.explanation;
    }
    return q;
}

namespace {
void appendAs(BankTables &bank, const game::Question &q, qint64 number);

// The questions from that number to the last, as stored, read from the
// file now; the number must be a question the bank holds.
QList<game::Question> questionsFrom(BankTables &bank, int number)
{
    bank.refresh(); // also what other writers added since the tables were opened
    Table &t1 = bank(QStringLiteral("table1"));
    const QString field = bankDef(bank.level()).tables.front().numberField;
    const int last = int(t1.largestInFile(field));
    // The range is checked first, so locate runs only for a possible number. Passing this check
    // also means the list returned has at least one question.
    if (number < 1 || number > last || !t1.locate(field, number))
        throw Error(QStringLiteral("в банке нет вопроса номер %1").arg(number));
    QList<game::Question> tail;
    // Numbers must run without gaps: readQuestion throws on a missing one, and that happens before
    // the callers have removed anything.
    for (int n = number; n <= last; ++n)
        tail << readQuestion(bank, n);
    return tail;
}

// Every row of those questions removed, then the questions written again in
// their order from that number: the bank's blocks stay in the order of the
// questions, as the games read them.
void rewriteFrom(BankTables &bank, int number, const QList<game::Question> &questions)
{
    // The questions must already be in memory in full, because from here their rows are gone.
    // Clues and explanations go too, as both are kept by question number and would otherwise stay
    // with the wrong question.
    for (const TableDef &t : bankDef(bank.level()).tables)
        bank(t.name).removeRowsFrom(t.numberField, number);
    removeCluesFrom(bank.connection(), number);
    removeExplanationsFrom(bank.connection(), number);
    // The new number comes from the place in the list: after question 3 of 5 is deleted, the old 4
    // and 5 arrive as items 0 and 1 and become 3 and 4.
    for (int i = 0; i < questions.size(); ++i)
        appendAs(bank, questions[i], number + i);
}
} // namespace

namespace {
void appendRows(BankTables &bank, const game::Question &q, qint64 number);

// On the server a question is appended in one call of its level's
// save_question: the rows the tables would post, its clues, hint and
// explanation; the server numbers it with the level's turn held for that call.
int saveOnServer(BankTables &bank, const game::Question &q)
{
    const BankDef &def = bankDef(bank.level());
    // Sized once and never grown, since the tables keep pointers to its elements while they
    // collect.
    std::vector<QList<QVariantList>> rows(def.tables.size());
    // Returns the tables to ordinary posting however the function ends, also by an exception. It
    // is declared after rows and so destroyed before them, and no table is left pointing at a list
    // that is gone.
    struct Collecting {
        BankTables &bank;
        ~Collecting()
        {
            for (const TableDef &t : bankDef(bank.level()).tables)
                bank(t.name).collectInto(nullptr);
        }
    } collecting{bank};
    for (size_t i = 0; i < def.tables.size(); ++i)
        bank(def.tables[i].name).collectInto(&rows[i]);
    // The 0 only fills the number fields; the real number is known once the server answers.
    appendRows(bank, q, 0);
    QJsonObject question;
    for (size_t i = 0; i < def.tables.size(); ++i) {
        QJsonArray list;
        for (const QVariantList &r : rows[i]) {
            QJsonObject row;
            // Values are matched to names by position, so a collected row must follow the order of
            // the table's fields. A value missing at the end of a row goes as JSON null.
            for (size_t f = 0; f < def.tables[i].fields.size(); ++f)
                row.insert(def.tables[i].fields[f].name, QJsonValue::fromVariant(r.value(qsizetype(f))));
            list << row;
        }
        question.insert(def.tables[i].name, list);
    }
    if (q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids) {
        // Clues go as a JSON text inside the JSON, not as a nested object, and are left out when
        // there are none; the hint and explanation below are sent even when empty.
        if (!q.clues.isEmpty())
            question.insert(QStringLiteral("clues"), QString::fromUtf8(QJsonDocument(q.clues).toJson(QJsonDocument::Compact)));
    } else if (keepsExplanations(bank.level())) {
        question.insert(QStringLiteral("hint"), q.hint);
        question.insert(QStringLiteral("explanation"), q.explanation);
    }
    Connection &c = bank.connection();
    QSqlQuery call(c.database());
    call.setForwardOnly(true);
    call.prepare(QStringLiteral("SELECT %1.save_question(?::jsonb)").arg(levelSchema(bank.level())));
    // The whole question is one text parameter, cast to jsonb by the statement, so its texts never
    // become part of the SQL.
    call.addBindValue(QString::fromUtf8(QJsonDocument(question).toJson(QJsonDocument::Compact)));
    c.run(call, QStringLiteral("Вопрос не сохраняется"));
    if (!call.next())
        throw Error(QStringLiteral("Вопрос не сохраняется: сервер не назвал его номер"));
    const QJsonObject saved = QJsonDocument::fromJson(call.value(0).toString().toUtf8()).object();
    const QJsonObject bounds = saved.value(QStringLiteral("bounds")).toObject();
    // The tables were opened with a bound on the rows they show; raising it to the server's value
    // for each table lets this bank see the rows just added.
    for (const TableDef &t : def.tables)
        bank(t.name).raiseBound(bounds.value(t.name).toInteger());
    // An answer without a number reads as 0 here and is refused by the check below, as questions
    // count from 1.
    const int number = int(saved.value(QStringLiteral("number")).toInteger());
    if (number < 1)
        throw Error(QStringLiteral("Вопрос не сохраняется: сервер не назвал его номер"));
    return number;
}
} // namespace

// Returns the number the question received. On the server that number is chosen there; otherwise
// it is worked out here from the largest one stored.
int appendQuestion(BankTables &bank, const game::Question &q)
{
    if (bank.connection().onServer())
        return saveOnServer(bank, q);
    const int level = bank.level();
    // the next number after the largest; Level 1 numbers by the variants' table
    // too, so that the two always agree
    const QString field = bankDef(level).tables.front().numberField;
    qint64 number = bank(QStringLiteral("table1")).largestInFile(field);
    // If table1 ends at 12 but table2 holds variants for 13, the new question becomes 14 and does
    // not pick up those variants as its own.
    if (level == 1)
        number = qMax(number, bank(QStringLiteral("table2")).largestInFile(QStringLiteral("nomv")));
    appendAs(bank, q, number + 1);
    return int(number + 1);
}

void replaceQuestion(BankTables &bank, int number, const game::Question &q)
{
    // The turn is taken before the tail is read, so that what is written back is what was read
    // while holding it.
    bank.connection().takeTurn();
    QList<game::Question> tail = questionsFrom(bank, number);
    // Item 0 is the question with this number, and it exists because questionsFrom throws
    // otherwise. The questions after it are written back under their old numbers.
    tail[0] = q;
    rewriteFrom(bank, number, tail);
}

void deleteQuestion(BankTables &bank, int number)
{
    bank.connection().takeTurn();
    // The tail is read completely before rewriteFrom starts to remove rows. mid(1) leaves out the
    // deleted question; for the last question the list is empty and only the removal happens.
    rewriteFrom(bank, number, questionsFrom(bank, number).mid(1));
}

namespace {
void appendRows(BankTables &bank, const game::Question &q, qint64 number);

// Writes a question under a number given by the caller, who must have made sure that it is free:
// nothing here looks for rows already there.
void appendAs(BankTables &bank, const game::Question &q, qint64 number)
{
    appendRows(bank, q, number);
    if (q.kind == game::AnswerKind::OneGrid || q.kind == game::AnswerKind::TwoGrids)
        writeClues(bank.connection(), int(number), q.clues);
    else if (keepsExplanations(bank.level()))
        writeExplanation(bank.connection(), int(number), Explanation{q.hint, q.explanation});
}

// Puts only the tables' rows, without clues or explanations, so that saveOnServer can collect the
// same rows that appendAs posts.
void appendRows(BankTables &bank, const game::Question &q, qint64 number)
{
    const int level = bank.level();
    Table &t1 = bank(QStringLiteral("table1"));
    // The record stays open while the branches below add their own fields; each branch posts it
    // before it appends to the child tables.
    t1.append();
    t1.setField(bankDef(level).tables.front().numberField, number);
    t1.setField(QStringLiteral("vopr"), q.text);
    t1.setField(QStringLiteral("och"), q.points);
    if (level == 1) {
        // kolv equals the place appendVariants gives the last variant, and readVariantsAsPlayed
        // stops at exactly that row: four variants give kolv = 4 and places 1 to 4.
        t1.setField(QStringLiteral("kolv"), int(q.variants.size()));
        t1.setField(QStringLiteral("prav"), q.right);
        t1.setField(QStringLiteral("vrem"), q.time);
        t1.post();
        appendVariants(bank(QStringLiteral("table2")), number, QStringLiteral("nomotv"), q.variants);
        return;
    }
    if (level == 2 || level == 3) {
        // The first grid's size is stored for both, and reading takes that many rows of each, so
        // grid2 of a Level 3 question must be of the same size.
        t1.setField(QStringLiteral("kol"), q.grid1.size());
        t1.setField(QStringLiteral("vrem"), q.time);
        t1.post();
        appendGrid(bank, level, 1, number, q.grid1);
        if (level == 3)
            appendGrid(bank, level, 2, number, q.grid2);
        return;
    }
    // Level 4 from here on: the kind decides which child tables get rows, and the code stored in
    // table1 tells readQuestion where to look for them.
    switch (q.kind) {
    case game::AnswerKind::Choice:
        t1.setField(QStringLiteral("kind"), QString::fromLatin1(game::limits::kindOne));
        t1.setField(QStringLiteral("kol"), int(q.variants.size()));
        t1.post();
        appendVariants(bank(QStringLiteral("naimone")), number, QStringLiteral("nomot"), q.variants);
        appendAnswer(bank(QStringLiteral("otvone")), number, q.right);
        break;
    case game::AnswerKind::OneGrid:
    case game::AnswerKind::TwoGrids:
        t1.setField(QStringLiteral("kind"), QString::fromLatin1(game::limits::kindTable));
        t1.setField(QStringLiteral("kol"), q.grid1.size());
        t1.post();
        appendGrid(bank, level, 1, number, q.grid1);
        break;
    // No kol is set for a typed answer; reading takes its single row from otvtext without using a
    // size.
    case game::AnswerKind::Typed:
        t1.setField(QStringLiteral("kind"), QString::fromLatin1(game::limits::kindText));
        t1.post();
        appendAnswer(bank(QStringLiteral("otvtext")), number, q.answer);
        break;
    // Only table1's row is written, with the code and size as they were read, null included.
    case game::AnswerKind::Unknown:
        t1.setField(QStringLiteral("kind"), q.kindCode);
        t1.setField(QStringLiteral("kol"), q.size);
        t1.post();
        break;
    }
}
} // namespace

// An empty result means that the check for play found no defects; otherwise the text is ready to
// be shown to the user.
QString playDamage(BankTables &bank)
{
    const QStringList defects = checkBank(bank.connection().database(), bank.level(), Purpose::Play);
    if (defects.isEmpty())
        return {};
    QStringList shown = defects.mid(0, 5);
    // With 8 defects the list shows 5 and then a line for the other 3. The difference is worked
    // out before the line is added, while shown still has 5 entries.
    if (defects.size() > shown.size())
        shown << QStringLiteral("… и ещё %1").arg(defects.size() - shown.size());
    return QStringLiteral("База данных уровня повреждена, игра невозможна:\n") + shown.join(QLatin1Char('\n'));
}

// Counts rows, whereas lastRowNumber gives the number stored in the last row; the two agree only
// while the numbering has no gaps.
int questionCount(BankTables &bank)
{
    return int(bank(QStringLiteral("table1")).recordCount());
}

int lastRowNumber(BankTables &bank)
{
    Table &t1 = bank(QStringLiteral("table1"));
    // Moves table1's cursor, so a caller in the middle of reading that table loses its place. On
    // an empty table the cursor is at the end and the result is 0.
    t1.last();
    return t1.eof() ? 0 : t1.fieldInt(bankDef(bank.level()).tables.front().numberField);
}

} // namespace bank
