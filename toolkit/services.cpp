// SPDX-License-Identifier: GPL-3.0-or-later
#include "services.h"
#include "dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QScreen>

namespace toolkit {

// Keeps one shared set of replaceable platform functions, with helpers for paths and text size
// beside it. The first get() fills the set with defaults. The paths and the text scale are worked
// out anew at each call, so a replaced function counts from the next call on.
Services &Services::get()
{
    static Services services;
    static bool ready = false;
    if (!ready) {
        // Set before the defaults go in: installDefaults() calls get() itself and would otherwise
        // recurse without end.
        ready = true;
        installDefaults();
    }
    return services;
}

void Services::installDefaults()
{
    Services &s = get();
    s.screenSize = [] {
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize(1024, 768);
    };
    s.programFolder = [] {
        QString dir = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        return dir;
    };
    // Asks for the program folder through the set, so replacing programFolder moves the banks, and
    // the results file with them.
    s.banksFolder = [] { return Services::get().programFolder() + QStringLiteral("db/"); };
    s.resultsFile = [] { return Services::get().banksFolder() + QStringLiteral("results.sqlite"); };
    s.settingsFile = [] {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/myslebor/myslebor.conf");
    };
    s.saveFileName = [](QWidget *parent, const QString &caption, const QString &suggested, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    };
    s.messageBox = &platformMessageBox;
    s.errorBox = &platformErrorBox;
    s.inputBox = &platformInputBox;
    s.confirm = &platformQuestionBox;
    s.quit = [] { QCoreApplication::quit(); };
    s.now = [] { return QDateTime::currentDateTime(); };
    s.manualClock = false;
}

QString programFile(const QString &relative)
{
    return Services::get().programFolder() + relative;
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

qreal textScale()
{
    // An unset screenSize counts as 768 pixels high, which gives a scale of 1.
    const auto &size = Services::get().screenSize;
    const int h = size ? size().height() : 768;
    return h > 768 ? h / 768.0 : 1.0;
}

int scaledPixels(int pixels)
{
    // On a screen 1080 pixels high the scale is 1.40625, so 20 becomes 28.125 and rounds to 28.
    return qRound(pixels * textScale());
}

} // namespace toolkit
