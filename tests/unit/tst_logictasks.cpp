// SPDX-License-Identifier: GPL-3.0-or-later
// The word and reasoning tasks: hundreds of each kind and difficulty, each
// judged by a checker that shares no code with its maker; every text through
// hunspell; a table of telling cases.
#include "support/logiccheckers.h"

#include "puzzle/tasks/logickinds.h"
#include "puzzle/tasks/people.h"

#include "toolkit/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace puzzle;

namespace {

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
    const QStringList right = check(t, data, &error);
    if (!error.isEmpty())
        return error;
    const QString answer = t.answer == TaskAnswer::Choice ? t.variants.value(t.right - 1) : t.typed;
    if (right != QStringList{answer})
        return QStringLiteral("right by the checker: %1").arg(right.join(QStringLiteral(", ")));
    return {};
}

struct Kind {
    TaskKind kind;
    Checker check;
};

QList<Kind> kinds()
{
    return {{tasks::oddWordKind(), checkers::oddWord}, {tasks::orderingKind(), checkers::ordering}, {tasks::truthKind(), checkers::truth},
            {tasks::knightsKind(), checkers::knights}, {tasks::movesKind(), checkers::moves},  {tasks::analogyKind(), checkers::analogy}};
}

// sentences end at ".", "!" or "?" outside quotes
QStringList sentences(const QString &text)
{
    QStringList out;
    QString now;
    int depth = 0;
    for (QChar c : text) {
        now += c;
        if (c == QChar(u'«'))
            ++depth;
        else if (c == QChar(u'»'))
            --depth;
        else if (depth == 0 && (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?'))) {
            out << now.trimmed();
            now.clear();
        }
    }
    if (!now.trimmed().isEmpty())
        out << now.trimmed();
    return out;
}

QString shown(const Task &t)
{
    return t.story.join(QLatin1Char('\n')) + QStringLiteral("\n[") + t.variants.join(QStringLiteral(" | ")) + QStringLiteral("] right ")
           + QString::number(t.right) + QStringLiteral(" typed ") + t.typed + QStringLiteral("\n") + t.explanation;
}

} // namespace

class TestLogicTasks : public QObject {
    Q_OBJECT
    TaskData m_data = readData();
    QStringList m_texts;

private slots:
    void initTestCase() { QVERIFY(!m_data.words.isEmpty() && !m_data.themes.isEmpty()); }

