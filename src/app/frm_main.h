#pragma once

#include "app/session_state.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace tingxie {

class ClickableLabel;
class CompareArea;
class DictationDocument;
class DictationRecovery;
class Dialogs;
class FileDrop;
class FrmShowVideo;
class GlobalKeys;
class HelpAndOptions;
class MainWindowLayout;
class MediaPlayer;
class MediaSession;
class PositionControl;
class RepeatSection;
class ServerNotices;
class SettingsStore;
class StatusBar;
class SubtitleController;
class WindowShortcuts;
class WordHint;

// The controls of the main window, named as the program knows them.
struct MainControls {
    QLabel* lblFileToPlay = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* btnFileToPlayBrowse = nullptr;
    QPushButton* btnStart = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LblLength = nullptr;
    QSlider* SliderProgress = nullptr;
    QLabel* lblPosition = nullptr;
    QLabel* Label5 = nullptr;
    QSlider* sliderVolume = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* sliderRate = nullptr;
    ClickableLabel* lblHelp = nullptr;
    QPlainTextEdit* txtHelp = nullptr;
    QGroupBox* FrameRepeat = nullptr;
    ClickableLabel* lblRepeatStartPosition = nullptr;
    QLineEdit* txtStartPosition = nullptr;
    ClickableLabel* lblRepeatEndPosition = nullptr;
    QLineEdit* txtEndPosition = nullptr;
    QWidget* pbFrame = nullptr;
    QCheckBox* chkRepeatPlay = nullptr;
    QCheckBox* chkShowWbBody = nullptr;
    QCheckBox* chkWordsHint = nullptr;
    ClickableLabel* lblOtherOptions = nullptr;
    QListWidget* lstOtherOptions = nullptr;
    QFrame* frameBody = nullptr;
    QPlainTextEdit* txtBody = nullptr;
    QWidget* wbBody = nullptr;  // hosts the compare area's web view
    QFrame* picWordsHintLeft = nullptr;
    QLabel* lblWordsHintLeft = nullptr;
    QListView* lstWordsHint = nullptr;
    QLabel* lblUseHint = nullptr;
    QPlainTextEdit* txtUseHint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSearchText = nullptr;
    QPushButton* btnCompare = nullptr;
    QPushButton* cmdSetup = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdExit = nullptr;
    StatusBar* StatusBar1 = nullptr;
    QWidget* MP = nullptr;  // the player's place; the picture is shown in the video window
    QTimer* Timer1 = nullptr;
};

// The main window: the controls of the dictation workflow and the session
// state. Each subsystem's handlers live in their own classes.
class FrmMain : public QWidget {
    Q_OBJECT
public:
    FrmMain(SettingsStore& settings, Dialogs& dialogs, MediaPlayer& player, QWidget* parent = nullptr);
    ~FrmMain() override;

    MainControls ui;

    SessionState& state() { return state_; }
    Dialogs& dialogs() { return dialogs_; }
    MediaPlayer& player() { return player_; }
    SettingsStore& settings() { return settings_; }
    DictationDocument& document() { return *document_; }
    WordHint& wordHint() { return *wordHint_; }
    MainWindowLayout& windowLayout() { return *layout_; }
    HelpAndOptions& helpAndOptions() { return *help_; }
    MediaSession& mediaSession() { return *session_; }
    PositionControl& positionControl() { return *position_; }
    RepeatSection& repeatSection() { return *repeat_; }
    FrmShowVideo& videoWindow() { return *video_; }
    WindowShortcuts& shortcuts() { return *shortcuts_; }
    FileDrop& fileDrop() { return *drop_; }
    CompareArea& compareArea() { return *compare_; }
    ServerNotices& serverNotices() { return *notices_; }
    SubtitleController& subtitles() { return *subtitles_; }

    // The system-wide keys, installed when the window loads; without them the
    // shortcuts work only while the window is active.
    void setGlobalKeys(GlobalKeys* keys) { globalKeys_ = keys; }
    // Global control on or off for the system-wide keys; switched on, names
    // the keys other programs hold in a notice.
    void switchGlobalKeys(bool on);
    // The key bindings of the session state take effect everywhere.
    void applyKeyBindings();

    // Keeps a recovery copy of unsaved dictation in the folder and, once the
    // window is shown, offers the copies that ended programs left there.
    void keepRecoveryCopies(const QString& folder);
    DictationRecovery* recovery() { return recovery_; }

    // Every control in the window's control order (the layout pass walks it).
    QList<QWidget*> controls() const;

    // The text the file name box receives when the window loads.
    void setCommandLine(const QString& text) { commandLine_ = text; }

    // Loads the window on the first call, then shows it.
    void showMainWindow();
    bool isLoaded() const { return loaded_; }

    // A later start of the program: show and raise this one's windows and open
    // the later start's file (absolute path; empty when it named none).
    void revealForSecondStart(const QString& filePath);

    // "查找(&F)" and Ctrl+F.
    void btnSearchText_Click();

    // A hint box over the dictation frame, centred, one line above the middle of
    // the area that starts areaTop twips below the frame's top.
    void showUseHint(const QString& text, double areaTop);

    // Shows a line in status panel 1 (after the notice on show, if any).
    void showStatus(const QString& text);
    // A one-time notice in status panel 1: it stays readable for at least
    // eight seconds; later notices and state texts that arrive meanwhile
    // show after it, in turn.
    void showNotice(const QString& text);
    // The current notice has been read (the timer's end); the next one, or the latest state text, follows.
    void endNotice();
    bool noticeShowing() const;
    // Status panel 2: the file tip followed by the dictation file.
    void showDictationFile();

signals:
    // The window has closed for good; the program ends.
    void finished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void nameControlsForScreenReaders();
    void connectHandlers();
    void load();
    void closeOtherWindows();
    void installGlobalKeys();
    void showHeldKeys();

    SettingsStore& settings_;
    Dialogs& dialogs_;
    MediaPlayer& player_;
    SessionState state_;
    QList<QPointer<QWidget>> controls_;
    std::unique_ptr<MainWindowLayout> layout_;
    DictationDocument* document_ = nullptr;
    WordHint* wordHint_ = nullptr;
    std::unique_ptr<FrmShowVideo> video_;
    HelpAndOptions* help_ = nullptr;
    MediaSession* session_ = nullptr;
    RepeatSection* repeat_ = nullptr;
    PositionControl* position_ = nullptr;
    WindowShortcuts* shortcuts_ = nullptr;
    FileDrop* drop_ = nullptr;
    CompareArea* compare_ = nullptr;
    ServerNotices* notices_ = nullptr;
    DictationRecovery* recovery_ = nullptr;
    SubtitleController* subtitles_ = nullptr;
    GlobalKeys* globalKeys_ = nullptr;
    QString commandLine_;
    bool loaded_ = false;
    QTimer* noticeTimer_ = nullptr;
    QString statusAfterNotice_;
    QStringList waitingNotices_;
};

}  // namespace tingxie
