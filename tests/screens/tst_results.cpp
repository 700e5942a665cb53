// SPDX-License-Identifier: GPL-3.0-or-later
// The record of games: what a game stores, the player, the results screen's
// filters and chart, the CSV export, a damaged results file.
#include "support/testsupport.h"

#include "record/results.h"
#include "record/codes.h"
#include "record/csv.h"
#include "record/schema.h"
#include "record/sync.h"
#include "levels/quizscreen.h"
#include "app/application.h"
#include "game/question.h"
#include "screen/forms.h"
#include "shell/tform10.h"
#include "toolkit/chart.h"
#include "toolkit/error.h"
#include "toolkit/player.h"
#include "toolkit/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTableView>
#include <QSqlError>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QGroupBox>
#include <QTest>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(record::Ending)

namespace {

QuizScreen *screenOf(int level)
{
    Screen *screens[] = {Form2, Form3, Form4, Form5};
    return static_cast<QuizScreen *>(screens[level - 1]);
}

template<typename W>
W *child(QWidget *parent, const char *name)
{
    return parent->findChild<W *>(QString::fromLatin1(name));
}

TForm10 *results() { return static_cast<TForm10 *>(Form10); }

record::GameRecord played(const QString &player, int level, int score, const QDateTime &started)
{
    record::GameRecord g;
    g.id = QStringLiteral("%1-%2-%3").arg(player).arg(level).arg(started.toSecsSinceEpoch());
    g.started = started;
    g.ended = started.addSecs(90);
    g.player = player;
    g.computer = QStringLiteral("класс-3");
    g.level = level;
    g.asked = 5;
    g.right = 3;
    g.wrong = 1;
    g.skipped = 1;
    g.score = score;
    g.seconds = 90;
    g.answers = {{4, QStringLiteral("a1b2c3d4e5f6"), QStringLiteral("choice"), game::Outcome::Right, 12, 0, QStringLiteral("Москва")},
                 {7, QStringLiteral("0f0f0f0f0f0f"), QStringLiteral("grid"), game::Outcome::Wrong, 40, 1, QStringLiteral("+-/-+")}};
    return g;
}

// a results file of 2,000 games with one page inside overwritten: it still
// opens, and only reading it through finds the damage
void writeDamagedPage(const QString &path)
{
    {
        record::ResultsFile file(path);
        QList<record::GameRecord> games;
        for (int i = 0; i < 2000; ++i)
            games << played(QStringLiteral("Игрок"), 1, i, QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(60 * i));
        file.record(games);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.size() > 5 * 4096);
    f.seek(3 * 4096);
    f.write(QByteArray(4096, '\x5a'));
    QVERIFY(f.flush()); // written before its time is set: a later flush would set the time again
    // another program's change, a clock tick after this program's last
    // write (one within the same tick leaves the file's time as it was)
    QVERIFY(f.setFileTime(QFileInfo(path).lastModified().addSecs(2), QFileDevice::FileModificationTime));
}

} // namespace

class TstResults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachEndStoresItsRow_data();
    void eachEndStoresItsRow();
    void refusedAndUnplayedStoreNothing();
    void gameCutOffIsRecorded();
    void gameLeftIsRecordedWhenLeft();
    void playerChangeAppliesToTheNextGame();
    void filtersAndChart();
    void chartOnePlayerAtATime();
    void usefulColumnsInViewAndFirstClickSortsDown();
    void sortable();
    void csvCellsStayText_data();
    void csvCellsStayText();
    void csvOnAFullDisk();
    void csvPairBothOrNeither();
    void csvBytes();
    void olderFileGainsHints();
    void exportWritesTheFilteredGames();
    void saveOfferedWhereTheUserLooks();
    void damagedFileRefusedAndNamed();
    void recordingFailureSaidInTheMemo();
    void damagedPageRefusedWhenRecording();
    void gamesFollowIntoACheckedFile();
    void sameGameNeverTwice();
    void answersWholeWithTheirGames();

private:
    QList<record::GameRecord> stored();
    void start(QuizScreen *s, const QString &count, const QString &difficulty);

    std::unique_ptr<FakeServices> fake;
    QDateTime now;
};

void TstResults::init()
{
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    now = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    toolkit::Services::get().now = [this] { return now; };
    createScreens();
    Form1->showScreen();
    fake->messages.clear();
}

void TstResults::cleanup()
{
    destroyScreens();
    fake.reset();
}

QList<record::GameRecord> TstResults::stored()
{
    if (!QFile::exists(toolkit::Services::get().resultsFile()))
        return {};
    return record::ResultsFile(toolkit::Services::get().resultsFile()).games();
}

