// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testsupport.h"

#include "shell/aboutbox.h"
#include "app/application.h"
#include "screen/forms.h"
#include "shell/helppage.h"
#include "screen/screen.h"
#include "shell/tform1.h"
#include "shell/startpanel.h"
#include "toolkit/player.h"
#include "levels/tform2.h"
#include "toolkit/activation.h"
#include "toolkit/richview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The list is built from the globals at every call, so it holds the current screens even after a
// test has destroyed and created them again. Index i is Form(i + 1); Form10 and Form11 are not in
// it, and tests that need them append them in that order.
QList<Screen *> screens()
{
    return {Form1, Form2, Form3, Form4, Form5, Form6, Form7, Form8, Form9};
}

// Records the order in which screens are hidden and shown.
class ShowHideLog : public QObject {
public:
    QStringList events;
    // Installed on qApp, the filter sees the events of every object in the program. Child widgets
    // get Show and Hide events too when their window appears or goes, so isWindow() keeps the log
    // to whole windows, in entries such as "hide Form2".
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            events << QStringLiteral("show ") + o->objectName();
        if (e->type() == QEvent::Hide && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            events << QStringLiteral("hide ") + o->objectName();
        // False lets the event go on to its receiver: the log watches without changing what the
        // screens do.
        return false;
    }
};

// A missing item fails the test and returns from this helper before the null pointer is used.
// QVERIFY2 leaves only the function it stands in, so the calling test goes on with its next line.
void trigger(Screen *s, const char *item)
{
    QAction *a = s->menuItem(QString::fromLatin1(item));
    QVERIFY2(a, item);
    a->trigger();
}

// Gives null for a screen that is not a HelpPage; the tests pass only Form7, Form8 and Form9.
HelpPage *page(Screen *s) { return qobject_cast<HelpPage *>(s); }

} // namespace

// Qt Test runs the private slots in the order declared, with init() before and cleanup() after
// every test, and once per row for a test with a _data slot. No test can therefore rely on a
// screen shown or a message recorded by an earlier one.
class TstShell : public QObject {
    Q_OBJECT
private slots:
    void startPanelOpensWhatTheMenuOpens_data();
    void startPanelOpensWhatTheMenuOpens();
    void startPanelChoosesThePlayer();
    void init();
    void cleanup();

    void createsTenScreensOnlyMainShown();
    void screensMakeTheirControlsWhenFirstShown();
    void menuTableOnEveryScreen();
    void disabledItemPerScreen_data();
    void disabledItemPerScreen();
    void navigationHidesBeforeShowing();
    void mainWindowMenuOnlyShows();
    void resultsOpensTheRecord();
    void exitEndsProgram();
    void welcomeOncePerRun();
    void welcomeNamesTheBanksFolder();
    void helpPageLayout_data();
    void helpPageLayout();
    void helpPageReloadsAfterAboutBox();
    void otherApplicationDoesNotActivate();
    void missingHelpDocument();
    void aboutBoxContentsAndEnter();
    void background_data();
    void background();
    void everyControlHasAccessibleName();
    void windowMatchesItsLauncher();

private:
    // Counts what the program would have shown or done: messages, errors, quit calls. A new one
    // for every test makes those counts start from nothing, so exact numbers can be compared.
    std::unique_ptr<FakeServices> fake;
};

void TstShell::init()
{
    // The services come before the screens: making the screens already reads the screen size and
    // the background files through them. Tests that need another size either set it before a page
    // is shown or destroy the screens and make them again.
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    createScreens();
}

void TstShell::cleanup()
{
    // The reverse order of init(): the screens go while the services they were made with still
    // exist.
    destroyScreens();
    fake.reset();
}

void TstShell::startPanelOpensWhatTheMenuOpens_data()
{
    // The first column is the button's object name, the second that of the window it must open.
    // The five rows match the five buttons counted in the test.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    QTest::newRow("Level 1") << "StartLevel1" << "Form2";
    QTest::newRow("Level 2") << "StartLevel2" << "Form3";
    QTest::newRow("Level 3") << "StartLevel3" << "Form4";
    QTest::newRow("Прозорлин") << "StartLevel4" << "Form5";
    QTest::newRow("the training") << "StartTraining" << "Form11";
}

