// SPDX-License-Identifier: GPL-3.0-or-later
#include "upgrade.h"
#include "cluetable.h"
#include "explanations.h"
#include "questions.h"
#include "schema.h"
#include "server.h"
#include "shipped.h"

#include "game/names.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

#include <memory>

namespace bank {

using game::Question;
using toolkit::Error;

namespace {

// Adds what newer shipped banks hold to existing banks without undoing a teacher's work. Questions
// are compared by content fingerprint against two things: the shipped level, and the record in
// each bank of which shipped numbers it was given and with what content. upgradeFolder and
// upgradeServerBanks open the banks and hand them to upgradeAll, which begins a transaction on
// each, runs upgradeLevel on them and then commits. upgradeLevel writes the new record in the same
// transaction as the questions, so the two cannot drift apart. upgradeAtStart is the quiet way in
// for the program itself, and folderBehind tells it from the recorded version whether there is
// work to do.
ShippedLevel readLevelFile(const QString &path, int level)
{
    ShippedLevel out;
    out.level = level;
    BankTables b(QStringLiteral("upgrade-shipped"), level);
    b.open(path);
    // Questions are numbered from 1 and the lists from 0, so question n lands at index n - 1 of
    // both lists. They must stay parallel: upgradeLevel reads questions[i] and fingerprints[i] as
    // one question.
    for (int n = 1, count = questionCount(b); n <= count; ++n) {
        out.questions << readQuestion(b, n);
        out.fingerprints << contentFingerprint(out.questions.last());
    }
    b.close();
    return out;
}

} // namespace

ShippedLevel readShippedLevel(const QString &shippedFolder, int level)
{
    const QString path = QDir(shippedFolder).filePath(bankDef(level).file);
    // Tested here so that a missing shipped bank is reported by its path. upgradeAll calls this
    // before it begins any transaction, so the error leaves the user's banks as they were.
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("Нет поставляемого банка %1").arg(QDir::toNativeSeparators(path)));
    return readLevelFile(path, level);
}

