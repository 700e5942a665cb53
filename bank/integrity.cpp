// SPDX-License-Identifier: GPL-3.0-or-later
#include "integrity.h"
#include "files.h"
#include "game/limits.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace bank {

namespace {

// Limits the defects that go through defect(); those about the file's structure or a failed read
// are added directly.
constexpr int maxReported = 25;

// One row of table1. The values stay QVariant so that a null or a text in a number's place can be
// told from a real 0 and shown as it stands in the message.
struct Master {
    // A null reads as 0, which no row's place equals, so it is reported like any wrong number.
    qint64 number = 0;
    QVariant size; // kolv or kol
    // Read for levels 1 to 3; on level 4 it stays empty and `kind` is read in its place.
    QVariant vrem;
    QVariant points; // och
    QVariant right;  // prav of Level 1
    QVariant kind;
};

// A run of neighbouring rows of a child table that carry the same question number. `numbers` gets
// one entry per row even where the table has no numbering field, so its size is the number of
// rows.
struct Block {
    qint64 question;
    qint64 firstRow; // 1-based place in the table
    QList<QVariant> numbers;
};

// Checks a bank from the outside in: the file, the tables and fields, table1, then the tables that
// depend on it. Each stage relies on the one before, so damage to the structure ends the run,
// while wrong values are collected. The lists only grow, so one object serves one run.
class Checker {
public:
    Checker(const QSqlDatabase &db, int level, Purpose purpose)
        : m_db(db), m_level(level), m_def(bankDef(level)), m_purpose(purpose) {}

    // Filled during run(), so it has to be asked for afterwards.
    QStringList notes() const { return m_notes; }

    QStringList run()
    {
        if (!server() && !fileSound())
            return m_defects;
        // Stops at the first unsound table, since the queries that follow name these tables and
        // fields without asking again.
        for (const TableDef &t : m_def.tables)
            if (!tableSound(t))
                return m_defects;
        try {
            // Has to come first: the later checks take the number of questions, their sizes and
            // their kinds from m_master.
            readMaster();
            checkMaster();
            // Starts from 1 because tables[0] is table1 itself, which checkMaster has dealt with.
            for (size_t i = 1; i < m_def.tables.size(); ++i)
                checkChild(m_def.tables[i]);
            if (m_level == 4)
                checkRightVariants();
            checkSolutions();
        } catch (const ReadFailed &) {
            return m_defects;
        }
        // With 30 wrong values the list holds 25 lines and then one saying that 5 more were found.
        if (m_suppressed > 0)
            m_defects << QStringLiteral("… и ещё ошибок: %1").arg(m_suppressed);
        return m_defects;
    }

private:
    void defect(const QString &text)
    {
        if (m_defects.size() < maxReported)
            m_defects << text;
        else
            ++m_suppressed;
    }

    // Carries nothing: readFailed has put the message into m_defects before it throws, and run()
    // only has to stop.
    struct ReadFailed {};

    // a bank on the shared server: its own structure is the server's care
    bool server() const { return m_db.driverName() != QLatin1String("QSQLITE"); }
    QString explain(const QSqlError &e) const
    {
        return server() ? explainServerError(e, m_db.connectOptions()) : explainSqlError(e, m_db.databaseName());
    }

    // SQLite's own check of the file's structure: a damaged page can leave
    // every row that can still be read looking sound.
    bool fileSound()
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // Before play the shorter check is used, which leaves out comparing the indexes with the
        // table rows; elsewhere the full one runs.
        const QString pragma = m_purpose == Purpose::Play ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check");
        if (!q.exec(pragma)) {
            m_defects << QStringLiteral("Файл повреждён: %1").arg(explain(q.lastError()));
            return false;
        }
        QStringList problems;
        // A sound file answers with the single row "ok", any other row describes a problem. The
        // loop also ends when reading fails, so the error is looked at after it.
        while (q.next()) {
            const QString line = q.value(0).toString();
            if (line != QLatin1String("ok"))
                problems << line;
        }
        if (q.lastError().isValid())
            problems << explain(q.lastError());
        if (problems.isEmpty())
            return true;
        // Only the first five problems are shown, as one damaged page can bring a long list.
        m_defects << QStringLiteral("Файл повреждён (проверка SQLite): %1").arg(problems.mid(0, 5).join(QStringLiteral("; ")));
        return false;
    }

