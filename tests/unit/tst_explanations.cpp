// SPDX-License-Identifier: GPL-3.0-or-later
// The hints and explanations of Level 1 and Прозорлин kept in the bank
// beside their questions: built from the sources' explanations file, read
// with the question, following it when a question before it is deleted,
// written back byte for byte; a file that does not fit its questions is
// refused with what is wrong, and a bank's explanation whose question is
// gone is named.
#include "bank/explanations.h"
#include "bank/generatedtasks.h"
#include "bank/questions.h"
#include "bank/source.h"
#include "bank/store.h"
#include "puzzle/tasks/task.h"
#include "toolkit/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty bytes, the same as a file with nothing in it. The
// helper reports no failure of its own, so a missing source shows only through what the caller
// does with the result.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// SOURCE_DIR is joined to the rest of the path as a string literal at compile time, so its
// definition has to end with a slash.
QByteArray shipped(const QString &name)
{
    return readFile(QStringLiteral(SOURCE_DIR "assets/bank/") + name);
}

// a level's bank built from the shipped sources with these explanations
void build(const QString &db, int level, const QByteArray &explanations)
{
    // The clue bytes are read for each level, but their name is passed only from Level 2 on: level
    // 1 gives an empty name, level 4 gives "clues/level4.json". Where there is no such file,
    // readFile hands over empty bytes.
    bank::buildFromSource(shipped(bank::sourceName(level)), bank::sourceName(level), level, db,
                          shipped(QStringLiteral("clues/level%1.json").arg(level)),
                          level >= 2 ? QStringLiteral("clues/level%1.json").arg(level) : QString(), explanations,
                          bank::explanationSourceName());
}

} // namespace

// Each test builds its own bank in a QTemporaryDir that goes away with the function, so the tests
// share no state and can be run singly. Qt Test runs refused() once per row of refused_data(),
// pairing them by the "_data" suffix.
class TstExplanations : public QObject {
    Q_OBJECT
private slots:
    void builtAndRead();
    void writtenBackByteForByte();
    void followTheirQuestions();
    void refused_data();
    void refused();
    void orphanNamed();
    void generatedAppended();
    void tool();
};

// Takes the explanations file itself as the expected result: it is parsed here as plain JSON and
// compared entry by entry with what readQuestion gives back from the built database.
void TstExplanations::builtAndRead()
{
    QTemporaryDir dir;
    const QJsonObject file = QJsonDocument::fromJson(shipped(bank::explanationSourceName())).object();
    for (int level : {1, 4}) {
        const QString db = dir.filePath(QStringLiteral("db%1.sqlite").arg(level));
        build(db, level, shipped(bank::explanationSourceName()));
        bank::BankTables b(QStringLiteral("read"), level);
        b.open(db);
        const QJsonArray rows = file[QStringLiteral("levels")].toObject()[QString::number(level)].toArray();
        // A missing level or a renamed key would give an empty array, and the loop below would
        // then pass without comparing anything.
        QVERIFY(!rows.isEmpty());
        for (const QJsonValue &v : rows) {
            const QJsonObject row = v.toObject();
            const game::Question q = bank::readQuestion(b, row[QStringLiteral("number")].toInt());
            // An entry without a hint gives an empty string on the JSON side, so the question's
            // hint must then be empty too.
            QCOMPARE(q.hint, row[QStringLiteral("hint")].toString());
            QCOMPARE(q.explanation, row[QStringLiteral("explanation")].toString());
        }
    }
    // a bank built without the file plays as before: no hint, no explanation
    const QString bare = dir.filePath(QStringLiteral("bare.sqlite"));
    // Empty bytes stand for "no explanations". The build must still succeed, although the helper
    // passes the file's name as usual.
    build(bare, 1, {});
    bank::BankTables b(QStringLiteral("bare"), 1);
    b.open(bare);
    QVERIFY(bank::readQuestion(b, 1).hint.isEmpty());
    QVERIFY(bank::readQuestion(b, 1).explanation.isEmpty());
}

