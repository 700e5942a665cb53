// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bank {

// Checks a bank against the rules the screens rely on and says, in words a
// teacher understands, what is wrong: table, question number and row. An
// empty list means the bank is sound.
//  - table1 numbers its questions 1..N in table order, without gaps or repeats;
//  - each child table holds one block per question of its kind, contiguous,
//    in question order, of the size table1 gives, numbered 1..k inside;
//  - times (vrem) from 10 on Level 1 and 20 on Levels 2 and 3 up to an hour,
//    points (och) 1..1000, the right variant one of the question's;
//  - variants 1..8, grid sizes 2..5 (see limits.h);
//  - every table of the schema is a table (not a view) with its fields.
// SQLite's own check of the file comes first (the full integrity check for
// storing, the quick one before a game); a read that fails is a defect.
// A Прозорлин question of an unknown kind is never a defect: it goes to
// notes, for the teacher to know.
enum class Purpose { Store, Play };
QStringList checkBank(const QSqlDatabase &db, int level, Purpose purpose = Purpose::Store, QStringList *notes = nullptr);
// the same for a bank file; a file that cannot be read gives one defect
QStringList checkBankFile(const QString &path, int level, QStringList *notes = nullptr);

// the number of questions (rows of table1)
qint64 questionCount(const QSqlDatabase &db);

} // namespace bank
