// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/getfields.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/OpenCatalog.h"
#include "importers/CatalogueImport.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

// Opens the current catalogue, copies the fields of its MUSIC table into the shared category list
// and checks the saved column order against that list. getfields stores a step number in a Step as
// it goes, because trap chooses its answer from the error together with the place where it
// happened. trap either fills in the result for the caller or asks for another attempt once a
// password has been typed. readOrderFile runs only after an ID field was found, and turns to
// writeDefaultOrder when the order file is empty or names an unknown category. The list in
// AppState must be filled by then, since the check and the default file are both built from it.
const QString kLocation = QStringLiteral("frmmusic.getfields");

void letEventsRun()
{
    doEvents();
}

// Step 900: the user is told, then the main window's open item runs.
void chooseAnother(CategoryReadResult &r)
{
    say(QStringLiteral("Please choose another database when the next window comes up OR hit cancel on the next "
                       "window to end the program.  PRESS OK to continue"));
    r.next = CategoryReadResult::Next::ChooseAnother;
}

// Step 1000.
void browseQuestion(CategoryReadResult &r)
{
    const Answer a = services().dialogs->msgBox(
        QStringLiteral("DO you want to browse for another mdb database in another location or exit the program"),
        Buttons::YesNo);
    if (a == Answer::Yes) {
        chooseAnother(r);
        return;
    }
    say(QStringLiteral("The program will now end.    corvane version ") + state().version);
    services().programEnd->end();
}

// Steps 500 to 550: every category in table order becomes the order file;
// the settings file is written back; the main window is to be reloaded.
void writeDefaultOrder(Step &at, CategoryReadResult &r)
{
    AppState &s = state();
    at = 500;
    QStringList names;
    // Categories are counted from 1, so fieldname[fieldcount] is the last one and slot 0 is not
    // part of the list.
    for (int i = 1; i <= s.fieldcount; ++i)
        names << s.fieldname[i];
    textfile::writeLines(s.catalogFile(QStringLiteral("_fieldord.txt")), names);
    letEventsRun();
    at = 505;
    mainfiles::writeIniFile();
    at = 550;
    // Set only after both files are written. If a write throws, the caller is not told to reload
    // for an order file that was not finished.
    r.next = CategoryReadResult::Next::DefaultOrder;
}

// Steps 200 to 230.
void readOrderFile(Step &at, CategoryReadResult &r)
{
    AppState &s = state();
    at = 200;
    r.selectFirstCombo2 = true;
    at = 210;
    const QString orderFile = s.catalogFile(QStringLiteral("_fieldord.txt"));
    // Thrown while the step is 210, which trap recognises as a missing order file and answers by
    // writing the default one.
    if (!textfile::exists(orderFile))
        throw runtimeError(err::FileNotFound);
    const QStringList items = mainfiles::categoryOrder(orderFile);
    // buildSelectList would return -1 for an empty list, as if it had matched, and leave the
    // select list of an earlier reading in place. This test must therefore come first.
    if (items.isEmpty()) {
        // Nothing to show in the grid: the file is made again from the
        // table, as when it is missing.
        writeDefaultOrder(at, r);
        return;
    }
    at = 220;
    QStringList categories;
    for (int i = 1; i <= s.fieldcount; ++i)
        categories << s.fieldname[i];
    // A negative result is the good case: the select list is complete and the load goes on. The
    // check runs one way only, so a category in the table that the order file does not name passes
    // unnoticed here.
    if (buildSelectList(items, categories, s.selectlist) < 0)
        return;
    at = 225;
    // From here on the order file names a category that MUSIC does not have. The two per-catalogue
    // column files go before the default order is written, so they do not outlive the order they
    // went with.
    QFile::remove(s.catalogFile(QStringLiteral("_col.txt")));
    QFile::remove(s.catalogFile(QStringLiteral("_gridx_col.grx")));
    at = 226;
    say(QStringLiteral("field list has changed! creating a default listing.  Press re-run the program after you "
                       "press OK"));
    writeDefaultOrder(at, r);
}

// Return hands the result to the caller as trap left it; RetryOpen sends getfields round its loop
// again, with the opening checks and resets skipped.
enum class TrapAction { Return, RetryOpen };

