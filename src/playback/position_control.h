#pragma once

#include <QObject>

namespace tingxie {

class FrmMain;
class RepeatSection;

// The playback timer and the position, rate and volume controls of the main window.
class PositionControl : public QObject {
    Q_OBJECT
public:
    PositionControl(FrmMain& window, RepeatSection& repeat);

    // One tick: labels, slider, repeat loop, end of the media, subtitles.
    void Timer1_Timer();

    void setVolume(int volume);
    void sliderVolume_Change();
    void sliderRate_Change();
    void SliderProgress_MouseDown();
    void SliderProgress_Scroll();
    void SliderProgress_MouseUp();

signals:
    // The position in milliseconds, on every tick.
    void positionTick(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrmMain& window_;
    RepeatSection& repeat_;
    bool userMovesSlider_ = false;
};

}  // namespace tingxie