    void generated_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("grade");
        const QList<Kind> all = kinds();
        for (int k = 0; k < all.size(); ++k)
            for (int g = 0; g < 3; ++g)
                QTest::newRow(qPrintable(all[k].kind.id + QLatin1Char(' ') + gradeName(Grade(g)))) << k << g;
    }
    // 500 of each: one right answer by the checker, a sound shape, the same
    // task from the same seed, params that say the difficulty
    void generated()
    {
        QFETCH(int, kind);
        QFETCH(int, grade);
        const Kind k = kinds()[kind];
        QSet<QString> stories;
        for (quint32 seed = 1; seed <= 500; ++seed) {
            const quint32 s = seed * 2654435761u + quint32(grade);
            const Task t = k.kind.make(m_data, Grade(grade), s);
            const QString where = QStringLiteral("seed %1:\n%2").arg(s).arg(shown(t));
            QCOMPARE(t.kind, k.kind.id);
            QCOMPARE(int(t.grade), grade);
            QCOMPARE(t.answer, k.kind.answer);
            const QString fault = judged(k.check, t, m_data);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral("\n") + where));
            QString answer;
            if (t.answer == TaskAnswer::Choice) {
                QVERIFY2(t.variants.size() >= 2 && t.variants.size() <= 8, qPrintable(where));
                QCOMPARE(QSet<QString>(t.variants.begin(), t.variants.end()).size(), t.variants.size());
                QVERIFY2(t.right >= 1 && t.right <= t.variants.size(), qPrintable(where));
                answer = t.variants[t.right - 1];
            } else {
                QVERIFY2(!t.typed.isEmpty() && t.variants.isEmpty(), qPrintable(where));
                answer = t.typed;
            }
            const QStringList said = sentences(t.explanation);
            QVERIFY2(said.size() >= 2 && said.size() <= 6, qPrintable(QStringLiteral("%1 sentences\n").arg(said.size()) + where));
            QVERIFY2(said.last().contains(answer, Qt::CaseInsensitive), qPrintable(QStringLiteral("the end is not the answer\n") + where));
            QVERIFY2(!t.hint.isEmpty() && !t.params.isEmpty() && t.effort > 0, qPrintable(where));
            const Task again = k.kind.make(m_data, Grade(grade), s);
            QCOMPARE(again.story, t.story);
            QCOMPARE(again.explanation, t.explanation);
            stories.insert(t.story.join(QLatin1Char('\n')) + t.variants.join(QLatin1Char('|')));
        }
        // not one task over and over
        QVERIFY2(stories.size() >= (k.kind.id == QLatin1String("moves") ? 5 : 60), qPrintable(QString::number(stories.size())));
    }

    // the params of one difficulty are never those of another
    void paramsSayTheDifficulty()
    {
        for (const Kind &k : kinds()) {
            QHash<QString, int> gradeOf;
            for (int g = 0; g < 3; ++g)
                for (quint32 s = 1; s <= 200; ++s) {
                    const Task t = k.kind.make(m_data, Grade(g), s * 7919u);
                    const QString p = QString::fromUtf8(QJsonDocument(t.params).toJson(QJsonDocument::Compact));
                    QVERIFY2(gradeOf.value(p, g) == g, qPrintable(k.kind.id + QLatin1Char(' ') + p));
                    gradeOf.insert(p, g);
                }
        }
    }

    void spelling()
    {
        for (const Kind &k : kinds())
            for (int g = 0; g < 3; ++g)
                for (quint32 s = 1; s <= 300; ++s) {
                    const Task t = k.kind.make(m_data, Grade(g), s * 31u);
                    m_texts << t.story << t.variants << t.hint << t.explanation;
                }
        QProcess hunspell;
        hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("ru_RU"), QStringLiteral("-l")});
        QVERIFY2(hunspell.waitForStarted(), "hunspell (Debian hunspell, hunspell-ru) is needed");
        QSet<QString> unique(m_texts.begin(), m_texts.end());
        hunspell.write(QStringList(unique.begin(), unique.end()).join(QLatin1Char('\n')).toUtf8());
        hunspell.closeWriteChannel();
        QVERIFY(hunspell.waitForFinished(60000));
        // names in every case (the accusative ends in -у or -ю)
        QSet<QString> names;
        for (const QJsonValue &n : m_data.themes[QStringLiteral("names")].toArray())
            for (const QString &form : {QStringLiteral("nom"), QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")}) {
                const QString w = n[form].toString();
                names << w << w.chopped(1) + QStringLiteral("у") << w.chopped(1) + QStringLiteral("ю");
            }
        QStringList unknown;
        for (const QString &w : QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!names.contains(w) && !unknown.contains(w))
                unknown << w;
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
    }

    // the telling: numbers with their words, names in their cases, the past
    // tense that agrees with a boy or a girl
    void counted_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QString>("moves");
        QTest::newRow("1") << 1 << "1 литр" << "1 ход";
        QTest::newRow("2") << 2 << "2 литра" << "2 хода";
        QTest::newRow("4") << 4 << "4 литра" << "4 хода";
        QTest::newRow("5") << 5 << "5 литров" << "5 ходов";
        QTest::newRow("11") << 11 << "11 литров" << "11 ходов";
        QTest::newRow("12") << 12 << "12 литров" << "12 ходов";
        QTest::newRow("21") << 21 << "21 литр" << "21 ход";
        QTest::newRow("22") << 22 << "22 литра" << "22 хода";
        QTest::newRow("111") << 111 << "111 литров" << "111 ходов";
    }
    void counted()
    {
        QFETCH(int, n);
        QFETCH(QString, litres);
        QFETCH(QString, moves);
        QCOMPARE(tasks::counted(n, QStringLiteral("литр"), QStringLiteral("литра"), QStringLiteral("литров")), litres);
        QCOMPARE(tasks::counted(n, QStringLiteral("ход"), QStringLiteral("хода"), QStringLiteral("ходов")), moves);
    }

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
        for (quint32 s = 1; s <= 400 && !seen; ++s) {
            const Task t = tasks::knightsKind().make(m_data, Grade::Medium, s);
            const QString met = t.story.value(1);
            if (t.variants.join(QLatin1Char(' ')).contains(nom)) {
                QVERIFY2(met.contains(acc), qPrintable(met));
                seen = true;
            }
        }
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
        const QRegularExpression said(QStringLiteral("^(\\S+) (сказала?):"));
        const QRegularExpression verb(QStringLiteral("(?:вазу|конфеты|скатерть|очки|окно) (\\S+) (\\S+?)[.,]"));
        int boys = 0, girls = 0;
        for (quint32 s = 1; s <= 300; ++s)
            for (const Task &t : {tasks::truthKind().make(m_data, Grade(s % 3), s), tasks::knightsKind().make(m_data, Grade(s % 3), s)}) {
                for (const QString &line : t.story)
                    if (const auto m = said.match(line); m.hasMatch()) {
                        QVERIFY2((m.captured(2) == QStringLiteral("сказала")) == girl.value(m.captured(1)), qPrintable(line));
                        (girl.value(m.captured(1)) ? girls : boys)++;
                    }
                for (auto m = verb.globalMatch(t.explanation); m.hasNext();) {
                    const auto one = m.next();
                    if (girl.contains(one.captured(2)))
                        QCOMPARE(one.captured(1).endsWith(QChar(u'а')), girl.value(one.captured(2)));
                }
            }
        QVERIFY(boys > 50 && girls > 50);
        for (quint32 s = 1; s <= 200; ++s) {
            const Task t = tasks::orderingKind().make(m_data, Grade(s % 3), s);
            for (int i = 1; i + 1 < t.story.size(); ++i) {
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
        int caught = 0;
        for (quint32 s = 1; s <= 30; ++s) {
            // knights: the last type told turned round
            Task k = tasks::knightsKind().make(m_data, Grade(s % 3), s);
            const qsizetype at = std::max(k.explanation.lastIndexOf(QStringLiteral("— рыцарь")), k.explanation.lastIndexOf(QStringLiteral("— лжец")));
            QVERIFY(at > 0);
            k.explanation.replace(at, 8, k.explanation.mid(at, 8) == QStringLiteral("— рыцарь") ? QStringLiteral("— лжецъ") : QStringLiteral("— рыцарь"));
            k.explanation.replace(QStringLiteral("лжецъ"), QStringLiteral("лжец"));
            QVERIFY2(!judged(checkers::knights, k, m_data).isEmpty(), qPrintable(k.explanation));
            // truth: the case that fits told of another child
            Task t = tasks::truthKind().make(m_data, Grade(s % 3), s);
            const QString culprit = t.variants[t.right - 1], other = t.variants[t.right % t.variants.size()];
            QStringList said = t.explanation.split(QStringLiteral(". "));
            for (QString &one : said)
                if (one.contains(QStringLiteral("всё сходится")))
                    one.replace(QLatin1Char(' ') + culprit + QLatin1Char(','), QLatin1Char(' ') + other + QLatin1Char(','));
            t.explanation = said.join(QStringLiteral(". "));
            QVERIFY2(!judged(checkers::truth, t, m_data).isEmpty(), qPrintable(t.explanation));
            // moves: a state of the way changed
            Task m = tasks::movesKind().make(m_data, Grade::Easy, s);
            m.explanation.replace(QStringLiteral(" и "), QStringLiteral(" и 1"));
            caught += !judged(checkers::moves, m, m_data).isEmpty();
        }
        QCOMPARE(caught, 30);
    }

    void damagedWordsFile()
    {
        TaskData d = m_data;
        d.words = QJsonObject{};
        for (const TaskKind &k : {tasks::oddWordKind(), tasks::analogyKind()})
            QVERIFY_THROWS_EXCEPTION(toolkit::Error, k.make(d, Grade::Easy, 1));
    }
};

QTEST_GUILESS_MAIN(TestLogicTasks)
#include "tst_logictasks.moc"
