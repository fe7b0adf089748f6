// SPDX-License-Identifier: GPL-3.0-or-later
// The manual entry window's typing aids: the clipboard list (the program's
// own list of stored answers, not the system clipboard) and the frequently
// used items box. Both only change the answer box's text.
#include "editing/frmAdd.h"

#include "app/shared/AppState.h"
#include "editing/EntryAids.h"
#include "editing/EntryText.h"
#include "platform/core/Error.h"
#include "platform/core/Services.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvane {

namespace {

QString folder()
{
    return services().programFolder;
}

// The switch belongs to the open catalogue, while the items themselves are kept under the program
// folder. One list of items thus serves all catalogues, but showing the box is decided for each of
// them separately.
QString frequentSwitchPath()
{
    return state().catalogFile(QStringLiteral("_frequent.t"));
}

} // namespace

// sortedPosition works on plain text, so the rows are copied out first and the result is used as
// the row index. With "Abba" and "Queen" listed, "dylan" gets index 1 and lands between them. The
// list must already be in order, and a text that is already present is not filtered out here.
void frmAdd::insertSorted(QListWidget *list, const QString &text)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    list->insertItem(entry::sortedPosition(items, text), text);
}

void frmAdd::insertSorted(QComboBox *box, const QString &text)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    // Inserting into an empty combo box makes the new item current and puts it in the edit field.
    // Saving the text and setting it again keeps what the user had typed.
    const QString typed = box->currentText();
    box->insertItem(entry::sortedPosition(items, text), text);
    box->setEditText(typed);
}

// --- clipboard list ----------------------------------------------------------

void frmAdd::showClipboard(bool visible)
{
    cmdCopy->setVisible(visible);
    List2->setVisible(visible);
}

// Brings List2 in line with the stored switch and items. Clearing first prevents doubled rows when
// it runs again. When the switch is off it returns with an empty list but hides nothing, which is
// left to showClipboard. The items need not be stored in order, since insertSorted places each
// one.
void frmAdd::clipstate()
{
    try {
        List2->clear();
        if (!entry::clipboardOn(folder()))
            return;
        cmdCopy->show();
        for (const QString &line : entry::clipboardItems(folder()))
            insertSorted(List2, line);
        List2->show();
    } catch (const Error &e) {
        say(QStringLiteral("error checking if clipboard is On or Off ") + e.description());
    }
}

void frmAdd::cmdCopy_Click()
{
    try {
        const QString text = entry::trimBlanks(txtdata->text());
        if (text.isEmpty()) {
            say(QStringLiteral("nothing to save to clipboard"));
            return;
        }
        // Stored first, listed second: if storing throws, the list does not show an item that
        // would be missing at the next opening.
        entry::storeClipboardItem(folder(), text);
        insertSorted(List2, text);
        txtdata->setFocus();
    } catch (const Error &e) {
        say(QStringLiteral("error saving data to list2 box below ") + e.description());
    }
}

// Joins the chosen item to the present answer through withItemAdded, which gives no value when the
// answer already contains it. The answer is changed only while the answer box is visible.
void frmAdd::List2_DblClick()
{
    const QListWidgetItem *current = List2->currentItem();
    const QString chosen = current && current->isSelected() ? current->text() : QString();
    if (entry::trimBlanks(chosen).isEmpty()) {
        say(QStringLiteral("no item selected"));
        return;
    }
    const std::optional<QString> added = entry::withItemAdded(txtdata->text(), chosen);
    if (!added) {
        say(chosen + QStringLiteral("\rwas already added to this item. I will not add it again"));
        return;
    }
    if (txtdata->isVisible()) {
        // The limit must be raised before the text is set, because a line edit cuts text to its
        // maximum length. With a limit of 30 and a joined answer of 42 characters the limit
        // becomes 42; a limit that is already larger stays.
        txtdata->setMaxLength(std::max(txtdata->maxLength(), static_cast<int>(added->size())));
        txtdata->setText(*added);
        txtdata->setFocus();
    }
}

void frmAdd::List2_KeyDown(int keyCode, int shift)
{
    (void)shift;
    if (keyCode != 17)
        return;
    const QListWidgetItem *current = List2->currentItem();
    if (current && current->isSelected() && !current->text().isEmpty())
        say(current->text());
}

