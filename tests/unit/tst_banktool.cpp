// SPDX-License-Identifier: GPL-3.0-or-later
// The bank tool's commands: the table runs exactly the commands the help
// names, and every command takes its banks folder as --db DB_DIR, its older
// form without --db meaning the same.
#include "bank/tool/commands.h"
#include "bank/tool/usage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built bank tool as a child process and judges it from outside, by its exit status, its
// two output streams and the files it leaves. initTestCase builds one set of banks inside m_dir,
// which later cases read through the {db} placeholder. The data functions hold command lines as
// patterns; words() turns a pattern into arguments and runTool() runs them. bothForms wants equal
// results from two spellings of a command, while mistyped wants a refusal that leaves its folder
// empty.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// PROGRAM_DIR is joined to the program's name as a string literal, so it has to end with a
// separator. The arguments go as a list with no shell between, so a path with spaces needs no
// quoting.
Run runTool(const QStringList &args)
{
    QProcess tool;
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), args);
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
}

// the files under a folder, by their path in it, with their bytes
QMap<QString, QByteArray> filesIn(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // Keys are relative so that two folders can be compared: x/1/q under x and y/1/q under y both
    // become 1/q. Hidden files and empty subfolders leave no entry.
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files[QDir(dir).relativeFilePath(f.fileName())] = f.readAll();
    }
    return files;
}

} // namespace

class TstBankTool : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tableIsTheHelp();
    void bothForms_data();
    void bothForms();
    void mistyped_data();
    void mistyped();

private:
    QTemporaryDir m_dir;
    // the words of a case, with {db} (the built banks), {a} and {b} (two fresh folders) filled in
    QStringList words(const QString &pattern, const QString &a, const QString &b) const;
};

void TstBankTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Qt Test runs this once before the cases and skips them if it fails, so a failed build is
    // reported here with the tool's own stderr.
    const Run built = runTool({"build", QStringLiteral(SOURCE_DIR "assets/bank"), m_dir.filePath("db")});
    QVERIFY2(built.status == 0, qPrintable(built.err));
}

QStringList TstBankTool::words(const QString &pattern, const QString &a, const QString &b) const
{
    QStringList out;
    // The pattern is split before the placeholders are filled in, so a folder whose path holds a
    // space stays one argument. It also means that words in a pattern are parted by exactly one
    // space.
    for (QString w : pattern.split(QLatin1Char(' '))) {
        w.replace(QStringLiteral("{db}"), m_dir.filePath("db"));
        w.replace(QStringLiteral("{src}"), QStringLiteral(SOURCE_DIR "assets/bank"));
        w.replace(QStringLiteral("{mdb}"), QStringLiteral(FIXTURES_DIR "mdb"));
        w.replace(QStringLiteral("{a}"), a);
        w.replace(QStringLiteral("{b}"), b);
        out << w;
    }
    return out;
}

void TstBankTool::tableIsTheHelp()
{
    QStringList table;
    for (const banktool::Command &c : banktool::commands())
        table << QString::fromLatin1(c.name);
    // Comparing the lists whole checks the order and the number of commands too, not just that the
    // same names occur.
    QCOMPARE(table, toolkit::usageCommands(banktool::usage()));
    for (const QString &name : table)
        QCOMPARE(QString::fromLatin1(banktool::command(name)->name), name);
    QVERIFY(!banktool::command(QStringLiteral("no-such-command")));
}

