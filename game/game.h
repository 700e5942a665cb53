// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/gridmarks.h"
#include "puzzle/hint.h"
#include "choicehelp.h"
#include "rules.h"
#include "summary.h"

#include "question.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

// A game of one level, without widgets and without tables: the settings, the
// order of questions, the countdown and the pauses, judging, the score and
// the ends of a game. The screen's timer calls tick(); tests call it
// directly. What happens is reported through signals; a screen shows it.
namespace game {

// Where a game's questions come from: the level's bank as it was when the
// screen was activated. question() raises toolkit::Error for a question the
// bank cannot give whole.
class QuestionSource {
public:
    virtual ~QuestionSource() = default;
    // why the bank cannot be played at all (a damaged file); empty if it can
    virtual QString damage() = 0;
    // the number of questions
    virtual int count() = 0;
    // the number of the question stored in the last row
    virtual int lastRowNumber() = 0;
    virtual Question question(int number) = 0;
};

// What the player gave: the chosen variant (from 0; -1 for none), the marks
// of the grids, the typed text. Each kind of question reads its part.
struct Answer {
    int chosen = -1;
    puzzle::GridMarks grid1, grid2;
    QString typed;
};

// A question answered wrongly or left to time out, for «Разбор ошибок».
struct Missed {
    Question question;
    bool timedOut = false;
    QString given; // the answer given, as the child saw it ("" for a grid or none)
    int asked = 0; // its place in the game, from 1, as «Вопрос 2 из 5» told it
};


enum class Phase {
    Settings, // after activation: the settings panel
    Open,     // a question waits for its answer
    Pause,    // answered or timed out; the bar measures the pause
    Ended,    // the final message is up; only a new activation starts again
};

// How a line goes into the status memo.
enum class StatusMode {
    Replace, // the memo emptied, then the line
    Append,  // the line added below what is there
    Clear,   // the memo emptied, no line
    Final,   // the memo emptied, turned bold for good, then the line
};

class Game : public QObject {
    Q_OBJECT
public:
    explicit Game(int level, QObject *parent = nullptr);

    const LevelRules &rules() const { return m_rules; }

    // the clock a summary takes its times from (by default the system's)
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // Activation: a game in progress is abandoned; the timer stops, the
    // countdown is on, the difficulty value 0 and the score 0.
    void reset();
    // a difficulty text picked or typed; any other text changes nothing
    void setDifficultyText(const QString &text);
    void setTimed(bool on);
    // A typed answer judged as the child may type it (letter case, «ё»,
    // spaces, a final full stop forgiven: see typedAnswerMatches) instead of
    // character for character. Off unless the player turns it on.
    void setForgivingTyped(bool on) { m_forgivingTyped = on; }

    // The questions of the games started from now on in this order (their
    // numbers in the bank), from the first again once all were asked; the
    // random or the bank's order as before when empty. Numbers outside the
    // bank are passed over.
    void setOrder(const QList<int> &numbers) { m_order = numbers; }
    const QList<int> &order() const { return m_order; }
    // Starts a game of `limit` questions (a negative limit ends it at once).
    // Returns why it cannot start (no game then), or an empty text.
    QString start(int limit, bool randomOrder, QuestionSource &source);
    // the player's answer to the open question
    void answer(const Answer &a);
    // the skip button: the next question at once, the score unchanged
    void skip();
    // one second of the timer
    void tick();
    // whether "Подсказка" helps on the open question: a grid, or (Level 1
    // and Прозорлин) a choose-one or typed question with something to tell
    bool hintable() const;
    // "Подсказка" on the open grid question: what to look at next in the
    // marks given. It is counted (but for "every cell is right"): a right
    // answer after N hints gives the question's points halved N times (at
    // least 1). Nothing when no grid question is open.
    std::optional<puzzle::Hint> hint(const Answer &a);
    int hintsThisQuestion() const { return m_hints; }
    // "Подсказка" on the open choose-one or typed question (Level 1,
    // Прозорлин): its hint, then a wrong variant ruled out (see ChoiceHelp),
    // said in the status box and counted as a grid's hint is. Nothing when
    // it has nothing to tell.
    std::optional<ChoiceHint> choiceHint();
    // the open question's variants ruled out by hints, from 0
    const QList<int> &ruledOut() const { return m_choiceHelp.ruledOut(); }
    // «Почему?» in the pause after an answer: the pause waits (the timer
    // stops) until skip() moves on, as the pause's end would have
    void holdPause();
    // the key of the current grid question: the steps in the story's words
    // and the whole answer; without clues, the answer alone
    QStringList key() const;
    // the questions of this game answered wrongly or timed out, in order
    const QList<Missed> &missed() const { return m_missed; }
    // a missed question told for the review: the question, the answer
    // given, the right answer (a grid's with its key)
    static QStringList review(const Missed &m);
    // a grid question's key: the steps and the answer; without clues, the answer alone
    static QStringList gridKey(const Question &q);

