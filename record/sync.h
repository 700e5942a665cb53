// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results.h"

#include <QString>
#include <QStringList>

// This computer's games copied to the classroom server: each game once,
// those the server has not had yet, marked in the file once they are there.
namespace record {

// Sends the games not yet on the server there and marks those the server
// confirmed sent. A game the server has already is not stored twice.
// Returns how many were sent; an unreachable server raises an Error and the
// games wait for the next time, as does a game the server refused (its id
// taken by another login, a value out of range), with an Error naming them.
int sendPending(ResultsFile &file, const QString &connection);
// The games to the server, each through the function that checks it; the
// ids the server confirmed, the games it refused in `refused`.
QStringList sendToServer(const QString &connection, const QList<GameRecord> &games, QStringList *refused);
// how many wait
qint64 pendingCount(const ResultsFile &file);

// With a classroom server set for this banks folder, the games of the file
// not yet sent go there; a server that does not answer (or a server.conf
// that cannot be read) keeps them waiting in the file for the next time.
void sendWhenServerSet(ResultsFile &file, const QString &banksFolder);

} // namespace record
