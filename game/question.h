// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/clues.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A question as a value: what the bank stores of it, without tables.
namespace game {

// A logic grid: the headings of the answer columns and of the rows, and for
// each column the row (from 1) of its "+"; a column without "+" holds the
// number of rows + 2 (limits::solutionRowFits).
struct Grid {
    QStringList columns; // naimg: limits::leastGrid..limits::mostGrid of them
    QStringList rows;    // naimv: as many as the columns
    QList<int> solution; // nomprotv (Прозорлин: prav), per column
    int size() const { return int(columns.size()); }
    bool operator==(const Grid &) const = default;
};

enum class AnswerKind {
    Choice,   // Level 1, Прозорлин "#one": variants and the right one
    OneGrid,  // Level 2, Прозорлин "#table"
    TwoGrids, // Level 3
    Typed,    // Прозорлин "#text": the answer typed exactly
    Unknown,  // Прозорлин, a kind the game does not know: shown, skipped
};

struct Question {
    int number = 0;   // from 1, in table order; given by the bank when stored
    QString text;     // lines joined by CR LF
    int points = 0;   // och: limits::leastPoints..limits::mostPoints
    int time = 0;     // vrem: seconds at "Средняя" (Levels 1 to 3), limits::leastTime(level)..limits::mostTime
    AnswerKind kind = AnswerKind::Choice;
    QStringList variants; // var: limits::leastVariants..limits::mostVariants
    int right = 0;    // prav: the right variant, from 1
    Grid grid1, grid2;
    QString answer;    // otvtext's prav: a typed answer's text, compared exactly
    QVariant kindCode; // Прозорлин's stored kind text (limits::kindOne, kindTable, kindText); null when none was stored
    QVariant size;     // an unknown kind's stored kol (null when none)
    QJsonArray clues;  // a grid puzzle's structured clues, in the clue files' form; empty when typed by hand
    QString hint;        // Level 1's and Прозорлин's choose-one and typed questions: the first step (empty: none)
    QString explanation; // and the two to six sentences that lead to the answer (empty: none)
    bool operator==(const Question &) const = default;
};

// a short fingerprint of a question's text (line ends as stored or typed
// alike): the record of answers tells a changed question from its old text
inline QByteArray textFingerprint(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QCryptographicHash::hash(t.trimmed().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
}

// The fingerprint the record of answers keeps of a question asked: its
// text's fingerprint, ":", and 16 hex digits of SHA-1 over what the child is
// asked and what counts as right: the text (line ends as stored or typed
// alike), the kind, the variants and the right one, the grids with their
// solutions, the typed answer, an unknown kind's stored kind and size. Not
// its number, points or time, nor what the program keeps beside it (hint,
// explanation, structured clues): a question whose variants were changed, or
// another one of the same text, has another fingerprint; one whose points
// were changed keeps its own. (Answers recorded before the content was
// fingerprinted keep the text's fingerprint alone.)
inline QByteArray questionFingerprint(const Question &q)
{
    auto grid = [](const Grid &g) {
        QJsonArray solution;
        for (int row : g.solution)
            solution << row;
        return QJsonArray{QJsonArray::fromStringList(g.columns), QJsonArray::fromStringList(g.rows), solution};
    };
    QString text = q.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const bool grids = q.kind == AnswerKind::OneGrid || q.kind == AnswerKind::TwoGrids;
    const QJsonArray content{text.trimmed(),
                             int(q.kind),
                             q.kindCode.isNull() ? QJsonValue() : QJsonValue(q.kindCode.toString()),
                             QJsonArray::fromStringList(q.variants),
                             q.kind == AnswerKind::Choice ? q.right : 0,
                             grids ? grid(q.grid1) : QJsonArray(),
                             q.kind == AnswerKind::TwoGrids ? grid(q.grid2) : QJsonArray(),
                             q.answer,
                             q.size.isNull() ? QJsonValue() : QJsonValue(q.size.toInt())};
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Compact);
    return textFingerprint(q.text) + ':' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
}

// the text's part of a recorded fingerprint (all of one recorded before the
// content was fingerprinted), and its content's part ("" for such a one)
inline QString fingerprintOfText(const QString &fingerprint)
{
    return fingerprint.section(QLatin1Char(':'), 0, 0);
}
inline QString fingerprintOfContent(const QString &fingerprint)
{
    return fingerprint.section(QLatin1Char(':'), 1);
}

// The puzzle a grid question and its clues describe (a clue not understood
// left out; each clue that does not know its sentence finds it in the text).
inline puzzle::Puzzle puzzleOf(const Question &q)
{
    puzzle::Puzzle p;
    p.columns = q.grid1.columns;
    p.rows << q.grid1.rows;
    if (q.kind == AnswerKind::TwoGrids)
        p.rows << q.grid2.rows;
    for (const QJsonValue &v : q.clues) {
        puzzle::Clue c;
        if (puzzle::clueFromJson(v.toObject(), &c))
            p.clues << c;
    }
    puzzle::findSentences(p, q.text);
    return p;
}

// its stored answer: per grid, per column, the row from 0
inline puzzle::Assignment storedAnswer(const Question &q)
{
    puzzle::Assignment a;
    for (const Grid *g : {&q.grid1, &q.grid2}) {
        if (g == &q.grid2 && q.kind != AnswerKind::TwoGrids)
            break;
        QList<int> rows;
        for (int r : g->solution)
            rows << r - 1;
        a << rows;
    }
    return a;
}

} // namespace game
