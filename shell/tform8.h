// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "helppage.h"

// The help page "Правила работы".
class TForm8 : public HelpPage {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
};
