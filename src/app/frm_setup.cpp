/*
 * Builds the modal dialog that edits the main window's skip seconds, fast skip seconds, dictation
 * font size and rewind on resume. The constructor creates the controls, and then load() copies the
 * current SessionState values into them as text. On OK the four texts go to applySetupTexts
 * together with the main window's state. Only on Accepted is the body font changed, the texts
 * written to the settings store and the dialog accepted. The GlobalGrabsRest member is built with
 * the window and ended in done(), which both accept() and reject() reach.
 */
#include "app/frm_setup.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/settings_store.h"
#include "app/setup_rules.h"
#include "input/frm_keys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tingxie {

namespace {

// Returns the same pointer with its static type, so a control can be created, named and stored in
// one expression.
template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

}  // namespace

// The dialog is parented to the main window so it opens over it. createControls must run before
// load, because load writes into the controls it creates.
FrmSetup::FrmSetup(FrmMain& window) : QDialog(&window), window_(window), grabsRest_(window)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("设置"));
    setModal(true);
    createControls();
    load();
}

void FrmSetup::showFor(FrmMain& window)
{
    // The dialog lives on the stack: exec() runs a nested event loop until done() is called, and
    // the dialog is destroyed when this returns.
    FrmSetup dialog(window);
    dialog.exec();
}

void FrmSetup::createControls()
{
    txtSkipSecond = named(new QLineEdit(this), "txtSkipSecond");
    txtFastSkipSecond = named(new QLineEdit(this), "txtFastSkipSecond");
    ComboBodyFontSize = named(new QComboBox(this), "ComboBodyFontSize");
    // The combo is editable but never inserts, so the user may type a size outside the list
    // without it joining the list; OK reads currentText.
    ComboBodyFontSize->setEditable(true);
    ComboBodyFontSize->setInsertPolicy(QComboBox::NoInsert);
    // There are ten entries, 9 through 18.
    for (int size = 9; size <= 18; ++size)
        ComboBodyFontSize->addItem(QString::number(size));
    txtResumeRewindSecond = named(new QLineEdit(this), "txtResumeRewindSecond");
    cmdKeys = named(new QPushButton(QStringLiteral("快捷键(&K)..."), this), "cmdKeys");
    // With this off, Enter still presses OK even while the key button has the focus.
    cmdKeys->setAutoDefault(false);
    OKButton = named(new QPushButton(QStringLiteral("确定"), this), "OKButton");
    CancelButton = named(new QPushButton(QStringLiteral("取消"), this), "CancelButton");
    OKButton->setDefault(true);

    // Labels go in column 0, fields in column 1 and OK/Cancel in column 2; the key button sits
    // under the fields in row 4.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("第一跳跃秒数:"), this), 0, 0);
    grid->addWidget(txtSkipSecond, 0, 1);
    grid->addWidget(OKButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("第二跳跃秒数:"), this), 1, 0);
    grid->addWidget(txtFastSkipSecond, 1, 1);
    grid->addWidget(CancelButton, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("听写区字体大小:"), this), 2, 0);
    grid->addWidget(ComboBodyFontSize, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("继续播放时自动后退(秒):"), this), 3, 0);
    grid->addWidget(txtResumeRewindSecond, 3, 1);
    grid->addWidget(cmdKeys, 4, 1);
    // The dialog takes the layout's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, &FrmSetup::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FrmSetup::CancelButton_Click);
    connect(cmdKeys, &QPushButton::clicked, this, &FrmSetup::cmdKeys_Click);
}

void FrmSetup::load()
{
    const SessionState& state = window_.state();
    txtSkipSecond->setText(QString::number(state.skipSecond));
    txtFastSkipSecond->setText(QString::number(state.fastSkipSecond));
    const QString fontSize = QString::number(state.bodyFontSize);
    // A size of 12 finds index 3. A size outside 9..18 gives -1, which leaves no item selected,
    // and setEditText still shows the number.
    ComboBodyFontSize->setCurrentIndex(ComboBodyFontSize->findText(fontSize));
    ComboBodyFontSize->setEditText(fontSize);
    txtResumeRewindSecond->setText(QString::number(state.resumeRewindSecond));
}

void FrmSetup::OKButton_Click()
{
    const SetupTexts texts{txtSkipSecond->text(), txtFastSkipSecond->text(), ComboBodyFontSize->currentText(),
                           txtResumeRewindSecond->text()};
    // On either failure a message is shown and the function returns before storeTexts and accept,
    // so the dialog stays open and nothing is written to the settings.
    switch (applySetupTexts(texts, window_.state())) {
    case SetupCheck::SkipNotNumeric:
        window_.dialogs().message(this, QStringLiteral("跳跃秒数需要是数字"));
        return;
    case SetupCheck::InvalidNumber:
        window_.dialogs().message(this, QStringLiteral("请输入有效的数字"));
        return;
    case SetupCheck::Accepted:
        break;
    }
    // The body's own font is copied so that its family and style stay; only the point size comes
    // from the accepted state.
    QFont font = window_.ui.txtBody->font();
    font.setPointSizeF(window_.state().bodyFontSize);
    window_.ui.txtBody->setFont(font);
    // The raw texts are stored, not the parsed numbers.
    storeTexts();
    accept();
}

void FrmSetup::CancelButton_Click()
{
    reject();
}

void FrmSetup::done(int result)
{
    // This runs before the base done(), which hides the dialog and ends exec().
    grabsRest_.end();
    QDialog::done(result);
}

void FrmSetup::cmdKeys_Click()
{
    // Parented to this dialog, so the grabs still rest while the key dialog is open.
    FrmKeys dialog(window_, this);
    dialog.exec();
}

void FrmSetup::storeTexts()
{
    SettingsStore& settings = window_.settings();
    settings.writeSetting(QStringLiteral("SkipSecond"), txtSkipSecond->text());
    settings.writeSetting(QStringLiteral("FastSkipSecond"), txtFastSkipSecond->text());
    settings.writeSetting(QStringLiteral("BodyFontSize"), ComboBodyFontSize->currentText());
    // Stored once it is set at all, so a file without it stays as it was.
    const QString rewind = txtResumeRewindSecond->text().trimmed();
    // readSetting falls back to "0", so an entered 0 with no stored key writes nothing. A stored 2
    // with an entered 2 also writes nothing.
    if (rewind != settings.readSetting(QStringLiteral("ResumeRewindSecond"), QStringLiteral("0")))
        settings.writeSetting(QStringLiteral("ResumeRewindSecond"), rewind);
}

}  // namespace tingxie
