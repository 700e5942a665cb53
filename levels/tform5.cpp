// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform5.h"

#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/player.h"
#include "toolkit/richview.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void TForm5::createAnswerControls()
{
    QWidget *c = client();
    Label2 = look::caption(c, QStringLiteral("Label2"), QStringLiteral("Заполни:"));
    RadioGroup1 = look::named(new toolkit::RadioGroup(c), QStringLiteral("RadioGroup1"), QStringLiteral("Варианты ответа"));
    GroupBox2 = look::named(new QGroupBox(c), QStringLiteral("GroupBox2"), QStringLiteral("Таблица ответа"));
    StringGrid1 = look::named(new LogicGrid(LogicGrid::Use::Quiz, GroupBox2), QStringLiteral("StringGrid1"), QStringLiteral("Таблица ответа"));
    gridButtons = makeGridButtons(GroupBox2, StringGrid1, {"BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"},
                                  GridCaptions::Quoted);
    GroupBox3 = look::named(new QGroupBox(c), QStringLiteral("GroupBox3"), QStringLiteral("Ответ словом или числом"));
    Label7 = look::named(new QLabel(QStringLiteral("Ответ на вопрос (первая буква первого слова должна быть заглавной):"), GroupBox3),
                         QStringLiteral("Label7"), QStringLiteral("Ответ на вопрос"));
    Label7->setWordWrap(true); // placed by fitReadingControls at every activation
    Edit1 = look::named(new QLineEdit(GroupBox3), QStringLiteral("Edit1"), QStringLiteral("Ответ на вопрос"));
    addToGameArea({Label2, RadioGroup1, GroupBox2, GroupBox3});
    addAnswerControls(asWidgets(gridButtons) << Edit1 << RadioGroup1);
    addReadingControls({RadioGroup1, Edit1});
    // the answer button is the screen's default: Enter in the answer box
    // submits, and the key ends there, so that the next question (a grid
    // or variants, which Enter answers too) is not answered by it as well
    Edit1->installEventFilter(new EnterAnswers(this));
    // a typed answer that differs in capitals, «ё» or blanks is wrong unless
    // the player chooses otherwise; the choice is kept per player
    ForgivingBox = look::named(new QCheckBox(QStringLiteral("Не считать ошибкой заглавные буквы, «ё» и пробелы"), GroupBox1),
                               QStringLiteral("ForgivingBox"), QStringLiteral("Не считать ошибкой заглавные буквы, «ё» и пробелы"));
    toolkit::handle(ForgivingBox, &QCheckBox::clicked, this, [this] {
        toolkit::setPlayerChoice(QStringLiteral("forgivingTyped"), ForgivingBox->isChecked());
        game().setForgivingTyped(ForgivingBox->isChecked());
    });
}

bool TForm5::EnterAnswers::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto *screen = static_cast<TForm5 *>(parent());
    if (screen->BitBtn2->isEnabled() && screen->BitBtn2->isVisible())
        screen->BitBtn2Click();
    return true;
}

void TForm5::clearAnswerControls()
{
    Memo1->clear(); // a new game starts with an empty status memo
    ForgivingBox->setChecked(toolkit::playerChoice(QStringLiteral("forgivingTyped"), false));
    game().setForgivingTyped(ForgivingBox->isChecked());
}

// Shows the given area and hides the other two. The area must be one of the three in the list;
// with another widget all three would be hidden.
void TForm5::showArea(QWidget *area)
{
    placeCaption(Label2, DBMemo1->x() - int(t(0.01L)), area->y());
    for (QWidget *w : QWidgetList{GroupBox2, RadioGroup1, GroupBox3})
        w->setVisible(w == area);
}

void TForm5::putQuestion(const game::Question &q)
{
    switch (q.kind) {
    case game::AnswerKind::OneGrid:
    case game::AnswerKind::TwoGrids:
        showArea(GroupBox2);
        StringGrid1->prepare(q.grid1, LogicGrid::SizeRule::Inset);
        break;
    case game::AnswerKind::Choice:
        showArea(RadioGroup1);
        RadioGroup1->clear();
        RadioGroup1->setItems(q.variants);
        break;
    case game::AnswerKind::Typed:
        showArea(GroupBox3);
        Edit1->clear();
        Edit1->setFocus();
        break;
    case game::AnswerKind::Unknown:
        break; // the answer areas stay as they were
    }
}

// Asks isVisibleTo(this) instead of isVisible, so the result is right even while the screen itself
// is not shown yet. The radio group is the fallback when neither box is showing.
QWidget *TForm5::firstAnswerControl() const
{
    if (GroupBox2->isVisibleTo(this))
        return StringGrid1;
    if (GroupBox3->isVisibleTo(this))
        return Edit1;
    return RadioGroup1;
}

