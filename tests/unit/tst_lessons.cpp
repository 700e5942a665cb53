// SPDX-License-Identifier: GPL-3.0-or-later
// Questions for a lesson outside the program: worksheets printed from the
// banks (read back from the PDF with pdftotext) and Moodle's GIFT out and in.
#include "support/disk.h"

#include "bank/gift.h"
#include "game/names.h"
#include "bank/questions.h"
#include "bank/store.h"
#include "toolkit/error.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Path of the command-line tool that the tests drive as a separate process.
QString toolPath()
{
    // The macro and the name are joined as adjacent string literals, so PROGRAM_DIR has to end
    // with a slash; SOURCE_DIR is used the same way further down.
    return QStringLiteral(PROGRAM_DIR "myslebor-bank");
}

// the tool's exit code and what it said (stdout, then stderr)
QPair<int, QString> runTool(const QStringList &args)
{
    // The arguments go over as a list and not through a shell, so paths and question ranges need
    // no quoting. Both streams are returned in one string, which lets a test look for a message
    // without knowing which stream carried it.
    QProcess tool;
    tool.start(toolPath(), args);
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()) + QString::fromUtf8(tool.readAllStandardError())};
}

// a PDF's text as pdftotext reads it, every run of white space one space
QString pdfText(const QString &path)
{
    // Needs pdftotext on the PATH; the "-" makes it write to standard output, so no text file is
    // left behind.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // A failure comes back as text in place of the document. A test that looks for a question then
    // fails and shows the reason in its message.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(pdftotext failed: %1)").arg(QString::fromUtf8(p.readAllStandardError()));
    // simplified() also swallows line breaks and form feeds, so a phrase is found wherever the
    // page happened to wrap it. The price is that page ends are lost, which is why
    // worksheetNeverSplitsAPuzzle calls pdftotext itself.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Gives an expected text the same white space as pdfText gives the printed one. A bank text with
// line breaks or double spaces would not be found in the PDF's text without it.
QString simple(const QString &s)
{
    return QString(s).simplified();
}

// Reads a whole bank file into a list. Questions are numbered from 1 and the list from 0, so
// question n is element n - 1; the tests below rely on that shift.
QList<game::Question> readBank(const QString &file, int level)
{
    bank::BankTables b(QStringLiteral("peek%1").arg(level), level);
    b.open(file);
    QList<game::Question> out;
    for (int n = 1, count = bank::questionCount(b); n <= count; ++n)
        out << bank::readQuestion(b, n);
    // Closed before returning, so the test is done with the bank when the tool next opens the same
    // file from its own process.
    b.close();
    return out;
}

// The raw bytes, for proving that a refused command left a bank untouched. A file that cannot be
// opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// what GIFT carries of a question: all but its number and the grids
game::Question carried(game::Question q)
{
    // The number is cleared because an import numbers questions afresh: if 3 is a grid question
    // and stays behind, 4 comes back as 3. The parameter is a copy, so the caller's question keeps
    // its number.
    q.number = 0;
    return q;
}

} // namespace

// Tests of the worksheet printer and the GIFT exchange, partly through the built tool and partly
// by calling the bank functions directly. QTest runs the private slots in the order declared and
// feeds each test from the slot of the same name ending in _data, where there is one. initTestCase
// builds one set of banks that the tests share for reading; tests that change a bank build their
// own folder first.
class TstLessons : public QObject {
    Q_OBJECT
private slots:
    // QTest knows this name and runs it before the tests; if it fails, none of them run.
    void initTestCase();

    void worksheetHoldsTheQuestions();
    void worksheetKeyAsExplainTellsIt();
    void worksheetMixesKindsWithExplanations();
    void worksheetNeverSplitsAPuzzle_data();
    void worksheetNeverSplitsAPuzzle();
    void worksheetPrintsEveryWord();
    void worksheetRefusals_data();
    void worksheetRefusals();

    void giftRoundTripsTheShippedBanks_data();
    void giftRoundTripsTheShippedBanks();
    void giftEscapes_data();
    void giftEscapes();
    void giftFromMoodle();
    void giftAsMoodleWritesIt_data();
    void giftAsMoodleWritesIt();
    void giftNamesEveryRefusedQuestion();
    void giftRefusals_data();
    void giftRefusals();
    void importAppendsWholeOrNothing();
    void exportOnAFullDiskSaysWhy();
    void filesRefusedWhereTheServerPlays_data();
    void filesRefusedWhereTheServerPlays();

private:
    // One folder for all tests and all data rows, deleted with the object. Files stay from one
    // test to the next, so a check that a file does not exist needs a name no other test writes.
    QTemporaryDir m_dir;
    // The shared banks, db1.sqlite to db4.sqlite, one for each level. Nothing here imports into
    // them: a changed bank would shift the counts and the last questions that other tests look up.
    QString db() const { return m_dir.filePath(QStringLiteral("db")); }
};

void TstLessons::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The banks are built from the sources by the tool itself, so a bank source that does not
    // build stops the whole run here.
    QCOMPARE(runTool({QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), db()}).first, 0);
}

