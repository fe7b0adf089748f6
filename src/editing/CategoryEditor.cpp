// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/CategoryEditor.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/OpenCatalog.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace corvane {

namespace {



QString ask(const QString &prompt, const QString &preset = {})
{
    return services().dialogs->inputBox(prompt, QString(), preset);
}

// Only shows the text. The program ends because the caller then returns Result::EndProgram, so
// each use has to be followed by that return.
void engineComponentsMessage()
{
    say(QStringLiteral("error 3041 Please go to the website and download JET components and install them jet40.exe "
                       "is found at ")
        + maker::webSite() + QStringLiteral("/jet   Program will now end"));
}

// A number as the size answer is compared: blanks allowed around it, any
// other text is a type mismatch.
double sizeAnswer(const QString &answer)
{
    // An empty answer does not read as a number either, so leaving the size blank raises the type
    // mismatch. askForCategory does not catch it: the error goes up to the handler in addCategory
    // and the add ends there, without another try.
    bool ok = false;
    const double v = answer.trimmed().toDouble(&ok);
    if (!ok)
        throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
    return v;
}

// The category being put together by askForCategory and then handed to appendField by addCategory.
struct NewCategory {
    dao::FieldInfo field;
    bool valid = false;
};

// What addCategory does after one pass of questions: Restart asks them all again from the first,
// End gives up with nothing added, Ready means name, type and size are filled in.
enum class Ask { Restart, End, Ready };

// Steps 2 to 8 of the add: the shortcuts, then name, size and kind.
Ask askForCategory(NewCategory &out)
{
    // Every way out with Restart comes before the first write to out.field on the typed path, so a
    // new pass starts with an untouched field. Keep it that way when adding checks: a default
    // value set by an abandoned pass would otherwise stay on the next category.
    say(QStringLiteral("if you are adding a field/category storing TIME OF TRACK or TIME use TEXT as your type and "
                       "length = 7"));
    // The three yes/no questions are shortcuts. A Yes settles type and size without asking for
    // them, and a No falls through to the next question and at last to the typed name.
    if (askYes(QStringLiteral("Do you want to create a location category to store the location of an audio or video "
                           "file on your hard drive (use only if you are ripping songs to your hard drive)"))) {
        out.field.name = QStringLiteral("location");
        out.field.type = dao::dbText;
        out.field.size = 255;
        say(QStringLiteral("I will now add a new field called LOCATION to your database"));
        return Ask::Ready;
    }
    if (askYes(QStringLiteral("Do you want to create a category to display a CHECKBOX"))) {
        const QString name =
            ask(QStringLiteral("Name of category   Example:  Hit   or Top Hit"), QStringLiteral("tophit")).trimmed();
        // The name is already trimmed, so an answer of blanks ends the add just like an empty one.
        if (name.isEmpty()) {
            say(QStringLiteral("not added. no name entered"));
            return Ask::End;
        }
        out.field.name = name;
        out.field.type = dao::dbBoolean;
        out.field.size = 1;
        say(QStringLiteral("I will now add a new field called ") + name
            + QStringLiteral(" as a CHECKBOX to your database"));
        return Ask::Ready;
    }
    if (askYes(QStringLiteral("Do you want to create a category to store the date you added an item?  This is great for "
                           "when you want to print only the songs added after a certain date to update a printout "
                           "if needed"))) {
        out.field.name = QStringLiteral("dateadded");
        out.field.type = dao::dbDate;
        out.field.size = 8;
        // The default is an expression rather than a fixed day, which is what lets it stand for
        // the day a song is added instead of the day the category was made.
        out.field.defaultValue = QStringLiteral("=Date()");
        say(QStringLiteral("I will now add a new field called DateAdded to your database"));
        return Ask::Ready;
    }
    const QString name =
        ask(QStringLiteral("Enter the name of the field KEEP IT VERY SHORT like Title  Artist  or  Rank    (press e "
                           "and ENTER will exit this section and stop adding a field"))
            .trimmed();
    // Each refused character with the message shown for it. The order counts: the first entry
    // found in the name picks the message, so "AC/DC, live" gets the slash text because the slash
    // stands before the comma.
    struct Refusal { QChar c; const char *text; };
    static const Refusal refusals[] = {
        {QLatin1Char('\''), "no   '  or ,  are allowed.  re-enter"},
        {QLatin1Char('/'), "no   /  or ,  are allowed.  re-enter"},
        {QLatin1Char('\\'), "no   \\  or ,  are allowed.  re-enter"},
        {QLatin1Char(','), "no   '  or ,  are allowed.  re-enter"},
        {QLatin1Char('#'), "no   #  signs are allowed.  re-enter"},
        {QLatin1Char(';'), "no   ;  signs are allowed.  re-enter"},
        // The settings files that list categories write them between quotes.
        {QLatin1Char('"'), "no   \"  signs are allowed.  re-enter"},
    };
    // The comparison is exact: a lower-case e alone leaves the dialogue, while a capital E goes on
    // as a category name.
    if (name == QStringLiteral("e"))
        return Ask::End;
    // A refused character starts the whole dialogue again, shortcuts included, whereas an empty or
    // too long name further down ends it.
    for (const Refusal &r : refusals) {
        if (name.contains(r.c)) {
            say(QString::fromUtf8(r.text));
            return Ask::Restart;
        }
    }
    if (name.isEmpty()) {
        say(QStringLiteral("no field name entered."));
        return Ask::End;
    }
    // Exactly 20 characters still pass. The length is taken after trimming, so blanks around the
    // name do not count.
    if (name.size() > 20) {
        say(QStringLiteral("Field name too long maximum 20 characters"));
        return Ask::End;
    }
    // The size is asked before the kind and therefore for every kind, but only the text branch
    // below uses it. The other kinds set a size of their own.
    const double size = sizeAnswer(
        ask(QStringLiteral("Enter the maximum number of characters or numbers this field should be (max 255) USE ONLY "
                           "THE # characters you need this field to be limited to (NOTE: IF you need more than 255 "
                           "characters in a category CALL US FIRST CORVANE ")
            + maker::supportPhone() + QStringLiteral(" or email ")
            + maker::supportEmail() + QLatin1Char(' ')));
    if (size <= 0) {
        say(QStringLiteral("0 or less is not an option"));
        return Ask::Restart;
    }
    // 255 itself is accepted. Like the check above, this one goes back to the very first question,
    // so the name has to be typed again.
    if (size > 255) {
        say(QStringLiteral("maximum 255"));
        return Ask::Restart;
    }
    out.field.name = name;
    // Only the kind is asked again after an unknown answer; name and size are kept. The loop has
    // no way out without a valid kind, and the answer is trimmed and lower-cased first, so " Text
    // " is accepted.
    for (;;) {
        const QString kind =
            ask(QStringLiteral("Enter the type of data to store in this field.  Your options are     text     date    "
                               "time    number   memo=63000 characters (large) If choosing Numbers the only data you "
                               "can store in the field is numbers."))
                .trimmed()
                .toLower();
        if (kind == QStringLiteral("text")) {
            out.field.type = dao::dbText;
            // The conversion cuts off decimals: an answer of 12.7 gives a size of 12.
            out.field.size = int(size);
        } else if (kind == QStringLiteral("date") || kind == QStringLiteral("time")) {
            // Date and time share one type, so a category made as "time" holds a full date value.
            // That is why the first message advises TEXT with length 7 for track times.
            out.field.type = dao::dbDate;
            out.field.size = 8;
        } else if (kind == QStringLiteral("number")) {
            out.field.type = dao::dbInteger;
            out.field.size = 2;
        } else if (kind == QStringLiteral("memo")) {
            out.field.type = dao::dbMemo;
            out.field.size = 0;
        } else {
            say(QStringLiteral("invalid type....please re-select"));
            continue;
        }
        return Ask::Ready;
    }
}

} // namespace

