// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The categories asked for on every CD (a shelf number, a bar code...):
// cdask.txt in the program folder, one category name per line, or the one
// line "NONE". The CD import run loads the list before it asks for the
// CD's ID (asking the user category by category, and writing the file,
// when there is none), and after the CD's tracks are written asks for each
// listed category of each song of the CD, checks the answer against the
// category's type and size and stores it.
//
// An answer ending in "*" is used for the rest of the CD; "**" leaves the
// category empty for the whole CD; an empty answer leaves it empty for this
// song. A category named "barcode" is asked once per CD. Cancel at any of
// these questions ends the add: nothing more is written, what was stored
// stays.

#include <QString>
#include <QStringList>

namespace dao {
class BatchedWrites;
class DataControl;
} // namespace dao

namespace corvane {
class Progress;
}

namespace corvane::audio {

// The most categories the list holds.
inline constexpr int kMaxQuestions = 25;
inline const QString kNoQuestions = QStringLiteral("NONE");

// The catalogue's categories that a CD import specification leaves to be
// asked: every category of the open catalogue (state().fieldname) whose
// name, letter case ignored, is not the category of one of the
// specification's items.
QStringList askableCategories(const QStringList &specItems);

// The query of the songs of MUSIC whose ID category holds idText (every
// category), the ID given to the engine as one quoted text value.
QString cdSongsQuery(const QString &idCategory, const QString &idText);

class CDQuestions {
public:
    // The question list from cdask.txt, built first when the file is
    // missing. False when the user cancelled while it was built (nothing
    // is written then). More than 25 categories throw error 9.
    bool load(const QStringList &specItems);
    const QStringList &list() const { return m_list; }

    enum class StageEnd {
        Done,
        Cancelled,       // Cancel at a question: nothing more written
        MissingCategory, // a listed category is no field of MUSIC: its message was shown
    };
    // The question stage for the songs whose ID category holds idText:
    // Data1 is pointed at them; each answer checked and stored, through
    // writes (committed before every question, so no transaction is held
    // while the user answers). Failures of the engine are thrown.
    StageEnd ask(dao::DataControl &data1, dao::BatchedWrites &writes, Progress &progress, const QString &idCategory,
                 const QString &idText, const QString &titleCategory, const QString &artistCategory);

private:
    QStringList m_list;
};

} // namespace corvane::audio
