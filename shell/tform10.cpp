// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform10.h"
#include "screen/picture.h"

#include "game/names.h"
#include "record/results.h"
#include "record/stats.h"
#include "bank/questions.h"
#include "bank/schema.h"
#include "bank/store.h"
#include "bank/server.h"
#include "toolkit/chart.h"
#include "toolkit/dispatch.h"
#include "toolkit/error.h"
#include "toolkit/player.h"
#include "toolkit/savefile.h"
#include "toolkit/services.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>

using toolkit::handle;

namespace {

const QColor kLevelColours[5] = {QColor(31, 119, 180), QColor(44, 160, 44), QColor(255, 127, 14), QColor(148, 103, 189),
                                 QColor(214, 39, 40)};

// a row a teacher should look at: too hard (or a player who needs help), too easy
const QColor kTroubleRow(255, 226, 220);
const QColor kEasyRow(226, 244, 226);

// the role a view sorts by: a number where the text is a figure
constexpr int kSortRole = Qt::UserRole;
// where a question row keeps its level and its number in today's bank (0: gone)
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kNumberRole = Qt::UserRole + 2;

QStandardItem *cell(const QString &text, const QVariant &sortBy = {}, bool right = false)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(sortBy.isValid() ? sortBy : QVariant(text), kSortRole);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// a share as a percentage; near the marks' bounds (30 %, 95 %) with a tenth,
// so that 95,4 % marked too easy never reads as 95 %
QString percent(double share)
{
    if (share < 0)
        return QStringLiteral("—");
    const int whole = qRound(100 * share);
    if ((whole == 30 || whole == 95) && qRound(1000 * share) != 10 * whole)
        return QStringLiteral("%1 %").arg(QLocale(QLocale::Russian).toString(100 * share, 'f', 1));
    return QStringLiteral("%1 %").arg(whole);
}

QString firstLine(const QString &text)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return line.size() > 80 ? line.left(79) + QStringLiteral("…") : line;
}

QTableView *tableView(QWidget *parent, const QString &name, const QString &accessible, QAbstractItemModel *model)
{
    auto *view = look::named(new QTableView(parent), name, accessible);
    view->setModel(model);
    // in the order the figures come (by number, by name) until a heading is clicked
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
    view->hide();
    return view;
}

} // namespace

TForm10::TForm10(QWidget *parent) : Screen(QStringLiteral("Form10"), QStringLiteral("N4"), parent, true)
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setPalette(pal);
    setBackground(&builtinPicture);
}

