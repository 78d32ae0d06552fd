#pragma once

#include <QString>

class QWidget;

namespace tingxie {

// Message boxes and file dialogs, behind an interface so that tests can
// script the user's answers. Filters use the "description|pattern|..." form.
class Dialogs {
public:
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A message with an OK button only. An empty title shows the program's title.
    virtual void message(QWidget* parent, const QString& text, const QString& title = {}) = 0;
    // defaultAnswer is the button that Enter presses (No for every overwrite question).
    virtual Answer askYesNo(QWidget* parent, const QString& text, const QString& title,
                            Answer defaultAnswer = Answer::Yes) = 0;
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text, const QString& title) = 0;

    // The chosen path, or an empty text when the user cancelled. A dialog
    // without a suggestion shows the file name it showed last; a suggestion
    // that ends in "/" opens that folder with no name filled in.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& suggestedPath = {}) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& suggestedPath = {}) = 0;
};

// The real dialogs: QMessageBox and QFileDialog.
class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override;
    Answer askYesNo(QWidget* parent, const QString& text, const QString& title, Answer defaultAnswer) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text, const QString& title) override;
    QString openFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& suggestedPath) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& suggestedPath) override;

private:
    QString lastPath_;
};

// "文本文件|*.txt|所有文件|*.*" -> "文本文件 (*.[tT][xX][tT]);;所有文件 (*.*)": file
// systems here tell letter cases apart, the filters do not.
QString toQtFilter(const QString& filter);

}  // namespace tingxie