// A round trip: both levels are built from the file, read back as entries and turned into text
// again. The one file holds both levels, so the text can be compared only after the loop has
// filled the map for 1 and 4.
void TstExplanations::writtenBackByteForByte()
{
    QTemporaryDir dir;
    QMap<int, QList<bank::ExplanationEntry>> all;
    for (int level : {1, 4}) {
        const QString db = dir.filePath(QStringLiteral("db%1.sqlite").arg(level));
        build(db, level, shipped(bank::explanationSourceName()));
        all[level] = bank::explanationEntries(db, level);
    }
    // Compared as raw bytes rather than parsed JSON, so the order of keys, the indentation and the
    // line ends must come back the same too.
    QCOMPARE(bank::explanationFileText(all), shipped(bank::explanationSourceName()));
}

void TstExplanations::followTheirQuestions()
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db1.sqlite"));
    build(db, 1, shipped(bank::explanationSourceName()));
    bank::BankTables b(QStringLiteral("edit"), 1);
    b.open(db);
    const game::Question second = bank::readQuestion(b, 2);
    // Without this check, the comparisons after the deletion would also hold for two empty
    // explanations and would prove nothing about the move.
    QVERIFY(!second.explanation.isEmpty());
    const int count = bank::questionCount(b);
    // Deleting question 1 moves the later ones down by one: what was question 2 is now read as
    // number 1, and its hint and explanation must arrive there with it.
    bank::deleteQuestion(b, 1);
    game::Question moved = bank::readQuestion(b, 1);
    QCOMPARE(moved.text, second.text);
    QCOMPARE(moved.hint, second.hint);
    QCOMPARE(moved.explanation, second.explanation);
    // changed in place: the hint and explanation given with it are kept
    game::Question changed = second;
    // The copy still carries the explanation of the old second question. Only the points and the
    // hint differ, so the replacement has to write a new hint and keep an explanation that did not
    // change.
    changed.points += 1;
    changed.hint = QStringLiteral("Другая подсказка.");
    bank::replaceQuestion(b, 1, changed);
    QCOMPARE(bank::readQuestion(b, 1).hint, changed.hint);
    QCOMPARE(bank::readQuestion(b, 1).explanation, second.explanation);
    // One less than at the start because of the deletion alone; the replacement must neither add
    // nor drop a question.
    QCOMPARE(bank::questionCount(b), count - 1);
    // After the shift no explanation may be left at a number past the last question, which is
    // where a forgotten move would leave one.
    QVERIFY(bank::explanationDefects(b).isEmpty());
}

// Each row gives the level to build, the bytes of an explanations file with one thing wrong, and a
// fragment that the error's text must contain.
void TstExplanations::refused_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("says");
    const QJsonObject file = QJsonDocument::fromJson(shipped(bank::explanationSourceName())).object();
    // JSON objects and arrays are values here, so a changed row has to be put back into its array,
    // the array into the levels and the levels into the file. The shipped file itself is not
    // touched, and each row of the table starts from it afresh. The entry changed is the level's
    // first one.
    auto with = [&](const std::function<void(QJsonObject &row)> &change, int level = 1) {
        QJsonObject f = file;
        QJsonObject levels = f[QStringLiteral("levels")].toObject();
        QJsonArray rows = levels[QString::number(level)].toArray();
        QJsonObject row = rows[0].toObject();
        change(row);
        rows[0] = row;
        levels[QString::number(level)] = rows;
        f[QStringLiteral("levels")] = levels;
        return QJsonDocument(f).toJson();
    };
    QTest::newRow("the question's text changed")
        << 1 << with([](QJsonObject &r) { r[QStringLiteral("fingerprint")] = QStringLiteral("0000000000000000"); }) << "изменился";
    QTest::newRow("no such question")
        << 1 << with([](QJsonObject &r) { r[QStringLiteral("number")] = 999; }) << "такого вопроса";
    QTest::newRow("no number") << 1 << with([](QJsonObject &r) { r.remove(QStringLiteral("number")); }) << "нет номера";
    QTest::newRow("a hint that is no text") << 1 << with([](QJsonObject &r) { r[QStringLiteral("hint")] = 5; }) << "«hint» — не текст";
    // Question 2 has an entry of its own, as followTheirQuestions relies on, so giving the first
    // entry the number 2 makes two entries for one question.
    QTest::newRow("twice") << 1 << with([](QJsonObject &r) { r[QStringLiteral("number")] = 2; }) << "дважды";
    // Text that breaks off cannot be parsed, so there is no question to name; the message must at
    // least name the file.
    QTest::newRow("not JSON") << 1 << QByteArray("{\"levels\": [") << "explanations.json";
    QTest::newRow("a level without explanations") << 1 << QByteArray("{\"levels\": {\"2\": []}}") << "уровней 1 и 4";
    // a grid puzzle of Прозорлин is explained by its key
    const QJsonArray questions = QJsonDocument::fromJson(shipped(bank::sourceName(4))).object()[QStringLiteral("questions")].toArray();
    // Zero means "none found yet" and also keeps the loop going. That works because question
    // numbers start at 1: a "#table" question at index 6 gives 7.
    int grid = 0;
    for (int i = 0; i < questions.size() && !grid; ++i)
        if (questions[i].toObject()[QStringLiteral("kind")].toString() == QLatin1String("#table"))
            grid = i + 1;
    // Checked before the row is added, since a number of 0 would be refused for another reason
    // than the one the row is about.
    QVERIFY(grid > 0);
    // The level is given twice: once as the bank to build, and once to pick which level's first
    // entry gets the number of the grid question.
    QTest::newRow("a grid puzzle") << 4 << with([grid](QJsonObject &r) { r[QStringLiteral("number")] = grid; }, 4) << "задача с таблицей";
}

