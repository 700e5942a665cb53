// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// The 1024 x 768 background picture built into the program.
QPixmap builtinPicture();
// A JPEG picture from a file; a missing or unreadable file raises an error.
QPixmap loadPicture(const QString &path);
// Whether a file is a JPEG picture (its header, without decoding it); raises
// the same errors as loadPicture.
void checkPicture(const QString &path);
