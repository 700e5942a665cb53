// SPDX-License-Identifier: GPL-3.0-or-later
// The question bank that ships with the program: every question well formed,
// every grid puzzle with exactly one solution under its structured clues,
// and that solution the stored one.
#include "puzzle/solver.h"
#include "bank/integrity.h"
#include "bank/source.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonArray questions(int level)
{
    return readJson(QStringLiteral(SOURCE_DIR "assets/bank/level%1.json").arg(level))[QStringLiteral("questions")].toArray();
}

QJsonObject cluesOf(int level)
{
    return readJson(QStringLiteral(SOURCE_DIR "assets/bank/clues/level%1.json").arg(level))[QStringLiteral("clues")].toObject();
}

QStringList texts(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &x : v.toArray())
        out << x.toString();
    return out;
}

QString voprText(const QJsonValue &v)
{
    return v.isArray() ? texts(v).join(QLatin1Char(' ')) : v.toString();
}

// A grid puzzle: the same columns in every grid, each grid its own rows.
// An assignment gives, per grid, the row (from 0) of each column.
struct Puzzle {
    QStringList columns;
    QList<QStringList> rows;       // per grid
    QList<QList<int>> solution;    // per grid, per column: the row from 1
    QJsonArray clues;
};

using Assignment = QList<QList<int>>;

// the column a heading belongs to under an assignment; -1 for an unknown heading
int columnOf(const Puzzle &p, const Assignment &a, const QString &heading)
{
    if (p.columns.contains(heading))
        return int(p.columns.indexOf(heading));
    for (int g = 0; g < p.rows.size(); ++g)
        if (p.rows[g].contains(heading))
            return int(a[g].indexOf(int(p.rows[g].indexOf(heading))));
    return -1;
}

// Whether a clue holds: {"is": [A, B]} A and B go together; {"not": [A, B]};
// {"less": [A, B], "grid": g} A's row in grid g comes before B's;
// {"diff": [A, B], "by": k, "grid": g} A's row is k after B's;
// {"next": [A, B], "grid": g} their rows are neighbours; {"apart": [A, B]}
// two different ones, not neighbours; {"between": [A, B, C]} A's row lies
// strictly between B's and C's; {"either": [A, B], "with": T} exactly one of
// A and B goes with T; {"oneother": [A, B], "with": [S, T]} of A and B one
// goes with S, the other with T.
bool holds(const Puzzle &p, const Assignment &a, const QJsonObject &clue)
{
    QString kind;
    for (const char *k : {"is", "not", "less", "diff", "next", "apart", "between", "either", "oneother"})
        if (clue.contains(QLatin1String(k)))
            kind = QLatin1String(k);
    const QStringList names = texts(clue[kind]);
    const int x = columnOf(p, a, names.value(0)), y = columnOf(p, a, names.value(1));
    if (kind == QLatin1String("is"))
        return x == y;
    if (kind == QLatin1String("not"))
        return x != y;
    if (kind == QLatin1String("either")) {
        const int t = columnOf(p, a, clue[QStringLiteral("with")].toString());
        return (x == t) != (y == t);
    }
    if (kind == QLatin1String("oneother")) {
        const QStringList with = texts(clue[QStringLiteral("with")]);
        const int s = columnOf(p, a, with.value(0)), t = columnOf(p, a, with.value(1));
        return x != y && ((s == x && t == y) || (s == y && t == x));
    }
    const QList<int> &rows = a[clue[QStringLiteral("grid")].toInt(1) - 1];
    const int d = rows[x] - rows[y];
    if (kind == QLatin1String("less"))
        return d < 0;
    if (kind == QLatin1String("diff"))
        return d == clue[QStringLiteral("by")].toInt();
    if (kind == QLatin1String("apart"))
        return x != y && d != 1 && d != -1;
    if (kind == QLatin1String("between")) {
        const int z = rows[columnOf(p, a, names.value(2))];
        return (rows[y] < rows[x] && rows[x] < z) || (z < rows[x] && rows[x] < rows[y]);
    }
    return d == 1 || d == -1;
}

