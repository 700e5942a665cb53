#pragma once

#include "shell/screen.h"

// The screen "Уровень 3".
class TForm4 : public Screen {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
};
