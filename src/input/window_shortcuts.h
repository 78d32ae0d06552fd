#pragma once

#include "input/key_map.h"

#include <QObject>

class QKeyEvent;

namespace tingxie {

class FrmMain;
class GlobalKeys;

// The main window's keyboard: every key of the window passes here before the
// focused control, and the system-wide keys arrive here too.
class WindowShortcuts : public QObject {
    Q_OBJECT
public:
    explicit WindowShortcuts(FrmMain& window);

    // The system-wide keys; null or unavailable: shortcuts work only inside the window.
    void setGlobalKeys(GlobalKeys* keys);
    GlobalKeys* globalKeys() const { return globalKeys_; }

    // Carries out the key's shortcuts; the result says whether the key is
    // consumed or which key goes on to the focused control.
    KeyMapResult Form_KeyDown(int keyCode, int shift);
    // True when the character is dropped (the line feed of Ctrl+Enter).
    bool Form_KeyPress(int character);

    void showMainWindow();
    void hideAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void carryOut(const KeyAction& action);
    void jump(double seconds);
    // The option "全局控制" and the system-wide keys together.
    void setGlobalControl(bool on);
    void jumpBack(int seconds, bool stoppedRule);
    bool handleKeyPress(QObject* watched, QKeyEvent* event);

    FrmMain& window_;
    GlobalKeys* globalKeys_ = nullptr;
};

}  // namespace tingxie
