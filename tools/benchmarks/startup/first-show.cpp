// SPDX-License-Identifier: GPL-3.0-or-later
// Process CPU time to show each screen from the menu the first time, after
// a start like the program's own (offscreen): bash tools/benchmarks/bench-startup.sh
//   startup-first-show [ITEM...]   only these menu items (N11, N7, ...), in this order
#include "screen/screen.h"
#include "screen/forms.h"
#include "app/application.h"

#include "toolkit/services.h"

#include <QApplication>
#include <QAction>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>
#include <sys/resource.h>

namespace {

double cpuMs()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::Services &s = toolkit::Services::get();
    s.programFolder = [] { return QStringLiteral(PROGRAM_DIR); };
    s.messageBox = [](QWidget *, const QString &) {};
    s.manualClock = true;
    // the results screen opens a record of games of its own, not the program folder's
    QTemporaryDir scratch;
    s.resultsFile = [&scratch] { return scratch.filePath(QStringLiteral("results.sqlite")); };
    s.settingsFile = [&scratch] { return scratch.filePath(QStringLiteral("myslebor.conf")); };
    createScreens();
    Form1->showScreen();
    app.processEvents();
    QTextStream out(stdout);
    const char *items[][2] = {{"N11", "Уровень 1"}, {"N21", "Уровень 2"}, {"N31", "Уровень 3"}, {"N2", "Прозорлин"},
                              {"N7", "Заполнение БД"}, {"N15", "Структура БД"}, {"N9", "Правила работы"},
                              {"N10", "Методы решения"}, {"N4", "Результаты"}, {"N6", "О программе"}};
    // the menu items given as arguments (N7 N11 ...), in that order; all by default
    QStringList wanted = QCoreApplication::arguments().mid(1);
    if (wanted.isEmpty())
        for (const auto &item : items)
            wanted << QString::fromLatin1(item[0]);
    std::vector<const char *const *> order;
    for (const QString &name : wanted)
        for (const auto &item : items)
            if (name == QLatin1String(item[0]))
                order.push_back(item);
    for (const char *const *item : order) {
        const double before = cpuMs();
        static_cast<Screen *>(Form1)->menuItem(QString::fromLatin1(item[0]))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->repaint();
        app.processEvents();
        out << QString::fromUtf8(item[1]) << "\t" << QString::number(cpuMs() - before, 'f', 1) << "\n";
        out.flush();
        if (QWidget *about = AboutBox; about && about->isVisible())
            about->hide();
        app.processEvents();
    }
    destroyScreens();
    return 0;
}
