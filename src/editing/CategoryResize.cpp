// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/CategoryResize.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/OpenCatalog.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"

#include <cmath>

namespace corvane {

namespace {

// True for any text that reads as a number, 12.5 included. Whether it is whole is tested by run
// with floor.
bool isWholeNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

} // namespace

// Gives a category a new size by building a second field of that size, copying the values over,
// deleting the old field and renaming the new one to its name. Leaving at any question before the
// typed YES changes nothing.
CategoryResize::Result CategoryResize::run(const QString &category)
{
    // Cleared on every run, so a set flag always belongs to the latest one. Only the clash over
    // the temporary field sets it.
    refillBox = false;
    const QString temporary = QString::fromLatin1(kTemporary);
    Step at;
    try {
        at = 100;
        if (category == QLatin1String("ID#") || category == QLatin1String("ID")) {
            say(QStringLiteral("Sorry, can't alter ID field"));
            return Result::Unchanged;
        }
        at = 125;
        // The kind comes from the table itself, never assumed: a category
        // added during this visit of the editor is checked like any other.
        auto db = openCatalog();
        const dao::TableDefInfo table = db->tableDef(QStringLiteral("MUSIC"));
        const int index = table.indexOf(category);
        if (index < 0)
            throw Error(dao::jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."));
        // A copy of the old field's description. Its size and its zero-length rule are still
        // needed once the work on the table has begun.
        const dao::FieldInfo field = table.fields[index];
        if (field.type != dao::dbText) {
            say(QStringLiteral("Sorry, you can only change categories that are TEXT at this time.  Try another category or contact ") +
                maker::supportEmail() + QStringLiteral(" for options."));
            return Result::Unchanged;
        }
        const QString current = QString::number(field.size);

        at = 140;
        const QString answer = services()
                                   .dialogs
                                   ->inputBox(QStringLiteral("How many characters do you want this category to have?\r\n\r\nIt currently is set for ") +
                                                  current,
                                              {}, current)
                                   .trimmed();
        if (answer.isEmpty())
            return Result::Unchanged;
        // The range is tested on the number at the start of the answer, the rest on the whole
        // text. So "abc" gets the range message, "40 chars" passes here but is a type mismatch
        // below, and 12.5 passes both and is refused by the floor test.
        const double leading = val(answer);
        if (leading < 1 || leading > 255) {
            say(QStringLiteral("Sorry, you did not enter a number between 1 and 255."));
            return Result::Unchanged;
        }
        double whole = 0;
        if (!isWholeNumber(answer, whole))
            throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
        if (whole != std::floor(whole)) {
            say(QStringLiteral("Sorry WHOLE numbers only between 1 and 255"));
            return Result::Unchanged;
        }
        const int size = int(whole);
        // Only a warning. The user can still back out at the next question.
        if (size < field.size)
            say(QStringLiteral("Note: you may lose data making the size smaller"));

        at = 150;
        const QString reply = services()
                                  .dialogs
                                  ->inputBox(QStringLiteral("Are you sure you want to CHANGE [") + category +
                                             QStringLiteral("] to a size of ") + answer +
                                             QStringLiteral(" then type the word YES and press ENTER"))
                                  .trimmed()
                                  .toUpper();
        if (reply != QLatin1String("YES")) {
            say(QStringLiteral("no changes made"));
            return Result::Unchanged;
        }

        at = 200;
        long long shortened = 0;
        {
            // The append, both updates, the delete and the rename belong together: between the
            // delete and the rename the category does not exist under its name. An error on the
            // way leaves this block before the commit.
            dao::Transaction transaction(*db);
            // The handler at the end compares with this number to recognise a leftover temporary
            // field, so the two have to change together.
            at = 205;
            say(QStringLiteral("Adding temporary field"));
            dao::FieldInfo temp;
            temp.name = temporary;
            temp.type = dao::dbText;
            temp.size = size;
            // Carried over so that empty texts allowed in the old field are allowed in the new one
            // as well.
            temp.allowZeroLength = field.allowZeroLength;
            db->appendField(QStringLiteral("MUSIC"), temp);
            say(QStringLiteral("Adding temporary field: Successful"));

            at = 206;
            say(QStringLiteral("Moving data to that temporary field"));
            const QString cat = dao::bracket(category);
            // The values are moved in two updates so that the first one's row count is the number
            // of shortened values. With size 10, a text of 14 characters is cut and counted here,
            // and one of exactly 10 is copied by the second update. Null meets neither condition
            // and stays Null. The field name written out here has to match kTemporary.
            shortened = db->execute(QStringLiteral("UPDATE [MUSIC] SET [TEMP99023] = Left(") + cat + QLatin1Char(',') +
                                    QString::number(size) + QStringLiteral(") WHERE Len(") + cat + QStringLiteral(") > ") +
                                    QString::number(size));
            db->execute(QStringLiteral("UPDATE [MUSIC] SET [TEMP99023] = ") + cat + QStringLiteral(" WHERE Len(") + cat +
                        QStringLiteral(") <= ") + QString::number(size));
            say(QStringLiteral("Moving data to that temporary field: Successful"));

            at = 207;
            // Goes round again only after an index was deleted. An error from deleteIndex, such as
            // no index named like the category, leaves the loop and is reported as step 310, so it
            // cannot repeat without progress.
            for (;;) {
                say(QStringLiteral("Deleting old category or field"));
                try {
                    db->deleteField(QStringLiteral("MUSIC"), category);
                    break;
                } catch (const Error &e) {
                    if (e.number() != dao::jeterr::FieldInIndex)
                        throw;
                    at = 310;
                    db->deleteIndex(QStringLiteral("MUSIC"), category);
                    at = 207;
                }
            }
            say(QStringLiteral("Deleting OLD DATA IN ") + category + QStringLiteral(": Successful"));

            at = 208;
            say(QStringLiteral("Renaming Temporary field to ") + category);
            // Possible only now, since the old field had the name until the delete above.
            db->renameField(QStringLiteral("MUSIC"), temporary, category);
            transaction.commit();
        }
        // Comes after the inner block because the transaction works on this database and has to be
        // gone before it is closed.
        db->close();
        say(QStringLiteral("Renaming Temporary field to ") + category + QStringLiteral(": Done"));

        at = 209;
        if (shortened > 0)
            say(blankLed(shortened) + QStringLiteral(" values were longer than the new size and have been shortened."));
        say(QStringLiteral("Re-start the program (after you press OK) to re-set the categories properly"));
        return Result::Resized;
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error change SIZE of FIELD  ") + e.description() + QStringLiteral(" error number ") +
            blankLed(e.number()) + QStringLiteral(" line number=") + blankLed(at.erl()) +
            QStringLiteral(" RELAY This to ") + maker::supportEmail());
        // Both the error number and the step must match. The same numbers raised by the rename at
        // step 208 would not mean a leftover temporary field.
        if (at.is(e, dao::jeterr::FieldAlreadyExists, 205) || at.is(e, dao::jeterr::FieldAlreadyDefined, 205)) {
            say(QStringLiteral("Temporary field TEMP#### already exists.  Please DELETE that field before you can continue"));
            refillBox = true;
        }
        return Result::Failed;
    }
}

} // namespace corvane
