// The video window with the real libmpv player drawing into an MpvVideoWidget,
// under Xvfb with software OpenGL.
#include "app/frm_main.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "playback/frm_show_video.h"
#include "playback/media_player.h"
#include "playback/mpv_media_player.h"
#include "playback/mpv_video_widget.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tingxie {
namespace {

constexpr int kDeadlineMs = 15000;

// Distinct colours in a region, counted on a coarse grid.
int coloursIn(const QImage& image, const QRect& region)
{
    QSet<QRgb> colours;
    for (int y = region.top(); y <= region.bottom(); y += 4)
        for (int x = region.left(); x <= region.right(); x += 4)
            colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return colours.size();
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

class VideoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<FrmMain>(settings, dialogs, player);
        surface = new MpvVideoWidget(player);
        video().setSurface(surface);
        window->showMainWindow();
        while (window->noticeShowing())  // the status bar shows state texts at once
            window->endNotice();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kDeadlineMs); }

    FrmShowVideo& video() { return window->videoWindow(); }

    // Opens a file through the file name box and waits until it is open.
    void open(const QString& path)
    {
        int opened = 0;
        const auto connection = QObject::connect(&player, &MediaPlayer::openStateChange, [&](int state) {
            opened += state == MediaPlayer::kOpenStateMediaOpen;
        });
        window->ui.txtFileName->setText(path);
        EXPECT_TRUE(waitFor([&] { return opened > 0; })) << path.toStdString();
        QObject::disconnect(connection);
    }

    // The widget's picture once mpv has drawn a frame with many colours into it.
    QImage waitForPicture()
    {
        QImage picture;
        waitFor([&] {
            picture = surface->grabFramebuffer();
            return !picture.isNull() && coloursIn(picture, picture.rect()) >= 8;
        });
        return picture;
    }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("info.ini"))};
    test::ScriptedDialogs dialogs;
    // Declared before the window, so that the render context goes first.
    MpvMediaPlayer player{MpvMediaPlayer::Options{QStringLiteral("null")}};
    std::unique_ptr<FrmMain> window;
    MpvVideoWidget* surface = nullptr;
};

TEST_F(VideoWindowTest, AVideoShowsItsPictureScaledToFitAndASoundFileHidesTheWindow)
{
    const QString clip = test::makeTestVideo(dir.path(), 3);
    const QString tone = test::makeToneWav(dir.path(), 1);
    ASSERT_TRUE(video().isHidden());
    ASSERT_FALSE(surface->hasRenderContext());

    open(clip);
    ASSERT_TRUE(video().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&video()));
    EXPECT_EQ(surface->geometry(), video().rect());
    const QImage still = waitForPicture();
    ASSERT_FALSE(still.isNull());
    ASSERT_GE(coloursIn(still, still.rect()), 8) << "the stopped video shows no picture";

    // The 4:3 picture keeps its aspect in the wider window: black bars left and right.
    const int pictureWidth = still.height() * 4 / 3;
    ASSERT_GT(still.width() - pictureWidth, 40) << still.width() << "x" << still.height();
    const int bar = (still.width() - pictureWidth) / 2;
    EXPECT_TRUE(isBlack(still.pixel(bar / 2, still.height() / 2)));
    EXPECT_TRUE(isBlack(still.pixel(still.width() - bar / 2, still.height() / 2)));
    EXPECT_GE(coloursIn(still, QRect(bar + 4, 0, pictureWidth - 8, still.height())), 8);

    // Playing draws new frames (the test picture has a running counter).
    window->ui.btnStart->click();
    ASSERT_TRUE(waitFor([&] { return player.playState() == MediaPlayer::Playing; }));
    EXPECT_TRUE(waitFor([&] { return surface->grabFramebuffer() != still; }));

    open(tone);
    EXPECT_TRUE(video().isHidden());

    open(test::makeTestVideo(dir.path(), 2, QStringLiteral("second.mp4")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&video()));
    const QImage again = waitForPicture();
    EXPECT_GE(coloursIn(again, again.rect()), 8) << "no picture for a video after a sound file";
}

TEST_F(VideoWindowTest, TheUserClosingTheWindowMinimizesIt)
{
    open(test::makeTestVideo(dir.path(), 2));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&video()));
    EXPECT_FALSE(video().close());
    EXPECT_TRUE(video().isMinimized());
    EXPECT_TRUE(video().isVisible());
}

TEST_F(VideoWindowTest, ThePlayButtonOfTheOnScreenControllerPlaysTheVideo)
{
    open(test::makeTestVideo(dir.path(), 3));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&video()));
    waitForPicture();
    ASSERT_EQ(player.playState(), MediaPlayer::Stopped);

    // The controller's bar lies along the bottom edge, its play button at the left end.
    const QPoint playButton(10, surface->height() - 10);
    QTest::mouseMove(surface, surface->rect().center());
    QTest::mouseMove(surface, playButton);
    QTest::qWait(500);  // the controller comes up on mouse movement
    QTest::mouseClick(surface, Qt::LeftButton, {}, playButton);
    EXPECT_TRUE(waitFor([&] { return player.playState() == MediaPlayer::Playing; }));
    EXPECT_EQ(window->ui.StatusBar1->panelText(1), QStringLiteral("当前状态：正在播放"));
    EXPECT_TRUE(window->ui.Timer1->isActive());
}

}  // namespace
}  // namespace tingxie
