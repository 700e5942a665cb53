// SPDX-License-Identifier: GPL-3.0-or-later
// New grid puzzles: each has exactly one answer, needs every clue, is of the
// difficulty asked for, is told in words the dictionary knows, and goes into
// the sources in the form the build reads.
#include "puzzle/solver.h"
#include "bank/generated.h"
#include "puzzle/generator.h"
#include "puzzle/key.h"
#include "bank/integrity.h"
#include "bank/source.h"
#include "toolkit/error.h"
#include "support/disk.h"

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

// Lets a Grade travel inside a QVariant, which addColumn<Grade> and QFETCH need to carry the
// difficulty column of soundPuzzles. The macro has to stand outside every namespace and before the
// first use of the type in a data table.
Q_DECLARE_METATYPE(puzzle::Grade)

namespace {

// Reads the shipped themes from the source tree on each call, so a test that damages its own copy
// of the object cannot touch what the next test sees.
QJsonObject themes()
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// A value that is not an array gives an empty list, and an element that is not a string gives an
// empty text, so a malformed question shows up later as a wrong count or a wrong name rather than
// as an error here.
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
    // The puzzle is rebuilt from the question's JSON and the clues' JSON, not taken from g.puzzle,
    // so that soundPuzzles tests what would go into the sources and not only what the generator
    // held in memory.
    puzzle::Puzzle p;
    QList<QJsonObject> grids;
    // A question of two grids nests them under "grid1" and "grid2"; a question of one grid carries
    // columns, rows and solution at its own top level. Both shapes become one list, so the loop
    // that follows need not tell them apart.
    if (g.question.contains(QStringLiteral("grid1")))
        grids << g.question[QStringLiteral("grid1")].toObject() << g.question[QStringLiteral("grid2")].toObject();
    else
        grids << g.question;
    // The people head the columns of both grids, so the first grid's columns serve for the whole
    // puzzle.
    p.columns = texts(grids.first()[QStringLiteral("columns")]);
    for (const QJsonObject &grid : grids) {
        // Adds one list of row headings per grid, so p.rows has as many entries as there are
        // grids.
        p.rows << texts(grid[QStringLiteral("rows")]);
        QList<int> rows;
        // The question stores rows counted from 1, an Assignment counts them from 0: a solution of
        // [2, 1, 3] becomes 1, 0, 2. The lists are appended to *answer, so the caller has to pass
        // an empty one.
        for (const QJsonValue &v : grid[QStringLiteral("solution")].toArray())
            rows << v.toInt() - 1;
        *answer << rows;
    }
    // A clue that clueFromJson cannot read is left out without a word here; soundPuzzles notices
    // it by comparing the number of clues.
    for (const QJsonValue &v : g.clues) {
        puzzle::Clue c;
        if (puzzle::clueFromJson(v.toObject(), &c))
            p.clues << c;
    }
    return p;
}

// Shared way of asking the generator for puzzles. The seed is always given, so each test sees the
// same puzzles on every run and a failure can be repeated. With no theme named, the generator
// chooses. Errors from generate pass through to the caller, and refusals and
// everyThemeEveryDifficulty rely on that.
QList<puzzle::Generated> make(int level, int size, Grade difficulty, int count, quint32 seed, const QString &theme = QString())
{
    puzzle::Request r;
    r.level = level;
    r.size = size;
    r.difficulty = difficulty;
    r.count = count;
    r.seed = seed;
    r.theme = theme;
    if (level == 3 && size == 5)
        r.boxLines = 0; // as «Тренировка» asks: two 5 x 5 grids' stories may scroll there
    return puzzle::generate(themes(), r);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each one that has a
// _data slot of the same name row by row. No member holds state: every test makes its own puzzles
// or its own temporary directory, so any of them can be run alone.
class TstGenerator : public QObject {
    Q_OBJECT
private slots:
    void soundPuzzles_data();
    void soundPuzzles();
    void sameSeedSamePuzzles();
    void storiesAgree();
    void storiesInGoodRussian();
    void wordForms_data();
    void wordForms();
    void noGenderGivenAway_data();
    void noGenderGivenAway();
    void atMostTwoEither();
    void keysSayWhatTheyUse();
    void everyKindOfClue();
    void difficultyIsHonest();
    void everyThemeEveryDifficulty();
    void runTwiceKeyAsExplain();
    void duplicatesRefused();
    void appendedSourcesBuild();
    void appendingIsWholeOrNothing();
    void damagedThemes_data();
    void damagedThemes();
    void generateRefusesBadInput_data();
    void generateRefusesBadInput();
    void refusals_data();
    void refusals();
    void storiesFitTheBox();
};

// Three levels, three sizes and three grades make 27 rows. For most sizes 67 easy, 67 medium and
// 66 hard puzzles add up to the 200; two grids of 5 x 5 get 60 in all.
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
    // The seed is built from the row itself: level 3 and size 4 give 1340 plus the number of the
    // grade. A failing row can thus be run again by itself with the same puzzles.
    const auto made = make(level, size, difficulty, count, 1000 + level * 100 + size * 10 + int(difficulty));
    QCOMPARE(made.size(), count);
    for (const auto &g : made) {
        puzzle::Assignment answer;
        const puzzle::Puzzle p = puzzleOf(g, &answer);
        // Has to hold before anything is solved: a clue dropped by puzzleOf would change the set
        // of answers, and the failures further on would then point at the wrong cause.
        QCOMPARE(p.clues.size(), g.clues.size());
        QCOMPARE(p.columns.size(), size);
        // Level 3 is the level with two grids about the same people; levels 2 and 4 have one.
        QCOMPARE(p.rows.size(), level == 3 ? 2 : 1);
        const auto all = puzzle::solutions(p);
        // The count is checked before first() is called, since first() on an empty list is not
        // allowed. QCOMPARE leaves the function when it fails, so the order of these two checks is
        // what guards it.
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first(), answer);
        // Taking a clue away can only add answers, never remove one, so a second answer proves
        // that the clue was needed. Each round starts from a fresh copy, so exactly one clue is
        // missing at a time.
        for (int i = 0; i < p.clues.size(); ++i) {
            puzzle::Puzzle fewer = p;
            fewer.clues.removeAt(i);
            QVERIFY2(puzzle::solutions(fewer).size() > 1, "a clue the answer does not need");
        }
        // Solved a second time by step-by-step reasoning instead of enumeration. Both ways must
        // end at the stored answer, and the grade comes from this reasoning, so it is here that
        // the difficulty asked for is confirmed.
        const puzzle::Reasoning r = puzzle::reason(p);
        QVERIFY(r.solved);
        QCOMPARE(r.grade, difficulty);
        QCOMPARE(r.result, answer);
        // Each paragraph of the story is one element of "vopr", so the two lists must be of one
        // length.
        QCOMPARE(g.question[QStringLiteral("vopr")].toArray().size(), g.story.size());
        QVERIFY(g.story.size() >= 3);
        // The levels differ in the form of the question: at level 4 it has no "vrem" and its kind
        // is "#table", at levels 2 and 3 "vrem" is there and no kind is set.
        QCOMPARE(g.question.contains(QStringLiteral("vrem")), level != 4);
        QCOMPARE(g.question[QStringLiteral("kind")].toString(), level == 4 ? QStringLiteral("#table") : QString());
    }
}

void TstGenerator::sameSeedSamePuzzles()
{
    // Puzzles are compared by their full story text, one string for each, so any change of names,
    // clues or wording counts as a difference.
    auto stories = [](const QList<puzzle::Generated> &made) {
        QStringList out;
        for (const auto &g : made)
            out << g.story.join(QLatin1Char('\n'));
        return out;
    };
    // Hard puzzles of two grids are taken so that the comparison runs through choice of themes,
    // people, clues and wording for both grids, all of which must follow from the seed alone.
    const QStringList first = stories(make(3, 4, Grade::Hard, 5, 42));
    QCOMPARE(stories(make(3, 4, Grade::Hard, 5, 42)), first);
    QVERIFY(stories(make(3, 4, Grade::Hard, 5, 43)) != first);
    // A set keeps equal texts once, so a smaller set would mean that one run had told the same
    // story twice.
    QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), first.size()); // five different puzzles
    // one seed, two levels of one grid: two different puzzles
    QVERIFY(stories(make(2, 4, Grade::Medium, 3, 42)) != stories(make(4, 4, Grade::Medium, 3, 42)));
}

