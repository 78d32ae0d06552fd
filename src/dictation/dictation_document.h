#pragma once

#include <QObject>
#include <QString>

namespace tingxie {

class FrmMain;

// The dictation: the text of txtBody with the file it was last loaded from or
// saved to and whether it changed since; the border drag between the
// dictation box and the compare area below it.
class DictationDocument : public QObject {
    Q_OBJECT
public:
    explicit DictationDocument(FrmMain& window);

    // The dictation as the program saves and compares it: CR LF line breaks,
    // every other character as the box holds it.
    QString text() const;
    // The box's text without changes ('\n' line breaks).
    QString boxText() const;
    // Puts a text into the box as a change of the dictation.
    void setBoxText(const QString& text);
    // Nothing but spaces, or nothing.
    bool isBlank() const;

    // Reads a text file for the dictation; on failure says so ("无法读取文件：")
    // and returns false, changing nothing.
    bool readForDictation(const QString& path, QString* fileText);

    void btnLoad_Click();
    // Afterwards bodyModified is false exactly when the text was written.
    void btnSave_Click();
    void txtBody_Change();
    void txtBody_GotFocus();

    // Border drag; positions in twips in txtBody's coordinates.
    void txtBody_MouseDown(double y);
    void txtBody_MouseMove(double y);
    void txtBody_MouseUp();
    bool isInResizeZone(double y) const;
    void saveBodyLayout();

signals:
    // The dictation matches its file again: loaded or saved.
    void unmodified();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrmMain& window_;
};

}  // namespace tingxie
