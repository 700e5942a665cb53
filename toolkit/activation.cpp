// SPDX-License-Identifier: GPL-3.0-or-later
#include "activation.h"
#include "dispatch.h"
#include "form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace toolkit {

Activation &Activation::get()
{
    static Activation *activation = new Activation;
    return *activation;
}

Activation::Activation()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, &Activation::platformFocus);
}

void Activation::reset()
{
    m_current = nullptr;
    m_pending = nullptr;
    m_main = nullptr;
    m_top = nullptr;
    m_floating = nullptr;
    m_boxMarker = false;
    m_floatingHadFocus = false;
    m_depth = 0;
    m_boxes = 0;
}

void Activation::activate(QWidget *w)
{
    if (!w)
        return;
    if (m_depth > 0) {
        m_pending = w;
        return;
    }
    run(w);
    flushPending();
}

void Activation::run(QWidget *w)
{
    if (w == m_current && !m_boxMarker)
        return;
    m_current = w;
    m_boxMarker = false;
    if (w == m_floating)
        m_floatingHadFocus = false;
    if (auto *form = qobject_cast<Form *>(w))
        dispatch(form, [form] { form->FormActivate(); });
}

void Activation::flushPending()
{
    while (m_depth == 0 && m_pending) {
        QWidget *w = m_pending;
        m_pending = nullptr;
        run(w);
    }
}

void Activation::screenHidden(QWidget *w)
{
    if (m_top == w)
        m_top = m_main;
}

void Activation::screenClosed(QWidget *w)
{
    screenHidden(w);
    if (m_current == w)
        m_current = nullptr;
}

void Activation::platformFocus(QWindow *window)
{
    // Boxes and handlers manage activation themselves; focus that went to
    // another application arrives here as null and changes nothing.
    if (!window || m_depth > 0 || m_boxes > 0)
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() != window || !w->isVisible())
            continue;
        if (w == m_floating) {
            m_floatingHadFocus = true;
            activate(w);
        } else if (w == m_top) {
            // Just after the About box was opened the platform may hand focus
            // to the screen beneath for a moment (a menu closing) before the
            // box gets it: only a click on the screen once the box has had
            // focus makes the screen active again.
            if (m_current == m_floating && !m_floatingHadFocus)
                return;
            activate(w);
        }
        return;
    }
}

Activation::HandlerScope::HandlerScope()
{
    ++Activation::get().m_depth;
}

Activation::HandlerScope::~HandlerScope()
{
    Activation &a = Activation::get();
    if (--a.m_depth == 0)
        a.flushPending();
}

Activation::ModalBox::ModalBox(Activation &a, bool countsAsActivation)
    : m_a(a), m_beneath(a.m_current), m_counts(countsAsActivation)
{
    ++m_a.m_boxes;
    m_a.m_boxMarker = true;
}

Activation::ModalBox::~ModalBox()
{
    --m_a.m_boxes;
    if (!m_counts) {
        m_a.m_boxMarker = false;
        return;
    }
    if (m_beneath)
        m_a.activate(m_beneath);
    else
        m_a.m_boxMarker = false;
}

} // namespace toolkit