    // what the game is at
    Phase phase() const { return m_phase; }
    const Question &question() const { return m_question; }
    qint64 askedCount() const { return m_asked; }
    int bankSize() const { return m_bankSize; }
    int currentQuestion() const { return m_current; }
    bool questionClosed() const { return m_closed; }
    bool timeLimited() const { return m_timeLimited; }
    int difficultyIndex() const { return m_difficulty; }
    int score() const { return m_score; }
    int barPosition() const { return m_barPos; }
    int barMax() const { return m_barMax; }
    bool timerRunning() const { return m_timer; }
    // the summary so far (whole once finished() was sent)
    GameSummary summary() const;
    // The game left in the middle (its screen left, the program ending):
    // over for the player and summed up as it stands now.
    GameSummary leftSummary() const;

signals:
    // a game began: the first question follows
    void started();
    void questionShown(const Question &q);
    void status(const QString &line, StatusMode mode);
    void controlsEnabled(bool on);
    void scoreChanged(int score);
    void barChanged(int position, int max);
    void timerChanged(bool running);
    void verdictGiven(bool right, int change);
    void timedOut();
    void finished(const GameSummary &summary);

private:
    void next();
    void open();
    void close();
    void verdict(bool right);
    void timeOut();
    void tickThenPause();
    void tickThenNext();
    void tickWholeGame();
    void setBar(int position, int max);
    void setTimer(bool on);
    void enable(bool on);
    void end(GameEnd how, const QString &line, StatusMode mode);
    void refuse(const QString &why);
    // why the answer cannot be judged yet; empty if it can
    QString unjudgeable(const Answer &a) const;
    bool isRight(const Answer &a) const;

    const LevelRules &m_rules;
    std::function<QDateTime()> m_now;
    QuestionSource *m_source = nullptr;

    Phase m_phase = Phase::Settings;
    Question m_question;
    qint64 m_asked = 0;
    int m_limit = 0;
    int m_bankSize = 0;
    int m_lastRow = 0;
    int m_current = 0;
    int m_previous = 0;
    bool m_timeLimited = true;
    int m_difficulty = 0;
    int m_chosenDifficulty = 0; // what the settings showed at start
    bool m_forgivingTyped = false;
    bool m_closed = false;
    int m_hints = 0; // on the open question
    puzzle::HintTally m_hintTally;
    ChoiceHelp m_choiceHelp; // the open choose-one or typed question's hints
    QDateTime m_shownAt; // when the open question was shown
    // the open question's row of the record: its outcome and what was given
    void settle(Outcome outcome, const QString &given = QString());
    QList<Missed> m_missed;
    QString m_given; // the answer given to the open question
    int m_score = 0;
    int m_barPos = 0;
    int m_barMax = kGameSecondsAtStart;
    bool m_timer = false;
    bool m_random = true;
    QList<int> m_order;     // as set
    QList<int> m_playOrder; // this game's: the set order within the bank
    GameSummary m_summary;
};

} // namespace game
