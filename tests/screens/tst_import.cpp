// SPDX-License-Identifier: GPL-3.0-or-later
// Old Access banks written by an independent Access-format writer come back
// exactly, and play.
#include "support/bankfixture.h"
#include "support/testsupport.h"

#include "bank/integrity.h"
#include "bank/mdbimport.h"
#include "levels/tform2.h"
#include "levels/tform5.h"
#include "app/application.h"
#include "screen/forms.h"
#include "toolkit/error.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <glib.h>
#include <mdbtools.h>

namespace {

// FIXTURES_DIR is joined to the literal after it at compile time, so its value has to end with a
// slash.
QString fixture(int level) { return QStringLiteral(FIXTURES_DIR "mdb/db%1.mdb").arg(level); }

// every row of a table, fields joined by "|", NULL shown as "<null>"
QStringList rows(const QString &path, int level, const char *table)
{
    return tableRows(path, level, table, QStringLiteral("<null>"));
}

QString errorOf(const std::function<void()> &f)
{
    // An empty result means that nothing was thrown, so a test that looks for a piece of the
    // message also fails when the call wrongly succeeds. Only toolkit::Error is caught; another
    // exception goes on and ends the test.
    try {
        f();
    } catch (const toolkit::Error &e) {
        return e.text();
    }
    return QString();
}

} // namespace

// All tests share one temporary folder, which goes with its contents when the object is destroyed.
// Files of one test are still there for the next, so each test uses file names of its own or
// passes overwrite = true where a name comes up again.
class TstImport : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(dir.isValid()); }

    void level1Exact();
    void level2And3Exact();
    void level4ExactWithNulls();
    void importedBanksAreSound();
    void existingBankKeptWithoutOverwrite();
    void badInput_data();
    void badInput();
    void typesThatFit();
    void toolImportsAFolder();
    void importedBanksPlay();
    void damagedAccessFiles_data();
    void damagedAccessFiles();
    void oldJournalStaysWithTheOldFile();
    void allTargetsCheckedFirst();