// every headings in the clues exist in the puzzle, every clue is of a known kind
QStringList clueProblems(const Puzzle &p)
{
    QStringList problems;
    const QSet<QString> kinds{"is", "not", "less", "diff", "next", "apart", "between", "either", "oneother"};
    for (const QJsonValue &v : p.clues) {
        const QJsonObject c = v.toObject();
        QStringList kind;
        for (const QString &k : c.keys())
            if (kinds.contains(k))
                kind << k;
        if (kind.size() != 1) {
            problems << QStringLiteral("неизвестная подсказка %1").arg(QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact)));
            continue;
        }
        QStringList pair = texts(c[kind.first()]);
        bool known = pair.size() == (kind.first() == QLatin1String("between") ? 3 : 2);
        if (kind.first() == QLatin1String("either"))
            pair << c[QStringLiteral("with")].toString();
        if (kind.first() == QLatin1String("oneother"))
            pair << texts(c[QStringLiteral("with")]);
        for (const QString &h : pair) {
            bool found = p.columns.contains(h);
            for (const QStringList &r : p.rows)
                found = found || r.contains(h);
            known = known && found;
        }
        if (!known)
            problems << QStringLiteral("подсказка о неизвестных заголовках: %1").arg(pair.join(QStringLiteral(", ")));
        if (kind.first() != QLatin1String("is") && kind.first() != QLatin1String("not") && kind.first() != QLatin1String("either")
            && kind.first() != QLatin1String("oneother") && (c[QStringLiteral("grid")].toInt(1) < 1 || c[QStringLiteral("grid")].toInt(1) > p.rows.size()))
            problems << QStringLiteral("подсказка о несуществующей таблице");
    }
    return problems;
}

// every assignment that satisfies all clues (n! per grid, all grids together)
QList<Assignment> solutions(const Puzzle &p)
{
    const int n = int(p.columns.size());
    QList<QList<int>> perms;
    QList<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    do
        perms << perm;
    while (std::next_permutation(perm.begin(), perm.end()));

    QList<Assignment> found;
    Assignment a(p.rows.size());
    std::function<void(int)> walk = [&](int g) {
        if (g == p.rows.size()) {
            for (const QJsonValue &c : p.clues)
                if (!holds(p, a, c.toObject()))
                    return;
            found << a;
            return;
        }
        for (const QList<int> &pr : perms) {
            a[g] = pr;
            walk(g + 1);
        }
    };
    walk(0);
    return found;
}

Assignment stored(const Puzzle &p)
{
    Assignment a;
    for (const QList<int> &s : p.solution) {
        QList<int> rows;
        for (int r : s)
            rows << r - 1;
        a << rows;
    }
    return a;
}

Puzzle gridPuzzle(const QJsonObject &grid, const QJsonArray &clues)
{
    Puzzle p;
    p.columns = texts(grid[QStringLiteral("columns")]);
    p.rows << texts(grid[QStringLiteral("rows")]);
    QList<int> s;
    for (const QJsonValue &v : grid[QStringLiteral("solution")].toArray())
        s << v.toInt();
    p.solution << s;
    p.clues = clues;
    return p;
}

// the grid puzzles of a level, named by question number
QList<QPair<QString, Puzzle>> puzzles(int level)
{
    const QJsonObject clues = cluesOf(level);
    QList<QPair<QString, Puzzle>> out;
    const QJsonArray qs = questions(level);
    for (int i = 0; i < qs.size(); ++i) {
        const QJsonObject q = qs[i].toObject();
        const QString number = QString::number(i + 1);
        const QJsonArray c = clues[number].toArray();
        if (level == 3) {
            Puzzle p = gridPuzzle(q[QStringLiteral("grid1")].toObject(), c);
            const Puzzle second = gridPuzzle(q[QStringLiteral("grid2")].toObject(), c);
            p.rows << second.rows;
            p.solution << second.solution;
            out << qMakePair(number, p);
            // both grids list the same columns in the same order
            if (second.columns != p.columns)
                out.last().second.columns.clear();
        } else if (level == 2 || q[QStringLiteral("kind")].toString() == QLatin1String("#table")) {
            out << qMakePair(number, gridPuzzle(q, c));
        }
    }
    return out;
}

} // namespace

class TstQuestions : public QObject {
    Q_OBJECT
private slots:
    void banksBuildAndPassTheCheck_data();
    void banksBuildAndPassTheCheck();
    void enoughQuestions();
    void choiceQuestionsWellFormed_data();
    void choiceQuestionsWellFormed();
    void textAnswersTypeable();
    void gridPuzzlesHaveExactlyTheStoredSolution_data();
    void gridPuzzlesHaveExactlyTheStoredSolution();
    void checkerCatchesAmbiguityAndContradiction();
    void noCluesForOtherQuestions();
    void reasoningAgreesWithTheChecker();
    void everyClueQuotesItsSentence();
    void reasoningGrades_data();
    void reasoningGrades();
    void cluesInPlainWords_data();
    void cluesInPlainWords();
};

