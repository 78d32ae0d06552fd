#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "app/platform_choice.h"
#include "app/program_info.h"
#include "app/qt_setup.h"
#include "app/settings_store.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "dictation/dictation_recovery.h"
#include "input/x11_global_keys.h"
#include "playback/frm_show_video.h"
#include "playback/mpris_service.h"
#include "playback/mpv_media_player.h"
#include "playback/mpv_video_widget.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <clocale>
#include <unistd.h>

int main(int argc, char** argv)
{
    using namespace tingxie;
    // The compare area's browser engine refuses to run as root with its sandbox.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    enableBrowserAccessibility();
    // On Wayland with XWayland the program runs as an X11 client (global keys, tested window behaviour).
    preferX11OnXWayland();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tingxie"));
    QApplication::setApplicationVersion(versionLabel());
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    installQtChineseTranslations(app);
    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");

    const QString commandLine = commandLineText(QCoreApplication::arguments().mid(1));
    FrmMain* runningWindow = nullptr;
    SingleInstance instance(SingleInstance::serverNameForThisSession(), [&runningWindow](const QString& filePath) {
        if (runningWindow)
            runningWindow->revealForSecondStart(filePath);
    });
    if (instance.claim(handOverPath(commandLine, QDir::currentPath())) == SingleInstance::Start::HandedOver)
        return 0;

    SettingsStore settings(SettingsStore::locate(QCoreApplication::applicationDirPath()));
    QtDialogs dialogs;
    MpvMediaPlayer player;
    // Declared after the player: the video window and its render context go first.
    FrmMain mainWindow(settings, dialogs, player);
    mainWindow.videoWindow().setSurface(new MpvVideoWidget(player));
    X11GlobalKeys globalKeys;
    mainWindow.setGlobalKeys(&globalKeys);
    MprisService mediaKeys(mainWindow);
    mainWindow.setCommandLine(commandLine);
    runningWindow = &mainWindow;
    // Unsaved dictation outlives a crash, a kill and the end of the desktop session.
    mainWindow.keepRecoveryCopies(recoveryFolder());
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &mainWindow, [&mainWindow](int signalNumber) {
        mainWindow.recovery()->writeBeforeTheEnd();
        TerminationSignals::endWith(signalNumber);
    });
    QObject::connect(&mainWindow, &FrmMain::finished, &app, [] { QCoreApplication::exit(0); });

    FrmSplash splash(mainWindow, settings);
    splash.show();
    return QApplication::exec();
}
