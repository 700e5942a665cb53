// New grid puzzles: each has exactly one answer, needs every clue, is of the
// difficulty asked for, is told in words the dictionary knows, and goes into
// the sources in the form the build reads.
#include "puzzle/solver.h"
#include "bank/generated.h"
#include "puzzle/generator.h"
#include "bank/integrity.h"
#include "bank/source.h"
#include "toolkit/error.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using puzzle::Grade;

// addColumn<Grade> and QFETCH carry the grade inside a QVariant, which needs this declaration. It
// specialises a Qt template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(puzzle::Grade)

namespace {

// Reads the file from the source tree anew at each call, so a test may alter the object it gets
// without touching the others. A file that cannot be read gives an empty object here, not an
// error.
QJsonObject themes()
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// A value that is not an array gives an empty list, and an element that is not a string gives an
// empty text, so a malformed grid shows up later as a wrong size or a wrong answer.
QStringList texts(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &x : v.toArray())
        out << x.toString();
    return out;
}

// the puzzle a generated question and its clues describe
puzzle::Puzzle puzzleOf(const puzzle::Generated &g, puzzle::Assignment *answer)
{
    // Turns the stored JSON back into the solver's form, so that a puzzle is checked as it would
    // be saved and not as the generator held it in memory. The caller passes an empty answer,
    // because the rows are appended to it.
    puzzle::Puzzle p;
    QList<QJsonObject> grids;
    if (g.question.contains(QStringLiteral("grid1")))
        grids << g.question[QStringLiteral("grid1")].toObject() << g.question[QStringLiteral("grid2")].toObject();
    else
        grids << g.question;
    // Two grids share one set of columns, so the first grid's headings stand for both; the rows
    // and the solution are gathered grid by grid, in the same order.
    p.columns = texts(grids.first()[QStringLiteral("columns")]);
    for (const QJsonObject &grid : grids) {
        p.rows << texts(grid[QStringLiteral("rows")]);
        QList<int> rows;
        // The stored solution counts columns from 1 and the solver from 0: a stored [2, 3, 1]
        // becomes 1, 2, 0.
        for (const QJsonValue &v : grid[QStringLiteral("solution")].toArray())
            rows << v.toInt() - 1;
        *answer << rows;
    }
    // A clue that cannot be parsed is left out here. soundPuzzles() compares the number of clues
    // before and after, so such a loss fails the test instead of passing for a looser puzzle.
    for (const QJsonValue &v : g.clues) {
        puzzle::Clue c;
        if (puzzle::clueFromJson(v.toObject(), &c))
            p.clues << c;
    }
    return p;
}

// Everything that decides the outcome is an argument, the seed included, so a failing call can be
// repeated exactly.
QList<puzzle::Generated> make(int level, int size, Grade difficulty, int count, quint32 seed, const QString &theme = QString())
{
    puzzle::Request r;
    r.level = level;
    r.size = size;
    r.difficulty = difficulty;
    r.count = count;
    r.seed = seed;
    r.theme = theme;
    return puzzle::generate(themes(), r);
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once per row. The tests
// that write files do so in a temporary folder of their own, so the sources they copy from stay as
// they are and no test depends on another having run.
class TstGenerator : public QObject {
    Q_OBJECT
private slots:
    void soundPuzzles_data();
    void soundPuzzles();
    void sameSeedSamePuzzles();
    void themeKept();
    void storiesInGoodRussian();
    void wordForms_data();
    void wordForms();
    void appendedSourcesBuild();
    void appendingIsWholeOrNothing();
    void damagedThemes_data();
    void damagedThemes();
    void generateRefusesBadInput_data();
    void generateRefusesBadInput();
    void refusals_data();
    void refusals();
};

void TstGenerator::soundPuzzles_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");
    QTest::addColumn<Grade>("difficulty");
    QTest::addColumn<int>("count");
    // Three levels, three sizes and three grades make 27 rows. Outside the slow case the grades
    // share the 200 as 67 + 67 + 66.
    for (int level : {2, 3, 4})
        for (int size : {3, 4, 5})
            for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard}) {
                // 200 per level and size (two-grid 5 x 5 puzzles take long to enumerate: 20 of each)
                const int count = level == 3 && size == 5 ? 20 : g == Grade::Hard ? 66 : 67;
                QTest::addRow("level %d, %dx%d, %s", level, size, size, qPrintable(puzzle::gradeName(g))) << level << size << g << count;
            }
}