void TstResults::start(QuizScreen *s, const QString &count, const QString &difficulty)
{
    s->showScreen();
    const int level = s->game().rules().level;
    child<QLineEdit>(s, level == 4 ? "Edit2" : "Edit1")->setText(count);
    child<QCheckBox>(s, level == 4 ? "CheckBox1" : "CheckBox2")->setChecked(false);
    s->ComboBox1->setEditText(difficulty);
    child<QPushButton>(s, level == 1 ? "BitBtn3" : level == 4 ? "BitBtn1" : "BitBtn9")->click();
}

// One game of each level, played through the screen, and the row it leaves.
void TstResults::eachEndStoresItsRow_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("play"); // s skip, t tick, x activation
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<record::Ending>("ending");
    QTest::addColumn<QList<int>>("counts"); // asked, right, wrong, skipped, timed out, score, difficulty
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("outcomes"); // each question's, in the order asked

    using C = QList<int>;
    QTest::newRow("Level 1 all asked") << 1 << "ss" << "2" << "Сложная" << record::Ending::AllAsked << C{2, 0, 0, 2, 0, 0, 1} << 20
                                       << "skipped skipped";
    QTest::newRow("Level 2 all asked") << 2 << "s" << "1" << "Средняя" << record::Ending::AllAsked << C{1, 0, 0, 1, 0, 0, 0} << 10
                                       << "skipped";
    QTest::newRow("Level 3 all asked") << 3 << "sss" << "3" << "Легчайшая" << record::Ending::AllAsked << C{3, 0, 0, 3, 0, 0, -2} << 30
                                       << "skipped skipped skipped";
    QTest::newRow("Прозорлин all asked") << 4 << "s" << "1" << "Лёгкая" << record::Ending::AllAsked << C{1, 0, 0, 1, 0, 0, -1} << 10
                                         << "skipped";
    QTest::newRow("Level 2 abandoned") << 2 << "sx" << "5" << "Средняя" << record::Ending::Abandoned << C{2, 0, 0, 1, 0, 0, 0} << 20
                                       << "skipped none";
    QTest::newRow("Прозорлин time over") << 4 << "t" << "50" << "Сложнейшая" << record::Ending::TimeOver << C{1, 0, 0, 0, 1, 0, 2} << 121
                                         << "time";
}

void TstResults::eachEndStoresItsRow()
{
    QFETCH(int, level);
    QFETCH(QString, play);
    QFETCH(QString, count);
    QFETCH(QString, difficulty);
    QFETCH(record::Ending, ending);
    QFETCH(QList<int>, counts);
    QFETCH(int, seconds);
    QFETCH(QString, outcomes);
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Вера Петрова")));
    QuizScreen *s = screenOf(level);
    const QDateTime began = now;
    start(s, count, difficulty);
    for (const QChar step : play) {
        if (step == QLatin1Char('t')) {
            // the whole game's countdown, a second a tick
            for (int i = 0; i < 121; ++i) {
                now = now.addSecs(1);
                s->timerTick();
            }
        } else if (step == QLatin1Char('s')) {
            now = now.addSecs(10);
            s->skipClick();
        } else {
            now = now.addSecs(10);
            s->FormActivate();
        }
    }
    const QList<record::GameRecord> rows = stored();
    QCOMPARE(rows.size(), 1);
    const record::GameRecord &g = rows.first();
    QCOMPARE(g.level, level);
    QCOMPARE(g.ending, ending);
    QCOMPARE(QList<int>({int(g.asked), g.right, g.wrong, g.skipped, g.timedOut, g.score, g.difficulty}), counts);
    QCOMPARE(g.player, QStringLiteral("Вера Петрова"));
    QCOMPARE(g.computer, QSysInfo::machineHostName());
    QCOMPARE(g.started, began);
    QCOMPARE(g.ended, began.addSecs(seconds));
    QCOMPARE(g.seconds, seconds);
    QVERIFY(!g.id.isEmpty());
    // every question asked, stored with the game
    const QList<record::GameRecord> withAnswers = record::ResultsFile(toolkit::Services::get().resultsFile()).games({}, true);
    QStringList got;
    qint64 total = 0;
    for (const record::AnswerRecord &a : withAnswers.first().answers) {
        got << record::outcomeCode(a.outcome);
        total += a.seconds;
        QVERIFY(a.number >= 1);
        // the question's text and content
        QCOMPARE(game::fingerprintOfText(a.fingerprint).size(), 12);
        QCOMPARE(game::fingerprintOfContent(a.fingerprint).size(), 16);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), outcomes);
    QCOMPARE(total, seconds);
}

void TstResults::refusedAndUnplayedStoreNothing()
{
    // activations without a game, a refused start, a game the bank cannot give
    QuizScreen *s = screenOf(2);
    s->showScreen();
    s->FormActivate();
    start(s, QStringLiteral("0"), QStringLiteral("Средняя"));
    QCOMPARE(fake->messages.size(), 1);
    QFile::resize(fake->folder() + QStringLiteral("db/db3.sqlite"), 0);
    start(screenOf(3), QStringLiteral("3"), QStringLiteral("Средняя"));
    QVERIFY(!fake->errors.isEmpty());
    QCOMPARE(stored().size(), 0);
}

