/*
 * Plays media from a script: setUrl resets the player and queues the opening, and every change of
 * play state is queued through the event loop, then sent only when it differs from the last state
 * sent. Opening is tied to a generation count, so a later setUrl cancels an opening still in the
 * queue. The playhead moves only through setPosition, setCurrentPosition or reachEnd, kept within
 * 0 and the media's length. Each public operation is recorded in calls_.
 */
#include "support/scripted_media_player.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace tingxie::test {

namespace {

// The same limits as MpvMediaPlayer (mpv's speed range).
constexpr double kMinRate = 0.01;
constexpr double kMaxRate = 100.0;

}  // namespace

ScriptedMediaPlayer::ScriptedMediaPlayer(QObject* parent)
    : MediaPlayer(parent)
{
}

void ScriptedMediaPlayer::addMedia(const QString& path, double duration, int imageWidth)
{
    media_.insert(path, Media{duration, imageWidth});
}

void ScriptedMediaPlayer::setPosition(double seconds)
{
    // With no media open, the playhead stays where it is and currentPosition() reads 0.
    if (current_)
        position_ = clampToMedia(seconds);
}

void ScriptedMediaPlayer::reachEnd()
{
    if (!current_)
        return;
    position_ = current_->duration;
    // Queued; whether the end is reported depends on the state once the event loop runs.
    post([this] { finishPlayThrough(); });
}

void ScriptedMediaPlayer::reportAudioOutputMissing()
{
    post([this] { emit audioOutputMissing(); });
}

void ScriptedMediaPlayer::setUrl(const QString& path)
{
    calls_.append(QStringLiteral("setUrl:") + path);
    url_ = path;
    current_.reset();
    position_ = 0.0;
    stopped_ = true;
    paused_ = true;
    const int generation = ++generation_;
    postRefresh();
    // An empty path only queues a refresh to Undefined: nothing opens and no error is raised.
    if (path.isEmpty())
        return;
    std::optional<Media> media;
    if (const auto found = media_.constFind(path); found != media_.constEnd())
        media = *found;
    // The media entry is copied now, so a later addMedia cannot change this opening.
    post([this, generation, media] { open(generation, media); });
}

void ScriptedMediaPlayer::play()
{
    calls_.append(QStringLiteral("play"));
    stopped_ = false;
    paused_ = false;
    // Play at the end starts again from 0.
    if (current_ && position_ >= current_->duration)
        position_ = 0.0;
    postRefresh();
}

void ScriptedMediaPlayer::pause()
{
    calls_.append(QStringLiteral("pause"));
    paused_ = true;
    postRefresh();
}

void ScriptedMediaPlayer::stop()
{
    calls_.append(QStringLiteral("stop"));
    stopped_ = true;
    paused_ = true;
    position_ = 0.0;
    postRefresh();
}

double ScriptedMediaPlayer::currentPosition() const
{
    return current_ ? position_ : 0.0;
}

void ScriptedMediaPlayer::setCurrentPosition(double seconds)
{
    calls_.append(QStringLiteral("setCurrentPosition:") + QString::number(seconds));
    setPosition(seconds);
}

double ScriptedMediaPlayer::duration() const
{
    return current_ ? current_->duration : 0.0;
}

int ScriptedMediaPlayer::imageSourceWidth() const
{
    return current_ ? current_->imageWidth : 0;
}

void ScriptedMediaPlayer::setRate(double rate)
{
    calls_.append(QStringLiteral("setRate:") + QString::number(rate));
    // NaN leaves the rate as it was; other values are clamped, e.g. 200 becomes 100.
    if (!std::isnan(rate))
        rate_ = std::clamp(rate, kMinRate, kMaxRate);
}

void ScriptedMediaPlayer::setVolume(int volume)
{
    calls_.append(QStringLiteral("setVolume:") + QString::number(volume));
    volume_ = std::clamp(volume, 0, 100);
}

void ScriptedMediaPlayer::post(std::function<void()> action)
{
    // A queued connection runs the action later in the event loop, never inside the call that
    // asked for it.
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void ScriptedMediaPlayer::postRefresh()
{
    post([this] { report(derivedState()); });
}

void ScriptedMediaPlayer::open(int generation, std::optional<Media> media)
{
    // A setUrl made after this opening was queued has raised the generation, so this stale opening
    // is dropped.
    if (generation != generation_)
        return;
    if (!media) {
        emit mediaError();
        return;
    }
    current_ = media;
    emit openStateChange(kOpenStateMediaOpen);
    report(derivedState());
}

void ScriptedMediaPlayer::finishPlayThrough()
{
    // Only while Playing or Buffering; paused at the end, nothing is reported.
    if (!current_ || stopped_ || (state_ != Playing && state_ != Buffering))
        return;
    // The end is sent first, then Stopped, with the playhead back at 0.
    report(MediaEnded);
    stopped_ = true;
    paused_ = true;
    position_ = 0.0;
    report(derivedState());
}

int ScriptedMediaPlayer::derivedState() const
{
    if (!current_)
        return Undefined;
    if (stopped_)
        return Stopped;
    return paused_ ? Paused : Playing;
}

void ScriptedMediaPlayer::report(int state)
{
    // A state equal to the last one sent raises no signal, so queued refreshes that change nothing
    // stay silent.
    if (state == state_)
        return;
    state_ = state;
    emit playStateChange(state);
}

double ScriptedMediaPlayer::clampToMedia(double seconds) const
{
    // With 60 s of media, -3 becomes 0 and 75 becomes 60; with none open, every value becomes 0.
    return std::min(std::max(0.0, seconds), current_ ? current_->duration : 0.0);
}

}  // namespace tingxie::test