// The stamp runs from year down to second in fixed widths, so the copies of one catalogue sort by
// age. Two copies within the same second get the same name.
QString CategoryEditor::safetyCopyName(const QString &dbbase, const QDateTime &when)
{
    return dbbase + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("_.bak");
}

// Reads the field names of MUSIC, then appends an ID if none was seen. Failures other than the
// engine's are reported here and also give Done, so a caller cannot tell them from success by the
// result.
CategoryEditor::Result CategoryEditor::loadFieldBox()
{
    m_names.clear();
    // The step reached, shown as "line" in the error message. It is set before the work it stands
    // for, so a failure in tableDef reports 105 and one in appendField reports 202.
    int at = 100;
    try {
        std::shared_ptr<dao::Database> db = openCatalog();
        at = 105;
        const dao::TableDefInfo music = db->tableDef(QStringLiteral("MUSIC"));
        doEvents();
        at = 106;
        bool hasId = false;
        for (const dao::FieldInfo &f : music.fields) {
            m_names << f.name;
            // Upper-casing makes "id" and "Id#" count as an ID, so no second one is added beside
            // them.
            const QString upper = f.name.toUpper();
            if (upper == QStringLiteral("ID") || upper == QStringLiteral("ID#"))
                hasId = true;
        }
        if (!hasId) {
            say(QStringLiteral("Adding missing ID field to the database"));
            at = 200;
            dao::FieldInfo id;
            id.name = QStringLiteral("ID");
            id.type = dao::dbText;
            id.size = 255;
            at = 202;
            db->appendField(QStringLiteral("MUSIC"), id);
        }
        at = 300;
        db.reset();
        return Result::Done;
    } catch (const Error &e) {
        // This failure is told apart first because it ends the program; the general message below
        // lets the editor go on.
        if (e.number() == dao::jeterr::EngineFailure) {
            engineComponentsMessage();
            return Result::EndProgram;
        }
        say(QStringLiteral("program error in ADD DELETE FIELDS SCREEN   version=") + state().version
            + QStringLiteral(" error=") + e.description() + QStringLiteral(" code=") + blankLed(e.number())
            + QStringLiteral(" line=") + blankLed(at) + QStringLiteral(" RELAY TO ")
            + maker::supportEmail() + QLatin1Char(' '));
        return Result::Done;
    }
}