namespace {

// What the program keeps beside a question, given to a stored one from its
// shipped copy. Returns whether anything changed.
bool carryBeside(BankTables &bank, int number, const Question &stored, const Question &shipped)
{
    // Values are compared before they are written, so an unchanged question costs no write and is
    // not counted as renewed. Both parts may apply to one question; it still counts once, because
    // the caller adds one for a true result. The writes go through the bank's own connection and
    // so belong to the transaction the caller has open.
    bool changed = false;
    if (keepsClues(bank.level()) && stored.clues != shipped.clues) {
        replaceClues(bank.connection(), number, shipped.clues);
        changed = true;
    }
    // the hints and explanations of Level 1 and Прозорлин, in a table of their own
    if (keepsExplanations(bank.level()) && (stored.hint != shipped.hint || stored.explanation != shipped.explanation)) {
        replaceExplanation(bank.connection(), number, Explanation{shipped.hint, shipped.explanation});
        changed = true;
    }
    return changed;
}

// The shipped number a bank without a record was given, with the content
// and release: the questions of the earliest release that shipped at least
// as many questions of the level as the highest shipped number the bank
// holds.
QMap<int, ShippedEntry> guessReceived(const QStringList &bankFingerprints, const ShippedLevel &shipped, const QString &version)
{
    QList<ShippedRelease> releases = earlierReleases();
    ShippedRelease current{version, {}};
    // The current release has to look like the earlier ones, whose levels are read by position.
    // All four slots are filled, with empty lists for the levels not being upgraded: for level 3
    // the fingerprints stand at index 2, where value(shipped.level - 1) finds them.
    for (int l = 1; l <= 4; ++l)
        current.levels << (l == shipped.level ? shipped.fingerprints : QStringList());
    // The current release goes last, so a content or a size that an earlier release already had is
    // credited to the earlier one.
    releases << current;
    const QSet<QString> held(bankFingerprints.begin(), bankFingerprints.end());
    // every content a shipped number had, with the first release that gave it
    QMap<int, QList<QPair<QString, QString>>> contents;
    for (const ShippedRelease &r : releases) {
        const QStringList fps = r.levels.value(shipped.level - 1);
        for (int i = 0; i < fps.size(); ++i) {
            auto &known = contents[i + 1];
            // A content seen again under the same number is skipped, which keeps the release that
            // comes first in the list. A number reworded once ends up with two contents, each with
            // its own release.
            if (std::none_of(known.begin(), known.end(), [&](const auto &k) { return k.first == fps[i]; }))
                known << qMakePair(fps[i], r.version);
        }
    }
    QMap<int, ShippedEntry> matched;
    // A number counts as matched when the bank holds any content it ever had, at whatever place in
    // the bank. If both an old and a new wording are present, the one listed first is recorded.
    for (auto it = contents.begin(); it != contents.end(); ++it)
        for (const auto &[fingerprint, release] : it.value())
            if (held.contains(fingerprint) && !matched.contains(it.key()))
                matched.insert(it.key(), ShippedEntry{it.key(), fingerprint, release});
    QMap<int, ShippedEntry> received;
    if (matched.isEmpty())
        return received; // no shipped question here: not a shipped bank
    // QMap keeps its keys sorted, so the last key is the highest shipped number still recognisable
    // in the bank.
    const int highest = matched.lastKey();
    // Suppose releases shipped 10, 12 and 15 questions and the highest match is 11. The release
    // with 12 is taken, so numbers 1 to 12 count as received. If 12 is not in the bank, it is held
    // to be deleted or changed and is not added again, while 13 to 15 are new to this bank. The
    // search always ends in a release, since the highest number came from one of them.
    for (const ShippedRelease &r : releases) {
        const QStringList fps = r.levels.value(shipped.level - 1);
        if (fps.size() < highest)
            continue;
        for (int i = 0; i < fps.size(); ++i) {
            const int number = i + 1;
            // A matched number keeps the content really found in the bank, so that upgradeLevel
            // can find and renew it. An unmatched one gets the content of the chosen release,
            // which the bank does not hold under this number.
            if (matched.contains(number))
                received.insert(number, matched.value(number));
            else
                received.insert(number, ShippedEntry{number, fps[i], contents.value(number).first().second});
        }
        break;
    }
    return received;
}

} // namespace

// Marks a bank file as shipped: each of its questions is recorded under its own number with its
// present content. The file is first read and closed by readLevelFile, then opened again for
// writing.
void recordAsShipped(const QString &dbPath, int level, const QString &version)
{
    const ShippedLevel shipped = readLevelFile(dbPath, level);
    // the first release that shipped each number as it stands now
    QList<ShippedEntry> entries;
    // An earlier release counts only if it had the same content at the same number; a question
    // that moved or was reworded gets the version passed in. QStringList::value returns an empty
    // string past the end, so releases with fewer questions need no length check.
    for (int i = 0; i < shipped.fingerprints.size(); ++i) {
        QString first = version;
        for (const ShippedRelease &r : earlierReleases())
            if (r.levels.value(level - 1).value(i) == shipped.fingerprints[i]) {
                first = r.version;
                break;
            }
        entries << ShippedEntry{i + 1, shipped.fingerprints[i], first};
    }
    BankTables b(QStringLiteral("record-shipped"), level);
    b.open(dbPath);
    // The record is written as a whole or not at all. Any exception, not only toolkit::Error,
    // rolls it back and goes on to the caller.
    b.connection().begin();
    try {
        writeShippedRecord(b.connection(), entries, version);
        b.connection().commit();
    } catch (...) {
        b.connection().rollback();
        throw;
    }
    b.close();
}

