#pragma once

#include <QObject>
#include <QStringList>

namespace tingxie {

class FrmMain;

// Files dropped anywhere on the main window: a text file becomes or joins
// the dictation, any other file becomes the media file.
class FileDrop : public QObject {
    Q_OBJECT
public:
    explicit FileDrop(FrmMain& window);

    // Handles the names one after another, in the order given.
    void openDroppedFiles(const QStringList& paths);
    void openDroppedFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openTextFile(const QString& path);

    FrmMain& window_;
};

// Whether a dropped file is taken as dictation text: its own name ends in ".txt".
bool isDroppedTextFile(const QString& path);

}  // namespace tingxie