TrapAction trap(const Error &e, const Step &at, CategoryReadResult &r)
{
    AppState &s = state();
    setHourglass(false);
    const int n = e.number();
    // Shown for each failure to open, before the error is looked at more closely. A wrong password
    // therefore brings these two boxes first and the password question after them.
    if (at == 107) {
        say(QStringLiteral("Program error # ") + blankLed(n)
            + QStringLiteral(" Can't seem to open database using DLL found in windows: Re-install the full version "
                             "from the website and try again or TRY TO RESTORE A BACKUP COPY OF THE DATABASE OR "
                             "contact tech support")
            + QLatin1Char(' ') + maker::supportPhone() + QStringLiteral(" / ") + maker::supportPhoneIntl()
            + QStringLiteral(" RE-INSTALLING the software DOES NOT OVERWRITE YOUR CURRENT DATABASE)"));
        say(QStringLiteral("I tried to open ") + s.errdetail + QStringLiteral(" but I could not open the database"));
    }
    // This only adds a message. There is no return, so the tests below still run and the error
    // normally ends in the general report.
    if (n == 105)
        say(QStringLiteral("Program Error: I seem to be having trouble getting the names of the categories in this "
                           "database at this time. ERROR 105 in line = ")
            + blankLed(at.erl()));
    if (at.is(e, dao::jeterr::NotValidPassword, 107)) {
        const QString answer =
            services().dialogs->inputBox(QStringLiteral("Enter the password for this database or EXIT to exit"));
        if (answer == QStringLiteral("EXIT"))
            services().programEnd->end();
        s.dbpassword = answer;
        return TrapAction::RetryOpen;
    }
    if (at.is(e, err::FileNotFound, 60)) {
        chooseAnother(r);
        return TrapAction::Return;
    }
    if (at.is(e, err::PathNotFound, 60) || at.is(e, 71, 60)) {
        say(QStringLiteral("I can't seem to open the database file.  It may be on a network that you don't have "
                           "current access to or are not logged in to view OR the folder name has changed.  I will "
                           "now prompt you to show me where the database file is located"));
        browseQuestion(r);
        return TrapAction::Return;
    }
    if (at.is(e, err::FileNotFound, 210)) {
        // The new attempt gets its own step, which writeDefaultOrder sets to 500 or above. A
        // second failure therefore cannot match the test for step 210 again, and the nested call
        // to trap does not recurse further.
        Step inner;
        try {
            writeDefaultOrder(inner, r);
            return TrapAction::Return;
        } catch (...) {
            const Error again = currentError();
            return trap(again, inner, r);
        }
    }
    if (at.is(e, dao::jeterr::ItemNotFound, 110)) {
        say(QStringLiteral("this database does not contain a table named MUSIC or is corrupted. Please go to the "
                           "menu and select another database or open the database using MS ACCESS 2000 or 97 to "
                           "check the table to make sure it has a TABLE named MUSIC   OR restore the database from "
                           "a backup."));
        r.hideGrid = true;
        chooseAnother(r);
        return TrapAction::Return;
    }
    // Tested by number alone, without a step, so it applies wherever in the reading the error
    // turns up.
    if (n == dao::jeterr::UnrecognizedFormat) {
        say(QStringLiteral("database may not be in Access 97 format or may be corrupted.      error=")
            + e.description() + QStringLiteral(" code=") + blankLed(n) + QStringLiteral(" line=")
            + blankLed(at.erl()));
        chooseAnother(r);
        return TrapAction::Return;
    }
    // The detail is filled with the catalogue path at step 107, so this wording serves failures
    // before that point when no detail has been set.
    if (s.errdetail.isEmpty())
        s.errdetail = QStringLiteral("trouble getting fields");
    say(QStringLiteral("frmMusic.getfields   program error  error$=") + e.description() + QStringLiteral(" err=")
        + blankLed(n) + QStringLiteral(" line=") + blankLed(at.erl()) + QStringLiteral(" db$=") + s.dbfile
        + QStringLiteral(" ini(99)=") + s.ini[99]);
    reportError(kLocation, e, at, s.errdetail);
    r.next = CategoryReadResult::Next::GoOn;
    return TrapAction::Return;
}

} // namespace

int buildSelectList(const QStringList &items, const QStringList &categories, QString &selectlist)
{
    // Stops at the first item without an exact match and keeps what was built so far. With
    // categories ID and Title, the items ID, Title, Foo return 2 and leave "SELECT [ID],[Title]".
    // Case counts, so "title" does not match "Title". An item listed twice is selected twice.
    int matched = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (!categories.contains(items[i], Qt::CaseSensitive))
            return i;
        ++matched;
        const QString item = QLatin1Char('[') + items[i] + QLatin1Char(']');
        if (matched == 1)
            selectlist = QStringLiteral("SELECT ") + item;
        else
            selectlist += QLatin1Char(',') + item;
    }
    return -1;
}

