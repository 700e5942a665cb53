// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdbimport.h"
#include "files.h"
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

// Names are for error messages only; a type code outside the list is shown as its number.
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

// Closes the Access file on every way out of importMdb(), a thrown error included. It is declared
// there before the tables, so it is destroyed after them.
struct MdbFile {
    MdbHandle *mdb = nullptr;
    ~MdbFile()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

// Frees one table's definition at the end of its pass through the import loop, while the file
// handle is still open.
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
    // Belongs to the MdbTable's definition, so a Bound must not outlive that table.
    const MdbColumn *column; // its column in the Access table
    std::unique_ptr<char[]> buffer; // kBindSize bytes, touched only as far as values reach
    // libmdb writes the byte length of the fetched value here through a kept pointer, so a Bound
    // must stay at its address while rows are read.
    int length = 0;
};

// Whether the memo value of the row just fetched was read whole: libmdb
// gives a cut or empty text (and a line on stderr) when the pages of a long
// text are damaged, so the memo's own header is read again and its pages
// counted. Returns what is wrong, or an empty string.
QString memoProblem(MdbHandle *mdb, const MdbColumn *col)
{
    // Position and length describe the value in the page now held in pg_buf, so this must run
    // before the next row is fetched.
    const int start = col->cur_value_start;
    const int size = col->cur_value_len;
    const int pageSize = int(mdb->fmt->pg_size);
    if (size == 0)
        return {}; // NULL or empty
    // The whole header must lie inside the page before any of it is read.
    if (size < MDB_MEMO_OVERHEAD || start < 0 || start + size > pageSize)
        return QStringLiteral("заголовок текста повреждён");
    const quint32 header = quint32(mdb_get_int32(mdb->pg_buf, start));
    // The low 30 bits are the length in bytes and the top two say where the text is: 0x80000064 is
    // 100 bytes in the row itself, 0x40000064 is 100 bytes on one other page.
    const quint32 length = header & 0x3fffffffu;
    if (header & 0x80000000u) { // kept in the row itself
        if (quint32(size - MDB_MEMO_OVERHEAD) != length)
            return QStringLiteral("длина текста %1 байт, а в записи %2").arg(length).arg(size - MDB_MEMO_OVERHEAD);
        return {};
    }
    // The four bytes after the length point to the page and row that hold the text, or its first
    // piece.
    int pageRow = int(mdb_get_int32(mdb->pg_buf, start + 4));
    if (header & 0x40000000u) { // on one other page
        void *buf = nullptr;
        int rowStart = 0;
        size_t len = 0;
        if (mdb_find_pg_row(mdb, pageRow, &buf, &rowStart, &len) != 0 || len > size_t(pageSize))
            return QStringLiteral("страница с текстом не читается");
        if (len != length)
            return QStringLiteral("длина текста %1 байт, а прочитано %2").arg(length).arg(len);
        return {};
    }
    if (header & 0xc0000000u)
        return QStringLiteral("заголовок текста повреждён");
    // on a chain of pages
    quint64 total = 0;
    // Each piece starts with a four-byte pointer to the next, and zero ends the chain. Only the
    // rest counts as text: pieces of 2000 and 504 bytes give 1996 + 500 = 2496. The page limit
    // stops a damaged chain that leads back into itself.
    for (int pages = 0; pageRow != 0; ++pages) {
        void *buf = nullptr;
        int rowStart = 0;
        size_t len = 0;
        // A piece shorter than its own pointer is refused before the subtraction below, which is
        // unsigned and would wrap round to a huge number.
        if (pages > 100000 || mdb_find_pg_row(mdb, pageRow, &buf, &rowStart, &len) != 0 || len < 4
            || len > size_t(pageSize) || rowStart < 0 || rowStart + 4 > pageSize)
            return QStringLiteral("страница с текстом не читается");
        total += len - 4;
        pageRow = int(mdb_get_int32(buf, rowStart));
    }
    if (total != length)
        return QStringLiteral("длина текста %1 байт, а прочитано %2").arg(length).arg(total);
    return {};
}

} // namespace

