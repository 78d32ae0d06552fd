/*
 * Shows an LRC file as a list: kHeadRows rows of tags and blanks, one row per timed line, then
 * kTrailingRows blank rows. showLRC clears and refills the list and hands the line times to the
 * tracker; lrcProcess, fed the play time, asks the tracker how many lines are due, selects the row
 * of the last due one and scrolls it into its place. The context menu shifts the tracker's
 * adjustment or loads another file, and a double-click emits a line's time. Closing only hides the
 * window, and it is placed beside the main window just the first time it is shown.
 */
#include "subtitles/frm_show_lrc.h"

#include "app/dialogs.h"
#include "playback/playback_rules.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace tingxie {

namespace {

// Wide and low, so that it finds room above or below the main window too.
const QSize kPreferredSize(560, 300);
// Passed to videoWindowFrame with kPreferredSize as the smallest size it may give the window.
const QSize kSmallestSize(320, 160);
const QColor kBackground(234, 245, 250);
const QColor kText(18, 111, 156);
// Each row starts with these spaces, the header rows and the subtitle rows alike.
const QString kRowIndent = QStringLiteral("     ");

}  // namespace

FrmShowLrc::FrmShowLrc(Dialogs& dialogs, const QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), dialogs_(dialogs), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmShowLRC"));
    setWindowTitle(QStringLiteral("LRC字幕显示"));
    // Shown while the user types in the main window: it must not take the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(kPreferredSize);

    lstLrc = new QListWidget(this);
    lstLrc->setObjectName(QStringLiteral("lstLrc"));
    lstLrc->setAccessibleName(QStringLiteral("字幕"));
    lstLrc->setUniformItemSizes(true);
    lstLrc->setContextMenuPolicy(Qt::CustomContextMenu);
    // Base and Text colour the list, so the window keeps its light blue look under any style.
    QPalette colours = lstLrc->palette();
    colours.setColor(QPalette::Base, kBackground);
    colours.setColor(QPalette::Text, kText);
    // The current line stays marked while another window has the focus.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    lstLrc->setPalette(colours);

    // The list fills the window's inside, so its scroll bar and last rows stay in view.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstLrc);

    menu_lrcMain = new QMenu(this);
    menu_lrcMain->setObjectName(QStringLiteral("menu_lrcMain"));
    menu_openLRC = menu_lrcMain->addAction(QStringLiteral("载入LRC文件"));
    menu_openLRC->setObjectName(QStringLiteral("menu_openLRC"));
    menu_lrcForward = menu_lrcMain->addAction(QStringLiteral("前进0.5秒"));
    menu_lrcForward->setObjectName(QStringLiteral("menu_lrcForward"));
    menu_lrcBackward = menu_lrcMain->addAction(QStringLiteral("后退0.5秒"));
    menu_lrcBackward->setObjectName(QStringLiteral("menu_lrcBackward"));

    connect(menu_openLRC, &QAction::triggered, this, &FrmShowLrc::menu_openLRC_Click);
    // Forward raises the tracker's adjustment by 500 ms, so lines come due half a second earlier;
    // the change shows on the next lrcProcess.
    connect(menu_lrcForward, &QAction::triggered, this, [this] { tracker_.showEarlier(); });
    connect(menu_lrcBackward, &QAction::triggered, this, [this] { tracker_.showLater(); });
    connect(lstLrc, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_lrcMain->popup(lstLrc->viewport()->mapToGlobal(at)); });
    connect(lstLrc, &QListWidget::itemDoubleClicked, this, &FrmShowLrc::lstLrc_DblClick);
}

bool FrmShowLrc::showLRC(const QString& fn, QString* error)
{
    // Cleared first, so after a failed load the list is empty rather than showing the previous
    // file.
    clearLRC();
    const std::optional<LrcContent> content = loadLrc(fn, error);
    if (!content)
        return false;
    fillRows(*content);
    return true;
}

void FrmShowLrc::clearLRC()
{
    lstLrc->clear();
    entries_.clear();
    tracker_.setTimes({});
    // With dueCount_ at 0, scrollToCurrentLine does nothing until the next lrcProcess.
    dueCount_ = 0;
}

