// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Reading aloud for children who read slowly. The screens speak through a
// Voice: the system's (Qt's TextToSpeech over speech-dispatcher, started on
// a thread of its own the first time something is said, so that no screen
// ever waits for it) or a test's.
namespace toolkit {

class Voice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // whether reading aloud can be offered: known without starting the engine;
    // false once the engine failed to start or to speak
    virtual bool present() const = 0;
    // why not, for a tooltip: the packages to install
    virtual QString missing() const;
    // speaks the text (already prepared for speech), stopping what is spoken
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;
    // the engine started now, in the background, for a player who reads
    // aloud: the first question is then heard without the engine's start
    virtual void prepare() {}
    // something is being said (or waits for the engine to start)
    virtual bool speaking() const = 0;

signals:
    // the engine could not start or speak: offer it no more; why, in Russian
    void lost(const QString &why);
    // speaking began or ended
    void speakingChanged(bool on);
};

// the program's voice: a test's when one is set, else the system's
Voice &voice();
// a test's voice (nullptr: the system's again)
void setVoice(Voice *v);
// how long the system's voice waits for the engine to begin the first time
// before it gives up with lost() (10 s; a test sets less)
void setVoiceWaitLimit(int ms);

// A text as a voice should read it: ordinals and sizes in words («1-я
// таблица» → «первая таблица», «5 x 5» → «пять на пять», «6 × 7» → «шесть
// умножить на семь»), the grid's «+» and «-» as «плюс» and «минус», «№» as
// «номер», line breaks as pauses.
QString speechText(const QString &text);
// «Первый вариант: …» for each variant, from the first
QStringList variantsSpoken(const QStringList &variants);

} // namespace toolkit
