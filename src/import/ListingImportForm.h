// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The listing import window family (frmRPM, frmPromo, frmTM, and the further
// importers' windows): the reader button that fills the list of the
// listing's entries, ">>" and a double-click copying the selected entries to
// the list of chosen ones (both lists sorted, letter case ignored, repeats
// allowed), "Clear the list", the setup button that opens the source's
// category mapping window, the duplicate and new-ID options, the help line
// and the Start button, which stays hidden until a listing has been read.
// The members differ only as ListingWindowKind says, and add their own
// options and menus.
//
// The window opens from the main window's menu, which it hides; every way
// out shows the main window again (File, Exit refreshes its grid first where
// the member says so). An import runs through runImport(): one command at a
// time, the Start and reader buttons disabled while it runs; Exit or the
// close box stop it before its next row (the entries saved kept whole, the
// one it was in taken back) and the window then closes, so a run never goes
// on in a window that is gone.

#include "import/ImportRun.h"
#include "import/ListingWindows.h"
#include "platform/ui/Forms.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace dao {
class DataControl;
}

namespace corvane {

class ListingImportForm : public Form, public ImportWindow {
    Q_OBJECT
public:
    explicit ListingImportForm(const QString &window);
    ~ListingImportForm() override;

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;

    // The listing reader and the import run are each importer's own.
    virtual void Command2_Click();
    virtual void cmdImport_Click();
    void Command1_Click();
    void List1_DblClick();
    void cmdClear_Click();
    void cmdimportfields_Click();
    void mnuExit_Click();
    // Opens the listing service's page of the maker's web site.
    void mnuWhereFrom_Click();

    const ListingWindowKind &kind() const { return m_kind; }

    // ImportWindow: what the run uses of the window.
    int entryCount() const override;
    QString entry(int index) const override;
    int selectedEntry() const override;
    void selectEntry(int index) override;
    void setHelp(const QString &text) override;
    dao::DataControl &catalogue() override;
    void showMappingWindow() override;

    // Appends an entry to a list in its sorted place (letter case ignored).
    static void addSorted(QListWidget *list, const QString &text);

    QLabel *lblfilename = nullptr; // only where the member has a file label
    QPushButton *Command2 = nullptr;
    QPushButton *cmdimportfields = nullptr;
    QGroupBox *fr1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr;
    QListWidget *List2 = nullptr;
    QPushButton *cmdClear = nullptr; // only where the member has it
    QLabel *lblHelp = nullptr;
    QGroupBox *fr2 = nullptr;
    QCheckBox *chkDup = nullptr; // only where the member has it
    QCheckBox *chkAsk = nullptr;
    QPushButton *cmdImport = nullptr;
    dao::DataControl *Data1 = nullptr;
    dao::DataControl *Data2 = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuExit = nullptr;

protected:
    // The window load's binding of Data1 to the catalogue ("music"), with
    // cmdImport hidden; a failure is reported with the load's error words
    // and `line`, the statement number the member gives the binding.
    void bindCatalogueAtLoad(int line);
    // Shows the source's mapping window (the member names it).
    virtual void showMapping() = 0;
    // Runs an import over the chosen entries with the member's run and
    // source; the window's options give the choices.
    ImportRun::Outcome runImport(ImportRunConfig config, ImportSource &source);
    // Runs a long command of the window (the listing reader, an import): one
    // at a time (refusal is said when another runs), the window keeping its
    // input, the reader and Start buttons disabled meanwhile, the hourglass
    // shown when asked. work must not throw; it stops at the next line or
    // row once its progress is cancelled (Exit, the close box), and the
    // window then goes. True when the window is still there afterwards.
    bool runInWindow(bool hourglass, const QString &refusal, const std::function<void(Progress &)> &work);
    // The options of the member go into fr2, after the family's.
    void addOption(QWidget *option);
    // A menu of the member, after the File menu.
    QMenu *addMenu(const char *name, const QString &caption);
    QAction *addItem(QMenu *menu, const char *name, const QString &caption);

    // Leaves the window; a run going on stops at its next row first (a
    // STOP button).
    void stopAndLeave();

private:
    void leaveByExit();

    const ListingWindowKind &m_kind;
    Progress *m_progress = nullptr; // the run going on in this window, if any
    bool m_exitAfterRun = false;
    bool m_closeAfterRun = false;
};

} // namespace corvane
