// The notice request against a small HTTP server of the test's own on 127.0.0.1.
#include "app/frm_svr_msg.h"
#include "app/server_notices.h"
#include "app/session_state.h"
#include "app/settings_store.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

// Answers every request with one reply and keeps the request lines. A silent
// server never answers; a trickling one sends a byte of an endless body now and then.
class NoticeServer : public QObject {
public:
    // Answers sends a complete reply and closes the connection. Silent reads the request and never
    // replies. Trickles sends headers and the start of a body with no length, then keeps adding
    // bytes.
    enum class Manner { Answers, Silent, Trickles };

    explicit NoticeServer(QByteArray reply, Manner manner = Manner::Answers) : reply_(std::move(reply)), manner_(manner)
    {
        // Listening on port 0 lets the system pick a free local port; address() reads back the
        // port it chose.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // The loop drains every connection queued before the signal fired, and each socket
            // gets its own readyRead handler.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    // Holds the first line of each complete request, in arrival order; tests read it to check the
    // path and query that were sent.
    QList<QByteArray> requestLines;

private:
    void answer(QTcpSocket* socket)
    {
        // Bytes gather across readyRead calls until the blank line that ends the headers arrives;
        // only then is the request line recorded and the buffer reset.
        received_ += socket->readAll();
        if (!received_.contains("\r\n\r\n"))
            return;
        requestLines << received_.left(received_.indexOf("\r\n"));
        received_.clear();
        if (manner_ == Manner::Silent)
            return;
        if (manner_ == Manner::Trickles) {
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nmsgNumber=5;info=");
            // The timer is the socket's child, so it goes away with the socket. Every 20 ms one
            // more byte keeps the reply unfinished, so only a give-up counted from the request can
            // end it.
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            drip->start(20);
            return;
        }
        // Content-Length tells the client where the body ends, and the connection is closed once
        // the reply is written.
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                      + QByteArray::number(reply_.size()) + "\r\n\r\n" + reply_);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray reply_;
    Manner manner_;
    QByteArray received_;
};

class ServerNoticesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A test can place etc/rtid/rtid.ini under the temporary folder; this variable points at
        // etc, so the referral tag is read from there.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("etc"))));
        // These are the stored number and first-run date that the request carries in its query.
        state.msgNumber = QStringLiteral("4");
        state.initDate = QStringLiteral("2026/12/1");
    }

    // Sends the request and waits until its reply has been handled.
    bool ask(ServerNotices& notices)
    {
        // The spy exists before the request is sent, so an early finished signal is not missed. A
        // request that never started returns false at once instead of waiting 20 s.
        QSignalSpy finished(&notices, &ServerNotices::finished);
        notices.sendNoticeRequest(QDate(2026, 12, 12));
        return notices.requestPending() && finished.wait(20000);
    }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("info.ini"))};
    SessionState state;
    // The callback handed to each ServerNotices returns this value as the main window's
    // visibility.
    bool visible = true;
    // Collects the links that would be opened through setLinkOpener, so no browser is started.
    QList<QUrl> opened;
};

TEST_F(ServerNoticesTest, NobodyIsAskedWhileNoServerIsSetOrTheIntervalHasNotPassed)
{
    NoticeServer server("msgNumber=5;info=x");
    ServerNotices notices(settings, state, [this] { return visible; });
    // Without a noticeServer setting nothing is sent.
    notices.sendNoticeRequest(QDate(2026, 12, 12));
    EXPECT_FALSE(notices.requestPending());

    settings.writeSetting(QStringLiteral("noticeServer"), server.address());
    // A msgDate two days before the given today leaves the interval unpassed, so again nothing is
    // sent.
    state.msgDate = QStringLiteral("2026/12/10");
    notices.sendNoticeRequest(QDate(2026, 12, 12));
    EXPECT_FALSE(notices.requestPending());
    // A short wait gives a wrongly sent request time to reach the server before the check.
    QTest::qWait(5);
    EXPECT_TRUE(server.requestLines.isEmpty());
}

