// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SimplePrintCaption.h"

#include "platform/core/Numbers.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "reports/SimplePrintSettings.h"

#include <QVariant>

#include <cmath>

namespace corvane::reports {

namespace {

// Turns the caption template into text and moves the template and its look to and from the caption
// file's lines. appendToken and fillCaption both build tokens with captionToken, so what one
// writes the other finds. captionFileLines and applyCaptionLines must agree on the order, since a
// line is known only by its position. Reading is stricter than the number helpers it borrows:
// blank lines and values out of range throw.
const QString CrLf = QStringLiteral("\r\n");

QString numberLine(double value)
{
    return blankLedSingle(value) + QLatin1Char(' ');
}

QString numberLine(int value)
{
    return blankLed(value) + QLatin1Char(' ');
}

Error invalidValue(const QString &line)
{
    return Error(380, QStringLiteral("Invalid property value"), line);
}

// A number line of the caption file: an empty line is no number.
double numberOf(const QString &line)
{
    // fileNumber reads blank text as 0, which would pass as left alignment or as colour 0, so
    // blanks are refused before it is called.
    if (line.trimmed().isEmpty())
        throw Error(err::TypeMismatch, runtimeErrorText(err::TypeMismatch), line);
    return fileNumber(line);
}

int colorOf(const QString &line)
{
    // Called only for its exceptions, the result being dropped; fileColor then reads the same line
    // again, rounds it and checks the range.
    numberOf(line);
    return fileColor(line);
}

} // namespace

QString captionToken(const QString &category)
{
    return QStringLiteral("[[") + category + QStringLiteral("]]");
}

QString separatorPrompt(const QString &captionTemplate, const QString &category)
{
    // The brackets are dropped for the question's first line only, so "[[Artist]] - [[Album]]" is
    // shown as "Artist - Album"; the examples below it keep the template as typed.
    QString plain = captionTemplate;
    plain.remove(QStringLiteral("[[")).remove(QStringLiteral("]]"));
    return QStringLiteral("Enter the data to put between ") + plain + QStringLiteral(" and ") + category + CrLf
           + QStringLiteral("EXAMPLE:") + CrLf + captionTemplate + QStringLiteral(" -- ") + category + CrLf
           + captionTemplate + QStringLiteral(" - ") + category + CrLf + captionTemplate + QStringLiteral(" + ")
           + category + CrLf + CrLf
           + QStringLiteral("Enter any special characters between the two items in the box below");
}

QString appendToken(const QString &captionTemplate, const QString &category, const QString &separator)
{
    if (captionTemplate.isEmpty())
        return captionToken(category);
    return captionTemplate + (separator.isEmpty() ? QStringLiteral("  ") : separator) + captionToken(category);
}

QString fillCaption(const QString &captionTemplate, const dao::Recordset &record)
{
    QString caption = captionTemplate;
    // The search is case-sensitive, and replace fills every occurrence, so a token used twice
    // needs only one read of the field.
    for (int i = 0; i < record.fieldCount(); ++i) {
        const QString token = captionToken(record.field(i).name);
        if (!caption.contains(token))
            continue;
        const QVariant v = record.value(i);
        if (!v.isValid() || v.isNull())
            throw Error(94, QStringLiteral("Invalid use of Null"), token);
        caption.replace(token, valueText(v, ValueFormat::Program));
    }
    return caption;
}

QString alignPrompt()
{
    return QStringLiteral("align text in the caption l=left c=center r=right") + CrLf + CrLf
           + QStringLiteral("enter either l c r in the box below");
}

AlignAnswer readAlignAnswer(const QString &answer)
{
    // Only case is evened out, blanks are not trimmed, so "L" is accepted and "l " is refused. The
    // codes do not follow the order of the prompt: right is 1 and centre is 2.
    const QString a = answer.toLower();
    if (a.isEmpty())
        return {AlignAnswer::NoChange, 0};
    if (a == QLatin1String("l"))
        return {AlignAnswer::Align, 0};
    if (a == QLatin1String("r"))
        return {AlignAnswer::Align, 1};
    if (a == QLatin1String("c"))
        return {AlignAnswer::Align, 2};
    return {AlignAnswer::Refused, 0};
}

QStringList captionFileLines(const QString &captionTemplate, const CaptionLook &look)
{
    return {captionTemplate,
            numberLine(look.alignment),
            look.fontName,
            numberLine(look.fontSize),
            look.bold ? QStringLiteral("True") : QStringLiteral("False"),
            numberLine(look.backColor),
            numberLine(look.foreColor)};
}

void applyCaptionLines(const QStringList &lines, CaptionLook &look)
{
    // Lines are counted from 1, so line(2) reads lines[1]. The length is checked at each call, not
    // up front, which is why a short file still applies the lines it has.
    auto line = [&lines](int number) {
        if (number > lines.size())
            throw runtimeError(err::InputPastEndOfFile);
        return lines[number - 1];
    };
    const QString alignment = line(2);
    const double a = numberOf(alignment);
    // The whole-number test comes before the conversion to int, which would otherwise cut 1.5 down
    // to 1 and accept it.
    if (a != std::floor(a) || a < 0 || a > 2)
        throw invalidValue(alignment);
    look.alignment = int(a);
    look.fontName = line(3);
    const QString sizeLine = line(4);
    const double size = numberOf(sizeLine);
    if (size <= 0 || size > 2048)
        throw invalidValue(sizeLine);
    look.fontSize = size;
    // The comparison ignores blanks and case, but a refused line is reported as it stands in the
    // file.
    const QString bold = line(5).trimmed();
    if (bold.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        look.bold = true;
    else if (bold.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        look.bold = false;
    else
        throw Error(err::TypeMismatch, runtimeErrorText(err::TypeMismatch), line(5));
    look.backColor = colorOf(line(6));
    look.foreColor = colorOf(line(7));
}

} // namespace corvane::reports
