// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/summary.h"

#include <QFont>
#include <QRect>
#include <QStringList>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace levels {

// The end of a game on a quiz screen: what was right, wrong, skipped and
// timed out, the score, and the ways on («Играть ещё», «В меню»); with
// «Разбор ошибок» when there were mistakes, each in a panel of its own.
// The screen places the panel and answers «Играть ещё» and «В меню».
class EndPanel {
public:
    // made hidden on the screen's client area
    explicit EndPanel(QWidget *client);

    QFrame *panel = nullptr;
    QLabel *title = nullptr;
    QLabel *figures = nullptr;
    QPushButton *againButton = nullptr; // "Играть ещё"
    QPushButton *menuButton = nullptr;  // "В меню"
    QPushButton *reviewButton = nullptr; // "Разбор ошибок", when there were mistakes
    QFrame *reviewPanel = nullptr;
    QPlainTextEdit *reviewText = nullptr;
    QPushButton *reviewCloseButton = nullptr;

    // The figures of a finished game, in the child's reading font; the
    // verdict of the last answer first where the final message replaced it
    // (empty: none); the review offered when there were mistakes.
    void fill(const game::GameSummary &s, const QString &lastVerdict, bool mistakes, const QFont &reading, int buttonHeight);
    // the panel shown where the screen placed it, «Играть ещё» taking the keyboard
    void present();
    // every question missed with its right answer, over `area`, in place of the panel
    void openReview(const QList<std::pair<int, QString>> &missed, const QFont &font, const QRect &area);
    // back to the panel
    void closeReview();
    // the panel and the review put away
    void hide();
};

} // namespace levels
