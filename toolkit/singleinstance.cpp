// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>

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

QString SingleInstance::accountName()
{
    return QStringLiteral("myslebor-%1").arg(getuid());
}

} // namespace toolkit