TEST_F(ServerNoticesTest, ANewNoticeIsShownInBlueAtTheBottomRightAndItsNumbersAreStored)
{
    NoticeServer server("msgNumber=5;msgType=1;info=Hello\\nworld;interval=7;url=file:///etc/passwd");
    // An address longer than any other setting is read in full.
    settings.writeSetting(QStringLiteral("noticeServer"), server.address() + QStringLiteral("/"));
    QDir(dir.path()).mkpath(QStringLiteral("etc/rtid"));
    // The referer holds a blank and an ampersand, so the query must encode both.
    test::writeBytes(dir.filePath(QStringLiteral("etc/rtid/rtid.ini")), "[1]\r\nreferer=a b&c\r\n");
    ServerNotices notices(settings, state, [this] { return visible; });
    notices.setLinkOpener([this](const QUrl& url) { opened << url; });

    ASSERT_TRUE(ask(notices));
    ASSERT_EQ(server.requestLines.size(), 1);
    // msgNumber and initDate come from the SessionState set in SetUp, and the referer arrives with
    // its 1R prefix, percent-encoded.
    EXPECT_EQ(server.requestLines[0], QByteArray("GET /rodiv/getMsg.php?sVersion=0&lVersion=0.1.0&msgNumber=4"
                                                 "&rtid=1Ra%20b%26c&initDate=2026%2F12%2F1 HTTP/1.1"));
    FrmSvrMsg& window = notices.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("系统消息："));
    EXPECT_EQ(window.txtInfo()->toPlainText(), QStringLiteral("Hello\nworld"));
    EXPECT_EQ(window.txtInfo()->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_FALSE(window.txtInfo()->font().italic());
    // The window's outer frame ends 10 pixels left of and 50 above the bottom-right corner of the
    // screen's available area.
    EXPECT_EQ(window.frameGeometry().bottomRight(), window.screen()->availableGeometry().bottomRight() - QPoint(10, 50));
    EXPECT_EQ(settings.readSetting(QStringLiteral("msgNumber"), {}), QStringLiteral("5"));
    EXPECT_EQ(settings.readSetting(QStringLiteral("msgInterval"), {}), QStringLiteral("7"));
    EXPECT_EQ(settings.readSetting(QStringLiteral("msgDate"), {}), QStringLiteral("2026/12/12"));

    // A link that is not a web address is never opened.
    window.txtInfo_Click();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ServerNoticesTest, AClickOnAnUpgradeHintOpensItsWebLink)
{
    NoticeServer server("msgNumber=8;msgType=2;version=0.2.0;info=新版本已发布;url=https://school.example/tingxie");
    settings.writeSetting(QStringLiteral("noticeServer"), server.address());
    ServerNotices notices(settings, state, [this] { return visible; });
    notices.setLinkOpener([this](const QUrl& url) { opened << url; });

    ASSERT_TRUE(ask(notices));
    FrmSvrMsg& window = notices.window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("软件升级提示："));
    // Upgrade hints are set in italics, while system messages are not; a click on the text's
    // viewport hands the link to the opener.
    EXPECT_TRUE(window.txtInfo()->font().italic());
    QTest::mouseClick(window.txtInfo()->viewport(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://school.example/tingxie"))});
    EXPECT_EQ(settings.readSetting(QStringLiteral("msgVersion"), {}), QStringLiteral("0.2.0"));
}

// The give-up counts from the request, whether the server is silent or trickles bytes.
TEST_F(ServerNoticesTest, AServerThatNeverFinishesIsGivenUpAndNothingIsStored)
{
    // Silent and trickling servers must end the same way: finished is still emitted after the
    // give-up, so ask() returns true.
    for (const auto manner : {NoticeServer::Manner::Silent, NoticeServer::Manner::Trickles}) {
        SCOPED_TRACE(int(manner));
        NoticeServer server("", manner);
        settings.writeSetting(QStringLiteral("noticeServer"), server.address());
        const QByteArray before = test::readBytes(settings.path());
        ServerNotices notices(settings, state, [this] { return visible; });
        // A 200 ms give-up keeps each round short and well inside ask()'s 20 s wait.
        notices.setGiveUpMilliseconds(200);

        ASSERT_TRUE(ask(notices)) << "the request was still running";
        EXPECT_EQ(server.requestLines.size(), 1);
        EXPECT_EQ(notices.existingWindow(), nullptr);
        // The settings file keeps its bytes from before the request, so a given-up request stores
        // nothing, not even msgDate.
        EXPECT_EQ(test::readBytes(settings.path()), before);
    }
}

TEST_F(ServerNoticesTest, RepliesThatShowNothing)
{
    // A notice already seen stores only the date, an HTML page stores nothing, and an empty text
    // still stores its number and date but no interval. A reply of megabytes is refused whole and
    // stores nothing.
    const struct {
        const char* what;
        QByteArray reply;
        const char* storedNumber;
        const char* msgNumber;    // after the reply
        const char* msgInterval;  // after the reply; "" = never written
        const char* msgDate;
    } cases[] = {
        {"the notice already seen", "msgNumber=5;info=x;interval=7", "5", "", "", "2026/12/12"},
        {"not a notice at all", "<html>Not found</html>", "4", "", "", ""},
        {"an empty text", "msgNumber=6;info=;interval=often", "4", "6", "", "2026/12/12"},
        {"a reply of megabytes", "msgNumber=6;info=x;pad=" + QByteArray(3 << 20, 'p'), "4", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh settings file, so values written by an earlier case cannot
        // be read back.
        QFile::remove(settings.path());
        NoticeServer server(c.reply);
        settings.writeSetting(QStringLiteral("noticeServer"), server.address());
        // The reply's number is compared with this stored one.
        state.msgNumber = QString::fromLatin1(c.storedNumber);
        ServerNotices notices(settings, state, [this] { return visible; });
        ASSERT_TRUE(ask(notices));
        EXPECT_EQ(notices.existingWindow(), nullptr);
        EXPECT_EQ(settings.readSetting(QStringLiteral("msgNumber"), {}), QString::fromLatin1(c.msgNumber));
        EXPECT_EQ(settings.readSetting(QStringLiteral("msgInterval"), {}), QString::fromLatin1(c.msgInterval));
        EXPECT_EQ(settings.readSetting(QStringLiteral("msgDate"), {}), QString::fromLatin1(c.msgDate));
    }
}

class NoticeAtStartTest : public test::MainWindowFixture {
protected:
    // SetUp does nothing, so the test itself writes the noticeServer setting before openWindow()
    // loads the main window.
    void SetUp() override {}
};

TEST_F(NoticeAtStartTest, TheMainWindowsLoadAsksTheServer)
{
    NoticeServer server("msgNumber=5;info=欢迎");
    settings.writeSetting(QStringLiteral("noticeServer"), server.address());
    ASSERT_TRUE(openWindow());
    // Polls every 5 ms for up to 20 s, letting events run, until the notice window exists and is
    // visible.
    QDeadlineTimer deadline(20000);
    while (!(window->serverNotices().existingWindow() && window->serverNotices().existingWindow()->isVisible())
           && !deadline.hasExpired())
        QTest::qWait(5);
    ASSERT_EQ(server.requestLines.size(), 1);
    // Only the start of the line is compared: the referral tag comes from the system's rtid file,
    // which this fixture does not set.
    EXPECT_TRUE(server.requestLines[0].startsWith("GET /rodiv/getMsg.php?sVersion=0&lVersion=0.1.0&msgNumber=0&rtid="));
    ASSERT_NE(window->serverNotices().existingWindow(), nullptr);
    EXPECT_TRUE(window->serverNotices().existingWindow()->isVisible());
}

}  // namespace
}  // namespace tingxie
