// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schema.h"

#include <QString>
#include <QStringList>

// Old question banks from the Windows program: Microsoft Access files
// db1.mdb .. db4.mdb with the tables and fields of the bank schema.
namespace bank {

// Whether an Access column type can hold a field of the schema: integers
// from any Access integer type, texts from Text or Memo.
bool mdbTypeFits(FieldType field, int mdbColumnType);

struct ImportResult {
    qint64 rows = 0;        // rows written, all tables
    QStringList defects;    // what the integrity check says of the new bank
};

// Reads an Access bank of a level and writes it as a new bank file: every
// table of the schema, rows in their stored order, every field as stored
// (NULL stays NULL). All or nothing: on any error nothing is written. An
// existing bank file is replaced only when overwrite is set. A file that is
// no Access database, a missing table or field, or a field of another type
// raises an error naming the file, the table and the field.
ImportResult importMdb(const QString &mdbPath, int level, const QString &dbPath, bool overwrite);

} // namespace bank
