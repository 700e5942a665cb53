// SPDX-License-Identifier: GPL-3.0-or-later
#include "readaloud.h"

#include "screen/screen.h"
#include "toolkit/dispatch.h"
#include "toolkit/player.h"
#include "toolkit/speech.h"

#include <QCheckBox>
#include <QShortcut>
#include <QToolButton>

using toolkit::handle;

namespace levels {

namespace {
const char *const kBoxTip = "Каждый новый вопрос, ответ и итог игры читаются вслух";
}

// The speaker and the box take their parents from the caller, so Qt deletes them with `area` and
// `settings`, while this object goes with `screen`. `asked` is kept as a function and called at
// each press, so the speaker reads the question of that moment.
ReadAloud::ReadAloud(QWidget *screen, QWidget *area, QWidget *settings, std::function<QString()> asked)
    : QObject(screen), m_screen(screen), m_asked(std::move(asked))
{
    button = look::named(new QToolButton(area), QStringLiteral("SpeakButton"), QStringLiteral("Читать вслух"));
    button->setIcon(look::icon(QStyle::SP_MediaVolume));
    button->setToolTip(QStringLiteral("Прочитать вопрос вслух (F3); ещё раз — замолчать"));
    button->setFocusPolicy(Qt::NoFocus); // the answer keeps the keyboard
    button->setCheckable(true); // pressed in while it reads
    button->setChecked(false);
    box = look::named(new QCheckBox(QStringLiteral("Читать вслух"), settings), QStringLiteral("ReadAloudBox"), QStringLiteral("Читать вслух"));
    box->setToolTip(QString::fromUtf8(kBoxTip));
    // clicked comes from a press and not from setChecked(), so stop() and activate() can change
    // both buttons without starting speech or saving the choice again.
    handle(button, &QToolButton::clicked, screen, [this] { speakClick(); });
    handle(box, &QCheckBox::clicked, screen, [this] {
        toolkit::setPlayerChoice(QStringLiteral("readAloud"), box->isChecked());
        if (!box->isChecked())
            stop();
        else
            toolkit::voice().prepare();
    });
    auto *key = new QShortcut(QKeySequence(Qt::Key_F3), screen);
    handle(key, &QShortcut::activated, screen, [this] { speakClick(); });
    // The voice can fall silent by itself at the end of a text; without this the speaker would
    // stay pressed in.
    connect(&toolkit::voice(), &toolkit::Voice::speakingChanged, button, [this](bool speaking) {
        if (!speaking)
            button->setChecked(false);
    });
    connect(&toolkit::voice(), &toolkit::Voice::lost, this, [this](const QString &why) {
        offer();
        emit lost(why);
    });
}

bool ReadAloud::on() const
{
    return box->isChecked();
}

void ReadAloud::speakClick()
{
    if (!toolkit::voice().present() || !button->isVisible())
        return;
    // A text still waiting in m_toRead counts as reading, so a press at that moment cancels it. F3
    // does not toggle the button as a click does, hence its state is set by hand on both paths.
    if (toolkit::voice().speaking() || !m_toRead.isEmpty()) {
        button->setChecked(false);
        return stop();
    }
    const QString text = m_asked();
    button->setChecked(!text.isEmpty());
    if (!text.isEmpty())
        toolkit::voice().say(text);
}

void ReadAloud::later(const QString &text)
{
    if (!toolkit::voice().present() || !m_screen->isVisible())
        return;
    // Only the call that finds the list empty queues the reading: with a verdict and then a
    // question, the second just joins the list and both are said as one text with a space between.
    const bool first = m_toRead.isEmpty();
    m_toRead << text;
    if (first) // after what the game reports in this turn: a verdict and the next question are said together
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Empty when stop() came before the queued call ran.
                if (m_toRead.isEmpty())
                    return;
                toolkit::voice().say(m_toRead.join(QLatin1Char(' ')));
                m_toRead.clear();
            },
            Qt::QueuedConnection);
}

void ReadAloud::stop()
{
    m_toRead.clear();
    button->setChecked(false);
    if (toolkit::voice().speaking())
        toolkit::voice().stop();
}

void ReadAloud::offer()
{
    const bool present = toolkit::voice().present();
    box->setEnabled(present);
    box->setToolTip(present ? QString::fromUtf8(kBoxTip) : toolkit::voice().missing());
    if (!present)
        button->hide();
}

void ReadAloud::activate()
{
    box->setChecked(toolkit::playerChoice(QStringLiteral("readAloud"), false));
    offer();
    if (box->isChecked())
        toolkit::voice().prepare(); // started while the child reads the settings
}

} // namespace levels
