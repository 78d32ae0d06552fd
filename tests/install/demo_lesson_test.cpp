// The demo lesson: spoken sentences, their text, and an LRC timed to the speech.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns an empty string when the file cannot be opened, so the later size and equality checks
// fail instead of crashing.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Where speech starts again after each silence of the lesson, seconds.
QList<double> speechStarts(const QString& audio)
{
    // ffmpeg's silencedetect filter logs each silence at or below -45 dB lasting at least 0.4 s to
    // stderr. The null muxer decodes the audio without writing any output.
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-i"), audio, QStringLiteral("-af"),
                                            QStringLiteral("silencedetect=n=-45dB:d=0.4"), QStringLiteral("-f"),
                                            QStringLiteral("null"), QStringLiteral("-")});
    ffmpeg.waitForFinished(60000);
    QList<double> starts;
    // Each silence_end value is the time in seconds where sound resumes.
    const QRegularExpression end(QStringLiteral("silence_end: ([0-9.]+)"));
    for (auto it = end.globalMatch(QString::fromUtf8(ffmpeg.readAllStandardError())); it.hasNext();)
        starts << it.next().captured(1).toDouble();
    return starts;
}

TEST(DemoLesson, TheLrcLinesStartWhereTheirSentencesAreSpoken)
{
    QTemporaryDir out;
    QProcess make;
    // The script's output goes straight to the test log, so a failing run shows its messages.
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(TINGXIE_DEMO_SCRIPT), {out.path()});
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_EQ(make.exitCode(), 0);

    // Lines are split on CRLF, and empty parts are dropped.
    const QStringList sentences = readAll(out.filePath(QStringLiteral("lesson.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(sentences.size(), 10);
    QList<double> times;
    QStringList texts;
    // Matches one timed line as minutes, seconds with hundredths, and text. For example,
    // "[01:02.50]Hi" gives 1*60 + 2.50 = 62.5 s and the text "Hi". Lines that do not match are
    // skipped.
    const QRegularExpression timed(QStringLiteral("^\\[(\\d\\d):(\\d\\d\\.\\d\\d)\\](.*)$"));
    for (const QString& line : readAll(out.filePath(QStringLiteral("lesson.lrc"))).split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch m = timed.match(line);
        if (m.hasMatch()) {
            times << m.captured(1).toInt() * 60 + m.captured(2).toDouble();
            texts << m.captured(3);
        }
    }
    // The texts must match the sentences one for one, in the same order.
    EXPECT_EQ(texts, sentences);

    const QList<double> starts = speechStarts(out.filePath(QStringLiteral("lesson.mp3")));
    // One start per sentence, and the end of the closing pause.
    ASSERT_GE(starts.size(), times.size());
    // Each timed line must lie within 50 ms of the matching speech start, in order.
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], starts[i], 0.05) << sentences[i].toStdString();
}

}  // namespace
