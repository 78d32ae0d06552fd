#pragma once

#include "compare/char_alignment.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tingxie {

// What the learner got right and wrong, line breaks (CR, LF) not counted.
struct ComparisonSummary {
    std::int64_t sourceCharacters = 0;  // = correct + missing + wrong
    std::int64_t correct = 0;
    std::int64_t missing = 0;  // source characters left out
    std::int64_t extra = 0;    // typed characters the source does not have
    std::int64_t wrong = 0;    // source characters typed as another character

    friend bool operator==(const ComparisonSummary&, const ComparisonSummary&) = default;
};

// A replacement of a line break by a character counts as an extra character,
// a character replaced by a line break as a missing one.
ComparisonSummary summarize(const std::vector<AlignmentStep>& steps);

// "统计：原文 N 字，漏写 a 字，多写 b 字，写错 c 字，正确率 x%" with the share of
// source characters written correctly to one decimal.
QString summaryText(const ComparisonSummary& summary);

// Which texts follow the marked-up alignment in the report.
struct ReportSections {
    bool source = true;      // "同时写入原文"
    bool dictation = false;  // "同时写入听写内容"
};

// The report's body line: one element per step, then the chosen sections;
// every text escaped for HTML, then CR dropped and LF made "<br>". A
// replacement's typed character is its title, where a line break is "&#10;";
// a replaced source line break shows "↵" before the break.
QString reportBody(const std::vector<AlignmentStep>& steps, const QString& sourceText,
                   const QString& dictationText, ReportSections sections);

// The 15 lines of the report, each ended by CR LF; createdAt is line 14's time.
QString reportText(const QString& body, const ComparisonSummary& summary, const QString& createdAt);

// Short date, a space, long time, as the system's locale writes them.
QString reportTimestamp(const QDateTime& when);

// The report file's bytes: GBK, a character GBK lacks as "&#NNNN;".
QByteArray encodeReport(const QString& reportText);

struct ComparisonReport {
    QByteArray bytes;
    ComparisonSummary summary;
};

// Aligns, marks up and encodes in one go; nullopt when progress cancelled.
// sourceText and dictationText are the texts as compared (CR LF breaks).
std::optional<ComparisonReport> buildComparisonReport(const QString& sourceText,
                                                      const QString& dictationText,
                                                      ReportSections sections,
                                                      const QString& createdAt,
                                                      const AlignmentProgress& progress = {});

// A report is a file whose own name contains ".html", exactly so: the folders
// on the way do not count. The dialog, the command line and the compare area
// all go by this.
bool isReportFileName(const QString& path);

// Why no report may be written at reportPath: it is the source text's or the
// dictation's own file, however spelled. Empty when it may be written.
QString reportPathConflict(const QString& reportPath, const QString& sourcePath, const QString& dictationPath);

// The report path offered for a source file: the extension of the file's own
// name replaced by "_result.html", or that appended when the name has no dot.
QString reportPathFor(const QString& sourcePath);

// The source text as compared: the file decoded, every line followed by CR LF.
// On failure returns false with the reason in Chinese in *error.
bool readSourceText(const QString& path, QString* text, QString* error);

// The dictation file's text as compared: decoded, every line break made CR LF.
bool readDictationText(const QString& path, QString* text, QString* error);

}  // namespace tingxie
