// The mpv player on generated media, and the scripted player held to the same
// event order by one contract run against both.
#include "playback/mpv_media_player.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace tingxie {
namespace {

using test::ScriptedMediaPlayer;

// A longer deadline than in the window tests, because the real player opens and decodes actual
// files.
constexpr int kDeadlineMs = 15000;

// Every event of a player as text, in order of arrival.
class EventLog {
public:
    // Play and open states are logged by their numeric values. All four connections use the player
    // as context, so they are dropped when the player is destroyed.
    explicit EventLog(MediaPlayer& player)
    {
        QObject::connect(&player, &MediaPlayer::openStateChange, &player,
                         [this](int state) { events.append(QStringLiteral("open:%1").arg(state)); });
        QObject::connect(&player, &MediaPlayer::playStateChange, &player,
                         [this](int state) { events.append(QStringLiteral("state:%1").arg(state)); });
        QObject::connect(&player, &MediaPlayer::mediaError, &player,
                         [this] { events.append(QStringLiteral("error")); });
        QObject::connect(&player, &MediaPlayer::audioOutputMissing, &player,
                         [this] { events.append(QStringLiteral("no-audio-output")); });
    }

    // Waits until as many events as expected have come, then compares.
    void expect(const QStringList& expected)
    {
        // Waits only for the count, then compares the whole list. Wrong order, wrong values or
        // extra events that arrived in time all fail the comparison.
        const bool arrived = QTest::qWaitFor([&] { return events.size() >= expected.size(); }, kDeadlineMs);
        EXPECT_TRUE(arrived) << "timed out waiting for " << expected.join(u' ').toStdString();
        EXPECT_EQ(events, expected);
    }

    QStringList events;
};

// The real player on a 3 s tone.
class MpvSubject {
public:
    // The tone is generated inside dir_, so dir_ must stay declared before tone_ for the directory
    // to exist first.
    MpvSubject()
        : tone_(test::makeToneWav(dir_.path(), 3.0))
    {
    }
    MediaPlayer& player() { return player_; }
    QString tone() const { return tone_; }
    QString missing() const { return dir_.filePath(QStringLiteral("missing.wav")); }
    // While playing: jump close to the end and let it play out.
    void playToEnd() { player_.setCurrentPosition(player_.duration() - 0.4); }
    // Long enough for a wrong event to show up.
    void waitQuietly() { QTest::qWait(700); }

private:
    QTemporaryDir dir_;
    QString tone_;
    // Plays through the "null" audio output, so the contract tests need no sound device.
    MpvMediaPlayer player_{MpvMediaPlayer::Options{QStringLiteral("null")}};
};

class ScriptedSubject {
public:
    // The scripted player opens the fixed path only because it is registered here with a 3 s
    // length. No file exists on disk.
    ScriptedSubject() { player_.addMedia(tone(), 3.0); }
    MediaPlayer& player() { return player_; }
    QString tone() const { return QStringLiteral("/media/tone.wav"); }
    QString missing() const { return QStringLiteral("/media/missing.wav"); }
    // The scripted player does not advance by itself, so the end of the medium is triggered
    // explicitly after the seek.
    void playToEnd()
    {
        player_.setCurrentPosition(player_.duration() - 0.4);
        player_.reachEnd();
    }
    void waitQuietly() { QTest::qWait(20); }

private:
    ScriptedMediaPlayer player_;
};

// One test body is checked against both subjects. The event order of the scripted player is
// thereby held to that of mpv.
template <typename Subject>
class MediaPlayerContract : public ::testing::Test {
protected:
    Subject subject;
    // Member order matters: subject is built first, player refers into it, and log connects to
    // player.
    MediaPlayer& player = subject.player();
    EventLog log{player};
    QStringList expected;

