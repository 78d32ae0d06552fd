/*
 * Lets end-to-end tests find, wait for and drive windows on the X display through xdotool.
 * findWindows runs one search of the visible windows by title and splits its output into window
 * ids. waitForWindow and disappears poll that search through waitUntil. xdotool hands any other
 * command to runTool, so its failures fail the test.
 */
#include "support/x_windows.h"

#include "support/test_files.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace tingxie::test {

QStringList findWindows(const QString& titlePattern)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern});
    search.waitForFinished(5000);
    // SkipEmptyParts drops the trailing newline, so a search with no match gives an empty list.
    return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The condition is tried before the deadline is checked, so even a time of zero gets one try.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString waitForWindow(const QString& titlePattern, int milliseconds)
{
    QString id;
    waitUntil(
        [&] {
            // value(0) is empty when nothing matched, which keeps the polling going.
            id = findWindows(titlePattern).value(0);
            return !id.isEmpty();
        },
        milliseconds);
    return id;
}

bool disappears(const QString& titlePattern, int milliseconds)
{
    return waitUntil([&] { return findWindows(titlePattern).isEmpty(); }, milliseconds);
}

void xdotool(const QStringList& arguments)
{
    runTool(QStringLiteral("xdotool"), arguments);
}

}  // namespace tingxie::test
