// SPDX-License-Identifier: GPL-3.0-or-later
// myslebor-bank: builds, exports, checks and moves the question banks.
// Its commands and what they do: usage.h (what --help prints).
// Without DB_DIR: the banks folder the program itself uses (and says which).

#include "bank/files.h"
#include "game/names.h"
#include "bank/generated.h"
#include "puzzle/generator.h"
#include "puzzle/key.h"
#include "bank/questions.h"
#include "bank/cluetable.h"
#include "bank/store.h"
#include "bank/integrity.h"
#include "bank/locations.h"
#include "bank/mdbimport.h"
#include "bank/schema.h"
#include "bank/server.h"
#include "bank/serverbank.h"
#include "bank/source.h"
#include "bank/gift.h"
#include "bank/worksheet.h"
#include "update.h"
#include "usage.h"
#include "bank/upgrade.h"

#include "toolkit/error.h"
#include "toolkit/savefile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <functional>
#include <memory>
#include <QTextStream>

namespace {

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
    return toolkit::usageText(banktool::usage(), toolkit::usageLanguage());
}

int usage()
{
    err() << usageText();
    return 2;
}

// the banks folder the program uses, said on stderr so that output stays clean
QString defaultBanks()
{
    const bank::Location banks = bank::banksFolder(QCoreApplication::applicationDirPath());
    const bank::Location data = bank::dataFolder(QCoreApplication::applicationDirPath());
    const QString problem = bank::prepareBanks(banks, data);
    if (!problem.isEmpty())
        err() << problem << "\n";
    err() << "Папка банков: " << QDir::toNativeSeparators(banks.folder) << " (" << banks.why << ")\n";
    err().flush();
    return banks.folder;
}

int where()
{
    const QString exe = QCoreApplication::applicationDirPath();
    const bank::Location data = bank::dataFolder(exe);
    const bank::Location banks = bank::banksFolder(exe);
    out() << "Справка и рисунки: " << QDir::toNativeSeparators(data.folder) << " (" << data.why << ")\n"
          << "Банки вопросов:    " << QDir::toNativeSeparators(banks.folder) << " (" << banks.why << ")\n"
          << "Настройки школы:   " << bank::configFile() << (QFile::exists(bank::configFile()) ? "" : " (нет файла)") << "\n";
    return 0;
}

QString dbFile(const QString &dir, int level)
{
    return QDir(dir).filePath(bank::bankDef(level).file);
}

// Builds every level into temporary files first; only when all succeed are
// they moved into place, so a bad source writes nothing. Every target is
// checked before any is replaced.
int build(const QString &src, const QString &dbDir, bool keepExisting, bool shipped)
{
    QDir().mkpath(dbDir);
    QList<int> levels;
    for (int level = 1; level <= 4; ++level) {
        if (keepExisting && QFile::exists(dbFile(dbDir, level)))
            continue; // a teacher's questions are never overwritten
        levels << level;
    }
    QStringList temps;
    try {
        for (int level : levels)
            bank::checkTarget(dbFile(dbDir, level), true);
        for (int level : levels) {
            const QString path = QDir(src).filePath(bank::sourceName(level));
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(path));
            const QString temp = dbFile(dbDir, level) + QStringLiteral(".new");
            temps << temp;
            bank::removeBankFile(temp);
            // the structured clues of the level's grid puzzles, when the sources have them
            const QString cluePath = QDir(src).filePath(bank::clueSourceName(level));
            QByteArray clues;
            if (QFile::exists(cluePath)) {
                QFile c(cluePath);
                if (!c.open(QIODevice::ReadOnly))
                    throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(cluePath));
                clues = c.readAll();
            }
            bank::buildFromSource(f.readAll(), path, level, temp, clues, cluePath);
            if (shipped)
                bank::recordAsShipped(temp, level, QStringLiteral(MYSLEBOR_VERSION));
        }
        for (int i = 0; i < levels.size(); ++i) {
            const QString target = dbFile(dbDir, levels[i]);
            bank::replaceBankFile(temps[i], target);
            out() << target << "\n";
        }
    } catch (const toolkit::Error &e) {
        for (const QString &t : temps)
            bank::removeBankFile(t);
        err() << e.text() << "\n";
        return 1;
    }
    return 0;
}