// Each large button of the main window shows the screen its menu item
// shows, by the mouse and by the keyboard; the menu stays as it is.
void TstShell::startPanelOpensWhatTheMenuOpens()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    Form1->showScreen();
    auto *main = static_cast<TForm1 *>(Form1);
    QVERIFY(main->Start && main->Start->isVisible());
    QCOMPARE(main->Start->Buttons.size(), 5);
    auto *b = main->Start->findChild<QPushButton *>(button);
    QVERIFY(b);
    QVERIFY(!b->accessibleName().isEmpty());
    QWidget *target = nullptr;
    // Searched by object name among all top-level windows, because screens() lacks Form11, which
    // the training button opens.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == screen)
            target = w;
    QVERIFY2(target, qPrintable(screen));
    // Without this check a window already on the screen would pass as opened by the key.
    QVERIFY(!target->isVisible());
    // A focused QPushButton is clicked by Space, so this goes the way of a player without a mouse.
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    QVERIFY(target->isVisible());
    QVERIFY(Form1->isVisible()); // the main window stays behind, as with the menu
    QCOMPARE(Form1->menuItem(QStringLiteral("N11"))->text(), QStringLiteral("Уровень 1"));
}

// «Кто играет?»: the players of this account and «Новый игрок…»; a new
// name typed in the panel (no box over the screen) is the player of the
// next games; a name that is no name is refused with the reason.
void TstShell::startPanelChoosesThePlayer()
{
    // Петя is set last and so must stand first in the box; Маша, set before him, must be found
    // further down.
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Маша")));
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Петя")));
    Form1->showScreen();
    StartPanel *start = static_cast<TForm1 *>(Form1)->Start;
    QComboBox *box = start->PlayerBox;
    QCOMPARE(box->itemText(0), QStringLiteral("Петя"));
    // findText() gives -1 for a missing name and 0 for the first line, so "> 0" means present but
    // not first.
    QVERIFY(box->findText(QStringLiteral("Маша")) > 0);
    QCOMPARE(box->itemText(box->count() - 1), StartPanel::newPlayerItem());
    // another player of the list
    box->setCurrentIndex(box->findText(QStringLiteral("Маша")));
    // setCurrentIndex() from code does not emit activated(), which Qt keeps for a choice by the
    // user; the test emits it to act as the player choosing the line.
    emit box->activated(box->currentIndex());
    QCOMPARE(toolkit::currentPlayer(), QStringLiteral("Маша"));
    // Choosing a player also moves the name to the top of the list.
    QCOMPARE(start->PlayerBox->itemText(0), QStringLiteral("Маша"));
    // a new one, by the keyboard
    box->setCurrentIndex(box->count() - 1);
    emit box->activated(box->currentIndex());
    QVERIFY(start->NewPlayerEdit->isVisible());
    // A name as typed, and a part of the advice that must answer it.
    struct Case {
        const char *typed;
        const char *says;
    };
    // In turn: nothing but spaces, a zero-width space hidden inside a name, markup, and a
    // character that reverses the direction of the text. The second and fourth could look like
    // ordinary names on the screen, so the refusal must go by the characters themselves.
    for (const Case &c : {Case{"   ", "Напиши своё имя"}, Case{"Аня\u200bАня", "только буквы"}, Case{"Аня<b>", "только буквы"},
                          Case{"\u202eянА", "только буквы"}}) {
        start->NewPlayerEdit->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(start->NewPlayerEdit, Qt::Key_Return);
        QVERIFY2(start->Advice->text().contains(QString::fromUtf8(c.says)), qPrintable(start->Advice->text()));
        // A refused name leaves the player chosen before, checked after each case so that one bad
        // name cannot hide behind the next.
        QCOMPARE(toolkit::currentPlayer(), QStringLiteral("Маша"));
    }
    // the box takes 40 letters; a longer name from elsewhere is refused
    QCOMPARE(start->NewPlayerEdit->maxLength(), 40);
    // Both sides of the limit: 41 letters are refused with the reason, 40 give an empty text,
    // which means no problem. The edit box cannot hold 41, so the rule is asked directly.
    QVERIFY(toolkit::playerNameProblem(QString(41, u'а')).contains(QStringLiteral("не больше 40")));
    QVERIFY(toolkit::playerNameProblem(QString(40, u'а')).isEmpty());
    // Spaces at both ends are dropped and the three in the middle become one, while the hyphen
    // stays: the stored player is "Аня Петрова-Смирнова".
    start->NewPlayerEdit->setText(QStringLiteral("  Аня   Петрова-Смирнова "));
    QTest::keyClick(start->NewPlayerEdit, Qt::Key_Return);
    QCOMPARE(toolkit::currentPlayer(), QStringLiteral("Аня Петрова-Смирнова"));
    // An accepted name closes the edit box and is the line now shown in the list.
    QVERIFY(!start->NewPlayerEdit->isVisible());
    QCOMPARE(start->PlayerBox->currentText(), QStringLiteral("Аня Петрова-Смирнова"));
    QVERIFY(start->Advice->text().contains(QStringLiteral("Аня Петрова-Смирнова")));
    // a young player is pointed to the training
    QVERIFY(toolkit::setPlayerAge(7));
    // The age is set past the panel, so the panel must be told to renew its advice.
    start->refresh();
    QVERIFY2(start->Advice->text().contains(QStringLiteral("«Тренировки»")), qPrintable(start->Advice->text()));
}

