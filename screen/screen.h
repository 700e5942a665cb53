// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QStyle>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

// The look every screen shares.
namespace look {
QColor infoBk();   // clInfoBk, the screens' background
QColor maroon();   // clMaroon, the screens' text
// "MS Sans Serif" 8 point where it exists, a sans-serif face with Cyrillic elsewhere
QFont screenFont(bool bold);
// maroon for these roles in the active and inactive states; disabled controls stay grey
void setMaroon(QPalette &pal, std::initializer_list<QPalette::ColorRole> roles);
// a transparent caption; a screen reader speaks it without its colon
QLabel *caption(QWidget *parent, const QString &objectName, const QString &text);
// a memo in the screens' regular font with a vertical scroll bar
QPlainTextEdit *memo(QWidget *parent, const QString &objectName, const QString &spoken);
// A standard glyph of the style, loaded once and shared by every button.
QIcon icon(QStyle::StandardPixmap which);
// One font for a row of buttons: the largest size (bold kept while it can
// be) at which every caption fits its own button.
void fitCaptions(const QList<QPushButton *> &buttons);
// The font a child reads questions and answers in: about 14 points on a
// 1024 x 768 screen, smaller on smaller screens, never below 13 pixels.
QFont readingFont(int screenHeight, bool bold = false);
// sets a widget's object name and the name a screen reader speaks
template<typename W>
W *named(W *w, const QString &objectName, const QString &accessible)
{
    w->setObjectName(objectName);
    w->setAccessibleName(accessible);
    return w;
}
} // namespace look

// A full-screen screen of the program carrying the main menu MainMenu1.
// On the main window a menu command only shows its target; on every other
// screen it hides the current screen first. disabledItem names the one item
// that would lead to the screen itself.
class Screen : public toolkit::Form {
    Q_OBJECT
public:
    // boldText: the screen's own text (captions, buttons) is bold
    Screen(const QString &name, const QString &disabledItem, QWidget *parent = nullptr, bool boldText = false);

    // Makes the menu and the screen's controls, once: the first time the
    // screen is shown, or earlier when something asks for them. Creating a
    // screen makes only its window and background, so that every screen can
    // be created at start at next to no cost.
    void build();
    bool isBuilt() const { return m_built; }

    QMenuBar *MainMenu1 = nullptr;
    QLabel *Image1; // the background picture: unscaled from the top-left corner at 800 x 600 and
                    // 1024 x 768, scaled to cover the screen on any other
    // the menu item (or submenu) of that component name; the menu is made first where it is not yet
    QAction *menuItem(const QString &name);

    // the area below the menu where the controls are placed
    QWidget *client() const { return m_client; }

    void N11Click(); // "Уровень 1"
    void N21Click(); // "Уровень 2"
    void N31Click(); // "Уровень 3"
    void N2Click();  // "Прозорлин"
    void N16Click(); // "Тренировка"
    void N4Click();  // "Результаты"
    void N14Click(); // "Выход"
    void N7Click();  // "Заполнение БД"
    void N15Click(); // "Структура БД"
    void N9Click();  // "Правила работы"
    void N10Click(); // "Методы решения"
    void N6Click();  // "О программе"
    // the editor shown with the bank of that level open at that question
    // (the results screen's «Открыть в редакторе»)
    void openInEditor(int level, int number);
    // what the editor does with it; other screens do nothing
    virtual void openQuestion(int level, int number)
    {
        Q_UNUSED(level);
        Q_UNUSED(number);
    }

protected:
    // the screen's own controls, made once by build()
    virtual void createControls() {}
    // Then their places for the screen size, so that the first activation
    // finds a document view at its width and lays the document out once.
    virtual void placeControls() {}
    void prepare() override { build(); }
    // the main window only shows targets; other screens hide themselves first
    virtual bool isMainWindow() const { return false; }
    void setBackground(const QPixmap &picture);
    // the picture decoded when the screen is first shown, not at start
    void setBackground(QPixmap (*load)());
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // whether the screen is one of the two the pictures were drawn for
    static bool picturesAsDrawn();

private:
    void buildMenu(const QString &disabledItem);
    void go(QWidget *target);
    void showBackground();
    QWidget *m_client;
    QPixmap m_picture; // as decoded; scaled copies are made from it
    QPixmap (*m_load)() = nullptr; // decodes the picture at the first show
    bool m_iconsSized = false;
    bool m_built = false;
    QString m_disabledItem; // the menu item that would lead to this screen itself
    QHash<QString, QAction *> m_items;
};
