// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds what it reads and keeps its banks: a portable
// folder, an installed tree, a school-wide folder, the user's own.
#include "bank/locations.h"
#include "bank/store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Checks, on a throwaway folder tree, which data folder, banks folder and results file the bank
// code picks for a given program folder. Qt Test calls init() before each test function and each
// data row, so every one starts from an empty tree and the same environment variables. A test then
// lays out the files that stand for one kind of installation, asks for a Location and compares its
// folder and kind. The environment is shared by the whole process: what a test puts there lasts
// until the next init() resets it.
class TstLocations : public QObject {
    Q_OBJECT
private slots:
    void init();
    void portableFolderFirst();
    void installedTree();
    void dataThroughXdgDataDirs();
    void schoolFolderFromConfig_data();
    void schoolFolderFromConfig();
    void userBanksFilledOnceNeverOverwritten();
    void shippedBanksPlayedWhenNoCopyCanBeMade();
    void resultsBesideTheirOwnBanks();
    void recordInTheUsersFolderIsPrivate();
    void targetFromConfig_data();
    void targetFromConfig();

private:
    QString path(const QString &p) const { return dir.path() + QLatin1Char('/') + p; }
    // Creates the parent folders first, since opening a file for writing does not. A failed
    // QVERIFY here leaves only this helper: the failure is recorded, but the calling test runs on.
    void touch(const QString &p)
    {
        QDir().mkpath(QFileInfo(path(p)).path());
        QFile f(path(p));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // One folder serves all tests and is deleted with the test object, so init() has to empty it
    // between them.
    QTemporaryDir dir;
};

void TstLocations::init()
{
    // Removes the folder itself along with its contents, so it must be made again at the same
    // path, which dir.path() keeps returning.
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    // With this variable unset the user's data folder falls back to .local/share under HOME, which
    // is where the tests expect it.
    qunsetenv("XDG_DATA_HOME");
    // Names a file that does not exist unless a test writes it, so a configuration on the machine
    // running the tests has no say.
    qputenv("MYSLEBOR_CONFIG", path(QStringLiteral("none.conf")).toUtf8());
    // Keeps a copy of the program installed on this machine from being found in the system data
    // folders.
    qputenv("XDG_DATA_DIRS", path(QStringLiteral("nowhere")).toUtf8());
}

void TstLocations::portableFolderFirst()
{
    touch(QStringLiteral("prog/help/rules.rtf"));
    QDir().mkpath(path(QStringLiteral("prog/db")));
    // init() has already put this name in MYSLEBOR_CONFIG, so writing the file is enough to bring
    // the setting into force.
    QFile conf(path(QStringLiteral("none.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("banks = /srv/school\n"); // a portable copy keeps its own banks even so
    conf.close();
    const bank::Location data = bank::dataFolder(path(QStringLiteral("prog")));
    const bank::Location banks = bank::banksFolder(path(QStringLiteral("prog")));
    QCOMPARE(data.folder, path(QStringLiteral("prog/")));
    QCOMPARE(banks.folder, path(QStringLiteral("prog/db/")));
    QCOMPARE(banks.kind, bank::Location::Portable);
}

void TstLocations::installedTree()
{
    touch(QStringLiteral("usr/bin/myslebor"));
    // the data folder where the build installs it (../share/myslebor unless configured otherwise)
    const QString share = QDir::cleanPath(QStringLiteral("usr/bin/") + bank::installedDataFromBin());
    // cleanPath has folded the ".." away: usr/bin/../share/myslebor becomes usr/share/myslebor,
    // the form the comparison below needs.
    touch(share + QStringLiteral("/help/rules.rtf"));
    const bank::Location data = bank::dataFolder(path(QStringLiteral("usr/bin")));
    QCOMPARE(data.folder, path(share + QLatin1Char('/')));
    QCOMPARE(bank::installedDataFromBin(), QStringLiteral("../share/myslebor")); // as the test command configures it
    QCOMPARE(data.kind, bank::Location::Installed);
    // There is no db folder beside the program and no configuration file, so the choice falls to
    // the user's own folder under HOME.
    const bank::Location banks = bank::banksFolder(path(QStringLiteral("usr/bin")));
    QCOMPARE(banks.folder, path(QStringLiteral("home/.local/share/myslebor/db/")));
    QCOMPARE(banks.kind, bank::Location::User);
}

void TstLocations::dataThroughXdgDataDirs()
{
    touch(QStringLiteral("opt/bin/myslebor"));
    touch(QStringLiteral("xdg2/myslebor/help/rules.rtf"));
    // The first folder of the list is never created, so the search has to go past a miss to reach
    // the second.
    qputenv("XDG_DATA_DIRS", (path(QStringLiteral("xdg1")) + QLatin1Char(':') + path(QStringLiteral("xdg2"))).toUtf8());
    QCOMPARE(bank::dataFolder(path(QStringLiteral("opt/bin"))).folder, path(QStringLiteral("xdg2/myslebor/")));
}

void TstLocations::schoolFolderFromConfig_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("folder"); // relative to the test folder; empty: the user's
    QTest::newRow("one line") << QByteArray("banks = SCHOOL\n") << "SCHOOL/";
    QTest::newRow("comment and blanks") << QByteArray("# the computer room\n\n  banks=SCHOOL  \n") << "SCHOOL/";
    QTest::newRow("commented out") << QByteArray("# banks = SCHOOL\n") << "";
    // One letter short of "banks": the name of a setting must match in full.
    QTest::newRow("other setting") << QByteArray("bank = SCHOOL\n") << "";
    QTest::newRow("empty value") << QByteArray("banks =\n") << "";
}

void TstLocations::schoolFolderFromConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, folder);
    QFile conf(path(QStringLiteral("school.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The temporary path differs from run to run, so the rows carry the placeholder SCHOOL and the
    // real path goes in here.
    conf.write(config.replace("SCHOOL", path(QStringLiteral("school")).toUtf8()));
    conf.close();
    qputenv("MYSLEBOR_CONFIG", conf.fileName().toUtf8());
    const bank::Location banks = bank::banksFolder(path(QStringLiteral("usr/bin")));
    // Only the emptiness of this column is used: rows that name a folder are all compared with
    // school/ below.
    if (folder.isEmpty()) {
        QCOMPARE(banks.kind, bank::Location::User);
        return;
    }
    QCOMPARE(banks.kind, bank::Location::School);
    // The setting has no trailing slash, the result has one. The folder was never created, so a
    // configured folder is reported whether or not it exists.
    QCOMPARE(banks.folder, path(QStringLiteral("school/")));
    QVERIFY(banks.why.contains(conf.fileName()));
    // the games are the player's own: never in the shared folder
    QCOMPARE(bank::resultsFile(banks), path(QStringLiteral("home/.local/share/myslebor/results.sqlite")));
}

void TstLocations::resultsBesideTheirOwnBanks()
{
    for (auto kind : {bank::Location::Portable, bank::Location::User}) {
        // Built by hand as folder, reason and kind: resultsFile() needs no folder search before
        // it.
        const bank::Location banks{path(QStringLiteral("own/")), QString(), kind};
        QCOMPARE(bank::resultsFile(banks), path(QStringLiteral("own/results.sqlite")));
    }
}

// In the user's data folder the record of games is the user's alone, even in
// a home every account may read.
void TstLocations::recordInTheUsersFolderIsPrivate()
{
    // With no umask, files get exactly the permissions the code asks for, so a strict umask on the
    // test machine cannot hide a missing restriction. No check that could return early stands
    // before the old value is put back.
    const mode_t before = umask(0);
    QDir().mkpath(path(QStringLiteral("home")));
    QFile::setPermissions(path(QStringLiteral("home")), QFileDevice::Permissions(0x7777));
    const QString own = bank::resultsFile({path(QStringLiteral("home/.local/share/myslebor/db/")), QString(), bank::Location::User});
    const QString school = bank::resultsFile({path(QStringLiteral("school/")), QString(), bank::Location::School});
    umask(before);
    for (const QString &file : {own, school}) {
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // Qt keeps permissions as hex digits: 0x0077 covers group and others, 0x0600 is reading
        // and writing by the user. The folder holding the file must be closed to others as well.
        QCOMPARE(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(file).permissions() & 0x0600, QFileDevice::Permissions(0x0600));
        QCOMPARE(QFileInfo(QFileInfo(file).path()).permissions() & 0x0077, QFileDevice::Permissions());
    }
    QVERIFY(!school.startsWith(path(QStringLiteral("school/"))));
    // a portable copy's record is left to its folder, which its users share
    const QString portable = bank::resultsFile({path(QStringLiteral("portable/db/")), QString(), bank::Location::Portable});
    // For a portable copy only the path is worked out; the file is not created, unlike the two
    // above.
    QVERIFY(!QFileInfo::exists(portable));
}

void TstLocations::userBanksFilledOnceNeverOverwritten()
{
    touch(QStringLiteral("usr/share/myslebor/help/rules.rtf"));
    QDir().mkpath(path(QStringLiteral("usr/share/myslebor/db")));
    for (int level = 1; level <= 4; ++level)
        bank::createBank(path(QStringLiteral("usr/share/myslebor/db/db%1.sqlite").arg(level)), level);
    const bank::Location data = bank::dataFolder(path(QStringLiteral("usr/bin")));
    const bank::Location banks = bank::banksFolder(path(QStringLiteral("usr/bin")));
    // An empty string means success; otherwise the result is a message for the user.
    QCOMPARE(bank::prepareBanks(banks, data), QString());
    for (int level = 1; level <= 4; ++level)
        QVERIFY(QFile::exists(banks.folder + QStringLiteral("db%1.sqlite").arg(level)));
    // a teacher's bank stays as it is
    QFile mine(banks.folder + QStringLiteral("db2.sqlite"));
    // This text is no valid bank, so if it survives the next call, a file's mere presence is what
    // protects it, not its contents.
    QVERIFY(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mine.write("the teacher's");
    mine.close();
    QVERIFY(QFile::remove(banks.folder + QStringLiteral("db3.sqlite")));
    // The second call meets both cases at once: db2 is there but altered, db3 is gone.
    QCOMPARE(bank::prepareBanks(banks, data), QString());
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("the teacher's"));
    QVERIFY(QFile::exists(banks.folder + QStringLiteral("db3.sqlite"))); // a missing one comes back
    QVERIFY(!QFile::exists(banks.folder + QStringLiteral("db3.sqlite.new")));
    // nothing is copied into a portable or school folder; a school folder
    // that is not there is said so, naming it and the configuration file
    bank::Location school{path(QStringLiteral("school/")), QStringLiteral("школа"), bank::Location::School};
    // The school folder has not been made yet, so this call must return a message and, as checked
    // below, must not create the folder.
    const QString missing = bank::prepareBanks(school, data);
    QVERIFY2(missing.contains(path(QStringLiteral("school"))) && missing.contains(QStringLiteral("не найдена"))
                 && missing.contains(bank::configFile()),
             qPrintable(missing));
    QVERIFY(!QFileInfo::exists(school.folder));
    // Once the folder exists, even empty, there is nothing to complain of.
    QDir().mkpath(school.folder);
    QCOMPARE(bank::prepareBanks(school, data), QString());
}

void TstLocations::shippedBanksPlayedWhenNoCopyCanBeMade()
{
    touch(QStringLiteral("ro/share/myslebor/help/rules.rtf"));
    QDir().mkpath(path(QStringLiteral("ro/share/myslebor/db")));
    const bank::Location data = bank::dataFolder(path(QStringLiteral("ro/bin")));
    // The db folder exists but is empty at this point: the folder alone does not count as shipped
    // banks.
    QCOMPARE(bank::shippedBanks(data).folder, QString()); // no banks shipped: none to play
    for (int level = 1; level <= 4; ++level)
        bank::createBank(path(QStringLiteral("ro/share/myslebor/db/db%1.sqlite").arg(level)), level);
    // The kind is ReadOnly although no permissions were changed: it follows from asking for the
    // shipped banks, not from a failed write.
    const bank::Location shipped = bank::shippedBanks(data);
    QCOMPARE(shipped.folder, data.folder + QStringLiteral("db/"));
    QCOMPARE(shipped.kind, bank::Location::ReadOnly);
    // the record of games is never written beside them
    QVERIFY(!bank::resultsFile(shipped).startsWith(shipped.folder));
}

// The class is declared in full above, so the members defined after this line still belong to the
// test.
QTEST_GUILESS_MAIN(TstLocations)
// The share of right answers the chooser aims at, from the school's file.
void TstLocations::targetFromConfig_data()
{
    QTest::addColumn<QByteArray>("conf"); // empty: no file
    QTest::addColumn<double>("target");
    QTest::newRow("no file") << QByteArray() << 0.75;
    QTest::newRow("no line") << QByteArray("banks = /srv/x\n") << 0.75;
    QTest::newRow("a fraction") << QByteArray("target = 0.8\n") << 0.8;
    QTest::newRow("a Russian comma") << QByteArray("target = 0,65\n") << 0.65;
    QTest::newRow("a percentage") << QByteArray("target = 85 %\n") << 0.85;
    // A number too large for a fraction is read as a percentage even without the sign: 70 gives
    // 0.7.
    QTest::newRow("a percentage without the sign") << QByteArray("target=70") << 0.7;
    QTest::newRow("too low: kept at 0.6") << QByteArray("target = 0.3\n") << 0.6;
    QTest::newRow("too high: kept at 0.9") << QByteArray("target = 99 %\n") << 0.9;
    QTest::newRow("not a number") << QByteArray("target = много\n") << 0.75;
    // Infinity falls back to the default 0.75 and is not cut to the upper limit of 0.9, as 99 %
    // is.
    QTest::newRow("infinite") << QByteArray("target = inf\n") << 0.75;
    QTest::newRow("a comment is not read") << QByteArray("# target = 0.9\n") << 0.75;
    QTest::newRow("beside the banks line") << QByteArray("# the school\nbanks = /srv/x\ntarget = 0.7\n") << 0.7;
}

void TstLocations::targetFromConfig()
{
    QFETCH(QByteArray, conf);
    QFETCH(double, target);
    // For the row without a file MYSLEBOR_CONFIG still names the missing file set by init().
    if (!conf.isEmpty()) {
        QFile f(path(QStringLiteral("target.conf")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conf);
        f.close();
        qputenv("MYSLEBOR_CONFIG", f.fileName().toUtf8());
    }
    // QCOMPARE compares doubles with a small tolerance, so 85 divided by 100 need not equal 0.85
    // to the last bit.
    QCOMPARE(bank::learnerTarget(), target);
}

#include "tst_locations.moc"
