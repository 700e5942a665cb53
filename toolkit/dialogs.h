// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QObject;

class QWidget;

namespace toolkit {

// The application title: the caption of every box the program shows.
inline QString applicationTitle() { return QStringLiteral("Мыслебор"); }

// The platform's boxes, as Services installs them.
void platformMessageBox(QWidget *parent, const QString &text);
void platformErrorBox(QWidget *parent, const QString &text);
QString platformInputBox(QWidget *parent, const QString &caption, const QString &prompt,
                         const QString &defaultText);
bool platformQuestionBox(QWidget *parent, const QString &text);

// What the screens call. A message box counts as activation of the window
// beneath when it closes; the error box and the input box do not.
void showMessage(QWidget *parent, const QString &text);
void showError(QWidget *parent, const QString &text);
QString inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                 const QString &defaultText);
// a question answered "Да" (true) or "Нет"; it does not count as activation
bool ask(QWidget *parent, const QString &text);

// Before the program ends: a guard names what would be lost (empty when
// nothing). mayQuit asks about each such loss and says whether the program
// may end; once the user agreed, later calls in the same ending agree too.
void addQuitGuard(QObject *owner, std::function<QString()> guard);
bool mayQuit(QWidget *parent);
// What must be done when the program ends (a game in progress recorded):
// registered by its owner, run by quitting() after mayQuit agreed; an
// action may run more than once and does its work once.
void atQuit(QObject *owner, std::function<void()> action);
void quitting();
// a new run of the screens (tests): no guard, no action, nothing agreed yet
void resetQuitGuards();

} // namespace toolkit
