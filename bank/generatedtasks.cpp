// SPDX-License-Identifier: GPL-3.0-or-later
#include "generatedtasks.h"
#include "files.h"
#include "explanations.h"
#include "source.h"

#include "toolkit/error.h"
#include "toolkit/savefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

namespace bank {

using toolkit::Error;

namespace {

// Turns generated tasks into question objects and appends them to a level's source, with a hint
// and an explanation for each. appendGeneratedTasks() reads the source and the explanation file,
// refuses a task whose key is already known, numbers the rest and saves both files in one call, so
// an error before that leaves them as they were. taskQuestionSource() shapes the question by level
// and kind of answer, and taskQuestionKey() reads the same fields back to compare it with those on
// file.
QString textOf(const QJsonValue &vopr)
{
    if (!vopr.isArray())
        return vopr.toString();
    QStringList lines;
    for (const QJsonValue &v : vopr.toArray())
        lines << v.toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QJsonObject taskQuestionSource(const puzzle::Task &t, int level)
{
    if (level != 1 && level != 4)
        throw Error(QStringLiteral("Задачи этого вида бывают на уровне 1 и в «Прозорлине», а не на уровне %1").arg(level));
    // On level 1 a typed task goes through asChoice() first; level 4 takes both kinds. From here
    // on the question is built from asked, since its fields may differ from those of t.
    const puzzle::Task asked = level == 1 && t.answer == puzzle::TaskAnswer::Typed ? puzzle::asChoice(t) : t;
    // Easy gives 0, Medium 1 and whatever else 2; the values below are worked out from this step.
    const int grade = asked.grade == puzzle::Grade::Easy ? 0 : asked.grade == puzzle::Grade::Medium ? 1 : 2;
    QJsonObject q;
    // A story of one line is stored as a plain string, another number of lines as an array;
    // textOf() reads both back.
    q.insert(QStringLiteral("vopr"), asked.story.size() == 1 ? QJsonValue(asked.story.front()) : QJsonValue(QJsonArray::fromStringList(asked.story)));
    if (level == 1) {
        // By grade och is 5, 6 or 7 here and vrem 30, 45 or 60. On level 4 och is 5, 7 or 9, and
        // no vrem is written.
        q.insert(QStringLiteral("och"), 5 + grade);
        q.insert(QStringLiteral("vrem"), 30 + 15 * grade);
    } else {
        q.insert(QStringLiteral("och"), 5 + 2 * grade);
        q.insert(QStringLiteral("kind"), asked.answer == puzzle::TaskAnswer::Choice ? QStringLiteral("#one") : QStringLiteral("#text"));
    }
    if (asked.answer == puzzle::TaskAnswer::Choice) {
        q.insert(QStringLiteral("variants"), QJsonArray::fromStringList(asked.variants));
        q.insert(QStringLiteral("prav"), asked.right);
    } else {
        q.insert(QStringLiteral("answer"), asked.typed);
    }
    return q;
}

// Covers the text and the variants in their order, but not the right answer or och, so a question
// that differs only in those counts as the same. A typed question has no variants, and its key is
// the text alone.
QString taskQuestionKey(const QJsonObject &question)
{
    QStringList key{textOf(question[QStringLiteral("vopr")]).simplified()};
    for (const QJsonValue &v : question[QStringLiteral("variants")].toArray())
        key << v.toString().simplified();
    return key.join(QLatin1Char('\n'));
}

QStringList sourceQuestionKeys(const QString &srcDir, int level)
{
    QStringList out;
    // The keys keep the order of the file, so the one at index i belongs to question i + 1.
    for (const QJsonValue &v : readJsonObject(srcDir + QLatin1Char('/') + sourceName(level))[QStringLiteral("questions")].toArray())
        out << taskQuestionKey(v.toObject());
    return out;
}

QList<int> appendGeneratedTasks(const QString &srcDir, int level, const QList<puzzle::Task> &tasks)
{
    const QString sourcePath = srcDir + QLatin1Char('/') + sourceName(level);
    const QString explanationPath = srcDir + QLatin1Char('/') + explanationSourceName();
    QJsonObject source = readJsonObject(sourcePath);
    // Without this check toArray() would give an empty list, and saving would drop whatever stood
    // there.
    if (!source[QStringLiteral("questions")].isArray())
        throw Error(QStringLiteral("Файл %1: «questions» — не список вопросов").arg(sourcePath));
    QByteArray explanationJson;
    // With no file yet the JSON stays empty and is still handed to readExplanationFile() below; a
    // file that exists but cannot be opened is an error, as it is going to be overwritten.
    if (QFile::exists(explanationPath)) {
        QFile f(explanationPath);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Файл %1 не читается: %2").arg(explanationPath, f.errorString()));
        explanationJson = f.readAll();
    }
    QMap<int, QList<ExplanationEntry>> explanations;
    // Both levels are read though only one grows: the file is written anew from this map, and the
    // other level's entries would otherwise be lost.
    for (int l : {1, 4})
        explanations[l] = readExplanationFile(explanationJson, explanationPath, l).values();
    QJsonArray questions = source[QStringLiteral("questions")].toArray();
    QSet<QString> known;
    for (const QJsonValue &v : questions)
        known << taskQuestionKey(v.toObject());
    QList<int> numbers;
    for (int i = 0; i < tasks.size(); ++i) {
        const QJsonObject q = taskQuestionSource(tasks[i], level);
        const QString key = taskQuestionKey(q);
        if (known.contains(key))
            throw Error(QStringLiteral("Задача %1 этого запуска уже есть в %2: ничего не записано. "
                                       "Составьте задачи с другим зерном (--seed) или без него")
                            .arg(i + 1)
                            .arg(sourceName(level)));
        // Added at once, so a task repeated within the same run is refused too.
        known << key;
        questions << q;
        // Taken after appending, so numbers count from 1: after 12 questions the next one is 13.
        const int number = int(questions.size());
        numbers << number;
        const QString text = textOf(q[QStringLiteral("vopr")]);
        // The fingerprint and text come from the question as it is stored, so they match the
        // source; the hint and explanation are those of the task as it was passed in.
        explanations[level] << ExplanationEntry{number, explanationFingerprint(text), text,
                                                Explanation{tasks[i].hint, tasks[i].explanation}};
    }
    source[QStringLiteral("questions")] = questions;
    // both files whole, or both as they were
    toolkit::saveFiles({{sourcePath, QJsonDocument(source).toJson(QJsonDocument::Indented)},
                        {explanationPath, explanationFileText(explanations)}});
    return numbers;
}

} // namespace bank
