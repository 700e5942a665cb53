// SPDX-License-Identifier: GPL-3.0-or-later
#include "update.h"

#include "bank/server.h"
#include "bank/upgrade.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace banktool {

namespace {

bool isServer(const QString &arg)
{
    return !QFileInfo(arg).isDir()
        && (arg.contains(QLatin1Char('=')) || arg.startsWith(QLatin1String("postgresql://")) || arg.startsWith(QLatin1String("postgres://")));
}

} // namespace

int update(const QStringList &args, const QString &shippedFolder, const QString &defaultFolder)
{
    QTextStream out(stdout), err(stderr);
    try {
        if (shippedFolder.isEmpty())
            throw toolkit::Error(QStringLiteral("У программы нет поставляемых банков: обновлять не из чего"));
        bank::UpgradeReport report;
        QString where;
        if (!args.isEmpty() && isServer(args[0])) {
            where = QStringLiteral("на сервере %1").arg(bank::describeServer(args[0]));
            report = bank::upgradeServerBanks(args[0], shippedFolder, QStringLiteral(MYSLEBOR_VERSION));
        } else {
            const QString folder = args.isEmpty() ? defaultFolder : args[0];
            if (!QFileInfo(folder).isDir())
                throw toolkit::Error(QStringLiteral("Папки банков %1 нет").arg(QDir::toNativeSeparators(folder)));
            where = QStringLiteral("в папке %1").arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
            report = bank::upgradeFolder(folder, shippedFolder, QStringLiteral(MYSLEBOR_VERSION));
        }
        if (report.levels.isEmpty()) {
            out << "Банков для обновления " << where << " нет (или это банки, поставляемые с программой).\n";
            return 0;
        }
        out << "Банки " << where << " обновлены до версии " << MYSLEBOR_VERSION << ":\n";
        for (const QString &line : report.lines())
            out << "  " << line << "\n";
        if (const QString line = report.welcomeLine(); !line.isEmpty())
            out << line << "\n";
        return 0;
    } catch (const toolkit::Error &e) {
        err << "Ничего не изменено. " << e.text() << "\n";
        return 1;
    }
}

} // namespace banktool
