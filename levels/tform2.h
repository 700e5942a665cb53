#pragma once

#include "shell/screen.h"

// The screen "Уровень 1".
class TForm2 : public Screen {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};