// Upgrades one level and writes its new record. It neither begins nor commits, so the caller must
// have a transaction open and must roll back if this throws.
LevelUpgrade upgradeLevel(BankTables &bank, const ShippedLevel &shipped, const QString &version)
{
    LevelUpgrade result;
    result.level = bank.level();
    Connection &c = bank.connection();
    bank.refresh();
    QList<Question> stored;
    QStringList fingerprints;
    // A snapshot of the bank before any change. Questions appended below are not added to it, so
    // they can neither be matched to a later shipped number nor be counted as kept.
    for (int n = 1, count = questionCount(bank); n <= count; ++n) {
        stored << readQuestion(bank, n);
        fingerprints << contentFingerprint(stored.last());
    }
    const ShippedRecord record = readShippedRecord(c);
    QMap<int, ShippedEntry> received;
    // A record that is present is believed even if it is empty; guessing is only for banks that
    // have none. An empty result, read or guessed, means the bank did not start from shipped
    // questions, and nothing is added to it.
    if (record.present) {
        for (const ShippedEntry &e : record.entries)
            received.insert(e.question, e);
    } else {
        received = guessReceived(fingerprints, shipped, version);
    }
    const bool shippedBank = !received.isEmpty();
    // Each stored question can answer for one shipped number only. If two shipped numbers have the
    // same content and the bank holds one copy, the first number claims it and the second has to
    // look further.
    QList<bool> claimed(stored.size(), false);
    // Returns the index of the first unclaimed question with this content, or -1. The index is
    // zero-based, hence the + 1 wherever a question number is needed.
    auto find = [&](const QString &fingerprint) {
        for (int i = 0; i < stored.size(); ++i)
            if (!claimed[i] && fingerprints[i] == fingerprint)
                return i;
        return -1;
    };
    QList<ShippedEntry> entries;
    // The order of the four cases matters. Current content is looked for first, so a bank that
    // already has it is not changed or given a second copy; then the content once received, which
    // shows the question is untouched; then the bare fact that the number was received, which
    // means a teacher changed or deleted it. Only a number that passes all three is new.
    for (int i = 0; shippedBank && i < shipped.questions.size(); ++i) {
        const int number = i + 1;
        const Question &now = shipped.questions[i];
        const QString &fingerprint = shipped.fingerprints[i];
        const bool given = received.contains(number);
        const ShippedEntry before = received.value(number);
        if (const int at = find(fingerprint); at >= 0) {
            // as shipped now: what the program keeps beside it brought up to date
            claimed[at] = true;
            if (carryBeside(bank, at + 1, stored[at], now))
                ++result.renewed;
            // The recorded version tells when this content came. It is kept if the record already
            // had the same fingerprint; otherwise the content is entered under the present
            // version.
            entries << ShippedEntry{number, fingerprint, given && before.fingerprint == fingerprint ? before.version : version};
        } else if (const int old = given ? find(before.fingerprint) : -1; old >= 0) {
            // an earlier release's wording, untouched: this release's instead
            claimed[old] = true;
            Question renewed = now;
            // The question keeps its place in the bank, which may differ from its shipped number.
            // If a teacher deleted one before it, shipped question 5 may stand at index 3 and is
            // then rewritten as number 4; without this line it would carry the number 5.
            renewed.number = old + 1;
            replaceQuestion(bank, old + 1, renewed);
            ++result.renewed;
            entries << ShippedEntry{number, fingerprint, version};
        } else if (given) {
            // The old entry is carried over rather than dropped. Without it the next upgrade would
            // take the number for a new one and bring a deleted question back.
            entries << before; // changed or deleted by a teacher: left so
        } else {
            appendQuestion(bank, now);
            ++result.added;
            entries << ShippedEntry{number, fingerprint, version};
        }
    }
    // Counts the stored questions that no shipped number claimed: a teacher's own and changed
    // ones. With 12 stored and 10 claimed, kept is 2. Claimed questions that needed no change
    // appear in none of the three counts.
    result.kept = int(std::count(claimed.begin(), claimed.end(), false));
    // Written even when no question changed, because folderBehind compares the version in this
    // record and would otherwise find the bank behind at each start.
    writeShippedRecord(c, entries, version);
    return result;
}

