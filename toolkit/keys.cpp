#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace toolkit {

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        // a dialog's own buttons keep the dialog's rules
        if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void enterPressesButtons(QApplication &app)
{
    static const char *const kInstalled = "myslebor-enter-presses-buttons";
    if (app.property(kInstalled).toBool())
        return;
    app.installEventFilter(new EnterPresses(&app));
    app.setProperty(kInstalled, true);
}

} // namespace toolkit
