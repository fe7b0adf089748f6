// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mass corrections window "Mass Corrections/Edit Form": one row per
// operation over the whole song table, each with its boxes and a GO button.
// The main window shows it (and hides itself); leaving it shows the main
// window again. The operations live in BatchCorrections; this window reads
// its boxes, runs one operation at a time and refuses a second command while
// one runs.

#include "editing/BatchCorrections.h"
#include "platform/db/Dao.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class QAction;
class QMenu;

namespace corvane {

class frmCorrect : public Form {
    Q_OBJECT
public:
    explicit frmCorrect(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    // The categories boxes.
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5, *Combo6, *Combo7, *Combo9, *Combo10, *Combo11,
        *Combo12, *Combo13, *Combo14;
    QLineEdit *txtSearch, *txtReplace, *txts3, *txts3b, *txtD, *txtMax, *txtCut1, *txtcut2;
    QPushButton *cmdCopy1, *cmdCopy2, *cmdGo1, *cmdGO99, *Command2, *Command3, *Command4, *Command6,
        *Command7, *Command8, *Command9, *cmdRemDups, *cmdUpperLower;
    dao::DataControl *Data1;
    QMenu *mnuFile;
    QAction *mnufileexit;

public slots:
    void cmdCopy1_Click();
    void cmdCopy2_Click();
    void cmdGo1_Click();
    void cmdGO99_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void cmdRemDups_Click();
    void cmdUpperLower_Click();
    void txtReplace_Change() {}
    void mnufileexit_Click();

private:
    void build();
    // Runs one operation with every command blocked meanwhile.
    template <class F> void run(F &&operation);
    BatchCorrections &ops();

    std::unique_ptr<BatchCorrections> m_ops;
};

} // namespace corvane