// The stories, the grids' headings and the variants are in the PDF as text,
// in the order asked; without --key no answers.
void TstLessons::worksheetHoldsTheQuestions()
{
    const QString pdf = m_dir.filePath(QStringLiteral("лист.pdf"));
    // The first number is the level, the rest are questions: "3" and "1-2" ask for 3, 1, 2. Asking
    // out of numerical order shows that the sheet keeps the order of the request and does not
    // sort.
    const auto said = runTool({QStringLiteral("print"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1-2"),
                               QStringLiteral("--out"), pdf, QStringLiteral("--db"), db()});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    QVERIFY2(said.second.contains(QStringLiteral("вопросов 3")), qPrintable(said.second));
    // The signature at the start of a PDF, checked on the raw bytes before pdftotext is asked to
    // read the file.
    QVERIFY(readFile(pdf).startsWith("%PDF-"));
    const QString text = pdfText(pdf);
    const QList<game::Question> level1 = readBank(QDir(db()).filePath(QStringLiteral("db1.sqlite")), 1);
    // A sheet drawn from one level has that level in its title, followed by the line for the
    // pupil's name. The mixed sheet further down gets a general title.
    QVERIFY2(text.startsWith(QStringLiteral("Мыслебор: Уровень 1 Имя:")), qPrintable(text.left(200)));
    // Each search starts where the last question was found, so a question printed too early is
    // reported as missing. That one loop checks both presence and order.
    qsizetype at = 0;
    for (int n : {3, 1, 2}) {
        const game::Question &q = level1[n - 1];
        // The heading and the story are sought as one string, so the story has to follow its own
        // heading directly.
        at = text.indexOf(simple(QStringLiteral("Уровень 1, вопрос %1 %2").arg(n).arg(q.text)), at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("question %1 missing or out of order").arg(n)));
        // The variants are sought as one run in the bank's order, with nothing but white space
        // between them.
        QVERIFY(text.indexOf(simple(q.variants.join(QLatin1Char(' '))), at) > at);
    }
    QVERIFY(!text.contains(QStringLiteral("Ответы")));

    // a grid question: its story and its headings
    const QString grids = m_dir.filePath(QStringLiteral("таблицы.pdf"));
    QCOMPARE(runTool({QStringLiteral("print"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("--out"), grids,
                      QStringLiteral("--db"), db()}).first, 0);
    // Element 1 is question 2, the one just printed.
    const game::Question q = readBank(QDir(db()).filePath(QStringLiteral("db3.sqlite")), 3)[1];
    const QString gridText = pdfText(grids);
    QVERIFY(gridText.contains(simple(q.text)));
    // The headings are looked for one by one, without regard to their order. Of the second grid
    // only the rows are sought.
    for (const QString &heading : q.grid1.columns + q.grid1.rows + q.grid2.rows)
        QVERIFY2(gridText.contains(heading), qPrintable(heading));
}

// With --key: the short answers on a page, then each puzzle's solution,
// word for word as explain tells it.
void TstLessons::worksheetKeyAsExplainTellsIt()
{
    // Two short questions and a generated puzzle, with the puzzle last: the count of answers below
    // runs from its solution to the end of the document and relies on nothing following it.
    const QString pdf = m_dir.filePath(QStringLiteral("ключ.pdf"));
    QCOMPARE(runTool({QStringLiteral("print"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("33"),
                      QStringLiteral("--out"), pdf, QStringLiteral("--key"), QStringLiteral("--db"), db()}).first, 0);
    const QString text = pdfText(pdf);
    const QList<game::Question> level4 = readBank(QDir(db()).filePath(QStringLiteral("db4.sqlite")), 4);
    // Marks where the key begins. Later searches start from here, so an answer's words in a
    // question's own text do not count.
    const qsizetype answers = text.indexOf(QStringLiteral("Ответы"));
    QVERIFY(answers > 0);
    // right counts from 1, so right = 2 means variants[1]. A question with variants shows the
    // variant's text in the key; question 2 is a typed one and shows its answer field.
    QVERIFY2(text.indexOf(QStringLiteral("1. Ответ: %1").arg(level4[0].variants[level4[0].right - 1]), answers) > 0, qPrintable(text.mid(answers)));
    QVERIFY(text.indexOf(QStringLiteral("2. Ответ: %1").arg(level4[1].answer), answers) > 0);
    // question 33 is a generated puzzle: its steps as explain prints them
    const auto explained = runTool({QStringLiteral("explain"), QStringLiteral("4"), QStringLiteral("33"), db()});
    QCOMPARE(explained.first, 0);
    // explain's output is cut into lines, and the line with the grade divides it: what comes
    // before is not looked for in the PDF, what comes after is the solution and has to be there.
    const QStringList lines = explained.second.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qsizetype from = lines.indexOf(QRegularExpression(QStringLiteral("^Сложность: .*")));
    QVERIFY(from > 0);
    // The first number is the place on the sheet and the second the number in the bank: question
    // 33 was asked for third.
    const qsizetype solution = text.indexOf(QStringLiteral("Решение задачи 3 (Прозорлин, вопрос 33)"));
    QVERIFY(solution > answers);
    // The puzzle's solution names its answer once.
    QCOMPARE(text.mid(solution).count(QStringLiteral("Ответ:")), 1);
    // the grade in words for the teacher, without the solver's own figures
    const QString grade = lines[from].section(QLatin1Char('('), 0, 0).trimmed();
    QVERIFY2(text.indexOf(grade, solution) > 0, qPrintable(grade));
    QVERIFY2(!text.contains(QStringLiteral("узлов")) && !text.contains(QStringLiteral("перебор:")), qPrintable(text.mid(solution, 300)));
    // Each remaining line of explain has to occur somewhere after the solution's heading. Its
    // white space is evened out first, since explain may indent and the PDF may wrap.
    for (const QString &line : lines.mid(from + 1))
        QVERIFY2(text.indexOf(simple(line), solution) > 0, qPrintable(line));
}

// One sheet mixes levels and kinds ("2:1" is question 1 of Level 2), in the
// order asked; with --key each explained question's explanation stands under
// its answer.
void TstLessons::worksheetMixesKindsWithExplanations()
{
    const QList<game::Question> level1 = readBank(QDir(db()).filePath(QStringLiteral("db1.sqlite")), 1);
    const QList<game::Question> level2 = readBank(QDir(db()).filePath(QStringLiteral("db2.sqlite")), 2);
    const QList<game::Question> level4 = readBank(QDir(db()).filePath(QStringLiteral("db4.sqlite")), 4);
    // two explained questions of Level 1 (a hand-written one and the last, generated) and a typed one of Прозорлин
    int explained = 0, typed = 0;
    // explained holds a question number counted from 1, so 0 can stand for "not found yet" and
    // also ends the loop at the first hit. The next loop finds typed in the same way.
    for (int i = 0; i < level1.size() && !explained; ++i)
        if (!level1[i].explanation.isEmpty())
            explained = i + 1;
    for (int i = 0; i < level4.size() && !typed; ++i)
        if (level4[i].kind == game::AnswerKind::Typed && !level4[i].explanation.isEmpty())
            typed = i + 1;
    // Guards the indexing below: with either number still 0, the test would read element -1. The
    // last question of Level 1 needs an explanation too, as it is the fourth on the sheet.
    QVERIFY(explained > 0 && typed > 0 && !level1.last().explanation.isEmpty());
    const int last = int(level1.size());
    const QString pdf = m_dir.filePath(QStringLiteral("смесь.pdf"));
    // A "level:" prefix holds for its own argument alone. The bare last number after "4:…" is
    // again a question of Level 1, the level named first.
    const auto said = runTool({QStringLiteral("print"), QStringLiteral("1"), QString::number(explained), QStringLiteral("2:1"),
                               QStringLiteral("4:%1").arg(typed), QString::number(last), QStringLiteral("--out"), pdf, QStringLiteral("--key"),
                               QStringLiteral("--db"), db()});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    QVERIFY2(said.second.contains(QStringLiteral("вопросов 4, с ответами")), qPrintable(said.second));
    const QString text = pdfText(pdf);
    // Questions from several levels get a title that names no level.
    QVERIFY2(text.startsWith(QStringLiteral("Мыслебор: задачи для урока")), qPrintable(text.left(100)));
    qsizetype at = 0;
    // The expected sheet as pairs of level and question, in the order of the arguments above. As
    // in the first test, the moving start of the search checks the order.
    for (const auto &[level, q] : {std::pair(1, level1[explained - 1]), std::pair(2, level2[0]), std::pair(4, level4[typed - 1]),
                                   std::pair(1, level1.last())}) {
        at = text.indexOf(simple(QStringLiteral("%1, вопрос %2 %3").arg(game::levelName(level)).arg(q.number).arg(q.text)), at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("level %1, question %2 missing or out of order").arg(level).arg(q.number)));
    }
    // The search starts at the last question, so the key has to come after the whole sheet.
    const qsizetype answers = text.indexOf(QStringLiteral("Ответы"), at);
    QVERIFY(answers > at);
    const QString key = text.mid(answers);
    // Finds the answer line by the place on the sheet, then the explanation somewhere after that
    // line. A failed check inside the lambda leaves the lambda alone; the test is marked as failed
    // while the other items are still looked at.
    auto under = [&](int item, const QString &answer, const QString &explanation) {
        const qsizetype line = key.indexOf(QStringLiteral("%1. Ответ: %2").arg(item).arg(answer));
        QVERIFY2(line > 0, qPrintable(QStringLiteral("%1. Ответ: %2").arg(item).arg(answer)));
        QVERIFY2(key.indexOf(simple(explanation), line) > line, qPrintable(explanation));
    };
    // Items 1, 3 and 4 have short answers. Item 2 is the grid puzzle, and the key sends the reader
    // to its solution page, which is checked below.
    under(1, level1[explained - 1].variants[level1[explained - 1].right - 1], level1[explained - 1].explanation);
    under(3, level4[typed - 1].answer, level4[typed - 1].explanation);
    under(4, level1.last().variants[level1.last().right - 1], level1.last().explanation);
    QVERIFY(key.contains(QStringLiteral("2. Решение — на странице задачи ниже.")));
    // without --key no explanation
    QCOMPARE(runTool({QStringLiteral("print"), QStringLiteral("1"), QString::number(explained), QStringLiteral("2:1"), QStringLiteral("--out"),
                      pdf, QStringLiteral("--db"), db()}).first, 0);
    QVERIFY(!pdfText(pdf).contains(simple(level1[explained - 1].explanation)));
}

void TstLessons::worksheetNeverSplitsAPuzzle_data()
{
    // Each row is a level and a range that starts at 1. The range's end may be larger than the
    // bank, since the test cuts it down.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("Прозорлин 1-10") << QStringList{"4", "1-10"};
    QTest::newRow("Level 2, all") << QStringList{"2", "1-55"};
    QTest::newRow("Level 3, all") << QStringList{"3", "1-42"};
}

// Each puzzle's story and every heading of its grids stand on one page,
// between its own heading and the next question's.
void TstLessons::worksheetNeverSplitsAPuzzle()
{
    QFETCH(QStringList, args);
    const int level = args[0].toInt();
    const QList<game::Question> bank = readBank(QDir(db()).filePath(QStringLiteral("db%1.sqlite").arg(level)), level);
    QStringList asked = args;
    // Takes the number after the dash and limits it to the size of the bank: "1-55" on a bank of
    // 50 questions is asked for as "1-50". Without the limit the tool would refuse the range.
    const int last = std::min<int>(args[1].section(QLatin1Char('-'), 1).toInt(), int(bank.size()));
    asked[1] = QStringLiteral("1-%1").arg(last);
    const QString pdf = m_dir.filePath(QStringLiteral("страницы.pdf"));
    const auto said = runTool(QStringList{QStringLiteral("print")} + asked + QStringList{QStringLiteral("--out"), pdf, QStringLiteral("--db"), db()});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    QProcess p;
    // Run directly and not through pdfText, because this test needs the form feed that pdftotext
    // puts at the end of each page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Two form feeds mean at least two pages. On a single page nothing could be split and the test
    // would prove nothing.
    QVERIFY(text.count(QLatin1Char('\f')) >= 2);
    int puzzles = 0;
    for (int n = 1; n <= last; ++n) {
        const game::Question &q = bank[n - 1];
        const QString name = game::levelName(level);
        // One arg(n) fills both %1 marks, because the range starts at 1 and the place on the sheet
        // equals the number in the bank. The text for question 1 is also part of "11. …, вопрос
        // 11", but the first hit is the right one as the questions stand in order.
        const qsizetype from = text.indexOf(QStringLiteral("%1. %2, вопрос %1").arg(n).arg(name));
        QVERIFY2(from >= 0, qPrintable(QString::number(n)));
        // A question's text runs to the next question's heading. The last question has none after
        // it and runs to the end of the document.
        qsizetype to = text.indexOf(QStringLiteral("%1. %2, вопрос %1").arg(n + 1).arg(name), from);
        if (to < 0)
            to = text.size();
        // Only questions with grids are held to one page here; for the others it is enough that
        // their heading was found above.
        if (q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids)
            continue;
        ++puzzles;
        const QString item = text.mid(from, to - from);
        // What stands before the first form feed after the heading is on the heading's page. With
        // no form feed, the whole question is.
        const qsizetype pageEnd = item.indexOf(QLatin1Char('\f'));
        const QString page = pageEnd < 0 ? item : item.left(pageEnd);
        // the story's last words and every heading on the heading's page
        const QString lastWords = simple(q.text).section(QLatin1Char(' '), -2);
        QVERIFY2(simple(page).contains(lastWords), qPrintable(QStringLiteral("question %1: «%2» not on its page").arg(n).arg(lastWords)));
        // Only the first word of a heading is sought, because a long heading may wrap in its cell
        // and -layout then puts text of the neighbouring cells between its words. The second
        // grid's rows count only when the question has a second grid.
        for (const QString &heading : q.grid1.columns + q.grid1.rows + (q.kind == game::AnswerKind::TwoGrids ? q.grid2.rows : QStringList()))
            QVERIFY2(page.contains(heading.section(QLatin1Char(' '), 0, 0)),
                     qPrintable(QStringLiteral("question %1: heading «%2» not on its page").arg(n).arg(heading)));
    }
    // Without this, a range that held no puzzles would pass with nothing checked.
    QVERIFY(puzzles > 0);
}

// A question of 500 words (taller than a page) and a series wider than the
// line: every word and every figure printed.
void TstLessons::worksheetPrintsEveryWord()
{
    // A folder of its own, because the import below adds two questions to the bank.
    const QString folder = m_dir.filePath(QStringLiteral("long"));
    QCOMPARE(runTool({QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), folder}).first, 0);
    QStringList words;
    // Each word has its own number, so a lost line shows up as particular missing words.
    for (int i = 1; i <= 500; ++i)
        words << QStringLiteral("слово%1").arg(i);
    QStringList series;
    // The numbers 7, 14, … 1050 are joined below with commas and no spaces, which leaves the
    // printer no word break to wrap the line at.
    for (int i = 1; i <= 150; ++i)
        series << QString::number(i * 7);
    const QString gift = m_dir.filePath(QStringLiteral("long.gift"));
    QFile f(gift);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two questions parted by a blank line, as GIFT requires. Both texts go into one arg call, so
    // nothing in the first can be taken for a place mark of the second.
    f.write(QStringLiteral("%1? {=да ~нет}\n\nПродолжи ряд: %2 {=да ~нет}\n").arg(words.join(QLatin1Char(' ')), series.join(QLatin1Char(','))).toUtf8());
    f.close();
    const auto added = runTool({QStringLiteral("import-gift"), QStringLiteral("1"), gift, QStringLiteral("--db"), folder});
    QVERIFY2(added.first == 0, qPrintable(added.second));
    // Counted after the import, which adds at the end: the two new questions are count - 1 and
    // count, so with 60 questions the range is "59-60".
    const int count = int(readBank(QDir(folder).filePath(QStringLiteral("db1.sqlite")), 1).size());
    const QString pdf = m_dir.filePath(QStringLiteral("длинный.pdf"));
    const auto said = runTool({QStringLiteral("print"), QStringLiteral("1"), QStringLiteral("%1-%2").arg(count - 1).arg(count),
                               QStringLiteral("--out"), pdf, QStringLiteral("--db"), folder});
    QVERIFY2(said.first == 0, qPrintable(said.second));
    const QString text = pdfText(pdf);
    // The \b on both sides keeps "слово1" from being satisfied by "слово10". It needs the Unicode
    // option, as Cyrillic letters are otherwise not word characters and no boundary is seen before
    // them.
    for (const QString &w : words)
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(w), QRegularExpression::UseUnicodePropertiesOption)), qPrintable(w));
    // The wrapped series comes back with spaces where its lines ended. With the spaces removed the
    // figures join up again, and a lost figure would break the match.
    QVERIFY2(QString(text).remove(QLatin1Char(' ')).contains(series.join(QLatin1Char(','))), qPrintable(text.right(900)));
}

