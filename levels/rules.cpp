/*
 * Keeps the differences between the four quiz levels in one constant table and turns a difficulty
 * text into its number d. A row comes from rulesOf(), d from difficultyOf(), and the row's per-d
 * factors then give the countdown and the score. The table never changes, so the returned
 * reference stays good for the whole run.
 */
#include "rules.h"

#include <QStringList>

namespace levels {

namespace {

const char *const kFinal = "Вы ответили на все вопросы! Ваш результат ";

// Rows stand in level order, since rulesOf() indexes by level - 1. With d = 2, row 2 gives a
// countdown of vrem - 20 and och + 40 for a right answer; row 3 gives vrem + 20.
const LevelRules kRules[4] = {
    {1, "help/help1lev.rtf", "nomv", true, 1, -5, false, 10, 0, TickRule::TimeOutThenPause,
     "Время вышло!", "Вы ответили на все вопросы! Ваш результат: ", true, true, true, true,
     {"Memo1", "Label1", "Edit1", "Label16", "CheckBox1", "CheckBox2", "BitBtn3", "ProgressBar1", "Label12",
      "Timer1", "Memo2", "Label14", "Label15", "Label13", "BitBtn1", "BitBtn2"}},
    {2, "help/help2lev.rtf", "nom", true, 0, -10, false, 20, 20, TickRule::TimeOutThenNext,
     "Извините! Время вышло!", kFinal, false, true, true, false,
     {"Memo2", "Label3", "Edit1", "Label4", "CheckBox1", "CheckBox2", "BitBtn9", "ProgressBar1", "Label17",
      "Timer1", "Memo1", "Label16", "Label2", "Label1", "BitBtn6", "BitBtn5"}},
    {3, "help/help3lev.rtf", "nom", true, 0, 10, false, 20, 20, TickRule::TimeOutThenShortPause,
     "Извините, но ваше время вышло! Следующий вопрос...", kFinal, false, true, false, false,
     {"Memo2", "Label3", "Edit1", "Label5", "CheckBox1", "CheckBox2", "BitBtn9", "ProgressBar2", "Label17",
      "Timer2", "Memo1", "Label16", "Label2", "Label1", "BitBtn6", "BitBtn5"}},
    {4, "help/help4lev.rtf", "nomv", false, 0, 0, true, 0, 0, TickRule::WholeGame,
     "Время вышло...  Ваш результат ", kFinal, false, false, false, false,
     {"Memo2", "Label9", "Edit2", "Label8", nullptr, "CheckBox1", "BitBtn1", "ProgressBar1", "Label6",
      "Timer1", "Memo1", "Label3", "Label5", "Label4", "BitBtn2", "BitBtn3"}},
};

} // namespace

const LevelRules &rulesOf(int level)
{
    // Q_ASSERT does nothing in builds with QT_NO_DEBUG, so callers must keep the range.
    Q_ASSERT(level >= 1 && level <= 4);
    return kRules[level - 1];
}

QStringList difficultyTexts()
{
    return {QStringLiteral("Сложнейшая"), QStringLiteral("Сложная"), QStringLiteral("Средняя"),
            QStringLiteral("Лёгкая"), QStringLiteral("Легчайшая")};
}

bool difficultyOf(const QString &text, int *value)
{
    // The whole text must match: the first gives 2 - 0 = 2, the last 2 - 4 = -2. An unknown text
    // gives -1 here and leaves *value untouched.
    const int i = int(difficultyTexts().indexOf(text));
    if (i < 0)
        return false;
    *value = 2 - i;
    return true;
}

} // namespace levels