// exactly one answer, the stored one; every clue needed; the difficulty asked for
void TstGenerator::soundPuzzles()
{
    QFETCH(int, level);
    QFETCH(int, size);
    QFETCH(Grade, difficulty);
    QFETCH(int, count);
    // The seed follows from the row: level 2 with size 3 gives 1000 + 200 + 30 = 1230, plus the
    // grade's number. A failure therefore comes back on the next run.
    const auto made = make(level, size, difficulty, count, 1000 + level * 100 + size * 10 + int(difficulty));
    QCOMPARE(made.size(), count);
    for (const auto &g : made) {
        // Declared inside the loop because puzzleOf() appends; an answer kept from the puzzle
        // before would spoil the comparison.
        puzzle::Assignment answer;
        const puzzle::Puzzle p = puzzleOf(g, &answer);
        QCOMPARE(p.clues.size(), g.clues.size());
        QCOMPARE(p.columns.size(), size);
        QCOMPARE(p.rows.size(), level == 3 ? 2 : 1);
        // Enumerates the answers without looking at the stored one, so a wrong stored solution is
        // caught as surely as a second answer is.
        const auto all = puzzle::solutions(p);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first(), answer);
        // Takes out one clue at a time. Dropping a clue can only let more answers in, and the full
        // set has exactly one, so a count that stays at 1 means the clue was redundant.
        for (int i = 0; i < p.clues.size(); ++i) {
            puzzle::Puzzle fewer = p;
            fewer.clues.removeAt(i);
            QVERIFY2(puzzle::solutions(fewer).size() > 1, "a clue the answer does not need");
        }
        // The second check follows a different path: reason() has to arrive at the same answer by
        // itself, and the grade it reports on the way must be the one requested. Being solvable by
        // enumeration is not enough.
        const puzzle::Reasoning r = puzzle::reason(p);
        QVERIFY(r.solved);
        QCOMPARE(r.grade, difficulty);
        QCOMPARE(r.result, answer);
        QCOMPARE(g.question[QStringLiteral("vopr")].toArray().size(), g.story.size());
        QVERIFY(g.story.size() >= 3);
        // Levels 2 and 3 carry "vrem" and no "kind"; level 4 is the other way round, with "#table"
        // as its kind. A missing "kind" reads as an empty string, so one comparison serves both
        // cases.
        QCOMPARE(g.question.contains(QStringLiteral("vrem")), level != 4);
        QCOMPARE(g.question[QStringLiteral("kind")].toString(), level == 4 ? QStringLiteral("#table") : QString());
    }
}

void TstGenerator::sameSeedSamePuzzles()
{
    // Joins each story into one string, so that two runs compare equal only if wording, line order
    // and puzzle order all agree.
    auto stories = [](const QList<puzzle::Generated> &made) {
        QStringList out;
        for (const auto &g : made)
            out << g.story.join(QLatin1Char('\n'));
        return out;
    };
    const QStringList first = stories(make(3, 4, Grade::Hard, 5, 42));
    QCOMPARE(stories(make(3, 4, Grade::Hard, 5, 42)), first);
    // The counterpart of the line above: without it a generator that ignored its seed would pass.
    QVERIFY(stories(make(3, 4, Grade::Hard, 5, 43)) != first);
    QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), first.size()); // five different puzzles
}

