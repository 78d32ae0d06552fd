#pragma once

#include "playback/media_player.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tingxie::test {

// A media player that plays from a script. It sends the same events in the
// same order as MpvMediaPlayer, and like it never inside the call that caused
// them: tests let the event loop run (QCoreApplication::processEvents or
// QTest::qWait) to receive them. Time does not pass by itself; setPosition()
// and reachEnd() move the playhead.
class ScriptedMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    explicit ScriptedMediaPlayer(QObject* parent = nullptr);

    // A path that opens, with its length and picture width (0 = sound).
    // Opening any other path raises mediaError.
    void addMedia(const QString& path, double duration, int imageWidth = 0);
    // Moves the playhead as if time had passed (no events; kept within the media).
    void setPosition(double seconds);
    // Playback reaches the end: playing, it reports 8 then 1 and rests at 0;
    // otherwise the playhead only moves to the end.
    void reachEnd();
    // Sends audioOutputMissing, as when no sound device is found.
    void reportAudioOutputMissing();

    // Every call of the MediaPlayer operations, in order: "setUrl:/a.mp3",
    // "play", "pause", "stop", "setCurrentPosition:57", "setRate:0.8", "setVolume:50".
    QStringList calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    QString url() const override { return url_; }
    void setUrl(const QString& path) override;

    int playState() const override { return state_; }
    void play() override;
    void pause() override;
    void stop() override;

    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;

    double duration() const override;
    int imageSourceWidth() const override;

    double rate() const override { return rate_; }
    void setRate(double rate) override;

    int volume() const override { return volume_; }
    void setVolume(int volume) override;

private:
    struct Media {
        double duration = 0.0;
        int imageWidth = 0;
    };

    void post(std::function<void()> action);
    void postRefresh();
    void open(int generation, std::optional<Media> media);
    void finishPlayThrough();
    int derivedState() const;
    void report(int state);
    double clampToMedia(double seconds) const;

    QHash<QString, Media> media_;
    std::optional<Media> current_;  // the open media
    int generation_ = 0;            // counts setUrl calls; a later one cancels an opening
    QString url_;
    bool stopped_ = true;
    bool paused_ = true;
    double position_ = 0.0;
    int state_ = Undefined;
    double rate_ = 1.0;
    int volume_ = 50;
    QStringList calls_;
};

}  // namespace tingxie::test
