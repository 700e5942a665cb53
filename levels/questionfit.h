// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QPlainTextEdit;

namespace levels {

// The reading font in which a question fits its box whole: the child's
// reading size, made smaller down to a floor (14 pixels at 1024 x 768 and
// below, more on taller screens) while the text would need to scroll.
QFont fittingFont(const QPlainTextEdit *box, const QString &text, int screenHeight);

} // namespace levels
