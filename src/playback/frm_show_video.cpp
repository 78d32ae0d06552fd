/*
 * Keeps the video window in step with the player. showVideo and hideVideo switch the player's UI
 * mode between "Full" and "invisible" as the window appears and goes. The first showing places the
 * window once beside the main window. Every show and every resize stretches the surface over the
 * whole client area. Until allowClose has been called, close requests and Esc only minimize the
 * window, so it and its surface stay alive.
 */
#include "playback/frm_show_video.h"

#include "playback/media_player.h"
#include "playback/playback_rules.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>

namespace tingxie {

namespace {

// Client-area sizes handed to videoWindowFrame as the wished picture and the smallest picture.
const QSize kPreferredPicture(640, 400);
const QSize kSmallestPicture(320, 200);

}  // namespace

FrmShowVideo::FrmShowVideo(MediaPlayer& player, const QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), player_(player), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmShowVideo"));
    setWindowTitle(QStringLiteral("视频窗口"));
    resize(kPreferredPicture);
}

void FrmShowVideo::setSurface(QWidget* surface)
{
    // The surface must not be null; as a child it is deleted with this window and drawn inside it.
    surface_ = surface;
    surface_->setParent(this);
    refreshVideoLayout();
    surface_->show();
}

void FrmShowVideo::showVideo()
{
    player_.setUiMode(QStringLiteral("Full"));
    // Placement happens on the first showing only, so where the window is later moved to is kept.
    if (!placed_)
        placeBesideTheMainWindow();
    show();
    refreshVideoLayout();
}

void FrmShowVideo::bringBack()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    showVideo();
}

void FrmShowVideo::placeBesideTheMainWindow()
{
    // Set before the screen check, so a placement that finds no screen is not tried again on later
    // showings.
    placed_ = true;
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect mainFrame = mainWindow_ ? mainWindow_->frameGeometry() : QRect();
    // Not shown yet, this window has no frame of its own: the main window's tells its size.
    const QMargins decorations =
        mainWindow_ ? QMargins(mainWindow_->geometry().left() - mainFrame.left(),
                               mainWindow_->geometry().top() - mainFrame.top(),
                               mainFrame.right() - mainWindow_->geometry().right(),
                               mainFrame.bottom() - mainWindow_->geometry().bottom())
                    : QMargins();
    const QRect frame =
        videoWindowFrame(mainFrame, screen->availableGeometry(), kPreferredPicture, kSmallestPicture, decorations);
    // videoWindowFrame answers an outer frame: shrinking it by the borrowed decorations gives the
    // client size that resize expects, while move takes the frame's top-left.
    resize(frame.size().shrunkBy(decorations));
    move(frame.topLeft());
}

void FrmShowVideo::hideVideo()
{
    hide();
    player_.setUiMode(QStringLiteral("invisible"));
}

void FrmShowVideo::refreshVideoLayout()
{
    if (surface_)
        surface_->setGeometry(rect());
}

void FrmShowVideo::restoreIfMaximized()
{
    if (isVisible() && isMaximized())
        showNormal();
}

void FrmShowVideo::closeEvent(QCloseEvent* event)
{
    if (closeAllowed_) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window and its surface; it is only minimized.
    event->ignore();
    showMinimized();
}

void FrmShowVideo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        showMinimized();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmShowVideo::resizeEvent(QResizeEvent* event)
{
    // Base handling comes first, then the surface follows the new rect.
    QWidget::resizeEvent(event);
    refreshVideoLayout();
}

}  // namespace tingxie
