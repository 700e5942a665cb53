// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources.h"

#include "game/limits.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds game::Question values straight from the bank's JSON sources under SOURCE_DIR.
// shippedQuestions loads a level's questions and its separate clues file through readJson,
// converts the parts with texts and grid, and joins the two by question number. Failures are not
// reported: a file that cannot be opened or parsed becomes an empty object, whose missing members
// read as empty arrays, so an unreadable level file gives an empty list.
QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList texts(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &x : v.toArray())
        out << x.toString();
    return out;
}

game::Grid grid(const QJsonObject &o)
{
    game::Grid g;
    g.columns = texts(o[QStringLiteral("columns")]);
    g.rows = texts(o[QStringLiteral("rows")]);
    for (const QJsonValue &x : o[QStringLiteral("solution")].toArray())
        g.solution << x.toInt();
    return g;
}

} // namespace

QList<game::Question> shippedQuestions(int level)
{
    const QJsonObject source = readJson(QStringLiteral(SOURCE_DIR "assets/bank/level%1.json").arg(level));
    const QJsonObject clues = readJson(QStringLiteral(SOURCE_DIR "assets/bank/clues/level%1.json").arg(level))[QStringLiteral("clues")].toObject();
    QList<game::Question> out;
    for (const QJsonValue &v : source[QStringLiteral("questions")].toArray()) {
        const QJsonObject o = v.toObject();
        game::Question q;
        // Taken before q is appended, so the first question gets 0 + 1 = 1; the clues lookup below
        // relies on this number.
        q.number = int(out.size()) + 1;
        const QJsonValue text = o[QStringLiteral("vopr")];
        // The source holds the text either as one string or as an array of lines, which are joined
        // with CRLF.
        q.text = text.isArray() ? texts(text).join(QStringLiteral("\r\n")) : text.toString();
        q.points = o[QStringLiteral("och")].toInt();
        q.time = o[QStringLiteral("vrem")].toInt();
        const QString kind = o[QStringLiteral("kind")].toString();
        // The order matters: levels 3 and 2 fix the kind whatever the source says, while level 1
        // becomes Choice only after the table and text kinds are ruled out.
        if (level == 3) {
            q.kind = game::AnswerKind::TwoGrids;
            q.grid1 = grid(o[QStringLiteral("grid1")].toObject());
            q.grid2 = grid(o[QStringLiteral("grid2")].toObject());
        } else if (level == 2 || kind == QLatin1String(game::limits::kindTable)) {
            q.kind = game::AnswerKind::OneGrid;
            q.grid1 = grid(o);
        } else if (kind == QLatin1String(game::limits::kindText)) {
            q.kind = game::AnswerKind::Typed;
        } else if (level == 1 || kind == QLatin1String(game::limits::kindOne)) {
            q.kind = game::AnswerKind::Choice;
        } else {
            q.kind = game::AnswerKind::Unknown;
        }
        if (level == 4)
            q.kindCode = kind;
        // JSON keys are strings, so question 7 looks up "7"; a missing entry gives an empty array.
        q.clues = clues[QString::number(q.number)].toArray();
        out << q;
    }
    return out;
}
