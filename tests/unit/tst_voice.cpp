// SPDX-License-Identifier: GPL-3.0-or-later
// The real voice: Qt's TextToSpeech over speech-dispatcher with eSpeak NG,
// as the program uses it, on a dispatcher of this test's own whose sound
// goes nowhere (the machines the tests run on have no sound card). The
// Russian voice is found and a prepared text is spoken to its end; and eSpeak
// NG alone says the same text into a WAV file.
#include "support/quiet-speech.h"

#include "toolkit/speech.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kText = QStringLiteral("1-я таблица заполнена не полностью! Таблица 5 x 5: ставим «+» в клетку «Аня — Яблоко».");
}

class TstVoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void speaksRussianToTheEnd();
    void espeakWritesTheText();

private:
    QTemporaryDir m_home;
};

void TstVoice::initTestCase()
{
    QVERIFY(m_home.isValid());
    // the test command installs the engine: its absence is a failure, never a skip
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty(), "speech-dispatcher is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty(), "espeak-ng is not installed");
    const QString problem = quietSpeech(m_home.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TstVoice::speaksRussianToTheEnd()
{
    toolkit::Voice &v = toolkit::voice();
    QVERIFY2(v.present(), "the speech-dispatcher plugin of Qt's TextToSpeech is not installed");
    QSignalSpy lost(&v, &toolkit::Voice::lost);
    QSignalSpy speaking(&v, &toolkit::Voice::speakingChanged);
    QElapsedTimer t;
    t.start();
    v.say(toolkit::speechText(kText));
    QVERIFY(t.elapsed() < 100); // the engine starts on its own thread: the caller never waits for it
    // started (the dispatcher is started too: seconds), then said to the end
    QTRY_VERIFY_WITH_TIMEOUT(!speaking.isEmpty() || !lost.isEmpty(), 60000);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.value(0).value(0).toString()));
    QCOMPARE(speaking.first().first().toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(speaking.size() >= 2, 60000);
    QCOMPARE(speaking.last().first().toBool(), false);
    QVERIFY(!v.speaking());
    QVERIFY(lost.isEmpty());
    // a second text, stopped while it is said
    v.say(toolkit::speechText(QStringLiteral("Какое слово лишнее? Первый вариант: яблоко. Второй вариант: груша.")));
    QTRY_VERIFY_WITH_TIMEOUT(v.speaking() && speaking.size() >= 3, 30000);
    v.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!v.speaking(), 30000);
}

void TstVoice::espeakWritesTheText()
{
    const QString wav = m_home.filePath(QStringLiteral("said.wav"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("ru"), QStringLiteral("-w"), wav, toolkit::speechText(kText)});
    QVERIFY(espeak.waitForFinished(30000));
    QCOMPARE(espeak.exitCode(), 0);
    QFile f(wav);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(44);
    QVERIFY(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
    // about five seconds of speech at 22050 samples a second, 16 bits
    QVERIFY2(f.size() > 2 * 22050 * 3, qPrintable(QString::number(f.size())));
}

QTEST_GUILESS_MAIN(TstVoice)
#include "tst_voice.moc"
