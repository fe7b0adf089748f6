// SPDX-License-Identifier: GPL-3.0-or-later
// The report designer: its load, the category lists, the preview on the
// grid, saving, the column formats and the menu bar.

#include "platform/grid/DBGridPrintInfo.h"
#include "reports/ReportWindowsFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>

using namespace corvane;
using namespace corvane::test;

namespace {

// The catalogue's categories in the order the designer lists them. ID comes first, which is why
// the sort and filter boxes of a new report start on it.
const QStringList kCategories{"ID",    "Song_Title", "Artist",    "BPM",   "Plays",
                              "Price", "Played",     "dateadded", "Notes", "Type_of_Music"};

// Tests start either from newReport(), an empty designer, or from openLayout(), which reads the
// layout files from disk and runs the preview. Files must therefore be written before openLayout()
// is called.
class Designer : public ReportWindows {
protected:
    // A layout over Song_Title and Artist sorted by title, with filter 1.
    void writeLayout(const QByteArray &extra = {})
    {
        // The order of the list2 lines is the order of the columns. combo4, combo6 and txt1
        // together make filter 1: Type_of_Music contains "Pop". The extra text goes at the end, so
        // it must consist of whole lines with their own line ends.
        env.write("music_5.lay", "desc=Pop songs\r\ntitle=Pop\r\nlist2=Song_Title\r\nlist2=Artist\r\n"
                                 "combo1=Song_Title\r\nqry=select 1\r\ntxt1=Pop\r\ncombo4=Type_of_Music\r\n"
                                 "combo6=Contains\r\n"
                                     + extra);
    }
};

} // namespace

TEST_F(Designer, NewReportOpensEmptyWithEveryCategory)
{
    frmcrep *w = newReport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Create/Edit/Print Reports     NEW REPORT"));
    EXPECT_EQ(w->lblItem->text(), QStringLiteral("#"));
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Enter the Title of your report HERE"));
    EXPECT_EQ(items(w->List1), kCategories);
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_EQ(w->List2->count(), 0);
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral("NONE"));
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("NONE"));
    // These boxes have no "NONE" entry chosen at the start as Combo2 and Combo3 do; they stand on
    // the first category.
    for (QComboBox *box : {w->Combo1, w->Combo4, w->Combo5, w->Combo8, w->Combo10})
        EXPECT_EQ(box->currentText(), QStringLiteral("ID"));
    EXPECT_EQ(items(w->Combo6), (QStringList{"=", "Contains", "greater than", "less than", "does not contain"}));
    EXPECT_EQ(w->Combo9->currentText(), QStringLiteral("Contains"));
    EXPECT_EQ(w->Combo11->currentText(), QStringLiteral("Contains"));
    for (QComboBox *box : {w->Combo12, w->Combo13, w->Combo14})
        EXPECT_EQ(box->currentText(), QStringLiteral("and"));
    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral("# of songs"));
    // Opening a new report runs no preview, so the grid has no query until cmdProcess is clicked.
    EXPECT_TRUE(w->Data1->recordSource().isEmpty());
}

