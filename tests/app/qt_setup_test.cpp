// Qt's own texts (message box buttons, context menus, file dialogs) in Chinese.
#include "app/qt_setup.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace tingxie {
namespace {

// Collects the captions of a menu's actions, leaving separators out.
QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

TEST(QtTranslations, QtsOwnButtonsAndMenusSpeakChineseWhateverTheLocale)
{
    // An English default locale shows the translations do not come from the locale; the first
    // box's untranslated button proves nothing was installed before.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QMessageBox before;
    before.setStandardButtons(QMessageBox::Yes);
    ASSERT_EQ(before.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes")) << "already translated";

    // The call returns the number of translators installed, two here.
    EXPECT_EQ(installQtChineseTranslations(*qApp), 2);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    QLineEdit line;
    const std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
    QPlainTextEdit area;
    const std::unique_ptr<QMenu> areaMenu(area.createStandardContextMenu());
    // The standard context menus of both the single-line and the multi-line edit must offer undo,
    // cut, copy, paste and select all in Chinese.
    for (QMenu* menu : {lineMenu.get(), areaMenu.get()}) {
        const QString texts = actionTexts(menu).join(QLatin1Char('|'));
        SCOPED_TRACE(texts.toStdString());
        for (const char* entry : {"撤消", "剪切", "复制", "粘贴", "全选"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(entry))) << entry;
    }

    QFileDialog dialog;
    // The non-native dialog is forced so that Qt draws its own button box and it can be found as a
    // child.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

}  // namespace
}  // namespace tingxie
