#pragma once

#include "compare/report.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tingxie {

class Dialogs;
struct ComparisonJob;

// What the dialog reads of the dictation.
struct DictationHandle {
    std::function<QString()> text;      // as it stands, with CR LF line breaks
    std::function<QString()> fileName;  // the file it was loaded from or saved to; "" for none
};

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
// so its fields keep their values for the next opening. While a comparison
// runs, "取消(&C)" and Esc stop it and keep the dialog open; the close box
// stops it and closes the dialog. A stopped comparison writes nothing.
class FrmCompare : public QDialog {
    Q_OBJECT
public:
    // The work a comparison does on its worker thread.
    using Comparer = std::function<std::optional<ComparisonReport>(
        const QString& sourceText, const QString& dictationText, ReportSections sections,
        const QString& createdAt, const AlignmentProgress& progress)>;

    FrmCompare(Dialogs& dialogs, DictationHandle dictation, QWidget* parent = nullptr);
    ~FrmCompare() override;

    // buildComparisonReport unless replaced.
    void setComparer(Comparer comparer) { comparer_ = std::move(comparer); }

    CompareControls ui;

    // The report written by the last successful comparison; the caller empties
    // it before each opening.
    QString resultFileName;

    // Closed with the window's close box: the caller throws it away.
    bool isDiscarded() const { return discarded_; }
    // A comparison is running; only "取消(&C)", Esc and the close box respond.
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
    void cancelComparison();
    void setComparing(bool on);
    void warn(const QString& text);

    Dialogs& dialogs_;
    DictationHandle dictation_;
    Comparer comparer_;
    // The running comparison and the loop that waits for it.
    std::shared_ptr<ComparisonJob> job_;
    QEventLoop* waiting_ = nullptr;
    bool comparing_ = false;
    bool discarded_ = false;
};

}  // namespace tingxie
