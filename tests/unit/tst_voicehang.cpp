// SPDX-License-Identifier: GPL-3.0-or-later
// The real voice on a speech-dispatcher that takes the connection and never
// answers: the speaker is let go within the wait limit, with a one-line
// reason, instead of staying pressed with nothing heard.
#include "toolkit/speech.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TstVoiceHang : public QObject {
    Q_OBJECT
private slots:
    void hungDispatcherIsGivenUp();
};

void TstVoiceHang::hungDispatcherIsGivenUp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // a socket where the client looks for its dispatcher, which reads and never replies
    const QString path = dir.filePath(QStringLiteral("speechd.sock"));
    QLocalServer hung;
    QList<QLocalSocket *> held;
    connect(&hung, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket *s = hung.nextPendingConnection())
            held << s;
    });
    QVERIFY(hung.listen(path));
    qputenv("SPEECHD_ADDRESS", QByteArray("unix_socket:") + path.toLocal8Bit());
    qputenv("SPEECHD_CMD", "/bin/false"); // and no dispatcher of the system's started instead

    toolkit::setVoiceWaitLimit(1500);
    toolkit::Voice &v = toolkit::voice();
    QVERIFY2(v.present(), "the speech-dispatcher plugin of Qt's TextToSpeech is not installed");
    QSignalSpy lost(&v, &toolkit::Voice::lost);
    QSignalSpy speaking(&v, &toolkit::Voice::speakingChanged);
    QElapsedTimer t;
    t.start();
    v.say(toolkit::speechText(QStringLiteral("Какое слово лишнее?")));
    QVERIFY(v.speaking()); // the button shows it pressed while the engine starts
    QTRY_VERIFY_WITH_TIMEOUT(!lost.isEmpty(), 20000);
    QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
    QVERIFY2(lost.first().first().toString().startsWith(QStringLiteral("синтезатор речи не отвечает")),
             qPrintable(lost.first().first().toString()));
    QVERIFY(!v.speaking());
    QVERIFY(!v.present()); // offered no more in this run
    QCOMPARE(speaking.last().first().toBool(), false);
    QCOMPARE(lost.size(), 1);
    // the dispatcher goes away: the engine's thread is let go, nothing more is said
    for (QLocalSocket *s : held)
        s->abort();
    hung.close();
    QTest::qWait(300);
    QCOMPARE(lost.size(), 1);
}

QTEST_GUILESS_MAIN(TstVoiceHang)
#include "tst_voicehang.moc"
