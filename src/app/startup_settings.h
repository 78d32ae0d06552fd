#pragma once

#include <QDate>
#include <QString>

namespace tingxie {

class SettingsStore;
struct SessionState;

// Dates kept in the settings file ("2026/12/12").
QString shortDateText(const QDate& date);

// Reads every setting into state in start-up order and converts the numbers;
// on the first start (no initDate yet) stores today as initDate.
void loadStartupSettings(SettingsStore& store, SessionState& state, const QDate& today);

}  // namespace tingxie
