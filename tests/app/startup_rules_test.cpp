// Start-up settings, the command line and layout records.
#include "app/layout_record.h"
#include "app/program_info.h"
#include "app/session_state.h"
#include "app/settings_store.h"
#include "app/startup_settings.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares as empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartupSettings, WithoutASettingsFileTheDefaultsApplyAndTheFirstStartStoresInitDate)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("info.ini")));
    SessionState state;
    // Pre-setting -7 shows loading overwrites whatever the state held with the defaults.
    state.skipSecond = state.fastSkipSecond = state.bodyFontSize = state.msgInterval = -7;

    loadStartupSettings(store, state, QDate(2026, 12, 12));

    EXPECT_EQ(state.skipSecond, 1);
    EXPECT_EQ(state.fastSkipSecond, 3);
    EXPECT_EQ(state.bodyFontSize, 12);
    EXPECT_EQ(state.msgInterval, 3);
    EXPECT_EQ(state.msgNumber, QStringLiteral("0"));
    EXPECT_EQ(state.msgVersion, QStringLiteral("0"));
    EXPECT_EQ(state.msgDate, QStringLiteral("1/1/2001"));
    EXPECT_EQ(state.initDate, QStringLiteral("2026/12/12"));
    // With no file, only initDate is written on the first start; the defaults themselves are not
    // stored.
    EXPECT_EQ(fileBytes(store.path()), QByteArray("[info]\r\ninitDate=2026/12/12\r\n"));

    SessionState later;
    // A later start with another date keeps the initDate stored by the first.
    loadStartupSettings(store, later, QDate(2027, 1, 5));
    EXPECT_EQ(later.initDate, QStringLiteral("2026/12/12"));
}

TEST(StartupSettings, StoredNumbersAreConvertedAndBadOnesFallBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Section and key names match regardless of case ("[Info]", "skipsecond"); numbers round half
    // to even and allow a trailing blank, so "3.5 " gives 4.
    file.write("[Info]\r\nskipsecond=2.5\r\nFastSkipSecond=3.5 \r\nBodyFontSize=99999\r\n"
               "msgInterval=often\r\ninitDate=2020/1/2\r\n");
    file.close();
    SettingsStore store(path);
    SessionState state;

    loadStartupSettings(store, state, QDate(2026, 12, 12));

    EXPECT_EQ(state.skipSecond, 2);
    EXPECT_EQ(state.fastSkipSecond, 4);
    // 99999 does not fit 16 bits and falls back to 12; the wordy msgInterval falls back to its
    // default 3.
    EXPECT_EQ(state.bodyFontSize, 12);
    EXPECT_EQ(state.msgInterval, 3);
    EXPECT_EQ(state.initDate, QStringLiteral("2020/1/2"));
}

TEST(StartupSettings, AFontSizeTheDictationBoxRefusesFallsBackTo12)
{
    QTemporaryDir dir;
    const struct {
        const char* stored;
        std::int16_t read;
    } cases[] = {{"5", 12}, {"6", 6}, {"72", 72}, {"73", 12}, {"0", 12}, {"-14", 12}, {"big", 12}};
    for (const auto& c : cases) {
        // The store is rebuilt on the same file each case; writeSetting replaces the previous
        // case's value.
        SettingsStore store(dir.filePath(QStringLiteral("info.ini")));
        store.writeSetting(QStringLiteral("BodyFontSize"), QString::fromLatin1(c.stored));
        SessionState state;
        loadStartupSettings(store, state, QDate(2026, 12, 12));
        EXPECT_EQ(state.bodyFontSize, c.read) << c.stored;
    }
}

// Arguments are joined with single spaces and every double quote is dropped, so a path split at
// its blank is rejoined and a"b plus "c" becomes "ab c".
TEST(CommandLine, ArgumentsAreJoinedBySpacesWithoutQuotes)
{
    const struct {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{}, QString()},
        {{QStringLiteral("\"/home/me/my song.mp3\"")}, QStringLiteral("/home/me/my song.mp3")},
        {{QStringLiteral("/home/me/my"), QStringLiteral("song.mp3")}, QStringLiteral("/home/me/my song.mp3")},
        {{QStringLiteral("a\"b"), QStringLiteral("\"c\"")}, QStringLiteral("ab c")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandLineText(c.arguments), c.text);
}

// The joined text is trimmed, a relative path is resolved against the folder and "." and ".." are
// removed: "../b/./x.mp4" in /home/u gives /home/b/x.mp4; blank text hands over an empty path.
TEST(StartupRules, ALaterStartHandsOverAnAbsolutePath)
{
    const struct {
        QString commandLine;
        QString folder;
        QString handedOver;
    } cases[] = {
        {QString(), QStringLiteral("/home/u"), QString()},
        {QStringLiteral("  "), QStringLiteral("/home/u"), QString()},
        {QStringLiteral("lesson.mp3"), QStringLiteral("/home/u"), QStringLiteral("/home/u/lesson.mp3")},
        {QStringLiteral(" lesson 1.mp3 "), QStringLiteral("/home/u"), QStringLiteral("/home/u/lesson 1.mp3")},
        {QStringLiteral("../b/./x.mp4"), QStringLiteral("/home/u"), QStringLiteral("/home/b/x.mp4")},
        {QStringLiteral("/m/y.wav"), QStringLiteral("/home/u"), QStringLiteral("/m/y.wav")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handOverPath(c.commandLine, c.folder), c.handedOver) << c.commandLine.toStdString();
}

// The record holds left, top, width, height and font size, each followed by a blank; missing
// values read as 0 and decimals or negatives are kept.
TEST(LayoutRecord, ReadsFiveValuesEachEndedByABlank)
{
    const struct {
        QString record;
        LayoutRecord expected;
    } cases[] = {
        {QStringLiteral("384 228 1008 180 9 "), {384, 228, 1008, 180, 9}},
        {QStringLiteral("0 0 11412 5688 "), {0, 0, 11412, 5688, 0}},
        {QStringLiteral("1.5 -60 20 30 10.5 "), {1.5, -60, 20, 30, 10.5}},
        {QStringLiteral("10 20 30"), {10, 20, 0, 0, 0}},
        {QString(), {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const LayoutRecord r = parseLayoutRecord(c.record);
        EXPECT_EQ(r.rect(), c.expected.rect()) << c.record.toStdString();
        EXPECT_EQ(r.fontSize, c.expected.fontSize) << c.record.toStdString();
    }
    // Formatting writes a blank after every value, and without a font size argument only the four
    // rectangle values are written.
    EXPECT_EQ(formatLayoutRecord(QRectF(384, 228, 1008, 180), 9), QStringLiteral("384 228 1008 180 9 "));
    EXPECT_EQ(formatLayoutRecord(QRectF(0, 7.5, 2, 3)), QStringLiteral("0 7.5 2 3 "));
}

}  // namespace
}  // namespace tingxie
