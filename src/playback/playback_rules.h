#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

namespace tingxie {

// Rate slider steps -3..3 and what they mean.
inline constexpr int kRateStepMin = -3;
inline constexpr int kRateStepMax = 3;
double rateForStep(int step);
// "0.8" below normal speed, " 1" / " 1.2" (a blank where a sign would stand) from normal up.
QString rateToolTip(int step);

// The rate step whose rate is nearest to rate.
int nearestRateStep(double rate);

// The MPRIS playback status of a play state: "Playing", "Paused" or "Stopped".
QString mprisPlaybackStatus(int playState);

// Where playback resumes after a pause: rewindSeconds back, not before 0.
double resumePosition(double position, int rewindSeconds);

// Volume 0-100 from any number; the volume slider's 0 (top) is loudest.
int clampVolume(int volume);
int volumeForSliderValue(int value);

// A position in whole seconds for the progress slider: to the nearest
// second, halves to the even neighbour, kept within 0..maximum.
int sliderSecondsFor(double position, int maximum);

// Whole seconds of a position, halves to the even neighbour.
int roundedSeconds(double position);

// The repeat section loops once the position is more than half a second past its end.
bool repeatSectionPassed(double position, int repeatEndSecond);

// The message for a file that cannot be opened or played, with the notes
// for RM/RAM and FLV files.
QString mediaErrorMessage(const QString& fileName);

// Where the video window first appears: beside the main window (right, left,
// below or above, whichever leaves the largest picture), shrunk to the room
// there but not below the smallest size; without such room, at the upper right
// of the screen. Rectangles are outer frames; decorations are the frame's
// margins around the picture.
QRect videoWindowFrame(const QRect& mainFrame, const QRect& screenArea, const QSize& preferredSize,
                       const QSize& smallestSize, const QMargins& decorations);

}  // namespace tingxie
