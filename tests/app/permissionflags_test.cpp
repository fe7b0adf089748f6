// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/AppState.h"
#include "app/shared/PermissionFlags.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::permissions;
using corvane::test::CorvaneTest;

namespace {

// Pins down how a permission text such as -R--A- decides what the main window shows and which
// commands it refuses. The text is searched for tokens; rightsAtLoad and rightsAfterLayout build a
// WindowRights from it, refusal gives a command's message, and flagsText and ticksOf convert
// between the text and a set of ticks. A name may be shown, hidden or not mentioned at all in
// WindowRights, and the tests tell these apart. The last test covers where the text comes from:
// the first item of a file named after the catalogue.
const QStringList kRestricted{"cmdDelete",           "cmdRep",         "mnuReports",    "mnuChanging",
                              "mnuNewDatabase",      "mnuBackupRestoremenu", "mnuBackupCopy", "mnuImportRPM",
                              "mnuImportPromo",      "mnuImportConnectDB", "mnuAddField",  "mnuMaintSetup"};

// Kept apart from kRestricted because rightsAtLoad treats them differently: -R- alone hides them,
// while the other texts tried below do not mention them at all.
const QStringList kWritePaths{"mnuFileDeleteDemoData", "mnuAddManual", "mnuAddManGet", "mnuImportText",
                              "mnuAddMP3",             "mnuImportMMS", "mnuImportERG", "mnuImportTM",
                              "mnuImportXmix",         "mnuImportMDBdatabase"};

// The names a set of rights leaves shown.
QStringList shownNames(const WindowRights &r)
{
    // Hidden names and names not mentioned both drop out here, so a test that needs the difference
    // has to look into shown itself. Sorting makes the list comparable with the sorted
    // expectation.
    QStringList out;
    for (auto it = r.shown.cbegin(); it != r.shown.cend(); ++it)
        if (it.value())
            out << it.key();
    out.sort();
    return out;
}

} // namespace

TEST(PermissionFlags, TokensAreFoundAnywhereInExactCase)
{
    // The dashes are part of the token, and text around it does no harm: -U- is found inside
    // xx-D--U-yy.
    EXPECT_TRUE(has(QStringLiteral("-U-"), kUpdate));
    EXPECT_TRUE(has(QStringLiteral("xx-D--U-yy"), kUpdate));
    EXPECT_FALSE(has(QStringLiteral("-u-"), kUpdate));
    EXPECT_FALSE(has(QString(), kUpdate));
}

TEST(PermissionFlags, FlagsTextFollowsTheFileOrderWhateverTheTickOrder)
{
    // The ticks stand in the order R, U, B, Z, A, D, so setting the first and the fifth gives
    // -R--A-.
    struct Case {
        Ticks ticks;
        const char *text;
    } cases[] = {
        {{}, ""},
        {{true, false, false, false, true, false}, "-R--A-"},
        {{true, true, true, true, true, true}, "-R--U--B--Z--A--D-"},
        {{false, false, false, false, false, true}, "-D-"},
        {{false, true, true, false, false, false}, "-U--B-"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(flagsText(c.ticks), QString::fromLatin1(c.text));
        // Reading the text and writing it again must give the same text, which shows that no tick
        // is lost or added on the way.
        const Ticks back = ticksOf(flagsText(c.ticks));
        EXPECT_EQ(flagsText(back), QString::fromLatin1(c.text)) << "round trip of " << c.text;
    }
}

TEST(PermissionFlags, RightsAtLoadGiveBackWhatEachFlagGrants)
{
    // Both -D- and -B- bring update and delete rights, each with a menu item of its own, while -Z-
    // and -A- only bring back imports. A text with no known token still restricts: -u- leaves
    // everything in the list hidden.
    struct Case {
        const char *perms;
        bool update, del;
        QStringList shown; // of the restricted items and the write paths
    } cases[] = {
        {"-R-", false, false, {}},
        {"-U-", true, false, {}},
        {"-D-", true, true, {"cmdDelete", "mnuChanging"}},
        {"-B-", true, true, {"cmdDelete", "mnuBackupCopy"}},
        {"-Z-", false, false, {"mnuImportConnectDB"}},
        {"-A-", false, false, {"mnuImportPromo", "mnuImportRPM"}},
        {"-R--U-", true, false, {}},
        {"-R--A-", false, false, {"mnuImportPromo", "mnuImportRPM"}},
        {"-D--R-", true, true, {"cmdDelete", "mnuChanging"}},
        {"-u-", false, false, {}}, // a lower-case token is no flag
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perms);
        const WindowRights r = rightsAtLoad(QString::fromLatin1(c.perms));
        EXPECT_EQ(r.allowUpdate, c.update);
        EXPECT_EQ(r.allowDelete, c.del);
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shownNames(r), expected);
        // Each restricted name must be present even when it is hidden, since shownNames cannot
        // tell a hidden item from a forgotten one.
        for (const QString &name : kRestricted)
            EXPECT_TRUE(r.shown.contains(name)) << name.toStdString();
        // The default of true makes a missing name fail here just like a shown one.
        EXPECT_FALSE(r.shown.value(QStringLiteral("mnuEditDuplicatethisitem"), true));
    }
}

