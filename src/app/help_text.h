#pragma once

#include <QString>
#include <QStringList>
#include <utility>

namespace tingxie {

// The manual shown under "使用说明：", lines joined by CR LF.
QString manualText();

// The filter of the media open dialog, "description|patterns|..." (20 entries).
QString mediaFileFilter();

// The option list's entries, by index.
enum OptionIndex {
    kOptionArrowKeys = 0,
    kOptionSubtitles = 1,
    kOptionGlobalControl = 2,
    kOptionHideKey = 3,
};
QStringList optionEntries();

}  // namespace tingxie
