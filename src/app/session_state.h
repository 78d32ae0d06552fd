#pragma once

#include "input/key_bindings.h"

#include <QString>
#include <cstdint>

namespace tingxie {

// The main window's shared fields: settings read at start, the dictation
// file, the repeat bounds, option switches. One instance, owned by the main
// window and handed by reference to each subsystem.
struct SessionState {
    // From the settings file at start-up.
    std::int16_t skipSecond = 1;
    std::int16_t fastSkipSecond = 3;
    std::int16_t bodyFontSize = 12;
    // Seconds playback moves back when it resumes from a pause; 0 = off.
    std::int16_t resumeRewindSecond = 0;
    // Which keys start which command (key dialog).
    KeyBindings keyBindings;
    QString msgNumber = QStringLiteral("0");
    QString msgVersion = QStringLiteral("0");
    std::int16_t msgInterval = 3;
    QString msgDate = QStringLiteral("1/1/2001");
    QString initDate;

    std::int64_t appProcessId = 0;
    std::int16_t scrollBarWidth = 0;  // twips

    // Dictation document.
    QString fileTip;
    QString bodyFileName;
    bool bodyModified = false;
    bool resizingTxtBody = false;
    bool bodyOverlapsCompare = false;

    // Compare area: its usage hint has been shown once.
    bool wbHintShown = false;

    // Repeat section, whole seconds; -1 = no end.
    std::int32_t repeatStartSecond = 0;
    std::int32_t repeatEndSecond = -1;

    // Options.
    bool globalControl = false;
    bool arrowKeyControl = false;

    QString mediaFileFilter;
    QString pressedLetters;

    // Main window layout, twips.
    std::int32_t designScaleWidth = 0;
    std::int32_t designScaleHeight = 0;
    bool wasMinimized = false;

    bool timerWasEnabled = false;
};

}  // namespace tingxie
