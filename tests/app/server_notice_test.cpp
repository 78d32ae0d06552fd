// Notice rules: when to ask, what to ask, what a reply leads to.
#include "app/server_notice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

using Writes = QList<QPair<QString, QString>>;
// A fixed today makes every date case independent of the day the test runs on.
const QDate kToday(2026, 12, 12);

TEST(ServerNotice, AskedOnlyWhenTheIntervalHasPassed)
{
    // A notice is due once at least interval days lie between msgDate and today: two days back
    // with interval 3 is not due, three days back is, and interval 0 is due on the same day.
    // Year-first dates with slashes or dashes and month-first dates are all read, while unreadable
    // or empty text counts as long ago.
    const struct {
        const char* msgDate;
        int interval;
        bool due;
    } cases[] = {
        {"1/1/2001", 3, true},     // no settings file: the default lies far back
        {"2026/12/10", 3, false},  // two days ago
        {"2026/12/9", 3, true},    // three days ago
        {"2026-12-9", 3, true},
        {"12/10/2026", 3, false},
        {"2026/12/12", 0, true},
        {"yesterday", 3, true},    // unreadable: long ago
        {"", 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(noticeDue(QString::fromLatin1(c.msgDate), c.interval, kToday), c.due) << c.msgDate;
    // Fields of one or two digits, with or without a leading zero, parse alike.
    EXPECT_EQ(parseStoredDate(QStringLiteral("1/1/2001")), QDate(2001, 1, 1));
    EXPECT_EQ(parseStoredDate(QStringLiteral("2026-3-04")), QDate(2026, 3, 4));
}

TEST(ServerNotice, TheQueryKeepsItsOrderAndEncodesEveryValue)
{
    // The five values go into the query in a fixed order, and the characters that separate query
    // items (space, &, =, /) are percent-encoded inside values, so one value can never split into
    // extra items.
    const QUrl url = noticeRequestUrl(QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("1.2"),
                                      QStringLiteral("0.1.0"), QStringLiteral("4 & 5"), QStringLiteral("1Ra=b"),
                                      QStringLiteral("2026/12/1"));
    EXPECT_EQ(url.toEncoded(), QByteArray("http://127.0.0.1:8080/rodiv/getMsg.php?sVersion=1.2&lVersion=0.1.0"
                                          "&msgNumber=4%20%26%205&rtid=1Ra%3Db&initDate=2026%2F12%2F1"));
    // Decoding the item gives back the exact text that was passed in.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("msgNumber"), QUrl::FullyDecoded), QStringLiteral("4 & 5"));
}

TEST(ServerNotice, TheReferralTagComesFromTheSystemsRtidFile)
{
    QTemporaryDir dir;
    // Without rtid/rtid.ini under the given folder, the tag falls back to a fixed default.
    EXPECT_EQ(readRtid(dir.path()), QStringLiteral("1RnotDefined"));
    QDir(dir.path()).mkdir(QStringLiteral("rtid"));
    QFile file(dir.filePath(QStringLiteral("rtid/rtid.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the referer of section [1] counts; the later [info] entry is ignored, and the value is
    // trimmed and cut before the 1R prefix is put in front.
    file.write("[1]\r\nreferer= school-of-languages-2026 \r\n[info]\r\nreferer=x\r\n");
    file.close();
    EXPECT_EQ(readRtid(dir.path()), QStringLiteral("1Rschool-of-languages"));  // 19 bytes, like a setting
}

TEST(ServerNotice, RepliesAsTheyAreReadAndStored)
{
    const QString today = QStringLiteral("2026/12/12");
    // stored is the msgNumber already kept in the settings, visible says whether the main window
    // is shown, and writes lists the settings decideNotice asks to store, in their order:
    // msgVersion, msgNumber, msgInterval, then msgDate. A reply whose number equals the stored one
    // writes only msgDate. An interval that is not a number writes no msgInterval, and 2.5 rounds
    // to 2. An escaped \n in info becomes a line break, and only the first '=' of an item splits
    // key from value.
    const struct {
        const char* what;
        QByteArray reply;
        const char* stored;
        bool visible;
        bool show;
        const char* title;
        const char* text;
        const char* link;
        Writes writes;
    } cases[] = {
        {"four items: a two-line system message", "msgNumber=5;msgType=1;info=Hello\\nworld;interval=7", "4", true,
         true, "系统消息：", "Hello\nworld", "",
         {{"msgNumber", "5"}, {"msgInterval", "7"}, {"msgDate", today}}},
        {"the same number: nothing but the date", "msgNumber=5;msgType=1;info=Hello\\nworld;interval=7", "5", true,
         false, "", "", "", {{"msgDate", today}}},
        {"an interval that is no number", "msgNumber=6;info=x;interval=often", "5", true, true, "系统消息：", "x", "",
         {{"msgNumber", "6"}, {"msgDate", today}}},
        {"an interval rounded half to even", "msgNumber=6;info=x;interval=2.5", "5", true, true, "系统消息：", "x", "",
         {{"msgNumber", "6"}, {"msgInterval", "2"}, {"msgDate", today}}},
        {"an upgrade hint stores its version", "msgNumber=8;msgType=2;version=0.2.0;info=新版本;url=https://a.example/x",
         "5", true, true, "软件升级提示：", "新版本", "https://a.example/x",
         {{"msgVersion", "0.2.0"}, {"msgNumber", "8"}, {"msgDate", today}}},
        {"hidden main window: not shown, number kept", "msgNumber=8;msgType=2;version=0.2.0;info=x", "5", false, false,
         "软件升级提示：", "x", "", {{"msgNumber", "8"}, {"msgDate", today}}},
        {"an empty text is not shown", "msgNumber=9;info=  ", "5", true, false, "系统消息：", "  ", "",
         {{"msgNumber", "9"}, {"msgDate", today}}},
        {"a file link is no link", "msgNumber=9;info=x;url=file:///etc/passwd", "5", true, true, "系统消息：", "x", "",
         {{"msgNumber", "9"}, {"msgDate", today}}},
        {"a value holding '='", "msgNumber=9;info=a=b;url=http://h/?q=1", "5", true, true, "系统消息：", "a=b",
         "http://h/?q=1", {{"msgNumber", "9"}, {"msgDate", today}}},
        {"not a notice", "<html>msgNumber=5</html>", "4", true, false, "", "", "", {}},
        {"items past 1024 characters are absent", "msgNumber=5;info=x;pad=" + QByteArray(1000, 'p') + ";interval=9",
         "4", true, true, "系统消息：", "x", "", {{"msgNumber", "5"}, {"msgDate", today}}},
        // A settings value holds no line break: the number must be stored to be compared next time.
        {"a reply ended by a line break", "msgNumber=7\r\n", "7", true, false, "", "", "", {{"msgDate", today}}},
        // The stored number reads back trimmed and cut to 19 bytes: it is compared in that form.
        {"a number with blanks around it", "msgNumber= 7 ;info=x", "7", true, false, "", "", "", {{"msgDate", today}}},
        {"a number longer than a setting", "msgNumber=123456789012345678901234;info=x", "1234567890123456789", true,
         false, "", "", "", {{"msgDate", today}}},
        {"values stored up to their line break", "msgNumber=8;msgType=2;info=x;interval=3\n;version=1.2\r\nz",
         "7", true, true, "软件升级提示：", "x", "",
         {{"msgVersion", "1.2"}, {"msgNumber", "8"}, {"msgInterval", "3"}, {"msgDate", today}}},
        {"a GBK reply", "msgNumber=5;info=" + QByteArray("\xC4\xE3\xBA\xC3"), "4", true, true, "系统消息：", "你好", "",
         {{"msgNumber", "5"}, {"msgDate", today}}},
    };
    // Every reply that reads as a notice ends its writes with msgDate. The unreadable HTML reply
    // writes nothing at all, and a hidden main window still stores the new number although nothing
    // is shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The decision carries both what to show and which settings to write, so the whole table
        // runs without a window or a settings file.
        const NoticeDecision d = decideNotice(c.reply, QString::fromLatin1(c.stored), c.visible, kToday);
        EXPECT_EQ(d.show, c.show);
        EXPECT_EQ(d.title, QString::fromUtf8(c.title));
        EXPECT_EQ(d.text, QString::fromUtf8(c.text));
        // A refused link, such as the file: URL, comes back as an empty QUrl whose string is
        // empty.
        EXPECT_EQ(d.link.toString(), QString::fromUtf8(c.link));
        EXPECT_EQ(d.settingsToWrite, c.writes);
    }
}

}  // namespace
}  // namespace tingxie
