// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform8.h"

// Sets HelpPage up with its own three strings, rules.rtf among them.
TForm8::TForm8(QWidget *parent)
    : HelpPage(QStringLiteral("Form8"), QStringLiteral("rules.rtf"), QStringLiteral("N9"), parent)
{
}
