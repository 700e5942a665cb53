// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform10.h"

#include "playersview.h"
#include "questionsview.h"
#include "resultscells.h"

#include "bank/server.h"
#include "game/names.h"
#include "record/csv.h"
#include "record/results.h"
#include "record/schema.h"
#include "screen/picture.h"
#include "toolkit/chart.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/player.h"
#include "toolkit/savefile.h"
#include "toolkit/services.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

using toolkit::handle;

// Sets just the colours and the backdrop; the controls come in createControls() and their contents
// in FormActivate(), which reads the games anew at each showing.
TForm10::TForm10(QWidget *parent) : Screen(QStringLiteral("Form10"), QStringLiteral("N4"), parent, true)
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    setBackground(&builtinPicture);
}

// Builds the controls first and connects them afterwards, so that filling the lists and adding the
// tabs runs no handler on a half-made form. No games are read here: that waits for FormActivate().
void TForm10::createControls()
{
    QWidget *c = client();

    Label1 = look::caption(c, QStringLiteral("Label1"), QStringLiteral("Игрок:"));
    PlayerEdit = look::named(new QLineEdit(c), QStringLiteral("PlayerEdit"), QStringLiteral("Игрок"));
    PlayerEdit->setToolTip(QStringLiteral("Под этим именем запишутся следующие игры"));
    AgeLabel = look::caption(c, QStringLiteral("AgeLabel"), QStringLiteral("Возраст:"));
    AgeBox = look::named(new QSpinBox(c), QStringLiteral("AgeBox"), QStringLiteral("Возраст"));
    AgeBox->setRange(4, 18); // 4: not given
    // The lowest value shows as a dash and stands for no age; AgeChange() stores it as 0.
    AgeBox->setSpecialValueText(QStringLiteral("—"));
    AgeBox->setToolTip(QStringLiteral("Необязательно: по возрасту «Тренировка» выбирает темы задач"));
    AgeLabel->setBuddy(AgeBox);
    Label2 = look::caption(c, QStringLiteral("Label2"), QStringLiteral("Показать:"));
    PlayerFilter = look::named(new QComboBox(c), QStringLiteral("PlayerFilter"), QStringLiteral("Чьи игры показать"));
    LevelFilter = look::named(new QComboBox(c), QStringLiteral("LevelFilter"), QStringLiteral("Игры какого уровня показать"));
    // The number kept with an entry is what filter() hands on as the level, 0 meaning every level.
    LevelFilter->addItem(QStringLiteral("Все уровни"), 0);
    for (int level = 1; level <= game::trainingLevel; ++level)
        LevelFilter->addItem(game::levelName(level), level);
    SchoolFilter = look::named(new QComboBox(c), QStringLiteral("SchoolFilter"), QStringLiteral("Игры какой школы показать"));
    SchoolFilter->setToolTip(QStringLiteral("Игры школ района на сервере района: всех или одной школы"));
    SchoolFilter->hide();
    Label1->setBuddy(PlayerEdit);
    Label2->setBuddy(PlayerFilter);
    ExportButton = look::named(new QPushButton(look::icon(QStyle::SP_DialogSaveButton), QStringLiteral("Сохранить в CSV"), c),
                               QStringLiteral("ExportButton"), QStringLiteral("Сохранить в CSV"));

    SourceLabel = look::caption(c, QStringLiteral("SourceLabel"), QString());
    SourceLabel->setWordWrap(true);
    SavedLabel = look::caption(c, QStringLiteral("SavedLabel"), QString());
    SavedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_model = new record::ResultsModel(this);
    ResultsGrid = look::named(new QTableView(c), QStringLiteral("ResultsGrid"), QStringLiteral("Сыгранные игры"));
    ResultsGrid->setModel(m_model);
    // newest first with no heading marked: the first click on any heading
    // sorts by it, the newest, the most or the last first
    ResultsGrid->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    ResultsGrid->setSortingEnabled(true);
    ResultsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultsGrid->setAlternatingRowColors(true);
    ResultsGrid->verticalHeader()->hide();
    ResultsGrid->horizontalHeader()->setHighlightSections(false);
    ResultsGrid->horizontalHeader()->setStretchLastSection(false);
    results::keyboardAndHeadings(ResultsGrid);

    ResultsChart = look::named(new toolkit::LineChart(c), QStringLiteral("ResultsChart"), QStringLiteral("Очки по дням"));
    ResultsChart->setTitles(QStringLiteral("Очки"), QStringLiteral("Дата игры"));
    ResultsChart->setEmptyText(QStringLiteral("Здесь появится график, когда будут сыграны игры."));

    ViewTabs = look::named(new QTabBar(c), QStringLiteral("ViewTabs"), QStringLiteral("Что показать"));
    // The tabs must be added in the order of Games, Questions and Players, since those values are
    // compared with the current tab's index.
    ViewTabs->addTab(QStringLiteral("Игры"));
    ViewTabs->addTab(QStringLiteral("Вопросы"));
    ViewTabs->addTab(QStringLiteral("Ученики"));
    ViewTabs->setTabToolTip(Questions, QStringLiteral("Как класс отвечает на каждый вопрос уровня: какие слишком трудны, какие слишком легки"));
    ViewTabs->setTabToolTip(Players, QStringLiteral("Каждый ученик за последние недели: кому нужна помощь"));
    ViewTabs->setExpanding(false);
    ViewTabs->setDrawBase(false);

    m_questionsView = std::make_unique<QuestionsView>(c);
    // These point to the views' own controls, so that the handlers, the Tab order and layOut() can
    // reach them; no second set is made.
    QuestionsGrid = m_questionsView->grid;
    QuestionsNote = m_questionsView->note;
    OpenQuestionButton = m_questionsView->openButton;
    m_playersView = std::make_unique<PlayersView>(c);
    PlayersGrid = m_playersView->grid;
    PlayersChart = m_playersView->chart;

    // Adding the first tab already changes the current index, and ViewChange() uses both views, so
    // this connection has to wait until they exist.
    handle(ViewTabs, &QTabBar::currentChanged, this, [this] { ViewChange(); });
    handle(OpenQuestionButton, &QPushButton::clicked, this, [this] { OpenQuestionClick(); });
    // activated: Enter on the row, or a double click
    handle(QuestionsGrid, &QTableView::activated, this, [this] { OpenQuestionClick(); });
    handle(ResultsGrid, &QTableView::activated, this, [this] { GameRowOpen(ResultsGrid->currentIndex()); });
    handle(PlayersGrid, &QTableView::activated, this, [this] { PlayerRowOpen(); });
    // This listens to the selection model the table has now. Giving PlayersGrid another model
    // later would replace it, and the chart would stop following the row.
    handle(PlayersGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { PlayerRowChange(); });
    handle(PlayerEdit, &QLineEdit::editingFinished, this, [this] { PlayerEditDone(); });
    // Fires when code sets the value as well, so places that merely show a player's age block the
    // box's signals first.
    handle(AgeBox, &QSpinBox::valueChanged, this, [this] { AgeChange(); });
    handle(PlayerFilter, &QComboBox::currentIndexChanged, this, [this] { filterChange(); });
    handle(LevelFilter, &QComboBox::currentIndexChanged, this, [this] { filterChange(); });
    handle(SchoolFilter, &QComboBox::currentIndexChanged, this, [this] { filterChange(); });
    handle(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });

    // Tab from the fields to the views' tabs, then into the view shown and
    // its button (the hidden views are passed over), and round again
    const QWidgetList order{PlayerEdit, AgeBox, ExportButton, PlayerFilter, LevelFilter, SchoolFilter, ViewTabs,
                            ResultsGrid, QuestionsGrid, OpenQuestionButton, PlayersGrid};
    // Each call links one pair, so n controls need n - 1 calls for an unbroken chain.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    ViewTabs->setFocusPolicy(Qt::StrongFocus);
}

