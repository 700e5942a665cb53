// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "games.h"

#include <QByteArray>
#include <QList>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

// The record of games: one row per game in results.sqlite, a file of its own
// beside the banks (the four bank files never hold results), or the results
// table of the classroom server.
namespace record {

// results.sqlite, opened for a while. A file that is not a results file, or
// is damaged, raises an Error naming it; a missing file is created.
class ResultsFile {
public:
    // The whole file is read through first, once a run and again when
    // another program has changed it.
    explicit ResultsFile(const QString &path);
    // The results table of the shared server (see server.h); an error says
    // in Russian what is wrong.
    static std::unique_ptr<ResultsFile> onServer(const QString &connection);
    bool server() const { return m_server; }
    // whether this login may read every game on the server (a teacher), not
    // only add its own (a pupil)
    bool mayReadAll() const;
    ~ResultsFile();
    ResultsFile(const ResultsFile &) = delete;
    ResultsFile &operator=(const ResultsFile &) = delete;

    QString path() const { return m_path; }
    // the FROM of a query over the games (as `g`) and their answers (as `a`)
    QString gamesWithAnswers() const;
    // A large file is read through as it is read: its answers once a run
    // (and again when another program has changed the file) before they are
    // first read. Damage raises an Error naming the file.
    void checkAnswers() const;
    QSqlDatabase database() const { return m_db; }

    // Stores one game in one transaction. A game whose id is stored already
    // is not stored again.
    void record(const GameRecord &g) { record(QList<GameRecord>{g}); }
    // many games in one transaction: all stored or none
    void record(const QList<GameRecord> &games);
    // A game of «Тренировка» stored and its puzzle noted as seen by its
    // player (noteTrainingSeen) in the same transaction: both or neither.
    void recordTraining(const GameRecord &g, const QByteArray &fingerprint);
    // Commits the transaction open on database() as a write of this
    // program's own: a file known whole before it stays known after it, so
    // the next opening does not read it through again. False if it failed.
    bool commitOwn();
    // the games the filter lets through, newest first; with their answers on request
    QList<GameRecord> games(const ResultsFilter &f = {}, bool withAnswers = false) const;
    // how many questions' answers are stored
    qint64 answerCount() const;
    qint64 count() const;
    // every player's name, in alphabetical order
    QStringList players() const;
    // the schools whose games a district's server holds, by code; none
    // elsewhere (a file, a school's own server)
    QStringList schools() const;
    // whether the games carry their school's code (a district's server)
    bool district() const;

    // The games not yet on the classroom server sent there (sync.h).
    int sendPending(const QString &connection);
    qint64 pendingCount() const;
    // This computer's games not yet on the classroom server, oldest first,
    // with their answers; none on the server itself.
    QList<GameRecord> unsent() const;
    qint64 unsentCount() const;
    // these games (by id) marked as on the server, in one transaction
    void markSent(const QStringList &ids);

    // «Тренировка»: the puzzles a player has seen, by fingerprint (a table
    // of its own, made the first time one is noted; this computer's file only)
    QSet<QByteArray> trainingSeen(const QString &player) const;
    void noteTrainingSeen(const QString &player, const QByteArray &fingerprint);
    // the step (from 1) of the player's last training puzzle; 0 for none
    int lastTrainingStep(const QString &player) const;
    // of each kind of task beyond the grids, the step (from 1) of the
    // player's last training task of it; a kind not played is not there
    QHash<QString, int> lastTaskSteps(const QString &player) const;
    // the filtered games' scores over time: each game while there are at
    // most maxGames, else the mean score of each level's games per day
    QList<ScorePoint> scores(const ResultsFilter &f, int maxGames = 300) const;

private:
    ResultsFile() = default;
    // reads the stored answers of these games into them
    void attachAnswers(QList<GameRecord> &games) const;
    // the games stored, with the puzzle seen by the first game's player when given
    void store(const QList<GameRecord> &games, const QByteArray &seen);
    // the statements of noteTrainingSeen, inside a transaction; the error, if one
    QSqlError noteSeen(const QString &player, const QByteArray &fingerprint);
    QString m_path; // the file, or the server as a person reads it
    QString m_name; // the connection's name
    bool m_server = false;
    QSqlDatabase m_db;
};

} // namespace record
