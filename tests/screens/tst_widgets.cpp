// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testsupport.h"
#include "toolkit/dialogs.h"
#include "toolkit/dispatch.h"
#include "toolkit/keys.h"
#include "toolkit/singleinstance.h"
#include "toolkit/error.h"
#include "toolkit/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QStyle>
#include <QLabel>
#include <QMessageBox>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTest>

using namespace toolkit;

// Checks the toolkit's widgets, number parsing, error dispatch, message boxes and single-instance
// sockets against the behaviour callers rely on. QTest runs the private slots in turn, and a slot
// ending in _data fills the rows that its namesake reads back with QFETCH. Tests that touch
// errors, timers or screen size first create a FakeServices, which has to stay alive while the
// code under test runs. The socket tests work on real files, so they build names from the process
// id or use a temporary folder. The last one starts the built program itself in separate
// processes.
class TstWidgets : public QObject {
    Q_OBJECT
private slots:
    void progressBarClamps();
    void progressBarRefusesMaxBelowMin();
    void progressBarMaxBelowPositionPullsItDown();
    void gridAddressesColumnFirst();
    void gridOutsideReadsEmpty();
    void gridFixedHeadingsNotSelectable();
    void gridDefaultSizesApplyToEveryLine();
    void radioGroupTwoColumns_data();
    void radioGroupTwoColumns();
    void radioGroupIndex();
    void strToInt_data();
    void strToInt();
    void dispatchShowsErrorAndSkipsRest();
    void manualTimerNeverTicksAlone();
    void boxesShowTheirTextAsItIs_data();
    void boxesShowTheirTextAsItIs();
    void boxesAndMarkersGrowOnTallScreens();
    void secondCopyWakesTheFirst();
    void crashedCopysSocketTakenOver();
    void socketInTheRuntimeFolder();
    void oneCopyPerSession_data();
    void oneCopyPerSession();
    void twoSessionsOfOneAccountBothRun();
};

// The bar's default minimum is 0. With a maximum of 3, position 2 plus 5 asks for 7 and stops at
// 3, and -4 stops at 0.
void TstWidgets::progressBarClamps()
{
    ProgressBar bar;
    bar.setMax(3);
    bar.setPosition(2);
    QCOMPARE(bar.position(), 2);
    bar.setPosition(bar.position() + 5);
    QCOMPARE(bar.position(), 3);
    bar.setPosition(-4);
    QCOMPARE(bar.position(), 0);
}

void TstWidgets::progressBarRefusesMaxBelowMin()
{
    ProgressBar bar;
    bar.setMax(10);
    bar.setPosition(4);
    // A refused maximum must leave the bar as it was, so both the old maximum and the position are
    // read again after the throw.
    QVERIFY_THROWS_EXCEPTION(Error, bar.setMax(-1));
    QCOMPARE(bar.max(), 10);
    QCOMPARE(bar.position(), 4);
    bar.setMax(0); // equal to the minimum is allowed
    QCOMPARE(bar.max(), 0);
}

void TstWidgets::progressBarMaxBelowPositionPullsItDown()
{
    ProgressBar bar;
    bar.setMax(100);
    bar.setPosition(50);
    // Lowering the maximum keeps the position in range: 50 no longer fits below 3, so it becomes
    // 3.
    bar.setMax(3);
    QCOMPARE(bar.position(), 3);
}

void TstWidgets::gridAddressesColumnFirst()
{
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3);
    // Column 3, row 1 in a grid of 4 columns and 3 rows. Swapping the two numbers gives row 3,
    // which is past the last row, 2, so a mix-up of the order shows at once.
    grid.setCell(3, 1, QStringLiteral("+"));
    QCOMPARE(grid.cell(3, 1), QStringLiteral("+"));
    QCOMPARE(grid.cell(1, 3), QString()); // outside: only 3 rows
    QCOMPARE(grid.item(1, 3)->text(), QStringLiteral("+")); // Qt's item(row, column)
}