// The bank stops giving questions in the middle of a game (a server gone, a
// file damaged under it): the game played so far is recorded as interrupted.
void TstResults::gameCutOffIsRecorded()
{
    QuizScreen *s = screenOf(2);
    start(s, QStringLiteral("5"), QStringLiteral("Средняя"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cut"));
        db.setDatabaseName(fake->folder() + QStringLiteral("db/db2.sqlite"));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM naim WHERE nomvopr = 2")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cut"));
    now = now.addSecs(10);
    s->skipClick();
    for (int i = 0; i < 10 && s->game().phase() != game::Phase::Ended; ++i)
        s->timerTick();
    QCOMPARE(s->game().phase(), game::Phase::Ended);
    const QList<record::GameRecord> rows = stored();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().ending, record::Ending::Abandoned);
    QCOMPARE(rows.first().asked, 1);
    QCOMPARE(rows.first().skipped, 1);
}

// A game is over the moment its screen is left: it is recorded then, with
// that time, whether another screen is opened, «Выход» chosen or the main
// window closed; coming back records nothing more.
void TstResults::gameLeftIsRecordedWhenLeft()
{
    const QList<std::function<void()>> leavings{
        [] { Form2->N4Click(); },   // the results screen
        [] { Form2->N14Click(); },  // «Выход»
        [] { Form1->close(); },     // the main window closed under the level
    };
    for (const auto &leave : leavings) {
        QFile::remove(toolkit::Services::get().resultsFile());
        Form1->showScreen(); // the main window of a program that goes on (a test)
        QuizScreen *s = screenOf(1);
        start(s, QStringLiteral("5"), QStringLiteral("Средняя"));
        now = now.addSecs(42);
        const QDateTime left = now;
        leave();
        const QList<record::GameRecord> rows = stored();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().ending, record::Ending::Abandoned);
        QCOMPARE(rows.first().ended, left);
        QCOMPARE(rows.first().seconds, 42);
        // the hidden screen's game runs on unseen to its end, and is not recorded again
        for (int i = 0; i < 300 && s->game().phase() != game::Phase::Ended; ++i)
            s->timerTick();
        QCOMPARE(s->game().phase(), game::Phase::Ended);
        QCOMPARE(stored().size(), 1);
        // back on the level (the program goes on in a test): nothing more recorded
        now = now.addSecs(600);
        s->FormActivate();
        QCOMPARE(stored().size(), 1);
        QVERIFY(s->GroupBox1->isVisibleTo(s));
    }
}

void TstResults::playerChangeAppliesToTheNextGame()
{
    QVERIFY(toolkit::setCurrentPlayer(QStringLiteral("Коля")));
    QuizScreen *s = screenOf(1);
    start(s, QStringLiteral("2"), QStringLiteral("Средняя"));
    s->skipClick();
    // the player changed on the results screen while the game runs on unseen
    Form1->N4Click();
    QCOMPARE(results()->PlayerEdit->text(), QStringLiteral("Коля"));
    results()->PlayerEdit->setText(QStringLiteral("  Маша  "));
    results()->PlayerEditDone();
    QCOMPARE(results()->PlayerEdit->text(), QStringLiteral("Маша"));
    s->skipClick(); // the first game ends
    start(s, QStringLiteral("1"), QStringLiteral("Средняя"));
    s->skipClick();
    const QList<record::GameRecord> rows = stored();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].player, QStringLiteral("Коля")); // newest first
    QCOMPARE(rows[0].player, QStringLiteral("Маша"));
    // an empty name is refused: the games need somebody
    results()->PlayerEdit->setText(QStringLiteral("   "));
    results()->PlayerEditDone();
    QCOMPARE(results()->PlayerEdit->text(), QStringLiteral("Маша"));
    QCOMPARE(toolkit::currentPlayer(), QStringLiteral("Маша"));
}