    bool tableSound(const TableDef &t)
    {
        // A view with the right name and fields would pass the test of the fields, so the kind of
        // object is asked first. Both queries answer "table" for a real table, which lets one
        // comparison serve the server and SQLite. If there is no answer at all, the empty record
        // below reports the table as missing.
        QSqlQuery type(m_db);
        if (server())
            type.prepare(QStringLiteral("SELECT CASE table_type WHEN 'BASE TABLE' THEN 'table' WHEN 'VIEW' THEN 'view' ELSE lower(table_type) END"
                                        " FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = ?"));
        else
            type.prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"));
        type.addBindValue(t.name);
        if (type.exec() && type.next() && type.value(0).toString() != QLatin1String("table")) {
            m_defects << QStringLiteral("%1 — не таблица, а %2").arg(t.name, type.value(0).toString());
            return false;
        }
        const QSqlRecord rec = m_db.record(t.name);
        if (rec.isEmpty()) {
            m_defects << QStringLiteral("Нет таблицы %1").arg(t.name);
            return false;
        }
        // Needed before any select(): SQLite may take an unknown name in double quotes for a text,
        // and a missing field would then read as its own name in every row instead of failing.
        for (const FieldDef &f : t.fields)
            if (!rec.contains(f.name)) {
                m_defects << QStringLiteral("В таблице %1 нет поля %2").arg(t.name, f.name);
                return false;
            }
        return true;
    }