void TstLessons::worksheetRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    // The tool's exit code: 1 when it understood the command but refuses what was asked, 2 when
    // the command itself is incomplete and it prints its usage.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("no such question") << QStringList{"1", "999"} << 1 << "нет вопроса 999";
    QTest::newRow("range backwards") << QStringList{"1", "9-7"} << 1 << "два через дефис";
    QTest::newRow("not a number") << QStringList{"1", "пять"} << 1 << "«пять»";
    QTest::newRow("no level 5") << QStringList{"5", "1"} << 1 << "от 1 до 4";
    // Here the second and later arguments carry the fault while the first is sound, so one good
    // question is not enough for a sheet to be written.
    QTest::newRow("another level: no level 7") << QStringList{"1", "3", "7:1"} << 1 << "«7»";
    QTest::newRow("another level: no such question") << QStringList{"1", "3", "2:999"} << 1 << "В банке уровня 2 нет вопроса 999";
    QTest::newRow("another level: no number") << QStringList{"1", "2:"} << 1 << "«2:»";
    QTest::newRow("no questions") << QStringList{"1"} << 2 << "Использование";
}

// a refused worksheet writes no file
void TstLessons::worksheetRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    // No other test writes this name. Since the rows share it, a file left by one row would fail
    // the next one as well.
    const QString pdf = m_dir.filePath(QStringLiteral("нет.pdf"));
    const auto said = runTool(QStringList{QStringLiteral("print")} + args + QStringList{QStringLiteral("--out"), pdf, QStringLiteral("--db"), db()});
    QCOMPARE(said.first, code);
    QVERIFY2(said.second.contains(says), qPrintable(said.second));
    QVERIFY(!QFile::exists(pdf));
}

