// SPDX-License-Identifier: GPL-3.0-or-later
#include "helppage.h"
#include "screen/picture.h"

#include "toolkit/dispatch.h"
#include "toolkit/richview.h"
#include "toolkit/services.h"
#include "toolkit/speech.h"

#include <QHideEvent>
#include <QToolButton>

// Stores the document's name only; no text is read here, because FormActivate builds the path from
// m_document and loads the file.
HelpPage::HelpPage(const QString &name, const QString &document, const QString &disabledItem, QWidget *parent)
    : Screen(name, disabledItem, parent, true), m_document(document)
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text});
    pal.setColor(QPalette::Base, look::infoBk());
    setPalette(pal);
    setBackground(&builtinPicture);
}

void HelpPage::createControls()
{
    RichEdit1 = look::named(new toolkit::RichView(client()), QStringLiteral("RichEdit1"),
                            QStringLiteral("Текст справки"));
    RichEdit1->setFrameStyle(QFrame::Box | QFrame::Plain);
    RichEdit1->setLineWidth(1);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SpeakButton = look::named(new QToolButton(client()), QStringLiteral("SpeakButton"), QStringLiteral("Читать вслух"));
    SpeakButton->setText(QStringLiteral("Читать вслух"));
    SpeakButton->setIcon(look::icon(QStyle::SP_MediaVolume));
    SpeakButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeakButton->setToolTip(QStringLiteral("Прочитать страницу вслух; ещё раз — замолчать"));
    SpeakButton->setVisible(toolkit::voice().present());
    toolkit::handle(SpeakButton, &QToolButton::clicked, this, [this] { SpeakClick(); });
    // The button is the receiver, so Qt drops this connection when the button is destroyed.
    // Nothing on this page shows the button again once it is hidden.
    connect(&toolkit::voice(), &toolkit::Voice::lost, SpeakButton, &QWidget::hide);
}

// Works as a switch, but the page keeps no flag of its own: it asks the voice whether it is
// speaking. A press therefore stops speech in progress even if it was started elsewhere.
void HelpPage::SpeakClick()
{
    toolkit::Voice &v = toolkit::voice();
    if (!v.present())
        return;
    if (v.speaking())
        return v.stop();
    v.say(toolkit::speechText(RichEdit1->toPlainText()));
}

void HelpPage::hideEvent(QHideEvent *event)
{
    // A spontaneous hide comes from the window system, for example when the window is minimised,
    // and the reading goes on. A hide made by the program stops it.
    if (!event->spontaneous() && toolkit::voice().speaking())
        toolkit::voice().stop();
    Screen::hideEvent(event);
}

void HelpPage::placeControls()
{
    readScreenSize();
    const long m = t(0.1L);
    // The margin comes off both sides: with m = 80 on a 1024 x 768 screen the viewer is 864 x 608.
    RichEdit1->setGeometry(m, m, screenWidth - 2 * m, screenHeight - 2 * m);
    // above the page's right corner
    SpeakButton->adjustSize();
    // Needs the viewer's geometry and the button's adjusted size, both set just above. Right edges
    // line up, with 4 pixels between button and viewer.
    SpeakButton->move(RichEdit1->x() + RichEdit1->width() - SpeakButton->width(), RichEdit1->y() - SpeakButton->height() - 4);
}

void HelpPage::FormActivate()
{
    RichEdit1->loadFromFile(toolkit::programFile(QStringLiteral("help/") + m_document));
    placeControls();
}