private:
    QString target(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

void TstImport::level1Exact()
{
    const QString db = target("db1.sqlite");
    const bank::ImportResult r = bank::importMdb(fixture(1), 1, db, false);
    // The count covers both tables: 5 rows of table1 and 19 of table2.
    QCOMPARE(r.rows, 5 + 19);
    const QStringList t1 = rows(db, 1, "table1");
    QCOMPARE(t1.size(), 5);
    // nomv: the auto-numbered column, as stored
    for (int i = 0; i < 5; ++i)
        QVERIFY2(t1[i].startsWith(QString::number(i + 1) + QLatin1Char('|')), qPrintable(t1[i]));
    QVERIFY(t1[4].endsWith(QStringLiteral("|3|3|6|10"))); // kolv, prav, och, vrem of question 5
    QVERIFY(t1[3].endsWith(QStringLiteral("|5|3|10|300")));
    OpenBank b(db, 1);
    bank::Table &q = b["table1"];
    // fieldText() reads the row the table stands on, so locate() has to succeed first. Question 4
    // holds the longest text of the bank and is used again in importedBanksPlay().
    QVERIFY(q.locate(QStringLiteral("nomv"), 4));
    const QString diary = q.fieldText(QStringLiteral("vopr"));
    // the long memo, whole
    QCOMPARE(diary.size(), 21245);
    QCOMPARE(diary.toUtf8().size(), 37544);
    // 142 line ends make 143 lines, the number of blocks importedBanksPlay() expects on the
    // screen. The two sizes above differ because letters outside ASCII take more than one byte in
    // UTF-8.
    QCOMPARE(diary.count(QStringLiteral("\r\n")), 142);
    // The sizes and the count would stay the same if one letter were swapped for another of equal
    // length; the hash would not.
    QCOMPARE(QCryptographicHash::hash(diary.toUtf8(), QCryptographicHash::Sha256).toHex(),
             QByteArray("8c16b2167afa5c82c440391d003f233a3d8340002d0ac4759a4a92b5072dbf0c"));
    QVERIFY(diary.startsWith(QStringLiteral("Дневник белочки Прыски\r\n")));
    QVERIFY(diary.endsWith(QStringLiteral("Вопрос: в какой день Прыска нашла больше всего орехов?")));
    QVERIFY(q.locate(QStringLiteral("nomv"), 2));
    QCOMPARE(q.fieldText(QStringLiteral("vopr")).count(QStringLiteral("\r\n")), 2);
    // variants with «», ё, Ё and ASCII quotes
    const QStringList t2 = rows(db, 1, "table2");
    QCOMPARE(t2.size(), 19);
    QCOMPARE(t2.mid(7, 4), (QStringList{"3|1|«Ёжик» и \"ёлка\"", "3|2|«Ель» и \"ежевика\"", "3|3|«Ёрш» и \"енот\"",
                                        "3|4|«Еда» и \"ёлочка\""}));
    QCOMPARE(t2.first(), QStringLiteral("1|1|Три"));
    QCOMPARE(t2.last(), QStringLiteral("5|3|Коля"));
}

void TstImport::level2And3Exact()
{
    const QString db2 = target("db2.sqlite");
    bank::importMdb(fixture(2), 2, db2, false);
    QCOMPARE(rows(db2, 2, "table1").size(), 3);
    QVERIFY(rows(db2, 2, "table1")[2].endsWith(QStringLiteral("|3|5|20")));
    QCOMPARE(rows(db2, 2, "table1")[1].count(QStringLiteral("\r\n")), 5);
    QCOMPARE(rows(db2, 2, "naim").mid(3, 4), (QStringList{"2|1|Саша|Футбол", "2|2|Дима|Плавание", "2|3|Егор|Шахматы", "2|4|Лёва|Лыжи"}));
    QStringList solutions;
    // section() with a start of 2 keeps what follows the second bar, so a row "2|3|3" adds "3" to
    // the list.
    for (const QString &r : rows(db2, 2, "nomotv"))
        solutions << r.section(QLatin1Char('|'), 2);
    QCOMPARE(solutions, (QStringList{"1", "3", "2", "3", "1", "2", "4", "2", "3", "1"}));

    const QString db3 = target("db3.sqlite");
    bank::importMdb(fixture(3), 3, db3, false);
    QCOMPARE(rows(db3, 3, "table1").size(), 2);
    QCOMPARE(rows(db3, 3, "naim2").mid(3), (QStringList{"2|1|Лена|Красная краска", "2|2|Света|Синяя краска", "2|3|Юля|Жёлтая краска"}));
    QCOMPARE(rows(db3, 3, "nomotv1").first(), QStringLiteral("1|1|1"));
    QCOMPARE(rows(db3, 3, "nomotv2").last(), QStringLiteral("2|3|3"));
}

void TstImport::level4ExactWithNulls()
{
    const QString db = target("db4.sqlite");
    bank::importMdb(fixture(4), 4, db, false);
    const QStringList t1 = rows(db, 4, "table1");
    QCOMPARE(t1.size(), 6);
    QStringList kinds, kols;
    for (const QString &r : t1) {
        kinds << r.section(QLatin1Char('|'), 2, 2);
        kols << r.section(QLatin1Char('|'), 3, 3);
    }
    // kinds stored with Access's Unicode compression come back as written
    QCOMPARE(kinds, (QStringList{"#one", "#table", "#text", "#one", "#table", "#text"}));
    // The rows without a count are questions 3 and 6, the two of kind "#text", and the same two
    // have their answers in otvtext. The marker keeps NULL apart from an empty string and from 0,
    // which an import that lost the difference would give.
    QCOMPARE(kols, (QStringList{"4", "3", "<null>", "3", "2", "<null>"}));
    QCOMPARE(t1[2].section(QLatin1Char('|'), 1, 1).count(QStringLiteral("\r\n")), 3);
    QCOMPARE(rows(db, 4, "otvtext"), (QStringList{"3|Ёлка", "6|Телёнок"}));
    QCOMPARE(rows(db, 4, "otvone"), (QStringList{"1|4", "4|2"}));
    QCOMPARE(rows(db, 4, "naimone").size(), 7);
    QCOMPARE(rows(db, 4, "naimtab").last(), QStringLiteral("5|2|Оля|Рисовать"));
    // The number of rows agrees with the counts read from table1 above: question 2 has count 3 and
    // three rows here, question 5 has count 2 and two rows.
    QCOMPARE(rows(db, 4, "otvtab"), (QStringList{"2|1|2", "2|2|3", "2|3|1", "5|1|2", "5|2|1"}));
}

void TstImport::importedBanksAreSound()
{
    for (int level = 1; level <= 4; ++level) {
        // All four levels write to the same file, so from the second pass on the import also
        // replaces a bank of another level.
        const QString db = target("sound.sqlite");
        const bank::ImportResult r = bank::importMdb(fixture(level), level, db, true);
        QVERIFY2(r.defects.isEmpty(), qPrintable(r.defects.join(QLatin1Char('\n'))));
        QVERIFY(!QFile::exists(db + QStringLiteral(".import")));
    }
}

void TstImport::existingBankKeptWithoutOverwrite()
{
    const QString db = target("kept.sqlite");
    bank::importMdb(fixture(2), 2, db, false);
    const QByteArray before = [&] { QFile f(db); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QVERIFY(errorOf([&] { bank::importMdb(fixture(2), 2, db, false); }).contains(QStringLiteral("--overwrite")));
    QFile f(db);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    bank::importMdb(fixture(2), 2, db, true);
    QCOMPARE(rows(db, 2, "table1").size(), 3);
}

void TstImport::badInput_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("says");
    QTest::newRow("not an Access file") << QStringLiteral(FIXTURES_DIR "mdb/README.md") << 1 << "не является базой данных Access";
    QTest::newRow("missing file") << QStringLiteral(FIXTURES_DIR "mdb/db9.mdb") << 1 << "Не найден файл";
    // a Level 1 file read as Level 2: its table1 has no "nom"
    QTest::newRow("missing field") << fixture(1) << 2 << "таблица table1: нет поля nom";
    // a Level 2 file read as Level 3: no "naim1"
    QTest::newRow("missing table") << fixture(2) << 3 << "нет таблицы naim1";
}

void TstImport::badInput()
{
    QFETCH(QString, source);
    QFETCH(int, level);
    QFETCH(QString, says);
    // The data rows share this name, and none of them may create the file. The import is called
    // without overwrite, and a bank left by one row would fail the checks at the end of that row
    // and of those after it.
    const QString db = target("bad.sqlite");
    const QString text = errorOf([&] { bank::importMdb(source, level, db, false); });
    QVERIFY2(text.contains(says), qPrintable(text));
    if (level == 2 || level == 3)
        QVERIFY2(text.contains(QDir::toNativeSeparators(source)), qPrintable(text)); // names the file
    // nothing is written
    QVERIFY(!QFile::exists(db));
    QVERIFY(!QFile::exists(db + QStringLiteral(".import")));
}

void TstImport::typesThatFit()
{
    using bank::FieldType;
    QVERIFY(bank::mdbTypeFits(FieldType::Integer, MDB_LONGINT));
    QVERIFY(bank::mdbTypeFits(FieldType::Integer, MDB_INT));
    QVERIFY(!bank::mdbTypeFits(FieldType::Integer, MDB_TEXT));
    QVERIFY(!bank::mdbTypeFits(FieldType::Integer, MDB_DOUBLE));
    QVERIFY(bank::mdbTypeFits(FieldType::Memo, MDB_MEMO));
    // Fitting goes beyond equal types: a short text field may come from a memo, as an integer may
    // come from either width above. A number for a text field is refused, and so is an OLE field
    // for a memo.
    QVERIFY(bank::mdbTypeFits(FieldType::Text, MDB_MEMO));
    QVERIFY(!bank::mdbTypeFits(FieldType::Text, MDB_LONGINT));
    QVERIFY(!bank::mdbTypeFits(FieldType::Memo, MDB_OLE));
}

void TstImport::toolImportsAFolder()
{
    // an old installation's folder, names in capitals as Windows may keep them
    const QString old = dir.filePath(QStringLiteral("old"));
    QDir().mkpath(old);
    QFile::copy(fixture(1), old + QStringLiteral("/DB1.MDB"));
    QFile::copy(fixture(4), old + QStringLiteral("/db4.mdb"));
    const QString banks = dir.filePath(QStringLiteral("banks"));
    QProcess tool;
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {QStringLiteral("import-mdb"), old, banks});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(QFile::exists(banks + QStringLiteral("/db1.sqlite")));
    QVERIFY(QFile::exists(banks + QStringLiteral("/db4.sqlite")));
    // A level whose old file is not in the folder is left out without an error: the tool still
    // returned 0 with only levels 1 and 4 present.
    QVERIFY(!QFile::exists(banks + QStringLiteral("/db2.sqlite")));
    // again: nothing is replaced without the flag
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {QStringLiteral("import-mdb"), old, banks});
    QVERIFY(tool.waitForFinished(30000));
    // The exit code has a meaning only once the process has finished, hence the wait before it.
    // Both targets exist by now, so the run without the flag must fail.
    QCOMPARE(tool.exitCode(), 1);
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {QStringLiteral("import-mdb"), old, banks, QStringLiteral("--overwrite")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
}

