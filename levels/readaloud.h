// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QCheckBox;
class QToolButton;
class QWidget;

namespace levels {

// Reading aloud on a quiz screen: the speaker (and F3) reads what is asked
// now, again stops it; the settings' «Читать вслух» (kept per player) has
// each new question, the verdict and the final message read by itself,
// what the game reports in one turn said in one go. Without a speech engine
// the speaker is hidden and the box disabled.
class ReadAloud : public QObject {
    Q_OBJECT
public:
    // The speaker on `area`, the box on `settings`, F3 on `screen`; `asked`
    // gives what the speaker reads now (empty: nothing is asked).
    ReadAloud(QWidget *screen, QWidget *area, QWidget *settings, std::function<QString()> asked);

    QToolButton *button = nullptr;
    QCheckBox *box = nullptr;

    // the player's choice in the box
    bool on() const;
    // the speaker pressed: reads what is asked, or stops
    void speakClick();
    // said after what the game reports in this turn, with the rest of it
    void later(const QString &text);
    void stop();
    // the speaker and the box as the voice allows
    void offer();
    // the player's choice shown in the box, the voice started when it is on
    void activate();

signals:
    // the voice went away (why, in Russian); the box and speaker are offered anew
    void lost(const QString &why);

private:
    QWidget *m_screen;
    std::function<QString()> m_asked;
    QStringList m_toRead;
};

} // namespace levels
