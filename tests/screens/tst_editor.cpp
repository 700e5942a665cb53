// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bankfixture.h"
#include "support/serverfixture.h"
#include "support/gridfixture.h"
#include "support/storemirror.h"
#include "support/testsupport.h"

#include "puzzle/tasks/task.h"

#include "bank/cluetable.h"
#include "bank/integrity.h"
#include "bank/questions.h"
#include "bank/serverbank.h"
#include "editor/tform6.h"
#include "levels/tform2.h"
#include "shell/aboutbox.h"
#include "app/application.h"
#include "screen/forms.h"
#include "toolkit/error.h"
#include "toolkit/services.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <memory>

namespace {

// Form6 is cast without a check, so the screens must exist first; init() sees to that. A pointer
// taken from here belongs to the present set of screens: after destroyScreens() and
// createScreens() it has to be fetched again, as unsavedDraftAskedBeforeLeaving() does.
TForm6 *editor() { return static_cast<TForm6 *>(Form6); }
// Memo2 is where the form reports both a stored question and most refusals, so nearly every case
// ends by comparing this text. A local variable of the same name hides the function, which is why
// valueBounds() writes ::memo().
QString memo() { return editor()->Memo2->toPlainText(); }

// every row of a table in table order, fields joined by "|"
QStringList rows(const QString &path, int level, const char *table)
{
    // Rows come back as plain strings so that a whole table can be compared in one QCOMPARE. An
    // empty field leaves two bars side by side, as in "3|Выбери|#text||4".
    return tableRows(path, level, table);
}

} // namespace

// Drives the question editor as a teacher would and checks three results: which controls show,
// what the status memo or error box says, and which rows the bank then holds. Qt Test runs init()
// before and cleanup() after every test function and every data row, so no case sees another's
// screens or services. Slots ending in _data supply rows to the slot of the same name; the plain
// private methods are helpers and are not run as tests. A typical case goes emptyBanks(), open(),
// setMode(), inputs, BitBtn2, then memo() and rows().
class TstEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsInLevel1();
    void variantsByKeyboard();
    void modeVisibility_data();
    void modeVisibility();
    void layoutFigures1024();
    void unknownTextsChangeNothing();
    void returnShowsTheModesControls();
    void modeChangeKeepsNothingHidden();
    void storedOnceUntilChanged();
    void tabsMoveOnAndBlanksAreEmpty();
    void storedQuestionChangedUnderItsNumber();
    void storedQuestionDeletedAndNumbersCloseUp();
    void storedGridAndTypedQuestionsOpen();
    void failedCorrectionLeavesTheBank();
    void unsavedDraftAskedBeforeLeaving();
    void variantChecks();
    void gridSizes_data();
    void gridSizes();
    void acceptAgainKeepsOrEmptiesMarks();
    void kindChangeKeepsInputsLevelChangeClears();
    void clearFields();
    void savesLevel1();
    void hintAndExplanation();
    void inventsATask_data();
    void inventsATask();
    void inventsAPuzzle_data();
    void inventsAPuzzle();
    void savesLevel2And3();
    void savesFourthLevelKinds();
    void solutionOfColumns();
    void incompleteInputs_data();
    void incompleteInputs();
    void numbering();
    void failedConversionLeavesNoRow();
    void unplayableValuesRefused();
    void databaseErrorMidSaveRollsBack();
    void banksStayValidAndQuestionIsPlayed();
    void valueBounds_data();
    void valueBounds();
    void twoEditorsNumberInTurn();
    void goodSizeClearsTheSizeMessage();
    void deletedBankIsNamed();
    void savesIntoTheBanksFolder();
    void readOnlyAccountSeesNoAnswers_data();
    void readOnlyAccountSeesNoAnswers();
    void rebuiltBankIsFollowed();
    void unfinishedWriteLeavesPupilsTheLastWholeBank();
    void programHoldingTheFileIsNamed();
    void teachersOwnServiceOverridesTheRooms_data();
    void teachersOwnServiceOverridesTheRooms();

private:
    // The helpers below check with QVERIFY, which on a failure returns from the helper alone. The
    // test is marked as failed but its body goes on running.
    void open();
    void setMode(const QString &level, const QString &kind = QString());
    void addVariants(const QStringList &variants);
    // a Level 1 question with variants "а" (right) and "б", 30 s, 5 points, saved
    void saveLevel1(const QString &question);
    // The folder's name already ends in a slash, so level 1 gives "<folder>db/db1.sqlite". The
    // path is built anew at each call and follows the folder of the current fake.
    QString db(int level) const { return fake->folder() + QStringLiteral("db/db%1.sqlite").arg(level); }
    void emptyBanks();
    // Level 1's bank refuses a variant "сбой" as a full disk would, mid-write
    void refuseVariantSboi();

    // Stands in for the dialogs and other services: it records errors, confirmation prompts and
    // quit calls, and supplies the answers to them. It must outlive the screens, so it is made
    // before them and released after them.
    std::unique_ptr<FakeServices> fake;
};

void TstEditor::init()
{
    // The services come first because the screens are built on top of them. The 1024 x 768 size is
    // a precondition of layoutFigures1024(), whose expected rectangles hold for that size.
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    createScreens();
    Form1->showScreen();
    // Messages raised while the main form starts up are dropped here, so that a case meets the
    // ones it causes itself.
    fake->messages.clear();
}

void TstEditor::cleanup()
{
    // The reverse of init(): the screens go while the services they use still exist, and the
    // services after them.
    destroyScreens();
    fake.reset();
}

// Puts a new bank in place of each of the four levels' files, so that the next stored question
// gets number 1 and row counts start at zero. Most cases call it before open(); one that calls it
// under an open editor activates the form again afterwards.
void TstEditor::emptyBanks()
{
    for (int level = 1; level <= 4; ++level) {
        // The result is ignored on purpose: a file that is not there is as good as one removed.
        QFile::remove(db(level));
        bank::createBank(db(level), level);
    }
}

// Plants a fault that strikes after the question's own row is written. The trigger is part of the
// database file, so it also acts on the connection the editor opens later. RAISE(ABORT) undoes the
// failing statement alone and leaves the transaction open, so a clean bank afterwards proves that
// the editor rolled the rest back.
void TstEditor::refuseVariantSboi()
{
    {
        // A connection name of its own keeps this apart from the default connection and from those
        // of the editor. The inner braces end the lives of the database handle and the query
        // before the connection is removed; Qt complains of a connection still in use otherwise.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trigger"));
        raw.setDatabaseName(db(1));
        QVERIFY(raw.open());
        QSqlQuery q(raw);
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON table2 WHEN NEW.var = 'сбой' "
                                      "BEGIN SELECT RAISE(ABORT, 'диск переполнен'); END")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("trigger"));
}

void TstEditor::open()
{
    // The editor is entered through the main form's own handler, so its activation code runs as it
    // does in the program. Calling this again with the editor already used is allowed, and some
    // cases do.
    Form1->N7Click();
    QVERIFY(editor()->isVisible());
}

void TstEditor::setMode(const QString &level, const QString &kind)
{
    // The kind is written first, so that it already stands in its box when the level change is
    // handled. Null means "leave the kind box alone"; an empty string that is not null is written
    // into the box, which matters for data rows holding "".
    if (!kind.isNull())
        editor()->ComboBox2->setEditText(kind);
    editor()->ComboBox1->setEditText(level);
}

// Fills a whole Level 1 question and presses the button, without checking the result: callers look
// at the memo, since some of them expect a refusal. The variants are added to whatever the group
// already holds, and a repeated one is refused. Item index 0 is stored as right answer 1, so an
// empty bank gets "1|<question>|2|1|30's points first: 5|30" in the order count, right, points,
// time.
void TstEditor::saveLevel1(const QString &question)
{
    TForm6 *e = editor();
    addVariants({"а", "б"});
    e->RadioGroup1->setItemIndex(0);
    e->Memo1->setPlainText(question);
    e->Edit2->setText(QStringLiteral("30"));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
}

void TstEditor::addVariants(const QStringList &variants)
{
    // Each variant goes through the input box and the button, so the form's own checks apply. A
    // refused variant stays in the box and is overwritten by the next one in the list; after the
    // last one it is still there to be looked at.
    for (const QString &v : variants) {
        editor()->Edit1->setText(v);
        editor()->BitBtn1->click();
    }
}

