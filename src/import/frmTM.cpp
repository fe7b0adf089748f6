// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmTM.h"

#include "app/shared/MakerInfo.h"
#include "import/frmtmi.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/ui/LongRun.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace corvane {

// Lets the user search a TM Century table for discs and import the chosen ones. The search belongs
// to TmCenturyReader, which sees the form only through the nested DiscList adapter; the table it
// settles on is kept in m_reader and read again by cmdImport_Click. While a search runs, m_reading
// points to its progress, and a request to close becomes a cancel. Command2_Click then unloads the
// form once the reader has returned.
frmTM::frmTM() : ListingImportForm(QStringLiteral("frmTM"))
{
    chkTM = new QCheckBox(
        QStringLiteral("CHECK HERE to add TM to each ALBUM ID and DISC when importing  example  TM_007G"));
    chkTM->setObjectName(QStringLiteral("chkTM"));
    addOption(chkTM);
    Data2->setCaption(QStringLiteral("data2=*.dbf"));
    // Names the dBASE format for the .dbf files that this import reads.
    Data2->setConnect(QStringLiteral("dBASE III;"));

    mnuWhere = addMenu("mnuWhere", QStringLiteral("&Get the latest TM Century track listings"));
    mnuWhereFrom = addItem(mnuWhere, "mnuWhereFrom", QStringLiteral("Click Here to get the latest listings from our website"));
    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpImport = addItem(mnuHelp, "mnuHelpImport", QStringLiteral("Help With Importing"));
    connect(mnuWhereFrom, &QAction::triggered, this, [this] { mnuWhereFrom_Click(); });
    connect(mnuHelpImport, &QAction::triggered, this, [this] { mnuHelpImport_Click(); });
}

frmTM::~frmTM() = default;

// The window as the disc list reader sees it.
class frmTM::DiscList final : public TmDiscListWindow {
public:
    // Holds only a reference, so the adapter must not outlive the form; Command2_Click keeps it on
    // its stack.
    explicit DiscList(frmTM &f) : m_f(f) {}
    void clearLists() override
    {
        m_f.fr1->show();
        m_f.List1->clear();
        m_f.List2->clear();
    }
    void addDisc(const QString &identifier) override { addSorted(m_f.List1, identifier); }
    void setHelp(const QString &text) override { m_f.lblHelp->setText(text); }
    void setReaderEnabled(bool enabled) override { m_f.Command2->setEnabled(enabled); }
    void showImportButton() override { m_f.cmdImport->show(); }
    // Only noted here: the reader is still working with this window, so the unloading waits until
    // read has returned.
    void leaveForMainWindow() override { leave = true; }
    dao::DataControl &discData() override { return *m_f.Data2; }
    bool leave = false;

private:
    frmTM &m_f;
};

void frmTM::Command2_Click()
{
    if (LongRun::refuse(QStringLiteral("Please wait: an import is still running.")))
        return;
    FormGuard alive(this);
    DiscList window(*this);
    {
        // The window keeps its input: Exit and the close box stop the
        // search at its next row.
        LongRun run(nullptr, LongRun::Pointer::AsIs);
        // Valid only inside this block, since the progress belongs to run. It is set back to null
        // before run is destroyed, so Form_QueryUnload cannot reach a dead object.
        m_reading = &run.progress();
        m_reader.read(window, run.progress());
        m_reading = nullptr;
    }
    // The flags below are members and the unload needs the form, so nothing more is done once it
    // is gone.
    if (!alive)
        return;
    // Either the reader asked to leave or the user tried to close during the search. The flag is
    // cleared first, so it cannot close the window after a later search. With m_reading null,
    // Form_QueryUnload no longer holds the close back.
    if (window.leave || m_closeAfterReading) {
        m_closeAfterReading = false;
        Forms::unload(this);
    }
}

void frmTM::cmdImport_Click()
{
    // Uses the table of the last search, so the search has to come before the import.
    TmCenturySource source(*Data2, m_reader.chosen(), chkTM->isChecked());
    runImport(tmCenturyRun(), source);
}

void frmTM::Form_QueryUnload(int &cancel, int unloadMode)
{
    // Closing now would destroy the form under the reader. The close is refused, the search
    // cancelled, and the wish remembered for Command2_Click to carry out.
    if (m_reading) {
        m_closeAfterReading = true;
        m_reading->cancel();
        cancel = 1;
        return;
    }
    ListingImportForm::Form_QueryUnload(cancel, unloadMode);
}

void frmTM::showMapping()
{
    Forms::show<frmtmi>();
}

void frmTM::mnuWhereFrom_Click()
{
    if (!askYes(QStringLiteral("If you are connected to the internet then click Yes...otherwise click no and then when "
                               "you have time you can go to ") +
                maker::webSite() + QStringLiteral("/TM") + QStringLiteral(" for the update files")))
        return;
    // The class name is needed: without it the method would call itself again.
    ListingImportForm::mnuWhereFrom_Click();
}

void frmTM::mnuHelpImport_Click()
{
    try {
        say(QStringLiteral("Help section for TM Century is on the website.  Click the GET TM CENTURY track listings "
                           "to take you to the website for instructions"));
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error  IMPORT TM   help text file   error$=") + e.description() +
            QStringLiteral(" err=") + blankLed(e.number()));
    }
}

} // namespace corvane
