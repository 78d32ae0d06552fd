#pragma once

class QCoreApplication;

namespace tingxie {

// Lets the compare area's browser engine show its pages to screen readers (it
// keeps them hidden on Linux unless asked). Call before QApplication exists.
void enableBrowserAccessibility();

// Installs Qt's own Simplified Chinese texts (message box buttons, file
// dialogs, the context menus of text boxes, the browser engine's messages)
// whatever the user's locale, since every other text of the program is
// Chinese too. Returns how many of Qt's catalogues were found and installed.
int installQtChineseTranslations(QCoreApplication& app);

}  // namespace tingxie
