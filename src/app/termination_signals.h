#pragma once

#include <QObject>

class QSocketNotifier;

namespace tingxie {

// SIGTERM, SIGHUP and SIGINT as a Qt signal on the main thread: the handler
// only writes the signal's number into a socket pair, which a socket notifier
// reads. One instance at a time; the default actions return when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Ends the program as the signal would have without a handler.
    [[noreturn]] static void endWith(int signalNumber);

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tingxie
