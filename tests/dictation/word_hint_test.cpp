// The word hint in the real main window: turning it on with scripted
// dialogs, the list at the caret, completion with Enter and Ctrl+Enter.
#include "app/frm_main.h"
#include "app/twips.h"
#include "dictation/word_hint.h"
#include "dictation/word_list.h"
#include "input/window_shortcuts.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

using Answer = Dialogs::Answer;

// The key presses that reach a widget.
struct KeyRecorder : QObject {
    QList<int> keys;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent*>(event)->key();
        // Returns false so that each key, once recorded, still reaches the watched widget.
        return false;
    }
};

class WordHintTest : public test::MainWindowFixture {
protected:
    // Every test starts with the window active and the focus in the body box, so key clicks land
    // there. Caps Lock is read from the capsLock field rather than from the keyboard.
    void SetUp() override
    {
        ASSERT_TRUE(openWindow());
        window->activateWindow();
        ui().txtBody->setFocus();
        hint().setCapsLockState([this] { return capsLock; });
    }

    WordHint& hint() { return window->wordHint(); }
    QListView* list() { return ui().lstWordsHint; }
    QString body() { return ui().txtBody->toPlainText(); }

    QString sourceText(const char* name, const QByteArray& bytes)
    {
        const QString file = path(QString::fromUtf8(name));
        // The bytes are written exactly as given, so each test controls the encoding and the line
        // ends of its source text.
        test::writeBytes(file, bytes);
        return file;
    }

    // Ticks the box and picks the file; the list is built when this returns.
    void turnOn(const QString& file)
    {
        // The path is queued before the box is ticked, because ticking opens the file dialog at
        // once.
        dialogs.paths << file;
        ui().chkWordsHint->setChecked(true);
        // The list is built separately and reported through the event loop, so the test waits
        // until building ends.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !hint().isBuilding(); }, 10000)) << "the word list was not built";
    }

    void type(const QString& keys) { QTest::keyClicks(ui().txtBody, keys); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(ui().txtBody, k, modifiers); }

    // Returns an empty string when no entry is selected, that is, at index -1.
    QString selectedWord() { return hint().selectedIndex() < 0 ? QString() : hint().words().value(hint().selectedIndex()); }

    bool capsLock = false;
};

TEST_F(WordHintTest, TurningOnBuildsTheListFromTheChosenFileAndShowsTheUsageHintOnce)
{
    // GB18030 with CR LF lines: a line's last word and the next line's first stay apart.
    const QString lesson = sourceText("lesson.txt", "The tiger\r\nthen than the \xd6\xd0\xce\xc4 it's\r\n");
    // The dialog starts in the recording's folder, never on the dictation's own file.
    ui().txtFileName->setText(path(QStringLiteral("lesson.mp3")));
    window->state().bodyFileName = path(QStringLiteral("lesson_听写.txt"));
    turnOn(lesson);
    // The first turn-on has no list to keep, so no question comes before the file dialog.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("打开原文"));
    // For the open dialog, the title field carries the file filter.
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("文本文件|*.txt|所有文件|*.*"));
    EXPECT_EQ(dialogs.shown[0].suggestion, QFileInfo(lesson).absolutePath() + QLatin1Char('/'));
    // Words come sorted, "The" and "the" give a single entry, and the apostrophe splits "it's"
    // into "it" and "s".
    EXPECT_EQ(hint().words(), QStringList({"it", "s", "than", "the", "then", "tiger"}));
    EXPECT_EQ(hint().wordsSourceFileName(), lesson);
    EXPECT_FALSE(list()->isHidden());
    ASSERT_TRUE(ui().txtUseHint->isVisible());
    EXPECT_EQ(ui().txtUseHint->toPlainText(), QStringLiteral("<--回车或Ctrl+回车 自动补全\nCtrl+上下键 进行选择"));
    EXPECT_EQ(ui().txtUseHint->font().pointSizeF(), 10);
    EXPECT_GT(ui().txtUseHint->x(), list()->geometry().right()) << "the usage hint stands right of the list";
    // After the dialog closes, the focus is back in the body box.
    EXPECT_EQ(QApplication::focusWidget(), ui().txtBody);

    // Unticking hides both the list and the usage hint.
    ui().chkWordsHint->setChecked(false);
    EXPECT_TRUE(list()->isHidden());
    EXPECT_TRUE(ui().txtUseHint->isHidden());
    EXPECT_EQ(hint().words().size(), 6) << "turning off keeps the words";

    // A second turn-on asks first; Yes keeps the list without a dialog.
    dialogs.answers << Answer::Yes;
    ui().chkWordsHint->setChecked(true);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("yesno"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("是否继续使用已加载的单词列表？"));
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("请问："));
    EXPECT_EQ(hint().words().size(), 6);
    EXPECT_FALSE(hint().isBuilding());

    // No and another file: the new words, and the usage hint is not shown again.
    ui().chkWordsHint->setChecked(false);
    // After No, the file dialog opens again, so shown[2] is the question and shown[3] is the file
    // dialog.
    dialogs.answers << Answer::No;
    turnOn(sourceText("other.txt", "Zebra"));
    EXPECT_EQ(dialogs.shown[3].suggestion, lesson) << "the next dialog starts on the last source text";
    EXPECT_EQ(hint().words(), QStringList({"Zebra"}));
    EXPECT_TRUE(ui().txtUseHint->isHidden());
}

