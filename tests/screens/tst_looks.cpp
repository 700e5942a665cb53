// SPDX-License-Identifier: GPL-3.0-or-later
// What a child sees while playing, at both classic screen sizes: question
// and answers in a reading font, one font for a row of buttons, captions
// that fit, and no two controls on top of each other.
#include "support/testsupport.h"

#include "screen/logicgrid.h"
#include "levels/quizscreen.h"
#include "app/application.h"
#include "screen/forms.h"
#include "screen/screen.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QApplication>
#include <QFile>
#include <memory>

class TstLooks : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void playing_data();
    void playing();
    void longVariantsWrap();
    void wholeQuestionInView_data();
    void wholeQuestionInView();
    void typedAnswerBoxFitsItsText_data();
    void typedAnswerBoxFitsItsText();
    void oneMenuEverywhere();
    void captionsTakeTheLargestSizeThatFits_data();
    void captionsTakeTheLargestSizeThatFits();
    void picturesCoverLargeScreens_data();
    void picturesCoverLargeScreens();

private:
    // the level's screen on a screen of that size, random order ticked off
    // shipped: the level's bank as the package ships it instead of the program folder's
    QuizScreen *openLevel(int level, QSize screen, bool shipped = false);
    QuizScreen *startGame(int level, QSize screen);
    std::unique_ptr<FakeServices> fake;
};

void TstLooks::cleanup()
{
    destroyScreens();
    fake.reset();
}

QuizScreen *TstLooks::openLevel(int level, QSize screen, bool shipped)
{
    fake = std::make_unique<FakeServices>(screen);
    if (shipped) { // the level's bank as it ships, built from the sources of this tree
        const QString bank = fake->folder() + QStringLiteral("db/db%1.sqlite").arg(level);
        QFile::remove(bank);
        if (!QFile::copy(QStringLiteral(SHIPPED_DB_DIR "db%1.sqlite").arg(level), bank))
            qFatal("no shipped bank of level %d", level);
        QFile::setPermissions(bank, QFile::ReadOwner | QFile::WriteOwner);
    }
    createScreens();
    Form1->showScreen();
    Screen *screens[] = {Form2, Form3, Form4, Form5};
    const char *items[] = {"N11", "N21", "N31", "N2"};
    static_cast<Screen *>(Form1)->menuItem(QLatin1String(items[level - 1]))->trigger();
    auto *quiz = static_cast<QuizScreen *>(screens[level - 1]);
    quiz->findChild<QCheckBox *>(QLatin1String(level == 4 ? "CheckBox1" : "CheckBox2"))->setChecked(false);
    return quiz;
}

QuizScreen *TstLooks::startGame(int level, QSize screen)
{
    QuizScreen *quiz = openLevel(level, screen);
    quiz->findChild<QPushButton *>(QLatin1String(level == 1 ? "BitBtn3" : level == 4 ? "BitBtn1" : "BitBtn9"))->click();
    return quiz;
}

namespace {

// every pair of visible controls directly on a parent that overlap
QStringList overlaps(QWidget *parent)
{
    QList<QWidget *> shown;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->isVisible() && w->objectName() != QLatin1String("Image1") && !w->isWindow())
            shown << w;
    }
    QStringList found;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                found << shown[i]->objectName() + QStringLiteral(" / ") + shown[j]->objectName();
    return found;
}

} // namespace

void TstLooks::playing_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("readingPixels");
    for (int level = 1; level <= 4; ++level) {
        QTest::addRow("level %d, 800 x 600", level) << level << QSize(800, 600) << 14;
        QTest::addRow("level %d, 1024 x 768", level) << level << QSize(1024, 768) << 18;
        QTest::addRow("level %d, 1366 x 768", level) << level << QSize(1366, 768) << 18;
        QTest::addRow("level %d, 1920 x 1080", level) << level << QSize(1920, 1080) << 25;
        QTest::addRow("level %d, 2560 x 1440", level) << level << QSize(2560, 1440) << 33;
    }
}

