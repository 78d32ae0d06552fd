/*
 * Wires the main window's file box, browse and start buttons and status bar, together with the
 * player's open, play-state and error signals, to handlers that drive the shared player and the
 * video window. Opening a file resets the time labels, the slider and the timer. The open-state
 * handler then shows or hides the video window according to the picture width. play, playFromHere
 * and MP_PlayStateChange share lastPlayState_ and resumeRewound_, so a resume from pause is moved
 * back by the configured rewind once, whether this class or the player started it.
 */
#include "playback/media_session.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/help_text.h"
#include "app/status_bar.h"
#include "playback/frm_show_video.h"
#include "playback/media_player.h"
#include "playback/playback_rules.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace tingxie {

namespace {

const QString kZeroTime = QStringLiteral("00:00");

}  // namespace

MediaSession::MediaSession(FrmMain& window, FrmShowVideo& video) : QObject(&window), window_(window), video_(video)
{
    MainControls& ui = window_.ui;
    MediaPlayer& player = window_.player();
    connect(ui.txtFileName, &QLineEdit::textChanged, this, &MediaSession::txtFileName_Change);
    connect(ui.btnFileToPlayBrowse, &QPushButton::clicked, this, &MediaSession::btnFileToPlayBrowse_Click);
    connect(ui.btnStart, &QPushButton::clicked, this, &MediaSession::btnStart_Click);
    connect(ui.StatusBar1, &StatusBar::mouseMoved, this, &MediaSession::StatusBar1_MouseMove);
    connect(&player, &MediaPlayer::openStateChange, this, &MediaSession::MP_OpenStateChange);
    connect(&player, &MediaPlayer::playStateChange, this, &MediaSession::MP_PlayStateChange);
    connect(&player, &MediaPlayer::mediaError, this, &MediaSession::MP_MediaError);
}

void MediaSession::txtFileName_Change()
{
    // Typing a path must not open each intermediate text: only an existing file opens.
    const QString path = window_.ui.txtFileName->text().trimmed();
    // The dot test rejects partial texts before the file system is asked; a path without a dot
    // never opens here.
    if (!path.contains(QLatin1Char('.')) || !QFileInfo(path).isFile())
        return;
    MainControls& ui = window_.ui;
    MediaPlayer& player = window_.player();
    // A newly typed media file drops the remembered body file name; the player is then loaded and
    // stopped, and labels, slider and timer start again from zero.
    window_.state().bodyFileName.clear();
    window_.showDictationFile();
    player.setUrl(path);
    player.stop();
    ui.Timer1->stop();
    ui.lblPosition->setText(kZeroTime);
    ui.LblLength->setText(kZeroTime);
    ui.SliderProgress->setValue(0);
    // The video window stays hidden until MP_OpenStateChange finds a picture width.
    video_.hideVideo();
}

void MediaSession::btnFileToPlayBrowse_Click()
{
    MainControls& ui = window_.ui;
    MediaPlayer& player = window_.player();
    const QString path = window_.dialogs().openFile(&window_, QStringLiteral("打开音视频文件"), mediaFileFilter());
    // A cancelled dialog or the same path changes nothing. setText below fires txtFileName_Change,
    // which may already have loaded the file, hence the url check before setUrl.
    if (path.isEmpty() || path == ui.txtFileName->text())
        return;
    ui.txtFileName->setText(path);
    if (player.url() != path)
        player.setUrl(path);
    player.stop();
    player.setCurrentPosition(0);
    // The rate slider goes back to step 0 for the new file.
    ui.sliderRate->setValue(0);
    window_.showStatus(QStringLiteral("等待您播放"));
    ui.txtBody->setFocus();
}

void MediaSession::btnStart_Click()
{
    MainControls& ui = window_.ui;
    MediaPlayer& player = window_.player();
    // Toggles: playing pauses; any other state plays, first loading the typed path when nothing is
    // loaded. An empty box does nothing.
    if (player.playState() == MediaPlayer::Playing) {
        player.pause();
    } else {
        if (player.url().isEmpty()) {
            const QString path = ui.txtFileName->text().trimmed();
            if (path.isEmpty())
                return;
            player.setUrl(path);
        }
        play();
    }
    // Focus returns to the dictation text after either action.
    ui.txtBody->setFocus();
}