void TstWidgets::gridOutsideReadsEmpty()
{
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(2);
    // Tries one step below zero and exactly the count on each axis, then a cell far away. The
    // first pair spells out its type so that the braced ones after it can take the same.
    for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}})
        QCOMPARE(grid.cell(c, r), QString());
    grid.setCell(5, 5, QStringLiteral("x")); // does nothing
    // The write outside must not have stretched the grid to reach its cell.
    QCOMPARE(grid.colCount(), 2);
    // shrinking and growing again keeps no stale text outside
    grid.setCell(1, 1, QStringLiteral("+"));
    // With one column left, column 1 lies outside, so the "+" written there must no longer be
    // readable.
    grid.setColCount(1);
    QCOMPARE(grid.cell(1, 1), QString());
}

void TstWidgets::gridFixedHeadingsNotSelectable()
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setFixedHeadings(true);
    // Items are addressed row first here: (0, 1) lies in the heading row, (1, 0) in the heading
    // column and (1, 1) in the body.
    QVERIFY(!(grid.item(0, 1)->flags() & Qt::ItemIsSelectable));
    QVERIFY(!(grid.item(1, 0)->flags() & Qt::ItemIsSelectable));
    QVERIFY(grid.item(1, 1)->flags() & Qt::ItemIsSelectable);
    // Turning headings off has to give the flag back to cells that had lost it.
    grid.setFixedHeadings(false);
    QVERIFY(grid.item(0, 1)->flags() & Qt::ItemIsSelectable);
    QVERIFY(!(grid.item(1, 1)->flags() & Qt::ItemIsEditable));
}

void TstWidgets::gridDefaultSizesApplyToEveryLine()
{
    StringGrid grid;
    grid.setColCount(6);
    grid.setRowCount(6);
    // One column gets its own width before the default is set, to show that the later default
    // replaces it: column 2 goes from 200 to 40.
    grid.setColumnWidth(2, 200);
    grid.setDefaultColWidth(40);
    grid.setDefaultRowHeight(30);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(grid.columnWidth(i), 40);
        QCOMPARE(grid.rowHeight(i), 30);
    }
}

// The first column takes the larger half, count divided by two and rounded up: 5 gives 3 and 3
// gives 2.
void TstWidgets::radioGroupTwoColumns_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rowsInFirstColumn");
    QTest::newRow("4 variants: 2 + 2") << 4 << 2;
    QTest::newRow("3 variants: 2 + 1") << 3 << 2;
    QTest::newRow("5 variants: 3 + 2") << 5 << 3;
    QTest::newRow("1 variant") << 1 << 1;
}

void TstWidgets::radioGroupTwoColumns()
{
    QFETCH(int, count);
    QFETCH(int, rowsInFirstColumn);
    RadioGroup group;
    group.resize(400, 200);
    for (int i = 0; i < count; ++i)
        group.addItem(QStringLiteral("вариант %1").arg(i + 1));
    // Button positions mean something only after layout, so the group is shown and pending events
    // are handled before any coordinate is read.
    group.show();
    QCoreApplication::processEvents();
    const int leftX = group.button(0)->x();
    for (int i = 0; i < count; ++i) {
        const bool firstColumn = i < rowsInFirstColumn;
        // Buttons share the first one's x exactly when they belong to the first column, so one
        // comparison checks both columns.
        QCOMPARE(group.button(i)->x() == leftX, firstColumn);
        // Within a column each button sits below the one before. The first button of the second
        // column is skipped because it starts again from the top: with 5 items that is index 3.
        if (i > 0 && i != rowsInFirstColumn)
            QVERIFY(group.button(i)->y() > group.button(i - 1)->y());
    }
}

