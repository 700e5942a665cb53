/*
 * Starts the Qt application, creates the screens, shows Form1 and runs the event loop. When the
 * loop ends, the screens are destroyed while the QApplication still exists, and the loop's result
 * becomes the exit code.
 */
#include "application.h"
#include "forms.h"
#include "screen.h"

#include "probe.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("myslebor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Мыслебор"));
    // Hiding the last window must not end the loop; TForm1::closeEvent asks for the quit
    // explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    startup::installProbe(); // only with MYSLEBOR_STARTUP_PROBE set: the start-up benchmark

    // Qt's own dialog buttons speak Russian
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    createScreens();
    Form1->showScreen();
    const int code = QApplication::exec();
    destroyScreens();
    return code;
}
