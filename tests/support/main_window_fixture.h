#pragma once

#include "app/frm_main.h"
#include "app/settings_store.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tingxie {
class GlobalKeys;
}

namespace tingxie::test {

// The real main window, loaded and shown, with a settings file in a
// temporary folder, scripted dialogs and a scripted player.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openWindow()); }

    // A fresh window (replacing any earlier one); false when it did not appear.
    // With readSettings the window first reads the settings file, as at a start.
    bool openWindow(GlobalKeys* globalKeys = nullptr, bool readSettings = false);

    MainControls& ui() { return window->ui; }
    SessionState& state() { return window->state(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Lets the player's events and queued work arrive.
    static void settle();

    QTemporaryDir dir;
    // When set before openWindow, the window keeps its recovery copies here.
    QString recoveryFolder;
    SettingsStore settings{dir.filePath(QStringLiteral("info.ini"))};
    ScriptedDialogs dialogs;
    ScriptedMediaPlayer player;
    std::unique_ptr<FrmMain> window;
};

}  // namespace tingxie::test