void TstLessons::giftRoundTripsTheShippedBanks_data()
{
    // The two levels that GIFT can serve. A grid level such as Level 2 refuses GIFT questions, as
    // the "grid level" row of giftRefusals_data shows.
    QTest::addColumn<int>("level");
    QTest::newRow("Level 1") << 1;
    QTest::newRow("Прозорлин") << 4;
}

// Out through the tool and in again into an empty bank: every question
// GIFT can carry comes back as it was; each grid question is named.
void TstLessons::giftRoundTripsTheShippedBanks()
{
    QFETCH(int, level);
    const QString bankFile = QDir(db()).filePath(QStringLiteral("db%1.sqlite").arg(level));
    const QList<game::Question> shipped = readBank(bankFile, level);
    const QString gift = m_dir.filePath(QStringLiteral("level%1.gift").arg(level));
    const auto out = runTool({QStringLiteral("export-gift"), QString::number(level), gift, QStringLiteral("--db"), db()});
    QCOMPARE(out.first, 0);
    QList<game::Question> expected;
    int grids = 0;
    // Sorts the bank as the export should: questions with variants and typed ones are expected
    // back, and each of the rest has to be named in the tool's output by level and number.
    for (const game::Question &q : shipped) {
        if (q.kind == game::AnswerKind::Choice || q.kind == game::AnswerKind::Typed)
            expected << carried(q);
        else {
            ++grids;
            QVERIFY2(out.second.contains(QStringLiteral("Уровень %1, вопрос %2: задача с таблицей").arg(level).arg(q.number)), qPrintable(out.second));
        }
    }
    QVERIFY(!expected.isEmpty());
    // The demand bears on Level 1, which may hold no grid question. For Level 4 any number will
    // do, since the loop puts each question on one side or the other.
    QCOMPARE(grids, level == 4 ? int(shipped.size() - expected.size()) : 0);
    QVERIFY(out.second.contains(QStringLiteral("вопросов %1").arg(expected.size())));
    // into an empty bank of the level
    const QString empty = m_dir.filePath(QStringLiteral("empty%1").arg(level));
    // The folder has to exist before a bank file can be created in it.
    QDir().mkpath(empty);
    bank::createBank(QDir(empty).filePath(QStringLiteral("db%1.sqlite").arg(level)), level);
    // The target bank is empty, so what is read back afterwards is exactly what the GIFT file
    // carried.
    const auto in = runTool({QStringLiteral("import-gift"), QString::number(level), gift, QStringLiteral("--db"), empty});
    QVERIFY2(in.first == 0, qPrintable(in.second));
    QList<game::Question> back;
    for (const game::Question &q : readBank(QDir(empty).filePath(QStringLiteral("db%1.sqlite").arg(level)), level))
        back << carried(q);
    // The sizes are compared first, so the loop below cannot run past the end of expected.
    // Comparing by place also checks that the order is kept.
    QCOMPARE(back.size(), expected.size());
    for (int i = 0; i < back.size(); ++i)
        QCOMPARE(back[i], expected[i]);
}

