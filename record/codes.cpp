// SPDX-License-Identifier: GPL-3.0-or-later
#include "codes.h"

#include <QHash>

namespace record {

// Turns endings, outcomes and question kinds into the codes the record stores and the Russian
// words shown for them. Endings and outcomes are read back by trying each value through its own
// code function, so writing and reading share one spelling. Kinds stay strings once stored and are
// only checked or translated. The code "time" stands for an ending and also for an outcome, so a
// code has meaning only together with its field.
QString endingText(Ending e)
{
    switch (e) {
    case Ending::AllAsked:
        return QStringLiteral("все вопросы");
    case Ending::EndOfTable:
        return QStringLiteral("вопросы кончились");
    case Ending::TimeOver:
        return QStringLiteral("время вышло");
    case Ending::Abandoned:
        return QStringLiteral("прервана");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

QString endingCode(Ending e)
{
    switch (e) {
    case Ending::AllAsked:
        return QStringLiteral("all");
    case Ending::EndOfTable:
        return QStringLiteral("table");
    case Ending::TimeOver:
        return QStringLiteral("time");
    case Ending::Abandoned:
        return QStringLiteral("abandoned");
    }
    return {};
}

bool endingOf(const QString &code, Ending *e)
{
    // A new ending must join this list as well as the switches, or its stored code would not be
    // read back. With no match *e keeps the caller's value.
    for (Ending x : {Ending::AllAsked, Ending::EndOfTable, Ending::TimeOver, Ending::Abandoned})
        if (endingCode(x) == code) {
            *e = x;
            return true;
        }
    return false;
}

QString outcomeText(game::Outcome o)
{
    switch (o) {
    case game::Outcome::Right:
        return QStringLiteral("верно");
    case game::Outcome::Wrong:
        return QStringLiteral("неверно");
    case game::Outcome::Skipped:
        return QStringLiteral("пропущен");
    case game::Outcome::TimedOut:
        return QStringLiteral("время вышло");
    case game::Outcome::Unanswered:
        return QStringLiteral("без ответа");
    }
    return {};
}

QString outcomeCode(game::Outcome o)
{
    switch (o) {
    case game::Outcome::Right:
        return QStringLiteral("right");
    case game::Outcome::Wrong:
        return QStringLiteral("wrong");
    case game::Outcome::Skipped:
        return QStringLiteral("skipped");
    case game::Outcome::TimedOut:
        return QStringLiteral("time");
    case game::Outcome::Unanswered:
        return QStringLiteral("none");
    }
    return {};
}

bool outcomeOf(const QString &code, game::Outcome *o)
{
    for (game::Outcome x : {game::Outcome::Right, game::Outcome::Wrong, game::Outcome::Skipped, game::Outcome::TimedOut, game::Outcome::Unanswered})
        if (outcomeCode(x) == code) {
            *o = x;
            return true;
        }
    return false;
}

QString kindCode(game::AnswerKind kind)
{
    switch (kind) {
    case game::AnswerKind::Choice:
        return QStringLiteral("choice");
    case game::AnswerKind::OneGrid:
        return QStringLiteral("grid");
    case game::AnswerKind::TwoGrids:
        return QStringLiteral("grids");
    case game::AnswerKind::Typed:
        return QStringLiteral("typed");
    case game::AnswerKind::Unknown:
        return QStringLiteral("other");
    }
    return {};
}

// "other" counts as known, being the code of Unknown; an empty string does not.
bool knownKind(const QString &code)
{
    for (game::AnswerKind k : {game::AnswerKind::Choice, game::AnswerKind::OneGrid, game::AnswerKind::TwoGrids, game::AnswerKind::Typed,
                               game::AnswerKind::Unknown})
        if (kindCode(k) == code)
            return true;
    return false;
}

QString kindText(const QString &code)
{
    // The keys must match what kindCode returns: a kind missing here is shown as its bare code.
    static const QHash<QString, QString> names{
        {QStringLiteral("choice"), QStringLiteral("выбор ответа")}, {QStringLiteral("grid"), QStringLiteral("таблица")},
        {QStringLiteral("grids"), QStringLiteral("две таблицы")},  {QStringLiteral("typed"), QStringLiteral("ответ словами")},
        {QStringLiteral("other"), QStringLiteral("другой")}};
    return names.value(code, code);
}

QString stamp(const QDateTime &t)
{
    // ISO text of a plain local time carries no offset, so the time is first given its own offset
    // as a fixed one: 14:30 three hours ahead of UTC ends in "T14:30:00+03:00".
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace record
