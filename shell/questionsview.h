// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/results.h"

#include <QRect>

class QFont;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

// «Вопросы» of the results screen: how each question of a level was
// answered (the share right, the time, the hints, the most common wrong
// answer), the too hard and too easy marked, with today's text of the
// question from the bank and the way to it in the editor.
class QuestionsView {
public:
    // its controls on `parent`, hidden
    explicit QuestionsView(QWidget *parent);

    // the questions of the filter's level in these games, in the order the teacher chose
    void show(const record::ResultsFile &games, const record::ResultsFilter &f);
    // The chosen question's level and its number in today's bank; false (and
    // the note says why) when none is chosen or its text is no longer there.
    bool chosen(int *level, int *number);
    void setVisible(bool on);
    // the table from `top`, above the note and the button, which end at
    // `bottom`; the gaps beside the button and above the note
    void layOut(int left, int top, int width, int bottom, const QFont &font, int besideButton, int aboveNote);

    QTableView *grid = nullptr;
    QLabel *note = nullptr;            // what the marks mean, or why there is nothing to show
    QPushButton *openButton = nullptr; // «Открыть в редакторе»
    QStandardItemModel *model = nullptr;

private:
    // the note as high as its text, the table above it
    void placeNote();
    QRect m_area; // the view's, from layOut
    int m_besideButton = 0, m_aboveNote = 0;
};
