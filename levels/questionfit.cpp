// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionfit.h"

#include "screen/screen.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextLayout>
#include <QtMath>

namespace levels {

namespace {

// the height the text takes in a plain-text box of that inner width, laid out
// as the box lays it out: each paragraph broken into lines at word boundaries
int plainTextHeight(const QString &text, const QFont &font, int width, const QTextOption &option)
{
    int height = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal block = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            block += line.height() + qMax<qreal>(0, line.leading());
        }
        layout.endLayout();
        height += qCeil(block);
    }
    return height;
}

} // namespace

QFont fittingFont(const QPlainTextEdit *box, const QString &text, int screenHeight)
{
    QFont font = look::readingFont(screenHeight);
    // 14 pixels at 1024 x 768 and below, more on taller screens
    const int floor = qMin(font.pixelSize(), qMax(14, 14 * screenHeight / 768));
    const int margin = int(box->document()->documentMargin());
    const int frame = box->frameWidth();
    const int width = box->width() - 2 * frame - box->verticalScrollBar()->sizeHint().width() - 2 * margin - 2;
    const int room = box->height() - 2 * frame - 2 * margin - 1;
    QTextOption option;
    option.setWrapMode(box->wordWrapMode());
    for (int px = font.pixelSize(); px > floor; --px) {
        font.setPixelSize(px);
        if (plainTextHeight(text, font, width, option) <= room)
            break;
        font.setPixelSize(px - 1);
    }
    return font;
}

} // namespace levels