void MediaSession::play()
{
    MediaPlayer& player = window_.player();
    const int rewind = window_.state().resumeRewindSecond;
    // Only a resume from Paused with a positive rewind moves back. resumeRewound_ tells
    // MP_PlayStateChange that this resume is already handled, so the coming Playing report does
    // not move back a second time.
    if (player.playState() == MediaPlayer::Paused && rewind > 0) {
        player.setCurrentPosition(resumePosition(player.currentPosition(), rewind));
        resumeRewound_ = true;
    }
    player.play();
}

void MediaSession::playFromHere()
{
    MediaPlayer& player = window_.player();
    // Flagged as rewound so the coming Playing report leaves the caller's position alone.
    if (player.playState() == MediaPlayer::Paused)
        resumeRewound_ = true;
    player.play();
}

void MediaSession::MP_OpenStateChange(int newState)
{
    MainControls& ui = window_.ui;
    MediaPlayer& player = window_.player();
    // Updated on every open-state report, in whole seconds with the fraction cut off; before the
    // media is open the duration, and so the maximum, is 0.
    ui.SliderProgress->setMaximum(static_cast<int>(player.duration()));
    if (newState != MediaPlayer::kOpenStateMediaOpen)
        return;
    ui.SliderProgress->setEnabled(true);
    // Width 0 means sound only, cover art included, so the video window hides.
    if (player.imageSourceWidth() != 0)
        video_.showVideo();
    else
        video_.hideVideo();
}

void MediaSession::MP_PlayStateChange(int newState)
{
    MainControls& ui = window_.ui;
    if (newState == MediaPlayer::Playing) {
        const int rewind = window_.state().resumeRewindSecond;
        // A Playing report right after Paused that neither play nor playFromHere flagged came from
        // elsewhere, such as the video window's play button, and is moved back here. Example:
        // paused at 30 s with a rewind of 5, the position becomes resumePosition(30, 5).
        if (lastPlayState_ == MediaPlayer::Paused && !resumeRewound_ && rewind > 0) {
            MediaPlayer& player = window_.player();
            player.setCurrentPosition(resumePosition(player.currentPosition(), rewind));
        }
        // The flag covers one resume only.
        resumeRewound_ = false;
    }
    // Recorded before the switch, so every reported state, unlisted ones too, becomes the last
    // one.
    lastPlayState_ = newState;
    switch (newState) {
    case MediaPlayer::Stopped:
        window_.showStatus(QStringLiteral("当前状态：播放停止"));
        ui.Timer1->stop();
        ui.lblPosition->setText(ui.LblLength->text());
        ui.chkRepeatPlay->setChecked(false);
        video_.restoreIfMaximized();
        break;
    case MediaPlayer::Paused:
        window_.showStatus(QStringLiteral("当前状态：播放暂停"));
        ui.Timer1->stop();
        break;
    case MediaPlayer::Playing:
        window_.showStatus(QStringLiteral("当前状态：正在播放"));
        ui.Timer1->start();
        break;
    case MediaPlayer::ScanForward:
        window_.showStatus(QStringLiteral("当前状态：向回跳跃"));
        ui.Timer1->start();
        break;
    case MediaPlayer::ScanReverse:
        window_.showStatus(QStringLiteral("当前状态：向后回退"));
        ui.Timer1->start();
        break;
    case MediaPlayer::Buffering:
        window_.showStatus(QStringLiteral("当前状态：正在缓冲"));
        ui.Timer1->stop();
        break;
    case MediaPlayer::Waiting:
        window_.showStatus(QStringLiteral("当前状态：正在等待服务器响应"));
        ui.Timer1->stop();
        break;
    default:
        break;
    }
    // The surface is refitted only while the video window is neither minimized nor maximized.
    if (!video_.isMinimized() && !video_.isMaximized())
        video_.refreshVideoLayout();
}

void MediaSession::MP_MediaError()
{
    window_.dialogs().message(&window_, mediaErrorMessage(window_.ui.txtFileName->text()), QStringLiteral("注意："));
    window_.showStatus(QString());
}

void MediaSession::StatusBar1_MouseMove()
{
    // The text of status bar panel 2 becomes the bar's tooltip when the mouse moves over it.
    window_.ui.StatusBar1->setToolTip(window_.ui.StatusBar1->panelText(2));
}

}  // namespace tingxie
