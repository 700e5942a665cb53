// SPDX-License-Identifier: GPL-3.0-or-later
#include "generated.h"
#include "files.h"
#include "source.h"

#include "toolkit/error.h"
#include "toolkit/savefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <QHash>

#include <algorithm>

namespace bank {

using puzzle::Generated;
using toolkit::Error;

namespace {

// what makes two puzzles the same: their text, or their grids with the answer
QString storyKey(const QJsonObject &q)
{
    // simplified() makes runs of spaces count as one, so two stories that differ only in spacing
    // get the same key. A vopr that is not an array gives an empty key.
    QStringList lines;
    for (const QJsonValue &v : q[QStringLiteral("vopr")].toArray())
        lines << v.toString().simplified();
    return lines.join(QLatin1Char('\n'));
}

QString solutionKey(const QJsonObject &q)
{
    QJsonArray grids;
    // A question can carry a grid itself or in grid1 and grid2; a missing one turns into an empty
    // object and is skipped. The order is part of the key, so the same two grids swapped do not
    // match.
    for (const QJsonObject &g : {q, q[QStringLiteral("grid1")].toObject(), q[QStringLiteral("grid2")].toObject()})
        if (g.contains(QStringLiteral("solution")))
            grids << QJsonObject{{QStringLiteral("columns"), g[QStringLiteral("columns")]},
                                 {QStringLiteral("rows"), g[QStringLiteral("rows")]},
                                 {QStringLiteral("solution"), g[QStringLiteral("solution")]}};
    // An empty string stands for "no solution to compare". QJsonObject keeps its keys sorted, so
    // equal grids give equal text.
    return grids.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(grids).toJson(QJsonDocument::Compact));
}

// A puzzle whose story or answer grid already stands in a level's source
// (or earlier in this run) is refused, so that running twice never appends
// the same puzzles.
void refuseDuplicates(const QString &srcDir, int level, const QList<Generated> &puzzles)
{
    struct Place {
        int level, number;
        bool thisRun = false;
    };
    QHash<QString, Place> stories, solutions;
    // All three levels are searched whichever one is being added to, so a puzzle cannot be
    // repeated on another level.
    for (int l = 2; l <= 4; ++l) {
        const QString path = srcDir + QStringLiteral("/level%1.json").arg(l);
        if (!QFile::exists(path))
            continue;
        const QJsonArray questions = readJsonObject(path)[QStringLiteral("questions")].toArray();
        for (int i = 0; i < questions.size(); ++i) {
            const QJsonObject q = questions[i].toObject();
            // Numbers count from 1, as in the messages. insert() replaces, so of two equal stories
            // the later place is the one reported.
            stories.insert(storyKey(q), Place{l, i + 1});
            // Questions without a solution are left out; they would all share the empty key.
            if (const QString key = solutionKey(q); !key.isEmpty())
                solutions.insert(key, Place{l, i + 1});
        }
    }
    for (int i = 0; i < puzzles.size(); ++i) {
        const QJsonObject &q = puzzles[i].question;
        const bool sameStory = stories.contains(storyKey(q));
        // The story is compared first, and the solution only when the story is new. Level 0 in the
        // default marks "not found", since the levels stored come from the loop above or from the
        // caller.
        const Place at = sameStory ? stories.value(storyKey(q)) : solutions.value(solutionKey(q), Place{0, 0});
        if (at.level > 0)
            throw Error(QStringLiteral("Задача %1 этого запуска %2 с %3: ничего не записано. "
                                       "Составьте задачи с другим зерном (--seed) или без него")
                            .arg(i + 1)
                            .arg(sameStory ? QStringLiteral("совпадает по тексту") : QStringLiteral("совпадает по решению"))
                            .arg(at.thisRun ? QStringLiteral("задачей %1 этого запуска").arg(at.number)
                                            : QStringLiteral("вопросом %1 уровня %2").arg(at.number).arg(at.level)));
        // Recorded after its own check, so later puzzles of this run are compared with it: if the
        // third repeats the first, the error names puzzle 1 of this run.
        stories.insert(storyKey(q), Place{level, i + 1, true});
        solutions.insert(solutionKey(q), Place{level, i + 1, true});
    }
}

} // namespace

QList<int> appendGenerated(const QString &srcDir, int level, const QList<Generated> &puzzles)
{
    const QString sourcePath = srcDir + QStringLiteral("/level%1.json").arg(level);
    const QString cluePath = srcDir + QStringLiteral("/clues/level%1.json").arg(level);
    // The source must exist, while a missing clue file is started afresh with just its level.
    QJsonObject source = readJsonObject(sourcePath);
    QJsonObject clueFile = QFile::exists(cluePath) ? readJsonObject(cluePath) : QJsonObject{{QStringLiteral("level"), level}};
    // toArray() would turn anything else into an empty list, and saving would then replace the
    // file's content with the new puzzles alone.
    if (!source[QStringLiteral("questions")].isArray())
        throw Error(QStringLiteral("Файл %1: «questions» — не список вопросов").arg(sourcePath));
    // No "clues" at all is accepted and read as an empty set; a value of another type would be
    // lost on saving.
    if (clueFile.contains(QStringLiteral("clues")) && !clueFile[QStringLiteral("clues")].isObject())
        throw Error(QStringLiteral("Файл %1: «clues» — не набор условий по номерам вопросов").arg(cluePath));
    // Runs before anything is added or saved, so a repeated puzzle leaves both files as they are.
    refuseDuplicates(srcDir, level, puzzles);
    QJsonArray questions = source[QStringLiteral("questions")].toArray();
    QJsonObject clues = clueFile[QStringLiteral("clues")].toObject();
    QList<int> numbers;
    for (const Generated &g : puzzles) {
        questions << g.question;
        // The number is the size after appending: with 40 questions there, the first new one is
        // 41. Its clues go under the same number as text, which is what ties the two files
        // together.
        numbers << int(questions.size());
        clues[QString::number(questions.size())] = g.clues;
    }
    // toArray() gave a separate copy, so the longer list has to be put back into the object.
    source[QStringLiteral("questions")] = questions;
    clueFile[QStringLiteral("clues")] = clues;
    // both files whole, or both as they were
    toolkit::saveFiles({{sourcePath, QJsonDocument(source).toJson(QJsonDocument::Indented)}, {cluePath, clueFileText(level, clues)}});
    return numbers;
}

} // namespace bank
