#pragma once

#include "input/key_bindings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusObjectPath;

namespace tingxie {

class FrmMain;

// The program as an MPRIS media player (org.mpris.MediaPlayer2.tingxie on the
// session bus), so that media keys, headset buttons and desktop panels drive
// playback on X11 and on Wayland. Without a session bus it does nothing.
class MprisService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.tingxie";

    explicit MprisService(FrmMain& window);
    ~MprisService() override;

    // Whether the service name and the object are on the bus.
    bool isRegistered() const { return registered_; }

    // org.mpris.MediaPlayer2
    void raise();

    // org.mpris.MediaPlayer2.Player
    QString playbackStatus() const;
    double rate() const;
    void setRate(double rate);
    double minimumRate() const;
    double maximumRate() const;
    QVariantMap metadata() const;
    qlonglong position() const;
    bool canPlay() const;
    bool canSeek() const;
    void playPause();
    void play();
    void pause();
    void stop();
    void next();
    void previous();
    void seek(qlonglong offsetMicroseconds);
    void setPosition(const QDBusObjectPath& trackId, qlonglong positionMicroseconds);

signals:
    // For the adaptor's Seeked signal: the new position in microseconds.
    void seeked(qlonglong positionMicroseconds);

private:
    QString trackId() const;
    void runCommandKey(KeyCommand command);
    void moveTo(double seconds);
    void announce(const QVariantMap& changed);
    void announcePlayer();

    FrmMain& window_;
    int trackNumber_ = 0;
    bool registered_ = false;
};

}  // namespace tingxie