void TstShell::createsTenScreensOnlyMainShown()
{
    // Nine names in the order of screens(); together with the About box checked below they make
    // the ten of the test's name.
    const QStringList names = {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9"};
    for (int i = 0; i < screens().size(); ++i)
        QCOMPARE(screens()[i]->objectName(), names[i]);
    QCOMPARE(AboutBox->objectName(), QStringLiteral("AboutBox"));
    Form1->showScreen();
    QVERIFY(Form1->isVisible());
    // Form1 has just been shown, so this also proves that showing the main window brings up none
    // of the others.
    for (QWidget *w : QList<QWidget *>{Form2, Form3, Form4, Form5, AboutBox, Form6, Form7, Form8, Form9})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    // The main window fills the whole screen that init() pretends to have.
    QCOMPARE(Form1->geometry(), QRect(0, 0, 1024, 768));
}

void TstShell::screensMakeTheirControlsWhenFirstShown()
{
    // at start a screen is its window and its background, nothing more
    auto controls = [](QWidget *w) {
        QStringList names;
        // findChildren() goes down through all levels. Names beginning with "qt_" belong to Qt's
        // own inner widgets and are left out; an unnamed child stays in as an empty string and
        // would spoil the comparison. Sorting makes the result independent of the order of
        // creation.
        for (QWidget *child : w->findChildren<QWidget *>())
            if (!child->objectName().startsWith(QLatin1String("qt_")))
                names << child->objectName();
        names.sort();
        return names;
    };
    for (Screen *s : screens()) {
        QVERIFY2(!s->isBuilt(), qPrintable(s->objectName()));
        // "Image1" comes before "client" because the sort is by character code, where capitals
        // precede small letters.
        QCOMPARE(controls(s), (QStringList{QStringLiteral("Image1"), QStringLiteral("client")}));
    }
    QVERIFY(controls(AboutBox).isEmpty());

    Form1->showScreen();
    QVERIFY(Form1->isBuilt());
    QVERIFY(Form1->MainMenu1->isVisible());
    // Showing one screen must not build another; the same is checked for Form3 after Form2 opens.
    QVERIFY(!Form2->isBuilt());
    Form1->menuItem(QStringLiteral("N11"))->trigger();
    QVERIFY(Form2->isBuilt());
    auto *level1 = static_cast<TForm2 *>(Form2);
    QVERIFY(level1->GroupBox1->isVisible());
    QVERIFY(level1->BitBtn3->isVisible());
    QVERIFY(!level1->BitBtn1->isVisible()); // the game area waits for a game
    const QStringList made = controls(Form2);
    // A second build() must add nothing: duplicates would appear as extra names in the sorted
    // list.
    Form2->build();
    QCOMPARE(controls(Form2), made); // once only
    QVERIFY(!Form3->isBuilt());

    Form2->menuItem(QStringLiteral("N6"))->trigger();
    auto *about = static_cast<TAboutBox *>(AboutBox);
    QVERIFY(about->isVisible());
    QVERIFY(about->BitBtn1->isVisible());
    QCOMPARE(about->ProductName->text(), QStringLiteral("Мыслебор"));
}

void TstShell::menuTableOnEveryScreen()
{
    // One menu item in the order it appears: an empty parent marks a menu of the bar itself, and
    // the caption "-" marks a separator.
    struct Row { const char *name, *caption, *parent; };
    const Row table[] = {
        {"N1", "Игра", ""}, {"N11", "Уровень 1", "N1"}, {"N21", "Уровень 2", "N1"}, {"N31", "Уровень 3", "N1"},
        {"N2", "Прозорлин", "N1"}, {"N16", "Тренировка", "N1"}, {"N3", "-", "N1"}, {"N4", "Результаты", "N1"}, {"N13", "-", "N1"},
        {"N14", "Выход", "N1"}, {"N5", "Данные", ""}, {"N7", "Заполнение БД", "N5"}, {"N15", "Структура БД", "N5"},
        {"N8", "Помощь", ""}, {"N9", "Правила работы", "N8"}, {"N10", "Методы решения", "N8"}, {"N12", "-", "N8"},
        {"N6", "О программе", "N8"},
    };
    for (Screen *s : screens() + QList<Screen *>{Form10, Form11}) {
        // Before it is built a screen has only its window and background, so the menu bar is made
        // here without showing every screen.
        s->build();
        QStringList got, want;
        for (QAction *top : s->MainMenu1->actions()) {
            // Each item becomes one string, name=caption@parent: "N1=Игра@" for a top menu,
            // "N11=Уровень 1@N1" for an item in it. Comparing the two lists whole checks captions,
            // nesting and order at once, and a missing or additional item fails as well.
            got << top->objectName() + QLatin1Char('=') + top->text() + QLatin1Char('@');
            for (QAction *a : top->menu()->actions())
                got << a->objectName() + QLatin1Char('=') + (a->isSeparator() ? QStringLiteral("-") : a->text()) + QLatin1Char('@') + top->objectName();
        }
        for (const Row &r : table)
            want << QString::fromLatin1(r.name) + QLatin1Char('=') + QString::fromUtf8(r.caption) + QLatin1Char('@') + QString::fromLatin1(r.parent);
        QCOMPARE(got, want);
        QVERIFY(s->menuItem(QStringLiteral("N3"))->isSeparator());
    }
}

void TstShell::disabledItemPerScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("disabled");
    // The number is the place in the list counted from 1, which for Form10 and Form11 holds only
    // while they are appended in that order. An empty name means that nothing is disabled: the
    // main window has no item leading to itself.
    QTest::newRow("Form1") << 1 << QString();
    QTest::newRow("Form2") << 2 << "N11";
    QTest::newRow("Form3") << 3 << "N21";
    QTest::newRow("Form4") << 4 << "N31";
    QTest::newRow("Form5") << 5 << "N2";
    QTest::newRow("Form6") << 6 << "N7";
    QTest::newRow("Form7") << 7 << "N10";
    QTest::newRow("Form8") << 8 << "N9";
    QTest::newRow("Form9") << 9 << "N15";
    QTest::newRow("Form10") << 10 << "N4";
    QTest::newRow("Form11 («Тренировка»)") << 11 << "N16";
}