TEST_F(Designer, SavedLayoutOpensPreviewed)
{
    // "pages" is a line without a value; its presence alone ticks chkPage.
    writeLayout("combo2=Artist\r\npages\r\n");
    // Put in place before the load to prove that the preview replaces only sql[0] and leaves this
    // slot alone.
    state().sql[3] = QStringLiteral("the header sort query");
    // The entry is the file's base name, a dot and the description. The base name becomes lblItem
    // and the description goes into the title.
    frmcrep *w = openLayout(QStringLiteral("music_5. Pop songs"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Create/Edit/Print Reports     Pop songs"));
    EXPECT_EQ(w->lblItem->text(), QStringLiteral("music_5"));
    EXPECT_EQ(reportNames().reportdesc, QStringLiteral("Pop songs"));
    EXPECT_EQ(w->layoutloaded, QStringLiteral("YES"));
    EXPECT_EQ(items(w->List2), (QStringList{"Song_Title", "Artist"}));
    // The row added last stays selected.
    EXPECT_EQ(w->List2->currentRow(), 1);
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Pop"));
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral("Artist"));
    // The saved choice is put in front of the usual entries, so "Artist" appears twice: once at
    // the top and once among the categories.
    EXPECT_EQ(items(w->Combo2), (QStringList{"Artist", "NONE"} + kCategories));
    // For a filter the layout uses, the box holds just the stored operator.
    EXPECT_EQ(items(w->Combo6), QStringList{"Contains"});
    // Filters the layout did not use start as a new report's do.
    for (QComboBox *box : {w->Combo7, w->Combo9, w->Combo11}) {
        EXPECT_EQ(items(box), (QStringList{"Contains", "=", "greater than", "less than", "does not contain"}));
        EXPECT_EQ(box->currentText(), QStringLiteral("Contains"));
    }
    EXPECT_TRUE(w->chkPage->isChecked());
    EXPECT_EQ(w->Combo12->currentText(), QStringLiteral("and"));

    // The stored query is never run: the preview builds its own.
    const QString query = QStringLiteral(
        "select [Song_Title],[Artist] from MUSIC WHERE [Type_of_Music] LIKE '*Pop*' ORDER BY [Song_Title],[Artist]");
    // "Contains" becomes LIKE with an asterisk on both sides, and the two sort boxes become ORDER
    // BY in turn. The layout's own "select 1" does not appear.
    EXPECT_EQ(w->Data1->recordSource(), query);
    EXPECT_EQ(state().sql[0], query);
    EXPECT_EQ(state().sql[3], QStringLiteral("the header sort query"));
    // The same query cut off before ORDER BY, with the filter kept.
    EXPECT_EQ(w->queryBeforeOrder(),
              QStringLiteral("select [Song_Title],[Artist] from MUSIC WHERE [Type_of_Music] LIKE '*Pop*'"));
    // The leading space belongs to the text.
    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral(" 2 songs"));
    EXPECT_EQ(previewRows(w), (QStringList{"Beat It", "Thriller"}));
    // The doubled backslashes leave a literal backslash with t or p in the header text, not a tab
    // character.
    EXPECT_EQ(w->DBGrid1->printInfo().pageHeader(), QStringLiteral("12/17/2026\\t\\tPage \\p"));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());

    // A filter the layout did not use can be added.
    choose(w->Combo5, QStringLiteral("Song_Title"));
    w->txt[1]->setText(QStringLiteral("Thr"));
    w->cmdProcess->click();
    // Combo12 is at "and", so both filters must hold: "Beat It" passes the genre filter but has no
    // "Thr" in its title.
    EXPECT_EQ(previewRows(w), (QStringList{"Thriller"}));
    EXPECT_TRUE(w->Data1->recordSource().contains("[Song_Title] LIKE '*Thr*'")) << w->Data1->recordSource().toStdString();
    w->txt[1]->clear();

    // A saved layout keeps its operators whatever category is chosen.
    choose(w->Combo4, QStringLiteral("dateadded"));
    // In a new report the same choice would replace the list with date operators.
    EXPECT_EQ(items(w->Combo6), QStringList{"Contains"});

    // Unticking "Number Each Page" takes the page numbers off.
    w->chkPage->setChecked(false);
    // The header goes as soon as the box is unticked, without another preview.
    EXPECT_TRUE(w->DBGrid1->printInfo().pageHeader().isEmpty());
}

TEST_F(Designer, CategoryListButtonsAndDoubleClicks)
{
    frmcrep *w = newReport();
    // With no selection the click adds nothing.
    w->cmdAdd->click(); // nothing chosen on the left
    EXPECT_EQ(w->List2->count(), 0);
    for (const char *name : {"Artist", "Song_Title", "ID"}) {
        select(w->List1, QString::fromUtf8(name));
        w->List1_DblClick();
    }
    EXPECT_EQ(items(w->List2), (QStringList{"Artist", "Song_Title", "ID"}));
    select(w->List1, QStringLiteral("Artist"));
    w->cmdAdd->click();
    // A category can be used only once. The second attempt leaves the list unchanged and selects
    // the entry already there, at row 0.
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("already in the list"));
    EXPECT_EQ(w->List2->currentRow(), 0);

    select(w->List2, QStringLiteral("ID"));
    w->Command1->click();
    w->Command1->click();
    // Command1 moves the selected entry up one place and the selection goes with it, so two clicks
    // take ID from row 2 to row 0.
    EXPECT_EQ(items(w->List2), (QStringList{"ID", "Artist", "Song_Title"}));
    w->Command2->click();
    EXPECT_EQ(items(w->List2), (QStringList{"Artist", "ID", "Song_Title"}));
    // Command2 is the opposite move: ID goes down to row 1 and remains selected, which the double
    // click below relies on to remove it.
    EXPECT_EQ(w->List2->currentRow(), 1);

    w->List2_DblClick();
    EXPECT_EQ(items(w->List2), (QStringList{"Artist", "Song_Title"}));
    env.dialogs.clear();
    w->cmdRemove->click();
    // Removing ID left nothing selected, so another removal is answered with the message.
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"Error. You need to select an item first in the box on the right"});
    w->Command1->click();
    w->Command2->click();
    // Without a selection the move buttons leave the order as it is.
    EXPECT_EQ(items(w->List2), (QStringList{"Artist", "Song_Title"}));
}

