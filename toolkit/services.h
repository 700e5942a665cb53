// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace toolkit {

// What the screens take from the platform. Each is a replaceable function:
// tests put in their own screen size, boxes and clock.
struct Services {
    // the screen size in pixels
    std::function<QSize()> screenSize;
    // the folder of what the program reads (help/, the pictures), with its
    // trailing separator: beside the executable, or the install's data folder
    std::function<QString()> programFolder;
    // the folder of the question banks, with its trailing separator; by
    // default db/ in the program folder
    std::function<QString()> banksFolder;
    // the record of games (results.sqlite): by default beside the banks
    std::function<QString()> resultsFile;
    // the user's own settings (the player's name), one file per account
    std::function<QString()> settingsFile;
    // a modal information box: caption "Мыслебор", one OK button
    std::function<void(QWidget *parent, const QString &text)> messageBox;
    // the standard error box, showing an error's own text
    std::function<void(QWidget *parent, const QString &text)> errorBox;
    // a modal input box; cancel returns the default
    std::function<QString(QWidget *parent, const QString &caption, const QString &prompt,
                          const QString &defaultText)> inputBox;
    // a modal "save as" box; cancel returns an empty text
    std::function<QString(QWidget *parent, const QString &caption, const QString &suggested,
                          const QString &filter)> saveFileName;
    // a modal question with "Да" and "Нет": true for "Да"
    std::function<bool(QWidget *parent, const QString &text)> confirm;
    // ends the program
    std::function<void()> quit;
    // the wall clock: when a game starts and ends
    std::function<QDateTime()> now;
    // true: timers never fire by themselves; a test calls the tick handlers
    bool manualClock = false;

    static Services &get();
    // the platform's own services (used at start and by tests that reset)
    static void installDefaults();
};

// The program folder joined with a relative file name ("db/db1.sqlite").
QString programFile(const QString &relative);

// Where a file the user saves is offered: the documents folder when it
// exists, else the home folder (never the working folder).
QString documentsFolder();

// How much text grows on this screen: 1 up to 768 pixels of height, then in
// proportion to the height, so that text keeps its size against the boxes.
qreal textScale();
// a pixel size of the 1024 x 768 screens, grown by textScale()
int scaledPixels(int pixels);

} // namespace toolkit
