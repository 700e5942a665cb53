#pragma once

#include "shell/screen.h"

// The screen "Уровень 2".
class TForm3 : public Screen {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};
