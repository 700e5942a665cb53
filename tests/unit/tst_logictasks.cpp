// SPDX-License-Identifier: GPL-3.0-or-later
// The word and reasoning tasks beyond what the test of every kind judges:
// names in the cases their sentences need, the past tense that agrees, the
// checkers' own power to refuse a wrong answer or a false explanation, a
// words file that is missing.
#include "support/logiccheckers.h"

#include "puzzle/tasks/logickinds.h"

#include "toolkit/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace puzzle;

namespace {

// Makes word and reasoning tasks from the bank's own JSON files and holds them against independent
// checkers. The files are read once into the test object; one that cannot be opened leaves its
// object empty, and initTestCase() then stops the run. Tests make tasks from a grade and a seed,
// then either look at the wording directly or spoil a task and pass it to judged(), which returns
// an empty string only when checker and task agree. A spoiled task must therefore give a non-empty
// result.
TaskData readData()
{
    TaskData d;
    for (const auto &[file, into] : {std::pair{"themes.json", &d.themes}, std::pair{"words.json", &d.words}}) {
        QFile f(QStringLiteral(SOURCE_DIR "assets/bank/") + QLatin1String(file));
        if (f.open(QIODevice::ReadOnly))
            *into = QJsonDocument::fromJson(f.readAll()).object();
    }
    return d;
}

using Checker = QStringList (*)(const Task &, const TaskData &, QString *);

// what the checker finds wrong: an error, or right answers other than the task's
QString judged(Checker check, const Task &t, const TaskData &data)
{
    QString error;
    // The checker works out the right answers itself; the task's own answer is compared only
    // afterwards.
    const QStringList right = check(t, data, &error);
    if (!error.isEmpty())
        return error;
    // right counts from 1. value() gives an empty string for an index out of range, so a bad index
    // shows up as a disagreement and not as a crash.
    const QString answer = t.answer == TaskAnswer::Choice ? t.variants.value(t.right - 1) : t.typed;
    // The whole list is compared, so a task with a second right answer is refused too.
    if (right != QStringList{answer})
        return QStringLiteral("right by the checker: %1").arg(right.join(QStringLiteral(", ")));
    return {};
}

// Pairs a maker of tasks with the checker that judges them, so one loop can go through them all.
struct Kind {
    TaskKind kind;
    Checker check;
};

QList<Kind> kinds()
{
    return {{tasks::oddWordKind(), checkers::oddWord}, {tasks::orderingKind(), checkers::ordering}, {tasks::truthKind(), checkers::truth},
            {tasks::knightsKind(), checkers::knights}, {tasks::movesKind(), checkers::moves},  {tasks::analogyKind(), checkers::analogy}};
}

} // namespace

class TestLogicTasks : public QObject {
    Q_OBJECT
    TaskData m_data = readData();

private slots:
    // When this fails, Qt Test runs none of the other tests, so they may rely on both files being
    // filled.
    void initTestCase() { QVERIFY(!m_data.words.isEmpty() && !m_data.themes.isEmpty()); }

