#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tingxie {

// A stored date in one of the forms the settings file holds ("2026/12/1",
// "2026-12-1", "12/1/2026"); an invalid date when it is none of them.
QDate parseStoredDate(const QString& text);

// Whether msgInterval days have passed since msgDate; a date that cannot be
// read counts as long ago.
bool noticeDue(const QString& msgDate, int msgInterval, const QDate& today);

// The question asked of a notice server at address server (for example
// "http://school.example:8080"): path /rodiv/getMsg.php and the five query
// keys in their order, each value percent-encoded.
QUrl noticeRequestUrl(const QString& server, const QString& msgVersion, const QString& programVersion,
                      const QString& msgNumber, const QString& rtid, const QString& initDate);

// The referral tag: "1R" and the "referer" of section "1" in the rtid.ini at
// configFolder/rtid/rtid.ini, read like a setting ("notDefined" when missing).
QString readRtid(const QString& configFolder);
// The all-users configuration folder: the first of $XDG_CONFIG_DIRS, else /etc/xdg.
QString systemConfigFolder();

// The value of the first item that starts with key and "=", else empty.
QString getReplyValue(const QStringList& items, const QString& key);

// What a notice server's reply leads to.
struct NoticeDecision {
    bool show = false;
    QString title;  // "系统消息：" or "软件升级提示："
    QString text;   // lines separated by '\n'
    QUrl link;      // http or https only; empty for none
    QList<QPair<QString, QString>> settingsToWrite;  // in the order they are written
};

// reply: the body as received. storedNumber: the msgNumber read at start.
NoticeDecision decideNotice(const QByteArray& reply, const QString& storedNumber, bool mainWindowVisible,
                            const QDate& today);

}  // namespace tingxie
