#pragma once

#include "playback/media_player.h"

#include <mpv/client.h>

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>

namespace tingxie {

// MediaPlayer over libmpv. mpv's wakeup callback schedules a drain of all
// pending mpv events on the GUI thread; the play state is derived from the
// observed properties after every drain (or after play/pause/stop) and
// reported only when it changes. Signals are collected while draining and
// sent afterwards, so a slot that opens a dialog never runs inside the drain.
//
// A newly opened file rests stopped (1) at 0. Playing through the end gives
// 8 then 1, back at 0. A write past the end while paused leaves the player
// paused at the end (no 8); play() from there starts at the beginning.
class MpvMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    struct Options {
        QString audioOutput;                                // "" = mpv's default; "null" for tests
        QString videoOutput = QStringLiteral("null");   // "libmpv" for the render API
    };

    explicit MpvMediaPlayer(QObject* parent = nullptr);
    explicit MpvMediaPlayer(const Options& options, QObject* parent = nullptr);
    ~MpvMediaPlayer() override;

    QString url() const override { return url_; }
    void setUrl(const QString& path) override;

    int playState() const override { return state_; }
    void play() override;
    void pause() override;
    void stop() override;

    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;

    double duration() const override { return loaded_ ? duration_ : 0.0; }
    int imageSourceWidth() const override;

    double rate() const override { return rate_; }
    void setRate(double rate) override;

    int volume() const override { return volume_; }
    void setVolume(int volume) override;

    // The mpv instance, for a render context; null when mpv could not start.
    // A render context made on it must be freed before this player is destroyed.
    mpv_handle* handle() const { return mpv_; }

private:
    enum class NoticeKind { Opened, Error, State, AudioOutputMissing };
    struct Notice {
        NoticeKind kind;
        int value = 0;
    };

    static void wakeup(void* context);
    void start();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void propertyChanged(std::uint64_t id, const mpv_event_property& property);
    void fileLoaded();
    void fileEnded(const mpv_event_end_file& end);
    void seekReplied(std::uint64_t serial, int error);

    void settle();
    void scheduleSettle();
    void refreshState();
    void finishPlayThrough();
    int derivedState() const;
    void noteState(int state);
    void deliverNotices();

    bool atEnd() const;
    void setPaused(bool paused);
    void seekTo(double seconds);

    Options options_;
    mpv_handle* mpv_ = nullptr;
    std::atomic<bool> drainQueued_{false};
    QList<Notice> notices_;

    QString url_;
    bool loaded_ = false;
    double duration_ = 0.0;
    bool stopped_ = true;  // stopped = paused at 0, until play()
    bool paused_ = true;
    bool pausedForCache_ = false;
    int state_ = Undefined;
    bool audioOutputMissingSent_ = false;

    // The position written last: what a seek gives until mpv has done it, and
    // the least position after it.
    mutable std::optional<double> seekTarget_;
    bool seekFinished_ = true;
    std::uint64_t requestedSeek_ = 0;
    std::uint64_t repliedSeek_ = 0;

    double rate_ = 1.0;
    int volume_ = 50;
};

}  // namespace tingxie