void TstLessons::giftEscapes_data()
{
    // Each row puts characters with a meaning in GIFT into the text and the variants: ~ and =
    // begin an answer, # begins feedback, braces hold the answers, :: encloses a title and the
    // backslash escapes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("variants");
    QTest::newRow("tilde and equals") << "Что больше: 2~3 или 5=5?" << QStringList{"2~3", "5=5", "оба"};
    QTest::newRow("hash and braces") << "Сколько {скобок} в #теге?" << QStringList{"{", "}", "#1"};
    QTest::newRow("colons") << "Время: 10:30. Который час?" << QStringList{"10:30", "::", "a:b"};
    // In C++ source "\\n" is a backslash and the letter n, two characters. They have to come back
    // as those two and not as a line break.
    QTest::newRow("backslash") << "Путь C:\\Игры\\n — что это?" << QStringList{"\\", "\\n", "\\\\"};
    // Line ends inside a question are \r\n when they come back, whatever form the file gave them;
    // giftAsMoodleWritesIt shows the same for a lone CR.
    QTest::newRow("lines") << "Первая строка\r\nвторая строка\r\nтретья" << QStringList{"да", "нет"};
    // Marks at the very start, where a reader is most likely to take them for syntax; "//" at the
    // start of a line would open a comment.
    QTest::newRow("leading marks") << "= в начале и ~ тоже" << QStringList{"=", "~", "//"};
}

void TstLessons::giftEscapes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, variants);
    // Points and time differ from what an import fills in when the file is silent (1 point, 30
    // seconds), so a lost points line would show.
    game::Question choice;
    choice.number = 1;
    choice.text = text;
    choice.variants = variants;
    choice.right = 2;
    choice.points = 7;
    choice.time = 45;
    game::Question typed;
    typed.number = 2;
    typed.text = text;
    typed.kind = game::AnswerKind::Typed;
    // The first variant serves as the typed answer too, so each row's special characters are also
    // tried in that place.
    typed.answer = variants.first();
    typed.kindCode = QStringLiteral("#text");
    typed.points = 3;
    QStringList skipped;
    // Out to GIFT and back in memory, without the tool or a file; the name passed is the one used
    // in error messages.
    const QList<game::Question> back1 = bank::questionsFromGift(1, bank::giftOf(1, {choice}, &skipped), QStringLiteral("t.gift"));
    QCOMPARE(back1.size(), 1);
    QCOMPARE(back1[0], carried(choice));
    // The same question as Level 4 returns it: with a kindCode and with no time, whereas on Level
    // 1 the time of 45 comes back and kindCode stays unset.
    game::Question choice4 = choice;
    choice4.kindCode = QStringLiteral("#one");
    choice4.time = 0;
    const QList<game::Question> back4 = bank::questionsFromGift(4, bank::giftOf(4, {choice4, typed}, &skipped), QStringLiteral("t.gift"));
    QCOMPARE(back4.size(), 2);
    QCOMPARE(back4[0], carried(choice4));
    QCOMPARE(back4[1], carried(typed));
    // Neither export may have left out a question; a skipped one would be listed here.
    QVERIFY(skipped.isEmpty());
}

// A file as Moodle writes it: a category, feedback, a format mark, no points
// line (the least points, Level 1's usual time).
void TstLessons::giftFromMoodle()
{
    // Begins with the UTF-8 byte order mark, which must not end up in the first question. The \x
    // escapes stop at the slash, as it is not a hexadecimal digit.
    const QByteArray gift = "\xEF\xBB\xBF// question: 1  name: Q1\n$CATEGORY: $course$/top/Логика\n\n"
                            "::Q1::[moodle]Какое слово лишнее?{\n\t~Кот#Нет, кот — зверь.\n\t=Ель#Верно!\n\t~Пёс\n}\n\n"
                            "::Q2::Сколько ног у паука? {=8}\n";
    const QList<game::Question> q = bank::questionsFromGift(4, gift, QStringLiteral("moodle.gift"));
    QCOMPARE(q.size(), 2);
    QCOMPARE(q[0].text, QStringLiteral("Какое слово лишнее?"));
    // The feedback after # is dropped from each variant, and the variants keep the file's order.
    // The "=" stands before the second one, hence right is 2.
    QCOMPARE(q[0].variants, (QStringList{"Кот", "Ель", "Пёс"}));
    QCOMPARE(q[0].right, 2);
    QCOMPARE(q[0].points, 1);
    // Braces with a right answer and no wrong ones make a typed question on Level 4.
    QCOMPARE(q[1].kind, game::AnswerKind::Typed);
    QCOMPARE(q[1].answer, QStringLiteral("8"));
    // The file is cut before Q2, because Level 1 refuses a typed question and would throw. What is
    // left has no time given and gets 30 seconds.
    const QList<game::Question> level1 = bank::questionsFromGift(1, gift.left(gift.indexOf("::Q2")), QStringLiteral("moodle.gift"));
    QCOMPARE(level1[0].time, 30);
}

