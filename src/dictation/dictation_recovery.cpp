/*
 * Ties the main window's dictation to a RecoveryKeeper and its RecoveryStore. Edits in the
 * dictation box or the media name box schedule a write of the copy, a load or save of the
 * dictation removes it, and session-manager requests write it at once. The snapshot the keeper
 * writes comes from the window's state and is empty while bodyModified is false, so a copy exists
 * only for unsaved text. At start, offerLeftCopies goes through the copies left by ended programs,
 * restoring at most one and moving the rest aside.
 */
#include "dictation/dictation_recovery.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "dictation/dictation_document.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSessionManager>

namespace tingxie {

DictationRecovery::DictationRecovery(FrmMain& window, const QString& folder)
    : QObject(&window), window_(window), store_(folder), keeper_(store_, [this] { return snapshot(); })
{
    connect(window_.ui.txtBody, &QPlainTextEdit::textChanged, &keeper_, &RecoveryKeeper::changed);
    connect(window_.ui.txtFileName, &QLineEdit::textChanged, &keeper_, &RecoveryKeeper::changed);
    connect(&window_.document(), &DictationDocument::unmodified, &keeper_, &RecoveryKeeper::discard);
    // The keeper emits writeFailed only on the first failure in a row, so the status line is not
    // repeated on every retry.
    connect(&keeper_, &RecoveryKeeper::writeFailed, this, [this](const QString& reason) {
        window_.showStatus(QStringLiteral("无法保存听写的恢复副本：") + reason);
    });
    // The session manager may end the program without closing its windows.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { writeNow(); });
        connect(qGuiApp, &QGuiApplication::saveStateRequest, this, [this] { writeNow(); });
    }
}

std::optional<RecoveryContent> DictationRecovery::snapshot() const
{
    const SessionState& state = window_.state();
    // Returning nothing makes the keeper remove the copy instead of writing one.
    if (!state.bodyModified)
        return std::nullopt;
    return RecoveryContent{window_.document().boxText(), state.bodyFileName, window_.ui.txtFileName->text()};
}

bool DictationRecovery::writeNow()
{
    return keeper_.writeNow();
}

void DictationRecovery::writeBeforeTheEnd()
{
    // Handles events still queued (socket notifiers excepted), so key presses that have already
    // arrived change the box before the snapshot is taken.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    writeNow();
}

void DictationRecovery::discard()
{
    keeper_.discard();
}

void DictationRecovery::offerLeftCopies()
{
    std::vector<LeftRecoveryCopy> copies = store_.leftCopies();
    bool restored = false;
    for (LeftRecoveryCopy& copy : copies) {
        // Once one copy is restored, restored cuts the question short and every later copy is
        // moved aside without asking.
        if (!restored
            && window_.dialogs().askYesNo(&window_, recoveryQuestion(copy.time), QStringLiteral("恢复听写"),
                                          Dialogs::Answer::Yes)
                   == Dialogs::Answer::Yes) {
            restore(copy);
            restored = true;
        } else {
            moveAside(copy);
        }
    }
}

void DictationRecovery::restore(LeftRecoveryCopy& copy)
{
    const RecoveryContent& content = copy.content;
    // The lesson comes back with its dictation, unless a file was named at start.
    if (window_.ui.txtFileName->text().trimmed().isEmpty() && !content.mediaFile.trimmed().isEmpty()
        && QFileInfo::exists(content.mediaFile.trimmed()))
        window_.ui.txtFileName->setText(content.mediaFile);
    // The text goes in first and the dictation file name after it, so the writeNow below stores
    // both.
    window_.document().setBoxText(content.text);
    window_.state().bodyFileName = content.dictationFile;
    window_.showDictationFile();
    // The left copy goes only once this program's own copy holds the text.
    if (writeNow())
        RecoveryStore::discard(copy);
}

void DictationRecovery::moveAside(LeftRecoveryCopy& copy)
{
    QString reason;
    // An empty path means the rename failed and the copy stayed where it was; the message names
    // that file and gives the reason.
    if (RecoveryStore::moveAside(copy, &reason).isEmpty())
        window_.dialogs().message(&window_, QStringLiteral("无法移开恢复副本：") + copy.textPath + QLatin1Char('\n') + reason,
                                  QStringLiteral("注意："));
}

}  // namespace tingxie