// Checks that a teacher can enter and choose variants without the mouse: Return adds a variant,
// Tab goes on to the variants, and the arrow keys choose among them.
void TstEditor::variantsByKeyboard()
{
    open();
    TForm6 *e = editor();
    // Key presses and focus depend on an active window, so the form is activated before the box is
    // given the focus.
    e->activateWindow();
    e->Edit1->setFocus();
    for (const char *v : {"3", "4", "5"}) {
        QTest::keyClicks(e->Edit1, QString::fromUtf8(v));
        QTest::keyClick(e->Edit1, Qt::Key_Return);
    }
    QCOMPARE(e->RadioGroup1->items(), (QStringList{"3", "4", "5"}));
    QVERIFY(e->Edit1->text().isEmpty());
    // Tab from «Добавить» reaches the variants, before what follows the group
    QWidgetList chain;
    // The focus chain is a ring, so the walk ends when it comes back to the button it started
    // from. Hidden, disabled and non-Tab widgets are left out because Tab skips them too; what
    // remains is the order a user meets.
    for (QWidget *w = e->BitBtn1->nextInFocusChain(); w != e->BitBtn1; w = w->nextInFocusChain())
        if (w->isVisibleTo(e) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    // Guards the indexing below: at() must not be asked for an item past the end of the list.
    QVERIFY(chain.size() >= 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(chain.at(i), static_cast<QWidget *>(e->RadioGroup1->button(i)));
    // and the arrows move among them, choosing
    e->RadioGroup1->button(0)->setFocus();
    // In a group of radio buttons an arrow key moves the focus and checks the button it reaches,
    // so Down from button 0 gives item index 1.
    QTest::keyClick(e->RadioGroup1->button(0), Qt::Key_Down);
    QCOMPARE(e->RadioGroup1->itemIndex(), 1);
    // a variant added after a choice goes on in the same order
    QTest::keyClicks(e->Edit1, QStringLiteral("6"));
    // Key_Enter is the keypad's key and Key_Return the main one; the variants above were added
    // with Return, so both are covered. The new variant must take its place in the chain after
    // button 2 and leave the choice at index 1.
    QTest::keyClick(e->Edit1, Qt::Key_Enter);
    QCOMPARE(e->RadioGroup1->count(), 4);
    QCOMPARE(e->RadioGroup1->button(2)->nextInFocusChain(), static_cast<QWidget *>(e->RadioGroup1->button(3)));
    QCOMPARE(e->RadioGroup1->itemIndex(), 1);
}

// Pins the state of a freshly opened editor: Level 1 with its own controls showing, those of the
// other modes hidden but already carrying their starting texts.
void TstEditor::startsInLevel1()
{
    open();
    TForm6 *e = editor();
    QCOMPARE(e->ComboBox1->currentText(), QStringLiteral("Уровень 1"));
    QCOMPARE(e->ComboBox2->currentText(), QStringLiteral("Выбор варианта ответа"));
    QVERIFY(e->RadioGroup1->isVisible());
    for (QWidget *w : QWidgetList{e->StringGrid1, e->StringGrid2, e->BitBtn9, e->BitBtn12, e->Edit4, e->BitBtn10, e->Label9,
                                  e->ComboBox2, e->Label10, e->Edit5})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    // These controls are hidden in Level 1, yet their texts are read all the same: the size box
    // must start at 4 for the moment a grid mode shows it. The blank at the end of the last
    // caption is part of the expected text.
    QCOMPARE(e->Edit4->text(), QStringLiteral("4"));
    QCOMPARE(e->RadioGroup1->title(), QStringLiteral("Варианты"));
    QCOMPARE(e->BitBtn10->text(), QStringLiteral("Принять"));
    QCOMPARE(e->BitBtn5->text(), QStringLiteral("Очистить ячейку "));
}

// Each row lists, as words parted by single blanks, the groups of controls that a mode shows.
// Groups left out of the list must be hidden, so a new group added to the test has to be
// considered in all six rows.
void TstEditor::modeVisibility_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown"); // of: kind, variants, size, grid1, grid2, text, time, explain
    QTest::newRow("Level 1") << "Уровень 1" << "" << "variants time explain";
    QTest::newRow("Level 2") << "Уровень 2" << "" << "size grid1 time";
    QTest::newRow("Level 3") << "Уровень 3" << "" << "size grid1 grid2 time";
    QTest::newRow("choice") << "Прозорлин" << "Выбор варианта ответа" << "kind variants explain";
    QTest::newRow("table") << "Прозорлин" << "Заполнение таблицы" << "kind size grid1";
    QTest::newRow("text") << "Прозорлин" << "Запись собственного ответа" << "kind text explain";
}

void TstEditor::modeVisibility()
{
    QFETCH(QString, level);
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    open();
    setMode(level, kind);
    TForm6 *e = editor();
    // Maps each word of the data rows to the widgets it stands for. Every widget here is checked
    // in both directions in every mode; one that belongs to no word is not checked by this table,
    // hence the separate list of controls shown in all modes.
    const QHash<QString, QWidgetList> groups{
        {"kind", {e->Label9, e->ComboBox2}},
        {"variants", {e->Label3, e->Edit1, e->BitBtn1, e->Label4, e->RadioGroup1}},
        {"size", {e->Label8, e->Edit4, e->BitBtn10}},
        {"grid1", {e->StringGrid1, e->BitBtn9, e->BitBtn6, e->BitBtn5, e->BitBtn4, e->BitBtn7, e->BitBtn8}},
        {"grid2", {e->StringGrid2, e->BitBtn12, e->BitBtn13, e->BitBtn14, e->BitBtn15, e->BitBtn16, e->BitBtn11}},
        {"text", {e->Label10, e->Edit5}},
        {"time", {e->Label6, e->Edit2}},
        {"explain", {e->HintLabel, e->HintEdit, e->ExplanationLabel, e->ExplanationEdit}},
    };
    // Splitting gives whole words, so contains() compares complete names: "grid1" in the list does
    // not make "grid2" count as shown.
    const QStringList on = shown.split(QLatin1Char(' '));
    for (auto it = groups.begin(); it != groups.end(); ++it)
        for (QWidget *w : it.value())
            QVERIFY2(w->isVisible() == on.contains(it.key()), qPrintable(it.key() + QLatin1Char(' ') + w->objectName()));
    for (QWidget *w : QWidgetList{e->Label1, e->ComboBox1, e->Label2, e->Memo1, e->Label7, e->Edit3, e->BitBtn2, e->BitBtn3,
                                  e->Label5, e->Memo2})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    // nothing shown overlaps another
    QWidgetList visible;
    // Only direct children are gathered, because their geometries share one coordinate system and
    // a nested widget naturally lies inside its parent. Image1 is left out of the comparison.
    for (QWidget *w : e->client()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w != e->Image1)
            visible << w;
    // Starting j at i + 1 compares each pair once and no widget with itself. Rectangles that
    // merely touch do not intersect, so controls may stand edge to edge.
    for (int i = 0; i < visible.size(); ++i)
        for (int j = i + 1; j < visible.size(); ++j)
            QVERIFY2(!visible[i]->geometry().intersects(visible[j]->geometry()),
                     qPrintable(visible[i]->objectName() + QStringLiteral(" / ") + visible[j]->objectName()));
}

// Exact positions for the window size set in init(). The column from x = 76 to 948 is the frame
// for the wide controls; a change to the layout arithmetic shows up here as a changed number.
void TstEditor::layoutFigures1024()
{
    open();
    TForm6 *e = editor();
    QCOMPARE(e->Memo1->geometry(), QRect(76, 99, 872, 115));
    QCOMPARE(e->Edit1->geometry(), QRect(76, 241, 654, 21));
    QCOMPARE(e->RadioGroup1->geometry(), QRect(76, 291, 654, 153));
    QCOMPARE(e->Edit3->x(), 423); // half (654 - 38) div 2 = 308, plus 115
    QCOMPARE(e->Edit3->width(), 308);
    // QRect::right() is x + width - 1, one short of the real edge, hence the + 1. The button ends
    // at 948, the same edge as Memo1: 76 + 872.
    QCOMPARE(e->BitBtn1->geometry().right() + 1, 948);
    setMode(QStringLiteral("Уровень 2"));
    QCOMPARE(e->StringGrid1->geometry(), QRect(76, 253, 872, 153));
    // Five rows, four and the heading: 153 / 5 is 30 in whole numbers, less 2 gives 28. The width
    // works alike: 872 / 5 is 174, less 2 gives 172.
    QCOMPARE(e->StringGrid1->defaultRowHeight(), 153 / 5 - 2);
    QCOMPARE(e->StringGrid1->defaultColWidth(), 872 / 5 - 2);
    QCOMPARE(e->BitBtn10->geometry().right() + 1, 948);
    setMode(QStringLiteral("Уровень 3"));
    QCOMPARE(e->StringGrid1->size(), 4);
    // Two grids share the height here. The first ends at 253 + 130 = 383 and the second starts at
    // 391, a gap of 8. The cell sizes follow the same rule as in Level 2: 130 / 5 - 2 = 24 and 594
    // / 5 - 2 = 116.
    QCOMPARE(e->StringGrid1->geometry(), QRect(76, 253, 594, 130));
    QCOMPARE(e->StringGrid2->geometry(), QRect(76, 391, 594, 130));
    QCOMPARE(e->StringGrid2->defaultRowHeight(), 24);
    QCOMPARE(e->StringGrid2->defaultColWidth(), 116);
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Выбор варианта ответа"));
    QCOMPARE(e->Label9->x(), 268);
    QCOMPARE(e->ComboBox2->geometry().topLeft(), QPoint(268, e->ComboBox1->y()));
}

// The level box can be typed into, so texts that name no level do reach the form. The mode last
// recognised has to stay, with its grid, its geometry and the typed question untouched.
void TstEditor::unknownTextsChangeNothing()
{
    open();
    setMode(QStringLiteral("Уровень 2"));
    editor()->Memo1->setPlainText(QStringLiteral("текст"));
    const QRect grid = editor()->StringGrid1->geometry();
    editor()->ComboBox1->setEditText(QStringLiteral("Уровень 9"));
    QVERIFY(editor()->StringGrid1->isVisible());
    QCOMPARE(editor()->StringGrid1->geometry(), grid);
    QCOMPARE(editor()->Memo1->toPlainText(), QStringLiteral("текст"));
    editor()->BitBtn2->click(); // storing does nothing for such a level
    // Neither a message nor an error box may appear, so both channels are looked at.
    QVERIFY(memo().isEmpty());
    QVERIFY(fake->errors.isEmpty());
}

// Coming back to the editor runs its activation again while a mode other than the first is chosen.
// The controls shown must be those of the mode named in the level box, and storing must work from
// there.
void TstEditor::returnShowsTheModesControls()
{
    // a return through the help pages, and the About box closed over the editor
    const QList<std::function<void()>> returns{
        [] {
            editor()->N9Click();
            static_cast<Screen *>(Form8)->N7Click();
        },
        [] { editor()->FormActivate(); },
    };
    // Both ways back run through the same checks. The first pass ends in Level 1 and away from the
    // editor, so the second one has to set Level 3 up again from the beginning.
    for (const auto &back : returns) {
        open();
        TForm6 *e = editor();
        setMode(QStringLiteral("Уровень 3"));
        back();
        QCOMPARE(e->ComboBox1->currentText(), QStringLiteral("Уровень 3"));
        for (QWidget *w : QWidgetList{e->StringGrid1, e->StringGrid2, e->BitBtn4, e->BitBtn9, e->BitBtn12, e->BitBtn10, e->Edit4,
                                      e->Label8, e->InventButton, e->Edit2, e->Edit3})
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        for (QWidget *w : QWidgetList{e->RadioGroup1, e->Edit5, e->ComboBox2})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        // and the question can be stored from there
        emptyBanks();
        // The bank files were replaced under the open editor just now, so the form is activated
        // once more before anything is stored.
        e->FormActivate();
        e->Memo1->setPlainText(QStringLiteral("Задача"));
        // These two buttons leave no cell of the two grids empty; an empty cell would have the
        // question refused, as incompleteInputs() shows.
        e->BitBtn7->click();
        e->BitBtn11->click();
        e->Edit2->setText(QStringLiteral("60"));
        e->Edit3->setText(QStringLiteral("5"));
        e->BitBtn2->click();
        // The wording differs by level: Level 1 says "Вопрос был успешно добавлен!", the others
        // leave out "был". Comparisons have to use the one that belongs to the level.
        QCOMPARE(memo(), QStringLiteral("Вопрос успешно добавлен!"));
        setMode(QStringLiteral("Уровень 1"));
        e->N9Click();
    }
}

// Inputs that a level change hides must not survive it, or a later save could store values the
// teacher no longer sees. Variants are left behind in Level 1, text, points and size in Level 3,
// and each must be gone in Прозорлин.
void TstEditor::modeChangeKeepsNothingHidden()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    // a Level 1 question's variants, then a Level 3 puzzle's text, then Прозорлин
    addVariants({"а", "б"});
    e->RadioGroup1->setItemIndex(1);
    setMode(QStringLiteral("Уровень 3"));
    e->Memo1->setPlainText(QStringLiteral("Задача с двумя таблицами"));
    e->Edit3->setText(QStringLiteral("5"));
    e->Edit4->setText(QStringLiteral("3"));
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Выбор варианта ответа"));
    QVERIFY(e->Memo1->toPlainText().isEmpty());
    QCOMPARE(e->RadioGroup1->count(), 0);
    QVERIFY(e->Edit3->text().isEmpty());
    // The size box does not go empty like the others but back to its starting value, 4.
    QCOMPARE(e->Edit4->text(), QStringLiteral("4"));
    // Pressing the button proves the emptiness from the other side: a forgotten leftover would let
    // the question through, while a truly empty form is refused and writes no row.
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Заполнены не все поля!"));
    QCOMPARE(rows(db(4), 4, "table1"), QStringList());
    // a typed answer left in Прозорлин does not follow into Level 2 and back
    e->ComboBox2->setEditText(QStringLiteral("Запись собственного ответа"));
    e->Edit5->setText(QStringLiteral("Ответ"));
    // The text in Edit5 is tried by a round trip: to a level that does not show the box and back
    // to the kind that does.
    setMode(QStringLiteral("Уровень 2"));
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Запись собственного ответа"));
    QVERIFY(e->Edit5->text().isEmpty());
}

// The store button is disabled after a success and comes back with the first change, so an
// impatient second click adds no duplicate. Each kind of input has to bring the button back by
// itself.
void TstEditor::storedOnceUntilChanged()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    saveLevel1(QStringLiteral("Вопрос"));
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    QVERIFY(!e->BitBtn2->isEnabled());
    QTest::mouseClick(e->BitBtn2, Qt::LeftButton);
    QCOMPARE(rows(db(1), 1, "table1").size(), 1);
    // the inputs stay; any change lets the next question be stored
    QCOMPARE(e->Memo1->toPlainText(), QStringLiteral("Вопрос"));
    // One entry for each input that is changed alone: question text, right variant, points, and
    // the list of variants. An input added to the form deserves an entry here.
    const QList<std::function<void()>> changes{
        [e] { e->Memo1->setPlainText(QStringLiteral("Другой вопрос")); },
        [e] { e->RadioGroup1->setItemIndex(1); },
        [e] { e->Edit3->setText(QStringLiteral("6")); },
        [this] { addVariants({"в"}); },
    };
    int stored = 1;
    for (const auto &change : changes) {
        change();
        QVERIFY(e->BitBtn2->isEnabled());
        e->BitBtn2->click();
        // The counter starts at 1 for the first save and is raised once in each pass, so the
        // expected row counts are 2, 3, 4 and 5.
        QCOMPARE(rows(db(1), 1, "table1").size(), ++stored);
        QVERIFY(!e->BitBtn2->isEnabled());
    }
    // a grid's mark counts as a change too
    setMode(QStringLiteral("Уровень 2"));
    e->Memo1->setPlainText(QStringLiteral("Задача"));
    e->BitBtn7->click();
    e->Edit2->setText(QStringLiteral("60"));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    QVERIFY(!e->BitBtn2->isEnabled());
    // Only a cell of the grid changes here, no text box, so the button can have come back through
    // the grid's own notification alone.
    e->StringGrid1->selectCell(1, 1);
    e->BitBtn6->click();
    QVERIFY(e->BitBtn2->isEnabled());
}

// Tab in the question box must move on and not type a tab character, whatever modifier is held.
// Inputs made of white space alone are treated as missing, not as content.
void TstEditor::tabsMoveOnAndBlanksAreEmpty()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    e->activateWindow();
    // The focus is set again in each pass because the key press before it may have moved it. The
    // check is for a tab character in the text; that the focus really leaves the box is checked
    // once, after the loop.
    for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        e->Memo1->setFocus();
        QTest::keyClick(e->Memo1, Qt::Key_Tab, modifiers);
        QVERIFY2(!e->Memo1->toPlainText().contains(QLatin1Char('\t')), qPrintable(QString::number(modifiers)));
    }
    e->Memo1->setFocus();
    QTest::keyClick(e->Memo1, Qt::Key_Tab);
    QVERIFY(!e->Memo1->hasFocus());
    // white space alone is no question, no variant, no typed answer
    e->Edit1->setText(QStringLiteral(" \t "));
    e->BitBtn1->click();
    QCOMPARE(memo(), QStringLiteral("Поле для ввода варианта ответа пустое!"));
    QCOMPARE(e->RadioGroup1->count(), 0);
    // saveLevel1() puts proper variants, time and points in, so the blank question text is the one
    // thing left to cause the refusal.
    saveLevel1(QStringLiteral("\t\t\t\n \t"));
    QCOMPARE(memo(), QStringLiteral("Заполнены не все поля"));
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Запись собственного ответа"));
    e->Memo1->setPlainText(QStringLiteral("Вопрос"));
    e->Edit5->setText(QStringLiteral("  "));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Заполнены не все поля!"));
    QCOMPARE(rows(db(1), 1, "table1"), QStringList());
    QCOMPARE(rows(db(4), 4, "table1"), QStringList());
}

namespace {
// Four questions that differ in every number, so that a mixed-up row is noticed. The right variant
// is i % 3 + 1, giving 2, 3, 1, 2; points run from 6 to 9 and times from 31 to 34. Question 2 is
// thus stored as "2|Вопрос 2|3|3|7|32": number, text, count of variants, right one, points, time.
QList<ChoiceQuestion> fourQuestions()
{
    QList<ChoiceQuestion> qs;
    for (int i = 1; i <= 4; ++i)
        qs << ChoiceQuestion{QStringLiteral("Вопрос %1").arg(i), {"а", "б", "в"}, i % 3 + 1, 5 + i, 30 + i};
    return qs;
}
} // namespace

