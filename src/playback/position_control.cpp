/*
 * Drives the main window's playback timer and its progress, rate and volume sliders. Each timer
 * tick copies the player's position and length into the labels and the progress slider, lets the
 * repeat section loop, stops the player at the end and emits the position in milliseconds. The
 * progress slider seeks only on moves the user makes: actionTriggered sets a mark, and
 * valueChanged seeks on it and then clears it. A mouse press on that slider stops the timer, and a
 * release restarts it only if it was running, the flag kept in the window's session state.
 */
#include "playback/position_control.h"

#include "app/frm_main.h"
#include "app/time_text.h"
#include "playback/media_player.h"
#include "playback/playback_rules.h"
#include "playback/repeat_section.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>
#include <cmath>

namespace tingxie {

// Parented to the window, so Qt deletes it with the window; the window and the repeat section are
// held by reference and must outlive it.
PositionControl::PositionControl(FrmMain& window, RepeatSection& repeat)
    : QObject(&window), window_(window), repeat_(repeat)
{
    MainControls& ui = window_.ui;
    connect(ui.Timer1, &QTimer::timeout, this, &PositionControl::Timer1_Timer);
    connect(ui.sliderVolume, &QSlider::valueChanged, this, &PositionControl::sliderVolume_Change);
    connect(ui.sliderRate, &QSlider::valueChanged, this, &PositionControl::sliderRate_Change);
    // Only the user's own moves of the progress slider seek; the timer's settings do not.
    // An action that leaves the value as it is brings no change event to clear the mark.
    connect(ui.SliderProgress, &QSlider::actionTriggered, this, [this] {
        const QSlider* slider = window_.ui.SliderProgress;
        // sliderPosition differs from value only when the action is about to change the value, so
        // the mark is set just for moves that will bring a valueChanged.
        userMovesSlider_ = slider->sliderPosition() != slider->value();
    });
    connect(ui.SliderProgress, &QSlider::valueChanged, this, [this] {
        if (userMovesSlider_)
            SliderProgress_Scroll();
        userMovesSlider_ = false;
    });
    // Presses and releases on the progress slider reach eventFilter, which stops the timer during
    // a drag and restarts it afterwards.
    ui.SliderProgress->installEventFilter(this);
    // Tab reaches the sliders, but a click on one leaves the keyboard with the dictation.
    for (QSlider* slider : {ui.SliderProgress, ui.sliderRate, ui.sliderVolume})
        slider->setFocusPolicy(Qt::TabFocus);
    ui.sliderRate->setToolTip(rateToolTip(ui.sliderRate->value()));
}

void PositionControl::Timer1_Timer()
{
    MainControls& ui = window_.ui;
    MediaPlayer& player = window_.player();
    // With no media loaded nothing is updated, and no positionTick is emitted either.
    if (player.url().isEmpty())
        return;
    ui.lblPosition->setText(player.currentPositionString());
    // This setValue comes with userMovesSlider_ false, so it moves the handle without seeking the
    // player back.
    ui.SliderProgress->setValue(sliderSecondsFor(player.currentPosition(), ui.SliderProgress->maximum()));
    ui.LblLength->setText(player.durationString());
    repeat_.loopTick();
    const double length = player.duration();
    // While the length is unknown (0) the end cannot have been reached.
    if (length > 0 && player.currentPosition() >= length) {
        player.stop();
        // After the stop the handle is put at the far end, so the slider shows the end of the
        // media.
        ui.SliderProgress->setValue(ui.SliderProgress->maximum());
    }
    // Example: a position of 12.3456 s gives lround(12345.6) = 12346 ms.
    emit positionTick(static_cast<int>(std::lround(player.currentPosition() * 1000)));
}

void PositionControl::setVolume(int volume)
{
    window_.player().setVolume(clampVolume(volume));
}

void PositionControl::sliderVolume_Change()
{
    setVolume(volumeForSliderValue(window_.ui.sliderVolume->value()));
}

void PositionControl::sliderRate_Change()
{
    QSlider* slider = window_.ui.sliderRate;
    window_.player().setRate(rateForStep(slider->value()));
    slider->setToolTip(rateToolTip(slider->value()));
}

void PositionControl::SliderProgress_MouseDown()
{
    QTimer* timer = window_.ui.Timer1;
    // Whether the timer was running is saved for MouseUp; a press while it is stopped leaves it
    // stopped after the release.
    window_.state().timerWasEnabled = timer->isActive();
    timer->stop();
}

void PositionControl::SliderProgress_Scroll()
{
    const int seconds = window_.ui.SliderProgress->value();
    // The slider value is taken as whole seconds, both for the seek and for the position label.
    window_.player().setCurrentPosition(seconds);
    window_.ui.lblPosition->setText(secondsToTimeText(seconds));
}

void PositionControl::SliderProgress_MouseUp()
{
    if (window_.state().timerWasEnabled)
        window_.ui.Timer1->start();
    // Focus goes back to the dictation text, so typing goes on after a seek.
    window_.ui.txtBody->setFocus();
}

bool PositionControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.ui.SliderProgress) {
        if (event->type() == QEvent::MouseButtonPress)
            SliderProgress_MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            SliderProgress_MouseUp();
    }
    // Returning false lets the slider handle the press and release itself, so dragging still
    // works.
    return false;
}

}  // namespace tingxie
