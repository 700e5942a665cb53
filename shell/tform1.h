// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/screen.h"

class StartPanel;

// The main window: the full-screen backdrop behind every other screen. It
// picks its background by the screen resolution and greets the player once
// per run.
class TForm1 : public Screen {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate() override;

    bool welcomeShown = false;
    // a child's start: who plays, and large buttons for the levels and the training
    StartPanel *Start = nullptr;

    // the lines of the welcome message: the fifth names the folder the banks come from
    static QStringList welcomeLines();
    // said after them when the banks are not where they would be (set at start)
    static QString banksNote;
    // said last: what the start of a new version added to the banks
    static QString upgradeNote;

protected:
    bool isMainWindow() const override { return true; }
    void createControls() override;
    void placeControls() override;
    void closeEvent(QCloseEvent *event) override;
};
