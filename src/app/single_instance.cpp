#include "app/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace tingxie {

namespace {

constexpr int kWaitMs = 2000;
const QByteArray kShown = "shown\n";
const QByteArray kRunning = "running\n";

}  // namespace

SingleInstance::SingleInstance(const QString& serverName, Reveal reveal, QObject* parent)
    : QObject(parent), serverName_(serverName), reveal_(std::move(reveal)), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

QString SingleInstance::serverNameForThisSession()
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    display.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("tingxie-%1-%2").arg(getuid()).arg(display);
}

bool SingleInstance::handOver(const QString& serverName, const QString& commandLine)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(commandLine.toUtf8() + '\n');
    socket.flush();
    while (!socket.canReadLine() && socket.waitForReadyRead(kWaitMs)) {
    }
    return socket.readLine() == kShown;
}

bool SingleInstance::listen()
{
    if (server_->listen(serverName_))
        return true;
    // Nobody answered at this name (handOver came first), so it is left over from a crash.
    QLocalServer::removeServer(serverName_);
    return server_->listen(serverName_);
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QString commandLine = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write(reveal_(commandLine) ? kShown : kRunning);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

}  // namespace tingxie
