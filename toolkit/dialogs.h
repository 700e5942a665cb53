#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// The application title: the caption of every box the program shows.
inline QString applicationTitle() { return QStringLiteral("Мыслебор"); }

// The platform's boxes, as Services installs them.
void platformMessageBox(QWidget *parent, const QString &text);
void platformErrorBox(QWidget *parent, const QString &text);
QString platformInputBox(QWidget *parent, const QString &caption, const QString &prompt,
                         const QString &defaultText);

// What the screens call. A message box counts as activation of the window
// beneath when it closes; the error box and the input box do not.
void showMessage(QWidget *parent, const QString &text);
void showError(QWidget *parent, const QString &text);
QString inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                 const QString &defaultText);

} // namespace toolkit
