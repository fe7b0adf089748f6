// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/EntryAids.h"

#include "app/shared/AppState.h"
#include "editing/frmAdd.h"
#include "platform/db/Dao.h"
#include "platform/ui/HelpViewer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Works the frmAdd window through its menus, buttons and boxes and checks the aids around the
// question: instructions, font, length limits, choice lists, the clipboard list and frequent
// items. SetUp creates the catalogue, mirrors its fields in the shared state and writes the list
// of questions, which must be there before a window opens. Tests get the window from open, from
// asking, which also starts a song, or from reopen, which shows what outlasts a visit. The aids
// keep their settings in small files in the test folder, so many checks compare the window with
// those files.
class EntryAidsTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        AppState &s = state();
        s.ini[99] = env.folder();
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        // The clock stands still so that the switch files written below carry a known date,
        // 03-05-2026.
        env.clock.at = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
        auto db = dao::Database::create(env.path("music.mdb"));
        QList<dao::FieldInfo> fields;
        // The count is raised before each store, so the fields sit at 1 to 4: ID, Artist,
        // Track_ID# and Notes. The numbers typed in the choice list test rely on this order.
        s.fieldcount = 0;
        const QList<std::pair<const char *, int>> names{{"ID", 15}, {"Artist", 40}, {"Track_ID#", 10}};
        for (const auto &[name, size] : names) {
            dao::FieldInfo f;
            f.name = QString::fromLatin1(name);
            f.type = dao::dbText;
            f.size = size;
            fields.append(f);
            ++s.fieldcount;
            s.fieldname[s.fieldcount] = f.name;
            // Sizes and types are held as text in the shared state and as numbers in the table;
            // both must describe the same fields.
            s.fieldsize[s.fieldcount] = QString::number(size);
            s.fieldtype[s.fieldcount] = QStringLiteral("10");
        }
        // The memo field is built outside the loop because it has another type and no size. Its
        // stored size of 0 is what the length message later shows for Notes.
        dao::FieldInfo notes;
        notes.name = QStringLiteral("Notes");
        notes.type = dao::dbMemo;
        fields.append(notes);
        ++s.fieldcount;
        s.fieldname[s.fieldcount] = notes.name;
        s.fieldsize[s.fieldcount] = QStringLiteral("0");
        s.fieldtype[s.fieldcount] = QStringLiteral("12");
        db->createTable("MUSIC", fields);
        db->close();
        // Only these two categories are asked, in this order, so Enter after Artist leads straight
        // to Notes and passes over Track_ID#.
        env.write("music_addnew.txt", "Artist\r\nNotes\r\n");
    }

    frmAdd *open()
    {
        frmAdd *w = Forms::show<frmAdd>();
        // EXPECT records a missing window but does not stop the test, so the null pointer would
        // still reach the caller.
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Closes the window and opens it again, as a later visit would; what
    // the main window said meanwhile is forgotten.
    frmAdd *reopen(frmAdd *w)
    {
        // The old pointer must not be used after this, which is why callers assign the result back
        // to their own variable. Pending events are handled before the new window opens.
        Forms::unload(w);
        env.processEvents();
        env.dialogs.clear();
        return open();
    }

    // A window asking its first question.
    frmAdd *asking()
    {
        frmAdd *w = open();
        // The click puts the first category, Artist, in front of the user with an empty answer.
        QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
        return w;
    }

    // Texts come in display order, so comparing them checks the sorting as well as the content.
    static QStringList rows(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

    static QStringList rows(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out.append(box->itemText(i));
        return out;
    }

    // Makes an item current by its exact text. It triggers no double-click, so the tests call
    // List2_DblClick themselves. A missing item ends only this helper and leaves the earlier
    // selection in place.
    static void select(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }
};

} // namespace

// --- instructions and font ---------------------------------------------------

TEST_F(EntryAidsTest, InstructionsComeFromTheFileOrTheBuiltInLines)
{
    // SetUp writes no addinstr.txt, so the window falls back on the built-in lines.
    frmAdd *w = open();
    EXPECT_EQ(rows(w->List1), entry::builtInInstructions());
    // With 18 lines the last index is 17. The empty text at index 5 shows that a blank line inside
    // the instructions is kept.
    EXPECT_EQ(w->List1->count(), 18);
    EXPECT_EQ(w->List1->item(0)->text(), "Instructions for adding new songs");
    EXPECT_EQ(w->List1->item(5)->text(), "");
    EXPECT_EQ(w->List1->item(17)->text(), "the data from the prior entry");

    // A comma splits a line here as a line end does, so the two lines of the file fill three rows.
    env.write("addinstr.txt", "First line\r\nType, then press Enter\r\n");
    w = reopen(w);
    EXPECT_EQ(rows(w->List1), (QStringList{"First line", "Type", "then press Enter"}));
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.messages().join("|").toStdString();

    // Starting a song clears them.
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    EXPECT_EQ(w->List1->count(), 0);
}

