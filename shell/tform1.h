#pragma once

#include "screen/screen.h"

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

    // the five lines of the welcome message
    static QStringList welcomeLines();

protected:
    bool isMainWindow() const override { return true; }
    void closeEvent(QCloseEvent *event) override;
};
