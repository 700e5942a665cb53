// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "activation.h"
#include "dialogs.h"
#include "error.h"

#include <QObject>
#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace toolkit {

// Runs a handler. An error it raises is shown in the standard error box with
// its own text and the rest of the handler is skipped. Returns whether the
// handler ran to its end.
template<typename F>
bool dispatch(QWidget *owner, F &&handler)
{
    Activation::HandlerScope scope;
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const Error &e) {
        showError(owner, e.text());
    } catch (const std::exception &e) {
        showError(owner, QString::fromUtf8(e.what()));
    }
    return false;
}

// Connects a signal to a handler that runs through dispatch().
template<typename Sender, typename Signal, typename F>
void handle(Sender *sender, Signal signal, QWidget *owner, F handler)
{
    QObject::connect(sender, signal, owner, [owner, handler](auto &&...) { dispatch(owner, handler); });
}

} // namespace toolkit