void TstLooks::playing()
{
    QFETCH(int, level);
    QFETCH(QSize, screen);
    QFETCH(int, readingPixels);
    QuizScreen *quiz = startGame(level, screen);
    auto *answer = quiz->findChild<QPushButton *>(QLatin1String(level == 1 ? "BitBtn1" : level == 4 ? "BitBtn2" : "BitBtn6"));
    auto *skip = quiz->findChild<QPushButton *>(QLatin1String(level == 1 ? "BitBtn2" : level == 4 ? "BitBtn3" : "BitBtn5"));
    auto *status = quiz->findChild<QPlainTextEdit *>(QLatin1String(level == 1 ? "Memo2" : "Memo1"));
    QVERIFY(answer && skip && status);
    QVERIFY(!quiz->GroupBox1->isVisible());
    QVERIFY(answer->isEnabled());
    // the question's size may go down so that its whole text fits, never below 14 pixels
    QVERIFY(quiz->DBMemo1->font().pixelSize() <= readingPixels);
    QVERIFY(quiz->DBMemo1->font().pixelSize() >= qMin(readingPixels, 14 * screen.height() / 768));
    QCOMPARE(status->font().pixelSize(), readingPixels);
    if (auto *variants = quiz->findChild<toolkit::RadioGroup *>(QStringLiteral("RadioGroup1")); variants && level == 1)
        QCOMPARE(variants->font().pixelSize(), readingPixels);
    // the "+" and "-" of a grid: larger than its headings, within their cells
    int grids = 0;
    for (LogicGrid *grid : quiz->findChildren<LogicGrid *>()) {
        if (!grid->isVisibleTo(quiz) || grid->colCount() < 2)
            continue;
        ++grids;
        const int sign = grid->item(1, 1)->font().pixelSize();
        QVERIFY2(sign > grid->font().pixelSize(), qPrintable(QString::number(sign)));
        QVERIFY(grid->item(1, 1)->font().bold());
        QVERIFY(QFontMetrics(grid->item(1, 1)->font()).height() <= grid->rowHeight(1));
    }
    QCOMPARE(grids, level == 2 ? 1 : level == 3 ? 2 : grids);
    QCOMPARE(overlaps(quiz->client()), QStringList());
    // the buttons beside a grid: one font, and every caption fits its button
    QList<QPushButton *> buttons;
    for (QPushButton *b : quiz->client()->findChildren<QPushButton *>())
        if (b->isVisibleTo(quiz) && b != answer && b != skip && b != quiz->hintButton && b->parentWidget() == quiz->client())
            buttons << b;
    for (QPushButton *b : buttons) {
        QCOMPARE(b->font(), buttons.first()->font());
        QVERIFY(b->font().pixelSize() >= 8);
        const int room = b->width() - 12 - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= room, qPrintable(b->objectName()));
    }
    // the hint left of the answer, its caption whole, clear of the answer
    if (QPushButton *hint = quiz->hintButton) {
        QVERIFY(hint->isVisibleTo(quiz));
        QCOMPARE(hint->y(), answer->y());
        QVERIFY(hint->x() >= 0 && hint->geometry().right() < answer->x());
        const int room = hint->width() - 12 - hint->iconSize().width() - 4;
        QVERIFY2(hint->fontMetrics().horizontalAdvance(hint->text()) <= room, qPrintable(QString::number(hint->width())));
    }
    // the settings panel: no box on top of another
    quiz->FormActivate();
    QVERIFY(quiz->GroupBox1->isVisible());
    QCOMPARE(overlaps(quiz->GroupBox1), QStringList());
}

void TstLooks::wholeQuestionInView_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("mayScroll"); // at 800 x 600 the floor of 14 pixels comes first
    for (int level = 1; level <= 4; ++level) {
        QTest::addRow("level %d, 800 x 600", level) << level << QSize(800, 600) << true;
        // at 1024 x 768 every story fits, Level 3's too (the generator keeps
        // only what its estimate says fits)
        QTest::addRow("level %d, 1024 x 768", level) << level << QSize(1024, 768) << false;
        QTest::addRow("level %d, 1920 x 1080", level) << level << QSize(1920, 1080) << false;
    }
}

