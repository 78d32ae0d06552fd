#pragma once

#include <QWidget>

namespace tingxie {

class MediaPlayer;

// The video window "视频窗口": shows the picture of media with video, filled
// by a drawing surface. The user cannot close it: closing and Esc minimize it.
class FrmShowVideo : public QWidget {
    Q_OBJECT
public:
    explicit FrmShowVideo(MediaPlayer& player, QWidget* parent = nullptr);

    // The widget that draws the picture; the window keeps it filling its area.
    void setSurface(QWidget* surface);
    QWidget* surface() const { return surface_; }

    void showVideo();
    void hideVideo();
    // Gives the surface the window's full area again.
    void refreshVideoLayout();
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
    QWidget* surface_ = nullptr;
    bool closeAllowed_ = false;
    bool placed_ = false;
};

}  // namespace tingxie
