// The dictation document in the real main window: load, save, change, border drag.
#include "app/frm_main.h"
#include "app/layout_record.h"
#include "app/main_window_layout.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "app/text_files.h"
#include "app/twips.h"
#include "dictation/dictation_document.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>


namespace tingxie {
namespace {

using Answer = Dialogs::Answer;
using test::readBytes;
using test::writeBytes;

// Built on the real main window: document() is the window's DictationDocument, and dialogs hands
// out queued answers and paths in order while recording each dialog it shows.
class DictationDocumentTest : public test::MainWindowFixture {
protected:

    DictationDocument& document() { return window->document(); }
    QString path(const char* name) { return dir.filePath(QString::fromUtf8(name)); }

    // The open dialog takes the queued path. When the box holds unsaved text, a Yes must already
    // be queued, because the overwrite question comes before the open dialog.
    void loadFile(const QString& file)
    {
        dialogs.paths << file;
        document().btnLoad_Click();
    }

};

// "听写" in GBK and UTF-8.
const QByteArray kGbk = QByteArray("\xcc\xfd\xd0\xb4");
const QByteArray kUtf8 = QByteArray("\xe5\x90\xac\xe5\x86\x99");

// Every non-empty case loads as "听写\nab\n", with each line ended by a line break even when the
// file has no final one. A lone CR counts as a line break, and a BOM is dropped.
TEST_F(DictationDocumentTest, LoadDecodesEveryEncodingAndSaveWritesGb18030WithCrLf)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString boxText;
    } cases[] = {
        {"gbk", kGbk + "\r\nab\r\n", QStringLiteral("听写\nab\n")},
        {"utf-8", kUtf8 + "\r\nab", QStringLiteral("听写\nab\n")},
        {"utf-8 with bom", "\xef\xbb\xbf" + kUtf8 + "\r\nab\r\n", QStringLiteral("听写\nab\n")},
        {"lf only", kUtf8 + "\nab\n", QStringLiteral("听写\nab\n")},
        {"lone cr", kGbk + "\rab", QStringLiteral("听写\nab\n")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        writeBytes(file, c.bytes);
        loadFile(file);
        EXPECT_EQ(ui().txtBody->toPlainText(), c.boxText);
        EXPECT_FALSE(state().bodyModified);
        EXPECT_EQ(state().bodyFileName, file);
        EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("听写内容已加载"));
        EXPECT_EQ(ui().StatusBar1->panelText(2), QStringLiteral("当前编辑的文件:") + file);

        // Because the document already has a file name, Save writes straight to it and shows no
        // dialog.
        document().btnSave_Click();  // a known file name: no dialog
        // Save writes each box line with CRLF and then one more CRLF. "听写\nab\n" becomes the two
        // lines plus an extra empty line, and an empty box becomes a lone CRLF.
        const QByteArray expected = c.boxText.isEmpty() ? QByteArray("\r\n") : kGbk + "\r\nab\r\n\r\n";
        EXPECT_EQ(readBytes(file), expected);
        EXPECT_FALSE(state().bodyModified);
        EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("听写的内容已保存"));
    }
    // None of the six loads and saves may show a message box.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DictationDocumentTest, CharactersOutsideGbkSurviveASaveAndLoad)
{
    // The emoji and the CJK Extension B character are not in GBK but are in GB18030, so they must
    // survive a save and a reload unchanged.
    const QString text = QStringLiteral("emoji 😀 and 𠀀\n");
    ui().txtBody->setPlainText(text);
    state().bodyFileName = path("rare.txt");
    document().btnSave_Click();
    ui().txtBody->clear();
    // Clearing the flag keeps Load from asking the overwrite question, which would otherwise
    // consume the scripted path as an answer.
    state().bodyModified = false;
    loadFile(path("rare.txt"));
    // The extra '\n' comes from the extra CRLF the save appended: "...\n" was saved as
    // "...\r\n\r\n".
    EXPECT_EQ(ui().txtBody->toPlainText(), text + QLatin1Char('\n'));
}

TEST_F(DictationDocumentTest, AFileThatCannotBeReadLeavesTheDictationAsItWas)
{
    ui().txtBody->setPlainText(QStringLiteral("我的听写"));
    ASSERT_TRUE(state().bodyModified);
    const QString missing = path("missing.txt");
    // Yes answers the overwrite question, since the box is modified. The failed read then shows
    // exactly one message and leaves both the text and the modified flag untouched.
    dialogs.answers << Dialogs::Answer::Yes;
    loadFile(missing);

    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("我的听写"));
    EXPECT_TRUE(state().bodyModified);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("无法读取文件：") + missing));
}

