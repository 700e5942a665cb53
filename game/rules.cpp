// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules.h"

#include "names.h"

namespace game {

namespace {

// Keeps what differs between the levels in one constant table and turns difficulty values into
// texts and back. A caller takes a level's row through rulesOf and reads its fields; nothing here
// changes while a game runs. Typed answers are compared here as well: both texts pass through the
// same typedForm, so a difference it removes cannot make an answer wrong.
const char *const kFinal = "Вы ответили на все вопросы! Ваш результат ";

// The rows must stay in level order: rulesOf indexes them by position and does not look at their
// level field.
const LevelRules kRules[4] = {
    {.level = 1,
     .helpFile = "help/help1lev.rtf",
     .timeBox = true,
     .previousBeforeFirst = 1,
     .countdownPerD = -5,
     .wholeGameCountdown = false,
     .rightPerD = 10,
     .wrongPerD = 0,
     .tick = TickRule::TimeOutThenPause,
     .check = AnswerCheck::ChoiceMade,
     .rightMessage = "Вы ответили правильно! Поздравляю!",
     .wrongMessage = "Вы ответили неправильно.",
     .timeOutMessage = "Время вышло!",
     .finalMessage = "Вы ответили на все вопросы! Ваш результат: ",
     .endOfTable = true,
     .emptiesStatusOnOpen = true,
     .clearsQuestionAtEnd = true},
    {.level = 2,
     .helpFile = "help/help2lev.rtf",
     .timeBox = true,
     .previousBeforeFirst = 0,
     .countdownPerD = -10,
     .wholeGameCountdown = false,
     .rightPerD = 20,
     .wrongPerD = 20,
     .tick = TickRule::TimeOutThenNext,
     .check = AnswerCheck::OneGridOnePlus,
     .rightMessage = "Поздравляем! Вы ответили правильно!",
     .wrongMessage = "Вы ответили неправильно! Сначала думайте, а потом сдавайте!",
     .timeOutMessage = "Извините! Время вышло!",
     .finalMessage = kFinal,
     .endOfTable = false,
     .emptiesStatusOnOpen = true,
     .clearsQuestionAtEnd = true},
    {.level = 3,
     .helpFile = "help/help3lev.rtf",
     .timeBox = true,
     .previousBeforeFirst = 0,
     .countdownPerD = 10,
     .wholeGameCountdown = false,
     .rightPerD = 20,
     .wrongPerD = 20,
     .tick = TickRule::TimeOutThenShortPause,
     .check = AnswerCheck::TwoGridsComplete,
     .rightMessage = "Поздравляем! Вы ответили правильно! Следующий вопрос...",
     .wrongMessage = "К сожалению, вы ответили неправильно. Следующий вопрос...",
     .timeOutMessage = "Извините, но ваше время вышло! Следующий вопрос...",
     .finalMessage = kFinal,
     .endOfTable = false,
     .emptiesStatusOnOpen = true,
     .clearsQuestionAtEnd = false},
    {.level = 4,
     .helpFile = "help/help4lev.rtf",
     .timeBox = false,
     .previousBeforeFirst = 0,
     .countdownPerD = 0,
     .wholeGameCountdown = true,
     .rightPerD = 0,
     .wrongPerD = 0,
     .tick = TickRule::WholeGame,
     .check = AnswerCheck::ByKind,
     .rightMessage = "Вы ответили правильно!",
     .wrongMessage = "Вы ответили неправильно...",
     .timeOutMessage = "Время вышло...  Ваш результат ",
     .finalMessage = kFinal,
     .endOfTable = false,
     .emptiesStatusOnOpen = false,
     .clearsQuestionAtEnd = false},
};

} // namespace

const LevelRules &rulesOf(int level)
{
    // The range is the caller's duty, since Q_ASSERT checks nothing in a build with asserts turned
    // off.
    Q_ASSERT(level >= 1 && level <= 4);
    return kRules[level - 1];
}

QStringList difficultyTexts()
{
    return difficultyNames();
}

bool difficultyOf(const QString &text, int *value)
{
    // The text must match exactly. The list runs hardest first, so index 0 gives 2 and index 3
    // gives -1; for an unknown text *value is left untouched.
    const int i = int(difficultyTexts().indexOf(text));
    if (i < 0)
        return false;
    *value = 2 - i;
    return true;
}

QString difficultyText(int value)
{
    return difficultyName(value);
}

namespace {

QString typedForm(const QString &text)
{
    QString s = text.simplified().toLower();
    // Comes after toLower, so a capital «Ё» is caught too.
    s.replace(u'ё', u'е');
    if (s.endsWith(u'.') && !s.endsWith(QStringLiteral("..")))
        s.chop(1);
    // Chopping the full stop can bare a space: "кот ." becomes "кот " and only here "кот". Text
    // ending in two or more dots keeps them.
    return s.trimmed();
}

} // namespace

bool typedAnswerMatches(const QString &typed, const QString &stored)
{
    const QString t = typedForm(typed);
    // An answer that is empty after normalising, such as a lone ".", never matches, even if the
    // stored one comes out empty too.
    return !t.isEmpty() && t == typedForm(stored);
}

} // namespace game
