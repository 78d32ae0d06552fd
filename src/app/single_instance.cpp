/*
 * Keeps one program per session name. claim tries the lock file; the winner listens on a local
 * socket, and a later start connects, sends its file path as one UTF-8 line and waits for
 * "shown\n". The owner's answer slot replies, closes the connection, then hands the path to
 * reveal_. The constructor only prepares the lock and the server; nothing is answered until claim
 * has run.
 */
#include "app/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace tingxie {

namespace {

const QByteArray kShown = "shown\n";

QString lockPath(const QString& serverName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty or uncreatable runtime folder falls back to the temporary folder, so a path is
    // still returned.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    return QDir(folder).filePath(serverName + QStringLiteral(".lock"));
}

}  // namespace

SingleInstance::SingleInstance(const QString& serverName, Reveal reveal, QObject* parent)
    : QObject(parent),
      serverName_(serverName),
      reveal_(std::move(reveal)),
      server_(new QLocalServer(this)),
      lock_(std::make_unique<QLockFile>(lockPath(serverName)))
{
    // Only a dead owner makes the lock stale, however long the program runs.
    lock_->setStaleLockTime(0);
    // Only the same user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameForThisSession()
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    // A Wayland display name may be a path, and '/' cannot stand in the lock file name built from
    // this. Example: uid 1000 on ":0" gives "tingxie-1000-:0".
    display.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("tingxie-%1-%2").arg(getuid()).arg(display);
}

SingleInstance::Start SingleInstance::claim(const QString& filePath, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The do-while means that even a timeout of 0 tries the lock and a hand-over once.
    do {
        if (lock_->tryLock(0)) {
            listen();
            return Start::First;
        }
        // The owner may have the lock but not be listening yet: ask again shortly.
        if (handOver(filePath, static_cast<int>(qMax<qint64>(deadline.remainingTime(), 1000))))
            return Start::HandedOver;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    std::fputs("tingxie: 另一个 Tingxie 正在运行，但没有应答\n", stderr);
    // With neither lock nor a reachable owner by the deadline, the message is printed and the
    // start still reports HandedOver.
    return Start::HandedOver;
}

bool SingleInstance::listen()
{
    // Whatever is left at our name belongs to a program that has ended: the lock is ours.
    QLocalServer::removeServer(serverName_);
    return server_->listen(serverName_);
}

bool SingleInstance::handOver(const QString& filePath, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(filePath.toUtf8() + '\n');
    socket.flush();
    QDeadlineTimer deadline(timeoutMs);
    // Waits until a whole line is buffered, the deadline passes or waitForReadyRead fails, as when
    // the owner disconnects.
    while (!socket.canReadLine() && !deadline.hasExpired()
           && socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.readLine() != kShown)
        std::fputs("tingxie: 另一个 Tingxie 正在运行，但没有应答\n", stderr);
    return true;
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // readyRead may fire before the newline arrives; a later call then reads the line.
            if (!socket->canReadLine())
                return;
            // chopped(1) drops the newline that canReadLine made sure of.
            const QString filePath = QString::fromUtf8(socket->readLine()).chopped(1);
            // The answer goes first: the later start need not wait for the file to open.
            socket->write(kShown);
            socket->flush();
            socket->disconnectFromServer();
            reveal_(filePath);
        });
    }
}

}  // namespace tingxie