namespace {

// Maps each name in the nominative to true for a girl. A name that is not in the map reads as
// false through value(), that is, as a boy.
QHash<QString, bool> girls()
{
    QHash<QString, bool> out;
    for (const QJsonValue &n : themes()[QStringLiteral("names")].toArray())
        out[n[QStringLiteral("nom")].toString()] = n[QStringLiteral("gender")].toString() == QLatin1String("f");
    return out;
}

} // namespace

// Over many stories: "каждая" and "девочки" only when all are girls,
// "каждый" and "мальчики" otherwise; what one person does not have is said
// in one sentence, in the order of the rows; "below" and "next to" of one
// pair are never two sentences.
void TstGenerator::storiesAgree()
{
    // The map comes from the themes file and not from the generator, so the gender the stories use
    // is checked against the source of the names.
    const QHash<QString, bool> female = girls();
    // Counts of stories in which the special wordings really occurred. The checks in the loops
    // forbid wrong words and would all pass if such sentences were never told; the checks at the
    // end of the test need these counts above zero.
    int allGirls = 0, notMany = 0, none = 0;
    for (int level : {2, 3})
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
            for (const auto &made : make(level, 4, g, 30, 77 + level + int(g))) {
                // Paragraphs are joined with a space, so a sentence that opens a paragraph follows
                // ". " like any other, and a pattern such as "(^|\\. )Ни " finds the start of
                // every sentence.
                const QString story = made.story.join(QLatin1Char(' '));
                const QStringList people = made.puzzle.columns;
                // For a mixed group both this and onlyBoys are false. Then neither the feminine
                // words nor "мальчики" may appear, while "каждый" and its forms are allowed.
                const bool onlyGirls = std::all_of(people.begin(), people.end(), [&](const QString &n) { return female.value(n); });
                const bool onlyBoys = std::none_of(people.begin(), people.end(), [&](const QString &n) { return female.value(n); });
                // Without the Unicode option \b and \w know only ASCII letters, so a boundary next
                // to a Cyrillic word would not be seen and these patterns would find nothing.
                allGirls += onlyGirls && story.contains(QRegularExpression(QStringLiteral("\\b(каждая|каждой|девочки|девочек)\\b"),
                                                                                  QRegularExpression::UseUnicodePropertiesOption));
                // The feminine forms are allowed for girls alone. One boy in the group is enough
                // to make them wrong.
                for (const QString &word : {QStringLiteral("каждая"), QStringLiteral("каждой"), QStringLiteral("девочки"), QStringLiteral("девочек")})
                    QVERIFY2(onlyGirls || !story.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::UseUnicodePropertiesOption)), qPrintable(story));
                // The reverse of the check before it: a group of girls only must not be told in
                // the masculine.
                for (const QString &word : {QStringLiteral("каждый"), QStringLiteral("каждого"), QStringLiteral("каждому")})
                    QVERIFY2(!onlyGirls || !story.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::UseUnicodePropertiesOption)), qPrintable(story));
                QVERIFY2(onlyBoys || !story.contains(QStringLiteral("мальчики")), qPrintable(story));
                const QList<puzzle::Clue> &clues = made.puzzle.clues;
                // a sentence that tells one clue only
                const auto alone = [&](const puzzle::Clue &x) {
                    // Clues told together in one sentence carry the same text in says. A count of
                    // exactly 1 therefore means that the clue has a sentence to itself.
                    return std::count_if(clues.begin(), clues.end(), [&](const puzzle::Clue &y) { return y.says == x.says; }) == 1;
                };
                // Runs over ordered pairs, so each two clues are met both ways round and a rule
                // may name x and y in one order only. The pair of a clue with itself turns up too,
                // which is why the two rules about Not clues exclude x == y.
                for (const puzzle::Clue &x : clues)
                    for (const puzzle::Clue &y : clues) {
                        // entityOf tells whether a name is a person (column) or a thing, and to
                        // which grid (g) a thing belongs.
                        const puzzle::Entity xb = puzzle::entityOf(made.puzzle, x.b), yb = puzzle::entityOf(made.puzzle, y.b);
                        // Two things that one person lacks in one grid, say a cat and a dog for
                        // Оля, must share a sentence, so it is not allowed that both clues stand
                        // alone. Things of different grids may be told apart, hence the comparison
                        // of g.
                        if (x.kind == puzzle::ClueKind::Not && y.kind == puzzle::ClueKind::Not && x.a == y.a && xb.g == yb.g && !(x == y))
                            QVERIFY2(!alone(x) || !alone(y), qPrintable(x.says + QStringLiteral(" / ") + y.says));
                        // The mirror case: one thing that two people lack. Both a sides must be
                        // people; the rule does not reach clues that tie two things together.
                        if (x.kind == puzzle::ClueKind::Not && y.kind == puzzle::ClueKind::Not && x.b == y.b && !(x == y)
                            && puzzle::entityOf(made.puzzle, x.a).column && puzzle::entityOf(made.puzzle, y.a).column)
                            QVERIFY2(!alone(x) || !alone(y), qPrintable(x.says + QStringLiteral(" / ") + y.says));
                        // The names are compared as sets because "next" has no direction: less(a,
                        // b) and next(b, a) speak of the same pair. The grid must match as well,
                        // since below in one grid and beside in the other are two separate facts.
                        QVERIFY2(!(x.kind == puzzle::ClueKind::Less && y.kind == puzzle::ClueKind::Next && x.grid == y.grid
                                   && QSet<QString>{x.a, x.b} == QSet<QString>{y.a, y.b}),
                                 qPrintable(story));
                    }
                // "не на втором и не на четвёртом": the rows in their order
                static const QStringList ordinals{"первом", "втором", "третьем", "четвёртом", "пятом"};
                const QRegularExpression twoFloors(QStringLiteral("не на (\\w+) и не на (\\w+) этаже"));
                for (auto it = twoFloors.globalMatch(story); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    QVERIFY2(ordinals.indexOf(m.captured(1)) < ordinals.indexOf(m.captured(2)), qPrintable(m.captured(0)));
                }
                // Either way of joining several denials counts: "ни …, ни …" after the verb, or "…
                // и не …".
                notMany += story.contains(QRegularExpression(QStringLiteral(" ни [а-яё]+, ни "))) || story.contains(QStringLiteral(" и не "));
                // A capital "Ни" at the start of a sentence is the form for several people who all
                // lack one thing, as opposed to one person who lacks several.
                none += story.contains(QRegularExpression(QStringLiteral("(^|\\. )Ни ")));
            }
    // what several people do not have: "Ни Артём, ни Петя не живут на третьем этаже."
    for (const auto &made : make(2, 5, Grade::Easy, 100, 12))
        none += made.story.join(QLatin1Char(' ')).contains(QRegularExpression(QStringLiteral("(^|\\. )Ни ")));
    QVERIFY(allGirls > 0); // stories of girls only that say so
    // At least one story must have joined denials, or the pair rules in the loop would have had
    // nothing to catch.
    QVERIFY(notMany > 0);
    QVERIFY(none > 0);
}

