// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/connectionstring.h"
#include "bank/files.h"
#include "bank/integrity.h"
#include "bank/cluetable.h"
#include "bank/questions.h"
#include "bank/screenbank.h"
#include "bank/source.h"
#include "bank/store.h"
#include "toolkit/error.h"

#include "support/bankrows.h"
#include "support/disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace bank;
using namespace game;
using toolkit::Error;

namespace {

// Runs f and gives back the text of the toolkit::Error it throws, or an empty string when f
// returns normally. That lets a test check with one expression both that an error came and what it
// names. Exceptions of another type are not caught here.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.text();
    }
    // A null string stands for "no error", so contains() with a non-empty piece is false and a
    // call that wrongly succeeds fails its check. An Error with no text would look the same as
    // none.
    return QString();
}

QString toolPath()
{
    // The compiler joins the two adjacent literals, so PROGRAM_DIR must be defined as a string
    // literal, not a variable, and must end with a slash for the path to be right. The tests use
    // SOURCE_DIR in the same way.
    return QStringLiteral(PROGRAM_DIR "myslebor-bank");
}

// Reads a whole file as bytes. A file that cannot be opened gives an empty array, just as an empty
// file does, so a test comparing two reads must first check that one of them is not empty, or two
// missing files would pass as equal.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Lets a Question be a column of test data, as the rows of questionValuesRoundTrip_data() need:
// QFETCH gets values back through the meta-type system. The macro has to stand outside all
// namespaces, after the full definition of the type.
Q_DECLARE_METATYPE(game::Question)

class TstBank : public QObject {
    Q_OBJECT
private slots:
    void serverRefusalsInRussian_data();
    void serverRefusalsInRussian();
    // Qt Test knows this slot by its name and calls it before each test function, and again before
    // each data row. It is not counted as a test itself.
    void init();
    void teachersKey();

    void rowOrderAndEndOfTable();
    void writesBlameTheRightCause();
    void emptyTable();
    void nullReadsAsZeroOrEmpty();
    void snapshotIgnoresConcurrentAppend();
    void locateFindsFirstRowInTableOrder();
    void errorsNameWhatIsMissing();
    void autoNumberedQuestions();
    void transactionStoredWholeOrNotAtAll();
    void connectionString_data();
    void connectionString();
    void integrity_data();
    void integrity();
    void toolRoundTripIsByteIdentical();
    void cluesThatDoNotFit();
    void badSources_data();
    void badSources();
    void buildKeepsExistingBanks();
    void schoolFolderSharedByTeachers();
    void pairedSurrogateAndEscapesRead();
    void questionValuesRoundTrip_data();
    void questionValuesRoundTrip();
    void questionReadRefusesMissingRows();
    // The same questions feed both tests, so a kind of question added to the round trip rows is
    // also changed, deleted and renumbered without more work.
    void correctionsKeepTheNumbers_data() { questionValuesRoundTrip_data(); }
    void correctionsKeepTheNumbers();
    void sqliteErrorsSaidInRussian_data();
    void sqliteErrorsSaidInRussian();
    void unknownKindSurvivesExportAndBuild();
    void toolCheckExitCode();
    void screenComponents_data();
    void screenComponents();

private:
    // One folder for the whole run, shared by the tests and deleted with everything in it when the
    // test object goes. Between tests only its plain files are cleared, by init().
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Gives each test and data row a folder without bank files, so names such as i.sqlite or
// values.sqlite can be used again in every row without meeting the bank of the row before.
void TstBank::init()
{
    // QDir::Files leaves subfolders alone. A test that makes folders such as "db" or "src" must
    // therefore remove them itself at its end, or use names that no other test uses.
    for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(f));
}

void TstBank::rowOrderAndEndOfTable()
{
    createBank(path("b.sqlite"), 2);
    {
        // The rows are written in a scope of their own, so this bank is gone before the next one
        // opens the file: what is read below comes from the disk and not from rows still held in
        // memory.
        OpenBank b(path("b.sqlite"), 2);
        // rows stored out of number order stay in their own order
        for (int n : {3, 1, 2})
            addRow(b["naim"], {{"nomvopr", n}, {"nomnaim", 1}, {"naimg", QStringLiteral("г%1").arg(n)}, {"naimv", "в"}});
    }
    OpenBank b(path("b.sqlite"), 2);
    // A reference to a table held by b, not a copy: moving it moves the bank's own table, and it
    // is valid only while b lives.
    Table &t = b["naim"];
    QVERIFY(!t.eof());
    QList<int> seen;
    // The usual walk over a table. It relies on eof() becoming true only when next() is called on
    // the last row. Were it true already on reaching that row, the walk would give 3, 1 and lose
    // the 2.
    for (t.first(); !t.eof(); t.next())
        seen << t.fieldInt("nomvopr");
    QCOMPARE(seen, (QList<int>{3, 1, 2}));
    // the flag is set by passing the last row; the table stays on it
    QCOMPARE(t.fieldInt("nomvopr"), 2);
    // A further next() past the end must change nothing: the flag stays set and the fields still
    // read from the last row, here question 2.
    t.next();
    QVERIFY(t.eof());
    QCOMPARE(t.fieldText("naimg"), QStringLiteral("г2"));
    // first() must also clear the end flag. With three rows, two steps from the first reach the
    // third, and only one step more would set the flag again.
    t.first();
    t.next();
    t.next();
    QVERIFY(!t.eof()); // on the last row, not past it
    t.last();
    QCOMPARE(t.fieldInt("nomvopr"), 2);
    QCOMPARE(t.recordCount(), 3);
}

// The first save to a bank written before numbers were unique makes the
// index; when that fails for a full disk, the message says so and does not
// blame repeated numbers. A bank that could not be opened says why when asked to save.
void TstBank::writesBlameTheRightCause()
{
    createBank(path("old.sqlite"), 2);
    {
        OpenBank b(path("old.sqlite"), 2);
        // Puts the bank into the state of an older one: the table is there, but nothing keeps its
        // numbers unique, so requireUniqueNumbers() has an index to make.
        QVERIFY(QSqlQuery(b.conn.database()).exec(QStringLiteral("DROP INDEX table1_number_unique")));
        QSqlQuery fill(b.conn.database());
        // The recursive query counts i from 1 to 30000 and stores one question for each. The
        // numbers are all different, so the index can be made, and its size is far beyond a cache
        // of ten pages.
        QVERIFY(fill.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                         "INSERT INTO table1 (nom, vopr, kol, och, vrem) SELECT i, 'вопрос ' || i, 3, 1, 30 FROM n")));
        // Dropping an index leaves free pages inside the file. VACUUM rewrites the file without
        // them, so a new index cannot hide in old space and the file has to grow.
        QVERIFY(QSqlQuery(b.conn.database()).exec(QStringLiteral("VACUUM")));
    }
    OpenBank b(path("old.sqlite"), 2);
    // a small cache: the new index goes to the file as it is made, as in a large bank
    QVERIFY(QSqlQuery(b.conn.database()).exec(QStringLiteral("PRAGMA cache_size = 10")));
    QString said;
    {
        // The limit is the file's present size, so any growth fails. It holds only within this
        // scope: the second attempt below needs the room back.
        FullDisk full(QFileInfo(path("old.sqlite")).size());
        b.conn.begin();
        try {
            b.conn.requireUniqueNumbers();
        } catch (const toolkit::Error &e) {
            said = e.text();
        }
        // The begin() above opened a unit of work, and it must be ended whether or not the index
        // could be made, since the second attempt starts with a begin() of its own.
        b.conn.rollback();
    }
    // Both halves are needed. Without the first, a call that threw nothing would pass, as an empty
    // text does not speak of repeated numbers either.
    QVERIFY2(!said.isEmpty() && !said.contains(QStringLiteral("повторяются")), qPrintable(said));
    // with room, the index is made
    b.conn.begin();
    // No try here: an Error thrown now leaves the test function and fails the test. It also shows
    // that the failed attempt left nothing half made that stands in the way.
    b.conn.requireUniqueNumbers();
    b.conn.commit();

    bank::BankTables missing(QStringLiteral("missing"), 1);
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, missing.open(path("none.sqlite")));
    try {
        // The connection must remember why open() failed. The text checked below has two parts,
        // that the bank is not open and then the reason from the earlier failure, so a bare "not
        // open" would not be enough.
        missing.connection().begin();
        QFAIL("a unit of work began on a bank that never opened");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("банк вопросов не открыт: Не найден файл базы данных")), qPrintable(e.text()));
    }
}

void TstBank::emptyTable()
{
    createBank(path("e.sqlite"), 4);
    OpenBank b(path("e.sqlite"), 4);
    // The tables come from the bank's definition and not from a list here, so a table added to
    // level 4 is checked as well.
    for (const TableDef &d : bankDef(4).tables) {
        Table &t = b(d.name);
        QVERIFY(t.eof());
        QCOMPARE(t.recordCount(), 0);
        // A table without rows is at its end from the start, and stepping on must leave it there
        // without an error. The walk used everywhere else depends on this to do nothing for an
        // empty table.
        t.next();
        QVERIFY(t.eof());
    }
}