void TstImport::importedBanksPlay()
{
    FakeServices fake(QSize(1024, 768));
    // The four banks are put into the fake's folder before createScreens(), so the screens find
    // the imported banks there. Overwrite is on, so a bank already in that place does not stop the
    // test.
    for (int level = 1; level <= 4; ++level)
        bank::importMdb(fixture(level), level, fake.folder() + bank::bankPath(level), true);
    createScreens();
    Form1->showScreen();
    Form1->N11Click();
    auto *l1 = static_cast<TForm2 *>(Form2);
    l1->Edit1->setText(QStringLiteral("5"));
    l1->CheckBox2->setChecked(false);
    l1->BitBtn3->click();
    QCOMPARE(l1->RadioGroup1->items(), (QStringList{"Три", "Четыре", "Пять", "Шесть"}));
    l1->RadioGroup1->setItemIndex(1);
    l1->BitBtn1->click();
    QCOMPARE(l1->Label15->text(), QStringLiteral("5"));
    // The timer's handler is called by hand four times, so the test gets past the pause without
    // waiting for real time.
    for (int i = 0; i < 4; ++i)
        l1->Timer1Timer(); // the pause after the answer
    l1->BitBtn2->click();
    l1->BitBtn2->click();
    QCOMPARE(l1->game().currentQuestion(), 4);
    // the diary, whole, line by line
    QCOMPARE(l1->DBMemo1->document()->blockCount(), 143);
    // The widget's plain text separates lines with "\n" alone, where the bank stores "\r\n". The
    // expected beginning therefore differs from the one in level1Exact(), though the text is the
    // same.
    QVERIFY(l1->DBMemo1->toPlainText().startsWith(QStringLiteral("Дневник белочки Прыски\n")));
    QVERIFY(l1->DBMemo1->toPlainText().endsWith(QStringLiteral("больше всего орехов?")));
    QCOMPARE(l1->RadioGroup1->count(), 5);

    l1->N2Click();
    auto *l4 = static_cast<TForm5 *>(Form5);
    l4->Edit2->setText(QStringLiteral("6"));
    l4->CheckBox1->setChecked(false);
    l4->BitBtn1->click();
    l4->BitBtn3->click();
    l4->BitBtn3->click(); // question 3: typed
    // The same word that level4ExactWithNulls() finds in otvtext for question 3, so the typed
    // answer is judged against imported data.
    l4->Edit1->setText(QStringLiteral("Ёлка"));
    l4->BitBtn2->click();
    QCOMPARE(l4->Memo1->toPlainText(), QStringLiteral("Вы ответили правильно!"));
    QCOMPARE(l4->Label5->text(), QStringLiteral("4"));
    QVERIFY(fake.messages.size() <= 1); // the welcome only: no bank refused
    // The screens go while fake is still alive; it was made before them and leaves scope only
    // after this call.
    destroyScreens();
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks for the working files of an import or a build, by ending or by "-journal" anywhere in the
// name. Only files are listed, so the folder that allTargetsCheckedFirst() puts in place of
// db2.sqlite does not count as a leftover.
QStringList leftovers(const QString &folder)
{
    QStringList found;
    for (const QString &f : QDir(folder).entryList(QDir::Files))
        if (f.endsWith(QLatin1String(".import")) || f.endsWith(QLatin1String(".new")) || f.contains(QLatin1String("-journal")))
            found << f;
    return found;
}

} // namespace

