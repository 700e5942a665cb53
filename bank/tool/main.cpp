// SPDX-License-Identifier: GPL-3.0-or-later
// myslebor-bank: builds, exports, checks and moves the question banks.
// Its commands: the table in commands.cpp, each in the file commands.h
// names; what they do: usage.h (what --help prints). Without --db DB_DIR: the
// banks folder the program itself uses (and says which).
#include "commands.h"
#include "usage.h"

#include "toolkit/error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

int main(int argc, char *argv[])
{
    using namespace banktool;
    // a worksheet needs fonts, so a GUI application; without a screen to show anything on
    const bool printing = argc > 1 && qstrcmp(argv[1], "print") == 0;
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(printing ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("myslebor-bank"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MYSLEBOR_VERSION));
    QStringList args = application->arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out() << usageText();
        return 0;
    }
    if (args.contains(QLatin1String("--version"))) {
        out() << "myslebor-bank " << MYSLEBOR_VERSION << "\n";
        return 0;
    }
    if (args.isEmpty())
        return mistyped();
    const QString name = args.takeFirst();
    const Command *c = command(name);
    if (!c || !toolkit::usageCommands(usage()).contains(name))
        return mistyped(); // a command runs only once its help says what it does
    Arguments words(args);
    try {
        return c->run(words);
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
}