void TstQuestions::banksBuildAndPassTheCheck_data()
{
    QTest::addColumn<int>("level");
    for (int level = 1; level <= 4; ++level)
        QTest::addRow("level %d", level) << level;
}

void TstQuestions::banksBuildAndPassTheCheck()
{
    QFETCH(int, level);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db.sqlite"));
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/") + bank::sourceName(level));
    QVERIFY(f.open(QIODevice::ReadOnly));
    bank::buildFromSource(f.readAll(), bank::sourceName(level), level, db);
    const QStringList defects = bank::checkBankFile(db, level);
    QVERIFY2(defects.isEmpty(), qPrintable(defects.join(QLatin1Char('\n'))));
}

void TstQuestions::enoughQuestions()
{
    QVERIFY(questions(1).size() >= 40);
    QVERIFY(questions(2).size() >= 25);
    QVERIFY(questions(3).size() >= 15);
    QHash<QString, int> kinds;
    for (const QJsonValue &q : questions(4))
        ++kinds[q[QStringLiteral("kind")].toString()];
    QCOMPARE(kinds.keys().size(), 3);
    for (const QString &kind : {QStringLiteral("#one"), QStringLiteral("#table"), QStringLiteral("#text")})
        QVERIFY2(kinds.value(kind) >= 10, qPrintable(kind));
}

void TstQuestions::choiceQuestionsWellFormed_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("Level 1") << 1;
    QTest::newRow("Прозорлин #one") << 4;
}

void TstQuestions::choiceQuestionsWellFormed()
{
    QFETCH(int, level);
    const QJsonArray qs = questions(level);
    int seen = 0;
    for (int i = 0; i < qs.size(); ++i) {
        const QJsonObject q = qs[i].toObject();
        if (level == 4 && q[QStringLiteral("kind")].toString() != QLatin1String("#one"))
            continue;
        ++seen;
        const QString where = QStringLiteral("вопрос %1: %2").arg(i + 1).arg(voprText(q[QStringLiteral("vopr")]));
        const QStringList variants = texts(q[QStringLiteral("variants")]);
        QVERIFY2(variants.size() >= 3 && variants.size() <= 6, qPrintable(where));
        QCOMPARE(QSet<QString>(variants.begin(), variants.end()).size(), variants.size());
        const int prav = q[QStringLiteral("prav")].toInt();
        QVERIFY2(prav >= 1 && prav <= variants.size(), qPrintable(where));
        for (const QString &v : variants)
            QVERIFY2(!v.isEmpty() && v.trimmed() == v, qPrintable(where));
        QVERIFY2(!voprText(q[QStringLiteral("vopr")]).trimmed().isEmpty(), qPrintable(where));
        if (level == 1) {
            const int vrem = q[QStringLiteral("vrem")].toInt();
            QVERIFY2(vrem >= 10 && vrem <= 300, qPrintable(where));
            QVERIFY2(q[QStringLiteral("och")].toInt() > 0, qPrintable(where));
        }
    }
    QVERIFY(seen >= 10);
}

void TstQuestions::textAnswersTypeable()
{
    int seen = 0;
    for (const QJsonValue &v : questions(4)) {
        const QJsonObject q = v.toObject();
        if (q[QStringLiteral("kind")].toString() != QLatin1String("#text"))
            continue;
        ++seen;
        const QString answer = q[QStringLiteral("answer")].toString();
        QVERIFY2(!answer.isEmpty(), qPrintable(voprText(q[QStringLiteral("vopr")])));
        QVERIFY2(answer.trimmed() == answer && !answer.contains(QLatin1Char(' ')), qPrintable(answer));
        // a number, or a word with a capital first letter
        bool number = false;
        answer.toInt(&number);
        QVERIFY2(number || (answer.front().isUpper() && answer.mid(1) == answer.mid(1).toLower()), qPrintable(answer));
        // the question says what form the answer takes
        const QString text = voprText(q[QStringLiteral("vopr")]);
        QVERIFY2(text.contains(number ? QStringLiteral("числ") : QStringLiteral("с заглавной буквы")), qPrintable(text));
    }
    QVERIFY(seen >= 10);
}

