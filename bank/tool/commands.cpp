// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "usage.h"

#include "bank/locations.h"
#include "bank/schema.h"
#include "toolkit/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace banktool {

// Maps the command word to its handler and holds what the handlers share: reading arguments, the
// two output streams, the fallback banks folder and the tests for levels and server addresses.
// Handlers take their named options out of Arguments first, so that the words left can be counted
// and read by position. Bad values raise an Error, while a wrong number of words usually ends in
// mistyped() and status 2.
const std::vector<Command> &commands()
{
    // Built once and never changed, so the pointers command() returns into it stay valid until
    // exit.
    static const std::vector<Command> table{
        {"build", build},
        {"update", updateBanks},
        {"export", exportBanks},
        {"check", check},
        {"import-mdb", importMdb},
        {"where", where},
        {"init-folder", initFolder},
        {"explain", explain},
        {"generate", generate},
        {"print", print},
        {"export-gift", exportGift},
        {"import-gift", importGift},
        {"init-server", initServer},
        {"upgrade-server", upgradeServer},
        {"push", push},
        {"pull", pull},
        {"district-join", districtJoin},
        {"district-leave", districtLeave},
        {"district-state", districtState},
        {"district-copy", districtCopy},
    };
    return table;
}

const Command *command(const QString &name)
{
    for (const Command &c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

bool Arguments::flag(const char *name)
{
    return m_words.removeAll(QLatin1String(name)) > 0;
}

QString Arguments::option(const char *name, const QString &missing)
{
    // Only the first occurrence is taken; a repeated option stays among the words and upsets the
    // caller's count.
    const qsizetype at = m_words.indexOf(QLatin1String(name));
    if (at < 0)
        return QString();
    if (at + 1 >= m_words.size())
        throw toolkit::Error(missing.isEmpty() ? QStringLiteral("После %1 нужно значение").arg(QLatin1String(name)) : missing);
    const QString value = m_words[at + 1];
    m_words.remove(at, 2);
    return value;
}

std::optional<QString> Arguments::banks(qsizetype count, qsizetype at)
{
    const QString db = option("--db", QStringLiteral("После --db нужна папка банков"));
    if (!db.isEmpty())
        return m_words.size() == count ? std::optional<QString>(db) : std::nullopt;
    // takeAt leaves exactly `count` words, as the other two forms do. With count 1 and at 0, "DIR
    // 5" yields DIR and leaves "5".
    if (m_words.size() == count + 1)
        return m_words.takeAt(at);
    if (m_words.size() == count)
        return defaultBanks();
    return std::nullopt;
}

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

QString usageText()
{
    return toolkit::usageText(usage(), toolkit::usageLanguage());
}

int mistyped()
{
    err() << usageText();
    return 2;
}

QString defaultBanks()
{
    const bank::Location banks = bank::banksFolder(QCoreApplication::applicationDirPath());
    const bank::Location data = bank::dataFolder(QCoreApplication::applicationDirPath());
    // A problem here is reported but does not stop the command; the folder is still returned.
    const QString problem = bank::prepareBanks(banks, data);
    if (!problem.isEmpty())
        err() << problem << "\n";
    err() << "Папка банков: " << QDir::toNativeSeparators(banks.folder) << " (" << banks.why << ")\n";
    // The stream is buffered, so without the flush this line could appear after results written
    // later.
    err().flush();
    return banks.folder;
}

QString dbFile(const QString &dir, int level)
{
    return QDir(dir).filePath(bank::bankDef(level).file);
}

bool isServer(const QString &arg)
{
    // An existing folder wins even if its name contains "=".
    return !QFileInfo(arg).isDir()
        && (arg.contains(QLatin1Char('=')) || arg.startsWith(QLatin1String("postgresql://")) || arg.startsWith(QLatin1String("postgres://")));
}

int levelArgument(const QString &text, int from)
{
    // toInt gives 0 on failure, so only ok tells a bad word from a real 0 when `from` is 0.
    bool ok = false;
    const int level = text.toInt(&ok);
    if (!ok || level < from || level > 4)
        throw toolkit::Error(QStringLiteral("Уровень — число от %1 до 4, а не «%2»").arg(from).arg(text));
    return level;
}

} // namespace banktool
