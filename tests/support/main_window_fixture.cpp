#include "support/main_window_fixture.h"

#include "app/startup_settings.h"

#include <QDate>
#include <QTest>

namespace tingxie::test {

bool MainWindowFixture::openWindow(GlobalKeys* globalKeys, bool readSettings)
{
    window.reset();
    window = std::make_unique<FrmMain>(settings, dialogs, player);
    if (readSettings)
        loadStartupSettings(settings, window->state(), QDate::currentDate());
    window->setGlobalKeys(globalKeys);
    if (!recoveryFolder.isEmpty())
        window->keepRecoveryCopies(recoveryFolder);
    window->showMainWindow();
    // Tests read the status bar's state texts at once, not after the start's notices.
    while (window->noticeShowing())
        window->endNotice();
    return QTest::qWaitForWindowExposed(window.get());
}

void MainWindowFixture::settle()
{
    QTest::qWait(5);
}

}  // namespace tingxie::test
