#pragma once

#include "subtitles/lrc_parser.h"
#include "subtitles/lrc_tracker.h"

#include <QWidget>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;

namespace tingxie {

class Dialogs;

// The subtitle window "LRC字幕显示": the lines of an LRC file, the one due at
// the play position highlighted a fixed number of rows below the top, like a
// karaoke display. Closing it only hides it.
class FrmShowLrc : public QWidget {
    Q_OBJECT
public:
    // Rows above the first subtitle row: five header rows and three empty ones.
    static constexpr int kHeadRows = 8;
    static constexpr int kTrailingRows = 8;

    explicit FrmShowLrc(Dialogs& dialogs, const QWidget* mainWindow = nullptr);

    QListWidget* lstLrc = nullptr;
    QMenu* menu_lrcMain = nullptr;
    QAction* menu_openLRC = nullptr;
    QAction* menu_lrcForward = nullptr;
    QAction* menu_lrcBackward = nullptr;

    // Fills the list from the LRC file at fn; the list stays empty when there
    // is no file to read there (*error then tells why, empty for no file).
    bool showLRC(const QString& fn, QString* error = nullptr);
    // Empties the list: no subtitles are shown.
    void clearLRC();
    // Highlights the line due at curPlayTime (milliseconds), shown or not.
    void lrcProcess(int curPlayTime);

    // Shown beside the main window the first time, without taking the focus.
    void showSubtitles();

    int lineCount() const { return tracker_.lineCount(); }
    int lrcAdjust() const { return tracker_.adjust(); }

    void menu_openLRC_Click();
    void lstLrc_DblClick(QListWidgetItem* item);

signals:
    // A subtitle row was double-clicked: playback should go to its time.
    void lineChosen(qint32 timeMs);
    // The user closed the window with its close box (it is hidden, not gone).
    void closedByUser();
    // A file was loaded from the window's own menu.
    void loadedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillRows(const LrcContent& content);
    void scrollToCurrentLine();
    void placeBesideTheMainWindow();

    Dialogs& dialogs_;
    const QWidget* mainWindow_;
    LrcTracker tracker_;
    QList<LrcEntry> entries_;
    int dueCount_ = 0;
    bool placed_ = false;
};

}  // namespace tingxie
