#include "shell/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace qv {

namespace {

constexpr char kRaise[] = "raise\n";

}  // namespace

TSingleInstance::TSingleInstance(QObject* parent) : QObject(parent), server_(this)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::OnConnection);
}

QString TSingleInstance::ServerName()
{
    const QString home = QDir(QDir::homePath()).canonicalPath();
    const QByteArray hash = QCryptographicHash::hash(home.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("quorvane-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash.left(24)));
}

bool TSingleInstance::RaiseRunningInstance(std::chrono::milliseconds patience)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    const int wait = static_cast<int>(patience.count());
    if (!socket.waitForConnected(wait))
        return false;
    socket.write(kRaise);
    socket.waitForBytesWritten(wait);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen()
{
    if (server_.listen(ServerName()))
        return true;
    // Nobody answered before, so the name is left over from a program that crashed.
    QLocalServer::removeServer(ServerName());
    return server_.listen(ServerName());
}

void TSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("raise"))
                Q_EMIT RaiseRequested();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

}  // namespace qv
