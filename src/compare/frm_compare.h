#pragma once

#include "compare/report.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tingxie {

class Dialogs;

// The controls of the comparison dialog, named as the program knows them.
struct CompareControls {
    QLabel* Label1 = nullptr;
    QLineEdit* txtSourcePath = nullptr;
    QPushButton* cmdSourcePath = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtResultPath = nullptr;
    QPushButton* cmdResultPath = nullptr;
    QCheckBox* chkWriteSource = nullptr;
    QCheckBox* chkWriteContext = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;
};

// "对比原文": asks for the source text and the report path, compares the
// source with the dictation and writes the report. Both buttons only hide it,
// so its fields keep their values for the next opening.
class FrmCompare : public QDialog {
    Q_OBJECT
public:
    // dictationText gives the dictation as it stands, with CR LF line breaks.
    FrmCompare(Dialogs& dialogs, std::function<QString()> dictationText, QWidget* parent = nullptr);
    ~FrmCompare() override;

    CompareControls ui;

    // The report written by the last successful comparison; the caller empties
    // it before each opening.
    QString resultFileName;

    // Closed with the window's close box: the caller throws it away.
    bool isDiscarded() const { return discarded_; }
    // A comparison is running; the dialog cannot be closed meanwhile.
    bool isComparing() const { return comparing_; }

    void txtSourcePath_Change(const QString& text);
    void cmdSourcePath_Click();
    void cmdResultPath_Click();
    void cmdGenerate_Click();
    void cmdClose_Click();

    void showProgress(std::int64_t count, std::int64_t total);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    bool pathsAccepted();
    std::optional<ComparisonReport> compareInBackground(const QString& sourceText, const QString& dictationText,
                                                        ReportSections sections);
    void setComparing(bool on);
    void warn(const QString& text);

    Dialogs& dialogs_;
    std::function<QString()> dictationText_;
    bool comparing_ = false;
    bool discarded_ = false;
};

}  // namespace tingxie
