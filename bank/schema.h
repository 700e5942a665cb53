// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The question bank: four files, one per level, each with a master table
// table1 (one row per question) and child tables holding each question's
// variants, grid headings and solutions in blocks. The names here are the
// only table and field names that ever reach SQL.
namespace bank {

enum class FieldType { Integer, Text, Memo };

struct FieldDef {
    QString name;
    FieldType type;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    QString numberField; // the question number
    QString blockField;  // the row's place in its question's block; empty for table1

    const FieldDef *field(const QString &name) const;
};

struct BankDef {
    int level; // 1..4
    QString file; // "db1.sqlite"
    std::vector<TableDef> tables;

    const TableDef *table(const QString &name) const;
};

/* 1 <= level <= 4 */
const BankDef &bankDef(int level);
// the bank file of a level, relative to the program folder: "db/db1.sqlite"
QString bankPath(int level);

} // namespace bank
