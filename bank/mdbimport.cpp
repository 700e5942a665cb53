#include "mdbimport.h"
#include "integrity.h"
#include "store.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

#include <glib.h>
#include <mdbtools.h>

namespace bank {

namespace {

using toolkit::Error;

// Room for one value read from the file. Memo texts longer than this are
// refused rather than cut.
const size_t kBindSize = 4 * 1024 * 1024;

QString name(const QString &path) { return QDir::toNativeSeparators(path); }

QString typeName(int type)
{
    switch (type) {
    case MDB_BOOL: return QStringLiteral("Yes/No");
    case MDB_BYTE: return QStringLiteral("Byte");
    case MDB_INT: return QStringLiteral("Integer");
    case MDB_LONGINT: return QStringLiteral("Long Integer");
    case MDB_MONEY: return QStringLiteral("Currency");
    case MDB_FLOAT: return QStringLiteral("Single");
    case MDB_DOUBLE: return QStringLiteral("Double");
    case MDB_DATETIME: return QStringLiteral("Date/Time");
    case MDB_TEXT: return QStringLiteral("Text");
    case MDB_OLE: return QStringLiteral("OLE Object");
    case MDB_MEMO: return QStringLiteral("Memo");
    default: return QStringLiteral("тип %1").arg(type);
    }
}

struct MdbFile {
    MdbHandle *mdb = nullptr;
    ~MdbFile()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct MdbTable {
    MdbTableDef *def = nullptr;
    ~MdbTable()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

// one schema field bound to its column of the Access table
struct Bound {
    const FieldDef *field;
    std::unique_ptr<char[]> buffer; // kBindSize bytes, touched only as far as values reach
    int length = 0;
};

} // namespace

bool mdbTypeFits(FieldType field, int mdbColumnType)
{
    if (field == FieldType::Integer)
        return mdbColumnType == MDB_BYTE || mdbColumnType == MDB_INT || mdbColumnType == MDB_LONGINT;
    return mdbColumnType == MDB_TEXT || mdbColumnType == MDB_MEMO;
}

ImportResult importMdb(const QString &mdbPath, int level, const QString &dbPath, bool overwrite)
{
    if (!QFileInfo(mdbPath).isFile())
        throw Error(QStringLiteral("Не найден файл %1").arg(name(mdbPath)));
    if (QFile::exists(dbPath) && !overwrite)
        throw Error(QStringLiteral("Файл %1 уже есть: он не заменяется без --overwrite").arg(name(dbPath)));

    MdbFile file;
    file.mdb = mdb_open(QFile::encodeName(mdbPath).constData(), MDB_NOFLAGS);
    if (!file.mdb || !mdb_read_catalog(file.mdb, MDB_TABLE))
        throw Error(QStringLiteral("Файл %1 не является базой данных Access").arg(name(mdbPath)));
    mdb_set_bind_size(file.mdb, kBindSize);

    const BankDef &def = bankDef(level);
    const QString temp = dbPath + QStringLiteral(".import");
    QFile::remove(temp);
    ImportResult result;
    try {
        createBank(temp, level);
        BankTables bank(QStringLiteral("import"), level);
        bank.open(temp);
        bank.connection().begin();
        for (const TableDef &t : def.tables) {
            QByteArray tableName = t.name.toUtf8();
            MdbTable table;
            table.def = mdb_read_table_by_name(file.mdb, tableName.data(), MDB_TABLE);
            if (!table.def)
                throw Error(QStringLiteral("В файле %1 нет таблицы %2").arg(name(mdbPath), t.name));
            mdb_read_columns(table.def);
            std::vector<std::unique_ptr<Bound>> bound;
            for (const FieldDef &f : t.fields) {
                int column = -1;
                for (unsigned i = 0; i < table.def->num_cols; ++i) {
                    auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table.def->columns, i));
                    if (QString::fromUtf8(col->name).compare(f.name, Qt::CaseInsensitive) == 0) {
                        column = int(i);
                        if (!mdbTypeFits(f.type, col->col_type))
                            throw Error(QStringLiteral("Файл %1, таблица %2: поле %3 имеет тип %4, а нужен %5")
                                            .arg(name(mdbPath), t.name, f.name, typeName(col->col_type),
                                                 f.type == FieldType::Integer ? QStringLiteral("целое число")
                                                                              : QStringLiteral("текст")));
                    }
                }
                if (column < 0)
                    throw Error(QStringLiteral("Файл %1, таблица %2: нет поля %3").arg(name(mdbPath), t.name, f.name));
                auto b = std::make_unique<Bound>();
                b->field = &f;
                b->buffer.reset(new char[kBindSize]);
                mdb_bind_column(table.def, column + 1, b->buffer.get(), &b->length);
                bound.push_back(std::move(b));
            }
            Table &target = bank(t.name);
            mdb_rewind_table(table.def);
            while (mdb_fetch_row(table.def)) {
                target.append();
                for (const auto &b : bound) {
                    if (b->length <= 0)
                        continue; // NULL stays NULL
                    if (size_t(b->length) >= kBindSize - 1)
                        throw Error(QStringLiteral("Файл %1, таблица %2, поле %3: текст длиннее %4 байт")
                                        .arg(name(mdbPath), t.name, b->field->name).arg(kBindSize - 1));
                    const QString text = QString::fromUtf8(b->buffer.get(), b->length);
                    if (b->field->type == FieldType::Integer) {
                        bool ok = false;
                        const qint64 v = text.toLongLong(&ok);
                        if (!ok)
                            throw Error(QStringLiteral("Файл %1, таблица %2, поле %3: \"%4\" не целое число")
                                            .arg(name(mdbPath), t.name, b->field->name, text));
                        target.setField(b->field->name, v);
                    } else {
                        target.setField(b->field->name, text);
                    }
                }
                target.post();
                ++result.rows;
            }
        }
        bank.connection().commit();
        bank.close();
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    QFile::remove(dbPath);
    if (!QFile::rename(temp, dbPath)) {
        QFile::remove(temp);
        throw Error(QStringLiteral("Не удаётся записать %1").arg(name(dbPath)));
    }
    result.defects = checkBankFile(dbPath, level);
    return result;
}

} // namespace bank
