// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/AnswerCheck.h"

#include "editing/ChoiceList.h"
#include "editing/EntryText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"

#include <cmath>

namespace corvane::entry {

namespace {

// Turns a typed answer into the value to be recorded, or refuses it. checkdata wraps run, which
// applies the checks in a fixed order, each working on the value as the earlier ones left it: the
// "*" shorthand is expanded first, so a repeated answer passes the same checks as a typed one. run
// notes its progress in m_step, m_lastReply and m_rulesFile, and failureText reads the last two
// back when an error is reported. getrules stands apart and only looks up a question's length
// limit.
bool isTrackCategory(const QString &name)
{
    return name == QLatin1String("Track_ID#") || name == QLatin1String("Track Number")
        || name == QLatin1String("Track");
}

// The next track number after value: its reading rounded to a 16-bit whole
// number, plus one, with a leading zero below 10.
QString nextTrack(const QString &value)
{
    const double rounded = roundHalfEven(val(value));
    // The range is tested before the cast to int. 32766 gives 32767, the highest result; 32767
    // passes the first two tests but fails the third, because adding one would leave the 16-bit
    // range.
    if (rounded < -32768.0 || rounded > 32767.0 || rounded + 1.0 > 32767.0)
        throw Error(6, QStringLiteral("Overflow"));
    QString next = QString::number(static_cast<int>(rounded) + 1);
    // 7 becomes "08" and 9 becomes "10". An empty value reads as 0 and gives "01", while -5 gives
    // "-4", which has two characters and gets no zero.
    if (next.size() == 1 && val(next) < 10)
        next.prepend(u'0');
    return next;
}

} // namespace

// The categories and the last answers are held by reference and must outlive this object; the
// settings are its own copy.
AnswerCheck::AnswerCheck(const CategoryList &categories, LastEntries &last, CheckSettings settings)
    : m_categories(categories), m_last(last), m_settings(std::move(settings))
{
}

CheckOutcome AnswerCheck::checkdata(const QString &question, const QString &answerText, AnswerList &answers)
{
    // The three notes are reset so that an error message can't show a reply or a file name left
    // from an earlier answer.
    m_step = 0;
    m_lastReply.clear();
    m_rulesFile.clear();
    try {
        return run(question, answerText, answers);
    } catch (const Error &e) {
        say(failureText(e, m_step));
    } catch (const std::exception &e) {
        say(failureText(Error(51, QString::fromLocal8Bit(e.what())), m_step));
    }
    return {CheckOutcome::Failed, -1, {}};
}

QString AnswerCheck::failureText(const Error &e, int step) const
{
    return QStringLiteral("program error in frmADD.sub CheckData  error$=") + e.description()
        + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" erl=") + blankLed(step)
        + QStringLiteral(" z$=") + m_lastReply + QStringLiteral("   rulesfile=") + m_rulesFile
        + QStringLiteral(" app.path=") + m_settings.programFolder;
}

CheckOutcome AnswerCheck::run(const QString &question, const QString &answerText, AnswerList &answers)
{
    m_step = 1;
    if (question.toLower().contains(QLatin1String("<enter> = save")))
        return {CheckOutcome::Closing, -1, {}};

    m_step = 2;
    // A question that names no category returns a default CheckOutcome, which means Refused with
    // line -1.
    const int index = m_categories.indexOf(question);
    if (index < 0) {
        say(QStringLiteral("critical error    field/category not found in the database-->") + question
             + QStringLiteral(" CLICK THE EDIT LIST OF QUESTIONS ABOVE TO FIX THIS"));
        return {};
    }
    const EntryCategory &category = m_categories.all()[index];

    m_step = 3;
    QString value = trimBlanks(answerText);
    const int size = category.sizeValue();
    const bool shorthand = answerText == QLatin1String("*");

    m_step = 4;
    // After this, value is empty if autoflag is 0 or nothing was remembered; the later checks
    // still apply to it, so a yes/no category refuses it.
    if (shorthand)
        value = m_settings.autoflag == 0 ? QString() : m_last.get(category.name);

    m_step = 5;
    // Counting on happens for the shorthand alone: a remembered "07" becomes "08", but a typed
    // "07" stays as it is.
    if (shorthand && isTrackCategory(category.name))
        value = nextTrack(value);

    m_step = 6;
    // With idpad 5, "42" becomes "00042"; a longer ID is left alone. Padding comes before the size
    // check so that the added zeros count towards the size.
    if (category.name == QLatin1String("ID") && m_settings.idpad >= 1) {
        while (value.size() < m_settings.idpad)
            value.prepend(u'0');
    }

    m_step = 7;
    if (size > 0 && value.size() > size) {
        say(QStringLiteral("too long of data in field ") + category.name);
        return {};
    }

    const QString kind = category.type.trimmed();
    m_step = 8;
    if (kind == QLatin1String("8") && !userDate(value, m_settings.dateformat)) {
        say(QStringLiteral("date is invalid.  Please re-enter a new calendar date for this item."));
        return {};
    }

    m_step = 9;
    if (kind == QLatin1String("1") && value != QLatin1String("y") && value != QLatin1String("n")) {
        say(QStringLiteral("y or n is required in this field "));
        return {};
    }

    m_step = 10;
    // Rounds towards the lower number: "3.7" becomes 3 and "-1.2" becomes -2.
    if (kind == QLatin1String("3"))
        value = numText(std::floor(val(value)));

    m_step = 11;
    const ChoiceList choices(m_settings.programFolder, category.name);
    // Noted before the list is consulted, so that an error while reading it names the file.
    m_rulesFile = choices.fileName();
    if (choices.exists() && !choices.accepts(value)) {
        m_lastReply = services().dialogs->inputBox(QStringLiteral(
            "Data entry error. Your data does not match the list to choose from for this field. IF you "
            "wish to add this data to the list of choices for this field then type add in the box below. "
            "Otherwise press <ENTER> "));
        // The reply must be exactly "add", and the next one exactly "yes"; anything else, an empty
        // reply included, refuses the answer.
        if (m_lastReply != QLatin1String("add"))
            return {};
        m_lastReply = services().dialogs->inputBox(QStringLiteral("Do you really want to add ") + value
                                                   + QStringLiteral(" as a new choice for the field ")
                                                   + category.name
                                                   + QStringLiteral("?  if so type yes and press enter "));
        if (m_lastReply != QLatin1String("yes"))
            return {};
        if (size < value.size()) {
            say(QStringLiteral("new data is too long for this field"));
            return {};
        }
        choices.append(value);
    }

    m_step = 12;
    // record throws when the list is full, so it comes before m_last.set: an answer that was not
    // recorded is not remembered for "*".
    const int line = answers.record(category.name, value);
    m_last.set(category.name, value);
    return {CheckOutcome::Recorded, line, value};
}

// The closing item is tested before the lookup, since it names no category and would otherwise
// bring up the message about a missing field.
std::optional<int> getrules(const CategoryList &categories, const QString &question)
{
    try {
        if (question.toLower().contains(QLatin1String("<enter>")))
            return std::nullopt;
        const EntryCategory *category = categories.find(question);
        if (!category) {
            say(QStringLiteral("Did not find the field! ") + question);
            return std::nullopt;
        }
        const int size = category->sizeValue();
        if (size > 0)
            return size;
        return std::nullopt;
    } catch (const Error &e) {
        say(QStringLiteral("program error frmAdd.sub Getrules  error$=") + e.description()
             + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" at section#=") + blankLed(0)
             + QStringLiteral(" filename$="));
        return std::nullopt;
    }
}

} // namespace corvane::entry