    void accusative_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("acc");
        QTest::newRow("-а") << "Маша" << "Машу";
        QTest::newRow("-я") << "Аня" << "Аню";
        QTest::newRow("-ья") << "Илья" << "Илью";
        QTest::newRow("consonant") << "Егор" << "Егора";
        QTest::newRow("-ём") << "Артём" << "Артёма";
    }
    // the travellers met: "встретил на острове Машу, Егора и Илью"
    void accusative()
    {
        QFETCH(QString, nom);
        QFETCH(QString, acc);
        bool seen = false;
        // Names come by seed, so seeds are tried until the wanted one turns up among the variants;
        // the first hit settles the row.
        for (quint32 s = 1; s <= 400 && !seen; ++s) {
            const Task t = tasks::knightsKind().make(m_data, Grade::Medium, s);
            // The second line of the story names those met. If it were missing, value() would give
            // an empty string and the check below would fail.
            const QString met = t.story.value(1);
            if (t.variants.join(QLatin1Char(' ')).contains(nom)) {
                QVERIFY2(met.contains(acc), qPrintable(met));
                seen = true;
            }
        }
        // Without this a name that never turned up would pass unchecked.
        QVERIFY2(seen, "the name never came");
    }

    // every "X сказал" / "X сказала" agrees with X, and every comparison
    // names the second child in the genitive
    void agreement()
    {
        QHash<QString, bool> girl;
        QHash<QString, QString> genitive;
        for (const QJsonValue &n : m_data.themes[QStringLiteral("names")].toArray()) {
            girl.insert(n[QStringLiteral("nom")].toString(), n[QStringLiteral("gender")].toString() == QLatin1String("f"));
            genitive.insert(n[QStringLiteral("nom")].toString(), n[QStringLiteral("gen")].toString());
        }
        // The optional last letter catches both forms of the verb, and the capture tells which one
        // was used.
        const QRegularExpression said(QStringLiteral("^(\\S+) (сказала?):"));
        // Captures the word after the object and the one after that, up to a full stop or comma:
        // "вазу разбила Маша." gives "разбила" and "Маша".
        const QRegularExpression verb(QStringLiteral("(?:вазу|конфеты|скатерть|очки|окно) (\\S+) (\\S+?)[.,]"));
        int boys = 0, girls = 0;
        for (quint32 s = 1; s <= 300; ++s)
            for (const Task &t : {tasks::truthKind().make(m_data, Grade(s % 3), s), tasks::knightsKind().make(m_data, Grade(s % 3), s)}) {
                for (const QString &line : t.story)
                    if (const auto m = said.match(line); m.hasMatch()) {
                        // Both sides must be true or both false. A name missing from the table
                        // counts as a boy's.
                        QVERIFY2((m.captured(2) == QStringLiteral("сказала")) == girl.value(m.captured(1)), qPrintable(line));
                        (girl.value(m.captured(1)) ? girls : boys)++;
                    }
                for (auto m = verb.globalMatch(t.explanation); m.hasNext();) {
                    const auto one = m.next();
                    // The pattern may also catch words that are not names; only known names in the
                    // nominative are judged.
                    if (girl.contains(one.captured(2)))
                        QCOMPARE(one.captured(1).endsWith(QChar(u'а')), girl.value(one.captured(2)));
                }
            }
        // Guards against an empty pass: if the wording changed and the pattern matched nothing,
        // the loop above would find no fault.
        QVERIFY(boys > 50 && girls > 50);
        for (quint32 s = 1; s <= 200; ++s) {
            const Task t = tasks::orderingKind().make(m_data, Grade(s % 3), s);
            // The first and last lines of the story are skipped; those between are the
            // comparisons.
            for (int i = 1; i + 1 < t.story.size(); ++i) {
                // Takes the last word without its closing punctuation mark, which should be the
                // genitive of one of the variants.
                const QString second = t.story[i].section(QLatin1Char(' '), -1).chopped(1);
                QVERIFY2(std::any_of(t.variants.begin(), t.variants.end(), [&](const QString &v) { return genitive.value(v) == second; }),
                         qPrintable(t.story[i]));
            }
        }
    }

    // the checkers themselves catch a wrong task
    void checkersRefuseWrongAnswers()
    {
        for (const Kind &k : kinds())
            for (int g = 0; g < 3; ++g) {
                Task t = k.kind.make(m_data, Grade(g), 99u + quint32(g));
                // Moves to the next variant, from the last back to the first: of four, 2 becomes 3
                // and 4 becomes 1. A typed answer is raised by one instead.
                if (t.answer == TaskAnswer::Choice)
                    t.right = t.right % int(t.variants.size()) + 1;
                else
                    t.typed = QString::number(t.typed.toInt() + 1);
                QVERIFY2(!judged(k.check, t, m_data).isEmpty(), qPrintable(k.kind.id));
            }
    }

    // and an explanation that says something false on its way
    void checkersRefuseWrongExplanations()
    {
        // Only the explanations are altered below and the answers stay right, so a refusal has to
        // come from reading the explanation.
        int caught = 0;
        for (quint32 s = 1; s <= 30; ++s) {
            // knights: the last type told turned round
            Task k = tasks::knightsKind().make(m_data, Grade(s % 3), s);
            // lastIndexOf gives -1 for a word that is absent, so the larger of the two is the last
            // type told, even when only one of them occurs.
            const qsizetype at = std::max(k.explanation.lastIndexOf(QStringLiteral("— рыцарь")), k.explanation.lastIndexOf(QStringLiteral("— лжец")));
            QVERIFY(at > 0);
            k.explanation.replace(at, 8, k.explanation.mid(at, 8) == QStringLiteral("— рыцарь") ? QStringLiteral("— лжецъ") : QStringLiteral("— рыцарь"));
            k.explanation.replace(QStringLiteral("лжецъ"), QStringLiteral("лжец"));
            QVERIFY2(!judged(checkers::knights, k, m_data).isEmpty(), qPrintable(k.explanation));
            // truth: the case that fits told of another child
            Task t = tasks::truthKind().make(m_data, Grade(s % 3), s);
            // right counts from 1, so right - 1 is the culprit's index and right itself, wrapped
            // round, the next child's: with right = 4 of four, indices 3 and 0.
            const QString culprit = t.variants[t.right - 1], other = t.variants[t.right % t.variants.size()];
            // Split and joined with the same separator, so only the sentence holding the fitting
            // case changes.
            QStringList said = t.explanation.split(QStringLiteral(". "));
            for (QString &one : said)
                if (one.contains(QStringLiteral("всё сходится")))
                    one.replace(QLatin1Char(' ') + culprit + QLatin1Char(','), QLatin1Char(' ') + other + QLatin1Char(','));
            t.explanation = said.join(QStringLiteral(". "));
            QVERIFY2(!judged(checkers::truth, t, m_data).isEmpty(), qPrintable(t.explanation));
            // moves: a state of the way changed
            Task m = tasks::movesKind().make(m_data, Grade::Easy, s);
            // Puts a 1 before whatever follows the word, so a state "3 и 5" becomes "3 и 15".
            m.explanation.replace(QStringLiteral(" и "), QStringLiteral(" и 1"));
            caught += !judged(checkers::moves, m, m_data).isEmpty();
        }
        // Counted and compared at the end, so a failure shows how many of the 30 were caught.
        QCOMPARE(caught, 30);
    }

    void damagedWordsFile()
    {
        // A copy, so the shared data stays whole for the other tests. Only the words are emptied;
        // the themes remain.
        TaskData d = m_data;
        d.words = QJsonObject{};
        // These two kinds must report missing words with the program's own error and not return a
        // task.
        for (const TaskKind &k : {tasks::oddWordKind(), tasks::analogyKind()})
            QVERIFY_THROWS_EXCEPTION(toolkit::Error, k.make(d, Grade::Easy, 1));
    }
};

QTEST_GUILESS_MAIN(TestLogicTasks)
#include "tst_logictasks.moc"