int exportBanks(const QString &dbDir, const QString &outDir)
{
    QDir().mkpath(outDir);
    for (int level = 1; level <= 4; ++level) {
        const QString db = dbFile(dbDir, level);
        if (!QFile::exists(db))
            continue;
        try {
            const QByteArray json = bank::exportToSource(db, level);
            toolkit::saveFile(QDir(outDir).filePath(bank::sourceName(level)), json);
            const QByteArray clues = bank::exportClues(db, level);
            const QString cluePath = QDir(outDir).filePath(bank::clueSourceName(level));
            if (!clues.isEmpty()) {
                QDir().mkpath(QFileInfo(cluePath).path());
                toolkit::saveFile(cluePath, clues);
            } else if (QFile::exists(cluePath) && !QFile::remove(cluePath)) {
                throw toolkit::Error(QStringLiteral("%1: старый файл условий не удаляется").arg(cluePath));
            }
        } catch (const toolkit::Error &e) {
            err() << e.text() << "\n";
            return 1;
        }
    }
    return 0;
}

// the clues of a sound bank file that do not give their puzzle's answer
QStringList clueDefects(const QString &db, int level)
{
    try {
        bank::BankTables b(QStringLiteral("checkClues"), level);
        b.open(db);
        return bank::clueDefects(b);
    } catch (const toolkit::Error &e) {
        return {e.text()};
    }
}

int check(const QString &dbDir)
{
    int bad = 0;
    for (int level = 1; level <= 4; ++level) {
        const QString db = dbFile(dbDir, level);
        QStringList notes;
        QStringList defects = bank::checkBankFile(db, level, &notes);
        if (defects.isEmpty())
            defects = clueDefects(db, level);
        if (defects.isEmpty()) {
            out() << bank::bankDef(level).file << ": в порядке\n";
            for (const QString &n : notes)
                out() << "  замечание: " << n << "\n";
            continue;
        }
        ++bad;
        out() << bank::bankDef(level).file << ": найдены ошибки:\n";
        for (const QString &d : defects)
            out() << "  " << d << "\n";
    }
    return bad ? 1 : 0;
}