TEST_F(WordHintTest, CancelOrAnUnreadableFileUnticksTheBoxAndKeepsTheOldList)
{
    turnOn(sourceText("lesson.txt", "than the then"));
    ui().chkWordsHint->setChecked(false);

    dialogs.answers << Answer::No;
    // An empty path means the dialog was cancelled. The box unticks itself, the old list stays,
    // and no message is shown.
    dialogs.paths << QString();
    ui().chkWordsHint->setChecked(true);
    EXPECT_FALSE(ui().chkWordsHint->isChecked());
    EXPECT_TRUE(list()->isHidden());
    EXPECT_EQ(hint().words(), QStringList({"than", "the", "then"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    const QString missing = path(QStringLiteral("gone.txt"));
    dialogs.answers << Answer::No;
    dialogs.paths << missing;
    ui().chkWordsHint->setChecked(true);
    EXPECT_FALSE(ui().chkWordsHint->isChecked());
    EXPECT_TRUE(list()->isHidden());
    EXPECT_EQ(hint().words(), QStringList({"than", "the", "then"}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // A file that cannot be read gives a single message that starts with its path and a newline.
    // The box unticks and the old words stay.
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("无法读取文件：") + missing + QLatin1Char('\n')))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(hint().isBuilding());
}

TEST_F(WordHintTest, KeysWorkOnTheOldListWhileANewOneIsBuilt)
{
    turnOn(sourceText("first.txt", "than the then"));
    ui().chkWordsHint->setChecked(false);
    dialogs.answers << Answer::No;
    dialogs.paths << sourceText("second.txt", "thaw this");
    ui().chkWordsHint->setChecked(true);
    // The new list arrives through the event loop, so it cannot be here yet.
    ASSERT_TRUE(hint().isBuilding());
    type(QStringLiteral("thi"));
    // "thi" matches nothing in the old list, so nothing is selected, but the fragment is still
    // recorded.
    EXPECT_EQ(hint().selectedIndex(), -1);
    EXPECT_EQ(state().pressedLetters, QStringLiteral("thi"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !hint().isBuilding(); }, 10000));
    EXPECT_EQ(hint().words(), QStringList({"thaw", "this"}));
    EXPECT_EQ(selectedWord(), QStringLiteral("this")) << "the fragment is matched against the new list";
}

TEST_F(WordHintTest, EnterCompletesTheSelectedWordWithoutALineBreak)
{
    turnOn(sourceText("lesson.txt", "than the then tiger"));
    // Cleared first so the completion itself has to set it again.
    state().bodyModified = false;
    type(QStringLiteral("th"));
    EXPECT_EQ(state().pressedLetters, QStringLiteral("th"));
    // "than" is the first entry in sorted order that begins with "th".
    EXPECT_EQ(selectedWord(), QStringLiteral("than"));
    ASSERT_TRUE(ui().picWordsHintLeft->isVisible());
    EXPECT_EQ(ui().lblWordsHintLeft->text(), QStringLiteral("th"));
    // The marker lies over the selected row's left end.
    const QRect row = list()->visualRect(list()->model()->index(hint().selectedIndex(), 0));
    // The marker's geometry is in window coordinates, so the row's rectangle is mapped from the
    // list's viewport. The left edge may differ by up to 3 pixels.
    const QRect rowInWindow(list()->viewport()->mapTo(window.get(), row.topLeft()), row.size());
    EXPECT_EQ(ui().picWordsHintLeft->geometry().top(), rowInWindow.top());
    EXPECT_EQ(ui().picWordsHintLeft->geometry().height(), rowInWindow.height());
    EXPECT_LE(std::abs(ui().picWordsHintLeft->geometry().left() - rowInWindow.left()), 3);

    key(Qt::Key_Return);
    EXPECT_EQ(body(), QStringLiteral("than"));
    // Enter types only the rest, "an", with no line break, so the caret ends at 4.
    EXPECT_EQ(ui().txtBody->textCursor().position(), 4);
    EXPECT_TRUE(state().pressedLetters.isEmpty());
    EXPECT_TRUE(ui().picWordsHintLeft->isHidden());
    EXPECT_TRUE(state().bodyModified);

    // With an empty fragment Enter is a line break again.
    key(Qt::Key_Return);
    EXPECT_EQ(body(), QStringLiteral("than\n"));

    // Alt+Enter completes too.
    type(QStringLiteral("ti"));
    key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(body(), QStringLiteral("than\ntiger"));

    // A fragment that matches nothing leaves Enter a line break.
    type(QStringLiteral(" zq"));
    // "zq" selects nothing, and the line break that Enter gives still empties the fragment.
    ASSERT_EQ(hint().selectedIndex(), -1);
    key(Qt::Key_Return);
    EXPECT_EQ(body(), QStringLiteral("than\ntiger zq\n"));
    EXPECT_TRUE(state().pressedLetters.isEmpty());
}

TEST_F(WordHintTest, AnotherEntryPickedWithCtrlDownReplacesTheFragment)
{
    turnOn(sourceText("lesson.txt", "than the tiger"));
    type(QStringLiteral("th"));
    // Ctrl+Down moves the selection one entry at a time without touching the fragment.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(selectedWord(), QStringLiteral("the"));
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(selectedWord(), QStringLiteral("tiger"));
    // "tiger" does not begin with "th", and the marker is hidden.
    EXPECT_TRUE(ui().picWordsHintLeft->isHidden());
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(selectedWord(), QStringLiteral("tiger")) << "the last entry stays";
    EXPECT_EQ(state().pressedLetters, QStringLiteral("th"));

    // Two Backspaces and the whole word, sent as keys to the box.
    KeyRecorder sent;
    ui().txtBody->installEventFilter(&sent);
    key(Qt::Key_Return);
    EXPECT_EQ(body(), QStringLiteral("tiger"));
    // There are two Backspaces because the fragment "th" has two letters.
    EXPECT_EQ(sent.keys, QList<int>({Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_T, Qt::Key_I, Qt::Key_G, Qt::Key_E,
                                     Qt::Key_R}));
    ui().txtBody->removeEventFilter(&sent);
    EXPECT_TRUE(state().pressedLetters.isEmpty());

    type(QStringLiteral(" th"));
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(selectedWord(), QStringLiteral("than")) << "the first entry stays";
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Return);
    // Ctrl+Down from "than" reaches "the", which begins with "th", so only "e" is added.
    EXPECT_EQ(body(), QStringLiteral("tiger the")) << "the entry that begins with the fragment only gets its rest";
}

TEST_F(WordHintTest, ShiftAndCapsLockDecideTheCaseAndCtrlEnterRewritesTheWord)
{
    turnOn(sourceText("lesson.txt", "than the tiger"));
    QTest::keyClick(ui().txtBody, 'T', Qt::ShiftModifier);
    QTest::keyClick(ui().txtBody, 'H', Qt::ShiftModifier);
    // With Shift held, the letters are recorded in upper case.
    EXPECT_EQ(state().pressedLetters, QStringLiteral("TH"));
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(selectedWord(), QStringLiteral("the"));
    key(Qt::Key_Return);
    EXPECT_EQ(body(), QStringLiteral("THe")) << "Enter keeps the letters already typed";

    key(Qt::Key_Space);
    QTest::keyClick(ui().txtBody, 'T', Qt::ShiftModifier);
    QTest::keyClick(ui().txtBody, 'H', Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Return, Qt::ControlModifier);
    // Ctrl+Enter replaces the fragment with the entry as listed, so "TH" becomes "the". The caret
    // ends after it at 7, and the list stays shown.
    EXPECT_EQ(body(), QStringLiteral("THe the"));
    EXPECT_EQ(ui().txtBody->textCursor().position(), 7);
    EXPECT_TRUE(state().pressedLetters.isEmpty());
    EXPECT_FALSE(list()->isHidden());

    // Ctrl+Enter in the middle of the text keeps what follows the caret.
    ui().txtBody->setPlainText(QStringLiteral("a ti b"));
    QTextCursor cursor = ui().txtBody->textCursor();
    cursor.setPosition(4);
    ui().txtBody->setTextCursor(cursor);
    state().pressedLetters = QStringLiteral("ti");
    // The fragment is set by hand, and locateWordIndex selects its entry, as typing would have
    // done.
    hint().locateWordIndex();
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(body(), QStringLiteral("a tiger b"));
    // The caret stands right after "tiger", at 7.
    EXPECT_EQ(ui().txtBody->textCursor().position(), 7);

    capsLock = true;
    key(Qt::Key_Space);
    QTest::keyClick(ui().txtBody, 'T', Qt::ShiftModifier);
    type(QStringLiteral("h"));
    // With Caps Lock on, Shift+T gives "t" and a plain "h" gives "H".
    EXPECT_EQ(state().pressedLetters, QStringLiteral("tH")) << "Caps Lock with Shift gives lower case";
}

TEST_F(WordHintTest, KeysThatEndAWordEmptyTheFragment)
{
    turnOn(sourceText("lesson.txt", "than the then well-known"));
    const struct {
        const char* name;
        Qt::Key key;
    } enders[] = {{"digit", Qt::Key_3}, {"space", Qt::Key_Space}, {"apostrophe", Qt::Key_Apostrophe},
                  {"Home", Qt::Key_Home}, {"Tab", Qt::Key_Tab}};
    // For each ending key, the fragment empties and the marker hides, but the list stays shown.
    for (const auto& e : enders) {
        type(QStringLiteral("th"));
        ASSERT_EQ(state().pressedLetters, QStringLiteral("th")) << e.name;
        key(e.key);
        EXPECT_TRUE(state().pressedLetters.isEmpty()) << e.name;
        EXPECT_TRUE(ui().picWordsHintLeft->isHidden()) << e.name;
        EXPECT_FALSE(list()->isHidden()) << e.name;
    }

    // The minus key is part of a word.
    ui().txtBody->clear();
    type(QStringLiteral("well-k"));
    EXPECT_EQ(state().pressedLetters, QStringLiteral("well-k"));
    EXPECT_EQ(selectedWord(), QStringLiteral("well-known"));

    // Backspace shortens the fragment and the selection follows; from one letter it only empties it.
    type(QStringLiteral(" thx"));
    // The space ends "well-k". "thx" then begins no entry, so nothing is selected and the marker
    // label shows the fragment.
    EXPECT_EQ(hint().selectedIndex(), -1);
    EXPECT_EQ(ui().lblWordsHintLeft->text(), QStringLiteral("thx"));
    EXPECT_LT(ui().picWordsHintLeft->y(), list()->y()) << "with no match the marker stands above the list";
    key(Qt::Key_Backspace);
    EXPECT_EQ(state().pressedLetters, QStringLiteral("th"));
    EXPECT_EQ(selectedWord(), QStringLiteral("than"));
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_TRUE(state().pressedLetters.isEmpty());
    EXPECT_EQ(selectedWord(), QStringLiteral("than"));

    // Esc hides the list; the next letter shows it again.
    type(QStringLiteral("th"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(list()->isHidden());
    EXPECT_TRUE(state().pressedLetters.isEmpty());
    // With the list hidden, Enter is a plain line break.
    key(Qt::Key_Return);
    EXPECT_TRUE(body().endsWith(QLatin1Char('\n')));
    type(QStringLiteral("t"));
    EXPECT_FALSE(list()->isHidden());

    // Unticked, the hint leaves the keys alone.
    ui().chkWordsHint->setChecked(false);
    ui().txtBody->setFocus();
    type(QStringLiteral("th"));
    // The fragment keeps the "t" it had before unticking; the new letters do not change it.
    EXPECT_EQ(state().pressedLetters, QStringLiteral("t"));
    EXPECT_TRUE(list()->isHidden());
}

TEST_F(WordHintTest, TheListStandsAtTheCaretAndScrollsAMatchIntoItsSixthRow)
{
    QByteArray text;
    // Builds 676 three-letter words, "aax" to "zzx", which is enough for the list to scroll.
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            text += QByteArray(1, a) + b + "x ";
    turnOn(sourceText("many.txt", text));
    ui().txtBody->setPlainText(QStringLiteral("hello "));
    ui().txtBody->moveCursor(QTextCursor::End);
    const QPoint caret = ui().txtBody->cursorRect().topLeft();
    type(QStringLiteral("m"));
    const QPointF expected = placeLstWordsHint({caret, ui().txtBody->font().pointSizeF(), twips::geometry(ui().frameBody),
                                                twips::geometry(ui().txtBody), twips::geometry(list()).size()});
    // placeLstWordsHint gives the place in the units that twips::geometry uses; the test divides
    // by 15 to compare with pixels, within 1.
    EXPECT_NEAR(list()->x(), expected.x() / 15, 1);
    EXPECT_NEAR(list()->y(), expected.y() / 15, 1);
    EXPECT_GT(list()->y(), ui().txtBody->mapTo(window.get(), caret).y()) << "below the caret line";

    // The viewport is exactly twelve rows high.
    EXPECT_EQ(list()->viewport()->height(), 12 * list()->sizeHintForRow(0)) << "twelve rows";

    EXPECT_EQ(selectedWord(), QStringLiteral("max"));
    // "m" is the 13th letter, so "max" is entry 12 × 26 = 312. A top row of 307 puts it in the
    // sixth visible row.
    EXPECT_EQ(hint().topRow(), 12 * 26 - 5);
    type(QStringLiteral("b"));
    EXPECT_EQ(selectedWord(), QStringLiteral("mbx"));
    // "mb" selects "mbx", entry 313, and the top row follows to 308.
    EXPECT_EQ(hint().topRow(), 12 * 26 + 1 - 5);
    // The marker stands at the top of that row.
    EXPECT_EQ(ui().picWordsHintLeft->y(),
              list()->viewport()->mapTo(window.get(), list()->visualRect(list()->model()->index(12 * 26 + 1, 0)).topLeft()).y());
}

TEST_F(WordHintTest, ADoubleClickOnTheListOrTheMarkerCompletes)
{
    turnOn(sourceText("lesson.txt", "than the tiger"));
    // With no fragment the whole entry is typed at the caret.
    type(QStringLiteral("x "));
    // Entry 2 in sorted order is "tiger".
    const QModelIndex tiger = list()->model()->index(2, 0);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(tiger).center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(tiger).center());
    EXPECT_EQ(body(), QStringLiteral("x tiger"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtBody);

    type(QStringLiteral(" th"));
    ASSERT_TRUE(ui().picWordsHintLeft->isVisible());
    // A double-click on the marker's label completes "th" to "than".
    QTest::mouseDClick(ui().lblWordsHintLeft, Qt::LeftButton);
    EXPECT_EQ(body(), QStringLiteral("x tiger than"));

    // Enter in the list with no fragment acts as a double-click.
    type(QStringLiteral(" "));
    list()->setFocus();
    // The selected entry is still "than" from the marker's double-click.
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(body(), QStringLiteral("x tiger than than"));
}

TEST_F(WordHintTest, ARightClickOnTheHintBoxReachesWhatLiesBelow)
{
    turnOn(sourceText("lesson.txt", "than"));
    ASSERT_TRUE(ui().txtUseHint->isVisible());
    QWidget* below = nullptr;
    struct MenuCatcher : QObject {
        QWidget** seen;
        explicit MenuCatcher(QWidget** s) : seen(s) {}
        // Catches every context menu event in the application, records which widget it was sent
        // to, and swallows it so no menu opens.
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::ContextMenu)
                return false;
            *seen = static_cast<QWidget*>(o);
            return true;
        }
    } catcher(&below);
    qApp->installEventFilter(&catcher);
    const QPoint centre = ui().txtUseHint->rect().center();
    QCursor::setPos(ui().txtUseHint->mapToGlobal(centre));
    // Finds the widget under the hint's centre by hiding the hint for a moment.
    const QWidget* expected = [&] {
        ui().txtUseHint->hide();
        QWidget* w = QApplication::widgetAt(ui().txtUseHint->mapToGlobal(centre));
        ui().txtUseHint->show();
        return w;
    }();
    QTest::mousePress(ui().txtUseHint->viewport(), Qt::RightButton, {}, centre);
    qApp->removeEventFilter(&catcher);
    // The right click hides the hint and sends the menu event to the widget beneath it. The hint
    // stays enabled; it is only hidden.
    EXPECT_TRUE(ui().txtUseHint->isHidden());
    EXPECT_TRUE(ui().txtUseHint->isEnabled());
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(below, expected);

    // A left click only hides it.
    ui().txtUseHint->show();
    QTest::mousePress(ui().txtUseHint->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(ui().txtUseHint->isHidden());
}

}  // namespace
}  // namespace tingxie
