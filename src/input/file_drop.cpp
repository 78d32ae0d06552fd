/*
 * Catches drags of local files over any widget of the main window through an application-wide
 * event filter, and accepts them as copies. After the drop has returned, it handles each path in
 * order. A name ending in .txt is read as dictation text, which replaces the body or is appended
 * to it as one undoable edit. Any other path goes into the media file name field.
 */
#include "input/file_drop.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/text_files.h"
#include "dictation/dictation_box.h"
#include "dictation/dictation_document.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

namespace tingxie {

namespace {

// Keeps only local-file URLs, trimmed; a drag of nothing but web links gives an empty list and is
// left to the widget.
QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile().trimmed();
    return paths;
}

}  // namespace

bool isDroppedTextFile(const QString& path)
{
    // Only the last path component counts and case is ignored: "A.TXT" is text, while
    // "x.txt/y.wav" is not.
    return QFileInfo(path).fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

FileDrop::FileDrop(FrmMain& window) : QObject(&window), window_(window)
{
    window_.setAcceptDrops(true);
    // Filtering the whole application sees drops on child widgets before their own handlers do.
    qApp->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Drops on other top-level windows, such as open dialogs, pass on untouched.
    if (!widget || widget->window() != &window_)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = localFiles(drop->mimeData());
    if (paths.isEmpty())
        return false;
    // Files dropped on any control of the window are the window's, never a text control's.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The file manager waits until the drop returns: questions come after it.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, paths] { openDroppedFiles(paths); }, Qt::QueuedConnection);
    return true;
}

void FileDrop::openDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        openDroppedFile(path.trimmed());
}

void FileDrop::openDroppedFile(const QString& path)
{
    if (isDroppedTextFile(path))
        openTextFile(path);
    else
        window_.ui.txtFileName->setText(path);
}

void FileDrop::openTextFile(const QString& path)
{
    QString fileText;
    if (!window_.document().readForDictation(path, &fileText))
        return;
    // A blank document is replaced without asking. Yes appends, No replaces, and Cancel or any
    // other answer leaves everything as it was.
    bool replace = window_.document().isBlank();
    if (!replace) {
        switch (window_.dialogs().askYesNoCancel(&window_, QStringLiteral("是否追加到已有内容末尾？"), QString())) {
        case Dialogs::Answer::Yes: break;
        case Dialogs::Answer::No: replace = true; break;
        default: return;
        }
    }
    QString added = toCrLf(fileText);
    // Each "\r\n" that toCrLf leaves becomes a single "\n" before insertion.
    added.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One edit either way, so Ctrl+Z brings the text before the drop back.
    QTextCursor cursor(window_.ui.txtBody->document());
    if (replace)
        cursor.select(QTextCursor::Document);
    else
        cursor.movePosition(QTextCursor::End);
    insertDictationText(cursor, QLatin1Char('\n') + added);
    // The body's file name becomes the dropped file, whether the text replaced the body or was
    // appended to it.
    window_.state().bodyFileName = path;
    window_.showDictationFile();
}

}  // namespace tingxie