void TstQuestions::gridPuzzlesHaveExactlyTheStoredSolution_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("number");
    int count = 0;
    for (int level : {2, 3, 4})
        for (const auto &[number, p] : puzzles(level)) {
            QTest::addRow("level %d, question %s", level, qPrintable(number)) << level << number;
            ++count;
        }
    QVERIFY(count >= 50);
}

void TstQuestions::gridPuzzlesHaveExactlyTheStoredSolution()
{
    QFETCH(int, level);
    QFETCH(QString, number);
    Puzzle p;
    for (const auto &[n, q] : puzzles(level))
        if (n == number)
            p = q;
    QVERIFY2(!p.columns.isEmpty(), "the grids must list the same columns");
    QVERIFY2(!p.clues.isEmpty(), "no structured clues");
    QVERIFY(p.columns.size() >= 3 && p.columns.size() <= 5);
    // every heading names one thing only
    QStringList all = p.columns;
    for (const QStringList &r : p.rows) {
        QCOMPARE(r.size(), p.columns.size());
        all << r;
    }
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
    const QStringList problems = clueProblems(p);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    const QList<Assignment> found = solutions(p);
    QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1 solutions").arg(found.size())));
    QCOMPARE(found.first(), stored(p));
}

void TstQuestions::checkerCatchesAmbiguityAndContradiction()
{
    Puzzle p;
    p.columns = QStringList{"Аня", "Оля", "Катя"};
    p.rows << QStringList{"Яблоко", "Груша", "Банан"};
    p.solution << QList<int>{1, 3, 2};
    auto clue = [](const char *kind, const char *a, const char *b) {
        return QJsonObject{{QString::fromLatin1(kind), QJsonArray{QString::fromUtf8(a), QString::fromUtf8(b)}}};
    };
    // too few clues: two solutions
    p.clues = QJsonArray{clue("is", "Аня", "Яблоко")};
    QCOMPARE(solutions(p).size(), 2);
    // enough
    p.clues.append(clue("not", "Оля", "Груша"));
    QCOMPARE(solutions(p).size(), 1);
    QCOMPARE(solutions(p).first(), stored(p));
    // contradiction: none
    p.clues.append(clue("is", "Оля", "Яблоко"));
    QCOMPARE(solutions(p).size(), 0);
    // order clues in a grid of places
    Puzzle q;
    q.columns = QStringList{"Света", "Лена", "Юля"};
    q.rows << QStringList{"1-й", "2-й", "3-й"};
    q.clues = QJsonArray{QJsonObject{{"less", QJsonArray{"Света", "Лена"}}}, QJsonObject{{"diff", QJsonArray{"Юля", "Лена"}}, {"by", 1}}};
    QCOMPARE(solutions(q), QList<Assignment>{(Assignment{{0, 1, 2}})});
    q.clues = QJsonArray{QJsonObject{{"next", QJsonArray{"Света", "Юля"}}}, QJsonObject{{"is", QJsonArray{"Лена", "1-й"}}}};
    QCOMPARE(solutions(q).size(), 2); // Света and Юля on 2 and 3, either way
    q.clues[1] = QJsonObject{{"is", QJsonArray{"Лена", "2-й"}}};
    QCOMPARE(solutions(q).size(), 0); // 1 and 3 are no neighbours
    // a clue about a heading the puzzle does not have is reported
    q.clues = QJsonArray{clue("is", "Света", "4-й")};
    QCOMPARE(clueProblems(q).size(), 1);
}

void TstQuestions::noCluesForOtherQuestions()
{
    for (int level : {2, 3, 4}) {
        QSet<QString> grids;
        for (const auto &[number, p] : puzzles(level))
            grids << number;
        for (const QString &key : cluesOf(level).keys())
            QVERIFY2(grids.contains(key), qPrintable(QStringLiteral("level %1: clues for question %2, which is no grid puzzle").arg(level).arg(key)));
    }
}

namespace {

puzzle::Puzzle deductionPuzzle(const Puzzle &p)
{
    puzzle::Puzzle d;
    d.columns = p.columns;
    d.rows = p.rows;
    for (const QJsonValue &v : p.clues) {
        puzzle::Clue c;
        if (puzzle::clueFromJson(v.toObject(), &c))
            d.clues << c;
    }
    return d;
}

} // namespace