void TstBank::nullReadsAsZeroOrEmpty()
{
    createBank(path("n.sqlite"), 4);
    {
        OpenBank b(path("n.sqlite"), 4);
        // Neither kol nor vopr is given, so both are stored as NULL.
        addRow(b["table1"], {{"nomv", 1}, {"kind", "#text"}, {"och", 2}});
    }
    OpenBank b(path("n.sqlite"), 4);
    QCOMPARE(b["table1"].fieldInt("kol"), 0);
    QCOMPARE(b["table1"].fieldText("vopr"), QString());
    // fieldInt() gives 0 and fieldText() an empty string for NULL, which hides the difference from
    // a real 0. Code that must tell them apart has to ask fieldValue().
    QVERIFY(b["table1"].fieldValue("kol").isNull());
}

void TstBank::snapshotIgnoresConcurrentAppend()
{
    createBank(path("s.sqlite"), 1);
    // Two banks open on one file at the same time, each with its own connection and its own
    // tables. Both are opened before the row is added, otherwise the first would simply read it.
    OpenBank quiz(path("s.sqlite"), 1);
    OpenBank editor(path("s.sqlite"), 1);
    addRow(editor["table1"], {{"vopr", "первый"}, {"kolv", 1}, {"prav", 1}, {"och", 1}, {"vrem", 10}});
    // the quiz screen's open table does not see it
    QCOMPARE(quiz["table1"].recordCount(), 0);
    // Going back to the first row moves within the rows already read and does not ask the file
    // again, so the table is still at its end and locate() finds nothing.
    quiz["table1"].first();
    QVERIFY(quiz["table1"].eof());
    QVERIFY(!quiz["table1"].locate("nomv", 1));
    // the editor's own table does
    QCOMPARE(editor["table1"].recordCount(), 1);
    editor["table1"].last();
    // The number was not given when the row was added: Level 1 numbers its questions itself,
    // starting at 1.
    QCOMPARE(editor["table1"].fieldInt("nomv"), 1);
    // reopening shows it
    quiz["table1"].open();
    // open() on a table that is already open reads its rows anew and stands on the first one, so
    // the text can be read without calling first().
    QCOMPARE(quiz["table1"].recordCount(), 1);
    QCOMPARE(quiz["table1"].fieldText("vopr"), QStringLiteral("первый"));
}

void TstBank::locateFindsFirstRowInTableOrder()
{
    createBank(path("l.sqlite"), 1);
    {
        OpenBank b(path("l.sqlite"), 1);
        int i = 0;
        // The rows get nomotv 1 to 6 in the order stored, which tells apart rows with the same
        // nomv. For nomv 1, 2 and 3 the first rows are nomotv 1, 3 and 4.
        for (int n : {1, 1, 2, 3, 2, 2})
            addRow(b["table2"], {{"nomv", n}, {"nomotv", ++i}, {"var", QStringLiteral("v%1").arg(i)}});
    }
    OpenBank b(path("l.sqlite"), 1);
    Table &t = b["table2"];
    for (int n : {1, 2, 3}) {
        // what stepping from the first row finds
        t.first();
        // The eof() test must be there: past the end the table stays on its last row, so a loop
        // that only compared the field would never stop for a number that is missing.
        while (!t.eof() && t.fieldInt("nomv") != n)
            t.next();
        const int stepped = t.fieldInt("nomotv");
        QVERIFY(t.locate("nomv", n));
        QCOMPARE(t.fieldInt("nomotv"), stepped);
    }
    // The table stands on row 4 here, left by the search for 3. The search must begin at the top
    // and find row 3, which is followed by nomv 3. Going on from row 4 would find row 5, which is
    // followed by nomv 2, and the check below would fail.
    QVERIFY(t.locate("nomv", 2));
    t.next();
    QCOMPARE(t.fieldInt("nomv"), 3); // the following row in table order
    // A search without a result must leave the current row alone, so a caller may go on reading
    // the row it had after a false.
    QVERIFY(!t.locate("nomv", 9));
    QCOMPARE(t.fieldInt("nomv"), 3); // stays where it was
}

void TstBank::errorsNameWhatIsMissing()
{
    Connection c(QStringLiteral("ADOConnection1"));
    // The file name is Cyrillic, so this also checks that a name outside ASCII reaches the message
    // unspoiled.
    QVERIFY(errorOf([&] { c.connect(path("нет.sqlite"), 1); }).contains(QStringLiteral("нет.sqlite")));
    createBank(path("x.sqlite"), 1);
    c.connect(path("x.sqlite"), 1);
    Table t(QStringLiteral("ADOTable1"));
    t.setConnection(&c);
    t.setTableName(QStringLiteral("table3"));
    QVERIFY(errorOf([&] { t.open(); }).contains(QStringLiteral("table3")));
    // A table name is never run as SQL. This one must be refused as a name that does not exist,
    // and the open() of the real table1 just after would fail if the second statement had been
    // carried out.
    t.setTableName(QStringLiteral("table1; DROP TABLE table1"));
    QVERIFY(!errorOf([&] { t.open(); }).isEmpty());
    t.setTableName(QStringLiteral("table1"));
    t.open();
    QVERIFY(errorOf([&] { t.fieldInt(QStringLiteral("nomer")); }).contains(QStringLiteral("nomer")));
    // The same for a field name: the quote must not end the name inside the query. The whole text
    // is taken as one field, and no such field is found.
    QVERIFY(errorOf([&] { t.locate(QStringLiteral("nomv\" OR 1=1 --"), 1); }).contains(QStringLiteral("не найдено")));
    t.close();
    // A closed table has no rows to move over. The error names the component, as there may be many
    // tables on a screen and the table name alone would not say which was used too early.
    QVERIFY(errorOf([&] { t.first(); }).contains(QStringLiteral("ADOTable1")));
    // a file that is not a database
    QFile junk(path("junk.sqlite"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // These bytes do not begin with SQLite's file header. SQLite opens a file lazily, so connect()
    // has to read from it to notice, and its error must name this file and not wait for the first
    // table.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QVERIFY(errorOf([&] { c.connect(path("junk.sqlite"), 1); }).contains(QStringLiteral("junk.sqlite")));
}

void TstBank::autoNumberedQuestions()
{
    createBank(path("a.sqlite"), 1);
    OpenBank b(path("a.sqlite"), 1);
    // nomv is left out on purpose: the table has to give the numbers 1, 2, 3 itself, with no gap,
    // as the questions' other rows refer to them.
    for (int i = 0; i < 3; ++i)
        addRow(b["table1"], {{"vopr", "?"}, {"kolv", 1}, {"prav", 1}, {"och", 1}, {"vrem", 10}});
    QList<int> numbers;
    for (b["table1"].first(); !b["table1"].eof(); b["table1"].next())
        numbers << b["table1"].fieldInt("nomv");
    QCOMPARE(numbers, (QList<int>{1, 2, 3}));
}

void TstBank::transactionStoredWholeOrNotAtAll()
{
    createBank(path("t.sqlite"), 1);
    OpenBank b(path("t.sqlite"), 1);
    b.conn.begin();
    addRow(b["table1"], {{"vopr", "?"}, {"kolv", 2}, {"prav", 1}, {"och", 1}, {"vrem", 10}});
    addRow(b["table2"], {{"nomv", 1}, {"nomotv", 1}, {"var", "a"}});
    // One question row and one variant row were posted to two tables. Undoing must take back both,
    // or the bank would keep a question without its variants.
    b.conn.rollback();
    // Read through a second bank, as b's own tables may still show the rows that were posted
    // before the rollback.
    OpenBank again(path("t.sqlite"), 1);
    QCOMPARE(again["table1"].recordCount(), 0);
    QCOMPARE(again["table2"].recordCount(), 0);
}

void TstBank::connectionString_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("database");
    QTest::addColumn<QString>("dsn");
    // The last column is what follows the folder in FILEDSN. It is given for each screen and
    // database because no single formula makes it: for screen 3 with database 2, DBQ names db2.mdb
    // while FILEDSN names db1.mdb, and only screen 2 has the ending .mdb.dsn.
    QTest::newRow("TForm2 db1") << 2 << 1 << "\\db\\db1.mdb.dsn;";
    QTest::newRow("TForm3 db2") << 3 << 2 << "\\db\\db1.mdb;";
    QTest::newRow("TForm4 db3") << 4 << 3 << "\\db\\db3.mdb;";
    QTest::newRow("TForm5 db4") << 5 << 4 << "\\db\\db4.mdb;";
    QTest::newRow("TForm6 db1") << 6 << 1 << "\\db\\db1.mdb;";
    QTest::newRow("TForm6 db2") << 6 << 2 << "\\db\\db1.mdb;";
    QTest::newRow("TForm6 db3") << 6 << 3 << "\\db\\db3.mdb;";
    QTest::newRow("TForm6 db4") << 6 << 4 << "\\db\\db4.mdb;";
}

void TstBank::connectionString()
{
    QFETCH(int, screen);
    QFETCH(int, database);
    QFETCH(QString, dsn);
    const QString p = QStringLiteral("C:\\Prog\\");
    // %1 takes the database number and %2 the piece from the row, which brings its own semicolon,
    // so MaxBufferSize follows it directly. The folder already ends with a backslash and another
    // comes before db, so two stand side by side. The comparison is exact and the doubled one must
    // stay.
    const QString expected = QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DBQ=C:\\Prog\\\\db\\db%1.mdb;"
                                            "DefaultDir=C:\\Prog\\;Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS Access;"
                                            "FILEDSN=C:\\Prog\\%2MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;SafeTransactions=0;"
                                            "Threads=3;UID=admin;UserCommitSync=Yes;\"").arg(database).arg(dsn);
    // The whole string is compared at once, so the order of the parts counts as well as their
    // values.
    QCOMPARE(odbcConnectionString(p, screen, database), expected);
    if (screen == 2)
        QVERIFY(expected.contains(QStringLiteral("DBQ=C:\\Prog\\\\db\\db1.mdb;DefaultDir=C:\\Prog\\;")));
}

