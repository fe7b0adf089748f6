// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The TM Century listing import window: a member of the listing import family
// without file label, with the option to put "TM" before each disc's ID, a
// web menu that asks first, and a help menu. The reader and the run are the
// TM Century importer's.

#include "import/ListingImportForm.h"
#include "import/TmCentury.h"

namespace corvane {

class frmTM : public ListingImportForm {
    Q_OBJECT
public:
    frmTM();
    ~frmTM() override;

    // The disc list reader and the import run over the chosen discs.
    void Command2_Click() override;
    void cmdImport_Click() override;
    void mnuWhereFrom_Click();
    void mnuHelpImport_Click();
    void Form_QueryUnload(int &cancel, int unloadMode) override;

    // The table the last search chose (the run reads it).
    const TmChosenTable &chosenTable() const { return m_reader.chosen(); }
    // Replaces the open-and-close test of the chosen file.
    TmCenturyReader &reader() { return m_reader; }

    QCheckBox *chkTM = nullptr;
    QMenu *mnuWhere = nullptr;
    QAction *mnuWhereFrom = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpImport = nullptr;

protected:
    void showMapping() override;

private:
    class DiscList;

    TmCenturyReader m_reader;
    Progress *m_reading = nullptr; // the search going on, if any
    bool m_closeAfterReading = false;
};

} // namespace corvane