void TstBankTool::bothForms_data()
{
    // the older form and the form with --db; {a} the folder the first
    // writes, {b} the second's; what they print and write must agree
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("withDb");
    QTest::addColumn<int>("status");
    QTest::newRow("build") << "build {src} {a}" << "build {src} --db {b}" << 0;
    QTest::newRow("build, the option first") << "build {src} {a} --keep-existing" << "build --db {b} {src} --keep-existing" << 0;
    // Here --db names the folder that is read, so {b} stands as the plain argument and is still
    // the second run's output.
    QTest::newRow("export") << "export {db} {a}" << "export {b} --db {db}" << 0;
    QTest::newRow("check") << "check {db}" << "check --db {db}" << 0;
    QTest::newRow("explain") << "explain 2 13 {db}" << "explain 2 13 --db {db}" << 0;
    QTest::newRow("explain: a choose-one question") << "explain 1 1 {db}" << "explain 1 1 --db {db}" << 0;
    // A refusal is compared as well: both forms have to fail with 1 and the same words.
    QTest::newRow("explain: no such question") << "explain 1 999 {db}" << "explain 1 999 --db {db}" << 1;
    QTest::newRow("import-mdb") << "import-mdb {mdb} {a}" << "import-mdb {mdb} --db {b}" << 0;
}

void TstBankTool::bothForms()
{
    QFETCH(QString, older);
    QFETCH(QString, withDb);
    QFETCH(int, status);
    // Fresh for each row, since Qt Test calls the function once per row; nothing written by an
    // earlier row can reach the comparison.
    QTemporaryDir a, b;
    const Run one = runTool(words(older, a.path(), b.path()));
    const Run two = runTool(words(withDb, a.path(), b.path()));
    QVERIFY2(one.status == status, qPrintable(one.err));
    QCOMPARE(two.status, one.status);
    // The two runs write to different folders, so the second's path is turned into the first's
    // before the texts are compared. Stderr is compared as it stands.
    QCOMPARE(QString(two.out).replace(b.path(), a.path()), one.out);
    QCOMPARE(two.err, one.err);
    // For rows that name neither {a} nor {b}, such as check, this compares two folders the tool
    // was not told about.
    QCOMPARE(filesIn(b.path()), filesIn(a.path()));
}

void TstBankTool::mistyped_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says"); // on stderr
    // In this table status 2 goes with the usage text, and status 1 with a message about the
    // particular mistake.
    QTest::newRow("a folder twice: build") << "build {src} {a} --db {a}" << 2 << "Использование:";
    QTest::newRow("a folder twice: check") << "check {db} --db {db}" << 2 << "Использование:";
    QTest::newRow("a folder twice: explain") << "explain 2 13 {db} --db {db}" << 2 << "Использование:";
    QTest::newRow("a folder twice: export") << "export {db} {a} --db {db}" << 2 << "Использование:";
    QTest::newRow("--db without a folder") << "check --db" << 1 << "После --db нужна папка банков";
    QTest::newRow("--db without a folder: explain") << "explain 2 13 --db" << 1 << "После --db нужна папка банков";
    QTest::newRow("too many words") << "explain 2 13 {db} {a}" << 2 << "Использование:";
    // the rooms of init-server and upgrade-server: a pair for each, refused before any server is asked
    QTest::newRow("a room without its computers") << "init-server host=/nonexistent --room class5" << 1 << "у каждого класса своя пара";
    QTest::newRow("a room named twice") << "init-server host=/nonexistent --room class5 --computers 2 --room class5 --computers 3" << 1
                                        << "у каждого класса своя пара";
    // Zero lies just below the range of 1 to 99 that the message names.
    QTest::newRow("no computers") << "upgrade-server host=/nonexistent --room class5 --computers 0" << 1 << "N — от 1 до 99";
    QTest::newRow("a room's name") << "init-server host=/nonexistent --room Class-5 --computers 2" << 1 << "строчные латинские буквы";
}

void TstBankTool::mistyped()
{
    QFETCH(QString, args);
    QFETCH(int, status);
    QFETCH(QString, says);
    QTemporaryDir a;
    // {a} and {b} get the same folder, so the emptiness check below covers both placeholders.
    const Run run = runTool(words(args, a.path(), a.path()));
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
    QVERIFY(QDir(a.path()).isEmpty()); // nothing written
}

QTEST_GUILESS_MAIN(TstBankTool)
#include "tst_banktool.moc"
