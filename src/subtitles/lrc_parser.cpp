/*
 * Turns LRC file bytes into tags and a sorted list of timed lines. parseLrc decodes and splits the
 * text and trims spaces from each line, then makes two passes: the first measures the label length
 * on the first line holding a label and reads the tags, the second reads the timed lines with that
 * length and the offset tag. Labels are read by character position, not by looking for brackets,
 * so each label of a line must be exactly that long. loadLrc checks the path before reading, and
 * lrcBesideMedia looks for the file next to a media file.
 */
#include "subtitles/lrc_parser.h"

#include "app/text_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tingxie {

namespace {

// LRC files are small; anything this large was chosen by mistake.
constexpr qint64 kLargestLrcFile = 64 * 1024 * 1024;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Characters at 1-based position `from`, at most `count` of them, as the
// label rules count positions.
QStringView mid1(QStringView text, qsizetype from, qsizetype count)
{
    if (from < 1 || from > text.size())
        return {};
    // Example: mid1("[01:23.45]", 2, 2) gives "01"; a count running past the end is cut at the
    // end, and a position outside the text gives an empty view.
    return text.mid(from - 1, std::min(count, text.size() - from + 1));
}

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    // Only spaces are trimmed, not tabs; with nothing to trim the same string is returned without
    // a copy.
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

QString withoutTrailingSpaces(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.first(end).toString();
}

char16_t asciiLower(QChar c)
{
    const char16_t u = c.unicode();
    // Only A to Z are lowered, so the match does not depend on the locale.
    return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
}

// Where a lower-case opener first occurs in the line, ASCII letters of the
// line taken in lower case; -1 when nowhere.
qsizetype indexOfOpener(QStringView line, QLatin1StringView opener)
{
    // Every opener starts with "[".
    for (qsizetype at = line.indexOf(QLatin1Char('[')); at >= 0 && at + opener.size() <= line.size();
         at = line.indexOf(QLatin1Char('['), at + 1)) {
        // Index 0 is the "[" already found, so the comparison starts at 1; the loop condition
        // keeps at + i inside the line.
        qsizetype i = 1;
        while (i < opener.size() && asciiLower(line[at + i]) == static_cast<char16_t>(opener[i].unicode()))
            ++i;
        if (i == opener.size())
            return at;
    }
    return -1;
}

// Label length: on the first "[" followed by a digit, the digits, ":" and "."
// up to the closing "]" (or the line's end) after that digit, plus 3.
int measuredLabelLength(QStringView line)
{
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (line[i] != QLatin1Char('[') || !isAsciiDigit(line[i + 1]))
            continue;
        // Example: "[01:23.45]" matches at "[0" and counts "1:23.45", 7 characters, giving 10, the
        // full label length with "[", the first digit and "]".
        int count = 0;
        for (qsizetype j = i + 2; j < line.size() && line[j] != QLatin1Char(']'); ++j)
            if (isAsciiDigit(line[j]) || line[j] == QLatin1Char(':') || line[j] == QLatin1Char('.'))
                ++count;
        // Other characters before "]" are passed over without being counted.
        return count + 3;
    }
    // 0 means no label was found on this line; parseLrc then measures the next one.
    return 0;
}

struct Tag {
    QLatin1StringView opener;
    QString LrcContent::*target;
    const char* emptyValue;
};

// Each tag found takes the line's inside as its value; later tags look at
// what the earlier ones left of the line.
void readTags(QString line, LrcContent& content)
{
    static const Tag tags[] = {
        {QLatin1StringView("[ti:"), &LrcContent::title, "未知"},
        {QLatin1StringView("[ar:"), &LrcContent::artist, "未知"},
        {QLatin1StringView("[al:"), &LrcContent::album, "未知"},
        {QLatin1StringView("[by:"), &LrcContent::by, "未知"},
        {QLatin1StringView("[offset:"), &LrcContent::offsetText, "0"},
    };
    for (const Tag& tag : tags) {
        const qsizetype at = indexOfOpener(line, tag.opener);
        if (at < 0)
            continue;
        line.replace(at, tag.opener.size(), QString(tag.opener.size(), QLatin1Char(' ')));
        // Example: "[ti:Song]" becomes "    Song]", then "   Song" with its first and last
        // characters dropped, then "Song"; a later tag is searched for in this shortened line.
        line = trimSpaces(line.mid(1, line.size() - 2));
        content.*tag.target = line.isEmpty() ? QString::fromUtf8(tag.emptyValue) : line;
    }
}

double roundHalfToEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    // Exactly half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// The label's time in milliseconds, 0 for a time before the start; none when
// the label or the time after the offset does not fit 32 bits.
std::optional<qint32> labelTime(QStringView label, int length, double offset)
{
    // Minutes sit at positions 2 and 3, seconds at 5 and 6, hundredths at 8 and 9; example:
    // "[01:23.45]" with offset 0 gives 60000 + 23000 + 450 = 83450 ms.
    const double minutes = lrcNumberOf(mid1(label, 2, 2));
    const double seconds = length > 5 ? lrcNumberOf(mid1(label, 5, 2)) : 0;
    const QStringView fraction = mid1(label, 8, 2);
    const double hundredths = length > 8 && lrcFormsNumber(fraction) ? lrcNumberOf(fraction) : 0;
    const double labelMs = minutes * 60000 + seconds * 1000 + hundredths * 10;
    // A positive offset makes lines due earlier: an offset of 500 turns 83450 into 82950.
    const double time = roundHalfToEven(labelMs - offset);
    constexpr double kLowest = std::numeric_limits<qint32>::min();
    constexpr double kHighest = std::numeric_limits<qint32>::max();
    // The comparisons are negated so that a NaN fails them as well.
    if (!(labelMs >= kLowest && labelMs <= kHighest) || !(time <= kHighest))
        return std::nullopt;
    // An offset larger than the label's time: the line is due at once.
    return time < 0 ? qint32{0} : static_cast<qint32>(time);
}

