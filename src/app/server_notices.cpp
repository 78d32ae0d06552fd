/*
 * Sends one notice request at a time and applies its reply: the decision's settings are written in
 * order, then the window is shown if the decision asks for it. Every handled reply emits finished,
 * failures included. The notice window is made on first use.
 */
#include "app/server_notices.h"

#include "app/program_info.h"
#include "app/server_notice.h"
#include "app/session_state.h"
#include "app/settings_store.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tingxie {

namespace {

constexpr int kGiveUpMilliseconds = 10000;
// A notice is read up to 1024 characters; a reply far longer is no notice.
constexpr qint64 kLargestReply = 1 << 20;

}  // namespace

ServerNotices::ServerNotices(SettingsStore& settings, const SessionState& state, IsVisible mainWindowVisible,
                             QObject* parent)
    : QObject(parent),
      settings_(settings),
      state_(state),
      mainWindowVisible_(std::move(mainWindowVisible)),
      network_(new QNetworkAccessManager(this)),
      openLink_([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      giveUpMilliseconds_(kGiveUpMilliseconds)
{
}

ServerNotices::~ServerNotices() = default;

FrmSvrMsg& ServerNotices::window()
{
    // The window's link callback goes through openLink_ at click time, so a later setLinkOpener
    // still takes effect.
    if (!window_)
        window_ = std::make_unique<FrmSvrMsg>([this](const QUrl& url) { openLink_(url); });
    return *window_;
}

void ServerNotices::sendNoticeRequest(const QDate& today)
{
    const QString server = settings_.readFullSetting(QStringLiteral("noticeServer"), QString());
    // No server, or an interval not yet passed, means no request and no finished signal.
    if (server.isEmpty() || !noticeDue(state_.msgDate, state_.msgInterval, today))
        return;
    const QUrl url = noticeRequestUrl(server, state_.msgVersion, programVersion(), state_.msgNumber,
                                      readRtid(systemConfigFolder()), state_.initDate);
    if (!url.isValid() || url.host().isEmpty())
        return;
    // A request still running is aborted so that only the newest is pending; its finished handler
    // then runs and sees an error.
    if (pending_)
        pending_->abort();
    QNetworkRequest request(url);
    request.setTransferTimeout(giveUpMilliseconds_);
    QNetworkReply* reply = network_->get(request);
    pending_ = reply;
    // The transfer time-out only counts silence; a server that trickles bytes is cut off here.
    QTimer::singleShot(giveUpMilliseconds_, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, today] { Inet1_StateChanged(reply, today); });
}

void ServerNotices::Inet1_StateChanged(QNetworkReply* reply, const QDate& today)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        emit finished();
        return;
    }
    // Reading one byte past the limit tells a reply of exactly 1 MiB from a longer one, which is
    // discarded without a decision.
    const QByteArray body = reply->read(kLargestReply + 1);
    if (body.size() > kLargestReply) {
        emit finished();
        return;
    }
    const NoticeDecision decision = decideNotice(body, state_.msgNumber, mainWindowVisible_(), today);
    for (const auto& [key, value] : decision.settingsToWrite)
        settings_.writeSetting(key, value);
    if (decision.show)
        window().showNotice(decision.title, decision.text, decision.link);
    emit finished();
}

}  // namespace tingxie
