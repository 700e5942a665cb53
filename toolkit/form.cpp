// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"
#include "activation.h"
#include "layout.h"
#include "services.h"

#include <QCloseEvent>

namespace toolkit {

Form::Form(const QString &name, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(name);
    // Full screen is borderless by itself. The frameless hint is left off:
    // some window managers then refuse a modal box its focus and the two
    // trade it back and forth without end.
    setWindowTitle(QStringLiteral("Мыслебор"));
    readScreenSize();
}

void Form::readScreenSize()
{
    const QSize size = Services::get().screenSize();
    screenWidth = size.width();
    screenHeight = size.height();
}

long Form::t(Frac f) const
{
    return toolkit::t(screenHeight, f);
}

void Form::showScreen()
{
    prepare();
    const QSize size = Services::get().screenSize();
    setGeometry(0, 0, size.width(), size.height());
    showFullScreen();
    raise();
    activateWindow();
    Activation &a = Activation::get();
    a.setTop(this);
    a.activate(this);
}

void Form::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Activation::get().screenClosed(this);
}

void Form::hideScreen()
{
    hide();
    Activation::get().screenHidden(this);
}

} // namespace toolkit
