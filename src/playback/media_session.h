#pragma once

#include <QObject>

namespace tingxie {

class FrmMain;
class FrmShowVideo;

// Opening a media file, playing and pausing it, and what the player's open
// state, play state and errors show in the main window.
class MediaSession : public QObject {
    Q_OBJECT
public:
    MediaSession(FrmMain& window, FrmShowVideo& video);

    void txtFileName_Change();
    void btnFileToPlayBrowse_Click();
    void btnStart_Click();
    // Plays; resuming from a pause, first moves back the rewind of the settings.
    void play();
    void MP_OpenStateChange(int newState);
    void MP_PlayStateChange(int newState);
    void MP_MediaError();
    void StatusBar1_MouseMove();

private:
    FrmMain& window_;
    FrmShowVideo& video_;
};

}  // namespace tingxie