CategoryReadResult getfields()
{
    AppState &s = state();
    CategoryReadResult r;
    Step at;
    bool reopen = false;
    for (;;) {
        // Declared outside the try block so that the catch block can close the catalogue before
        // trap shows its boxes or a new attempt opens it.
        std::shared_ptr<dao::Database> db;
        try {
            // A retry after the password question must skip this block, because it clears
            // dbpassword and would throw away what the user has just typed. The category count is
            // still 0 then, as the opening failed before a field was read.
            if (!reopen) {
                at = 60;
                if (s.dbfile.isEmpty()) {
                    s.dbfile = QStringLiteral("music.mdb");
                    s.dbbase = QStringLiteral("music");
                }
                if (s.ini[99].trimmed().isEmpty())
                    s.ini[99] = services().programFolder;
                // A blank folder has just been replaced by the program folder, so this catches a
                // folder that is set but does not exist. trap answers it at step 60 with the offer
                // to browse.
                if (!QFileInfo(s.ini[99]).isDir())
                    throw runtimeError(err::PathNotFound);
                // A missing file is only announced here; the steps go on, and opening it at step
                // 107 decides what happens next.
                if (!QFileInfo(s.catalogPath()).isFile())
                    say(QStringLiteral("Can't locate database or get access to the drive/folder at ")
                        + s.catalogPath());
                // The base name is the file name without its last four characters: "music.mdb" has
                // 9, so the first 5 give "music". A shorter name than four has nothing to cut and
                // ends in the general report.
                if (s.dbfile.size() < 4)
                    throw runtimeError(err::InvalidProcedureCall);
                s.dbbase = s.dbfile.left(s.dbfile.size() - 4);
                at = 100;
                s.fieldcount = 0;
                s.dbpassword.clear();
                letEventsRun();
            }
            at = 107;
            // Set before the opening because trap shows this path when the catalogue cannot be
            // opened.
            s.errdetail = s.catalogPath();
            db = openCatalog();
            at = 110;
            // A view or a virtual table named MUSIC keeps no songs of its own
            // and its rows come from whatever the file chose: no catalogue.
            importers::checkSourceIsTable(*db);
            const dao::TableDefInfo music = db->tableDef(QStringLiteral("MUSIC"));
            r.combo2 = QStringList{QStringLiteral(".")};
            // Moving on from 110 matters: trap reads an item not found at 110 as a missing MUSIC
            // table, and later errors must not be taken for that.
            at = 111;
            letEventsRun();
            bool hasId = false;
            for (const dao::FieldInfo &f : music.fields) {
                // The ID test comes before the limit test, and the limit uses continue instead of
                // break, so an ID field beyond the hundredth is still found.
                const QString upper = f.name.toUpper();
                if (upper == QStringLiteral("ID") || upper == QStringLiteral("ID#"))
                    hasId = true;
                // The list holds the first categories; the others stay in
                // the table untouched.
                if (s.fieldcount >= AppState::kMaxCategories)
                    continue;
                const int n = ++s.fieldcount;
                s.fieldname[n] = f.name;
                s.fieldsize[n] = QString::number(f.size);
                s.fieldtype[n] = QString::number(f.type);
                if (f.type == dao::dbText)
                    r.combo2->append(f.name);
                else if (f.type == dao::dbInteger)
                    s.fieldsize[n] = QStringLiteral("25");
            }
            // The fields are held in music by now, so the catalogue is closed before the messages
            // below and before the order file is handled.
            db.reset();
            const int categories = int(music.fields.size());
            // Only the last catalogue told about is remembered, so reloading the same one stays
            // quiet. With 103 fields the message says that 3 are left out.
            if (categories > AppState::kMaxCategories && s.categoryLimitTold != s.catalogPath()) {
                s.categoryLimitTold = s.catalogPath();
                say(categoriesPastTheListMessage(categories));
            }
            if (!hasId) {
                say(QStringLiteral("MISSING ID FIELD: NOTE: The database is missing a field called ID.  It is a "
                                   "required field in the database. I will try to add it now."));
                r.next = CategoryReadResult::Next::MissingId;
                return r;
            }
            readOrderFile(at, r);
            return r;
        } catch (...) {
            // The error is fetched first, while the exception is still being handled, and then the
            // catalogue is closed.
            const Error e = currentError();
            db.reset();
            if (trap(e, at, r) == TrapAction::RetryOpen) {
                reopen = true;
                continue;
            }
            return r;
        }
    }
}

} // namespace corvane
