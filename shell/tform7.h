// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "helppage.h"

// The help page "Методы решения".
class TForm7 : public HelpPage {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
};
