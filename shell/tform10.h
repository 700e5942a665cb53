// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/results.h"
#include "record/resultsmodel.h"
#include "screen/screen.h"

#include <memory>

class PlayersView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTabBar;
class QTableView;
class QuestionsView;

namespace record {
class ResultsFile;
class ResultsModel;
} // namespace record
namespace toolkit {
class LineChart;
}

// The screen "Результаты": the player the next games are recorded under, the
// recorded games (newest first, sortable), a chart of their scores over time
// per level, filters by player and level, and the export to a spreadsheet.
// Two more views for a teacher: «Вопросы» (how each question of a level was
// answered, the too hard and too easy marked) and «Ученики» (each player's
// last weeks, those who need help marked).
class TForm10 : public Screen {
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

    // every activation: the file read again, the filters kept where they can be
    void FormActivate() override;

    void PlayerEditDone();   // the player's name typed and confirmed
    void AgeChange();        // the age set or taken away
    void filterChange();     // either filter changed
    void ExportButtonClick();
    void ViewChange();          // a view's tab chosen
    void OpenQuestionClick();   // the chosen question in the editor
    void PlayerRowChange();     // a player chosen in «Ученики»: the chart follows
    // Enter (or a double click) on a row: a game shows that player's games of
    // its level, a player their games, a question opens in the editor
    void GameRowOpen(const QModelIndex &row);
    void PlayerRowOpen();

    // the views, in the order of their tabs
    enum View { Games, Questions, Players };

    QLabel *Label1 = nullptr;          // "Игрок:"
    QLineEdit *PlayerEdit = nullptr;
    QLabel *AgeLabel = nullptr;        // "Возраст:"
    QSpinBox *AgeBox = nullptr;        // the player's age, if they give it («Тренировка» fits its themes to it)
    QLabel *Label2 = nullptr;          // "Показать:"
    QComboBox *PlayerFilter = nullptr; // "Все игроки" and each name
    QComboBox *LevelFilter = nullptr;  // "Все уровни", the four levels
    QComboBox *SchoolFilter = nullptr; // on a district's server: "Все школы" and each school's code
    QTableView *ResultsGrid = nullptr;
    toolkit::LineChart *ResultsChart = nullptr;
    QPushButton *ExportButton = nullptr;
    QLabel *SourceLabel = nullptr;     // whose games: this computer's, or the class's on the server
    QLabel *SavedLabel = nullptr;      // where the last export went
    QTabBar *ViewTabs = nullptr;       // «Игры», «Вопросы», «Ученики»
    QTableView *QuestionsGrid = nullptr;
    QLabel *QuestionsNote = nullptr;   // what the marks mean, or why there is nothing to show
    QPushButton *OpenQuestionButton = nullptr;
    QTableView *PlayersGrid = nullptr;
    toolkit::LineChart *PlayersChart = nullptr;
    QStandardItemModel *questionsModel() const;
    QStandardItemModel *playersModel() const;
    record::ResultsModel *model() const { return m_model; }

protected:
    void createControls() override;

private:
    void layOut();
    void fillPlayers();
    void fillSchools();
    void showGames();
    void placeColumns();
    void showPlayerGames(const QString &player, int level);
    record::ResultsFilter filter() const;

    std::unique_ptr<record::ResultsFile> m_file;   // this account's results.sqlite
    std::unique_ptr<record::ResultsFile> m_server; // the class's, when this login may read them
    record::ResultsFile *shown() const { return m_server ? m_server.get() : m_file.get(); }
    record::ResultsModel *m_model = nullptr;
    std::unique_ptr<QuestionsView> m_questionsView; // «Вопросы»
    std::unique_ptr<PlayersView> m_playersView;     // «Ученики»
    bool m_filling = false;
};
