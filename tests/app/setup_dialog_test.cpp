// The settings dialog over the real main window: load, confirm, both
// messages, what is stored and what Cancel leaves alone.
#include "app/frm_main.h"
#include "app/frm_setup.h"
#include "app/session_state.h"
#include "app/settings_store.h"
#include "app/startup_settings.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace tingxie {
namespace {

class SetupDialogTest : public test::MainWindowFixture {
protected:

    // Reads the point size actually set on the main window's body text box, so a test can tell
    // whether a confirm reached the widget itself and not only the session state.
    double bodyFontSize() const { return window->ui.txtBody->font().pointSizeF(); }
    // Returns an empty array when no settings file exists, so "nothing was stored" compares equal
    // to QByteArray(); the bad-value and cancel tests rely on the file never being created.
    QByteArray settingsFile() const { return QFile::exists(settings.path()) ? test::readBytes(settings.path()) : QByteArray(); }

    // Opens the dialog (without waiting for it), types the three texts and confirms.
    std::unique_ptr<FrmSetup> confirm(const char* skip, const char* fastSkip, const char* fontSize)
    {
        // QDialog::open() shows the dialog window-modally and returns at once, unlike exec(), so
        // the same thread can fill the fields and press OK; the dialog is returned so callers can
        // check whether it stayed visible after a failed confirm.
        auto dialog = std::make_unique<FrmSetup>(*window);
        dialog->open();
        dialog->txtSkipSecond->setText(QString::fromUtf8(skip));
        dialog->txtFastSkipSecond->setText(QString::fromUtf8(fastSkip));
        // setEditText rather than choosing an item, so sizes outside the ten list items, such as
        // "80" or a word, can be typed into the editable box.
        dialog->ComboBodyFontSize->setEditText(QString::fromUtf8(fontSize));
        dialog->OKButton_Click();
        return dialog;
    }

};

TEST_F(SetupDialogTest, LoadShowsTheMainWindowsFieldsAndTheTenFontSizes)
{
    // A negative skip shows that loading writes the number with its sign; the three values differ
    // so a field showing the wrong one would be caught.
    state().skipSecond = -2;
    state().fastSkipSecond = 7;
    state().bodyFontSize = 20;
    FrmSetup dialog(*window);

    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmSetup"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(dialog.txtSkipSecond->text(), QStringLiteral("-2"));
    EXPECT_EQ(dialog.txtFastSkipSecond->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.ComboBodyFontSize->currentText(), QStringLiteral("20"));
    QStringList sizes;
    for (int i = 0; i < dialog.ComboBodyFontSize->count(); ++i)
        sizes << dialog.ComboBodyFontSize->itemText(i);
    // The list holds only 9 to 18, but the box is editable, so any text can be typed; which typed
    // sizes are accepted is decided on confirm.
    EXPECT_EQ(sizes, QStringList({"9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}));
    EXPECT_TRUE(dialog.ComboBodyFontSize->isEditable());
}

TEST_F(SetupDialogTest, ConfirmAppliesTheRoundedValuesAndStoresTheTextsAsTyped)
{
    auto dialog = std::make_unique<FrmSetup>(*window);
    dialog->open();
    // "2.5" is applied as 2 (half to even) while the file keeps "2.5"; " -4 " keeps its blanks in
    // the file and is applied as -4.
    dialog->txtSkipSecond->setText(QStringLiteral("2.5"));
    dialog->txtFastSkipSecond->setText(QStringLiteral(" -4 "));
    dialog->ComboBodyFontSize->setCurrentIndex(dialog->ComboBodyFontSize->findText(QStringLiteral("16")));
    dialog->OKButton_Click();

    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(state().skipSecond, 2);
    EXPECT_EQ(state().fastSkipSecond, -4);
    EXPECT_EQ(state().bodyFontSize, 16);
    EXPECT_EQ(bodyFontSize(), 16.0);
    // Values go under an [info] section with CRLF line ends, each exactly as typed rather than as
    // the rounded number.
    EXPECT_EQ(settingsFile(), QByteArray("[info]\r\nSkipSecond=2.5\r\nFastSkipSecond= -4 \r\nBodyFontSize=16\r\n"));

    // The next start reads the stored texts back into the same numbers.
    SessionState restarted;
    // Reading back through the start-up path rounds the stored "2.5" to 2 again, so dialog and
    // next start agree.
    loadStartupSettings(settings, restarted, QDate(2026, 1, 1));
    EXPECT_EQ(restarted.skipSecond, 2);
    EXPECT_EQ(restarted.fastSkipSecond, -4);
    EXPECT_EQ(restarted.bodyFontSize, 16);
}

TEST_F(SetupDialogTest, BadValuesKeepTheDialogOpenWithAMessageAndStoreNothing)
{
    // Each case holds the three typed texts, the one expected message, and the state after, which
    // is always the 1, 3, 12 set before the confirm: a refused confirm writes none of the three.
    const struct {
        const char* skip;
        const char* fastSkip;
        const char* fontSize;
        const char* message;
        std::int16_t skipAfter, fastSkipAfter, fontSizeAfter;
    } cases[] = {
        {"word", "3", "16", "跳跃秒数需要是数字", 1, 3, 12},
        {"2", "", "16", "跳跃秒数需要是数字", 1, 3, 12},
        {"100000", "3", "16", "请输入有效的数字", 1, 3, 12},
        {"5", "100000", "16", "请输入有效的数字", 1, 3, 12},
        {"5", "6", "80", "请输入有效的数字", 1, 3, 12},
        {"5", "6", "大", "请输入有效的数字", 1, 3, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.skip) + " / " + c.fastSkip + " / " + c.fontSize);
        // The same fixture serves every case, so state and the recorded messages are reset; a size
        // of 1 then means exactly this case's message.
        state().skipSecond = 1;
        state().fastSkipSecond = 3;
        state().bodyFontSize = 12;
        dialogs.shown.clear();

        const auto dialog = confirm(c.skip, c.fastSkip, c.fontSize);

        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(dialogs.shown[0].title.isEmpty()) << "the program's title";
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(state().skipSecond, c.skipAfter);
        EXPECT_EQ(state().fastSkipSecond, c.fastSkipAfter);
        EXPECT_EQ(state().bodyFontSize, c.fontSizeAfter);
        // The window's font must still be 12 point, so a refused confirm does not touch the widget
        // either.
        EXPECT_EQ(bodyFontSize(), 12.0);
        EXPECT_EQ(settingsFile(), QByteArray());
    }
}

TEST_F(SetupDialogTest, CancelChangesNothingAlsoAfterAFailedConfirm)
{
    // "80" is refused, leaving the dialog open so Cancel is pressed on a dialog that has already
    // failed once.
    const auto dialog = confirm("5", "6", "80");
    ASSERT_EQ(dialogs.messages(), QStringList({"请输入有效的数字"}));
    // Snapshot after the failed confirm; the edits that follow must not reach the state when
    // Cancel is pressed.
    const SessionState before = state();
    dialog->txtSkipSecond->setText(QStringLiteral("9"));
    dialog->ComboBodyFontSize->setEditText(QStringLiteral("14"));

    dialog->CancelButton_Click();

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(state().skipSecond, before.skipSecond);
    EXPECT_EQ(state().fastSkipSecond, before.fastSkipSecond);
    EXPECT_EQ(state().bodyFontSize, before.bodyFontSize);
    EXPECT_EQ(bodyFontSize(), 12.0);
    EXPECT_EQ(settingsFile(), QByteArray());
    // Still one message: Cancel does not check the edited fields.
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(SetupDialogTest, ShowForBlocksTheMainWindowUntilTheDialogCloses)
{
    bool sawDialog = false;
    // showFor blocks in the dialog's modal loop, so this zero-delay timer runs inside that loop
    // and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmSetup*>(QApplication::activeModalWidget());
        sawDialog = dialog != nullptr;
        if (!dialog)
            return;
        EXPECT_EQ(dialog->parentWidget(), window.get());
        dialog->txtSkipSecond->setText(QStringLiteral("4"));
        // Escape rejects the dialog, so the typed 4 is dropped and showFor returns.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });

    FrmSetup::showFor(*window);

    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(state().skipSecond, 1);
    EXPECT_EQ(settingsFile(), QByteArray());
    EXPECT_EQ(window->findChildren<FrmSetup*>().size(), 0) << "the dialog lives only while it is shown";
}

}  // namespace
}  // namespace tingxie
