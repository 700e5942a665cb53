// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync.h"

#include "codes.h"

#include "bank/server.h"
#include "toolkit/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace record {

// The games to the server, each through the function that checks it, its
// values as parameters apart from the statement; the ids the server confirmed.
QStringList sendToServer(const QString &connection, const QList<GameRecord> &games, QStringList *refused)
{
    QList<bank::ServerGame> out;
    for (const GameRecord &g : games) {
        bank::ServerGame s;
        // a computer without a name is stored with an empty one, never lost to its NOT NULL
        s.values = {g.id, stamp(g.started), stamp(g.ended), g.player, g.computer.isNull() ? QStringLiteral("") : g.computer,
                    QString::number(g.level), QString::number(g.difficulty), QString::number(g.asked), QString::number(g.right),
                    QString::number(g.wrong), QString::number(g.skipped), QString::number(g.timedOut), QString::number(g.score),
                    QString::number(g.seconds), endingCode(g.ending), QString::number(g.hints)};
        // the answers as one list: the server's function checks and stores them whole, once
        QJsonArray rows;
        for (const AnswerRecord &a : g.answers)
            rows << QJsonObject{{QStringLiteral("number"), a.number},
                                {QStringLiteral("fingerprint"), a.fingerprint},
                                {QStringLiteral("kind"), a.kind},
                                {QStringLiteral("outcome"), outcomeCode(a.outcome)},
                                {QStringLiteral("seconds"), a.seconds},
                                {QStringLiteral("hints"), a.hints},
                                {QStringLiteral("given"), a.given.left(kGivenMax)}};
        if (!rows.isEmpty())
            s.answers = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
        out << s;
    }
    return bank::recordOnServer(connection, out, refused);
}

int sendPending(ResultsFile &file, const QString &connection)
{
    const QList<GameRecord> send = file.unsent();
    if (send.isEmpty())
        return 0;
    // first the server, then the mark: a game sent but not yet marked is
    // sent again and confirmed there, never stored twice; a game the server
    // refused (its id taken by another login, a value out of range) waits
    QStringList refused;
    const QStringList confirmed = sendToServer(connection, send, &refused);
    file.markSent(confirmed);
    if (!refused.isEmpty())
        throw toolkit::Error(QStringLiteral("Сервер %1 не принял игр: %2 (%3)")
                                 .arg(bank::describeServer(connection))
                                 .arg(refused.size())
                                 .arg(refused.join(QStringLiteral("; "))));
    return int(confirmed.size());
}

qint64 pendingCount(const ResultsFile &file)
{
    return file.unsentCount();
}

void sendWhenServerSet(ResultsFile &file, const QString &banksFolder)
{
    try {
        const QString server = bank::serverConnection(banksFolder);
        if (!server.isEmpty())
            sendPending(file, server);
    } catch (const toolkit::Error &) {
    }
}

} // namespace record
