#pragma once

#include "app/dialogs.h"

namespace tingxie::bench {

// Message boxes would block a benchmark; none is expected.
class SilentDialogs : public Dialogs {
public:
    void message(QWidget*, const QString&, const QString&) override {}
    Answer askYesNo(QWidget*, const QString&, const QString&, Answer) override { return Answer::No; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// main() of the benchmarks that need windows: one QApplication on the offscreen platform.
int runWindowBenchmarks(int argc, char** argv);

}  // namespace tingxie::bench