// breakage is a word that integrity() looks for while it fills the bank, and defect is a piece of
// the message expected, empty for none. A new row needs a branch there for its word: without one
// the bank stays sound and the row fails because its defect is not found.
void TstBank::integrity_data()
{
    // each row breaks one rule of a sound two-question bank
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("defect");
    QTest::newRow("sound L1") << 1 << "" << "";
    QTest::newRow("sound L2") << 2 << "" << "";
    QTest::newRow("sound L3") << 3 << "" << "";
    QTest::newRow("sound L4") << 4 << "" << "";
    QTest::newRow("L4 unknown kind is a note") << 4 << "kind" << "";
    QTest::newRow("number gap") << 2 << "gap" << "table1, строка 2: номер вопроса 3";
    QTest::newRow("repeated number") << 4 << "repeat" << "table1, строка 2: номер вопроса 1";
    QTest::newRow("L1 block short") << 1 << "short" << "table2, строка 3: у вопроса 2 строк 1, а должно быть 2";
    QTest::newRow("L1 variants out of order") << 1 << "order" << "table2, строка 2: у вопроса 1 поле nomotv = 3";
    QTest::newRow("L2 blocks swapped") << 2 << "swap" << "стоят после строк вопроса 2";
    QTest::newRow("L3 block split") << 3 << "split" << "naim2, строка 5: строки вопроса 1 стоят не подряд";
    QTest::newRow("L2 missing block") << 2 << "missing" << "nomotv: нет строк вопроса 2";
    // The lowest time depends on the level, 10 seconds for Level 1 and 20 for Levels 2 and 3.
    // These rows lie one below the bound and one above the hour, where a wrong comparison would
    // show.
    QTest::newRow("L1 vrem below 10") << 1 << "vrem" << "table1, вопрос 2: время vrem = 9, а должно быть от 10 до 3600 секунд";
    QTest::newRow("L2 vrem below 20") << 2 << "vrem" << "table1, вопрос 2: время vrem = 19, а должно быть от 20 до 3600 секунд";
    QTest::newRow("L3 vrem over an hour") << 3 << "long" << "table1, вопрос 2: время vrem = 3601, а должно быть от 20 до 3600 секунд";
    // The largest 32-bit signed number: a check that added to the time, or turned it into
    // milliseconds in an int, would overflow and might let it through.
    QTest::newRow("L1 vrem overflowing") << 1 << "huge" << "table1, вопрос 2: время vrem = 2147483647, а должно быть от 10 до 3600 секунд";
    QTest::newRow("L2 points 0") << 2 << "och0" << "table1, вопрос 2: очки och = 0, а должны быть от 1 до 1000";
    QTest::newRow("L4 points negative") << 4 << "och-" << "table1, вопрос 2: очки och = -5, а должны быть от 1 до 1000";
    QTest::newRow("L1 points over 1000") << 1 << "och+" << "table1, вопрос 2: очки och = 1001, а должны быть от 1 до 1000";
    QTest::newRow("L1 right variant beyond") << 1 << "prav" << "table1, вопрос 2: правильный вариант prav = 3, а вариантов 2";
    QTest::newRow("L4 right variant beyond") << 4 << "prav" << "otvone, строка 1: у вопроса 1 правильный вариант prav = 3, а вариантов 2";
    // The right variant is NULL here, so the message shows nothing between the equals sign and the
    // comma. It must not be taken for a 0 that someone typed.
    QTest::newRow("L4 right variant missing") << 4 << "prav0" << "otvone, строка 1: у вопроса 1 правильный вариант prav = , а вариантов 2";
    QTest::newRow("L2 solution row 99") << 2 << "row99" << "nomotv, строка 4: у вопроса 2 в решении nomprotv = 99, а строк в таблице 2";
    QTest::newRow("L3 solution row 0") << 3 << "row0" << "nomotv1, строка 3: у вопроса 2 в решении nomprotv = 0, а строк в таблице 2";
    QTest::newRow("L3 second grid's row 99") << 3 << "row99" << "nomotv2, строка 4: у вопроса 2 в решении nomprotv = 99";
    QTest::newRow("L3 grid size 6") << 3 << "size" << "table1, вопрос 2: размер таблицы kol = 6";
    QTest::newRow("L1 view in place of table1") << 1 << "view" << "table1 — не таблица, а view";
    QTest::newRow("L4 row in wrong kind's table") << 4 << "stray" << "otvtext, строка 1: строки вопроса 1, а у этого вопроса";
    QTest::newRow("child of no question") << 1 << "orphan" << "такого вопроса нет в table1";
}

void TstBank::integrity()
{
    QFETCH(int, level);
    QFETCH(QString, breakage);
    QFETCH(QString, defect);
    const QString file = path("i.sqlite");
    // The bank is built with at most one rule broken, always in the way its word says, and the
    // block below closes it before checkBankFile() opens the same file.
    createBank(file, level);
    {
        OpenBank b(file, level);
        const bool gap = breakage == "gap", repeat = breakage == "repeat";
        // With the index in place the second row numbered 1 could not be stored at all, and the
        // case could not be made.
        if (repeat) // a bank written before numbers were made unique
            QVERIFY(QSqlQuery(b.conn.database()).exec(QStringLiteral("DROP INDEX table1_number_unique")));
        for (int q = 1; q <= 2; ++q) {
            // Only the second question is ever misnumbered: 3 for a gap, 1 for a repeat, otherwise
            // its own 2. Level 1 does not use this value, as its table numbers the questions
            // itself, so those two words suit only the other levels.
            const int number = q == 2 && gap ? 3 : q == 2 && repeat ? 1 : q;
            // The first question keeps 60 seconds and 1 point in every row, so a message about
            // question 2 shows that the check goes on past a sound question.
            const int vrem = q != 2 ? 60
                : breakage == "vrem" ? (level == 1 ? 9 : 19) : breakage == "long" ? 3601 : breakage == "huge" ? 2147483647 : 60;
            const int och = q != 2 ? 1 : breakage == "och0" ? 0 : breakage == "och-" ? -5 : breakage == "och+" ? 1001 : 1;
            // For a grid of size 6 the blocks below also get six rows, so the size itself is what
            // is wrong and not a count of rows that disagrees with it.
            const int size = q == 2 && breakage == "size" ? 6 : 2;
            if (level == 1) {
                addRow(b["table1"], {{"vopr", "?"}, {"kolv", 2}, {"prav", q == 2 && breakage == "prav" ? 3 : 1}, {"och", och}, {"vrem", vrem}});
            } else if (level <= 3) {
                addRow(b["table1"], {{"nom", number}, {"vopr", "?"}, {"kol", size}, {"och", och}, {"vrem", vrem}});
            } else {
                // "#One" differs from "#one" only in its capital letter. Kinds are compared
                // exactly, so it counts as a kind the level does not know.
                const QString kind = q == 1 ? (breakage == "kind" ? "#One" : "#one") : "#text";
                // Only a question with variants has a count of them. For "#text" kol is stored as
                // NULL, and the check must accept that.
                addRow(b["table1"], {{"nomv", number}, {"vopr", "?"}, {"kind", kind}, {"kol", q == 1 ? 2 : QVariant()}, {"och", och}});
            }
        }
        // Adds k rows of one question to a table. The place field counts 1 to k unless numbers
        // gives the values, which must then hold at least k of them. place is null for a table
        // without such a field, as otvtext is.
        auto block = [&](const char *table, const char *numberField, const char *place, int question, int k, QList<int> numbers = {}) {
            for (int i = 1; i <= k; ++i) {
                Table &t = b[table];
                t.append();
                t.setField(QLatin1String(numberField), question);
                if (place)
                    t.setField(QLatin1String(place), numbers.isEmpty() ? i : numbers[i - 1]);
                // Every text field gets a letter, so that no empty text adds a defect of its own
                // to the one being tested.
                for (const FieldDef &f : bankDef(level).table(QLatin1String(table))->fields)
                    if (f.type == FieldType::Text)
                        t.setField(f.name, QStringLiteral("т"));
                // a grid's solution: column i in row i, or a row no grid has
                if (QLatin1String(table).startsWith(QLatin1String("nomotv")))
                    t.setField(QStringLiteral("nomprotv"), question == 2 && i == 2 && breakage == "row99" && QLatin1String(table) != QLatin1String("nomotv1") ? 99
                                                           : question == 2 && i == 1 && breakage == "row0" ? 0 : i);
                // By this point a solution row i names row i. "row99" changes row 2 of question 2
                // and spares nomotv1, so on Level 3 only the second grid is wrong. "row0" changes
                // row 1 of question 2, the third row of its table, as rows 1 and 2 belong to
                // question 1.
                t.post();
            }
        };
        if (level == 1) {
            // Numbers 1 and 3 with kolv 2: the count of rows is right and only the order is
            // broken, so this row of data cannot pass on the strength of the count.
            block("table2", "nomv", "nomotv", 1, 2, breakage == "order" ? QList<int>{1, 3} : QList<int>{});
            // Question 2 promises two variants and gets one. The fault is reported at row 3 of the
            // table, since question 1 takes the first two.
            block("table2", "nomv", "nomotv", 2, breakage == "short" ? 1 : 2);
            if (breakage == "orphan")
                block("table2", "nomv", "nomotv", 7, 1);
        } else if (level == 2) {
            for (const char *t : {"naim", "nomotv"}) {
                const char *place = QLatin1String(t) == QLatin1String("naim") ? "nomnaim" : "nomstr";
                // With a gap the second question is numbered 3, and its rows must carry that
                // number too. Otherwise they would belong to no question and a second fault would
                // join the one tested.
                const int second = gap ? 3 : 2;
                if (breakage == "swap") {
                    // Both blocks are whole and unbroken, only question 2 comes before question 1.
                    // Rows of one question standing together is not enough: the blocks must follow
                    // the numbers.
                    block(t, "nomvopr", place, 2, 2);
                    block(t, "nomvopr", place, 1, 2);
                } else {
                    block(t, "nomvopr", place, 1, 2);
                    // "missing" leaves question 2 out of nomotv only. Its headings in naim are
                    // stored, so the check has to look at each table and not just at the first.
                    if (!(breakage == "missing" && QLatin1String(t) == QLatin1String("nomotv")))
                        block(t, "nomvopr", place, second, breakage == "size" ? 6 : 2);
                }
            }
        } else if (level == 3) {
            for (const char *t : {"naim1", "nomotv1", "naim2", "nomotv2"}) {
                const char *place = QByteArray(t).startsWith("naim") ? "nomnaim" : "nomstr";
                const int k = breakage == "size" ? 6 : 2;
                // One more row of question 1 comes after those of question 2, making row 5 of
                // naim2. Only this table is split, while the other three are sound, so the message
                // must name the right one.
                if (breakage == "split" && QLatin1String(t) == QLatin1String("naim2")) {
                    block(t, "nomvopr", place, 1, 2);
                    block(t, "nomvopr", place, 2, 2);
                    block(t, "nomvopr", place, 1, 1);
                } else {
                    block(t, "nomvopr", place, 1, 2);
                    block(t, "nomvopr", place, 2, k);
                }
            }
        } else {
            // A question of an unknown kind has no table its answer could stand in, so none is
            // written for it.
            if (breakage != "kind") {
                block("naimone", "nomv", "nomot", 1, 2);
                addRow(b["otvone"], {{"nomv", 1}, {"prav", breakage == "prav" ? 3 : breakage == "prav0" ? QVariant() : 1}});
            }
            // Question 1 is of the kind "#one", whose rows belong in naimone and otvone. A row for
            // it in otvtext has a question, but one of the wrong kind.
            if (breakage == "stray")
                block("otvtext", "nomv", nullptr, 1, 1);
            block("otvtext", "nomv", nullptr, repeat ? 1 : 2, 1);
        }
    }
    if (breakage == "view") {
        // A plain connection without the program's classes, as they have no call to swap a table
        // for a view. The view has the same name and fields, so reading from it works, and only a
        // look at what table1 is can tell.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("view"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE table1 RENAME TO t1")));
        QVERIFY(q.exec(QStringLiteral("CREATE VIEW table1 AS SELECT * FROM t1")));
        // The query and then the database handle are let go before removeDatabase(): Qt warns and
        // leaves the connection unusable when something still refers to it.
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("view"));
    }
    QStringList notes;
    const QStringList defects = checkBankFile(file, level, &notes);
    if (breakage == "kind") {
        // a question of a kind the level does not know is shown and can be
        // skipped: a note for the teacher, not a defect
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join('\n')));
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains(QStringLiteral("вопрос 1: вид ответа kind = \"#One\"")), qPrintable(notes[0]));
        return;
    }
    // For all the other rows a note is a failure as well, so a true defect cannot be passed off as
    // a mere note.
    QVERIFY2(notes.isEmpty(), qPrintable(notes.join('\n')));
    if (defect.isEmpty()) {
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join('\n')));
        return;
    }
    // Only a piece is looked for, because one broken rule may bring further messages with it.
    QVERIFY2(defects.join('\n').contains(defect), qPrintable(defects.join('\n')));
}