void frmAdd::mnuClipOn_Click()
{
    try {
        // The switch has to be stored before clipstate runs, or clipstate would find it off and
        // leave the list empty. clipstate reports its own errors, so showClipboard still shows
        // both controls when the items could not be read.
        entry::turnClipboardOn(folder(), services().clock->today());
        clipstate();
        showClipboard(true);
        say(QStringLiteral("To add items just click the button Copy to Clipboard.  To copy from the clipboard just "
                            "dbl-click an item from the window at the bottom of this screen."));
    } catch (const Error &e) {
        showClipboard(true);
        say(QStringLiteral("error turning ON clipboard ") + e.description());
    }
}

void frmAdd::mnuClipboardOnOff_Click()
{
    try {
        // The controls are hidden only once the switch is stored, so an error leaves them in use.
        // The rows stay in the hidden list until clipstate clears them.
        entry::turnClipboardOff(folder());
        showClipboard(false);
    } catch (const Error &e) {
        say(QStringLiteral("error turning OFF clipboard ") + e.description());
    }
}

void frmAdd::mnuclipdelete_Click()
{
    try {
        if (!entry::deleteClipboardItems(folder()))
            say(QStringLiteral("deleted"));
        // An Error skips this line, so the rows then stay on display.
        List2->clear();
    } catch (const Error &e) {
        say(QStringLiteral("program error in deleting clip.txt ") + e.description());
    }
}

void frmAdd::mnucliphelp_Click()
{
    say(QStringLiteral("It copies whatever is in the text box at the moment to memory to a clipboard memory "
                        "location.  Then when you need it for another entry you can copy it OUT of the clipboard "
                        "by double-clicking on the item you want. It saves a lot of typing the same data over and "
                        "over"));
}

// --- frequently used items ---------------------------------------------------

void frmAdd::fillFrequentItems()
{
    // The box shows every item added in earlier openings, and comes back
    // shown when it was enabled for this catalogue.
    Combo2->clear();
    Combo2->hide();
    try {
        for (const QString &line : entry::frequentItems(folder()))
            insertSorted(Combo2, line);
        Combo2->setEditText(QString());
        // The switch is read after the items, so an Error while reading them leaves the box
        // hidden.
        if (entry::frequentBoxEnabled(frequentSwitchPath()))
            Combo2->show();
    } catch (const Error &e) {
        say(QStringLiteral("program error in form ADD   sub=frequent   ") + e.description()
             + QStringLiteral(" line=") + QStringLiteral(" 3"));
    }
}

void frmAdd::mnuEditAddItems_Click()
{
    // The box appears before the switch is written, so it can be used in this session even if the
    // setting cannot be kept.
    Combo2->show();
    try {
        entry::enableFrequentBox(frequentSwitchPath());
    } catch (const Error &e) {
        say(QStringLiteral("The frequently used items box could not be kept enabled for next time: ")
             + e.description());
    }
}

void frmAdd::mnuEditAddF_Click()
{
    const QString answer = entry::trimBlanks(services().dialogs->inputBox(
        QStringLiteral("What artist or item to add to your frequently used items list")));
    if (answer.isEmpty()) {
        say(QStringLiteral("nothing added"));
        return;
    }
    // An item that cannot be stored is not put in the box either. Showing the box further down
    // does not write the catalogue's switch, so that alone does not bring it back at the next
    // opening.
    try {
        entry::storeFrequentItem(folder(), answer);
    } catch (const Error &e) {
        say(QStringLiteral("The item was not added to your frequently used items list: ") + e.description());
        return;
    }
    say(QStringLiteral("added ") + answer);
    insertSorted(Combo2, answer);
    Combo2->show();
}

// Appends the box's text to the answer after a blank, without the check for repeats that
// List2_DblClick makes. "Best of" and "Queen" give 13 characters, so a limit of 10 is raised to 13
// before the text is set.
void frmAdd::Combo2_DblClick()
{
    const QString text = txtdata->text() + QLatin1Char(' ') + Combo2->currentText();
    txtdata->setMaxLength(std::max(txtdata->maxLength(), static_cast<int>(text.size())));
    txtdata->setText(text);
}

} // namespace corvane
