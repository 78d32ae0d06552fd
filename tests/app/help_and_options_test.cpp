// The manual and the option list of the main window.
#include "app/clickable_label.h"
#include "app/frm_main.h"
#include "app/help_and_options.h"
#include "app/help_text.h"
#include "app/settings_store.h"
#include "app/twips.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>


namespace tingxie {
namespace {

// Each test opens the main window and waits until it is active, because the focus checks below
// need an active window.
class HelpAndOptionsTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openWindow());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    HelpAndOptions& options() { return window->helpAndOptions(); }

};

TEST_F(HelpAndOptionsTest, TheLoadFillsTheManualOptionsAndCaptions)
{
    // The manual is compared after CRLF pairs become LF, the form in which the text box is
    // expected to return it.
    EXPECT_EQ(ui().txtHelp->toPlainText(), manualText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // What this player really plays, not the formats of another platform's player.
    EXPECT_TRUE(ui().txtHelp->toPlainText().contains(
        QStringLiteral("\n    视频播放：支持主流的视频文件的播放（常见的音视频格式，此软件都能播放）\n")));
    // Four entries in the order of optionEntries; the arrow-key and subtitle options start
    // unticked, the global-control and hide-key options ticked, and the window state mirrors them.
    ASSERT_EQ(ui().lstOtherOptions->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ui().lstOtherOptions->item(i)->text(), optionEntries()[i]);
    EXPECT_FALSE(options().isOptionChecked(kOptionArrowKeys));
    EXPECT_FALSE(options().isOptionChecked(kOptionSubtitles));
    EXPECT_TRUE(options().isOptionChecked(kOptionGlobalControl));
    EXPECT_TRUE(options().isOptionChecked(kOptionHideKey));
    EXPECT_TRUE(window->state().globalControl);
    EXPECT_FALSE(window->state().arrowKeyControl);
    EXPECT_EQ(window->state().mediaFileFilter, mediaFileFilter());
    EXPECT_EQ(ui().lblFileToPlay->text(), QStringLiteral("音视频文件名："));
    EXPECT_EQ(ui().sliderRate->minimum(), -3);
    EXPECT_EQ(ui().sliderRate->maximum(), 3);
}

TEST_F(HelpAndOptionsTest, TheManualOpensOnItsLabelAndClosesWhenTheFocusLeaves)
{
    options().lblHelp_Click();
    EXPECT_TRUE(ui().txtHelp->isVisible());
    EXPECT_TRUE(ui().txtHelp->hasFocus());
    // The manual's size is checked in twips: 4500 by 3000, which at 15 twips per pixel is 300 by
    // 200 pixels.
    EXPECT_EQ(twips::geometry(ui().txtHelp).size(), QSizeF(4500, 3000));
    ui().txtBody->setFocus();
    EXPECT_TRUE(ui().txtHelp->isHidden());
}

TEST_F(HelpAndOptionsTest, TheOptionListAppliesItsSwitchesAndTheSubtitleChoiceOnlyOnLeaving)
{
    // The spies count the two signals: the global-control switch is applied at once, the subtitle
    // choice only when the list loses focus.
    QSignalSpy subtitles(&options(), &HelpAndOptions::subtitleWindowWanted);
    QSignalSpy global(&options(), &HelpAndOptions::globalControlChanged);

    options().lblOtherOptions_Click();
    ASSERT_TRUE(ui().lstOtherOptions->isVisible());
    EXPECT_TRUE(ui().lstOtherOptions->hasFocus());
    // Every entry shows whole, whatever the font.
    for (int i = 0; i < ui().lstOtherOptions->count(); ++i)
        EXPECT_TRUE(ui().lstOtherOptions->viewport()->rect().contains(
            ui().lstOtherOptions->visualItemRect(ui().lstOtherOptions->item(i))))
            << i;
    options().setOptionChecked(kOptionArrowKeys, true);
    options().setOptionChecked(kOptionSubtitles, true);
    options().setOptionChecked(kOptionGlobalControl, false);
    EXPECT_TRUE(window->state().arrowKeyControl);
    EXPECT_FALSE(window->state().globalControl);
    EXPECT_EQ(global.count(), 1);
    // One tick of the global-control switch gives one signal, while the ticked subtitle option has
    // not yet been announced.
    EXPECT_EQ(subtitles.count(), 0);

    // ">>" again hides the list without applying the subtitle choice.
    options().lblOtherOptions_Click();
    EXPECT_TRUE(ui().lstOtherOptions->isHidden());
    EXPECT_EQ(subtitles.count(), 0);

    // Opening the list again and moving the focus away is the path that emits
    // subtitleWindowWanted, carrying the ticked state as true.
    options().lblOtherOptions_Click();
    ui().txtBody->setFocus();
    EXPECT_TRUE(ui().lstOtherOptions->isHidden());
    ASSERT_EQ(subtitles.count(), 1);
    EXPECT_TRUE(subtitles.first().first().toBool());
}

// A click anywhere on an entry ticks or unticks it once, on its box as on its text.
TEST_F(HelpAndOptionsTest, AClickOnAnEntryTicksIt)
{
    options().lblOtherOptions_Click();
    QListWidget* list = ui().lstOtherOptions;
    // kOptionSubtitles also serves as the row index of its entry.
    QListWidgetItem* subtitlesEntry = list->item(kOptionSubtitles);
    list->scrollToItem(subtitlesEntry);
    const QRect entry = list->visualItemRect(subtitlesEntry);
    // onText lies 4 pixels inside the entry's right edge; onBox lies on the check indicator, 3
    // pixels in from the left plus half the style's indicator width.
    const QPoint onText(entry.right() - 4, entry.center().y());
    const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
    const QPoint onBox(entry.left() + 3 + indicator / 2, entry.center().y());

    // Three clicks alternate the tick, so a click on either spot toggles it exactly once and never
    // twice.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_TRUE(options().isOptionChecked(kOptionSubtitles));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onBox);
    EXPECT_FALSE(options().isOptionChecked(kOptionSubtitles));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_TRUE(options().isOptionChecked(kOptionSubtitles));

    // The switches follow a click as they follow a tick.
    QListWidgetItem* globalEntry = list->item(kOptionGlobalControl);
    list->scrollToItem(globalEntry);
    const QRect global = list->visualItemRect(globalEntry);
    // A click on the global-control entry's text unticks it and switches the window state off at
    // once, without waiting for the list to close.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(global.right() - 4, global.center().y()));
    EXPECT_FALSE(window->state().globalControl);
}

}  // namespace
}  // namespace tingxie