// A few hundred stories of every theme through hunspell's Russian
// dictionary, names allowed; each with its key as explain tells it.
void TstGenerator::storiesInGoodRussian()
{
    // Names are allowed only in the four cases the themes file gives. A name in a wrongly built
    // form is not in this set and is still reported if the dictionary does not know it.
    QSet<QString> names;
    for (const QJsonValue &n : themes()[QStringLiteral("names")].toArray())
        for (const QString &form : {QStringLiteral("nom"), QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")})
            names << n.toObject()[form].toString();
    QStringList all;
    // Counts puzzles by the themes they really used, not by the theme asked for, so a request that
    // ignored its theme would leave that theme's count short.
    QHash<QString, int> perTheme;
    const QStringList themeList = themes()[QStringLiteral("themes")].toObject().keys();
    for (const QString &theme : themeList)
        for (int level : {2, 3, 4})
            for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
                for (const auto &p : make(level, level == 3 ? 3 : 4, g, 3, 7 + level + int(g), theme)) {
                    // Both the story and the key are collected, so the wording of the solver's
                    // steps passes through the dictionary and the punctuation checks as well.
                    all << p.story << puzzle::narrate(p.puzzle, p.reasoning);
                    for (const QString &t : p.themes)
                        ++perTheme[t];
                }
    // Each theme is asked for in 3 levels, 3 grades and 3 puzzles, 27 in all, so 20 leaves a
    // little slack. A puzzle of two grids counts for both of its themes.
    for (const QString &theme : themeList)
        QVERIFY2(perTheme.value(theme) >= 20, qPrintable(theme));
    QProcess hunspell;
    // With -l hunspell prints only the words it does not know, one on a line, and nothing when it
    // knows them all.
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("ru_RU"), QStringLiteral("-l")});
    // A missing program fails the test here; otherwise its empty output would look like a text
    // without mistakes.
    QVERIFY2(hunspell.waitForStarted(), "hunspell (Debian hunspell, hunspell-ru) is needed");
    // the grid's headings "1-й этаж", "2-е место" as the key names its cells
    hunspell.write(all.join(QLatin1Char('\n')).replace(QRegularExpression(QStringLiteral("\\d-[ейя](?![а-яё])")), QStringLiteral("1")).toUtf8());
    // hunspell reads until its input ends. Without closing the channel it would go on waiting, and
    // waitForFinished would run into its minute.
    hunspell.closeWriteChannel();
    QVERIFY(hunspell.waitForFinished(60000));
    QStringList unknown;
    // Each unknown word is kept once, so the failure message stays a short list even when a wrong
    // form occurs in many stories.
    for (const QString &w : QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!names.contains(w) && !unknown.contains(w))
            unknown << w;
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
    // every sentence begins with a capital letter and ends with its mark; no comma left before a stop
    const QRegularExpression sentence(QStringLiteral("^[А-ЯЁ0-9].*[.?]$"));
    for (const QString &line : all) {
        // The pattern looks at the first and the last character of each line. Ё is listed beside
        // А-Я because it lies outside that range. A line that begins with a digit passes whatever
        // it ends with.
        QVERIFY2(sentence.match(line).hasMatch() || line.front().isDigit(), qPrintable(line));
        // These are the traces left when a part of a sentence is empty or two parts are joined
        // badly: a comma before a stop, two commas, two spaces.
        QVERIFY2(!line.contains(QStringLiteral(",.")) && !line.contains(QStringLiteral(",,")) && !line.contains(QStringLiteral("  ")),
                 qPrintable(line));
    }
}

// The sentence each kind of clue gives, in each theme's cases, agreeing
// with who is meant. Answers: per grid, the row of each person.
void TstGenerator::wordForms_data()
{
    // Each row gives the themes by grid, the answer, a clue in the JSON form the clue files use,
    // and the exact sentence expected. The digit at a person's place is that person's row counted
    // from 0, so "1023" puts Маша in row 1 and Коля in row 0.
    QTest::addColumn<QStringList>("themes");
    QTest::addColumn<QString>("answer"); // "0123" or "0123/3210"
    QTest::addColumn<QString>("clue");
    QTest::addColumn<QString>("sentence");
    const QStringList pets{"питомцы"}, fruit{"фрукты"}, sport{"спорт"}, scarves{"шарфы"}, floors{"этажи"}, ages{"возраст"},
        days{"дежурство"}, queue{"очередь"}, race{"забег"};
    // the people: Маша, Коля, Оля, Петя
    QTest::newRow("pets, is") << pets << "0123" << R"({"is": ["Коля", "Собака"]})" << "У Коли живёт собака.";
    // A denial may need another pattern and another case than the statement: "живёт собака" in the
    // nominative becomes "нет собаки" in the genitive.
    QTest::newRow("pets, not: no dog") << pets << "0123" << R"({"not": ["Оля", "Собака"]})" << "У Оли нет собаки.";
    QTest::newRow("fruit in the plural") << fruit << "0123" << R"({"is": ["Маша", "Бананы"]})" << "Маша любит бананы.";
    QTest::newRow("fruit, not") << fruit << "0123" << R"({"not": ["Петя", "Груши"]})" << "Петя не любит груши.";
    QTest::newRow("sport, instrumental") << sport << "0123" << R"({"is": ["Коля", "Шахматы"]})" << "Коля занимается шахматами.";
    QTest::newRow("scarves, accusative") << scarves << "0123" << R"({"not": ["Оля", "Жёлтый"]})" << "Оля носит не жёлтый шарф.";
    // The answer puts Маша in row 0, the first floor, yet the clue says the third and is told so.
    // The clue is worded as it stands and not checked against the answer, which here serves only
    // to find who has a thing.
    QTest::newRow("floors, is") << floors << "0123" << R"({"is": ["Маша", "3-й этаж"]})" << "Маша живёт на третьем этаже.";
    // "diff" says that the first is ahead of the second by that many rows. One floor is told
    // without a number, "на этаж выше"; two, in the next row, as "на два этажа выше".
    QTest::newRow("floors, one above") << floors << "0123" << R"({"diff": ["Оля", "Петя"], "by": 1})" << "Оля живёт на этаж выше, чем Петя.";
    QTest::newRow("floors, two above") << floors << "0123" << R"({"diff": ["Оля", "Петя"], "by": 2})" << "Оля живёт на два этажа выше, чем Петя.";
    // "less" puts the first one in the lower row, and the theme chooses the word: "ниже" for
    // floors, "младше" for ages.
    QTest::newRow("floors, lower") << floors << "0123" << R"({"less": ["Коля", "Маша"]})" << "Коля живёт ниже, чем Маша.";
    QTest::newRow("floors, neighbours") << floors << "0123" << R"({"next": ["Маша", "Оля"]})" << "Маша и Оля живут на соседних этажах.";
    QTest::newRow("floors, not neighbours") << floors << "0123" << R"({"apart": ["Маша", "Оля"]})" << "Маша и Оля живут не на соседних этажах.";
    QTest::newRow("ages, dative") << ages << "0123" << R"({"is": ["Маша", "8 лет"]})" << "Маше 8 лет.";
    QTest::newRow("ages, younger") << ages << "0123" << R"({"less": ["Коля", "Маша"]})" << "Коля младше, чем Маша.";
    QTest::newRow("ages, a year apart") << ages << "0123" << R"({"next": ["Коля", "Маша"]})" << "Возраст Коли и Маши отличается на один год.";
    // The same "diff" by 1 as for the floors, but each ordered theme has its own words for a
    // neighbour: the next day here, "сразу за" in the queue.
    QTest::newRow("days, the next day") << days << "0123" << R"({"diff": ["Оля", "Петя"], "by": 1})" << "Оля дежурит на следующий день после Пети.";
    QTest::newRow("days, \"во вторник\"") << days << "0123" << R"({"not": ["Оля", "Вторник"]})" << "Оля дежурит не во вторник.";
    QTest::newRow("queue, right behind") << queue << "0123" << R"({"diff": ["Оля", "Петя"], "by": 1})" << "Оля стоит в очереди сразу за Петей.";
    // "apart" only says that the two are not neighbours; in a race that is the same as somebody
    // finishing between them.
    QTest::newRow("race, someone between") << race << "0123" << R"({"apart": ["Оля", "Петя"]})" << "Между Олей и Петей к финишу прибегает кто-то ещё.";
    // The first name in "between" is the one in the middle and the other two stand on either side
    // of it. A girl and a boy together take the masculine "один … другой".
    QTest::newRow("between, a girl and a boy") << floors << "0123" << R"({"between": ["Маша", "Коля", "Петя"]})"
                                               << "Из Коли и Пети один живёт выше, чем Маша, а другой — ниже.";
    // Two girls on the two sides turn the pair into "одна … другая"; the gender of the one in the
    // middle, Коля, does not matter.
    QTest::newRow("between, two girls") << floors << "0123" << R"({"between": ["Коля", "Маша", "Оля"]})"
                                        << "Из Маши и Оли одна живёт выше, чем Коля, а другая — ниже.";
    // "with" holds the thing when the two choices are people.
    QTest::newRow("either of two people") << floors << "0123" << R"({"either": ["Маша", "Коля"], "with": "1-й этаж"})"
                                          << "Либо Маша, либо Коля живёт на первом этаже.";
    QTest::newRow("either, pets") << pets << "0123" << R"({"either": ["Маша", "Коля"], "with": "Кошка"})" << "Либо у Маши, либо у Коли живёт кошка.";
    // Here it is the other way round: the choices are two things and "with" holds the person.
    QTest::newRow("either of two things") << pets << "0123" << R"({"either": ["Кошка", "Собака"], "with": "Маша"})"
                                          << "У Маши живёт либо кошка, либо собака.";
    QTest::newRow("one and the other, girls") << pets << "0123" << R"({"oneother": ["Маша", "Оля"], "with": ["Кошка", "Хомяк"]})"
                                              << "Из Маши и Оли у одной живёт кошка, а у другой — хомяк.";
    // The age pattern needs the dative, "одному … другому", and Коля makes the pair masculine.
    QTest::newRow("one and the other, ages") << ages << "0123" << R"({"oneother": ["Маша", "Коля"], "with": ["7 лет", "8 лет"]})"
                                             << "Из Маши и Коли одному 7 лет, а другому — 8 лет.";
    // With two themes the first belongs to grid 1 and the second to grid 2, and the part of the
    // answer before the slash to grid 1. Кошка is in row 0, which is Маша's, so the cat's owner is
    // a girl: "Хозяйка".
    QTest::newRow("a girl's pet") << QStringList{"питомцы", "этажи"} << "0123/0123" << R"({"is": ["Кошка", "1-й этаж"]})"
                                  << "Хозяйка кошки живёт на первом этаже.";
    // In "1023" row 0 of the pets belongs to Коля, so the same cat now has a "Хозяин". Nothing but
    // the answer differs from the row before in what decides the gender.
    QTest::newRow("a boy's pet") << QStringList{"питомцы", "этажи"} << "1023/0123" << R"({"is": ["Кошка", "2-й этаж"]})"
                                 << "Хозяин кошки живёт на втором этаже.";
    // "0132" gives row 3, the plums, to Оля, hence "Та, которая". In the next row "0123" gives
    // them to Петя, and the words change to "Тот, кто".
    QTest::newRow("the girl who likes plums") << QStringList{"фрукты", "этажи"} << "0132/0123" << R"({"not": ["Сливы", "2-й этаж"]})"
                                              << "Та, которая любит сливы, живёт не на втором этаже.";
    QTest::newRow("the boy who likes plums") << QStringList{"фрукты", "этажи"} << "0123/0123" << R"({"not": ["Сливы", "2-й этаж"]})"
                                             << "Тот, кто любит сливы, живёт не на втором этаже.";
    // "grid" is counted from 1 and says in which grid the two are compared: the floors here, since
    // pets have no order.
    QTest::newRow("compared with a pet's owner") << QStringList{"питомцы", "этажи"} << "1023/0123" << R"({"less": ["Кошка", "Маша"], "grid": 2})"
                                                 << "Хозяин кошки живёт ниже, чем Маша.";
    // The clause stands at the end of the sentence, so no comma follows it before the stop; in the
    // middle of a sentence it is closed by one.
    QTest::newRow("the clause at the end") << QStringList{"фрукты", "этажи"} << "0132/0123" << R"({"less": ["Маша", "Сливы"], "grid": 2})"
                                           << "Маша живёт ниже, чем та, которая любит сливы.";
    QTest::newRow("the clause in the dative") << QStringList{"фрукты", "возраст"} << "0123/0123" << R"({"is": ["Бананы", "9 лет"]})"
                                              << "Той, которая любит бананы, 9 лет.";
}

