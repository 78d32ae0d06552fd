/*
 * Runs a libmpv instance for MpvMediaPlayer and turns its asynchronous events into Qt signals on
 * the object's own thread. start() configures and initializes mpv paused and idle, observes five
 * properties and registers a wakeup callback. The callback queues a drainEvents() unless one is
 * already pending; the drain reads every pending event into the loaded, paused, stopped and seek
 * fields, then settle() derives the play state and emits the collected notices in order. play(),
 * pause(), stop() and setUrl() change those fields and mpv directly, then queue a settle(). Seeks
 * are asynchronous, and seekTarget_ with the serials requestedSeek_ and repliedSeek_ covers the
 * time until mpv's time-pos shows them.
 */
#include "playback/mpv_media_player.h"

#include <QByteArray>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <utility>

namespace tingxie {

namespace {

// reply_userdata of the observed properties.
enum ObservedProperty : std::uint64_t {
    // Values run 1 to 5 in order and are given to mpv_observe_property; propertyChanged() switches
    // on them.
    kPause = 1,
    kEofReached,
    kPausedForCache,
    kDuration,
    kCurrentAudioOutput,
};

// mpv's own limits of the speed property.
constexpr double kMinRate = 0.01;
// setRate() clamps into this range, so 0 becomes 0.01 and 250 becomes 100.
constexpr double kMaxRate = 100.0;

// Synchronous read; nullopt when mpv returns an error, for example for a property not available at
// the moment, so each caller picks its own fallback with value_or.
std::optional<double> doubleProperty(mpv_handle* mpv, const char* name)
{
    double value = 0.0;
    if (mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

std::optional<bool> flagProperty(mpv_handle* mpv, const char* name)
{
    int value = 0;
    if (mpv_get_property(mpv, name, MPV_FORMAT_FLAG, &value) < 0)
        return std::nullopt;
    return value != 0;
}

std::optional<std::int64_t> intProperty(mpv_handle* mpv, const char* name)
{
    std::int64_t value = 0;
    if (mpv_get_property(mpv, name, MPV_FORMAT_INT64, &value) < 0)
        return std::nullopt;
    return value;
}

// Reads the flag carried by a property-change event; any other format, such as MPV_FORMAT_NONE for
// an unavailable property, gives nullopt.
std::optional<bool> eventFlag(const mpv_event_property& property)
{
    if (property.format != MPV_FORMAT_FLAG)
        return std::nullopt;
    return *static_cast<int*>(property.data) != 0;
}

}  // namespace

MpvMediaPlayer::MpvMediaPlayer(QObject* parent)
    : MpvMediaPlayer(Options{}, parent)
{
}

// start() can leave mpv_ null; setUrl() and other methods then work on the fields alone.
MpvMediaPlayer::MpvMediaPlayer(const Options& options, QObject* parent)
    : MediaPlayer(parent)
    , options_(options)
{
    start();
}

// The wakeup callback is cleared first so that mpv no longer calls wakeup() with this object while
// it is torn down.
MpvMediaPlayer::~MpvMediaPlayer()
{
    if (!mpv_)
        return;
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
}

void MpvMediaPlayer::start()
{
    // mpv refuses to start under a locale with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_)
        return;
    // Applied before mpv_initialize(). With pause=yes each loaded file starts paused; keep-open
    // keeps a file loaded at its end and sets eof-reached; audio-fallback-to-null lets playback go
    // on without a device, which current-ao then reports as null.
    const std::pair<const char*, QByteArray> settings[] = {
        {"vo", options_.videoOutput.toUtf8()},
        {"keep-open", "yes"},
        {"idle", "yes"},
        {"audio-fallback-to-null", "yes"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"terminal", "no"},
        {"pause", "yes"},
        {"hr-seek", "yes"},
        {"volume", QByteArray::number(volume_)},
        {"speed", "1"},
    };
    for (const auto& [name, value] : settings)
        mpv_set_option_string(mpv_, name, value.constData());
    if (!options_.audioOutput.isEmpty())
        mpv_set_option_string(mpv_, "ao", options_.audioOutput.toUtf8().constData());
    // On failure the instance is destroyed and mpv_ stays null, so setUrl() with a non-empty path
    // then reports an error.
    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    mpv_observe_property(mpv_, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv_, kCurrentAudioOutput, "current-ao", MPV_FORMAT_STRING);
    mpv_set_wakeup_callback(mpv_, &MpvMediaPlayer::wakeup, this);
}

// Called on one of mpv's threads.
void MpvMediaPlayer::wakeup(void* context)
{
    auto* self = static_cast<MpvMediaPlayer*>(context);
    // exchange() returns the old value, so only the first wakeup since the last drain queues a
    // call; later wakeups are absorbed until drainEvents() clears the flag.
    if (!self->drainQueued_.exchange(true))
        QMetaObject::invokeMethod(self, &MpvMediaPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvMediaPlayer::drainEvents()
{
    // Cleared before reading, so a wakeup that arrives during the loop queues a new drain instead
    // of being lost.
    drainQueued_ = false;
    for (;;) {
        // A timeout of 0 never blocks; MPV_EVENT_NONE marks an empty queue.
        const mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    settle();
}

void MpvMediaPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        propertyChanged(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        loaded_ = false;
        seekTarget_.reset();
        noteState(derivedState());
        break;
    case MPV_EVENT_FILE_LOADED:
        fileLoaded();
        break;
    case MPV_EVENT_END_FILE:
        fileEnded(*static_cast<const mpv_event_end_file*>(event.data));
        break;
    case MPV_EVENT_COMMAND_REPLY:
        seekReplied(event.reply_userdata, event.error);
        break;
    // Without a seek of ours outstanding, the restart comes from a seek of mpv's own. Otherwise
    // our seek counts as done only when the newest request has its reply, e.g. requested 3 and
    // replied 2 leaves it unfinished.
    case MPV_EVENT_PLAYBACK_RESTART:
        if (seekFinished_)
            seekTarget_.reset();  // a seek of mpv's own (its on-screen controller)
        else
            seekFinished_ = repliedSeek_ == requestedSeek_;
        break;
    default:
        break;
    }
}

void MpvMediaPlayer::propertyChanged(std::uint64_t id, const mpv_event_property& property)
{
    switch (id) {
    case kPause:
        if (const auto paused = eventFlag(property))
            paused_ = *paused;
        // Play from mpv's on-screen controller; a late event of an unpause
        // we took back since is not one (mpv is paused now).
        if (!paused_ && !flagProperty(mpv_, "pause").value_or(true))
            stopped_ = false;
        break;
    case kPausedForCache:
        // An unavailable value, as without a file, counts as not buffering.
        pausedForCache_ = eventFlag(property).value_or(false);
        break;
    case kDuration:
        // Events outside a loaded file are ignored; fileLoaded() reads the duration directly.
        if (loaded_ && property.format == MPV_FORMAT_DOUBLE)
            duration_ = *static_cast<double*>(property.data);
        break;
    case kCurrentAudioOutput:
        // Sent at most once per player, when mpv fell back to the null output the options did not
        // ask for; audioOutputMissingSent_ is never reset.
        if (property.format == MPV_FORMAT_STRING && qstrcmp(*static_cast<char**>(property.data), "null") == 0
            && options_.audioOutput != QLatin1String("null") && !audioOutputMissingSent_) {
            audioOutputMissingSent_ = true;
            notices_.append({NoticeKind::AudioOutputMissing});
        }
        break;
    default:  // eof-reached only wakes us; refreshState() reads it fresh
        break;
    }
}

// Reads duration and pause directly rather than waiting for their change events. The Opened notice
// is queued before the state notice, and since setUrl() set stopped_, the state becomes Stopped.
void MpvMediaPlayer::fileLoaded()
{
    loaded_ = true;
    duration_ = doubleProperty(mpv_, "duration").value_or(0.0);
    paused_ = flagProperty(mpv_, "pause").value_or(true);
    notices_.append({NoticeKind::Opened, kOpenStateMediaOpen});
    noteState(derivedState());
}

void MpvMediaPlayer::fileEnded(const mpv_event_end_file& end)
{
    loaded_ = false;
    seekTarget_.reset();
    noteState(derivedState());
    // Missing, unreadable and non-media files (text, subtitles) all end here:
    // mpv fails a file in which it finds no audio or video.
    if (end.reason == MPV_END_FILE_REASON_ERROR)
        notices_.append({NoticeKind::Error});
}

// serial is the reply id given to mpv_command_async in seekTo(). Only a failure of the newest seek
// drops the target, so currentPosition() reads time-pos again.
void MpvMediaPlayer::seekReplied(std::uint64_t serial, int error)
{
    repliedSeek_ = serial;
    if (error < 0 && serial == requestedSeek_) {
        seekTarget_.reset();
        seekFinished_ = true;
    }
}

void MpvMediaPlayer::settle()
{
    refreshState();
    deliverNotices();
}

// Queued so the caller returns before any signal; noteState() keeps repeated settles from
// reporting the same state twice.
void MpvMediaPlayer::scheduleSettle()
{
    QMetaObject::invokeMethod(this, &MpvMediaPlayer::settle, Qt::QueuedConnection);
}

void MpvMediaPlayer::refreshState()
{
    // eof-reached is read fresh: mpv does not always report its change
    // (when the end is reached right after unpausing at it).
    const bool wasPlaying = state_ == Playing || state_ == Buffering;
    // Only a player that was playing or buffering completes a play-through; one paused at the end
    // after a seek past it stays paused.
    if (loaded_ && !stopped_ && wasPlaying && flagProperty(mpv_, "eof-reached").value_or(false)) {
        finishPlayThrough();
        return;
    }
    noteState(derivedState());
}

// Queues MediaEnded, then pauses, seeks to 0 and queues Stopped, so listeners see the end followed
// by the stop.
void MpvMediaPlayer::finishPlayThrough()
{
    noteState(MediaEnded);
    stopped_ = true;
    setPaused(true);
    seekTo(0.0);
    noteState(derivedState());
}

// Not loaded beats stopped, stopped beats paused, and buffering applies only while unpaused.
int MpvMediaPlayer::derivedState() const
{
    if (!loaded_)
        return Undefined;
    if (stopped_)
        return Stopped;
    if (paused_)
        return Paused;
    return pausedForCache_ ? Buffering : Playing;
}

// state_ changes at once, while its signal waits for deliverNotices().
void MpvMediaPlayer::noteState(int state)
{
    if (state == state_)
        return;
    state_ = state;
    notices_.append({NoticeKind::State, state});
}

void MpvMediaPlayer::deliverNotices()
{
    // Taking the list out first means notices added by slots during emission land in a fresh list
    // and go out at the next settle.
    const QList<Notice> notices = std::exchange(notices_, {});
    for (const Notice& notice : notices) {
        switch (notice.kind) {
        case NoticeKind::Opened:
            emit openStateChange(notice.value);
            break;
        case NoticeKind::Error:
            emit mediaError();
            break;
        case NoticeKind::State:
            emit playStateChange(notice.value);
            break;
        case NoticeKind::AudioOutputMissing:
            emit audioOutputMissing();
            break;
        }
    }
}

// Fields are reset and a settle queued before any mpv call, so even the error noticed without mpv
// is delivered. An empty path unloads with "stop"; for a non-empty path only a failure to submit
// loadfile is reported here, and failures while opening arrive later through fileEnded().
void MpvMediaPlayer::setUrl(const QString& path)
{
    url_ = path;
    loaded_ = false;
    duration_ = 0.0;
    stopped_ = true;
    seekTarget_.reset();
    scheduleSettle();
    if (!mpv_) {
        if (!path.isEmpty())
            notices_.append({NoticeKind::Error});
        return;
    }
    setPaused(true);
    const QByteArray file = QFile::encodeName(path);
    const char* unload[] = {"stop", nullptr};
    const char* load[] = {"loadfile", file.constData(), "replace", nullptr};
    if (mpv_command(mpv_, path.isEmpty() ? unload : load) < 0 && !path.isEmpty())
        notices_.append({NoticeKind::Error});
}

// stopped_ is cleared first so the derived state becomes Playing; a file at its end restarts from
// 0.
void MpvMediaPlayer::play()
{
    stopped_ = false;
    if (loaded_ && atEnd())
        seekTo(0.0);
    setPaused(false);
    scheduleSettle();
}

// stopped_ is left as it is, so pausing a stopped player keeps it Stopped.
void MpvMediaPlayer::pause()
{
    setPaused(true);
    scheduleSettle();
}

void MpvMediaPlayer::stop()
{
    stopped_ = true;
    setPaused(true);
    if (loaded_)
        seekTo(0.0);
    scheduleSettle();
}

// Either mpv's flag or the position decides; with a duration of 120, a position of 120 counts as
// the end.
bool MpvMediaPlayer::atEnd() const
{
    return flagProperty(mpv_, "eof-reached").value_or(false)
        || (duration_ > 0.0 && currentPosition() >= duration_);
}

// paused_ is set even without mpv, so the derived state follows the commands; mpv's pause event
// later confirms it.
void MpvMediaPlayer::setPaused(bool paused)
{
    paused_ = paused;
    if (!mpv_)
        return;
    int flag = paused ? 1 : 0;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &flag);
}

// While our seek is outstanding the target is returned. After it, time-pos below the target still
// gives the target: seeking to 30 while paused with time-pos at 29.8 reads 30, and time-pos at
// 30.1 drops the target and reads 30.1.
double MpvMediaPlayer::currentPosition() const
{
    if (!loaded_)
        return 0.0;
    if (seekTarget_ && !seekFinished_)
        return *seekTarget_;
    const double position = std::max(0.0, doubleProperty(mpv_, "time-pos").value_or(0.0));
    if (!seekTarget_)
        return position;
    // After a seek while paused mpv's time-pos lags behind by what the audio
    // output had buffered, until playback has caught up with the target.
    if (position >= *seekTarget_)
        seekTarget_.reset();
    return std::max(position, seekTarget_.value_or(0.0));
}

void MpvMediaPlayer::setCurrentPosition(double seconds)
{
    if (!loaded_)
        return;
    // std::max puts NaN at 0; mpv would take a negative absolute seek from the end.
    double target = std::max(0.0, seconds);
    // With an unknown duration of 0 only the lower bound applies: -5 becomes 0, and 500 with a
    // duration of 120 becomes 120.
    if (duration_ > 0.0)
        target = std::min(target, duration_);
    seekTo(target);
}

// Each request gets a fresh serial through the pre-increment, starting at 1; its reply arrives as
// MPV_EVENT_COMMAND_REPLY carrying that serial. absolute+exact asks for the exact time rather than
// the nearest keyframe.
void MpvMediaPlayer::seekTo(double seconds)
{
    seekTarget_ = seconds;
    seekFinished_ = false;
    const QByteArray target = QByteArray::number(seconds, 'f', 6);
    const char* args[] = {"seek", target.constData(), "absolute+exact", nullptr};
    if (mpv_command_async(mpv_, ++requestedSeek_, args) < 0)
        seekTarget_.reset();
}

int MpvMediaPlayer::imageSourceWidth() const
{
    // Cover art embedded in an audio file does not count as a picture, so its width reads 0, as
    // does a file without a video track.
    if (!loaded_ || flagProperty(mpv_, "current-tracks/video/albumart").value_or(false))
        return 0;
    return static_cast<int>(intProperty(mpv_, "current-tracks/video/demux-w").value_or(0));
}

void MpvMediaPlayer::setRate(double rate)
{
    // A NaN rate is ignored and the previous rate kept; rate_ is stored even without mpv.
    if (std::isnan(rate))
        return;
    rate_ = std::clamp(rate, kMinRate, kMaxRate);
    if (mpv_)
        mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &rate_);
}

void MpvMediaPlayer::setVolume(int volume)
{
    // 150 becomes 100; volume_ is also the initial volume option in start().
    volume_ = std::clamp(volume, 0, 100);
    double value = volume_;
    if (mpv_)
        mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &value);
}

}  // namespace tingxie
