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
// A worksheet of the level's questions named by number ("3", "7-9").
int print(Arguments &a)
{
    const QString outPath = a.option("--out");
    const QString dbDir = a.option("--db");
    const bool withKey = a.flag("--key");
    if (outPath.isEmpty() || a.size() < 2)
        return mistyped();
    bool levelOk = false;
    const int level = a[0].toInt(&levelOk);
    if (!levelOk || level < 1 || level > 4)
        throw toolkit::Error(QStringLiteral("Уровень — число от 1 до 4, а не «%1»").arg(a[0]));
    bank::BankTables b(QStringLiteral("print"), level);
    b.open(dbFile(fileBanks(dbDir), level));
    const int count = bank::questionCount(b);
    QList<int> numbers;
    for (const QString &n : a.words().mid(1)) {
        const QStringList ends = n.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = false;
        const int from = ends.value(0).toInt(&ok1), to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
        if (!ok1 || (ends.size() == 2 && !ok2) || ends.size() > 2 || to < from)
            throw toolkit::Error(QStringLiteral("Номер вопроса — целое число или два через дефис (7-9), а не «%1»").arg(n));
        for (int k = from; k <= to; ++k) {
            if (k < 1 || k > count)
                throw toolkit::Error(QStringLiteral("В банке уровня %1 нет вопроса %2 (вопросов в нём: %3)").arg(level).arg(k).arg(count));
            numbers << k;
        }
    }
    QList<bank::WorksheetItem> items;
    for (int k : numbers)
        items << bank::WorksheetItem{level, bank::readQuestion(b, k)};
    b.close();
    bank::writeWorksheet(outPath, QStringLiteral("Мыслебор: %1").arg(game::levelName(level)), items, withKey);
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