void TstBank::toolRoundTripIsByteIdentical()
{
    const QString db = path("db"), out = path("out");
    // The tool itself is run, with the folders and exit codes a user would get: the shipped
    // questions are built into banks, checked, and exported again. Each step works on the result
    // of the one before, so the first failing step stops the test.
    QCOMPARE(QProcess::execute(toolPath(), {"build", QStringLiteral(SOURCE_DIR "assets/bank"), db}), 0);
    QCOMPARE(QProcess::execute(toolPath(), {"check", db}), 0);
    QCOMPARE(QProcess::execute(toolPath(), {"export", db, out}), 0);
    for (int level = 1; level <= 4; ++level) {
        const QByteArray source = readFile(QStringLiteral(SOURCE_DIR "assets/bank/") + sourceName(level));
        // Without this a wrong source path would give two empty arrays, and those are equal.
        QVERIFY(!source.isEmpty());
        // Bytes are compared, so field order, indentation and the last newline count. An exported
        // file can then replace the source without changes that mean nothing.
        QCOMPARE(readFile(QDir(out).filePath(sourceName(level))), source);
    }
    // the structured clues travel inside the banks and come back as their files
    for (int level = 2; level <= 4; ++level) {
        const QByteArray clues = readFile(QStringLiteral(SOURCE_DIR "assets/bank/") + clueSourceName(level));
        QVERIFY(!clues.isEmpty());
        QCOMPARE(readFile(QDir(out).filePath(clueSourceName(level))), clues);
    }
    // Level 1 has no grids and so no clues, and the export must not leave an empty file for it.
    QVERIFY(!QFile::exists(QDir(out).filePath(clueSourceName(1))));
    QDir(db).removeRecursively();
    QDir(out).removeRecursively();
}

// Clues that do not give their puzzle's answer: the build refuses them and
// writes nothing; a bank that holds such clues fails the check, naming the
// puzzle.
void TstBank::cluesThatDoNotFit()
{
    const QString src = path("src"), db = path("db");
    QDir().mkpath(src + QStringLiteral("/clues"));
    for (int level = 1; level <= 4; ++level)
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + sourceName(level), QDir(src).filePath(sourceName(level))));
    // Only Level 2's clue file is put into this folder. Levels 3 and 4 have none here, and the
    // sound build further down still succeeds, so a missing clue file is allowed.
    const QString cluePath = QDir(src).filePath(clueSourceName(2));
    QJsonObject file = QJsonDocument::fromJson(readFile(QStringLiteral(SOURCE_DIR "assets/bank/") + clueSourceName(2))).object();
    QJsonObject clues = file[QStringLiteral("clues")].toObject();
    // The clues of puzzle 13 as shipped, kept unchanged as the start for each case. The cases
    // differ from it in one thing, and all the other puzzles keep their own clues.
    const QJsonArray right = clues[QStringLiteral("13")].toArray();
    QJsonArray withoutFirst = right;
    withoutFirst.removeFirst();
    const struct {
        const char *name;
        QJsonArray list;
        const char *says;
    } cases[] = {
        {"a clue taken away: two answers", withoutFirst, "Условия задачи 13 не дают ровно её ответ"},
        {"a clue turned round", [&] {
             QJsonArray l = right; // its first clue: Саша has the dog
             // Takes the two headings of the first clue and stores them under "not" in place of
             // "is", so the clue contradicts the answer while its form stays correct.
             l[0] = QJsonObject{{QStringLiteral("not"), l[0].toObject()[QStringLiteral("is")]}};
             return l;
         }(), "Условия задачи 13 не дают ровно её ответ"},
        {"a heading the puzzle has not", QJsonArray{QJsonObject{{QStringLiteral("is"), QJsonArray{QStringLiteral("Незнайка"), QStringLiteral("Собака")}}}},
         "Условия задачи 13 не дают ровно её ответ"},
        {"no clue at all", QJsonArray{QJsonObject{{QStringLiteral("maybe"), QJsonArray{QStringLiteral("a"), QStringLiteral("b")}}}},
         "clues.13[0]: непонятное условие"},
    };
    for (const auto &c : cases) {
        // The new list takes the place of the one from the case before, so faults do not add up.
        clues[QStringLiteral("13")] = c.list;
        file[QStringLiteral("clues")] = clues;
        QFile f(cluePath);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(file).toJson());
        f.close();
        QProcess tool;
        tool.start(toolPath(), {"build", src, db});
        QVERIFY(tool.waitForFinished());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        // The build must end with status 1 and say on its error output which puzzle is wrong. A
        // crash would give another status.
        QVERIFY2(tool.exitCode() == 1 && err.contains(QString::fromUtf8(c.says)), qPrintable(QStringLiteral("%1: %2").arg(c.name, err)));
        // The folder must hold no bank, not even those of the levels that were sound. A folder
        // that was never made also gives an empty list.
        QVERIFY2(QDir(db).entryList(QDir::Files).isEmpty(), c.name);
    }
    // a sound build, then a clue list spoiled inside the bank: the check names the puzzle
    QVERIFY(QFile::remove(cluePath));
    // QFile::copy() does not overwrite, which is why the spoiled file had to be removed first.
    QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + clueSourceName(2), cluePath));
    QCOMPARE(QProcess::execute(toolPath(), {"build", src, db}), 0);
    {
        // The build refuses such clues, so they are put in by the program's own functions, which
        // store clues without asking whether they fit.
        BankTables b(QStringLiteral("spoil"), 2);
        b.open(db + QStringLiteral("/db2.sqlite"));
        QVERIFY(!readQuestion(b, 13).clues.isEmpty());
        b.connection().begin();
        // The old clues go and the new ones come in one unit of work, so the puzzle is never left
        // in the file without any.
        removeCluesFrom(b.connection(), 13);
        writeClues(b.connection(), 13, withoutFirst);
        b.connection().commit();
        QVERIFY(!cluesFit(readQuestion(b, 13)));
        // Its neighbour still fits: the change reached puzzle 13 alone.
        QVERIFY(cluesFit(readQuestion(b, 12)));
    }
    QProcess check;
    check.start(toolPath(), {"check", db});
    QVERIFY(check.waitForFinished());
    // check reports on its standard output, as what it finds is its result, while build writes to
    // the error output. The test must read the right one.
    const QString out = QString::fromUtf8(check.readAllStandardOutput());
    QCOMPARE(check.exitCode(), 1);
    QVERIFY2(out.contains(QStringLiteral("db2.sqlite: найдены ошибки")) && out.contains(QStringLiteral("Условия задачи 13 не дают ровно её ответ")),
             qPrintable(out));
    QDir(src).removeRecursively();
    QDir(db).removeRecursively();
}