void TstResults::filtersAndChart()
{
    {
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        const QDateTime day(QDate(2026, 12, 1), QTime(9, 0));
        for (int i = 0; i < 6; ++i) {
            file.record(played(QStringLiteral("Яна"), 1 + i % 2, 10 * i, day.addDays(i)));
            file.record(played(QStringLiteral("Антон"), 4, -5 * i, day.addDays(i)));
        }
        file.record(played(QStringLiteral("ёжик; «Б»"), 3, 7, day.addDays(9)));
    }
    Form1->N4Click();
    TForm10 *r = results();
    QCOMPARE(r->model()->rowCount(), 13);
    QStringList players;
    for (int i = 0; i < r->PlayerFilter->count(); ++i)
        players << r->PlayerFilter->itemText(i);
    QCOMPARE(players, (QStringList{"Все игроки", "Антон", "ёжик; «Б»", "Яна"}));

    struct Case {
        QString player;
        int level;
        int rows;
        QList<int> pointsPerLevel;
    };
    const Case cases[] = {
        {QString(), 0, 13, {3, 3, 1, 6}},
        {QStringLiteral("Яна"), 0, 6, {3, 3, 0, 0}},
        {QStringLiteral("Яна"), 2, 3, {0, 3, 0, 0}},
        {QString(), 4, 6, {0, 0, 0, 6}},
        {QStringLiteral("Антон"), 1, 0, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        r->PlayerFilter->setCurrentIndex(c.player.isNull() ? 0 : r->PlayerFilter->findText(c.player));
        r->LevelFilter->setCurrentIndex(c.level);
        QCOMPARE(r->model()->rowCount(), c.rows);
        QList<int> points;
        for (const toolkit::LineChart::Series &s : r->ResultsChart->series())
            points << int(s.points.size());
        QCOMPARE(points, c.pointsPerLevel);
    }
    // the newest game first, its columns in words
    r->PlayerFilter->setCurrentIndex(0);
    r->LevelFilter->setCurrentIndex(0);
    QCOMPARE(r->model()->index(0, 0).data().toString(), QStringLiteral("10.12.2026 09:00"));
    QCOMPARE(r->model()->index(0, 1).data().toString(), QStringLiteral("ёжик; «Б»"));
    QCOMPARE(r->model()->index(0, 3).data().toString(), QStringLiteral("Уровень 3"));
    QCOMPARE(r->model()->index(0, 4).data().toString(), QStringLiteral("Средняя"));
    QCOMPARE(r->model()->index(0, 12).data().toString(), QStringLiteral("все вопросы"));
    // a filter survives coming back to the screen
    r->PlayerFilter->setCurrentIndex(r->PlayerFilter->findText(QStringLiteral("Антон")));
    Form10->N9Click();
    Form8->N4Click();
    QCOMPARE(r->PlayerFilter->currentText(), QStringLiteral("Антон"));
    QCOMPARE(r->model()->rowCount(), 6);
}

// Many games: the newest first by default, any column sorts, and the model
// fetches as the view scrolls instead of reading every row at once.
// Two children on one level and one day: with every player the chart shows
// the class's mean of the day, never a line from one child's game to another's;
// with a player chosen, that player's games.
void TstResults::chartOnePlayerAtATime()
{
    {
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        const QDateTime day(QDate(2026, 12, 1), QTime(9, 0));
        file.record(played(QStringLiteral("Яна"), 2, 10, day));
        file.record(played(QStringLiteral("Антон"), 2, 30, day.addSecs(600)));
        file.record(played(QStringLiteral("Яна"), 2, 40, day.addSecs(1200)));
        file.record(played(QStringLiteral("Антон"), 2, 0, day.addDays(1)));
    }
    Form1->N4Click();
    TForm10 *r = results();
    auto level2 = [r] {
        QList<double> values;
        for (const toolkit::LineChart::Point &p : r->ResultsChart->series().value(1).points)
            values << p.value;
        return values;
    };
    QCOMPARE(level2(), (QList<double>{80.0 / 3, 0}));
    r->PlayerFilter->setCurrentIndex(r->PlayerFilter->findText(QStringLiteral("Яна")));
    QCOMPARE(level2(), (QList<double>{10, 40}));
    // one day's games: the time axis names hours
    const toolkit::LineChart::Drawing d = r->ResultsChart->drawing();
    QVERIFY(!d.timeLabels.isEmpty());
    for (const QString &label : d.timeLabels)
        QVERIFY2(QTime::fromString(label, QStringLiteral("HH:mm")).isValid(), qPrintable(label));
    QVERIFY(r->ResultsChart->accessibleDescription().contains(QStringLiteral("Уровень 2: точек 2, последнее значение 40")));
    // the class's means of one day: that day named under its point, never an hour
    r->LevelFilter->setCurrentIndex(r->LevelFilter->findData(2));
    r->PlayerFilter->setCurrentIndex(0);
    {
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        file.record(played(QStringLiteral("Яна"), 3, 50, QDateTime(QDate(2026, 12, 5), QTime(9, 0))));
    }
    r->LevelFilter->setCurrentIndex(r->LevelFilter->findData(3));
    const toolkit::LineChart::Drawing day = r->ResultsChart->drawing();
    QCOMPARE(day.timeLabels, QStringList{QStringLiteral("05.12")});
    QCOMPARE(day.timeLabelX.value(0), qRound(day.points.value(2).value(0).x()));
}

// The columns a teacher reads first are in view at 1024 x 768 and 1366 x 768;
// a heading clicked the first time sorts the newest or the most first.
void TstResults::usefulColumnsInViewAndFirstClickSortsDown()
{
    {
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        for (int i = 0; i < 5; ++i)
            file.record(played(QStringLiteral("Игрок с длинным именем %1").arg(i), 1 + i % 4, 10 * i,
                             QDateTime(QDate(2026, 12, 1 + i), QTime(9, 0))));
    }
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        fake->setScreen(screen);
        Form1->N4Click();
        QTableView *grid = results()->ResultsGrid;
        const QStringList headings = record::resultsHeadings();
        for (const QString &heading : {QStringLiteral("Начало"), QStringLiteral("Игрок"), QStringLiteral("Уровень"), QStringLiteral("Очки"),
                                       QStringLiteral("Верно"), QStringLiteral("Неверно"), QStringLiteral("Итог")}) {
            const int section = int(headings.indexOf(heading));
            const int right = grid->horizontalHeader()->sectionViewportPosition(section) + grid->horizontalHeader()->sectionSize(section);
            QVERIFY2(right <= grid->viewport()->width(), qPrintable(QStringLiteral("%1 at %2x%3: %4 > %5, scrolled %6").arg(heading).arg(screen.width()).arg(screen.height()).arg(right).arg(grid->viewport()->width()).arg(grid->horizontalScrollBar()->value())));
        }
        Form10->N9Click();
        Form8->N4Click();
    }
    QTableView *grid = results()->ResultsGrid;
    QHeaderView *h = grid->horizontalHeader();
    record::ResultsModel *m = results()->model();
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("05.12.2026 09:00")); // newest first, no heading marked
    for (int column : {10, 0}) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        QCOMPARE(h->sortIndicatorSection(), column);
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("05.12.2026 09:00"));
    QCOMPARE(h->visualIndex(10), 3); // "Очки" stays fourth after sorting
}

