/*
 * Ties the subtitle window to the main window's playback, option list and media player. Position
 * ticks from the position control move the highlight, the option list's subtitleWindowWanted shows
 * or hides the window, and each newly opened medium starts a search for an LRC file beside it. The
 * subtitle window is created lazily by lrcWindow, so every path that needs it goes through that
 * method, while the hide and clear paths test lrc_ first and never create it. loadedBesideMedia_
 * records whether the current list came from the medium's neighbouring file, which decides whether
 * the next medium without one clears it.
 */
#include "subtitles/subtitle_controller.h"

#include "app/frm_main.h"
#include "app/help_and_options.h"
#include "app/help_text.h"
#include "playback/media_player.h"
#include "playback/playback_rules.h"
#include "playback/position_control.h"
#include "subtitles/frm_show_lrc.h"
#include "subtitles/lrc_parser.h"

#include <QEvent>
#include <QFileInfo>
#include <QSlider>
#include <QTimer>

#include <cmath>

namespace tingxie {

SubtitleController::SubtitleController(FrmMain& window) : QObject(&window), window_(window)
{
    connect(&window_.positionControl(), &PositionControl::positionTick, this, &SubtitleController::lrcProcess);
    connect(&window_.helpAndOptions(), &HelpAndOptions::subtitleWindowWanted, this,
            &SubtitleController::setWindowShown);
    connect(&window_.player(), &MediaPlayer::openStateChange, this, &SubtitleController::mediaOpened);
    // Watching the main window's events lets the subtitle window reappear when the main window is
    // shown again.
    window_.installEventFilter(this);
}

SubtitleController::~SubtitleController() = default;

FrmShowLrc& SubtitleController::lrcWindow()
{
    if (!lrc_) {
        // The window is created only once, so the connections below are made once and never
        // duplicated.
        lrc_ = std::make_unique<FrmShowLrc>(window_.dialogs(), &window_);
        connect(lrc_.get(), &FrmShowLrc::lineChosen, this, &SubtitleController::seekToLine);
        connect(lrc_.get(), &FrmShowLrc::closedByUser, this,
                [this] { window_.helpAndOptions().setOptionChecked(kOptionSubtitles, false); });
        // A file loaded by hand is not tied to the medium, so clearing the flag makes the next
        // medium without a neighbouring LRC leave it in place.
        connect(lrc_.get(), &FrmShowLrc::loadedByUser, this, [this] {
            loadedBesideMedia_ = false;
            highlightAtPlayPosition();
        });
    }
    return *lrc_;
}

void SubtitleController::lrcProcess(int curPlayTime)
{
    lrcWindow().lrcProcess(curPlayTime);
}

void SubtitleController::setWindowShown(bool shown)
{
    // Hiding never creates the window just to hide it.
    if (shown)
        lrcWindow().showSubtitles();
    else if (lrc_)
        lrc_->hide();
}

void SubtitleController::mediaOpened(int openState)
{
    if (openState != MediaPlayer::kOpenStateMediaOpen)
        return;
    const QString lrcPath = lrcBesideMedia(window_.player().url());
    if (lrcPath.isEmpty()) {
        // The subtitles of the previous lesson do not belong to this one.
        if (loadedBesideMedia_ && lrc_)
            lrc_->clearLRC();
        loadedBesideMedia_ = false;
        return;
    }
    QString error;
    // A failed load leaves the flag false, so a later medium without an LRC will not clear
    // whatever the window still shows.
    loadedBesideMedia_ = lrcWindow().showLRC(lrcPath, &error);
    if (!loadedBesideMedia_) {
        window_.showNotice(QStringLiteral("无法载入字幕：") + error);
        return;
    }
    highlightAtPlayPosition();
    window_.showNotice(QStringLiteral("已载入字幕：") + QFileInfo(lrcPath).fileName());
    // The window is shown only when the subtitle option is ticked; otherwise the file is loaded
    // into the hidden window.
    if (optionTicked())
        lrc_->showSubtitles();
}

void SubtitleController::seekToLine(qint32 timeMs)
{
    MediaPlayer& player = window_.player();
    // Milliseconds become seconds, e.g. 83500 becomes 83.5; the slider is then set from the
    // position the player reports back, not from the requested one.
    player.setCurrentPosition(timeMs / 1000.0);
    window_.ui.SliderProgress->setValue(roundedSeconds(player.currentPosition()));
    // Paused, no tick follows: the chosen line is highlighted now.
    if (!window_.ui.Timer1->isActive())
        highlightAtPlayPosition();
}

void SubtitleController::highlightAtPlayPosition()
{
    const MediaPlayer& player = window_.player();
    // With no medium open there is no position to highlight; seconds are turned back into rounded
    // milliseconds, e.g. 83.5 becomes 83500.
    if (!player.url().isEmpty())
        lrcWindow().lrcProcess(static_cast<int>(std::lround(player.currentPosition() * 1000)));
}

bool SubtitleController::optionTicked() const
{
    return window_.helpAndOptions().isOptionChecked(kOptionSubtitles);
}

bool SubtitleController::eventFilter(QObject* watched, QEvent* event)
{
    // Brought back after the hide key, the main window brings its subtitles along.
    if (watched == &window_ && event->type() == QEvent::Show && optionTicked() && lrc_)
        lrc_->showSubtitles();
    // Returning false lets every event go on to the main window unchanged.
    return false;
}

}  // namespace tingxie
