// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "usage.h"
#include "screen/forms.h"
#include "screen/screen.h"

#include "bank/locations.h"
#include "bank/upgrade.h"
#include "shell/tform1.h"
#include "toolkit/services.h"
#include "toolkit/singleinstance.h"
#include "toolkit/speech.h"

#include "startupprobe.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // answered without a display
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(toolkit::usageText(app::usage(), toolkit::usageLanguage()).toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("myslebor %s\n", MYSLEBOR_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    nameApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    startup::installProbe(); // only with MYSLEBOR_STARTUP_PROBE set: the start-up benchmark

    // a second copy of the program in this session brings the first to the front instead of covering it
    toolkit::SingleInstance single(toolkit::SingleInstance::sessionName(QProcessEnvironment::systemEnvironment()));
    if (single.otherRunning())
        return 0;
    QObject::connect(&single, &toolkit::SingleInstance::woken, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && !w->inherits("QMenu")) {
                w->raise();
                w->activateWindow();
            }
    });

    // Qt's own dialog buttons speak Russian
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // the data folder (help, pictures) and the banks folder of this copy:
    // portable beside the executable, or installed (see bank/locations.h)
    const QString exe = QCoreApplication::applicationDirPath();
    const bank::Location data = bank::dataFolder(exe);
    bank::Location banks = bank::banksFolder(exe);
    QString problem = bank::prepareBanks(banks, data);
    if (!problem.isEmpty() && banks.kind == bank::Location::User) {
        // no folder of the user's can hold the banks: the shipped ones are played as they are
        const bank::Location shipped = bank::shippedBanks(data);
        if (!shipped.folder.isEmpty()) {
            TForm1::banksNote = problem + QStringLiteral(". Игры идут по банкам программы: добавить вопросы нельзя, результаты игр не сохраняются.");
            banks = shipped;
            problem.clear();
        }
    } else if (banks.kind == bank::Location::User && QFileInfo::exists(exe + QStringLiteral("/db"))) {
        // a db/ beside the program that cannot be written: its banks were copied here
        TForm1::banksNote = QStringLiteral("Папка db рядом с программой открыта только для чтения, поэтому банки вопросов "
                                           "скопированы в папку пользователя.");
    }
    // the first start of a new version brings the banks up to its shipped ones
    if (problem.isEmpty())
        TForm1::upgradeNote = bank::upgradeAtStart(banks, data, QStringLiteral(MYSLEBOR_VERSION));
    toolkit::Services &services = toolkit::Services::get();
    services.programFolder = [folder = data.folder] { return folder; };
    services.banksFolder = [folder = banks.folder] { return folder; };
    services.resultsFile = [file = bank::resultsFile(banks)] { return file; };

    createScreens();
    if (!problem.isEmpty())
        services.errorBox(Form1, problem);
    Form1->showScreen();
    // The voice's engine and its dispatcher take seconds to start: they are
    // started in the background once the first screen is up, so that the
    // first press of a speaker speaks at once.
    QTimer::singleShot(1500, qApp, [] { toolkit::voice().prepare(); });
    const int code = QApplication::exec();
    destroyScreens();
    return code;
}
