// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"

#include <QList>
#include <QString>
#include <QStringList>

// Questions on paper for a lesson: an A4 PDF with the stories large, the
// grids drawn empty with their headings, the variants with boxes to tick and
// a line for a typed answer; with the key, the answers (a choose-one or
// typed question's explanation under its answer) and each puzzle's solution
// in the story's words after them. The questions may come from any levels. Needs a QGuiApplication (fonts).
namespace bank {

struct WorksheetItem {
    int level = 0; // 1..4
    game::Question question;
};

// the key of one question: the right variant or answer, or a grid puzzle's
// steps and answer (the answer alone where its clues are only text)
QStringList worksheetKey(const game::Question &q);

// The PDF's bytes.
QByteArray worksheetPdf(const QString &title, const QList<WorksheetItem> &items, bool withKey);
// Written whole or not at all; a failure raises an Error naming the file.
void writeWorksheet(const QString &path, const QString &title, const QList<WorksheetItem> &items, bool withKey);

} // namespace bank