void TstShell::disabledItemPerScreen()
{
    QFETCH(int, screen);
    QFETCH(QString, disabled);
    Screen *s = (screens() + QList<Screen *>{Form10, Form11})[screen - 1];
    QStringList off;
    // All the items of the menu table except the three separators N3, N13 and N12. Collecting
    // every disabled one, not just looking at the expected one, also catches an item switched off
    // by mistake.
    for (const char *n : {"N1", "N11", "N21", "N31", "N2", "N16", "N4", "N14", "N5", "N7", "N15", "N8", "N9", "N10", "N6"})
        if (!s->menuItem(QString::fromLatin1(n))->isEnabled())
            off << QString::fromLatin1(n);
    QCOMPARE(off, disabled.isEmpty() ? QStringList() : QStringList{disabled});
}

void TstShell::navigationHidesBeforeShowing()
{
    Form1->showScreen();
    trigger(Form1, "N11");
    QVERIFY(Form2->isVisible());
    ShowHideLog log;
    // Installed only after Form2 is open, and removed right after the one command, so the log
    // holds this single change of screen.
    qApp->installEventFilter(&log);
    trigger(Form2, "N21");
    qApp->removeEventFilter(&log);
    // The order is the point: the old screen goes before the new one comes, so two level screens
    // are never shown together.
    QCOMPARE(log.events, (QStringList{"hide Form2", "show Form3"}));
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form3->isVisible());
    QVERIFY(Form1->isVisible());
    QCOMPARE(toolkit::Activation::get().current(), static_cast<QWidget *>(Form3));
    // every command of a screen leads to its target
    const QList<std::pair<const char *, Screen *>> targets = {{"N11", Form2}, {"N31", Form4}, {"N2", Form5},
        {"N7", Form6}, {"N15", Form9}, {"N9", Form8}, {"N10", Form7}};
    Screen *current = Form3;
    for (auto [item, target] : targets) {
        trigger(current, item);
        QVERIFY2(target->isVisible() && !current->isVisible(), item);
        current = target;
    }
}

