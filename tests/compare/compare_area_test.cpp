// The compare area and "对比(&C)" in the real main window with scripted
// dialogs; the web view is real (Qt WebEngine on the offscreen platform).
#include "app/frm_main.h"
#include "app/layout_record.h"
#include "app/main_window_layout.h"
#include "app/settings_store.h"
#include "app/twips.h"
#include "compare/compare_area.h"
#include "compare/frm_compare.h"
#include "compare/report.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>

namespace tingxie {
namespace {

using test::writeBytes;

// Milliseconds allowed for each wait on the web engine: a page load, a script result or a find
// status.
constexpr int kPageTimeoutMs = 20000;

// Runs against the real main window, using window, dir, dialogs, ui() and state() from
// test::MainWindowFixture.
class CompareAreaTest : public test::MainWindowFixture {
protected:

    CompareArea& area() { return window->compareArea(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QRectF geometry(QWidget* w) const { return twips::geometry(w); }

    // Clicks "对比(&C)" and runs act while its modal dialog is open.
    void compareWith(const std::function<void(FrmCompare&)>& act)
    {
        // The dialog is modal, so the click below does not return until it closes. The zero-delay
        // timer runs act inside that dialog's event loop. If act leaves the dialog open and not
        // discarded, the test fails and rejects the dialog so the click can return.
        QTimer::singleShot(0, window.get(), [this, act] {
            FrmCompare& dialog = area().compareDialog();
            act(dialog);
            if (dialog.isVisible() && !dialog.isDiscarded()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog.reject();
            }
        });
        ui().btnCompare->click();
    }

    // True once the document at url has finished loading in the view.
    bool waitForPage(const QUrl& url)
    {
        // Checking the location as well as readyState keeps a previous, already complete page from
        // passing the wait.
        const QString loaded = url.toString() + QStringLiteral("|complete");
        return QTest::qWaitFor(
            [&] {
                return !area().view()->page()->isLoading()
                       && runJavaScript(QStringLiteral("location.href + '|' + document.readyState")) == loaded;
            },
            kPageTimeoutMs);
    }

    // runJavaScript answers later, so a local event loop waits for the callback. The timer ends
    // the wait after kPageTimeoutMs and then returns an invalid QVariant.
    QVariant runJavaScript(const QString& script)
    {
        QVariant result;
        QEventLoop loop;
        area().view()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            loop.quit();
        });
        QTimer::singleShot(kPageTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        return result;
    }

};

// The report is written beside the source as its name plus "_result.html", e.g. lesson.txt gives
// lesson_result.html. No message is shown, the box is ticked, the view is shown and the hint is
// marked as used.
TEST_F(CompareAreaTest, AReportIsWrittenShownRenderedInItsColoursAndTheBoxTicked)
{
    const QString source = path("lesson.txt");
    writeBytes(source, "abcde \xcc\xfd\xd0\xb4\r\n");  // "听写" in GBK
    ui().txtBody->setPlainText(QStringLiteral("aXbcY 听写"));
    const QString report = path("lesson_result.html");
    compareWith([&](FrmCompare& dialog) {
        dialog.ui.txtSourcePath->setText(source);
        dialog.cmdGenerate_Click();
    });

    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(ui().chkShowWbBody->isChecked());
    EXPECT_TRUE(ui().wbBody->isVisible());
    EXPECT_TRUE(state().wbHintShown);
    EXPECT_TRUE(ui().txtUseHint->isHidden());
    EXPECT_EQ(area().shownPath(), report);
    ASSERT_TRUE(waitForPage(QUrl::fromLocalFile(report)));

    const QString colours = runJavaScript(QStringLiteral(
        "['r:i', 'r:d', 'r:r'].map(t => getComputedStyle(document.getElementsByTagName(t)[0]).color).join('|')"))
                                .toString();
    // The first r:i, r:d and r:r elements must render blue, red and green.
    EXPECT_EQ(colours, QStringLiteral("rgb(0, 0, 255)|rgb(255, 0, 0)|rgb(0, 128, 0)"));
    // The page is decoded by its own GBK meta charset.
    EXPECT_TRUE(runJavaScript(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("听写")));
}

// The first opening ends with cmdClose_Click and the second with close(). The second opening still
// sees the fields while the third sees them blank, so only close() discards them.
TEST_F(CompareAreaTest, FieldsPersistAcrossOpeningsUntilTheCloseBoxDiscardsThem)
{
    writeBytes(path("lesson.txt"), "abc");
    compareWith([&](FrmCompare& dialog) {
        dialog.ui.txtSourcePath->setText(path("lesson.txt"));
        dialog.ui.chkWriteSource->setChecked(false);
        dialog.cmdClose_Click();
    });
    compareWith([&](FrmCompare& dialog) {
        EXPECT_EQ(dialog.ui.txtSourcePath->text(), path("lesson.txt"));
        EXPECT_EQ(dialog.ui.txtResultPath->text(), path("lesson_result.html"));
        EXPECT_FALSE(dialog.ui.chkWriteSource->isChecked());
        dialog.close();
    });
    compareWith([&](FrmCompare& dialog) {
        EXPECT_TRUE(dialog.ui.txtSourcePath->text().isEmpty());
        EXPECT_TRUE(dialog.ui.txtResultPath->text().isEmpty());
        EXPECT_TRUE(dialog.ui.chkWriteSource->isChecked());
        dialog.cmdClose_Click();
    });
    EXPECT_FALSE(ui().chkShowWbBody->isChecked());
    EXPECT_FALSE(area().hasView()) << "nothing to show, so no browser was started";

    // A comparison was opened, so ticking the box shows no hint.
    ui().chkShowWbBody->click();
    EXPECT_TRUE(ui().txtUseHint->isHidden());
}

TEST_F(CompareAreaTest, TickingSplitsTheFrameAndShowsTheHintOnlyOnce)
{
    const QRectF frame = geometry(ui().frameBody);
    ui().chkShowWbBody->click();
    // The text box takes half the frame less 10, and the view starts 10 below the middle. A frame
    // 6000 high gives a text box 2990 high and a view from 3010, 2990 high.
    EXPECT_DOUBLE_EQ(geometry(ui().txtBody).height(), frame.height() / 2 - 10);
    EXPECT_DOUBLE_EQ(geometry(ui().wbBody).top(), frame.height() / 2 + 10);
    EXPECT_DOUBLE_EQ(geometry(ui().wbBody).height(), frame.height() / 2 - 10);
    EXPECT_TRUE(ui().wbBody->isVisible());
    EXPECT_EQ(window->focusWidget(), ui().txtBody);
    EXPECT_NEAR(parseLayoutRecord(MainWindowLayout::record(ui().wbBody)).height, frame.height() / 2 - 10, 1);

    ASSERT_TRUE(ui().txtUseHint->isVisible());
    EXPECT_EQ(ui().txtUseHint->toPlainText(), QStringLiteral("对比区\n（鼠标右键操作）"));
    EXPECT_EQ(ui().txtUseHint->font().pointSizeF(), 15);
    const QRectF hint = geometry(ui().txtUseHint);
    EXPECT_NEAR(hint.center().x(), frame.center().x(), 1);
    // The hint's top lies 300 above the middle of the view, measured from the frame's top.
    EXPECT_DOUBLE_EQ(hint.top(), frame.height() / 2 + 10 + frame.top() + (frame.height() / 2 - 10) / 2 - 300);
    EXPECT_TRUE(state().wbHintShown);

    ui().chkShowWbBody->click();
    EXPECT_DOUBLE_EQ(geometry(ui().txtBody).height(), frame.height());
    EXPECT_TRUE(ui().wbBody->isHidden());
    EXPECT_TRUE(ui().txtUseHint->isHidden());
    EXPECT_NEAR(parseLayoutRecord(MainWindowLayout::record(ui().txtBody)).height, frame.height(), 1);

    // The hint flag is already set, so ticking again shows no hint.
    ui().chkShowWbBody->click();
    EXPECT_TRUE(ui().wbBody->isVisible());
    EXPECT_TRUE(ui().txtUseHint->isHidden());
}

TEST_F(CompareAreaTest, ThePopupMenuIsTheProgramsOwnAndZoomStopsAtBothEnds)
{
    QStringList items;
    for (const QAction* action : area().menu.wbBody_Menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, QStringList({"打开原文或对比结果(&O)", "-", "查找(&F)", "-", "复制(&C)", "-", "字体放大(&I)",
                                  "字体缩小(&O)"}));

    QWebEngineView* view = area().view();
    EXPECT_EQ(view->contextMenuPolicy(), Qt::CustomContextMenu);
    // Emitting the signal stands in for a right click on the view.
    emit view->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(area().menu.wbBody_Menu->isVisible());
    area().menu.wbBody_Menu->hide();

    QAction* zoomIn = area().menu.wbBody_zoomIn;
    QAction* zoomOut = area().menu.wbBody_zoomOut;
    // Levels run from 0 to 4, starting at 2. Triggering an item at its end leaves the level
    // unchanged, and the item stays disabled.
    EXPECT_EQ(area().textLevel(), 2);
    const struct {
        QAction* item;
        int level;
        bool inEnabled;
        bool outEnabled;
    } steps[] = {
        {zoomIn, 3, true, true},   {zoomIn, 4, false, true},  {zoomIn, 4, false, true},
        {zoomOut, 3, true, true},  {zoomOut, 2, true, true},  {zoomOut, 1, true, true},
        {zoomOut, 0, true, false}, {zoomOut, 0, true, false}, {zoomIn, 1, true, true},
    };
    for (const auto& s : steps) {
        s.item->trigger();
        EXPECT_EQ(area().textLevel(), s.level);
        EXPECT_DOUBLE_EQ(view->zoomFactor(), zoomFactorForLevel(s.level));
        EXPECT_EQ(zoomIn->isEnabled(), s.inEnabled) << s.level;
        EXPECT_EQ(zoomOut->isEnabled(), s.outEnabled) << s.level;
    }
    EXPECT_EQ(levelForZoomFactor(1.1), 2);
    EXPECT_EQ(levelForZoomFactor(5.0), 4);
    // Factors beyond either end map to the nearest end level.
    EXPECT_EQ(levelForZoomFactor(0.1), 0);
}

TEST_F(CompareAreaTest, AnOpenedTextFileIsShownAsPlainTextDecodedByOurRulesAndCanBeSearchedAndCopied)
{
    ui().chkShowWbBody->click();
    ui().txtFileName->setText(path("song.mp3"));
    const QString text = path("source.txt");
    // GBK bytes: "对比 <b>原文</b> 对比"
    writeBytes(text, "\xb6\xd4\xb1\xc8 <b>\xd4\xad\xce\xc4</b>\r\n\xb6\xd4\xb1\xc8");
    // One scripted answer per open dialog. The media file is refused and leaves nothing shown, and
    // the text file is then opened.
    dialogs.paths = {path("song.mp3"), text};
    area().menu.wbBody_openFile->trigger();
    EXPECT_TRUE(area().shownPath().isEmpty()) << "the media file is not opened here";
    area().menu.wbBody_openFile->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("打开"));
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("原文或对比结果(*.txt,*.html)|*.txt;*.html|原文(*.txt)|*.txt|"
                                                     "对比结果(*.html)|*.html|所有文件(*.*)|*.*"));
    EXPECT_EQ(area().shownPath(), text);
    ASSERT_TRUE(waitForPage(QUrl::fromLocalFile(text)));
    // The tags come through as literal text, the GBK bytes decode to Chinese and CRLF becomes one
    // line break, so the file is shown as plain text, not as HTML.
    EXPECT_EQ(runJavaScript(QStringLiteral("document.body.innerText")).toString(),
              QStringLiteral("对比 <b>原文</b>\n对比"));
    EXPECT_EQ(runJavaScript(QStringLiteral("document.getElementsByTagName('b').length")).toInt(), 0);

