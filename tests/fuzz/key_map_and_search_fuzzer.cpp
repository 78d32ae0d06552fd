// The key map and the text search with arbitrary arguments: slider steps stay
// in their ranges, a match is a match where the direction says.
#include "dictation/text_search.h"
#include "fuzz_check.h"
#include "input/key_map.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace tingxie;
using tingxie::fuzz::check;

// Every context field comes from the fuzzer, including play states, slider values and skip seconds
// far outside normal ranges. Only properties that must hold for any context are checked.
void keyMap(FuzzedDataProvider& input) {
    KeyMapContext context;
    context.arrowKeyControl = input.ConsumeBool();
    context.hideKeyOption = input.ConsumeBool();
    context.playState = input.ConsumeIntegral<int>();
    context.volumeSliderValue = input.ConsumeIntegral<int>();
    context.rateSliderValue = input.ConsumeIntegral<int>();
    context.skipSecond = input.ConsumeIntegral<int>();
    context.fastSkipSecond = input.ConsumeIntegral<int>();
    // Half the time, the key code and shift come from small ranges so that real key combinations
    // come up often. Otherwise any int is tried.
    const int keyCode = input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 200) : input.ConsumeIntegral<int>();
    const int shift = input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 7) : input.ConsumeIntegral<int>();
    const KeyMapResult result = mapWindowKey(keyCode, shift, context);
    for (const KeyAction& action : result.actions) {
        if (action.kind == KeyActionKind::SetVolumeSlider) {
            check(action.value >= 0 && action.value <= 10, "volume slider in range");
            // The new volume must differ from the current slider value by exactly one, in either
            // direction. Together with the 0..10 range check, a current value far outside that
            // range allows no volume action at all.
            check(action.value - context.volumeSliderValue == 1 || context.volumeSliderValue - action.value == 1,
                  "volume moves one step");
        }
        if (action.kind == KeyActionKind::SetRateSlider) {
            check(action.value >= -3 && action.value <= 3, "rate slider in range");
        }
    }
    // Whenever hookAltKey returns a key, it must carry the same key code it was given.
    if (const auto hooked = hookAltKey(keyCode, shift)) {
        check(hooked->keyCode == keyCode, "the hook keeps the key");
    }
}

void search(FuzzedDataProvider& input) {
    // Only the values 0 to 2 are cast to a direction. The checks below single out Up and Down, so
    // the third value gets only the checks that hold for every direction.
    const auto direction = static_cast<SearchDirection>(input.ConsumeIntegralInRange(0, 2));
    TextSelection selection;
    // Starts and lengths near the text, including negative ones, are drawn often, but any
    // qsizetype is possible.
    selection.start = input.ConsumeBool() ? input.ConsumeIntegralInRange<qsizetype>(-2, 40)
                                          : input.ConsumeIntegral<qsizetype>();
    selection.length = input.ConsumeBool() ? input.ConsumeIntegralInRange<qsizetype>(-2, 40)
                                           : input.ConsumeIntegral<qsizetype>();
    // The search text takes at most 6 bytes and the text to search takes all remaining bytes, so
    // it must be consumed last.
    const std::string needle = input.ConsumeRandomLengthString(6);
    const std::string haystack = input.ConsumeRemainingBytesAsString();
    const QString searchText = QString::fromUtf8(needle.data(), static_cast<qsizetype>(needle.size()));
    const QString text = QString::fromUtf8(haystack.data(), static_cast<qsizetype>(haystack.size()));
    const auto match = findNextMatch(text, selection, searchText, direction);
    // An empty search text has no range to verify, so any position returned for it is accepted.
    if (!match || searchText.isEmpty()) {
        return;
    }
    const QString detail = QStringLiteral("[%1] in [%2] from %3+%4 dir %5")
                               .arg(searchText, text)
                               .arg(selection.start)
                               .arg(selection.length)
                               .arg(int(direction));
    check(*match >= 0 && *match + searchText.size() <= text.size(), "a match lies in the text", detail);
    // The match is compared ignoring case, so a match that differs from the search text only in
    // case passes.
    check(QStringView(text).sliced(*match, searchText.size()).compare(searchText, Qt::CaseInsensitive) == 0,
          "a match holds the search text", detail);
    // The selection start is clamped into the text first, so a negative start acts as 0 and a
    // start past the end acts as the end.
    const qsizetype start = std::clamp<qsizetype>(selection.start, 0, text.size());
    if (direction == SearchDirection::Up) {
        // Searching up, the whole match must end at or before the clamped start. Searching down,
        // it must begin at or after that start.
        check(*match + searchText.size() <= start, "up ends before the selection", detail);
    } else if (direction == SearchDirection::Down) {
        check(*match >= start, "down starts at the selection or behind it", detail);
    }
}

}  // namespace

// Both parts read from one provider in turn, so the key map uses the leading bytes and the search
// gets the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    keyMap(input);
    search(input);
    return 0;
}