// The reasoning a child would follow solves every shipped grid puzzle, or
// grades it as one only trying answer after answer solves; where it solves
// one, it finds the answer the checker proves the only one.
void TstQuestions::reasoningAgreesWithTheChecker()
{
    QMap<QString, int> grades;
    for (int level : {2, 3, 4})
        for (const auto &[number, p] : puzzles(level)) {
            const puzzle::Puzzle d = deductionPuzzle(p);
            QCOMPARE(d.clues.size(), p.clues.size());
            const QList<puzzle::Assignment> all = puzzle::solutions(d);
            QCOMPARE(all.size(), 1);
            QCOMPARE(all.first(), stored(p));
            const puzzle::Reasoning r = puzzle::reason(d);
            if (r.solved) {
                QCOMPARE(r.result, stored(p));
                QVERIFY(!r.steps.isEmpty());
                for (const puzzle::Step &s : r.steps)
                    QVERIFY2(!s.marks.isEmpty(), qPrintable(puzzle::strategyName(s.strategy) + QLatin1String(": ") + s.reason));
            } else {
                QCOMPARE(r.grade, puzzle::Grade::TrialAndError);
            }
            ++grades[QStringLiteral("level %1 %2").arg(level).arg(puzzle::gradeName(r.grade))];
        }
    for (auto it = grades.cbegin(); it != grades.cend(); ++it)
        qInfo("%s: %d", qPrintable(it.key()), it.value());
}

// The key and the hint quote each clue of a shipped puzzle as a sentence of
// its story (the clue's own or the one found there), never in plain words
// («Коля — Плавание: нет»).
void TstQuestions::everyClueQuotesItsSentence()
{
    int quoted = 0;
    for (int level : {2, 3, 4}) {
        const QJsonArray qs = questions(level);
        for (const auto &[number, p] : puzzles(level)) {
            const QJsonValue vopr = qs[number.toInt() - 1].toObject()[QStringLiteral("vopr")];
            const QString story = vopr.isArray() ? texts(vopr).join(QLatin1Char('\n')) : vopr.toString(); // in its lines, as a bank has it
            puzzle::Puzzle d = deductionPuzzle(p);
            puzzle::findSentences(d, story);
            for (const puzzle::Clue &c : d.clues) {
                const QString where = QStringLiteral("level %1, question %2: %3").arg(level).arg(number, puzzle::wordsOf(c));
                QVERIFY2(!c.says.isEmpty() && story.contains(c.says), qPrintable(where));
                QVERIFY2(puzzle::wordsOf(c) != puzzle::describe(c), qPrintable(where));
                ++quoted;
            }
        }
    }
    QVERIFY(quoted > 300);
}

// Small puzzles that each need one way of reasoning more than the last.
void TstQuestions::reasoningGrades_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("clues"); // JSON objects
    QTest::addColumn<QString>("hardest"); // the hardest way of reasoning needed
    QTest::addColumn<QString>("grade");   // by the effort and the search: a short chain is no hard puzzle
    QTest::addColumn<QString>("strategies"); // of the steps, in order, joined by ","

    const QStringList kids{"Аня", "Оля", "Катя"};
    const QStringList fruit{"Яблоко", "Груша", "Банан"};
    const QStringList floors{"1-й этаж", "2-й этаж", "3-й этаж"};
    QTest::newRow("said outright, then the only cells")
        << kids << QList<QStringList>{fruit}
        << QStringList{R"({"is": ["Аня", "Яблоко"]})", R"({"not": ["Оля", "Груша"]})"} << "лёгкая" << "лёгкая"
        << "подсказка,подсказка,единственная клетка,единственная клетка"; // the last "+" said too
    QTest::newRow("a comparison in one grid")
        << kids << QList<QStringList>{floors}
        << QStringList{R"({"diff": ["Аня", "Оля"], "by": 1})", R"({"less": ["Катя", "Оля"]})"} << "средняя" << "средняя"
        << "сравнение,сравнение,единственная клетка,единственная клетка,единственная клетка";
    QTest::newRow("a chain across two grids")
        << kids << QList<QStringList>{fruit, floors}
        << QStringList{R"({"is": ["Аня", "Яблоко"]})", R"({"is": ["Оля", "Груша"]})", R"({"is": ["Яблоко", "3-й этаж"]})",
                       R"({"is": ["Груша", "1-й этаж"]})"}
        << "сложная" << "средняя" << "";
    // the one who likes apples is Аня once her "+" is there: the comparison
    // about the apple speaks for her, no trial needed
    QTest::newRow("a comparison about a thing whose owner is known")
        << kids << QList<QStringList>{fruit, floors}
        << QStringList{R"({"is": ["Аня", "Яблоко"]})", R"({"not": ["Оля", "Груша"]})", R"({"is": ["Оля", "2-й этаж"]})",
                       R"({"diff": ["Яблоко", "Оля"], "by": 1, "grid": 2})"}
        << "сложная" << "лёгкая"
        << "подсказка,подсказка,подсказка,единственная клетка,единственная клетка,сравнение,единственная клетка,единственная клетка";
    QTest::newRow("two answers: only trying finds one")
        << kids << QList<QStringList>{fruit} << QStringList{R"({"is": ["Аня", "Яблоко"]})"} << "перебор" << "перебор" << "";
}

