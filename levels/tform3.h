#pragma once

#include "shell/screen.h"

#include "bank/screenbank.h"

// The screen "Уровень 2".
class TForm3 : public Screen {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    void FormActivate() override;

    bank::ScreenBank data; // ADOConnection1.., ADOTable1..
};
