// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Questions in Moodle's GIFT format: a choice question as a multiple-choice
// question (the right variant "=", the others "~"), a typed answer as a
// short-answer question. GIFT has no mark of its own for a question: the
// points (and Level 1's time) travel in a comment line before it,
// "// очки: 5, время: 30", which Moodle passes over and the import reads.
namespace bank {

// The level's questions as a GIFT file (UTF-8). A grid question has no form
// in GIFT: it is left out, and `skipped` gets a line naming it.
QByteArray giftOf(int level, const QList<game::Question> &questions, QStringList *skipped);

// A GIFT file read: the questions a bank can hold, and for each one it
// cannot, a line naming the file, the line and why.
struct GiftFile {
    QList<game::Question> questions;
    QStringList refused;
};

// The questions of a GIFT file for a level (1: multiple choice only;
// Прозорлин: multiple choice and short answer), checked as a bank would keep
// them; text in Moodle's HTML format ("[html]") made plain. Anything else
// (true/false, numbers, matching, weights, an answer inside the text, an
// essay, a picture) is refused, each question with its line. A file that is
// not text (not UTF-8, a NUL byte), of a level without such questions, or
// without any question raises an Error.
GiftFile readGift(int level, const QByteArray &gift, const QString &fileName);
// The same, all or nothing: any refused question raises an Error naming
// every one.
QList<game::Question> questionsFromGift(int level, const QByteArray &gift, const QString &fileName);

} // namespace bank