TEST_F(EntryAidsTest, FontChoiceIsAppliedKeptAndCancelKeepsTheCurrentFont)
{
    frmAdd *w = open();
    // Without a kept font file the list shows the font of the window's design.
    EXPECT_EQ(w->List1->font().family(), "Courier New");
    EXPECT_FALSE(env.exists("addfsize.txt"));

    FontChoice chosen;
    chosen.name = QStringLiteral("DejaVu Serif");
    chosen.size = 16;
    chosen.bold = true;
    chosen.italic = true;
    chosen.color = QColor(10, 20, 30);
    // The choice has to be queued before the menu item is triggered, because the font dialog is
    // answered during that call.
    env.dialogs.font(chosen);
    w->mnuHelpFontSize->trigger();
    // The colour is kept as one number, red + green * 256 + blue * 65536. For 10, 20 and 30 that
    // is 10 + 5120 + 1966080 = 1971210, the number written out further down.
    EXPECT_EQ(env.read("addfsize.txt"), "16\r\nTrue\r\nDejaVu Serif\r\n" + QByteArray::number(10 + 20 * 256 + 30 * 65536) + "\r\n");
    EXPECT_EQ(w->txtdata->font().pointSizeF(), 16);
    EXPECT_TRUE(w->txtdata->font().bold());
    // Italic was chosen but is not applied, and the file has no line for it, so it could not come
    // back at the next opening either.
    EXPECT_FALSE(w->txtdata->font().italic());
    EXPECT_EQ(w->List1->palette().color(QPalette::Text), QColor(10, 20, 30));

    // The next opening, for any catalogue, uses the kept font.
    state().dbbase = QStringLiteral("other");
    // The other catalogue needs its own list of questions, while the font file has no catalogue in
    // its name and serves both.
    env.write("other_addnew.txt", "Artist\r\n");
    w = reopen(w);
    EXPECT_EQ(w->List1->font().pointSizeF(), 16);
    EXPECT_EQ(w->txtdata->palette().color(QPalette::Text), QColor(10, 20, 30));

    // Cancel rewrites the file with the font in use.
    env.write("addfsize.txt", "16\r\nTrue\r\nDejaVu Serif\r\n1971210\r\n"); // same, written otherwise
    // A cancelled dialog must end with the size, weight, name and colour in use, not with defaults
    // or an empty file.
    env.dialogs.cancelFont();
    w->mnuHelpFontSize->trigger();
    EXPECT_EQ(env.read("addfsize.txt"), "16\r\nTrue\r\nDejaVu Serif\r\n1971210\r\n");
    EXPECT_EQ(w->txtdata->font().pointSizeF(), 16);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(EntryAidsTest, AFontFileThatCannotBeReadIsReportedAndTheDesignFontStays)
{
    // One file has a word where the size belongs, the other stops after two of its four lines.
    // Both must be reported without keeping the window from opening.
    for (const QByteArray &bad : {QByteArray("big\r\nFalse\r\nArial\r\n0\r\n"), QByteArray("12\r\nFalse\r\n")}) {
        env.write("addfsize.txt", bad);
        // Cleared so that the message checked below belongs to this file and not to the one
        // before.
        env.dialogs.clear();
        frmAdd *w = open();
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith("error in getfontsizes for this manual add screen  error is "))
            << bad.toStdString();
        EXPECT_EQ(w->List1->font().family(), "Courier New");
        // The font file is read when a window opens, so the window has to go before the next bad
        // file is tried.
        Forms::unload(w);
        env.processEvents();
    }
}

// --- information and switches --------------------------------------------------

TEST_F(EntryAidsTest, TextLengthNamesTheQuestionAndItsLimit)
{
    frmAdd *w = asking();
    w->mnuHelpTextLen->trigger();
    // The limit comes from the size stored for the category being asked, 40 for Artist.
    EXPECT_EQ(env.dialogs.lastMessage(), "Max Length for this category/field [Artist] =  40");
    w->txtdata->setText("Bob");
    // Enter accepts the answer and moves on to the next question.
    QTest::keyClick(w->txtdata, Qt::Key_Return);
    // The next message names the current question, so the test stops here if the window did not
    // move on.
    ASSERT_EQ(w->Combo1->currentText(), "Notes");
    w->mnuHelpTextLen->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "Max Length for this category/field [Notes] =  0");
}