void TstGenerator::themeKept()
{
    // "каждый" agrees with the people: "каждая" only when all are girls
    for (const auto &g : make(2, 4, Grade::Medium, 20, 3)) {
        const QString opening = g.story.first();
        QVERIFY2(opening.contains(QStringLiteral(", каждый на своём этаже")) || opening.contains(QStringLiteral(", каждая на своём этаже")),
                 qPrintable(opening));
    }
    // what one child does not like is said once: "Лиза не любит ни грушу, ни сливу."
    int merged = 0;
    // The theme is named here, unlike in the loop above, so the opening line can be held to that
    // theme's own wording.
    for (const auto &g : make(2, 4, Grade::Easy, 40, 9, QStringLiteral("фрукты"))) {
        QVERIFY2(g.story.first().contains(QStringLiteral("любят разные фрукты")), qPrintable(g.story.first()));
        const QString story = g.story.join(QLatin1Char(' '));
        const QRegularExpression dislike(QStringLiteral("(\\w+) не любит "));
        QSet<QString> who;
        for (auto it = dislike.globalMatch(story); it.hasNext();) {
            const QString name = it.next().captured(1);
            QVERIFY2(!who.contains(name), qPrintable(story));
            who << name;
        }
        // Adds 1 for a story with the joined form and 0 for one without, however often it occurs
        // in that story.
        merged += story.contains(QStringLiteral(" не любит ни "));
    }
    // Requires the joined form at least once in the 40 stories, so that a generator which never
    // joins two dislikes cannot pass.
    QVERIFY(merged > 0);
    // Level 3 has two grids, so this also checks that a requested theme still opens the story when
    // a second grid is present.
    for (const auto &g : make(3, 3, Grade::Easy, 5, 9, QStringLiteral("шарфы")))
        QVERIFY2(g.story.first().contains(QStringLiteral("шарфах")), qPrintable(g.story.first()));
}

// A few hundred stories through hunspell's Russian dictionary, names allowed.
void TstGenerator::storiesInGoodRussian()
{
    // Names are allowed to be missing from the dictionary, but only in the nominative and genitive
    // collected here. A name put into any other case is reported like an ordinary unknown word.
    QSet<QString> names;
    for (const QJsonValue &n : themes()[QStringLiteral("names")].toArray())
        for (const QString &form : {QStringLiteral("nom"), QStringLiteral("gen")})
            names << n.toObject()[form].toString();
    QStringList all;
    int puzzles = 0;
    // Three levels by three grades by 25 puzzles give 225, above the 200 demanded below; that
    // check keeps a generator that returns too few from shrinking the sample unnoticed.
    for (int level : {2, 3, 4})
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
            for (const auto &p : make(level, level == 3 ? 3 : 4, g, 25, 7 + level + int(g))) {
                all << p.story;
                ++puzzles;
            }
    QVERIFY(puzzles >= 200);
    QProcess hunspell;
    // With -l hunspell prints just the words it does not know, one to a line, so its output is
    // already the list of suspects.
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("ru_RU"), QStringLiteral("-l")});
    QVERIFY2(hunspell.waitForStarted(), "hunspell (Debian hunspell, hunspell-ru) is needed");
    hunspell.write(all.join(QLatin1Char('\n')).toUtf8());
    // Marks the end of the input. Without it hunspell would go on waiting for text and
    // waitForFinished() would run into its 60 second limit.
    hunspell.closeWriteChannel();
    QVERIFY(hunspell.waitForFinished(60000));
    QStringList unknown;
    for (const QString &w : QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!names.contains(w) && !unknown.contains(w))
            unknown << w;
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
    // every sentence begins with a capital letter and ends with its mark
    const QRegularExpression sentence(QStringLiteral("^[А-ЯЁ].*[.?]$"));
    // Ё is listed apart in the pattern because Unicode places it outside the range А to Я. A line
    // may hold several sentences; what is checked is its first letter and its last mark.
    for (const QString &line : all)
        QVERIFY2(sentence.match(line).hasMatch(), qPrintable(line));
}

