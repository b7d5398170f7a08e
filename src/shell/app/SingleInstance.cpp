#include "shell/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace qv {

namespace {

constexpr char kRaise[] = "raise\n";
constexpr int kTurnPatienceMs = 5'000;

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

TSingleInstance::Listening TSingleInstance::Listen()
{
    // Listening with access options puts a new socket in the name's place even while another program listens
    // on it, so programs take turns: each in its turn asks once more whether one answers by that name, and
    // only a name that nobody answers, left over from a program that crashed, is taken.
    QLockFile turn(QDir::temp().filePath(ServerName() + QStringLiteral(".lock")));
    // Without a turn within that time it goes on as if it had one.
    static_cast<void>(turn.tryLock(kTurnPatienceMs));
    if (RaiseRunningInstance())
        return Listening::AnotherRuns;
    QLocalServer::removeServer(ServerName());
    return server_.listen(ServerName()) ? Listening::Yes : Listening::No;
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
