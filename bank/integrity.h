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
//  - times (vrem) at least 10 on Level 1 and 20 on Levels 2 and 3;
//  - variants 1..8, grid sizes 2..5, answer kinds "#one", "#table", "#text".
//
// For play, a Прозорлин question of an unknown kind passes: the screen shows
// it and lets the player skip it, which loses nothing.
enum class Purpose { Store, Play };
QStringList checkBank(const QSqlDatabase &db, int level, Purpose purpose = Purpose::Store);
// the same for a bank file; a file that cannot be read gives one defect
QStringList checkBankFile(const QString &path, int level);

// the number of questions (rows of table1)
qint64 questionCount(const QSqlDatabase &db);

} // namespace bank