void TstWidgets::radioGroupIndex()
{
    RadioGroup group;
    group.setItems({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")});
    // Filling the group selects nothing, and -1 stands for no choice.
    QCOMPARE(group.itemIndex(), -1);
    // A click on the button itself, as a user makes it, must reach itemIndex; setting -1
    // afterwards must undo a choice already made.
    group.button(2)->click();
    QCOMPARE(group.itemIndex(), 2);
    group.setItemIndex(-1);
    QCOMPARE(group.itemIndex(), -1);
    group.clear();
    QCOMPARE(group.count(), 0);
    QCOMPARE(group.itemIndex(), -1);
}

// Rows with ok set to false expect an error, so their value column is only filler. "99999999999"
// is made of digits alone but exceeds what a 32-bit int holds, 2147483647.
void TstWidgets::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("15") << "15" << true << 15;
    QTest::newRow("-3") << "-3" << true << -3;
    QTest::newRow("+7") << "+7" << true << 7;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
    QTest::newRow("blank after") << "5 " << false << 0;
    QTest::newRow("too large") << "99999999999" << false << 0;
}

void TstWidgets::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    if (ok) {
        QCOMPARE(toolkit::strToInt(text), value);
    } else {
        try {
            toolkit::strToInt(text);
            // Reached only if the call returned normally, which for these rows is the failure.
            QFAIL("no error raised");
        } catch (const Error &e) {
            // The message must quote the offending text in single quotes; for the empty row that
            // means two quotes side by side.
            QVERIFY2(e.text().contains(QLatin1Char('\'') + text + QLatin1Char('\'')), qPrintable(e.text()));
        }
    }
}

void TstWidgets::dispatchShowsErrorAndSkipsRest()
{
    // Has to exist before dispatch is called, because the error text is then collected in its
    // errors list, where the test can read it.
    FakeServices fake;
    int reached = 0;
    const bool done = dispatch(nullptr, [&] {
        ++reached;
        // The throw leaves the action at once, so the second increment is not reached and the
        // count stays at 1. dispatch catches the error and reports it by returning false.
        throw Error(QStringLiteral("Не удаётся открыть файл /x/y.rtf"));
        ++reached;
    });
    QVERIFY(!done);
    QCOMPARE(reached, 1);
    QCOMPARE(fake.errors, QStringList{QStringLiteral("Не удаётся открыть файл /x/y.rtf")});
    // An earlier failure must not affect the next action: this one returns true and adds nothing
    // to the error list.
    QVERIFY(dispatch(nullptr, [&] { ++reached; }));
    QCOMPARE(fake.errors.size(), 1);
}

void TstWidgets::manualTimerNeverTicksAlone()
{
    FakeServices fake;
    Timer timer(nullptr, 1);
    int ticks = 0;
    connect(&timer, &Timer::tick, this, [&] { ++ticks; });
    timer.setEnabled(true);
    // Being enabled and actually running are separate states: here the timer accepts being
    // switched on, yet nothing counts time.
    QVERIFY(timer.isEnabled());
    QVERIFY(!timer.running());
    // The connection is direct within one thread, so the counter has changed by the time emit
    // returns.
    emit timer.tick(); // what a test does in place of a second passing
    QCOMPARE(ticks, 1);
    timer.setEnabled(false);
    QVERIFY(!timer.isEnabled());
}


// The texts hold tags and angle brackets that a rich-text label would interpret: bold markup would
// lose its tags, and a bracketed file name could vanish as an unknown tag.
void TstWidgets::boxesShowTheirTextAsItIs_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("message, markup") << false << QStringLiteral("<b>Вопрос</b> & <i>ответ</i>");
    QTest::newRow("error, a file name in angle brackets") << true << QStringLiteral("Не удаётся открыть файл <db1.sqlite>");
    QTest::newRow("message, lines") << false << QStringLiteral("Начните работу!\nВнимание!");
}

