#include "playback/frm_show_video.h"

#include "playback/media_player.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>

namespace tingxie {

FrmShowVideo::FrmShowVideo(MediaPlayer& player, QWidget* parent) : QWidget(parent, Qt::Window), player_(player)
{
    setObjectName(QStringLiteral("frmShowVideo"));
    setWindowTitle(QStringLiteral("视频窗口"));
    resize(640, 400);
}

void FrmShowVideo::setSurface(QWidget* surface)
{
    surface_ = surface;
    surface_->setParent(this);
    refreshVideoLayout();
    surface_->show();
}

void FrmShowVideo::showVideo()
{
    player_.setUiMode(QStringLiteral("Full"));
    if (!placed_)
        placeBesideTheMainWindow();
    show();
    refreshVideoLayout();
}

void FrmShowVideo::placeBesideTheMainWindow()
{
    placed_ = true;
    // The main window opens in the middle of the screen; the picture goes to its upper right.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - frameGeometry().width() - 20, area.top() + 40);
    }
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
    if (isMaximized())
        showNormal();
}

void FrmShowVideo::closeEvent(QCloseEvent* event)
{
    if (closeAllowed_) {
        event->accept();
        return;
    }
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
    QWidget::resizeEvent(event);
    refreshVideoLayout();
}

}  // namespace tingxie
