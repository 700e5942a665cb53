// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

class QTextDocument;

namespace toolkit {

// Reads a rich-text (RTF) document into a QTextDocument, replacing what it
// held. Understands what common word processors write: groups, code pages
// (\ansicpg, \fcharset) with \'hh bytes, \uN with \ucN fallback, bold,
// italic, underline, strike-out, sizes, colours, fonts, paragraphs with
// alignment and indents; skips destinations it does not show (\*, \info,
// \stylesheet, \pict, headers, footers). Never fails: damaged input gives
// whatever could be read, and input that is not RTF is shown as plain text.
// Font sizes the document gives are multiplied by sizeScale.
void readRtf(const QByteArray &rtf, QTextDocument *doc, qreal sizeScale = 1.0);

} // namespace toolkit
