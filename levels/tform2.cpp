#include "tform2.h"

#include "shell/picture.h"
#include "toolkit/dispatch.h"
#include "toolkit/widgets.h"

#include "toolkit/richview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TForm2::TForm2(QWidget *parent) : QuizScreen(QStringLiteral("Form2"), QStringLiteral("N11"), 1, parent)
{
    setBackground(&builtinPicture);
}

void TForm2::createControls()
{
    QuizScreen::createControls();
    Memo1 = settingsMemo;
    Label1 = countCaption;
    Edit1 = countBox;
    Label16 = difficultyCaption;
    CheckBox1 = timeBox;
    CheckBox2 = orderBox;
    CheckBox2->setLayoutDirection(Qt::RightToLeft); // its text left of the box
    BitBtn3 = startButton;

    QWidget *c = client();
    Label9 = look::caption(c, QStringLiteral("Label9"), QStringLiteral("Вопрос:"));
    Label10 = look::caption(c, QStringLiteral("Label10"), QStringLiteral("Варианты       ответа:"));
    Label10->setWordWrap(true);
    RadioGroup1 = look::named(new toolkit::RadioGroup(c), QStringLiteral("RadioGroup1"), QStringLiteral("Варианты ответа"));
    Label14 = statusCaption;
    Memo2 = statusMemo;
    Label12 = barCaption;
    ProgressBar1 = bar;
    Label13 = scoreCaption;
    Label15 = scoreLabel;
    BitBtn1 = answerButton;
    BitBtn2 = skipButton;
    Timer1 = timer;
    toolkit::handle(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    for (QWidget *w : gameArea())
        w->hide();
}

QWidgetList TForm2::answerTexts() const
{
    return {RadioGroup1};
}

QWidgetList TForm2::gameArea() const
{
    return {BitBtn1, BitBtn2, DBMemo1, Label9, Label10, Label12, Label13, Label14, Label15, Memo2, ProgressBar1, RadioGroup1};
}

void TForm2::setAnswerControlsEnabled(bool on)
{
    RadioGroup1->setEnabled(on);
}

void TForm2::putQuestion(const bank::Question &q)
{
    RadioGroup1->clear();
    RadioGroup1->setItems(q.variants);
}

void TForm2::BitBtn1Click()
{
    levels::Answer a;
    a.chosen = RadioGroup1->itemIndex();
    game().answer(a);
}

void TForm2::allAskedExtras()
{
    RadioGroup1->clear();
    ProgressBar1->setPosition(0);
}

void TForm2::layOut()
{
    layOutSettings();

    // the game area
    const int left = int(t(0.2L));
    DBMemo1->setGeometry(left, int(t(0.1L)), screenWidth - int(t(0.3L)), int(t(0.2L)));
    const int captionEdge = DBMemo1->x() - int(t(0.01L));
    placeCaption(Label9, captionEdge, DBMemo1->y());
    RadioGroup1->setGeometry(left, int(t(0.32L)), DBMemo1->width(), int(t(0.2L)));
    placeCaption(Label10, captionEdge, RadioGroup1->y(), QStringLiteral("Варианты")); // two words, two lines
    Memo2->setGeometry(left, int(t(0.55L)), DBMemo1->width(), int(t(0.15L)));
    placeCaption(Label14, captionEdge, Memo2->y());
    ProgressBar1->setGeometry(left, int(t(0.74L)), (Memo2->width() / 4) * 3, ProgressBar1->sizeHint().height());
    placeCaption(Label12, captionEdge, ProgressBar1->y());
    placeScore(int(t(0.05L)));
    const int buttonWidth = (Memo2->width() - int(t(0.04L))) / 2;
    BitBtn1->setGeometry(Memo2->x(), int(t(0.8L)), buttonWidth, BitBtn1->sizeHint().height());
    BitBtn2->setGeometry(BitBtn1->x() + BitBtn1->width() + int(t(0.02L)), int(t(0.8L)), buttonWidth, BitBtn2->sizeHint().height());
}
