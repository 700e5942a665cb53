// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disk.h"
#include "toolkit/speech.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Replaces the platform's services for a test: a chosen screen size, boxes
// that record what they were asked to show, a clock that never ticks by
// itself and a program folder of the test's own.
// A voice that speaks nothing: what it was asked to say, and whether it
// "speaks" (from a say until a stop, or until finish() is called).
class FakeVoice : public toolkit::Voice {
public:
    bool present() const override { return available; }
    void say(const QString &text) override
    {
        said << text;
        setSpeaking(true);
    }
    void stop() override
    {
        ++stops;
        setSpeaking(false);
    }
    bool speaking() const override { return m_speaking; }
    void prepare() override { ++prepares; }
    // the text has been said to its end
    void finish() { setSpeaking(false); }
    // the engine failing as it starts or speaks
    void fail(const QString &why)
    {
        available = false;
        setSpeaking(false);
        emit lost(why);
    }

    bool available = true;
    QStringList said;
    int stops = 0;
    int prepares = 0;

private:
    void setSpeaking(bool on)
    {
        if (m_speaking != on)
            emit speakingChanged(m_speaking = on);
    }
    bool m_speaking = false;
};

class FakeServices {
public:
    explicit FakeServices(QSize screen = QSize(1024, 768));
    ~FakeServices();

    void setScreen(QSize size) { screen = size; }

    QSize screen;
    QStringList messages;      // texts of message boxes, in order
    QStringList errors;        // texts of error boxes, in order
    QStringList savePrompts;   // the names "save as" boxes suggested
    QString saveAnswer;        // what a "save as" box returns (empty: cancelled)
    QStringList inputAnswers;  // what the next input boxes return (empty: the default)
    QStringList inputPrompts;
    int quitCalls = 0;
    QStringList confirmPrompts; // questions asked with "Да" and "Нет", in order
    bool confirmAnswer = true;  // the answer each of them gets

    // a fresh program folder holding a copy of the built program folder's files
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    // the server store's database (MYSLEBOR_TEST_STORE=server), else empty
    QString serverConnection() const;
    // the banks copied to the server where they changed since the last copy
    void mirrorChangedBanks();

    static FakeServices *current;
    // the voice the screens speak through while this lives
    FakeVoice voice;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<class TestDatabase> m_server;
    QString m_mirrored[5];
};