// The sentence each kind of clue gives in each theme, with its cases.
void TstGenerator::wordForms_data()
{
    // A clue names things by their headings («Груша»), while the sentence needs the form its verb
    // governs («грушу»). With one theme the subject is a child's name. With two, a clue joins two
    // things, and the child is spoken of through the first: «Кошка» turns into «Хозяин кошки».
    QTest::addColumn<QStringList>("themes");
    QTest::addColumn<QString>("clue");
    QTest::addColumn<QString>("sentence");
    const QStringList pets{"питомцы"}, fruit{"фрукты"}, sport{"спорт"}, scarves{"шарфы"}, floors{"этажи"};
    QTest::newRow("pets, is") << pets << R"({"is": ["Саша", "Собака"]})" << "У Саши собака.";
    QTest::newRow("pets, not, a boy") << pets << R"({"not": ["Егор", "Черепаха"]})" << "У Егора не черепаха.";
    QTest::newRow("fruit, accusative") << fruit << R"({"not": ["Лиза", "Груша"]})" << "Лиза не любит грушу.";
    QTest::newRow("sport, instrumental") << sport << R"({"is": ["Дима", "Шахматы"]})" << "Дима занимается шахматами.";
    QTest::newRow("scarves, prepositional") << scarves << R"({"not": ["Вика", "Жёлтый"]})" << "Вика не в жёлтом шарфе.";
    QTest::newRow("floors, is") << floors << R"({"is": ["Маша", "3-й этаж"]})" << "Маша живёт на третьем этаже.";
    // The order of the pair matters: "diff" puts the first name above the second by that many
    // floors, and "less" puts the first below. The two "diff" rows differ in their number because
    // «на этаж» and «на два этажа» are formed differently.
    QTest::newRow("floors, one above") << floors << R"({"diff": ["Кира", "Полина"], "by": 1})" << "Кира живёт на этаж выше, чем Полина.";
    QTest::newRow("floors, two above") << floors << R"({"diff": ["Кира", "Полина"], "by": 2})" << "Кира живёт на два этажа выше, чем Полина.";
    QTest::newRow("floors, lower") << floors << R"({"less": ["Коля", "Маша"]})" << "Коля живёт ниже, чем Маша.";
    QTest::newRow("floors, neighbours") << floors << R"({"next": ["Аня", "Оля"]})" << "Аня и Оля живут на соседних этажах.";
    QTest::newRow("owner of a pet") << QStringList{"питомцы", "этажи"} << R"({"is": ["Кошка", "1-й этаж"]})" << "Хозяин кошки живёт на первом этаже.";
    QTest::newRow("who likes a fruit") << QStringList{"фрукты", "этажи"} << R"({"not": ["Слива", "2-й этаж"]})"
                                       << "Тот, кто любит сливу, живёт не на втором этаже.";
    QTest::newRow("who does a sport") << QStringList{"спорт", "этажи"} << R"({"is": ["Лыжи", "5-й этаж"]})"
                                      << "Тот, кто занимается лыжами, живёт на пятом этаже.";
}

void TstGenerator::wordForms()
{
    QFETCH(QStringList, themes);
    QFETCH(QString, clue);
    QFETCH(QString, sentence);
    puzzle::Clue c;
    QVERIFY(puzzle::clueFromJson(QJsonDocument::fromJson(clue.toUtf8()).object(), &c));
    // The :: is needed because the fetched column named themes hides the function of that name
    // inside this method.
    QCOMPARE(puzzle::tell(::themes(), themes, c), sentence);
}