TEST_F(DictationDocumentTest, LoadOverUnsavedTextAsksFirstAndNoChangesNothing)
{
    ui().txtBody->setPlainText(QStringLiteral("draft"));
    dialogs.answers << Dialogs::Answer::No;
    document().btnLoad_Click();
    // With No, the open dialog never appears: only the question was shown.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("此操作会使当前听写内容被覆盖，是否继续？"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("请问："));
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("draft"));

    dialogs.shown.clear();
    dialogs.answers << Dialogs::Answer::Yes;
    dialogs.paths << QString();  // the open dialog cancelled
    document().btnLoad_Click();
    // The question and the cancelled open dialog make two shown entries, and the cancel changes
    // nothing.
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("draft"));
    EXPECT_TRUE(state().bodyModified);
}

TEST_F(DictationDocumentTest, AFailedSaveSaysSoKeepsTheOldFileAndStaysModified)
{
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/dictation.txt");
    const QByteArray old = kGbk + "\r\nold\r\n";
    writeBytes(file, old);
    loadFile(file);
    ui().txtBody->appendPlainText(QStringLiteral("new line"));
    // The folder is made read-only and the save runs inside the AsOrdinaryUser scope.
    test::makeReadOnlyFolder(folder);
    {
        test::AsOrdinaryUser ordinary;
        document().btnSave_Click();
    }
    EXPECT_TRUE(state().bodyModified);
    EXPECT_EQ(readBytes(file), old);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("保存失败：") + file));
    // The failed save leaves no second file behind in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("dictation.txt")});
}

TEST_F(DictationDocumentTest, SaveWithoutAFileSuggestsTheMediaNameAndAsksBeforeOverwriting)
{
    ui().txtFileName->setText(QStringLiteral("/media/a.b/talk.mp3"));
    ui().txtBody->setPlainText(QStringLiteral("x"));
    const QString existing = path("exists.txt");
    writeBytes(existing, "keep");

    dialogs.paths << existing;
    dialogs.answers << Dialogs::Answer::No;
    document().btnSave_Click();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("保存听写"));
    // Only the file name's own extension is replaced; the dot in the folder name "a.b" is kept.
    EXPECT_EQ(dialogs.shown[0].suggestion, QStringLiteral("/media/a.b/talk.txt"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("文件已经存在，是否要覆盖已有文件内容？"));
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("注意："));
    EXPECT_EQ(readBytes(existing), QByteArray("keep"));
    // Declining the overwrite leaves the document without a file name, so the next Save asks
    // again.
    EXPECT_TRUE(state().bodyFileName.isEmpty());

    dialogs.paths << existing;
    dialogs.answers << Dialogs::Answer::Yes;
    document().btnSave_Click();
    // The one-line box "x" is saved as one CRLF-ended line.
    EXPECT_EQ(readBytes(existing), QByteArray("x\r\n"));
    EXPECT_EQ(state().bodyFileName, existing);
}

TEST_F(DictationDocumentTest, TheSaveDialogNeverSuggestsTheTranscriptAndOverwriteQuestionsDefaultToNo)
{
    const QString lesson = path("lesson.mp3");
    const QString transcript = path("lesson.txt");
    writeBytes(lesson, "x");
    writeBytes(transcript, "原文");
    player.addMedia(lesson, 60);
    ui().txtFileName->setText(lesson);
    settle();
    // Typing marks the box modified, which the later Load needs for its overwrite question.
    QTest::keyClicks(ui().txtBody, QStringLiteral("my dictation"));

    // lesson.txt exists beside the media, so the first suggestion becomes lesson_听写.txt. Once that
    // file exists, the next suggestion is lesson_听写2.txt.
    for (const char* expected : {"lesson_听写.txt", "lesson_听写2.txt"}) {
        dialogs.paths << QString();  // cancelled
        document().btnSave_Click();
        ASSERT_EQ(dialogs.shown.last().kind, QStringLiteral("save"));
        EXPECT_EQ(dialogs.shown.last().suggestion, path(expected));
        writeBytes(path(expected), "an earlier dictation");
    }

    // Two Enter presses on the transcript itself: the question's default keeps it.
    dialogs.paths << transcript;
    dialogs.answers << Answer::No;
    document().btnSave_Click();
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("文件已经存在，是否要覆盖已有文件内容？"));
    EXPECT_EQ(dialogs.shown.last().defaultAnswer, Answer::No);
    EXPECT_EQ(readBytes(transcript), QByteArray("原文"));

    dialogs.answers << Answer::No;
    document().btnLoad_Click();
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("此操作会使当前听写内容被覆盖，是否继续？"));
    EXPECT_EQ(dialogs.shown.last().defaultAnswer, Answer::No);
}

