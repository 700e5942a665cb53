// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Screen;

// The main window's start for a child: the program's name, «Кто играет?»
// (the players of this account and «Новый игрок…», chosen without a box
// over the screen), and large buttons for the four levels and «Тренировка»
// that do what the menu's items do. The menu stays as it is beside it.
class StartPanel : public QFrame {
    Q_OBJECT
public:
    explicit StartPanel(Screen *mainWindow);

    // its size and place for a screen of this size
    void place(const QSize &screen);
    // the players' list and the advice read again (at every showing)
    void refresh();

    QLabel *Title = nullptr;         // «Мыслебор»
    QLabel *PlayerLabel = nullptr;   // «Кто играет?»
    QComboBox *PlayerBox = nullptr;  // the players, then «Новый игрок…»
    QLineEdit *NewPlayerEdit = nullptr; // the new player's name, shown for «Новый игрок…»
    QPushButton *NewPlayerButton = nullptr; // «Готово»
    QLabel *Advice = nullptr;        // where to begin, or what is wrong with a new name
    QList<QPushButton *> Buttons;    // «Уровень 1» .. «Прозорлин», «Тренировка»

    static QString newPlayerItem();

private:
    void playerChosen(int index);
    void addPlayer();
    void advise();

    Screen *m_main;
};
