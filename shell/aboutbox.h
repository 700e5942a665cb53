// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QFrame;
class QPushButton;
class QToolButton;

// The About box: names the program. Shown over the current screen without
// being modal; OK, Enter or the caption's close button hide it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;       // background picture, its top-left part
    QFrame *Panel1 = nullptr;       // raised inner, lowered outer bevel
    QLabel *Image2 = nullptr;       // the program's picture
    QLabel *ProductName = nullptr;  // "Мыслебор"
    QLabel *Version = nullptr;      // "Версия 1.1": the version of the build
    QLabel *Comments = nullptr;     // what the program is for
    QLabel *Licence = nullptr;      // the licences, small
    QPushButton *BitBtn1 = nullptr; // "OK", the default button
    QToolButton *SpeakButton = nullptr; // the box read aloud (where speech is installed)

    void BitBtn1Click();
    void SpeakClick();
    // Makes the box's contents, once: when it is first shown, or earlier
    // when something asks for them.
    void build();
    void setVisible(bool visible) override;

protected:
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