void TstBank::badSources_data()
{
    // Each row is a whole level1.json with one fault and a piece of the message for it. The
    // message has to lead to the place: a line and position when the text is not JSON, a path such
    // as questions[0].och when a value is wrong.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("malformed") << QByteArray("{\n  \"level\": 1,\n  \"questions\": [ {\"vopr\": \"a\",, } ]\n}") << "level1.json: строка 3, позиция";
    QTest::newRow("missing field") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x"], "prav": 1, "och": 1}]})")
                                   << "level1.json: questions[0]: нет поля \"vrem\"";
    // The points are the string "5". It must be refused and not turned quietly into the number 5.
    QTest::newRow("wrong type") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x"], "prav": 1, "och": "5", "vrem": 30}]})")
                                << "level1.json: questions[0].och: ожидалось целое число";
    QTest::newRow("right variant out of range") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x", "y"], "prav": 3, "och": 5, "vrem": 30}]})")
                                                << "questions[0].prav: число 3 вне допустимых пределов 1..2";
    QTest::newRow("time too short") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x"], "prav": 1, "och": 5, "vrem": 5}]})")
                                    << "questions[0].vrem";
    QTest::newRow("wrong level") << QByteArray(R"({"level": 2, "questions": []})") << "файл не этого уровня";
    // This is the largest signed 64-bit number. Read through a double it would become
    // 9223372036854775808, so the exact digits in the message show that it was read as an integer
    // before being held against 1 to 1000.
    QTest::newRow("integer beyond 64 bits") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x"], "prav": 1, "och": 9223372036854775807, "vrem": 30}]})")
                                            << "questions[0].och: число 9223372036854775807 вне допустимых пределов 1..1000";
    // A whole number far too large for any integer type. Converting it first would have no defined
    // result, so the range must be judged while it is still a double.
    QTest::newRow("huge fraction") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x"], "prav": 1, "och": 1e300, "vrem": 30}]})")
                                   << "questions[0].och: число 1e+300 вне допустимых пределов 1..1000";
    QTest::newRow("points 0") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x"], "prav": 1, "och": 0, "vrem": 30}]})")
                              << "questions[0].och: число 0 вне допустимых пределов 1..1000";
    QTest::newRow("time over an hour") << QByteArray(R"({"level": 1, "questions": [{"vopr": "a", "variants": ["x"], "prav": 1, "och": 5, "vrem": 3601}]})")
                                       << "questions[0].vrem: число 3601 вне допустимых пределов 10..3600";
    // The position counts from 1 and points at the backslash: on the second line the opening quote
    // of the text is character 25, the letter a is 26 and the escape begins at 27.
    QTest::newRow("lone surrogate") << QByteArray("{\"level\": 1,\n \"questions\": [{\"vopr\": \"a\\ud800b\", \"variants\": [\"x\"], \"prav\": 1, \"och\": 5, \"vrem\": 30}]}")
                                    << "level1.json: строка 2, позиция 27: непарный суррогат UTF-16 \\ud800";
    QTest::newRow("lone low surrogate") << QByteArray("{\"level\": 1, \"questions\": [{\"vopr\": \"\\udc00\", \"variants\": [\"x\"], \"prav\": 1, \"och\": 5, \"vrem\": 30}]}")
                                        << "непарный суррогат UTF-16 \\udc00";
}

void TstBank::badSources()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // a source directory with the bad level 1 and good levels 2..4
    const QString src = path("src"), db = path("db");
    QDir().mkpath(src);
    for (int level = 2; level <= 4; ++level)
        QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + sourceName(level), QDir(src).filePath(sourceName(level)));
    // Levels 2 to 4 are the shipped files, so whatever the tool complains about comes from this
    // one.
    QFile f(QDir(src).filePath(sourceName(1)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(json);
    f.close();
    QProcess tool;
    tool.start(toolPath(), {"build", src, db});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // Level 1 is at fault and the others are sound, yet no bank at all may appear. A folder with
    // three banks of four would look finished.
    QVERIFY2(err.contains(message), qPrintable(err));
    // nothing written
    QVERIFY(QDir(db).entryList(QDir::Files).isEmpty());
    QDir(src).removeRecursively();
    QDir(db).removeRecursively();
}

void TstBank::questionValuesRoundTrip_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Question>("question");
    Question choice;
    // The line break is CR LF, as Windows editors write it, and must come back as both characters.
    choice.text = QStringLiteral("Строка 1\r\nСтрока 2");
    choice.points = 7;
    choice.time = 40;
    choice.variants = {QStringLiteral("«Ёжик»"), QStringLiteral("два"), QStringLiteral("три")};
    choice.right = 3;
    QTest::newRow("Level 1 choice") << 1 << choice;
    Question grid;
    grid.kind = AnswerKind::OneGrid;
    grid.text = QStringLiteral("Кто что любит?");
    grid.points = 10;
    grid.time = 90;
    // The headings of the rows, those of the columns, and the solution by column: 1, 3, 2 puts the
    // "+" of the first column in row 1, of the second in row 3 and of the third in row 2.
    grid.grid1 = {{"Аня", "Оля", "Катя"}, {"Яблоко", "Груша", "Банан"}, {1, 3, 2}};
    // its structured clues travel with it
    grid.clues = {QJsonObject{{QStringLiteral("is"), QJsonArray{QStringLiteral("Аня"), QStringLiteral("Яблоко")}}},
                  QJsonObject{{QStringLiteral("not"), QJsonArray{QStringLiteral("Оля"), QStringLiteral("Груша")}}}};
    QTest::newRow("Level 2 grid") << 2 << grid;
    // A copy, so the clues and the first grid come along, and only the kind and the second grid
    // are new.
    Question two = grid;
    two.kind = AnswerKind::TwoGrids;
    two.grid2 = {{"Аня", "Оля", "Катя"}, {"1-й", "2-й", "3-й"}, {2, 1, 5}}; // a column without "+": rows + 2
    QTest::newRow("Level 3 two grids") << 3 << two;
    Question one = choice;
    // This level stores no time for a question, so it has to be 0 for the value read back to be
    // equal.
    one.time = 0;
    one.kindCode = QStringLiteral("#one");
    QTest::newRow("Прозорлин #one") << 4 << one;
    // The clues copied from grid name headings that this smaller table does not have. That does no
    // harm here: the round trip only compares what is stored, and checkBankFile() does not judge
    // whether clues fit.
    Question table = grid;
    table.time = 0;
    table.kindCode = QStringLiteral("#table");
    table.grid1 = {{"А", "Б"}, {"В", "Г"}, {2, 1}};
    QTest::newRow("Прозорлин #table") << 4 << table;
    Question typed;
    typed.kind = AnswerKind::Typed;
    typed.text = QStringLiteral("Сколько?");
    typed.points = 3;
    typed.kindCode = QStringLiteral("#text");
    typed.answer = QStringLiteral("42");
    QTest::newRow("Прозорлин #text") << 4 << typed;
    Question unknown;
    unknown.kind = AnswerKind::Unknown;
    unknown.text = QStringLiteral("Нарисуй");
    unknown.points = 2;
    unknown.kindCode = QStringLiteral("#draw");
    // The level can do nothing with this kind, but its code and size must still be kept, or
    // opening and saving a bank would lose what it does not understand.
    unknown.size = 4;
    QTest::newRow("Прозорлин unknown kind") << 4 << unknown;
    Question none = unknown;
    // Both are NULL, which is not the same as an empty code or a size of 0. The comparison fails
    // if either comes back as such.
    none.kindCode = QVariant();
    none.size = QVariant();
    QTest::newRow("Прозорлин without a kind") << 4 << none;
}