void TstQuestions::reasoningGrades()
{
    QFETCH(QStringList, columns);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, clues);
    QFETCH(QString, hardest);
    QFETCH(QString, grade);
    QFETCH(QString, strategies);
    puzzle::Puzzle p;
    p.columns = columns;
    p.rows = rows;
    for (const QString &c : clues) {
        puzzle::Clue clue;
        QVERIFY(puzzle::clueFromJson(QJsonDocument::fromJson(c.toUtf8()).object(), &clue));
        QCOMPARE(puzzle::clueToJson(clue), QJsonDocument::fromJson(c.toUtf8()).object());
        p.clues << clue;
    }
    const puzzle::Reasoning r = puzzle::reason(p);
    QCOMPARE(puzzle::gradeName(r.hardest), hardest);
    QCOMPARE(puzzle::gradeName(r.grade), grade);
    QCOMPARE(r.solved, grade != QStringLiteral("перебор"));
    if (r.solved)
        QVERIFY(puzzle::satisfies(p, r.result));
    QStringList used;
    for (const puzzle::Step &s : r.steps)
        used << puzzle::strategyName(s.strategy);
    if (!strategies.isEmpty())
        QCOMPARE(used.join(QLatin1Char(',')), strategies);
}

void TstQuestions::cluesInPlainWords_data()
{
    QTest::addColumn<QString>("clue"); // JSON
    QTest::addColumn<QString>("words");
    QTest::newRow("together") << R"({"is": ["Саша", "Собака"]})" << "Саша — Собака: да";
    QTest::newRow("next to a name in -я") << R"({"next": ["Дима", "Катя"]})" << "Дима рядом с Катей";
    QTest::newRow("next to a name in -а after a hushing letter") << R"({"next": ["Лиза", "Маша"]})" << "Лиза рядом с Машей";
    QTest::newRow("next to a name in -а") << R"({"next": ["Катя", "Лиза"], "grid": 2})" << "Катя рядом с Лизой (во 2-й таблице)";
    QTest::newRow("next to a name in a consonant") << R"({"next": ["Лиза", "Антон"]})" << "Лиза рядом с Антоном";
    QTest::newRow("next to a name in -й") << R"({"next": ["Лиза", "Андрей"]})" << "Лиза рядом с Андреем";
    QTest::newRow("before: genitives") << R"({"less": ["Дима", "Саша"]})" << "у Димы строка выше, чем у Саши";
    QTest::newRow("before: -я and a consonant") << R"({"less": ["Ваня", "Антон"]})" << "у Вани строка выше, чем у Антона";
    QTest::newRow("one row after") << R"({"diff": ["Маша", "Игорь"], "by": 1})" << "у Маши строка на одну строку ниже, чем у Игоря";
    QTest::newRow("two rows after") << R"({"diff": ["Оля", "Петя"], "by": 2, "grid": 2})" << "у Оли строка на 2 строки ниже, чем у Пети (во 2-й таблице)";
    QTest::newRow("not a name: quoted as it is") << R"({"less": ["Синий шарф", "Коко"]})" << "у «Синий шарф» строка выше, чем у Коко";
}

// A clue whose sentence the story does not show is told in plain words, the
// names in their cases.
void TstQuestions::cluesInPlainWords()
{
    QFETCH(QString, clue);
    QFETCH(QString, words);
    puzzle::Clue c;
    QVERIFY(puzzle::clueFromJson(QJsonDocument::fromJson(clue.toUtf8()).object(), &c));
    QCOMPARE(puzzle::wordsOf(c), words);
}

QTEST_MAIN(TstQuestions)
#include "tst_questions.moc"
