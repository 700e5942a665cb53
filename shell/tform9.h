// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "helppage.h"

// The help page "Структура БД".
class TForm9 : public HelpPage {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
};