namespace {

// The levels' units of work, all begun before any is written, all
// committed after all are written; any fault rolls every one back.
UpgradeReport upgradeAll(std::vector<std::unique_ptr<BankTables>> &banks, const QString &shippedFolder, const QString &version)
{
    UpgradeReport report;
    QList<ShippedLevel> shipped;
    // All shipped levels are read before the first transaction begins, so a missing or unreadable
    // shipped bank stops the run early. The list runs parallel to banks, which may hold fewer than
    // four levels: shipped[i] belongs to banks[i], not to level i + 1.
    for (const auto &b : banks)
        shipped << readShippedLevel(shippedFolder, b->level());
    QList<Connection *> begun;
    try {
        for (const auto &b : banks) {
            b->connection().begin();
            // Noted right after begin() succeeds and before takeTurn(), so that a failure in
            // takeTurn() still rolls this connection back, while one whose begin() failed is not
            // touched.
            begun << &b->connection();
            b->connection().takeTurn();
        }
        for (size_t i = 0; i < banks.size(); ++i)
            report.levels << upgradeLevel(*banks[i], shipped[int(i)], version);
        // A connection leaves the list only after its commit has returned. If a commit throws, the
        // handler below therefore rolls back that connection and those still waiting, and does not
        // call rollback on one already committed.
        while (!begun.isEmpty()) {
            begun.first()->commit();
            begun.removeFirst();
        }
    } catch (...) {
        for (Connection *c : begun)
            c->rollback();
        throw;
    }
    return report;
}

} // namespace

// Tells whether any bank in the folder carries a record of another version than the given one. The
// test is for difference, not for age. Missing files are passed over, so a folder without banks is
// not behind.
bool folderBehind(const QString &folder, const QString &version)
{
    for (int level = 1; level <= 4; ++level) {
        const QString path = QDir(folder).filePath(bankDef(level).file);
        if (!QFileInfo::exists(path))
            continue;
        try {
            BankTables b(QStringLiteral("upgrade-look"), level);
            b.open(path);
            const ShippedRecord r = readShippedRecord(b.connection());
            b.close();
            if (r.version != version)
                return true;
        } catch (const Error &) {
            // A bank that cannot be read counts as behind. upgradeAtStart then goes on to
            // upgradeFolder, whose error reaches the user, instead of the fault passing in
            // silence.
            return true;
        }
    }
    return false;
}

UpgradeReport upgradeFolder(const QString &folder, const QString &shippedFolder, const QString &version)
{
    // Canonical paths resolve symbolic links and "..", so the shipped folder is recognised under
    // another spelling too. Upgrading it would mean writing to the very files being read as the
    // source.
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(shippedFolder).canonicalFilePath())
        return {}; // the shipped banks themselves
    std::vector<std::unique_ptr<BankTables>> banks;
    for (int level = 1; level <= 4; ++level) {
        const QString path = QDir(folder).filePath(bankDef(level).file);
        // A level without a file is left out, not created; the report then has no entry for it.
        if (!QFileInfo::exists(path))
            continue;
        // All the banks stay open together until upgradeAll has finished, so each gets a
        // connection name of its own, "upgrade-1" to "upgrade-4". The unique_ptrs release them
        // when this function returns or throws.
        banks.push_back(std::make_unique<BankTables>(QStringLiteral("upgrade-%1").arg(level), level));
        banks.back()->open(path);
    }
    return upgradeAll(banks, shippedFolder, version);
}

// Opens one connection per level to the same server, so the four levels are four transactions,
// committed one after another by upgradeAll. No level is skipped here, unlike in a folder: if one
// cannot be opened, the error ends the run before anything is written.
UpgradeReport upgradeServerBanks(const QString &connection, const QString &shippedFolder, const QString &version)
{
    std::vector<std::unique_ptr<BankTables>> banks;
    for (int level = 1; level <= 4; ++level) {
        banks.push_back(std::make_unique<BankTables>(QStringLiteral("upgrade-server-%1").arg(level), level));
        banks.back()->openServer(connection);
    }
    return upgradeAll(banks, shippedFolder, version);
}