TEST_F(EntryAidsTest, AutocompleteSwitchTogglesAndSaysTheNewState)
{
    frmAdd *w = open();
    w->mnuOptionAutocomplete->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "Autocomplete is turned off now");
    // This file stands for the off state: it appears when autocomplete is switched off and is gone
    // once it is on again. The clipboard list works the other way round, with a file that stands
    // for on.
    EXPECT_EQ(env.read("autocomplete.txt"), "03-05-2026\r\n");
    EXPECT_EQ(w->autoflag, 0);
    w->mnuOptionAutocomplete->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "Autocomplete is turned ON now");
    EXPECT_FALSE(env.exists("autocomplete.txt"));
    EXPECT_EQ(w->autoflag, 1);
}

TEST_F(EntryAidsTest, FixedMessageStaysInTheWindow)
{
    frmAdd *w = open();
    w->mnuPadID->trigger();
    // The text tells the user to leave the page, but showing it must neither unload nor hide the
    // window.
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("Exit this page and go to the main search grid"));
    EXPECT_TRUE(Forms::isLoaded<frmAdd>());
    EXPECT_TRUE(w->isVisible());
}

// --- choice lists ----------------------------------------------------------------

TEST_F(EntryAidsTest, ChoiceListIsChosenFromTheCategories)
{
    struct Case {
        QString answer;
        QString edited; // file opened in the editor, empty: none
    };
    // A number counts the categories from 1, so 2 is Artist, 3 is Track_ID# and both 0 and 5 fall
    // outside the four fields. Blanks around an answer are ignored. Anything else must equal a
    // category name, letter case included, so a path never becomes a file name.
    const QList<Case> cases{
        {"2", "Artist.rut"},
        {"  3 ", "Track_ID.rut"},
        {"Artist", "Artist.rut"},
        {"e", ""},
        {"   ", ""},
        {"E", ""},            // a name, but no category's
        {"artist", ""},       // names match exactly
        {"0", ""},
        {"5", ""},
        {"../../etc/passwd", ""},
    };
    frmAdd *w = open();
    for (const Case &c : cases) {
        // Opened files pile up in this list, so it is emptied to let each case be judged alone.
        env.shell.edited.clear();
        env.dialogs.input(c.answer, "field number to edit");
        w->mnuEditlist->trigger();
        if (c.edited.isEmpty()) {
            EXPECT_TRUE(env.shell.edited.isEmpty()) << c.answer.toStdString();
        } else {
            EXPECT_EQ(env.shell.edited, QStringList{env.path(c.edited)}) << c.answer.toStdString();
            // No .rut file exists at the start, so a valid choice has to create the list before
            // the editor opens it.
            EXPECT_TRUE(env.exists(c.edited));
        }
    }
    // A list that exists is opened as it is.
    env.write("Artist.rut", "Abba\r\n");
    env.dialogs.input("2");
    w->mnuEditlist->trigger();
    EXPECT_EQ(env.read("Artist.rut"), "Abba\r\n");

    // Makes the start of the editor fail; the user must then be told which list could not be
    // opened.
    env.shell.succeed = false;
    env.dialogs.input("2");
    w->mnuEditlist->trigger();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("cannot find rules file$=Artist.rut"));
}

// --- clipboard list --------------------------------------------------------------

TEST_F(EntryAidsTest, ClipboardListIsHiddenWhileOffAndSortedWithoutBlanksWhenOn)
{
    // Has a line of blanks, an empty line and a line with a comma. Blank lines are dropped, but
    // the comma does not split here: "Abba, Bee Gees" stays one item.
    env.write("clip.txt", "zebra\r\n   \r\nAbba, Bee Gees\r\n\r\nbeatles\r\n");
    frmAdd *w = open();
    // The items are already on disk, so it is the missing clip.on that keeps the button and the
    // list hidden.
    EXPECT_TRUE(w->cmdCopy->isHidden());
    EXPECT_TRUE(w->List2->isHidden());

    w->mnuClipOn->trigger();
    // The file marks the list as switched on, which is how the next opening knows to show it.
    EXPECT_EQ(env.read("clip.on"), "03-05-2026\r\n");
    EXPECT_FALSE(w->cmdCopy->isHidden());
    EXPECT_FALSE(w->List2->isHidden());
    // Sorted without regard to letter case; by character code "beatles" would still follow "Abba",
    // but the copy test below tells the two orders apart.
    EXPECT_EQ(rows(w->List2), (QStringList{"Abba, Bee Gees", "beatles", "zebra"}));
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("To add items just click the button Copy to Clipboard."));

    // The list stays on for the next opening; off keeps the items.
    w = reopen(w);
    EXPECT_EQ(w->List2->count(), 3);
    // The list is on at this point, so this item turns it off. It removes the switch file and
    // leaves clip.txt alone.
    w->mnuClipboardOnOff->trigger();
    EXPECT_FALSE(env.exists("clip.on"));
    EXPECT_TRUE(w->List2->isHidden());
    EXPECT_TRUE(env.exists("clip.txt"));
    w = reopen(w);
    EXPECT_TRUE(w->List2->isHidden());

    // Delete all, then once more with nothing left to delete.
    w->mnuclipdelete->trigger();
    EXPECT_FALSE(env.exists("clip.txt"));
    EXPECT_EQ(w->List2->count(), 0);
    // With the file already gone the item still answers "deleted" and raises no error.
    w->mnuclipdelete->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "deleted");
}

