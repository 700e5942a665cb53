// SPDX-License-Identifier: GPL-3.0-or-later
// How long the results screen takes to open over many recorded games:
//   build/tools/bench-results [GAMES] [RUNS]     (default 100000 games, 9 runs)
// Each run activates the screen afresh (the file read, the filters filled,
// the table's first rows and the chart queried) and paints it offscreen at
// 1024 x 768: first with the file changed before each run, so that it is read
// through and checked as at the first opening in a run, then unchanged.
// Then the teacher's views over the same file: «Вопросы» of Level 2 and
// «Ученики» of Level 2 and of all levels, each shown afresh. Prints the
// medians in ms.
#include "tools/benchmarks/sample-results.h"

#include "app/application.h"
#include "screen/forms.h"
#include "screen/screen.h"
#include "shell/tform10.h"
#include "toolkit/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QImage>
#include <QTabBar>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int games = argc > 1 ? atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? atoi(argv[2]) : 9;
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("results.sqlite"));
    {
        QElapsedTimer fill;
        fill.start();
        record::ResultsFile(file).record(sampleGames(games));
        std::printf("%d games written in %lld ms (%.1f MiB)\n", games, fill.elapsed(), QFileInfo(file).size() / 1048576.0);
    }
    toolkit::Services &s = toolkit::Services::get();
    s.screenSize = [] { return QSize(1024, 768); };
    s.programFolder = [] { return QStringLiteral(PROGRAM_DIR); };
    s.resultsFile = [file] { return file; };
    s.settingsFile = [&scratch] { return scratch.filePath(QStringLiteral("myslebor.conf")); };
    s.manualClock = true;
    s.now = [] { return sampleNow(); };
    s.messageBox = [](QWidget *, const QString &) {}; // the welcome box would wait for a click
    s.errorBox = [](QWidget *, const QString &text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); };
    createScreens();
    Form1->showScreen();
    app.processEvents();
    QImage canvas(1024, 768, QImage::Format_RGB32);
    // checked: the file changed since it was last read through (as at the
    // first opening in a run); unchanged: every later opening
    for (const bool touched : {true, false}) {
        QList<qint64> times;
        for (int i = 0; i < runs; ++i) {
            if (touched) {
                QFile f(file);
                f.open(QIODevice::ReadWrite);
                f.setFileTime(QDateTime::currentDateTime().addSecs(i + 1), QFileDevice::FileModificationTime);
            }
            QElapsedTimer t;
            t.start();
            Form1->N4Click(); // shown and activated
            QPainter p(&canvas);
            Form10->render(&p);
            p.end();
            app.processEvents();
            times << t.elapsed();
            Form10->N9Click(); // away, so that the next run activates it again
            app.processEvents();
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: median of %d openings %lld ms (fastest %lld, slowest %lld)\n",
                    touched ? "file checked (first opening)" : "file unchanged (later openings)", runs, times[runs / 2],
                    times.first(), times.last());
    }
    // the teacher's views: each shown afresh from the games' view
    auto *results = static_cast<TForm10 *>(Form10);
    Form1->N4Click();
    for (const auto &[view, level] : {std::pair(int(TForm10::Questions), 2), std::pair(int(TForm10::Players), 2),
                                      std::pair(int(TForm10::Players), 0)}) {
        results->LevelFilter->setCurrentIndex(level);
        app.processEvents();
        QList<qint64> times;
        for (int i = 0; i < runs; ++i) {
            results->ViewTabs->setCurrentIndex(TForm10::Games);
            app.processEvents();
            QElapsedTimer t;
            t.start();
            results->ViewTabs->setCurrentIndex(view);
            QPainter p(&canvas);
            Form10->render(&p);
            p.end();
            app.processEvents();
            times << t.elapsed();
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: median of %d showings %lld ms (fastest %lld, slowest %lld)\n",
                    view == TForm10::Questions ? "«Вопросы», Level 2" : level ? "«Ученики», Level 2" : "«Ученики», all levels", runs, times[runs / 2], times.first(),
                    times.last());
    }
    destroyScreens();
    return 0;
}
