#pragma once

#include "shell/screen.h"

// The screen "Прозорлин".
class TForm5 : public Screen {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
};
