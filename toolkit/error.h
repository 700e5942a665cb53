// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace toolkit {

// An error a handler raises; the dispatcher shows its text in the standard
// error box and skips the rest of the handler.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The conversion of a text to an integer (decimal, optional sign); anything
// else raises an Error naming the text.
int strToInt(const QString &text);

} // namespace toolkit
