#pragma once

class QString;
class QWidget;

namespace tingxie {

class FrmMain;

// Proportional layout of the main window: every control carries the record of
// its designed geometry, and each resize recomputes all controls from the
// records, so that repeated resizing never accumulates rounding.
class MainWindowLayout {
public:
    explicit MainWindowLayout(FrmMain& window);

    static QString record(const QWidget* control);
    static void setRecord(QWidget* control, const QString& record);

    // Records every control's current geometry and font size.
    void writeRecords();

    // Makes room at the bottom for a status bar as high as its font needs; runs
    // once, before the records are written.
    void fitStatusBar();

    // Runs on every resize and on minimize/restore.
    void onResize();

private:
    void layOut();
    void dockStatusBar();

    FrmMain& window_;
};

}  // namespace tingxie
