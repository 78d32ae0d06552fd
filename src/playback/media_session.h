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
    // A resume that the player reports on its own (the video window's play
    // button) is moved back when it is reported.
    void play();
    // Plays from where the caller has just put the position, never rewinding.
    void playFromHere();
    void MP_OpenStateChange(int newState);
    void MP_PlayStateChange(int newState);
    void MP_MediaError();
    void StatusBar1_MouseMove();

private:
    FrmMain& window_;
    FrmShowVideo& video_;
    int lastPlayState_ = 0;
    bool resumeRewound_ = false;
};

}  // namespace tingxie