// Goes through the view, which exists only after createControls().
QStandardItemModel *TForm10::questionsModel() const
{
    return m_questionsView->model;
}

QStandardItemModel *TForm10::playersModel() const
{
    return m_playersView->model;
}

// The model is a child of the form and so is deleted after the form's own members, m_file and
// m_server among them. Releasing it here ends its query while they still exist.
TForm10::~TForm10()
{
    if (m_model)
        m_model->release(); // the query goes before its connection
}

// Order matters here: sizes before places, the old query released before its source goes, the
// source chosen before the lists are filled, and the lists filled before showGames() reads the
// filter from them.
void TForm10::FormActivate()
{
    readScreenSize();
    layOut();
    PlayerEdit->setText(toolkit::currentPlayer());
    {
        // Showing the age must not run AgeChange(), which would write it to the settings again.
        const QSignalBlocker quiet(AgeBox);
        AgeBox->setValue(toolkit::playerAge() ? toolkit::playerAge() : AgeBox->minimum());
    }
    m_model->release();
    m_server.reset();
    // Assigning alone would build the new object while the old one still existed; the reset makes
    // sure the old one is gone first.
    m_file.reset();
    m_file = std::make_unique<record::ResultsFile>(toolkit::Services::get().resultsFile());
    SourceLabel->setText(QStringLiteral("Игры на этом компьютере"));
    // With a classroom server: games that could not be sent yet go now; a
    // teacher's login sees the whole class, a pupil's only this computer.
    QString server;
    try {
        // An empty answer means no server is set up; the form then goes on with this computer's
        // games.
        server = bank::serverConnection(toolkit::Services::get().banksFolder());
    } catch (const toolkit::Error &) {
        // the level screens say what is wrong with server.conf
    }
    if (!server.isEmpty()) {
        try {
            // Sent before the class's games are read, so that what was waiting on this computer is
            // already among them.
            m_file->sendPending(server);
            auto remote = record::ResultsFile::onServer(server);
            // m_server is set only when the login may read everything. Otherwise the remote object
            // ends with this block and the note still speaks of this computer.
            if (remote->mayReadAll()) {
                m_server = std::move(remote);
                SourceLabel->setText(QStringLiteral("Игры всего класса на сервере"));
            }
        } catch (const toolkit::Error &e) {
            SourceLabel->setText(QStringLiteral("Игры на этом компьютере; сервер сейчас недоступен (%1), "
                                                "игры, ещё не отправленные на него, уйдут туда позже").arg(e.text()));
        }
    }
    // Has to come before showGames(): it restores the chosen player and school, which the filter
    // is made from.
    fillPlayers();
    showGames();
}

