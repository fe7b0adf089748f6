// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/CategoryMappingForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Builds one category mapping window from its MappingMember data and passes the shown texts to
// saveMapping. The constructor creates the boxes in file order and then places them in screen
// order, so m_boxes[i] belongs to m_member.boxes[i] throughout. Form_Load fills the boxes,
// cmdSave_Click reads them by that same position, and both exit handlers bring back the import
// window.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QColor &back = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    if (back.isValid()) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, back);
        l->setPalette(p);
    }
    return l;
}

// "Combo11" -> "11": the label and hint of a box carry its number.
QString numberOf(const QString &box)
{
    return box.mid(QStringLiteral("Combo").size());
}

} // namespace

// An unknown window name makes mappingMember throw before any widget is created.
CategoryMappingForm::CategoryMappingForm(const QString &window) : m_member(mappingMember(window))
{
    setObjectName(m_member.window);
    setWindowTitle(m_member.caption);
    QWidget *b = body();
    auto *layout = new QVBoxLayout(b);

    auto *buttons = new QHBoxLayout;
    cmdExit = new QPushButton(m_member.exitCaption, b);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdSave = new QPushButton(m_member.saveCaption, b);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    layout->addLayout(buttons);

    lblInstructions = label(b, QStringLiteral("lblInstructions"), m_member.instruction);
    lblInstructions->setWordWrap(true);
    layout->addWidget(lblInstructions);
    if (!m_member.notice.isEmpty()) {
        lblNotice = label(b, QStringLiteral("lblNotice"), m_member.notice, Qt::yellow);
        lblNotice->setWordWrap(true);
        layout->addWidget(lblNotice);
    }

    auto *grid = new QGridLayout;
    for (const MappingBox &mb : m_member.boxes) {
        auto *combo = new QComboBox(b);
        combo->setObjectName(mb.box);
        combo->setEditable(mb.editable);
        // Typed text is not added to the drop-down entries, yet currentText still returns it, so a
        // typed name is saved like a picked one.
        if (mb.editable)
            combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEnabled(!mb.locked);
        combo->setMinimumWidth(200);
        m_boxes << combo;
    }
    int row = 0;
    // Only the grid placement follows screenOrder. Label and hint names come from the box number,
    // not from the row, so they stay the same when rows are reordered.
    for (const int i : m_member.screenOrder) {
        const MappingBox &mb = m_member.boxes[i];
        const QString n = numberOf(mb.box);
        QLabel *caption = label(b, QStringLiteral("Label") + n, mb.label, Qt::white);
        caption->setToolTip(mb.tooltip);
        grid->addWidget(caption, row, 0);
        grid->addWidget(m_boxes[i], row, 1);
        if (!mb.hint.isEmpty())
            grid->addWidget(label(b, QStringLiteral("lblHint") + n, mb.hint), row, 2);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch();
    // row now holds the number of rows placed: 12 rows give a height of 120 + 32 * 12 = 504.
    resize(640, 120 + 32 * row);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Returns nullptr for a key this window does not have, such as "GD3=" outside frmtmi.
QComboBox *CategoryMappingForm::box(const QString &key) const
{
    for (int i = 0; i < m_member.boxes.size(); ++i)
        if (m_member.boxes[i].key == key)
            return m_boxes[i];
    return nullptr;
}

void CategoryMappingForm::Form_Load()
{
    const QStringList categories = catalogueCategories();
    for (int i = 0; i < m_boxes.size(); ++i) {
        // Cleared first, so loading again does not list the categories twice and drops any earlier
        // choice.
        m_boxes[i]->clear();
        m_boxes[i]->addItems(boxEntries(m_member.boxes[i], categories));
        m_boxes[i]->setCurrentIndex(0);
    }
}

// Collects the texts in file order, as mappingLines expects. The window stays open whether or not
// the save succeeded, since saveMapping shows the outcome itself.
void CategoryMappingForm::cmdSave_Click()
{
    QStringList texts;
    for (const QComboBox *c : std::as_const(m_boxes))
        texts << c->currentText();
    saveMapping(m_member, texts);
}

void CategoryMappingForm::cmdExit_Click()
{
    showImportWindow();
    Forms::unload(this);
}

// Leaves cancel as it came, so this handler never holds up the unload.
void CategoryMappingForm::Form_Unload(int &cancel)
{
    (void)cancel;
    showImportWindow();
}

} // namespace corvane
