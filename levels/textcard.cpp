// SPDX-License-Identifier: GPL-3.0-or-later
#include "textcard.h"

#include "screen/screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace levels {

// Both `text` and `button` are written through, so neither may be null; the widgets they receive
// belong to the card and are deleted with it.
QFrame *textCard(QWidget *parent, const char *name, const QString &accessible, QPlainTextEdit **text, const char *textName,
                 const QString &textAccessible, QPushButton **button, QStyle::StandardPixmap icon, const QString &caption,
                 const char *buttonName, const QString &buttonAccessible)
{
    auto *card = look::named(new QFrame(parent), QString::fromLatin1(name), accessible);
    card->setFrameStyle(QFrame::Box | QFrame::Raised);
    // A child frame does not fill its background by default; without this the Window colour set
    // below would not show.
    card->setAutoFillBackground(true);
    QPalette pal = card->palette();
    pal.setColor(QPalette::Window, look::infoBk());
    card->setPalette(pal);
    *text = look::memo(card, QString::fromLatin1(textName), textAccessible);
    (*text)->setReadOnly(true);
    *button = look::named(new QPushButton(look::icon(icon), caption, card), QString::fromLatin1(buttonName), buttonAccessible);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(*text);
    auto *row = new QHBoxLayout;
    // The stretch takes the free width and pushes the button to the right.
    row->addStretch();
    row->addWidget(*button);
    layout->addLayout(row);
    card->hide();
    return card;
}

} // namespace levels