// every shipped question, shown in fixed order: its whole text in view without scrolling
void TstLooks::wholeQuestionInView()
{
    QFETCH(int, level);
    QFETCH(QSize, screen);
    QFETCH(bool, mayScroll);
    // the grid levels' banks as they ship (Прозорлин's: the program folder's)
    QuizScreen *quiz = openLevel(level, screen, level == 2 || level == 3);
    if (level != 4)
        quiz->findChild<QCheckBox *>(QLatin1String("CheckBox1"))->setChecked(false);
    quiz->findChild<QLineEdit *>(QLatin1String(level == 4 ? "Edit2" : "Edit1"))->setText(QStringLiteral("1000"));
    quiz->findChild<QPushButton *>(QLatin1String(level == 1 ? "BitBtn3" : level == 4 ? "BitBtn1" : "BitBtn9"))->click();
    auto *skip = quiz->findChild<QPushButton *>(QLatin1String(level == 1 ? "BitBtn2" : level == 4 ? "BitBtn3" : "BitBtn5"));
    const int questions = quiz->game().bankSize();
    QVERIFY(questions > 10);
    const int floor = qMin(qMax(14, 14 * screen.height() / 768), look::readingFont(screen.height()).pixelSize());
    QStringList scrolled;
    for (int q = 1; q <= questions; ++q) {
        QCOMPARE(quiz->game().currentQuestion(), q);
        QPlainTextEdit *m = quiz->DBMemo1;
        QApplication::processEvents();
        QVERIFY2(m->font().pixelSize() >= floor, qPrintable(QString::number(m->font().pixelSize())));
        if (m->verticalScrollBar()->maximum() > 0) {
            scrolled << QStringLiteral("%1 (%2 lines, %3 out of view)").arg(q).arg(m->document()->lineCount()).arg(m->verticalScrollBar()->maximum());
            // only where the floor stopped the fitting
            QVERIFY2(m->font().pixelSize() == floor, qPrintable(scrolled.last() + QStringLiteral(" at %1 px").arg(m->font().pixelSize())));
        }
        skip->click();
    }
    if (!mayScroll)
        QVERIFY2(scrolled.isEmpty(), qPrintable(QStringLiteral("scrolled: ") + scrolled.join(QLatin1Char(' '))));
}

void TstLooks::typedAnswerBoxFitsItsText_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("2560 x 1440") << QSize(2560, 1440);
}

// Прозорлин's typed answer: the prompt's every line and the typed text whole
void TstLooks::typedAnswerBoxFitsItsText()
{
    QFETCH(QSize, screen);
    QuizScreen *quiz = startGame(4, screen);
    auto *prompt = quiz->findChild<QLabel *>(QStringLiteral("Label7"));
    auto *box = quiz->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QVERIFY(prompt && box);
    QVERIFY(prompt->height() >= prompt->heightForWidth(prompt->width()));
    if (screen.height() > 768)
        QVERIFY(box->height() >= box->sizeHint().height());
    QVERIFY(box->height() >= box->fontMetrics().height());
    QVERIFY(prompt->geometry().bottom() < box->y());
    QVERIFY(box->geometry().bottom() < box->parentWidget()->height());
}

void TstLooks::longVariantsWrap()
{
    const QString longest = QStringLiteral("очень длинный вариант ответа, который никак не помещается в одну строку своего столбца "
                                           "и должен переноситься по словам, а не обрываться посередине слова");
    toolkit::RadioGroup group;
    group.resize(400, 200);
    group.setItems({longest, QStringLiteral("коротко"), QStringLiteral("Слово") + QString(60, QChar(u'ы'))});
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QCOMPARE(group.items()[0], longest); // what is chosen and judged stays whole
    for (int i = 0; i < group.count(); ++i) {
        QRadioButton *b = group.button(i);
        const QStringList lines = b->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.join(QLatin1Char(' ')).remove(QLatin1Char(' ')), group.items()[i].remove(QLatin1Char(' ')));
        for (const QString &line : lines)
            QVERIFY2(b->fontMetrics().horizontalAdvance(line) <= group.width() / 2, qPrintable(line));
        QVERIFY(b->geometry().right() <= group.contentsRect().right());
    }
    QVERIFY(group.button(0)->text().count(QLatin1Char('\n')) >= 2);
    QCOMPARE(group.button(1)->text(), QStringLiteral("коротко"));
}

// The main menu looks and sits the same on every screen.
void TstLooks::oneMenuEverywhere()
{
    fake = std::make_unique<FakeServices>(QSize(1024, 768));
    createScreens();
    Form1->showScreen();
    const QMenuBar *main = static_cast<Screen *>(Form1)->MainMenu1;
    for (Screen *s : {Form2, Form3, Form4, Form5, Form6, Form7, Form8, Form9}) {
        s->showScreen();
        const QMenuBar *bar = s->MainMenu1;
        QCOMPARE(bar->font(), main->font());
        QVERIFY(!bar->font().bold());
        QCOMPARE(bar->palette().color(QPalette::ButtonText), main->palette().color(QPalette::ButtonText));
        QCOMPARE(bar->palette().color(QPalette::WindowText), main->palette().color(QPalette::WindowText));
        const QList<QAction *> items = bar->actions();
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(bar->actionGeometry(items[i]), main->actionGeometry(main->actions()[i]));
        s->hide();
    }
}