// What Moodle and other editors write, read as a child should see it. Each
// row: the level, the file, then the text, the variants (or the typed answer
// as the only one) and the points of its one question.
void TstLessons::giftAsMoodleWritesIt_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("gift");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("variants");
    QTest::addColumn<int>("points");
    // No blank line parts the category from the question, and the question must not be swallowed
    // with it.
    QTest::newRow("a category and at once a question") << 4 << QByteArray("$CATEGORY: $course$/top/Логика\n::Q1::Что лишнее? {=ель ~кот ~пёс}\n")
                                                       << "Что лишнее?" << QStringList{"ель", "кот", "пёс"} << 1;
    // The points comment still belongs to the question after a blank line: 7 points and not the 1
    // that a file without points gets.
    QTest::newRow("the points, a blank line, the question") << 1 << QByteArray("// очки: 7, время: 40\n\nЧто? {=да ~нет}\n")
                                                            << "Что?" << QStringList{"да", "нет"} << 7;
    // Moodle escapes = and : inside the tags' attributes, so the escapes have to be undone as well
    // as the tags removed. <br> becomes a line end, and references such as &amp; become their
    // characters.
    QTest::newRow("HTML as Moodle exports it")
        << 1
        << QByteArray("::Q5::[html]<p dir\\=\"ltr\" style\\=\"text-align\\: left;\">Какое слово <b>лишнее</b>?<br>Подумай.</p>{\n"
                      "\t~<p dir\\=\"ltr\" style\\=\"text-align\\: left;\">Яблоко</p>\n\t=<p>Морковь &amp; лук</p>\n\t~Груша&nbsp;жёлтая\n}\n")
        << "Какое слово лишнее?\r\nПодумай." << QStringList{"Яблоко", "Морковь & лук", "Груша жёлтая"} << 1;
    // Decimal and hexadecimal references mixed in one word: &#1071; is «Я» and &#x431; is «б», the
    // start of «Яблоко». Named ones such as &laquo; are read too.
    QTest::newRow("HTML references by number") << 4 << QByteArray("[html]&#1071;&#x431;&#1083;&#1086;&#1082;&#1086; &laquo;красное&raquo;? {=да ~нет}")
                                               << "Яблоко «красное»?" << QStringList{"да", "нет"} << 1;
    // A link loses its tag and keeps its words. A picture cannot be reduced to words, and
    // giftNamesEveryRefusedQuestion expects it to be refused.
    QTest::newRow("a link to a file: its words stay")
        << 4 << QByteArray("[html]<p>Прочитай <a href\\=\"@@PLUGINFILE@@/text.pdf\">рассказ</a>.</p>{=да ~нет}")
        << "Прочитай рассказ." << QStringList{"да", "нет"} << 1;
    // The CR has to end the comment line, or the question would be taken as part of it. Inside the
    // text it becomes \r\n.
    QTest::newRow("a lone CR is a line end") << 4 << QByteArray("// очки: 3\rКакое\rслово? {=да ~нет}") << "Какое\r\nслово?"
                                             << QStringList{"да", "нет"} << 3;
    QTest::newRow("a short answer on Прозорлин") << 4 << QByteArray("::Q::Какой день после понедельника? {=Вторник}") << "Какой день после понедельника?"
                                                << QStringList{"Вторник"} << 1;
    // The question has no [html] mark, so its "<" is an ordinary character.
    QTest::newRow("tags in a plain question stay") << 4 << QByteArray("Что больше: 2 < 3? {=да ~нет}") << "Что больше: 2 < 3?"
                                                  << QStringList{"да", "нет"} << 1;
}

void TstLessons::giftAsMoodleWritesIt()
{
    QFETCH(int, level);
    QFETCH(QByteArray, gift);
    QFETCH(QString, text);
    QFETCH(QStringList, variants);
    QFETCH(int, points);
    const QList<game::Question> q = bank::questionsFromGift(level, gift, QStringLiteral("m.gift"));
    QCOMPARE(q.size(), 1);
    QCOMPARE(q[0].text, text);
    // A typed answer is wrapped in a list of one, so the same column serves both kinds of
    // question.
    QCOMPARE(q[0].kind == game::AnswerKind::Typed ? QStringList{q[0].answer} : q[0].variants, variants);
    QCOMPARE(q[0].points, points);
}

