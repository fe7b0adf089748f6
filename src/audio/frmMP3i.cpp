// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/frmMP3i.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MakerInfo.h"
#include "audio/MP3ImportSpec.h"
#include "audio/frmMP3.h"
#include "import/ImportSpecification.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

using audio::Mp3Key;

namespace {

// One line of the grid: label, list and hint. The constructor picks the list by the row's
// position, so the order of kRows has to agree with its lists array. A null hint or labelTip means
// that the row has none.
struct Row {
    Mp3Key key;
    const char *label;
    const char *hint;
    const char *labelTip;
};

// The visible rows, top to bottom.
const Row kRows[] = {
    {Mp3Key::Artist, "Artist =", "Usually you will match Artist = Artist  ", nullptr},
    {Mp3Key::SongTitle, "Song Title = ", nullptr, nullptr},
    {Mp3Key::AlbumTitle, "Album Title =", "Usually match to Album Title", nullptr},
    {Mp3Key::TypeOfMusic, "Type of Music =", nullptr, nullptr},
    {Mp3Key::Track, "Track Number =", nullptr, nullptr},
    {Mp3Key::Time, "Time = ", nullptr, nullptr},
    {Mp3Key::Year, "Year = ", nullptr, nullptr},
    {Mp3Key::Location, "Location (path/file) =", "match to location if you have it",
     "location is used to store the path/filename to an audio file. Used if you have created a category called "
     "location in the database (see setup/maint menu to do this)"},
    {Mp3Key::Bpm, "BPM =", nullptr, "BPM  = BEATS PER MINUTE if found in the MP3 file"},
};

// Not editable, so the text read back on saving can only be one of the entries offered.
QComboBox *list(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    return c;
}

} // namespace

// Builds empty lists; Form_Load fills them from the catalogue's categories.
frmMP3i::frmMP3i()
{
    setObjectName(QStringLiteral("frmMP3i"));
    setWindowTitle(QStringLiteral("Select your import category names"));
    QWidget *b = body();
    auto *outer = new QVBoxLayout(b);

    lblHeading = new QLabel(
        QStringLiteral("Match up the categories on the left to your categories on the right for use in importing data"),
        b);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    outer->addWidget(lblHeading);
    cmdMP3Help = new QPushButton(QStringLiteral("Click for example on how to set this up"), b);
    cmdMP3Help->setObjectName(QStringLiteral("cmdMP3Help"));
    outer->addWidget(cmdMP3Help, 0, Qt::AlignLeft);

    // The lists are created in the order of the rows, not of their numbers, because Qt moves the
    // Tab key through widgets in the order they were created.
    Combo1 = list(b, "Combo1");
    Combo2 = list(b, "Combo2");
    Combo13 = list(b, "Combo13");
    Combo4 = list(b, "Combo4");
    Combo6 = list(b, "Combo6");
    Combo8 = list(b, "Combo8");
    Combo9 = list(b, "Combo9");
    Combo10 = list(b, "Combo10");
    Combo3 = list(b, "Combo3");
    Combo5 = list(b, "Combo5");
    // Left out of the grid but still in keyLists, so it is filled and its entry is saved like the
    // others.
    Combo5->hide();
    // Must hold one list for each entry of kRows, in the same order. Row 7, counted from 0, is
    // Location and gets Combo10; row 8 is Bpm and gets Combo3. A row added to kRows alone would
    // read past the end of this array.
    QComboBox *const lists[] = {Combo1, Combo2, Combo13, Combo4, Combo6, Combo8, Combo9, Combo10, Combo3};

    auto *grid = new QGridLayout;
    int r = 0;
    for (const Row &row : kRows) {
        auto *label = new QLabel(QString::fromLatin1(row.label), b);
        if (row.labelTip)
            label->setToolTip(QString::fromLatin1(row.labelTip));
        grid->addWidget(label, r, 0);
        grid->addWidget(lists[r], r, 1);
        if (row.hint)
            grid->addWidget(new QLabel(QString::fromLatin1(row.hint), b), r, 2);
        ++r;
    }
    outer->addLayout(grid);

    cmdSave = new QPushButton(QStringLiteral("&Save Import Specifications"), b);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    outer->addWidget(cmdSave, 0, Qt::AlignLeft);
    resize(640, 420);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdMP3Help, &QPushButton::clicked, this, [this] { cmdMP3Help_Click(); });
}

// The one pairing of lists and keys that both loading and saving go through, so a list cannot be
// filled for one key and saved under another. It has ten entries against nine visible rows; the
// tenth is the hidden DiscId list.
std::array<std::pair<QComboBox *, audio::Mp3Key>, 10> frmMP3i::keyLists() const
{
    return {{{Combo1, Mp3Key::Artist},
             {Combo2, Mp3Key::SongTitle},
             {Combo13, Mp3Key::AlbumTitle},
             {Combo4, Mp3Key::TypeOfMusic},
             {Combo6, Mp3Key::Track},
             {Combo8, Mp3Key::Time},
             {Combo9, Mp3Key::Year},
             {Combo10, Mp3Key::Location},
             {Combo3, Mp3Key::Bpm},
             {Combo5, Mp3Key::DiscId}}};
}

void frmMP3i::Form_Load()
{
    const AppState &s = state();
    QStringList categories;
    // Field names are counted from 1: with a fieldcount of 3, entries 1, 2 and 3 are taken and
    // entry 0 is not. A count of 0 leaves the categories empty.
    for (int i = 1; i <= s.fieldcount; ++i)
        categories << s.fieldname[size_t(i)];
    for (const auto &[combo, key] : keyLists()) {
        combo->clear();
        combo->addItems(audio::matchingEntries(key, categories));
        combo->setCurrentIndex(0);
    }
}

// Collects the choices, refuses names with a comma, writes the file and closes. After a refusal or
// a failed write the window stays open with the choices intact, so the user can correct them and
// save again.
void frmMP3i::cmdSave_Click()
{
    // Indexed by the key's own number, so the order of keyLists does not matter here. The keys
    // must therefore have the numbers 0 to 9, each once; a key left out of keyLists would leave an
    // empty text.
    std::array<QString, 10> shown;
    for (const auto &[combo, key] : keyLists())
        shown[size_t(key)] = combo->currentText();
    // The run reads the file item by item: a name holding a comma would come
    // back cut in two.
    const QString refused = importspec::commaRefusal(QStringList(shown.begin(), shown.end()));
    // An empty answer means that no name was refused; otherwise it is the message to show. The
    // hidden list's entry is checked too.
    if (!refused.isEmpty()) {
        say(refused);
        return;
    }
    try {
        audio::saveSpec(audio::specLines(shown));
    } catch (...) {
        const Error e = currentError();
        say(audio::saveErrorMessage(e.description(), e.number()));
        return;
    }
    say(QStringLiteral("SAVED"));
    // Reached only after a successful write. Unloading leads to Form_Unload, which brings the
    // import window back.
    Forms::unload(this);
}

void frmMP3i::cmdMP3Help_Click()
{
    try {
        say(QStringLiteral("This will open an internet connection and display a page for help on mp3 matching"));
        openThroughDesktop(maker::webSite() + QStringLiteral("/mp3example.jpg"));
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmMP3.cmdmp3help.click"), e, 0, QStringLiteral("connect_to_feedback_web_page_"));
    }
}

// Runs for a close without saving as well as after a save, so the user always returns to the
// import window.
void frmMP3i::Form_Unload(int &cancel)
{
    (void)cancel;
    Forms::show<frmMP3>();
}

} // namespace corvane
