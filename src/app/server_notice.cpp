/*
 * Helpers for the notice exchange: the due check on the stored date, the request URL, and the
 * parse of a semicolon-separated key=value reply into a NoticeDecision. Values bound for the
 * settings file pass through readBackValue first, so that at the next start the msgNumber read
 * from the file compares equal to the one received.
 */
#include "app/server_notice.h"

#include "app/settings_store.h"
#include "app/setup_rules.h"
#include "app/startup_settings.h"
#include "app/text_files.h"

#include <QDir>
#include <limits>

namespace tingxie {

namespace {

constexpr qsizetype kReadCharacters = 1024;
const QString kNoticeStart = QStringLiteral("msgNumber");

// Only the value is percent-encoded, so "a b&c" becomes a%20b%26c; keys go in as they are.
QString queryItem(const char* key, const QString& value)
{
    return QString::fromLatin1(key) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The first 1024 characters of the reply, a character pair never split.
QString replyText(const QByteArray& reply)
{
    QString text = decodeText(reply);
    if (text.size() > kReadCharacters) {
        text.truncate(kReadCharacters);
        // Cutting at 1024 can leave the first half of a surrogate pair last; it is dropped, so the
        // text may end at 1023 characters.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// A value as it is stored and read back: up to its first line break, cut and
// trimmed as every setting is, so that a number compares equal next time.
QString storableValue(const QString& value)
{
    qsizetype end = 0;
    while (end < value.size() && value[end] != u'\r' && value[end] != u'\n')
        ++end;
    return readBackValue(value.first(end));
}

QUrl safeLink(const QString& text)
{
    // StrictMode rejects malformed text instead of repairing it; anything but an http or https URL
    // with a host yields an empty link, so the decision carries none.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

}  // namespace

QDate parseStoredDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const char* format : {"yyyy/M/d", "yyyy-M-d", "M/d/yyyy"}) {
        const QDate date = QDate::fromString(trimmed, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return {};
}

bool noticeDue(const QString& msgDate, int msgInterval, const QDate& today)
{
    const QDate last = parseStoredDate(msgDate);
    // An unreadable date counts as the largest possible gap, so asking is due; a last date three
    // days before today with interval 3 gives days 3, which is due, while two days would not be.
    const qint64 days = last.isValid() ? last.daysTo(today) : std::numeric_limits<qint64>::max();
    return days >= msgInterval;
}

QUrl noticeRequestUrl(const QString& server, const QString& msgVersion, const QString& programVersion,
                      const QString& msgNumber, const QString& rtid, const QString& initDate)
{
    QString address = server.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    const QStringList items = {queryItem("sVersion", msgVersion), queryItem("lVersion", programVersion),
                               queryItem("msgNumber", msgNumber), queryItem("rtid", rtid),
                               queryItem("initDate", initDate)};
    return QUrl(address + QStringLiteral("/rodiv/getMsg.php?") + items.join(QLatin1Char('&')), QUrl::StrictMode);
}

QString readRtid(const QString& configFolder)
{
    const SettingsStore rtidFile(QDir(configFolder).filePath(QStringLiteral("rtid/rtid.ini")), QStringLiteral("1"));
    return QStringLiteral("1R") + rtidFile.readSetting(QStringLiteral("referer"), QStringLiteral("notDefined"));
}

QString systemConfigFolder()
{
    const QStringList folders = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders.isEmpty() ? QStringLiteral("/etc/xdg") : folders.first();
}

QString getReplyValue(const QStringList& items, const QString& key)
{
    const QString start = key + QLatin1Char('=');
    // Items are matched in order, so a repeated key yields its first value; "msgNumberX=1" does
    // not match key msgNumber because the "=" is part of the prefix.
    for (const QString& item : items)
        if (item.startsWith(start))
            return item.mid(start.size());
    return {};
}

NoticeDecision decideNotice(const QByteArray& reply, const QString& storedNumber, bool mainWindowVisible,
                            const QDate& today)
{
    NoticeDecision decision;
    const QString text = replyText(reply);
    // A reply not starting with msgNumber leaves the decision empty: nothing shown and no settings
    // written, not even msgDate.
    if (!text.startsWith(kNoticeStart))
        return decision;
    const QStringList items = text.split(QLatin1Char(';'));
    const QString number = storableValue(getReplyValue(items, QStringLiteral("msgNumber")));
    // Only a number different from the stored one counts as news; the same number just refreshes
    // msgDate below.
    if (number != storedNumber) {
        const bool upgrade = getReplyValue(items, QStringLiteral("msgType")) == QLatin1String("2");
        decision.title = upgrade ? QStringLiteral("软件升级提示：") : QStringLiteral("系统消息：");
        const QString version = upgrade ? storableValue(getReplyValue(items, QStringLiteral("version"))) : QString();
        decision.link = safeLink(getReplyValue(items, QStringLiteral("url")));
        decision.text = getReplyValue(items, QStringLiteral("info")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        // A blank text or a hidden main window means nothing is shown, yet msgNumber is still
        // recorded below, so that notice is not offered again.
        decision.show = !decision.text.trimmed().isEmpty() && mainWindowVisible;
        if (decision.show && !version.isEmpty())
            decision.settingsToWrite.append({QStringLiteral("msgVersion"), version});
        decision.settingsToWrite.append({QStringLiteral("msgNumber"), number});
        const QString interval = storableValue(getReplyValue(items, QStringLiteral("interval")));
        // The interval is written only when it is numeric and settingNumber accepts it; otherwise
        // the stored one stays.
        if (isNumericText(interval)) {
            if (const auto days = settingNumber(interval))
                decision.settingsToWrite.append({QStringLiteral("msgInterval"), QString::number(*days)});
        }
    }
    // Every reply that reaches here stamps today's date, restarting the interval count.
    decision.settingsToWrite.append({QStringLiteral("msgDate"), shortDateText(today)});
    return decision;
}

}  // namespace tingxie