// Any field type other than Integer is taken as text, so Yes/No, Currency, Single, Double and
// Date/Time columns fit neither kind.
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
    checkTarget(dbPath, overwrite);

    MdbFile file;
    file.mdb = mdb_open(QFile::encodeName(mdbPath).constData(), MDB_NOFLAGS);
    if (!file.mdb || !mdb_read_catalog(file.mdb, MDB_TABLE))
        throw Error(QStringLiteral("Файл %1 не является базой данных Access").arg(name(mdbPath)));
    // Tells libmdb how large the buffers bound below are; with its smaller default, long memos
    // would be cut.
    mdb_set_bind_size(file.mdb, kBindSize);

    const BankDef &def = bankDef(level);
    const QString temp = dbPath + QStringLiteral(".import");
    // Clears away what an interrupted import may have left under the temporary name.
    removeBankFile(temp);
    ImportResult result;
    try {
        createBank(temp, level);
        BankTables bank(QStringLiteral("import"), level);
        bank.open(temp);
        // One transaction spans all the tables and is committed only after the last of them has
        // been read and counted.
        bank.connection().begin();
        for (const TableDef &t : def.tables) {
            QByteArray tableName = t.name.toUtf8();
            MdbTable table;
            table.def = mdb_read_table_by_name(file.mdb, tableName.data(), MDB_TABLE);
            if (!table.def)
                throw Error(QStringLiteral("В файле %1 нет таблицы %2").arg(name(mdbPath), t.name));
            // num_cols bounds the column loop below, so a shorter column array is refused here
            // rather than indexed past its end.
            if (!mdb_read_columns(table.def) || !table.def->columns || table.def->columns->len < table.def->num_cols)
                throw Error(QStringLiteral("Файл %1, таблица %2: описание полей повреждено").arg(name(mdbPath), t.name));
            std::vector<std::unique_ptr<Bound>> bound;
            for (const FieldDef &f : t.fields) {
                int column = -1;
                const MdbColumn *found = nullptr;
                for (unsigned i = 0; i < table.def->num_cols; ++i) {
                    auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table.def->columns, i));
                    // Names match whatever their case. The loop runs on after a match, so the type
                    // of each matching column is checked and the last one is bound.
                    if (QString::fromUtf8(col->name).compare(f.name, Qt::CaseInsensitive) == 0) {
                        column = int(i);
                        found = col;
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
                b->column = found;
                // Plain new leaves the characters uninitialised; make_unique<char[]> would write
                // zeros over the full 4 MiB for every field.
                b->buffer.reset(new char[kBindSize]);
                // libmdb numbers columns from 1 while the array counts from 0, hence the + 1.
                mdb_bind_column(table.def, column + 1, b->buffer.get(), &b->length);
                // The vector holds pointers, so its growth does not move the buffer and length
                // that libmdb has been given.
                bound.push_back(std::move(b));
            }
            Table &target = bank(t.name);
            mdb_rewind_table(table.def);
            qint64 fetched = 0;
            while (mdb_fetch_row(table.def)) {
                ++fetched;
                // Memos are checked before append(), so a damaged text is reported before its row
                // is begun in the new bank.
                for (const auto &b : bound) {
                    if (b->column->col_type != MDB_MEMO)
                        continue;
                    const QString problem = memoProblem(file.mdb, b->column);
                    if (problem.isEmpty())
                        continue;
                    // the question the row belongs to, for the message
                    QString question = QStringLiteral("?");
                    for (const auto &n : bound)
                        if (n->field->name == t.numberField && n->length > 0)
                            question = QString::fromUtf8(n->buffer.get(), qMin(n->length, 20));
                    throw Error(QStringLiteral("Файл %1 повреждён: таблица %2, строка %3 (вопрос %4), поле %5: %6")
                                    .arg(name(mdbPath), t.name).arg(fetched).arg(question, b->field->name, problem));
                }
                target.append();
                for (const auto &b : bound) {
                    if (b->length <= 0)
                        continue; // NULL stays NULL
                    // A value that fills the buffer may have been cut, and the two cases look
                    // alike, so both are refused: the longest text accepted is 4194302 bytes.
                    if (size_t(b->length) >= kBindSize - 1)
                        throw Error(QStringLiteral("Файл %1, таблица %2, поле %3: текст длиннее %4 байт")
                                        .arg(name(mdbPath), t.name, b->field->name).arg(kBindSize - 1));
                    const QString text = QString::fromUtf8(b->buffer.get(), b->length);
                    if (b->field->type == FieldType::Integer) {
                        bool ok = false;
                        // libmdb delivers bound values as text, integers too, so they are parsed
                        // back here.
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
            // Fetching ends in the same way after the last row and at a page that cannot be read.
            // The count in the table's definition tells them apart: 120 stated and 118 fetched
            // raises the error.
            if (fetched != qint64(table.def->num_rows))
                throw Error(QStringLiteral("Файл %1 повреждён: в таблице %2 %3 строк, а прочитано %4")
                                .arg(name(mdbPath), t.name).arg(table.def->num_rows).arg(fetched));
        }
        bank.connection().commit();
        // The bank is closed before its file is moved to the final name.
        bank.close();
    } catch (...) {
        // By now the bank object has been destroyed by the unwinding, so the temporary file is
        // removed after its user is gone.
        removeBankFile(temp);
        throw;
    }
    // Reached only with a complete import; an error before this point leaves the file at dbPath as
    // it was.
    replaceBankFile(temp, dbPath);
    // Defects do not undo the import: the new bank stays in place and the list goes to the caller.
    result.defects = checkBankFile(dbPath, level);
    return result;
}

} // namespace bank