void TForm10::createControls()
{
    QWidget *c = client();

    Label1 = look::caption(c, QStringLiteral("Label1"), QStringLiteral("Игрок:"));
    PlayerEdit = look::named(new QLineEdit(c), QStringLiteral("PlayerEdit"), QStringLiteral("Игрок"));
    PlayerEdit->setToolTip(QStringLiteral("Под этим именем запишутся следующие игры"));
    AgeLabel = look::caption(c, QStringLiteral("AgeLabel"), QStringLiteral("Возраст:"));
    AgeBox = look::named(new QSpinBox(c), QStringLiteral("AgeBox"), QStringLiteral("Возраст"));
    AgeBox->setRange(4, 18); // 4: not given
    AgeBox->setSpecialValueText(QStringLiteral("—"));
    AgeBox->setToolTip(QStringLiteral("Необязательно: по возрасту «Тренировка» выбирает темы задач"));
    AgeLabel->setBuddy(AgeBox);
    Label2 = look::caption(c, QStringLiteral("Label2"), QStringLiteral("Показать:"));
    PlayerFilter = look::named(new QComboBox(c), QStringLiteral("PlayerFilter"), QStringLiteral("Чьи игры показать"));
    LevelFilter = look::named(new QComboBox(c), QStringLiteral("LevelFilter"), QStringLiteral("Игры какого уровня показать"));
    LevelFilter->addItem(QStringLiteral("Все уровни"), 0);
    for (int level = 1; level <= game::trainingLevel; ++level)
        LevelFilter->addItem(game::levelName(level), level);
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

    ResultsChart = look::named(new toolkit::LineChart(c), QStringLiteral("ResultsChart"), QStringLiteral("Очки по дням"));
    ResultsChart->setTitles(QStringLiteral("Очки"), QStringLiteral("Дата игры"));
    ResultsChart->setEmptyText(QStringLiteral("Здесь появится график, когда будут сыграны игры."));

    ViewTabs = look::named(new QTabBar(c), QStringLiteral("ViewTabs"), QStringLiteral("Что показать"));
    ViewTabs->addTab(QStringLiteral("Игры"));
    ViewTabs->addTab(QStringLiteral("Вопросы"));
    ViewTabs->addTab(QStringLiteral("Ученики"));
    ViewTabs->setTabToolTip(Questions, QStringLiteral("Как класс отвечает на каждый вопрос уровня: какие слишком трудны, какие слишком легки"));
    ViewTabs->setTabToolTip(Players, QStringLiteral("Каждый ученик за последние недели: кому нужна помощь"));
    ViewTabs->setExpanding(false);
    ViewTabs->setDrawBase(false);

    m_questions = new QStandardItemModel(this);
    m_questions->setSortRole(kSortRole);
    QuestionsGrid = tableView(c, QStringLiteral("QuestionsGrid"), QStringLiteral("Вопросы уровня"), m_questions);
    QuestionsNote = look::caption(c, QStringLiteral("QuestionsNote"), QString());
    QuestionsNote->setWordWrap(true);
    QuestionsNote->hide();
    OpenQuestionButton = look::named(new QPushButton(QStringLiteral("Открыть в редакторе"), c), QStringLiteral("OpenQuestionButton"),
                                     QStringLiteral("Открыть вопрос в редакторе"));
    OpenQuestionButton->setToolTip(QStringLiteral("Выбранный вопрос в «Заполнении БД», в банке его уровня (или двойной щелчок по строке)"));
    OpenQuestionButton->hide();

    m_players = new QStandardItemModel(this);
    m_players->setSortRole(kSortRole);
    PlayersGrid = tableView(c, QStringLiteral("PlayersGrid"), QStringLiteral("Ученики"), m_players);
    PlayersChart = look::named(new toolkit::LineChart(c), QStringLiteral("PlayersChart"), QStringLiteral("Доля верных ответов по дням"));
    PlayersChart->setEmptyText(QStringLiteral("За последние 30 дней игр нет."));
    PlayersChart->hide();

    handle(ViewTabs, &QTabBar::currentChanged, this, [this] { ViewChange(); });
    handle(OpenQuestionButton, &QPushButton::clicked, this, [this] { OpenQuestionClick(); });
    handle(QuestionsGrid, &QTableView::doubleClicked, this, [this] { OpenQuestionClick(); });
    handle(PlayersGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { PlayerRowChange(); });
    handle(PlayerEdit, &QLineEdit::editingFinished, this, [this] { PlayerEditDone(); });
    handle(AgeBox, &QSpinBox::valueChanged, this, [this] { AgeChange(); });
    handle(PlayerFilter, &QComboBox::currentIndexChanged, this, [this] { filterChange(); });
    handle(LevelFilter, &QComboBox::currentIndexChanged, this, [this] { filterChange(); });
    handle(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
}

TForm10::~TForm10()
{
    if (m_model)
        m_model->release(); // the query goes before its connection
}

void TForm10::FormActivate()
{
    readScreenSize();
    layOut();
    PlayerEdit->setText(toolkit::currentPlayer());
    {
        const QSignalBlocker quiet(AgeBox);
        AgeBox->setValue(toolkit::playerAge() ? toolkit::playerAge() : AgeBox->minimum());
    }
    m_model->release();
    m_server.reset();
    m_file.reset();
    m_file = std::make_unique<record::ResultsFile>(toolkit::Services::get().resultsFile());
    SourceLabel->setText(QStringLiteral("Игры на этом компьютере"));
    // With a classroom server: games that could not be sent yet go now; a
    // teacher's login sees the whole class, a pupil's only this computer.
    QString server;
    try {
        server = bank::serverConnection(toolkit::Services::get().banksFolder());
    } catch (const toolkit::Error &) {
        // the level screens say what is wrong with server.conf
    }
    if (!server.isEmpty()) {
        try {
            m_file->sendPending(server);
            auto remote = record::ResultsFile::onServer(server);
            if (remote->mayReadAll()) {
                m_server = std::move(remote);
                SourceLabel->setText(QStringLiteral("Игры всего класса на сервере"));
            }
        } catch (const toolkit::Error &e) {
            SourceLabel->setText(QStringLiteral("Игры на этом компьютере; сервер сейчас недоступен (%1), "
                                                "игры, ещё не отправленные на него, уйдут туда позже").arg(e.text()));
        }
    }
    fillPlayers();
    showGames();
}

void TForm10::fillPlayers()
{
    const QString chosen = PlayerFilter->currentData().toString();
    const bool all = PlayerFilter->currentIndex() <= 0;
    m_filling = true;
    PlayerFilter->clear();
    PlayerFilter->addItem(QStringLiteral("Все игроки"));
    for (const QString &name : shown()->players())
        PlayerFilter->addItem(name, name);
    const int keep = all ? 0 : PlayerFilter->findData(chosen);
    PlayerFilter->setCurrentIndex(qMax(0, keep));
    m_filling = false;
}

record::ResultsFilter TForm10::filter() const
{
    record::ResultsFilter f;
    if (PlayerFilter->currentIndex() > 0)
        f.player = PlayerFilter->currentData().toString();
    f.level = LevelFilter->currentData().toInt();
    return f;
}

void TForm10::ViewChange()
{
    const int view = ViewTabs->currentIndex();
    for (QWidget *w : QWidgetList{ResultsGrid, ResultsChart})
        w->setVisible(view == Games);
    for (QWidget *w : QWidgetList{QuestionsGrid, QuestionsNote, OpenQuestionButton})
        w->setVisible(view == Questions);
    for (QWidget *w : QWidgetList{PlayersGrid, PlayersChart})
        w->setVisible(view == Players);
    showGames();
}

void TForm10::showGames()
{
    if (!m_file)
        return;
    // the other views are read only while they are shown
    if (ViewTabs->currentIndex() == Questions)
        return showQuestions();
    if (ViewTabs->currentIndex() == Players)
        return showPlayers();
    const record::ResultsFilter f = filter();
    m_model->show(*shown(), f); // in the order the header shows: the view passes every sort on
    placeColumns();
    ResultsGrid->resizeColumnsToContents();

    QList<toolkit::LineChart::Series> lines(game::trainingLevel);
    for (int level = 1; level <= game::trainingLevel; ++level) {
        lines[level - 1].name = game::levelName(level);
        lines[level - 1].color = kLevelColours[level - 1];
    }
    // one player's games each, or with every player the class's mean of each day:
    // a line never joins one child's game to another's
    const bool everyone = f.player.isEmpty();
    ResultsChart->setTitles(everyone ? QStringLiteral("Очки (среднее за день)") : QStringLiteral("Очки"), QStringLiteral("Дата игры"));
    for (const record::ScorePoint &p : shown()->scores(f, everyone ? 0 : 300))
        if (p.level >= 1 && p.level <= game::trainingLevel)
            lines[p.level - 1].points << toolkit::LineChart::Point{p.when, p.score};
    if (lines.last().points.isEmpty())
        lines.removeLast(); // «Тренировка» in the legend once there is some
    ResultsChart->setSeries(lines);
}

// the columns a teacher reads first stand left, the rest scroll into view
void TForm10::placeColumns()
{
    // again after every reset of the model, which gives the header its sections anew
    QHeaderView *h = ResultsGrid->horizontalHeader();
    const QStringList first{QStringLiteral("Начало"), QStringLiteral("Игрок"), QStringLiteral("Уровень"), QStringLiteral("Очки"),
                            QStringLiteral("Верно"),  QStringLiteral("Неверно"), QStringLiteral("Итог"), QStringLiteral("Пропущено"),
                            QStringLiteral("Время вышло")};
    const QStringList headings = record::resultsHeadings();
    for (int visual = 0; visual < first.size() && visual < h->count(); ++visual)
        if (const int at = h->visualIndex(int(headings.indexOf(first[visual]))); at != visual)
            h->moveSection(at, visual);
}

void TForm10::showQuestions()
{
    const record::ResultsFilter f = filter();
    // the order the teacher chose, kept over the filling
    const int sorted = QuestionsGrid->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = QuestionsGrid->horizontalHeader()->sortIndicatorOrder();
    m_questions->clear();
    m_questions->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Верно"), QStringLiteral("Отметка"),
                                            QStringLiteral("Задан"), QStringLiteral("Время, с"), QStringLiteral("Подсказок"),
                                            QStringLiteral("Частый ошибочный ответ"), QStringLiteral("Вид")});
    m_questions->horizontalHeaderItem(4)->setToolTip(QStringLiteral("Сколько раз вопрос был задан"));
    m_questions->horizontalHeaderItem(2)->setToolTip(QStringLiteral("Доля верных ответов из всех раз, когда вопрос был задан"));
    m_questions->horizontalHeaderItem(5)->setToolTip(QStringLiteral("Медиана времени ответа (верного или неверного), секунд"));
    m_questions->horizontalHeaderItem(6)->setToolTip(QStringLiteral("Подсказок в среднем на одну попытку"));
    m_questions->horizontalHeaderItem(7)->setToolTip(QStringLiteral("Неверный ответ, который дают чаще других, и сколько раз его дали"));
    OpenQuestionButton->setEnabled(false);
    if (f.level < 1 || f.level > 4) {
        QuestionsNote->setText(f.level == game::trainingLevel
                                   ? QStringLiteral("Задачи «Тренировки» каждый раз новые; как идут дела у каждого, видно в «Учениках».")
                                   : QStringLiteral("Выберите уровень вверху: вопросы у каждого уровня свои."));
        return;
    }
    const QList<record::QuestionStats> stats = record::questionStats(*shown(), f);
    // today's bank of the level: each question's text, and where a changed or moved one stands now
    QHash<int, QString> textOf;      // by number
    QHash<QString, int> numberOf;    // by the fingerprint of the text
    QString unread;
    try {
        bank::BankTables b(QStringLiteral("results-bank"), f.level);
        QString server;
        server = bank::serverConnection(toolkit::Services::get().banksFolder());
        if (server.isEmpty())
            b.open(toolkit::Services::get().banksFolder() + bank::bankDef(f.level).file);
        else
            b.openServer(server);
        const int count = bank::questionCount(b);
        for (int n = 1; n <= count; ++n) {
            const game::Question q = bank::readQuestion(b, n);
            textOf.insert(q.number, QString(q.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            numberOf.insert(QString::fromLatin1(game::textFingerprint(q.text)), q.number);
        }
        b.close();
    } catch (const toolkit::Error &e) {
        unread = e.text();
    }
    int hard = 0, easy = 0;
    for (const record::QuestionStats &q : stats) {
        const int now = numberOf.value(q.fingerprint, 0);
        QString text = now ? firstLine(textOf.value(now)) : QStringLiteral("(в банке уже нет вопроса с этим текстом)");
        if (now && now != q.number)
            text = QStringLiteral("(теперь № %1) ").arg(now) + text;
        const record::QuestionFlag flag = record::flagOf(q);
        hard += flag == record::QuestionFlag::TooHard;
        easy += flag == record::QuestionFlag::TooEasy;
        const QString wrong = q.commonWrongCount > 0 ? QStringLiteral("%1 (%2)").arg(q.commonWrong.isEmpty() ? QStringLiteral("—") : q.commonWrong).arg(q.commonWrongCount)
                                                     : QString();
        QList<QStandardItem *> row{
            cell(QString::number(q.number), q.number, true),
            cell(text),
            cell(percent(q.rightShare()), q.rightShare(), true),
            cell(record::flagText(flag), int(flag)),
            cell(QString::number(q.asked), q.asked, true),
            cell(QLocale(QLocale::Russian).toString(q.medianSeconds, 'f', q.medianSeconds == qRound(q.medianSeconds) ? 0 : 1), q.medianSeconds, true),
            cell(QLocale(QLocale::Russian).toString(q.hintsPerAttempt, 'f', 1), q.hintsPerAttempt, true),
            cell(wrong, q.commonWrongCount),
            cell(record::kindText(q.kind)),
        };
        row[1]->setToolTip(now ? textOf.value(now) : QString());
        row[0]->setData(f.level, kLevelRole);
        row[0]->setData(now, kNumberRole);
        if (flag != record::QuestionFlag::None)
            for (QStandardItem *item : row)
                item->setBackground(flag == record::QuestionFlag::TooHard ? kTroubleRow : kEasyRow);
        m_questions->appendRow(row);
    }
    QStringList note;
    if (stats.isEmpty())
        note << QStringLiteral("На вопросы этого уровня ещё не отвечали (ответы записываются с этой версии программы).");
    else
        note << QStringLiteral("Слишком трудных: %1, слишком лёгких: %2. «Слишком трудный» — меньше 30 % верных, «слишком лёгкий» — больше 95 %, "
                               "из 10 попыток и больше. Двойной щелчок открывает вопрос в редакторе.").arg(hard).arg(easy);
    if (!unread.isEmpty())
        note << QStringLiteral("Тексты вопросов не прочитаны: %1").arg(unread);
    QuestionsNote->setText(note.join(QLatin1Char(' ')));
    // the figures as wide as they are, the text and the wrong answer sharing what is left
    // the kind only where the level's questions differ in it
    QuestionsGrid->setColumnHidden(8, f.level != 4);
    QuestionsGrid->resizeColumnsToContents();
    QuestionsGrid->horizontalHeader()->setStretchLastSection(true);
    int figures = 0;
    for (int c = 0; c < m_questions->columnCount(); ++c)
        if (c != 1 && c != 7 && !QuestionsGrid->isColumnHidden(c))
            figures += QuestionsGrid->columnWidth(c);
    const int rest = qMax(QuestionsGrid->viewport()->width() - figures, QuestionsGrid->width() / 3);
    QuestionsGrid->setColumnWidth(1, qMin(QuestionsGrid->columnWidth(1), rest * 2 / 3));
    QuestionsGrid->setColumnWidth(7, qMin(QuestionsGrid->columnWidth(7), rest - QuestionsGrid->columnWidth(1)));
    if (sorted >= 0 && sorted < m_questions->columnCount())
        QuestionsGrid->sortByColumn(sorted, order);
    OpenQuestionButton->setEnabled(m_questions->rowCount() > 0);
    if (m_questions->rowCount() > 0)
        QuestionsGrid->selectRow(0);
}

void TForm10::OpenQuestionClick()
{
    const QModelIndex at = QuestionsGrid->currentIndex();
    if (!at.isValid())
        return;
    const QStandardItem *first = m_questions->item(at.row(), 0);
    const int level = first->data(kLevelRole).toInt(), number = first->data(kNumberRole).toInt();
    if (number == 0) {
        QuestionsNote->setText(QStringLiteral("Вопроса с этим текстом в банке уже нет: его изменили или удалили."));
        return;
    }
    openInEditor(level, number);
}

void TForm10::showPlayers()
{
    const record::ResultsFilter f = filter();
    const QDateTime now = toolkit::Services::get().now();
    const QString chosen = PlayersGrid->currentIndex().isValid() ? m_players->item(PlayersGrid->currentIndex().row(), 0)->text() : QString();
    const int sorted = PlayersGrid->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = PlayersGrid->horizontalHeader()->sortIndicatorOrder();
    m_players->clear();
    m_players->setHorizontalHeaderLabels({QStringLiteral("Игрок"), QStringLiteral("Внимание"), QStringLiteral("Верно, 7 дн."),
                                          QStringLiteral("Изменение"), QStringLiteral("Верно, 30 дн."), QStringLiteral("Игр, 7 дн."),
                                          QStringLiteral("Игр, 30 дн."), QStringLiteral("Чаще ошибается"), QStringLiteral("Чаще играет"),
                                          QStringLiteral("Последняя игра")});
    m_players->horizontalHeaderItem(2)->setToolTip(QStringLiteral("Доля верных ответов за последние 7 дней"));
    m_players->horizontalHeaderItem(3)->setToolTip(QStringLiteral("Доля верных за 7 дней против 23 дней до них, в процентных пунктах"));
    m_players->horizontalHeaderItem(4)->setToolTip(QStringLiteral("Доля верных ответов за последние 30 дней"));
    m_players->horizontalHeaderItem(7)->setToolTip(QStringLiteral("Вопросы, на которые ученик чаще всего отвечал неверно или не успевал ответить за 30 дней: уровень, номер, сколько раз"));
    for (const record::PlayerStats &p : record::playerStats(*shown(), f, now)) {
        const double trend = p.trend();
        QString trendText = QStringLiteral("—");
        if (p.asked7 >= 5 && p.askedBefore >= 5)
            trendText = trend >= 5 ? QStringLiteral("▲ +%1").arg(qRound(trend)) : trend <= -5 ? QStringLiteral("▼ %1").arg(qRound(trend)) : QStringLiteral("≈ %1").arg(qRound(trend));
        QStringList missed;
        for (const record::PlayerStats::Missed &m : p.missedMost)
            missed << QStringLiteral("уровень %1, № %2 (%3)").arg(m.level).arg(m.number).arg(m.times);
        const QStringList marks = record::playerMarks(p, now);
        QList<QStandardItem *> row{
            cell(p.player),
            cell(marks.join(QStringLiteral("; ")), int(marks.size())),
            cell(percent(p.share7()), p.share7(), true),
            cell(trendText, p.asked7 >= 5 && p.askedBefore >= 5 ? trend : 0.0, true),
            cell(percent(p.share30()), p.share30(), true),
            cell(QString::number(p.games7), p.games7, true),
            cell(QString::number(p.games30), p.games30, true),
            cell(missed.join(QStringLiteral("; "))),
            cell(game::levelName(p.favouriteLevel), p.favouriteLevel),
            cell(p.lastPlayed.toString(QStringLiteral("dd.MM.yyyy")), p.lastPlayed),
        };
        if (!marks.isEmpty())
            for (QStandardItem *item : row)
                item->setBackground(kTroubleRow);
        m_players->appendRow(row);
    }
    PlayersGrid->resizeColumnsToContents();
    if (sorted >= 0 && sorted < m_players->columnCount())
        PlayersGrid->sortByColumn(sorted, order);
    // the player chosen before, or the one the filter names
    const QString keep = f.player.isNull() ? chosen : f.player;
    for (int r = 0; r < m_players->rowCount(); ++r)
        if (m_players->item(r, 0)->text() == keep)
            PlayersGrid->selectRow(r);
    showPlayerChart();
}

void TForm10::PlayerRowChange()
{
    showPlayerChart();
}

void TForm10::showPlayerChart()
{
    record::ResultsFilter f = filter();
    const QModelIndex at = PlayersGrid->currentIndex();
    if (at.isValid())
        f.player = m_players->item(at.row(), 0)->text();
    QList<toolkit::LineChart::Series> lines(game::trainingLevel);
    for (int level = 1; level <= game::trainingLevel; ++level) {
        lines[level - 1].name = game::levelName(level);
        lines[level - 1].color = kLevelColours[level - 1];
    }
    for (const record::ScorePoint &p : record::rightShareByDay(*shown(), f, toolkit::Services::get().now()))
        if (p.level >= 1 && p.level <= game::trainingLevel)
            lines[p.level - 1].points << toolkit::LineChart::Point{p.when, p.score};
    lines.removeIf([](const toolkit::LineChart::Series &s) { return s.points.isEmpty(); });
    PlayersChart->setTitles(QStringLiteral("Верных ответов, %"),
                            QStringLiteral("%1: последние 30 дней").arg(f.player.isNull() ? QStringLiteral("Весь класс") : f.player));
    PlayersChart->setSeries(lines);
}

void TForm10::filterChange()
{
    if (!m_filling)
        showGames();
}

void TForm10::PlayerEditDone()
{
    const QString name = PlayerEdit->text().trimmed();
    if (name.isEmpty()) {
        PlayerEdit->setText(toolkit::currentPlayer()); // a game needs somebody to record it under
        return;
    }
    if (!toolkit::setCurrentPlayer(name))
        throw toolkit::Error(QStringLiteral("Имя игрока не сохранено: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
    PlayerEdit->setText(name);
    const QSignalBlocker quiet(AgeBox);
    AgeBox->setValue(toolkit::playerAge() ? toolkit::playerAge() : AgeBox->minimum()); // the new player's own
}

void TForm10::AgeChange()
{
    const int age = AgeBox->value() == AgeBox->minimum() ? 0 : AgeBox->value();
    if (!toolkit::setPlayerAge(age))
        throw toolkit::Error(QStringLiteral("Возраст не сохранён: файл %1 не записывается.").arg(toolkit::Services::get().settingsFile()));
}

void TForm10::ExportButtonClick()
{
    if (!m_file)
        return;
    // in the user's documents, where a teacher looks for it
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString path = toolkit::Services::get().saveFileName(this, QStringLiteral("Сохранить результаты"),
                                                               QDir(folder).filePath(QStringLiteral("результаты.csv")),
                                                               QStringLiteral("Таблица CSV (*.csv)"));
    if (path.isEmpty())
        return;
    const record::ResultsFilter f = filter();
    SavedLabel->clear();
    const QList<record::GameRecord> games = shown()->games(f, true);
    record::writeResultsCsv(path, games);
    // and beside it every answer of those games
    const QString answers = record::answersCsvPath(path);
    toolkit::saveFile(answers, record::answersCsv(games));
    const QString saved = QStringLiteral("Сохранено: %1 и %2").arg(QDir::toNativeSeparators(path), QFileInfo(answers).fileName());
    SavedLabel->setToolTip(saved);
    SavedLabel->setAccessibleName(saved);
    SavedLabel->setText(SavedLabel->fontMetrics().elidedText(saved, Qt::ElideMiddle, SavedLabel->width()));
}

void TForm10::layOut()
{
    const int m = int(t(0.05L));
    const int w = screenWidth - 2 * m;
    const int row1 = int(t(0.03L)), row2 = int(t(0.09L));
    const QFont reading = look::readingFont(screenHeight);
    for (QWidget *x : QWidgetList{PlayerEdit, AgeBox, PlayerFilter, LevelFilter})
        x->setFont(reading);
    // the table and the chart a little smaller, so that a whole game fits a row
    QFont small = reading;
    small.setPixelSize(qMax(12, screenHeight * 14 / 768));
    ResultsGrid->setFont(small);
    ResultsGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 6);
    ResultsChart->setFont(small);

    Label1->adjustSize();
    Label2->adjustSize();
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
    SavedLabel->setGeometry(savedLeft, row1, ExportButton->x() - int(t(0.02L)) - savedLeft, fieldHeight);
    const int sourceLeft = LevelFilter->x() + LevelFilter->width() + int(t(0.02L));
    SourceLabel->setGeometry(sourceLeft, row2, m + w - sourceLeft, fieldHeight);

    // the views' tabs, then the view below them
    ViewTabs->setFont(reading);
    const int tabsTop = row2 + fieldHeight + int(t(0.01L));
    ViewTabs->setGeometry(m, tabsTop, ViewTabs->sizeHint().width(), ViewTabs->sizeHint().height());
    const int gridTop = qMax(int(t(0.16L)), ViewTabs->y() + ViewTabs->height());
    // the client area ends the menu bar's height above the screen's edge
    const int bottom = screenHeight - MainMenu1->sizeHint().height() - int(t(0.03L));
    ResultsGrid->setGeometry(m, gridTop, w, int(t(0.4L)) - (gridTop - int(t(0.16L))));
    const int chartTop = ResultsGrid->y() + ResultsGrid->height() + int(t(0.02L));
    ResultsChart->setGeometry(m, chartTop, w, bottom - chartTop);

    for (QWidget *x : QWidgetList{QuestionsGrid, PlayersGrid}) {
        x->setFont(small);
        static_cast<QTableView *>(x)->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 6);
    }
    QuestionsNote->setFont(small);
    PlayersChart->setFont(small);
    OpenQuestionButton->adjustSize();
    // the note in two lines beside the button, the table above them
    const int noteHeight = qMax(OpenQuestionButton->height(), 2 * QFontMetrics(small).lineSpacing() + 4);
    const int noteTop = bottom - noteHeight;
    OpenQuestionButton->move(m + w - OpenQuestionButton->width(), noteTop + (noteHeight - OpenQuestionButton->height()) / 2);
    QuestionsNote->setGeometry(m, noteTop, w - OpenQuestionButton->width() - int(t(0.02L)), noteHeight);
    QuestionsGrid->setGeometry(m, gridTop, w, noteTop - int(t(0.01L)) - gridTop);
    PlayersGrid->setGeometry(ResultsGrid->geometry());
    PlayersChart->setGeometry(ResultsChart->geometry());
}
