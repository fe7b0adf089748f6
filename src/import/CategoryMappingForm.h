// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping window family: one drop-down box per import key of a
// listing source, labelled with the listing's information, offering "DO NOT
// IMPORT" and the catalogue's categories (or the single entry "ID"), a save
// button that writes the source's import specification of the current
// catalogue, and an exit button back to the import window. Each member
// (frmrpi, frmpmi, frmtmi, ...) is a small class that names its data
// (CategoryMapping.h) and its import window. The window is not modal and
// holds nothing between openings: every box starts at its first entry.

#include "import/CategoryMapping.h"
#include "platform/ui/Forms.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace corvane {

class CategoryMappingForm : public Form {
    Q_OBJECT
public:
    explicit CategoryMappingForm(const QString &window);

    void Form_Load() override;
    void Form_Unload(int &cancel) override;
    void cmdSave_Click();
    void cmdExit_Click();

    const MappingMember &member() const { return m_member; }
    // The boxes, in the order of the file's lines (member().boxes).
    const QList<QComboBox *> &boxes() const { return m_boxes; }
    QComboBox *box(const QString &key) const;

    QLabel *lblInstructions = nullptr;
    QLabel *lblNotice = nullptr; // only when the member has a notice
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    // Shows the member's listing import window again.
    virtual void showImportWindow() = 0;

private:
    const MappingMember &m_member;
    QList<QComboBox *> m_boxes;
};

} // namespace corvane
