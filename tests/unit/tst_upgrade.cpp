// SPDX-License-Identifier: GPL-3.0-or-later
// Banks made by each earlier release (tests/fixtures/shipped/, made by
// tools/release/shipped-banks.sh with that release's own tool) brought up to
// the banks this build ships.
#include "bank/integrity.h"
#include "bank/locations.h"
#include "bank/questions.h"
#include "bank/schema.h"
#include "bank/serverbank.h"
#include "bank/shipped.h"
#include "bank/upgrade.h"
#include "support/serverfixture.h"

#include "toolkit/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using game::Question;

namespace {

const QString shippedDir = QStringLiteral(SHIPPED_DB_DIR);
const QString version = QStringLiteral(MYSLEBOR_VERSION);

QString fixture(const QString &release)
{
    return QStringLiteral(FIXTURES_DIR "shipped/") + release + QLatin1Char('/');
}

// the release's banks, unpacked into a folder of their own
QString unpack(const QString &release, const QString &into)
{
    QDir().mkpath(into);
    for (int level = 1; level <= 4; ++level) {
        QProcess gzip;
        gzip.setStandardOutputFile(QDir(into).filePath(bank::bankDef(level).file));
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), fixture(release) + bank::bankDef(level).file + QStringLiteral(".gz")});
        if (!gzip.waitForFinished() || gzip.exitCode() != 0)
            qFatal("cannot unpack the banks of %s", qPrintable(release));
    }
    return into;
}

QList<Question> questionsOf(bank::BankTables &b)
{
    QList<Question> out;
    for (int n = 1, count = bank::questionCount(b); n <= count; ++n)
        out << bank::readQuestion(b, n);
    return out;
}

QList<Question> questionsIn(const QString &folder, int level)
{
    bank::BankTables b(QStringLiteral("look"), level);
    b.open(QDir(folder).filePath(bank::bankDef(level).file));
    const QList<Question> out = questionsOf(b);
    b.close();
    return out;
}