// A question appended as a value comes back as the same value, after a
// question that was there before it.
void TstBank::questionValuesRoundTrip()
{
    QFETCH(int, level);
    QFETCH(Question, question);
    const QString file = path("values.sqlite");
    createBank(file, level);
    OpenBank b(file, level);
    // The question stored first differs only in its text. If readQuestion() took the wrong rows
    // for number 2, the text would show it.
    Question first = question;
    first.text = QStringLiteral("Первый");
    b.conn.begin();
    QCOMPARE(appendQuestion(b, first), 1);
    QCOMPARE(appendQuestion(b, question), 2);
    b.conn.commit();
    Question expected = question;
    // The bank gives the number, so the question handed in does not have it and the expected value
    // must be given it here.
    expected.number = 2;
    QCOMPARE(readQuestion(b, 2), expected);
    b.close();
    // Reading back with the same code that wrote could hide a shared mistake. The check looks at
    // the tables themselves, after the bank is closed.
    QCOMPARE(checkBankFile(file, level), QStringList());
}

// A question changed keeps its number; one deleted closes the numbers up, so
// the bank keeps 1..N; the next question added takes N + 1; each bank passes
// the check after every step.
void TstBank::correctionsKeepTheNumbers()
{
    QFETCH(int, level);
    QFETCH(Question, question);
    const QString file = path("corrections.sqlite");
    createBank(file, level);
    OpenBank b(file, level);
    auto reopen = [&] { b.open(file); };
    QList<Question> stored;
    b.conn.begin();
    for (int i = 1; i <= 4; ++i) {
        Question q = question;
        // Each question has its own text, so one that moves to another number can be recognised.
        q.text = QStringLiteral("Вопрос %1").arg(i);
        if (!q.clues.isEmpty()) // each puzzle's clues its own, to be seen moving with it
            q.clues.append(QJsonObject{{QStringLiteral("not"), QJsonArray{QStringLiteral("Вопрос"), QString::number(i)}}});
        appendQuestion(b, q);
        // Set only after the append, to keep in stored what the bank should now hold. From here on
        // the list is changed by hand beside the bank, and the two are compared after every step.
        q.number = i;
        stored << q;
    }
    b.conn.commit();
    // Closes the bank, checks the file, opens it again and compares the count and every question
    // with stored. It reopens before its first check, so b is usable even when the defects are not
    // empty. A failed check leaves only this lambda, and the test goes on, marked as failed.
    auto expectBank = [&] {
        b.close();
        const QStringList defects = checkBankFile(file, level);
        reopen();
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join(QLatin1Char(10))));
        QCOMPARE(questionCount(b), int(stored.size()));
        for (const Question &q : stored)
            QCOMPARE(readQuestion(b, q.number), q);
    };
    // the second question changed: its number stays, the others are as they were
    Question changed = question;
    changed.text = QStringLiteral("Исправленный");
    // A change in points as well as in text makes sure that the whole row is replaced.
    changed.points = question.points + 1;
    changed.clues = {}; // a puzzle changed by hand loses its clues
    b.conn.begin();
    replaceQuestion(b, 2, changed);
    b.conn.commit();
    changed.number = 2;
    stored[1] = changed;
    expectBank();
    // the second deleted: 3 and 4 become 2 and 3
    b.conn.begin();
    deleteQuestion(b, 2);
    b.conn.commit();
    stored.removeAt(1);
    // What deleteQuestion() must have done in every table of the bank: the questions after the gap
    // each move down by one, with their variants, grids and clues.
    for (int i = 0; i < stored.size(); ++i)
        stored[i].number = i + 1;
    expectBank();
    // the last deleted, then a new one: it takes the number after the largest
    b.conn.begin();
    deleteQuestion(b, 3);
    b.conn.commit();
    stored.removeLast();
    b.conn.begin();
    // Number 3 was in use until just now and must be given out again. A counter that remembers the
    // highest number ever used would give 5 here and leave a gap.
    QCOMPARE(appendQuestion(b, question), 3);
    b.conn.commit();
    Question added = question;
    added.number = 3;
    stored << added;
    expectBank();
    // a number the bank does not hold: an error naming it, nothing changed
    for (int missing : {0, 4, -1}) {
        b.conn.begin();
        QCOMPARE(errorOf([&] { deleteQuestion(b, missing); }), QStringLiteral("в банке нет вопроса номер %1").arg(missing));
        QCOMPARE(errorOf([&] { replaceQuestion(b, missing, question); }), QStringLiteral("в банке нет вопроса номер %1").arg(missing));
        // Nothing should have been written, but the unit of work has to be ended before the next
        // begin().
        b.conn.rollback();
    }
    expectBank();
}

void TstBank::questionReadRefusesMissingRows()
{
    const QString file = path("missing.sqlite");
    createBank(file, 1);
    OpenBank b(file, 1);
    // The question promises three variants, and only two rows follow. Reading must stop with an
    // error and not return a question whose right variant might not be there.
    addRow(b["table1"], {{"vopr", "?"}, {"kolv", 3}, {"prav", 1}, {"och", 1}, {"vrem", 30}});
    addRow(b["table2"], {{"nomv", 1}, {"nomotv", 1}, {"var", "а"}});
    addRow(b["table2"], {{"nomv", 1}, {"nomotv", 2}, {"var", "б"}});
    QVERIFY2(errorOf([&] { readQuestion(b, 1); }).contains(QStringLiteral("меньше 3 строк")), qPrintable(errorOf([&] { readQuestion(b, 1); })));
    // A number that is not in table1 gets a different message from a question with rows missing,
    // so the two can be told apart.
    QVERIFY(errorOf([&] { readQuestion(b, 2); }).contains(QStringLiteral("нет вопроса номер 2")));
}

void TstBank::sqliteErrorsSaidInRussian_data()
{
    QTest::addColumn<QString>("code"); // SQLite's extended result code
    QTest::addColumn<bool>("journal");  // an unfinished write's journal beside the file
    QTest::addColumn<QString>("says");
    QTest::newRow("read-only") << "8" << false << "доступен только для чтения";
    QTest::newRow("read-only with a journal") << "8" << true << "осталась незавершённая запись (рядом лежит";
    // The low byte of an extended code is the plain one: 264 is 256 + 8 and 1032 is 4 × 256 + 8,
    // so both are kinds of 8, read-only. They need other advice, so the full code must be looked
    // at before its low byte.
    QTest::newRow("read-only, rollback") << "264" << false << "осталась незавершённая запись";
    QTest::newRow("moved away") << "1032" << false << "удалён или перемещён, пока программа с ним работала";
    QTest::newRow("corrupt") << "11" << false << "повреждён";
    QTest::newRow("not a database") << "26" << false << "не является базой данных";
    QTest::newRow("disk full") << "13" << false << "на диске нет места";
    QTest::newRow("busy") << "5" << false << "занят другой программой";
}

void TstBank::sqliteErrorsSaidInRussian()
{
    QFETCH(QString, code);
    QFETCH(bool, journal);
    QFETCH(QString, says);
    const QString file = path("said.sqlite");
    QFile::remove(file + "-journal");
    if (journal) {
        // The block ends the life of j, which closes the file, so the journal is on the disk with
        // its content when the message is made.
        QFile j(file + "-journal");
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("journal");
    }
    // The error is made by hand with the code as text, as the driver gives it. No disk has to be
    // full and no file locked, and the bank file itself is not even there: only the journal beside
    // it matters.
    const QString text = explainSqlError(QSqlError(QStringLiteral("driver"), QStringLiteral("database"), QSqlError::StatementError, code), file);
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(file)), qPrintable(text));
    QFile::remove(file + "-journal");
}

void TstBank::pairedSurrogateAndEscapesRead()
{
    const QByteArray json = R"({"level": 1, "questions": [{"vopr": "\\u0443\ud83d\ude00\"\\", "variants": ["x"], "prav": 1, "och": 5, "vrem": 30}]})";
    const QString db = path("pair.sqlite");
    buildFromSource(json, QStringLiteral("level1.json"), 1, db);
    OpenBank b(db, 1);
    QCOMPARE(b["table1"].fieldText("vopr"), QStringLiteral("\\u0443\U0001F600\"\\"));
}

