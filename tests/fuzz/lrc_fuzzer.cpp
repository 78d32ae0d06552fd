// The LRC reader: entries in order of time, none before 0, equal times in the
// order of their lines, and every text a piece of the line it came from.
#include "app/text_files.h"
#include "fuzz_check.h"
#include "subtitles/lrc_parser.h"

using tingxie::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tingxie::LrcContent content = tingxie::parseLrc(bytes);
    const QStringList lines = tingxie::splitLines(tingxie::decodeText(bytes));

    // Each entry is placed on the first line at or after its predecessor's
    // (for an equal time) that holds its text; a misordered entry finds none.
    qsizetype line = 0;
    for (qsizetype i = 0; i < content.entries.size(); ++i) {
        const tingxie::LrcEntry& entry = content.entries[i];
        check(entry.timeMs >= 0, "no entry is due before 0", entry.text);
        if (i > 0) {
            const tingxie::LrcEntry& before = content.entries[i - 1];
            check(before.timeMs <= entry.timeMs, "entries in order of time", entry.text);
            if (before.timeMs != entry.timeMs)
                line = 0;
        }
        while (line < lines.size() && !lines[line].contains(entry.text))
            ++line;
        check(line < lines.size(), "every text is a piece of its line, equal times in file order", entry.text);
    }
    return 0;
}
