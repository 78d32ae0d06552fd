#pragma once

#include <QObject>

namespace tingxie {

class FrmMain;

// The repeat section: a start and an end position between which playback
// loops while "启用" is ticked.
class RepeatSection : public QObject {
    Q_OBJECT
public:
    explicit RepeatSection(FrmMain& window);

    // F2 / F3 and the two labels: the current position becomes the bound.
    void lblRepeatStartPosition_Click();
    void lblRepeatEndPosition_Click();
    // Runs on every change of the tick, by the user or by the program.
    void chkRepeatPlay_Click();
    // A step of every timer tick: back to the start once past the end.
    void loopTick();

private:
    void refuse(const QString& message, QWidget* focusTarget);

    FrmMain& window_;
};

}  // namespace tingxie