TEST_F(EntryAidsTest, CopyStoresTheTrimmedAnswerAndDoubleClickAddsItOnce)
{
    // Written before the window opens, so the list is on from the start and the copy button can be
    // clicked.
    env.write("clip.on", "03-05-2026\r\n");
    frmAdd *w = asking();

    // An answer of blanks counts as empty after trimming, so clip.txt must not even be created.
    w->txtdata->setText("   ");
    QTest::mouseClick(w->cmdCopy, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.lastMessage(), "nothing to save to clipboard");
    EXPECT_FALSE(env.exists("clip.txt"));

    for (const char *text : {"  Queen ", "ABBA", "mix"}) {
        w->txtdata->setText(QString::fromLatin1(text));
        QTest::mouseClick(w->cmdCopy, Qt::LeftButton);
    }
    // The file keeps the order in which items were added, with the blanks around "Queen" trimmed.
    // The list on screen is sorted ignoring case, which puts "mix" before "Queen".
    EXPECT_EQ(env.read("clip.txt"), "Queen\r\nABBA\r\nmix\r\n");
    EXPECT_EQ(rows(w->List2), (QStringList{"ABBA", "mix", "Queen"}));

    struct Case {
        QString before;
        QString item;
        QString after;
        bool refused;
    };
    // An item is joined to the answer with one blank. Blanks at the front of the answer are
    // removed but those at its end stay, so "  Best of " plus "ABBA" has two blanks in the middle.
    // An item already contained in the answer is refused, whatever its letter case.
    const QList<Case> cases{
        {"", "Queen", "Queen", false},
        {"Live at", "Queen", "Live at Queen", false},
        {"  Best of ", "ABBA", "Best of  ABBA", false},
        {"best of abba", "ABBA", "best of abba", true},
        {"Remixed", "mix", "Remixed", true}, // a plain part of a word counts too
    };
    for (const Case &c : cases) {
        // Cleared so that an accepted item can be shown to give no message at all.
        env.dialogs.clear();
        w->txtdata->setText(c.before);
        select(w->List2, c.item);
        w->List2_DblClick();
        EXPECT_EQ(w->txtdata->text(), c.after) << c.before.toStdString();
        if (c.refused)
            EXPECT_EQ(env.dialogs.lastMessage(), c.item + "\rwas already added to this item. I will not add it again");
        else
            EXPECT_TRUE(env.dialogs.messages().isEmpty());
    }

    // Row -1 takes away the current item, so the double-click has nothing to add.
    w->List2->setCurrentRow(-1);
    w->List2_DblClick();
    EXPECT_EQ(env.dialogs.lastMessage(), "no item selected");

    // Ctrl shows the whole item.
    select(w->List2, "Queen");
    QTest::keyPress(w->List2, Qt::Key_Control);
    EXPECT_EQ(env.dialogs.lastMessage(), "Queen");
}

TEST_F(EntryAidsTest, ClipboardItemIsNotInsertedWhileNoQuestionIsAsked)
{
    env.write("clip.on", "03-05-2026\r\n");
    env.write("clip.txt", "Queen\r\n");
    // Opened without starting a song, so there is no question for the item to go to and the answer
    // box must stay empty.
    frmAdd *w = open();
    select(w->List2, "Queen");
    w->List2_DblClick();
    EXPECT_EQ(w->txtdata->text(), "");
}

// --- frequently used items ---------------------------------------------------------

