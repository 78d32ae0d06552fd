/*
 * Connects the main window's dictation box to files and to the border drag. Loading and saving go
 * through the window's Dialogs and SessionState, and the unmodified signal follows each successful
 * load or save. Edits mark the session modified and forget the file name once the box is blank. An
 * event filter on the box and its viewport turns mouse positions into twips and drives dragging
 * the border between the box and wbBody.
 */
#include "dictation/dictation_document.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/layout_record.h"
#include "app/main_window_layout.h"
#include "app/text_files.h"
#include "app/twips.h"
#include "dictation/dictation_box.h"
#include "dictation/dictation_rules.h"

#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace tingxie {

namespace {

const QString kTextFilter = QStringLiteral("文本文件|*.txt|所有文件|*.*");
const QString kNoticeTitle = QStringLiteral("注意：");

}  // namespace

DictationDocument::DictationDocument(FrmMain& window) : QObject(&window), window_(window)
{
    QPlainTextEdit* box = window_.ui.txtBody;
    connect(box, &QPlainTextEdit::textChanged, this, &DictationDocument::txtBody_Change);
    // Mouse events arrive at the viewport and focus events at the box, so both are filtered. Mouse
    // tracking delivers moves without a pressed button, which lets the cursor shape change.
    box->installEventFilter(this);
    box->viewport()->installEventFilter(this);
    box->setMouseTracking(true);
    box->viewport()->setMouseTracking(true);
}

QString DictationDocument::text() const
{
    // The box text with breaks made CR LF, the form the comparison uses.
    return toCrLf(boxText());
}

QString DictationDocument::boxText() const
{
    return dictationBoxText(*window_.ui.txtBody->document());
}

void DictationDocument::setBoxText(const QString& text)
{
    setDictationText(*window_.ui.txtBody, text);
}

void DictationDocument::btnLoad_Click()
{
    SessionState& state = window_.state();
    Dialogs& dialogs = window_.dialogs();
    // The question is asked only when there are unsaved edits. Its default is No.
    if (state.bodyModified
        && dialogs.askYesNo(&window_, QStringLiteral("此操作会使当前听写内容被覆盖，是否继续？"),
                            QStringLiteral("请问："), Dialogs::Answer::No)
               != Dialogs::Answer::Yes)
        return;
    const QString path = dialogs.openFile(&window_, QStringLiteral("载入听写"), kTextFilter);
    if (path.isEmpty())
        return;

    QString fileText;
    if (!readForDictation(path, &fileText))
        return;
    // Replacing the text fires txtBody_Change, which marks the session modified and may clear the
    // file name. So the name and the unmodified state are set only after it.
    setBoxText(dictationTextFromFile(fileText));
    state.bodyFileName = path;
    window_.showDictationFile();
    state.bodyModified = false;
    window_.showStatus(QStringLiteral("听写内容已加载"));
    emit unmodified();
}

bool DictationDocument::readForDictation(const QString& path, QString* fileText)
{
    QString reason;
    if (readTextFile(path, fileText, &reason))
        return true;
    window_.dialogs().message(&window_, QStringLiteral("无法读取文件：") + path + QLatin1Char('\n') + reason,
                              kNoticeTitle);
    return false;
}

void DictationDocument::btnSave_Click()
{
    SessionState& state = window_.state();
    Dialogs& dialogs = window_.dialogs();
    // Only an unnamed dictation asks for a path and confirms an overwrite. A named one is saved in
    // place without asking.
    if (state.bodyFileName.isEmpty()) {
        const QString suggestion = suggestedSavePath(window_.ui.txtFileName->text(), state.bodyFileName,
                                                     [](const QString& path) { return QFileInfo::exists(path); });
        const QString path = dialogs.saveFile(&window_, QStringLiteral("保存听写"), kTextFilter, suggestion);
        if (path.isEmpty())
            return;
        if (QFileInfo::exists(path)
            && dialogs.askYesNo(&window_, QStringLiteral("文件已经存在，是否要覆盖已有文件内容？"), kNoticeTitle,
                                   Dialogs::Answer::No)
                   != Dialogs::Answer::Yes)
            return;
        state.bodyFileName = path;
    }

    QString reason;
    if (!writeFileAtomically(state.bodyFileName, encodeGb18030(dictationFileContent(boxText())),
                             &reason)) {
        dialogs.message(&window_, QStringLiteral("保存失败：") + state.bodyFileName + QLatin1Char('\n') + reason,
                        kNoticeTitle);
        return;
    }
    state.bodyModified = false;
    window_.showStatus(QStringLiteral("听写的内容已保存"));
    window_.showDictationFile();
    emit unmodified();
}

