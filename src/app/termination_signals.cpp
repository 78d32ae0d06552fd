/*
 * The handler writes one byte per signal into a non-blocking socket pair, and a notifier reads it
 * in the event loop. The ends sit at file scope because the handler gets no object to reach them
 * through.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace tingxie {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// [0] written by the handler, [1] read by the notifier; neither end ever blocks.
int pipeEnds[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // write can change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // When the buffer is full, the write fails instead of blocking, and that signal is lost.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = savedErrno;
}

void setAction(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    for (int signalNumber : kSignals)
        setAction(signalNumber, onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    // The default actions return before the ends close, so no handler writes to a closed
    // descriptor.
    for (int signalNumber : kSignals)
        setAction(signalNumber, SIG_DFL);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(pipeEnds[1], &byte, 1) == 1)
        emit received(byte);
}

void TerminationSignals::endWith(int signalNumber)
{
    setAction(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    // Example: SIGTERM, signal 15, exits with 143.
    std::_Exit(128 + signalNumber);  // a signal that was blocked
}

}  // namespace tingxie
