// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/summary.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>
#include <memory>

// The record of games: one row per game in results.sqlite, a file of its own
// beside the banks (the four bank files never hold results).
namespace record {

// how a recorded game ended
enum class Ending { AllAsked, EndOfTable, TimeOver, Abandoned };
// in Russian, as the results screen shows it
QString endingText(Ending e);
// the stored code ("all", "table", "time", "abandoned") and back
QString endingCode(Ending e);
bool endingOf(const QString &code, Ending *e);

// what became of one question asked (game::Outcome), in Russian, as the results screen shows it
QString outcomeText(game::Outcome o);
// the stored code ("right", "wrong", "skipped", "time", "none") and back
QString outcomeCode(game::Outcome o);
bool outcomeOf(const QString &code, game::Outcome *o);
// a question's kind as stored ("choice", "grid", "grids", "typed", "other")
// and in Russian
QString kindCode(game::AnswerKind kind);
QString kindText(const QString &code);

// One question asked in a game, in the order asked.
struct AnswerRecord {
    int number = 0;      // the question's number in its level's bank
    QString fingerprint; // of its text (a renumbered bank does not mix questions up)
    QString kind;        // its kind's code
    game::Outcome outcome = game::Outcome::Unanswered;
    qint64 seconds = 0;
    int hints = 0;
    QString given; // the variant's text, the typed text, or the grids' marks
    bool operator==(const AnswerRecord &) const = default;
};

struct GameRecord {
    QString id; // unique: the same game is never stored twice
    QDateTime started, ended;
    QString player, computer;
    int level = 0;      // 1..4
    int difficulty = 0; // 2 hardest .. -2 easiest
    qint64 asked = 0;
    int right = 0, wrong = 0, skipped = 0, timedOut = 0;
    int hints = 0; // "Подсказка" pressed
    int score = 0;
    qint64 seconds = 0;
    Ending ending = Ending::AllAsked;
    QList<AnswerRecord> answers; // every question asked (stored beside the game, in its transaction)
    bool operator==(const GameRecord &) const = default;
};

// which games a view shows: one player's or all (empty), one level or all (0)
struct ResultsFilter {
    QString player;
    int level = 0;
};

// A point of the score chart: one game, or the mean of a day's games when
// there are many.
struct ScorePoint {
    int level = 0;
    QDateTime when;
    double score = 0;
};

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
    // Sends the games not yet on the server there, in one transaction, and
    // marks them sent. A game the server has already is not stored twice.
    // Returns how many were sent; an unreachable server raises an Error and
    // the games wait for the next time.
    int sendPending(const QString &connection);
    qint64 pendingCount() const;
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
    // the games the filter lets through, newest first; with their answers on request
    QList<GameRecord> games(const ResultsFilter &f = {}, bool withAnswers = false) const;
    // how many questions' answers are stored
    qint64 answerCount() const;
    qint64 count() const;
    // every player's name, in alphabetical order
    QStringList players() const;

    // «Тренировка»: the puzzles a player has seen, by fingerprint (a table
    // of its own, made the first time one is noted; this computer's file only)
    QSet<QByteArray> trainingSeen(const QString &player) const;
    void noteTrainingSeen(const QString &player, const QByteArray &fingerprint);
    // the step (from 1) of the player's last training puzzle; 0 for none
    int lastTrainingStep(const QString &player) const;
    // the filtered games' scores over time: each game while there are at
    // most maxGames, else the mean score of each level's games per day
    QList<ScorePoint> scores(const ResultsFilter &f, int maxGames = 300) const;

private:
    ResultsFile() = default;
    // reads the stored answers of these games into them
    void attachAnswers(QList<GameRecord> &games) const;
    QString m_path; // the file, or the server as a person reads it
    QString m_name; // the connection's name
    bool m_server = false;
    QSqlDatabase m_db;
};

// The size from which a results file is read through table by table (48 MiB;
// tests set a small one)
void setWholeCheckBytes(qint64 bytes);

// With a classroom server set for this banks folder, the games of the file
// not yet sent go there; a server that does not answer (or a server.conf
// that cannot be read) keeps them waiting in the file for the next time.
void sendWhenServerSet(ResultsFile &file, const QString &banksFolder);

// The columns of the results table, in order, with their Russian headings.
QStringList resultsHeadings();

// The games as a table for a view: newest first, sorted by any column on
// request, fetched as the view scrolls (never all rows at once).
class ResultsModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit ResultsModel(QObject *parent = nullptr);
    // shows the games of that file that the filter lets through
    void show(const ResultsFile &file, const ResultsFilter &f);
    // lets go of the file (before it is closed)
    void release();
    void sort(int column, Qt::SortOrder order) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // a heading clicked the first time sorts the newest, the most, the last first
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void query();
    QSqlDatabase m_db;
    bool m_server = false;
    ResultsFilter m_filter;
    int m_sortColumn = 0;
    Qt::SortOrder m_order = Qt::DescendingOrder;
};

// The games as a spreadsheet in a Russian locale opens them: UTF-8 with a
// byte-order mark, fields separated by ";", a field holding ";", a quote or
// a line break quoted, lines ended by CR LF; a heading line first.
QByteArray resultsCsv(const QList<GameRecord> &games);
// Writes the file whole or not at all; a failure raises an Error naming it.
void writeResultsCsv(const QString &path, const QList<GameRecord> &games);
// The games' answers, one line per question asked, in the same form.
QByteArray answersCsv(const QList<GameRecord> &games);
// «Ответы» beside a results file: "результаты.csv" → "результаты-ответы.csv"
QString answersCsvPath(const QString &resultsPath);

} // namespace record