// Runs one row of refused_data: the build must throw, the message must name the trouble, and no
// database file may remain.
void TstExplanations::refused()
{
    QFETCH(int, level);
    QFETCH(QByteArray, file);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db.sqlite"));
    try {
        build(db, level, file);
        // Reached only when build() returns without throwing, which means that a bad file was
        // accepted.
        QFAIL("built");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(says), qPrintable(e.text()));
    }
    QVERIFY2(!QFile::exists(db), "nothing is left of a refused build");
}

// Puts an explanation where no question is and checks both sides of it: the defect list names it,
// and the entries read for writing back leave it out.
void TstExplanations::orphanNamed()
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db1.sqlite"));
    build(db, 1, shipped(bank::explanationSourceName()));
    bank::BankTables b(QStringLiteral("orphan"), 1);
    b.open(db);
    const int count = bank::questionCount(b);
    b.connection().begin();
    // Five past the last number, so no question can have it: with 100 questions it is 105. It goes
    // straight into the tables between begin and commit, because a build would refuse such an
    // entry.
    bank::writeExplanation(b.connection(), count + 5, bank::Explanation{QStringLiteral("Подсказка."), QStringLiteral("Раз. Два.")});
    b.connection().commit();
    const QStringList defects = bank::explanationDefects(b);
    // Exactly one, so the explanations built from the shipped file must not be reported along with
    // the stray one.
    QCOMPARE(defects.size(), 1);
    QVERIFY2(defects[0].contains(QString::number(count + 5)), qPrintable(defects[0]));
    // and the sources written back keep only what stands by a question
    b.close();
    // The entry count must equal the shipped file's Level 1 count, which shows that the added one
    // was left out. The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(bank::explanationEntries(db, 1).size(), qsizetype(
        QJsonDocument::fromJson(shipped(bank::explanationSourceName())).object()[QStringLiteral("levels")].toObject()[QStringLiteral("1")].toArray().size()));
}

