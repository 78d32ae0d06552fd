// The notice reply reader over arbitrary replies: a notice is shown only with
// text, links are web links, and every setting it asks for can be stored.
#include "app/server_notice.h"
#include "app/text_files.h"
#include "fuzz_check.h"

#include <algorithm>

namespace {

using namespace tingxie;
using tingxie::fuzz::check;

const QStringList kSettingKeys = {QStringLiteral("msgVersion"), QStringLiteral("msgNumber"),
                                  QStringLiteral("msgInterval"), QStringLiteral("msgDate")};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // a byte (bit 0: the main window is visible), the stored number, NUL, the reply
    if (size == 0) {
        return 0;
    }
    const bool visible = (data[0] & 1) != 0;
    const QByteArray all(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size) - 1);
    const qsizetype numberEnd = std::max<qsizetype>(all.indexOf('\0'), 0);
    const QString storedNumber = QString::fromUtf8(all.first(numberEnd));
    const QByteArray reply = all.sliced(std::min(numberEnd + 1, all.size()));
    const QString detail = QString::fromLatin1(reply.toHex(' '));

    const NoticeDecision decision = decideNotice(reply, storedNumber, visible, QDate(2026, 12, 1));
    check(!decision.show || (visible && !decision.text.trimmed().isEmpty()), "a notice has text and a window",
          detail);
    check(decision.title.isEmpty() || decision.title == QStringLiteral("系统消息：")
              || decision.title == QStringLiteral("软件升级提示："),
          "one of the two titles", detail);
    if (!decision.link.isEmpty()) {
        const QString scheme = decision.link.scheme().toLower();
        check((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !decision.link.host().isEmpty(),
              "links are web links", detail);
    }
    // A reply that is no notice changes nothing; any other ends with the date.
    const bool notice = decodeText(reply).startsWith(QLatin1String("msgNumber"));
    check(notice == !decision.settingsToWrite.isEmpty(), "only a notice writes settings", detail);
    check(!notice || decision.settingsToWrite.last().first == QLatin1String("msgDate"), "the date is written last",
          detail);
    for (const auto& [key, value] : decision.settingsToWrite) {
        check(kSettingKeys.contains(key), "only the notice's own settings", detail);
        check(!value.contains(u'\r') && !value.contains(u'\n'), "every value can be stored", detail + u' ' + value);
    }

    const QStringList items = QString::fromUtf8(reply).split(u';');
    for (const QString& key : {QStringLiteral("msgNumber"), QStringLiteral("info"), QStringLiteral("url")}) {
        const QString value = getReplyValue(items, key);
        check(value.isEmpty() || items.contains(key + u'=' + value), "a reply value is an item's rest", detail);
    }
    return 0;
}
