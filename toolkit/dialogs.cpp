// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"
#include "activation.h"
#include "services.h"

#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace toolkit {

namespace {

// A message is shown as the plain text it is, never read as markup, and
// drawn as a plain label: a label that answers the mouse lays its text out as a
// document again and again while the box finds its size, and the welcome
// box then costs more than the whole main window.
void showAsPlainText(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    // on taller screens the text grows as the screens' text does
    if (textScale() > 1) {
        QFont f = box.font();
        if (f.pixelSize() > 0)
            f.setPixelSize(qRound(f.pixelSize() * textScale()));
        else
            f.setPointSizeF(f.pointSizeF() * textScale());
        box.setFont(f);
    }
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setTextInteractionFlags(Qt::NoTextInteraction);
}

// A box that finds its size once, as it is shown. A message box measures
// its word-wrapped text afresh at every layout request (with wrapping off,
// then on, then its height for the width found: each a layout of every
// line), and showing one raises several; once shown, with its text and font
// set, a request changes nothing, and the layout itself still follows it.
class MeasuredOnce : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest && m_sized)
            return QDialog::event(e);
        return QMessageBox::event(e);
    }
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e);
        m_sized = true;
    }
    void changeEvent(QEvent *e) override
    {
        // a new font or style: measured again
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            m_sized = false;
        QMessageBox::changeEvent(e);
    }

private:
    bool m_sized = false;
};

} // namespace

void platformMessageBox(QWidget *parent, const QString &text)
{
    MeasuredOnce box(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent);
    showAsPlainText(box);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setAccessibleName(QStringLiteral("Сообщение"));
    box.exec();
}

void platformErrorBox(QWidget *parent, const QString &text)
{
    MeasuredOnce box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    showAsPlainText(box);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setAccessibleName(QStringLiteral("Ошибка"));
    box.exec();
}

QString platformInputBox(QWidget *parent, const QString &caption, const QString &prompt,
                         const QString &defaultText)
{
    bool ok = false;
    QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : defaultText;
}

bool platformQuestionBox(QWidget *parent, const QString &text)
{
    MeasuredOnce box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
    showAsPlainText(box);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setAccessibleName(QStringLiteral("Вопрос"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void showMessage(QWidget *parent, const QString &text)
{
    Activation::ModalBox box(Activation::get(), true);
    Services::get().messageBox(parent, text);
}

void showError(QWidget *parent, const QString &text)
{
    Activation::ModalBox box(Activation::get(), false);
    Services::get().errorBox(parent, text);
}

QString inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                 const QString &defaultText)
{
    Activation::ModalBox box(Activation::get(), false);
    return Services::get().inputBox(parent, caption, prompt, defaultText);
}

bool ask(QWidget *parent, const QString &text)
{
    Activation::ModalBox box(Activation::get(), false);
    return Services::get().confirm(parent, text);
}

namespace {
struct QuitGuards {
    QList<QPair<QPointer<QObject>, std::function<QString()>>> guards;
    QList<QPair<QPointer<QObject>, std::function<void()>>> actions;
    bool agreed = false;
};
QuitGuards &quitGuards()
{
    static QuitGuards g;
    return g;
}
} // namespace

void addQuitGuard(QObject *owner, std::function<QString()> guard)
{
    quitGuards().guards.append({QPointer<QObject>(owner), std::move(guard)});
}

bool mayQuit(QWidget *parent)
{
    QuitGuards &g = quitGuards();
    if (g.agreed)
        return true;
    for (const auto &[owner, guard] : g.guards) {
        if (!owner)
            continue;
        const QString loss = guard();
        if (!loss.isEmpty() && !ask(parent, loss))
            return false;
    }
    g.agreed = true;
    return true;
}

void atQuit(QObject *owner, std::function<void()> action)
{
    quitGuards().actions.append({QPointer<QObject>(owner), std::move(action)});
}

void quitting()
{
    // each action is its own guard against running twice
    for (const auto &[owner, action] : quitGuards().actions)
        if (owner)
            action();
}

void resetQuitGuards()
{
    quitGuards() = QuitGuards();
}

} // namespace toolkit
