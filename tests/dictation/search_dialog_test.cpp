// The find dialog over the real main window.
#include "app/frm_main.h"
#include "app/settings_store.h"
#include "dictation/frm_search_text.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>


namespace tingxie {
namespace {

// Each test opens the window, fills the body with three matches of "the" in different cases, and
// opens the find dialog. It then waits until the dialog is on screen so the focus checks work.
class SearchDialogTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openWindow());
        // The matches start at 0, 12 and 21; the newline at 20 counts as one character.
        body()->setPlainText(QStringLiteral("The cat saw the dog.\nTHE end."));
        search = &FrmSearchText::btnSearchText_Click(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
    }

    QPlainTextEdit* body() { return window->ui.txtBody; }
    // Returns the start and length of the selection, the same way the expected pairs are written.
    QPair<int, int> selection()
    {
        const QTextCursor cursor = body()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    // The anchor goes to start and the cursor moves with KeepAnchor, so a length of 0 gives a bare
    // caret.
    void setSelection(int start, int length)
    {
        QTextCursor cursor = body()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        body()->setTextCursor(cursor);
    }
    void find(const QString& text)
    {
        search->txtToSearch->setText(text);
        search->OKButton_Click();
    }
    // The name of the control that has the keyboard focus.
    static QString focused()
    {
        // The short wait lets pending focus changes arrive. "(none)" means no widget has the
        // focus.
        QTest::qWait(10);
        const QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QStringLiteral("(none)");
    }

    FrmSearchText* search = nullptr;
};

TEST_F(SearchDialogTest, OpensModelessOverTheMainWindowWithTheFocusInTheSearchText)
{
    EXPECT_EQ(search->objectName(), QStringLiteral("frmSearchText"));
    EXPECT_EQ(search->windowTitle(), QStringLiteral("查找"));
    EXPECT_EQ(search->parentWidget(), window.get());
    EXPECT_FALSE(search->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(search->optHead->isChecked());
    EXPECT_EQ(focused(), QStringLiteral("txtToSearch"));
}

TEST_F(SearchDialogTest, FromTheHeadSelectsTheFirstMatchThenGoesOnDownUntilNothingIsLeft)
{
    // The selection on "dog" has no effect, because the first search starts from the head.
    setSelection(16, 3);
    search->txtToSearch->setText(QStringLiteral("the"));
    QTest::keyClick(search->txtToSearch, Qt::Key_Return);  // the default button
    EXPECT_EQ(selection(), qMakePair(0, 3));
    // After a search from the head, the direction turns to Down, so the next OK goes on from the
    // match.
    EXPECT_TRUE(search->optDown->isChecked());
    EXPECT_EQ(focused(), QStringLiteral("txtBody"));

    search->OKButton_Click();
    EXPECT_EQ(selection(), qMakePair(12, 3));
    search->OKButton_Click();
    EXPECT_EQ(selection(), qMakePair(21, 3));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    search->OKButton_Click();
    // There is nothing after 21, so a single message naming the search text appears and the last
    // match stays selected.
    EXPECT_EQ(dialogs.messages(), QStringList({"找不到 the"}));
    EXPECT_TRUE(dialogs.shown[0].title.isEmpty()) << "the program's title";
    EXPECT_EQ(selection(), qMakePair(21, 3));
    EXPECT_EQ(focused(), QStringLiteral("txtBody"));
}

TEST_F(SearchDialogTest, UpFromTheStartReportsNotFoundAndKeepsTheCaret)
{
    search->optUp->setChecked(true);
    setSelection(0, 0);
    find(QStringLiteral("The"));
    EXPECT_EQ(dialogs.messages(), QStringList({"找不到 The"}));
    // Nothing lies before the caret at 0, so the caret does not move.
    EXPECT_EQ(selection(), qMakePair(0, 0));
    EXPECT_TRUE(search->optUp->isChecked());
    EXPECT_EQ(focused(), QStringLiteral("txtBody"));
}

TEST_F(SearchDialogTest, ABlankSearchTextDoesNothing)
{
    setSelection(4, 3);
    // Spaces alone are not searched: there is no message, the direction does not change, and the
    // focus stays in the dialog.
    find(QStringLiteral("   "));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(selection(), qMakePair(4, 3));
    EXPECT_TRUE(search->optHead->isChecked());
    EXPECT_EQ(focused(), QStringLiteral("txtToSearch"));
}

TEST_F(SearchDialogTest, CancelOnlyHidesAndTheNextOpeningKeepsTextAndDirection)
{
    find(QStringLiteral("cat"));
    ASSERT_EQ(selection(), qMakePair(4, 3));
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());
    // Cancel on a dialog that is already hidden keeps it hidden.
    search->CancelButton_Click();
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(selection(), qMakePair(4, 3));

    // The same dialog comes back, still holding the text and the Down direction set by the last
    // search.
    FrmSearchText& again = FrmSearchText::btnSearchText_Click(*window);
    EXPECT_EQ(&again, search);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.txtToSearch->text(), QStringLiteral("cat"));
    EXPECT_TRUE(again.optDown->isChecked());
    EXPECT_EQ(focused(), QStringLiteral("txtToSearch"));
    EXPECT_EQ(window->findChildren<FrmSearchText*>().size(), 1);
}

}  // namespace
}  // namespace tingxie
