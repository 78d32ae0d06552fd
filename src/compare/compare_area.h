#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTemporaryDir;
class QWebEngineView;
class QWidget;

namespace tingxie {

class FrmCompare;
class FrmMain;

// The browser's text-size levels, 0 (smallest) to 4 (largest), 2 = 100 %.
constexpr int kSmallestTextLevel = 0;
constexpr int kLargestTextLevel = 4;
double zoomFactorForLevel(int level);
// The level nearest to a zoom factor (the user may have zoomed otherwise).
int levelForZoomFactor(double factor);

// The popup menu of the compare area.
struct CompareAreaMenu {
    QMenu* wbBody_Menu = nullptr;
    QAction* wbBody_openFile = nullptr;
    QAction* wbBody_search = nullptr;
    QAction* wbBody_copy = nullptr;
    QAction* wbBody_zoomIn = nullptr;
    QAction* wbBody_zoomOut = nullptr;
};

// The compare area under the dictation box: a web view inside wbBody showing
// a source text or a comparison report, shown and hidden by chkShowWbBody,
// with its own popup menu. The view is created the first time the area is
// shown or navigated, so the browser engine starts only when it is needed.
class CompareArea : public QObject {
    Q_OBJECT
public:
    explicit CompareArea(FrmMain& window);
    ~CompareArea() override;

    CompareAreaMenu menu;

    void chkShowWbBody_Click();
    // "对比(&C)": the comparison dialog, then the report in the compare area.
    void btnCompare_Click();

    // A report (by its own name, isReportFileName) is rendered as the browser
    // loads it; any other file is decoded by the program's own rules and shown
    // as plain text; "about:blank" and URLs are loaded as they are. A file that
    // cannot be read leaves the area as it was.
    void navigate(const QString& path);
    QString shownPath() const { return shownPath_; }

    void wbBody_openFile();
    void wbBody_search();
    void wbBody_copy();
    void wbBody_zoomIn();
    void wbBody_zoomOut();

    QWebEngineView* view();
    bool hasView() const { return !view_.isNull(); }
    // The text-size level the view has now.
    int textLevel();

    // The find prompt that "查找(&F)" opens above the view.
    QWidget* findBar() const { return findBar_; }
    QLineEdit* findBox() const { return findBox_; }
    QLabel* findStatus() const { return findStatus_; }
    void findNext(bool backward = false);

    FrmCompare& compareDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void createFindBar();
    void showUseHint();
    bool showReport(const QString& path);
    bool showPlainText(const QString& path);
    // page shown with path as its address; one too large to pass inline goes through a file.
    bool showPage(const QByteArray& page, const QString& mimeType, const QString& path);
    void setTextLevel(int level);
    void hideFindBar();

    FrmMain& window_;
    QPointer<QWebEngineView> view_;
    QPointer<FrmCompare> dialog_;
    QWidget* findBar_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QLabel* findStatus_ = nullptr;
    std::unique_ptr<QTemporaryDir> largeTextDir_;
    QString shownPath_;
};

}  // namespace tingxie
