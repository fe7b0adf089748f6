// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmPromo.h"

#include "app/shared/MakerInfo.h"
#include "import/PromoOnlyListing.h"
#include "import/PromoOnlySource.h"
#include "import/frmpmi.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/ui/LongRun.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <optional>

namespace corvane {

// Adds the Promo Only options and menus to the shared listing import form and handles their
// clicks. Command2_Click asks for a text listing, keeps its name in m_listing and fills List1 with
// the entries found in it. cmdImport_Click later builds its source from that same m_listing and
// from the option boxes as they stand at that moment. An error during the reading is kept until
// the long command is over and only then shown. A complete reading brings up cmdImport.
frmPromo::frmPromo() : ListingImportForm(QStringLiteral("frmPromo"))
{
    // A widget's font cannot be changed in place, so a copy is made bold and set back.
    QFont bold = lblHelp->font();
    bold.setBold(true);
    lblHelp->setFont(bold);
    lblHelp->setAutoFillBackground(false);

    chkShortID = new QCheckBox(QStringLiteral("Use the SHORTER ID's like RA0802"));
    chkShortID->setObjectName(QStringLiteral("chkShortID"));
    addOption(chkShortID);
    chkartist = new QCheckBox(QStringLiteral("Check this box if you want th change the artist listing from "
                                             "last,first to first last as it imports into your database "));
    chkartist->setObjectName(QStringLiteral("chkartist"));
    addOption(chkartist);
    // The label and its edit box share one container, so addOption takes them as a single option.
    // The layout makes both of them children of that container.
    auto *system = new QWidget;
    auto *row = new QHBoxLayout(system);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral(
        "Enter the SystemID # if you use it (if you have muliple separate music collections)")));
    txtSystemID = new QLineEdit;
    txtSystemID->setObjectName(QStringLiteral("txtSystemID"));
    txtSystemID->setToolTip(QStringLiteral("This is still under testing"));
    row->addWidget(txtSystemID);
    addOption(system);
    Command3 = new QPushButton(QStringLiteral("STOP importing"));
    Command3->setObjectName(QStringLiteral("Command3"));
    addOption(Command3);

    mnuGetTracks = addMenu("mnuGetTracks", QStringLiteral("&Download Latest Track Listings"));
    mnuDownloadGet = addItem(mnuGetTracks, "mnuDownloadGet", QStringLiteral("&Connect to Website to get Latest Track Listings"));
    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpPromo = addItem(mnuHelp, "mnuHelpPromo", QStringLiteral("help with Promo Only"));

    // clicked() comes from the user only: a box the program unticks does not count.
    connect(chkAsk, &QCheckBox::clicked, this, [this] { chkAsk_Click(); });
    // The handlers untick the other box by setChecked, which emits no clicked(), so the two slots
    // cannot set each other off.
    connect(chkShortID, &QCheckBox::clicked, this, [this] { chkShortID_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(mnuDownloadGet, &QAction::triggered, this, [this] { mnuDownloadGet_Click(); });
    connect(mnuHelpPromo, &QAction::triggered, this, [this] { mnuHelpPromo_Click(); });
}

// The way back is frmpmi::showImportWindow, which shows this form again.
void frmPromo::showMapping()
{
    Forms::show<frmpmi>();
}

// Together with chkShortID_Click this leaves at most one of the two boxes ticked after a click;
// both may be off. It also runs when the click unticks chkAsk.
void frmPromo::chkAsk_Click()
{
    chkShortID->setChecked(false);
}

void frmPromo::chkShortID_Click()
{
    chkAsk->setChecked(false);
}

void frmPromo::Command3_Click()
{
    stopAndLeave();
}

void frmPromo::mnuDownloadGet_Click()
{
    Step at;
    try {
        // Said before the browser opens, because the dialog in Command2_Click starts with the
        // pattern *.txt and a file saved under another extension would not match it.
        say(QStringLiteral(
            "when saving the file from promo only make sure it saves it with a .txt extension on the end of the "
            "filename"));
        openThroughDesktop(maker::webSite() + kind().webPath);
    } catch (...) {
        // Qt does not support an exception leaving a slot, so a failure ends here as a message.
        const Error e = currentError();
        say(QStringLiteral("error in PROMO ONLY DOWNLOAD SCREEN    CONNECT TO WEBSITE promo_only   program error  ") +
            e.description() + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") +
            blankLed(at.erl()));
    }
}

void frmPromo::mnuHelpPromo_Click()
{
    say(QStringLiteral("You need to download the tabtext files from ") + promoonly::serviceSite() +
        QStringLiteral(" website for this import to work. See DOWNLOAD TRACK LISTINGS. Then after downloading click "
                       "BUTTON to search for the file you downloaded. Then pick the CDs you want to import into your "
                       "collection.  OCCASIONALLY, you will need to press the MATCH YOUR CATEGORIES if you customized "
                       "your database differently than the original database."));
}

// The listing reader: every release entry of the chosen listing into List1.
// It runs as the window's long command: events run by time, not after every
// entry, and Exit, the close box and STOP end it (the window then goes).
void frmPromo::Command2_Click()
{
    const QString busyText = QStringLiteral("Please wait: an import is still running.");
    // Refused before anything is touched: m_listing and both lists may still be in use by the
    // running command.
    if (LongRun::refuse(busyText))
        return;
    FileDialogRequest request;
    request.initialDir = services().programFolder;
    request.fileName = QStringLiteral("*.txt");
    say(QStringLiteral(
        "search for the location where you downloaded the data from promo only in the box that opens next"));
    const FileDialogResult chosen = services().dialogs->openFile(request);
    // A cancelled dialog also replaces the earlier name, by an empty one, so m_listing does not
    // keep pointing to the previous file.
    m_listing = chosen.cancelled ? QString() : chosen.fileName;

    // Cleared before the test for an empty name: the old entries came from a listing that
    // m_listing no longer names.
    List1->clear();
    List2->clear();
    lblHelp->setText(QStringLiteral("IMPORTING ITEMS TO SELECT FROM...PLEASE WAIT"));
    if (m_listing.isEmpty())
        return;

    Step at;
    // Filled inside the run and read after it, so the message box opens when the long command has
    // ended.
    std::optional<Error> failure;
    bool complete = false;
    const bool stays = runInWindow(true, busyText, [&](Progress &progress) {
        try {
            at = 50;
            // An error from readText is reported with 55 as its line number, unless it is a
            // missing file, which has its own message.
            at = 55;
            const QString text = textfile::readText(m_listing);
            // The choice between a DVD listing and another one is made from the path and must be
            // known before the first entry is read.
            promoonly::ListingReader reader(promoonly::isDvdListing(m_listing));
            complete = promoonly::readListing(text, reader, at, progress,
                                              [this](const QString &entry) { addSorted(List1, entry); });
        } catch (...) {
            failure = currentError();
        }
    });
    // The window is going away, so neither its widgets nor its members may be used from here on.
    if (!stays)
        return;
    if (failure) {
        lblHelp->clear();
        // A missing file closes the window, and the return must follow at once since the form is
        // unloaded. After other errors the form stays open and another file can be chosen.
        if (failure->number() == err::FileNotFound) {
            say(QStringLiteral("FILE NOT FOUND or NO FILE SELECTED"));
            Forms::unload(this);
            return;
        }
        say(QStringLiteral("PROGRAM ERROR  PROMO ONLY IMPORT FORM   command2.click  error$=") + failure->description() +
            QStringLiteral(" err=") + QString::number(failure->number()) + QStringLiteral("  in line# ") +
            QString::number(at.erl()));
        return;
    }
    // The reading ended early without an error: the list may hold only part of the entries, so
    // cmdImport is not brought up for it.
    if (!complete)
        return;
    cmdImport->show();
    lblHelp->setText(QStringLiteral(
        "Select Items above by dbl-clicking on them to move them to the next box or select many by holding down "
        "the CTRL or SHIFT keys and then clicking the >> button"));
}

void frmPromo::cmdImport_Click()
{
    // The first flag is the short identifiers, the second the artist order. The source lives on
    // the stack, so runImport has to be finished with it when it returns.
    PromoOnlySource source(m_listing, {chkShortID->isChecked(), chkartist->isChecked()});
    runImport(promoOnlyRunConfig(), source);
}

} // namespace corvane