// Rebuilds the list and keeps the choice by name, not by position, as new players can shift the
// entries. A player no longer in the list falls back to «Все игроки».
void TForm10::fillPlayers()
{
    const QString chosen = PlayerFilter->currentData().toString();
    // Covers -1 too, the index of a box that has no entries yet, as at the first showing.
    const bool all = PlayerFilter->currentIndex() <= 0;
    // Clearing, adding and choosing each change the index; without the flag every such change
    // would read the games again, with the lists half filled.
    m_filling = true;
    PlayerFilter->clear();
    PlayerFilter->addItem(QStringLiteral("Все игроки"));
    for (const QString &name : shown()->players())
        PlayerFilter->addItem(name, name);
    const int keep = all ? 0 : PlayerFilter->findData(chosen);
    PlayerFilter->setCurrentIndex(qMax(0, keep));
    // Called while the flag is still up, because it refills a filter box in the same way.
    fillSchools();
    m_filling = false;
}

// On a district's server: every school's games, or one school's
void TForm10::fillSchools()
{
    // Empty when «Все школы» is chosen, since that entry carries no data.
    const QString chosen = SchoolFilter->currentData().toString();
    const QStringList schools = shown()->schools();
    SchoolFilter->clear();
    SchoolFilter->addItem(QStringLiteral("Все школы"));
    for (const QString &code : schools)
        SchoolFilter->addItem(code, code);
    // A school that is no longer listed gives -1, which becomes 0, «Все школы».
    SchoolFilter->setCurrentIndex(qMax(0, chosen.isEmpty() ? 0 : SchoolFilter->findData(chosen)));
    SchoolFilter->setVisible(!schools.isEmpty());
    // the filter says it: the games of the district's schools on its server
    if (!schools.isEmpty())
        SourceLabel->clear();
    // the note on where the games come from after the last filter shown
    const QWidget *last = schools.isEmpty() ? LevelFilter : SchoolFilter;
    // The right edge is taken from the place layOut() gave the label and stays put, so repeated
    // calls don't make it drift. If the label runs from 600 to 900 and the last filter with its
    // gap ends at 715, it becomes 185 wide.
    const int right = SourceLabel->x() + SourceLabel->width();
    const int left = last->x() + last->width() + int(t(0.02L));
    SourceLabel->setGeometry(left, SourceLabel->y(), right - left, SourceLabel->height());
}