// Moves the Access banks db1.mdb .. db4.mdb of an old installation into
// SQLite banks. Each file is imported whole or not at all; the integrity
// check then reports what a teacher should mend.
// Exit code: 0 all imported and sound, 3 imported with defects, 1 a file
// could not be imported (or none was found).
int importMdb(const QString &oldDir, const QString &dbDir, bool overwrite)
{
    QDir().mkpath(dbDir);
    const QStringList files = QDir(oldDir).entryList(QDir::Files);
    QString found[5];
    for (int level = 1; level <= 4; ++level) {
        const QString wanted = QStringLiteral("db%1.mdb").arg(level);
        for (const QString &f : files)
            if (f.compare(wanted, Qt::CaseInsensitive) == 0)
                found[level] = QDir(oldDir).filePath(f);
    }
    // every target is checked before any file is imported
    try {
        for (int level = 1; level <= 4; ++level)
            if (!found[level].isEmpty())
                bank::checkTarget(dbFile(dbDir, level), overwrite);
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
    int imported = 0, failed = 0, damaged = 0;
    for (int level = 1; level <= 4; ++level) {
        if (found[level].isEmpty())
            continue;
        const QString target = dbFile(dbDir, level);
        try {
            const bank::ImportResult r = bank::importMdb(found[level], level, target, overwrite);
            ++imported;
            out() << QDir::toNativeSeparators(found[level]) << " -> " << QDir::toNativeSeparators(target) << ": " << r.rows
                  << " строк\n";
            if (!r.defects.isEmpty()) {
                ++damaged;
                out() << "  база перенесена, но в ней есть ошибки; исправьте их, иначе уровень не начнёт игру:\n";
                for (const QString &d : r.defects)
                    out() << "    " << d << "\n";
            }
        } catch (const toolkit::Error &e) {
            ++failed;
            err() << e.text() << "\n";
        }
    }
    if (imported + failed == 0) {
        err() << "В папке " << QDir::toNativeSeparators(oldDir) << " нет файлов db1.mdb .. db4.mdb\n";
        return 1;
    }
    return failed ? 1 : damaged ? 3 : 0;
}

// a connection string or URI rather than a folder
bool isServer(const QString &arg)
{
    return !QFileInfo(arg).isDir()
        && (arg.contains(QLatin1Char('=')) || arg.startsWith(QLatin1String("postgresql://")) || arg.startsWith(QLatin1String("postgres://")));
}

int serverCommand(const std::function<void()> &work)
{
    try {
        work();
        return 0;
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
}

int checkServer(const QString &connection)
{
    QStringList notes;
    QStringList defects;
    try {
        defects = bank::checkServer(connection, &notes);
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
    // the defaults logins set for themselves on the server (read by anyone who may connect)
    try {
        for (const QString &line : bank::loginSettings(connection)) {
            if (line.contains(QStringLiteral("upgrade-server")))
                defects << line;
            else
                notes << line;
        }
    } catch (const toolkit::Error &e) {
        notes << e.text();
    }
    for (const QString &n : notes)
        out() << "  замечание: " << n << "\n";
    if (defects.isEmpty()) {
        out() << "Банк на сервере " << bank::describeServer(connection) << ": в порядке\n";
        return 0;
    }
    out() << "Банк на сервере " << bank::describeServer(connection) << ": найдены ошибки:\n";
    for (const QString &d : defects)
        out() << "  " << d << "\n";
    return 1;
}

// The teacher's key: the solution of a stored grid puzzle step by step,
// from its structured clues (shipped or generated puzzles).
int explain(const QString &levelText, const QString &numberText, const QString &dbDir)
{
    try {
        bool levelOk = false, numberOk = false;
        const int level = levelText.toInt(&levelOk);
        const int number = numberText.toInt(&numberOk);
        if (!levelOk || level < 1 || level > 4)
            throw toolkit::Error(QStringLiteral("Уровень — число от 1 до 4, а не «%1»").arg(levelText));
        if (!numberOk)
            throw toolkit::Error(QStringLiteral("Номер вопроса — целое число, а не «%1»").arg(numberText));
        bank::BankTables b(QStringLiteral("explain"), level);
        b.open(dbFile(dbDir, level));
        if (number < 1 || number > bank::questionCount(b))
            throw toolkit::Error(QStringLiteral("В банке уровня %1 нет вопроса %2").arg(level).arg(number));
        const game::Question q = bank::readQuestion(b, number);
        out() << "Уровень " << level << ", вопрос " << number << ":\n  " << QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n  "))
              << "\n";
        if (q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids) {
            out() << "Это не задача с таблицей: решения по шагам у неё нет.\n";
            return 1;
        }
        // the clues must be this very puzzle's: its headings and its one answer
        if (!bank::cluesFit(q)) {
            out() << "Условия этой задачи известны программе только как текст (например, её набрали в редакторе), "
                     "поэтому показать решение по шагам нельзя.\n";
            return 1;
        }
        const puzzle::Puzzle p = game::puzzleOf(q);
        const puzzle::Reasoning r = puzzle::reason(p);
        const QStringList key = puzzle::keyLines(p, r);
        out() << key.first() << "\n";
        for (const QString &line : key.mid(1))
            out() << "  " << line << "\n";
        if (!r.solved)
            out() << "Дальше задача решается только перебором вариантов; ответ у неё один.\n  "
                  << puzzle::answerLine(p, game::storedAnswer(q)) << "\n";
        return 0;
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
}

// New grid puzzles appended to the sources, each shown with its solution
// step by step for the teacher.
int generatePuzzles(QStringList args)
{
    QMap<QString, QString> options;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1String("--")) && i + 1 < args.size()) {
            const QString name = args[i].mid(2);
            options[name] = args[++i];
        } else
            rest << args[i];
    }
    puzzle::Request r;
    bool ok = false, okSize = false, okCount = false;
    r.level = options.value(QStringLiteral("level")).toInt(&ok);
    ok = ok && rest.size() == 1;
    r.size = options.value(QStringLiteral("size")).toInt(&okSize);
    r.count = options.value(QStringLiteral("count")).toInt(&okCount);
    bool okSeed = false;
    // a fresh seed unless one is given; printed, so that the run can be repeated
    r.seed = options.value(QStringLiteral("seed"), QString::number(QRandomGenerator::global()->generate())).toUInt(&okSeed);
    if (!okSeed) {
        err() << "Зерно (--seed) — целое число от 0 до 4294967295, а не «" << options.value(QStringLiteral("seed")) << "»\n";
        return 1;
    }
    r.theme = options.value(QStringLiteral("theme"));
    if (!ok || !okSize || !okCount || !puzzle::difficultyOf(options.value(QStringLiteral("difficulty")), &r.difficulty))
        return usage();
    try {
        QFile themesFile(rest[0] + QStringLiteral("/themes.json"));
        if (!themesFile.open(QIODevice::ReadOnly))
            throw toolkit::Error(QStringLiteral("Файл %1 не читается").arg(themesFile.fileName()));
        const QJsonObject themes = puzzle::readThemes(themesFile.readAll(), themesFile.fileName());
        const QList<puzzle::Generated> made = puzzle::generate(themes, r);
        const QList<int> numbers = bank::appendGenerated(rest[0], r.level, made);
        out() << "Зерно: " << r.seed << " (те же задачи даст --seed " << r.seed << ")\n\n";
        for (int i = 0; i < made.size(); ++i) {
            const puzzle::Generated &g = made[i];
            out() << "Уровень " << r.level << ", вопрос " << numbers[i] << " (" << g.themes.join(QStringLiteral(", ")) << "):\n";
            for (const QString &line : g.story)
                out() << "  " << line << "\n";
            // the key as explain tells it
            const QStringList key = puzzle::keyLines(g.puzzle, g.reasoning);
            out() << key.first() << "\n";
            for (const QString &line : key.mid(1))
                out() << "  " << line << "\n";
            out() << "\n";
        }
        return 0;
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
}

// "--db DIR" taken out of the arguments; the program's own banks without it
QString dbOption(QStringList &args)
{
    const qsizetype at = args.indexOf(QLatin1String("--db"));
    if (at < 0)
        return QString();
    if (at + 1 >= args.size())
        throw toolkit::Error(QStringLiteral("После --db нужна папка банков"));
    const QString dir = args[at + 1];
    args.remove(at, 2);
    return dir;
}

int levelArgument(const QString &text, int from = 1)
{
    bool ok = false;
    const int level = text.toInt(&ok);
    if (!ok || level < from || level > 4)
        throw toolkit::Error(QStringLiteral("Уровень — число от %1 до 4, а не «%2»").arg(from).arg(text));
    return level;
}

// The level's questions in GIFT for Moodle; a grid question named and left out.
int exportGift(QStringList args)
{
    try {
        QString dbDir = dbOption(args);
        if (args.size() != 2)
            return usage();
        const int level = levelArgument(args[0]);
        if (dbDir.isEmpty())
            dbDir = defaultBanks();
        bank::BankTables b(QStringLiteral("gift"), level);
        b.open(dbFile(dbDir, level));
        QList<game::Question> questions;
        for (int n = 1, count = bank::questionCount(b); n <= count; ++n)
            questions << bank::readQuestion(b, n);
        b.close();
        QStringList skipped;
        const QByteArray gift = bank::giftOf(level, questions, &skipped);
        toolkit::saveFile(args[1], gift);
        for (const QString &line : skipped)
            out() << line << "\n";
        out() << QDir::toNativeSeparators(args[1]) << ": вопросов " << questions.size() - skipped.size() << "\n";
        return 0;
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
}

// The questions of a GIFT file appended to the level's bank, all or none.
int importGift(QStringList args)
{
    try {
        QString dbDir = dbOption(args);
        if (args.size() != 2)
            return usage();
        const int level = levelArgument(args[0]);
        QFile f(args[1]);
        if (!f.open(QIODevice::ReadOnly))
            throw toolkit::Error(QStringLiteral("%1: не удаётся открыть").arg(args[1]));
        const QList<game::Question> questions = bank::questionsFromGift(level, f.readAll(), QFileInfo(args[1]).fileName());
        if (dbDir.isEmpty())
            dbDir = defaultBanks();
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
        return 0;
    } catch (const toolkit::Error &e) {
        err() << "Ничего не добавлено. " << e.text() << "\n";
        return 1;
    }
}

// A school-wide folder: setgid to the teachers' group, filled from the
// shipped banks, the banks writable by the group alone.
int initFolder(QStringList args)
{
    try {
        const qsizetype at = args.indexOf(QLatin1String("--group"));
        if (at < 0 || at + 1 >= args.size())
            return usage();
        const QString group = args[at + 1];
        args.remove(at, 2);
        if (args.size() != 1)
            return usage();
        const bank::Location shipped = bank::shippedBanks(bank::dataFolder(QCoreApplication::applicationDirPath()));
        if (shipped.folder.isEmpty())
            throw toolkit::Error(QStringLiteral("У программы нет поставляемых банков"));
        for (const QString &line : bank::initSchoolFolder(args[0], group, shipped.folder))
            out() << line << "\n";
        const QString folder = QDir(args[0]).absolutePath();
        out() << "Папка " << QDir::toNativeSeparators(folder) << ": группа " << group
              << ", учителя из этой группы добавляют и меняют вопросы, остальные только играют.\n"
              << "Чтобы программа брала банки отсюда у всех пользователей, впишите в " << bank::configFile() << " строку:\n"
              << "  banks = " << QDir::toNativeSeparators(folder) << "\n";
        return 0;
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
}

// A worksheet of the level's questions named by number ("3", "7-9").
int printSheet(QStringList args)
{
    try {
        auto option = [&args](const char *name) {
            const qsizetype at = args.indexOf(QLatin1String(name));
            if (at < 0)
                return QString();
            if (at + 1 >= args.size())
                throw toolkit::Error(QStringLiteral("После %1 нужно значение").arg(QLatin1String(name)));
            const QString value = args[at + 1];
            args.remove(at, 2);
            return value;
        };
        const QString outPath = option("--out");
        const QString dbDir = option("--db");
        const bool withKey = args.removeAll(QLatin1String("--key")) > 0;
        if (outPath.isEmpty() || args.size() < 2)
            return usage();
        bool levelOk = false;
        const int level = args[0].toInt(&levelOk);
        if (!levelOk || level < 1 || level > 4)
            throw toolkit::Error(QStringLiteral("Уровень — число от 1 до 4, а не «%1»").arg(args[0]));
        bank::BankTables b(QStringLiteral("print"), level);
        b.open(dbFile(dbDir.isEmpty() ? defaultBanks() : dbDir, level));
        const int count = bank::questionCount(b);
        QList<int> numbers;
        for (const QString &n : args.mid(1)) {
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
    } catch (const toolkit::Error &e) {
        err() << e.text() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // a worksheet needs fonts, so a GUI application; without a screen to show anything on
    const bool printing = argc > 1 && qstrcmp(argv[1], "print") == 0;
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(printing ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("myslebor-bank"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MYSLEBOR_VERSION));
    QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out() << usageText();
        return 0;
    }
    if (args.contains(QLatin1String("--version"))) {
        out() << "myslebor-bank " << MYSLEBOR_VERSION << "\n";
        return 0;
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (!toolkit::usageCommands(banktool::usage()).contains(command))
        return usage(); // a command runs only once its help says what it does
    auto flag = [&args](const char *name) { return args.removeAll(QLatin1String(name)) > 0; };
    if (command == QLatin1String("build")) {
        const bool keep = flag("--keep-existing");
        const bool shipped = flag("--shipped");
        if (args.size() < 1 || args.size() > 2)
            return usage();
        return build(args[0], args.size() == 2 ? args[1] : defaultBanks(), keep, shipped);
    }
    if (command == QLatin1String("export") && (args.size() == 1 || args.size() == 2))
        return exportBanks(args.size() == 2 ? args[0] : defaultBanks(), args.last());
    if (command == QLatin1String("check") && args.size() == 1 && isServer(args[0]))
        return checkServer(args[0]);
    if (command == QLatin1String("check") && args.size() <= 1)
        return check(args.isEmpty() ? defaultBanks() : args[0]);
    if (command == QLatin1String("upgrade-server") || command == QLatin1String("init-server"))
        return serverCommand([&] {
            // the room's logins: --room NAME --computers N
            QString room = QStringLiteral("class");
            int computers = 0;
            for (qsizetype at; (at = args.indexOf(QLatin1String("--room"))) >= 0 && at + 1 < args.size(); args.remove(at, 2))
                room = args[at + 1];
            for (qsizetype at; (at = args.indexOf(QLatin1String("--computers"))) >= 0 && at + 1 < args.size(); args.remove(at, 2))
                computers = args[at + 1].toInt();
            if (args.size() != 1 || args[0].startsWith(QLatin1String("--")) || computers < 0 || computers > 99 || !bank::validRoomName(room))
                throw toolkit::Error(QStringLiteral("Ожидается: %1 CONNINFO [--room ИМЯ] [--computers N]; ИМЯ — строчные латинские буквы, "
                                                    "цифры и «_», N — от 1 до 99")
                                         .arg(command));
            const bool init = command == QLatin1String("init-server");
            const QString database = init ? bank::initServer(args[0]) : bank::upgradeServer(args[0]);
            if (init)
                out() << "Банк вопросов создан на сервере " << bank::describeServer(args[0]) << ".\n"
                      << "Роли для учеников и учителей (выполните от имени администратора сервера, например в psql):\n\n";
            else
                out() << "Банк вопросов на сервере " << bank::describeServer(args[0]) << " обновлён.\n"
                      << "Выполните SQL ролей ещё раз (от имени администратора сервера, например в psql):\n\n";
            out() << bank::rolesSql(database, room, computers);
        });
    if (command == QLatin1String("push") || command == QLatin1String("pull")) {
        const bool overwrite = flag("--overwrite");
        // push CONNINFO: the banks folder the program uses (root's own is filled from the shipped banks)
        if (command == QLatin1String("push") && args.size() == 1 && isServer(args[0]))
            args.prepend(defaultBanks());
        if (args.size() != 2)
            return usage();
        const auto move = command == QLatin1String("push") ? &bank::pushBanks : &bank::pullBanks;
        return serverCommand([&] {
            for (const QString &line : move(args[0], args[1], overwrite))
                out() << line << "\n";
        });
    }
    if (command == QLatin1String("import-mdb")) {
        const bool overwrite = flag("--overwrite");
        if (args.size() < 1 || args.size() > 2)
            return usage();
        return importMdb(args[0], args.size() == 2 ? args[1] : defaultBanks(), overwrite);
    }
    if (command == QLatin1String("explain") && (args.size() == 2 || args.size() == 3))
        return explain(args[0], args[1], args.size() == 3 ? args[2] : defaultBanks());
    if (command == QLatin1String("generate"))
        return generatePuzzles(args);
    if (command == QLatin1String("where") && args.isEmpty())
        return where();
    if (command == QLatin1String("print"))
        return printSheet(args);
    if (command == QLatin1String("init-folder"))
        return initFolder(args);
    if (command == QLatin1String("export-gift"))
        return exportGift(args);
    if (command == QLatin1String("update") && args.size() <= 1)
        return banktool::update(args, bank::shippedBanks(bank::dataFolder(QCoreApplication::applicationDirPath())).folder,
                                args.isEmpty() ? defaultBanks() : QString());
    if (command == QLatin1String("import-gift"))
        return importGift(args);
    return usage();
}
