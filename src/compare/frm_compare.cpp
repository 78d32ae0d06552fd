/*
 * Runs the comparison dialog, which checks a source path and a report path, compares the source
 * file's text with the dictation on a worker thread and writes the encoded report.
 * cmdGenerate_Click validates with pathsAccepted, reads the source, then calls
 * compareInBackground. That starts a thread and runs a local QEventLoop whose timer polls the
 * shared ComparisonJob for progress until the worker sets finished. job_ and waiting_ hold the job
 * and the loop only while that loop runs, so reject and closeEvent can stop it through
 * cancelComparison. On success the path goes to resultFileName and the dialog is accepted.
 */
#include "compare/frm_compare.h"

#include "app/dialogs.h"
#include "app/text_files.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <new>
#include <thread>

namespace tingxie {

namespace {

const QString kNoticeTitle = QStringLiteral("注意：");
// Milliseconds between progress refreshes. The poll also notices the finished flag at this pace if
// the worker's queued quit has not ended the loop first.
constexpr int kProgressPollMs = 30;

// Sets the object name and returns the same pointer, so a control is created, named and stored in
// one expression.
template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

// What the worker thread and the dialog share while a comparison runs.
struct ComparisonJob {
    // The worker's progress callback overwrites done and total, and the poll on the GUI thread
    // reads them to draw the bar.
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
    // Set on the GUI thread. The progress callback returns its negation, so the comparer sees
    // false and stops.
    std::atomic<bool> cancelled{false};
    // Stored by the worker only after report or one of the failure flags has been written. The
    // poll quits the loop once it reads it true.
    std::atomic<bool> finished{false};
    std::optional<ComparisonReport> report;  // written by the worker before finished
    // These two plain flags and report are read by the GUI thread only after worker.join().
    bool outOfMemory = false;
    bool failed = false;
};

// comparer_ starts as buildComparisonReport until setComparer replaces it. The controls must exist
// before the five signal connections, so createControls comes first.
FrmCompare::FrmCompare(Dialogs& dialogs, DictationHandle dictation, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), dictation_(std::move(dictation)), comparer_(&buildComparisonReport)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("对比原文"));
    createControls();
    connect(ui.txtSourcePath, &QLineEdit::textChanged, this, &FrmCompare::txtSourcePath_Change);
    connect(ui.cmdSourcePath, &QPushButton::clicked, this, &FrmCompare::cmdSourcePath_Click);
    connect(ui.cmdResultPath, &QPushButton::clicked, this, &FrmCompare::cmdResultPath_Click);
    connect(ui.cmdGenerate, &QPushButton::clicked, this, &FrmCompare::cmdGenerate_Click);
    connect(ui.cmdClose, &QPushButton::clicked, this, &FrmCompare::cmdClose_Click);
}

FrmCompare::~FrmCompare() = default;

