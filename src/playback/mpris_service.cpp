/*
 * Publishes the main window's player on the session D-Bus at the MPRIS object path through two
 * adaptors. The root adaptor answers identity questions and Raise; the player adaptor forwards
 * every property read, write and method to MprisService. The service reads state from the window's
 * player and rate slider, and it acts through the same key handling the keyboard uses. Clients are
 * told of changes by PropertiesChanged after play-state, open-state and rate-slider changes, and
 * by Seeked after each jump. No signals are connected unless the bus connects and both the object
 * and the service name register.
 */
#include "playback/mpris_service.h"

#include "app/frm_main.h"
#include "input/window_shortcuts.h"
#include "playback/media_player.h"
#include "playback/media_session.h"
#include "playback/playback_rules.h"
#include "playback/position_control.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace tingxie {

namespace {

// The registered object and every PropertiesChanged signal use this path.
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// MPRIS positions and lengths are whole microseconds, while the player works in seconds.
constexpr double kMicroseconds = 1e6;

}  // namespace

// org.mpris.MediaPlayer2: who the player is.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

    // Fixed answers: no quitting, raising allowed, no track list, and only file URIs.
    bool canQuit() const { return false; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Tingxie 听写"); }
    QString desktopEntry() const { return QStringLiteral("tingxie"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise() { service_->raise(); }
    // The program asks before it drops an unsaved dictation; it does not quit from outside.
    void Quit() {}

private:
    MprisService* service_;
};

// org.mpris.MediaPlayer2.Player: playback.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canPlay)
    Q_PROPERTY(bool CanGoPrevious READ canPlay)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPlay)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service)
    {
        // Relays the service's seeked signal as the MPRIS Seeked signal, carrying the new position
        // in microseconds.
        connect(service, &MprisService::seeked, this, &MprisPlayerAdaptor::Seeked);
    }

    QString playbackStatus() const { return service_->playbackStatus(); }
    double rate() const { return service_->rate(); }
    void setRate(double rate) { service_->setRate(rate); }
    double minimumRate() const { return service_->minimumRate(); }
    double maximumRate() const { return service_->maximumRate(); }
    QVariantMap metadata() const { return service_->metadata(); }
    qlonglong position() const { return service_->position(); }
    bool canPlay() const { return service_->canPlay(); }
    bool canSeek() const { return service_->canSeek(); }
    bool canControl() const { return true; }

public slots:
    void Next() { service_->next(); }
    void Previous() { service_->previous(); }
    void Pause() { service_->pause(); }
    void PlayPause() { service_->playPause(); }
    void Stop() { service_->stop(); }
    void Play() { service_->play(); }
    void Seek(qlonglong offset) { service_->seek(offset); }
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position) { service_->setPosition(trackId, position); }
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    MprisService* service_;
};

MprisService::MprisService(FrmMain& window) : QObject(&window), window_(window)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The adaptors are children of the service and must exist before registerObject, whose
    // ExportAdaptors flag exports them.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return;
    // If the name cannot be taken, the object is withdrawn again; registered_ stays false, no
    // player signals are connected, and the destructor does nothing.
    if (!bus.registerService(QLatin1String(kServiceName))) {
        bus.unregisterObject(kObjectPath);
        return;
    }
    registered_ = true;

    MediaPlayer& player = window_.player();
    connect(&player, &MediaPlayer::playStateChange, this, &MprisService::announcePlayer);
    // Each open-state report counts as a new track, so the track id changes, and a SetPosition
    // that names the old id is refused.
    connect(&player, &MediaPlayer::openStateChange, this, [this] {
        ++trackNumber_;
        announcePlayer();
    });
    // Any change of the slider's value reaches clients as a Rate change.
    connect(window_.ui.sliderRate, &QSlider::valueChanged, this,
            [this] { announce({{QStringLiteral("Rate"), rate()}}); });
}

MprisService::~MprisService()
{
    if (!registered_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QLatin1String(kServiceName));
    bus.unregisterObject(kObjectPath);
}

void MprisService::raise()
{
    window_.shortcuts().showMainWindow();
}

QString MprisService::playbackStatus() const
{
    return mprisPlaybackStatus(window_.player().playState());
}

double MprisService::rate() const
{
    // The rate comes from the slider step, not from the player.
    return rateForStep(window_.ui.sliderRate->value());
}

void MprisService::setRate(double rate)
{
    // A rate of 0 means pause to MPRIS clients.
    if (rate <= 0) {
        pause();
        return;
    }
    // Other rates snap to the nearest slider step; if the step changes, the slider connection made
    // in the constructor announces the new Rate.
    window_.ui.sliderRate->setValue(nearestRateStep(rate));
}

double MprisService::minimumRate() const
{
    // The rate bounds are the rates of the slider's two end steps.
    return rateForStep(kRateStepMin);
}