TEST_F(DictationDocumentTest, ALoadedTextKeepsEveryCharacterThroughComparisonEditAndSave)
{
    // No-break spaces, a line separator and a paragraph separator.
    const QString fileText = QStringLiteral("a\u00a0b\u2028c\u2029d\r\n第二行\u00a0\r\n");
    const QByteArray bytes = encodeGb18030(fileText);
    const QString file = path("special.txt");
    writeBytes(file, bytes);
    loadFile(file);
    // document().text() gives the box text back in file form: no-break spaces, U+2028 and U+2029
    // are kept, and line breaks become CRLF.
    EXPECT_EQ(document().text(), fileText);

    document().btnSave_Click();
    // The save appends exactly one CRLF after the loaded text.
    EXPECT_EQ(readBytes(file), bytes + "\r\n") << "more than the one CR LF a save appends";

    loadFile(file);
    // Enter after the paragraph that the separator ended is a plain line break.
    QTextCursor cursor = ui().txtBody->textCursor();
    // Places the cursor right after "d", at the end of the paragraph that the U+2029 before it
    // began.
    cursor.setPosition(QStringLiteral("a\u00a0b\u2028c\u2029d").size());
    ui().txtBody->setTextCursor(cursor);
    QTest::keyClick(ui().txtBody, Qt::Key_Return);
    QTest::keyClicks(ui().txtBody, QStringLiteral("e"));
    // Worked result: the new line break is written as CRLF after "d", the U+2029 stays as it was,
    // and the trailing "\r\n\r\n" is the reloaded extra line from the earlier save.
    EXPECT_EQ(document().text(), QStringLiteral("a\u00a0b\u2028c\u2029d\r\ne\r\n第二行\u00a0\r\n\r\n"));
}

TEST_F(DictationDocumentTest, ChangesMarkTheDictationAndABlankTextForgetsItsFile)
{
    state().bodyFileName = path("d.txt");
    ui().txtUseHint->show();
    QTest::keyClicks(ui().txtBody, QStringLiteral("a"));
    EXPECT_TRUE(state().bodyModified);
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("听写内容尚未保存"));
    EXPECT_TRUE(ui().txtUseHint->isHidden());
    EXPECT_EQ(state().bodyFileName, path("d.txt"));

    // "\n\n" is not blank, because only spaces count, so the file name stays. "   " is blank, so
    // the name is forgotten and the file panel shows its prefix alone.
    ui().txtBody->setPlainText(QStringLiteral("\n\n"));
    EXPECT_EQ(state().bodyFileName, path("d.txt"));
    ui().txtBody->setPlainText(QStringLiteral("   "));
    EXPECT_TRUE(state().bodyFileName.isEmpty());
    EXPECT_EQ(ui().StatusBar1->panelText(2), QStringLiteral("当前编辑的文件:"));
}

TEST_F(DictationDocumentTest, TheBorderDragStartsOnlyInItsBandAndKeepsItsBounds)
{
    // All positions are in twips, measured from the top of txtBody.
    const double h = twips::geometry(ui().txtBody).height();
    const double frameHeight = twips::geometry(ui().frameBody).height();
    // h-40 and h-14 lie on the band's edges, which are excluded, and h-100 lies outside it, so
    // none of them starts a drag.
    for (double y : {h - 40, h - 14, h - 100}) {
        document().txtBody_MouseDown(y);
        EXPECT_FALSE(state().resizingTxtBody) << y;
    }
    // h-30 lies inside the band, so the drag starts and wbBody is shown.
    document().txtBody_MouseDown(h - 30);
    ASSERT_TRUE(state().resizingTxtBody);
    EXPECT_FALSE(ui().wbBody->isHidden());

    // Moves to 5 twips from the top or 5 twips from the frame's bottom are rejected, and the
    // height stays h.
    for (double y : {5.0, frameHeight - 5}) {
        document().txtBody_MouseMove(y);
        EXPECT_EQ(twips::geometry(ui().txtBody).height(), h) << y;
    }
    document().txtBody_MouseMove(1500);
    document().txtBody_MouseUp();
    EXPECT_FALSE(state().resizingTxtBody);
    EXPECT_EQ(twips::geometry(ui().txtBody).height(), 1500);
    // After the drop, wbBody fills the frame below the new border: from 1500 to the frame's
    // bottom, across the frame's full width.
    EXPECT_EQ(twips::geometry(ui().wbBody), QRectF(0, 1500, twips::geometry(ui().frameBody).width(), frameHeight - 1500));
    EXPECT_FALSE(state().bodyOverlapsCompare);
    // The layout record keeps the new height 1500 and the font size 12. wbBody's record has five
    // space-separated fields.
    EXPECT_EQ(parseLayoutRecord(MainWindowLayout::record(ui().txtBody)).height, 1500);
    EXPECT_EQ(parseLayoutRecord(MainWindowLayout::record(ui().txtBody)).fontSize, 12);
    EXPECT_EQ(MainWindowLayout::record(ui().wbBody).count(QLatin1Char(' ')), 4);

    // The new split scales with the window like the designed one.
    window->resize(window->width(), window->height() * 2);
    QCoreApplication::processEvents();
    // Doubling the window's height scales the dragged split too: 1500 becomes 3000.
    EXPECT_EQ(twips::geometry(ui().txtBody).height(), 3000);
}

}  // namespace
}  // namespace tingxie