void FrmCompare::createControls()
{
    ui.Label1 = named(new QLabel(QStringLiteral("原文所在的文件："), this), "Label1");
    ui.txtSourcePath = named(new QLineEdit(this), "txtSourcePath");
    ui.cmdSourcePath = named(new QPushButton(QStringLiteral("浏览.."), this), "cmdSourcePath");
    ui.Label2 = named(new QLabel(QStringLiteral("对比结果保存在："), this), "Label2");
    ui.txtResultPath = named(new QLineEdit(this), "txtResultPath");
    ui.cmdResultPath = named(new QPushButton(QStringLiteral("浏览.."), this), "cmdResultPath");
    ui.chkWriteSource = named(new QCheckBox(QStringLiteral("同时写入原文"), this), "chkWriteSource");
    ui.chkWriteContext = named(new QCheckBox(QStringLiteral("同时写入听写内容"), this), "chkWriteContext");
    ui.ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ui.cmdGenerate = named(new QPushButton(QStringLiteral("开始对比(&G)"), this), "cmdGenerate");
    ui.cmdClose = named(new QPushButton(QStringLiteral("取消(&C)"), this), "cmdClose");

    // The captions name the path boxes for screen readers.
    ui.Label1->setBuddy(ui.txtSourcePath);
    ui.Label2->setBuddy(ui.txtResultPath);
    // The checkbox defaults match ReportSections' defaults: source text included, dictation text
    // not.
    ui.chkWriteSource->setChecked(true);
    // The 0 to 100 range lasts only until the first showProgress sets its own maximum.
    ui.ProgressBar1->setRange(0, 100);
    ui.ProgressBar1->setValue(0);
    ui.cmdGenerate->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(ui.Label1, 0, 0, 1, 2);
    grid->addWidget(ui.txtSourcePath, 1, 0);
    grid->addWidget(ui.cmdSourcePath, 1, 1);
    grid->addWidget(ui.Label2, 2, 0, 1, 2);
    grid->addWidget(ui.txtResultPath, 3, 0);
    grid->addWidget(ui.cmdResultPath, 3, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(ui.chkWriteSource);
    checks->addWidget(ui.chkWriteContext);
    checks->addStretch();
    grid->addLayout(checks, 4, 0, 1, 2);
    grid->addWidget(ui.ProgressBar1, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ui.cmdGenerate);
    buttons->addWidget(ui.cmdClose);
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->setColumnMinimumWidth(0, 360);
}

// Every edit of the source path overwrites the result path with the suggested one, so a result
// path typed earlier is replaced. Example: "/d/text.txt" gives "/d/text_result.html".
void FrmCompare::txtSourcePath_Change(const QString& text)
{
    ui.txtResultPath->setText(reportPathFor(text));
}

// An empty path means the file dialog was cancelled, and the field stays as it was. Setting the
// text fires txtSourcePath_Change, so the result path follows.
void FrmCompare::cmdSourcePath_Click()
{
    const QString path =
        dialogs_.openFile(this, QStringLiteral("打开"), QStringLiteral("文本文件|*.txt|所有文件|*.*"));
    if (!path.isEmpty())
        ui.txtSourcePath->setText(path);
}

void FrmCompare::cmdResultPath_Click()
{
    // The current result path is passed as the starting name of the save dialog.
    const QString path = dialogs_.saveFile(this, QStringLiteral("保存"), QStringLiteral("HTML文件|*.html"),
                                           ui.txtResultPath->text());
    if (!path.isEmpty())
        ui.txtResultPath->setText(path);
}

void FrmCompare::warn(const QString& text)
{
    dialogs_.message(this, text, kNoticeTitle);
}

// Stops at the first failing check and warns about it. The checks run in this order: both paths
// given, the result name contains ".html", the source exists, and the result is neither the source
// nor the dictation file. Last, an existing result file needs an explicit Yes to be overwritten.
bool FrmCompare::pathsAccepted()
{
    const QString source = ui.txtSourcePath->text();
    const QString result = ui.txtResultPath->text();
    if (source.isEmpty()) {
        warn(QStringLiteral("请指定原文所在的文件路径！"));
        return false;
    }
    if (result.isEmpty()) {
        warn(QStringLiteral("请指定要保存的结果文件路径！"));
        return false;
    }
    if (!isReportFileName(result)) {
        warn(QStringLiteral("结果文件必须以html为后缀，否则无法正常显示"));
        return false;
    }
    if (!QFileInfo::exists(source)) {
        warn(QStringLiteral("原文文件不存在，请重新指定!"));
        return false;
    }
    // With no fileName function set, an empty name is passed as the dictation's path.
    const QString conflict =
        reportPathConflict(result, source, dictation_.fileName ? dictation_.fileName() : QString());
    if (!conflict.isEmpty()) {
        warn(conflict);
        return false;
    }
    return !QFileInfo::exists(result)
           || dialogs_.askYesNo(this, QStringLiteral("结果文件已经存在，是否要覆盖已有文件？"), kNoticeTitle,
                                  Dialogs::Answer::No)
                  == Dialogs::Answer::Yes;
}

// Returns at once while a comparison runs, since compareInBackground's nested loop still delivers
// events to this dialog. Paths are read after validation.
void FrmCompare::cmdGenerate_Click()
{
    if (comparing_ || !pathsAccepted())
        return;
    const QString sourcePath = ui.txtSourcePath->text();
    const QString resultPath = ui.txtResultPath->text();
    QString sourceText;
    QString reason;
    if (!readSourceText(sourcePath, &sourceText, &reason)) {
        warn(QStringLiteral("读取原文文件失败：%1\n%2").arg(sourcePath, reason));
        return;
    }
    const ReportSections sections{ui.chkWriteSource->isChecked(), ui.chkWriteContext->isChecked()};
    // nullopt covers a cancelled run, a comparer that stopped on its progress callback, and the
    // out-of-memory and failure cases that compareInBackground has already warned about. In every
    // such case nothing is written.
    const std::optional<ComparisonReport> report = compareInBackground(sourceText, dictation_.text(), sections);
    if (!report) {
        ui.ProgressBar1->setValue(0);
        return;
    }
    if (!writeFileAtomically(resultPath, report->bytes, &reason)) {
        ui.ProgressBar1->setValue(0);
        warn(QStringLiteral("保存结果文件失败：%1\n%2").arg(resultPath, reason));
        return;
    }
    // The path is recorded only after the file is fully written.
    resultFileName = resultPath;
    ui.ProgressBar1->setValue(0);
    accept();
}

// The alignment runs on a worker thread over copies of both texts, so the
// window keeps repainting and nothing the user does can change what is compared.
std::optional<ComparisonReport> FrmCompare::compareInBackground(const QString& sourceText,
                                                                const QString& dictationText,
                                                                ReportSections sections)
{
    // Taken on the GUI thread before the work starts, so the report shows when the comparison
    // began.
    const QString createdAt = reportTimestamp(QDateTime::currentDateTime());
    // Shared by this frame, the worker lambda and job_. The worker holds its own copy, so the job
    // outlives whichever side finishes last.
    auto job = std::make_shared<ComparisonJob>();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kProgressPollMs);
    // The lambda reaches job and loop by reference. Both are locals that stay alive until the
    // worker has been joined below.
    connect(&poll, &QTimer::timeout, &loop, [this, &job, &loop] {
        showProgress(job->done, job->total);
        if (job->finished)
            loop.quit();
    });

    // Published before the loop runs, so that reject and closeEvent, delivered by the nested loop,
    // can find the job and the loop to cancel.
    job_ = job;
    waiting_ = &loop;
    setComparing(true);
    std::thread worker([job, comparer = comparer_, sourceText, dictationText, sections, createdAt, &loop] {
        try {
            // The callback stores the counts and returns false once cancelled. The comparer takes
            // that as a request to stop and returns nullopt.
            job->report = comparer(sourceText, dictationText, sections, createdAt,
                                   [&job](std::int64_t done, std::int64_t total) {
                                       job->done = done;
                                       job->total = total;
                                       return !job->cancelled.load();
                                   });
        } catch (const std::bad_alloc&) {
            job->outOfMemory = true;
        } catch (const std::exception&) {
            job->failed = true;
        }
        // Set after report or the flags, then a queued quit is posted to the loop on the GUI
        // thread so the wait ends without waiting for the next poll.
        job->finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    poll.start();
    // Returns on the worker's quit, on the poll seeing finished, or on cancelComparison's quit.
    loop.exec();
    // The application may be quitting, which ends every event loop early.
    if (!job->finished)
        job->cancelled = true;
    // The alignment looks at the flag a few hundred times a run, so this is short.
    worker.join();
    // Cleared after the join, so a cancelComparison arriving later finds no job and does nothing.
    waiting_ = nullptr;
    job_.reset();
    setComparing(false);

    // Cancelled means nothing is written, even if the work ended meanwhile.
    if (job->cancelled)
        return std::nullopt;
    // Failure leaves report empty, so after the warning the return below gives nullopt.
    if (job->outOfMemory)
        warn(QStringLiteral("内存不足，无法完成对比。"));
    else if (job->failed)
        warn(QStringLiteral("对比出错，没有生成结果文件。"));
    return std::move(job->report);
}

// Does nothing when no comparison runs. Otherwise it raises the flag for the worker's next
// progress callback and quits the waiting loop, so compareInBackground goes on to join.
void FrmCompare::cancelComparison()
{
    if (!job_)
        return;
    job_->cancelled = true;
    waiting_->quit();
}

// comparing_ is what reject, closeEvent and cmdGenerate_Click consult. Focus moves to the close
// button because the control that had it may now be disabled.
void FrmCompare::setComparing(bool on)
{
    comparing_ = on;
    // "取消(&C)" stays enabled: it stops the run.
    for (QWidget* control : {static_cast<QWidget*>(ui.txtSourcePath), static_cast<QWidget*>(ui.cmdSourcePath),
                             static_cast<QWidget*>(ui.txtResultPath), static_cast<QWidget*>(ui.cmdResultPath),
                             static_cast<QWidget*>(ui.chkWriteSource), static_cast<QWidget*>(ui.chkWriteContext),
                             static_cast<QWidget*>(ui.cmdGenerate)})
        control->setEnabled(!on);
    if (on)
        ui.cmdClose->setFocus();
}

// Example: with total 5,000,000,000, which is above INT_MAX, divisor = 5,000,000,000 /
// 2,147,483,647 + 1 = 3. The maximum becomes 1,666,666,666 and the value count / 3. The maximum is
// at least 1, because a 0 to 0 range makes QProgressBar show a busy indicator.
void FrmCompare::showProgress(std::int64_t count, std::int64_t total)
{
    // The bar counts in int; a larger total is shown to scale.
    const std::int64_t divisor = total > INT_MAX ? total / INT_MAX + 1 : 1;
    ui.ProgressBar1->setMaximum(static_cast<int>(std::max<std::int64_t>(total / divisor, 1)));
    ui.ProgressBar1->setValue(static_cast<int>(count / divisor));
}

// Goes through the reject override, so a running comparison is cancelled instead of the dialog
// being closed.
void FrmCompare::cmdClose_Click()
{
    reject();
}

// "取消(&C)" and Esc: during a comparison they stop it and the dialog stays.
void FrmCompare::reject()
{
    // When idle, QDialog::reject hides the dialog with the Rejected result.
    if (comparing_)
        cancelComparison();
    else
        QDialog::reject();
}

// Every close through the window marks the dialog discarded, running or not. While comparing, the
// reject override would keep the dialog open, so the base reject is called directly after
// cancelling, and the event is accepted.
void FrmCompare::closeEvent(QCloseEvent* event)
{
    discarded_ = true;
    if (comparing_) {
        cancelComparison();
        QDialog::reject();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace tingxie