    // The expected events accumulate, so every step checks the whole history from the first event
    // onward.
    void step(const std::function<void()>& action, const QStringList& events)
    {
        action();
        expected += events;
        log.expect(expected);
    }
};

using Subjects = ::testing::Types<MpvSubject, ScriptedSubject>;
// Each typed test below runs once with MpvSubject and once with ScriptedSubject.
TYPED_TEST_SUITE(MediaPlayerContract, Subjects);

TYPED_TEST(MediaPlayerContract, EventOrderFromOpeningThroughTheEndToAnError)
{
    MediaPlayer& p = this->player;
    const QString tone = this->subject.tone();

    // Opening emits its open event and then state:1, which the checks below confirm is Stopped.
    this->step([&] { p.setUrl(tone); }, {"open:13", "state:1"});
    // 0.05 s tolerance for the length that the decoder reports for the generated 3 s tone.
    EXPECT_NEAR(p.duration(), 3.0, 0.05);
    // A pure audio file has no picture, so its width is 0.
    EXPECT_EQ(p.imageSourceWidth(), 0);
    EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(p.currentPosition(), 0.0);

    this->step([&] { p.play(); }, {"state:3"});
    this->step([&] { p.pause(); }, {"state:2"});

    // Writes outside the media go to its start or its end; the file neither ends nor unloads.
    p.setCurrentPosition(-5);
    EXPECT_EQ(p.currentPosition(), 0.0);
    p.setCurrentPosition(99);
    EXPECT_EQ(p.currentPosition(), p.duration());
    // The wait gives a wrong event time to arrive. None may appear, because a paused player at its
    // end neither ends nor unloads.
    this->subject.waitQuietly();
    EXPECT_EQ(this->log.events, this->expected);
    EXPECT_NEAR(p.currentPosition(), p.duration(), 0.05);
    EXPECT_EQ(p.playState(), MediaPlayer::Paused);
    EXPECT_NEAR(p.duration(), 3.0, 0.05);

    // Playing from the end starts again at the beginning.
    this->step([&] { p.play(); }, {"state:3"});
    // Below 1.0 rather than exactly 0, because playback may already have advanced from the start.
    EXPECT_LT(p.currentPosition(), 1.0);

    this->step([&] { p.stop(); }, {"state:1"});
    EXPECT_EQ(p.currentPosition(), 0.0);

    this->step([&] { p.play(); }, {"state:3"});
    // Reaching the end gives state:8 and then state:1. The position returns to 0 and the player is
    // stopped.
    this->step([&] { this->subject.playToEnd(); }, {"state:8", "state:1"});
    EXPECT_EQ(p.currentPosition(), 0.0);
    EXPECT_EQ(p.playState(), MediaPlayer::Stopped);

    const QString missing = this->subject.missing();
    // A path that does not exist unloads (state:0) and then reports an error. The URL is still
    // kept as written.
    this->step([&] { p.setUrl(missing); }, {"state:0", "error"});
    EXPECT_EQ(p.url(), missing);
    EXPECT_EQ(p.duration(), 0.0);
    EXPECT_EQ(p.currentPosition(), 0.0);
}

TYPED_TEST(MediaPlayerContract, PlayAskedForWhileOpeningStartsOnceOpenAndEmptyUrlUnloads)
{
    MediaPlayer& p = this->player;
    const QString tone = this->subject.tone();

    // play() is called while the file is still opening. Exactly one state:3 follows the open
    // event, with no state:1 between them.
    this->step([&] { p.setUrl(tone); p.play(); }, {"open:13", "state:3"});
    // An empty URL unloads. Length and position then read 0.
    this->step([&] { p.setUrl(QString()); }, {"state:0"});
    EXPECT_EQ(p.url(), QString());
    EXPECT_EQ(p.duration(), 0.0);
    EXPECT_EQ(p.currentPosition(), 0.0);

    // Opening never starts playback, whatever was asked before it.
    this->step([&] { p.play(); p.setUrl(tone); }, {"open:13", "state:1"});
}

// play, pause and stop are called back to back without running the loop, so no state event is
// emitted during the calls.
TYPED_TEST(MediaPlayerContract, StatesComeFromTheEventLoopAndOnlyWhenTheyChange)
{
    MediaPlayer& p = this->player;
    p.setUrl(this->subject.tone());
    this->log.expect({"open:13", "state:1"});
    p.play();
    p.pause();
    p.stop();
    // Checked before the event loop runs: the three calls emitted nothing synchronously.
    EXPECT_EQ(this->log.events.size(), 2);
    // By the time the loop runs, the player is stopped again: nothing to report.
    this->subject.waitQuietly();
    EXPECT_EQ(this->log.events, (QStringList{"open:13", "state:1"}));
    EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
}

TYPED_TEST(MediaPlayerContract, RateAndVolumeRoundTripWithVolumeClamped)
{
    MediaPlayer& p = this->player;
    // A new player starts at rate 1.0 and volume 50.
    EXPECT_EQ(p.rate(), 1.0);
    EXPECT_EQ(p.volume(), 50);

    // Rates from the table are read back exactly as written.
    for (const double rate : {0.3, 0.8, 1.8, 1.0}) {
        p.setRate(rate);
        EXPECT_EQ(p.rate(), rate);
    }
    const struct {
        int written;
        int read;
    } volumes[] = {{150, 100}, {-5, 0}, {37, 37}, {100, 100}, {0, 0}};
    for (const auto& v : volumes) {
        p.setVolume(v.written);
        EXPECT_EQ(p.volume(), v.read) << "written " << v.written;
    }
}

// The real player only.
class MpvMediaPlayerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    MpvMediaPlayer player{MpvMediaPlayer::Options{QStringLiteral("null")}};
    EventLog log{player};

