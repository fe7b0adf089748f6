// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/DjExportSpec.h"

#include "app/shared/MakerInfo.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/core/ValueText.h"

#include <QFileInfo>
#include <QLocale>

namespace corvane::reports {

namespace djsites {

QString wedjName()
{
    return maker::setting("WedjSiteName", "WeDJ");
}

QString wedjAddress()
{
    return maker::address("WedjSite", "https://www.wedj.com");
}

QString djiAddress()
{
    return maker::setting("DjiSite", "www.djintelligence.com");
}

QString djiName()
{
    return maker::setting("DjiSiteName", "DJ Intelligence");
}

QString djiLink()
{
    return maker::address("DjiSite", "www.djintelligence.com");
}

QString helpPage(const QString &path)
{
    return maker::webSite() + path;
}

} // namespace djsites

const QStringList &columnKeys()
{
    static const QStringList keys = {
        QStringLiteral("ARTIST="), QStringLiteral("SONGTITLE="), QStringLiteral("YEAR="),
        QStringLiteral("TYPEOFMUSIC="), QStringLiteral("DISCID="), QStringLiteral("TRACK="),
        QStringLiteral("BPM="), QStringLiteral("TIME="), QStringLiteral("MEDIA="),
        QStringLiteral("ALBUMTITLE="),
    };
    return keys;
}

QString ExportSpec::value(const QString &key) const
{
    const auto it = values.find(key);
    return it == values.end() ? QString() : it->second;
}

ExportSpec readExportSpec(const QString &path, const QStringList &keys)
{
    ExportSpec spec;
    if (!textfile::exists(path) && !QFileInfo(path).isDir())
        return spec;
    textfile::LineReader lines = textfile::LineReader::fromFile(path);
    spec.found = true;
    while (!lines.atEnd()) {
        const QString line = lines.next();
        const qsizetype eq = line.indexOf(u'=');
        for (const QString &key : keys)
            if (line.contains(key))
                spec.values[key] = line.mid(eq + 1);
    }
    return spec;
}

void writeExportSpec(const QString &path, const QList<QPair<QString, QString>> &lines)
{
    QStringList text;
    for (const auto &[key, value] : lines)
        text << key + value;
    textfile::writeLines(path, text);
}

QString exportValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        // Most values are texts that need nothing done.
        const QString &text = *static_cast<const QString *>(value.constData());
        bool clean = text.isEmpty() || (text.front() != u' ' && text.back() != u' ');
        for (qsizetype i = 0; clean && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            clean = c != u'\t' && c != u'\r' && c != u'\n';
        }
        if (clean)
            return text;
    }
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    QString text = valueText(value, ValueFormat::Program);
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const QString point = QLocale().decimalPoint();
        if (point != QLatin1String("."))
            text.replace(u'.', point);
    }
    text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    return trimBlanks(text);
}

void offerToOpen(const QString &file)
{
    const QString question = QStringLiteral("The export file created is ") + QChar(13) + file + QChar(13)
        + QStringLiteral("Do you want to open/view the file you just created?");
    if (askYes(question))
        services().shell->open(file);
}

} // namespace corvane::reports
