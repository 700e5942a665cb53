#pragma once

#include "shell/screen.h"

#include "bank/screenbank.h"

// The screen "Уровень 3".
class TForm4 : public Screen {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    void FormActivate() override;

    bank::ScreenBank data; // ADOConnection1.., ADOTable1..
};
