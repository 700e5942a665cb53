#pragma once

#include "shell/screen.h"

#include "bank/screenbank.h"

// The screen "Уровень 1".
class TForm2 : public Screen {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    void FormActivate() override;

    bank::ScreenBank data; // ADOConnection1.., ADOTable1..
};
