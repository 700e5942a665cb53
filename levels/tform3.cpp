// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform3.h"

#include "toolkit/dispatch.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Runs an answer area made of one logic grid and six editing buttons. createAnswerControls has to
// run before putQuestion, givenAnswer and layOut, which use the grid without checking it.
// putQuestion sets the grid up from a question's grid1, and givenAnswer reads the marks back into
// the same field of an answer.
void TForm3::createAnswerControls()
{
    QWidget *c = client();
    StringGrid1 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("StringGrid1"), QStringLiteral("Таблица ответа"));
    Label14 = look::caption(c, QStringLiteral("Label14"), QStringLiteral("Заполните    таблицу:"));
    Label14->setWordWrap(true);
    // Assigning the array fills the slots that BitBtn1 to BitBtn4, BitBtn7 and BitBtn8 refer to,
    // so these names are null before this line.
    gridButtons = makeGridButtons(c, StringGrid1, {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn7", "BitBtn8"}, GridCaptions::Plain);
    BitBtn5->setIcon(look::icon(QStyle::SP_DialogCancelButton));
    addToGameArea(QWidgetList{StringGrid1, Label14} << asWidgets(gridButtons));
    addAnswerControls(asWidgets(gridButtons));
    // Tab: from the grid to the answer
    setTabOrder(StringGrid1, answerButton);
    setTabOrder(answerButton, skipButton);
}

void TForm3::clearAnswerControls()
{
    StringGrid1->clearAll();
}

void TForm3::putQuestion(const game::Question &q)
{
    StringGrid1->prepare(q.grid1, LogicGrid::SizeRule::Inset);
}

game::Answer TForm3::givenAnswer() const
{
    game::Answer a;
    a.grid1 = StringGrid1->marks();
    return a;
}

void TForm3::layOut()
{
    layOutSettings();

    const auto [left, edge, w] = placeQuestion(0.15L);
    const int g = int(t(0.04L));
    StringGrid1->setGeometry(left, int(t(0.3L)), w, int(t(0.2L)));
    placeCaption(Label14, edge, StringGrid1->y(), QStringLiteral("Заполните"));
    placeGridButtons(gridButtons, left, w, g, int(t(0.51L)), int(t(0.56L)), buttonHeight);
    placeStatusAndBar(left, w, edge, int(t(0.61L)), int(t(0.1L)), int(t(0.73L)), barHeight, g);
    // Half of what the gap leaves for each button: w = 401 and g = 41 give 180.
    placeAnswerButtons(left, int(t(0.78L)), (w - g) / 2, g, buttonHeight);
}

QWidget *TForm3::firstAnswerControl() const
{
    return StringGrid1;
}

QList<LogicGrid *> TForm3::answerGrids() const
{
    return {StringGrid1};
}
