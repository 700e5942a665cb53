#include "integrity.h"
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

constexpr int maxReported = 25;

struct Master {
    qint64 number = 0;
    QVariant size; // kolv or kol
    QVariant vrem;
    QString kind;
};

struct Block {
    qint64 question;
    qint64 firstRow; // 1-based place in the table
    QList<QVariant> numbers;
};

class Checker {
public:
    Checker(const QSqlDatabase &db, int level, Purpose purpose)
        : m_db(db), m_level(level), m_def(bankDef(level)), m_purpose(purpose) {}

    QStringList run()
    {
        for (const TableDef &t : m_def.tables)
            if (!tableSound(t))
                return m_defects;
        readMaster();
        checkMaster();
        for (size_t i = 1; i < m_def.tables.size(); ++i)
            checkChild(m_def.tables[i]);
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

    bool tableSound(const TableDef &t)
    {
        const QSqlRecord rec = m_db.record(t.name);
        if (rec.isEmpty()) {
            m_defects << QStringLiteral("Нет таблицы %1").arg(t.name);
            return false;
        }
        for (const FieldDef &f : t.fields)
            if (!rec.contains(f.name)) {
                m_defects << QStringLiteral("В таблице %1 нет поля %2").arg(t.name, f.name);
                return false;
            }
        return true;
    }

    QSqlQuery select(const TableDef &t, const QStringList &fields)
    {
        QStringList cols;
        for (const QString &f : fields)
            cols << QLatin1Char('"') + f + QLatin1Char('"');
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(cols.join(QLatin1Char(',')), t.name));
        return q;
    }

    QString sizeField() const { return m_level == 1 ? QStringLiteral("kolv") : QStringLiteral("kol"); }