// With one girl among boys, or one boy among girls, the one who has a thing
// is told the way that fits anyone: «та, которая…» or «хозяйка…» would name
// the girl (and «тот, кто…» the boy) without the clues.
void TstGenerator::noGenderGivenAway_data()
{
    // The table is that of wordForms with one more column, the people, because here it is the mix
    // of girls and boys that decides the wording.
    QTest::addColumn<QStringList>("themes");
    QTest::addColumn<QStringList>("people");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("clue");
    QTest::addColumn<QString>("sentence");
    const QStringList fruitFloors{"фрукты", "этажи"}, petsFloors{"питомцы", "этажи"};
    // Саша stands among the boys here: the first group counts as one girl, Маша, with three boys.
    const QStringList oneGirl{"Маша", "Коля", "Петя", "Саша"}, oneBoy{"Маша", "Коля", "Оля", "Аня"}, girls{"Маша", "Оля", "Аня", "Катя"};
    // "3012" gives row 3, the plums, to Маша. She is the only girl, so the feminine clause would
    // point straight at her, and the masculine one is expected.
    QTest::newRow("one girl, she likes plums") << fruitFloors << oneGirl << "3012/0123" << R"({"not": ["Сливы", "2-й этаж"]})"
                                               << "Тот, кто любит сливы, живёт не на втором этаже.";
    QTest::newRow("one girl, her cat") << petsFloors << oneGirl << "0123/0123" << R"({"is": ["Кошка", "1-й этаж"]})"
                                       << "Хозяин кошки живёт на первом этаже.";
    QTest::newRow("one boy, he likes plums") << fruitFloors << oneBoy << "0312/0123" << R"({"not": ["Сливы", "2-й этаж"]})"
                                             << "Тот, кто любит сливы, живёт не на втором этаже.";
    // Row 3 belongs to Оля, one of three girls. The feminine would still give something away,
    // namely that Коля, the only boy, does not like plums.
    QTest::newRow("one boy, a girl likes plums") << fruitFloors << oneBoy << "0132/0123" << R"({"not": ["Сливы", "2-й этаж"]})"
                                                 << "Тот, кто любит сливы, живёт не на втором этаже.";
    QTest::newRow("one boy, a girl in the dative") << QStringList{"фрукты", "возраст"} << oneBoy << "1023/0123" << R"({"is": ["Бананы", "9 лет"]})"
                                                   << "Тому, кто любит бананы, 9 лет.";
    // Where all are girls the feminine tells nothing new, so the natural form is used.
    QTest::newRow("girls only: the feminine") << fruitFloors << girls << "0132/0123" << R"({"not": ["Сливы", "2-й этаж"]})"
                                              << "Та, которая любит сливы, живёт не на втором этаже.";
}

void TstGenerator::noGenderGivenAway()
{
    QFETCH(QStringList, themes);
    QFETCH(QStringList, people);
    QFETCH(QString, answer);
    QFETCH(QString, clue);
    QFETCH(QString, sentence);
    puzzle::Assignment a;
    // Each part between slashes becomes one list of rows: "3012/0123" gives {3, 0, 1, 2} and {0,
    // 1, 2, 3}.
    for (const QString &grid : answer.split(QLatin1Char('/'))) {
        QList<int> rows;
        for (QChar c : grid)
            rows << c.digitValue();
        a << rows;
    }
    puzzle::Clue c;
    QVERIFY(puzzle::clueFromJson(QJsonDocument::fromJson(clue.toUtf8()).object(), &c));
    // The fetched column themes hides the function of that name inside this test, so the function
    // has to be called as ::themes().
    QCOMPARE(puzzle::tell(::themes(), themes, people, a, c), sentence);
}

// Works like noGenderGivenAway, but with a fixed group of two girls and two boys, in which neither
// gender singles anybody out.
void TstGenerator::wordForms()
{
    QFETCH(QStringList, themes);
    QFETCH(QString, answer);
    QFETCH(QString, clue);
    QFETCH(QString, sentence);
    puzzle::Assignment a;
    for (const QString &grid : answer.split(QLatin1Char('/'))) {
        QList<int> rows;
        for (QChar c : grid)
            rows << c.digitValue();
        a << rows;
    }
    puzzle::Clue c;
    QVERIFY(puzzle::clueFromJson(QJsonDocument::fromJson(clue.toUtf8()).object(), &c));
    // The digits of every answer in wordForms_data refer to these four in this order. Another
    // order or another name would change who owns what and with it the expected sentences.
    QCOMPARE(puzzle::tell(::themes(), themes, {"Маша", "Коля", "Оля", "Петя"}, a, c), sentence);
}

// No story says «либо» in more than two sentences: the later ones say «или»,
// and the key quotes each clue as the story tells it.
void TstGenerator::atMostTwoEither()
{
    // Counts the clues told with "или". Were it zero, no story would have had a third such
    // sentence and the limit would have gone untried.
    int withOr = 0;
    for (int level : {2, 3})
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
            for (const auto &made : make(level, 4, g, 30, 900 + level + int(g))) {
                const QString story = made.story.join(QLatin1Char(' '));
                int eithers = 0;
                for (const puzzle::Clue &c : made.puzzle.clues) {
                    // The text kept with the clue must occur in the story letter for letter, since
                    // the key quotes it from there.
                    QVERIFY2(story.contains(c.says), qPrintable(c.says));
                    // The other wording is not made by swapping the word alone: a sentence that
                    // began with "Или" in place of "Либо" would read badly, so the first of the
                    // two words has to go.
                    QVERIFY(!c.says.startsWith(QStringLiteral("или"), Qt::CaseInsensitive));
                    withOr += c.says.contains(QStringLiteral(" или ")) ? 1 : 0;
                }
                // Counts sentences, not words: "Либо Маша, либо Коля живёт на первом этаже." has
                // the word twice and counts once.
                for (const QString &sentence : story.split(QStringLiteral(". ")))
                    eithers += sentence.contains(QStringLiteral("либо "), Qt::CaseInsensitive) ? 1 : 0;
                QVERIFY2(eithers <= 2, qPrintable(story));
            }
    QVERIFY(withOr > 0); // the rule was needed
}

