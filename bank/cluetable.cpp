// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluetable.h"
#include "questions.h"

#include "puzzle/clues.h"
#include "toolkit/error.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace bank {

using toolkit::Error;

namespace {

// Keeps each grid puzzle's clue list as one row of JSON text and checks that the lists lead to the
// stored answers. Reading treats an absent table as no clues, while writing creates it in a file
// bank and refuses on a server. Replacing deletes the old row and then goes through writeClues.
// clueDefects walks the stored rows and hands each grid question to cluesFit, which solves the
// puzzle. Failed statements surface as exceptions from Connection::run.
bool hasTable(Connection &c)
{
    return c.hasTable(QStringLiteral("clues"), QStringLiteral("Условия задач не читаются"));
}

// every stored clue list: the question number and its text
QList<QPair<int, QString>> storedLists(Connection &c)
{
    QList<QPair<int, QString>> out;
    if (!hasTable(c))
        return out;
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT nom, clues FROM clues ORDER BY nom"));
    c.run(q, QStringLiteral("Условия задач не читаются"));
    while (q.next())
        out << qMakePair(q.value(0).toInt(), q.value(1).toString());
    return out;
}

} // namespace

bool keepsClues(int level)
{
    return level >= 2 && level <= 4;
}

QJsonArray readClues(Connection &c, int number)
{
    if (!keepsClues(c.level()))
        return {};
    // When the connection has already read this question ahead, its clues are taken from there
    // without another query; null means it has none.
    if (c.readAhead(number)) {
        const QVariant clues = c.cluesAhead();
        return clues.isNull() ? QJsonArray() : QJsonDocument::fromJson(clues.toString().toUtf8()).array();
    }
    if (!hasTable(c))
        return {};
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT clues FROM clues WHERE nom = ?"));
    q.addBindValue(number);
    c.run(q, QStringLiteral("Условия задачи %1 не читаются").arg(number));
    // Text that is not a JSON array comes back as an empty list, just like a missing row;
    // clueDefects is where the difference shows.
    return q.next() ? QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array() : QJsonArray();
}

void writeClues(Connection &c, int number, const QJsonArray &clues)
{
    // Tested before the level, so a Level 1 question with an empty list passes without an error.
    if (clues.isEmpty())
        return;
    if (!keepsClues(c.level()))
        throw Error(QStringLiteral("В банке уровня %1 условий задач не бывает").arg(c.level()));
    QSqlQuery q(c.database());
    if (!hasTable(c)) {
        if (c.onServer())
            throw Error(QStringLiteral("В банке на сервере нет таблицы условий задач: обновите его командой "
                                       "«myslebor-bank upgrade-server»; ничего не сохранено"));
        // In SQLite creating a table is part of the transaction, so a rollback by the caller takes
        // the table away again.
        q.prepare(QStringLiteral("CREATE TABLE clues (nom INTEGER NOT NULL, clues TEXT NOT NULL)"));
        c.run(q, QStringLiteral("Таблица условий задач не создаётся"));
        // One list per question: a second insert for the same number fails, which is why
        // replaceClues deletes first.
        q.prepare(QStringLiteral("CREATE UNIQUE INDEX clues_nom ON clues (nom)"));
        c.run(q, QStringLiteral("Таблица условий задач не создаётся"));
    }
    q.prepare(QStringLiteral("INSERT INTO clues (nom, clues) VALUES (?, ?)"));
    q.addBindValue(number);
    q.addBindValue(QString::fromUtf8(QJsonDocument(clues).toJson(QJsonDocument::Compact)));
    c.run(q, QStringLiteral("Условия задачи %1 не сохраняются").arg(number));
}

void removeCluesFrom(Connection &c, int number)
{
    if (!keepsClues(c.level()) || !hasTable(c))
        return;
    QSqlQuery q(c.database());
    // With number 5 the lists of 5, 6 and later go, and that of 4 stays.
    q.prepare(QStringLiteral("DELETE FROM clues WHERE nom >= ?"));
    q.addBindValue(number);
    c.run(q, QStringLiteral("Условия задач не удаляются"));
}

void replaceClues(Connection &c, int number, const QJsonArray &clues)
{
    // A level without clues skips the delete, and writeClues then rejects a list that is not
    // empty.
    if (keepsClues(c.level()) && hasTable(c)) {
        QSqlQuery q(c.database());
        q.prepare(QStringLiteral("DELETE FROM clues WHERE nom = ?"));
        q.addBindValue(number);
        c.run(q, QStringLiteral("Условия задачи %1 не заменяются").arg(number));
    }
    writeClues(c, number, clues);
}

bool cluesFit(const game::Question &q)
{
    if (q.clues.isEmpty() || (q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids))
        return false;
    const puzzle::Puzzle p = game::puzzleOf(q);
    if (p.clues.size() != q.clues.size())
        return false; // a clue not understood
    const QList<puzzle::Assignment> answers = puzzle::solutions(p);
    // Two solutions fail even if the stored answer is one of them. The size is tested first, so
    // first() is not called on an empty list.
    return answers.size() == 1 && answers.first() == game::storedAnswer(q);
}

QStringList clueDefects(BankTables &bank)
{
    QStringList defects;
    if (!keepsClues(bank.level()))
        return defects;
    const int count = questionCount(bank);
    for (const auto &[number, text] : storedLists(bank.connection())) {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(text.toUtf8(), &e);
        // Text that does not parse gives a null document, which is no array either, so one test
        // covers both cases.
        if (!d.isArray()) {
            defects << QStringLiteral("Условия задачи %1 — не список условий: %2").arg(number).arg(e.errorString());
            continue;
        }
        // In a bank of 20 questions a list for number 21 is reported here, before readQuestion is
        // asked for it.
        if (number < 1 || number > count) {
            defects << QStringLiteral("Условия записаны для задачи %1, а такого вопроса в банке нет").arg(number);
            continue;
        }
        const game::Question q = readQuestion(bank, number);
        if (q.kind != game::AnswerKind::OneGrid && q.kind != game::AnswerKind::TwoGrids)
            defects << QStringLiteral("Условия записаны для вопроса %1, а это не задача с таблицей").arg(number);
        else if (!cluesFit(q))
            defects << QStringLiteral("Условия задачи %1 не дают ровно её ответ: по ним ответ другой, их несколько или "
                                      "условие называет то, чего в таблице нет").arg(number);
    }
    return defects;
}

} // namespace bank