TEST(PermissionFlags, ReadOnlyAloneLeavesNoWritePath)
{
    const WindowRights alone = rightsAtLoad(QStringLiteral("-R-"));
    for (const QString &name : kWritePaths)
        EXPECT_FALSE(alone.shown.value(name, true)) << name.toStdString();
    // A granting flag beside read only keeps the write paths as they were.
    for (const char *perms : {"-R--U-", "-R--A-", "-R--Z-", "-R--B-", "-R--D-", "-U-"}) {
        // Here the names must be absent, not merely false: an entry of either kind would change an
        // item that these flags are meant to leave alone.
        const WindowRights r = rightsAtLoad(QString::fromLatin1(perms));
        for (const QString &name : kWritePaths)
            EXPECT_FALSE(r.shown.contains(name)) << perms << " " << name.toStdString();
    }
}

TEST(PermissionFlags, RightsAfterLayout)
{
    struct Case {
        const char *perms;
        bool allowsUpdate, gridLocked, controlLocked;
        // An empty optional means that the call decides nothing. With no flags and no lock all
        // stay empty, while -R- refuses updates and leaves deletion undecided.
        std::optional<bool> update, del;
        // In these cases 6 goes with updates allowed and 4 with updates refused; no flags without
        // a lock, and -R- alone, set no style.
        std::optional<int> marquee;
        QStringList shown;
    } cases[] = {
        {"", true, false, false, {}, {}, {}, {}},
        {"-R-", true, false, false, false, {}, {}, {}},
        {"-R--U-", true, false, false, true, {}, 6, {}},
        {"-U-", false, true, false, false, false, 4, {}},
        {"-D-", true, false, false, true, true, 6, {"cmdDelete", "mnuChanging"}},
        {"-B-", true, false, false, true, true, 6, {"cmdDelete", "mnuBackupCopy"}},
        {"-Z-", false, true, false, false, false, 4, {"mnuImportConnectDB"}},
        {"", true, true, false, false, false, 4, {}},
        // The control lock is never undone by a flag.
        {"-D--B--Z-", true, false, true, false, false, 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perms);
        const WindowRights r =
            rightsAfterLayout(QString::fromLatin1(c.perms), c.allowsUpdate, c.gridLocked, c.controlLocked);
        // Comparing the optionals themselves keeps "not decided" apart from false, which value_or
        // would blur.
        EXPECT_EQ(r.allowUpdate, c.update);
        EXPECT_EQ(r.allowDelete, c.del);
        EXPECT_EQ(r.marqueeStyle, c.marquee);
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shownNames(r), expected);
    }
}

