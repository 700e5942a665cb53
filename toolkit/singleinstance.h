// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace toolkit {

// One copy of the program per account: a second copy started by the same
// user finds the first, asks it to come to the front, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the same for every copy of one account
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;
    // another copy answered and was asked to come to the front
    bool otherRunning() const { return m_other; }
    // the name for this account
    static QString accountName();

signals:
    // a second copy asked this one to come to the front
    void woken();

private:
    QLocalServer *m_server = nullptr;
    bool m_other = false;
};

} // namespace toolkit
