// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

namespace toolkit {

// One copy of the program per session: a second copy started in the same
// login session on the same display finds the first, asks it to come to the
// front, and ends; another session of the same account runs its own.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the same for every copy of one session
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;
    // another copy answered and was asked to come to the front
    bool otherRunning() const { return m_other; }
    // the name for this session: the account, the login session and the display
    static QString sessionName(const QProcessEnvironment &env);
    // the socket's file for a name: in the session's runtime folder when it
    // has one of this account's, else in the folder for temporary files
    static QString socketPath(const QString &name);

signals:
    // a second copy asked this one to come to the front
    void woken();

private:
    int m_socket = -1; // listening, in the first copy
    QByteArray m_path; // the socket's file
    bool m_other = false;
};

} // namespace toolkit
