// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small catalogue in a fresh program folder, its categories read by the
// categories reader, and the search area's controls wired as the main window
// wires them: the search procedures run on real widgets, a real data control
// and a real grid.

#include "app/getfields.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/GridLayoutCommands.h"
#include "search/MusicSearch.h"
#include "search/SearchKept.h"
#include "search/SearchQuery.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"
#include "support/forms/WindowMainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace corvane::test {

// Sets up a search over eight known songs without loading the main window form. The songs are
// written to a catalogue file, getfields() reads its categories into the shared state(), and that
// state supplies the second-category and sort lists and the data control's record source.
// MusicSearch then works on the widgets through a SearchArea, and shown() reads back the rows left
// in the data control. SetUp() must keep its order, as later steps read what earlier ones left in
// state() and in the program folder.
struct Song {
    const char *id;
    int track;
    const char *title;
    const char *artist; // nullptr: no value
    bool played;
    const char *notes;  // nullptr: no value
};

// Three titles contain Love and two contain Beat, so a contains search has several rows to find,
// while two titles hold apostrophes that SQL text must double.
inline const QList<Song> &fixtureSongs()
{
    static const QList<Song> songs = {
        {"A12", 2, "Beat It", "Michael Jackson", true, "live version"},
        {"A12", 1, "Thriller", "Michael Jackson", false, nullptr},
        {"B01", 1, "Love Me Do", "The Beatles", true, nullptr},
        {"B02", 3, "Love Of My Life", "Queen", false, "live"},
        {"B02", 1, "Rock 'n' Roll", "Led Zeppelin", false, nullptr},
        {"C07", 1, "It's a Sin", "Pet Shop Boys", true, nullptr},
        {"C08", 1, "Lovely Day", nullptr, false, nullptr},
        {"C09", 2, "Beat Street", "Grandmaster Flash", false, nullptr},
    };
    return songs;
}

class SearchFixture : public ::testing::Test {
protected:
    TestEnvironment env;
    // Parent of the widgets below, which it deletes. Members are destroyed in reverse order, so
    // search and layout go before the widgets they work on.
    QWidget window;
    QComboBox *Combo1 = new QComboBox(&window);
    QComboBox *Combo2 = new QComboBox(&window);
    QComboBox *Combo3 = new QComboBox(&window);
    QComboBox *Combo4 = new QComboBox(&window);
    QComboBox *Combo5 = new QComboBox(&window);
    QLineEdit *txtC = new QLineEdit(&window);
    QLineEdit *txtC2 = new QLineEdit(&window);
    QLabel *lblNumberSongs = new QLabel(&window);
    QLabel *lblHelp = new QLabel(&window);
    QPushButton *cmdrenum = new QPushButton(&window);
    dao::DataControl frmData;
    DBGrid *DBGrid1 = new DBGrid(&window);
    WindowMainWindow main;
    int bpmSearches = 0;
    int dateSearches = 0;
    std::unique_ptr<search::MusicSearch> search;
    std::unique_ptr<search::GridLayoutCommands> layout;

