#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QStringListModel;
class QThread;

namespace tingxie {

class FrmMain;

// The word hint: while "单词输入提示" is ticked, the words of a source text
// that begin with the letters typed so far stand in a list at the caret, and
// Enter or Ctrl+Enter completes the word.
class WordHint : public QObject {
    Q_OBJECT
public:
    explicit WordHint(FrmMain& window);
    ~WordHint() override;

    // The check box changed, by the user or by the program.
    void chkWordsHint_Click();
    // Every key of the dictation box after the window's shortcuts; it never
    // takes the key from the box. Shift state: 1 Shift, 2 Ctrl, 4 Alt.
    void txtBody_KeyDown(int keyCode, int shift);
    // A plain Enter now completes a word instead of breaking the line.
    bool offersWord() const;

    void locateWordIndex();
    void setWordsHintLeft();
    void poslstWordsHint();
    void lstWordsHint_DblClick();
    void lstWordsHint_KeyDown(int keyCode, int shift);
    void lblWordsHintLeft_DblClick() { lstWordsHint_DblClick(); }
    void txtUseHint_MouseDown(Qt::MouseButton button);

    const QStringList& words() const { return words_; }
    int selectedIndex() const;
    int topRow() const;
    bool isBuilding() const { return building_; }
    const QString& wordsSourceFileName() const { return wordsSourceFileName_; }

    // Where the Caps Lock state comes from: the keyboard, unless a test says otherwise.
    void setCapsLockState(std::function<bool()> capsLockOn) { capsLockOn_ = std::move(capsLockOn); }

signals:
    // A word list built from a source text is in the list.
    void wordListBuilt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpControls();
    void turnOff();
    // Where the "打开原文" dialog starts.
    QString sourceSuggestion() const;
    void startBuild(const QString& text);
    void takeWordList(const QStringList& words);
    void showUsageHint();
    void enterCompletion();
    void ctrlEnterCompletion();
    void typeIntoBody(int backspaces, const QString& text);
    void selectEntry(int index);
    void setTopRow(int row);
    QString selectedEntry() const;

    FrmMain& window_;
    QStringListModel* model_ = nullptr;
    QStringList words_;
    bool autoCompleting_ = false;
    bool useHintShown_ = false;
    QString wordsSourceFileName_;
    std::function<bool()> capsLockOn_;
    // A hidden list cannot scroll yet; its top row is set when it shows.
    std::optional<int> pendingTopRow_;
    QList<QThread*> builders_;
    int latestBuild_ = 0;
    bool building_ = false;
};

}  // namespace tingxie
