/*
 * Builds the key dialog: one row per key command, holding a key editor and a mark label, over a
 * private copy of the bindings in keys_. Each finished edit goes through setKey, which checks the
 * recorded key against that copy and either stores it or shows a refusal. showKeys then redraws
 * every editor and mark from keys_. Only OK hands the copy to the window's bindings, applies it
 * and writes it to the settings. grabsRest_ pauses the system-wide grabs while the dialog exists,
 * and done ends the rest on any close.
 */
#include "input/frm_keys.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "input/global_keys.h"
#include "input/window_shortcuts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tingxie {

namespace {

// Besides marking held keys, this text sets the mark column's minimum width.
const QString kHeldMark = QStringLiteral("已被其他程序占用");

QKeySequence sequenceOf(WindowKey key)
{
    const std::optional<QKeyCombination> combination = qtKeyCombination(key);
    // A key with no Qt counterpart shows as an empty editor.
    return combination ? QKeySequence(*combination) : QKeySequence();
}

// The keys other programs held when the grabs were last taken.
QList<WindowKey> heldKeysOf(FrmMain& window)
{
    const GlobalKeys* global = window.shortcuts().globalKeys();
    // Without usable system-wide keys the list is empty, so no row gets a mark.
    return global && global->isAvailable() ? global->heldKeys() : QList<WindowKey>();
}

}  // namespace

FrmKeys::FrmKeys(FrmMain& window, QWidget* parent)
    : QDialog(parent), window_(window), held_(heldKeysOf(window)), grabsRest_(window)
{
    setObjectName(QStringLiteral("frmKeys"));
    setWindowTitle(QStringLiteral("快捷键"));
    setModal(true);
    for (const KeyCommandInfo& info : keyCommands())
        keys_[index(info.command)] = window_.state().keyBindings.key(info.command);
    createControls();
    showKeys();
}

void FrmKeys::done(int result)
{
    grabsRest_.end();
    QDialog::done(result);
}

void FrmKeys::createControls()
{
    auto* grid = new QGridLayout;
    int row = 0;
    for (const KeyCommandInfo& info : keyCommands()) {
        const std::size_t i = index(info.command);
        auto* label = new QLabel(QString::fromUtf8(info.label), this);
        edits_[i] = new QKeySequenceEdit(this);
        edits_[i]->setObjectName(QLatin1String(info.settingKey));
        edits_[i]->setAccessibleName(QString::fromUtf8(info.label));
        // The buddy lets the label's text reach its editor for focus and accessibility.
        label->setBuddy(edits_[i]);
        marks_[i] = new QLabel(this);
        // The column keeps its width when a mark comes or goes.
        marks_[i]->setMinimumWidth(marks_[i]->fontMetrics().horizontalAdvance(kHeldMark));
        grid->addWidget(label, row, 0);
        grid->addWidget(edits_[i], row, 1);
        grid->addWidget(marks_[i], row, 2);
        const KeyCommand command = info.command;
        connect(edits_[i], &QKeySequenceEdit::editingFinished, this,
                [this, command] { setKey(command, keyEdit(command)->keySequence()); });
        ++row;
    }
    cmdRestoreDefaults = new QPushButton(QStringLiteral("恢复默认"), this);
    cmdRestoreDefaults->setObjectName(QStringLiteral("cmdRestoreDefaults"));
    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Enter and Esc are keys to record here, not to close the dialog.
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    cmdRestoreDefaults->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRestoreDefaults);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A fixed size stops the dialog from growing or shrinking as marks change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdRestoreDefaults, &QPushButton::clicked, this, &FrmKeys::cmdRestoreDefaults_Click);
    connect(OKButton, &QPushButton::clicked, this, &FrmKeys::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FrmKeys::CancelButton_Click);
}

void FrmKeys::showKeys()
{
    for (const KeyCommandInfo& info : keyCommands()) {
        const std::size_t i = index(info.command);
        // Setting sequences from keys_ is a redraw, not an edit; blocking the editor's signals
        // keeps it from feeding back into setKey.
        const QSignalBlocker blocker(edits_[i]);
        edits_[i]->setKeySequence(sequenceOf(keys_[i]));
        marks_[i]->setText(held_.contains(keys_[i]) ? kHeldMark : QString());
    }
}

QString FrmKeys::refusal(KeyCommand command, QKeyCombination combination) const
{
    const WindowKey key = windowKeyFromQt(combination.key(), combination.keyboardModifiers());
    KeyBindings current;
    current.setAll(keys_);
    // The check only writes other on Duplicate; the fallback is the command itself.
    KeyCommand other = command;
    const KeyBindingCheck check = combination.keyboardModifiers().testFlag(Qt::MetaModifier)
        ? KeyBindingCheck::Unusable
        : current.check(command, key, &other);
    switch (check) {
    case KeyBindingCheck::Accepted:
        return {};
    case KeyBindingCheck::Unusable:
        return QStringLiteral("这个键不能用作快捷键，请换一个键");
    case KeyBindingCheck::TypingKey:
        return QStringLiteral("%1 是打字要用的键，请加上 Alt 或 Ctrl，或者换一个功能键").arg(keyDisplayText(key));
    case KeyBindingCheck::FixedKey:
        return QStringLiteral("%1 已有固定用途，请换一个键").arg(keyDisplayText(key));
    case KeyBindingCheck::Duplicate:
        return QStringLiteral("%1 已用于“%2”，一个键不能做两件事，请换一个键")
            .arg(keyDisplayText(key), QString::fromUtf8(keyCommandInfo(other).label));
    }
    // Reached only for a value outside the enum.
    return {};
}

void FrmKeys::setKey(KeyCommand command, const QKeySequence& key)
{
    // The editor finishes once more when the message takes its focus.
    if (refusing_)
        return;
    // Only the first combination of a sequence counts, and a cleared editor gives an empty
    // combination.
    const QKeyCombination combination = key.isEmpty() ? QKeyCombination() : key[0];
    const WindowKey windowKey = windowKeyFromQt(combination.key(), combination.keyboardModifiers());
    if (windowKey == keys_[index(command)]) {
        // Recording the command's own key changes nothing; the redraw drops any further keys of
        // the sequence from the editor.
        showKeys();
        return;
    }
    // A cleared editor is refused with the same text as an unusable key, so no command is ever
    // left without a key.
    const QString refused = key.isEmpty() ? QStringLiteral("这个键不能用作快捷键，请换一个键")
                                          : refusal(command, combination);
    if (refused.isEmpty())
        keys_[index(command)] = windowKey;
    else {
        refusing_ = true;
        // refusing_ stays set while the modal message runs, so the editor's second editingFinished
        // is ignored.
        window_.dialogs().message(this, refused);
        refusing_ = false;
    }
    // After a refusal, the redraw puts the previous key back into the editor.
    showKeys();
}

void FrmKeys::cmdRestoreDefaults_Click()
{
    for (const KeyCommandInfo& info : keyCommands())
        keys_[index(info.command)] = info.defaultKey;
    showKeys();
}

void FrmKeys::OKButton_Click()
{
    SessionState& state = window_.state();
    // If the copy cannot be taken as a whole, the dialog simply stays open.
    if (!state.keyBindings.setAll(keys_))
        return;
    // The keys are applied before writing, so a failed write still leaves them in effect for this
    // run.
    window_.applyKeyBindings();
    if (!writeKeyBindings(window_.settings(), state.keyBindings))
        window_.dialogs().message(this, QStringLiteral("快捷键已生效，但无法写入设置文件，下次启动时将恢复原来的键"));
    accept();
}

void FrmKeys::CancelButton_Click()
{
    reject();
}

}  // namespace tingxie