// A told step's clue with the marks it names rules out every cell it marks
// «-», and where it names marks its clue alone would not (every answer of
// the clue and the marks looked at, not the solver's reasoning); a trial's
// supposed «+» with the clues of its chain, the clue it breaks and the marks
// made before has no answer; a «средняя» puzzle needs no trial, a «сложная»
// two at most.
void TstGenerator::keysSayWhatTheyUse()
{
    // Steps that named earlier marks, and trials met on the way. Both must be above zero at the
    // end, since otherwise the two main checks would never have run.
    int named = 0, trials = 0;
    // Turns a mark in the grid into a clue, "+" into Is and "-" into Not, so that the enumerating
    // solver can take marks and clues alike. In a Cell the column and the row are counted from 1
    // but the grid from 0, hence the two subtractions.
    const auto mark = [](const puzzle::Puzzle &p, const puzzle::Cell &c) {
        puzzle::Clue m;
        m.kind = c.sign == puzzle::Sign::Plus ? puzzle::ClueKind::Is : puzzle::ClueKind::Not;
        m.a = p.columns[c.column - 1];
        m.b = p.rows[c.grid][c.row - 1];
        return m;
    };
    // whether some answer of these clues puts a «+» into one of the cells
    const auto open = [](puzzle::Puzzle q, const QList<puzzle::Clue> &clues, const QList<puzzle::Cell> &cells) {
        // The puzzle comes in by value, so its clues can be replaced while the people and the
        // things stay.
        q.clues = clues;
        // The cap cannot cut the list short: four people with four rows in two grids allow at most
        // 4^8 = 65536 assignments, five people in one grid 5^5 = 3125. Only cells marked "-" are
        // looked at; column 2, row 3 is hit when that person's entry, counted from 0, is 2.
        for (const puzzle::Assignment &a : puzzle::solutions(q, 100000))
            for (const puzzle::Cell &c : cells)
                if (c.sign == puzzle::Sign::Minus && a[c.grid][c.column - 1] == c.row - 1)
                    return true;
        return false;
    };
    for (int level : {2, 3})
        for (Grade g : {Grade::Medium, Grade::Hard})
            for (const auto &made : make(level, level == 3 ? 4 : 5, g, 12, 1200 + level + int(g))) {
                const puzzle::Puzzle &p = made.puzzle;
                // The steps are worked out afresh and must be as many as those stored with the
                // puzzle; the checks that follow read the fresh ones.
                const puzzle::Reasoning r = puzzle::reason(p, true);
                QCOMPARE(r.steps.size(), made.reasoning.steps.size());
                QList<puzzle::Clue> before; // the marks of the steps so far
                int here = 0;
                for (int i = 0; i < r.steps.size(); ++i) {
                    const puzzle::Step &s = r.steps[i];
                    // A trial rests on a supposition and a chain of links instead of one clue with
                    // marks, so it is proved in its own way: by showing that the supposition has
                    // no answer.
                    if (s.strategy == puzzle::Strategy::Trial) {
                        ++here;
                        QList<puzzle::Clue> clues = before;
                        // The cell is built anew with a "+" whatever sign the step gave it,
                        // because what has to be refuted is the supposition, not the mark that
                        // follows from it.
                        clues << mark(p, puzzle::Cell{s.cells[0].grid, s.cells[0].column, s.cells[0].row, puzzle::Sign::Plus});
                        // A link whose clue is negative rests on no clue and adds nothing to the
                        // list; the same goes for clashClue.
                        for (const puzzle::Link &l : s.chain)
                            if (l.clue >= 0)
                                clues << p.clues[l.clue];
                        if (s.clashClue >= 0)
                            clues << p.clues[s.clashClue];
                        puzzle::Puzzle q = p;
                        q.clues = clues;
                        // One answer would be enough to show that the trial proves nothing, so the
                        // search may stop at the first.
                        QVERIFY2(puzzle::solutions(q, 1).isEmpty(), qPrintable(puzzle::trialWords(p, s)));
                    } else if (s.clue >= 0 && s.strategy != puzzle::Strategy::Clue) {
                        // Steps that rest on no clue, and those of the plain Clue strategy, do not
                        // come here. The list starts with the step's own clue and then takes in
                        // only the marks the key names, so a mark left unnamed makes the next
                        // check fail.
                        QList<puzzle::Clue> clues{p.clues[s.clue]};
                        for (const puzzle::Use &u : s.uses) {
                            // A key may lean only on what has been written before: the step
                            // referred to must come earlier than this one, and, by the next check,
                            // must itself have made the mark.
                            QVERIFY(u.step >= 0 && u.step < i);
                            QVERIFY2(r.steps[u.step].cells.contains(u.cell), qPrintable(puzzle::cellName(p, u.cell)));
                            clues << mark(p, u.cell);
                        }
                        QVERIFY2(!open(p, clues, s.cells), qPrintable(puzzle::narrate(p, r).value(i)));
                        // Where marks are named they have to matter: with the clue alone at least
                        // one of the cells marked "-" could still hold a "+". A step that names
                        // marks it does not need would fail here.
                        if (!s.uses.isEmpty()) {
                            ++named;
                            QVERIFY2(open(p, {p.clues[s.clue]}, s.cells), qPrintable(puzzle::narrate(p, r).value(i)));
                        }
                    }
                    // Added only after the step has been checked, so a trial is judged by the
                    // marks of the earlier steps and never by its own.
                    for (const puzzle::Cell &c : s.cells)
                        before << mark(p, c);
                }
                QVERIFY2(here <= (g == Grade::Hard ? 2 : 0), qPrintable(made.story.join(QLatin1Char('\n'))));
                trials += here;
            }
    QVERIFY(named > 0);
    QVERIFY(trials > 0);
}

// Every kind of clue appears in generated puzzles, and the solver's steps use it.
void TstGenerator::everyKindOfClue()
{
    // Counts, for each kind of clue and its variant, the clues that some step of the solver used.
    QHash<QString, int> used;
    for (int level : {2, 3})
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
            for (const auto &made : make(level, 4, g, 40, 500 + level + int(g))) {
                const puzzle::Puzzle &p = made.puzzle;
                // Indexes of the clues the steps lean on, including the links and the clash of a
                // trial. Negative values for "no clue" may get in; they do no harm, as only
                // indexes from 0 up are asked for.
                QSet<int> reasoned;
                for (const puzzle::Step &s : made.reasoning.steps) {
                    reasoned << s.clue << s.clashClue;
                    for (const puzzle::Link &l : s.chain)
                        reasoned << l.clue;
                }
                for (int i = 0; i < p.clues.size(); ++i) {
                    const puzzle::Clue &c = p.clues[i];
                    // The names are picked by the number of the kind, so their order has to be
                    // that of ClueKind. A new kind needs its name at the matching place.
                    static const QStringList names{"is", "not", "less", "diff", "next", "apart", "between", "either", "oneother"};
                    QString kind = names[int(c.kind)];
                    const puzzle::Entity a = puzzle::entityOf(p, c.a), b = puzzle::entityOf(p, c.b);
                    // The first entry of more is what the two choices are tied to. If it is a
                    // thing, as the first floor in "either Маша or Коля", the choices are people;
                    // if it is a person, they are things.
                    if (c.kind == puzzle::ClueKind::Either && !puzzle::entityOf(p, c.more.value(0)).column)
                        kind += QStringLiteral(" of people");
                    if (c.kind == puzzle::ClueKind::Either && puzzle::entityOf(p, c.more.value(0)).column)
                        kind += QStringLiteral(" of things");
                    // A clue with no person on either side ties two things together. An ordering
                    // clue is put under "across the grids" as soon as one side is a thing, since
                    // its owner must then be found in the other grid.
                    if (!a.column && !b.column && (c.kind == puzzle::ClueKind::Is || c.kind == puzzle::ClueKind::Not))
                        kind += QStringLiteral(" of two things");
                    else if (puzzle::ordering(c.kind) && (!a.column || !b.column))
                        kind += QStringLiteral(" across the grids");
                    // Being in a story is not enough: a clue counts only when the reasoning made
                    // use of it.
                    if (reasoned.contains(i))
                        ++used[kind];
                }
            }
    // Kinds outside this list may turn up and be counted too, but only these sixteen are required.
    for (const char *kind : {"is", "not", "less", "diff", "next", "apart", "between", "either of people", "either of things", "oneother",
                             "is of two things", "not of two things", "less across the grids", "diff across the grids",
                             "next across the grids", "apart across the grids"})
        QVERIFY2(used.value(QString::fromUtf8(kind)) > 0, kind);
}