void TstWidgets::boxesShowTheirTextAsItIs()
{
    QFETCH(bool, error);
    QFETCH(QString, text);
    // the platform's box itself, as the program shows it: read while it is up, then OK
    QString shown;
    // Starts at a value other than the expected PlainText, so a label that was not found cannot
    // pass the format check.
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextInteractionFlags interaction;
    bool closed = false;
    // Queued before the box opens, because the call that shows it does not return until it is
    // closed. The box's own event loop then runs this function, and the locals it captures are
    // still alive.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return; // the checks below fail
        // This is the object name QMessageBox gives to the label holding its main text.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            format = label->textFormat();
            interaction = label->textInteractionFlags();
        }
        // Without this click the box would stay up and the call below would not return.
        box->button(QMessageBox::Ok)->click();
        closed = true;
    });
    if (error)
        platformErrorBox(nullptr, text);
    else
        platformMessageBox(nullptr, text);
    // Still false if no message box was the active modal window when the timer fired.
    QVERIFY(closed);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(interaction, Qt::TextInteractionFlags(Qt::NoTextInteraction));
}

void TstWidgets::boxesAndMarkersGrowOnTallScreens()
{
    // Called once before either measurement, so both screen sizes are looked at under the same
    // setup.
    markersGrowWithText(*qApp);
    struct Seen {
        int textHeight = 0;
        QSize box;
        int radio = 0, check = 0;
    };
    // Opens a box and reads indicator sizes for one pretended screen. The fake lives for one call,
    // so the second look starts with its own screen size.
    auto look = [](QSize screen) {
        FakeServices fake(screen);
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.textHeight = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->fontMetrics().height();
            seen.box = box->size();
            box->button(QMessageBox::Ok)->click();
        });
        platformMessageBox(nullptr, QStringLiteral("Начните работу с программой, используя главное меню!"));
        QRadioButton radio;
        QCheckBox check;
        // The widget is passed along so that the style can take its properties into account; this
        // runs while the fake screen is still in force.
        seen.radio = radio.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &radio);
        seen.check = check.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &check);
        return seen;
    };
    const Seen classic = look(QSize(1024, 768)), tall = look(QSize(1920, 1080));
    QVERIFY(classic.textHeight > 0 && tall.textHeight > 0);
    // Asks for text at least 1.3 times as high, in whole numbers: a height of 15 needs 20 or more.
    // The screens differ by 1080 / 768, about 1.41, which leaves room for font heights being
    // rounded.
    QVERIFY2(tall.textHeight * 100 >= classic.textHeight * 130, qPrintable(QStringLiteral("%1 / %2").arg(tall.textHeight).arg(classic.textHeight)));
    QVERIFY(tall.box.height() > classic.box.height()); // its width has the platform's limit; the text wraps into more lines
    // Markers follow the screen height exactly, rounded to the nearest pixel: a width of 16
    // becomes 22.5 and so 23.
    QCOMPARE(tall.radio, qRound(classic.radio * 1080 / 768.0));
    QCOMPARE(tall.check, qRound(classic.check * 1080 / 768.0));
}

void TstWidgets::secondCopyWakesTheFirst()
{
    // The process id keeps test runs going on at the same time from finding each other's sockets.
    const QString name = QStringLiteral("myslebor-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    QVERIFY(!first.otherRunning());
    int woken = 0;
    connect(&first, &SingleInstance::woken, this, [&] { ++woken; });
    {
        // Lives only inside this block. Being created is enough to notice the first copy and wake
        // it.
        SingleInstance second(name);
        QVERIFY(second.otherRunning());
    }
    // The wake-up arrives through the event loop, so the check is repeated while events are
    // handled instead of being made once.
    QTRY_COMPARE(woken, 1);
    // a copy that ended leaves the name free for the next
    QFile::remove(SingleInstance::socketPath(name + QStringLiteral("-gone")));
    {
        // Takes the name and gives it up again at the closing brace; the next object must then
        // find no other copy.
        SingleInstance gone(name + QStringLiteral("-gone"));
        QVERIFY(!gone.otherRunning());
    }
    SingleInstance next(name + QStringLiteral("-gone"));
    QVERIFY(!next.otherRunning());
}

// A copy that crashed left its socket behind: the next copy takes it over,
// and only this account may connect to the new one.
void TstWidgets::crashedCopysSocketTakenOver()
{
    const QString name = QStringLiteral("myslebor-test-crashed-%1").arg(QCoreApplication::applicationPid());
    // The system calls below need the path as bytes in the file system's encoding.
    const QByteArray path = QFile::encodeName(SingleInstance::socketPath(name));
    {
        // bound and closed without its file removed, as a crash leaves it
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed first, so the path copied in without its terminator is still followed by a zero
        // byte.
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::memcpy(at.sun_path, path.constData(), size_t(path.size()));
        ::unlink(path.constData());
        // Binding creates the file, and closing the descriptor does not remove it. No process
        // listens behind it any more, so its presence alone must not count as a running copy.
        QVERIFY(::bind(left, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0);
        ::close(left);
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path)));
    }
    SingleInstance next(name);
    QVERIFY(!next.otherRunning());
    struct stat st {};
    QVERIFY(::stat(path.constData(), &st) == 0);
    // The mask 077 keeps the group's and others' permissions: 0700 leaves 0 and passes, while 0755
    // leaves 055 and fails.
    QCOMPARE(st.st_mode & 077, mode_t(0));
    int woken = 0;
    connect(&next, &SingleInstance::woken, this, [&] { ++woken; });
    {
        // Shows that the socket taken over really answers: another copy finds it, and the wake-up
        // gets through.
        SingleInstance second(name);
        QVERIFY(second.otherRunning());
    }
    QTRY_COMPARE(woken, 1);
}

