#include "dialogs.h"
#include "activation.h"
#include "services.h"

#include <QInputDialog>
#include <QMessageBox>

namespace toolkit {

void platformMessageBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setAccessibleName(QStringLiteral("Сообщение"));
    box.exec();
}

void platformErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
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

} // namespace toolkit
