#pragma once

#include "input/global_grabs_rest.h"
#include "input/key_bindings.h"

#include <QDialog>

#include <array>

class QKeySequence;
class QKeySequenceEdit;
class QLabel;
class QPushButton;

namespace tingxie {

class FrmMain;

// "快捷键": one key per command of the key table, a mark on keys another
// program holds, and the way back to the program's own keys. Confirmed keys
// take effect at once and are stored in the settings file. While it is open
// the system-wide grabs rest, so that every key reaches its key editors.
class FrmKeys : public QDialog {
    Q_OBJECT
public:
    FrmKeys(FrmMain& window, QWidget* parent);

    // Closing gives the system-wide keys back.
    void done(int result) override;

    // The learner has recorded key for command (the first key of a sequence
    // counts); a key that cannot be taken is refused with a message and the
    // edit shows the previous key again.
    void setKey(KeyCommand command, const QKeySequence& key);
    WindowKey key(KeyCommand command) const { return keys_[index(command)]; }

    void cmdRestoreDefaults_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QKeySequenceEdit* keyEdit(KeyCommand command) const { return edits_[index(command)]; }
    QLabel* heldMark(KeyCommand command) const { return marks_[index(command)]; }
    QPushButton* cmdRestoreDefaults = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    static std::size_t index(KeyCommand command) { return static_cast<std::size_t>(command); }
    void createControls();
    void showKeys();
    QString refusal(KeyCommand command, QKeyCombination combination) const;

    FrmMain& window_;
    QList<WindowKey> held_;
    GlobalGrabsRest grabsRest_;
    bool refusing_ = false;
    std::array<WindowKey, kKeyCommandCount> keys_;
    std::array<QKeySequenceEdit*, kKeyCommandCount> edits_{};
    std::array<QLabel*, kKeyCommandCount> marks_{};
};

}  // namespace tingxie
