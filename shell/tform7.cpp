// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform7.h"

// Adds nothing to HelpPage but three fixed strings, methods.rtf among them.
TForm7::TForm7(QWidget *parent)
    : HelpPage(QStringLiteral("Form7"), QStringLiteral("methods.rtf"), QStringLiteral("N10"), parent)
{
}
