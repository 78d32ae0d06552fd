#pragma once

#include "input/global_grabs_rest.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tingxie {

class FrmMain;

// "设置": the two skip distances, the dictation font size, the rewind on
// resume, and the way to the key dialog. Holds no values
// of its own; it edits the main window's fields and the settings file.
// While it is open the system-wide grabs rest, so that its keys (Alt+K for
// the key dialog) reach it.
class FrmSetup : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetup(FrmMain& window);

    // Opens the dialog over window and waits until it closes.
    static void showFor(FrmMain& window);

    // Checks, applies and stores the three texts, then closes; on a bad
    // value shows why and stays open.
    void OKButton_Click();
    void CancelButton_Click();
    // Opens the key dialog over this one.
    void cmdKeys_Click();
    // Closing takes the system-wide keys again.
    void done(int result) override;

    QLineEdit* txtSkipSecond = nullptr;
    QLineEdit* txtFastSkipSecond = nullptr;
    QComboBox* ComboBodyFontSize = nullptr;
    QLineEdit* txtResumeRewindSecond = nullptr;
    QPushButton* cmdKeys = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void createControls();
    void load();
    void storeTexts();

    FrmMain& window_;
    GlobalGrabsRest grabsRest_;
};

}  // namespace tingxie