void TstResults::sortable()
{
    {
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        QList<record::GameRecord> games;
        for (int i = 0; i < 1000; ++i)
            games << played(QStringLiteral("Игрок %1").arg(i % 7), 1 + i % 4, (i * 37) % 101 - 50,
                          QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(3600 * i));
        file.record(games);
    }
    Form1->N4Click();
    record::ResultsModel *m = results()->model();
    QVERIFY(m->rowCount() < 1000); // fetched in parts
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("11.02.2026 23:00"));
    m->sort(10, Qt::AscendingOrder);
    QCOMPARE(m->index(0, 10).data().toInt(), -50);
    m->sort(10, Qt::DescendingOrder);
    QCOMPARE(m->index(0, 10).data().toInt(), 50);
    m->sort(99, Qt::AscendingOrder); // no such column: nothing changes
    QCOMPARE(m->index(0, 10).data().toInt(), 50);
    while (m->canFetchMore())
        m->fetchMore();
    QCOMPARE(m->rowCount(), 1000);
}

void TstResults::csvCellsStayText_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("cell");
    QTest::newRow("equals") << QStringLiteral("=2+3*7") << QStringLiteral("'=2+3*7");
    QTest::newRow("plus") << QStringLiteral("+79001234567") << QStringLiteral("'+79001234567");
    QTest::newRow("minus") << QStringLiteral("-1+1") << QStringLiteral("'-1+1");
    QTest::newRow("at") << QStringLiteral("@SUM(A1:A9)") << QStringLiteral("'@SUM(A1:A9)");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    QTest::newRow("return") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
    QTest::newRow("quoted as well") << QStringLiteral("=A1;B1") << QStringLiteral("\"'=A1;B1\"");
    QTest::newRow("inside") << QStringLiteral("Оля=2") << QStringLiteral("Оля=2");
    QTest::newRow("name") << QStringLiteral("Оля") << QStringLiteral("Оля");
}

void TstResults::csvCellsStayText()
{
    QFETCH(QString, player);
    QFETCH(QString, cell);
    const QString csv = QString::fromUtf8(record::resultsCsv({played(player, 1, 25, QDateTime(QDate(2026, 12, 1), QTime(9, 5)))}));
    QVERIFY2(csv.contains(QStringLiteral("\r\n01.12.2026 09:05;") + cell + QStringLiteral(";класс-3;")), qPrintable(csv));
}