// Entry 0 of the player and school boxes leaves its field empty, which stands for everybody;
// showGames() relies on an empty player to mean the whole class.
record::ResultsFilter TForm10::filter() const
{
    record::ResultsFilter f;
    if (PlayerFilter->currentIndex() > 0)
        f.player = PlayerFilter->currentData().toString();
    f.level = LevelFilter->currentData().toInt();
    if (SchoolFilter->currentIndex() > 0)
        f.school = SchoolFilter->currentData().toString();
    return f;
}

// Switches the controls first and fills the view afterwards, because showGames() reads the games
// just for the tab that is current.
void TForm10::ViewChange()
{
    const int view = ViewTabs->currentIndex();
    for (QWidget *w : QWidgetList{ResultsGrid, ResultsChart})
        w->setVisible(view == Games);
    m_questionsView->setVisible(view == Questions);
    m_playersView->setVisible(view == Players);
    showGames();
}

void TForm10::showGames()
{
    // Nothing to read before the first FormActivate() has opened the results.
    if (!m_file)
        return;
    // the other views are read only while they are shown
    if (ViewTabs->currentIndex() == Questions)
        return m_questionsView->show(*shown(), filter());
    // This view also needs the present time, as it looks at the last weeks.
    if (ViewTabs->currentIndex() == Players)
        return m_playersView->show(*shown(), filter(), toolkit::Services::get().now());
    const record::ResultsFilter f = filter();
    m_model->show(*shown(), f); // in the order the header shows: the view passes every sort on
    // Columns are put in order and then sized, both after the model has its new rows: the widths
    // depend on the cells.
    placeColumns();
    results::fitColumns(ResultsGrid);

    // One line per level, with level n at index n - 1; the points below are sorted into them by
    // that rule.
    QList<toolkit::LineChart::Series> lines = results::levelLines();
    // one player's games each, or with every player the class's mean of each day:
    // a line never joins one child's game to another's
    const bool everyone = f.player.isEmpty();
    ResultsChart->setTitles(everyone ? QStringLiteral("Очки (среднее за день)") : QStringLiteral("Очки"), QStringLiteral("Дата игры"));
    bool means = false;
    for (const record::ScorePoint &p : shown()->scores(f, everyone ? 0 : 300))
        if (p.level >= 1 && p.level <= game::trainingLevel) {
            lines[p.level - 1].points << toolkit::LineChart::Point{p.when, p.score};
            // The last point taken decides for the whole chart, which counts on one reading giving
            // either day means or single games, not a mixture.
            means = p.dayMean;
        }
    ResultsChart->setDaily(means); // a day's mean under its day, never at an hour
    if (lines.last().points.isEmpty())
        lines.removeLast(); // «Тренировка» in the legend once there is some
    ResultsChart->setSeries(lines);
}

