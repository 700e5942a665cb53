// New grid puzzles: each has exactly one answer, needs every clue, is of the
// difficulty asked for, is told in words the dictionary knows, and goes into
// the sources in the form the build reads.
#include "puzzle/solver.h"
#include "bank/generated.h"
#include "puzzle/generator.h"
#include "bank/integrity.h"
#include "bank/source.h"
#include "toolkit/error.h"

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

using puzzle::Grade;

Q_DECLARE_METATYPE(puzzle::Grade)

namespace {

QJsonObject themes()
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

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
    puzzle::Puzzle p;
    QList<QJsonObject> grids;
    if (g.question.contains(QStringLiteral("grid1")))
        grids << g.question[QStringLiteral("grid1")].toObject() << g.question[QStringLiteral("grid2")].toObject();
    else
        grids << g.question;
    p.columns = texts(grids.first()[QStringLiteral("columns")]);
    for (const QJsonObject &grid : grids) {
        p.rows << texts(grid[QStringLiteral("rows")]);
        QList<int> rows;
        for (const QJsonValue &v : grid[QStringLiteral("solution")].toArray())
            rows << v.toInt() - 1;
        *answer << rows;
    }
    for (const QJsonValue &v : g.clues) {
        puzzle::Clue c;
        if (puzzle::clueFromJson(v.toObject(), &c))
            p.clues << c;
    }
    return p;
}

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
    void refusals_data();
    void refusals();
};

void TstGenerator::soundPuzzles_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");
    QTest::addColumn<Grade>("difficulty");
    QTest::addColumn<int>("count");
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
    const auto made = make(level, size, difficulty, count, 1000 + level * 100 + size * 10 + int(difficulty));
    QCOMPARE(made.size(), count);
    for (const auto &g : made) {
        puzzle::Assignment answer;
        const puzzle::Puzzle p = puzzleOf(g, &answer);
        QCOMPARE(p.clues.size(), g.clues.size());
        QCOMPARE(p.columns.size(), size);
        QCOMPARE(p.rows.size(), level == 3 ? 2 : 1);
        const auto all = puzzle::solutions(p);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first(), answer);
        for (int i = 0; i < p.clues.size(); ++i) {
            puzzle::Puzzle fewer = p;
            fewer.clues.removeAt(i);
            QVERIFY2(puzzle::solutions(fewer).size() > 1, "a clue the answer does not need");
        }
        const puzzle::Reasoning r = puzzle::reason(p);
        QVERIFY(r.solved);
        QCOMPARE(r.grade, difficulty);
        QCOMPARE(r.result, answer);
        QCOMPARE(g.question[QStringLiteral("vopr")].toArray().size(), g.story.size());
        QVERIFY(g.story.size() >= 3);
        QCOMPARE(g.question.contains(QStringLiteral("vrem")), level != 4);
        QCOMPARE(g.question[QStringLiteral("kind")].toString(), level == 4 ? QStringLiteral("#table") : QString());
    }
}

void TstGenerator::sameSeedSamePuzzles()
{
    auto stories = [](const QList<puzzle::Generated> &made) {
        QStringList out;
        for (const auto &g : made)
            out << g.story.join(QLatin1Char('\n'));
        return out;
    };
    const QStringList first = stories(make(3, 4, Grade::Hard, 5, 42));
    QCOMPARE(stories(make(3, 4, Grade::Hard, 5, 42)), first);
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
        merged += story.contains(QStringLiteral(" не любит ни "));
    }
    QVERIFY(merged > 0);
    for (const auto &g : make(3, 3, Grade::Easy, 5, 9, QStringLiteral("шарфы")))
        QVERIFY2(g.story.first().contains(QStringLiteral("шарфах")), qPrintable(g.story.first()));
}

// A few hundred stories through hunspell's Russian dictionary, names allowed.
void TstGenerator::storiesInGoodRussian()
{
    QSet<QString> names;
    for (const QJsonValue &n : themes()[QStringLiteral("names")].toArray())
        for (const QString &form : {QStringLiteral("nom"), QStringLiteral("gen")})
            names << n.toObject()[form].toString();
    QStringList all;
    int puzzles = 0;
    for (int level : {2, 3, 4})
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
            for (const auto &p : make(level, level == 3 ? 3 : 4, g, 25, 7 + level + int(g))) {
                all << p.story;
                ++puzzles;
            }
    QVERIFY(puzzles >= 200);
    QProcess hunspell;
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("ru_RU"), QStringLiteral("-l")});
    QVERIFY2(hunspell.waitForStarted(), "hunspell (Debian hunspell, hunspell-ru) is needed");
    hunspell.write(all.join(QLatin1Char('\n')).toUtf8());
    hunspell.closeWriteChannel();
    QVERIFY(hunspell.waitForFinished(60000));
    QStringList unknown;
    for (const QString &w : QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!names.contains(w) && !unknown.contains(w))
            unknown << w;
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
    // every sentence begins with a capital letter and ends with its mark
    const QRegularExpression sentence(QStringLiteral("^[А-ЯЁ].*[.?]$"));
    for (const QString &line : all)
        QVERIFY2(sentence.match(line).hasMatch(), qPrintable(line));
}

// The sentence each kind of clue gives in each theme, with its cases.
void TstGenerator::wordForms_data()
{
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
    QCOMPARE(puzzle::tell(::themes(), themes, c), sentence);
}

// Appended to copies of the sources: the build takes them, the banks check clean,
// the new questions get the next numbers and their clues those numbers.
void TstGenerator::appendedSourcesBuild()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("clues")));
    QDirIterator it(QStringLiteral(SOURCE_DIR "assets/bank"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile::copy(f, dir.filePath(QDir(QStringLiteral(SOURCE_DIR "assets/bank")).relativeFilePath(f)));
    }
    for (int level : {2, 3, 4}) {
        QFile source(dir.filePath(bank::sourceName(level)));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const int before = int(QJsonDocument::fromJson(source.readAll()).object()[QStringLiteral("questions")].toArray().size());
        source.close();
        const QList<int> numbers = bank::appendGenerated(dir.path(), level, make(level, 3, Grade::Medium, 3, 5));
        QCOMPARE(numbers, (QList<int>{before + 1, before + 2, before + 3}));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString db = dir.filePath(QStringLiteral("db%1.sqlite").arg(level));
        bank::buildFromSource(source.readAll(), bank::sourceName(level), level, db);
        QCOMPARE(bank::checkBankFile(db, level), QStringList());
        QFile clues(dir.filePath(QStringLiteral("clues/level%1.json").arg(level)));
        QVERIFY(clues.open(QIODevice::ReadOnly));
        const QJsonObject c = QJsonDocument::fromJson(clues.readAll()).object()[QStringLiteral("clues")].toObject();
        for (int n : numbers)
            QVERIFY(!c[QString::number(n)].toArray().isEmpty());
    }
}

void TstGenerator::refusals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("message");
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

QTEST_GUILESS_MAIN(TstGenerator)
#include "tst_generator.moc"
