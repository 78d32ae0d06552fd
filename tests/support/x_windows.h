#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tingxie::test {

// What end-to-end tests see of the X display, through xdotool.

// Ids of the visible windows whose title matches the pattern.
QStringList findWindows(const QString& titlePattern);
// The first such window to appear within the time; empty when none did.
QString waitForWindow(const QString& titlePattern, int milliseconds);
// True once no such window is visible, within the time.
bool disappears(const QString& titlePattern, int milliseconds);
// Asks again every 50 ms until condition holds (true) or the time is up (false).
bool waitUntil(const std::function<bool()>& condition, int milliseconds);
// Runs xdotool with the arguments; a failure fails the test.
void xdotool(const QStringList& arguments);

}  // namespace tingxie::test
