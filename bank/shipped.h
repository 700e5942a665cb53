// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"
#include "store.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which questions of a bank the program shipped, and with which release.
//
// A shipped question is known by its place in the shipped sources (its number
// there, which a later release keeps: the sources only grow) and by the
// fingerprint of its content. A bank keeps the record in tables of our own:
// "shipped" (the shipped number, the fingerprint of the content it was
// given, the release that gave it) and "shipped_version" (the release the
// bank was last brought up to). A bank made before the tables existed has
// neither; what earlier releases shipped is known to the program
// (earlierReleases()).
namespace bank {

// The fingerprint of what a teacher sees and may change in a question: its
// text, points, time, kind, variants, answer and grids; not its number, nor
// what the program keeps beside it (the structured clues, the explanations).
QString contentFingerprint(const game::Question &q);

// What an earlier release shipped: for each level (index level - 1), the
// fingerprints of its shipped questions in the order of their numbers.
struct ShippedRelease {
    QString version;
    QList<QStringList> levels;
};
// oldest first
const QList<ShippedRelease> &earlierReleases();

// One shipped question a bank has been given.
struct ShippedEntry {
    int question = 0;    // its number in the shipped sources, from 1
    QString fingerprint; // of the content it was given
    QString version;     // the release that gave it
    bool operator==(const ShippedEntry &) const = default;
};

// The record of a bank: its entries by shipped number, and the release it
// was last brought up to (not present, and empty, when it has none or it was
// forgotten).
struct ShippedRecord {
    bool present = false;
    QList<ShippedEntry> entries;
    QString version;
};

ShippedRecord readShippedRecord(Connection &c);
// Inside the caller's unit of work: the record replaced by this one (its
// tables made when the bank has none; on the server that takes the schema's
// owner).
void writeShippedRecord(Connection &c, const QList<ShippedEntry> &entries, const QString &version);

// Inside the caller's unit of work: the record forgotten, because the
// bank's questions were all replaced by others (push --overwrite).
void forgetShippedRecord(Connection &c);

} // namespace bank
