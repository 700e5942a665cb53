// SPDX-License-Identifier: GPL-3.0-or-later
// where and init-folder: the folders the program uses, and a school-wide one.
#include "commands.h"

#include "bank/files.h"
#include "bank/locations.h"
#include "bank/server.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace banktool {

// where
int where(Arguments &a)
{
    if (!a.isEmpty())
        return mistyped();
    const QString exe = QCoreApplication::applicationDirPath();
    const bank::Location data = bank::dataFolder(exe);
    const bank::Location banks = bank::banksFolder(exe);
    out() << "Справка и рисунки: " << QDir::toNativeSeparators(data.folder) << " (" << data.why << ")\n"
          << "Банки вопросов:    " << QDir::toNativeSeparators(banks.folder) << " (" << banks.why << ")\n"
          << "Настройки школы:   " << bank::configFile() << (QFile::exists(bank::configFile()) ? "" : " (нет файла)") << "\n";
    // a server.conf beside the banks sends the program to the classroom server
    const QString connection = bank::serverConnection(QDir(banks.folder).absolutePath() + QLatin1Char('/'));
    if (!connection.isEmpty())
        out() << "Сервер банков:     " << bank::describeServer(connection) << " (" << QLatin1String(bank::kServerConf)
              << " в папке банков: вопросы берутся с сервера, не из файлов)\n";
    return 0;
}

// init-folder FOLDER --group GROUP (also --db FOLDER): setgid to the
// teachers' group, filled from the shipped banks, the banks writable by the
// group alone.
int initFolder(Arguments &a)
{
    const qsizetype at = a.words().indexOf(QLatin1String("--group"));
    if (at < 0 || at + 1 >= a.size())
        return mistyped();
    const QString group = a.option("--group");
    const QString db = a.option("--db", QStringLiteral("После --db нужна папка банков"));
    if (a.size() != (db.isEmpty() ? 1 : 0))
        return mistyped();
    const QString target = db.isEmpty() ? a[0] : db;
    const bank::Location shipped = bank::shippedBanks(bank::dataFolder(QCoreApplication::applicationDirPath()));
    if (shipped.folder.isEmpty())
        throw toolkit::Error(QStringLiteral("У программы нет поставляемых банков"));
    for (const QString &line : bank::initSchoolFolder(target, group, shipped.folder))
        out() << line << "\n";
    const QString folder = QDir(target).absolutePath();
    out() << "Папка " << QDir::toNativeSeparators(folder) << ": группа " << group
          << ", учителя из этой группы добавляют и меняют вопросы, остальные только играют.\n"
          << "Чтобы программа брала банки отсюда у всех пользователей, впишите в " << bank::configFile() << " строку:\n"
          << "  banks = " << QDir::toNativeSeparators(folder) << "\n";
    return 0;
}

} // namespace banktool