    void SetUp() override
    {
        dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
        AppState &st = state();
        // Set before getfields(). The folder and file name must match the path makeCatalogue()
        // writes, as the data control later opens catalogPath().
        st.dbfile = QStringLiteral("music.mdb");
        st.dbbase = QStringLiteral("music");
        st.ini[99] = env.folder();
        makeCatalogue(env.path(QStringLiteral("music.mdb")));
        // Names five of the ten fields, so BPM, Notes and the others stay out of the select list
        // checked below.
        env.write(QStringLiteral("music_fieldord.txt"), "ID\r\nSong_Title\r\nArtist\r\nTrackNumber\r\nPlayed\r\n");
        getfields();
        // A failed ASSERT in SetUp() keeps the test body from running, so no test goes on with a
        // null search pointer.
        ASSERT_EQ(st.selectlist, QStringLiteral("SELECT [ID],[Song_Title],[Artist],[TrackNumber],[Played]"));

        Combo3->addItems({search::kContains, search::kEquals});
        Combo2->addItem(search::kNoSecondCategory);
        Combo4->addItem(search::kSortOption1);
        Combo5->addItem(search::kSortOption2);
        for (int i = 1; i <= st.fieldcount; ++i) {
            // 10 is DAO's type number for text, so number, date, memo and yes/no categories are
            // passed over. The arrays are read from index 1.
            if (st.fieldtype[i] != QLatin1String("10"))
                continue;
            Combo2->addItem(st.fieldname[i]);
            Combo4->addItem(st.fieldname[i]);
            Combo5->addItem(st.fieldname[i]);
        }
        Combo5->setVisible(false);
        cmdrenum->setVisible(false);

        frmData.setDatabaseName(st.catalogPath());
        frmData.setRecordSource(st.selectlist + QStringLiteral(" FROM MUSIC"));
        DBGrid1->setDataSource(&frmData);
        frmData.refresh();

        main.window_ = &window;
        main.data = &frmData;
        main.grid = DBGrid1;
        main.category = Combo1;
        main.box1 = txtC;
        main.help = lblHelp;
        main.caption = QStringLiteral("Database: catalogue");
        // This callback and the next look search up when they run, since it is still null here and
        // is made further down.
        main.onNumbersongs = [this] { search->numbersongs(); };
        main.onSearchit = [this] { search->searchit(); };
        search::SearchArea area;
        area.main = &main;
        area.Combo1 = Combo1;
        area.Combo2 = Combo2;
        area.Combo3 = Combo3;
        area.Combo4 = Combo4;
        area.Combo5 = Combo5;
        area.txtC = txtC;
        area.txtC2 = txtC2;
        area.lblNumberSongs = lblNumberSongs;
        area.lblHelp = lblHelp;
        area.cmdrenum = cmdrenum;
        // Just counts the call, so a test can tell that the search was handed on to the BPM or
        // date search.
        area.searchBPM = [this] { ++bpmSearches; };
        area.searchdaterange = [this] { ++dateSearches; };
        search = std::make_unique<search::MusicSearch>(area);
        // activated comes from a user's choice and not from setCurrentIndex(), so changing the
        // index alone does not run the handler.
        QObject::connect(Combo1, &QComboBox::activated, [this] { search->Combo1_Click(); });
        QObject::connect(Combo4, &QComboBox::activated, [this] { search->Combo4_Click(); });

        search::GridLayoutArea grid;
        grid.main = &main;
        layout = std::make_unique<search::GridLayoutCommands>(grid);
    }

    void TearDown() override
    {
        frmData.close();
    }

    static void makeCatalogue(const QString &path)
    {
        TestCatalogue c(path);
        c.fields({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 50), fld("Artist", dao::dbText, 50),
                  fld("Album Title", dao::dbText, 50), fld("TrackNumber", dao::dbLong), fld("BPM", dao::dbInteger),
                  fld("Played", dao::dbBoolean), fld("Notes", dao::dbMemo), fld("dateadded", dao::dbDate),
                  fld("Price", dao::dbCurrency)});
        // An invalid QVariant stands for Null; a null pointer passed straight to fromUtf8() would
        // give an empty string instead.
        const auto text = [](const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        // A row gives eight values in field order, Album Title and BPM as Null, and leaves
        // dateadded and Price without a value.
        for (const Song &s : fixtureSongs())
            c.row({text(s.id), text(s.title), text(s.artist), QVariant(), s.track, QVariant(), s.played,
                   text(s.notes)});
        c.create()->close();
    }

    void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        // When the entry is not found this ends the helper but not the calling test, which goes on
        // with the old choice.
        ASSERT_GE(i, 0) << text.toStdString();
        search::selectEntry(box, i);
    }

    // The values of one field over the rows the grid is bound to, in order.
    QStringList shown(const QString &name = QStringLiteral("Song_Title"))
    {
        QStringList out;
        dao::Recordset *rs = frmData.recordset();
        if (!rs || (rs->bof() && rs->eof()))
            return out;
        const int col = rs->fieldIndex(name);
        for (int r = 0; r < rs->fullCount(); ++r)
            out << rs->valueAt(r, col).toString();
        return out;
    }
};

} // namespace corvane::test
