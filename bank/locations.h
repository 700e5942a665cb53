// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program finds what it reads and the banks it writes.
//
// What it only reads (help documents, pictures, the shipped banks) lies in
// the data folder: the program folder itself when help/ is beside the
// executable (a portable copy, or the build tree), else the installed data
// folder relative to the executable (../share/myslebor as the build was
// configured: installedDataFromBin()), else myslebor/ in a folder of
// XDG_DATA_DIRS.
//
// The banks, in this order:
//  1. portable: a writable db/ beside the executable;
//  2. school-wide: the line "banks = FOLDER" of /etc/myslebor.conf (or of the
//     file MYSLEBOR_CONFIG names), set by the administrator;
//  3. the user's own: db/ in the user's data folder (~/.local/share/myslebor),
//     filled on first start from the shipped banks and never overwritten.
namespace bank {

struct Location {
    enum Kind { Portable, Installed, School, User, ReadOnly };
    QString folder; // with a trailing separator
    QString why;    // in Russian, for the bank tool and error messages
    Kind kind = Portable;
};

// the installed data folder relative to the installed executable's folder
QString installedDataFromBin();

// exeFolder: the folder of the executable (QCoreApplication::applicationDirPath()).
Location dataFolder(const QString &exeFolder);
Location banksFolder(const QString &exeFolder);

// The user's banks folder (3.): creates it and copies there each shipped
// bank that is missing; an existing bank is never touched. A school-wide
// folder (2.) is only looked at: missing or not readable, it is said so.
// Returns what went wrong, or an empty string.
QString prepareBanks(const Location &banks, const Location &data);

// The banks shipped with the program, played as they are when no folder of
// the user's can hold a copy (a read-only home): nothing can be added to
// them. Empty folder when the program has none.
Location shippedBanks(const Location &data);

// The record of games: results.sqlite beside the banks when that folder is
// the player's own (portable or the user's), in the user's data folder when
// the banks are school-wide (one file per account, never shared).
QString resultsFile(const Location &banks);

// the configuration file read for the school-wide folder
QString configFile();

// The share of right answers «Подбирать вопросы» and «Подбирать задачи» aim
// at: the "target = 0.75" line of the configuration file (a fraction or a
// percentage, "0,8" and "80 %" too), kept within 0.6..0.9; 0.75 without
// one or for a value that is not a number.
constexpr double kDefaultTarget = 0.75, kLowestTarget = 0.6, kHighestTarget = 0.9;
double learnerTarget();
// the same for one value as written
double targetChance(const QString &text);

} // namespace bank