// the columns a teacher reads first stand left, the rest scroll into view
void TForm10::placeColumns()
{
    // again after every reset of the model, which gives the header its sections anew
    QHeaderView *h = ResultsGrid->horizontalHeader();
    // These must match record::resultsHeadings() letter for letter, since they are looked up by
    // text.
    const QStringList first{QStringLiteral("Начало"), QStringLiteral("Игрок"), QStringLiteral("Уровень"), QStringLiteral("Очки"),
                            QStringLiteral("Верно"),  QStringLiteral("Неверно"), QStringLiteral("Итог"), QStringLiteral("Пропущено"),
                            QStringLiteral("Время вышло")};
    const QStringList headings = record::resultsHeadings();
    // Works from the left, so columns already placed don't move again. From A B C D with C and A
    // wanted first, C goes from 2 to 0, giving C A B D; A then stands at 1 and is left alone.
    for (int visual = 0; visual < first.size() && visual < h->count(); ++visual)
        if (const int at = h->visualIndex(int(headings.indexOf(first[visual]))); at != visual)
            h->moveSection(at, visual);
}


// When chosen() returns false the view's note already gives the reason, so there is nothing to add
// here.
void TForm10::OpenQuestionClick()
{
    int level = 0, number = 0;
    if (m_questionsView->chosen(&level, &number))
        openInEditor(level, number);
}


// Cells are found by the heading's place in the model, so moving columns in the view doesn't
// matter. The level is known by its shown name; a name not found in the filter gives 0, which
// leaves the level filter as it is.
void TForm10::GameRowOpen(const QModelIndex &row)
{
    const QStringList headings = record::resultsHeadings();
    const QString player = m_model->index(row.row(), int(headings.indexOf(QStringLiteral("Игрок")))).data().toString();
    const QString level = m_model->index(row.row(), int(headings.indexOf(QStringLiteral("Уровень")))).data().toString();
    const int at = LevelFilter->findText(level);
    showPlayerGames(player, at > 0 ? LevelFilter->itemData(at).toInt() : 0);
}

void TForm10::PlayerRowOpen()
{
    if (const QString player = m_playersView->chosenPlayer(); !player.isEmpty()) {
        // the child of that school, not another of the same name
        if (const QString school = m_playersView->chosenSchool(); !school.isEmpty() && SchoolFilter->findData(school) > 0) {
            // Without this the change of school would read the games once for the player chosen
            // before; showPlayerGames() reads them for the right one.
            const QSignalBlocker quiet(SchoolFilter);
            SchoolFilter->setCurrentIndex(SchoolFilter->findData(school));
        }
        showPlayerGames(player, LevelFilter->currentData().toInt());
    }
}

// «Показать:» set to the player (and the level, when one is given), the
// games view shown with the keyboard in its table
void TForm10::showPlayerGames(const QString &player, int level)
{
    // A player missing from the filter changes nothing: neither the filters nor the tab.
    const int who = PlayerFilter->findData(player);
    if (who < 0)
        return;
    // Player and level change together, so the games are read once below and not after each box.
    m_filling = true;
    PlayerFilter->setCurrentIndex(who);
    if (level > 0)
        LevelFilter->setCurrentIndex(LevelFilter->findData(level));
    m_filling = false;
    // Changing the tab fills the view through ViewChange(). Setting the tab that is already
    // current sends no signal, so the games are then asked for directly.
    if (ViewTabs->currentIndex() != Games)
        ViewTabs->setCurrentIndex(Games); // shows the games
    else
        showGames();
    ResultsGrid->setFocus();
    // A first row chosen lets the arrows and Enter work at once.
    if (m_model->rowCount() > 0)
        ResultsGrid->selectRow(0);
}

// Redraws the chart alone for the row now current; refilling the table from here would move the
// very row that called this.
void TForm10::PlayerRowChange()
{
    m_playersView->showChart(*shown(), filter(), toolkit::Services::get().now());
}


// Ignores changes that code makes while m_filling is set; whoever sets the flag calls showGames()
// afterwards or leads to it.
void TForm10::filterChange()
{
    if (!m_filling)
        showGames();
}

