#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace tingxie {

class FrmMain;
class SettingsStore;

// The start-up window: reads the settings into the main window's fields when
// it is first activated and, two seconds after it appeared (or at once on a
// key press or a click), shows the main window and closes.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    FrmSplash(FrmMain& mainWindow, SettingsStore& settings, QWidget* parent = nullptr);

    static constexpr int kShowMilliseconds = 2000;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void readSettings();
    void openMainWindow();

    FrmMain& mainWindow_;
    SettingsStore& settings_;
    QLabel* lblProductName_;
    QLabel* lblVersion_;
    QTimer timer_;
    bool settingsRead_ = false;
    bool done_ = false;
};

}  // namespace tingxie
