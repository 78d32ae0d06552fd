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

// While it lives, file access is checked as an ordinary user, so that a
// read-only folder refuses writes also when the tests run as root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool switched_ = false;
};

// Makes dir read-only (and its parents passable) for an ordinary user.
void makeReadOnlyFolder(const QString& dir);

}  // namespace tingxie::test
