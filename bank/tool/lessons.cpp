// SPDX-License-Identifier: GPL-3.0-or-later
// print, export-gift and import-gift: questions for a lesson outside the
// program, on paper and for Moodle.
#include "commands.h"

#include "bank/gift.h"
#include "bank/questions.h"
#include "bank/server.h"
#include "bank/store.h"
#include "bank/worksheet.h"
#include "game/names.h"
#include "game/question.h"
#include "toolkit/error.h"
#include "toolkit/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>

namespace banktool {

namespace {

// "--db DIR" taken out of the arguments; empty without it
QString dbOption(Arguments &a)
{
    return a.option("--db", QStringLiteral("После --db нужна папка банков"));
}

} // namespace

// The banks folder a command on the bank files works on. A folder whose
// server.conf sends the program to the classroom server is refused: the
// program plays the server's questions, not these files, so a worksheet or
// an export of them, or questions added to them, would not be what the
// children see.
QString fileBanks(const QString &dbDir)
{
    const QString dir = dbDir.isEmpty() ? defaultBanks() : dbDir;
    const QString connection = bank::serverConnection(QDir(dir).absolutePath() + QLatin1Char('/'));
    if (!connection.isEmpty())
        throw toolkit::Error(QStringLiteral("В папке банков %1 есть %2: программа берёт вопросы с сервера (%3), а не из этих файлов. "
                                            "Эта команда работает с файлами банков: скопируйте вопросы с сервера командой pull "
                                            "в другую папку и укажите её (--db ПАПКА)")
                                 .arg(QDir::toNativeSeparators(dir), QLatin1String(bank::kServerConf), bank::describeServer(connection)));
    return dir;
}

// print LEVEL NUMBERS... --out FILE.pdf [--key] [--db DB_DIR]
// A worksheet of the level's questions named by number ("3", "7-9"); a
// number of another level is named with it ("2:5", "3:1-2"), so that one
// sheet mixes kinds of task.
int print(Arguments &a)
{
    const QString outPath = a.option("--out");
    const QString dbDir = a.option("--db");
    const bool withKey = a.flag("--key");
    if (outPath.isEmpty() || a.size() < 2)
        return mistyped();
    auto levelOf = [](const QString &text) {
        bool ok = false;
        const int level = text.toInt(&ok);
        if (!ok || level < 1 || level > 4)
            throw toolkit::Error(QStringLiteral("Уровень — число от 1 до 4, а не «%1»").arg(text));
        return level;
    };
    const int first = levelOf(a[0]);
    const QString banks = fileBanks(dbDir);
    // each level's bank opened once, when a question of it is first named
    std::map<int, std::unique_ptr<bank::BankTables>> tables;
    auto tablesOf = [&](int level) -> bank::BankTables & {
        auto &t = tables[level];
        if (!t) {
            t = std::make_unique<bank::BankTables>(QStringLiteral("print%1").arg(level), level);
            t->open(dbFile(banks, level));
        }
        return *t;
    };
    QList<bank::WorksheetItem> items;
    for (const QString &word : a.words().mid(1)) {
        const bool named = word.contains(QLatin1Char(':'));
        const int level = named ? levelOf(word.section(QLatin1Char(':'), 0, 0)) : first;
        const QString n = named ? word.section(QLatin1Char(':'), 1) : word;
        const QStringList ends = n.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = false;
        const int from = ends.value(0).toInt(&ok1), to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
        if (!ok1 || (ends.size() == 2 && !ok2) || ends.size() > 2 || to < from)
            throw toolkit::Error(QStringLiteral("Номер вопроса — целое число или два через дефис (7-9), с уровнем впереди для "
                                                "другого уровня (2:5), а не «%1»").arg(word));
        bank::BankTables &b = tablesOf(level);
        const int count = bank::questionCount(b);
        for (int k = from; k <= to; ++k) {
            if (k < 1 || k > count)
                throw toolkit::Error(QStringLiteral("В банке уровня %1 нет вопроса %2 (вопросов в нём: %3)").arg(level).arg(k).arg(count));
            items << bank::WorksheetItem{level, bank::readQuestion(b, k)};
        }
    }
    for (auto &[level, t] : tables)
        t->close();
    const bool mixed = tables.size() > 1;
    bank::writeWorksheet(outPath, mixed ? QStringLiteral("Мыслебор: задачи для урока") : QStringLiteral("Мыслебор: %1").arg(game::levelName(first)),
                         items, withKey);
    out() << QDir::toNativeSeparators(outPath) << ": вопросов " << items.size() << (withKey ? ", с ответами\n" : "\n");
    return 0;
}

// export-gift LEVEL FILE [--db DB_DIR]
// The level's questions in GIFT for Moodle; a grid question named and left out.
int exportGift(Arguments &a)
{
    QString dbDir = dbOption(a);
    if (a.size() != 2)
        return mistyped();
    const int level = levelArgument(a[0]);
    dbDir = fileBanks(dbDir);
    bank::BankTables b(QStringLiteral("gift"), level);
    b.open(dbFile(dbDir, level));
    QList<game::Question> questions;
    for (int n = 1, count = bank::questionCount(b); n <= count; ++n)
        questions << bank::readQuestion(b, n);
    b.close();
    QStringList skipped;
    const QByteArray gift = bank::giftOf(level, questions, &skipped);
    toolkit::saveFile(a[1], gift);
    for (const QString &line : skipped)
        out() << line << "\n";
    out() << QDir::toNativeSeparators(a[1]) << ": вопросов " << questions.size() - skipped.size() << "\n";
    return 0;
}

// import-gift LEVEL FILE [--db DB_DIR]
// The questions of a GIFT file appended to the level's bank, all or none.
int importGift(Arguments &a)
{
    try {
        QString dbDir = dbOption(a);
        const bool skipRefused = a.flag("--skip-refused");
        if (a.size() != 2)
            return mistyped();
        const int level = levelArgument(a[0]);
        QFile f(a[1]);
        if (!f.open(QIODevice::ReadOnly))
            throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(a[1]));
        // every question the bank cannot hold is named; the others are added
        // only when asked for, and then alone
        const bank::GiftFile file = bank::readGift(level, f.readAll(), QFileInfo(a[1]).fileName());
        if (!file.refused.isEmpty() && (!skipRefused || file.questions.isEmpty())) {
            QString text = file.refused.size() == 1 ? file.refused.first()
                                                    : QStringLiteral("вопросов, которые нельзя перенести: %1\n%2")
                                                          .arg(file.refused.size())
                                                          .arg(file.refused.join(QLatin1Char('\n')));
            if (!file.questions.isEmpty())
                text += QStringLiteral("\nОстальные вопросы (%1) можно добавить без них: повторите команду с --skip-refused.")
                            .arg(file.questions.size());
            throw toolkit::Error(text);
        }
        const QList<game::Question> &questions = file.questions;
        dbDir = fileBanks(dbDir);
        bank::BankTables b(QStringLiteral("gift"), level);
        b.open(dbFile(dbDir, level));
        QList<int> numbers;
        b.connection().begin();
        try {
            b.connection().requireUniqueNumbers();
            for (const game::Question &q : questions)
                numbers << bank::appendQuestion(b, q);
            b.connection().commit();
        } catch (const toolkit::Error &) {
            b.connection().rollback();
            throw;
        }
        b.close();
        out() << dbFile(dbDir, level) << ": добавлены вопросы " << numbers.first() << "–" << numbers.last() << " (" << numbers.size() << ")\n";
        for (const QString &line : file.refused)
            out() << "Не добавлен: " << line << "\n";
        return 0;
    } catch (const toolkit::Error &e) {
        err() << "Ничего не добавлено. " << e.text() << "\n";
        return 1;
    }
}

} // namespace banktool