TEST_F(Designer, PreviewOfANewReportWithFiltersAndItsMessages)
{
    frmcrep *w = newReport();
    w->cmdProcess->click();
    // A preview needs at least one category in List2, and this is checked before a query is run.
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        QStringLiteral("you need to add the categories to the top right part of the screen")));

    for (const char *name : {"Song_Title", "Played"}) {
        select(w->List1, QString::fromUtf8(name));
        w->cmdAdd->click();
    }
    choose(w->Combo1, QStringLiteral("Song_Title"));
    choose(w->Combo4, QStringLiteral("Played"));
    // A yes/no category can only be tested for equality, so the other operators are taken away.
    EXPECT_EQ(items(w->Combo6), QStringList{"="});
    w->txt[0]->setText(QStringLiteral("Yes"));
    choose(w->Combo5, QStringLiteral("dateadded"));
    // The second filter's box offers two date operators, where Combo6 in a new report also has
    // "date=".
    EXPECT_EQ(items(w->Combo7), (QStringList{"after date", "before date"}));
    w->txt[1]->setText(QStringLiteral(" 3/15/2005 "));
    env.dialogs.clear();
    w->cmdProcess->click();
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.lastMessage().toStdString();
    // The preview writes the values it used back into the boxes: "Yes" becomes "True", and the
    // date loses its surrounding spaces.
    EXPECT_EQ(w->txt[0]->text(), QStringLiteral("True"));
    EXPECT_EQ(w->txt[1]->text(), QStringLiteral("3/15/2005"));
    // Both filters must hold here. "Beat It" has been played but was added on 3/14/2005, before
    // the date asked for.
    EXPECT_EQ(previewRows(w), QStringList{"Rock 'n' Roll"});
    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral(" 1 songs"));
    // Yes/No columns show check boxes.
    EXPECT_TRUE(w->DBGrid1->columns(1).isCheckBox());
    EXPECT_FALSE(w->DBGrid1->columns(0).isCheckBox());
    EXPECT_TRUE(w->DBGrid1->printInfo().pageHeader().isEmpty());

    // "or" joins the second filter instead of leaving it out.
    choose(w->Combo12, QStringLiteral("or"));
    w->cmdProcess->click();
    // Now either filter is enough. "Beat It" comes in because it was played, "Thriller" because of
    // its date alone, as it was not played. "Love Of My Life" meets neither.
    EXPECT_EQ(previewRows(w), (QStringList{"Beat It", "Dance Floor", "Rock 'n' Roll", "Thriller"}));

    // No rows: the message, and the count line as it was.
    w->txt[0]->setText(QString());
    choose(w->Combo12, QStringLiteral("and"));
    choose(w->Combo7, QStringLiteral("after date"));
    // The first filter's value is empty now, so this late date alone decides, and no song reaches
    // it.
    w->txt[1]->setText(QStringLiteral("1/1/2030"));
    w->cmdProcess->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("I found no match for the search and display perameters selected above."));
    // The count still shows the four songs of the "or" preview, since an empty result does not
    // update it.
    EXPECT_EQ(w->lblnumbersongs->text(), QStringLiteral(" 4 songs"));

    w->txt[1]->setText(QStringLiteral("next year"));
    w->cmdProcess->click();
    // Text that is not a date is caught before the search, and the message names the category so
    // that the user can find the filter.
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("The date you selected for dateadded needs to be in "
                                                        "MM-DD-YYYY or MM/DD/YYYY format"));
}

TEST_F(Designer, NewReportOperatorListFollowsTheCategoryAndWarnsWhenEmpty)
{
    frmcrep *w = newReport();
    choose(w->Combo4, QStringLiteral("dateadded"));
    // Choosing a date category replaces the general operators with those for dates.
    EXPECT_EQ(items(w->Combo6), (QStringList{"after date", "before date", "date="}));
    choose(w->Combo4, QStringLiteral("Plays")); // a Long category keeps the list
    EXPECT_EQ(items(w->Combo6), (QStringList{"after date", "before date", "date="}));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());

    // A number category such as Price brings no operators of its own. Emptying the box first
    // leaves the list with nothing at all, which is the case the warning is for.
    w->Combo7->clear();
    choose(w->Combo5, QStringLiteral("Price"));
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        QStringLiteral("ERROR in fieldtype not registered please alert programmer section 9923b     ")));
}

