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

// The same off the caller's thread: with a classroom server set for this
// banks folder, the file's games not yet sent go there from a thread of the
// program's own, which opens the file itself and marks what the server
// confirmed; the caller waits for no server. What is not sent when the
// program ends stays unsent in the file and goes the next time.
void sendLater(const QString &resultsFile, const QString &banksFolder);
// Waits until every send asked for is done, at most `ms`; false if one is
// still under way (tests and benchmarks).
bool waitForSending(int ms = 30000);
// whether a send is asked for or under way
bool sending();
// Those not begun are dropped, their games left unsent; the send under way
// is waited for `ms` while it waits on the server, then left to itself (it
// marks nothing after that: its games stay unsent for the next time); one
// writing the file is waited for to its end. Runs by itself, with two
// seconds, as the application ends.
void stopSending(int ms = 2000);

} // namespace record