QList<Question> shippedQuestions(int level)
{
    return questionsIn(shippedDir, level);
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// a teacher's work on an old bank, in the editor's own calls
void teacherWorks(const QString &folder, int level)
{
    bank::BankTables b(QStringLiteral("teacher"), level);
    b.open(QDir(folder).filePath(bank::bankDef(level).file));
    b.connection().begin();
    Question changed = bank::readQuestion(b, 3);
    changed.text += QStringLiteral("\r\nПодумай хорошенько.");
    bank::replaceQuestion(b, 3, changed);
    bank::deleteQuestion(b, 5);
    Question own = bank::readQuestion(b, 1);
    own.text = QStringLiteral("Своя задача учительницы: ") + own.text;
    own.points += 1;
    own.clues = {};
    bank::appendQuestion(b, own);
    b.connection().commit();
    b.close();
}

QStringList fingerprints(const QList<Question> &questions)
{
    QStringList out;
    for (const Question &q : questions)
        out << bank::contentFingerprint(q);
    return out;
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    int m_serial = 0;

    QString fresh() { return m_tmp.filePath(QString::number(++m_serial)); }

    static QStringList releaseNames()
    {
        QStringList names;
        for (const bank::ShippedRelease &r : bank::earlierReleases())
            names << r.version;
        return names;
    }

private slots:
    // What the program knows of each earlier release is what its banks hold;
    // when a release is added, the file to commit is written beside the test.
    void releasesAreTheFixtures()
    {
        QStringList made = QDir(QStringLiteral(FIXTURES_DIR "shipped")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QString source;
        QList<bank::ShippedRelease> found;
        for (const QString &release : releaseNames() + made) {
            if (std::any_of(found.begin(), found.end(), [&](const bank::ShippedRelease &r) { return r.version == release; }))
                continue;
            const QString folder = unpack(release, fresh());
            bank::ShippedRelease r{release, {}};
            for (int level = 1; level <= 4; ++level)
                r.levels << fingerprints(questionsIn(folder, level));
            found << r;
        }
        bool same = found.size() == bank::earlierReleases().size();
        for (int i = 0; same && i < found.size(); ++i)
            same = found[i].version == bank::earlierReleases()[i].version && found[i].levels == bank::earlierReleases()[i].levels;
        if (same)
            return;
        QString text = QStringLiteral("// SPDX-License-Identifier: GPL-3.0-or-later\n"
                                      "// What each earlier release shipped, made by tst_upgrade from the banks of\n"
                                      "// tests/fixtures/shipped/ (tools/release/shipped-banks.sh): do not edit.\n"
                                      "#include \"shipped.h\"\n\nnamespace bank {\n\n"
                                      "const QList<ShippedRelease> &earlierReleases()\n{\n"
                                      "    static const QList<ShippedRelease> releases{\n");
        for (const bank::ShippedRelease &r : found) {
            text += QStringLiteral("        {QStringLiteral(\"%1\"),\n         {").arg(r.version);
            for (int level = 0; level < 4; ++level) {
                text += QStringLiteral("{");
                for (int i = 0; i < r.levels[level].size(); ++i)
                    text += (i % 4 == 0 ? QStringLiteral("\n           ") : QStringLiteral(" "))
                          + QStringLiteral("QStringLiteral(\"%1\"),").arg(r.levels[level][i]);
                text += QStringLiteral("},\n          ");
            }
            text += QStringLiteral("}},\n");
        }
        text += QStringLiteral("    };\n    return releases;\n}\n\n} // namespace bank\n");
        const QString out = QCoreApplication::applicationDirPath() + QStringLiteral("/shippedreleases.cpp");
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        QFAIL(qPrintable(QStringLiteral("bank/shippedreleases.cpp does not say what tests/fixtures/shipped/ holds: "
                                        "the file to commit is %1").arg(out)));
    }

    // An old bank as it was shipped ends as this release's bank: the same
    // questions in the same order, each with its clues; said in the
    // welcome line; a second run changes nothing.
    void fromEachRelease_data()
    {
        QTest::addColumn<QString>("release");
        for (const QString &release : releaseNames())
            QTest::newRow(qPrintable(release)) << release;
    }
    void fromEachRelease()
    {
        QFETCH(QString, release);
        const QString folder = unpack(release, fresh());
        QList<int> before;
        for (int level = 1; level <= 4; ++level)
            before << int(questionsIn(folder, level).size());
        QVERIFY(bank::folderBehind(folder, version));
        const bank::UpgradeReport report = bank::upgradeFolder(folder, shippedDir, version);
        QCOMPARE(report.levels.size(), 4);
        QStringList added;
        for (int level = 1; level <= 4; ++level) {
            const QList<Question> now = questionsIn(folder, level), shipped = shippedQuestions(level);
            QCOMPARE(now.size(), shipped.size());
            for (int i = 0; i < now.size(); ++i)
                QVERIFY2(now[i] == shipped[i], qPrintable(QStringLiteral("level %1, question %2").arg(level).arg(i + 1)));
            QCOMPARE(report.levels[level - 1].added, int(shipped.size()) - before[level - 1]);
            QCOMPARE(report.levels[level - 1].kept, 0);
            if (report.levels[level - 1].added)
                added << QStringLiteral("%1 — %2").arg(level == 4 ? QStringLiteral("Прозорлин") : QStringLiteral("уровень %1").arg(level))
                             .arg(report.levels[level - 1].added);
        }
        QVERIFY(!bank::folderBehind(folder, version));
        if (!added.isEmpty())
            QVERIFY2(report.welcomeLine().startsWith(QStringLiteral("В банки добавлены новые вопросы: %1.").arg(added.join(QStringLiteral(", ")))),
                     qPrintable(report.welcomeLine()));
        // the same bank once more: nothing to add or renew
        const bank::UpgradeReport again = bank::upgradeFolder(folder, shippedDir, version);
        QCOMPARE(again.added(), 0);
        QCOMPARE(again.renewed(), 0);
        QCOMPARE(again.welcomeLine(), QString());
        for (int level = 1; level <= 4; ++level)
            QCOMPARE(questionsIn(folder, level), shippedQuestions(level));
    }

    // A teacher's own question, one she changed and one she deleted, on each
    // level of each release: kept, kept and not back; the shipped ones after
    // them as above.
    void teachersQuestionsKept_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<int>("level");
        for (const QString &release : releaseNames())
            for (int level = 1; level <= 4; ++level)
                QTest::newRow(qPrintable(QStringLiteral("%1 level %2").arg(release).arg(level))) << release << level;
    }
    void teachersQuestionsKept()
    {
        QFETCH(QString, release);
        QFETCH(int, level);
        const QString folder = unpack(release, fresh());
        const QList<Question> old = questionsIn(folder, level);
        teacherWorks(folder, level);
        const QList<Question> worked = questionsIn(folder, level);
        const QList<Question> shipped = shippedQuestions(level);
        const bank::UpgradeReport report = bank::upgradeFolder(folder, shippedDir, version);
        const QList<Question> now = questionsIn(folder, level);
        // the worked bank's rows first, in their order: the shipped ones as
        // shipped now (a puzzle this release tells anew, untouched since the
        // release gave it, in this release's words), the teacher's as she
        // left them; then what is new
        QCOMPARE(now.size(), worked.size() + shipped.size() - old.size());
        for (int i = 0; i < worked.size(); ++i) {
            const QString fingerprint = bank::contentFingerprint(worked[i]);
            const qsizetype at = fingerprints(shipped).indexOf(fingerprint), was = fingerprints(old).indexOf(fingerprint);
            Question expected = at >= 0 ? shipped[at] : was >= 0 && was < shipped.size() ? shipped[was] : worked[i];
            expected.number = i + 1;
            QVERIFY2(now[i] == expected, qPrintable(QStringLiteral("question %1").arg(i + 1)));
        }
        for (int i = int(old.size()); i < shipped.size(); ++i) {
            Question expected = shipped[i];
            expected.number = int(worked.size()) + i - int(old.size()) + 1;
            QCOMPARE(now[expected.number - 1], expected);
        }
        // the changed third and the own last one are the teacher's; the fifth does not come back
        QCOMPARE(now[2].text, old[2].text + QStringLiteral("\r\nПодумай хорошенько."));
        QCOMPARE(now[int(worked.size()) - 1].text, QStringLiteral("Своя задача учительницы: ") + old[0].text);
        QVERIFY(!fingerprints(now).contains(bank::contentFingerprint(old[4])));
        QCOMPARE(report.levels[level - 1].kept, 2);
        QCOMPARE(report.levels[level - 1].added, int(shipped.size() - old.size()));
    }

    // A bank of a teacher's own questions only (built from her sources) gets
    // none of the shipped ones.
    void bankWithoutShippedQuestions()
    {
        const QString folder = unpack(releaseNames().first(), fresh());
        bank::BankTables b(QStringLiteral("own"), 2);
        b.open(QDir(folder).filePath(bank::bankDef(2).file));
        b.connection().begin();
        const int count = bank::questionCount(b);
        Question own = bank::readQuestion(b, 1);
        own.text = QStringLiteral("Только своя задача");
        own.clues = {};
        for (int n = count; n >= 1; --n)
            bank::deleteQuestion(b, n);
        bank::appendQuestion(b, own);
        b.connection().commit();
        b.close();
        const bank::UpgradeReport report = bank::upgradeFolder(folder, shippedDir, version);
        QCOMPARE(report.levels[1].added, 0);
        const QList<Question> now = questionsIn(folder, 2);
        QCOMPARE(now.size(), 1);
        QCOMPARE(now[0].text, own.text);
    }

    // A fault in one level's bank (rows of a question missing) leaves every
    // bank exactly as it was, also those written before it.
    void soundAfterwards()
    {
        const QString folder = unpack(releaseNames().first(), fresh());
        bank::upgradeFolder(folder, shippedDir, version);
        for (int level = 1; level <= 4; ++level)
            QCOMPARE(bank::checkBankFile(QDir(folder).filePath(bank::bankDef(level).file), level), QStringList());
    }

    void faultLeavesEveryBank()
    {
        const QString folder = unpack(releaseNames().first(), fresh());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(QDir(folder).filePath(bank::bankDef(3).file));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM naim2 WHERE nomvopr = 7")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        QList<QByteArray> before;
        for (int level = 1; level <= 4; ++level)
            before << bytes(QDir(folder).filePath(bank::bankDef(level).file));
        bool refused = false;
        try {
            bank::upgradeFolder(folder, shippedDir, version);
        } catch (const toolkit::Error &e) {
            refused = e.text().contains(QStringLiteral("7"));
        }
        QVERIFY(refused);
        for (int level = 1; level <= 4; ++level)
            QVERIFY2(bytes(QDir(folder).filePath(bank::bankDef(level).file)) == before[level - 1], qPrintable(QString::number(level)));
    }

    void welcomeLine_data()
    {
        QTest::addColumn<QList<int>>("added");
        QTest::addColumn<int>("renewed");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << QList<int>{0, 0, 0, 0} << 0 << QString();
        QTest::newRow("1.0-1") << QList<int>{0, 30, 15, 10} << 72
                               << QStringLiteral("В банки добавлены новые вопросы: уровень 2 — 30, уровень 3 — 15, Прозорлин — 10. "
                                                 "У 72 прежних задач теперь есть подсказки и решение по шагам.");
        QTest::newRow("one level") << QList<int>{3, 0, 0, 0} << 0 << QStringLiteral("В банки добавлены новые вопросы: уровень 1 — 3.");
        QTest::newRow("renewed 21") << QList<int>{0, 0, 0, 0} << 21
                                    << QStringLiteral("У 21 прежней задачи теперь есть подсказки и решение по шагам.");
        QTest::newRow("renewed 11") << QList<int>{0, 0, 0, 0} << 11
                                    << QStringLiteral("У 11 прежних задач теперь есть подсказки и решение по шагам.");
    }
    void welcomeLine()
    {
        QFETCH(QList<int>, added);
        QFETCH(int, renewed);
        QFETCH(QString, line);
        bank::UpgradeReport r;
        for (int level = 1; level <= 4; ++level)
            r.levels << bank::LevelUpgrade{level, added[level - 1], level == 2 ? renewed : 0, 0};
        QCOMPARE(r.welcomeLine(), line);
    }

    // The program's start: the user's banks of the first release brought up
    // once, said in the welcome box; a folder the account cannot write, and a
    // folder already up to date, are left alone.
    void atStart()
    {
        const QString data = fresh() + QStringLiteral("/data/");
        QDir().mkpath(data + QStringLiteral("db"));
        for (int level = 1; level <= 4; ++level)
            QVERIFY(QFile::copy(shippedDir + bank::bankDef(level).file, data + QStringLiteral("db/") + bank::bankDef(level).file));
        const bank::Location dataFolder{data, QString(), bank::Location::Installed};
        const QString folder = unpack(releaseNames().first(), fresh()) + QLatin1Char('/');
        const bank::Location user{folder, QString(), bank::Location::User};
        QVERIFY(bank::upgradeAtStart(user, dataFolder, version).startsWith(QStringLiteral("В банки добавлены новые вопросы: уровень 1 — 180, уровень 2 — ")));
        QCOMPARE(bank::upgradeAtStart(user, dataFolder, version), QString());
        // a school's folder a pupil only reads
        const QString school = unpack(releaseNames().first(), fresh()) + QLatin1Char('/');
        const QByteArray before = bytes(school + bank::bankDef(2).file);
        for (int level = 1; level <= 4; ++level)
            QFile::setPermissions(school + bank::bankDef(level).file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (QFileInfo(school + bank::bankDef(2).file).isWritable())
            QSKIP("this account writes read-only files (root): the pupil's case is the clean-machine test's");
        QCOMPARE(bank::upgradeAtStart({school, QString(), bank::Location::School}, dataFolder, version), QString());
        QCOMPARE(bytes(school + bank::bankDef(2).file), before);
    }

    // The banks of a release pushed to the server, then brought up there.
    void onServer_data() { fromEachRelease_data(); }
    void onServer()
    {
        QFETCH(QString, release);
        const TestDatabase db;
        bank::pushBanks(unpack(release, fresh()), db.connection(), false);
        const bank::UpgradeReport report = bank::upgradeServerBanks(db.connection(), shippedDir, version);
        QCOMPARE(report.levels.size(), 4);
        for (int level = 1; level <= 4; ++level) {
            bank::BankTables b(QStringLiteral("server-look"), level);
            b.openServer(db.connection());
            QCOMPARE(questionsOf(b), shippedQuestions(level));
        }
        QCOMPARE(bank::upgradeServerBanks(db.connection(), shippedDir, version).added(), 0);
        QCOMPARE(bank::checkServer(db.connection()), QStringList());
    }

    // The bank tool on the server: push without a folder takes the
    // program's banks (said on stderr), update brings the first release's
    // banks up there and says so.
    void toolOnServer()
    {
        const TestDatabase db;
        QProcess tool;
        tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {QStringLiteral("push"), db.connection()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY2(QString::fromUtf8(tool.readAllStandardError()).contains(QStringLiteral("Папка банков: " PROGRAM_DIR "db/")),
                 "push without a folder names the program's banks folder");
        bank::BankTables pushed(QStringLiteral("pushed"), 2);
        pushed.openServer(db.connection());
        QCOMPARE(bank::questionCount(pushed), int(questionsIn(QStringLiteral(PROGRAM_DIR "db"), 2).size()));
        pushed.close();
        // brought up once, then replaced by the first release's banks: the record goes with the old questions
        bank::upgradeServerBanks(db.connection(), shippedDir, version);
        const QString first = unpack(releaseNames().first(), fresh());
        tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {QStringLiteral("push"), first, db.connection(), QStringLiteral("--overwrite")});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {QStringLiteral("update"), db.connection()});
        QVERIFY(tool.waitForFinished(60000));
        const QString said = QString::fromUtf8(tool.readAllStandardOutput());
        QCOMPARE(tool.exitCode(), 0);
        // the questions the tool's banks hold beyond the first release's, said level by level
        bank::UpgradeReport expected;
        for (int level = 1; level <= 4; ++level)
            expected.levels << bank::LevelUpgrade{level, int(questionsIn(QStringLiteral(PROGRAM_DIR "db"), level).size() - questionsIn(first, level).size()), 0, 0};
        QVERIFY(expected.added() > 0);
        QVERIFY2(said.contains(expected.welcomeLine()), qPrintable(said + QStringLiteral(" / ") + expected.welcomeLine()));
        // as the banks the tool itself ships (the program folder's, which a
        // developer's build keeps while the sources move on)
        for (int level = 1; level <= 4; ++level) {
            bank::BankTables b(QStringLiteral("server-look"), level);
            b.openServer(db.connection());
            QCOMPARE(questionsOf(b), questionsIn(QStringLiteral(PROGRAM_DIR "db"), level));
        }
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