// The offsets point at particular bytes of the present fixtures, so a fixture written anew needs
// new offsets. For a cut, the offset is the number of bytes kept: the third case leaves the first
// 120000. Each message is a piece of the expected text, not the whole.
void TstImport::damagedAccessFiles_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value"); // the byte's new value; -1..-8: flip that bit (1..8); -100: cut the file there
    QTest::addColumn<QString>("says");
    // the column list of a table no longer reads
    QTest::newRow("flipped bit in a table definition") << 2 << 118837 << -2 << "таблица naim: описание полей повреждено";
    // the long memo's page reference points nowhere: it would come back NULL
    QTest::newRow("memo page lost") << 1 << 118798 << 0 << "таблица table1, строка 4 (вопрос 4), поле vopr";
    QTest::newRow("file cut short") << 1 << 120000 << -100 << "повреждён";
    QTest::newRow("file cut in its header") << 3 << 1000 << -100 << "не является базой данных Access";
}

// A damaged Access file fails whole, naming what is wrong, and the bank it
// would have replaced stays exactly as it was.
void TstImport::damagedAccessFiles()
{
    QFETCH(int, level);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, says);
    QByteArray data = readAll(fixture(level));
    QVERIFY(offset < data.size());
    // The cut is tested first because -100 is negative too and would otherwise be taken for a bit
    // number. For the flips, -2 shifts 1 by 1 and turns over the bit worth 2, and -8 shifts by 7
    // and turns over the one worth 128.
    if (value == -100)
        data.truncate(offset);
    else if (value < 0)
        data[offset] = char(data[offset] ^ (1 << (-value - 1)));
    else
        data[offset] = char(value);
    const QString damaged = dir.filePath(QStringLiteral("damaged%1.mdb").arg(level));
    QFile out(damaged);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(data);
    out.close();
    const QString folder = dir.filePath(QStringLiteral("damaged-banks"));
    QDir().mkpath(folder);
    const QString db = folder + QStringLiteral("/db.sqlite");
    // A sound bank is imported first, so that there is something to lose. Overwrite is on because
    // the data rows share this target.
    bank::importMdb(fixture(level), level, db, true);
    const QByteArray before = readAll(db);
    // Overwrite stays on here as well: without it the import would be refused because the bank
    // exists, and the damage would never be what stopped it.
    const QString text = errorOf([&] { bank::importMdb(damaged, level, db, true); });
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(damaged)), qPrintable(text));
    QCOMPARE(readAll(db), before);
    QCOMPARE(leftovers(folder), QStringList());
}

