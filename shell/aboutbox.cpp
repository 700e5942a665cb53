// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutbox.h"
#include "screen/picture.h"
#include "screen/screen.h"

#include "toolkit/activation.h"
#include "toolkit/dispatch.h"
#include "toolkit/services.h"
#include "toolkit/speech.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
// the box's figures, grown with the text on screens taller than 768 pixels
int z(int pixels) { return toolkit::scaledPixels(pixels); }

// A small picture of the program: a lamp of ideas over a book.
QPixmap programPicture()
{
    // drawn at the screen's device pixels and at the size of the text
    const qreal ratio = qApp->devicePixelRatio();
    const qreal scale = toolkit::textScale();
    // The pixmap is sized in device pixels: at text scale 1 and ratio 2 it is 144 x 290. With the
    // ratio set on it and the painter scaled, the coordinates below stay within 72 x 145.
    QPixmap pm((QSizeF(72, 145) * scale * ratio).toSize());
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x00, 0x00), 2));
    p.setBrush(QColor(0xFF, 0xD8, 0x4D));
    p.drawEllipse(QRectF(12, 8, 48, 48));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(QRectF(26, 56, 20, 16));
    p.setPen(QPen(QColor(0x80, 0x00, 0x00), 2));
    p.setBrush(QColor(0x4A, 0x90, 0xD9));
    p.drawRect(QRectF(6, 90, 60, 46));
    p.drawLine(QPointF(36, 90), QPointF(36, 136));
    p.setPen(QPen(Qt::white, 1));
    // y takes the values 98, 104 and so on to 128, which puts six lines of text on each page,
    // either side of the spine at x = 36.
    for (int y = 98; y < 132; y += 6) {
        p.drawLine(QPointF(10, y), QPointF(32, y));
        p.drawLine(QPointF(40, y), QPointF(62, y));
    }
    return pm;
}
} // namespace

// Sets up only the window itself; the controls wait for build(). Font and palette are set here,
// before any child exists, so that the children inherit them.
TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setAccessibleName(QStringLiteral("О программе"));
    setWindowTitle(QStringLiteral("Мыслебор"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(false);
    setFixedSize(z(298), z(213));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::infoBk());
    look::setMaroon(pal, {QPalette::WindowText});
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(look::screenFont(true));
}

// show() arrives here too, so the controls exist before the base class sends the show event, whose
// handler uses Image1 without a null check.
void TAboutBox::setVisible(bool visible)
{
    if (visible)
        build();
    QDialog::setVisible(visible);
}

void TAboutBox::build()
{
    if (Image1)
        return;
    QPalette pal = palette();
    Image1 = look::named(new QLabel(this), QStringLiteral("Image1"), QStringLiteral("Фоновый рисунок"));
    Image1->setGeometry(0, 0, z(298), z(213));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // the picture is decoded when the box is first shown

    Panel1 = look::named(new QFrame(this), QStringLiteral("Panel1"), QStringLiteral("Сведения о программе"));
    Panel1->setGeometry(z(8), z(8), z(281), z(161));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(pal);

    Image2 = look::named(new QLabel(Panel1), QStringLiteral("Image2"), QStringLiteral("Рисунок программы"));
    Image2->setGeometry(z(8), z(8), z(81), z(145));
    Image2->setPixmap(programPicture());
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ProductName = look::named(new QLabel(QStringLiteral("Мыслебор"), Panel1), QStringLiteral("ProductName"),
                              QStringLiteral("Название программы"));
    ProductName->move(z(88), z(16));
    ProductName->adjustSize();
    // the version of this build, the same that --version prints
    const QString version = QStringLiteral("Версия " MYSLEBOR_VERSION);
    Version = look::named(new QLabel(version, Panel1), QStringLiteral("Version"), version);
    Version->move(z(88), z(40));
    Version->adjustSize();
    // the licence, small, between the version and the description
    // a screen reader reads each label's text; what the label is goes in its description
    const QString licence = QStringLiteral("Свободная программа: GPL 3+\nсправка, рисунки: CC BY-SA 4.0");
    Licence = look::named(new QLabel(licence, Panel1), QStringLiteral("Licence"), QString(licence).replace(u'\n', u' '));
    Licence->setAccessibleDescription(QStringLiteral("Лицензия"));
    Version->setAccessibleDescription(QStringLiteral("Версия"));
    Licence->setGeometry(z(88), z(58), z(190), z(28));
    const QString comments = QStringLiteral("Программа предназначена для развития логического мышления детей младшего и среднего возраста.");
    Comments = look::named(new QLabel(comments, Panel1), QStringLiteral("Comments"), comments);
    Comments->setAccessibleDescription(QStringLiteral("Описание"));
    Comments->setGeometry(z(88), z(88), z(179), z(52));
    Comments->setWordWrap(true);
    // the description fills its four lines in the screen font's narrower size
    QFont small = look::screenFont(true);
    small.setPixelSize(toolkit::scaledPixels(10));
    Comments->setFont(small);
    QFont tiny = small;
    tiny.setPixelSize(toolkit::scaledPixels(9));
    tiny.setBold(false);
    Licence->setFont(tiny);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1 = look::named(new QPushButton(look::icon(QStyle::SP_DialogApplyButton), QStringLiteral("OK"), this),
                          QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setGeometry(z(112), z(176), z(75), z(25));
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    toolkit::handle(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // left of OK, on the picture's edge: the box read aloud
    SpeakButton = look::named(new QToolButton(this), QStringLiteral("SpeakButton"), QStringLiteral("Читать вслух"));
    SpeakButton->setIcon(look::icon(QStyle::SP_MediaVolume));
    SpeakButton->setToolTip(QStringLiteral("Прочитать вслух"));
    SpeakButton->setGeometry(z(8), z(176), z(25), z(25));
    SpeakButton->setVisible(toolkit::voice().present());
    toolkit::handle(SpeakButton, &QToolButton::clicked, this, [this] { SpeakClick(); });
    connect(&toolkit::voice(), &toolkit::Voice::lost, SpeakButton, &QWidget::hide);
}

// The button is a toggle: a click while the voice is speaking stops it, and the next click reads
// from the beginning. Presence is checked again because the voice can be lost after the controls
// were built.
void TAboutBox::SpeakClick()
{
    toolkit::Voice &v = toolkit::voice();
    if (!v.present())
        return;
    if (v.speaking())
        return v.stop();
    v.say(toolkit::speechText(QStringList{ProductName->text(), Version->text(), Comments->text()}.join(QLatin1Char('\n'))));
    // (the licence is for grown-ups: not read to a child)
}

// The box is hidden, not destroyed, so its controls and picture are kept for the next show.
void TAboutBox::BitBtn1Click()
{
    hide();
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // Filled once: later shows find a pixmap and skip this. If the built-in picture is null, the
    // label stays empty and the box still opens. The label aligns to the top left and is only as
    // large as the box, so at scale 1 the 298 x 213 corner is visible.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(builtinPicture().copy(0, 0, 1023, 765));
    QDialog::showEvent(event);
}

// Speech is stopped here and not in the OK handler, so closing the box by its title bar or the
// Escape key silences it as well.
void TAboutBox::hideEvent(QHideEvent *event)
{
    if (toolkit::voice().speaking())
        toolkit::voice().stop();
    QDialog::hideEvent(event);
    // the screen beneath becomes the active window again
    toolkit::Activation &a = toolkit::Activation::get();
    // Activation passes on only if this box still holds it; a window activated in the meantime
    // keeps its place.
    if (a.current() == this)
        a.activate(a.top());
}
