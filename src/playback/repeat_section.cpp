/*
 * Keeps the repeat section: a start and an end in whole seconds, stored in the window's session
 * state, and the loop between them. Clicking a label copies the current position as text into the
 * matching box and as rounded seconds into the state. Ticking the check box reads both boxes
 * again, checks them against each other and the media length, then seeks to the start and plays; a
 * failure unticks it and says why. On each timer tick loopTick jumps back to the start once the
 * end is passed.
 */
#include "playback/repeat_section.h"

#include "app/clickable_label.h"
#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/time_text.h"
#include "playback/media_player.h"
#include "playback/media_session.h"
#include "playback/playback_rules.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tingxie {

RepeatSection::RepeatSection(FrmMain& window) : QObject(&window), window_(window)
{
    MainControls& ui = window_.ui;
    connect(ui.lblRepeatStartPosition, &ClickableLabel::clicked, this, &RepeatSection::lblRepeatStartPosition_Click);
    connect(ui.lblRepeatEndPosition, &ClickableLabel::clicked, this, &RepeatSection::lblRepeatEndPosition_Click);
    connect(ui.chkRepeatPlay, &QCheckBox::toggled, this, &RepeatSection::chkRepeatPlay_Click);
}

void RepeatSection::lblRepeatStartPosition_Click()
{
    const MediaPlayer& player = window_.player();
    window_.ui.txtStartPosition->setText(player.currentPositionString());
    // The seconds go into the state at once, but chkRepeatPlay_Click reads the box text again, so
    // the box decides the bound when the loop is enabled.
    window_.state().repeatStartSecond = roundedSeconds(player.currentPosition());
}

void RepeatSection::lblRepeatEndPosition_Click()
{
    const MediaPlayer& player = window_.player();
    window_.ui.txtEndPosition->setText(player.currentPositionString());
    window_.state().repeatEndSecond = roundedSeconds(player.currentPosition());
}

void RepeatSection::chkRepeatPlay_Click()
{
    MainControls& ui = window_.ui;
    SessionState& state = window_.state();
    MediaPlayer& player = window_.player();
    // Unticking needs no work here: loopTick does nothing while the box is unchecked.
    if (!ui.chkRepeatPlay->isChecked())
        return;
    if (player.url().isEmpty()) {
        // setChecked(false) fires toggled again; that nested call returns at the check above.
        ui.chkRepeatPlay->setChecked(false);
        window_.dialogs().message(&window_, QStringLiteral("请播放后再启用复读功能"));
        return;
    }
    state.repeatStartSecond = timeTextToSeconds(ui.txtStartPosition->text());
    // -1 is what timeTextToSeconds gives for text it cannot read.
    if (state.repeatStartSecond == -1)
        return refuse(QStringLiteral("复读的起始位置设置不正确，格式例如 20:15"), ui.txtStartPosition);
    state.repeatEndSecond = timeTextToSeconds(ui.txtEndPosition->text());
    if (state.repeatEndSecond == -1)
        return refuse(QStringLiteral("复读的结束位置设置不正确，格式例如 20:15"), ui.txtEndPosition);
    // Example: on a 180-second file a start of 180 is refused, while a start of 179 with an end of
    // 200 passes both checks.
    if (state.repeatStartSecond >= player.duration())
        return refuse(QStringLiteral("复读的起始位置不能大于当前播放文件的最长时间"), ui.txtStartPosition);
    if (state.repeatStartSecond >= state.repeatEndSecond)
        return refuse(QStringLiteral("复读的开始位置不能大于或等于结束位置"), ui.txtEndPosition);
    // Playback starts at the start bound even if the player was somewhere else.
    player.setCurrentPosition(state.repeatStartSecond);
    window_.mediaSession().playFromHere();
    ui.txtBody->setFocus();
}

void RepeatSection::refuse(const QString& message, QWidget* focusTarget)
{
    // Unticked first: the timer goes on ticking while the message is open.
    window_.ui.chkRepeatPlay->setChecked(false);
    window_.dialogs().message(&window_, message, QStringLiteral("注意："));
    // The box at fault takes the focus, ready to be corrected.
    focusTarget->setFocus();
}

void RepeatSection::loopTick()
{
    const SessionState& state = window_.state();
    MediaPlayer& player = window_.player();
    if (!window_.ui.chkRepeatPlay->isChecked() || !repeatSectionPassed(player.currentPosition(), state.repeatEndSecond))
        return;
    player.setCurrentPosition(state.repeatStartSecond);
    // Past the end the player may have stopped by itself, so it is started again; a paused player
    // stays paused after the seek.
    if (player.playState() == MediaPlayer::Stopped)
        player.play();
}

}  // namespace tingxie
