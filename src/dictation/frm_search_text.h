#pragma once

#include "dictation/text_search.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tingxie {

class FrmMain;

// "查找": finds text in the dictation box. Modeless and owned by the main
// window; made once and then only hidden, so the search text and the
// direction last while the program runs.
class FrmSearchText : public QDialog {
    Q_OBJECT
public:
    explicit FrmSearchText(FrmMain& window);

    // Shows the find dialog of window, making it on first use, with the
    // focus in the search text. Returns that dialog.
    static FrmSearchText& btnSearchText_Click(FrmMain& window);

    // Finds the next match and selects it in txtBody.
    void OKButton_Click();
    void CancelButton_Click();

    QLabel* Label1 = nullptr;
    QLineEdit* txtToSearch = nullptr;
    QGroupBox* frameDirection = nullptr;
    QRadioButton* optHead = nullptr;
    QRadioButton* optUp = nullptr;
    QRadioButton* optDown = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void createControls();
    SearchDirection direction() const;
    void selectInBody(qsizetype start, qsizetype length);
    void focusBody();

    FrmMain& window_;
};

}  // namespace tingxie
