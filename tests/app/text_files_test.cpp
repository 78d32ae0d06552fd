/*
 * Tests decoding, line handling, encoding and file reading and writing for text files. Decoding
 * picks the encoding by a byte order mark, else UTF-8 when all bytes are valid, else GB18030, and
 * every byte that forms no character becomes U+FFFD. Line breaks are split on CRLF, CR or LF and
 * written back as CRLF; output is GB18030 or GBK with numeric references. The on-disk tests each
 * use a fresh temporary folder: reading refuses anything but a regular file, and
 * writeFileAtomically replaces a file whole, keeps the old content when a write fails (forced with
 * FileSizeLimit), and follows links only to regular files.
 */
#include "app/text_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <ostream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

namespace tingxie {
namespace {

// Stops at the first zero byte, so cases with embedded zeros build QByteArray with an explicit
// length instead.
QByteArray bytesOf(const char* text) { return QByteArray(text); }

// Builds from UTF-32 so characters above U+FFFF become surrogate pairs in the QString.
QString fromUcs4(const char32_t* text) { return QString::fromUcs4(text); }

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value; a failed
// open still returns an empty array for the caller to compare.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// ASSERT in a void helper ends only this helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One case: the encoding detectTextEncoding must report and the text decodeText must produce for
// the same bytes.
struct Decoding {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    QString text;
};

// Empty input counts as UTF-8. Once a mark is found its encoding holds even for bad bytes, which
// become U+FFFD; without a mark, bytes that open like UTF-8 but fail anywhere, including a
// character cut at the end, make the whole text GB18030.
TEST(TextFilesTest, DecodesByMarkThenUtf8ThenGb18030) {
    const std::vector<Decoding> cases = {
        {"empty", QByteArray(), TextEncoding::Utf8, QString()},
        {"ascii", bytesOf("a=1\r\n"), TextEncoding::Utf8, QStringLiteral("a=1\r\n")},
        {"utf-8 mark", bytesOf("\xEF\xBB\xBF\xE4\xB8\xAD"), TextEncoding::Utf8WithBom,
         QString::fromUtf8("中")},
        {"utf-8 mark, bad bytes stay utf-8", bytesOf("\xEF\xBB\xBF\xD6\xD0"),
         TextEncoding::Utf8WithBom, QString(2, QChar::ReplacementCharacter)},
        {"utf-16 le mark", QByteArray("\xFF\xFE\x2D\x4E\x41\x00", 6), TextEncoding::Utf16LE,
         QString::fromUtf8("中A")},
        {"utf-16 be mark", QByteArray("\xFE\xFF\x4E\x2D\x00\x41", 6), TextEncoding::Utf16BE,
         QString::fromUtf8("中A")},
        {"utf-8", bytesOf("\xE4\xB8\xAD\xE6\x96\x87"), TextEncoding::Utf8, QString::fromUtf8("中文")},
        {"gbk", bytesOf("\xD6\xD0\xCE\xC4"), TextEncoding::Gb18030, QString::fromUtf8("中文")},
        {"gbk that starts like utf-8", bytesOf("\xC4\xE3\xBA\xC3"), TextEncoding::Gb18030,
         QString::fromUtf8("你好")},
        {"utf-8 cut in a character", bytesOf("ab\xE4\xB8"), TextEncoding::Gb18030,
         QStringLiteral("ab") + QString::fromUtf8("涓")},
        {"gb18030 four-byte", bytesOf("\xD6\xD0\x94\x39\xFC\x36\x95\x32\x82\x36"),
         TextEncoding::Gb18030, fromUcs4(U"中\U0001F600\U00020000")},
    };
    for (const Decoding& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectTextEncoding(c.bytes), c.encoding);
        EXPECT_EQ(decodeText(c.bytes), c.text);
    }
}

// A damaged file never loses text silently: every byte that is no character
// shows as U+FFFD, a truncated last character too.
TEST(TextFilesTest, InvalidAndTruncatedBytesBecomeReplacementCharacters) {
    // r is one U+FFFD, placed where each byte that forms no character sits.
    const QString r(QChar::ReplacementCharacter);
    // An incomplete four-byte sequence costs its lead byte one U+FFFD and the following digit
    // stays a digit; a trailing odd UTF-16 byte and each lone surrogate give one U+FFFD, while a
    // valid pair stays one character.
    const std::vector<Decoding> cases = {
        {"lone lead byte at the end", bytesOf("a\xB0"), TextEncoding::Gb18030, QStringLiteral("a") + r},
        // As inside a text: the lead byte is invalid, the digit after it is a digit.
        {"half a four-byte sequence at the end", bytesOf("\xD6\xD0\x81\x30"), TextEncoding::Gb18030,
         QString::fromUtf8("中") + r + u'0'},
        {"the same inside the text", bytesOf("\xD6\xD0\x81\x30\r"), TextEncoding::Gb18030,
         QString::fromUtf8("中") + r + QStringLiteral("0\r")},
        {"three quarters of a four-byte sequence", bytesOf("\xD6\xD0\x81\x30\x81"), TextEncoding::Gb18030,
         QString::fromUtf8("中") + r + u'0' + r},
        {"lone lead byte before a line break", bytesOf("\xB0\r\nb"), TextEncoding::Gb18030,
         r + QStringLiteral("\r\nb")},
        {"odd byte of a UTF-16 file", QByteArray("\xFF\xFE" "a\0\x62", 5), TextEncoding::Utf16LE,
         QStringLiteral("a") + r},
        {"a UTF-16 file of one byte", QByteArray("\xFF\xFE\x62", 3), TextEncoding::Utf16LE, r},
        {"odd byte of a UTF-16 BE file", QByteArray("\xFE\xFF\0a\x62", 5), TextEncoding::Utf16BE,
         QStringLiteral("a") + r},
        {"lone surrogates in a UTF-16 file", QByteArray("\xFF\xFE\xDA\xDA" "a\0\x3D\xD8", 8), TextEncoding::Utf16LE,
         r + QStringLiteral("a") + r},
        {"a surrogate pair in a UTF-16 file", QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6), TextEncoding::Utf16LE,
         QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Decoding& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectTextEncoding(c.bytes), c.encoding);
        EXPECT_EQ(decodeText(c.bytes), c.text);
    }
}

