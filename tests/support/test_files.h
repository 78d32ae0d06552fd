#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tingxie::test {

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Runs a program to its end; fails the test when it cannot start or fails.
void runTool(const QString& program, const QStringList& arguments);

// A sine tone of the given length, made with sox.
QString makeToneWav(const QString& dir, double seconds, const QString& name = QStringLiteral("tone.wav"));
// A test picture with a tone, made with ffmpeg.
QString makeTestVideo(const QString& dir, double seconds, const QString& name = QStringLiteral("video.mp4"));

}  // namespace tingxie::test
