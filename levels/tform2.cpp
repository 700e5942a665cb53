// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform2.h"

#include "toolkit/dispatch.h"
#include "toolkit/widgets.h"

#include "toolkit/richview.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void TForm2::createAnswerControls()
{
    CheckBox2->setLayoutDirection(Qt::RightToLeft); // its text left of the box
    QWidget *c = client();
    Label10 = look::caption(c, QStringLiteral("Label10"), QStringLiteral("Варианты       ответа:"));
    Label10->setWordWrap(true);
    RadioGroup1 = look::named(new toolkit::RadioGroup(c), QStringLiteral("RadioGroup1"), QStringLiteral("Варианты ответа"));
    // The caption joins the game area only, while the group also goes into the answer and reading
    // lists.
    addToGameArea({Label10, RadioGroup1});
    addAnswerControls({RadioGroup1});
    addReadingControls({RadioGroup1});
}

void TForm2::putQuestion(const game::Question &q)
{
    RadioGroup1->clear();
    RadioGroup1->setItems(q.variants);
}

game::Answer TForm2::givenAnswer() const
{
    game::Answer a;
    // The answer is a position, not a text, so it has meaning only against the order of q.variants
    // given to setItems() in putQuestion().
    a.chosen = RadioGroup1->itemIndex();
    return a;
}

void TForm2::allAskedExtras()
{
    // Takes the last question's variants off the screen, since no putQuestion() follows to replace
    // them.
    RadioGroup1->clear();
    ProgressBar1->setPosition(0);
}

void TForm2::layOut()
{
    layOutSettings();

    // the game area
    const Column c = placeQuestion(0.2L);
    const int left = c.left, captionEdge = c.edge;
    // Runs from 0.32 to 0.52 on the scale of t(), ending before the 0.55 passed on below. It must
    // be placed before its caption, which reads its y().
    RadioGroup1->setGeometry(left, int(t(0.32L)), DBMemo1->width(), int(t(0.2L)));
    placeCaption(Label10, captionEdge, RadioGroup1->y(), QStringLiteral("Варианты")); // two words, two lines
    placeStatusAndBar(left, DBMemo1->width(), captionEdge, int(t(0.55L)), int(t(0.15L)), int(t(0.74L)),
                      ProgressBar1->sizeHint().height(), int(t(0.05L)));
    // Half of what Memo2 leaves after the 0.04 share: 400 wide less 20 gives 190.
    placeAnswerButtons(left, int(t(0.8L)), (Memo2->width() - int(t(0.04L))) / 2, int(t(0.02L)), BitBtn1->sizeHint().height());
}

QWidget *TForm2::firstAnswerControl() const
{
    return RadioGroup1;
}
