// SPDX-License-Identifier: GPL-3.0-or-later
#include "startpanel.h"

#include "screen/screen.h"
#include "toolkit/dispatch.h"
#include "toolkit/player.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// the buttons: caption, what a child reads under it, the menu item they stand for
struct Start {
    // UTF-8, so it must be read with fromUtf8(); it serves as the button's accessible name too.
    const char *caption;
    // The key given to Screen::menuItem() when the button is pressed.
    const char *menuItem;
    const char *objectName;
};
// The buttons appear in this order. «Тренировка» has to stay last, since addPlayer() gives the
// keyboard to the last button.
const Start kStarts[] = {
    {"Уровень 1: выбери ответ", "N11", "StartLevel1"},
    {"Уровень 2: таблица", "N21", "StartLevel2"},
    {"Уровень 3: две таблицы", "N31", "StartLevel3"},
    {"Прозорлин: всё вместе на время", "N2", "StartLevel4"},
    {"Тренировка: задачи под тебя", "N16", "StartTraining"},
};

} // namespace

// Both the list's last entry and the test in playerChosen() take the text from here; two differing
// copies would turn the entry into a player's name.
QString StartPanel::newPlayerItem()
{
    return QStringLiteral("Новый игрок…");
}

// The panel is a child of the window's client area, which place() later centres it in. refresh()
// comes last because it fills the box and the advice, which must exist by then.
StartPanel::StartPanel(Screen *mainWindow) : QFrame(mainWindow->client()), m_main(mainWindow)
{
    setObjectName(QStringLiteral("StartPanel"));
    setAccessibleName(QStringLiteral("Начало игры"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // An alpha of 225 out of 255 is about 88 % opaque, so the backdrop shows faintly through while
    // the text stays readable.
    pal.setColor(QPalette::Window, QColor(255, 255, 255, 225));
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    Title = look::named(new QLabel(QStringLiteral("Мыслебор"), this), QStringLiteral("Title"), QStringLiteral("Мыслебор"));
    Title->setAlignment(Qt::AlignCenter);
    column->addWidget(Title);

    auto *who = new QHBoxLayout;
    PlayerLabel = look::named(new QLabel(QStringLiteral("Кто играет?"), this), QStringLiteral("PlayerLabel"), QStringLiteral("Кто играет?"));
    PlayerBox = look::named(new QComboBox(this), QStringLiteral("PlayerBox"), QStringLiteral("Кто играет?"));
    PlayerLabel->setBuddy(PlayerBox);
    who->addWidget(PlayerLabel);
    who->addWidget(PlayerBox, 1);
    column->addLayout(who);

    auto *fresh = new QHBoxLayout;
    NewPlayerEdit = look::named(new QLineEdit(this), QStringLiteral("NewPlayerEdit"), QStringLiteral("Имя нового игрока"));
    NewPlayerEdit->setPlaceholderText(QStringLiteral("Как тебя зовут?"));
    NewPlayerEdit->setMaxLength(40);
    NewPlayerButton = look::named(new QPushButton(QStringLiteral("Готово"), this), QStringLiteral("NewPlayerButton"), QStringLiteral("Готово"));
    fresh->addWidget(NewPlayerEdit, 1);
    fresh->addWidget(NewPlayerButton);
    column->addLayout(fresh);
    // The name field and its button stay out of sight until playerChosen() meets «Новый игрок…»;
    // refresh() hides them again.
    NewPlayerEdit->hide();
    NewPlayerButton->hide();

    Advice = look::named(new QLabel(this), QStringLiteral("Advice"), QStringLiteral("Совет"));
    Advice->setWordWrap(true);
    Advice->setAlignment(Qt::AlignCenter);
    column->addWidget(Advice);

    for (const Start &s : kStarts) {
        auto *b = look::named(new QPushButton(QString::fromUtf8(s.caption), this), QString::fromLatin1(s.objectName),
                              QString::fromUtf8(s.caption));
        b->setAutoDefault(true); // Enter presses the button that has the focus
        // A copy for the lambda to keep, as the click comes long after the loop has ended.
        const QString item = QString::fromLatin1(s.menuItem);
        // The menu item is looked up at the click, not now; if there is none by that name, the
        // button does nothing.
        toolkit::handle(b, &QPushButton::clicked, this, [this, item] {
            if (QAction *a = m_main->menuItem(item))
                a->trigger();
        });
        column->addWidget(b);
        Buttons << b;
    }
    column->addStretch(1);

    // activated comes from the user's choice alone, even when the same entry is picked again, so
    // refilling the box in refresh() doesn't count as choosing a player.
    toolkit::handle(PlayerBox, &QComboBox::activated, this, [this] { playerChosen(PlayerBox->currentIndex()); });
    toolkit::handle(NewPlayerButton, &QPushButton::clicked, this, [this] { addPlayer(); });
    toolkit::handle(NewPlayerEdit, &QLineEdit::returnPressed, this, [this] { addPlayer(); });
    refresh();
}

// Fonts are set before anything is measured, because the size hints below depend on them. On a
// screen 768 high the text is 25 pixels, the title 50 and a button at least 62.
void StartPanel::place(const QSize &screen)
{
    // large for a child's finger and eye: a text a thirtieth of the screen's height
    const int text = qMax(16, screen.height() / 30);
    QFont f = font();
    f.setPixelSize(text);
    f.setBold(true);
    for (QWidget *w : QList<QWidget *>{PlayerLabel, PlayerBox, NewPlayerEdit, NewPlayerButton, Advice})
        w->setFont(f);
    QFont big = f;
    big.setPixelSize(text * 2);
    Title->setFont(big);
    for (QPushButton *b : Buttons) {
        b->setFont(f);
        b->setMinimumHeight(text * 2 + text / 2);
    }
    // At 1024 x 768 this starts from 500, the larger of 25 * 20 and 1024 * 2 / 5 = 409. The widest
    // caption may push it further, but the cap of 1008 comes last and wins.
    int width = qMax(text * 20, screen.width() * 2 / 5);
    for (QPushButton *b : Buttons)
        width = qMax(width, b->sizeHint().width() + text * 2);
    width = qMin(screen.width() - 16, width);
    resize(width, qMin(screen.height() - 40, sizeHint().height()));
    // in the middle of the area below the menu (its width is the screen's)
    const QWidget *area = parentWidget();
    // Before the area has been given a height, the screen less one line of text stands in for it.
    const int areaHeight = area->height() > 0 ? area->height() : screen.height() - text;
    move((screen.width() - width) / 2, qMax(8, (areaHeight - height()) / 2));
}

void StartPanel::refresh()
{
    const QSignalBlocker quiet(PlayerBox);
    PlayerBox->clear();
    PlayerBox->addItems(toolkit::knownPlayers());
    PlayerBox->addItem(newPlayerItem());
    // The box shows its first entry, so it agrees with the name in the advice when knownPlayers()
    // lists the current player first.
    PlayerBox->setCurrentIndex(0);
    NewPlayerEdit->hide();
    NewPlayerButton->hide();
    advise();
}

// «Новый игрок…» just opens the name field; the current player stays as it was until addPlayer()
// accepts a name. Another entry becomes the current player at once.
void StartPanel::playerChosen(int index)
{
    if (PlayerBox->itemText(index) == newPlayerItem()) {
        NewPlayerEdit->clear();
        NewPlayerEdit->show();
        NewPlayerButton->show();
        NewPlayerEdit->setFocus();
        Advice->setText(QStringLiteral("Напиши своё имя и нажми «Готово»."));
        return;
    }
    toolkit::setCurrentPlayer(PlayerBox->itemText(index));
    refresh();
}

void StartPanel::addPlayer()
{
    // One spelling for one name: a letter typed as a base and a combining mark becomes a single
    // character, and "  Аня   Петрова " becomes "Аня Петрова". The check and the saving below both
    // use this form.
    const QString name = NewPlayerEdit->text().normalized(QString::NormalizationForm_C).simplified();
    if (const QString problem = toolkit::playerNameProblem(name); !problem.isEmpty()) {
        Advice->setText(problem);
        NewPlayerEdit->setFocus();
        return;
    }
    // On a failed save the name field stays open with its text, so the child can try again;
    // refresh() would have hidden it.
    if (!toolkit::setCurrentPlayer(name)) {
        Advice->setText(QStringLiteral("Имя не сохранилось: файл настроек недоступен для записи."));
        return;
    }
    refresh();
    // refresh() has just hidden the field that was being typed in, so the keyboard needs a new
    // place: «Тренировка», the last button.
    Buttons.last()->setFocus();
}

// An age of 0 means none was given and gets the general greeting, as does 9 or more; from 1 to 8
// the advice points to «Тренировка».
void StartPanel::advise()
{
    const int age = toolkit::playerAge();
    const QString name = toolkit::currentPlayer();
    if (age > 0 && age <= 8)
        Advice->setText(QStringLiteral("%1, начни с «Тренировки»: там задачи подбираются под тебя.").arg(name));
    else
        Advice->setText(QStringLiteral("Привет, %1! Выбери, во что играть.").arg(name));
}
