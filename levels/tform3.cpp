#include "tform3.h"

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

TForm3::TForm3(QWidget *parent) : QuizScreen(QStringLiteral("Form3"), QStringLiteral("N21"), 2, parent)
{
    setBackground(&builtinPicture);
}

void TForm3::createControls()
{
    QuizScreen::createControls();
    Memo2 = settingsMemo;
    Label3 = countCaption;
    Edit1 = countBox;
    Label4 = difficultyCaption;
    CheckBox1 = timeBox;
    CheckBox2 = orderBox;
    BitBtn9 = startButton;

    QWidget *c = client();
    Label13 = look::caption(c, QStringLiteral("Label13"), QStringLiteral("Вопрос:"));
    StringGrid1 = look::named(new LogicGrid(LogicGrid::Use::Quiz, c), QStringLiteral("StringGrid1"), QStringLiteral("Таблица ответа"));
    Label14 = look::caption(c, QStringLiteral("Label14"), QStringLiteral("Заполните    таблицу:"));
    Label14->setWordWrap(true);
    const auto b = makeGridButtons(c, StringGrid1, {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn7", "BitBtn8"},
                                   GridCaptions::Plain);
    BitBtn1 = b[0], BitBtn2 = b[1], BitBtn3 = b[2], BitBtn4 = b[3], BitBtn7 = b[4], BitBtn8 = b[5];
    BitBtn6 = answerButton;
    BitBtn5 = skipButton;
    BitBtn5->setIcon(look::icon(QStyle::SP_DialogCancelButton));
    Memo1 = statusMemo;
    Label16 = statusCaption;
    ProgressBar1 = bar;
    Label17 = barCaption;
    Label1 = scoreCaption;
    Label2 = scoreLabel;
    Timer1 = timer;
    toolkit::handle(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    for (QWidget *w : gameArea())
        w->hide();
}

QWidgetList TForm3::gameArea() const
{
    return {DBMemo1, Label13, StringGrid1, Label14, BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn7, BitBtn8,
            BitBtn6, BitBtn5, Memo1, Label16, ProgressBar1, Label17, Label1, Label2};
}

void TForm3::clearAnswerControls()
{
    StringGrid1->clearAll();
}

void TForm3::setAnswerControlsEnabled(bool on)
{
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn7, BitBtn8})
        b->setEnabled(on);
}

void TForm3::putQuestion(const bank::Question &q)
{
    StringGrid1->prepare(q.grid1, LogicGrid::SizeRule::Inset);
}

void TForm3::BitBtn6Click()
{
    levels::Answer a;
    a.grid1 = StringGrid1->marks();
    game().answer(a);
}

void TForm3::layOut()
{
    layOutSettings();

    const int left = int(t(0.2L));
    const int g = int(t(0.04L));
    const int edge = left - int(t(0.01L)); // where the captions end
    DBMemo1->setGeometry(left, int(t(0.1L)), screenWidth - int(t(0.3L)), int(t(0.15L)));
    placeCaption(Label13, edge, DBMemo1->y());
    const int w = DBMemo1->width();
    StringGrid1->setGeometry(left, int(t(0.3L)), w, int(t(0.2L)));
    placeCaption(Label14, edge, StringGrid1->y(), QStringLiteral("Заполните"));
    const int u = (w - 3 * g) / 6;
    const int row1 = int(t(0.51L));
    BitBtn1->setGeometry(left, row1, u, buttonHeight);
    BitBtn2->setGeometry(BitBtn1->x() + BitBtn1->width() + g, row1, u, buttonHeight);
    BitBtn3->setGeometry(BitBtn2->x() + BitBtn2->width() + g, row1, 2 * u, buttonHeight);
    BitBtn4->setGeometry(BitBtn3->x() + BitBtn3->width() + g, row1, 2 * u, buttonHeight);
    const int half = (w - g) / 2;
    BitBtn7->setGeometry(left, int(t(0.56L)), half, buttonHeight);
    BitBtn8->setGeometry(BitBtn7->x() + BitBtn7->width() + g, int(t(0.56L)), half, buttonHeight);
    Memo1->setGeometry(left, int(t(0.61L)), w, int(t(0.1L)));
    placeCaption(Label16, edge, Memo1->y());
    ProgressBar1->setGeometry(left, int(t(0.73L)), (w / 4) * 3, barHeight);
    placeCaption(Label17, edge, ProgressBar1->y());
    placeScore(g);
    look::fitCaptions({BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn7, BitBtn8});
    BitBtn6->setGeometry(left, int(t(0.78L)), BitBtn7->width(), buttonHeight);
    BitBtn5->setGeometry(BitBtn8->x(), int(t(0.78L)), BitBtn8->width(), buttonHeight);
}