TEST_F(Designer, SaveAsNewThenSaveChangesAndOpenAgain)
{
    frmcrep *w = newReport();
    env.dialogs.clear();
    w->cmdSaveThis->click();
    // Saving changes needs a layout file to write to, and a new report has none until it is saved
    // as new.
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Click SAVE as new layout button first"});

    for (const char *name : {"Artist", "Song_Title"}) {
        select(w->List1, QString::fromUtf8(name));
        w->cmdAdd->click();
    }
    choose(w->Combo1, QStringLiteral("Artist"));
    choose(w->Combo12, QStringLiteral("or"));
    w->cmdProcess->click();
    // Narrow enough that the column comes back hidden when the layout is opened again below.
    w->DBGrid1->columns(1).setWidth(150);
    env.dialogs.clear();
    // The description is queued beforehand because the click asks for it straight away.
    env.dialogs.input(QStringLiteral("Everything"));
    w->cmdSave->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"saved new report"});
    // The first report takes number 0, which also names its files music_0.lay and music_0.grd. The
    // counter file then holds 1.
    EXPECT_EQ(w->lblItem->text(), QStringLiteral("0"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Create/Edit/Print Reports    Everything"));
    EXPECT_EQ(env.read("music_item.cnt"), QByteArray(" 1\r\n"));
    // Only settings that differ from a new report's are written: Combo12 at "or" gets a line,
    // while the unused sort boxes and filters get none. The two spaces before ORDER BY stand where
    // a WHERE clause would go.
    EXPECT_EQ(env.read("music_0.lay"),
              QByteArray("desc=Everything\r\ntitle=Enter the Title of your report HERE\r\nlist2=Artist\r\n"
                         "list2=Song_Title\r\ncombo1=Artist\r\nqry=select [Artist],[Song_Title] from MUSIC  ORDER "
                         "BY [Artist]\r\ncombo12=or\r\n"));
    // The column file starts with the row height, followed by one record per column that begins
    // with its width and category.
    EXPECT_TRUE(env.read("music_0.grd").startsWith("\" 225\"\r\n\" 1440\",\"Artist\",\"10\","));
    EXPECT_TRUE(env.read("music_0.grd").contains("\r\n\" 150\",\"Song_Title\",\"10\","));

    w->txtTitle->setText(QStringLiteral("All songs"));
    // Saving changes asks for the description again, so a second answer is needed.
    env.dialogs.input(QStringLiteral("Everything"));
    w->cmdSaveThis->click();
    // The same file is rewritten under its old number.
    EXPECT_TRUE(env.read("music_0.lay").contains("\r\ntitle=All songs\r\n"));

    // The designer is closed first, so that the one opened next has to take everything from the
    // files.
    w->cmdExit->click();
    env.processEvents();
    frmcrep *again = openLayout(QStringLiteral("music_0. Everything"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->txtTitle->text(), QStringLiteral("All songs"));
    EXPECT_EQ(again->Combo12->currentText(), QStringLiteral("or"));
    // An "or" without filter values leaves nothing out: all five songs are shown.
    EXPECT_EQ(again->lblnumbersongs->text(), QStringLiteral(" 5 songs"));
    // The narrow column comes back hidden.
    EXPECT_FALSE(again->DBGrid1->columns(1).visible());
    EXPECT_TRUE(again->DBGrid1->columns(0).visible());
}

TEST_F(Designer, ColumnFileRebindsByPositionAndSaysWhenCategoriesChanged)
{
    writeLayout();
    // After the row height, each record gives width, category, a number, font name, font size, a
    // flag, back colour and fore colour. The categories differ from the layout's Song_Title and
    // Artist on purpose of the check below.
    env.write("music_5.grd", "\" 300\"\r\n"
                             "\" 2000\",\"Artist\",\"10\",\"Arial\",12,#TRUE#,255,65280\r\n"
                             "\" 1500\",\"Played\",\"1\",\"Arial\",9,#FALSE#,-2147483643,-2147483640\r\n");
    frmcrep *w = openLayout(QStringLiteral("music_5. Pop songs"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.lastMessage().toStdString();
    const DBGridColumn &first = w->DBGrid1->columns(0);
    // The first record goes to the first column whatever it showed before: the layout put
    // Song_Title there, and the file turns it into Artist.
    EXPECT_EQ(first.dataField(), QStringLiteral("Artist"));
    EXPECT_EQ(first.width(), 2000.0);
    EXPECT_EQ(first.font(), (DBGridFont{QStringLiteral("Arial"), 12, true}));
    EXPECT_EQ(first.backColor(), 255);
    EXPECT_EQ(first.foreColor(), 65280);
    EXPECT_EQ(w->DBGrid1->columns(1).dataField(), QStringLiteral("Played"));
    // The check box follows the category the column was bound to by the file, not the one in the
    // layout.
    EXPECT_TRUE(w->DBGrid1->columns(1).isCheckBox());
    EXPECT_EQ(w->DBGrid1->rowHeight(), 300.0);

    // One record more than the preview has columns: the message comes from
    // the preview and once more from the load.
    env.write("music_5.grd", env.read("music_5.grd")
                                 + "\" 900\",\"ID\",\"10\",\"Arial\",9,#FALSE#,-2147483643,-2147483640\r\n");
    // The open designer is closed before the changed file is tried, so that the load runs from the
    // start.
    w->cmdExit->click();
    env.processEvents();
    env.dialogs.clear();
    w = openLayout(QStringLiteral("music_5. Pop songs"));
    const QString changed = QStringLiteral("program error   importcol sub     Subscript out of range   YOU MAY HAVE "
                                           "CHANGED THE CATEGORIES THAT THIS REPORT USES.  PLEASE DELETE THE REPORT "
                                           "AND RE-CREATE IT");
    // The third record has no third column to go to. The whole load is expected to give this
    // message twice and no other.
    EXPECT_EQ(env.dialogs.messages(), (QStringList{changed, changed}));

    // The record ends after two of its eight fields, so reading runs past the end of the file.
    // That is a different failure from a surplus record and has its own message.
    env.write("music_5.grd", "\" 300\"\r\n\" 900\",\"ID\"\r\n");
    env.dialogs.clear();
    w->importcol();
    // importcol() is called directly, without a load around it, so the message comes once.
    EXPECT_EQ(env.dialogs.messages(), QStringList{"program error importing columns in frmcrep.form   importcol sub    "
                                                  "Input past end of file err= 62 line= 5"});
}

TEST_F(Designer, ALayoutNamingACategoryTheCatalogueLacks)
{
    // "Label" is not in the catalogue, but the load still puts it in the query, and the error
    // comes up when the preview runs.
    env.write("music_6.lay", "desc=Old\r\nlist2=Artist\r\nlist2=Label\r\ncombo1=Artist\r\n");
    frmcrep *w = openLayout(QStringLiteral("music_6. Old"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        QStringLiteral("program note:  in REPORTS PREVIEW line= 130 code= 3061   The Cause:  You may have used an "
                       "old report that no longer has those category or field names in it.")));
    // The failed preview does not stop the window from opening, so the user can still correct the
    // report.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Designer, EditTxtStopsTheLoadBeforeTheLists)
{
    writeLayout();
    // With this file present the load stops halfway with a message.
    env.write("edit.txt", "anything\r\n");
    frmcrep *w = openLayout(QStringLiteral("music_5. Pop songs"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("this will open an existing layout file soon reading EDIT.TXT "
                                                         "file "));
    EXPECT_EQ(w->List1->count(), 0);
    // The layout file has already been read at that point, so its categories are there. The
    // catalogue list and the preview come later in the load and are missing.
    EXPECT_EQ(items(w->List2), (QStringList{"Song_Title", "Artist"}));
    EXPECT_TRUE(w->Data1->recordSource().isEmpty());
}

TEST_F(Designer, MenusAndExitGoesBack)
{
    frmcrep *w = newReport();
    QStringList menus;
    for (QAction *a : w->menuBar()->actions())
        menus << a->text();
    // The order of the menus matters here as well as their texts; the ampersands mark the keyboard
    // shortcuts.
    EXPECT_EQ(menus, (QStringList{"&File", "&Export", "&Printing multi-column", "Special Reports", "&Help"}));
    // (The two service exports: djexportwindows_test.cpp.)
    w->mnufileexit->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmcrep>());
    // Leaving the designer by its own menu returns to the layout list, unlike closing an export
    // opened from it, which goes to the main window. ASSERT is used because the next line
    // dereferences the window it finds.
    ASSERT_TRUE(Forms::isLoaded<frmRep>());
    EXPECT_TRUE(Forms::find<frmRep>()->isVisible());
}