// The socket lives in the session's runtime folder when it has one of this
// account's, so that two runs with their own folders never meet; a folder
// that is missing, or not a folder, leaves it in the temporary files.
void TstWidgets::socketInTheRuntimeFolder()
{
    // The value and whether it was set are kept apart, since qgetenv returns an empty array both
    // for an unset variable and for an empty one. Both are needed to put the environment back at
    // the end.
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString name = QStringLiteral("myslebor-test-runtime-%1").arg(QCoreApplication::applicationPid());
    struct Case {
        const char *what;
        QString folder;
        QString expected;
    };
    const QString plain = runtime.filePath(QStringLiteral("a-file"));
    QFile f(plain);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QList<Case> cases{
        {"the session's folder", runtime.path(), runtime.filePath(name)},
        {"a folder that is not there", runtime.filePath(QStringLiteral("gone")), QDir::tempPath() + u'/' + name},
        {"a file, not a folder", plain, QDir::tempPath() + u'/' + name},
        {"none", QString(), QDir::tempPath() + u'/' + name},
    };
    for (const Case &c : cases) {
        // A null string marks the case where the variable is removed altogether, as opposed to
        // being set to some path.
        if (c.folder.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.folder));
        // The path has to follow the variable as it is now, so a value remembered from an earlier
        // case would fail here.
        QCOMPARE(SingleInstance::socketPath(name), c.expected);
    }
    // The last case left the variable unset, so it is set again for the check with real sockets.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    {
        // The block ends both copies before the check after it, which expects the socket file to
        // be gone from the runtime folder.
        SingleInstance first(name);
        QVERIFY(!first.otherRunning());
        QVERIFY2(QFileInfo::exists(runtime.filePath(name)), "the first copy listens in the runtime folder");
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + u'/' + name));
        SingleInstance second(name);
        QVERIFY(second.otherRunning());
    }
    QVERIFY(!QFileInfo::exists(runtime.filePath(name)));
    if (had)
        qputenv("XDG_RUNTIME_DIR", before);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