void TstShell::mainWindowMenuOnlyShows()
{
    Form1->showScreen();
    ShowHideLog log;
    qApp->installEventFilter(&log);
    trigger(Form1, "N9");
    qApp->removeEventFilter(&log);
    // Exactly one event: from the main window a command shows its target and hides nothing, unlike
    // the same command given on any other screen in the test above.
    QCOMPARE(log.events, QStringList{"show Form8"});
    QVERIFY(Form1->isVisible());
}

// "Результаты" leads to the results screen, as a help page's item does:
// disabled there, enabled everywhere else.
void TstShell::resultsOpensTheRecord()
{
    Form1->showScreen();
    trigger(Form1, "N10");
    // The welcome has already been counted by now, so the number is kept and compared later:
    // opening the results must add no message.
    const int messages = fake->messages.size();
    trigger(Form7, "N4");
    QVERIFY(!Form7->isVisible());
    QVERIFY(Form10->isVisible());
    QCOMPARE(toolkit::Activation::get().current(), static_cast<QWidget *>(Form10));
    QVERIFY(!Form10->menuItem(QStringLiteral("N4"))->isEnabled());
    for (Screen *s : {Form1, Form2, Form5, Form6, Form7})
        QVERIFY(s->menuItem(QStringLiteral("N4"))->isEnabled());
    QCOMPARE(fake->messages.size(), messages);
    QVERIFY(fake->errors.isEmpty());
    QCOMPARE(fake->quitCalls, 0);
    // Leaving the results screen follows the same rule as leaving the others: it hides and the
    // target appears.
    trigger(Form10, "N9");
    QVERIFY(!Form10->isVisible());
    QVERIFY(Form8->isVisible());
}

void TstShell::exitEndsProgram()
{
    Form1->showScreen();
    trigger(Form1, "N15");
    trigger(Form9, "N14");
    // At least one call, since closing may ask to quit more than once; what matters is that it was
    // asked.
    QVERIFY(fake->quitCalls >= 1);
    QVERIFY(!Form1->isVisible());
    // The one message is the welcome shown with the main window.
    QVERIFY(fake->messages.size() == 1); // nothing asked on the way out
}

void TstShell::welcomeNamesTheBanksFolder()
{
    toolkit::Services &s = toolkit::Services::get();
    // The folder function and banksNote are shared state. Both are put back before the first check
    // of the lines, because a failed QCOMPARE returns at once and would skip any restoring placed
    // after it.
    const auto before = s.banksFolder;
    s.banksFolder = [] { return QStringLiteral("/home/pupil/.local/share/myslebor/db/"); };
    TForm1::banksNote = QStringLiteral("Папка db рядом с программой открыта только для чтения, поэтому банки вопросов скопированы в папку пользователя.");
    const QStringList lines = TForm1::welcomeLines();
    s.banksFolder = before;
    TForm1::banksNote.clear();
    // Five lines are the usual welcome, with the folder at index 4; a note that is not empty adds
    // the sixth at index 5. With the note cleared the count is five again.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(4), QStringLiteral("Базы вопросов программа берёт из папки /home/pupil/.local/share/myslebor/db/"));
    QVERIFY(lines.at(5).startsWith(QStringLiteral("Папка db рядом с программой открыта только для чтения")));
    QCOMPARE(TForm1::welcomeLines().size(), 5);
    // a folder whose server.conf sends the program to the classroom server: the server is named
    QTemporaryDir folder;
    QFile conf(folder.filePath(QStringLiteral("server.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("connection = host=school.example dbname=myslebor user=class5\n");
    // Closing writes the buffered text to disk, so that welcomeLines() finds the whole server.conf
    // when it looks into the folder.
    conf.close();
    // The lambda holds a reference to the local folder and must not outlive it; the old function
    // is back before the test ends.
    s.banksFolder = [&folder] { return folder.path() + QLatin1Char('/'); };
    const QStringList onServer = TForm1::welcomeLines();
    s.banksFolder = before;
    QVERIFY2(onServer.at(4).startsWith(QStringLiteral("Вопросы программа берёт с сервера ")) && onServer.at(4).contains(QStringLiteral("school.example"))
                 && onServer.at(4).contains(QStringLiteral("server.conf")),
             qPrintable(onServer.at(4)));
}

void TstShell::welcomeOncePerRun()
{
    Form1->showScreen();
    QCOMPARE(fake->messages.size(), 1);
    // The lines are shown as one message, joined by line breaks.
    QCOMPARE(fake->messages.first().split(QLatin1Char('\n')), TForm1::welcomeLines());
    QCOMPARE(TForm1::welcomeLines().at(1), QStringLiteral("Перед игрой внимательно изучите раздел \"Помощь\"!"));
    QVERIFY(static_cast<TForm1 *>(Form1)->welcomeShown);
    QCOMPARE(TForm1::welcomeLines().at(4), QStringLiteral("Для корректной работы программы базы вопросов должны лежать в папке db рядом с программой"));
    // the main window is active again after its own box closed: no second welcome
    QCOMPARE(toolkit::Activation::get().current(), static_cast<QWidget *>(Form1));
    // Opening and closing the About box makes the main window active a second time. The count of
    // messages staying at 1 shows that the welcome hangs on the first activation only.
    trigger(Form1, "N6");
    QVERIFY(AboutBox->isVisible());
    static_cast<TAboutBox *>(AboutBox)->BitBtn1->click();
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(toolkit::Activation::get().current(), static_cast<QWidget *>(Form1));
    QCOMPARE(fake->messages.size(), 1);
}

void TstShell::helpPageLayout_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("text");
    // The text has the same margin on all four sides: at 1024 x 768 it is 76, which leaves 1024 -
    // 152 = 872 by 768 - 152 = 616. The margin changes with the screen: 60 for 800 x 600, 102 for
    // 1280 x 1024.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QRect(76, 76, 872, 616);
    QTest::newRow("800 x 600") << QSize(800, 600) << QRect(60, 60, 680, 480);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QRect(102, 102, 1076, 820);
}

void TstShell::helpPageLayout()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, text);
    // init() made the screens at 1024 x 768, so the other rows also prove that a page is laid out
    // when it is shown, by the size at that moment.
    fake->setScreen(screen);
    for (Screen *s : {Form7, Form8, Form9}) {
        s->showScreen();
        QCOMPARE(page(s)->RichEdit1->geometry(), text);
        QVERIFY(!page(s)->RichEdit1->toPlainText().isEmpty());
        s->hideScreen();
    }
    // A help document that could not be opened would have left an error here.
    QVERIFY(fake->errors.isEmpty());
}

