// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder.h"
#include "abilities.h"

#include "codes.h"
#include "results.h"
#include "sync.h"

#include "bank/server.h"
#include "bank/serverlearner.h"
#include "toolkit/error.h"

#include <QSysInfo>
#include <QUuid>

namespace record {

AnswerRecord answerRecord(const game::AskedQuestion &a)
{
    AnswerRecord r;
    r.number = a.number;
    r.fingerprint = QString::fromLatin1(a.fingerprint);
    r.kind = kindCode(a.kind);
    r.outcome = a.outcome;
    r.seconds = a.seconds;
    r.hints = a.hints;
    r.given = a.given;
    return r;
}

std::optional<GameRecord> gameRecord(const game::GameSummary &s, const QString &player, const QString &computer)
{
    GameRecord g;
    switch (s.end) {
    case game::GameEnd::AllAsked:
        g.ending = Ending::AllAsked;
        break;
    case game::GameEnd::EndOfTable:
        g.ending = Ending::EndOfTable;
        break;
    case game::GameEnd::TimeOver:
        g.ending = Ending::TimeOver;
        break;
    case game::GameEnd::Abandoned:
        g.ending = Ending::Abandoned;
        break;
    case game::GameEnd::Refused:
        if (s.asked == 0)
            return std::nullopt; // the bank could not be played: no game to record
        g.ending = Ending::Abandoned; // cut off when the bank stopped giving questions
        break;
    }
    g.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    g.started = s.started;
    g.ended = s.ended < s.started ? s.started : s.ended;
    g.player = player;
    g.computer = computer;
    g.level = s.level;
    g.difficulty = s.difficulty;
    g.asked = s.asked;
    g.right = s.right;
    g.wrong = s.wrong;
    g.skipped = s.skipped;
    g.timedOut = s.timedOut;
    g.hints = s.hints;
    g.score = s.score;
    g.seconds = g.started.secsTo(g.ended);
    for (const game::AskedQuestion &a : s.answers)
        g.answers << answerRecord(a);
    return g;
}

Recorder::Recorder(const QString &resultsFile, const QString &banksFolder, int age)
    : m_results(resultsFile), m_banks(banksFolder), m_age(age)
{
}

void Recorder::keep(const game::GameSummary &s, const QString &player)
{
    write(s, player, {});
}

void Recorder::keepTraining(const game::GameSummary &s, const QString &player, const QByteArray &fingerprint)
{
    write(s, player, fingerprint);
}

void Recorder::write(const game::GameSummary &s, const QString &player, const QByteArray &seen)
{
    const std::optional<GameRecord> g = gameRecord(s, player, QSysInfo::machineHostName());
    if (!g)
        return;
    ResultsFile file(m_results);
    // the game and its puzzle noted as seen in one transaction
    if (seen.isEmpty())
        file.record(*g);
    else
        file.recordTraining(*g, seen);
    // the measure of the child and of the questions learns from it; then,
    // with a classroom server, the game goes there off this thread (or waits
    // in the file), sending and learning not writing the file at once
    try {
        Abilities(file).learn(*g, m_age);
    } catch (const toolkit::Error &) {
        sendLater(m_results, m_banks);
        throw;
    }
    sendLater(m_results, m_banks);
}

game::Learner Recorder::learner(bool classQuestions) const
{
    ResultsFile file(m_results);
    game::Learner l;
    Abilities(file).load(l);
    if (!classQuestions)
        return l;
    // with a classroom server, each question's difficulty as every child of the class taught it
    try {
        const QString server = bank::serverConnection(m_banks);
        if (!server.isEmpty()) {
            const QHash<QString, game::Rating> questions = bank::serverQuestionRatings(server);
            for (auto it = questions.cbegin(); it != questions.cend(); ++it)
                l.setQuestion(it.key(), it.value());
        }
    } catch (const toolkit::Error &) {
        // a server away or older than the model: this computer's own
    }
    return l;
}

TrainingHistory Recorder::training(const QString &player) const
{
    ResultsFile file(m_results);
    return {file.lastTrainingStep(player), file.trainingSeen(player), file.lastTaskSteps(player)};
}

} // namespace record