// The results and their «Ответы» on a disk that holds the first and not the
// second: neither file changes, so an old «Ответы» never stands beside new
// results; with room, both are written.
void TstResults::csvPairBothOrNeither()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("результаты.csv"));
    const QString answers = record::answersCsvPath(path);
    QList<record::GameRecord> games;
    for (int i = 0; i < 600; ++i)
        games << played(QStringLiteral("Ученик %1").arg(i), 1 + i % 4, i, QDateTime(QDate(2026, 12, 1), QTime(9, 5)).addSecs(i));
    const qint64 results = record::resultsCsv(games).size(), answered = record::answersCsv(games).size();
    QVERIFY2(answered > results + 4096, qPrintable(QStringLiteral("%1 %2").arg(results).arg(answered)));
    for (const QString &p : {path, answers}) {
        QFile before(p);
        QVERIFY(before.open(QIODevice::WriteOnly) && before.write("an earlier export\r\n") > 0);
    }
    QString said;
    {
        FullDisk full((results + answered) / 2); // room for the results, not for the answers
        try {
            record::writeResultsAndAnswersCsv(path, games);
        } catch (const toolkit::Error &e) {
            said = e.text();
        }
    }
    QVERIFY2(said.contains(answers), qPrintable(said));
    for (const QString &p : {path, answers}) {
        QFile after(p);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("an earlier export\r\n"));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no cut file beside them
    QCOMPARE(record::writeResultsAndAnswersCsv(path, games), answers);
    QCOMPARE(QFileInfo(path).size(), results);
    QCOMPARE(QFileInfo(answers).size(), answered);
}

void TstResults::csvOnAFullDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("результаты.csv"));
    QList<record::GameRecord> games;
    for (int i = 0; i < 1500; ++i)
        games << played(QStringLiteral("Ученик %1").arg(i), 1 + i % 4, i, QDateTime(QDate(2026, 12, 1), QTime(9, 5)).addSecs(i));
    const QByteArray whole = record::resultsCsv(games);
    QVERIFY(whole.size() > 64 * 1024);
    {
        QFile before(path);
        QVERIFY(before.open(QIODevice::WriteOnly) && before.write("an earlier export\r\n") > 0);
    }
    QString said;
    {
        FullDisk full(16 * 1024);
        try {
            record::writeResultsCsv(path, games);
        } catch (const toolkit::Error &e) {
            said = e.text();
        }
    }
    // the error names the file; the earlier export stays as it was, no cut file beside it
    QVERIFY2(said.contains(path), qPrintable(said));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("an earlier export\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("результаты.csv")});
    // with room, the whole file
    record::writeResultsCsv(path, games);
    after.close();
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), whole);
}

void TstResults::csvBytes()
{
    record::GameRecord a = played(QStringLiteral("Оля"), 1, 25, QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
    record::GameRecord b = played(QStringLiteral("Петров; \"Петя\""), 4, -10, QDateTime(QDate(2026, 12, 2), QTime(14, 30)));
    b.ending = record::Ending::TimeOver;
    b.difficulty = 2;
    b.timedOut = 1;
    b.hints = 3;
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QStringLiteral("Начало;Игрок;Компьютер;Уровень;Сложность;Вопросов;Верно;Неверно;Пропущено;Время вышло;Очки;Секунд;Итог;Подсказки\r\n"
                         "01.12.2026 09:05;Оля;класс-3;Уровень 1;Средняя;5;3;1;1;0;25;90;все вопросы;0\r\n"
                         "02.12.2026 14:30;\"Петров; \"\"Петя\"\"\";класс-3;Прозорлин;Сложнейшая;5;3;1;1;1;-10;90;время вышло;3\r\n")
              .toUtf8();
    QCOMPARE(record::resultsCsv({a, b}), expected);
}

// The save dialog opens in the documents folder, or the home folder when
// there is none, never in the working folder.
void TstResults::saveOfferedWhereTheUserLooks()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    {
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        file.record(played(QStringLiteral("Оля"), 1, 25, QDateTime(QDate(2026, 12, 1), QTime(9, 5))));
    }
    Form1->N4Click();
    TForm10 *r = results();
    fake->saveAnswer.clear(); // cancelled: only where it was offered counts
    r->ExportButton->click();
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    r->ExportButton->click();
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(fake->savePrompts, (QStringList{QDir(home.path()).filePath(QStringLiteral("результаты.csv")),
                                             QDir(home.path()).filePath(QStringLiteral("Documents/результаты.csv"))}));
}