// Works on copies, because appendGeneratedTasks changes the source files in place. The path is:
// pick tasks that are not held yet, append them to both levels, build each level, compare question
// by question, then try again and expect a refusal.
void TstExplanations::generatedAppended()
{
    // a copy of the sources, tasks of every kind appended to Level 1 and Прозорлин
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    // QFile::copy does not create directories, so the clues folder must exist before the loop
    // copies a file into it.
    QDir().mkpath(src + QStringLiteral("/clues"));
    for (const QString &name : {QStringLiteral("level1.json"), QStringLiteral("level4.json"), QStringLiteral("clues/level4.json"),
                                bank::explanationSourceName()})
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + name, src + QLatin1Char('/') + name));
    puzzle::TaskData data{QJsonDocument::fromJson(shipped(QStringLiteral("themes.json"))).object(),
                          QJsonDocument::fromJson(shipped(QStringLiteral("words.json"))).object()};
    // of each kind the first from seed 7 on that neither level holds yet (the shipped pack holds tasks of every kind)
    QSet<QString> held;
    // The keys of both levels go into one set, because the same task list is appended to both and
    // a task held by either would be refused there.
    for (int level : {1, 4})
        for (const QString &key : bank::sourceQuestionKeys(src, level))
            held << key;
    QList<puzzle::Task> tasks;
    // The seed loop has no upper bound; it ends at the first seed whose task is new to both
    // levels. If seeds 7 and 8 give tasks already held, the one from 9 is taken.
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        for (quint32 seed = 7;; ++seed) {
            const puzzle::Task t = k.make(data, puzzle::Grade::Medium, seed);
            // The key is taken for each level's form of the task, since a typed task becomes a
            // choose-one question on Level 1 and stays typed on Level 4.
            if (!held.contains(bank::taskQuestionKey(bank::taskQuestionSource(t, 1)))
                && !held.contains(bank::taskQuestionKey(bank::taskQuestionSource(t, 4)))) {
                tasks << t;
                break;
            }
        }
    // Kept to show later that the first append really changed the file; otherwise "unchanged after
    // the refusal" could hold for a file nothing was ever written to.
    const QByteArray before = readFile(src + QStringLiteral("/level1.json"));
    // For each level the numbers its new questions got, in the order of the tasks:
    // numbers[level][i] belongs to tasks[i].
    QMap<int, QList<int>> numbers;
    for (int level : {1, 4})
        numbers[level] = bank::appendGeneratedTasks(src, level, tasks);
    // built, each new question has its task's hint and explanation; on Level 1 a typed task has variants
    for (int level : {1, 4}) {
        const QString db = dir.filePath(QStringLiteral("db%1.sqlite").arg(level));
        // Called directly instead of through build(), which reads the shipped sources; the
        // appended questions and explanations are only in the copy.
        bank::buildFromSource(readFile(src + QLatin1Char('/') + bank::sourceName(level)), bank::sourceName(level), level, db,
                              readFile(src + QStringLiteral("/clues/level%1.json").arg(level)),
                              QStringLiteral("clues/level%1.json").arg(level), readFile(src + QLatin1Char('/') + bank::explanationSourceName()),
                              bank::explanationSourceName());
        bank::BankTables b(QStringLiteral("generated"), level);
        b.open(db);
        QCOMPARE(numbers[level].size(), tasks.size());
        for (int i = 0; i < tasks.size(); ++i) {
            const game::Question q = bank::readQuestion(b, numbers[level][i]);
            QCOMPARE(q.hint, tasks[i].hint);
            QCOMPARE(q.explanation, tasks[i].explanation);
            const bool typed = tasks[i].answer == puzzle::TaskAnswer::Typed;
            // The kind stays Typed only for a typed task on Level 4. The same task on Level 1, and
            // a choice task on either level, is a choose-one question.
            QCOMPARE(q.kind, level == 4 && typed ? game::AnswerKind::Typed : game::AnswerKind::Choice);
            // "right" counts from 1, so right = 3 means index 2. For a typed task turned into
            // variants, the right variant must be the text that was to be typed. value() gives an
            // empty string for a bad index, which fails the comparison instead of stopping the
            // program.
            if (q.kind == game::AnswerKind::Typed)
                QCOMPARE(q.answer, tasks[i].typed);
            else
                QCOMPARE(q.variants.value(q.right - 1), typed ? tasks[i].typed : tasks[i].variants.value(tasks[i].right - 1));
        }
        QVERIFY(bank::explanationDefects(b).isEmpty());
    }
    // the same tasks again: refused, both files as they were
    const QByteArray source = readFile(src + QStringLiteral("/level1.json"));
    const QByteArray explanations = readFile(src + QLatin1Char('/') + bank::explanationSourceName());
    QVERIFY(source != before);
    // A single task that is already there is enough for a refusal.
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, bank::appendGeneratedTasks(src, 1, {tasks.back()}));
    QCOMPARE(readFile(src + QStringLiteral("/level1.json")), source);
    QCOMPARE(readFile(src + QLatin1Char('/') + bank::explanationSourceName()), explanations);
    // no grid level takes them
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, bank::appendGeneratedTasks(src, 2, {tasks.front()}));
}

// the bank tool's output and exit status
int runTool(const QStringList &args, QString *output)
{
    QProcess tool;
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), args);
    // The exit code and the whole output are read only after this wait of at most a minute.
    // Standard output comes first and the errors after it, so the order of the text says nothing
    // about the order in time.
    tool.waitForFinished(60000);
    *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    return tool.exitCode();
}

