#include "form.h"
#include "activation.h"
#include "layout.h"
#include "services.h"

namespace toolkit {

Form::Form(const QString &name, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(name);
    setWindowFlag(Qt::FramelessWindowHint);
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
    const QSize size = Services::get().screenSize();
    setGeometry(0, 0, size.width(), size.height());
    showFullScreen();
    raise();
    activateWindow();
    Activation &a = Activation::get();
    a.setTop(this);
    a.activate(this);
}

void Form::hideScreen()
{
    hide();
    Activation::get().screenHidden(this);
}

} // namespace toolkit