void readTimedLine(QStringView line, int length, double offset, QList<LrcEntry>& entries)
{
    // The first label's minutes must form a number, so tag lines such as "[ti:..." add no entry.
    if (length == 0 || !lrcFormsNumber(mid1(line, 2, 2)))
        return;
    qsizetype count = 1;
    // Labels are counted back to back: each next minutes field sits length characters further on.
    // Example: with length 10, "[00:01.00][00:05.00]Hi" has 2 labels, the text starts at index 20,
    // and both times get the entry "Hi".
    while (lrcFormsNumber(mid1(line, count * length + 2, 2)))
        ++count;
    const QString text = withoutTrailingSpaces(line.mid(std::min(count * length, line.size())));
    for (qsizetype label = 0; label < count; ++label)
        if (const auto time = labelTime(mid1(line, label * length + 1, length), length, offset))
            entries.append({*time, text});
}

}  // namespace

bool lrcFormsNumber(QStringView text)
{
    const auto companion = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
    };
    if (text.size() == 1)
        return isAsciiDigit(text[0]);
    if (text.size() != 2)
        return false;
    const QChar a = text[0];
    const QChar b = text[1];
    // Example: "5 ", " 5", "-5" and ".5" form numbers; "ab" and "5]" do not.
    return (isAsciiDigit(a) && (isAsciiDigit(b) || companion(b))) || (companion(a) && isAsciiDigit(b));
}

double lrcNumberOf(QStringView text)
{
    std::string number;
    bool negative = false;
    bool signOrDigitSeen = false;
    bool digits = false;
    bool point = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        const bool digit = isAsciiDigit(c);
        const bool firstPoint = c == QLatin1Char('.') && !point;
        // A sign counts only before any digit, sign or point; any later sign ends the number.
        const bool leadingSign = (c == QLatin1Char('+') || c == QLatin1Char('-')) && !signOrDigitSeen && !point;
        if (!digit && !firstPoint && !leadingSign)
            break;
        signOrDigitSeen = true;
        digits = digits || digit;
        point = point || firstPoint;
        if (leadingSign)
            negative = c == QLatin1Char('-');
        else
            number.push_back(static_cast<char>(c.unicode()));
    }
    if (!digits)
        return 0.0;
    double value = 0.0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range) {
        // Too large, or too close to 0, for a double.
        const bool large = number.find_first_of("123456789") < number.find('.');
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    // Example: "- 1 2.5x" skips the blanks and stops at "x", giving -12.5.
    return negative ? -value : value;
}

LrcContent parseLrc(const QByteArray& fileBytes)
{
    QStringList lines = splitLines(decodeText(fileBytes));
    for (QString& line : lines)
        line = trimSpaces(line);

    LrcContent content;
    int labelLength = 0;
    for (const QString& line : lines) {
        if (labelLength == 0)
            labelLength = measuredLabelLength(line);
        readTags(line, content);
    }
    // Read after all tag lines, so the last "[offset:" in the file decides the offset, wherever it
    // stands.
    const double offset = lrcNumberOf(content.offsetText);
    for (const QString& line : lines)
        readTimedLine(line, labelLength, offset, content.entries);
    // Only the times are compared, and stable_sort keeps lines with equal times in file order.
    const auto earlier = [](const LrcEntry& a, const LrcEntry& b) { return a.timeMs < b.timeMs; };
    // Most files are written in order already.
    if (!std::is_sorted(content.entries.begin(), content.entries.end(), earlier))
        std::stable_sort(content.entries.begin(), content.entries.end(), earlier);
    return content;
}

std::optional<LrcContent> loadLrc(const QString& path, QString* error)
{
    QString reason;
    const QFileInfo info(path);
    QFile file(path);
    // A missing file leaves the reason empty, which callers read as no file at all.
    if (path.isEmpty() || !info.exists())
        reason.clear();
    else if (info.isDir())
        reason = QStringLiteral("无法打开：这是一个文件夹");
    else if (!info.isFile())  // a device or a pipe could be read without end
        reason = QStringLiteral("无法打开：这不是普通文件");
    else if (info.size() > kLargestLrcFile)
        reason = QStringLiteral("文件太大，不是LRC字幕文件");
    else if (!file.open(QIODevice::ReadOnly))
        reason = QStringLiteral("无法打开：") + file.errorString();
    else {
        const QByteArray bytes = file.readAll();
        // A read error after a successful open is reported rather than parsing partial bytes.
        if (file.error() == QFileDevice::NoError)
            return parseLrc(bytes);
        reason = QStringLiteral("无法读取：") + file.errorString();
    }
    if (error)
        *error = reason;
    return std::nullopt;
}

QString lrcBesideMedia(const QString& mediaPath)
{
    const QFileInfo media(mediaPath);
    if (mediaPath.isEmpty() || !media.isFile())
        return {};
    const QDir folder = media.absoluteDir();
    const QString base = media.completeBaseName();
    // Example: for "/a/Song.mp3" the name "/a/Song.lrc" is tried first; failing that, a file such
    // as "Song.LRC" in the same folder is looked for.
    const QString usual = folder.filePath(base + QStringLiteral(".lrc"));
    if (QFileInfo(usual).isFile())
        return usual;
    // Names are sorted and hidden files included, so the first match in name order is returned.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        if (name.size() == base.size() + 4 && name.startsWith(base)
            && name.endsWith(QStringLiteral(".lrc"), Qt::CaseInsensitive))
            return folder.filePath(name);
    return {};
}

}  // namespace tingxie
