#pragma once

#include "app/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tingxie::test {

// Dialogs that answer from a script and record what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "yesno", "yesnocancel", "open", "save"
        QString text;  // message text, or dialog title
        QString title; // message title, or dialog filter
        QString suggestion;  // file dialogs: the suggested path
        Answer defaultAnswer = Answer::Ok;  // questions: the button Enter presses
    };

    // Answers in order; running out of answers fails the test.
    QList<Answer> answers;
    QStringList paths;  // paths chosen in file dialogs; "" = cancel
    QList<Shown> shown;
    // Runs while each dialog is open, inside its event loop, as the user would
    // look at the screen before answering.
    std::function<void(const Shown&)> whileOpen;

    void message(QWidget*, const QString& text, const QString& title) override;
    Answer askYesNo(QWidget*, const QString& text, const QString& title, Answer defaultAnswer) override;
    Answer askYesNoCancel(QWidget*, const QString& text, const QString& title) override;
    QString openFile(QWidget*, const QString& title, const QString& filter,
                     const QString& suggestedPath) override;
    QString saveFile(QWidget*, const QString& title, const QString& filter,
                     const QString& suggestedPath) override;

    QStringList messages() const;  // texts of all message boxes shown so far

private:
    // Like a real modal box: the event loop runs (timers, queued events) while it is open.
    void stayOpen(const Shown& dialog);
    Answer nextAnswer();
    QString nextPath();
};

}  // namespace tingxie::test