    // Reads an mpv property as a double through the player's handle. mpv returns negative codes on
    // failure, and then −1 is returned.
    double mpvDouble(const char* name)
    {
        double value = -1.0;
        EXPECT_GE(mpv_get_property(player.handle(), name, MPV_FORMAT_DOUBLE, &value), 0) << name;
        return value;
    }
};

TEST_F(MpvMediaPlayerTest, VideoReportsItsPictureWidthAndLength)
{
    const QString video = test::makeTestVideo(dir.path(), 2.0);
    player.setUrl(video);
    log.expect({"open:13", "state:1"});
    // 320 is the picture width of the video that the test helper generates.
    EXPECT_EQ(player.imageSourceWidth(), 320);
    EXPECT_NEAR(player.duration(), 2.0, 0.1);
    // The length is formatted as mm:ss, so 2 s reads "00:02".
    EXPECT_EQ(player.durationString(), QStringLiteral("00:02"));
}

TEST_F(MpvMediaPlayerTest, PlayingMovesThePositionAndKeepsRateAndVolumeInMpv)
{
    player.setUrl(test::makeToneWav(dir.path(), 3.0));
    // Rate and volume are set before the file has opened. The mpv checks below show that both
    // values still reach mpv.
    player.setRate(1.5);
    player.setVolume(130);
    player.play();
    log.expect({"open:13", "state:3"});
    EXPECT_EQ(mpvDouble("speed"), 1.5);
    // The volume of 130 is clamped, so mpv receives 100.
    EXPECT_EQ(mpvDouble("volume"), 100.0);
    // Polls the position until playback has moved past 0.3 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.currentPosition() > 0.3; }, kDeadlineMs));
    player.pause();
    log.expect({"open:13", "state:3", "state:2"});
    // A write followed by a read gives the value written, even before mpv has seeked.
    player.setCurrentPosition(1.25);
    EXPECT_EQ(player.currentPosition(), 1.25);
    // The player is paused, so the position must still be the written value after 300 ms.
    QTest::qWait(300);
    EXPECT_EQ(player.currentPosition(), 1.25);
    // Playing on starts from there.
    player.play();
    log.expect({"open:13", "state:3", "state:2", "state:3"});
    EXPECT_GE(player.currentPosition(), 1.25);
    // The upper bound of 1.8 leaves room for some playback after resuming from 1.25.
    EXPECT_LT(player.currentPosition(), 1.8);
}

