// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace toolkit {

namespace {

// A local socket by its name; false if the path is too long for one.
bool socketAddress(const QString &name, sockaddr_un *address, QByteArray *path)
{
    *path = QFile::encodeName(SingleInstance::socketPath(name));
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (size_t(path->size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path->constData(), size_t(path->size()));
    return true;
}

} // namespace

// A plain local socket (no network library loaded for it at start): a copy
// that connects asks the first to come to the front by connecting.
SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent)
{
    sockaddr_un address;
    if (!socketAddress(name, &address, &m_path))
        return; // copies are simply not joined
    {
        const int first = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (first >= 0) {
            const int said = ::connect(first, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            // connected, or the first copy's queue full: it is there
            if (said == 0 || errno == EAGAIN) {
                const char show[] = "show\n";
                if (said == 0)
                    (void)::send(first, show, sizeof show - 1, MSG_NOSIGNAL);
                ::close(first);
                m_other = true;
                return;
            }
            ::close(first);
        }
    }
    // nobody answers: a socket left by a copy that crashed is taken over
    ::unlink(m_path.constData());
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0)
        return;
    // only this account may connect: the socket made with no rights for others
    const mode_t before = ::umask(0077);
    const bool bound = ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(before);
    if (!bound || ::listen(m_socket, 8) != 0) {
        ::close(m_socket);
        m_socket = -1;
        return; // if it cannot listen, copies are simply not joined
    }
    auto *notifier = new QSocketNotifier(qintptr(m_socket), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        for (int c; (c = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(c);
            emit woken();
        }
    });
}

SingleInstance::~SingleInstance()
{
    if (m_socket < 0)
        return;
    ::close(m_socket);
    ::unlink(m_path.constData());
}

QString SingleInstance::socketPath(const QString &name)
{
    // the account's own folder for sockets where the session has one (no
    // other account's copy, nor another test run's, meets ours there); the
    // folder for temporary files where it has not
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    const QByteArray folder = QFile::encodeName(runtime);
    const bool own = !runtime.isEmpty() && ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode)
                     && st.st_uid == ::getuid();
    return (own ? runtime : QDir::tempPath()) + QLatin1Char('/') + name;
}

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
