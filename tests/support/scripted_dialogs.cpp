/*
 * Stands in for the application's dialogs: each call appends a Shown record, runs one pass of a
 * nested event loop as a modal box would, then returns the next scripted answer or path from the
 * front of its queue. The whileOpen hook runs inside that loop, so a test can look at the windows
 * while the dialog counts as open. An empty queue fails the test, and the call then returns Cancel
 * or an empty path, so the code under test goes on as after a cancel. messages() filters the
 * record down to message boxes.
 */
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace tingxie::test {

void ScriptedDialogs::stayOpen(const Shown& dialog)
{
    QEventLoop loop;
    // The lambda holds the loop by reference; it runs only once exec() has started, and quitting
    // from inside it makes exec() return after that one pass.
    QTimer::singleShot(0, &loop, [&] {
        if (whileOpen)
            whileOpen(dialog);
        loop.quit();
    });
    loop.exec();
}

Dialogs::Answer ScriptedDialogs::nextAnswer()
{
    if (answers.isEmpty()) {
        ADD_FAILURE() << "a question was asked that the test did not expect: "
                      << (shown.isEmpty() ? std::string() : shown.last().text.toStdString());
        return Answer::Cancel;
    }
    // Answers are used up from the front, in the order the questions are asked.
    return answers.takeFirst();
}

QString ScriptedDialogs::nextPath()
{
    if (paths.isEmpty()) {
        ADD_FAILURE() << "a file dialog was shown that the test did not expect";
        return {};
    }
    return paths.takeFirst();
}

void ScriptedDialogs::message(QWidget*, const QString& text, const QString& title)
{
    // A message needs no answer, so it takes nothing from either queue.
    shown.append({QStringLiteral("message"), text, title, {}});
    stayOpen(shown.last());
}

Dialogs::Answer ScriptedDialogs::askYesNo(QWidget*, const QString& text, const QString& title,
                                          Answer defaultAnswer)
{
    shown.append({QStringLiteral("yesno"), text, title, {}, defaultAnswer});
    stayOpen(shown.last());
    return nextAnswer();
}

Dialogs::Answer ScriptedDialogs::askYesNoCancel(QWidget*, const QString& text, const QString& title)
{
    shown.append({QStringLiteral("yesnocancel"), text, title, {}, Answer::Yes});
    stayOpen(shown.last());
    return nextAnswer();
}

QString ScriptedDialogs::openFile(QWidget*, const QString& title, const QString& filter,
                                  const QString& suggestedPath)
{
    // For file dialogs the title goes into text and the filter into title, as the fields of Shown
    // describe.
    shown.append({QStringLiteral("open"), title, filter, suggestedPath});
    stayOpen(shown.last());
    return nextPath();
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& filter,
                                  const QString& suggestedPath)
{
    shown.append({QStringLiteral("save"), title, filter, suggestedPath});
    stayOpen(shown.last());
    return nextPath();
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    // Every recorded dialog is scanned, in the order shown, and only message boxes are kept.
    for (const Shown& s : shown)
        if (s.kind == QStringLiteral("message"))
            texts << s.text;
    return texts;
}

}  // namespace tingxie::test