void TstResults::exportWritesTheFilteredGames()
{
    {
        record::ResultsFile file(toolkit::Services::get().resultsFile());
        file.record(played(QStringLiteral("Оля"), 1, 25, QDateTime(QDate(2026, 12, 1), QTime(9, 5))));
        file.record(played(QStringLiteral("Оля"), 2, 5, QDateTime(QDate(2026, 12, 2), QTime(9, 5))));
        file.record(played(QStringLiteral("Дима"), 1, 15, QDateTime(QDate(2026, 12, 3), QTime(9, 5))));
    }
    Form1->N4Click();
    TForm10 *r = results();
    r->LevelFilter->setCurrentIndex(1);
    const QString out = fake->folder() + QStringLiteral("выгрузка.csv");
    fake->saveAnswer = out;
    r->ExportButton->click();
    // offered in the user's documents; the screen says where the file went
    QCOMPARE(fake->savePrompts, QStringList{QDir(toolkit::documentsFolder()).filePath(QStringLiteral("результаты.csv"))});
    QCOMPARE(r->SavedLabel->toolTip(), QStringLiteral("Сохранено: ") + QDir::toNativeSeparators(out) + QStringLiteral(" и выгрузка-ответы.csv"));
    QVERIFY(r->SavedLabel->text().startsWith(QStringLiteral("Сохранено: ")));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const record::ResultsFile file(toolkit::Services::get().resultsFile());
    record::ResultsFilter level1;
    level1.level = 1;
    QCOMPARE(f.readAll(), record::resultsCsv(file.games(level1)));
    QCOMPARE(file.games(level1).size(), 2);
    // the answers of the same games beside it
    QFile answers(fake->folder() + QStringLiteral("выгрузка-ответы.csv"));
    QVERIFY(answers.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = answers.readAll().split('\n');
    QCOMPARE(lines.size(), 1 + 2 * 2 + 1); // a heading, two answers of each game, the last line's end
    QVERIFY(lines[1].startsWith("03.12.2026 09:05;Дима;класс-3;Уровень 1;1;4;"));
    QVERIFY(QFile::remove(answers.fileName()));
    // cancelled: nothing written, nothing said
    fake->saveAnswer.clear();
    QVERIFY(QFile::remove(out));
    r->ExportButton->click();
    QVERIFY(!QFile::exists(out));
    QVERIFY(fake->errors.isEmpty());
}

void TstResults::damagedFileRefusedAndNamed()
{
    const QString path = toolkit::Services::get().resultsFile();
    struct Case {
        const char *what;
        QByteArray bytes;
        QString says;
    };
    QByteArray notSqlite(8192, 'x');
    QByteArray otherTables;
    {
        const QString other = fake->folder() + QStringLiteral("other.sqlite");
        QFile::copy(fake->folder() + QStringLiteral("db/db1.sqlite"), other);
        QFile f(other);
        f.open(QIODevice::ReadOnly);
        otherTables = f.readAll();
    }
    const Case cases[] = {
        {"not a database", notSqlite, QStringLiteral("Файл результатов results.sqlite:")},
        {"a bank in its place", otherTables, QStringLiteral("это не файл результатов")},
    };
    for (const Case &c : cases) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        fake->errors.clear();
        Form1->N4Click();
        QCOMPARE(fake->errors.size(), 1);
        QVERIFY2(fake->errors.first().contains(c.says), qPrintable(QString::fromLatin1(c.what) + QLatin1String(": ") + fake->errors.first()));
        QCOMPARE(results()->model()->rowCount(), 0);
        Form10->N9Click();
    }
    // a damaged page inside a real results file
    QFile::remove(path);
    writeDamagedPage(path);
    fake->errors.clear();
    Form1->N4Click();
    QCOMPARE(fake->errors.size(), 1);
    QVERIFY2(fake->errors.first().startsWith(QStringLiteral("Файл результатов results.sqlite: ")), qPrintable(fake->errors.first()));
}

void TstResults::recordingFailureSaidInTheMemo()
{
    const QString path = toolkit::Services::get().resultsFile();
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    QuizScreen *s = screenOf(2);
    start(s, QStringLiteral("1"), QStringLiteral("Средняя"));
    s->skipClick();
    const QString memo = child<QPlainTextEdit>(s, "Memo1")->toPlainText();
    QVERIFY2(memo.startsWith(QStringLiteral("Вы ответили на все вопросы! Ваш результат 0 очков!\nФайл результатов results.sqlite: ")),
             qPrintable(memo));
    QVERIFY(fake->errors.isEmpty());
}

// A results file damaged inside, which still opens: the game's first record
// of the run reads it through, says so in the memo and writes nothing into it.
void TstResults::damagedPageRefusedWhenRecording()
{
    const QString path = toolkit::Services::get().resultsFile();
    writeDamagedPage(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray damaged = f.readAll();
    f.close();
    QuizScreen *s = screenOf(2);
    start(s, QStringLiteral("1"), QStringLiteral("Средняя"));
    s->skipClick();
    const QString memo = child<QPlainTextEdit>(s, "Memo1")->toPlainText();
    QVERIFY2(memo.contains(QStringLiteral("\nФайл результатов results.sqlite: ")), qPrintable(memo));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), damaged);
}

// A sound file is read through once, then games follow one another into it.
void TstResults::gamesFollowIntoACheckedFile()
{
    QuizScreen *s = screenOf(2);
    for (int i = 0; i < 3; ++i) {
        start(s, QStringLiteral("1"), QStringLiteral("Средняя"));
        s->skipClick();
        QVERIFY2(!child<QPlainTextEdit>(s, "Memo1")->toPlainText().contains(QStringLiteral("Файл результатов")),
                 qPrintable(child<QPlainTextEdit>(s, "Memo1")->toPlainText()));
    }
    QCOMPARE(record::ResultsFile(toolkit::Services::get().resultsFile()).count(), 3);
}