void FrmShowLrc::fillRows(const LrcContent& content)
{
    // Eight rows, five tags and three empty, matching kHeadRows, so row minus kHeadRows is the
    // entry index.
    QStringList rows = {
        kRowIndent + QStringLiteral("Title: ") + content.title,
        kRowIndent + QStringLiteral("Album: ") + content.album,
        kRowIndent + QStringLiteral("Artist: ") + content.artist,
        kRowIndent + QStringLiteral("Offset: ") + content.offsetText,
        kRowIndent + QStringLiteral("Lrc by: ") + content.by,
        QString(),
        QString(),
        QString(),
    };
    rows.reserve(kHeadRows + content.entries.size() + kTrailingRows);
    QList<qint32> times;
    times.reserve(content.entries.size());
    for (const LrcEntry& entry : content.entries) {
        rows << kRowIndent + entry.text;
        times << entry.timeMs;
    }
    // Blank rows at the end give the list room to scroll the last lines into the same place as the
    // others.
    for (int i = 0; i < kTrailingRows; ++i)
        rows << QStringLiteral("  ");
    lstLrc->addItems(rows);
    // Kept in row order, so lstLrc_DblClick can look up a row's time.
    entries_ = content.entries;
    tracker_.setTimes(std::move(times));
}

void FrmShowLrc::lrcProcess(int curPlayTime)
{
    dueCount_ = tracker_.process(curPlayTime);
    if (lstLrc->count() == 0)
        return;
    // Example: with 3 lines due the row is 3 + 8 - 1 = 10, the third subtitle; with none due it is
    // row 7, the last blank header row.
    const int row = dueCount_ + kHeadRows - 1;
    // setCurrentRow is only called when the row changes, since this runs on every tick.
    if (lstLrc->currentRow() != row)
        lstLrc->setCurrentRow(row);
    scrollToCurrentLine();
}

// The current line's row sits kHeadRows rows below the top of the list.
void FrmShowLrc::scrollToCurrentLine()
{
    // The bound check covers a count beyond the list; at 0 nothing scrolls.
    if (dueCount_ > 0 && dueCount_ - 1 < lstLrc->count())
        lstLrc->scrollToItem(lstLrc->item(dueCount_ - 1), QAbstractItemView::PositionAtTop);
}

void FrmShowLrc::showSubtitles()
{
    if (!placed_)
        placeBesideTheMainWindow();
    show();
}

void FrmShowLrc::placeBesideTheMainWindow()
{
    // Set before the checks, so a failed placement is not tried again and the window keeps the
    // position it has.
    placed_ = true;
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    if (!screen || !mainWindow_)
        return;
    const QRect mainFrame = mainWindow_->frameGeometry();
    // Not shown yet, this window has no frame of its own: the main window's tells its size.
    const QMargins decorations(mainWindow_->geometry().left() - mainFrame.left(),
                               mainWindow_->geometry().top() - mainFrame.top(),
                               mainFrame.right() - mainWindow_->geometry().right(),
                               mainFrame.bottom() - mainWindow_->geometry().bottom());
    // Example: a main window with 1 px sides and a 30 px title bar gives margins (1, 30, 1, 1);
    // videoWindowFrame works on outer frames, and resize takes the inside, so the frame is shrunk
    // by those margins.
    const QRect frame =
        videoWindowFrame(mainFrame, screen->availableGeometry(), kPreferredSize, kSmallestSize, decorations);
    resize(frame.size().shrunkBy(decorations));
    // move places the window's frame, so the frame's top-left is passed as it is.
    move(frame.topLeft());
}

void FrmShowLrc::menu_openLRC_Click()
{
    const QString path =
        dialogs_.openFile(this, QStringLiteral("打开LRC文件"), QStringLiteral("LRC文件|*.LRC|所有文件|*.*"));
    // An empty path means the dialog was cancelled; the list is left as it is.
    if (path.isEmpty())
        return;
    QString error;
    // loadedByUser is emitted only for files opened here; an empty error means the file was not
    // there.
    if (showLRC(path, &error))
        emit loadedByUser();
    else
        dialogs_.message(this, QStringLiteral("无法载入LRC文件“") + path + QStringLiteral("”\n")
                                   + (error.isEmpty() ? QStringLiteral("文件不存在") : error),
                         QStringLiteral("注意："));
}

void FrmShowLrc::lstLrc_DblClick(QListWidgetItem* item)
{
    // Header and trailing rows give an index out of range, and nothing is emitted.
    const int index = lstLrc->row(item) - kHeadRows;
    if (index >= 0 && index < entries_.size())
        emit lineChosen(entries_[index].timeMs);
}

void FrmShowLrc::closeEvent(QCloseEvent* event)
{
    emit closedByUser();
    hide();
    // Ignoring the event keeps the window and its list alive, so it can be shown again as it was.
    event->ignore();
}

void FrmShowLrc::showEvent(QShowEvent* event)
{
    // The base class runs first so the window is shown before the list scrolls.
    QWidget::showEvent(event);
    // While hidden the list could not scroll; the current line comes back into place.
    scrollToCurrentLine();
}

}  // namespace tingxie