// Runs on Enter and when the field loses the keyboard. The name becomes the current player, whom
// the next games are recorded under; the filters and the games shown are not touched.
void TForm10::PlayerEditDone()
{
    const QString name = PlayerEdit->text().trimmed();
    if (name.isEmpty()) {
        PlayerEdit->setText(toolkit::currentPlayer()); // a game needs somebody to record it under
        return;
    }
    if (!toolkit::setCurrentPlayer(name))
        throw toolkit::Error(QStringLiteral("Имя игрока не сохранено: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
    // Puts back the trimmed name, so the field shows exactly what was saved.
    PlayerEdit->setText(name);
    // The age read for the new player is only shown here; with signals on, AgeChange() would write
    // it straight back.
    const QSignalBlocker quiet(AgeBox);
    AgeBox->setValue(toolkit::playerAge() ? toolkit::playerAge() : AgeBox->minimum()); // the new player's own
}

// The lowest value of the box means no age and is stored as 0, the others as they are: 4 becomes 0
// and 7 stays 7, so the youngest age that can be given is 5.
void TForm10::AgeChange()
{
    const int age = AgeBox->value() == AgeBox->minimum() ? 0 : AgeBox->value();
    if (!toolkit::setPlayerAge(age))
        throw toolkit::Error(QStringLiteral("Возраст не сохранён: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
}

// Saves what the filters choose, whichever tab is open. An error while reading or writing leaves
// through the exception, before the line that says it was saved.
void TForm10::ExportButtonClick()
{
    if (!m_file)
        return;
    // in the user's documents, where a teacher looks for it
    const QString folder = toolkit::documentsFolder();
    const QString path = toolkit::Services::get().saveFileName(this, QStringLiteral("Сохранить результаты"),
                                                               QDir(folder).filePath(QStringLiteral("результаты.csv")),
                                                               QStringLiteral("Таблица CSV (*.csv)"));
    // An empty path means the dialog was cancelled; the note about an earlier save then stays.
    if (path.isEmpty())
        return;
    const record::ResultsFilter f = filter();
    // Cleared before the work starts, so that a failed save doesn't leave the last one's
    // «Сохранено» standing.
    SavedLabel->clear();
    const QList<record::GameRecord> games = shown()->games(f, true);
    // and beside it every answer of those games: both, or neither
    const QString answers = record::writeResultsAndAnswersCsv(path, games);
    // The answers file lies in the same folder, so its name alone is enough.
    const QString saved = QStringLiteral("Сохранено: %1 и %2").arg(QDir::toNativeSeparators(path), QFileInfo(answers).fileName());
    SavedLabel->setToolTip(saved);
    SavedLabel->setAccessibleName(saved);
    // Shortened in the middle to the label's width, which keeps the start of the path and the file
    // names in view; the tooltip and the accessible name hold it in full.
    SavedLabel->setText(SavedLabel->fontMetrics().elidedText(saved, Qt::ElideMiddle, SavedLabel->width()));
}

// Works from top to bottom, each row measured from controls already placed, so fonts come before
// size hints and the order of the blocks matters. fillSchools() later moves the source note again
// if the school filter appears or goes.
void TForm10::layOut()
{
    const int m = int(t(0.05L));
    const int w = screenWidth - 2 * m;
    const int row1 = int(t(0.03L)), row2 = int(t(0.09L));
    const QFont reading = look::readingFont(screenHeight);
    for (QWidget *x : QWidgetList{PlayerEdit, AgeBox, PlayerFilter, LevelFilter, SchoolFilter})
        x->setFont(reading);
    // the table and the chart a little smaller, so that a whole game fits a row
    QFont small = reading;
    // Grows with the screen but not below 12: a height of 768 gives 14, 1080 gives 19, and 600
    // would give 10 and so takes 12.
    small.setPixelSize(qMax(12, screenHeight * 14 / 768));
    ResultsGrid->setFont(small);
    ResultsGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 6);
    ResultsChart->setFont(small);

    Label1->adjustSize();
    Label2->adjustSize();
    // Both fields start at the same left edge, set by the wider caption; each caption is then
    // moved to end just before it.
    const int captions = qMax(Label1->width(), Label2->width());
    const int fieldLeft = m + captions + int(t(0.01L));
    const int fieldHeight = PlayerEdit->sizeHint().height();
    PlayerEdit->setGeometry(fieldLeft, row1, int(t(0.45L)), fieldHeight);
    Label1->move(fieldLeft - int(t(0.01L)) - Label1->width(), row1 + (fieldHeight - Label1->height()) / 2);
    PlayerFilter->setGeometry(fieldLeft, row2, int(t(0.45L)), fieldHeight);
    LevelFilter->setGeometry(PlayerFilter->x() + PlayerFilter->width() + int(t(0.02L)), row2, int(t(0.3L)), fieldHeight);
    Label2->move(fieldLeft - int(t(0.01L)) - Label2->width(), row2 + (fieldHeight - Label2->height()) / 2);
    ExportButton->adjustSize();
    ExportButton->setGeometry(m + w - ExportButton->width(), row1, ExportButton->width(), fieldHeight);
    AgeLabel->adjustSize();
    const int ageLeft = PlayerEdit->x() + PlayerEdit->width() + int(t(0.02L));
    AgeLabel->move(ageLeft, row1 + (fieldHeight - AgeLabel->height()) / 2);
    AgeBox->setGeometry(ageLeft + AgeLabel->width() + int(t(0.01L)), row1, int(t(0.1L)), fieldHeight);
    const int savedLeft = AgeBox->x() + AgeBox->width() + int(t(0.02L));
    // The note on saving takes what is left between the age box and the export button.
    SavedLabel->setGeometry(savedLeft, row1, ExportButton->x() - int(t(0.02L)) - savedLeft, fieldHeight);
    SchoolFilter->setGeometry(LevelFilter->x() + LevelFilter->width() + int(t(0.02L)), row2, int(t(0.26L)), fieldHeight);
    // isVisibleTo() tells whether the filter would show with the form; isVisible() would say no
    // while the form itself is still hidden.
    const QWidget *lastFilter = SchoolFilter->isVisibleTo(this) ? SchoolFilter : LevelFilter;
    const int sourceLeft = lastFilter->x() + lastFilter->width() + int(t(0.02L));
    SourceLabel->setGeometry(sourceLeft, row2, m + w - sourceLeft, fieldHeight);

    // the views' tabs, then the view below them
    ViewTabs->setFont(reading);
    const int tabsTop = row2 + fieldHeight + int(t(0.01L));
    ViewTabs->setGeometry(m, tabsTop, ViewTabs->sizeHint().width(), ViewTabs->sizeHint().height());
    // Tabs taller than the space planned for them push the table down instead of being covered by
    // it.
    const int gridTop = qMax(int(t(0.16L)), ViewTabs->y() + ViewTabs->height());
    // the client area ends the menu bar's height above the screen's edge
    const int bottom = screenHeight - MainMenu1->sizeHint().height() - int(t(0.03L));
    // The height shrinks by as much as the top moved down, so the bottom edge holds: planned at
    // 120 with height 300, a top of 140 gives height 280, and both end at 420.
    ResultsGrid->setGeometry(m, gridTop, w, int(t(0.4L)) - (gridTop - int(t(0.16L))));
    const int chartTop = ResultsGrid->y() + ResultsGrid->height() + int(t(0.02L));
    ResultsChart->setGeometry(m, chartTop, w, bottom - chartTop);

    m_questionsView->layOut(m, gridTop, w, bottom, small, int(t(0.02L)), int(t(0.01L)));
    PlayersGrid->setFont(small);
    PlayersGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 6);
    PlayersChart->setFont(small);
    // The players' view takes the exact places of the games' table and chart, so it must follow
    // their layout; switching tabs then swaps one for the other without a jump.
    PlayersGrid->setGeometry(ResultsGrid->geometry());
    m_playersView->placeCharts(ResultsChart->geometry());
}