// Copies the catalogue file into the backup folder and returns whether the caller may change the
// table. True therefore means either that the copy was made or that the user agreed to go on
// without one.
bool CategoryEditor::tempBackup()
{
    const AppState &s = state();
    const QString folder = programFile(QStringLiteral("backup"));
    // mkpath also succeeds when the folder is already there, so no test is needed before it.
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(safetyCopyName(s.dbbase, services().clock->now()));
    // Stays empty when the copy succeeds. Otherwise it carries the error's text out of the handler
    // into the question below.
    QString failure;
    try {
        dao::copyDatabaseFile(s.catalogPath(), target); // a copy of the same second is replaced
    } catch (const Error &e) {
        failure = e.description();
    }
    doEvents();
    if (failure.isEmpty())
        return true;
    // Changing the table without any copy to go back to is the user's call.
    return askYes(QStringLiteral("Error creating temporary backup of database  ") + failure
               + QStringLiteral("\r\n\r\nDo you want to add the category anyway, without a backup copy?"));
}

// Checks for room, makes the safety copy, asks the questions, appends the field and reads the list
// again. The copy comes before the questions, so an add given up halfway still leaves its copy in
// the backup folder.
CategoryEditor::Result CategoryEditor::addCategory()
{
    try {
        {
            // One more would never reach the category list of any window.
            std::shared_ptr<dao::Database> db = openCatalog();
            const qsizetype categories = db->tableDef(QStringLiteral("MUSIC")).fields.size();
            // Released before tempBackup runs, so this function does not hold the catalogue open
            // while its file is copied.
            db.reset();
            // At the limit itself the add is already refused, since the new category would be one
            // too many.
            if (categories >= AppState::kMaxCategories) {
                say(categoryListFullMessage());
                return Result::Done;
            }
        }
        if (!tempBackup())
            return Result::Done;
        // Lives outside the loop so that the answers of the pass that ends with Ready are still
        // there for appendField.
        NewCategory c;
        for (;;) {
            const Ask next = askForCategory(c);
            if (next == Ask::End)
                return Result::Done;
            if (next == Ask::Ready)
                break;
        }
        std::shared_ptr<dao::Database> db = openCatalog();
        db->tableDef(QStringLiteral("MUSIC"));
        db->appendField(QStringLiteral("MUSIC"), c.field);
        // Released before loadFieldBox, which opens the catalogue for itself.
        db.reset();
        say(QStringLiteral("Added new field to the database. "));
        loadFieldBox();
        return Result::Added;
    } catch (const Error &e) {
        // Errors from the questions arrive here too: a size that is not a number takes the last
        // branch, as a type mismatch.
        const int n = e.number();
        if (n == dao::jeterr::EngineFailure) {
            engineComponentsMessage();
            return Result::EndProgram;
        }
        if (n == dao::jeterr::FieldAlreadyDefined || n == dao::jeterr::FieldAlreadyExists)
            say(QStringLiteral("New field is already in the database by this name."));
        else if (n == err::FileNotFound || n == dao::jeterr::FileNotFound)
            say(QStringLiteral("cannot locate the ") + state().dbfile
                + QStringLiteral(" database it is either corrupted or missing.  Copy from backup or fix it (SEE "
                                 "MENU ABOVE)"));
        else
            say(QStringLiteral("PROGRAM ERROR  frmMusic.mnuAddField.Click  ") + e.description() + QLatin1Char(' ')
                + blankLed(n));
        return Result::Done;
    }
}