// A Прозорлин question of a kind the level does not know, as the editor may
// store it, is a note for check, and export and build keep it.
void TstBank::unknownKindSurvivesExportAndBuild()
{
    const QString db = path("kinds");
    QCOMPARE(QProcess::execute(toolPath(), {"build", QStringLiteral(SOURCE_DIR "assets/bank"), db}), 0);
    const QString bank4 = QDir(db).filePath(QStringLiteral("db4.sqlite"));
    // The tool works on a folder with all four banks, so the shipped ones are built first and only
    // the fourth is exchanged for one made here.
    QVERIFY(QFile::remove(bank4));
    createBank(bank4, 4);
    {
        OpenBank b(bank4, 4);
        addRow(b["table1"], {{"nomv", 1}, {"vopr", "Кто?"}, {"kind", "#text"}, {"och", 3}});
        addRow(b["otvtext"], {{"nomv", 1}, {"prav", "Кот"}});
        addRow(b["table1"], {{"nomv", 2}, {"vopr", "Рисунок"}, {"kind", "#draw"}, {"kol", 4}, {"och", 2}});
        addRow(b["table1"], {{"nomv", 3}, {"vopr", "Без вида"}, {"och", 5}}); // as the editor stores an unknown kind
    }
    QProcess tool;
    tool.start(toolPath(), {"check", db});
    QVERIFY(tool.waitForFinished());
    const QString said = QString::fromUtf8(tool.readAllStandardOutput());
    // Notes alone leave the exit status at 0, and the bank is still called in order, so a script
    // that runs check does not stop at them.
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(said.contains(QStringLiteral("db4.sqlite: в порядке")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("замечание: table1, вопрос 2: вид ответа kind = \"#draw\"")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("замечание: table1, вопрос 3: вид ответа kind = пусто")), qPrintable(said));
    const QString out = path("kinds-out"), again = path("kinds-again"), out2 = path("kinds-out2");
    QCOMPARE(QProcess::execute(toolPath(), {"export", db, out}), 0);
    const QByteArray exported = readFile(QDir(out).filePath(sourceName(4)));
    // A kind that is not there has to be written as null. Leaving the field out or writing an
    // empty string would not come back as NULL.
    QVERIFY2(exported.contains("\"kind\": \"#draw\"") && exported.contains("\"kind\": null"), exported.constData());
    // build from the export, export again: the same
    QCOMPARE(QProcess::execute(toolPath(), {"build", out, again}), 0);
    QCOMPARE(QProcess::execute(toolPath(), {"export", again, out2}), 0);
    QCOMPARE(readFile(QDir(out2).filePath(sourceName(4))), exported);
    // Two equal exports could both have lost the same thing. Comparing the rows with those of the
    // bank made by hand rules that out.
    QCOMPARE(bankFileRows(QDir(again).filePath(QStringLiteral("db4.sqlite")), 4, "table1"), bankFileRows(bank4, 4, "table1"));
}

// A school's folder made by init-folder: two teachers (other accounts in the
// group) write in turn, one in place, the other by rebuilding every bank, and
// each can still write after the other; a pupil (not in the group) reads but
// can neither change nor delete a bank. The accounts are this machine's
// daemon and bin with or without the group "users", run through setpriv.
void TstBank::schoolFolderSharedByTeachers()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to act as other accounts (the test command runs as root)");
    QTemporaryDir base(QStringLiteral("/tmp/school-XXXXXX"));
    QVERIFY(base.isValid());
    // QTemporaryDir gives its folder to its owner alone. The other accounts must be able to pass
    // through it to reach the school's folder, but not to write in it.
    QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                           | QFile::ReadOther | QFile::ExeOther);
    const QString school = base.filePath(QStringLiteral("banks"));
    QCOMPARE(QProcess::execute(toolPath(), {"init-folder", school, "--group", "users"}), 0);
    const QFileInfo folder(school);
    QCOMPARE(folder.group(), QStringLiteral("users"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(school).constData(), &st), 0);
    // The mask removes the file type and keeps the permission bits. The leading 2 makes new files
    // take the folder's group and not the writer's own, 775 lets the group write and all others
    // only read.
    QCOMPARE(st.st_mode & 07777, mode_t(02775));
    const QString bank1 = QDir(school).filePath(QStringLiteral("db1.sqlite"));
    // Gives -1 when the file cannot be examined, which is no possible mode, so a missing file
    // fails the comparison.
    auto modeOf = [](const QString &file) {
        struct stat s {};
        return ::stat(QFile::encodeName(file).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
    };
    for (int level = 1; level <= 4; ++level) {
        const QString f = QDir(school).filePath(QStringLiteral("db%1.sqlite").arg(level));
        QCOMPARE(QFileInfo(f).group(), QStringLiteral("users"));
        QCOMPARE(modeOf(f), 0664);
    }
    const QString gift = base.filePath(QStringLiteral("one.gift"));
    {
        QFile f(gift);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Какой? {=да ~нет}\n");
    }
    QFile::setPermissions(gift, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // an account, in the group or not, running the tool with a home of its own
    auto as = [&](const char *user, bool teacher, const QStringList &args) {
        QProcess p;
        const QString own = qstrcmp(user, "nobody") == 0 ? QStringLiteral("nogroup") : QLatin1String(user); // the account's own group
        QStringList run{QStringLiteral("--reuid=%1").arg(QLatin1String(user)), QStringLiteral("--regid=%1").arg(own),
                        teacher ? QStringLiteral("--groups=users") : QStringLiteral("--clear-groups"), QStringLiteral("env"),
                        QStringLiteral("HOME=%1").arg(base.path()), QStringLiteral("XDG_RUNTIME_DIR=%1").arg(base.path()), toolPath()};
        p.start(QStringLiteral("setpriv"), run + args);
        p.waitForFinished(60000);
        return QPair<int, QString>{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    const int before = int(QProcess::execute(toolPath(), {"check", school}));
    QCOMPARE(before, 0);
    // teacher one adds a question in place
    auto said = as("daemon", true, {"import-gift", "1", gift, "--db", school});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    // teacher two rebuilds every bank from an export
    const QString src = base.filePath(QStringLiteral("src"));
    QDir().mkpath(src);
    // Qt's own permission flags, one hex digit each for owner, user, group and others, not an
    // octal mode. It opens the folder to everyone, since the account that exports into it did not
    // make it.
    QFile::setPermissions(src, QFileDevice::Permissions(0x7777));
    said = as("bin", true, {"export", school, src});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    said = as("bin", true, {"build", src, school});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    for (int level = 1; level <= 4; ++level) {
        const QString f = QDir(school).filePath(QStringLiteral("db%1.sqlite").arg(level));
        // A new owner shows that the build put new files in place of the old ones. Group and mode
        // belong to the file and would go with it, so they have to be set again, or teacher one
        // could no longer write.
        QCOMPARE(QFileInfo(f).owner(), QStringLiteral("bin"));
        QCOMPARE(QFileInfo(f).group(), QStringLiteral("users"));
        QCOMPARE(modeOf(f), 0664);
    }
    // teacher one can still write after teacher two's rebuild
    said = as("daemon", true, {"import-gift", "1", gift, "--db", school});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    // a pupil reads, but neither writes nor deletes
    const QByteArray kept = readFile(bank1);
    said = as("nobody", false, {"check", school});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    said = as("nobody", false, {"import-gift", "1", gift, "--db", school});
    QCOMPARE(said.first, 1);
    QVERIFY2(said.second.contains(QStringLiteral("только для чтения")), qPrintable(said.second));
    // Deleting a file asks for write permission on the folder, not on the file, so the mode of the
    // bank alone would not prevent it. With -f, rm asks no question but still returns 1 when it
    // fails.
    QCOMPARE(QProcess::execute(QStringLiteral("setpriv"), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "rm", "-f", bank1}), 1);
    QCOMPARE(readFile(bank1), kept);
    // no such group: nothing made
    QCOMPARE(QProcess::execute(toolPath(), {"init-folder", base.filePath(QStringLiteral("other")), "--group", "no-such-group-here"}), 1);
    QVERIFY(!QFileInfo::exists(base.filePath(QStringLiteral("other"))));
}

void TstBank::buildKeepsExistingBanks()
{
    const QString db = path("keep");
    QDir().mkpath(db);
    createBank(QDir(db).filePath("db2.sqlite"), 2); // a teacher's (empty) bank
    QCOMPARE(QProcess::execute(toolPath(), {"build", QStringLiteral(SOURCE_DIR "assets/bank"), db, "--keep-existing"}), 0);
    OpenBank kept(QDir(db).filePath("db2.sqlite"), 2);
    // The shipped Level 2 has questions, so a count of 0 shows that the teacher's file was left as
    // it was.
    QCOMPARE(kept["table1"].recordCount(), 0);
    OpenBank built(QDir(db).filePath("db1.sqlite"), 1);
    // The other banks were not there and must still be built: the option keeps files, it does not
    // stop the build.
    QVERIFY(built["table1"].recordCount() > 0);
    kept.close();
    built.close();
    QDir(db).removeRecursively();
}

void TstBank::toolCheckExitCode()
{
    const QString db = path("chk");
    QCOMPARE(QProcess::execute(toolPath(), {"build", QStringLiteral(SOURCE_DIR "assets/bank"), db}), 0);
    {
        OpenBank b(QDir(db).filePath("db1.sqlite"), 1);
        // The row is a variant of question 99, which table1 does not have. Storing it succeeds, as
        // nothing in the bank refuses it, and only the check finds it.
        addRow(b["table2"], {{"nomv", 99}, {"nomotv", 1}, {"var", "лишний"}});
    }
    QProcess tool;
    tool.start(toolPath(), {"check", db});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral("вопроса 99")));
    QDir(db).removeRecursively();
}

void TstBank::screenComponents_data()
{
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("connection");
    // The same component name means another table on another screen: ADOTable3 is nomotv on Level
    // 2 and table1 of db2.sqlite in the editor, which uses all four levels. The list of levels is
    // what decides between them.
    QTest::newRow("Level 1 ADOTable2") << QList<int>{1} << "ADOTable2" << "table2" << "db1.sqlite";
    QTest::newRow("Level 2 ADOTable3") << QList<int>{2} << "ADOTable3" << "nomotv" << "db2.sqlite";
    QTest::newRow("Level 3 ADOTable5") << QList<int>{3} << "ADOTable5" << "nomotv2" << "db3.sqlite";
    QTest::newRow("fourth ADOTable6") << QList<int>{4} << "ADOTable6" << "otvtext" << "db4.sqlite";
    QTest::newRow("editor ADOTable3") << QList<int>{1, 2, 3, 4} << "ADOTable3" << "table1" << "db2.sqlite";
    QTest::newRow("editor ADOTable10") << QList<int>{1, 2, 3, 4} << "ADOTable10" << "nomotv2" << "db3.sqlite";
    QTest::newRow("editor ADOTable16") << QList<int>{1, 2, 3, 4} << "ADOTable16" << "otvtext" << "db4.sqlite";
}

