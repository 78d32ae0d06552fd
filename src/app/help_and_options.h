#pragma once

#include <QObject>

class QListWidgetItem;

namespace tingxie {

class FrmMain;

// The manual under "使用说明：" and the option list under ">>": both pop up
// on their label and hide again when they lose the focus.
class HelpAndOptions : public QObject {
    Q_OBJECT
public:
    explicit HelpAndOptions(FrmMain& window);

    void initHelpAndOptions();
    void lblHelp_Click();
    void lblOtherOptions_Click();
    void lstOtherOptions_Click();
    void lstOtherOptions_LostFocus();

    bool isOptionChecked(int index) const;
    void setOptionChecked(int index, bool checked);

signals:
    void globalControlChanged(bool on);
    void subtitleWindowWanted(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A click on an entry's text ticks it as a click on its box does.
    void entryClicked(QListWidgetItem* item);

    FrmMain& window_;
    QListWidgetItem* pressedEntry_ = nullptr;
    int pressedState_ = 0;
};

}  // namespace tingxie