TEST(PermissionFlags, CommandsRefuseWithTheirMessages)
{
    const QString ro = QStringLiteral("sorry this database is marked read only");
    const QString noDel =
        QStringLiteral("You do not have permissions to delete items in this database.  See your software administrator.");
    const QString none;
    // The same text can end differently for two commands: -R--D- stops the delete in the grid
    // popup as read only but lets DeleteAllSongs through. Likewise -R--U- still refuses mass
    // changes, while -R--A- permits adding by hand. An empty text refuses nothing in these cases.
    struct Case {
        Command command;
        const char *perms;
        QString message; // empty: allowed
    } cases[] = {
        {Command::DeleteButton, "", none},
        {Command::DeleteButton, "-U-", noDel},
        {Command::DeleteButton, "-D-", none},
        {Command::GridPopupDelete, "-R--D-", ro},
        {Command::GridPopupDelete, "-U-", QStringLiteral("permissions do not permit you to delete data")},
        {Command::GridPopupDelete, "-D-", none},
        {Command::DeleteGridData, "-A-", noDel},
        {Command::DuplicateItem, "-D-",
         QStringLiteral("Sorry, you do not have the correct database permissions to duplicate items")},
        {Command::DuplicateItem, "", none},
        {Command::MassChanges, "-R--U-", ro},
        {Command::MassChanges, "-U-", none},
        {Command::ChangeWithinResults, "-R-", ro},
        {Command::ChangeWithinDatabase, "-R-", ro},
        {Command::GridPopupEdit, "-R-", ro},
        {Command::GridPopupPaste, "-R-", QStringLiteral("Permission denied. database is read only")},
        {Command::GridLockItem, "-U-",
         QStringLiteral("no changes made as specific permissions are set on this computer for this database. See "
                        "setup above")},
        {Command::GridLockItem, "", none},
        {Command::DeleteAllSongs, "-R-", ro},
        {Command::DeleteAllSongs, "-U-", noDel},
        {Command::DeleteAllSongs, "-R--D-", none},
        {Command::DeleteAllSongs, "", none},
        {Command::AddManually, "-R-", ro},
        {Command::AddManually, "-R--A-", none},
        {Command::Import, "-R-", ro},
        {Command::Import, "-R--Z-", none},
        {Command::CategoryEditor, "-R-", ro},
        {Command::CategoryEditor, "-r-", none},
    };
    for (const Case &c : cases) {
        const auto got = refusal(c.command, QString::fromLatin1(c.perms));
        // An allowed command returns no value, which becomes the empty text used for it in the
        // table.
        EXPECT_EQ(got.value_or(QString()), c.message) << int(c.command) << " under " << c.perms;
    }
}

TEST_F(CorvaneTest, PermissionFileFirstItemOrNothing)
{
    AppState &s = state();
    // The permission file takes its name from the catalogue's base name, so music leads to
    // music_p.txt.
    s.dbbase = QStringLiteral("music");
    EXPECT_EQ(permissionFile(), env.path("music_p.txt"));
    // No file has been written yet, and a missing one gives no value instead of an error.
    EXPECT_FALSE(readPermissionFile(permissionFile()));
    struct Case {
        const char *bytes;
        std::optional<QString> perms;
    } cases[] = {
        {"-R--A-\r\n", QStringLiteral("-R--A-")},
        {"  -U-,-D-\r\n", QStringLiteral("-U-")},
        {"\"-D-\"\r\n", QStringLiteral("-D-")},
        {"\r\n-U-\r\n", std::nullopt}, // an empty first item restricts nothing
        {"", std::nullopt},
    };
    // Only the first item counts, without the blanks before it or the quotes around it: "
    // -U-,-D-" yields -U- and drops -D-. An empty first line is that item, so the -U- below it is
    // not used.
    for (const Case &c : cases) {
        env.write("music_p.txt", c.bytes);
        EXPECT_EQ(readPermissionFile(permissionFile()), c.perms) << c.bytes;
    }
}