TEST(TextFilesTest, ByteOrderMarkOnlyAtTheStartIsRemoved) {
    // Only the first mark is removed; a second one stays in the text as the character U+FEFF.
    EXPECT_EQ(decodeText(bytesOf("\xEF\xBB\xBF\xEF\xBB\xBF" "a")), QString(QChar(0xFEFF)) + u'a');
}

struct Splitting {
    QString text;
    QStringList lines;
};

// CRLF is one break, a lone CR or LF one each, and "\n\r" is two; a final break adds no empty last
// line, so "\n\n" gives two empty lines and "a\r\n\r\nb\r" gives three lines.
TEST(TextFilesTest, SplitsAtCrLfLoneCrAndLoneLf) {
    const std::vector<Splitting> cases = {
        {QString(), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb\nc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("\n\n"), {QString(), QString()}},
        {QStringLiteral("a\r\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb\r"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const Splitting& c : cases) {
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
    }
}

TEST(TextFilesTest, WritesEveryLineBreakAsCrLf) {
    // joinLinesCrLf ends every line with CRLF, the last one too; toCrLf converts breaks but adds
    // no final break, and "\n\r" becomes two CRLFs.
    EXPECT_EQ(joinLinesCrLf({QStringLiteral("a"), QString(), QStringLiteral("b")}),
              QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(joinLinesCrLf({}), QString());
    EXPECT_EQ(toCrLf(QStringLiteral("a\nb\rc\r\nd\n\re")),
              QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    EXPECT_EQ(toCrLf(QStringLiteral("no break")), QStringLiteral("no break"));
}

TEST(TextFilesTest, Gb18030IsGbkForGbkCharactersAndLosslessForTheRest) {
    EXPECT_EQ(encodeGb18030(QString::fromUtf8("中文a\r\né")), bytesOf("\xD6\xD0\xCE\xC4" "a\r\n\xA8\xA6"));
    EXPECT_EQ(encodeGb18030(fromUcs4(U"\U0001F600")), bytesOf("\x94\x39\xFC\x36"));
    const QString mixed = fromUcs4(U"听写 dictée \U0001F600 \U00020000 한국 ё");
    // Mixing scripts from outside GBK and a round trip through decodeText shows GB18030 keeps
    // every character.
    EXPECT_EQ(decodeText(encodeGb18030(mixed)), mixed);
}

struct Referencing {
    const char* name;
    QString text;
    QByteArray bytes;
};

// Characters GBK cannot hold become decimal references of the whole code point, so U+1F600 is
// "&#128512;" rather than two surrogate references; ASCII such as < and > is not escaped, and a
// lone surrogate is written as the reference for U+FFFD, 65533.
TEST(TextFilesTest, GbkWritesNumericReferencesForWhatItCannotHold) {
    const std::vector<Referencing> cases = {
        {"gbk and ascii", QString::fromUtf8("中文 a<b>é"), bytesOf("\xD6\xD0\xCE\xC4 a<b>\xA8\xA6")},
        {"emoji is one code point", fromUcs4(U"a\U0001F600b"), bytesOf("a&#128512;b")},
        {"extension b ideograph", fromUcs4(U"\U00020000\u4E2D"), bytesOf("&#131072;\xD6\xD0")},
        {"hangul", QString::fromUtf8("한"), bytesOf("&#54620;")},
        {"lone surrogate", QString(QChar(0xD83D)) + u'x', bytesOf("&#65533;x")},
    };
    for (const Referencing& c : cases) {
        EXPECT_EQ(encodeGbkWithReferences(c.text), c.bytes) << c.name;
    }
}

// A new temporary folder per test, removed with the fixture; entries() includes hidden files so
// any temporary file left by an atomic write would show.
class TextFileOnDiskTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return dir_.filePath(name); }
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

TEST_F(TextFileOnDiskTest, ReadsAndDecodesAFile) {
    writeBytes(pathOf(QStringLiteral("gbk.txt")), bytesOf("\xD6\xD0\xCE\xC4\r\n"));
    QString text;
    QString error;
    ASSERT_TRUE(readTextFile(pathOf(QStringLiteral("gbk.txt")), &text, &error)) << error.toStdString();
    EXPECT_EQ(text, QString::fromUtf8("中文\r\n"));
}

// On every failure the output text stays untouched. A missing file and a folder get different
// reasons; a pipe and a link to /dev/zero are refused before any read, so the type check follows
// links.
TEST_F(TextFileOnDiskTest, ReadingGivesAReasonInChinese) {
    QString text = QStringLiteral("untouched");
    QString error;
    EXPECT_FALSE(readTextFile(pathOf(QStringLiteral("missing.txt")), &text, &error));
    EXPECT_EQ(error, QString::fromUtf8("文件不存在"));
    error.clear();
    EXPECT_FALSE(readTextFile(dir_.path(), &text, &error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("无法打开"))) << error.toStdString();
    EXPECT_EQ(text, QStringLiteral("untouched"));

    // A pipe would block the program and a device could be read without end.
    const QString pipe = pathOf(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString device = pathOf(QStringLiteral("zero.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString& path : {pipe, device}) {
        SCOPED_TRACE(path.toStdString());
        error.clear();
        EXPECT_FALSE(readTextFile(path, &text, &error));
        EXPECT_EQ(error, QString::fromUtf8("无法打开：这不是普通文件"));
        EXPECT_EQ(text, QStringLiteral("untouched"));
    }
}

// The first write creates the file, the second replaces it, and afterwards the folder holds only
// the target.
TEST_F(TextFileOnDiskTest, AtomicWriteCreatesAndReplacesWithoutLeftovers) {
    const QString path = pathOf(QStringLiteral("body.txt"));
    QString error;
    ASSERT_TRUE(writeFileAtomically(path, bytesOf("first"), &error)) << error.toStdString();
    ASSERT_TRUE(writeFileAtomically(path, bytesOf("second\r\n"), &error)) << error.toStdString();
    EXPECT_EQ(readBytes(path), bytesOf("second\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("body.txt")});
}

// Lets a test make writes fail half-way, as a full disk does; works for root too.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, so the destructor can raise it back; ignoring SIGXFSZ makes
    // a write over the limit fail with an error instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit is restored before the handler, so no oversized write can raise the signal
        // once the old handler is back.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and handler a second time from its own destructor.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(TextFileOnDiskTest, WriteFailingHalfWayKeepsThePreviousFile) {
    const QString path = pathOf(QStringLiteral("body.txt"));
    writeBytes(path, bytesOf("previous content\r\n"));
    // 256 KiB against a 4096-byte limit fails part way through the write.
    const QByteArray large(256 * 1024, 'x');
    QString error;
    bool written = true;
    {
        const FileSizeLimit limit(4096);
        written = writeFileAtomically(path, large, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("无法写入："))) << error.toStdString();
    // The prefix counts five characters, so a reason must follow it.
    EXPECT_GT(error.size(), 5);
    EXPECT_EQ(readBytes(path), bytesOf("previous content\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("body.txt")});
}

// A folder as target is refused with its contents kept and nothing left beside it; a path in a
// missing folder also fails with a reason.
TEST_F(TextFileOnDiskTest, WriteOverAFolderOrIntoAMissingFolderFails) {
    const QString folder = pathOf(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    writeBytes(folder + QStringLiteral("/inside.txt"), bytesOf("kept"));
    QString error;
    EXPECT_FALSE(writeFileAtomically(folder, bytesOf("new"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(folder + QStringLiteral("/inside.txt")), bytesOf("kept"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("folder")});

    error.clear();
    EXPECT_FALSE(writeFileAtomically(pathOf(QStringLiteral("missing/body.txt")), bytesOf("new"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A link is followed to its target; a target that is no regular file (a pipe,
// a socket, a folder, a device) is refused and left as it was.
TEST_F(TextFileOnDiskTest, WriteThroughALinkToSomethingThatIsNoFileIsRefused) {
    const QString pipe = pathOf(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString folder = pathOf(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Never a real device: as root the fault would replace it for the whole machine.
    const QString socketPath = pathOf(QStringLiteral("socket"));
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketHandle, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = socketPath.toLocal8Bit();
    // The address was zeroed, so a name shorter than sun_path keeps its terminating zero.
    ASSERT_LT(socketName.size(), qsizetype(sizeof(address.sun_path)));
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    for (const QString& target : {pipe, folder, socketPath}) {
        SCOPED_TRACE(target.toStdString());
        // One link name for all targets, removed before each so QFile::link can create it anew.
        const QString link = pathOf(QStringLiteral("link.html"));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        QString error;
        EXPECT_FALSE(writeFileAtomically(link, bytesOf("report"), &error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8("无法写入："))) << error.toStdString();
        // The link stays a link and the target was not replaced by a regular file.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_FALSE(QFileInfo(target).isFile());
    }
    ::close(socketHandle);
    // QDir::System is needed to list the pipe and socket; the list shows no temporary file was
    // left behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("folder"), QStringLiteral("link.html"), QStringLiteral("pipe"),
                                      QStringLiteral("socket")}));

    // A link to a regular file still saves into that file.
    const QString file = pathOf(QStringLiteral("real.txt"));
    writeBytes(file, bytesOf("old"));
    const QString link = pathOf(QStringLiteral("to-real.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    QString error;
    // Writing through a link replaces the target's content and keeps the link itself as a link.
    EXPECT_TRUE(writeFileAtomically(link, bytesOf("new"), &error)) << error.toStdString();
    EXPECT_EQ(readBytes(file), bytesOf("new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

}  // namespace
}  // namespace tingxie
