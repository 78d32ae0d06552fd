/*
 * Implements the Dialogs interface with QMessageBox and QFileDialog, and turns the program's
 * "description|pattern|..." filters into Qt's filter text. Message boxes use the program's title
 * when none is given, and the pressed button is mapped back to an Answer. Both file dialogs share
 * lastPath_, the last path chosen in either of them. It is their starting point whenever no
 * suggestion is passed, and a cancelled dialog leaves it as it was.
 */
#include "app/dialogs.h"

#include "app/program_info.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace tingxie {

namespace {

QString titleOr(const QString& title)
{
    return title.isEmpty() ? programTitle() : title;
}

// Yes, No and Ok map to their own answers; every other button code maps to Cancel.
Dialogs::Answer toAnswer(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Dialogs::Answer::Yes;
    case QMessageBox::No: return Dialogs::Answer::No;
    case QMessageBox::Ok: return Dialogs::Answer::Ok;
    default: return Dialogs::Answer::Cancel;
    }
}

}  // namespace

// Each character whose lower and upper forms differ becomes a bracket class of both, so "Txt"
// gives "[tT][xX][tT]"; characters without case, such as "*" and ".", pass through unchanged.
static QString caseBlindPattern(const QString& pattern)
{
    QString blind;
    for (QChar c : pattern) {
        if (c.toLower() != c.toUpper())
            blind += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            blind += c;
    }
    return blind;
}

QString toQtFilter(const QString& filter)
{
    // The parts alternate description and pattern list; a trailing description with no pattern
    // list after it is dropped, since the loop needs both i and i + 1.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'));
        // "*.*" means every file, also one without a dot in its name.
        for (QString& pattern : patterns)
            pattern = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : caseBlindPattern(pattern);
        // "Text|*.txt;*.log" gives "Text (*.[tT][xX][tT] *.[lL][oO][gG])", and several entries are
        // joined with ";;".
        entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

void QtDialogs::message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox::information(parent, titleOr(title), text, QMessageBox::Ok);
}

Dialogs::Answer QtDialogs::askYesNo(QWidget* parent, const QString& text, const QString& title,
                                    Answer defaultAnswer)
{
    const auto defaultButton = defaultAnswer == Answer::No ? QMessageBox::No : QMessageBox::Yes;
    return toAnswer(QMessageBox::question(parent, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                                          defaultButton));
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text, const QString& title)
{
    return toAnswer(QMessageBox::question(parent, titleOr(title), text,
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Yes));
}

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& filter,
                            const QString& suggestedPath)
{
    // A non-empty suggestion wins; otherwise the dialog starts at the path chosen last in either
    // file dialog.
    const QString start = suggestedPath.isEmpty() ? lastPath_ : suggestedPath;
    const QString path = QFileDialog::getOpenFileName(parent, title, start, toQtFilter(filter), nullptr,
                                                      QFileDialog::HideNameFilterDetails);
    // Only a chosen path replaces lastPath_; cancelling keeps the earlier one.
    if (!path.isEmpty())
        lastPath_ = path;
    return path;
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& filter,
                            const QString& suggestedPath)
{
    const QString start = suggestedPath.isEmpty() ? lastPath_ : suggestedPath;
    // The overwrite question is the program's own, asked after the dialog.
    const QString path = QFileDialog::getSaveFileName(parent, title, start, toQtFilter(filter), nullptr,
                                                      QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    if (!path.isEmpty())
        lastPath_ = path;
    return path;
}

}  // namespace tingxie