// Tries a plain delete first and touches an index only when the engine says the field belongs to
// one. Both ways end in loadFieldBox, so deleting the last ID or ID# makes it append a new, Text
// 255 ID at once.
CategoryEditor::Result CategoryEditor::deleteCategory(const QString &category)
{
    int at = 0;
    try {
        if (category == QStringLiteral("ID#") || category == QStringLiteral("ID"))
            say(QStringLiteral("It is HIGHLY SUGGESTED NOT TO DELETE THE ID field!!!   Do so at your own risk"));
        const QString answer = ask(QStringLiteral("if you are SURE you want to delete [") + category
                                   + QStringLiteral("] then type the word YES and press ENTER"));
        // Trimmed and upper-cased, so " yes " confirms, while "y" or an empty answer leaves the
        // category alone.
        if (answer.trimmed().toUpper() != QStringLiteral("YES")) {
            say(QStringLiteral("not deleted"));
            return Result::Done;
        }
        at = 200;
        std::shared_ptr<dao::Database> db = openCatalog();
        db->tableDef(QStringLiteral("MUSIC"));
        try {
            at = 205;
            db->deleteField(QStringLiteral("MUSIC"), category);
            at = 206;
            db.reset();
            say(QStringLiteral("field deleted ") + category);
            return loadFieldBox();
        } catch (const Error &e) {
            // Only the refusal for an index goes on to the code below. Any other error is thrown
            // again to the outer handler, with the step still at 205. The refused delete came
            // before the reset, so db is still open for the second attempt.
            if (e.number() != dao::jeterr::FieldInIndex)
                throw;
        }
        // The field belongs to an index: the index named like the category
        // goes, no other.
        at = 300;
        try {
            db->deleteIndex(QStringLiteral("MUSIC"), category);
        } catch (const Error &e) {
            // Having no index of that name is not an error yet. The second delete decides: if
            // another index still holds the field, it fails at step 301 and the outer handler
            // reports it.
            if (e.number() != dao::jeterr::ItemNotFound)
                throw;
        }
        doEvents();
        at = 301;
        db->deleteField(QStringLiteral("MUSIC"), category);
        at = 302;
        db.reset();
        say(QStringLiteral("index and field deleted ") + category);
        return loadFieldBox();
    } catch (const Error &e) {
        const int n = e.number();
        // The step numbers steer the messages here, so changing them above means changing them
        // here. A missing item gets the short text only at 301; at 205 it gets the general one.
        // The engine failure is tested before step 300, so it ends the program whichever step it
        // came from.
        if (n == dao::jeterr::ItemNotFound && at == 301)
            say(QStringLiteral("can't delete this field "));
        else if (n == dao::jeterr::EngineFailure) {
            engineComponentsMessage();
            return Result::EndProgram;
        } else if (at == 300)
            say(QStringLiteral("error deleting the index of this database LINE 300 error .") + e.description());
        else
            say(QStringLiteral("program error delete field!   ") + e.description() + QStringLiteral(" error number ")
                + blankLed(n) + QStringLiteral(" line number=") + blankLed(at));
        return Result::Done;
    }
}

} // namespace corvane
