// tingxie-compare: writes the comparison report of a dictation file against
// its source text, as the comparison dialog would, and prints the summary.
#include "app/text_files.h"
#include "compare/report.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// Exit codes: 0 when the report was written or help was shown, 1 when the inputs were accepted but
// the comparison or the write failed, 2 for bad arguments, a bad report path or unreadable inputs.
constexpr int kDone = 0;
constexpr int kNotWritten = 1;
constexpr int kBadInput = 2;

const char kUsage[] =
    "用法：tingxie-compare [--no-source] [--with-dictation] 原文文件 听写文件 结果文件.html\n"
    "  --no-source       结果中不附原文\n"
    "  --with-dictation  结果中附上听写内容\n";

// Appends the newline and writes the UTF-8 bytes with fwrite.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

int fail(int code, const QString& message) {
    print(stderr, message);
    return code;
}

struct Arguments {
    tingxie::ReportSections sections;
    QStringList paths;  // source, dictation, report
    QString error;
    bool help = false;
};

// Options and paths may be mixed in any order, so "a.txt --with-dictation b.txt out.html" gives
// three paths with dictation included. A lone "-" counts as a path, and a later unknown option
// replaces the message of an earlier one.
Arguments parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (arg == QLatin1String("--no-source")) {
            args.sections.source = false;
        } else if (arg == QLatin1String("--with-dictation")) {
            args.sections.dictation = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            args.help = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            args.error = QStringLiteral("未知的选项：%1").arg(arg);
        } else {
            args.paths.append(arg);
        }
    }
    // The path count is checked only when there was no option error, so the unknown-option message
    // is kept, and never under help.
    if (args.error.isEmpty() && !args.help && args.paths.size() != 3) {
        args.error = QStringLiteral("需要三个文件：原文文件、听写文件和结果文件");
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments args = parse(argc, argv);
    // Help is handled before any error, so --help succeeds even alongside bad arguments.
    if (args.help) {
        std::fputs(kUsage, stdout);
        return kDone;
    }
    if (!args.error.isEmpty()) {
        // The usage is trimmed because print adds its own final newline.
        return fail(kBadInput, args.error + u'\n' + QString::fromUtf8(kUsage).trimmed());
    }
    const QString& sourcePath = args.paths[0];
    const QString& dictationPath = args.paths[1];
    const QString& reportPath = args.paths[2];
    // The destination is checked before either input is read, so a bad report path stops with code
    // 2 before any file is opened.
    if (!tingxie::isReportFileName(reportPath)) {
        return fail(kBadInput, QStringLiteral("结果文件必须以html为后缀，否则无法正常显示"));
    }
    if (const QString conflict = tingxie::reportPathConflict(reportPath, sourcePath, dictationPath);
        !conflict.isEmpty()) {
        return fail(kBadInput, conflict);
    }
    QString source;
    QString dictation;
    QString reason;
    if (!tingxie::readSourceText(sourcePath, &source, &reason)) {
        return fail(kBadInput, QStringLiteral("原文文件 %1：%2").arg(sourcePath, reason));
    }
    if (!tingxie::readDictationText(dictationPath, &dictation, &reason)) {
        return fail(kBadInput, QStringLiteral("听写文件 %1：%2").arg(dictationPath, reason));
    }
    // The report is only assigned inside the try block, so it is held in an optional. An exception
    // ends the run with code 1 before anything is written.
    std::optional<tingxie::ComparisonReport> report;
    try {
        report = tingxie::buildComparisonReport(source, dictation, args.sections,
                                                tingxie::reportTimestamp(QDateTime::currentDateTime()));
    } catch (const std::bad_alloc&) {
        return fail(kNotWritten, QStringLiteral("内存不足，无法完成对比。"));
    } catch (const std::exception&) {
        return fail(kNotWritten, QStringLiteral("对比出错，没有生成结果文件。"));
    }
    if (!tingxie::writeFileAtomically(reportPath, report->bytes, &reason)) {
        return fail(kNotWritten, QStringLiteral("结果文件 %1：%2").arg(reportPath, reason));
    }
    // The summary is printed only after the report file was written.
    print(stdout, tingxie::summaryText(report->summary));
    return kDone;
}