    // Reads the table in its stored order, which the checks of blocks and numbering are about and
    // which the row numbers in the messages count. The query is forward-only and may break off
    // midway, so each caller ends its loop with finished().
    QSqlQuery select(const TableDef &t, const QStringList &fields)
    {
        QStringList cols;
        for (const QString &f : fields)
            cols << QLatin1Char('"') + f + QLatin1Char('"');
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3").arg(cols.join(QLatin1Char(',')), t.name,
                                                                            server() ? QStringLiteral("pos") : QStringLiteral("rowid"))))
            readFailed(t, q);
        return q;
    }

    // a read that stops early is a defect, never the end of the table
    void finished(const TableDef &t, const QSqlQuery &q)
    {
        if (q.lastError().isValid())
            readFailed(t, q);
    }

    // Reports the table and leaves the whole check, since conclusions from half a table would be
    // wrong, such as rows said to be missing that were only not read.
    [[noreturn]] void readFailed(const TableDef &t, const QSqlQuery &q)
    {
        m_defects << QStringLiteral("Таблица %1 не читается: %2").arg(t.name, explain(q.lastError()));
        throw ReadFailed{};
    }

    QString sizeField() const { return m_level == 1 ? QStringLiteral("kolv") : QStringLiteral("kol"); }

    void readMaster()
    {
        const TableDef &t = m_def.tables[0];
        // The values are fetched by position further down, so the order matters: number, size,
        // points, then `kind` or `vrem`, and `prav` as the fifth on Level 1 only.
        QStringList fields{t.numberField, sizeField(), QStringLiteral("och"),
                           m_level == 4 ? QStringLiteral("kind") : QStringLiteral("vrem")};
        if (m_level == 1)
            fields << QStringLiteral("prav");
        QSqlQuery q = select(t, fields);
        while (q.next()) {
            Master m;
            m.number = q.value(0).toLongLong();
            m.size = q.value(1);
            m.points = q.value(2);
            if (m_level == 4)
                m.kind = q.value(3);
            else
                m.vrem = q.value(3);
            if (m_level == 1)
                m.right = q.value(4);
            // Appended in stored order, so entry i is row i + 1 of table1. The other checks look a
            // question up as m_master[question - 1].
            m_master.append(m);
        }
        finished(t, q);
    }

    static bool knownKind(const QVariant &kind)
    {
        const QString k = kind.toString();
        return k == QLatin1String(game::limits::kindOne) || k == QLatin1String(game::limits::kindTable) || k == QLatin1String(game::limits::kindText);
    }

    // A null gives an empty text, which equals none of the known kinds.
    QString kindOf(const Master &m) const { return m.kind.toString(); }

    // Null needs its own test, as it would otherwise pass for 0. `out` is written in any case and
    // becomes 0 when the value is no number, which expectedSize makes use of.
    static bool isInt(const QVariant &v, qint64 *out)
    {
        bool ok = false;
        *out = v.toLongLong(&ok);
        return !v.isNull() && ok;
    }

    void checkMaster()
    {
        for (int i = 0; i < m_master.size(); ++i) {
            const Master &m = m_master[i];
            const qint64 row = i + 1;
            // A question's number must be its place. With 1, 2, 4 the third row is reported as 4
            // where 3 was due. The other messages name the place and not the stored number, so
            // they stay clear even then.
            if (m.number != row)
                defect(QStringLiteral("table1, строка %1: номер вопроса %2, а по порядку должен быть %1").arg(row).arg(m.number));
            qint64 size = 0;
            const bool hasSize = isInt(m.size, &size);
            using namespace game::limits;
            // Empty below level 4, where `kind` is not read; the level alone then decides which
            // size limits apply.
            const QString kind = kindOf(m);
            const bool variants = m_level == 1 || (m_level == 4 && kind == QLatin1String(kindOne));
            if (variants && (!hasSize || size < leastVariants || size > mostVariants))
                defect(QStringLiteral("table1, вопрос %1: число вариантов %2 = %3, а должно быть от %4 до %5")
                           .arg(row).arg(sizeField(), m.size.toString()).arg(leastVariants).arg(mostVariants));
            if ((m_level == 2 || m_level == 3 || (m_level == 4 && kind == QLatin1String(kindTable)))
                && (!hasSize || size < leastGrid || size > mostGrid))
                defect(QStringLiteral("table1, вопрос %1: размер таблицы kol = %2, а должен быть от %3 до %4")
                           .arg(row).arg(m.size.toString()).arg(leastGrid).arg(mostGrid));
            // An unknown kind is a note and not a defect, so such a bank is not refused for it.
            // Its size isn't checked either, because neither test above applies to it.
            if (m_level == 4 && !knownKind(m.kind)) {
                const QString shown = m.kind.isNull() ? QStringLiteral("пусто") : QLatin1Char('"') + kind + QLatin1Char('"');
                m_notes << QStringLiteral("table1, вопрос %1: вид ответа kind = %2 не \"#one\", \"#table\" или \"#text\": "
                                          "игра покажет вопрос, ответить на него нельзя, его можно пропустить").arg(row).arg(shown);
            }
            qint64 points = 0;
            if (!isInt(m.points, &points) || points < leastPoints || points > mostPoints)
                defect(QStringLiteral("table1, вопрос %1: очки och = %2, а должны быть от %3 до %4")
                           .arg(row).arg(m.points.toString()).arg(leastPoints).arg(mostPoints));
            // Without a readable size there is nothing to compare with, and the missing size has
            // been reported already.
            if (m_level == 1 && hasSize) {
                qint64 right = 0;
                if (!isInt(m.right, &right) || right < 1 || right > size)
                    defect(QStringLiteral("table1, вопрос %1: правильный вариант prav = %2, а вариантов %3")
                               .arg(row).arg(m.right.toString()).arg(size));
            }
            if (m_level <= 3) {
                const qint64 least = leastTime(m_level);
                qint64 vrem = 0;
                if (!isInt(m.vrem, &vrem) || vrem < least || vrem > mostTime)
                    defect(QStringLiteral("table1, вопрос %1: время vrem = %2, а должно быть от %3 до %4 секунд")
                               .arg(row).arg(m.vrem.toString()).arg(least).arg(mostTime));
            }
        }
    }

    // the size of question q's block in a child table; 0 = the question has none there
    qint64 expectedSize(const TableDef &t, const Master &m) const
    {
        // Stays 0 if the size is null or no number. Then no rows are demanded, and rows that do
        // exist are reported as not belonging there.
        qint64 size = 0;
        isInt(m.size, &size);
        if (m_level < 4)
            return size;
        const QString &n = t.name;
        const QString kind = kindOf(m);
        // A "#one" question with kol = 4 has 4 rows in naimone, 1 in otvone and none elsewhere. A
        // "#table" one with kol = 5 has 5 in both naimtab and otvtab, and a "#text" one has a
        // single row in otvtext whatever its size.
        if (kind == QLatin1String(game::limits::kindOne))
            return n == QLatin1String("naimone") ? size : n == QLatin1String("otvone") ? 1 : 0;
        if (kind == QLatin1String(game::limits::kindTable))
            return (n == QLatin1String("naimtab") || n == QLatin1String("otvtab")) ? size : 0;
        if (kind == QLatin1String(game::limits::kindText))
            return n == QLatin1String("otvtext") ? 1 : 0;
        return 0;
    }

    // Gathers the rows into blocks and then looks from both sides: first from the blocks, for rows
    // that are split, out of order or belong to no question; then from the questions, for rows
    // that are missing, too few, too many or misnumbered.
    void checkChild(const TableDef &t)
    {
        QStringList fields{t.numberField};
        if (!t.blockField.isEmpty())
            fields << t.blockField;
        QSqlQuery q = select(t, fields);
        QList<Block> blocks;
        qint64 row = 0;
        while (q.next()) {
            ++row;
            const qint64 question = q.value(0).toLongLong();
            // A null number reads as 0, and each such row opens a block of its own instead of
            // joining the one before.
            if (blocks.isEmpty() || blocks.last().question != question || q.value(0).isNull())
                blocks.append(Block{question, row, {}});
            blocks.last().numbers.append(t.blockField.isEmpty() ? QVariant() : q.value(1));
        }
        finished(t, q);
        QHash<qint64, int> first; // question -> its first block
        qint64 previous = 0;
        for (int b = 0; b < blocks.size(); ++b) {
            const Block &blk = blocks[b];
            // For rows of questions 1, 1, 3, 2, 1 the blocks start at rows 1, 3, 4 and 5. The last
            // is reported as split from row 1, and that of question 2 as standing after question
            // 3. A later piece of a split question is not judged further; the first one stands for
            // the question in the second pass.
            if (first.contains(blk.question)) {
                defect(QStringLiteral("%1, строка %2: строки вопроса %3 стоят не подряд (первые — со строки %4)")
                           .arg(t.name).arg(blk.firstRow).arg(blk.question).arg(blocks[first[blk.question]].firstRow));
                continue;
            }
            first.insert(blk.question, b);
            if (blk.question < previous)
                defect(QStringLiteral("%1, строка %2: строки вопроса %3 стоят после строк вопроса %4, а блоки должны идти по порядку вопросов")
                           .arg(t.name).arg(blk.firstRow).arg(blk.question).arg(previous));
            // Keeps the highest number so far, so in 1, 5, 2, 3 both 2 and 3 are reported as late,
            // not just 2.
            previous = qMax(previous, blk.question);
            // This range test also guards the look-up in the next branch, where a question outside
            // table1 has no entry.
            if (blk.question < 1 || blk.question > m_master.size())
                defect(QStringLiteral("%1, строка %2: строки вопроса %3, а такого вопроса нет в table1").arg(t.name).arg(blk.firstRow).arg(blk.question));
            else if (expectedSize(t, m_master[blk.question - 1]) == 0)
                defect(QStringLiteral("%1, строка %2: строки вопроса %3, а у этого вопроса в этой таблице строк быть не должно")
                           .arg(t.name).arg(blk.firstRow).arg(blk.question));
        }
        for (int i = 0; i < m_master.size(); ++i) {
            const qint64 question = i + 1;
            const qint64 k = expectedSize(t, m_master[i]);
            if (k == 0)
                continue;
            if (!first.contains(question)) {
                defect(QStringLiteral("%1: нет строк вопроса %2 (нужно %3)").arg(t.name).arg(question).arg(k));
                continue;
            }
            const Block &blk = blocks[first[question]];
            // With the wrong number of rows the numbering is bound to be off too, so the question
            // is left at this one message.
            if (blk.numbers.size() != k) {
                defect(QStringLiteral("%1, строка %2: у вопроса %3 строк %4, а должно быть %5")
                           .arg(t.name).arg(blk.firstRow).arg(question).arg(blk.numbers.size()).arg(k));
                continue;
            }
            if (t.blockField.isEmpty())
                continue;
            for (int j = 0; j < blk.numbers.size(); ++j) {
                // In a block from row 10 numbered 1, 2, 4 the third row has j = 2, so row 12 is
                // named with 4 where 3 was due. The loop stops there, since one slip usually
                // shifts all the numbers after it.
                if (blk.numbers[j].isNull() || blk.numbers[j].toLongLong() != j + 1) {
                    defect(QStringLiteral("%1, строка %2: у вопроса %3 поле %4 = %5, а по порядку должно быть %6")
                               .arg(t.name).arg(blk.firstRow + j).arg(question).arg(t.blockField)
                               .arg(blk.numbers[j].toString()).arg(j + 1));
                    break;
                }
            }
        }
    }

    // Every grid's solution names a row of its grid for each column.
    void checkSolutions()
    {
        struct SolutionTable {
            int level;
            const char *table, *numberField, *rowField;
        };
        // Level 3 has two solution tables and each is checked by itself. A name listed here must
        // be in its level's definition, because the table found is used at once.
        static const SolutionTable tables[] = {
            {2, "nomotv", "nomvopr", "nomprotv"},
            {3, "nomotv1", "nomvopr", "nomprotv"},
            {3, "nomotv2", "nomvopr", "nomprotv"},
            {4, "otvtab", "nomv", "prav"},
        };
        for (const SolutionTable &s : tables) {
            if (s.level != m_level)
                continue;
            const TableDef &t = *m_def.table(QString::fromLatin1(s.table));
            QSqlQuery q = select(t, {QString::fromLatin1(s.numberField), QString::fromLatin1(s.rowField)});
            qint64 row = 0;
            while (q.next()) {
                ++row;
                const qint64 question = q.value(0).toLongLong();
                // Skipped rows are still counted, as `row` was raised before, so later messages
                // name the right place.
                if (question < 1 || question > m_master.size() || (m_level == 4 && kindOf(m_master[question - 1]) != QLatin1String(game::limits::kindTable)))
                    continue; // reported with the blocks
                qint64 size = 0, solution = 0;
                if (!isInt(m_master[question - 1].size, &size))
                    continue; // reported with the questions
                if (!isInt(q.value(1), &solution) || !game::limits::solutionRowFits(solution, size))
                    defect(QStringLiteral("%1, строка %2: у вопроса %3 в решении %4 = %5, а строк в таблице %6")
                               .arg(t.name).arg(row).arg(question).arg(QString::fromLatin1(s.rowField), q.value(1).toString()).arg(size));
            }
            finished(t, q);
        }
    }

    // Прозорлин "#one": the right variant is one of the question's variants
    void checkRightVariants()
    {
        // Level 1 keeps the right variant in table1, where checkMaster tests it; on level 4 it
        // stands in a table of its own and needs this separate pass.
        const TableDef &t = *m_def.table(QStringLiteral("otvone"));
        QSqlQuery q = select(t, {QStringLiteral("nomv"), QStringLiteral("prav")});
        qint64 row = 0;
        while (q.next()) {
            ++row;
            const qint64 question = q.value(0).toLongLong();
            if (question < 1 || question > m_master.size() || kindOf(m_master[question - 1]) != QLatin1String(game::limits::kindOne))
                continue; // reported with the blocks
            qint64 size = 0, right = 0;
            if (!isInt(m_master[question - 1].size, &size))
                continue;
            // Variants count from 1, so for a question with kol = 4 the values 1 to 4 fit, while
            // 0, 5 and null are defects.
            if (!isInt(q.value(1), &right) || right < 1 || right > size)
                defect(QStringLiteral("otvone, строка %1: у вопроса %2 правильный вариант prav = %3, а вариантов %4")
                           .arg(row).arg(question).arg(q.value(1).toString()).arg(size));
        }
        finished(t, q);
    }

    QSqlDatabase m_db;
    int m_level;
    // Held by reference, so the definition has to outlive the checker.
    const BankDef &m_def;
    Purpose m_purpose;
    // One entry per row of table1 in stored order, filled once by readMaster and only read
    // afterwards.
    QList<Master> m_master;
    QStringList m_defects;
    QStringList m_notes;
    int m_suppressed = 0;
};

} // namespace

