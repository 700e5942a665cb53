// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/solver.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A measure of each child and of each question on one scale (the Elo rating
// of adaptive practice): the chance of a right answer is the logistic of the
// child's ability minus the question's difficulty, and after every answer
// both move toward what happened, by a step that shrinks as more answers of
// each are known. No widgets, no tables.
namespace game {

// the kinds of grid puzzle, as the record of answers names them; the other
// kinds of task go by their own ids ("sequence", "oddword", ...)
inline const QString kOneGrid = QStringLiteral("grid");
inline const QString kTwoGrids = QStringLiteral("grids");

// A value on the scale with the number of answers it was learned from.
struct Rating {
    double value = 0;
    int answers = 0;
    bool operator==(const Rating &) const = default;
};

// How one answer ended, as the model counts it.
enum class Result {
    Right,
    Wrong,
    TimedOut, // counts as wrong
    Skipped,  // counts as wrong
};

// What an answer counts for, from 0 (wrong) to 1 (right at once): a wrong
// answer, a time-out or a skip 0; a right answer 1, less a quarter for each
// hint taken, but never below a quarter. When the question had a time limit
// (limitSeconds > 0), a right answer given in the second half of it loses up
// to a fifth more, growing evenly to the limit. Any seconds, hints or limit
// give a value in 0..1.
double answerScore(Result r, int hints = 0, double seconds = 0, double limitSeconds = 0);

// The question keys: a stored question by its level, number and text's
// fingerprint ("L2 15 ab12cd34ef56"); a generated one by its kind, the
// parameters that set its difficulty and its grade ("grids {"size":4} hard");
// a grid puzzle of the training by its grids, size and grade.
QString storedQuestion(int level, int number, const QString &fingerprint);
QString generatedQuestion(const QString &kind, const QJsonObject &params, puzzle::Grade grade);
QString gridQuestion(int grids, int size, puzzle::Grade grade);
// "grid" or "grids"
QString gridKind(int grids);

// The settings of the model; the defaults are the ones the benchmark
// (tools/benchmarks/bench-learner) measured best on a simulated class.
struct LearnerSettings {
    // the step of a player's values after n answers: a / (1 + b n), never
    // below floor (children keep learning: the estimate must keep up)
    double playerA = 1.0, playerB = 0.05, playerFloor = 0.1;
    // the step of a question's difficulty after n answers (from every child;
    // a question does not change, its difficulty settles)
    double questionA = 1.0, questionB = 0.2, questionFloor = 0;
    // how much of a player's step goes to the overall ability and to the
    // kind's own part
    double overallShare = 0.4, kindShare = 0.3;
    // a new player: ageSlope per year of age from the middle of the scale at ageMiddle
    double ageSlope = 0.3, ageMiddle = 10;
    // a new question from the solver's effort: effortSlope * ln(effort / effortMiddle) + effortShift
    double effortSlope = 1.0, effortMiddle = 12, effortShift = -1.1;
};

class Learner {
public:
    // Every value stays within ±limit; answers are counted up to maxAnswers.
    static constexpr double limit = 10;
    static constexpr int maxAnswers = 1000000;

    explicit Learner(const LearnerSettings &settings = {});
    const LearnerSettings &settings() const { return m_settings; }

    // ---- players
    bool knowsPlayer(const QString &player) const { return m_players.contains(player); }
    // A player not known yet starts from their age (the results screen's
    // «Возраст», 0 for not given) or, without one, from the mean overall
    // ability of the players known, or the middle of the scale when there are
    // none. A known player is left as they are.
    void startPlayer(const QString &player, int age = 0);
    // where a new player of this age (0: not given) starts
    double startingAbility(int age) const;
    // the overall ability, and the ability in one kind of task (the overall
    // one and the kind's own part); a player not known: where one would start
    double ability(const QString &player) const;
    double ability(const QString &player, const QString &kind) const;
    // answers seen: all, or of one kind
    int answers(const QString &player) const;
    int answers(const QString &player, const QString &kind) const;
    QStringList players() const { return m_players.keys(); }
    // the kinds this player has answered
    QStringList kinds(const QString &player) const;
    // The stored values: the overall rating under "", each kind's own part
    // under its id. Setting them replaces the player's; values are clamped.
    QHash<QString, Rating> playerRatings(const QString &player) const;
    void setPlayerRatings(const QString &player, const QHash<QString, Rating> &ratings);

    // ---- questions
    bool knowsQuestion(const QString &question) const { return m_questions.contains(question); }
    // A question not known yet starts from the solver's effort (its own
    // measure of the reasoning it takes), mapped once onto the scale; an
    // effort of 0 or less (not measured) starts in the middle of the scale.
    void startQuestion(const QString &question, int effort);
    double startingDifficulty(int effort) const;
    // a question not known: where one of that effort would start
    double difficulty(const QString &question, int effort = 0) const;
    int questionAnswers(const QString &question) const { return m_questions.value(question).answers; }
    const QHash<QString, Rating> &questions() const { return m_questions; }
    void setQuestion(const QString &question, const Rating &rating);

    // ---- answers
    // the chance this player answers this question of this kind right
    double chance(const QString &player, const QString &kind, const QString &question, int effort = 0) const;
    // One answer (its score from answerScore) moves the player's overall
    // ability, their ability in the kind and the question's difficulty toward
    // what happened; a player or question not known yet is started first
    // (the player without an age, the question from the effort). Returns the
    // chance that was expected before. A score that is not a number changes
    // nothing.
    double answered(const QString &player, const QString &kind, const QString &question, double score, int effort = 0);

    // the step after n answers
    double playerStep(int answers) const;
    double questionStep(int answers) const;

private:
    struct Player {
        Rating overall;
        QHash<QString, Rating> kinds; // each kind's own part
    };
    LearnerSettings m_settings;
    QHash<QString, Player> m_players;
    QHash<QString, Rating> m_questions;
    double m_abilitySum = 0; // of every player's overall ability: the class's mean at once
};

// the logistic of x, 0..1 for any x (not a number: one half)
double logistic(double x);

// One question the chooser may ask.
struct Candidate {
    QString question; // its key
    QString kind;
    int effort = 0;          // the solver's, for a question the model does not know yet
    bool repeatable = false; // a generated class of puzzles: each time a new puzzle of it
};

// The candidates in the order to ask them, by index: the expected chance of
// a right answer nearest the target first (the target kept within 0.6..0.9
// as the chooser keeps it); candidates equally near keep the order given.
QList<int> byChance(const Learner &learner, const QString &player, const QList<Candidate> &candidates, double target);

// Picks the next question so that the expected chance of a right answer is
// about the target, from the kinds offered, taking the kinds in turn when
// there are several (the one asked least lately first) and never asking a
// question twice (a generated class may come again: its puzzle is new).
class Chooser {
public:
    static constexpr double lowest = 0.6, highest = 0.9;
    // the target is kept within 0.6..0.9 (0.75 when not a number)
    explicit Chooser(double target = 0.75);
    void setTarget(double target);
    double target() const { return m_target; }
    // The index of the candidate to ask next, or -1 when none is left.
    int choose(const Learner &learner, const QString &player, const QList<Candidate> &candidates) const;
    // the question was asked: not again, and its kind to the back of the turn
    void asked(const Candidate &c);
    // questions asked already (say, in an earlier session)
    void setAsked(const QSet<QString> &questions) { m_asked = questions; }
    bool wasAsked(const QString &question) const { return m_asked.contains(question); }

private:
    double m_target;
    QSet<QString> m_asked;
    QHash<QString, qint64> m_lastOfKind; // when each kind was last asked
    qint64 m_clock = 0;
};

} // namespace game