void TstLooks::picturesCoverLargeScreens_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// On a screen the pictures were not drawn for, every full-screen form shows
// its picture into the far corner, never the bare background colour, and
// its text has grown with the screen's height.
void TstLooks::picturesCoverLargeScreens()
{
    QFETCH(QSize, screen);
    fake = std::make_unique<FakeServices>(screen);
    createScreens();
    for (Screen *s : {Form1, Form2, Form3, Form4, Form5, Form6, Form7, Form8, Form9}) {
        s->showScreen();
        QCOMPARE(s->size(), screen);
        const QImage shot = s->grab().toImage();
        for (const QPoint corner : {QPoint(shot.width() - 2, shot.height() - 2), QPoint(shot.width() - 2, s->MainMenu1->height() + 2)}) {
            const QColor c = shot.pixelColor(corner);
            QVERIFY2(c != QColor(0xFF, 0xFF, 0xE1), qPrintable(s->objectName() + QStringLiteral(" shows bare colour")));
        }
        QCOMPARE(s->Image1->size(), s->client()->size());
        QCOMPARE(s->font().pixelSize(), qRound(11 * qMax(1.0, screen.height() / 768.0)));
        QCOMPARE(s->MainMenu1->font().pixelSize(), s->font().pixelSize());
        s->hide();
    }
}

void TstLooks::captionsTakeTheLargestSizeThatFits_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("icons");
    QTest::addColumn<int>("pixels"); // the row's own size
    QTest::newRow("bold captions") << true << false << 15;
    QTest::newRow("regular captions") << false << false << 15;
    QTest::newRow("bold captions beside glyphs") << true << true << 15;
    QTest::newRow("a row already at the smallest size") << true << false << 8;
    QTest::newRow("a row below the smallest size") << true << true << 7;
}

void TstLooks::captionsTakeTheLargestSizeThatFits()
{
    QFETCH(bool, bold);
    QFETCH(bool, icons);
    QFETCH(int, pixels);
    // the rule itself, size by size from the top: the largest size (8 pixels
    // at least) at which every caption fits its button, bold dropped only
    // when nothing fits even then
    auto byRule = [](const QList<QPushButton *> &buttons, QFont f) {
        auto fits = [&buttons](const QFont &font) {
            for (QPushButton *b : buttons) {
                const int room = b->width() - 12 - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
                if (QFontMetrics(font).horizontalAdvance(b->text()) > room)
                    return false;
            }
            return true;
        };
        while (!fits(f) && f.pixelSize() > 8)
            f.setPixelSize(f.pixelSize() - 1);
        if (!fits(f) && f.bold())
            f.setBold(false);
        return f;
    };
    QWidget row;
    QFont start = look::screenFont(bold);
    start.setPixelSize(pixels);
    row.setFont(start);
    const QStringList captions = {QStringLiteral("Сдвинуть вверх"), QStringLiteral("Вниз"),
                                  QStringLiteral("Заполнить минусами"), QStringLiteral("Очистить")};
    QList<QPushButton *> buttons;
    for (const QString &caption : captions) {
        auto *b = new QPushButton(caption, &row);
        if (icons)
            b->setIcon(look::icon(QStyle::SP_BrowserReload));
        buttons << b;
    }
    int sizesSeen = 0, previous = -1;
    for (int width = 40; width <= 220; width += 3) {
        for (QPushButton *b : buttons)
            b->setFixedWidth(width);
        const QFont expected = byRule(buttons, start);
        look::fitCaptions(buttons);
        for (QPushButton *b : buttons) {
            QCOMPARE(b->font().pixelSize(), expected.pixelSize());
            QCOMPARE(b->font().bold(), expected.bold());
        }
        if (expected.pixelSize() != previous)
            ++sizesSeen;
        previous = expected.pixelSize();
    }
    // on the widest buttons the row keeps its own size; from 15 pixels the
    // narrowing buttons pass through every size down to 8
    QCOMPARE(previous, pixels);
    QVERIFY(sizesSeen >= (pixels > 8 ? 6 : 1));
}

QTEST_MAIN(TstLooks)
#include "tst_looks.moc"
