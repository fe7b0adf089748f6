// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the listing import tests share: the import window as a run sees it,
// recording what the run shows, and the small catalogue a run imports into.

#include "import/ImportRun.h"

#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QStringList>

#include <functional>

namespace corvane::test {

// The selection list, the help lines shown in order, the catalogue's data
// control and how often the mapping window was asked for.
class RecordingImportWindow final : public ImportWindow {
public:
    QStringList entries;
    int selected = -1;
    QStringList helps;
    dao::DataControl data1;
    int mappingShown = 0;
    std::function<void(const QString &)> onHelp;

    int entryCount() const override { return int(entries.size()); }
    QString entry(int index) const override { return entries.value(index); }
    int selectedEntry() const override { return selected; }
    void selectEntry(int index) override { selected = index; }
    void setHelp(const QString &text) override
    {
        helps << text;
        if (onHelp)
            onHelp(text);
    }
    dao::DataControl &catalogue() override { return data1; }
    void showMappingWindow() override { ++mappingShown; }
};

// Makes music.mdb in the program folder anew with these categories and one
// song per ID given (its first category), and lists the categories in the
// run-wide state as the main window's load does. The window's data control
// is closed first, so the old file can go.
inline void makeImportCatalogue(TestEnvironment &env, RecordingImportWindow &window,
                                const QList<dao::FieldInfo> &fields, const QStringList &ids = {})
{
    window.data1.close();
    QFile::remove(env.path("music.mdb"));
    TestCatalogue catalogue(env.path("music.mdb"));
    catalogue.fields(fields);
    for (const QString &id : ids)
        catalogue.row({id});
    catalogue.create()->close();
    state().fieldcount = int(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        state().fieldname[size_t(i + 1)] = fields[i].name;
}

} // namespace corvane::test
