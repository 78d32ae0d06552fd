#pragma once

#include "app/frm_svr_msg.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace tingxie {

class SettingsStore;
struct SessionState;

// Asks the school's notice server (settings key noticeServer; nobody is
// asked while it is empty) for news, at most once per start and only when
// msgInterval days have passed, and shows what it answers.
class ServerNotices : public QObject {
    Q_OBJECT
public:
    using IsVisible = std::function<bool()>;

    ServerNotices(SettingsStore& settings, const SessionState& state, IsVisible mainWindowVisible,
                  QObject* parent = nullptr);
    ~ServerNotices() override;

    // Returns at once; the reply is handled when it arrives (or after 10 s, never).
    void sendNoticeRequest(const QDate& today = QDate::currentDate());

    FrmSvrMsg& window();
    const FrmSvrMsg* existingWindow() const { return window_.get(); }
    bool requestPending() const { return !pending_.isNull(); }
    void setGiveUpMilliseconds(int milliseconds) { giveUpMilliseconds_ = milliseconds; }
    // Opens a notice's link; QDesktopServices by default.
    void setLinkOpener(FrmSvrMsg::OpenLink opener) { openLink_ = std::move(opener); }

signals:
    // The reply has been handled (or the request failed): for the program's tests.
    void finished();

private:
    void Inet1_StateChanged(QNetworkReply* reply, const QDate& today);

    SettingsStore& settings_;
    const SessionState& state_;
    IsVisible mainWindowVisible_;
    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> pending_;
    FrmSvrMsg::OpenLink openLink_;
    std::unique_ptr<FrmSvrMsg> window_;
    int giveUpMilliseconds_;
};

}  // namespace tingxie
