// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyle>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace levels {

// A card of the game area: a text to read and, under it on the right, one
// button; made hidden.
QFrame *textCard(QWidget *parent, const char *name, const QString &accessible, QPlainTextEdit **text, const char *textName,
                 const QString &textAccessible, QPushButton **button, QStyle::StandardPixmap icon, const QString &caption,
                 const char *buttonName, const QString &buttonAccessible);

} // namespace levels
