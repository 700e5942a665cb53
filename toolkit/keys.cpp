// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QPushButton>

#include "services.h"

namespace toolkit {

namespace {

// Installed on the application, so it sees the events of every object in the main thread before
// they do. Returning false lets an event go on as usual; true ends it here.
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
        // Enter on the number pad carries KeypadModifier, so that one is masked out; Ctrl+Enter
        // and the like pass through untouched.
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

// Scales only the marker sizes and label spacings listed, from what the wrapped style reports;
// other metrics pass unchanged. A marker of 13 at a text scale of 1.5 becomes 20.
class GrowingMarkers : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return qRound(base * textScale());
        default:
            return base;
        }
    }
};

} // namespace

void markersGrowWithText(QApplication &app)
{
    // dynamic_cast because the class has no Q_OBJECT, which qobject_cast needs.
    if (dynamic_cast<GrowingMarkers *>(app.style()))
        return;
    // over the style in use, which the proxy takes over
    QApplication::setStyle(new GrowingMarkers(QApplication::style()->name()));
}

void enterPressesButtons(QApplication &app)
{
    // The mark is a property of the application, as the filter is its child: both go with it, and
    // a new QApplication starts without either.
    static const char *const kInstalled = "myslebor-enter-presses-buttons";
    if (app.property(kInstalled).toBool())
        return;
    app.installEventFilter(new EnterPresses(&app));
    app.setProperty(kInstalled, true);
}

} // namespace toolkit