void TstResults::sameGameNeverTwice()
{
    record::ResultsFile file(toolkit::Services::get().resultsFile());
    const record::GameRecord g = played(QStringLiteral("Оля"), 1, 25, QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
    file.record(g);
    file.record(g);
    QCOMPARE(file.count(), 1);
    QCOMPARE(file.answerCount(), 2);
    QCOMPARE(file.games({}, true).first(), g);
}

// Games and their answers are stored together or not at all: one bad
// answer keeps every game of the write out.
void TstResults::answersWholeWithTheirGames()
{
    record::ResultsFile file(toolkit::Services::get().resultsFile());
    const record::GameRecord good = played(QStringLiteral("Оля"), 1, 25, QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
    struct Case {
        const char *what;
        std::function<void(record::GameRecord &)> spoil;
        QString says;
    };
    const QList<Case> cases{
        {"unknown kind", [](record::GameRecord &g) { g.answers[1].kind = QStringLiteral("drawing"); }, QStringLiteral("неизвестный вид вопроса")},
        {"more answers than questions", [](record::GameRecord &g) { g.asked = 1; }, QStringLiteral("ответов больше, чем вопросов")},
        {"negative seconds", [](record::GameRecord &g) { g.answers[0].seconds = -1; }, QStringLiteral("неверный ответ на вопрос 4")},
        {"no fingerprint", [](record::GameRecord &g) { g.answers[0].fingerprint.clear(); }, QStringLiteral("неверный ответ на вопрос 4")},
    };
    for (const Case &c : cases) {
        record::GameRecord bad = played(QStringLiteral("Дима"), 2, 5, QDateTime(QDate(2026, 12, 2), QTime(9, 5)));
        c.spoil(bad);
        try {
            file.record(QList<record::GameRecord>{good, bad});
            QFAIL(c.what);
        } catch (const toolkit::Error &e) {
            QVERIFY2(e.text().contains(c.says), qPrintable(e.text()));
        }
        QCOMPARE(file.count(), 0);
        QCOMPARE(file.answerCount(), 0);
    }
    // a very long typed answer is kept shortened, the game whole
    record::GameRecord chatty = good;
    chatty.answers[0].given = QString(5000, QChar(u'я'));
    file.record(chatty);
    QCOMPARE(file.games({}, true).first().answers[0].given, QString(1000, QChar(u'я')));
}

// A results file of the version before hints: opened, it gains the column,
// keeps every game (with no hints) and takes games with hints from then on.
void TstResults::olderFileGainsHints()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const char *sql :
             {"CREATE TABLE games (id TEXT NOT NULL UNIQUE, started TEXT NOT NULL, ended TEXT NOT NULL, player TEXT NOT NULL,"
              " computer TEXT NOT NULL, level INTEGER NOT NULL, difficulty INTEGER NOT NULL, asked INTEGER NOT NULL,"
              " right_answers INTEGER NOT NULL, wrong_answers INTEGER NOT NULL, skipped INTEGER NOT NULL, timed_out INTEGER NOT NULL,"
              " score INTEGER NOT NULL, seconds INTEGER NOT NULL, ending TEXT NOT NULL, sent INTEGER NOT NULL DEFAULT 0)",
              "CREATE TABLE daily (player TEXT NOT NULL, level INTEGER NOT NULL, day TEXT NOT NULL, games INTEGER NOT NULL,"
              " total INTEGER NOT NULL, PRIMARY KEY (player, level, day)) WITHOUT ROWID",
              "INSERT INTO games VALUES ('old', '2026-11-01T10:00:00+03:00', '2026-11-01T10:05:00+03:00', 'Оля', 'к', 2, 0, 3, 2, 1,"
              " 0, 0, 20, 300, 'all', 0)",
              "PRAGMA user_version = 1"})
            QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    record::ResultsFile file(path);
    QList<record::GameRecord> games = file.games();
    QCOMPARE(games.size(), 1);
    QCOMPARE(games[0].id, QStringLiteral("old"));
    QCOMPARE(games[0].score, 20);
    QCOMPARE(games[0].hints, 0);
    record::GameRecord helped = played(QStringLiteral("Оля"), 3, 12, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    helped.hints = 4;
    file.record(helped);
    games = file.games({}, true);
    QCOMPARE(games.size(), 2);
    QVERIFY(games[1].answers.isEmpty()); // kept before answers were
    QCOMPARE(games[0], helped);
    QCOMPARE(games[0].hints, 4);
    // hints are never negative
    helped.id = QStringLiteral("negative");
    helped.hints = -1;
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, file.record(helped));
}

QTEST_MAIN(TstResults)
#include "tst_results.moc"
