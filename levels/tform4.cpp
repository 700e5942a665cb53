#include "tform4.h"

#include "shell/picture.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/richview.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

TForm4::TForm4(QWidget *parent) : QuizScreen(QStringLiteral("Form4"), QStringLiteral("N31"), 3, parent)
{
    setBackground(&builtinPicture);
}

void TForm4::createControls()
{
    QuizScreen::createControls();
    Memo2 = settingsMemo;
    Label3 = countCaption;
    Edit1 = countBox;
    Label5 = difficultyCaption;
    CheckBox1 = timeBox;
    CheckBox2 = orderBox;
    BitBtn9 = startButton;

    QWidget *c = client();
    Label13 = look::caption(c, QStringLiteral("Label13"), QStringLiteral("Вопрос:"));
    StringGrid1 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("StringGrid1"), QStringLiteral("Первая таблица ответа"));
    Label14 = look::caption(c, QStringLiteral("Label14"), QStringLiteral("Заполните таблицу 1:"));
    Label14->setWordWrap(true);
    auto b = makeGridButtons(c, StringGrid1, {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn7", "BitBtn8"}, GridCaptions::Plain);
    BitBtn1 = b[0], BitBtn2 = b[1], BitBtn3 = b[2], BitBtn4 = b[3], BitBtn7 = b[4], BitBtn8 = b[5];
    StringGrid2 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("StringGrid2"), QStringLiteral("Вторая таблица ответа"));
    Label4 = look::caption(c, QStringLiteral("Label4"), QStringLiteral("Заполните таблицу 2:"));
    Label4->setWordWrap(true);
    b = makeGridButtons(c, StringGrid2, {"BitBtn15", "BitBtn14", "BitBtn13", "BitBtn12", "BitBtn11", "BitBtn10"}, GridCaptions::Plain);
    BitBtn15 = b[0], BitBtn14 = b[1], BitBtn13 = b[2], BitBtn12 = b[3], BitBtn11 = b[4], BitBtn10 = b[5];
    BitBtn6 = answerButton;
    BitBtn5 = skipButton;
    BitBtn5->setIcon(look::icon(QStyle::SP_DialogCancelButton));
    Memo1 = statusMemo;
    Label16 = statusCaption;
    ProgressBar2 = bar;
    Label17 = barCaption;
    Label1 = scoreCaption;
    Label2 = scoreLabel;
    Timer2 = timer;
    toolkit::handle(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    for (QWidget *w : gameArea())
        w->hide();
}

QList<QPushButton *> TForm4::editingButtons() const
{
    return {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn7, BitBtn8, BitBtn15, BitBtn14, BitBtn13, BitBtn12, BitBtn11, BitBtn10};
}

QWidgetList TForm4::gameArea() const
{
    QWidgetList w{DBMemo1, Label13, StringGrid1, Label14, StringGrid2, Label4, BitBtn6, BitBtn5, Memo1, Label16,
                  ProgressBar2, Label17, Label1, Label2};
    for (QPushButton *b : editingButtons())
        w << b;
    return w;
}

void TForm4::buton()
{
    for (QPushButton *b : editingButtons())
        b->setEnabled(true);
    BitBtn6->setEnabled(true);
    BitBtn5->setEnabled(true);
}

void TForm4::butoff()
{
    for (QPushButton *b : editingButtons())
        b->setEnabled(false);
    BitBtn6->setEnabled(false);
    BitBtn5->setEnabled(false);
}

void TForm4::setAnswerControlsEnabled(bool on)
{
    on ? buton() : butoff();
}

void TForm4::putQuestion(const bank::Question &q)
{
    StringGrid1->prepare(q.grid1, LogicGrid::SizeRule::Tight);
    StringGrid2->prepare(q.grid2, LogicGrid::SizeRule::Tight);
}

void TForm4::BitBtn6Click()
{
    levels::Answer a;
    a.grid1 = StringGrid1->marks();
    a.grid2 = StringGrid2->marks();
    game().answer(a);
}

void TForm4::layOut()
{
    layOutSettings();

    const int left = int(t(0.2L));
    const int g = int(t(0.04L));
    const int h = int(t(0.005L));
    const int captionEdge = left - int(t(0.01L));
    DBMemo1->setGeometry(left, int(t(0.1L)), screenWidth - int(t(0.3L)), int(t(0.15L)));
    const int E = DBMemo1->x() + DBMemo1->width();
    placeCaption(Label13, captionEdge, DBMemo1->y());
    const int w = DBMemo1->width();

    // a grid with its caption (two lines, both captions as wide) and its
    // buttons right of it: "+" and clear cell, "-" and clear all, then the
    // two fill buttons across
    auto block = [&](LogicGrid *grid, QLabel *caption, int top, QPushButton *plus, QPushButton *clearCell,
                     QPushButton *minus, QPushButton *clearAll, QPushButton *fillPlus, QPushButton *fillMinus,
                     int minusTop, int fillPlusTop, int fillMinusTop) {
        grid->setGeometry(left, top, (w / 16) * 11, int(t(0.15L)));
        placeCaption(caption, captionEdge, grid->y(), QStringLiteral("Заполните"));
        const int x = grid->x() + grid->width() + h;
        const int third = (E - x - h) / 3;
        // rows of buttons a gap apart, also where the rows are closer than a button is high
        const int bh = qMin(buttonHeight, minusTop - top - 2);
        plus->setGeometry(x, top, third, bh);
        clearCell->setGeometry(plus->x() + plus->width() + h, top, 2 * third, bh);
        minus->setGeometry(x, minusTop, third, bh);
        clearAll->setGeometry(plus->x() + plus->width() + h, minusTop, 2 * third, bh);
        fillPlus->setGeometry(x, fillPlusTop, E - x, bh);
        fillMinus->setGeometry(x, fillMinusTop, E - x, bh);
    };
    block(StringGrid1, Label14, int(t(0.27L)), BitBtn1, BitBtn3, BitBtn2, BitBtn4, BitBtn7, BitBtn8,
          int(t(0.31L)), int(t(0.35L)), int(t(0.39L)));
    block(StringGrid2, Label4, int(t(0.45L)), BitBtn15, BitBtn13, BitBtn14, BitBtn12, BitBtn11, BitBtn10,
          int(t(0.49L)), int(t(0.53L)), int(t(0.57L)));

    Memo1->setGeometry(left, int(t(0.61L)), w, int(t(0.1L)));
    placeCaption(Label16, captionEdge, Memo1->y());
    ProgressBar2->setGeometry(left, int(t(0.73L)), (w / 4) * 3, barHeight);
    placeCaption(Label17, captionEdge, ProgressBar2->y());
    placeScore(g);
    look::fitCaptions(editingButtons());
    BitBtn6->setGeometry(left, int(t(0.78L)), (w - g) / 2, buttonHeight);
    BitBtn5->setGeometry(BitBtn6->x() + BitBtn6->width() + g, int(t(0.78L)), BitBtn6->width(), buttonHeight);
}
