#pragma once

class QApplication;

namespace toolkit {

// Enter and Return press the focused push button, as Space does, so that
// the whole program can be used from the keyboard. Installed once.
void enterPressesButtons(QApplication &app);

} // namespace toolkit
