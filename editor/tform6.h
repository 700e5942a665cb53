#pragma once

#include "shell/screen.h"

#include "bank/screenbank.h"

// The screen "Заполнение БД".
class TForm6 : public Screen {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);

    void FormActivate() override;

    bank::ScreenBank data; // ADOConnection1.., ADOTable1..
};