// Follows one correction from the list through the form and back to the bank. The number must
// stay, the neighbours must stay as they were, and the hint and explanation must come through the
// round trip.
void TstEditor::storedQuestionChangedUnderItsNumber()
{
    writeLevel1Bank(db(1), fourQuestions());
    {
        // question 2 has a hint and an explanation
        bank::BankTables b(QStringLiteral("explained"), 1);
        // The hint and explanation are added through a connection of the test's own, closed before
        // the editor opens the bank.
        b.open(db(1));
        game::Question q = bank::readQuestion(b, 2);
        q.hint = QStringLiteral("Посмотри на последнюю букву.");
        q.explanation = QStringLiteral("Все слова, кроме одного, кончаются на «а». Значит, лишнее — третье.");
        bank::replaceQuestion(b, 2, q);
        b.close();
    }
    // Taken before the editor is opened; the expected table further down is this list with one
    // entry replaced, so a change to any other question fails the comparison.
    const QStringList before = rows(db(1), 1, "table1");
    open();
    TForm6 *e = editor();
    e->QuestionsButton->click();
    QVERIFY(e->QuestionsPanel->isVisible());
    QCOMPARE(e->QuestionList->count(), 4);
    QCOMPARE(e->QuestionList->item(1)->text(), QStringLiteral("2. Вопрос 2"));
    // the chosen question shown whole first
    e->QuestionList->setCurrentRow(1);
    // The preview shows the right variant by its number in the bank, counted from 1: question 2
    // has 3. The form below shows the same choice as item index 2, counted from 0.
    const QString whole = e->QuestionPreview->toPlainText();
    QVERIFY2(whole.startsWith(QStringLiteral("Вопрос 2\n")) && whole.contains(QStringLiteral("3) в — правильный")) && whole.contains(QStringLiteral("Очки: 7, время: 32 с")),
             qPrintable(whole));
    e->EditQuestionButton->click();
    QVERIFY(!e->QuestionsPanel->isVisible());
    // editingNumber() is the number of the stored question that is open for a change, and 0 while
    // none is.
    QCOMPARE(e->editingNumber(), 2);
    QVERIFY(e->SaveChangesButton->isVisible());
    QCOMPARE(e->Memo1->toPlainText(), QStringLiteral("Вопрос 2"));
    QCOMPARE(e->RadioGroup1->items(), (QStringList{"а", "б", "в"}));
    QCOMPARE(e->RadioGroup1->itemIndex(), 2);
    QCOMPARE(e->Edit2->text(), QStringLiteral("32"));
    QCOMPARE(e->Edit3->text(), QStringLiteral("7"));
    QCOMPARE(e->HintEdit->toPlainText(), QStringLiteral("Посмотри на последнюю букву."));
    QVERIFY(e->ExplanationEdit->toPlainText().startsWith(QStringLiteral("Все слова, кроме одного")));
    // corrected: a fourth variant, the text, the right one
    e->Memo1->setPlainText(QStringLiteral("Вопрос 2, исправленный"));
    addVariants({"г"});
    e->RadioGroup1->setItemIndex(3);
    e->SaveChangesButton->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос № 2 изменён."));
    QVERIFY(!e->SaveChangesButton->isVisible());
    QCOMPARE(e->editingNumber(), 0);
    QStringList after = before;
    // Variants go from 3 to 4 and the right one from 3 to 4; points 7 and time 32 were not touched
    // and must be written back as they were.
    after[1] = QStringLiteral("2|Вопрос 2, исправленный|4|4|7|32");
    QCOMPARE(rows(db(1), 1, "table1"), after);
    // Question 1 owns the first three rows, so question 2 starts at index 3 and now takes four.
    // Stale rows of the old set of variants would push the list out of step.
    QCOMPARE(rows(db(1), 1, "table2").mid(3, 4), (QStringList{"2|1|а", "2|2|б", "2|3|в", "2|4|г"}));
    // checkBankFile() returns the faults it finds as a list, so an empty list means the bank's
    // tables agree with one another.
    QCOMPARE(bank::checkBankFile(db(1), 1), QStringList());
    {
        // its hint and explanation kept through the change, as they stood in their boxes
        bank::BankTables b(QStringLiteral("explained-after"), 1);
        b.open(db(1));
        const game::Question q = bank::readQuestion(b, 2);
        b.close();
        QCOMPARE(q.hint, QStringLiteral("Посмотри на последнюю букву."));
        QVERIFY(q.explanation.startsWith(QStringLiteral("Все слова, кроме одного")));
    }
    // the level changed while a question is open: the open question is let go
    e->QuestionsButton->click();
    e->QuestionList->setCurrentRow(0);
    e->EditQuestionButton->click();
    QCOMPARE(e->editingNumber(), 1);
    // Without letting go, a save in Level 2 could be aimed at a number that belongs to Level 1's
    // bank. InventButton is hidden during a correction, so its return also shows that the
    // correction has ended.
    setMode(QStringLiteral("Уровень 2"));
    QCOMPARE(e->editingNumber(), 0);
    QVERIFY(!e->SaveChangesButton->isVisible());
    QVERIFY(e->InventButton->isVisible());
}

// Numbers in a bank run from 1 without gaps, so a deletion has to renumber the questions behind it
// in every table. The delete button asks by changing its own caption, and the question holds for
// the chosen row alone.
void TstEditor::storedQuestionDeletedAndNumbersCloseUp()
{
    writeLevel1Bank(db(1), fourQuestions());
    open();
    TForm6 *e = editor();
    e->QuestionsButton->click();
    e->QuestionList->setCurrentRow(1);
    e->DeleteQuestionButton->click(); // the first click only asks
    QCOMPARE(e->DeleteQuestionButton->text(), QStringLiteral("Точно удалить № 2?"));
    QCOMPARE(rows(db(1), 1, "table1").size(), 4);
    e->QuestionList->setCurrentRow(2); // another question chosen: asked afresh
    QCOMPARE(e->DeleteQuestionButton->text(), QStringLiteral("Удалить вопрос"));
    e->QuestionList->setCurrentRow(1);
    e->DeleteQuestionButton->click();
    e->DeleteQuestionButton->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос № 2 удалён."));
    // Question 3 moves to number 2 and question 4 to number 3, each with its own right variant,
    // points and time: "3|Вопрос 3|3|1|8|33" becomes "2|Вопрос 3|3|1|8|33". Nine variant rows
    // remain, three for each question.
    QCOMPARE(rows(db(1), 1, "table1"), (QStringList{"1|Вопрос 1|3|2|6|31", "2|Вопрос 3|3|1|8|33", "3|Вопрос 4|3|2|9|34"}));
    QCOMPARE(rows(db(1), 1, "table2").size(), 9);
    QCOMPARE(bank::checkBankFile(db(1), 1), QStringList());
    QCOMPARE(e->QuestionList->count(), 3);
    QCOMPARE(e->QuestionList->item(1)->text(), QStringLiteral("2. Вопрос 3"));
    // the next question added takes number 4, and Level 1 plays the bank
    e->ClosePanelButton->click();
    saveLevel1(QStringLiteral("Новый"));
    // Three questions were left, so the new one must get 4: neither the 5 that would follow the
    // old count nor a number already taken.
    QCOMPARE(rows(db(1), 1, "table1").last(), QStringLiteral("4|Новый|2|1|5|30"));
    QCOMPARE(bank::checkBankFile(db(1), 1), QStringList());
}

void TstEditor::storedGridAndTypedQuestionsOpen()
{
    // A solution lists, for each column, the row that holds the "+". In {2, 3, 1} the third
    // column, Катя, has row 1, "1-й". The second grid has {1, 3, 2}, so column 2 meets row 3,
    // "ёж". cell() takes the column first and the row second.
    GridQuestion puzzle{QStringLiteral("Задача"), {"Аня", "Оля", "Катя"}, {{"1-й", "2-й", "3-й"}, {"кот", "пёс", "ёж"}}, {{2, 3, 1}, {1, 3, 2}}, 10, 60};
    writeGridBank(db(3), 3, {puzzle, puzzle});
    MixedQuestion typed{QStringLiteral("#text"), QStringLiteral("Напиши"), 4, {}, 1, {}, {}, {}, QStringLiteral("Лук")};
    writeLevel4Bank(db(4), {typed, typed});
    const QStringList level3 = rows(db(3), 3, "nomotv2");
    open();
    TForm6 *e = editor();
    setMode(QStringLiteral("Уровень 3"));
    e->QuestionsButton->click();
    QVERIFY(e->QuestionPreview->toPlainText().contains(QStringLiteral("Катя — 1-й")));
    e->EditQuestionButton->click();
    QCOMPARE(e->Edit4->text(), QStringLiteral("3"));
    QCOMPARE(e->StringGrid1->cell(1, 0), QStringLiteral("Аня"));
    QCOMPARE(e->StringGrid2->cell(0, 3), QStringLiteral("ёж"));
    QCOMPARE(e->StringGrid1->cell(1, 2), QStringLiteral("+"));
    QCOMPARE(e->StringGrid1->cell(1, 1), QStringLiteral("-"));
    QCOMPARE(e->StringGrid2->cell(2, 3), QStringLiteral("+"));
    QVERIFY(!e->InventButton->isVisible());
    // Saving without a change must be harmless: marks, turned into a solution again, have to give
    // the very rows that were read.
    e->SaveChangesButton->click(); // stored as it was
    QCOMPARE(memo(), QStringLiteral("Вопрос № 1 изменён."));
    QCOMPARE(rows(db(3), 3, "nomotv2"), level3);
    // Прозорлин's typed answer: the kind box follows the question
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Выбор варианта ответа"));
    e->QuestionsButton->click();
    e->QuestionList->setCurrentRow(1);
    e->EditQuestionButton->click();
    QCOMPARE(e->ComboBox2->currentText(), QStringLiteral("Запись собственного ответа"));
    QVERIFY(e->Edit5->isVisible());
    QCOMPARE(e->Edit5->text(), QStringLiteral("Лук"));
    e->Edit5->setText(QStringLiteral("Чеснок"));
    e->SaveChangesButton->click();
    // The first question has the same answer and must keep it, which shows that the change went to
    // number 2 alone.
    QCOMPARE(rows(db(4), 4, "otvtext"), (QStringList{"1|Лук", "2|Чеснок"}));
}

void TstEditor::failedCorrectionLeavesTheBank()
{
    // The fault is planted in an SQLite file, so the case applies where the banks are kept as
    // files.
    FILE_STORE_ONLY();
    writeLevel1Bank(db(1), fourQuestions());
    refuseVariantSboi();
    // Both tables are remembered: the correction writes the question's row and its variant rows,
    // and a failure in the second must undo the first as well.
    const QStringList table1 = rows(db(1), 1, "table1"), table2 = rows(db(1), 1, "table2");
    open();
    TForm6 *e = editor();
    e->QuestionsButton->click();
    e->QuestionList->setCurrentRow(1);
    e->EditQuestionButton->click();
    addVariants({"сбой"});
    e->SaveChangesButton->click();
    QVERIFY2(memo().startsWith(QStringLiteral("Вопрос не изменён: ")), qPrintable(memo()));
    QCOMPARE(e->editingNumber(), 2); // still open, to be saved again
    QCOMPARE(rows(db(1), 1, "table1"), table1);
    QCOMPARE(rows(db(1), 1, "table2"), table2);
    // deleting the first question rewrites the rest, which meets the refused variant nowhere: it goes through
    e->QuestionsButton->click();
    e->QuestionList->setCurrentRow(0);
    e->DeleteQuestionButton->click();
    e->DeleteQuestionButton->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос № 1 удалён."));
    // With question 1 gone, the open question 2 is now number 1 in the bank. Keeping the old
    // number would aim the next save at a different question.
    QCOMPARE(e->editingNumber(), 1); // the open question moved up with the others
    QCOMPARE(bank::checkBankFile(db(1), 1), QStringList());
}

// Leaving the program asks first when a draft would be lost, and asks once. The counters of the
// fake tell a refused exit, a confirmed exit and an exit without any question apart.
void TstEditor::unsavedDraftAskedBeforeLeaving()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    // nothing typed: «Выход» ends at once
    e->N14Click();
    QCOMPARE(fake->confirmPrompts, QStringList());
    QVERIFY(fake->quitCalls > 0);
    // a question typed and not added: asked; "Нет" stays
    destroyScreens();
    createScreens();
    Form1->showScreen();
    open();
    // The old pointer belonged to the screens just destroyed.
    e = editor();
    e->Memo1->setPlainText(QStringLiteral("Недописанный вопрос"));
    fake->confirmAnswer = false;
    fake->quitCalls = 0;
    e->N14Click();
    QCOMPARE(fake->confirmPrompts.size(), 1);
    QVERIFY(fake->confirmPrompts.first().contains(QStringLiteral("не добавлен")));
    QCOMPARE(fake->quitCalls, 0);
    QVERIFY(e->isVisible());
    // Closing the window takes another path than the menu's exit and must meet the same question.
    // close() returns false when the window refuses to go.
    QVERIFY(!Form1->close()); // the main window's own close asks too
    QCOMPARE(fake->confirmPrompts.size(), 2);
    QCOMPARE(fake->quitCalls, 0);
    // "Да" ends it, and nothing is asked twice on the way out
    fake->confirmAnswer = true;
    e->N14Click();
    // Exactly three prompts in all: two for the refused attempts and one here. A fourth would mean
    // that the window's own close had asked again on the way out.
    QCOMPARE(fake->confirmPrompts.size(), 3);
    QVERIFY(fake->quitCalls > 0);
    // once stored, nothing is left to lose
    destroyScreens();
    createScreens();
    Form1->showScreen();
    open();
    saveLevel1(QStringLiteral("Добавленный"));
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    // unsavedDraft() returns an empty string when nothing would be lost; otherwise the text has
    // something in it. A stored question that is changed again counts as a new draft.
    QCOMPARE(editor()->unsavedDraft(), QString());
    editor()->Memo1->setPlainText(QStringLiteral("Добавленный, но изменённый"));
    QVERIFY(!editor()->unsavedDraft().isEmpty());
}

