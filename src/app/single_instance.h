#pragma once

#include <QLockFile>
#include <QObject>
#include <functional>
#include <memory>

class QLocalServer;

namespace tingxie {

// One program per user and display. The first start holds a lock file and
// answers at a local socket; every later start hands its file over to it
// and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Receives a later start's file (absolute, or empty when it named none).
    using Reveal = std::function<void(const QString& filePath)>;

    enum class Start { First, HandedOver };

    SingleInstance(const QString& serverName, Reveal reveal, QObject* parent = nullptr);
    ~SingleInstance() override;

    // One name per user and display: a hidden program is hidden on its display.
    static QString serverNameForThisSession();

    // Becomes the program that answers later starts, or hands filePath to the
    // one that does. The socket is removed only while the lock is ours, so a
    // live program's socket is never taken away.
    Start claim(const QString& filePath, int timeoutMs = 10000);

private:
    void answer();
    bool listen();
    // Connected to a live program: true even when it answered nothing.
    bool handOver(const QString& filePath, int timeoutMs);

    QString serverName_;
    Reveal reveal_;
    QLocalServer* server_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace tingxie