// Runs the built program the way a user would, with the copied sources as its input and a separate
// database and export folder. The steps depend on each other: generate changes the sources, build
// reads them, and explain, check and export read the database.
void TstExplanations::tool()
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src")), db = dir.filePath(QStringLiteral("db")), out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(src + QStringLiteral("/clues"));
    for (const QString &name : {QStringLiteral("level1.json"), QStringLiteral("level2.json"), QStringLiteral("level3.json"),
                                QStringLiteral("level4.json"), QStringLiteral("clues/level2.json"), QStringLiteral("clues/level3.json"),
                                QStringLiteral("clues/level4.json"), QStringLiteral("themes.json"), QStringLiteral("words.json"),
                                bank::explanationSourceName()})
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + name, src + QLatin1Char('/') + name));
    QString said;
    // the kinds, each with its age
    QCOMPARE(runTool({QStringLiteral("generate"), QStringLiteral("--kinds")}, &said), 0);
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        QVERIFY2(said.contains(QStringLiteral("%1 — %2, с %3 лет").arg(k.id, k.name).arg(k.age)), qPrintable(said));
    // two sequences for Прозорлин, built, explained and written back
    const int before = int(QJsonDocument::fromJson(readFile(src + QStringLiteral("/level4.json"))).object()[QStringLiteral("questions")].toArray().size());
    // Two questions are added at the end, so they get the numbers before + 1 and before + 2. The
    // seed is fixed, which keeps the run repeatable and lets the printed seed be checked.
    QCOMPARE(runTool({QStringLiteral("generate"), QStringLiteral("--level"), QStringLiteral("4"), QStringLiteral("--kind"),
                      QStringLiteral("sequence"), QStringLiteral("--count"), QStringLiteral("2"), QStringLiteral("--difficulty"),
                      QStringLiteral("средняя"), QStringLiteral("--seed"), QStringLiteral("11"), src},
                     &said),
             0);
    QVERIFY2(said.contains(QStringLiteral("Зерно: 11")) && said.contains(QStringLiteral("Пояснение: ")), qPrintable(said));
    QCOMPARE(runTool({QStringLiteral("build"), src, QStringLiteral("--db"), db}, &said), 0);
    // Asks for the second of the two new questions: with 40 before, this is number 42.
    QCOMPARE(runTool({QStringLiteral("explain"), QStringLiteral("4"), QString::number(before + 2), QStringLiteral("--db"), db}, &said), 0);
    QVERIFY2(said.contains(QStringLiteral("Подсказка: ")) && said.contains(QStringLiteral("Пояснение: ")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Ответ: ")), qPrintable(said));
    QCOMPARE(runTool({QStringLiteral("check"), QStringLiteral("--db"), db}, &said), 0);
    QCOMPARE(runTool({QStringLiteral("export"), out, QStringLiteral("--db"), db}, &said), 0);
    // Compared with the copied sources and not the shipped ones, since only the copy holds the two
    // generated questions.
    QCOMPARE(readFile(out + QLatin1Char('/') + bank::explanationSourceName()), readFile(src + QLatin1Char('/') + bank::explanationSourceName()));
    QCOMPARE(readFile(out + QStringLiteral("/level4.json")), readFile(src + QStringLiteral("/level4.json")));
    // a kind that is not there, a grid level: refused, and nothing written
    const QByteArray level1 = readFile(src + QStringLiteral("/level1.json"));
    QCOMPARE(runTool({QStringLiteral("generate"), QStringLiteral("--level"), QStringLiteral("1"), QStringLiteral("--kind"),
                      QStringLiteral("riddles"), QStringLiteral("--count"), QStringLiteral("2"), QStringLiteral("--difficulty"),
                      QStringLiteral("лёгкая"), src},
                     &said),
             1);
    QVERIFY2(said.contains(QStringLiteral("Вида задач «riddles» нет")), qPrintable(said));
    // The kind "sequence" was accepted for Level 4 above, so here it is the level that causes the
    // refusal.
    QCOMPARE(runTool({QStringLiteral("generate"), QStringLiteral("--level"), QStringLiteral("2"), QStringLiteral("--kind"),
                      QStringLiteral("sequence"), QStringLiteral("--count"), QStringLiteral("2"), QStringLiteral("--difficulty"),
                      QStringLiteral("лёгкая"), src},
                     &said),
             1);
    QCOMPARE(readFile(src + QStringLiteral("/level1.json")), level1);
}

// A main without a GUI application. The .moc include below it is needed because the Q_OBJECT class
// is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstExplanations)
#include "tst_explanations.moc"