// Replacing a bank whose last save never finished: its journal belongs to
// the old file and must never be rolled into the new one.
void TstImport::oldJournalStaysWithTheOldFile()
{
    const QString banks = dir.filePath(QStringLiteral("journal"));
    QCOMPARE(QProcess::execute(QStringLiteral(PROGRAM_DIR "myslebor-bank"),
                               {QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), banks}), 0);
    const QString db1 = banks + QStringLiteral("/db1.sqlite");
    // The built bank has more than the 5 questions of the fixture, so the row counts below tell
    // which of the two banks is in place.
    const int shipped = rows(db1, 1, "table1").size();
    QVERIFY(shipped > 5);
    QVERIFY(leaveHotJournal(db1, QStringLiteral("DELETE FROM table2")));
    // Without a journal on disk the rest would prove nothing. SQLite finds a journal by the
    // database's file name and plays it back when the file is next opened, so one left beside a
    // replaced bank would write pages of the old bank over the new.
    QVERIFY(QFile::exists(db1 + QStringLiteral("-journal")));
    const QString old = dir.filePath(QStringLiteral("old-journal"));
    QDir().mkpath(old);
    QFile::copy(fixture(1), old + QStringLiteral("/db1.mdb"));
    QCOMPARE(QProcess::execute(QStringLiteral(PROGRAM_DIR "myslebor-bank"),
                               {QStringLiteral("import-mdb"), old, banks, QStringLiteral("--overwrite")}), 0);
    QCOMPARE(leftovers(banks), QStringList());
    QCOMPARE(rows(db1, 1, "table1").size(), 5);
    QCOMPARE(rows(db1, 1, "table2").size(), 19);
    QCOMPARE(bank::checkBankFile(db1, 1), QStringList());
    // the same for build over a bank with a journal left behind
    QVERIFY(leaveHotJournal(db1, QStringLiteral("DELETE FROM table2")));
    QCOMPARE(QProcess::execute(QStringLiteral(PROGRAM_DIR "myslebor-bank"),
                               {QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), banks}), 0);
    QCOMPARE(leftovers(banks), QStringList());
    // The bank just before this build was the imported one with 5 questions, so the old count
    // shows that the build replaced it and that the second journal did not bring anything back.
    QCOMPARE(rows(db1, 1, "table1").size(), shipped);
    QCOMPARE(bank::checkBankFile(db1, 1), QStringList());
}

