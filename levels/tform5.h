#pragma once

#include "shell/screen.h"

#include "bank/screenbank.h"

// The screen "Прозорлин".
class TForm5 : public Screen {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);

    void FormActivate() override;

    bank::ScreenBank data; // ADOConnection1.., ADOTable1..
};
