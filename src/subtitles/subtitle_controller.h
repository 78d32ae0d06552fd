#pragma once

#include <QObject>

#include <memory>

namespace tingxie {

class FrmMain;
class FrmShowLrc;

// Ties the subtitle window to the main window: the playback timer moves its
// highlight, the option list shows and hides it, a double-click seeks, and an
// LRC file beside a newly opened media file is loaded into it.
class SubtitleController : public QObject {
    Q_OBJECT
public:
    explicit SubtitleController(FrmMain& window);
    ~SubtitleController() override;

    // The subtitle window, created hidden the first time it is needed.
    FrmShowLrc& lrcWindow();
    // Null until then.
    FrmShowLrc* existingLrcWindow() const { return lrc_.get(); }

    void lrcProcess(int curPlayTime);
    void setWindowShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mediaOpened(int openState);
    void seekToLine(qint32 timeMs);
    void highlightAtPlayPosition();
    bool optionTicked() const;

    FrmMain& window_;
    std::unique_ptr<FrmShowLrc> lrc_;
    // The list holds the LRC file found beside the open media file.
    bool loadedBesideMedia_ = false;
};

}  // namespace tingxie