// Returns a line to show the user, or an empty string when there is nothing to say. Each reason
// not to upgrade gives an empty string; only a failed upgrade gives an error text, so a
// toolkit::Error from it does not stop the program from starting.
QString upgradeAtStart(const Location &banks, const Location &data, const QString &version)
{
    // Only these two kinds of location are upgraded at start; any other is left alone without a
    // message.
    if (banks.kind != Location::User && banks.kind != Location::School)
        return {};
    const Location shipped = shippedBanks(data);
    if (shipped.folder.isEmpty())
        return {};
    try {
        if (!serverConnection(banks.folder).isEmpty())
            return {}; // the questions come from the server: its administrator updates it
    } catch (const Error &) {
        return {}; // the screens say what is wrong with server.conf
    }
    // a pupil's account that only reads the school's banks waits for a teacher or the administrator
    if (!QFileInfo(banks.folder).isWritable())
        return {};
    // The levels are upgraded together or not at all, so one read-only bank is enough to leave all
    // four for someone who may write them. A missing file does not count against the folder.
    for (int level = 1; level <= 4; ++level) {
        const QFileInfo file(QDir(banks.folder).filePath(bankDef(level).file));
        if (file.exists() && !file.isWritable())
            return {};
    }
    // Reads only the records, so a usual start, with the banks already at this version, does not
    // load and compare every question.
    if (!folderBehind(banks.folder, version))
        return {};
    try {
        // The line is empty if the upgrade found nothing to add or renew, and the user then sees
        // no message although the records were brought to this version.
        return upgradeFolder(banks.folder, shipped.folder, version).welcomeLine();
    } catch (const Error &e) {
        return QStringLiteral("Новые вопросы в банки не добавлены: %1").arg(e.text());
    }
}

int UpgradeReport::added() const
{
    int n = 0;
    for (const LevelUpgrade &l : levels)
        n += l.added;
    return n;
}

int UpgradeReport::renewed() const
{
    int n = 0;
    for (const LevelUpgrade &l : levels)
        n += l.renewed;
    return n;
}

namespace {

QString levelWord(int level)
{
    return level == 4 ? QStringLiteral("Прозорлин") : QStringLiteral("уровень %1").arg(level);
}

} // namespace

// Builds up to two sentences: the new questions by level, and the total of renewed ones. Questions
// kept as they were are not mentioned, so the result is empty when both counts are zero.
QString UpgradeReport::welcomeLine() const
{
    QStringList parts;
    for (const LevelUpgrade &l : levels)
        if (l.added > 0)
            parts << QStringLiteral("%1 — %2").arg(levelWord(l.level)).arg(l.added);
    QString line;
    if (!parts.isEmpty())
        line = QStringLiteral("В банки добавлены новые вопросы: %1.").arg(parts.join(QStringLiteral(", ")));
    if (const int n = renewed(); n > 0) {
        // After "У" Russian needs the genitive, which has just two forms here: singular for
        // numbers ending in 1 except those ending in 11, plural for the rest. So 1, 21 and 101
        // take "прежней задачи", while 2, 11 and 111 take "прежних задач".
        const bool one = n % 10 == 1 && n % 100 != 11;
        // The space is put in only when the sentence about new questions stands before this one.
        line += (line.isEmpty() ? QString() : QStringLiteral(" "))
              + QStringLiteral("У %1 %2 теперь есть подсказки и решение по шагам.")
                    .arg(n)
                    .arg(one ? QStringLiteral("прежней задачи") : QStringLiteral("прежних задач"));
    }
    return line;
}

// One line for each upgraded level, zeros included. The three numbers need not add up to the size
// of the bank: shipped questions that were already up to date are in none of them.
QStringList UpgradeReport::lines() const
{
    QStringList out;
    for (const LevelUpgrade &l : levels)
        out << QStringLiteral("%1: добавлено вопросов: %2, обновлено: %3, не тронуто: %4")
                   .arg(game::levelName(l.level))
                   .arg(l.added)
                   .arg(l.renewed)
                   .arg(l.kept);
    return out;
}

} // namespace bank
