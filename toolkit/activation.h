// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace toolkit {

// Keeps track of the program's active window and runs a form's FormActivate
// when the form becomes it: when it is shown, when the About box closes over
// it, when a message box closes over it. Focus that leaves for another
// application and comes back to the same window changes nothing.
//
// Inside a handler an activation waits until the outermost handler returns,
// so a box closing in the middle of a handler never re-enters it.
class Activation : public QObject {
    Q_OBJECT
public:
    static Activation &get();

    /* w became the program's active window */
    void activate(QWidget *w);
    QWidget *current() const { return m_current; }

    // The full-screen screen the player sees on top, and the main window
    // that is on top when no other screen is.
    void setMain(QWidget *w) { m_main = w; m_top = w; }
    void setTop(QWidget *w) { m_top = w; }
    void screenHidden(QWidget *w);
    // w was closed: it is no longer on top nor the active window
    void screenClosed(QWidget *w);
    QWidget *top() const { return m_top; }
    // a small window over the top screen (the About box): platform focus on it counts
    void setFloating(QWidget *w) { m_floating = w; }

    // forget everything (tests)
    void reset();

    // Running a handler: activations wait until the outermost one returns.
    class HandlerScope {
    public:
        HandlerScope();
        ~HandlerScope();
        HandlerScope(const HandlerScope &) = delete;
        HandlerScope &operator=(const HandlerScope &) = delete;
    };

    // A modal box over the current window. When it closes, the window beneath
    // is activated again if the box counts; otherwise it just stays current.
    class ModalBox {
    public:
        ModalBox(Activation &a, bool countsAsActivation);
        ~ModalBox();
        ModalBox(const ModalBox &) = delete;
        ModalBox &operator=(const ModalBox &) = delete;

    private:
        Activation &m_a;
        QPointer<QWidget> m_beneath;
        bool m_counts;
    };

private:
    Activation();
    void run(QWidget *w);
    void platformFocus(QWindow *window);
    void flushPending();

    QPointer<QWidget> m_current;
    QPointer<QWidget> m_pending;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_floating;
    bool m_boxMarker = false; // a box is the active window
    bool m_floatingHadFocus = false; // the platform has focused the About box since it was opened
    int m_depth = 0;
    int m_boxes = 0;
};

} // namespace toolkit