    area().menu.wbBody_search->trigger();
    ASSERT_TRUE(area().findBar()->isVisible());
    EXPECT_EQ(window->focusWidget(), area().findBox());
    const struct {
        const char* what;
        const char* status;
    } finds[] = {{"对比", "1/2"}, {"没有", "找不到“没有”"}};
    for (const auto& f : finds) {
        area().findBox()->setText(QString::fromUtf8(f.what));
        QTest::keyClick(area().findBox(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !area().findStatus()->text().isEmpty(); }, kPageTimeoutMs));
        EXPECT_EQ(area().findStatus()->text(), QString::fromUtf8(f.status));
    }
    QTest::keyClick(area().findBox(), Qt::Key_Escape);
    EXPECT_TRUE(area().findBar()->isHidden());

    // Clearing first keeps old clipboard text from passing the wait. The copied text keeps the
    // tags as shown.
    QApplication::clipboard()->clear();
    area().view()->page()->triggerAction(QWebEnginePage::SelectAll);
    area().menu.wbBody_copy->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QApplication::clipboard()->text().contains(QStringLiteral("<b>原文</b>")); }, kPageTimeoutMs));
}

// The same rule as the comparison dialog's: ".html" in the file's own name.
TEST_F(CompareAreaTest, AFileIsShownAsAReportOnlyWhenItsOwnNameSaysSo)
{
    // A folder named x.html puts ".html" in the path but not in the file's own name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("x.html")));
    const struct {
        const char* name;
        bool rendered;
    } cases[] = {
        {"r.html.bak", true}, {"notes.htm", false}, {"NOTES.HTML", false}, {"x.html/notes.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        writeBytes(file, "<html><head><meta http-equiv=Content-Type content='text/html;charset=gb2312'></head>"
                         "<body><b>bold</b>\xcc\xfd\xd0\xb4</body></html>");  // "听写" in GBK
        area().navigate(file);
        EXPECT_EQ(area().shownPath(), file);
        ASSERT_TRUE(waitForPage(QUrl::fromLocalFile(file)));
        EXPECT_EQ(runJavaScript(QStringLiteral("document.getElementsByTagName('b').length")).toInt(),
                  c.rendered ? 1 : 0);
        const QString shown = runJavaScript(QStringLiteral("document.body.innerText")).toString();
        if (c.rendered)
            EXPECT_EQ(shown, QStringLiteral("bold听写"));
        else
            EXPECT_TRUE(shown.contains(QStringLiteral("<b>bold</b>听写"))) << shown.toStdString();
    }
}

