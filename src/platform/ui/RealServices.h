// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real dialogs (Qt's message, input and common dialogs), shell
// (QDesktopServices), and program end; installRealServices() puts them and
// the core ones (settings store, clock, program folder, date patterns) in
// force. main() calls it once before the first window.

#include "platform/core/Services.h"

#include <QLineEdit>

#include <memory>

class QInputDialog;
class QMessageBox;

namespace corvane {

// The message and input boxes as the dialog service shows them, made but
// not shown: the prompt wraps, and the box with its buttons fits the
// screen of its parent.
std::unique_ptr<QMessageBox> makeMessageBox(const QString &prompt, Buttons buttons, Icon icon, const QString &title,
                                            QWidget *parent);
std::unique_ptr<QInputDialog> makeInputBox(const QString &prompt, const QString &title, const QString &preset,
                                           QLineEdit::EchoMode echo, QWidget *parent);

class QtDialogs final : public DialogService {
public:
    Answer msgBox(const QString &prompt, Buttons buttons, Icon icon, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &preset) override;
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &preset) override;
    QString passwordBox(const QString &prompt, const QString &title) override;
    FileDialogResult openFile(const FileDialogRequest &request) override;
    FileDialogResult saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const QString &title, const QString &initialDir) override;
    bool chooseFont(FontChoice &font, bool withColor) override;
    bool chooseColor(QColor &color) override;
    bool choosePrinter(QString &printerName, const QString &title) override;
    int execDialog(QDialog *dialog, const QString &name) override;
    void showModal(QWidget *window, const QString &name) override;
};

class DesktopShell final : public ShellService {
public:
    bool open(const QString &fileOrUrl) override;
    bool edit(const QString &file) override;
};

// Runs the program-end hooks (open catalogues are closed) and ends the
// process.
class ExitProgramEnd final : public ProgramEndService {
public:
    [[noreturn]] void end() override;
};

// "Name (*.mdb)|*.mdb|All (*.*)|*.*" -> "Name (*.mdb);;All (*.*)".
QString qtFileFilter(const QString &filter);

// Installs the real services; executableFolder is where the program and its
// shipped files were installed. Returns what the user must be told about
// the settings store before anything else (openSettingsStore); the
// settings service is null when the program cannot start.
QString installRealServices(const QString &executableFolder);

} // namespace corvane