// Appended to copies of the sources: the build takes them, the banks check clean,
// the new questions get the next numbers and their clues those numbers.
void TstGenerator::appendedSourcesBuild()
{
    QTemporaryDir dir;
    // QFile::copy() does not create folders, so the subfolder for the clue files has to exist
    // before the loop reaches them.
    QDir().mkpath(dir.filePath(QStringLiteral("clues")));
    QDirIterator it(QStringLiteral(SOURCE_DIR "assets/bank"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile::copy(f, dir.filePath(QDir(QStringLiteral(SOURCE_DIR "assets/bank")).relativeFilePath(f)));
    }
    for (int level : {2, 3, 4}) {
        QFile source(dir.filePath(bank::sourceName(level)));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Question numbers start at 1, so a source with n questions must give the three new ones n
        // + 1, n + 2 and n + 3. The count is taken before the append for that reason.
        const int before = int(QJsonDocument::fromJson(source.readAll()).object()[QStringLiteral("questions")].toArray().size());
        source.close();
        const QList<int> numbers = bank::appendGenerated(dir.path(), level, make(level, 3, Grade::Medium, 3, 5));
        QCOMPARE(numbers, (QList<int>{before + 1, before + 2, before + 3}));
        // Opened anew, so that the build gets the source as the append left it on disk and not
        // what was read before.
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString db = dir.filePath(QStringLiteral("db%1.sqlite").arg(level));
        bank::buildFromSource(source.readAll(), bank::sourceName(level), level, db);
        // The check returns its complaints as a list; an empty list means the grown bank has none,
        // the old questions included.
        QCOMPARE(bank::checkBankFile(db, level), QStringList());
        QFile clues(dir.filePath(QStringLiteral("clues/level%1.json").arg(level)));
        QVERIFY(clues.open(QIODevice::ReadOnly));
        const QJsonObject c = QJsonDocument::fromJson(clues.readAll()).object()[QStringLiteral("clues")].toObject();
        // The clue file is keyed by the question number written as text. Looking up the numbers
        // that were returned proves that the question and its clues were stored under the same
        // one.
        for (int n : numbers)
            QVERIFY(!c[QString::number(n)].toArray().isEmpty());
    }
}

// A full disk, or a source that is not one: both files stay exactly as they
// were, and the error says which file and why.
void TstGenerator::appendingIsWholeOrNothing()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("clues")));
    const QString source = dir.filePath(bank::sourceName(2)), clues = dir.filePath(QStringLiteral("clues/level2.json"));
    QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + bank::sourceName(2), source));
    QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/clues/level2.json"), clues));
    auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QList<puzzle::Generated> puzzles = make(2, 3, Grade::Easy, 2, 5);
    // The FullDisk object lives only for the call, so it is gone again when the files are read
    // back. If nothing is thrown the result is an empty string, which fails the caller's check for
    // «не записан».
    auto refused = [&](qint64 room) {
        FullDisk full(room);
        try {
            bank::appendGenerated(dir.path(), 2, puzzles);
        } catch (const toolkit::Error &e) {
            return e.text();
        }
        return QString();
    };
    // Takes both files' bytes before the attempt and compares them after it. The top folder holds
    // a single file, the source, because the clue file lies in its subfolder; hence the count of
    // 1.
    auto unchanged = [&](qint64 room) {
        const QByteArray sourceBefore = bytes(source), cluesBefore = bytes(clues);
        const QString said = refused(room);
        QVERIFY2(said.contains(QStringLiteral("не записан")), qPrintable(QStringLiteral("%1: %2").arg(room).arg(said)));
        QCOMPARE(bytes(source), sourceBefore);
        QCOMPARE(bytes(clues), cluesBefore);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left beside
    };
    // no room even for the source
    unchanged(4096);
    // a short source with room for it, but not for the clue file written after it
    QJsonObject shortSource = QJsonDocument::fromJson(bytes(source)).object();
    // Keeps one question, which makes the source far smaller than the clue file. The shipped sizes
    // need not leave a gap between the two that the next case can use.
    shortSource[QStringLiteral("questions")] = QJsonArray{shortSource[QStringLiteral("questions")].toArray().first()};
    QFile small(source);
    QVERIFY(small.open(QIODevice::WriteOnly) && small.write(QJsonDocument(shortSource).toJson()) > 0);
    small.close();
    // Makes sure the amount of room used next does what it is meant to: it exceeds the source by
    // 8192 bytes, left for the questions to be appended, and is still less than the clue file
    // alone needs. The failure then falls on the second write, when the first has already
    // succeeded.
    QVERIFY(bytes(source).size() + 8192 < bytes(clues).size());
    unchanged(bytes(source).size() + 8192);
    const QByteArray cluesBefore = bytes(clues);
    // "questions" that is not a list: refused before anything is written
    QFile broken(source);
    // Valid JSON of the right level, so the wrong type of "questions" is the one thing to object
    // to.
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write(R"({"level": 2, "questions": {"1": "?"}})") > 0);
    broken.close();
    try {
        bank::appendGenerated(dir.path(), 2, puzzles);
        QFAIL("a source without a list of questions was appended to");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("«questions» — не список вопросов")), qPrintable(e.text()));
    }
    QCOMPARE(bytes(clues), cluesBefore);
}

