/*
 * Shows a frameless splash with the program title and version, centred on the primary screen, and
 * then hands over to the main window. A single-shot timer started in the constructor, a key press
 * and a mouse press all lead to openMainWindow, and the done_ flag lets it run only once. Settings
 * are loaded into the main window's state on the first show, or in openMainWindow if that comes
 * first. settingsRead_ keeps loadStartupSettings to a single call.
 */
#include "app/frm_splash.h"

#include "app/frm_main.h"
#include "app/program_info.h"
#include "app/startup_settings.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tingxie {

FrmSplash::FrmSplash(FrmMain& mainWindow, SettingsStore& settings, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      mainWindow_(mainWindow),
      settings_(settings),
      lblProductName_(new QLabel(programTitle(), this)),
      lblVersion_(new QLabel(versionLabel(), this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(programTitle());
    lblProductName_->setObjectName(QStringLiteral("lblProductName"));
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));

    QFont titleFont = lblProductName_->font();
    titleFont.setPointSize(26);
    titleFont.setBold(true);
    lblProductName_->setFont(titleFont);
    lblProductName_->setAlignment(Qt::AlignCenter);
    lblVersion_->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(lblProductName_);
    layout->addWidget(lblVersion_);
    layout->addStretch();
    // The selector matches both the class and the object name. WA_StyledBackground is needed so a
    // plain QWidget subclass paints this background.
    setStyleSheet(QStringLiteral("FrmSplash, #frmSplash { border: 2px solid #3a6ea5; background: #f4f8fc; }"));
    setAttribute(Qt::WA_StyledBackground);
    resize(420, 220);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        // On an available area of 1920 x 1040 at the origin, the 420 x 220 frame gets its top-left
        // at (750, 410).
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    timer_.setSingleShot(true);
    timer_.setInterval(kShowMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &FrmSplash::openMainWindow);
    // The countdown starts at construction, not at show.
    timer_.start();
}

void FrmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    readSettings();
}

void FrmSplash::readSettings()
{
    if (settingsRead_)
        return;
    settingsRead_ = true;
    // The current date is passed in along with the state to fill.
    loadStartupSettings(settings_, mainWindow_.state(), QDate::currentDate());
}

void FrmSplash::keyPressEvent(QKeyEvent*)
{
    openMainWindow();
}

void FrmSplash::mousePressEvent(QMouseEvent*)
{
    openMainWindow();
}

void FrmSplash::openMainWindow()
{
    if (done_)
        return;
    done_ = true;
    // Stopping the timer keeps a timeout from arriving after an early key press or click.
    timer_.stop();
    // This loads the settings even if the splash was never shown.
    readSettings();
    mainWindow_.showMainWindow();
    close();
}

}  // namespace tingxie
