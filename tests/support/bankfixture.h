// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/questions.h"
#include "bank/store.h"
#include "bankrows.h"
#include "storemirror.h"
#include "testsupport.h"

#include <QFileInfo>

#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Small banks written by the tests themselves.

// A Level 1 question: its text, variants, the right one (from 1), points, time.
struct ChoiceQuestion {
    QString vopr;
    QStringList variants;
    int prav = 1;
    int och = 5;
    int vrem = 30;
    QString hint, explanation; // kept beside the question; none at first
};

// Writes a new Level 1 bank file holding these questions, numbered 1, 2, ...
inline void writeLevel1Bank(const QString &path, const QList<ChoiceQuestion> &questions)
{
    QFile::remove(path);
    bank::createBank(path, 1);
    OpenBank b(path, 1);
    for (const ChoiceQuestion &q : questions) {
        game::Question v;
        v.text = q.vopr;
        v.variants = q.variants;
        v.right = q.prav;
        v.points = q.och;
        v.time = q.vrem;
        v.hint = q.hint;
        v.explanation = q.explanation;
        bank::appendQuestion(b, v);
    }
}

// A grid puzzle of Level 2 (one grid) or Level 3 (two): the columns, per
// grid the rows and, per column, the row (from 1) of its "+".
struct GridQuestion {
    QString vopr;
    QStringList columns;
    QList<QStringList> rows;
    QList<QList<int>> solutions;
    int och = 10;
    int vrem = 60;
    QJsonArray clues; // in the clue files' form; none at first
};

// Writes a new Level 2 or Level 3 bank file holding these puzzles, numbered 1, 2, ...
inline void writeGridBank(const QString &path, int level, const QList<GridQuestion> &questions)
{
    QFile::remove(path);
    bank::createBank(path, level);
    OpenBank b(path, level);
    for (const GridQuestion &q : questions) {
        const int size = int(q.columns.size());
        game::Question v;
        v.kind = level == 2 ? game::AnswerKind::OneGrid : game::AnswerKind::TwoGrids;
        v.text = q.vopr;
        v.points = q.och;
        v.time = q.vrem;
        v.grid1 = {q.columns, q.rows[0], q.solutions[0].mid(0, size)};
        if (level == 3)
            v.grid2 = {q.columns, q.rows[1], q.solutions[1].mid(0, size)};
        v.clues = q.clues;
        bank::appendQuestion(b, v);
    }
}

// A Прозорлин question: kind "#one" (variants, prav), "#table" (columns,
// rows, solution) or "#text" (answer); any other kind gets no child rows.
struct MixedQuestion {
    QString kind;
    QString vopr;
    int och = 5;
    QStringList variants;
    int prav = 1;
    QStringList columns;
    QStringList rows;
    QList<int> solution;
    QString answer;
    QString hint; // "#one" and "#text": kept beside the question; none at first
};

inline void writeLevel4Bank(const QString &path, const QList<MixedQuestion> &questions)
{
    QFile::remove(path);
    bank::createBank(path, 4);
    OpenBank b(path, 4);
    for (const MixedQuestion &q : questions) {
        game::Question v;
        v.text = q.vopr;
        v.points = q.och;
        v.kindCode = q.kind;
        if (q.kind == QLatin1String("#one")) {
            v.kind = game::AnswerKind::Choice;
            v.variants = q.variants;
            v.right = q.prav;
        } else if (q.kind == QLatin1String("#table")) {
            v.kind = game::AnswerKind::OneGrid;
            v.grid1 = {q.columns, q.rows, q.solution};
        } else if (q.kind == QLatin1String("#text")) {
            v.kind = game::AnswerKind::Typed;
            v.answer = q.answer;
        } else {
            v.kind = game::AnswerKind::Unknown;
            v.size = 0;
        }
        v.hint = q.hint;
        bank::appendQuestion(b, v);
    }
}

// Every row of a table in table order, its fields joined by "|"; a NULL field
// shows as nullText. On the server store the test's own banks are read from
// the server, other files as they are (bankFileRows).
inline QStringList tableRows(const QString &path, int level, const char *table, const QString &nullText = QString())
{
    const QString server = storeConnection();
    const bool onServer = !server.isEmpty() && FakeServices::current
        && QFileInfo(path).absoluteFilePath() == QFileInfo(FakeServices::current->folder() + QStringLiteral("db/") + bank::bankDef(level).file).absoluteFilePath();
    if (!onServer)
        return bankFileRows(path, level, table, nullText);
    FakeServices::current->mirrorChangedBanks();
    bank::BankTables b(QStringLiteral("rows"), level);
    b.openServer(server);
    return tableRowsOf(b, level, table, nullText);
}

// Leaves beside a bank file the journal of a write that never finished, as a
// program killed in the middle of a save does: the next connection to the
// file rolls it back, undoing what deleteSql had begun.
inline bool leaveHotJournal(const QString &path, const QString &deleteSql)
{
    const QString name = QStringLiteral("hot#") + path;
    bool ok = false;
    QByteArray journal;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // synchronous off: the journal's header says "every record to its end"
            ok = q.exec(QStringLiteral("PRAGMA synchronous=OFF")) && q.exec(QStringLiteral("BEGIN IMMEDIATE"))
                && q.exec(deleteSql);
            QFile j(path + QStringLiteral("-journal"));
            ok = ok && j.open(QIODevice::ReadOnly);
            journal = j.readAll();
            q.exec(QStringLiteral("ROLLBACK"));
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    QFile j(path + QStringLiteral("-journal"));
    return ok && !journal.isEmpty() && j.open(QIODevice::WriteOnly) && j.write(journal) == journal.size();
}