double MprisService::maximumRate() const
{
    return rateForStep(kRateStepMax);
}

QString MprisService::trackId() const
{
    // Without loaded media this is MPRIS's NoTrack path; otherwise it is a path numbered by
    // trackNumber_.
    if (window_.player().url().isEmpty())
        return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    return QStringLiteral("/org/mpris/MediaPlayer2/tingxie/track/%1").arg(trackNumber_);
}

QVariantMap MprisService::metadata() const
{
    const MediaPlayer& player = window_.player();
    // The track id is always present; title and URL come only with a loaded URL, and the length
    // only once it is known.
    QVariantMap data{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId()))}};
    if (player.url().isEmpty())
        return data;
    const QFileInfo file(player.url());
    data.insert(QStringLiteral("xesam:title"), file.completeBaseName());
    data.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(file.absoluteFilePath()).toString());
    // Example: a length of 83.25 s is sent as 83250000 microseconds.
    if (player.duration() > 0)
        data.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(player.duration() * kMicroseconds)));
    return data;
}

qlonglong MprisService::position() const
{
    return qlonglong(std::llround(window_.player().currentPosition() * kMicroseconds));
}

bool MprisService::canPlay() const
{
    // Playing counts as possible when the box holds a path even with nothing loaded, since the
    // play key loads it.
    return !window_.player().url().isEmpty() || !window_.ui.txtFileName->text().trimmed().isEmpty();
}

bool MprisService::canSeek() const
{
    return !window_.player().url().isEmpty();
}

// The same way as the command's key, so that its rules (the stopped rule of
// the long jump back, starting a file that is not loaded yet) hold here too.
void MprisService::runCommandKey(KeyCommand command)
{
    // The key bound to the command is looked up and replayed as a key press with its shift state.
    const WindowKey key = window_.state().keyBindings.key(command);
    window_.shortcuts().Form_KeyDown(key.keyCode, key.shift);
}

void MprisService::playPause()
{
    runCommandKey(KeyCommand::PlayPause);
}

void MprisService::play()
{
    // Play acts only when not already playing, and goes through the key so that a file that is not
    // loaded yet is started.
    if (window_.player().playState() != MediaPlayer::Playing)
        playPause();
}

void MprisService::pause()
{
    // Pause acts only while playing and calls the player directly rather than the toggling key.
    if (window_.player().playState() == MediaPlayer::Playing)
        window_.player().pause();
}

void MprisService::stop()
{
    // Stop acts only when media is loaded.
    if (!window_.player().url().isEmpty())
        window_.player().stop();
}

void MprisService::next()
{
    runCommandKey(KeyCommand::LongForward);
    // Next and Previous map to the long jumps forward and back; clients get the resulting position
    // at once.
    emit seeked(position());
}

void MprisService::previous()
{
    runCommandKey(KeyCommand::LongBack);
    emit seeked(position());
}

void MprisService::seek(qlonglong offsetMicroseconds)
{
    if (!canSeek())
        return;
    // The offset is relative: at 40 s, an offset of -5000000 asks for 35 s, and the player clamps
    // requests past either end.
    moveTo(window_.player().currentPosition() + offsetMicroseconds / kMicroseconds);
}

void MprisService::setPosition(const QDBusObjectPath& trackId, qlonglong positionMicroseconds)
{
    const double seconds = positionMicroseconds / kMicroseconds;
    // Absolute positions follow the MPRIS rule: a stale track id or a position outside 0 to the
    // length is ignored, not clamped.
    if (!canSeek() || trackId.path() != this->trackId() || seconds < 0 || seconds > window_.player().duration())
        return;
    moveTo(seconds);
}

void MprisService::moveTo(double seconds)
{
    window_.player().setCurrentPosition(seconds);
    // With the timer stopped, its handler is run once by hand, so what it refreshes does not wait
    // for playback to restart.
    if (!window_.ui.Timer1->isActive())
        window_.positionControl().Timer1_Timer();
    emit seeked(position());
}

void MprisService::announcePlayer()
{
    // One signal carries the status, the metadata and every capability, since a new play or open
    // state can change all of them.
    announce({{QStringLiteral("PlaybackStatus"), playbackStatus()},
              {QStringLiteral("Metadata"), metadata()},
              {QStringLiteral("CanPlay"), canPlay()},
              {QStringLiteral("CanPause"), canPlay()},
              {QStringLiteral("CanGoNext"), canPlay()},
              {QStringLiteral("CanGoPrevious"), canPlay()},
              {QStringLiteral("CanSeek"), canSeek()}});
}

void MprisService::announce(const QVariantMap& changed)
{
    // PropertiesChanged carries the interface name, the changed values and an empty list of
    // invalidated properties.
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace tingxie

#include "mpris_service.moc"