// A target that cannot be written (here a folder in place of db2.sqlite)
// stops the tool before any bank is replaced.
void TstImport::allTargetsCheckedFirst()
{
    const QString banks = dir.filePath(QStringLiteral("targets"));
    QCOMPARE(QProcess::execute(QStringLiteral(PROGRAM_DIR "myslebor-bank"),
                               {QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), banks}), 0);
    const QString db1 = banks + QStringLiteral("/db1.sqlite");
    const QString db2 = banks + QStringLiteral("/db2.sqlite");
    const QByteArray before = readAll(db1);
    // The file has to go before a folder can take its name. Level 2 is chosen because level 1
    // comes before it: a tool that checked each target only when its turn came would already have
    // replaced db1.sqlite when it met the folder.
    QVERIFY(QFile::remove(db2));
    QVERIFY(QDir().mkpath(db2));
    const QString old = dir.filePath(QStringLiteral("old-targets"));
    QDir().mkpath(old);
    QFile::copy(fixture(1), old + QStringLiteral("/db1.mdb"));
    QFile::copy(fixture(2), old + QStringLiteral("/db2.mdb"));
    for (const QStringList &args : {QStringList{QStringLiteral("import-mdb"), old, banks, QStringLiteral("--overwrite")},
                                    QStringList{QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), banks}}) {
        QProcess tool;
        tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), args);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 1);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("Вместо файла %1 стоит папка").arg(QDir::toNativeSeparators(db2))), qPrintable(err));
        // The import had a good source for level 1 and leave to overwrite, so unchanged bytes show
        // that the stop came before the first replacement, not just before the second.
        QCOMPARE(readAll(db1), before);
        QCOMPARE(leftovers(banks), QStringList());
    }
}

QTEST_MAIN(TstImport)
#include "tst_import.moc"