void TstBank::screenComponents()
{
    QFETCH(QList<int>, levels);
    QFETCH(QString, component);
    QFETCH(QString, table);
    QFETCH(QString, connection);
    // The slash at the end is needed, as the names below are joined to it directly.
    const QString folder = path("prog") + QLatin1Char('/');
    QCOMPARE(QProcess::execute(toolPath(), {"build", QStringLiteral(SOURCE_DIR "assets/bank"), folder + "db"}), 0);
    ScreenBank data(levels);
    data.activate(folder + "db/");
    // activate() must be able to run on banks that are open already, as a screen may be shown
    // again without having been closed.
    data.activate(folder + "db/"); // twice in a row: reconnects again
    Table &t = data.table(component);
    QCOMPARE(t.tableName(), table);
    QVERIFY(t.active());
    QVERIFY(!t.eof()); // at its first row
    // a missing file stops the steps with an error naming it
    QDir(folder + "db").removeRecursively();
    // (the editor's first connection, to db1, is the one that fails)
    QVERIFY(errorOf([&] { data.activate(folder + "db/"); }).contains(levels.size() > 1 ? QStringLiteral("db1.sqlite") : connection));
}

// The solution of a stored grid puzzle step by step; a question that is not
// one, and a puzzle typed in the editor (only its text), said so plainly.
void TstBank::teachersKey()
{
    // A folder of its own in the system's temporary place, with the process number in its name so
    // that two runs at the same time do not share it. It is outside dir, so the test removes it at
    // both ends.
    const QString db = QDir::temp().filePath(QStringLiteral("myslebor-key-%1").arg(QCoreApplication::applicationPid()));
    QDir(db).removeRecursively();
    QCOMPARE(QProcess::execute(toolPath(), {"build", QStringLiteral(SOURCE_DIR "assets/bank"), db}), 0);
    // Runs the tool's explain with the given level and number and returns all it wrote, while the
    // exit status goes to *code.
    auto explain = [&](const QStringList &args, int *code) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The output is decoded as UTF-8 below. With a plain C locale inherited from a build
        // machine, the Cyrillic text might not be written that way.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        tool.setProcessEnvironment(env);
        tool.start(toolPath(), QStringList{QStringLiteral("explain")} + args + QStringList{db});
        tool.waitForFinished();
        *code = tool.exitCode();
        return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    };
    int code = -1;
    QString out = explain({"2", "13"}, &code);
    QCOMPARE(code, 0);
    // each clue in the story's own words, and the whole answer at the end
    QVERIFY2(out.contains(QStringLiteral("1. Из условия «У Саши собака» ставим «+» в клетку «Саша — Собака». "
                                         "Значит, в остальных клетках этой строки и этого столбца ставим «-».")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("3. Из условия «У Полины нет ни рыбок, ни черепахи» ставим «-» в клетку «Полина — Рыбки».")),
             qPrintable(out));
    // trimmed() takes off the last newline, so endsWith() can check that the answer is truly the
    // last thing said.
    QVERIFY2(out.trimmed().endsWith(QStringLiteral("Ответ: Лиза — Рыбки, Саша — Собака, Полина — Кошка, Кира — Черепаха.")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Сложность: лёгкая")), qPrintable(out));
    out = explain({"3", "1"}, &code);
    QCOMPARE(code, 0);
    // a step across the grids names the marks it leans on, with their steps
    QVERIFY2(out.contains(QStringLiteral("Уже отмечено: «+» в клетке «Ваня — Кошка» (шаг 1); «-» в клетке «Петя — Собака» (шаг 3). "
                                         "Значит, ставим «-» в клетки «Ваня — 3-й этаж», «Петя — 3-й этаж».")),
             qPrintable(out));
    QVERIFY2(out.trimmed().endsWith(QStringLiteral("Ответ: Ваня — Кошка, 2-й этаж; Петя — Хомяк, 1-й этаж; Гоша — Собака, 3-й этаж.")),
             qPrintable(out));
    // a choose-one question: its hint and explanation, ending at its answer
    out = explain({"1", "3"}, &code);
    QCOMPARE(code, 0);
    QVERIFY2(out.contains(QStringLiteral("Подсказка: ")) && out.contains(QStringLiteral("Пояснение: ")), qPrintable(out));
    QVERIFY2(out.trimmed().endsWith(QStringLiteral("Ответ: Воробей")), qPrintable(out));
    out = explain({"2", "999"}, &code);
    QCOMPARE(code, 1);
    QVERIFY2(out.contains(QStringLiteral("нет вопроса 999")), qPrintable(out));
    // levels and numbers that are none: a message and status 1, never an abort
    const struct {
        const char *level, *number, *says;
    } wrong[] = {
        {"0", "1", "Уровень — число от 1 до 4, а не «0»"},
        {"5", "1", "Уровень — число от 1 до 4, а не «5»"},
        {"abc", "1", "Уровень — число от 1 до 4, а не «abc»"},
        {"2", "x", "Номер вопроса — целое число, а не «x»"},
        {"2", "0", "нет вопроса 0"},
        {"2", "-3", "нет вопроса -3"},
    };
    for (const auto &w : wrong) {
        out = explain({QString::fromLatin1(w.level), QString::fromLatin1(w.number)}, &code);
        // A status of exactly 1 is asked for, as a crash would not give it. The first arg() call
        // fills three places at once, and the second puts the status into the one left.
        QVERIFY2(code == 1 && out.contains(QString::fromUtf8(w.says)), qPrintable(QStringLiteral("%1 %2: %3 (%4)").arg(w.level, w.number, out).arg(code)));
    }
    {
        // a puzzle the teacher typed: a copy of question 13 without its clues
        bank::BankTables b(QStringLiteral("typed"), 2);
        b.open(db + QStringLiteral("/db2.sqlite"));
        b.connection().begin();
        game::Question typed = bank::readQuestion(b, 13);
        // Without clues the puzzle keeps its text and its solution, but there is nothing to reason
        // from step by step.
        typed.clues = {};
        bank::appendQuestion(b, typed);
        b.connection().commit();
    }
    // The copy takes the number after the last one, so this 56 depends on the shipped Level 2
    // having 55 questions. It must be changed when questions are added there.
    out = explain({"2", "56"}, &code);
    QCOMPARE(code, 1);
    QVERIFY2(out.contains(QStringLiteral("только как текст")), qPrintable(out));
    QDir(db).removeRecursively();
}

void TstBank::serverRefusalsInRussian_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("means");
    // The state 53300 stands in three rows with different advice: the server is full, one login
    // has reached its limit, or the last places are reserved. The code alone does not settle it,
    // and the server's words have to be read as well.
    QTest::newRow("the server full") << "53300" << "FATAL:  sorry, too many clients already" << "Слишком много подключений к серверу школа: все его подключения заняты (параметр max_connections";
    QTest::newRow("the server full, libpq's words only") << "" << "connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  sorry, too many clients already"
                                                          << "Слишком много подключений к серверу";
    QTest::newRow("the login's limit") << "53300" << "FATAL:  too many connections for role \"class5_03\"" << "CONNECTION LIMIT";
    QTest::newRow("slots for the administrator") << "53300" << "FATAL:  remaining connection slots are reserved for non-replication superuser connections"
                                                 << "max_connections";
    QTest::newRow("starting up") << "57P03" << "FATAL:  the database system is starting up" << "запускается или останавливается";
    // The state is empty when no server answered, because the message then comes from the client
    // library. Such failures can be told apart only by their text.
    QTest::newRow("nobody listening") << "" << "connection to server at \"10.0.0.5\", port 5432 failed: Connection refused" << "listen_addresses";
    QTest::newRow("no answer in time") << "" << "timeout expired" << "connect_timeout";
    QTest::newRow("a certificate") << "" << "connection to server failed: could not load private key file \"/etc/myslebor/pc.key\"" << "не принял сертификат этого компьютера, или сертификат не найден";
    QTest::newRow("no such login") << "28000" << "FATAL:  role \"class9_01\" does not exist" << "init-server";
    QTest::newRow("a password") << "28P01" << "FATAL:  password authentication failed for user \"anna\"" << "~/.pgpass";
    QTest::newRow("connection lost") << "08006" << "server closed the connection unexpectedly" << "связь с сервером школа потеряна";
}

// What libpq and the server say, in Russian for a technician, naming what
// to change; never the English alone.
void TstBank::serverRefusalsInRussian()
{
    QFETCH(QString, state);
    QFETCH(QString, said);
    QFETCH(QString, means);
    // The error is made by hand, so no server is needed. The second argument is the name the
    // message uses for the server, which some rows expect to find in it.
    const QString text = bank::explainServerError(QSqlError(QString(), said, QSqlError::ConnectionError, state), QStringLiteral("школа"));
    QVERIFY2(text.contains(means), qPrintable(text));
}

// Makes main() with an application object, and runs the slots in the order they are declared. The
// .moc file must be included after it because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TstBank)
#include "tst_bank.moc"