// At every size the grades order the puzzles by the steps a child takes and
// by the nodes of a plain search, in their medians over 50 puzzles.
void TstGenerator::difficultyIsHonest()
{
    // Takes the list by value, so sorting leaves the caller's list alone. Of 50 values it returns
    // the one at index 25, the upper of the two in the middle; the list must not be empty.
    const auto median = [](auto v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (int level : {2, 3, 4})
        for (int size : {3, 4, 5}) {
            // One median per grade is added, in the order easy, medium, hard, so the indexes 0, 1
            // and 2 in the comparisons stand for the grades.
            QList<int> steps;
            QList<long> nodes;
            for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard}) {
                QList<int> s;
                QList<long> n;
                for (const auto &made : make(level, size, g, 50, 9000 + level * 100 + size * 10 + int(g))) {
                    QCOMPARE(made.reasoning.grade, g);
                    // The search is run again and must visit as many nodes as were stored with the
                    // puzzle, so the medians rest on a figure that can be reproduced.
                    QCOMPARE(puzzle::searchNodes(made.puzzle), made.reasoning.nodes);
                    s << puzzle::stepsOf(made.reasoning);
                    n << made.reasoning.nodes;
                }
                steps << median(s);
                nodes << median(n);
            }
            // One arg fills both places of %2. The triples are put together in strings of their
            // own, because their markers would otherwise mix with those of the outer text.
            const QString where = QStringLiteral("level %1, %2 x %2: steps %3, nodes %4")
                                      .arg(level).arg(size)
                                      .arg(QStringLiteral("%1 %2 %3").arg(steps[0]).arg(steps[1]).arg(steps[2]))
                                      .arg(QStringLiteral("%1 %2 %3").arg(nodes[0]).arg(nodes[1]).arg(nodes[2]));
            // The comparison is strict: two grades with the same median fail as well, since the
            // harder one would then cost no more steps.
            QVERIFY2(steps[0] < steps[1] && steps[1] < steps[2], qPrintable(where));
            QVERIFY2(nodes[0] < nodes[1] && nodes[1] < nodes[2], qPrintable(where));
        }
}

// Every theme, alone or with another, at every difficulty and size; but a
// hard 5 x 5 grid of its own may need an order to compare (without one it
// takes more clues than a story on the screen holds), and then the refusal
// names the themes that can.
void TstGenerator::everyThemeEveryDifficulty()
{
    const QStringList ordered = puzzle::themeNames(themes(), true);
    // The numbers of ordered themes and of all themes are fixed here, so a theme added to the
    // themes file has to be counted in these two lines.
    QCOMPARE(ordered.size(), 5);
    QCOMPARE(puzzle::themeNames(themes(), false).size(), 10);
    for (const QString &theme : themes()[QStringLiteral("themes")].toObject().keys())
        for (int level : {2, 3, 4})
            for (int size : {3, 4, 5})
                for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard}) {
                    // Only the five themes without an order, at levels 2 and 4, hard and 5 x 5,
                    // may be refused: 10 of the 270 requests. Level 3 is left out because its
                    // second grid can bring in an order.
                    const bool mayRefuse = level != 3 && size == 5 && g == Grade::Hard && !ordered.contains(theme);
                    try {
                        const auto made = make(level, size, g, 1, 31, theme);
                        // In two grids the theme asked for may be either of them, so it is looked
                        // for in the whole list.
                        QVERIFY2(made.first().themes.contains(theme), qPrintable(theme));
                    } catch (const toolkit::Error &e) {
                        // A refusal is allowed there but not demanded: a puzzle that is made after
                        // all passes too. Anywhere else an error fails the test with its own text.
                        QVERIFY2(mayRefuse, qPrintable(e.text()));
                        QVERIFY2(e.text().contains(QStringLiteral("в теме «%1» нет порядка").arg(theme)) && e.text().contains(ordered.join(QStringLiteral(", "))),
                                 qPrintable(e.text()));
                    }
                }
}

namespace {

// the bank tool run to its end: status and what it printed
QPair<int, QString> runTool(const QStringList &args)
{
    // The built program is run as a process of its own, so its arguments, its exit status and its
    // printed text are tested along with the code behind them.
    QProcess tool;
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), args);
    tool.waitForFinished(120000);
    // What went to standard output comes first and the errors after it, so a search in the text
    // finds a message whichever of the two it was written to.
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

// the key printed for a question: from "Сложность:" to the blank line
QString keyAfter(const QString &out, const QString &heading)
{
    // An unknown heading gives an empty key. The callers' headings go on past the number with a
    // space or a colon, so question 12 is not mistaken for 120.
    const qsizetype at = out.indexOf(heading);
    if (at < 0)
        return {};
    const qsizetype from = out.indexOf(QStringLiteral("Сложность:"), at);
    const qsizetype to = out.indexOf(QStringLiteral("\n\n"), from);
    // When no blank line follows, the key runs to the end of the text. Trimming takes off the line
    // break that would make the last key in an output differ from the same key printed elsewhere.
    return out.mid(from, to < 0 ? -1 : to - from).trimmed();
}

// A file that cannot be opened gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Without --seed each run takes a fresh seed and says it; what generate
// prints for each puzzle is, word for word, the key explain gives for it
// once the banks are built.
void TstGenerator::runTwiceKeyAsExplain()
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src")), db = dir.filePath(QStringLiteral("db"));
    // QFile::copy does not make directories, so the folder for the clue files has to exist before
    // the copying starts.
    QDir().mkpath(src + QStringLiteral("/clues"));
    QDirIterator it(QStringLiteral(SOURCE_DIR "assets/bank"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QVERIFY(QFile::copy(f, src + QLatin1Char('/') + QDir(QStringLiteral(SOURCE_DIR "assets/bank")).relativeFilePath(f)));
    }
    // No --seed is given on purpose, so the tool has to choose one and print it.
    const QStringList args{"generate", "--level", "3", "--size", "3", "--count", "2", "--difficulty", QStringLiteral("средняя"), src};
    // Both runs write into the same sources, one after the other. The second starts from what the
    // first left, so its questions get later numbers and both pairs can be explained from one
    // build.
    const auto first = runTool(args), second = runTool(args);
    QVERIFY2(first.first == 0 && second.first == 0, qPrintable(first.second + second.second));
    // The \1 demands that the number offered in the hint is the same as the seed announced before
    // it.
    const QRegularExpression seed(QStringLiteral("Зерно: (\\d+) \\(те же задачи даст --seed \\1\\)"));
    const QString seed1 = seed.match(first.second).captured(1), seed2 = seed.match(second.second).captured(1);
    QVERIFY2(!seed1.isEmpty() && !seed2.isEmpty() && seed1 != seed2, qPrintable(first.second));
    // Built only after both runs, since explain reads the banks and not the sources and has to
    // find all four questions there.
    const auto built = runTool({"build", src, db});
    QVERIFY2(built.first == 0, qPrintable(built.second));
    int compared = 0;
    for (const QString &out : {first.second, second.second})
        for (auto m = QRegularExpression(QStringLiteral("Уровень 3, вопрос (\\d+) ")).globalMatch(out); m.hasNext();) {
            const QString number = m.next().captured(1);
            const auto explained = runTool({"explain", "3", number, db});
            QCOMPARE(explained.first, 0);
            const QString printed = keyAfter(out, QStringLiteral("Уровень 3, вопрос %1 ").arg(number));
            // Without this two empty keys would compare as equal if a heading were not found in
            // either text.
            QVERIFY(printed.contains(QStringLiteral("Ответ: ")));
            QCOMPARE(keyAfter(explained.second, QStringLiteral("Уровень 3, вопрос %1:").arg(number)), printed);
            ++compared;
        }
    // Two runs of two puzzles. A smaller number would mean that the pattern had missed some
    // headings and the loop had passed over them.
    QCOMPARE(compared, 4);
}

