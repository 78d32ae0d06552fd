/*
 * Tests SettingsStore, which reads and writes single keys of an INI file's info section, together
 * with the helpers it relies on. A read finds the key case-blind in a section named info, takes
 * its first entry, and cuts the value to 19 GBK bytes without splitting a character before
 * trimming blanks and tabs; a default gets the same cut and trim. A write changes only the key's
 * own line or adds one. It keeps the file's encoding (UTF-8 or UTF-16 with a mark, otherwise
 * GB18030) and its line breaks, and refuses keys or values that would break the file.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <unistd.h>

namespace tingxie {
namespace {

// Source literals are UTF-8, and this helper turns them into QString for comparisons.
QString utf8(const char* text) { return QString::fromUtf8(text); }

class SettingsFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("info.ini")); }

    // Bytes are stored exactly as given, with no text conversion, so each case fully controls
    // encoding and line breaks.
    void storeFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; the raw bytes let comparisons see marks and line breaks.
    QByteArray fileBytes() const {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
};

struct ReadCase {
    const char* name;
    std::optional<QByteArray> file;  // nullopt: no settings file at all
    QString key;
    QString defaultValue;
    QString expected;
};

TEST_F(SettingsFileTest, ReadsStoredValueOrDefault) {
    // Ten two-byte characters make 20 bytes, so the 19-byte cut keeps nine: the tenth would be
    // split.
    const QByteArray gbkValue = "[info]\r\nName=\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9"
                                "\xC6\xDF\xB0\xCB\xBE\xC5\xCA\xAE\r\n";  // 一二三四五六七八九十
    // Cutting comes before trimming. In "abcdefghijklmnopq   xyz" the first 19 characters end in
    // two blanks, which are then trimmed. The default "  abcdefghijklmnopqrstuvwxy" is cut to two
    // blanks plus 17 letters, then trimmed to 17 letters. "a" plus nine two-byte characters fills
    // exactly 19 bytes. "ab" plus four four-byte characters is 18 bytes, and a fifth would make
    // 22. Lines end at CR, LF or CRLF, keys before any section are ignored, and a lone last byte
    // reads as a replacement character.
    const std::vector<ReadCase> cases = {
        {"no file", std::nullopt, QStringLiteral("SkipSecond"), QStringLiteral("1"), QStringLiteral("1")},
        {"no info section", "[other]\r\nSkipSecond=5\r\n", QStringLiteral("SkipSecond"),
         QStringLiteral("1"), QStringLiteral("1")},
        {"no such key", "[info]\r\nFastSkipSecond=5\r\n", QStringLiteral("SkipSecond"),
         QStringLiteral("1"), QStringLiteral("1")},
        {"key only in a later section", "[info]\r\nA=1\r\n[more]\r\nSkipSecond=9\r\n",
         QStringLiteral("SkipSecond"), QStringLiteral("1"), QStringLiteral("1")},
        {"key before any section", "SkipSecond=9\r\n[info]\r\n", QStringLiteral("SkipSecond"),
         QStringLiteral("1"), QStringLiteral("1")},
        {"section and key case-blind", "[INFO]\r\n  skipsecond = 5 \r\n", QStringLiteral("SkipSecond"),
         QStringLiteral("1"), QStringLiteral("5")},
        {"section name in blanks", " [ Info ] \r\nSkipSecond=6\r\n", QStringLiteral("SkipSecond"),
         QStringLiteral("1"), QStringLiteral("6")},
        {"first of two entries", "[info]\r\nSkipSecond=2\r\nSKIPSECOND=4\r\n", QStringLiteral("SkipSecond"),
         QStringLiteral("1"), QStringLiteral("2")},
        {"empty value is a value", "[info]\r\ninitDate=\r\n", QStringLiteral("initDate"),
         QStringLiteral("x"), QString()},
        {"tabs are blanks", "[info]\r\n\tmsgDate\t=\t1/1/2001\t\r\n", QStringLiteral("msgDate"),
         QString(), QStringLiteral("1/1/2001")},
        {"lone LF and lone CR lines", "[other]\nmsgNumber=1\r[info]\rmsgNumber=7\n",
         QStringLiteral("msgNumber"), QStringLiteral("0"), QStringLiteral("7")},
        {"25 characters give the first 19", "[info]\r\nmsgVersion=abcdefghijklmnopqrstuvwxy\r\n",
         QStringLiteral("msgVersion"), QString(), QStringLiteral("abcdefghijklmnopqrs")},
        {"blanks left at the cut are trimmed", "[info]\r\nmsgVersion=abcdefghijklmnopq   xyz\r\n",
         QStringLiteral("msgVersion"), QString(), QStringLiteral("abcdefghijklmnopq")},
        {"Chinese cut at 19 bytes keeps whole characters", gbkValue, QStringLiteral("Name"), QString(),
         utf8("一二三四五六七八九")},
        {"Chinese after one ASCII byte fills 19 bytes", "[info]\r\nName=a\xD2\xBB\xB6\xFE\xC8\xFD"
                                                         "\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF\xB0\xCB"
                                                         "\xBE\xC5\xCA\xAE\r\n",
         QStringLiteral("Name"), QString(), utf8("a一二三四五六七八九")},
        {"UTF-8 file with its mark", "\xEF\xBB\xBF[info]\nName=\xE4\xB8\xAD\xE6\x96\x87\n",
         QStringLiteral("Name"), QString(), utf8("中文")},
        {"without a mark bytes that look like UTF-8 are GB18030", "[info]\nName=\xC4\xA3\n",
         QStringLiteral("Name"), QString(), utf8("模")},
        {"UTF-16 BE file", QByteArray("\xFE\xFF\0[\0i\0n\0f\0o\0]\0\n\0A\0=\x4E\x2D", 22),
         QStringLiteral("A"), QString(), utf8("中")},
        {"key looked up trimmed", "[info]\r\nA=5\r\n", QStringLiteral(" A\t"), QString(),
         QStringLiteral("5")},
        {"a truncated last character is kept as a replacement", "[info]\r\na=1\xB0",
         QStringLiteral("a"), QString(), QStringLiteral("1\uFFFD")},
        {"default is trimmed", std::nullopt, QStringLiteral("SkipSecond"), QStringLiteral(" 3 "),
         QStringLiteral("3")},
        {"default is cut too", std::nullopt, QStringLiteral("msgDate"),
         QStringLiteral("  abcdefghijklmnopqrstuvwxy"), QStringLiteral("abcdefghijklmnopq")},
        {"Chinese default is cut between characters", std::nullopt, QStringLiteral("Name"),
         utf8("一二三四五六七八九十"), utf8("一二三四五六七八九")},
        {"four-byte characters are not split", std::nullopt, QStringLiteral("Name"),
         QString::fromUcs4(U"ab\U00020000\U00020001\U00020002\U00020003\U00020004"),
         QString::fromUcs4(U"ab\U00020000\U00020001\U00020002\U00020003")},
    };
    // Each case starts without a file and uses a new store, so the result depends only on that
    // case's bytes.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.file) {
            storeFile(*c.file);
        }
        EXPECT_EQ(SettingsStore(path()).readSetting(c.key, c.defaultValue), c.expected);
    }
}

TEST(CutToGbkBytesTest, CountsGbkBytesAndNeverSplitsACharacter) {
    // In GBK each Chinese character here takes two bytes: 5 bytes hold two characters and one
    // letter, and 3 hold only one character. A character outside the basic plane takes four
    // GB18030 bytes, so a 3-byte limit keeps nothing and a 5-byte limit keeps it and the x.
    EXPECT_EQ(cutToGbkBytes(utf8("中文abc"), 5), utf8("中文a"));
    EXPECT_EQ(cutToGbkBytes(utf8("中文abc"), 3), utf8("中"));
    EXPECT_EQ(cutToGbkBytes(utf8("a中"), 2), QStringLiteral("a"));
    EXPECT_EQ(cutToGbkBytes(QString::fromUcs4(U"\U0001F600x"), 3), QString());
    EXPECT_EQ(cutToGbkBytes(QString::fromUcs4(U"\U0001F600x"), 5), QString::fromUcs4(U"\U0001F600x"));
    EXPECT_EQ(cutToGbkBytes(QStringLiteral("short"), 19), QStringLiteral("short"));
}

struct WriteCase {
    const char* name;
    // nullopt means no settings file exists before the write.
    std::optional<QByteArray> before;
    QString key;
    QString value;
    QByteArray after;
};

TEST_F(SettingsFileTest, WritingChangesOnlyTheKeysLine) {
    // Mixed CRLF and LF breaks, a comment, blank lines, an odd-cased header, a padded key and a
    // last line with no break, so any change beyond the one line would show.
    const QByteArray mixed = "; \xC9\xE8\xD6\xC3 settings\r\n"  // "设置" in GBK
                             "[Other]\r\n"
                             "SkipSecond=9\r\n"
                             "\r\n"
                             "[Info]\n"
                             "  skipsecond = 1   \n"
                             "msgDate=1/1/2001\r\n"
                             "; trailing comment\r\n"
                             "\r\n"
                             "[last]\r\n"
                             "x = y";
    // A replaced entry is rewritten as key=value, using the key as passed and keeping that line's
    // own break. A new key goes right after the section's last entry, ahead of a trailing comment,
    // with CRLF. A missing section is appended after a break is added to an unterminated last
    // line. Values are written unchanged, quotes and semicolons included. A GBK file keeps a
    // truncated last byte as it was, but in UTF-16 it becomes a whole replacement character, so
    // the added line stays aligned to two-byte units.
    const std::vector<WriteCase> cases = {
        {"new file", std::nullopt, QStringLiteral("initDate"), QStringLiteral("2024/5/1"),
         "[info]\r\ninitDate=2024/5/1\r\n"},
        {"empty file", QByteArray(), QStringLiteral("A"), QStringLiteral("1"), "[info]\r\nA=1\r\n"},
        {"value replaced in place", mixed, QStringLiteral("SkipSecond"), QStringLiteral("5"),
         "; \xC9\xE8\xD6\xC3 settings\r\n[Other]\r\nSkipSecond=9\r\n\r\n[Info]\n"
         "SkipSecond=5\n"
         "msgDate=1/1/2001\r\n; trailing comment\r\n\r\n[last]\r\nx = y"},
        {"missing key after the section's last entry", mixed, QStringLiteral("msgNumber"),
         QStringLiteral("12"),
         "; \xC9\xE8\xD6\xC3 settings\r\n[Other]\r\nSkipSecond=9\r\n\r\n[Info]\n"
         "  skipsecond = 1   \nmsgDate=1/1/2001\r\n"
         "msgNumber=12\r\n"
         "; trailing comment\r\n\r\n[last]\r\nx = y"},
        {"missing section appended", "; only a comment\r\n[other]\r\nx=1", QStringLiteral("A"),
         QStringLiteral("b c"), "; only a comment\r\n[other]\r\nx=1\r\n[info]\r\nA=b c\r\n"},
        {"empty section gets the key under its header", "[info]\r\n[next]\r\n", QStringLiteral("A"),
         QStringLiteral("1"), "[info]\r\nA=1\r\n[next]\r\n"},
        {"value written as given", "[info]\r\nA=1\r\n", QStringLiteral("A"),
         QStringLiteral(" \"q\" ;x "), "[info]\r\nA= \"q\" ;x \r\n"},
        {"Chinese value in GBK", "[info]\r\n", QStringLiteral("Font"), utf8("宋体"),
         "[info]\r\nFont=\xCB\xCE\xCC\xE5\r\n"},
        {"UTF-8 file stays UTF-8", "\xEF\xBB\xBF[info]\n# \xE4\xB8\xAD\nA=1\n", QStringLiteral("A"),
         utf8("宋体"), "\xEF\xBB\xBF[info]\n# \xE4\xB8\xAD\nA=\xE5\xAE\x8B\xE4\xBD\x93\n"},
        {"new line in a UTF-8 file is UTF-8", "\xEF\xBB\xBF[info]\r\nA=1\r\n", QStringLiteral("B"),
         utf8("宋体"), "\xEF\xBB\xBF[info]\r\nA=1\r\nB=\xE5\xAE\x8B\xE4\xBD\x93\r\n"},
        {"UTF-8 without a mark is GB18030", "[info]\n# \xE4\xB8\xAD\nA=1\n", QStringLiteral("A"),
         utf8("宋体"), "[info]\n# \xE4\xB8\xAD\nA=\xCB\xCE\xCC\xE5\n"},
        {"UTF-16 BE file gets UTF-16 BE lines", QByteArray("\xFE\xFF\0[\0i\0n\0f\0o\0]", 14),
         QStringLiteral("A"), utf8("中"),
         QByteArray("\xFE\xFF\0[\0i\0n\0f\0o\0]\0\r\0\n\0A\0=\x4E\x2D\0\r\0\n", 28)},
        {"a truncated last character stays as it was", "[info]\r\na=1\xB0", QStringLiteral("b"),
         QStringLiteral("2"), "[info]\r\na=1\xB0\r\nb=2\r\n"},
        {"the odd byte of a UTF-16 file does not shift the new line",
         QByteArray("\xFF\xFE[\0i\0n\0f\0o\0]\0\n\0a\0=\0" "1\0\xB0", 23), QStringLiteral("b"),
         QStringLiteral("2"),
         QByteArray("\xFF\xFE[\0i\0n\0f\0o\0]\0\n\0a\0=\0" "1\0\xFD\xFF\r\0\n\0b\0=\0" "2\0\r\0\n\0",
                    38)},
        {"UTF-16 file stays UTF-16", QByteArray("\xFF\xFE[\0i\0n\0f\0o\0]\0\r\0\n\0", 18),
         QStringLiteral("A"), QStringLiteral("1"),
         QByteArray("\xFF\xFE[\0i\0n\0f\0o\0]\0\r\0\n\0A\0=\0" "1\0\r\0\n\0", 28)},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.before) {
            storeFile(*c.before);
        }
        // writeSetting reports success, and the whole file is then compared byte for byte.
        EXPECT_TRUE(SettingsStore(path()).writeSetting(c.key, c.value));
        EXPECT_EQ(fileBytes(), c.after);
    }
}

TEST_F(SettingsFileTest, WrittenValuesReadBack) {
    SettingsStore store(path());
    ASSERT_TRUE(store.writeSetting(QStringLiteral("msgDate"), QStringLiteral("2024/12/31")));
    ASSERT_TRUE(store.writeSetting(QStringLiteral("Name"), utf8("一二三四五六七八九十")));
    // Keys match case-blind, so MSGDATE replaces the msgDate line instead of adding a third entry.
    ASSERT_TRUE(store.writeSetting(QStringLiteral("MSGDATE"), QStringLiteral("2025/1/1")));
    EXPECT_EQ(store.readSetting(QStringLiteral("msgdate"), QString()), QStringLiteral("2025/1/1"));
    // The ten-character value is stored whole but reads back cut to nine characters.
    EXPECT_EQ(store.readSetting(QStringLiteral("Name"), QString()), utf8("一二三四五六七八九"));
    // Three CRLF breaks: the header and two entries.
    EXPECT_EQ(fileBytes().count("\r\n"), 3);
}

TEST_F(SettingsFileTest, RefusesWhatWouldBreakTheFile) {
    storeFile("[info]\r\nA=1\r\n");
    SettingsStore store(path());
    // A line break in the value would add lines of its own, here a second section header.
    EXPECT_FALSE(store.writeSetting(QStringLiteral("A"), QStringLiteral("2\r\n[info]")));
    // The line A=B=2 would read back as key A with value B=2.
    EXPECT_FALSE(store.writeSetting(QStringLiteral("A=B"), QStringLiteral("2")));
    // A key of blanks trims to nothing.
    EXPECT_FALSE(store.writeSetting(QStringLiteral(" "), QStringLiteral("2")));
    // Such keys could never be read back: a section header, a character no encoding holds.
    EXPECT_FALSE(store.writeSetting(QStringLiteral("[x]"), QStringLiteral("1")));
    // The line would read [x=], which looks like a section header.
    EXPECT_FALSE(store.writeSetting(QStringLiteral(" [x"), QStringLiteral("]")));
    EXPECT_FALSE(store.writeSetting(QStringLiteral("k") + QChar(0xD800), QStringLiteral("1")));
    // Every refused write left the file exactly as stored.
    EXPECT_EQ(fileBytes(), QByteArray("[info]\r\nA=1\r\n"));
}

// What is written is what is read, and every other key keeps its value.
TEST_F(SettingsFileTest, WrittenKeysReadBackAndOthersKeepTheirValues) {
    // other is read before and after the write with '-' as default, so a key that is absent also
    // compares equal. Each case stresses a file whose bytes are hard to keep: GBK bytes that are
    // also valid UTF-8, a lone lead byte just before a break, or odd-length UTF-16.
    const struct {
        const char* name;
        QByteArray before;
        QString key;
        QString value;
        QString other;  // a key of the file whose value must stay
    } cases[] = {
        {"GBK bytes that form UTF-8", "[info]\r\n", QStringLiteral("A"), utf8("模"), QString()},
        {"GBK value in an ASCII file", "[info]\r\nB=x\r\n", QStringLiteral("A"), utf8("模型"),
         QStringLiteral("B")},
        {"key in blanks", "[info]\r\n", QStringLiteral(" A\t"), QStringLiteral("1"), QString()},
        {"after a truncated last character", "[info]\r\na=1\xB0", QStringLiteral("b"), QStringLiteral("2"),
         QStringLiteral("a")},
        {"after a lone lead byte before the break", "[info]\r\na=\x81\r\n", QStringLiteral("b"),
         QStringLiteral("2"), QStringLiteral("a")},
        {"odd-length UTF-16 file", QByteArray("\xFF\xFE[\0i\0n\0f\0o\0]\0\n\0a\0=\0" "1\0\xB0", 23),
         QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("a")},
        {"UTF-8 file", "\xEF\xBB\xBF[info]\na=\xE4\xB8\xAD\n", QStringLiteral("b"), utf8("模"),
         QStringLiteral("a")},
        // Lone low surrogates, then an odd byte: a long run of replacement characters.
        {"odd-length UTF-16 file with lone surrogates",
         QByteArray("\xFF\xFE[\0i\0n\0f\0o\0]\0\n\0a\0=\0", 20) + QByteArray(32, '\xDA') + QByteArray("1\0\xB0", 3),
         QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // storeFile truncates the previous case's file, so each case starts from its own bytes.
        storeFile(c.before);
        SettingsStore store(path());
        const QString otherBefore = store.readFullSetting(c.other, QStringLiteral("-"));
        ASSERT_TRUE(store.writeSetting(c.key, c.value));
        EXPECT_EQ(store.readFullSetting(c.key, QString()), c.value);
        EXPECT_EQ(store.readFullSetting(c.other, QStringLiteral("-")), otherBefore);
    }
}

TEST(SettingsStoreTest, WriteWhereNoFileCanBeMadeFails) {
    SettingsStore store(QStringLiteral("/proc/self/info.ini"));
    // /proc/self accepts no new files, so the write fails and the read finds no file and returns
    // the default.
    EXPECT_FALSE(store.writeSetting(QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_EQ(store.readSetting(QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
}

// Points XDG_CONFIG_HOME and HOME at temporary folders for one test.
class LocateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Old values are kept for TearDown. Whether XDG_CONFIG_HOME was set at all is kept
        // separately, because an unset variable and an empty one are treated differently.
        savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
        hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        savedHome_ = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
        qputenv("HOME", home_.path().toLocal8Bit());
    }
    void TearDown() override {
        if (hadConfigHome_) {
            qputenv("XDG_CONFIG_HOME", savedConfigHome_);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
        qputenv("HOME", savedHome_);
    }
    // The path locate is expected to give when the settings belong in the user's config folder.
    QString configPath() const { return configHome_.path() + QStringLiteral("/tingxie/info.ini"); }

    QTemporaryDir configHome_;
    QTemporaryDir home_;
    QTemporaryDir executableDir_;
    QByteArray savedConfigHome_;
    QByteArray savedHome_;
    bool hadConfigHome_ = false;
};

TEST_F(LocateTest, WritableExecutableFolderHoldsTheFile) {
    // A writable folder gets info.ini directly inside it, and locate only computes the path: the
    // folder stays empty afterwards.
    EXPECT_EQ(SettingsStore::locate(executableDir_.path()), executableDir_.path() + QStringLiteral("/info.ini"));
    EXPECT_TRUE(QDir(executableDir_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(LocateTest, AnInstalledProgramKeepsItsSettingsWithTheUserEvenWhenItsFolderIsWritable) {
    const QString bin = executableDir_.filePath(QStringLiteral("usr/local/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Under a folder at usr/local/bin, the user's config path is chosen even though the folder can
    // be written.
    EXPECT_EQ(SettingsStore::locate(bin), configPath());
}

TEST_F(LocateTest, UnwritableExecutableFolderFallsBackToConfigHome) {
    // /proc/self and a missing folder refuse new files to root as well.
    QStringList unwritable = {QStringLiteral("/proc/self"), executableDir_.filePath(QStringLiteral("missing")),
                              QString()};
    const QString readOnly = executableDir_.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                     | QFileDevice::ReadOther | QFileDevice::ExeOther));
    if (geteuid() != 0) {
        unwritable.append(readOnly);  // root writes there regardless of the mode
    }
    for (const QString& dir : unwritable) {
        EXPECT_EQ(SettingsStore::locate(dir), configPath()) << dir.toStdString();
    }
}

TEST_F(LocateTest, ConfigHomeDefaultsToDotConfig) {
    const QString dotConfig = home_.path() + QStringLiteral("/.config/tingxie/info.ini");
    // An empty or relative XDG_CONFIG_HOME is ignored like an unset one, as the XDG base directory
    // rules require, so HOME/.config is used.
    for (const QByteArray& value : {QByteArray(), QByteArray("relative/config")}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(SettingsStore::locate(QStringLiteral("/proc/self")), dotConfig) << value.toStdString();
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore::locate(QStringLiteral("/proc/self")), dotConfig);
}

TEST_F(LocateTest, FirstWriteCreatesTheConfigFolder) {
    // The tingxie folder does not exist yet under the fresh config home, and the first write
    // creates it along with the file.
    SettingsStore store(SettingsStore::locate(QStringLiteral("/proc/self")));
    ASSERT_TRUE(store.writeSetting(QStringLiteral("initDate"), QStringLiteral("2024/5/1")));
    EXPECT_TRUE(QFileInfo::exists(configPath()));
    EXPECT_EQ(store.readSetting(QStringLiteral("initDate"), QString()), QStringLiteral("2024/5/1"));
}

struct NumberCase {
    QString text;
    std::int16_t value;
};

// Reads the leading number and rounds halves to even: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0.
// Trailing text is ignored ("7 days" gives 7), and text with no leading number gives 0. A rounded
// result outside the int16 range returns the fallback; 32767.5 would round to 32768.
TEST(SettingNumberTest, LeadingNumberRoundedHalfToEven) {
    constexpr std::int16_t kFallback = 99;
    const std::vector<NumberCase> cases = {
        {QStringLiteral("12"), 12},       {QStringLiteral("2.5"), 2},       {QStringLiteral("3.5"), 4},
        {QStringLiteral("-2.5"), -2},     {QStringLiteral("1.5"), 2},       {QStringLiteral("0.5"), 0},
        {QStringLiteral("2.51"), 3},      {QStringLiteral("+3"), 3},        {QStringLiteral("-0.4"), 0},
        {QStringLiteral("abc"), 0},       {QString(), 0},                   {QStringLiteral("-"), 0},
        {QStringLiteral("7 days"), 7},    {QStringLiteral("3.9x"), 4},      {QStringLiteral(".5"), 0},
        {QStringLiteral("32767"), 32767}, {QStringLiteral("-32768"), -32768},
        {QStringLiteral("32767.5"), kFallback}, {QStringLiteral("40000"), kFallback},
        {QStringLiteral("-40000"), kFallback},  {QStringLiteral("1") + QString(400, u'0'), kFallback},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(settingToInt16(c.text, kFallback), c.value) << c.text.toStdString();
    }
}

// The whole text, blanks around it allowed, must be a number, which is then floored: 2.9 gives 2
// and -0.5 gives -1. -32767.5 floors to -32768 and fits, while -32768.5 floors to -32769 and
// returns the fallback. Trailing text, empty text or a lone dot also return the fallback.
TEST(SettingNumberTest, WholeNumberFlooredOrFallback) {
    constexpr std::int16_t kFallback = 3;
    const std::vector<NumberCase> cases = {
        {QStringLiteral("3"), 3},          {QStringLiteral(" 7 "), 7},          {QStringLiteral("2.9"), 2},
        {QStringLiteral("-0.5"), -1},      {QStringLiteral("-2"), -2},          {QStringLiteral("0"), 0},
        {QStringLiteral("32767.9"), 32767}, {QStringLiteral("-32768"), -32768},
        {QStringLiteral("-32767.5"), -32768}, {QStringLiteral("-32768.5"), kFallback},
        {QStringLiteral("x"), kFallback},  {QString(), kFallback},             {QStringLiteral("7 days"), kFallback},
        {QStringLiteral("99999"), kFallback}, {QStringLiteral("."), kFallback},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(settingToFlooredInt16(c.text, kFallback), c.value) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace tingxie