void TstShell::helpPageReloadsAfterAboutBox()
{
    Form1->showScreen();
    trigger(Form1, "N9");
    toolkit::RichView *view = page(Form8)->RichEdit1;
    QVERIFY(view->toPlainText().contains(QStringLiteral("Правила работы")));
    // Scrolled to the end so that a return to the top can be seen; the next check makes sure the
    // document is long enough to scroll at all.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QVERIFY(view->verticalScrollBar()->value() > 0);
    trigger(Form8, "N6");
    QVERIFY(AboutBox->isVisible());
    QVERIFY(Form8->isVisible()); // the About box does not hide the screen beneath
    // Opening the box leaves the page beneath untouched. Only the closing, which makes the page
    // active again, loads the text anew and so puts the scroll bar back to 0.
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    static_cast<TAboutBox *>(AboutBox)->BitBtn1->click();
    QCOMPARE(view->verticalScrollBar()->value(), 0);
}

void TstShell::otherApplicationDoesNotActivate()
{
    Form1->showScreen();
    trigger(Form1, "N10");
    toolkit::RichView *view = page(Form7)->RichEdit1;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    const int scrolled = view->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    // focus leaves for another application and comes back
    emit qApp->focusWindowChanged(nullptr);
    emit qApp->focusWindowChanged(Form7->windowHandle());
    // The scroll position serves as the sign of a reload: had the return counted as an activation,
    // it would be 0.
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    // The About box opens from the menu. The menu closing may hand focus to
    // the page for a moment before the box gets it: that changes nothing.
    trigger(Form7, "N6");
    // The box has been opened but has not had the focus yet, so focus on the page is still a
    // passing effect of the menu.
    emit qApp->focusWindowChanged(Form7->windowHandle());
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    // once the box has had focus, the player clicks the page beneath it: that activates the page
    emit qApp->focusWindowChanged(AboutBox->windowHandle());
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    // The same signal as before now has the other result, because the box held the focus in
    // between: the page becomes active and reloads.
    emit qApp->focusWindowChanged(Form7->windowHandle());
    QCOMPARE(view->verticalScrollBar()->value(), 0);
}

