// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout.h"

#include <QMainWindow>

namespace toolkit {

// A screen of the program: a borderless window covering the whole screen,
// prepared by FormActivate each time it becomes the program's active window.
class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(const QString &name, QWidget *parent = nullptr);

    // Runs each time the form becomes the program's active window.
    virtual void FormActivate() {}
    // Runs before each showing, first of all: a screen makes its controls
    // here the first time.
    virtual void prepare() {}

    // Shows the form over the whole screen, on top, and makes it active.
    void showScreen();
    // Hides the form; it keeps its state.
    void hideScreen();

    int screenHeight = 0;
    int screenWidth = 0;
    // reads the screen size into screenHeight and screenWidth
    void readScreenSize();
    // the screen height times f, truncated
    long t(Frac f) const;

protected:
    // Closed by the window manager (Alt+F4): the screen is left like any
    // other way of leaving it, so showing it again runs its activation.
    void closeEvent(QCloseEvent *event) override;
};

} // namespace toolkit
