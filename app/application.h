// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Creates the program's ten screens once, in their fixed order, and sets the
// program-wide references to them. Only the main window is to be shown.
void createScreens();
// Destroys them (tests).
void destroyScreens();
// Centres the About box on the screen.
void placeAboutBox();
// The program's names: "myslebor" (the window class its launcher's
// StartupWMClass names), "Мыслебор" for people, and its launcher's name
// (ru.myslebor.myslebor), so that a desktop puts the window under its icon.
void nameApplication();