// the environment of a session: XDG_SESSION_ID, DISPLAY, WAYLAND_DISPLAY
static QProcessEnvironment sessionEnv(const QStringList &values)
{
    // Starts empty, so the variables of the session running the tests cannot leak into the names.
    QProcessEnvironment env;
    const QStringList keys{QStringLiteral("XDG_SESSION_ID"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")};
    // Values are matched to keys by position. An empty entry, or one past the end of a shorter
    // list, leaves its variable out instead of setting it to an empty string.
    for (int i = 0; i < keys.size(); ++i)
        if (!values.value(i).isEmpty())
            env.insert(keys[i], values[i]);
    return env;
}

// Each list holds session id, display and Wayland display, in that order. Most rows change one
// part and keep the others, so that a name ignoring that part would be caught.
void TstWidgets::oneCopyPerSession_data()
{
    QTest::addColumn<QStringList>("one");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same session and display") << QStringList{"3", ":0", ""} << QStringList{"3", ":0", ""} << true;
    QTest::newRow("a terminal server's two sessions") << QStringList{"3", ":10", ""} << QStringList{"4", ":11", ""} << false;
    QTest::newRow("two displays, no session id") << QStringList{"", ":10", ""} << QStringList{"", ":11", ""} << false;
    QTest::newRow("two sessions on one display name") << QStringList{"c2", ":0", ""} << QStringList{"c7", ":0", ""} << false;
    QTest::newRow("wayland beside X") << QStringList{"5", ":0", "wayland-0"} << QStringList{"5", ":0", ""} << false;
    QTest::newRow("nothing known: one per account") << QStringList{} << QStringList{} << true;
    QTest::newRow("a remote display's host") << QStringList{"", "thin1:10.0", ""} << QStringList{"", "thin2:10.0", ""} << false;
}

void TstWidgets::oneCopyPerSession()
{
    QFETCH(QStringList, one);
    QFETCH(QStringList, other);
    QFETCH(bool, same);
    // Only equality matters for the rows, not the exact names: copies with equal names share a
    // socket and find each other.
    const QString a = SingleInstance::sessionName(sessionEnv(one)), b = SingleInstance::sessionName(sessionEnv(other));
    QCOMPARE(a == b, same);
    for (const QString &name : {a, b}) {
        QVERIFY2(name.startsWith(QStringLiteral("myslebor-")), qPrintable(name));
        // A display such as "thin1:10.0" cannot go in unchanged, because the colon is not among
        // the characters accepted here.
        for (QChar c : name) // a socket's name: no folder separators, nothing a shell would read
            QVERIFY2(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.', qPrintable(name));
    }
}

// Two copies of the real program under one account, on two displays: both
// run; a third on the first display finds the first and ends.
void TstWidgets::twoSessionsOfOneAccountBothRun()
{
    // Declared before the processes, so it is destroyed after them and its folder outlasts the
    // programs using it.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString program = QStringLiteral(PROGRAM_DIR "myslebor");
    auto start = [&](QProcess &p, const QString &session, const QString &display, bool fresh) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // No display is opened with this platform, so the invented display numbers serve only to
        // tell the sessions apart.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_SESSION_ID"), session);
        env.insert(QStringLiteral("DISPLAY"), display);
        // The Wayland display is part of the session name, so one inherited from the tests' own
        // session is removed.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        // Worked out from the same environment the program receives, so the test watches the
        // socket that the program will use.
        const QString name = SingleInstance::sessionName(env);
        // Must be false for the third copy, whose name is the first one's: removing the file would
        // hide the running copy from it.
        if (fresh) // a socket left by an earlier run that was killed
            QFile::remove(SingleInstance::socketPath(name));
        p.start(program, {});
        QVERIFY(p.waitForStarted());
        // it listens once it has found no other copy
        const QString socket = SingleInstance::socketPath(name);
        // Ends as soon as the socket appears or the program has quit, whichever comes first. For
        // the third copy the first one's socket is already there, so its exit is awaited
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket) || p.state() == QProcess::NotRunning, 20000);
    };
    QProcess first, second, third;
    start(first, QStringLiteral("91"), QStringLiteral(":91"), true);
    start(second, QStringLiteral("92"), QStringLiteral(":92"), true);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(second.state(), QProcess::Running);
    start(third, QStringLiteral("91"), QStringLiteral(":91"), false);
    QVERIFY(third.waitForFinished(20000));
    // Finding another copy is a normal way to end, so the exit code is 0, and the first copy must
    // keep running.
    QCOMPARE(third.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    for (QProcess *p : {&first, &second}) {
        // Asks each program to quit and gives it ten seconds before ending it by force, so none
        // outlives the test.
        p->terminate();
        if (!p->waitForFinished(10000))
            p->kill();
    }
}

QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
