#pragma once

#include <QWidget>

namespace tingxie {

class MediaPlayer;

// The video window "视频窗口": shows the picture of media with video, filled
// by a drawing surface. The user cannot close it: closing and Esc minimize it.
class FrmShowVideo : public QWidget {
    Q_OBJECT
public:
    // The window first appears beside mainWindow, where the screen has room.
    explicit FrmShowVideo(MediaPlayer& player, const QWidget* mainWindow = nullptr);

    // The widget that draws the picture; the window keeps it filling its area.
    void setSurface(QWidget* surface);
    QWidget* surface() const { return surface_; }

    void showVideo();
    // Alt+F1 and a later start: shown again, also from minimized.
    void bringBack();
    void hideVideo();
    // Gives the surface the window's full area again.
    void refreshVideoLayout();
    // A maximized window goes back to its normal size; a hidden one stays hidden.
    void restoreIfMaximized();

    // From now on a close request closes the window (the program is ending).
    void allowClose() { closeAllowed_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBesideTheMainWindow();

    MediaPlayer& player_;
    const QWidget* mainWindow_;
    QWidget* surface_ = nullptr;
    bool closeAllowed_ = false;
    bool placed_ = false;
};

}  // namespace tingxie
