#pragma once

#include <QObject>
#include <QString>

namespace tingxie {

// The program's media player, in the vocabulary the windows use: a URL that
// opens media, numbered play states, positions in seconds, rate, volume
// 0-100, and events for open state, play state and media errors.
//
// Events are delivered on the GUI thread from the event loop, never inside
// the call that caused them. Order for one file:
//   setUrl(path)            -> openStateChange(13) when the media is open
//                              (duration and imageSourceWidth valid from then)
//                              or mediaError() when it cannot be opened
//   stop()                  -> playStateChange(1)
//   play()                  -> playStateChange(3)   (6 while buffering)
//   pause()                 -> playStateChange(2)
//   playing to the end      -> playStateChange(8), then playStateChange(1)
// A play state is only reported when it differs from the last one reported.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum PlayState {
        Undefined = 0,
        Stopped = 1,
        Paused = 2,
        Playing = 3,
        ScanForward = 4,
        ScanReverse = 5,
        Buffering = 6,
        Waiting = 7,
        MediaEnded = 8,
    };
    static constexpr int kOpenStateMediaOpen = 13;

    using QObject::QObject;
    ~MediaPlayer() override = default;

    // Writing a path opens it, paused at the start; an empty text unloads.
    virtual QString url() const = 0;
    virtual void setUrl(const QString& path) = 0;

    virtual int playState() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Paused at position 0, reported as state 1.
    virtual void stop() = 0;

    // Seconds. Writes below 0 or past the length go to the start or the end.
    virtual double currentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;

    // Seconds; 0 until the media is open.
    virtual double duration() const = 0;
    // Width of the picture in pixels; 0 for sound (cover art counts as sound).
    virtual int imageSourceWidth() const = 0;

    // 1.0 is normal speed; the pitch is kept at every rate.
    virtual double rate() const = 0;
    virtual void setRate(double rate) = 0;

    // 0-100; values outside are clamped.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;

    // Time texts ("00:00") of the position and the length, whole seconds
    // cut down.
    QString currentPositionString() const;
    QString durationString() const;

    // "Full" while the video window shows the picture, "invisible" otherwise.
    QString uiMode() const { return uiMode_; }
    void setUiMode(const QString& mode) { uiMode_ = mode; }

signals:
    void openStateChange(int newState);
    void playStateChange(int newState);
    void mediaError();
    // Sent once when playback runs on the null output for want of a sound device.
    void audioOutputMissing();

private:
    QString uiMode_ = QStringLiteral("Full");
};

}  // namespace tingxie