void TstShell::missingHelpDocument()
{
    Form1->showScreen();
    trigger(Form1, "N15");
    toolkit::RichView *view = page(Form9)->RichEdit1;
    const QString before = view->toPlainText();
    QVERIFY(!before.isEmpty());
    const QString path = fake->folder() + QStringLiteral("help/helpdb.rtf");
    QVERIFY(QFile::remove(path));
    // A smaller screen is set so that a layout would show: if it ran, the text would move to 60,
    // 60, 680 x 480. The geometry checked below is still that of 1024 x 768.
    fake->setScreen(QSize(800, 600));
    trigger(Form9, "N6");
    // Closing the box activates the page, which then tries to load the removed file.
    static_cast<TAboutBox *>(AboutBox)->BitBtn1->click();
    QCOMPARE(fake->errors, QStringList{QStringLiteral("Не удаётся открыть файл ") + path});
    // A failed load keeps the text already shown, so the player is not left with an empty page.
    QCOMPARE(view->toPlainText(), before);
    QCOMPARE(view->geometry(), QRect(76, 76, 872, 616)); // the layout step was skipped
    // the error box does not count as activation: no second error
    QCOMPARE(fake->errors.size(), 1);
    QVERIFY(Form9->isVisible());
}

void TstShell::aboutBoxContentsAndEnter()
{
    auto *about = static_cast<TAboutBox *>(AboutBox);
    QCOMPARE(about->windowTitle(), QStringLiteral("Мыслебор"));
    QCOMPARE(about->size(), QSize(298, 213));
    // Centred on the screen with whole-number division: (1024 - 298) / 2 = 363 and (768 - 213) / 2
    // = 277, the half pixel dropped.
    QCOMPARE(about->pos(), QPoint((1024 - 298) / 2, (768 - 213) / 2));
    QVERIFY(!about->isModal());
    Form1->showScreen();
    trigger(Form1, "N6");
    QVERIFY(about->isVisible());
    QCOMPARE(about->ProductName->text(), QStringLiteral("Мыслебор"));
    // the version --version prints (install_check ties it to the changelog), spoken as it is shown
    QCOMPARE(about->Version->text(), QStringLiteral("Версия " MYSLEBOR_VERSION));
    QCOMPARE(about->Version->accessibleName(), about->Version->text());
    QCOMPARE(about->Comments->accessibleName(), about->Comments->text());
    QCOMPARE(about->Licence->accessibleName(), QStringLiteral("Свободная программа: GPL 3+ справка, рисунки: CC BY-SA 4.0"));
    QCOMPARE(about->Licence->accessibleDescription(), QStringLiteral("Лицензия"));
    QCOMPARE(about->Comments->text(), QStringLiteral("Программа предназначена для развития логического мышления детей младшего и среднего возраста."));
    QCOMPARE(about->Comments->geometry(), QRect(88, 88, 179, 52));
    QCOMPARE(about->BitBtn1->geometry(), QRect(112, 176, 75, 25));
    // The key goes to the box itself, not to its button, so Return must work wherever the focus
    // is. The lines after it check that the box opens again and that closing the window hides it
    // too.
    QTest::keyClick(about, Qt::Key_Return);
    QVERIFY(!about->isVisible());
    trigger(Form1, "N6");
    QVERIFY(about->isVisible());
    about->close();
    QVERIFY(!about->isVisible());
}

void TstShell::background_data()
{
    QTest::addColumn<QSize>("screen");
    // A file name alone means the file is removed; with ":junk" after it the file is replaced by
    // text that is no picture. An empty string leaves the files as they are.
    QTest::addColumn<QString>("removeFile");
    // The size of the picture that must be loaded; an invalid QSize() chooses the other set of
    // checks, for a picture scaled to the window.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("errors");
    QTest::newRow("800 x 600") << QSize(800, 600) << QString() << QSize(800, 600) << 0;
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QString() << QSize(1024, 768) << 0;
    // The missing small picture is replaced by one of 1024 x 768, after one error.
    QTest::newRow("800 x 600 without its file") << QSize(800, 600) << "fon800.jpg" << QSize(1024, 768) << 1;
    QTest::newRow("1024 x 768 file not a picture") << QSize(1024, 768) << "fon1024.jpg:junk" << QSize(1024, 768) << 1;
    // any other screen: the 1024 x 768 picture scaled to cover the area below the menu
    QTest::newRow("1280 x 1024 scaled") << QSize(1280, 1024) << QString() << QSize() << 0;
    // One pixel of height more than a size with its own picture is enough to take the scaled one.
    QTest::newRow("800 x 601 scaled") << QSize(800, 601) << QString() << QSize() << 0;
    QTest::newRow("1920 x 1080 without the picture file") << QSize(1920, 1080) << "fon1024.jpg" << QSize() << 1;
}