// Variants are compared exactly, letter case and outer blanks included, so "Кот", "кот" and "Кот "
// are three different ones. Refusals leave the typed text in its box, while a success empties it.
void TstEditor::variantChecks()
{
    open();
    TForm6 *e = editor();
    addVariants({"Кот", "кот", "Кот "});
    QCOMPARE(e->RadioGroup1->items(), (QStringList{"Кот", "кот", "Кот "}));
    QVERIFY(e->Edit1->text().isEmpty());
    // addok() answers whether a text may still be added; it is false for one that is already in
    // the list.
    QVERIFY(e->addok(QStringLiteral("Пёс")));
    QVERIFY(!e->addok(QStringLiteral("кот")));
    e->RadioGroup1->setItemIndex(1);
    addVariants({"Кот"});
    QCOMPARE(memo(), QStringLiteral("Такой вариант ответа уже присутствует!"));
    QCOMPARE(e->Edit1->text(), QStringLiteral("Кот"));
    e->Edit1->clear();
    e->BitBtn1->click();
    QCOMPARE(memo(), QStringLiteral("Поле для ввода варианта ответа пустое!"));
    addVariants({" "}); // blanks only are no variant
    QCOMPARE(memo(), QStringLiteral("Поле для ввода варианта ответа пустое!"));
    // Three variants plus these five make eight, the limit. The choice made at index 1 has to
    // survive all the additions.
    addVariants({" 4", "5", "6", "7", "8"});
    QCOMPARE(e->RadioGroup1->count(), 8);
    QCOMPARE(e->RadioGroup1->itemIndex(), 1); // adding keeps the selection
    e->Edit1->clear();
    e->BitBtn1->click(); // the limit comes first, even with the box empty
    QCOMPARE(memo(), QStringLiteral("Был достигнут предел возможных вариантов ответов!"));
    QCOMPARE(e->RadioGroup1->count(), 8);
}

// Sizes from 2 to 5 are accepted. A size that is a number but out of range gives a memo text, and
// one that cannot be converted gives an error box; an empty box counts with the first group.
// 2147483647 still fits a 32-bit integer and so is out of range, while 99999999999 does not fit
// and is a conversion error.
void TstEditor::gridSizes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("size"); // 0: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("5") << "5" << 5 << "";
    QTest::newRow("2") << "2" << 2 << "";
    QTest::newRow("6") << "6" << 0 << "";
    QTest::newRow("1") << "1" << 0 << "";
    QTest::newRow("0") << "0" << 0 << "";
    QTest::newRow("-3") << "-3" << 0 << "";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("not a number") << "три" << 0 << "поле «Введите количество ячеек таблицы (от 2 до 5)»: 'три' не является целым числом";
    QTest::newRow("too large") << "99999999999" << 0 << "поле «Введите количество ячеек таблицы (от 2 до 5)»: '99999999999' — слишком большое число";
    QTest::newRow("largest integer") << "2147483647" << 0 << "";
}

void TstEditor::gridSizes()
{
    QFETCH(QString, typed);
    QFETCH(int, size);
    QFETCH(QString, error);
    open();
    setMode(QStringLiteral("Уровень 2"));
    // A mark is set before the size is changed, so that a refused size can be shown to leave the
    // contents alone and not only the number of cells.
    editor()->StringGrid1->selectCell(1, 1);
    editor()->StringGrid1->plus();
    editor()->Edit4->setText(typed);
    editor()->BitBtn10->click();
    if (size > 0) {
        // The heading row and column come on top of the size: size 5 makes a grid of 6 by 6, with
        // the corner cell empty.
        QCOMPARE(editor()->StringGrid1->colCount(), size + 1);
        QCOMPARE(editor()->StringGrid1->rowCount(), size + 1);
        QCOMPARE(editor()->StringGrid1->cell(size, 0), QStringLiteral("Имя поля"));
        QCOMPARE(editor()->StringGrid1->cell(0, size), QStringLiteral("Имя поля"));
        QCOMPARE(editor()->StringGrid1->cell(0, 0), QString());
        QVERIFY(memo().isEmpty());
        return;
    }
    // the grid keeps its size and contents
    QCOMPARE(editor()->StringGrid1->colCount(), 5);
    QCOMPARE(editor()->StringGrid1->cell(1, 1), QStringLiteral("+"));
    // One refusal, one place: when the error box has spoken, the memo must be empty, and the other
    // way round.
    QCOMPARE(memo(), error.isEmpty() ? QStringLiteral("Недопустимое значение...") : QString());
    QCOMPARE(fake->errors, error.isEmpty() ? QStringList() : QStringList{error});
}

// Accepting the same size a second time always gives the headings their starting text back. The
// marks are where the modes differ: Level 2 empties them, Level 3 and Прозорлин keep them.
void TstEditor::acceptAgainKeepsOrEmptiesMarks()
{
    open();
    for (const QString &level : {QStringLiteral("Уровень 2"), QStringLiteral("Уровень 3"), QStringLiteral("Прозорлин")}) {
        setMode(level, QStringLiteral("Заполнение таблицы"));
        LogicGrid *g = editor()->StringGrid1;
        g->selectCell(2, 0);
        // The answer is queued before the double click, because the heading's input dialog is
        // asked for while the signal is being handled.
        fake->inputAnswers << QStringLiteral("Аня");
        emit g->dblClick();
        QCOMPARE(g->cell(2, 0), QStringLiteral("Аня"));
        g->selectCell(2, 3);
        g->plus();
        editor()->BitBtn10->click();
        QCOMPARE(g->cell(2, 0), QStringLiteral("Имя поля"));
        QVERIFY2(g->cell(2, 3) == (level == QStringLiteral("Уровень 2") ? QString() : QStringLiteral("+")), qPrintable(level));
    }
}

// Changing the answer kind inside Прозорлин keeps the question, variants, points and marks, since
// the kinds share one draft. Changing the level starts afresh.
void TstEditor::kindChangeKeepsInputsLevelChangeClears()
{
    open();
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Выбор варианта ответа"));
    TForm6 *e = editor();
    e->Memo1->setPlainText(QStringLiteral("Вопрос"));
    addVariants({"а", "б"});
    e->Edit3->setText(QStringLiteral("7"));
    e->ComboBox2->setEditText(QStringLiteral("Заполнение таблицы"));
    e->StringGrid1->selectCell(1, 1);
    e->StringGrid1->plus();
    e->ComboBox2->setEditText(QStringLiteral("Запись собственного ответа"));
    e->ComboBox2->setEditText(QStringLiteral("Заполнение таблицы"));
    QCOMPARE(e->Memo1->toPlainText(), QStringLiteral("Вопрос"));
    QCOMPARE(e->RadioGroup1->items(), (QStringList{"а", "б"}));
    QCOMPARE(e->Edit3->text(), QStringLiteral("7"));
    QCOMPARE(e->StringGrid1->cell(1, 1), QStringLiteral("+"));
    // The 3 is typed but never accepted. After the level change both the box and the grid must be
    // at 4 again, with starting headings up to the last column.
    e->Edit4->setText(QStringLiteral("3"));
    setMode(QStringLiteral("Уровень 2"));
    QVERIFY(e->Memo1->toPlainText().isEmpty());
    QCOMPARE(e->Edit4->text(), QStringLiteral("4"));
    QCOMPARE(e->StringGrid1->size(), 4);
    QCOMPARE(e->StringGrid1->cell(1, 1), QString());
    QCOMPARE(e->StringGrid1->cell(4, 0), QStringLiteral("Имя поля"));
}

// Clears what belongs to the question and leaves the status memo, which reports on past actions
// and is no input.
void TstEditor::clearFields()
{
    open();
    TForm6 *e = editor();
    e->Memo1->setPlainText(QStringLiteral("Вопрос"));
    addVariants({"а"});
    e->Edit1->setText(QStringLiteral("б"));
    e->Edit2->setText(QStringLiteral("30"));
    e->Edit3->setText(QStringLiteral("5"));
    e->Memo2->setPlainText(QStringLiteral("сообщение"));
    e->BitBtn3->click();
    for (const QString &text : {e->Memo1->toPlainText(), e->Edit1->text(), e->Edit2->text(), e->Edit3->text()})
        QVERIFY(text.isEmpty());
    QCOMPARE(e->RadioGroup1->count(), 0);
    QCOMPARE(memo(), QStringLiteral("сообщение")); // the status memo stays
}

// Stores a question of two lines and checks both tables field by field. Item index 1 is written as
// right variant 2, since the bank counts from 1.
void TstEditor::savesLevel1()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    e->Memo1->setPlainText(QStringLiteral("Первая строка\nВторая строка"));
    addVariants({"один", "два", "три"});
    e->RadioGroup1->setItemIndex(1);
    e->Edit3->setText(QStringLiteral("5"));
    e->Edit2->setText(QStringLiteral("60"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    e->BitBtn2->click(); // a second click stores nothing
    QCOMPARE(rows(db(1), 1, "table1").size(), 1);
    e->BitBtn2Click(); // the inputs stay: the handler itself stores the same question once more
    // Line breaks are "\n" in the text box and "\r\n" in the bank. Variant rows carry question
    // number, variant number and text, so the second copy repeats all three under number 2.
    QCOMPARE(rows(db(1), 1, "table1"), (QStringList{"1|Первая строка\r\nВторая строка|3|2|5|60",
                                                    "2|Первая строка\r\nВторая строка|3|2|5|60"}));
    QCOMPARE(rows(db(1), 1, "table2"), (QStringList{"1|1|один", "1|2|два", "1|3|три", "2|1|один", "2|2|два", "2|3|три"}));
    QCOMPARE(e->Memo1->toPlainText(), QStringLiteral("Первая строка\nВторая строка"));
}

// «Подсказка» and «Пояснение»: named by their labels, stored with a new
// question, kept across Прозорлин's answer kinds and cleared with the level
// and by «Очистить поля»; a stored question's shown, changed and emptied.
void TstEditor::hintAndExplanation()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    QCOMPARE(e->HintLabel->buddy(), e->HintEdit);
    QCOMPARE(e->ExplanationLabel->buddy(), e->ExplanationEdit);
    e->HintEdit->setPlainText(QStringLiteral("Сравни соседние числа."));
    e->ExplanationEdit->setPlainText(QStringLiteral("Каждое число больше предыдущего на 3.\nЗначит, дальше 14."));
    saveLevel1(QStringLiteral("Продолжи ряд: 2, 5, 8, 11"));
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    // the bank as it is now, in its file or on the server
    auto stored = [this](int level, int number) {
        bank::BankTables b(QStringLiteral("explained"), level);
        if (storeConnection().isEmpty())
            b.open(db(level));
        else
            b.openServer(storeConnection());
        return bank::readQuestion(b, number);
    };
    QCOMPARE(stored(1, 1).hint, QStringLiteral("Сравни соседние числа."));
    // The explanation is read back with a plain "\n", unlike the question text, which comes back
    // with "\r\n".
    QCOMPARE(stored(1, 1).explanation, QStringLiteral("Каждое число больше предыдущего на 3.\nЗначит, дальше 14."));
    // another level: the boxes empty (and hidden on a grid level)
    setMode(QStringLiteral("Уровень 2"));
    QVERIFY(!e->HintEdit->isVisible());
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Выбор варианта ответа"));
    QVERIFY(e->HintEdit->isVisible());
    QVERIFY(e->HintEdit->toPlainText().isEmpty() && e->ExplanationEdit->toPlainText().isEmpty());
    // Прозорлин's kinds share them, as they share the question
    e->HintEdit->setPlainText(QStringLiteral("Посчитай."));
    e->ExplanationEdit->setPlainText(QStringLiteral("Три и четыре — семь."));
    // From here on the hint typed for a choice question belongs to the typed one as well: both
    // kinds show the same two boxes.
    e->ComboBox2->setEditText(QStringLiteral("Запись собственного ответа"));
    QCOMPARE(e->HintEdit->toPlainText(), QStringLiteral("Посчитай."));
    e->Memo1->setPlainText(QStringLiteral("Сколько будет три и четыре?"));
    e->Edit5->setText(QStringLiteral("Семь"));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос успешно добавлен!"));
    QCOMPARE(stored(4, 1).kind, game::AnswerKind::Typed);
    QCOMPARE(stored(4, 1).hint, QStringLiteral("Посчитай."));
    QCOMPARE(stored(4, 1).explanation, QStringLiteral("Три и четыре — семь."));
    // a table has none: what stood in the boxes is not stored with it
    e->ComboBox2->setEditText(QStringLiteral("Заполнение таблицы"));
    QVERIFY(!e->HintEdit->isVisible());
    // The clearing is done while the boxes are hidden, and must reach them there too; the next
    // kind would otherwise show old texts again.
    e->BitBtn3->click();
    e->ComboBox2->setEditText(QStringLiteral("Запись собственного ответа"));
    QVERIFY(e->HintEdit->toPlainText().isEmpty() && e->ExplanationEdit->toPlainText().isEmpty());
    // the stored Level 1 question: shown, its hint emptied and its explanation changed
    setMode(QStringLiteral("Уровень 1"));
    e->QuestionsButton->click();
    e->QuestionList->setCurrentRow(0);
    e->EditQuestionButton->click();
    QCOMPARE(e->HintEdit->toPlainText(), QStringLiteral("Сравни соседние числа."));
    // An emptied box has to remove the stored hint. Leaving the old one in the bank would look the
    // same on the form until the question is opened again.
    e->HintEdit->clear();
    e->ExplanationEdit->setPlainText(QStringLiteral("Шаг ряда — 3: 11 + 3 = 14."));
    e->SaveChangesButton->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос № 1 изменён."));
    QCOMPARE(stored(1, 1).hint, QString());
    QCOMPARE(stored(1, 1).explanation, QStringLiteral("Шаг ряда — 3: 11 + 3 = 14."));
}