// As the browser reads them: a title is plain text, a replaced line break shows its mark.
TEST_F(CompareAreaTest, ReplacedLineBreaksAreReadableInTheRenderedReport)
{
    // A source line break typed as x, and a source z typed as a line break. The first must show
    // the break mark and its break with "x" as the title, and the second must show "z" with a line
    // break as the title.
    const std::vector<AlignmentStep> steps = {
        {AlignmentKind::Match, U'a', U'a'},
        {AlignmentKind::Replacement, U'\n', U'x'},
        {AlignmentKind::Replacement, U'z', U'\n'},
    };
    const QString report = path("breaks_result.html");
    writeBytes(report, encodeReport(reportText(reportBody(steps, {}, {}, {false, false}), summarize(steps), {})));
    area().navigate(report);
    ASSERT_TRUE(waitForPage(QUrl::fromLocalFile(report)));
    EXPECT_EQ(runJavaScript(QStringLiteral("[...document.getElementsByTagName('r:r')]"
                                           ".map(e => e.title + '|' + e.innerText).join('/')"))
                  .toString(),
              QStringLiteral("x|↵\n/\n|z"));
    // No title may carry a "<".
    EXPECT_EQ(runJavaScript(QStringLiteral("document.querySelectorAll('[title*=\"<\"]').length")).toInt(), 0);
}

// Beyond what the engine takes inline (2 MB): shown through a file of its own.
TEST_F(CompareAreaTest, ABookLengthTextIsShownWholeAndAnUnreadableFileChangesNothing)
{
    QByteArray book;
    // 400000 characters, then CRLF and two more, give an innerText of 400003 characters once the
    // CRLF reads as one break.
    for (int i = 0; i < 400000; ++i)
        book += "\xd7\xd6";  // "字" in GBK
    book += "\r\n\xbd\xe1\xce\xb2";  // "结尾"
    const QString text = path("book.txt");
    writeBytes(text, book);
    area().navigate(text);
    EXPECT_EQ(area().shownPath(), text);
    // The page fills in later. The last four characters match only once the whole text has
    // arrived.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return runJavaScript(QStringLiteral("document.body ? document.body.innerText.slice(-4) : ''")).toString()
                   == QStringLiteral("字\n结尾");
        },
        kPageTimeoutMs));
    EXPECT_EQ(runJavaScript(QStringLiteral("document.body.innerText.length")).toInt(), 400003);

    // A file that cannot be read leaves the shown path as it was.
    area().navigate(path("missing.txt"));
    EXPECT_EQ(area().shownPath(), text);
}

}  // namespace
}  // namespace tingxie
