// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the two DJ service export windows (frmxwedj for WeDJ, frmxdji for DJ
// Intelligence) have in common: the link to the service's site and the help
// button along the top, ten rows that each match a column of the service's
// format to one of the catalogue's categories (a list that starts with
// "DO NOT EXPORT"), the save and export buttons, a data control of the
// window's own on the catalogue for the export's query, and the closing
// that shows the main window again (and unloads a report designer that
// handed its rows over and was left hidden).

#include "platform/ui/Forms.h"

#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace dao {
class DataControl;
}

namespace corvane {

class Progress;

namespace reports {
struct ExportSpec;
}

class DjExportForm : public Form {
    Q_OBJECT
public:
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;
    void cmdExit_Click();
    // The link label opens the service's site.
    virtual void lblwedjweb_Click() = 0;

    // The list of a column key ("ARTIST=" ...).
    QComboBox *list(const QString &key) const;
    // The category a key's list shows; empty for "DO NOT EXPORT".
    QString chosen(const QString &key) const;
    // True while an export runs.
    bool running() const { return m_progress != nullptr; }

    QPushButton *cmdExit = nullptr;
    QLabel *lblwedjweb = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdWedjexport = nullptr;
    // Combo1 .. Combo13 (the ten column lists; others unused here).
    std::array<QComboBox *, 14> combos{};
    QComboBox *&Combo1 = combos[1];
    QComboBox *&Combo2 = combos[2];
    QComboBox *&Combo3 = combos[3];
    QComboBox *&Combo4 = combos[4];
    QComboBox *&Combo5 = combos[5];
    QComboBox *&Combo6 = combos[6];
    QComboBox *&Combo7 = combos[7];
    QComboBox *&Combo8 = combos[8];
    QComboBox *&Combo9 = combos[9];
    QComboBox *&Combo13 = combos[13];
    dao::DataControl *Data1 = nullptr;

protected:
    DjExportForm(const QString &name, const QString &caption, const QString &linkCaption);

    // The grid of the ten rows: a row's label in column 0, its list in 1;
    // the windows add hints and buttons from column 2 on.
    QGridLayout *rows() const { return m_rows; }
    int rowOf(const QString &key) const;
    // The help button at the top right.
    void addHelpButton(QPushButton *button);
    // The box under the rows for what a window adds there.
    QGridLayout *below() const { return m_below; }

    // Fills the ten lists ("DO NOT EXPORT", then the categories) and
    // selects their first entries; binds Data1 to the catalogue.
    void fillLists();
    // Selects a key's saved category (exact case); no match leaves the list
    // at "DO NOT EXPORT".
    void selectSaved(const QString &key, const reports::ExportSpec &spec);

    // Runs an export: the window keeps its input (the close box stops the
    // run and then closes the window); a second click while it runs does
    // nothing.
    void exportRun(const std::function<void(Progress &)> &run);
    // Shows a run's progress text in the export button (and the caption).
    virtual void showProgress(const QString &text) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Opens the service's site (the link label); a failure shows errorLead
    // followed by the error's details.
    void openSite(const QString &address, const QString &errorLead);
    // Offers the maker's help page.
    void offerHelp(const QString &path);

private:
    QGridLayout *m_rows = nullptr;
    QGridLayout *m_below = nullptr;
    QHBoxLayout *m_top = nullptr;
    Progress *m_progress = nullptr;
    bool m_closeAfterRun = false;
};

} // namespace corvane
