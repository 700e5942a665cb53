#pragma once

#include "shell/screen.h"

// The screen "Заполнение БД".
class TForm6 : public Screen {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
};