    void readMaster()
    {
        const TableDef &t = m_def.tables[0];
        QStringList fields{t.numberField, sizeField()};
        if (m_level <= 3)
            fields << QStringLiteral("vrem");
        if (m_level == 4)
            fields << QStringLiteral("kind");
        QSqlQuery q = select(t, fields);
        while (q.next()) {
            Master m;
            m.number = q.value(0).toLongLong();
            m.size = q.value(1);
            if (m_level <= 3)
                m.vrem = q.value(2);
            if (m_level == 4)
                m.kind = q.value(2).toString();
            m_master.append(m);
        }
    }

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
            if (m.number != row)
                defect(QStringLiteral("table1, строка %1: номер вопроса %2, а по порядку должен быть %1").arg(row).arg(m.number));
            qint64 size = 0;
            const bool hasSize = isInt(m.size, &size);
            if (m_level == 1 && (!hasSize || size < 1 || size > 8))
                defect(QStringLiteral("table1, вопрос %1: число вариантов kolv = %2, а должно быть от 1 до 8").arg(row).arg(m.size.toString()));
            if ((m_level == 2 || m_level == 3 || (m_level == 4 && m.kind == QLatin1String("#table")))
                && (!hasSize || size < 2 || size > 5))
                defect(QStringLiteral("table1, вопрос %1: размер таблицы kol = %2, а должен быть от 2 до 5").arg(row).arg(m.size.toString()));
            if (m_level == 4 && m.kind == QLatin1String("#one") && (!hasSize || size < 1 || size > 8))
                defect(QStringLiteral("table1, вопрос %1: число вариантов kol = %2, а должно быть от 1 до 8").arg(row).arg(m.size.toString()));
            if (m_level == 4 && m_purpose == Purpose::Store && m.kind != QLatin1String("#one") && m.kind != QLatin1String("#table")
                && m.kind != QLatin1String("#text"))
                defect(QStringLiteral("table1, вопрос %1: неизвестный вид ответа kind = \"%2\" (нужен \"#one\", \"#table\" или \"#text\")").arg(row).arg(m.kind));
            if (m_level <= 3) {
                const qint64 least = m_level == 1 ? 10 : 20;
                qint64 vrem = 0;
                if (!isInt(m.vrem, &vrem) || vrem < least)
                    defect(QStringLiteral("table1, вопрос %1: время vrem = %2, а должно быть не меньше %3").arg(row).arg(m.vrem.toString()).arg(least));
            }
        }
    }

    // the size of question q's block in a child table; 0 = the question has none there
    qint64 expectedSize(const TableDef &t, const Master &m) const
    {
        qint64 size = 0;
        isInt(m.size, &size);
        if (m_level < 4)
            return size;
        const QString &n = t.name;
        if (m.kind == QLatin1String("#one"))
            return n == QLatin1String("naimone") ? size : n == QLatin1String("otvone") ? 1 : 0;
        if (m.kind == QLatin1String("#table"))
            return (n == QLatin1String("naimtab") || n == QLatin1String("otvtab")) ? size : 0;
        if (m.kind == QLatin1String("#text"))
            return n == QLatin1String("otvtext") ? 1 : 0;
        return 0;
    }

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
            if (blocks.isEmpty() || blocks.last().question != question || q.value(0).isNull())
                blocks.append(Block{question, row, {}});
            blocks.last().numbers.append(t.blockField.isEmpty() ? QVariant() : q.value(1));
        }
        QHash<qint64, int> first; // question -> its first block
        qint64 previous = 0;
        for (int b = 0; b < blocks.size(); ++b) {
            const Block &blk = blocks[b];
            if (first.contains(blk.question)) {
                defect(QStringLiteral("%1, строка %2: строки вопроса %3 стоят не подряд (первые — со строки %4)")
                           .arg(t.name).arg(blk.firstRow).arg(blk.question).arg(blocks[first[blk.question]].firstRow));
                continue;
            }
            first.insert(blk.question, b);
            if (blk.question < previous)
                defect(QStringLiteral("%1, строка %2: строки вопроса %3 стоят после строк вопроса %4, а блоки должны идти по порядку вопросов")
                           .arg(t.name).arg(blk.firstRow).arg(blk.question).arg(previous));
            previous = qMax(previous, blk.question);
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
            if (blk.numbers.size() != k) {
                defect(QStringLiteral("%1, строка %2: у вопроса %3 строк %4, а должно быть %5")
                           .arg(t.name).arg(blk.firstRow).arg(question).arg(blk.numbers.size()).arg(k));
                continue;
            }
            if (t.blockField.isEmpty())
                continue;
            for (int j = 0; j < blk.numbers.size(); ++j) {
                if (blk.numbers[j].isNull() || blk.numbers[j].toLongLong() != j + 1) {
                    defect(QStringLiteral("%1, строка %2: у вопроса %3 поле %4 = %5, а по порядку должно быть %6")
                               .arg(t.name).arg(blk.firstRow + j).arg(question).arg(t.blockField)
                               .arg(blk.numbers[j].toString()).arg(j + 1));
                    break;
                }
            }
        }
    }

    QSqlDatabase m_db;
    int m_level;
    const BankDef &m_def;
    Purpose m_purpose;
    QList<Master> m_master;
    QStringList m_defects;
    int m_suppressed = 0;
};

} // namespace

QStringList checkBank(const QSqlDatabase &db, int level, Purpose purpose)
{
    return Checker(db, level, purpose).run();
}

QStringList checkBankFile(const QString &path, int level)
{
    if (!QFile::exists(path))
        return {QStringLiteral("Не найден файл базы данных %1").arg(QDir::toNativeSeparators(path))};
    const QString name = QStringLiteral("check#") + path;
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Not read-only: a program killed in the middle of a save leaves a
        // journal behind, and only a connection that may write rolls it back.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        QSqlQuery probe(db);
        if (!db.open() || !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            result << QStringLiteral("Файл %1 не читается как база данных").arg(QDir::toNativeSeparators(path));
        else
            result = checkBank(db, level);
        probe = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

qint64 questionCount(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM table1")) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

} // namespace bank