// Every question a bank cannot hold is named with its line; the others can
// still be had; a NUL byte refuses the file.
void TstLessons::giftNamesEveryRefusedQuestion()
{
    const QByteArray gift = "Первый? {=да ~нет}\n\nВторой? {T}\n\nТретий? {=Вторник}\n\n"
                            "[html]<p>Кто это? <img src\\=\"@@PLUGINFILE@@/cat.png\"></p>{=кот ~пёс}\n\nПятый? {~да =нет}\n";
    // readGift hands back the sound questions and the refusals side by side. questionsFromGift,
    // tried below on the same bytes, throws if there is a refusal.
    const bank::GiftFile file = bank::readGift(1, gift, QStringLiteral("урок.gift"));
    QCOMPARE(file.questions.size(), 2);
    QCOMPARE(file.questions[1].text, QStringLiteral("Пятый?"));
    QCOMPARE(file.refused.size(), 3);
    QVERIFY2(file.refused[0].startsWith(QStringLiteral("урок.gift, строка 3: вопрос «верно/неверно»")), qPrintable(file.refused[0]));
    QVERIFY2(file.refused[1].startsWith(QStringLiteral("урок.gift, строка 5: вопрос с ответом словами")), qPrintable(file.refused[1]));
    QVERIFY2(file.refused[2].startsWith(QStringLiteral("урок.gift, строка 7: в тексте картинка")), qPrintable(file.refused[2]));
    try {
        bank::questionsFromGift(1, gift, QStringLiteral("урок.gift"));
        QFAIL("accepted");
    } catch (const toolkit::Error &e) {
        // The error has to repeat each refusal in full, after a first line that gives their
        // number.
        for (const QString &line : file.refused)
            QVERIFY2(e.text().contains(line), qPrintable(e.text()));
        QVERIFY2(e.text().startsWith(QStringLiteral("вопросов, которые нельзя перенести: 3")), qPrintable(e.text()));
    }
    // two accepted short answers: the bank keeps one, the teacher is told which
    const bank::GiftFile two = bank::readGift(4, "Сколько? {=8 =восемь}", QStringLiteral("t.gift"));
    QVERIFY(two.questions.isEmpty());
    // value(0) gives an empty string for an empty list, so a missing refusal fails the check
    // instead of reading past the end.
    QVERIFY2(two.refused.value(0).contains(QStringLiteral("хранится один ответ, а их 2 («8», «восемь»)")), qPrintable(two.refused.value(0)));
    try {
        bank::readGift(4, QByteArray("Что? {=да ~нет}\n\nВто\0рой? {=да ~нет}\n", 38), QStringLiteral("t.gift"));
        QFAIL("a NUL byte accepted");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("t.gift, строка 3: в файле нулевой байт")), qPrintable(e.text()));
    }
}

void TstLessons::giftRefusals_data()
{
    // The level is part of each row because it decides what is refused: a typed question is
    // welcome on Level 4 and refused on Level 1.
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("gift");
    QTest::addColumn<QString>("says");
    QTest::newRow("true/false") << 4 << QByteArray("Земля круглая? {T}") << "строка 1: вопрос «верно/неверно»";
    QTest::newRow("number") << 4 << QByteArray("Сколько? {#3:1}") << "числовой ответ";
    QTest::newRow("essay") << 4 << QByteArray("Напиши рассказ. {}") << "эссе";
    QTest::newRow("matching") << 4 << QByteArray("Пары {=кот -> мяу =пёс -> гав}") << "соответствие";
    QTest::newRow("weights") << 4 << QByteArray("Что? {~%50%да =нет}") << "с весом";
    QTest::newRow("two right") << 1 << QByteArray("Что? {=да =нет ~может}") << "ровно один верный";
    // The line reported is that of the question and not of the points comment above it, hence 2.
    QTest::newRow("typed on Level 1") << 1 << QByteArray("// очки: 5, время: 30\nСколько? {=8 =восемь}") << "строка 2: у вопроса с вариантами";
    QTest::newRow("no braces") << 4 << QByteArray("Просто текст") << "нет ответов в фигурных скобках";
    QTest::newRow("missing word") << 4 << QByteArray("Мама {=мыла ~ела} раму.") << "с пропуском";
    // The next rows each step over a limit: points above 1000, a time below 10, and nine variants
    // where eight are the most.
    QTest::newRow("points") << 4 << QByteArray("// очки: 5000\nЧто? {=да ~нет}") << "очки — от 1 до 1000";
    QTest::newRow("time") << 1 << QByteArray("// очки: 5, время: 3\nЧто? {=да ~нет}") << "время — от 10";
    QTest::newRow("nine variants") << 1 << QByteArray("Что? {=1 ~2 ~3 ~4 ~5 ~6 ~7 ~8 ~9}") << "вариантов — от 1 до 8";
    QTest::newRow("same variant twice") << 1 << QByteArray("Что? {=да ~да}") << "два одинаковых";
    QTest::newRow("grid level") << 2 << QByteArray("Что? {=да ~нет}") << "только задачи с таблицами";
    QTest::newRow("empty file") << 1 << QByteArray("// только комментарий\n\n") << "нет ни одного вопроса";
    QTest::newRow("second question bad") << 4 << QByteArray("Что? {=да ~нет}\n\n\nИ это? {T}") << "строка 4";
}