TEST_F(MpvMediaPlayerTest, FilesThatAreNotMediaRaiseMediaError)
{
    // None of these is media: UTF-8 text with CRLF line ends, an empty .mp3, an LRC lyric file,
    // and below, a directory named like a .wav.
    test::writeBytes(dir.filePath(QStringLiteral("notes.txt")), QStringLiteral("第一课\r\n听写内容\r\n").toUtf8());
    test::writeBytes(dir.filePath(QStringLiteral("empty.mp3")), QByteArray());
    test::writeBytes(dir.filePath(QStringLiteral("lyrics.lrc")), "[00:01.00]hello\n[00:02.00]world\n");
    QDir(dir.path()).mkdir(QStringLiteral("folder.wav"));
    for (const char* name : {"missing.mp3", "notes.txt", "empty.mp3", "lyrics.lrc", "folder.wav"}) {
        SCOPED_TRACE(name);
        // The log is cleared for each file, so each one must yield exactly one "error" and no
        // state event.
        log.events.clear();
        const QString path = dir.filePath(QString::fromUtf8(name));
        player.setUrl(path);
        log.expect({"error"});
        EXPECT_EQ(player.url(), path);
        // A failed open leaves the play state Undefined and the length 0, while the URL stays as
        // written.
        EXPECT_EQ(player.playState(), MediaPlayer::Undefined);
        EXPECT_EQ(player.duration(), 0.0);
    }
}

// Asks for the ALSA output under a configuration that cannot open a device. Opening two files must
// emit audioOutputMissing only once.
TEST(MpvMediaPlayerOutput, FallingBackToTheNullOutputIsReportedOnce)
{
    QTemporaryDir dir;
    // An empty ALSA configuration: the ALSA output cannot open any device.
    const QString config = dir.filePath(QStringLiteral("asound.conf"));
    test::writeBytes(config, QByteArray());
    // ALSA reads its configuration from ALSA_CONFIG_PATH, which here names the empty file.
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config));
    MpvMediaPlayer player{MpvMediaPlayer::Options{QStringLiteral("alsa")}};
    QSignalSpy missing(&player, &MediaPlayer::audioOutputMissing);
    QSignalSpy opened(&player, &MediaPlayer::openStateChange);
    const QString tone = test::makeToneWav(dir.path(), 1.0);
    for (int i = 0; i < 2; ++i) {
        player.setUrl(QString());  // closes the audio output between the files
        QTest::qWait(300);
        player.setUrl(tone);
        player.play();
        // Waits for the i + 1th open event, so the second pass waits for a second opening.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == i + 1; }, kDeadlineMs));
        QTest::qWait(300);
    }
    // Restores the environment so later tests in this process see the default ALSA configuration.
    qunsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(missing.size(), 1);
}

TEST(ScriptedMediaPlayerCalls, RecordsEveryOperationAsWritten)
{
    ScriptedMediaPlayer player;
    player.addMedia(QStringLiteral("/a.mp3"), 120.0);
    player.setUrl(QStringLiteral("/a.mp3"));
    player.play();
    player.setCurrentPosition(57);
    player.setRate(0.8);
    player.setVolume(150);
    player.pause();
    player.stop();
    // Calls are recorded with their arguments as passed: 150 is kept raw in the log, and 57 and
    // 0.8 are kept in their shortest form.
    EXPECT_EQ(player.calls(), (QStringList{"setUrl:/a.mp3", "play", "setCurrentPosition:57", "setRate:0.8",
                                           "setVolume:150", "pause", "stop"}));
    // The value read back is still clamped, 150 → 100, even though the log keeps the raw 150.
    EXPECT_EQ(player.volume(), 100);
}

}  // namespace
}  // namespace tingxie
