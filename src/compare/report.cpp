/*
 * Turns a character alignment into the HTML report. summarize counts the steps, reportBody marks
 * each step up as an r:d, r:i or r:r element and appends the chosen texts, and reportText wraps
 * the body in fixed lines whose style block colours those elements. encodeReport then makes the
 * bytes. buildComparisonReport runs these in that order after alignCharacters and gives nullopt
 * when the alignment is cancelled. Helpers check and suggest report paths and read both texts with
 * CR LF breaks.
 */
#include "compare/report.h"

#include "app/same_file.h"
#include "app/text_files.h"

#include <QLocale>
#include <QStringList>

namespace tingxie {

namespace {

// CR and LF are tested singly, so a CR LF pair is two steps, each of which counts as a break.
bool isLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// Shown where a source line break was typed as another character.
const QString kLineBreakMark = QStringLiteral("\u21B5");  // ↵

// Escapes c for element content (attribute: also for a single-quoted
// attribute). In content CR is dropped and LF made "<br>"; an attribute
// cannot hold markup, so there either one is a character reference.
void appendEscaped(QString& out, char32_t c, bool attribute = false) {
    // In an attribute, CR and LF each become "&#10;", so a CR LF pair gives two references.
    if (attribute && isLineBreak(c)) {
        out += QLatin1String("&#10;");
        return;
    }
    switch (c) {
    case U'&':
        out += QLatin1String("&amp;");
        return;
    case U'<':
        out += QLatin1String("&lt;");
        return;
    case U'>':
        out += QLatin1String("&gt;");
        return;
    case U'\r':
        return;
    case U'\0':
        // No page may hold NUL: browsers stop parsing at it.
        out += QChar(QChar::ReplacementCharacter);
        return;
    case U'\n':
        out += QLatin1String("<br>");
        return;
    case U'\'':
        out += attribute ? QLatin1String("&#39;") : QLatin1String("'");
        return;
    case U'"':
        out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
        return;
    default:
        break;
    }
    // Code points above U+FFFF are written as a surrogate pair. For example, U+20000 becomes D840
    // followed by DC00.
    if (c > 0xFFFF) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

// Walks UTF-16 units. The two halves of a surrogate pair each pass the default branch below
// 0x10000 and are copied unchanged.
void appendEscaped(QString& out, const QString& text) {
    for (const QChar c : text) {
        appendEscaped(out, c.unicode());
    }
}

// A Match writes the typed character, a Deletion wraps the typed character in r:d, and an
// Insertion wraps the source character in r:i. A Replacement shows the source character and
// carries the typed one in its title.
void appendStep(QString& out, const AlignmentStep& step) {
    switch (step.kind) {
    case AlignmentKind::Match:
        appendEscaped(out, step.dictation);
        return;
    case AlignmentKind::Deletion:
        out += QLatin1String("<r:d>");
        appendEscaped(out, step.dictation);
        out += QLatin1String("</r:d>");
        return;
    case AlignmentKind::Insertion:
        out += QLatin1String("<r:i>");
        appendEscaped(out, step.source);
        out += QLatin1String("</r:i>");
        return;
    case AlignmentKind::Replacement:
        out += QLatin1String("<r:r href='#' title='");
        appendEscaped(out, step.dictation, true);
        out += QLatin1String("'>");
        // A lone space inside the element is written as "&nbsp;" so that the replaced space still
        // has a visible place to hover.
        if (step.source == U' ') {
            out += QLatin1String("&nbsp;");
        } else if (isLineBreak(step.source)) {
            // A break alone would leave nothing to see or point at.
            out += kLineBreakMark;
            // After the mark the break itself is escaped, so LF becomes "<br>" and CR is dropped.
            appendEscaped(out, step.source);
        } else {
            appendEscaped(out, step.source);
        }
        out += QLatin1String("</r:r>");
        return;
    }
}

// Tenths of a percent of part in whole, rounded half up, as "12.3".
QString percentText(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return QStringLiteral("0.0");
    }
    const std::int64_t tenths = (part * 2000 + whole) / (2 * whole);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

}  // namespace

// A line break on the counted side adds nothing. A source break replaced by a typed character
// counts as extra, and a character replaced by a typed break counts as missing. Example: the steps
// Match a, Replacement b by x, Insertion CR, Insertion LF give correct 1, wrong 1, missing 0, so
// sourceCharacters is 2.
ComparisonSummary summarize(const std::vector<AlignmentStep>& steps) {
    ComparisonSummary s;
    for (const AlignmentStep& step : steps) {
        const bool sourceBreak = isLineBreak(step.source);
        const bool typedBreak = isLineBreak(step.dictation);
        switch (step.kind) {
        case AlignmentKind::Match:
            s.correct += sourceBreak ? 0 : 1;
            break;
        case AlignmentKind::Insertion:
            s.missing += sourceBreak ? 0 : 1;
            break;
        case AlignmentKind::Deletion:
            s.extra += typedBreak ? 0 : 1;
            break;
        case AlignmentKind::Replacement:
            if (sourceBreak) {
                s.extra += typedBreak ? 0 : 1;
            } else if (typedBreak) {
                ++s.missing;
            } else {
                ++s.wrong;
            }
            break;
        }
    }
    s.sourceCharacters = s.correct + s.missing + s.wrong;
    return s;
}

QString summaryText(const ComparisonSummary& summary) {
    // The accuracy is correct over sourceCharacters, so an empty source gives "0.0".
    return QStringLiteral("统计：原文 %1 字，漏写 %2 字，多写 %3 字，写错 %4 字，正确率 %5%")
        .arg(summary.sourceCharacters)
        .arg(summary.missing)
        .arg(summary.extra)
        .arg(summary.wrong)
        .arg(percentText(summary.correct, summary.sourceCharacters));
}

QString reportBody(const std::vector<AlignmentStep>& steps, const QString& sourceText,
                   const QString& dictationText, ReportSections sections) {
    QString body;
    // Reserves one character per step plus both texts and 256 for markup. Escaping and tags can
    // still make the string grow beyond that.
    body.reserve(static_cast<qsizetype>(steps.size()) + sourceText.size() + dictationText.size() + 256);
    for (const AlignmentStep& step : steps) {
        appendStep(body, step);
    }
    // Each chosen text follows its heading paragraph and is escaped the same way, so its breaks
    // become "<br>".
    if (sections.source) {
        body += QStringLiteral("<p><br><b>========以下是原文========</b><br>");
        appendEscaped(body, sourceText);
    }
    if (sections.dictation) {
        body += QStringLiteral("<p><br><b>========以下是听写的内容========</b><br>");
        appendEscaped(body, dictationText);
    }
    return body;
}

QString reportText(const QString& body, const ComparisonSummary& summary, const QString& createdAt) {
    const QStringList lines = {
        QStringLiteral("<html xmlns:r>"),
        QStringLiteral("<head><meta http-equiv=Content-Type content='text/html;charset=gb2312'>"),
        QStringLiteral("<style type='text/css'>"),
        QStringLiteral("r\\:i{color:blue;font-weight:bold}"),
        QStringLiteral("r\\:d{color:red;text-decoration:line-through}"),
        QStringLiteral("r\\:r{color:green;text-decoration:underline;cursor:hand}"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<B>说明：黑色字体表示听写正确，其它颜色字体表示不一致，其中：<font color='blue'>蓝色字体</font>"
                       "表示插入，<font color='red'>红色字体</font>表示删除，<font color='green'>绿色字体</font>"
                       "表示替换（鼠标移动到替换处，可显示被替换的内容）</B><P>"),
        body,
        QStringLiteral("<p>") + summaryText(summary),
        QStringLiteral("<p><p>"),
        QStringLiteral("<p>文件创建时间：") + createdAt,
        QStringLiteral("</body></html>"),
    };
    // The lines are joined with CR LF. The body, being one list entry, stays a single line,
    // because its LFs are already "<br>" and its CRs are dropped.
    return joinLinesCrLf(lines);
}

QString reportTimestamp(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + u' '
           + locale.toString(when.time(), QLocale::LongFormat);
}

QByteArray encodeReport(const QString& reportText) { return encodeGbkWithReferences(reportText); }

std::optional<ComparisonReport> buildComparisonReport(const QString& sourceText,
                                                      const QString& dictationText,
                                                      ReportSections sections,
                                                      const QString& createdAt,
                                                      const AlignmentProgress& progress) {
    // Both texts are aligned as code points, not UTF-16 units. nullopt means the progress callback
    // returned false.
    const auto steps = alignCharacters(toCodePoints(sourceText), toCodePoints(dictationText), progress);
    if (!steps) {
        return std::nullopt;
    }
    const ComparisonSummary summary = summarize(*steps);
    const QString body = reportBody(*steps, sourceText, dictationText, sections);
    return ComparisonReport{encodeReport(reportText(body, summary, createdAt)), summary};
}

bool isReportFileName(const QString& path) {
    // Only the part after the last '/' is searched, and case-sensitively. So "/x.html/notes.txt"
    // fails while "a.html.bak" passes.
    return path.mid(path.lastIndexOf(u'/') + 1).contains(QLatin1String(".html"));
}

QString reportPathConflict(const QString& reportPath, const QString& sourcePath, const QString& dictationPath) {
    // The source is checked first, so a path equal to both files gets the source message.
    if (isSameFile(reportPath, sourcePath)) {
        return QStringLiteral("结果文件不能是原文文件本身，否则原文会被覆盖。请另选结果文件的路径。");
    }
    if (isSameFile(reportPath, dictationPath)) {
        return QStringLiteral("结果文件不能是听写文件本身，否则听写内容会被覆盖。请另选结果文件的路径。");
    }
    return {};
}

// Example: "/d/text.txt" gives "/d/text_result.html". With "/d.v/readme" the dot at 2 lies before
// the name start at 5, so the result is "/d.v/readme_result.html".
QString reportPathFor(const QString& sourcePath) {
    const qsizetype nameStart = sourcePath.lastIndexOf(u'/') + 1;
    const qsizetype dot = sourcePath.lastIndexOf(u'.');
    const QString stem = dot >= nameStart ? sourcePath.left(dot) : sourcePath;
    return stem + QStringLiteral("_result.html");
}

bool readSourceText(const QString& path, QString* text, QString* error) {
    QString raw;
    if (!readTextFile(path, &raw, error)) {
        return false;
    }
    *text = joinLinesCrLf(splitLines(raw));
    return true;
}

bool readDictationText(const QString& path, QString* text, QString* error) {
    QString raw;
    if (!readTextFile(path, &raw, error)) {
        return false;
    }
    *text = toCrLf(raw);
    return true;
}

}  // namespace tingxie