void DictationDocument::txtBody_Change()
{
    SessionState& state = window_.state();
    // Any edit marks the session modified, including one that restores the saved text.
    state.bodyModified = true;
    window_.showStatus(QStringLiteral("听写内容尚未保存"));
    // A blank box forgets its file, so the next save asks for a path again.
    if (isBlank()) {
        state.bodyFileName.clear();
        window_.showDictationFile();
    }
    window_.ui.txtUseHint->hide();
}

bool DictationDocument::isBlank() const
{
    // A line break makes the text non-blank; only a single line needs a look.
    const QTextDocument* document = window_.ui.txtBody->document();
    return document->blockCount() == 1 && isBlankDictation(document->firstBlock().text());
}

void DictationDocument::txtBody_GotFocus()
{
    QPlainTextEdit* box = window_.ui.txtBody;
    // A caret width below 1 is raised to 1 so the caret shows when the box gets focus.
    if (box->cursorWidth() < 1)
        box->setCursorWidth(1);
    box->ensureCursorVisible();
}

bool DictationDocument::isInResizeZone(double y) const
{
    return tingxie::isInResizeZone(y, twips::geometry(window_.ui.txtBody).height(),
                                   window_.state().bodyOverlapsCompare);
}

void DictationDocument::txtBody_MouseDown(double y)
{
    // A drag starts only on a press inside the resize zone. wbBody is then shown.
    if (!isInResizeZone(y))
        return;
    window_.state().resizingTxtBody = true;
    window_.ui.wbBody->show();
    window_.ui.txtUseHint->hide();
}

void DictationDocument::txtBody_MouseMove(double y)
{
    MainControls& ui = window_.ui;
    const bool resizing = window_.state().resizingTxtBody;
    const Qt::CursorShape shape = (isInResizeZone(y) || resizing) ? Qt::SizeVerCursor : Qt::IBeamCursor;
    ui.txtBody->viewport()->setCursor(shape);

    const double frameHeight = twips::geometry(ui.frameBody).height();
    // Positions within 6 twips of the frame's top or bottom are ignored, so neither part shrinks
    // to nothing. Example: with frame height 3000 and y 1200, the box becomes 1200 high and wbBody
    // runs from 1200 with height 1800.
    if (!resizing || y < 6 || frameHeight - y < 6)
        return;
    ui.txtFileName->setFocus();
    twips::setHeight(ui.txtBody, y);
    QRectF compare = twips::geometry(ui.wbBody);
    compare.setTop(y);
    compare.setHeight(frameHeight - y);
    twips::setGeometry(ui.wbBody, compare);
}

void DictationDocument::txtBody_MouseUp()
{
    SessionState& state = window_.state();
    if (!state.resizingTxtBody)
        return;
    MainControls& ui = window_.ui;
    state.resizingTxtBody = false;
    ui.txtBody->viewport()->setCursor(Qt::IBeamCursor);
    // True when the box reaches below wbBody's top. Example: frame 3000, wbBody 1800, box 1300
    // gives 1200 < 1300, so they overlap.
    state.bodyOverlapsCompare = twips::geometry(ui.frameBody).height() - twips::geometry(ui.wbBody).height()
                                < twips::geometry(ui.txtBody).height();
    saveBodyLayout();
}

void DictationDocument::saveBodyLayout()
{
    MainControls& ui = window_.ui;
    MainWindowLayout::setRecord(ui.txtBody,
                                formatLayoutRecord(twips::geometry(ui.txtBody), ui.txtBody->font().pointSizeF()));
    // Only the box's record carries its font size.
    MainWindowLayout::setRecord(ui.wbBody, formatLayoutRecord(twips::geometry(ui.wbBody)));
}

bool DictationDocument::eventFilter(QObject* watched, QEvent* event)
{
    QPlainTextEdit* box = window_.ui.txtBody;
    if (watched == box && event->type() == QEvent::FocusIn) {
        txtBody_GotFocus();
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QPoint inBox = widget == box ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                       : widget->mapTo(box, static_cast<QMouseEvent*>(event)->position().toPoint());
    // Viewport positions are mapped into the box first, so y is measured from the box's top and
    // converted to twips.
    const double y = inBox.y() * kTwipsPerPixel;
    // Read before the handlers run, so the release that ends a drag is swallowed too. A press is
    // always passed on to the box.
    const bool wasResizing = window_.state().resizingTxtBody;
    switch (type) {
    case QEvent::MouseButtonPress: txtBody_MouseDown(y); return false;
    case QEvent::MouseMove: txtBody_MouseMove(y); break;
    default: txtBody_MouseUp(); break;
    }
    // While the border is dragged the text box must not select text.
    return wasResizing;
}

}  // namespace tingxie
