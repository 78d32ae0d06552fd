#pragma once

#include "app/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tingxie::test {

// Dialogs that answer from a script and record what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "yesno", "yesnocancel", "open", "save"
        QString text;  // message text, or dialog title
        QString title; // message title, or dialog filter
        QString suggestion;  // save dialogs: the suggested path
    };

    // Answers in order; running out of answers fails the test.
    QList<Answer> answers;
    QStringList paths;  // paths chosen in file dialogs; "" = cancel
    QList<Shown> shown;

    void message(QWidget*, const QString& text, const QString& title) override;
    Answer askYesNo(QWidget*, const QString& text, const QString& title) override;
    Answer askYesNoCancel(QWidget*, const QString& text, const QString& title) override;
    QString openFile(QWidget*, const QString& title, const QString& filter) override;
    QString saveFile(QWidget*, const QString& title, const QString& filter,
                     const QString& suggestedPath) override;

    QStringList messages() const;  // texts of all message boxes shown so far

private:
    Answer nextAnswer();
    QString nextPath();
};

}  // namespace tingxie::test