void TstLessons::giftRefusals()
{
    QFETCH(int, level);
    QFETCH(QByteArray, gift);
    QFETCH(QString, says);
    try {
        bank::questionsFromGift(level, gift, QStringLiteral("урок.gift"));
        // Reached when the import refuses, as it should. QFAIL above leaves the test if the file
        // was accepted.
        QFAIL("accepted");
    } catch (const toolkit::Error &e) {
        // A single refusal begins directly with the file's name. With several, the error begins
        // with their number, as giftNamesEveryRefusedQuestion checks.
        QVERIFY2(e.text().startsWith(QStringLiteral("урок.gift")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(says), qPrintable(e.text()));
    }
}

// A file with one bad question adds none of its good ones: the bank stays
// byte for byte; a sound one adds every question at the end.
void TstLessons::importAppendsWholeOrNothing()
{
    // A folder of its own, as this test changes the bank and counts its questions.
    const QString folder = m_dir.filePath(QStringLiteral("append"));
    QCOMPARE(runTool({QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), folder}).first, 0);
    const QString bankFile = QDir(folder).filePath(QStringLiteral("db1.sqlite"));
    // The file's bytes and not its questions are compared, so even a write that changes no
    // question would be noticed.
    const QByteArray before = readFile(bankFile);
    const int count = int(readBank(bankFile, 1).size());
    const QString bad = m_dir.filePath(QStringLiteral("bad.gift"));
    // One file name serves three contents in turn, each written over the last. The third one is
    // sound in spite of the name.
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Первый? {=да ~нет}\n\nВторой? {=да ~нет}\n\nТретий? {T}\n");
    f.close();
    const auto refused = runTool({QStringLiteral("import-gift"), QStringLiteral("1"), bad, QStringLiteral("--db"), folder});
    QCOMPARE(refused.first, 1);
    QVERIFY2(refused.second.contains(QStringLiteral("Ничего не добавлено. bad.gift, строка 5")), qPrintable(refused.second));
    QCOMPARE(readFile(bankFile), before);
    // every refused question named, and the others offered
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Первый? {=да ~нет}\n\nВторой? {T}\n\nТретий? {=да ~нет}\n\nЧетвёртый? {=Вторник}\n");
    f.close();
    const auto named = runTool({QStringLiteral("import-gift"), QStringLiteral("1"), bad, QStringLiteral("--db"), folder});
    QCOMPARE(named.first, 1);
    QVERIFY2(named.second.contains(QStringLiteral("bad.gift, строка 3")) && named.second.contains(QStringLiteral("bad.gift, строка 7"))
                 && named.second.contains(QStringLiteral("Остальные вопросы (2) можно добавить без них: повторите команду с --skip-refused")),
             qPrintable(named.second));
    QCOMPARE(readFile(bankFile), before);
    // The same file again with the switch. The refusals are still listed, but the exit code is now
    // 0.
    const auto others = runTool({QStringLiteral("import-gift"), QStringLiteral("1"), bad, QStringLiteral("--db"), folder, QStringLiteral("--skip-refused")});
    QVERIFY2(others.first == 0, qPrintable(others.second));
    // New questions continue the numbering: a bank of 60 reports 61–62 (2).
    QVERIFY2(others.second.contains(QStringLiteral("добавлены вопросы %1–%2 (2)").arg(count + 1).arg(count + 2))
                 && others.second.contains(QStringLiteral("Не добавлен: bad.gift, строка 3")),
             qPrintable(others.second));
    QCOMPARE(readBank(bankFile, 1).last().text, QStringLiteral("Третий?"));
    // Counted anew, since the last import made the bank two questions longer.
    const int withOthers = int(readBank(bankFile, 1).size());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Первый? {=да ~нет}\n\nВторой? {~да =нет}\n");
    f.close();
    const auto added = runTool({QStringLiteral("import-gift"), QStringLiteral("1"), bad, QStringLiteral("--db"), folder});
    QVERIFY2(added.first == 0, qPrintable(added.second));
    QVERIFY2(added.second.contains(QStringLiteral("добавлены вопросы %1–%2 (2)").arg(withOthers + 1).arg(withOthers + 2)), qPrintable(added.second));
    const QList<game::Question> now = readBank(bankFile, 1);
    QCOMPARE(now.size(), withOthers + 2);
    QCOMPARE(now.last().text, QStringLiteral("Второй?"));
    // In the last question the "=" stands before the second variant.
    QCOMPARE(now.last().right, 2);
    // the bank plays: the tool's check finds it sound
    QCOMPARE(runTool({QStringLiteral("check"), folder}).first, 0);
}

// A disk that cannot hold the file: the tool says so in Russian and leaves
// no file behind.
void TstLessons::exportOnAFullDiskSaysWhy()
{
    const QString gift = m_dir.filePath(QStringLiteral("полный.gift"));
    // A process set up by hand, because runTool has no way to restrict the child.
    QProcess tool;
    // The modifier runs in the child process just before the tool starts there, so the limit does
    // not touch the test itself.
    tool.setChildProcessModifier([] { FullDisk::limitChild(512); });
    tool.start(toolPath(), {QStringLiteral("export-gift"), QStringLiteral("1"), gift, QStringLiteral("--db"), db()});
    QVERIFY(tool.waitForFinished(60000));
    const QString said = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(said.contains(QStringLiteral("не записан: на диске не хватило места")), qPrintable(said));
    // The reason has to be in the tool's own Russian words, without an English system message
    // showing through.
    QVERIFY2(!said.contains(QStringLiteral("Unknown error")) && !said.contains(QStringLiteral("too large")), qPrintable(said));
    QVERIFY(!QFile::exists(gift));
}

void TstLessons::filesRefusedWhereTheServerPlays_data()
{
    QTest::addColumn<QStringList>("args");
    // A word with a dot in it is a file name and gets the temporary folder put before it; the
    // other words are passed on as they stand.
    QTest::newRow("print") << QStringList{"print", "1", "1", "--out", "не-лист.pdf"};
    QTest::newRow("export-gift") << QStringList{"export-gift", "1", "вопросы.gift"};
    QTest::newRow("import-gift") << QStringList{"import-gift", "1", "вопросы.gift"};
}

// A banks folder whose server.conf sends the program to the classroom
// server: the commands on the bank files refuse it, naming server.conf, and
// change nothing.
void TstLessons::filesRefusedWhereTheServerPlays()
{
    QFETCH(QStringList, args);
    const QString folder = m_dir.filePath(QStringLiteral("на-сервере"));
    // The first row builds the folder and the later rows use it again.
    if (!QDir(folder).exists())
        QCOMPARE(runTool({QStringLiteral("build"), QStringLiteral(SOURCE_DIR "assets/bank"), folder}).first, 0);
    QFile conf(QDir(folder).filePath(QStringLiteral("server.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // Written anew for each row, after the banks are built. Its presence is what turns the bank
    // commands away.
    conf.write("connection = host=school.example dbname=myslebor user=class5\n");
    conf.close();
    // Has to exist and be sound for the import-gift row, so that the server is the one reason left
    // to refuse it.
    QFile gift(m_dir.filePath(QStringLiteral("вопросы.gift")));
    QVERIFY(gift.open(QIODevice::WriteOnly));
    gift.write("Что? {=да ~нет}\n");
    gift.close();
    const QByteArray before = readFile(QDir(folder).filePath(QStringLiteral("db1.sqlite")));
    QStringList call;
    for (const QString &w : args)
        call << (w.contains(u'.') ? m_dir.filePath(w) : w);
    call << QStringLiteral("--db") << folder;
    const auto said = runTool(call);
    QCOMPARE(said.first, 1);
    QVERIFY2(said.second.contains(QStringLiteral("есть server.conf: программа берёт вопросы с сервера")) && said.second.contains(QStringLiteral("school.example")),
             qPrintable(said.second));
    // The bank has to be the same to the byte after each of the commands, import-gift above all.
    QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("db1.sqlite"))), before);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("не-лист.pdf"))));
}

// Runs the tests without a GUI application, so no display is needed in this process; the PDFs are
// drawn by the tool in its own. The include after it brings in moc's output, needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstLessons)
#include "tst_lessons.moc"
