// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>

#include <unistd.h>

namespace toolkit {

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent)
{
    {
        QLocalSocket first;
        first.connectToServer(name);
        if (first.waitForConnected(500)) {
            first.write("show\n");
            first.waitForBytesWritten(500);
            first.disconnectFromServer();
            m_other = true;
            return;
        }
    }
    // nobody answers: a socket left by a copy that crashed is taken over
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit woken();
        }
    });
    m_server->listen(name); // if it cannot listen, copies are simply not joined
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::sessionName(const QProcessEnvironment &env)
{
    // Two sessions of one account (a terminal server, two thin clients, a
    // remote desktop beside the local one) each run their own copy: the login
    // session and the display tell them apart. Characters a socket name
    // cannot hold become '_'.
    QString session = env.value(QStringLiteral("XDG_SESSION_ID"));
    const QString display = env.value(QStringLiteral("WAYLAND_DISPLAY"), env.value(QStringLiteral("DISPLAY")));
    QString key = QStringLiteral("myslebor-%1").arg(getuid());
    for (const QString &part : {session, display})
        if (!part.isEmpty())
            key += u'-' + part;
    for (QChar &c : key)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.')
            c = u'_';
    return key.left(100);
}

} // namespace toolkit
