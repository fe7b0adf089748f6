// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDQuestions.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "audio/CDWindowOptions.h"
#include "editing/EntryText.h"
#include "platform/core/Error.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/core/ValueText.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"

#include <QSet>

#include <optional>

namespace corvane::audio {

namespace {

// Settles which categories the user wants to be asked for, then walks the songs of one CD, asks
// for each category and stores the answers. load comes before ask, because ask works on the list
// that load leaves in m_list. Answers meant for the whole CD are remembered per question, so later
// songs take them without a box. Changes go through batched writes, which are committed before the
// next question when something was stored and again at each return once the songs have been
// opened.
const char *const kMissingCategory = "category or field is NOT in the database. click OK and then click HELP and "
                                     "Clear questions when asking what songs to import from cd. ";

// The categories of the open catalogue, as its category list holds them.
struct CategoryInfo {
    QString size;
    QString type;
};

// The category arrays are read from index 1 to fieldcount. The name must match exactly, letter
// case included; an unknown name gives an empty type, for which refusal has no check, so its value
// is accepted as typed.
CategoryInfo categoryInfo(const QString &name)
{
    const AppState &s = state();
    for (int i = 1; i <= s.fieldcount; ++i) {
        if (s.fieldname[size_t(i)] == name)
            return {s.fieldsize[size_t(i)], s.fieldtype[size_t(i)]};
    }
    return {};
}

// The position of a field among the record's fields, by its exact name;
// -1 when the record has none of that name.
int fieldPosition(const dao::Recordset &rs, const QString &name)
{
    for (int i = 0; i < rs.fieldCount(); ++i) {
        if (rs.field(i).name == name)
            return i;
    }
    return -1;
}

// A position of -1 gives an empty text, so a question still appears, with a gap, when the title or
// artist category is not in the record.
QString shownValue(const dao::Recordset &rs, int position)
{
    return position < 0 ? QString() : valueText(rs.value(position), ValueFormat::Program);
}

// Asks whether a category is to be asked for on every CD: true for yes,
// false for no, nothing on Cancel. Other answers ask again.
std::optional<bool> askAboutCategory(const QString &name)
{
    const QString prompt = QStringLiteral("Do you want to be asked to enter the [") + name
                           + QStringLiteral("] for EVERY CD you import?  TYPE   yes  if you do and no if you don't "
                                            "want to be asked this question EVERY time you enter a CD");
    for (;;) {
        const std::optional<QString> answer = services().dialogs->askText(prompt);
        if (!answer)
            return std::nullopt;
        // The answer is compared whole and is not trimmed: "YES" and "Y" count as yes, while "yes
        // " brings the question back.
        const QString a = answer->toLower();
        if (a == QLatin1String("yes") || a == QLatin1String("y"))
            return true;
        if (a == QLatin1String("no") || a == QLatin1String("n"))
            return false;
    }
}

// Why a value is refused for its category; empty when it is accepted.
// value is the trimmed answer; a date is given back in `date`.
QString refusal(const QString &name, const CategoryInfo &info, const QString &value, std::optional<QDateTime> &date)
{
    // The type text picks the check: "10" limits the length, "1" the answer to one character, "8"
    // wants a date and "3" a whole number from -32768 to 32767. A value of another type passes
    // unchecked.
    if (info.type == QLatin1String("10")) {
        bool ok = false;
        const int size = info.size.toInt(&ok);
        // A size that is not a number sets no limit.
        if (ok && value.size() > size)
            return QStringLiteral("the maximum length for [") + name + QStringLiteral("] is ") + info.size
                   + QStringLiteral("   PLEASE RE-ENTER ");
    } else if (info.type == QLatin1String("1")) {
        if (value.size() > 1)
            return QStringLiteral("too long   y or n is all you enter here ");
    } else if (info.type == QLatin1String("8")) {
        date = entry::userDate(value, state().dateformat);
        if (!date)
            return QStringLiteral("INVALID DATE ") + value + QStringLiteral(" re-enter the date for this item ");
    } else if (info.type == QLatin1String("3")) {
        // The whole answer is a whole number the category can hold.
        const std::optional<qint32> n = wholeNumber32(value);
        if (!n || *n < -32768 || *n > 32767)
            return QStringLiteral("INVALID Number for this category ") + value
                   + QStringLiteral(" re-enter for this item ");
    }
    return {};
}

} // namespace

QStringList askableCategories(const QStringList &specItems)
{
    QSet<QString> mapped;
    for (const QString &item : specItems) {
        // "ARTIST=Artist" marks "artist" as matched; an item without "=" marks nothing.
        const qsizetype eq = item.indexOf(u'=');
        if (eq >= 0)
            mapped.insert(item.mid(eq + 1).toLower());
    }
    QStringList out;
    const AppState &s = state();
    for (int i = 1; i <= s.fieldcount; ++i) {
        const QString &name = s.fieldname[size_t(i)];
        if (!mapped.contains(name.toLower()))
            out << name;
    }
    return out;
}

bool CDQuestions::load(const QStringList &specItems)
{
    // Emptied first, so a cancelled load leaves no questions from an earlier one.
    m_list.clear();
    const QString path = programFile(kQuestionFile);
    if (textfile::exists(path)) {
        textfile::ItemReader reader = textfile::ItemReader::fromFile(path);
        while (!reader.atEnd()) {
            const QString item = reader.next();
            if (item.isEmpty())
                continue;
            // Tested before the item is added: the 25th is accepted and the 26th throws.
            if (m_list.size() >= kMaxQuestions)
                throw runtimeError(err::SubscriptOutOfRange, path);
            m_list << item;
        }
        return true;
    }

    // The first add after the list was cleared: which categories to ask.
    QStringList chosen;
    for (const QString &name : askableCategories(specItems)) {
        const std::optional<bool> ask = askAboutCategory(name);
        // The file is still missing at this point, so the next load begins the yes or no questions
        // from the first category again.
        if (!ask)
            return false;
        if (!*ask)
            continue;
        // Thrown before the file is written, so a list that is too long is not stored.
        if (chosen.size() >= kMaxQuestions)
            throw runtimeError(err::SubscriptOutOfRange, path);
        chosen << name;
    }
    // The single entry "NONE" records that the user was asked and chose nothing; ask returns on it
    // before it runs a query.
    if (chosen.isEmpty())
        chosen << kNoQuestions;
    textfile::writeLines(path, chosen);
    m_list = chosen;
    say(QStringLiteral("IF you ever want to change the list of questions to ask again or if you ADD new fields to "
                       "the database- then go to the HELP menu and select CLEAR questions to ask"));
    return true;
}

CDQuestions::StageEnd CDQuestions::ask(dao::DataControl &data1, dao::BatchedWrites &writes, Progress &progress,
                                       const QString &idCategory, const QString &idText,
                                       const QString &titleCategory, const QString &artistCategory)
{
    if (!m_list.isEmpty() && m_list.first() == kNoQuestions)
        return StageEnd::Done;
    data1.setRecordSource(cdSongsQuery(idCategory, idText));
    data1.refresh();
    dao::Recordset *rs = data1.recordset();
    // Both ends at once mean an empty result: no song carries this ID.
    if (rs->bof() && rs->eof())
        return StageEnd::Done;

    writes.begin(data1.database());
    long long pending = 0;
    // Before a question: what was stored is committed.
    const auto settle = [&] {
        // With nothing stored since the last begin, the batch already open simply carries on.
        if (pending == 0)
            return;
        // The commit ends the batch, so another is begun at once; the stores and the commits at
        // the returns below rely on one being open.
        writes.commit();
        writes.begin(data1.database());
        pending = 0;
    };

    // One entry per question, in step with m_list. An empty entry means the user has to be asked.
    QStringList remembered(m_list.size());
    rs->moveFirst();
    while (!rs->eof()) {
        const int titleAt = fieldPosition(*rs, titleCategory);
        const int artistAt = fieldPosition(*rs, artistCategory);
        for (int q = 0; q < m_list.size(); ++q) {
            const QString &name = m_list[q];
            // Goes round again only after a refused value; each other outcome leaves the loop or
            // the method.
            for (;;) {
                QString answer = remembered[q];
                // A remembered answer skips the box and the commit before it, so the stores of
                // several songs can gather in one batch.
                if (answer.isEmpty()) {
                    settle();
                    const QString prompt =
                        name == QLatin1String("barcode")
                            ? QStringLiteral("Please enter [") + name + QStringLiteral("] for this CD")
                            : QStringLiteral("Please enter [") + name + QStringLiteral("] for \r\n")
                                  + shownValue(*rs, titleAt) + QStringLiteral(" / ") + shownValue(*rs, artistAt)
                                  + QStringLiteral("\r\nNote: Enter a * after your entry to repeat for this entire "
                                                   "CD or ** if you don't want to fill this in now for this CD for "
                                                   "this question");
                    const std::optional<QString> typed = services().dialogs->askText(prompt);
                    if (!typed) {
                        writes.commit();
                        return StageEnd::Cancelled;
                    }
                    answer = *typed;
                    // A bar code is the same for the whole CD.
                    if (name.toLower() == QLatin1String("barcode") && !answer.isEmpty())
                        answer += u'*';
                    if (answer.isEmpty())
                        break;
                }

                // Looked up by exact name in the record itself, because the list may come from a
                // file older than the present categories.
                const int field = fieldPosition(*rs, name);
                if (field < 0) {
                    writes.commit();
                    say(QString::fromLatin1(kMissingCategory));
                    return StageEnd::MissingCategory;
                }
                const CategoryInfo info = categoryInfo(name);
                QString value = trimBlanks(answer);
                // "A12*" is stored as "A12" and remembered for the songs that follow. "**" becomes
                // "*", which is remembered and stores nothing; on the next song that "*" is too
                // short to be cut and again stores nothing. A "*" typed alone is not remembered,
                // so the next song asks again.
                if (value.endsWith(u'*') && value.size() > 1) {
                    value.chop(1);
                    remembered[q] = value;
                }
                if (value == QLatin1String("*") || value == QLatin1String("**") || value.isEmpty())
                    break;

                std::optional<QDateTime> date;
                const QString refused = refusal(name, info, value, date);
                if (!refused.isEmpty()) {
                    say(refused);
                    // The refused value may just have been remembered. Unless it is forgotten, the
                    // next round would take it again without asking and refuse it without end.
                    remembered[q].clear();
                    continue;
                }
                // Only an accepted date changes its type here; a checked number is still handed
                // over as text.
                QVariant stored = value;
                if (date)
                    stored = *date;
                // The letter is replaced by a word: "Y" is stored as "true" and "n" as "false".
                if (info.type == QLatin1String("1")) {
                    const QString letter = value.toLower();
                    if (letter == QLatin1String("y"))
                        stored = QStringLiteral("true");
                    else if (letter == QLatin1String("n"))
                        stored = QStringLiteral("false");
                }
                // The record has to be in edit mode before a field is set. Counting the store in
                // pending is what makes settle commit it before the next box.
                rs->edit();
                rs->setValue(field, stored);
                writes.store(*rs);
                ++pending;
                break;
            }
        }
        // Reached once per song, also when remembered answers let the loop run through the CD
        // without a box.
        progress.events();
        rs->moveNext();
    }
    // Commits the stores made since the last question, such as those from remembered answers.
    writes.commit();
    return StageEnd::Done;
}

QString cdSongsQuery(const QString &idCategory, const QString &idText)
{
    // The category name is bracketed as a field name and the ID quoted as a text value. All fields
    // are selected because a question may name any of them.
    return QStringLiteral("SELECT * FROM MUSIC WHERE ") + dao::bracket(idCategory) + QStringLiteral(" = ")
           + dao::quoteText(idText);
}

} // namespace corvane::audio
