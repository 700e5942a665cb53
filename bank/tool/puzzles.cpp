// SPDX-License-Identifier: GPL-3.0-or-later
// explain and generate: a grid puzzle's key, and new puzzles in the sources.
#include "commands.h"

#include "bank/cluetable.h"
#include "bank/generated.h"
#include "bank/questions.h"
#include "bank/store.h"
#include "game/question.h"
#include "puzzle/generator.h"
#include "puzzle/key.h"
#include "toolkit/error.h"

#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>

namespace banktool {

// explain LEVEL NUMBER [--db DB_DIR]; older: explain LEVEL NUMBER [DB_DIR]
// The teacher's key: the solution of a stored grid puzzle step by step,
// from its structured clues (shipped or generated puzzles).
int explain(Arguments &a)
{
    const std::optional<QString> dbDir = a.banks(2, 2);
    if (!dbDir)
        return mistyped();
    const QString levelText = a[0], numberText = a[1];
    bool levelOk = false, numberOk = false;
    const int level = levelText.toInt(&levelOk);
    const int number = numberText.toInt(&numberOk);
    if (!levelOk || level < 1 || level > 4)
        throw toolkit::Error(QStringLiteral("Уровень — число от 1 до 4, а не «%1»").arg(levelText));
    if (!numberOk)
        throw toolkit::Error(QStringLiteral("Номер вопроса — целое число, а не «%1»").arg(numberText));
    bank::BankTables b(QStringLiteral("explain"), level);
    b.open(dbFile(*dbDir, level));
    if (number < 1 || number > bank::questionCount(b))
        throw toolkit::Error(QStringLiteral("В банке уровня %1 нет вопроса %2").arg(level).arg(number));
    const game::Question q = bank::readQuestion(b, number);
    out() << "Уровень " << level << ", вопрос " << number << ":\n  " << QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n  "))
          << "\n";
    if (q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids) {
        // a choose-one or typed question: its hint and explanation, where it has them
        if (q.hint.isEmpty() && q.explanation.isEmpty()) {
            out() << "Это не задача с таблицей, и пояснения к этому вопросу в банке нет.\n";
            return 1;
        }
        const QString answer = q.kind == game::AnswerKind::Typed ? q.answer : q.variants.value(q.right - 1);
        if (!q.hint.isEmpty())
            out() << "Подсказка: " << q.hint << "\n";
        if (!q.explanation.isEmpty())
            out() << "Пояснение: " << q.explanation << "\n";
        out() << "Ответ: " << answer << "\n";
        return 0;
    }
    // the clues must be this very puzzle's: its headings and its one answer
    if (!bank::cluesFit(q)) {
        out() << "Условия этой задачи известны программе только как текст (например, её набрали в редакторе), "
                 "поэтому показать решение по шагам нельзя.\n";
        return 1;
    }
    const puzzle::Puzzle p = game::puzzleOf(q);
    const puzzle::Reasoning r = puzzle::reason(p);
    const QStringList key = puzzle::keyLines(p, r);
    out() << key.first() << "\n";
    for (const QString &line : key.mid(1))
        out() << "  " << line << "\n";
    if (!r.solved)
        out() << "Дальше задача решается только перебором вариантов; ответ у неё один.\n  "
              << puzzle::answerLine(p, game::storedAnswer(q)) << "\n";
    return 0;
}

// generate --level L --size N --count K --difficulty D [--seed S] [--theme T] SRC_DIR
// New grid puzzles appended to the sources, each shown with its solution
// step by step for the teacher.
int generate(Arguments &a)
{
    // the tasks beyond the grids: their kinds, or new ones of a kind
    if (a.flag("--kinds"))
        return a.isEmpty() ? listKinds(a) : mistyped();
    if (a.words().contains(QLatin1String("--kind")))
        return generateTasks(a);
    const QStringList args = a.words();
    QMap<QString, QString> options;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1String("--")) && i + 1 < args.size()) {
            const QString name = args[i].mid(2);
            options[name] = args[++i];
        } else
            rest << args[i];
    }
    puzzle::Request r;
    bool ok = false, okSize = false, okCount = false;
    r.level = options.value(QStringLiteral("level")).toInt(&ok);
    ok = ok && rest.size() == 1;
    r.size = options.value(QStringLiteral("size")).toInt(&okSize);
    r.count = options.value(QStringLiteral("count")).toInt(&okCount);
    bool okSeed = false;
    // a fresh seed unless one is given; printed, so that the run can be repeated
    r.seed = options.value(QStringLiteral("seed"), QString::number(QRandomGenerator::global()->generate())).toUInt(&okSeed);
    if (!okSeed) {
        err() << "Зерно (--seed) — целое число от 0 до 4294967295, а не «" << options.value(QStringLiteral("seed")) << "»\n";
        return 1;
    }
    r.theme = options.value(QStringLiteral("theme"));
    if (!ok || !okSize || !okCount || !puzzle::difficultyOf(options.value(QStringLiteral("difficulty")), &r.difficulty))
        return mistyped();
    QFile themesFile(rest[0] + QStringLiteral("/themes.json"));
    if (!themesFile.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Файл %1 не читается").arg(themesFile.fileName()));
    const QJsonObject themes = puzzle::readThemes(themesFile.readAll(), themesFile.fileName());
    const QList<puzzle::Generated> made = puzzle::generate(themes, r);
    const QList<int> numbers = bank::appendGenerated(rest[0], r.level, made);
    out() << "Зерно: " << r.seed << " (те же задачи даст --seed " << r.seed << ")\n\n";
    for (int i = 0; i < made.size(); ++i) {
        const puzzle::Generated &g = made[i];
        out() << "Уровень " << r.level << ", вопрос " << numbers[i] << " (" << g.themes.join(QStringLiteral(", ")) << "):\n";
        for (const QString &line : g.story)
            out() << "  " << line << "\n";
        // the key as explain tells it
        const QStringList key = puzzle::keyLines(g.puzzle, g.reasoning);
        out() << key.first() << "\n";
        for (const QString &line : key.mid(1))
            out() << "  " << line << "\n";
        out() << "\n";
    }
    return 0;
}

} // namespace banktool