// A puzzle whose story or answer grid already stands in a bank's sources is
// refused, and nothing is written: the same seed twice, or the same puzzle
// appended to another level.
void TstGenerator::duplicatesRefused()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("clues")));
    // All three levels are copied because a new puzzle is compared with the questions of every
    // bank, not only with those of the level it goes to.
    for (int level : {2, 3, 4}) {
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + bank::sourceName(level), dir.filePath(bank::sourceName(level))));
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/clues/level%1.json").arg(level),
                            dir.filePath(QStringLiteral("clues/level%1.json").arg(level))));
    }
    QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/themes.json"), dir.filePath(QStringLiteral("themes.json"))));
    // The seed is fixed, so the second run makes exactly the puzzles the first has already
    // written.
    const QStringList args{"generate", "--level", "2", "--size", "4", "--count", "3", "--difficulty", QStringLiteral("сложная"),
                           "--seed", "77", dir.path()};
    QCOMPARE(runTool(args).first, 0);
    // Read after the first run, so these bytes hold its three puzzles; the refused run must leave
    // them just so.
    const QByteArray source = fileBytes(dir.filePath(bank::sourceName(2))), clues = fileBytes(dir.filePath(QStringLiteral("clues/level2.json")));
    const auto again = runTool(args);
    // The number is that of the first question the first run added, after the 55 level 2 ships
    // with. A question added to the shipped source moves this number and the 59 expected further
    // on.
    QVERIFY2(again.first == 1 && again.second.contains(QStringLiteral("Задача 1 этого запуска совпадает по тексту с вопросом 56 уровня 2"))
                 && again.second.contains(QStringLiteral("ничего не записано")),
             qPrintable(again.second));
    QCOMPARE(fileBytes(dir.filePath(bank::sourceName(2))), source);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("clues/level2.json"))), clues);
    // the same answer grid told in other words is the same puzzle too
    puzzle::Generated made = make(2, 4, Grade::Medium, 1, 5).first();
    // This goes into level 2 as question 59, after 56, 57 and 58 of the run with seed 77.
    bank::appendGenerated(dir.path(), 2, {made});
    // Only the story is replaced, so the comparison by text finds nothing and the refusal has to
    // come from the answer grid.
    made.question[QStringLiteral("vopr")] = QJsonArray{QStringLiteral("Другой рассказ о тех же ребятах.")};
    const QByteArray level4 = fileBytes(dir.filePath(bank::sourceName(4)));
    try {
        bank::appendGenerated(dir.path(), 4, {made});
        QFAIL("a puzzle standing in Level 2 was appended to Прозорлин");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("совпадает по решению с вопросом 59 уровня 2")), qPrintable(e.text()));
    }
    QCOMPARE(fileBytes(dir.filePath(bank::sourceName(4))), level4);
    // two alike in one run
    try {
        // Equal requests with an equal seed give equal puzzles. Neither is in the sources yet, so
        // the second can only be caught by comparing the puzzles of the run with one another.
        bank::appendGenerated(dir.path(), 3, {make(3, 3, Grade::Easy, 1, 8).first(), make(3, 3, Grade::Easy, 1, 8).first()});
        QFAIL("the same puzzle twice in one run");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("Задача 2 этого запуска совпадает по тексту с задачей 1 этого запуска")), qPrintable(e.text()));
    }
}

