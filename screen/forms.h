// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Screen;
class QWidget;

// The program's screens, one instance each, created once at start in this
// order and kept until the program ends.
extern Screen *Form1;    // main window
extern Screen *Form2;    // Level 1
extern Screen *Form3;    // Level 2
extern Screen *Form4;    // Level 3
extern Screen *Form5;    // Прозорлин
extern QWidget *AboutBox;
extern Screen *Form6;    // question editor
extern Screen *Form7;    // help page "Методы решения"
extern Screen *Form8;    // help page "Правила работы"
extern Screen *Form9;    // help page "Структура БД"
extern Screen *Form10;   // results
extern Screen *Form11;   // «Тренировка»
