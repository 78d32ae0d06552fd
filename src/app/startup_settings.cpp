/*
 * Fills SessionState from the settings store at start-up. Each value is read with its default,
 * numbers go through settingToInt16 or its floored variant, out-of-range values fall back, and a
 * first start records today's date.
 */
#include "app/startup_settings.h"

#include "app/session_state.h"
#include "app/settings_store.h"
#include "app/setup_rules.h"

namespace tingxie {

QString shortDateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/M/d"));
}

void loadStartupSettings(SettingsStore& store, SessionState& state, const QDate& today)
{
    state.msgDate = store.readSetting(QStringLiteral("msgDate"), QStringLiteral("1/1/2001"));
    state.initDate = store.readSetting(QStringLiteral("initDate"), QString());
    state.msgNumber = store.readSetting(QStringLiteral("msgNumber"), QStringLiteral("0"));
    state.msgVersion = store.readSetting(QStringLiteral("msgVersion"), QStringLiteral("0"));
    // Only msgInterval drops its fraction downwards; the other numbers round half to even.
    state.msgInterval = settingToFlooredInt16(store.readSetting(QStringLiteral("msgInterval"), QStringLiteral("3")), 3);
    state.skipSecond = settingToInt16(store.readSetting(QStringLiteral("SkipSecond"), QStringLiteral("1")), 1);
    state.fastSkipSecond = settingToInt16(store.readSetting(QStringLiteral("FastSkipSecond"), QStringLiteral("3")), 3);
    state.bodyFontSize = settingToInt16(store.readSetting(QStringLiteral("BodyFontSize"), QStringLiteral("12")), 12);
    // A stored size outside 6 to 72, such as "100", falls back to 12.
    if (!isBodyFontSize(state.bodyFontSize))
        state.bodyFontSize = 12;
    state.resumeRewindSecond = settingToInt16(store.readSetting(QStringLiteral("ResumeRewindSecond"), QStringLiteral("0")), 0);
    // A negative rewind such as "-5" is read as 0.
    if (state.resumeRewindSecond < 0)
        state.resumeRewindSecond = 0;
    state.keyBindings = readKeyBindings(store);
    // A stored initDate of blanks also reads as empty, so it is replaced like a missing one.
    if (state.initDate.isEmpty()) {
        state.initDate = shortDateText(today);
        store.writeSetting(QStringLiteral("initDate"), state.initDate);
    }
}

}  // namespace tingxie
