#include "dictation/dictation_rules.h"

#include "app/text_files.h"

namespace tingxie {

QString suggestedDictationPath(const QString& mediaPath)
{
    const QString path = mediaPath.trimmed();
    if (path.isEmpty())
        return {};
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return path + QStringLiteral(".txt");
    return path.left(dot + 1) + QStringLiteral("txt");
}

bool isBlankDictation(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QString dictationTextFromFile(const QString& fileText)
{
    QString text;
    for (const QString& line : splitLines(fileText))
        text += line + QLatin1Char('\n');
    return text;
}

QString dictationFileContent(const QString& boxText)
{
    return toCrLf(boxText) + QStringLiteral("\r\n");
}

bool isInResizeZone(double y, double boxHeight, bool overlapsCompare)
{
    return (y > boxHeight - 40 && y < boxHeight - 14) || overlapsCompare;
}

}  // namespace tingxie
