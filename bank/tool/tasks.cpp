// SPDX-License-Identifier: GPL-3.0-or-later
// generate --kind and --kinds: new tasks beyond the grids for Level 1 and
// Прозорлин, with their hints and explanations, in the sources.
#include "commands.h"

#include "bank/generatedtasks.h"
#include "puzzle/generator.h"
#include "puzzle/tasks/task.h"
#include "toolkit/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

namespace banktool {

namespace {

// Reads a JSON file whose top level must be an object. With needed false, a file that does not
// exist gives an empty object; one that exists but cannot be opened or parsed still throws, so a
// damaged optional file is not taken for an absent one.
QJsonObject readData(const QString &path, bool needed)
{
    QFile f(path);
    if (!f.exists() && !needed)
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Файл %1 не читается").arg(path));
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &e);
    // A failed parse leaves a null document, which is not an object either, so this one test
    // catches broken JSON as well as a top-level array.
    if (!d.isObject())
        throw toolkit::Error(QStringLiteral("Файл %1 не читается: %2").arg(path, e.errorString()));
    return d.object();
}

QString answerKind(puzzle::TaskAnswer a)
{
    return a == puzzle::TaskAnswer::Choice ? QStringLiteral("выбор ответа") : QStringLiteral("ответ числом или словом");
}

} // namespace

// generate --kinds: every kind of task with the age it is offered from
int listKinds(Arguments &)
{
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        out() << k.id << " — " << k.name << ", с " << k.age << " лет, " << answerKind(k.answer) << "\n";
    return 0;
}

// generate --level 1|4 --kind KIND --count K --difficulty D [--seed S] SRC_DIR
int generateTasks(Arguments &a)
{
    // The options are taken out first, so that the size test below counts only what is left:
    // SRC_DIR alone. An option not given comes back empty.
    const QString levelText = a.option("--level"), kindId = a.option("--kind"), countText = a.option("--count"),
                  difficulty = a.option("--difficulty"), seedText = a.option("--seed");
    if (a.size() != 1 || levelText.isEmpty() || countText.isEmpty() || difficulty.isEmpty())
        return mistyped();
    const int level = levelArgument(levelText);
    if (level != 1 && level != 4)
        throw toolkit::Error(QStringLiteral("Задачи этого вида бывают на уровне 1 и в «Прозорлине» (уровень 4), а не на уровне %1").arg(level));
    const puzzle::TaskKind *kind = puzzle::taskKind(kindId);
    if (!kind) {
        QStringList ids;
        for (const puzzle::TaskKind &k : puzzle::taskKinds())
            ids << k.id;
        throw toolkit::Error(QStringLiteral("Вида задач «%1» нет; есть %2 (generate --kinds)").arg(kindId, ids.join(QStringLiteral(", "))));
    }
    bool countOk = false;
    const int count = countText.toInt(&countOk);
    if (!countOk || count < 1 || count > 500)
        throw toolkit::Error(QStringLiteral("Число задач (--count) — от 1 до 500, а не «%1»").arg(countText));
    puzzle::Grade grade;
    if (!puzzle::difficultyOf(difficulty, &grade))
        throw toolkit::Error(QStringLiteral("Сложность — «лёгкая», «средняя» или «сложная», а не «%1»").arg(difficulty));
    // Starts true because a fresh seed never passes through toUInt, the only call here that sets
    // it.
    bool seedOk = true;
    // a fresh seed unless one is given; printed, so that the run can be repeated
    const quint32 seed = seedText.isEmpty() ? QRandomGenerator::global()->generate() : seedText.toUInt(&seedOk);
    if (!seedOk)
        throw toolkit::Error(QStringLiteral("Зерно (--seed) — целое число от 0 до 4294967295, а не «%1»").arg(seedText));
    const QString src = a[0];
    // themes.json must be there; without words.json the second object is empty.
    const puzzle::TaskData data{readData(src + QStringLiteral("/themes.json"), true), readData(src + QStringLiteral("/words.json"), false)};

    // tasks from seed, seed + 1, ...: each new to the level and to this run
    QSet<QString> known;
    // Starting from the questions already in the sources, one set rules out both repeats of those
    // and repeats within this run.
    for (const QString &key : bank::sourceQuestionKeys(src, level))
        known << key;
    QList<puzzle::Task> tasks;
    // At most 50 seeds are tried per task asked for: --count 10 stops after 500, even if fewer
    // tasks were found. The sum seed + i is unsigned and wraps, so 4294967295 is followed by 0.
    for (quint32 i = 0; tasks.size() < count && i < quint32(count) * 50; ++i) {
        const puzzle::Task t = kind->make(data, grade, seed + i);
        // The key is taken from the task's source form, to be comparable with the keys read from
        // the sources. A repeated task uses up its seed, so the tasks found depend on the sources
        // as well as on the seed.
        const QString key = bank::taskQuestionKey(bank::taskQuestionSource(t, level));
        if (known.contains(key))
            continue;
        known << key;
        tasks << t;
    }
    // This must stay ahead of the append: too few tasks end the command with the sources
    // untouched.
    if (tasks.size() < count)
        throw toolkit::Error(QStringLiteral("Новых задач «%1» (%2) нашлось только %3 из %4: ничего не записано")
                                 .arg(kind->name, difficulty)
                                 .arg(tasks.size())
                                 .arg(count));
    // Written before anything is printed, since the listing needs the question numbers this
    // returns; numbers[i] belongs to tasks[i].
    const QList<int> numbers = bank::appendGeneratedTasks(src, level, tasks);
    out() << "Зерно: " << seed << " (те же задачи даст --seed " << seed << ")\n\n";
    for (int i = 0; i < tasks.size(); ++i) {
        const QJsonObject q = bank::taskQuestionSource(tasks[i], level);
        out() << "Уровень " << level << ", вопрос " << numbers[i] << " (" << kind->name << ", " << difficulty << "):\n";
        // The text is either one string or an array of lines; a single string is wrapped in an
        // array so that one loop prints both.
        const QJsonValue text = q[QStringLiteral("vopr")];
        for (const QJsonValue &line : text.isArray() ? text.toArray() : QJsonArray{text})
            out() << "  " << line.toString() << "\n";
        if (q.contains(QStringLiteral("variants"))) {
            const QJsonArray variants = q[QStringLiteral("variants")].toArray();
            // prav counts from 1 and v from 0: with prav 2, the plus goes to variants[1].
            for (int v = 0; v < variants.size(); ++v)
                out() << "  " << (v + 1 == q[QStringLiteral("prav")].toInt() ? "+ " : "- ") << variants[v].toString() << "\n";
        } else {
            out() << "  Ответ: " << q[QStringLiteral("answer")].toString() << "\n";
        }
        out() << "  Подсказка: " << tasks[i].hint << "\n  Пояснение: " << tasks[i].explanation << "\n\n";
    }
    return 0;
}

} // namespace banktool
