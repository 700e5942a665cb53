// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace toolkit {

// Enter and Return press the focused push button, as Space does, so that
// the whole program can be used from the keyboard. Installed once.
void enterPressesButtons(QApplication &app);

// Radio and check markers, and the glyphs a style draws beside text, grow
// with the text on screens taller than 768 pixels. Installed once.
void markersGrowWithText(QApplication &app);

} // namespace toolkit
