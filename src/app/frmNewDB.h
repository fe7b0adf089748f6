// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window frmNewDB: makes a further catalogue next to the current one, as
// a blank copy (same categories, no songs), a full copy, or a new catalogue
// holding only the category ID. The main window is unloaded while it is open;
// after a catalogue has been made the program ends and the user opens the new
// file from the main window's File menu at the next start. The file work is
// done by NewCatalogue.

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QPushButton>

namespace corvane {

class Error;
class Step;

class frmNewDB : public Form {
    Q_OBJECT
public:
    frmNewDB();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    void cmdExiit_Click();
    void cmdNew_Click();
    void Command1_Click();
    void Command2_Click();

    QLabel *Label4;
    QPushButton *cmdNew;
    QLabel *Label1;
    QPushButton *Command1;
    QLabel *Label2;
    QPushButton *Command2;
    QLabel *Label3;
    QPushButton *cmdExiit;

private:
    // How a failure of the test creation of the new file is handled.
    enum class ProbeFailure { AskAgain, StartAgain, Fail };
    enum class Outcome { Path, Stop, StartAgain };
    struct Name {
        Outcome outcome = Outcome::Stop;
        QString path;
    };
    Name askName(ProbeFailure onProbeFailure, Step &at, int questionLine);
    void fail(const Error &e, int line);
};

} // namespace corvane
