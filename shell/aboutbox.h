#pragma once

#include <QDialog>

class QLabel;
class QFrame;
class QPushButton;

// The About box: names the program. Shown over the current screen without
// being modal; OK, Enter or the caption's close button hide it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *Image1;       // background picture, its top-left part
    QFrame *Panel1;       // raised inner, lowered outer bevel
    QLabel *Image2;       // the program's picture
    QLabel *ProductName;  // "Мыслебор"
    QLabel *Version;      // "Version 1.0"
    QLabel *Comments;     // what the program is for
    QPushButton *BitBtn1; // "OK", the default button

    void BitBtn1Click();

protected:
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