void TstShell::background()
{
    QFETCH(QSize, screen);
    QFETCH(QString, removeFile);
    QFETCH(QSize, picture);
    QFETCH(int, errors);
    // init() has already loaded the backgrounds at 1024 x 768 from good files, so the screens must
    // be made again to meet the changed size and files.
    destroyScreens();
    fake->setScreen(screen);
    if (!removeFile.isEmpty()) {
        // The part before the colon: "fon1024.jpg:junk" gives "fon1024.jpg", and a name with no
        // colon is taken whole.
        const QString path = fake->folder() + removeFile.section(QLatin1Char(':'), 0, 0);
        QFile::remove(path);
        if (removeFile.contains(QLatin1Char(':'))) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not a jpeg");
        }
    }
    createScreens();
    // Counted before any screen is shown: the background is read while the screens are made, and
    // one bad file gives one error, not one for each screen.
    QCOMPARE(fake->errors.size(), errors);
    if (picture.isValid())
        QCOMPARE(Form1->Image1->pixmap().size(), picture);
    Form1->showScreen();
    QCOMPARE(fake->messages.size(), 1); // start-up went on to the welcome
    if (!picture.isValid()) {
        // The area below the menu is the screen less the height of the menu bar. The picture must
        // have exactly that size, even in the row where the file is gone and an error was
        // reported.
        QCOMPARE(Form1->client()->size(), QSize(screen.width(), screen.height() - Form1->MainMenu1->height()));
        QCOMPARE(Form1->Image1->pixmap().size(), Form1->client()->size());
        QCOMPARE(Form1->Image1->geometry(), QRect(QPoint(0, 0), Form1->client()->size()));
    }
}

void TstShell::everyControlHasAccessibleName()
{
    QList<QWidget *> windows;
    for (Screen *s : screens()) {
        // Built by hand, since an unshown screen has almost no controls and the test would pass
        // with nothing to look at.
        s->build();
        windows << s;
    }
    static_cast<TAboutBox *>(AboutBox)->build();
    windows << AboutBox;
    for (QWidget *w : windows) {
        for (QWidget *child : w->findChildren<QWidget *>()) {
            const QString name = child->objectName();
            // Unnamed widgets, Qt's own inner parts and the plain container of a screen are not
            // controls a player is told about.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("client"))
                continue;
            QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(w->objectName() + QLatin1Char('.') + name));
            // every combo box and edit box is named by its caption too
            if (auto *caption = qobject_cast<QLabel *>(child); caption && caption->buddy())
                continue;
            if (qobject_cast<QComboBox *>(child) && child->isWindow() == false) {
                // A caption is tied to its box by QLabel's buddy, so all labels of the window are
                // searched for one that points to this box.
                bool captioned = false;
                for (QLabel *l : w->findChildren<QLabel *>())
                    captioned = captioned || l->buddy() == child;
                // the level screens' difficulty, the editor's level and kind, the results' filter of players
                const bool levelFilter = name == QLatin1String("LevelFilter"); // beside the players' filter, under one caption
                QVERIFY2(captioned || levelFilter, qPrintable(w->objectName() + QLatin1Char('.') + name + QStringLiteral(" has no caption")));
            }
        }
    }
}

// The launcher names the window's class (StartupWMClass) and the program
// names itself by the launcher's file, so that a desktop shows the running
// window under the launcher's icon; and the menu shows it once, under one
// main category.
void TstShell::windowMatchesItsLauncher()
{
    // SOURCE_DIR is joined to the path as text, so it has to end with a slash.
    QFile f(QStringLiteral(SOURCE_DIR "assets/install/ru.myslebor.myslebor.desktop"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QHash<QString, QString> entry;
    // Split at the first "=" only, so a value may contain further ones. Lines without "=", such as
    // group headings, are passed over, and of a key given twice the last value stays.
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    // The test's own main() comes from QTEST_MAIN, so the program's naming must be called before
    // the names are compared.
    nameApplication();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("ru.myslebor.myslebor"));
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), QCoreApplication::applicationName());
    QCOMPARE(entry.value(QStringLiteral("Exec")), QCoreApplication::applicationName());
    // the categories a desktop menu makes its top-level groups of
    const QStringList main{"AudioVideo", "Audio", "Video", "Development", "Education", "Game", "Graphics", "Network",
                           "Office", "Science", "Settings", "System", "Utility"};
    int mains = 0;
    for (const QString &c : entry.value(QStringLiteral("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        mains += main.contains(c);
    QCOMPARE(mains, 1);
}

// Makes a main() that creates the application and runs the slots. The .moc file is included after
// it because a class with Q_OBJECT declared in a .cpp file needs its generated code there.
QTEST_MAIN(TstShell)
#include "tst_shell.moc"