// Appended to copies of the sources: the build takes them, the banks check clean,
// the new questions get the next numbers and their clues those numbers.
void TstGenerator::appendedSourcesBuild()
{
    QTemporaryDir dir;
    // The folder must exist before the copying, as QFile::copy does not make it.
    QDir().mkpath(dir.filePath(QStringLiteral("clues")));
    QDirIterator it(QStringLiteral(SOURCE_DIR "assets/bank"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile::copy(f, dir.filePath(QDir(QStringLiteral(SOURCE_DIR "assets/bank")).relativeFilePath(f)));
    }
    for (int level : {2, 3, 4}) {
        QFile source(dir.filePath(bank::sourceName(level)));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Questions are numbered by their place in the list from 1, so with n questions before,
        // the three new ones must be n + 1, n + 2 and n + 3.
        const int before = int(QJsonDocument::fromJson(source.readAll()).object()[QStringLiteral("questions")].toArray().size());
        // Closed here so that the same object can be opened again after the appending and read the
        // new contents from the start.
        source.close();
        const QList<int> numbers = bank::appendGenerated(dir.path(), level, make(level, 3, Grade::Medium, 3, 5));
        // The brackets round the list are needed: the preprocessor splits macro arguments at
        // commas inside braces.
        QCOMPARE(numbers, (QList<int>{before + 1, before + 2, before + 3}));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString db = dir.filePath(QStringLiteral("db%1.sqlite").arg(level));
        bank::buildFromSource(source.readAll(), bank::sourceName(level), level, db);
        // The check returns its complaints as a list, so an empty one means that none were found.
        QCOMPARE(bank::checkBankFile(db, level), QStringList());
        QFile clues(dir.filePath(QStringLiteral("clues/level%1.json").arg(level)));
        QVERIFY(clues.open(QIODevice::ReadOnly));
        // The clue file keeps its clues under the question's number written as a string, the same
        // number that appendGenerated returned.
        const QJsonObject c = QJsonDocument::fromJson(clues.readAll()).object()[QStringLiteral("clues")].toObject();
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
    // Made once, before any limit on the disk is in force, and used for every attempt, so the
    // attempts differ only in the room they have.
    const QList<puzzle::Generated> puzzles = make(2, 3, Grade::Easy, 2, 5);
    auto refused = [&](qint64 room) {
        // The object lives only as long as this call, so the files are read and compared after it
        // is gone.
        FullDisk full(room);
        try {
            bank::appendGenerated(dir.path(), 2, puzzles);
        } catch (const toolkit::Error &e) {
            return e.text();
        }
        // Reached only when nothing was thrown. The text then lacks "не записан", and the check in
        // unchanged fails.
        return QString();
    };
    auto unchanged = [&](qint64 room) {
        // Taken anew on each call, because the source is made shorter between the two attempts.
        const QByteArray sourceBefore = bytes(source), cluesBefore = bytes(clues);
        const QString said = refused(room);
        QVERIFY2(said.contains(QStringLiteral("не записан")), qPrintable(QStringLiteral("%1: %2").arg(room).arg(said)));
        QCOMPARE(bytes(source), sourceBefore);
        QCOMPARE(bytes(clues), cluesBefore);
        // Counts the files directly in the directory, where the source is the only one; the clue
        // file lies in its folder and is not among them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left beside
    };
    // no room even for the source
    unchanged(4096);
    // a short source with room for it, but not for the clue file written after it
    QJsonObject shortSource = QJsonDocument::fromJson(bytes(source)).object();
    // One question is kept, so the list stays valid but the source becomes much smaller than the
    // clue file.
    shortSource[QStringLiteral("questions")] = QJsonArray{shortSource[QStringLiteral("questions")].toArray().first()};
    QFile small(source);
    QVERIFY(small.open(QIODevice::WriteOnly) && small.write(QJsonDocument(shortSource).toJson()) > 0);
    small.close();
    // Makes sure that the case is the one meant: the room, the short source plus 8192 bytes, has
    // to be less than the clue file needs. Should the shipped clue file become too small for that,
    // this line fails instead of the attempt testing something else.
    QVERIFY(bytes(source).size() + 8192 < bytes(clues).size());
    unchanged(bytes(source).size() + 8192);
    const QByteArray cluesBefore = bytes(clues);
    // "questions" that is not a list: refused before anything is written
    QFile broken(source);
    // Readable JSON with "questions" as an object, so the refusal has to come from looking at the
    // shape of the data and not from the parser.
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
    // Each path starts at the top of the themes file. A number in it is an index from 0 into a
    // list, as in "themes/шарфы/things/2/at", the third scarf.
    QTest::newRow("no pattern") << "themes/питомцы/is" << "-" << "тема «питомцы», «is»: нет образца предложения";
    QTest::newRow("an empty pattern") << "themes/этажи/less" << "\"\"" << "тема «этажи», «less»: нет образца предложения";
    QTest::newRow("an unknown insertion") << "themes/фрукты/is" << "\"{a:nom} любит {zz:qq}.\"" << "вставка «{zz:qq}» здесь неизвестна";
    QTest::newRow("an unclosed brace") << "themes/фрукты/not" << "\"{a:nom} не любит {b:acc.\"" << "скобки «{ }» не закрыты";
    // The pattern is well formed and "acc" is a case other themes use; it is wrong only because
    // the pets do not have it. The complaint names the first thing that lacks the form.
    QTest::newRow("a form the things lack") << "themes/питомцы/is" << "\"У {a:gen} есть {b:acc}.\"" << "тема «питомцы», things[0]: нет формы «acc»";
    QTest::newRow("a form the names lack") << "names/0/dat" << "-" << "names[0]: нет формы «dat»";
    // Here the insertion itself is refused, since the prepositional case is not one that people
    // have in this file.
    QTest::newRow("a case no person has") << "themes/спорт/is" << "\"{a:prep} занимается {b:ins}.\"" << "вставка «{a:prep}» здесь неизвестна";
    QTest::newRow("a thing without its form") << "themes/шарфы/things/2/at" << "-" << "тема «шарфы», things[2]: нет формы «at»";
    QTest::newRow("no clause for the one who has a thing") << "themes/фрукты/rel" << "-" << "тема «фрукты», «rel.m»: нет образца предложения";
    QTest::newRow("two things of one heading") << "themes/спорт/things/2/heading" << "\"Футбол\"" << "заголовок «Футбол» дважды";
    // The path replaces the whole list by one thing, below the three that the smallest grid needs.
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
        // Works on copies: a QJsonValue holds its contents by value, so each level has to put the
        // changed child back into itself and return the result. For "names/0/dat" it goes into the
        // object, then into element 0 of the list, and there removes "dat".
        const QString &k = keys[i];
        const bool last = i + 1 == keys.size();
        // Wrapped in brackets because a JSON document has an array or an object at its top, while
        // a value may be a bare string. For "-" this yields nothing usable, which does not matter,
        // as the removal branch ignores it.
        const QJsonValue replacement = QJsonDocument::fromJson("[" + value.toUtf8() + "]").array().first();
        if (v.isArray()) {
            QJsonArray a = v.toArray();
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
    // Removing a key that is not there would leave the themes as they were, so a row whose path no
    // longer fits the file is noticed here.
    QVERIFY(damaged != themes());
    // The damage is offered by both ways in: first as the bytes of a file, where the message must
    // also name that file, and then as an object given straight to generate, which has to make the
    // same check itself.
    try {
        puzzle::readThemes(QJsonDocument(damaged).toJson(), QStringLiteral("themes.json"));
        QFAIL("a damaged themes file was taken");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Файл тем themes.json, ")) && e.text().contains(says), qPrintable(e.text()));
    }
    puzzle::Request r;
    r.level = 2;
    try {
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
    // Bytes such as 0xC0 and 0xFF cannot occur in UTF-8, so the file must be refused as text
    // before its names are looked at.
    QTest::newRow("cp1251") << QStringLiteral("{\"names\": [{\"nom\": \"Аня\"}]}").toLocal8Bit().replace("Аня", "\xc0\xed\xff")
                            << "1" << "не читается как JSON в UTF-8";
    // The byte order mark of little-endian UTF-16, followed by each character as its low byte and
    // a zero. That is enough here because the text is plain ASCII. The zero is made by length, as
    // a "\0" literal would count as empty.
    QByteArray utf16("\xff\xfe");
    for (QChar c : QStringLiteral("{\"names\": []}"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    QTest::newRow("UTF-16") << utf16 << "1" << "не читается как JSON в UTF-8";
    // Empty bytes leave the shipped themes in place, so the seed is the only thing wrong.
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
    // A request for level 2 works with these three files, so the directory is complete and the
    // refusal cannot come from a missing one.
    for (const QString &f : {QStringLiteral("themes.json"), bank::sourceName(2), QStringLiteral("clues/level2.json")})
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "assets/bank/") + f, dir.filePath(f)));
    if (!themesText.isEmpty()) {
        // The file object ends with this block and is closed by that, so the text is on the disk
        // before the tool is started.
        QFile t(dir.filePath(QStringLiteral("themes.json")));
        QVERIFY(t.open(QIODevice::WriteOnly | QIODevice::Truncate) && t.write(themesText) == themesText.size());
    }
    QProcess tool;
    tool.start(QStringLiteral(PROGRAM_DIR "myslebor-bank"), {"generate", "--level", "2", "--size", "3", "--count", "1", "--difficulty",
                                                            QStringLiteral("лёгкая"), "--seed", seed, dir.path()});
    QVERIFY(tool.waitForFinished(60000));
    const QString said = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    QVERIFY2(tool.exitCode() == 1 && said.contains(says), qPrintable(QStringLiteral("%1: %2").arg(tool.exitCode()).arg(said)));
    QFile source(dir.filePath(bank::sourceName(2))), shipped(QStringLiteral(SOURCE_DIR "assets/bank/") + bank::sourceName(2));
    QVERIFY(source.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    // Compared with the shipped source instead of a copy read earlier: nothing but the tool could
    // have changed the file since it was copied.
    QCOMPARE(source.readAll(), shipped.readAll());
}

void TstGenerator::refusals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("message");
    // Each row is wrong in one point only, with the other values acceptable, so the message looked
    // for must come from that point.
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
        // Called for its refusal alone. Bad requests are answered with an error and not with an
        // empty list, so getting past this call is a failure.
        make(level, size, Grade::Easy, 1, 1, theme);
        QFAIL("made");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

// A story is kept only when its level's box at 1024 x 768 shows it whole (the
// estimate; tst_looks measures the shipped ones on the screen); a request
// no story fits is refused, and the refusal says why.
void TstGenerator::storiesFitTheBox()
{
    // the estimate: lines wrapped at the words
    QCOMPARE(puzzle::storyLines({QString(90, QLatin1Char('a'))}, 3), 1);
    // 45 + 1 + 45 = 91 characters with one place to break make two lines, while the 90 in one word
    // before it count as one.
    QCOMPARE(puzzle::storyLines({QString(45, QLatin1Char('a')) + QLatin1Char(' ') + QString(45, QLatin1Char('b'))}, 3), 2);
    // An empty paragraph takes a line too: one for the sentence and one for the gap make two.
    QCOMPARE(puzzle::storyLines({QStringLiteral("Вика старше Зины."), QString()}, 3), 2);
    for (int level : {2, 3, 4})
        for (int size : {3, 4})
            for (Grade g : {Grade::Easy, Grade::Hard}) {
                // Built here and not through make, so that boxLines keeps its default for every
                // request.
                puzzle::Request r;
                r.level = level;
                r.size = size;
                r.difficulty = g;
                r.count = 10;
                r.seed = 77 + level + size;
                for (const auto &made : puzzle::generate(themes(), r))
                    QVERIFY2(puzzle::storyLines(made.story, level) <= puzzle::kBoxLines, qPrintable(made.story.join(QLatin1Char('\n'))));
            }
    // only themes without an order allowed, for a puzzle that would like one: made all the same
    {
        puzzle::Request only;
        only.level = 2;
        only.size = 3;
        only.difficulty = Grade::Medium;
        only.count = 20;
        only.themes = QStringList{QStringLiteral("фрукты"), QStringLiteral("спорт")};
        // A level 2 puzzle has one grid and so one theme, and the first entry is the one to look
        // at. With none it would be an empty text, which is not in the list.
        for (const auto &made : puzzle::generate(themes(), only))
            QVERIFY(only.themes.contains(made.themes.value(0)));
    }
    // a box of three lines: no story of two grids fits (its opening takes two)
    puzzle::Request r;
    r.level = 3;
    r.size = 4;
    r.boxLines = 3;
    // The generator has to give up by itself and throw; the text must name the box as the cause
    // and not merely say that no puzzle was found.
    try {
        puzzle::generate(themes(), r);
        QFAIL("made");
    } catch (const toolkit::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("не помещается в окне вопроса на экране 1024 x 768")), qPrintable(e.text()));
    }
}

// Runs the tests under a QCoreApplication, so no screen is needed; nothing here opens a window.
// The .moc file is included after it because the class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TstGenerator)
#include "tst_generator.moc"