// The task column holds the kind's identifier as kept in the item data of the kind box, and grade
// is the index in the difficulty box, later turned into puzzle::Grade for the expected message.
void TstEditor::inventsATask_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("kind"); // Прозорлин's answer kind
    QTest::addColumn<QString>("task");
    QTest::addColumn<int>("grade");
    QTest::newRow("Level 1, truth and lies") << "Уровень 1" << "" << "truth" << 1;
    QTest::newRow("Level 1, a typed kind as a choice") << "Уровень 1" << "" << "sets" << 0;
    QTest::newRow("Прозорлин, a choice") << "Прозорлин" << "Выбор варианта ответа" << "knights" << 2;
    QTest::newRow("Прозорлин, a typed answer") << "Прозорлин" << "Запись собственного ответа" << "weighing" << 1;
}

// «Придумать задачу» on Level 1 and Прозорлин's choose-one and typed modes:
// the kind (only typed ones for a typed answer) and the difficulty chosen in
// the panel, the inputs filled with the task, its hint and explanation, ready
// to be added as they stand.
void TstEditor::inventsATask()
{
    QFETCH(QString, level);
    QFETCH(QString, kind);
    QFETCH(QString, task);
    QFETCH(int, grade);
    emptyBanks();
    open();
    setMode(level, kind);
    TForm6 *e = editor();
    QVERIFY(e->InventButton->isVisible());
    e->InventButton->click();
    QVERIFY(e->TaskPanel->isVisible());
    const bool typed = kind == QStringLiteral("Запись собственного ответа");
    // a choice takes every kind, a typed answer the kinds of typed answers
    QStringList offered, wanted;
    // The two lists are compared in order as well as in content, so the box has to follow the
    // order of puzzle::taskKinds().
    for (int i = 0; i < e->TaskKindBox->count(); ++i)
        offered << e->TaskKindBox->itemData(i).toString();
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        if (!typed || k.answer == puzzle::TaskAnswer::Typed)
            wanted << k.id;
    QCOMPARE(offered, wanted);
    e->TaskKindBox->setCurrentIndex(e->TaskKindBox->findData(task));
    // findData() gives -1 for a kind that is not offered, and setting that index leaves nothing
    // chosen. Without this check a wrong identifier in the data would go unnoticed here.
    QVERIFY(e->TaskKindBox->currentIndex() >= 0);
    e->TaskGradeBox->setCurrentIndex(grade);
    e->TaskMakeButton->click();
    QVERIFY(!e->TaskPanel->isVisible());
    QVERIFY2(memo().startsWith(QStringLiteral("Задача придумана (%1, %2)").arg(puzzle::taskKind(task)->name, puzzle::gradeName(puzzle::Grade(grade)))), qPrintable(memo()));
    QVERIFY(!e->Memo1->toPlainText().isEmpty());
    QVERIFY(!e->HintEdit->toPlainText().isEmpty());
    QVERIFY(!e->ExplanationEdit->toPlainText().isEmpty());
    if (typed) {
        QVERIFY(!e->Edit5->text().isEmpty());
    } else {
        QVERIFY(e->RadioGroup1->count() >= 2);
        QVERIFY(e->RadioGroup1->itemIndex() >= 0);
        // A kind whose answer is normally typed is turned into a choice here, so the sentence
        // telling the pupil to write a number must not remain in the text.
        QVERIFY(!e->Memo1->toPlainText().contains(QStringLiteral("Напиши ответ числом")));
    }
    // Read before storing, so that the comparison is with what the panel filled in.
    const QString explanation = e->ExplanationEdit->toPlainText();
    e->BitBtn2->click();
    const int l = level == QStringLiteral("Уровень 1") ? 1 : 4;
    QCOMPARE(memo(), l == 1 ? QStringLiteral("Вопрос был успешно добавлен!") : QStringLiteral("Вопрос успешно добавлен!"));
    // The lambda is called on the spot: it lets the connection be closed again at the end of its
    // scope while the question read can stay const.
    const game::Question q = [&] {
        bank::BankTables b(QStringLiteral("invented"), l);
        if (storeConnection().isEmpty())
            b.open(db(l));
        else
            b.openServer(storeConnection());
        return bank::readQuestion(b, 1);
    }();
    QCOMPARE(q.explanation, explanation.trimmed());
    QCOMPARE(q.kind, typed ? game::AnswerKind::Typed : game::AnswerKind::Choice);
    // the explanation ends at the stored answer
    const QString answer = typed ? q.answer : q.variants.value(q.right - 1);
    QVERIFY2(q.explanation.contains(answer, Qt::CaseInsensitive), qPrintable(answer + QStringLiteral(" / ") + q.explanation));
    // the panel closes without a change
    e->InventButton->click();
    e->TaskCloseButton->click();
    QVERIFY(!e->TaskPanel->isVisible());
    // The bank's text is brought to the line breaks of the text box before comparing.
    QCOMPARE(e->Memo1->toPlainText(), QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The same small puzzle is stored in both levels. The level change empties the form between the
// passes, so size, headings and marks are all entered again.
void TstEditor::savesLevel2And3()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    for (int level : {2, 3}) {
        setMode(QStringLiteral("Уровень %1").arg(level));
        e->Edit4->setText(QStringLiteral("3"));
        // The size counts for the grid only once it is accepted, and accepting resets the
        // headings; they are therefore written after this click.
        e->BitBtn10->click();
        const QStringList names{"Аня", "Оля", "Катя"};
        for (int i = 1; i <= 3; ++i) {
            // setCell() takes column, then row: (i, 0) is a heading at the top and (0, i) one at
            // the left.
            e->StringGrid1->setCell(i, 0, names[i - 1]);
            e->StringGrid1->setCell(0, i, QStringLiteral("р%1").arg(i));
        }
        mark(e->StringGrid1, {2, 3, 1});
        if (level == 3)
            mark(e->StringGrid2, {1, 2, 3});
        e->Memo1->setPlainText(QStringLiteral("Задача"));
        e->Edit2->setText(QStringLiteral("120"));
        e->Edit3->setText(QStringLiteral("10"));
        e->BitBtn2->click();
        QCOMPARE(memo(), QStringLiteral("Вопрос успешно добавлен!"));
        QCOMPARE(rows(db(level), level, "table1"), QStringList{"1|Задача|3|10|120"});
    }
    QCOMPARE(rows(db(2), 2, "naim"), (QStringList{"1|1|Аня|р1", "1|2|Оля|р2", "1|3|Катя|р3"}));
    // Each row is question, column, and the row of its "+": marks {2, 3, 1} give 1-2, 2-3 and 3-1.
    // Level 3 keeps the same in nomotv1 and the second grid's in nomotv2.
    QCOMPARE(rows(db(2), 2, "nomotv"), (QStringList{"1|1|2", "1|2|3", "1|3|1"}));
    QCOMPARE(rows(db(3), 3, "nomotv1"), (QStringList{"1|1|2", "1|2|3", "1|3|1"}));
    // The second grid's headings were not touched, and their starting text is stored like any
    // other heading.
    QCOMPARE(rows(db(3), 3, "naim2"), (QStringList{"1|1|Имя поля|Имя поля", "1|2|Имя поля|Имя поля", "1|3|Имя поля|Имя поля"}));
    QCOMPARE(rows(db(3), 3, "nomotv2"), (QStringList{"1|1|1", "1|2|2", "1|3|3"}));
}

// All kinds of Прозорлин share one bank and one run of numbers, while each kind has its own answer
// tables. The question text and points are typed once, since a change of kind keeps them.
void TstEditor::savesFourthLevelKinds()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Выбор варианта ответа"));
    e->Memo1->setPlainText(QStringLiteral("Выбери"));
    addVariants({"а", "б", "в"});
    e->RadioGroup1->setItemIndex(2);
    e->Edit3->setText(QStringLiteral("4"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос успешно добавлен!"));
    e->ComboBox2->setEditText(QStringLiteral("Заполнение таблицы"));
    e->Edit4->setText(QStringLiteral("2"));
    e->BitBtn10->click();
    mark(e->StringGrid1, {2, 1});
    e->BitBtn2->click();
    e->ComboBox2->setEditText(QStringLiteral("Запись собственного ответа"));
    // The blanks around the answer are deliberate: the bank must hold them as typed, which the
    // last comparison shows.
    e->Edit5->setText(QStringLiteral(" Лук "));
    e->BitBtn2->click();
    e->ComboBox2->setEditText(QStringLiteral("Другое"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос успешно добавлен!"));
    // The fourth field is the number of variants for a choice, the size for a table, and empty for
    // a typed answer. The answer rows further down carry the numbers 1, 2 and 3 given here.
    QCOMPARE(rows(db(4), 4, "table1"), (QStringList{"1|Выбери|#one|3|4", "2|Выбери|#table|2|4", "3|Выбери|#text||4", "4|Выбери|||4"}));
    QCOMPARE(rows(db(4), 4, "otvone"), QStringList{"1|3"});
    QCOMPARE(rows(db(4), 4, "naimone"), (QStringList{"1|1|а", "1|2|б", "1|3|в"}));
    QCOMPARE(rows(db(4), 4, "naimtab"), (QStringList{"2|1|Имя поля|Имя поля", "2|2|Имя поля|Имя поля"}));
    QCOMPARE(rows(db(4), 4, "otvtab"), (QStringList{"2|1|2", "2|2|1"}));
    QCOMPARE(rows(db(4), 4, "otvtext"), QStringList{"3| Лук "});
}

// Shows how marks become one number for each column when the grid is not a regular solution: the
// uppermost "+" counts, and a column without any gets the size plus one.
void TstEditor::solutionOfColumns()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    setMode(QStringLiteral("Уровень 2"));
    // column 1 two "+" (the upper one counts), column 2 only "-", then the size box changed to 5 without "Принять"
    LogicGrid *g = e->StringGrid1;
    // A 0 in the list means no "+" in that column, so column 2 is filled with "-" alone. Column 1
    // has its "+" in row 3 and gets a second one in row 4 below.
    mark(g, {3, 0, 1, 4});
    g->selectCell(1, 4);
    g->plus();
    e->Edit4->setText(QStringLiteral("5"));
    e->Memo1->setPlainText(QStringLiteral("Задача"));
    e->Edit2->setText(QStringLiteral("60"));
    e->Edit3->setText(QStringLiteral("10"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос успешно добавлен!"));
    QCOMPARE(rows(db(2), 2, "table1"), QStringList{"1|Задача|5|10|60"});
    // The size stored is the 5 from the box, though the grid still has 4. Column 1 gives 3, the
    // upper of rows 3 and 4; column 2 has no "+" and gives 5 + 1 = 6; column 5 is not in the grid
    // and gives 6 too, with empty headings.
    QCOMPARE(rows(db(2), 2, "nomotv"), (QStringList{"1|1|3", "1|2|6", "1|3|1", "1|4|4", "1|5|6"}));
    QCOMPARE(rows(db(2), 2, "naim").last(), QStringLiteral("1|5||"));
    // a column without "+" is let through: the bank stays sound
    QCOMPARE(bank::checkBankFile(db(2), 2), QStringList());
}

// The missing column names the single input left out of an otherwise full form, so the refusal can
// be put down to that input. Level 1's message has no exclamation mark, the others' has one.
void TstEditor::incompleteInputs_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("Level 1, no choice") << "Уровень 1" << "" << "choice" << "Заполнены не все поля";
    QTest::newRow("Level 1, no time") << "Уровень 1" << "" << "time" << "Заполнены не все поля";
    QTest::newRow("Level 2, a cell") << "Уровень 2" << "" << "cell" << "Заполнены не все поля!";
    QTest::newRow("Level 3, a cell of grid 2") << "Уровень 3" << "" << "cell2" << "Заполнены не все поля!";
    QTest::newRow("choice, no text") << "Прозорлин" << "Выбор варианта ответа" << "text" << "Заполнены не все поля!";
    QTest::newRow("typed answer missing") << "Прозорлин" << "Запись собственного ответа" << "answer" << "Заполнены не все поля!";
    QTest::newRow("table, no points") << "Прозорлин" << "Заполнение таблицы" << "points" << "Заполнены не все поля!";
}

void TstEditor::incompleteInputs()
{
    QFETCH(QString, level);
    QFETCH(QString, kind);
    QFETCH(QString, missing);
    QFETCH(QString, message);
    emptyBanks();
    open();
    // Data rows hold "" for no kind, which setMode() would write into the box; null leaves it
    // alone.
    setMode(level, kind.isEmpty() ? QString() : kind);
    TForm6 *e = editor();
    e->Memo1->setPlainText(missing == QLatin1String("text") ? QString() : QStringLiteral("Вопрос"));
    addVariants({"а", "б"});
    if (missing != QLatin1String("choice"))
        e->RadioGroup1->setItemIndex(0);
    e->Edit2->setText(missing == QLatin1String("time") ? QString() : QStringLiteral("60"));
    e->Edit3->setText(missing == QLatin1String("points") ? QString() : QStringLiteral("5"));
    e->Edit5->setText(missing == QLatin1String("answer") ? QString() : QStringLiteral("Да"));
    // Both grids are marked in every row, also in modes that do not use them. The chosen cell is
    // emptied afterwards, since marking fills the whole grid.
    mark(e->StringGrid1, {1, 2, 3, 4});
    mark(e->StringGrid2, {1, 2, 3, 4});
    if (missing == QLatin1String("cell")) {
        e->StringGrid1->selectCell(4, 4);
        e->StringGrid1->clearCell();
    }
    if (missing == QLatin1String("cell2")) {
        // This cell held a "-", the one in the other branch a "+". Either of them missing makes
        // the grid incomplete: an empty cell is not taken for a "-".
        e->StringGrid2->selectCell(2, 3);
        e->StringGrid2->clearCell();
    }
    e->BitBtn2->click();
    QCOMPARE(memo(), message);
    // All four banks are looked at, so a row that went to the wrong level would be found as well.
    for (int l = 1; l <= 4; ++l)
        QCOMPARE(rows(db(l), l, "table1").size(), 0);
}

// A new question takes the number after the last one of its own bank: 8 after seven in Level 1,
// and 1 in Прозорлин, whose bank is still empty.
void TstEditor::numbering()
{
    emptyBanks();
    // a bank of seven questions
    QList<ChoiceQuestion> seven;
    for (int i = 1; i <= 7; ++i)
        seven << ChoiceQuestion{QStringLiteral("В%1").arg(i), {"а", "б"}, 1, 5, 30};
    writeLevel1Bank(db(1), seven);
    open();
    TForm6 *e = editor();
    e->Memo1->setPlainText(QStringLiteral("Восьмой"));
    addVariants({"а", "б"});
    e->RadioGroup1->setItemIndex(0);
    e->Edit2->setText(QStringLiteral("30"));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    QCOMPARE(rows(db(1), 1, "table1").last(), QStringLiteral("8|Восьмой|2|1|5|30"));
    QCOMPARE(rows(db(1), 1, "table2").last(), QStringLiteral("8|2|б"));
    // an empty Прозорлин bank starts at 1
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Запись собственного ответа"));
    e->Memo1->setPlainText(QStringLiteral("Текст"));
    e->Edit5->setText(QStringLiteral("Да"));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    QCOMPARE(rows(db(4), 4, "table1"), QStringList{"1|Текст|#text||5"});
}

// A value that is no number stops the save before anything remains in the bank. The next attempt
// must get number 1, so the failure may not use up a number either.
void TstEditor::failedConversionLeavesNoRow()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    setMode(QStringLiteral("Прозорлин"), QStringLiteral("Выбор варианта ответа"));
    e->Memo1->setPlainText(QStringLiteral("Вопрос"));
    addVariants({"а", "б"});
    e->RadioGroup1->setItemIndex(0);
    e->Edit3->setText(QStringLiteral("пять"));
    e->BitBtn2->click();
    // the error box says it, once; the memo holds no stale message
    QCOMPARE(fake->errors, QStringList{QStringLiteral("поле «Очки за правильный ответ»: 'пять' не является целым числом")});
    QCOMPARE(memo(), QString());
    // The answer tables are checked as well as the question's own: a row left in one of them would
    // belong to no question.
    for (const char *table : {"table1", "otvone", "naimone"})
        QCOMPARE(rows(db(4), 4, table).size(), 0);
    // mended, the question is stored under number 1
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    QCOMPARE(rows(db(4), 4, "table1"), QStringList{"1|Вопрос|#one|2|5"});
    QCOMPARE(bank::checkBankFile(db(4), 4), QStringList());
    // Level 2 with a size box that is no number
    setMode(QStringLiteral("Уровень 2"));
    mark(e->StringGrid1, {1, 2, 3, 4});
    e->Memo1->setPlainText(QStringLiteral("Задача"));
    e->Edit2->setText(QStringLiteral("60"));
    e->Edit3->setText(QStringLiteral("10"));
    // The marks are complete and only the size box is unusable, so the conversion alone keeps the
    // question out.
    e->Edit4->setText(QStringLiteral("4x"));
    e->BitBtn2->click();
    QCOMPARE(rows(db(2), 2, "table1").size(), 0);
    QCOMPARE(rows(db(2), 2, "naim").size(), 0);
}

// Values that convert well but could not be played are refused when storing: a time of 9 seconds
// is under the least of 10, and size 6 is over the greatest of 5.
void TstEditor::unplayableValuesRefused()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    e->Memo1->setPlainText(QStringLiteral("Вопрос"));
    addVariants({"а", "б"});
    e->RadioGroup1->setItemIndex(0);
    e->Edit3->setText(QStringLiteral("5"));
    e->Edit2->setText(QStringLiteral("9"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Время для решения должно быть от 10 до 3600 секунд!"));
    QCOMPARE(rows(db(1), 1, "table1").size(), 0);
    setMode(QStringLiteral("Уровень 2"));
    mark(e->StringGrid1, {1, 2, 3, 4});
    e->Memo1->setPlainText(QStringLiteral("Задача"));
    e->Edit2->setText(QStringLiteral("60"));
    e->Edit3->setText(QStringLiteral("10"));
    // The size is typed without being accepted, so the grid check of the accept button has not
    // run; storing has to test the range itself.
    e->Edit4->setText(QStringLiteral("6"));
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Недопустимое значение..."));
    QCOMPARE(rows(db(2), 2, "table1").size(), 0);
}

// The first variant row goes in and the second is refused, with the question's row written before
// both. All of it must disappear together.
void TstEditor::databaseErrorMidSaveRollsBack()
{
    FILE_STORE_ONLY();
    emptyBanks();
    refuseVariantSboi(); // the bank refuses a variant row: the question's own row is stored by then
    open();
    TForm6 *e = editor();
    e->Memo1->setPlainText(QStringLiteral("Вопрос"));
    addVariants({"а", "сбой"});
    e->RadioGroup1->setItemIndex(0);
    e->Edit2->setText(QStringLiteral("30"));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    QVERIFY2(memo().startsWith(QStringLiteral("Вопрос не добавлен: ")), qPrintable(memo()));
    QCOMPARE(fake->errors, QStringList()); // said once, in the memo
    QCOMPARE(rows(db(1), 1, "table1").size(), 0);
    QCOMPARE(rows(db(1), 1, "table2").size(), 0);
    // the next question takes number 1
    e->RadioGroup1->clear();
    addVariants({"а", "б"});
    e->RadioGroup1->setItemIndex(0);
    // The button works at once: a failed save does not disable it as a successful one does.
    e->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    QCOMPARE(rows(db(1), 1, "table1"), QStringList{"1|Вопрос|2|1|5|30"});
    QCOMPARE(bank::checkBankFile(db(1), 1), QStringList());
}

// Ties the editor to the game: a question stored here must keep all four banks sound and be
// playable in Level 1 without restarting the program.
void TstEditor::banksStayValidAndQuestionIsPlayed()
{
    emptyBanks();
    open();
    TForm6 *e = editor();
    e->Memo1->setPlainText(QStringLiteral("Новый вопрос от учителя"));
    addVariants({"Верно", "Неверно"});
    e->RadioGroup1->setItemIndex(0);
    e->Edit2->setText(QStringLiteral("30"));
    e->Edit3->setText(QStringLiteral("5"));
    e->BitBtn2->click();
    e->BitBtn2->click();
    for (int level = 1; level <= 4; ++level)
        QCOMPARE(bank::checkBankFile(db(level), level), QStringList());
    // Level 1 sees it at its next activation
    e->N11Click();
    auto *l1 = static_cast<TForm2 *>(Form2);
    l1->Edit1->setText(QStringLiteral("1"));
    l1->CheckBox2->setChecked(false);
    l1->BitBtn3->click();
    QCOMPARE(l1->DBMemo1->toPlainText(), QStringLiteral("Новый вопрос от учителя"));
    QCOMPARE(l1->RadioGroup1->items(), (QStringList{"Верно", "Неверно"}));
    l1->RadioGroup1->setItemIndex(0);
    l1->BitBtn1->click();
    // The result shown equals the 5 points of the one question answered correctly.
    QCOMPARE(l1->Label15->text(), QStringLiteral("5"));
}

// The rows stand on the limits and one step beyond. Both ends are allowed: 10 and 3600 seconds, 1
// and 1000 points; 3601, 0 and 1001 are refused. Negative and very large numbers are there to show
// that range and conversion are told apart.
void TstEditor::valueBounds_data()
{
    QTest::addColumn<QString>("kind"); // "" = Level 1
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("error"); // the error box, if any
    const QString time = QStringLiteral("Время для решения должно быть от 10 до 3600 секунд!");
    const QString points = QStringLiteral("Очки за правильный ответ должны быть от 1 до 1000!");
    const QString saved = QStringLiteral("Вопрос был успешно добавлен!");
    QTest::newRow("least time, most points") << "" << "10" << "1000" << saved << "";
    QTest::newRow("an hour, one point") << "" << "3600" << "1" << saved << "";
    QTest::newRow("time over an hour") << "" << "3601" << "5" << time << "";
    QTest::newRow("largest integer time") << "" << "2147483647" << "5" << time << "";
    QTest::newRow("negative time") << "" << "-30" << "5" << time << "";
    QTest::newRow("no points") << "" << "30" << "0" << points << "";
    QTest::newRow("negative points") << "" << "30" << "-5" << points << "";
    QTest::newRow("points over 1000") << "" << "30" << "1001" << points << "";
    QTest::newRow("Прозорлин points over 1000") << "Ввод ответа с клавиатуры" << "" << "1001" << points << "";
    // This value does not fit an integer, so the error box speaks and the memo stays empty, unlike
    // 2147483647 above, which converts and is refused by its range.
    const QString tooLarge = QStringLiteral("поле «Время для решения»: '99999999999' — слишком большое число");
    QTest::newRow("time too large for a number") << "" << "99999999999" << "5" << "" << tooLarge;
}

void TstEditor::valueBounds()
{
    QFETCH(QString, kind);
    QFETCH(QString, time);
    QFETCH(QString, points);
    QFETCH(QString, memo);
    QFETCH(QString, error);
    emptyBanks();
    open();
    TForm6 *e = editor();
    const int level = kind.isEmpty() ? 1 : 4;
    if (level == 4) {
        setMode(QStringLiteral("Прозорлин"), kind);
        e->Edit5->setText(QStringLiteral("42"));
    } else {
        addVariants({"а", "б"});
        e->RadioGroup1->setItemIndex(0);
    }
    e->Memo1->setPlainText(QStringLiteral("Вопрос"));
    e->Edit2->setText(time);
    e->Edit3->setText(points);
    e->BitBtn2->click();
    // The fetched column memo hides the function, so the scope operator is needed to read the
    // status text.
    QCOMPARE(::memo(), memo);
    QCOMPARE(fake->errors, error.isEmpty() ? QStringList() : QStringList{error});
    // Whether a row is expected follows from the message itself: "успешно" occurs only in the
    // texts of success among these rows.
    const bool stored = memo.contains(QStringLiteral("успешно"));
    QCOMPARE(rows(db(level), level, "table1").size(), stored ? 1 : 0);
    QCOMPARE(bank::checkBankFile(db(level), level), QStringList());
}

// Two copies of the program add questions to one bank in turn, each without
// reopening it: every question gets the next number.
void TstEditor::twoEditorsNumberInTurn()
{
    emptyBanks();
    open();
    // A form beside the global Form6, local to this test. It goes through build() and
    // FormActivate() by hand because it is never shown.
    TForm6 other;
    other.build(); // never shown: its controls are made here
    other.FormActivate();
    TForm6 *editors[] = {editor(), &other};
    const int each = 200;
    // 400 questions, the editor for even i and the other form for odd i. Each finds that the bank
    // has grown by one since its own last save, so a number remembered from that save would be
    // wrong.
    for (int i = 0; i < 2 * each; ++i) {
        TForm6 *e = editors[i % 2];
        e->Memo1->setPlainText(QStringLiteral("Вопрос %1").arg(i + 1));
        e->RadioGroup1->clear();
        for (const QString &v : {QStringLiteral("а"), QStringLiteral("б")}) {
            e->Edit1->setText(v);
            e->BitBtn1Click();
        }
        e->RadioGroup1->setItemIndex(1);
        e->Edit2->setText(QStringLiteral("30"));
        e->Edit3->setText(QStringLiteral("5"));
        // The handlers are called directly, so the state of the store button plays no part in the
        // second form or the first.
        e->BitBtn2Click();
        QCOMPARE(e->Memo2->toPlainText(), QStringLiteral("Вопрос был успешно добавлен!"));
    }
    const QStringList questions = rows(db(1), 1, "table1");
    QCOMPARE(questions.size(), 2 * each);
    // A single arg() fills both places marked %1, so row 0 must begin with "1|Вопрос 1|". Text and
    // number agree only if the questions were numbered in the order they were saved.
    for (int i = 0; i < questions.size(); ++i)
        QVERIFY2(questions[i].startsWith(QStringLiteral("%1|Вопрос %1|").arg(i + 1)), qPrintable(questions[i]));
    // Two variants for each of the 400 questions make 800 rows.
    QCOMPARE(rows(db(1), 1, "table2").size(), 2 * 2 * each);
    QCOMPARE(bank::checkBankFile(db(1), 1), QStringList());
    fake->errors.clear();
}

// A refusal left standing after the size has been mended would mislead, so accepting a good size
// empties the memo. Size 3 gives four columns with the heading.
void TstEditor::goodSizeClearsTheSizeMessage()
{
    open();
    TForm6 *e = editor();
    setMode(QStringLiteral("Уровень 2"));
    e->Edit4->setText(QStringLiteral("7"));
    e->BitBtn10->click();
    QCOMPARE(memo(), QStringLiteral("Недопустимое значение..."));
    e->Edit4->setText(QStringLiteral("3"));
    e->BitBtn10->click();
    QCOMPARE(memo(), QString());
    QCOMPARE(e->StringGrid1->colCount(), 4);
}

void TstEditor::deletedBankIsNamed()
{
    FILE_STORE_ONLY();
    emptyBanks();
    open();
    // The file is taken away after the editor has opened, which is the situation the message
    // describes.
    QVERIFY(QFile::remove(db(1)));
    saveLevel1(QStringLiteral("Вопрос"));
    QVERIFY2(memo().startsWith(QStringLiteral("Вопрос не добавлен: файл ")), qPrintable(memo()));
    QVERIFY2(memo().endsWith(QStringLiteral("удалён или перемещён, пока программа с ним работала")), qPrintable(memo()));
    // SQLite creates a missing file when it opens one in its usual way. A save must not leave such
    // an empty file where the bank used to be.
    QVERIFY(!QFile::exists(db(1)));
    QCOMPARE(fake->errors, QStringList()); // said once, in the memo
}

// An installed program reads its help and pictures from the data folder and
// keeps its banks elsewhere (the user's folder): a saved question goes
// there, never into the data folder's shipped banks.
void TstEditor::savesIntoTheBanksFolder()
{
    FILE_STORE_ONLY();
    const QString user = fake->folder() + QStringLiteral("user/db/");
    // The copy makes both folders start with the same questions, so the one extra row shows where
    // the save went.
    copyTree(fake->folder() + QStringLiteral("db"), user);
    // Set before open(), so that the editor finds its banks there from the start. The lambda holds
    // its own copy of the path, which therefore does not depend on the local variable.
    toolkit::Services::get().banksFolder = [user] { return user; };
    const QStringList shipped = rows(db(1), 1, "table1");
    open();
    saveLevel1(QStringLiteral("Вопрос учителя"));
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    QCOMPARE(rows(db(1), 1, "table1"), shipped);
    const QStringList mine = rows(user + QStringLiteral("db1.sqlite"), 1, "table1");
    QCOMPARE(mine.size(), shipped.size() + 1);
    QVERIFY(mine.last().contains(QStringLiteral("Вопрос учителя")));
}

// The grids column is the number of grids the mode uses; the test reads the second one only for
// Level 3.
void TstEditor::inventsAPuzzle_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("grids");
    QTest::newRow("Level 2, 4 x 4") << "Уровень 2" << "" << 4 << 1;
    QTest::newRow("Level 3, 3 x 3") << "Уровень 3" << "" << 3 << 2;
    QTest::newRow("Прозорлин, 5 x 5") << "Прозорлин" << "Заполнение таблицы" << 5 << 1;
}

// "Придумать задачу" fills the text, the headings and a whole solution; the
// teacher may change it; "Добавить вопрос" stores it as it stands.
void TstEditor::inventsAPuzzle()
{
    QFETCH(QString, level);
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(int, grids);
    emptyBanks();
    open();
    TForm6 *e = editor();
    QVERIFY(!e->TaskPanel->isVisible()); // Level 1 has no grid: its own is a task of another kind (inventsATask)
    setMode(level, kind);
    QVERIFY(e->InventButton->isVisible());
    e->Edit4->setText(QString::number(size));
    // The puzzle is made for the size of the grid, so the typed size is accepted before the puzzle
    // is asked for.
    e->BitBtn10->click();
    e->InventButton->click();
    QVERIFY2(fake->errors.isEmpty(), qPrintable(fake->errors.join(QLatin1Char('\n'))));
    QVERIFY(memo().startsWith(QStringLiteral("Задача придумана")));
    QVERIFY(e->Memo1->toPlainText().endsWith(QLatin1Char('?')));
    QList<int> solution;
    // Every heading must have been replaced and every column must hold exactly one "+". The first
    // grid's solution is collected on the way, to be compared with the stored one.
    for (int g = 0; g < grids; ++g) {
        LogicGrid *grid = g == 0 ? e->StringGrid1 : e->StringGrid2;
        QCOMPARE(grid->size(), size);
        for (int c = 1; c <= size; ++c) {
            QVERIFY(!grid->cell(c, 0).isEmpty() && grid->cell(c, 0) != QStringLiteral("Имя поля"));
            QVERIFY(!grid->cell(0, c).isEmpty() && grid->cell(0, c) != QStringLiteral("Имя поля"));
            int pluses = 0;
            for (int r = 1; r <= size; ++r)
                pluses += grid->cell(c, r) == QStringLiteral("+");
            QCOMPARE(pluses, 1);
            if (g == 0)
                solution << grid->solutionOf(c);
        }
    }
    QVERIFY(!e->Edit3->text().isEmpty());
    e->BitBtn2->click();
    QCOMPARE(memo(), level == QStringLiteral("Уровень 1") ? QStringLiteral("Вопрос был успешно добавлен!") : QStringLiteral("Вопрос успешно добавлен!"));
    const int l = level == QStringLiteral("Уровень 2") ? 2 : level == QStringLiteral("Уровень 3") ? 3 : 4;
    // the bank as it is now
    auto stored = [&](int number) {
        bank::BankTables b(QStringLiteral("read"), l);
        if (storeConnection().isEmpty())
            b.open(db(l));
        else
            b.openServer(storeConnection());
        return bank::readQuestion(b, number);
    };
    const game::Question q = stored(1);
    QCOMPARE(q.grid1.solution, solution);
    QCOMPARE(q.text, e->Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    // its clues are stored with it, and give exactly its answer
    QVERIFY(!q.clues.isEmpty());
    // cluesFit() is asked of the question as read back, so clues and solution are compared in the
    // form in which the game will find them.
    QVERIFY(bank::cluesFit(q));
    // a puzzle whose headings the teacher changed is no longer the clues' puzzle: stored without them
    // (two names swapped: the clues then give another answer)
    e->InventButton->click();
    // Both names are read before either cell is written, or the swap would put one name in both
    // places.
    const QString first = e->StringGrid1->cell(1, 0), second = e->StringGrid1->cell(2, 0);
    e->StringGrid1->setCell(1, 0, second);
    e->StringGrid1->setCell(2, 0, first);
    e->BitBtn2->click();
    const game::Question changed = stored(2);
    QCOMPARE(changed.grid1.columns.first(), second);
    QVERIFY(changed.clues.isEmpty());
    // a stored puzzle opened and saved unchanged keeps its clues
    e->QuestionsButton->click();
    e->QuestionList->setCurrentRow(0);
    e->EditQuestionButton->click();
    // Only words are added to the text; headings and marks stay as they were, so the stored clues
    // still fit and must remain.
    e->Memo1->setPlainText(e->Memo1->toPlainText() + QStringLiteral(" Подумай!"));
    e->SaveChangesButton->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос № 1 изменён."));
    QCOMPARE(stored(1).clues, q.clues);
    // a 2 x 2 grid is too small to tell a story about
    e->Edit4->setText(QStringLiteral("2"));
    e->BitBtn10->click();
    e->InventButton->click();
    QCOMPARE(memo(), QStringLiteral("Придумать задачу можно для таблицы от 3 до 5 клеток."));
}


namespace {

// Runs the rest of a scope as an account that may only read the banks: on
// the server a pupils' login in server.conf; on files the banks folder and
// its files made read-only, and when the test runs as root (who may write
// anything) the effective user made "nobody" until the scope ends.
class PupilAccount {
public:
    PupilAccount(const QString &folder, const QString &banks) : m_banks(banks)
    {
        if (serverStore()) {
            toolkit::Services::get().banksFolder(); // the test's bank files on the server first: the grants are on those tables
            const QString conn = storeConnection();
            // Adding 7 skips "dbname=" itself, and the name runs up to the next blank: "dbname=a
            // port=1 dbname=b user=x" gives "b".
            const QString dbname = conn.mid(conn.lastIndexOf(QLatin1String("dbname=")) + 7).section(QLatin1Char(' '), 0, 0); // the last one counts
            // The script is run line by line, so each statement has to stand on a line of its own;
            // empty lines and SQL comments are passed over.
            for (const QString &statement : bank::rolesSql(dbname).split(QLatin1Char('\n'))) {
                if (statement.isEmpty() || statement.startsWith(QLatin1String("--")))
                    continue;
                QString error;
                // PostgreSQL has no "create if missing" for roles, and roles belong to the whole
                // server, not to one database, so they may be there from an earlier run. The DO
                // block swallows that one error; anything else is reported as a warning.
                if (!adminSql(dbname, statement.startsWith(QLatin1String("CREATE ROLE"))
                                          ? QStringLiteral("DO $$ BEGIN %1 EXCEPTION WHEN duplicate_object THEN NULL; END $$").arg(statement)
                                          : statement, &error))
                    qWarning("%s: %s (%s)", qPrintable(statement), qPrintable(error), qPrintable(dbname));
            }
            adminSql(dbname, QStringLiteral("DO $$ BEGIN CREATE ROLE pupil50 LOGIN IN ROLE myslebor_pupils; "
                                            "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
            // The user is put at the end because the last value of a key counts, even when the
            // connection string names another user already.
            writeServerConf(banks, conn + QStringLiteral(" user=pupil50"));
            return;
        }
        // The hexadecimal digits are owner, user, group and others. 0x7755 lets other accounts
        // enter and read the folder, 0x4444 makes the bank files readable and no more, and 0x5555
        // stops new files in the banks folder, which SQLite needs for its journal.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
        for (int level = 1; level <= 4; ++level)
            QFile::setPermissions(banks + QStringLiteral("db%1.sqlite").arg(level), QFileDevice::Permissions(0x4444));
        QFile::setPermissions(banks, QFileDevice::Permissions(0x5555));
        // Permission bits do not bind root, so the effective user is changed as well. The group
        // goes first: once the user is given up, the process may no longer change its group.
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            m_dropped = nobody && ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
        }
    }
    ~PupilAccount()
    {
        // The opposite order: the user becomes root again first, because setting the group needs
        // root's rights. This works since only the effective user was changed. m_dropped keeps an
        // account that was never dropped from being touched.
        if (m_dropped) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
        if (!serverStore())
            QFile::setPermissions(m_banks, QFileDevice::Permissions(0x7755));
    }
    // A copy would give the rights back twice, the first time while the original still counts on
    // being a pupil.
    PupilAccount(const PupilAccount &) = delete;
    PupilAccount &operator=(const PupilAccount &) = delete;

private:
    QString m_banks;
    bool m_dropped = false;
};

} // namespace

// Each level is seen once as a teacher and once as a pupil. The answer column is the phrase that
// marks the solution in the preview: the right variant in Level 1, the list of pairs in the grid
// levels.
void TstEditor::readOnlyAccountSeesNoAnswers_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("answer"); // what only a teacher reads in the question shown
    QTest::newRow("teacher, Level 1") << true << "Уровень 1" << " — правильный";
    QTest::newRow("pupil, Level 1") << false << "Уровень 1" << " — правильный";
    QTest::newRow("teacher, Level 2") << true << "Уровень 2" << "решение:";
    QTest::newRow("pupil, Level 2") << false << "Уровень 2" << "решение:";
    QTest::newRow("teacher, Level 3") << true << "Уровень 3" << "решение:";
    QTest::newRow("pupil, Level 3") << false << "Уровень 3" << "решение:";
}

// An account that cannot write the banks (a pupil's) is told so when the
// editor opens, reads each question without its answer, cannot open one for
// a change (the form would show the answer) and prints no key; a teacher's
// account sees every answer.
void TstEditor::readOnlyAccountSeesNoAnswers()
{
    QFETCH(bool, teacher);
    QFETCH(QString, level);
    QFETCH(QString, answer);
    // Declared ahead of everything it covers and left empty for a teacher. The pupil's rights last
    // to the end of the function, so the lookup, the printing and the attempted change all run
    // under them.
    std::unique_ptr<PupilAccount> pupil;
    if (!teacher)
        pupil = std::make_unique<PupilAccount>(fake->folder(), fake->folder() + QStringLiteral("db/"));
    open();
    TForm6 *e = editor();
    const QString readOnly = QStringLiteral("можно только читать");
    // One comparison serves both accounts: the notice must be there for a pupil and must be
    // missing for a teacher.
    QVERIFY2(memo().contains(readOnly) != teacher, qPrintable(memo() + fake->errors.join(QLatin1Char('|'))));
    setMode(level);
    e->QuestionsButton->click();
    QVERIFY(e->QuestionsPanel->isVisible());
    QVERIFY(e->QuestionList->count() > 0);
    for (int row = 0; row < e->QuestionList->count(); ++row) {
        e->QuestionList->setCurrentRow(row);
        const QString shown = e->QuestionPreview->toPlainText();
        if (teacher && row == 0)
            QVERIFY2(shown.contains(answer), qPrintable(shown));
        // For a pupil every question of the level is looked at, since a single answer showing
        // would be one too many; for a teacher the first is enough to show that the phrase is
        // right.
        if (!teacher)
            QVERIFY2(!shown.contains(answer) && !shown.contains(QStringLiteral("Ответ:")), qPrintable(shown));
    }
    QCOMPARE(e->EditQuestionButton->isEnabled(), teacher);
    QCOMPARE(e->DeleteQuestionButton->isEnabled(), teacher);
    QCOMPARE(e->PrintKeyBox->isEnabled(), teacher);
    // the key asked for anyway: the sheet is printed without it
    e->PrintKeyBox->setChecked(true);
    // Made after the change of account, so the directory belongs to whoever prints and can be
    // written by a pupil too.
    const QTemporaryDir out;
    fake->saveAnswer = out.filePath(QStringLiteral("лист.pdf"));
    e->QuestionList->setCurrentRow(0);
    e->PrintButton->click();
    QVERIFY2(memo().startsWith(QStringLiteral("Лист для урока сохранён")), qPrintable(memo()));
    QCOMPARE(memo().contains(QStringLiteral("с решениями")), teacher);
    // opening for a change does nothing for a pupil
    e->EditQuestionClick();
    QCOMPARE(e->editingNumber() != 0, teacher);
}

// Another teacher rebuilds a bank while the editor is open (a new file takes
// the old one's place): a question added goes into the new file; a
// correction, whose number was read from the old file, asks to be checked
// against the list read again, then is stored.
void TstEditor::rebuiltBankIsFollowed()
{
    FILE_STORE_ONLY();
    emptyBanks();
    open();
    saveLevel1(QStringLiteral("В старом файле"));
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    // Builds a complete bank beside the old one and renames it over it. The rename replaces the
    // name in one step, while a connection already open goes on with the old file, which is
    // exactly the state the editor has to notice.
    auto rebuild = [this](const QStringList &questions) {
        const QString fresh = db(1) + QStringLiteral(".new");
        QFile::remove(fresh);
        bank::createBank(fresh, 1);
        bank::BankTables b(QStringLiteral("rebuild"), 1);
        b.open(fresh);
        // All questions go in within one transaction, and the connection is closed before the
        // rename, so the new file is whole when it takes its place.
        b.connection().begin();
        for (const QString &text : questions) {
            game::Question q;
            q.kind = game::AnswerKind::Choice;
            q.text = text;
            q.variants = {QStringLiteral("да"), QStringLiteral("нет")};
            q.right = 1;
            q.time = 30;
            q.points = 5;
            bank::appendQuestion(b, q);
        }
        b.connection().commit();
        b.close();
        return ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(db(1)).constData()) == 0;
    };
    QVERIFY(rebuild({QStringLiteral("Первый нового"), QStringLiteral("Второй нового")}));
    editor()->Memo1->clear();
    // The fields are cleared so that saveLevel1() starts with an empty list of variants.
    editor()->BitBtn3->click();
    saveLevel1(QStringLiteral("Добавлен после пересборки"));
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    QStringList stored = rows(db(1), 1, "table1");
    // Two questions of the new file and the added one. A save into the old file would leave two
    // here.
    QCOMPARE(stored.size(), 3);
    QVERIFY2(stored[0].contains(QStringLiteral("Первый нового")) && stored[2].contains(QStringLiteral("Добавлен после пересборки")),
             qPrintable(stored.join(QLatin1Char('\n'))));
    // a correction across a rebuild
    setMode(QStringLiteral("Уровень 1"));
    editor()->QuestionsButton->click();
    editor()->QuestionList->setCurrentRow(1);
    editor()->EditQuestionClick();
    QCOMPARE(editor()->editingNumber(), 2);
    editor()->Memo1->setPlainText(QStringLiteral("Исправленный"));
    // The rebuild falls between opening question 2 and saving it, so the number 2 was read from a
    // file that is no longer the bank.
    QVERIFY(rebuild({QStringLiteral("Другой первый"), QStringLiteral("Другой второй")}));
    editor()->SaveChangesButton->click();
    QVERIFY2(memo().startsWith(QStringLiteral("Вопрос не изменён: файл банка заменён новым")), qPrintable(memo()));
    stored = rows(db(1), 1, "table1");
    QCOMPARE(stored.size(), 2);
    // The first click changes nothing in the new file: its question 2 may be a different one from
    // the question that was opened.
    QVERIFY(stored[1].contains(QStringLiteral("Другой второй")));
    // The refusal was also the moment of reading the list again, so the same click now stores
    // under number 2 of the new file and leaves number 1 alone.
    editor()->SaveChangesButton->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос № 2 изменён."));
    stored = rows(db(1), 1, "table1");
    QCOMPARE(stored.size(), 2);
    QVERIFY2(stored[1].contains(QStringLiteral("Исправленный")) && stored[0].contains(QStringLiteral("Другой первый")),
             qPrintable(stored.join(QLatin1Char('\n'))));
}

// A teacher's save cut off in the middle leaves its journal beside the bank.
// A pupil, who may not roll it back, reads the bank as it was before that
// save and leaves the file and the journal as they are; only when the
// journal cannot even be read is he told the bank is being updated. The
// next teacher to open it rolls the journal back.
void TstEditor::unfinishedWriteLeavesPupilsTheLastWholeBank()
{
    FILE_STORE_ONLY();
    auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // every question as read, or the error that stopped the reading
    auto read = [](const QString &path) {
        QStringList texts;
        try {
            bank::BankTables b(QStringLiteral("reader"), 1);
            b.open(path);
            const int count = bank::questionCount(b);
            for (int n = 1; n <= count; ++n) {
                const game::Question q = bank::readQuestion(b, n);
                texts << q.text + QLatin1Char('|') + q.variants.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(q.right);
            }
        } catch (const toolkit::Error &e) {
            return QStringList{QStringLiteral("error: ") + e.text()};
        }
        return texts;
    };
    // Read while the bank is still whole; both the pupil's and the teacher's later reading must
    // give these questions again.
    const QStringList whole = read(db(1));
    QVERIFY(whole.size() > 1);
    QVERIFY(leaveHotJournal(db(1), QStringLiteral("DELETE FROM table2")));
    const QString journal = db(1) + QStringLiteral("-journal");
    // Kept as raw bytes: a reader that repaired the file or touched the journal would give itself
    // away even if the questions came out right.
    const QByteArray file = readAll(db(1)), left = readAll(journal);
    {
        PupilAccount pupil(fake->folder(), fake->folder() + QStringLiteral("db/"));
        QCOMPARE(read(db(1)), whole);
        QCOMPARE(readAll(db(1)), file);
        QCOMPARE(readAll(journal), left);
    }
    // Only the owner may read the journal now. The first pupil has gone out of scope, so this runs
    // with the test's own rights again.
    QFile::setPermissions(journal, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        PupilAccount pupil(fake->folder(), fake->folder() + QStringLiteral("db/"));
        if (::geteuid() == 0)
            QSKIP("the effective user is still root: the journal stays readable");
        const QString said = read(db(1)).join(QLatin1Char('\n'));
        QVERIFY2(said.startsWith(QStringLiteral("error: Банк вопросов обновляется, попробуй через минуту")), qPrintable(said));
    }
    QFile::setPermissions(fake->folder() + QStringLiteral("db/"), QFileDevice::Permissions(0x7755));
    QFile::setPermissions(db(1), QFileDevice::Permissions(0x6644));
    // The file and its folder can be written once more, so opening the bank rolls the journal
    // back: the deleted rows return and the journal disappears.
    QCOMPARE(read(db(1)), whole);
    QVERIFY(!QFile::exists(journal));
}

// A pupil holding a read transaction open in sqlite3 keeps a teacher's save
// from finishing: the editor names the program, its user and its process,
// and saves once it has let go.
void TstEditor::programHoldingTheFileIsNamed()
{
    FILE_STORE_ONLY();
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("needs sqlite3 (Debian sqlite3, installed by tools/setup.sh)");
    emptyBanks();
    QProcess reader;
    reader.start(QStringLiteral("sqlite3"), {db(1)});
    QVERIFY(reader.waitForStarted());
    // BEGIN alone takes no lock in SQLite; the SELECT does, and the open transaction holds on to
    // it. Waiting for the printed "held" makes sure the lock exists before the editor tries to
    // save.
    reader.write("BEGIN;\nSELECT 'held', count(*) FROM table1;\n");
    QVERIFY(reader.waitForReadyRead(10000));
    QVERIFY(reader.readAllStandardOutput().startsWith("held"));
    open();
    saveLevel1(QStringLiteral("Пока ученик держит файл"));
    // The child process runs under the same user as the test, so the owner of /proc/self is the
    // name to expect, beside the child's process number.
    const QString held = QStringLiteral("занят другой программой — его держит sqlite3 (пользователь %1, процесс %2)")
                             .arg(QFileInfo(QStringLiteral("/proc/self")).owner())
                             .arg(reader.processId());
    QVERIFY2(memo().contains(held), qPrintable(memo()));
    QCOMPARE(rows(db(1), 1, "table1").size(), 0);
    // With its input closed sqlite3 ends, and its lock goes with it. The inputs are still on the
    // form, so one more click is enough to store the question.
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished(10000));
    editor()->BitBtn2->click();
    QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    QCOMPARE(rows(db(1), 1, "table1").size(), 1);
}

void TstEditor::teachersOwnServiceOverridesTheRooms_data()
{
    QTest::addColumn<bool>("own"); // the teacher has a service file of her own
    QTest::newRow("the room's service") << false;
    QTest::newRow("the teacher's own") << true;
}

// A room's computer names the server as a libpq service in the system's
// service file, with the computer's pupils' login; the server.conf of the
// school's folder says only "service=myslebor". A teacher's own service file
// in her home, with the same name and her login, is the one libpq takes:
// the editor then writes as she may.
void TstEditor::teachersOwnServiceOverridesTheRooms()
{
    if (!serverStore())
        QSKIP("a login on the server: checked on the server store");
    QFETCH(bool, own);
    // Used here for the roles it creates on the server; its server.conf is replaced further down
    // by one that names the service.
    PupilAccount pupil(fake->folder(), fake->folder() + QStringLiteral("db/")); // the roles, and server.conf for the pupil
    const QString conn = storeConnection();
    const QString dbname = conn.mid(conn.lastIndexOf(QLatin1String("dbname=")) + 7).section(QLatin1Char(' '), 0, 0);
    QVERIFY(adminSql(dbname, QStringLiteral("DO $$ BEGIN CREATE ROLE teacher50 LOGIN IN ROLE myslebor_teachers; "
                                            "EXCEPTION WHEN duplicate_object THEN NULL; END $$")));
    // the server as key = value lines, the last of a key counting
    QMap<QString, QString> keys;
    // A later part overwrites an earlier one with the same key, which gives "the last counts":
    // "port=1 port=2" ends as 2.
    for (const QString &part : conn.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        keys[part.section(QLatin1Char('='), 0, 0)] = part.section(QLatin1Char('='), 1);
    // Writes one service section with the server's address and the given login. The system's file
    // and the teacher's differ in the login alone, so the rights found later show which file was
    // used.
    auto service = [&](const QString &file, const QString &login) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[myslebor]\n");
        for (const QString &k : {QStringLiteral("host"), QStringLiteral("port")})
            f.write((k + QLatin1Char('=') + keys.value(k) + QLatin1Char('\n')).toUtf8());
        f.write(("dbname=" + dbname + "\nuser=" + login + "\n").toUtf8());
    };
    const QString system = fake->folder() + QStringLiteral("etc"), home = fake->folder() + QStringLiteral("home");
    QDir().mkpath(system);
    QDir().mkpath(home);
    service(system + QStringLiteral("/pg_service.conf"), QStringLiteral("pupil50"));
    if (own)
        service(home + QStringLiteral("/.pg_service.conf"), QStringLiteral("teacher50"));
    writeServerConf(fake->folder() + QStringLiteral("db/"), QStringLiteral("service=myslebor"));
    // Sets a variable for the rest of the scope and puts the old state back afterwards. The old
    // value is read in the initialiser list, before the body overwrites it, and had tells a
    // variable that was unset from one that was empty.
    struct Env {
        QByteArray name, was;
        bool had;
        // a null value: unset
        Env(const char *n, const QString &value) : name(n), was(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
        {
            value.isNull() ? qunsetenv(n) : qputenv(n, value.toUtf8());
        }
        ~Env() { had ? qputenv(name.constData(), was) : qunsetenv(name.constData()); }
    } sysconf("PGSYSCONFDIR", system), userHome("HOME", home), userFile("PGSERVICEFILE", QString()); // libpq finds ~/.pg_service.conf itself
    open();
    // Read-only notice and own service file exclude each other: with her file the login is the
    // teacher's, without it the pupils' one from the system's file.
    QVERIFY2(memo().contains(QStringLiteral("можно только читать")) != own, qPrintable(memo() + fake->errors.join(QLatin1Char('|'))));
    saveLevel1(QStringLiteral("Вопрос учителя в классе"));
    if (own)
        QCOMPARE(memo(), QStringLiteral("Вопрос был успешно добавлен!"));
    else
        QVERIFY2(memo().startsWith(QStringLiteral("Вопрос не добавлен: ")), qPrintable(memo()));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstEditor)
#include "tst_editor.moc"
