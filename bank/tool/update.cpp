// SPDX-License-Identifier: GPL-3.0-or-later
#include "update.h"

#include "commands.h"

#include "bank/locations.h"
#include "bank/server.h"
#include "bank/upgrade.h"

#include "toolkit/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace banktool {

// Brings the question banks of a folder or a server up to the shipped ones and turns the result
// into console text and an exit status. updateBanks reads the command line and passes on at most
// one target with the folder of shipped banks; update then decides from isServer whether that
// target is a connection or a folder. The real work is done in the bank namespace, which hands
// back an UpgradeReport to print. Faults arrive as toolkit::Error and become one line on stderr
// with status 1; an exception of another type passes through to the caller.
int update(const QStringList &args, const QString &shippedFolder, const QString &defaultFolder)
{
    QTextStream out(stdout), err(stderr);
    try {
        // Checked before the target is looked at, so an installation without shipped banks gets
        // this message whatever was typed.
        if (shippedFolder.isEmpty())
            throw toolkit::Error(QStringLiteral("У программы нет поставляемых банков: обновлять не из чего"));
        bank::UpgradeReport report;
        QString where;
        // A first word that isServer does not accept is taken as a folder path, so a mistyped
        // connection string ends in the "no such folder" error below.
        if (!args.isEmpty() && isServer(args[0])) {
            where = QStringLiteral("на сервере %1").arg(bank::describeServer(args[0]));
            report = bank::upgradeServerBanks(args[0], shippedFolder, QStringLiteral(MYSLEBOR_VERSION));
        } else {
            const QString folder = args.isEmpty() ? defaultFolder : args[0];
            // upgradeFolder skips bank files that do not exist, so without this test a mistyped
            // path would be reported as having nothing to update, with status 0.
            if (!QFileInfo(folder).isDir())
                throw toolkit::Error(QStringLiteral("Папки банков %1 нет").arg(QDir::toNativeSeparators(folder)));
            where = QStringLiteral("в папке %1").arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
            report = bank::upgradeFolder(folder, shippedFolder, QStringLiteral(MYSLEBOR_VERSION));
        }
        // Empty for a folder without bank files, or when the folder is the shipped one itself. The
        // server branch opens four levels, so its report has entries even if no question changed.
        if (report.levels.isEmpty()) {
            out << "Банков для обновления " << where << " нет (или это банки, поставляемые с программой).\n";
            return 0;
        }
        out << "Банки " << where << " обновлены до версии " << MYSLEBOR_VERSION << ":\n";
        for (const QString &line : report.lines())
            out << "  " << line << "\n";
        // The welcome line is empty when nothing was added or renewed; the per-level lines above
        // are printed in either case.
        if (const QString line = report.welcomeLine(); !line.isEmpty())
            out << line << "\n";
        return 0;
    } catch (const toolkit::Error &e) {
        err << "Ничего не изменено. " << e.text() << "\n";
        return 1;
    }
}

// update [--db DB_DIR | CONNINFO]; older: update [DB_DIR]
int updateBanks(Arguments &a)
{
    const QString db = a.option("--db", QStringLiteral("После --db нужна папка банков"));
    // The folder may be given once: with --db no other word is accepted, without it one word may
    // stand as the older form. So "update --db A B" and "update A B" are both refused as mistyped.
    if (a.size() > (db.isEmpty() ? 1 : 0))
        return mistyped();
    const QStringList args = db.isEmpty() ? a.words() : QStringList{db};
    // defaultBanks() is called only when no target was given. With a target the third argument is
    // an empty string, which update does not read because args is not empty.
    return update(args, bank::shippedBanks(bank::dataFolder(QCoreApplication::applicationDirPath())).folder,
                  args.isEmpty() ? defaultBanks() : QString());
}

} // namespace banktool
