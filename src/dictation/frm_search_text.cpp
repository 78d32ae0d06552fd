/*
 * Builds and runs the modeless find dialog for the main window's dictation box.
 * btnSearchText_Click looks for the dialog among the window's direct children by its object name
 * and creates it only when absent, so each window has one dialog that keeps its input between
 * uses. OKButton_Click takes the box's text and current selection, passes them with the chosen
 * direction to findNextMatch, and on a match selects it in the box and gives the focus back there.
 * That selection is then the starting point of the next click.
 */
#include "dictation/frm_search_text.h"

#include "app/dialogs.h"
#include "app/frm_main.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace tingxie {

namespace {

// The name by which btnSearchText_Click finds an existing dialog. The constructor sets it, so if
// the two disagree a new dialog is made on every click.
constexpr char kObjectName[] = "frmSearchText";

template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

}  // namespace

FrmSearchText::FrmSearchText(FrmMain& window) : QDialog(&window), window_(window)
{
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("查找"));
    // Modeless: the box stays editable while the dialog is open.
    setModal(false);
    createControls();
}

FrmSearchText& FrmSearchText::btnSearchText_Click(FrmMain& window)
{
    // Only direct children are searched, which matches the constructor passing the window as the
    // parent.
    auto* dialog = window.findChild<FrmSearchText*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new FrmSearchText(window);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->txtToSearch->setFocus();
    return *dialog;
}

void FrmSearchText::createControls()
{
    Label1 = named(new QLabel(QStringLiteral("查找内容："), this), "Label1");
    txtToSearch = named(new QLineEdit(this), "txtToSearch");
    frameDirection = named(new QGroupBox(QStringLiteral("方向"), this), "frameDirection");
    optHead = named(new QRadioButton(QStringLiteral("从头开始(&H)"), frameDirection), "optHead");
    optUp = named(new QRadioButton(QStringLiteral("向上(&U)"), frameDirection), "optUp");
    optDown = named(new QRadioButton(QStringLiteral("向下(&D)"), frameDirection), "optDown");
    // A new dialog searches from the head.
    optHead->setChecked(true);
    OKButton = named(new QPushButton(QStringLiteral("查找下一个(&F)"), this), "OKButton");
    CancelButton = named(new QPushButton(QStringLiteral("取消"), this), "CancelButton");
    // Enter in the search text triggers OKButton.
    OKButton->setDefault(true);

    auto* options = new QHBoxLayout(frameDirection);
    options->addWidget(optHead);
    options->addWidget(optUp);
    options->addWidget(optDown);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtToSearch, 0, 1);
    grid->addWidget(OKButton, 0, 2);
    grid->addWidget(frameDirection, 1, 0, 1, 2);
    grid->addWidget(CancelButton, 1, 2, Qt::AlignTop);
    // The dialog keeps its layout's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, &FrmSearchText::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FrmSearchText::CancelButton_Click);
}

void FrmSearchText::OKButton_Click()
{
    const QString searchText = txtToSearch->text();
    // Text that isSearchable rejects ends the click with no message.
    if (!isSearchable(searchText))
        return;
    const QTextCursor cursor = window_.ui.txtBody->textCursor();
    // The selection as a start and a length; with nothing selected the length is 0 at the cursor.
    const TextSelection selection{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    const auto match = findNextMatch(window_.ui.txtBody->toPlainText(), selection, searchText, direction());
    if (!match) {
        window_.dialogs().message(this, QStringLiteral("找不到 ") + searchText);
        focusBody();
        return;
    }
    // After a match from the head, later clicks search Down from the selection that selectInBody
    // sets below.
    if (optHead->isChecked())
        optDown->setChecked(true);
    selectInBody(*match, searchText.size());
    focusBody();
}

void FrmSearchText::CancelButton_Click()
{
    hide();
}

SearchDirection FrmSearchText::direction() const
{
    if (optUp->isChecked())
        return SearchDirection::Up;
    if (optDown->isChecked())
        return SearchDirection::Down;
    return SearchDirection::FromHead;
}

void FrmSearchText::selectInBody(qsizetype start, qsizetype length)
{
    QTextCursor cursor = window_.ui.txtBody->textCursor();
    // Anchor at the start and position at the end, so the match is selected with the cursor after
    // it; setPosition takes int.
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
    window_.ui.txtBody->setTextCursor(cursor);
}

void FrmSearchText::focusBody()
{
    // The click leaves the focus in the dialog, so the main window is activated first for the box
    // to take it.
    window_.activateWindow();
    window_.ui.txtBody->setFocus();
}

}  // namespace tingxie
