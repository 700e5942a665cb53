// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"
#include "locations.h"
#include "store.h"

#include <QList>
#include <QString>
#include <QStringList>

// A bank made by an earlier release brought up to the banks this release
// ships (see shipped.h for how a shipped question is known):
//  - a shipped question the bank has, as shipped, gets what the program
//    keeps beside it now (the structured clues of a grid puzzle, and the
//    explanations where the bank keeps them), or this release's wording of
//    it when only the wording changed;
//  - a shipped question the bank was never given is appended;
//  - a question a teacher added or changed is never touched, and one she
//    deleted does not come back;
//  - a bank that holds no shipped question at all is left as it is.
namespace bank {

// The questions this release ships for a level, read from its shipped bank.
struct ShippedLevel {
    int level = 0;
    QList<game::Question> questions;
    QStringList fingerprints;
};
ShippedLevel readShippedLevel(const QString &shippedFolder, int level);

struct LevelUpgrade {
    int level = 0;
    int added = 0;   // shipped questions appended
    int renewed = 0; // shipped questions given their clues, explanations or wording
    int kept = 0;    // questions left as they are (a teacher's, changed, or already up to date)
};

struct UpgradeReport {
    QList<LevelUpgrade> levels; // the levels looked at
    int added() const;
    int renewed() const;
    // «В банки добавлены новые вопросы: уровень 2 — 30, …»; empty when none was added
    QString welcomeLine() const;
    // a line per level for the bank tool
    QStringList lines() const;
};

// A bank file built from the shipped sources recorded as shipped: each of
// its questions with this release, or with the earlier one that shipped it
// as it stands.
void recordAsShipped(const QString &dbPath, int level, const QString &version);

// One level inside the caller's unit of work (Connection::begin).
LevelUpgrade upgradeLevel(BankTables &bank, const ShippedLevel &shipped, const QString &version);

// Whether any bank file of the folder was last brought up to another
// release than this one (or never). A bank that cannot be read is not
// looked at here: the upgrade itself says what is wrong with it.
bool folderBehind(const QString &folder, const QString &version);

// Every bank file of the folder brought up to the shipped banks of this
// release: the units of work of all levels begun before any is written and
// committed after all are, so that a fault leaves every bank as it was. A
// bank file the folder lacks is not made here.
UpgradeReport upgradeFolder(const QString &folder, const QString &shippedFolder, const QString &version);
// The same for the four levels on the server, run as the schema's owner.
UpgradeReport upgradeServerBanks(const QString &connection, const QString &shippedFolder, const QString &version);

// On the program's start: the banks of the user's or the school's folder
// brought up to this release's when they are behind, the account may write
// them and they are not on the server. Returns the welcome box's line (what
// was added, or why nothing could be); empty when there was nothing to do.
QString upgradeAtStart(const Location &banks, const Location &data, const QString &version);

} // namespace bank
