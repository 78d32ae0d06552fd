// The report: no "<" or "&" of either text survives unescaped, no markup and
// no line break appears inside an attribute, no NUL reaches the page, and the
// summary counts every source character once.
#include "compare/report.h"
#include "fuzz_check.h"

#include <algorithm>

namespace {

using namespace tingxie;
using tingxie::fuzz::check;

// These are the only tags allowed in the body. The opening replacement tag is handled separately
// because its title varies.
const QStringList kTags = {
    QStringLiteral("<r:d>"), QStringLiteral("</r:d>"), QStringLiteral("<r:i>"), QStringLiteral("</r:i>"),
    QStringLiteral("</r:r>"), QStringLiteral("<br>"),   QStringLiteral("<p>"),   QStringLiteral("<b>"),
    QStringLiteral("</b>"),
};
// Every "&" in the body must begin one of these exactly, so a bare or truncated entity fails.
const QStringList kEntities = {QStringLiteral("&amp;"), QStringLiteral("&lt;"), QStringLiteral("&gt;"),
                               QStringLiteral("&#39;"), QStringLiteral("&quot;"), QStringLiteral("&#10;"),
                               QStringLiteral("&nbsp;")};
// This is the opening of a replacement tag up to its title value, which runs to the next "'>".
const QString kReplacementStart = QStringLiteral("<r:r href='#' title='");

// Returns the length of the first token in known that the body has at position at, or 0. Callers
// check for a nonzero length before advancing, so the walk cannot stall.
qsizetype knownAt(const QString& body, qsizetype at, const QStringList& known) {
    for (const QString& token : known) {
        if (QStringView(body).sliced(at).startsWith(token)) {
            return token.size();
        }
    }
    return 0;
}

// Walks the body: markup only from the report's own tags, "&" only as an entity.
void checkMarkup(const QString& body, const QString& detail) {
    for (qsizetype i = 0; i < body.size();) {
        const QChar c = body[i];
        check(c != QChar(0), "no NUL in the page", detail);
        if (c == u'&') {
            const qsizetype length = knownAt(body, i, kEntities);
            check(length > 0, "every & starts an entity", detail);
            i += length;
        } else if (c == u'<' && QStringView(body).sliced(i).startsWith(kReplacementStart)) {
            // indexOf returns -1 when no "'>" follows. Since the search starts after i, any found
            // position is positive, so end > 0 tells a found end from a missing one.
            const qsizetype end = body.indexOf(QStringLiteral("'>"), i + kReplacementStart.size());
            check(end > 0, "a title ends", detail);
            // The title is the text between the opening quote and the closing "'>", and no raw
            // markup character or line break may appear in it.
            const QStringView title = QStringView(body).sliced(i + kReplacementStart.size(),
                                                              end - i - kReplacementStart.size());
            for (const QChar t : title) {
                check(t != u'<' && t != u'>' && t != u'\'' && t != u'\r' && t != u'\n',
                      "no markup or line break in a title", detail);
            }
            // The walk resumes after "'>", so the replacement's inner text and its closing tag are
            // checked as ordinary body.
            i = end + 2;
        } else if (c == u'<') {
            const qsizetype length = knownAt(body, i, kTags);
            check(length > 0, "every < is the report's own tag", detail);
            i += length;
        } else {
            // A ">" that is not part of a recognised tag must have been escaped.
            check(c != u'>', "no > outside a tag", detail);
            ++i;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // At most 400 bytes after the split byte are used.
    const std::size_t rest = std::min<std::size_t>(size - 1, 400);
    // The split is rounded down to an even count so that the source takes whole UTF-16 units.
    // Example: rest 9 and data[0] 7 give 7 % 10 = 7, rounded to 6, so the source gets three units.
    // The dictation gets 3 bytes, of which utf16Units reads one unit and drops the odd byte.
    const std::size_t split = (rest == 0 ? 0 : data[0] % (rest + 1)) & ~std::size_t(1);
    const QString source = fuzz::utf16Units(data + 1, split);
    const QString dictation = fuzz::utf16Units(data + 1 + split, rest - split);
    const QString detail = QStringLiteral("[%1] / [%2]").arg(source, dictation);

    const auto steps = alignCharacters(toCodePoints(source), toCodePoints(dictation));
    // The steps are dereferenced without a check, relying on alignCharacters returning a result
    // when no progress callback or cancel is given.
    const QString body = reportBody(*steps, source, dictation, {true, true});
    checkMarkup(body, detail);

    const ComparisonSummary summary = summarize(*steps);
    const auto characters = toCodePoints(source);
    // Line breaks are left out of the expected count. Every other source code point must be
    // counted exactly once.
    const auto breaks = std::count_if(characters.begin(), characters.end(),
                                      [](char32_t c) { return c == U'\r' || c == U'\n'; });
    check(summary.sourceCharacters == static_cast<std::int64_t>(characters.size()) - breaks,
          "every source character is counted once", detail);
    // The encoded report file must hold no zero byte, even when the texts contained NUL
    // characters.
    check(!encodeReport(reportText(body, summary, QStringLiteral("t"))).contains('\0'), "no NUL in the file",
          detail);
    return 0;
}