// A themes file that would tell broken stories is refused whole, naming the
// theme and the field, before a single puzzle is made.
void TstGenerator::damagedThemes_data()
{
    QTest::addColumn<QString>("path");  // theme/field or names/index/field; "-" removes
    QTest::addColumn<QString>("value"); // JSON
    QTest::addColumn<QString>("says");
    // The value is JSON text, so a string brings its own quotes: "\"\"" is an empty pattern. Each
    // row does a single kind of damage, and its last column is the part of the message that has to
    // name the place.
    QTest::newRow("no pattern") << "themes/питомцы/is" << "-" << "тема «питомцы», «is»: нет образца предложения";
    QTest::newRow("an empty pattern") << "themes/этажи/less" << "\"\"" << "тема «этажи», «less»: нет образца предложения";
    QTest::newRow("an unknown insertion") << "themes/фрукты/is" << "\"{a:nom} любит {zz:qq}.\"" << "вставка «{zz:qq}» здесь неизвестна";
    QTest::newRow("an unclosed brace") << "themes/фрукты/not" << "\"{a:nom} не любит {b:acc.\"" << "скобки «{ }» не закрыты";
    // In a pattern {a:…} is filled from a name here and {b:…} from a thing, so the same slip, a
    // form that is not there, is blamed on things[0] in this row and on names[0] in the next.
    QTest::newRow("a form the things lack") << "themes/питомцы/is" << "\"У {a:gen} есть {b:acc}.\"" << "тема «питомцы», things[0]: нет формы «acc»";
    QTest::newRow("a form the names lack") << "themes/спорт/is" << "\"{a:dat} нравится {b:nom}.\"" << "names[0]: нет формы «dat»";
    QTest::newRow("a thing without its form") << "themes/шарфы/things/2/prep" << "-" << "тема «шарфы», things[2]: нет формы «prep»";
    QTest::newRow("two things of one heading") << "themes/спорт/things/2/heading" << "\"Футбол\"" << "заголовок «Футбол» дважды";
    QTest::newRow("too few things") << "themes/фрукты/things" << "[{\"heading\": \"Груша\", \"nom\": \"груша\"}]" << "хотя бы три предмета";
    QTest::newRow("ordered not a boolean") << "themes/этажи/ordered" << "\"да\"" << "«ordered» должно быть true или false";
    QTest::newRow("a name without a genitive") << "names/3/gen" << "-" << "names[3]: нет формы «gen»";
    QTest::newRow("a name without a gender") << "names/0/gender" << "\"ж\"" << "names[0]: «gender» должен быть";
    QTest::newRow("a name twice") << "names/1/nom" << "\"Аня\"" << "имя «Аня» уже есть";
    QTest::newRow("no names") << "names" << "[]" << "names: нужен список хотя бы из трёх имён";
    QTest::newRow("no themes") << "themes" << "{}" << "themes: нет ни одной темы";
}

void TstGenerator::damagedThemes()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, says);
    const QStringList keys = path.split(QLatin1Char('/'));
    // sets (or removes) the value at keys[i..] inside v
    std::function<QJsonValue(QJsonValue, int)> edit = [&](QJsonValue v, int i) -> QJsonValue {
        const QString &k = keys[i];
        const bool last = i + 1 == keys.size();
        // The brackets make any value a document that QJsonDocument can parse, since it takes only
        // an array or an object at the top: "да" is read as ["да"] and its first element used. A
        // lone "-" does not parse, but then the key is removed and the replacement is not used.
        const QJsonValue replacement = QJsonDocument::fromJson("[" + value.toUtf8() + "]").array().first();
        if (v.isArray()) {
            QJsonArray a = v.toArray();
            // An array element can be replaced or descended into, not removed; the rows that
            // remove something all end at an object's key.
            a[k.toInt()] = last ? replacement : edit(a[k.toInt()], i + 1);
            return a;
        }
        QJsonObject o = v.toObject();
        if (last && value == QLatin1String("-"))
            o.remove(k);
        else
            o[k] = last ? replacement : edit(o[k], i + 1);
        return o;
    };
    const QJsonObject damaged = edit(themes(), 0).toObject();
    // Catches a row that changes nothing, such as one removing a key that is not there; it would
    // otherwise look like a themes file wrongly accepted.
    QVERIFY(damaged != themes());
    try {
        // The first of two entrances, the file's text. The message must open with the file's name,
        // which is known only here.
        puzzle::readThemes(QJsonDocument(damaged).toJson(), QStringLiteral("themes.json"));
        QFAIL("a damaged themes file was taken");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Файл тем themes.json, ")) && e.text().contains(says), qPrintable(e.text()));
    }
    puzzle::Request r;
    r.level = 2;
    try {
        // The second entrance takes a ready object that has not been through readThemes(), so the
        // same damage must be refused again. The request names no theme, yet damage in any one of
        // them has to stop it.
        puzzle::generate(damaged, r);
        QFAIL("a puzzle was told from a damaged themes file");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(says), qPrintable(e.text()));
    }
}