// An empty list means that no defect was found. `notes` may be null; otherwise it is overwritten,
// after a run that stopped early with what was noted up to then.
QStringList checkBank(const QSqlDatabase &db, int level, Purpose purpose, QStringList *notes)
{
    Checker checker(db, level, purpose);
    const QStringList defects = checker.run();
    if (notes)
        *notes = checker.notes();
    return defects;
}

// Opens the file on a connection of its own and runs the full check. If the file is missing or
// can't be read, the one line returned says so and `notes` is left untouched.
QStringList checkBankFile(const QString &path, int level, QStringList *notes)
{
    // Asked before opening, because SQLite would create an empty file at a path where there is
    // none.
    if (!QFile::exists(path))
        return {QStringLiteral("Не найден файл базы данных %1").arg(QDir::toNativeSeparators(path))};
    // The path is part of the name, so checks of different files don't replace each other's
    // connection.
    const QString name = QStringLiteral("check#") + path;
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Not read-only: a program killed in the middle of a save leaves a
        // journal behind, and only a connection that may write rolls it back.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        // Opening alone proves little, as SQLite reads the file's header only at the first query.
        // This one makes a file that is no database fail here, with its own message.
        QSqlQuery probe(db);
        if (!db.open())
            result << QStringLiteral("Файл не читается: %1").arg(explainSqlError(db.lastError(), path));
        else if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            result << QStringLiteral("Файл не читается: %1").arg(explainSqlError(probe.lastError(), path));
        else
            result = checkBank(db, level, Purpose::Store, notes);
        // Lets go of the statement before the connection is closed. The inner scope then ends the
        // life of `db` and `probe`, as removeDatabase expects no object to be using the connection
        // any more.
        probe = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Returns 0 also when the query fails, so 0 does not tell an empty bank from an unreadable one.
qint64 questionCount(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM table1")) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

} // namespace bank
