// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/schema.h"
#include "bank/store.h"

#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Rows of a bank file written and read by a test, through the bank's own
// tables alone: no screen, no fake services (the bank's unit tests use it;
// bankfixture.h adds what the screens' tests need).

// Appends one row to a table, fields given as name/value pairs.
inline void addRow(bank::Table &t, std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    t.append();
    for (const auto &[name, value] : fields)
        t.setField(QString::fromLatin1(name), value);
    t.post();
}

// every table of a bank file, open
struct OpenBank : bank::BankTables {
    OpenBank(const QString &path, int level) : bank::BankTables(QStringLiteral("ADOConnection1"), level) { open(path); }
    bank::Table &operator[](const char *name) { return (*this)(QString::fromLatin1(name)); }
    bank::Connection &conn = connection();
};

// every row of a table of open banks in table order, its fields joined by "|"; a NULL field as nullText
inline QStringList tableRowsOf(bank::BankTables &b, int level, const char *table, const QString &nullText)
{
    bank::Table &t = b(QString::fromLatin1(table));
    QStringList out;
    const bank::TableDef *def = bank::bankDef(level).table(QString::fromLatin1(table));
    for (t.first(); !t.eof(); t.next()) {
        QStringList fields;
        for (const bank::FieldDef &f : def->fields) {
            const QVariant v = t.fieldValue(f.name);
            fields << (v.isNull() ? nullText : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// the same of a bank file
inline QStringList bankFileRows(const QString &path, int level, const char *table, const QString &nullText = QString())
{
    bank::BankTables b(QStringLiteral("rows"), level);
    b.open(path);
    return tableRowsOf(b, level, table, nullText);
}
