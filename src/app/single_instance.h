#pragma once

#include <QObject>
#include <functional>

class QLocalServer;

namespace tingxie {

// A second start of the program while the first is hidden shows the first
// one (with the second start's file) instead of starting again.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Receives the second start's command line; true when the running
    // program was hidden and has shown itself.
    using Reveal = std::function<bool(const QString& commandLine)>;

    SingleInstance(const QString& serverName, Reveal reveal, QObject* parent = nullptr);

    // One name per user and display: a hidden program is hidden on its display.
    static QString serverNameForThisSession();

    // Asks a running program to show itself; true when it did, so this start should end.
    static bool handOver(const QString& serverName, const QString& commandLine);

    // Starts answering later starts.
    bool listen();

private:
    void answer();

    QString serverName_;
    Reveal reveal_;
    QLocalServer* server_;
};

}  // namespace tingxie
