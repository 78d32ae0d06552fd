/*
 * Notice window: read-only blue text filling the window, placed near the bottom right of the
 * primary screen. showNotice sets the title, text and link; a link makes the text italic and gives
 * an arrow cursor. An event filter on the text's viewport turns a mouse release into
 * txtInfo_Click. That passes the stored link to the callback given at construction; with no link,
 * the click does nothing.
 */
#include "app/frm_svr_msg.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

namespace tingxie {

namespace {

// 3984 x 2928 twips at 15 twips a pixel.
const QSize kClientSize(266, 195);

}  // namespace

FrmSvrMsg::FrmSvrMsg(OpenLink openLink, QWidget* parent)
    : QWidget(parent, Qt::Window), txtInfo_(new QPlainTextEdit(this)), openLink_(std::move(openLink))
{
    setObjectName(QStringLiteral("frmSvrMsg"));
    txtInfo_->setObjectName(QStringLiteral("txtInfo"));
    txtInfo_->setReadOnly(true);
    txtInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events of a scroll area reach its viewport, not the editor itself, so the filter goes
    // on the viewport.
    txtInfo_->viewport()->installEventFilter(this);
    QPalette palette = txtInfo_->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    txtInfo_->setPalette(palette);
    resize(kClientSize);
}

void FrmSvrMsg::showNotice(const QString& title, const QString& text, const QUrl& link)
{
    setWindowTitle(title);
    msgURL_ = link;
    QFont font = txtInfo_->font();
    font.setItalic(!link.isEmpty());
    txtInfo_->setFont(font);
    txtInfo_->viewport()->setCursor(link.isEmpty() ? Qt::IBeamCursor : Qt::ArrowCursor);
    txtInfo_->setPlainText(text);
    // Placing the window before show lets it first appear near its final spot.
    placeAtTheBottomRight();
    show();
    // Shown, the window has its real frame.
    placeAtTheBottomRight();
}

void FrmSvrMsg::placeAtTheBottomRight()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        // The frame ends 10 pixels left of and 50 pixels above the available area's bottom-right
        // corner.
        frame.moveBottomRight(screen->availableGeometry().bottomRight() - QPoint(10, 50));
        move(frame.topLeft());
    }
}

void FrmSvrMsg::txtInfo_Click()
{
    if (!msgURL_.isEmpty())
        openLink_(msgURL_);
}

bool FrmSvrMsg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtInfo_->viewport() && event->type() == QEvent::MouseButtonRelease)
        txtInfo_Click();
    // Returning false lets the editor still handle the release, for example for text selection.
    return false;
}

void FrmSvrMsg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no layout: the editor is sized to the whole client rect on every resize.
    txtInfo_->setGeometry(rect());
}

}  // namespace tingxie
