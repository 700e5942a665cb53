// SPDX-License-Identifier: GPL-3.0-or-later
// How soon a child hears the question after pressing the speaker:
//   build/tools/bench-speech [RUNS] [--prepared]    (default 9)
// --prepared: the engine is started in the background first, as the program
// does once its first screen is up, and the first press comes 3 s later.
// On a speech-dispatcher of its own without sound (see quiet-speech.h):
// the first press (the engine and the dispatcher started, on the voice's own
// thread) and then RUNS presses, each from the call to the moment speech
// begins; and what the caller itself waits (the press returns at once).
// Prints the times and the medians in ms.
#include "tests/support/quiet-speech.h"

#include "toolkit/speech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 9;
    bool prepared = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--prepared") == 0)
            prepared = true;
        else
            runs = std::max(1, atoi(argv[i]));
    }
    QTemporaryDir home;
    if (const QString problem = quietSpeech(home.path()); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    toolkit::Voice &v = toolkit::voice();
    std::printf("the voice looked for (plugin and program, nothing started): %lld ms, %s\n", t.elapsed(), v.present() ? "present" : "missing");
    if (!v.present())
        return 1;
    const QString text = toolkit::speechText(QStringLiteral("Аня, Оля и Катя любят разные фрукты: яблоко, грушу и банан. Кто какой фрукт любит?"));
    // one press: the time the caller waits, and until speech begins
    auto press = [&](qint64 *waited) {
        QEventLoop loop;
        QObject::connect(&v, &toolkit::Voice::speakingChanged, &loop, [&](bool on) {
            if (on)
                loop.quit();
        });
        QObject::connect(&v, &toolkit::Voice::lost, &loop, [&](const QString &why) {
            std::fprintf(stderr, "lost: %s\n", qPrintable(why));
            loop.exit(1);
        });
        QTimer::singleShot(60000, &loop, [&] { loop.exit(2); });
        QElapsedTimer clock;
        clock.start();
        v.say(text);
        *waited = clock.nsecsElapsed() / 1000;
        const int code = loop.exec();
        const qint64 begun = clock.elapsed();
        v.stop();
        // until it is quiet again
        QEventLoop quiet;
        QObject::connect(&v, &toolkit::Voice::speakingChanged, &quiet, [&](bool on) {
            if (!on)
                quiet.quit();
        });
        QTimer::singleShot(5000, &quiet, &QEventLoop::quit);
        if (v.speaking())
            quiet.exec();
        return code == 0 ? begun : -1;
    };
    qint64 waited = 0;
    if (prepared) {
        v.prepare();
        QEventLoop idle; // the child looks at the first screen meanwhile
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        idle.exec();
    }
    const qint64 first = press(&waited);
    if (first < 0)
        return 1;
    std::printf("first press%s: speech begins after %lld ms (the caller waited %lld µs)\n", prepared ? " (engine started before)" : "",
                first, waited);
    QList<qint64> times, waits;
    for (int i = 0; i < runs; ++i) {
        const qint64 ms = press(&waited);
        if (ms < 0)
            return 1;
        times << ms;
        waits << waited;
    }
    std::sort(times.begin(), times.end());
    std::sort(waits.begin(), waits.end());
    std::printf("later presses: median %lld ms to speech (fastest %lld, slowest %lld); the caller waits a median %lld µs\n",
                times[runs / 2], times.first(), times.last(), waits[runs / 2]);
    return 0;
}