game::Answer TForm5::givenAnswer() const
{
    // each kind of question reads its part of the answer
    game::Answer a;
    a.chosen = RadioGroup1->itemIndex();
    a.grid1 = StringGrid1->marks();
    a.typed = Edit1->text();
    return a;
}

void TForm5::fitReadingControls()
{
    // as drawn at 1024 x 768 and below; on taller screens the prompt and the
    // box grow with the text, so that neither is cut
    if (screenHeight <= 768) {
        // In these numbers the prompt ends at 32 + 34 = 66 and the box starts 6 pixels lower, at
        // 72; the scaled branch keeps that gap.
        Label7->setGeometry(72, 32, 331, 34);
        Edit1->setGeometry(72, 72, 353, 21);
        return;
    }
    // Multiplies before dividing to keep precision: 72 on a screen 1080 high becomes 77760 / 768 =
    // 101.
    auto scaled = [this](int px) { return px * screenHeight / 768; };
    // The limit keeps the left margin free on the right as well. At a height of 1080, a GroupBox3
    // 600 wide gives 600 - 202 = 398 instead of the scaled 496. GroupBox3 must have its width from
    // layOut by then.
    const int width = qMin(scaled(353), GroupBox3->width() - 2 * scaled(72));
    // heightForWidth gives a usable height only because word wrap was turned on for Label7.
    Label7->setGeometry(scaled(72), scaled(32), width, Label7->heightForWidth(width));
    const int editHeight = qMax(scaled(21), Edit1->sizeHint().height());
    Edit1->setGeometry(scaled(72), Label7->y() + Label7->height() + scaled(6), width, editHeight);
}

void TForm5::layOut()
{
    // the settings panel
    const int gl = int(t(0.1L));
    GroupBox1->setGeometry(gl, gl, screenWidth - 2 * gl, screenHeight - 2 * gl);
    const int gw = GroupBox1->width();
    const int ml = int(t(0.05L));
    Memo2->setGeometry(ml, ml, gw - 2 * ml, (GroupBox1->height() / 16) * 11);
    RichEdit1->setGeometry(Memo2->geometry());
    Label9->adjustSize();
    Label9->move((gw - int(t(0.05L))) / 2 - Label9->width(), int(t(0.62L)));
    Edit2->setGeometry((gw + int(t(0.05L))) / 2, int(t(0.62L)), 169, Edit2->sizeHint().height());
    ComboBox1->resize(169, ComboBox1->sizeHint().height());
    ComboBox1->move(Label9->x() + Label9->width() - ComboBox1->width(), int(t(0.66L)));
    Label8->adjustSize();
    Label8->move(ComboBox1->x() - Label8->width() - int(t(0.02L)), ComboBox1->y());
    CheckBox1->setGeometry(Edit2->x(), ComboBox1->y(), qMax(201, CheckBox1->sizeHint().width()), qMax(17, CheckBox1->sizeHint().height()));
    placeHintsBox(Edit2);
    BitBtn1->resize(121, buttonHeight);
    BitBtn1->move(gw / 2 - BitBtn1->width() / 2, int(t(0.7L)));
    fitReadBox(BitBtn1);
    // under the start button, centred like it, inside the panel at every height
    ForgivingBox->adjustSize();
    ForgivingBox->move(qMax(0, gw / 2 - ForgivingBox->width() / 2),
                       qMin(BitBtn1->y() + BitBtn1->height() + int(t(0.01L)), GroupBox1->height() - ForgivingBox->height() - 2));
    placeChooseBox(BitBtn1);

    // the game area
    const auto [left, edge, w] = placeQuestion(0.15L);
    const int g = int(t(0.04L));
    GroupBox2->setGeometry(left, int(t(0.27L)), w, int(t(0.3L)));
    const int gridLeft = int(t(0.01L));
    StringGrid1->setGeometry(gridLeft, int(t(0.015L)), GroupBox2->width() - 2 * gridLeft, int(t(0.2L)));
    const int row2 = int(t(0.26L));
    // on low screens the second row would reach past the box's frame
    placeGridButtons(gridButtons, gridLeft, StringGrid1->width(), g, int(t(0.22L)), row2,
                     qMin(buttonHeight, GroupBox2->height() - row2 - 3));
    placeStatusAndBar(left, w, edge, int(t(0.6L)), int(t(0.1L)), int(t(0.73L)), barHeight, g);
    placeAnswerButtons(left, int(t(0.78L)), (w - g) / 2, g, buttonHeight);
    RadioGroup1->setGeometry(left, int(t(0.3L)), w, int(t(0.25L)));
    GroupBox3->setGeometry(left, int(t(0.32L)), w, int(t(0.2L)));
}

QList<LogicGrid *> TForm5::answerGrids() const
{
    return {StringGrid1};
}
