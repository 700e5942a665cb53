// SPDX-License-Identifier: GPL-3.0-or-later
#include "richview.h"
#include "error.h"
#include "rtfreader.h"
#include "services.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTextDocument>

namespace toolkit {

// Shows an RTF file as text that can be selected but not edited. A load reads all the bytes first,
// then has readRtf fill the widget's document at the current screen's text scale.
RichView::RichView(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setCursorWidth(0); // a view, not an editor: no caret
}

void RichView::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удаётся открыть файл %1").arg(QDir::toNativeSeparators(path)));
    const QByteArray data = file.readAll();
    // Text whose RTF gives no family or size falls back to the document's default font, so that
    // font has to be the widget's own.
    document()->setDefaultFont(font());
    readRtf(data, document(), textScale());
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

} // namespace toolkit