// The bank tool: a themes file that is not UTF-8 JSON and seeds that are no
// number are refused with status 1, and the sources stay as they were.
void TstGenerator::generateRefusesBadInput_data()
{
    QTest::addColumn<QByteArray>("themesText"); // empty: the shipped file
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("says");
    // Starts from proper text and swaps the name's UTF-8 bytes for three others. The byte 0xc0
    // cannot occur in UTF-8, so what results is undecodable although the JSON around it is intact.
    QTest::newRow("cp1251") << QStringLiteral("{\"names\": [{\"nom\": \"Аня\"}]}").toLocal8Bit().replace("Аня", "\xc0\xed\xff")
                            << "1" << "не читается как JSON в UTF-8";
    // The little-endian byte order mark, then each character's low byte followed by a zero: "{"
    // becomes 7b 00. Writing a fixed zero is enough because the text is plain ASCII.
    QByteArray utf16("\xff\xfe");
    for (QChar c : QStringLiteral("{\"names\": []}"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    QTest::newRow("UTF-16") << utf16 << "1" << "не читается как JSON в UTF-8";
    // The seed rows keep the shipped themes, and the themes rows above use the valid seed 1, so
    // each refusal has one possible cause.
    QTest::newRow("a negative seed") << QByteArray() << "-1" << "не «-1»";
    QTest::newRow("a seed of letters") << QByteArray() << "abc" << "не «abc»";
}

void TstGenerator::generateRefusesBadInput()
{
    QFETCH(QByteArray, themesText);
    QFETCH(QString, seed);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("clues")));
    // Copies the themes, the questions and the clues of level 2, so that the tool finds a complete
    // folder and the bad input is what stops it.
    for (const QString &f : {QStringLiteral("themes.json"), bank::sourceName(2), QStringLiteral("clues/level2.json")})
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + f, dir.filePath(f)));
    if (!themesText.isEmpty()) {
        QFile t(dir.filePath(QStringLiteral("themes.json")));
        QVERIFY(t.open(QIODevice::WriteOnly | QIODevice::Truncate) && t.write(themesText) == themesText.size());
    }
    QProcess tool;
    // Runs the built program as a process of its own, which covers the reading of its arguments
    // and its exit status as well as the library beneath.
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {"generate", "--level", "2", "--size", "3", "--count", "1", "--difficulty",
                                                            QStringLiteral("лёгкая"), "--seed", seed, dir.path()});
    QVERIFY(tool.waitForFinished(60000));
    // Both output streams are joined, so the test does not depend on which of them carries the
    // message.
    const QString said = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    QVERIFY2(tool.exitCode() == 1 && said.contains(says), qPrintable(QStringLiteral("%1: %2").arg(tool.exitCode()).arg(said)));
    QFile source(dir.filePath(bank::sourceName(2))), shipped(QStringLiteral(SOURCE_DIR "assets/bank/") + bank::sourceName(2));
    QVERIFY(source.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    // The copy was made from the shipped source, so that file serves as the record of how it
    // looked before the run.
    QCOMPARE(source.readAll(), shipped.readAll());
}

void TstGenerator::refusals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("message");
    // One fault to a row: level 1 comes with a valid size, and size 6 and the unknown theme with a
    // valid level.
    QTest::newRow("level 1 has no grids") << 1 << 3 << "" << "уровнях 2, 3";
    QTest::newRow("a size beyond five") << 2 << 6 << "" << "от 3 до 5";
    QTest::newRow("an unknown theme") << 2 << 3 << "космос" << "нет темы «космос»";
}

void TstGenerator::refusals()
{
    QFETCH(int, level);
    QFETCH(int, size);
    QFETCH(QString, theme);
    QFETCH(QString, message);
    try {
        make(level, size, Grade::Easy, 1, 1, theme);
        QFAIL("made");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

// Creates a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TstGenerator)
#include "tst_generator.moc"