TEST_F(EntryAidsTest, FrequentItemsAreKeptAcrossOpenings)
{
    frmAdd *w = open();
    EXPECT_TRUE(w->Combo2->isHidden());
    EXPECT_EQ(w->Combo2->count(), 0);

    // An empty answer, one of blanks and a cancelled dialog are treated alike: nothing is added
    // and no file is created.
    for (const char *answer : {"", "   "}) {
        env.dialogs.input(QString::fromLatin1(answer), "frequently used items list");
        w->mnuEditAddF->trigger();
        EXPECT_EQ(env.dialogs.lastMessage(), "nothing added");
    }
    env.dialogs.cancelInput();
    w->mnuEditAddF->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "nothing added");
    EXPECT_FALSE(env.exists("frequent.txt"));

    // Both answers are queued at once; each of the two triggers below takes one.
    env.dialogs.input(" Pink Floyd ").input("abba");
    w->mnuEditAddF->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "added Pink Floyd");
    w->mnuEditAddF->trigger();
    // The file holds the items trimmed and in the order added, while the box shows them sorted
    // ignoring case.
    EXPECT_EQ(env.read("frequent.txt"), "Pink Floyd\r\nabba\r\n");
    EXPECT_EQ(rows(w->Combo2), (QStringList{"abba", "Pink Floyd"}));
    // Adding an item shows the box for this visit only. It takes the separate switch file, which
    // carries the catalogue's name, to show it at the next opening.
    EXPECT_FALSE(w->Combo2->isHidden());

    // Items come back at the next opening; the box shows only once enabled.
    w = reopen(w);
    EXPECT_EQ(rows(w->Combo2), (QStringList{"abba", "Pink Floyd"}));
    EXPECT_TRUE(w->Combo2->isHidden());
    w->mnuEditAddItems->trigger();
    EXPECT_EQ(env.read("music_frequent.t"), "YES\r\n");
    w = reopen(w);
    EXPECT_FALSE(w->Combo2->isHidden());
    EXPECT_EQ(w->Combo2->count(), 2);

    // Enter in the box appends its text to the answer.
    QTest::mouseClick(w->cmdAddNewSongs, Qt::LeftButton);
    w->txtdata->setText("Live");
    // Index 1 is "Pink Floyd" in the sorted box, not the first item that was added.
    w->Combo2->setCurrentIndex(1);
    // The key goes to the edit part inside the box, where a user would be typing.
    QTest::keyClick(w->Combo2->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->txtdata->text(), "Live Pink Floyd");
    // Still the first question: Enter in this box extends the answer but does not submit it as
    // Enter in the answer box does.
    EXPECT_EQ(w->Combo1->currentText(), "Artist");
    // So does a double-click, with nothing checked.
    w->Combo2->setCurrentIndex(0);
    QTest::mouseDClick(w->Combo2->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(w->txtdata->text(), "Live Pink Floyd abba");
    // Both additions changed only the text, so no answer has been stored yet.
    EXPECT_EQ(w->answers.answercount, 0);
}

TEST_F(EntryAidsTest, SortedPositionIgnoresLetterCase)
{
    // The result is the index at which to insert. "ACDC" goes between "abba" and "Beatles", which
    // gives 1, and "Zappa" goes to the end at 3. "ABBA" equals "abba" when case is ignored and
    // lands behind it, also at 1.
    const QStringList items{"abba", "Beatles", "queen"};
    EXPECT_EQ(entry::sortedPosition(items, "ACDC"), 1);
    EXPECT_EQ(entry::sortedPosition(items, "Zappa"), 3);
    EXPECT_EQ(entry::sortedPosition(items, "ABBA"), 1);
    EXPECT_EQ(entry::sortedPosition({}, "x"), 0);
}

TEST_F(EntryAidsTest, ShippedInstructionsAndHelpTopicMatchTheWindow)
{
    // The shipped instruction file reads as the built-in lines.
    const QString data = QStringLiteral(CORVANE_SOURCE_DIR "/data");
    QFile::copy(data + "/addinstr.txt", env.path("addinstr.txt"));
    EXPECT_EQ(entry::instructionLines(env.folder()), entry::builtInInstructions());

    // The help item opens the manual entry page at its keyword.
    QDir(env.folder()).mkpath("help");
    // QFile::copy does not create folders, so the help folder has to exist before the pages are
    // copied into it.
    for (const char *page : {"keywords.txt", "manual-entry.html", "index.html"})
        QFile::copy(data + "/help/" + page, env.path(QStringLiteral("help/") + page));
    frmAdd *w = open();
    w->mnuHelpAdd->trigger();
    // The next lines use the pointer, so the test must stop here if no help window was opened.
    ASSERT_NE(HelpWindow::instance(), nullptr);
    EXPECT_EQ(HelpWindow::instance()->currentPage(), "manual-entry.html");
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    // The help window is reached through a static function and does not belong to this test's
    // window, so it is closed explicitly.
    HelpWindow::instance()->close();
}
