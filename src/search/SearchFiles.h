// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-catalogue files of the search area, all in the program folder:
//   dbbase + "_search.ord"            the search category last used (one line)
//   dbbase + "_sort_" + name + ".txt" the two sort options of one search
//                                     category (name: the category without
//                                     underscores), two lines
//   "firsts.txt"                      marks that the first-search note was shown
// and the reading of the category order file dbbase + "_fieldord.txt".
// Reads follow the item rules of the program's settings files (a comma or a
// line end ends an item, surrounding quotes and blanks dropped). Writes are
// UTF-8 with CR LF line ends and replace the file atomically. Failures are
// thrown as corvane::Error with the numbers of textfile (53 for a missing
// file, 62 for a file that ends before the items asked for, 75 or 76 for a
// file that cannot be written).

#include <QDate>
#include <QString>
#include <QStringList>

namespace corvane::search {

// The file-name part made of a category name: every underscore removed, and
// path separators too, so that no category name can lead out of the folder.
QString sortFileNamePart(const QString &category);

struct SortOptions {
    QString first;  // Combo4's text when it was saved
    QString second; // Combo5's text ("sort option 2" when none)
};

class SearchFiles {
public:
    SearchFiles(const QString &programFolder, const QString &dbbase);

    QString sortOptionPath(const QString &category) const;
    QString savedCategoryPath() const;
    QString categoryOrderPath() const;
    QString firstSearchMarkerPath() const;

    // Two items; 53 when the file is missing, 62 when it holds fewer.
    SortOptions readSortOptions(const QString &category) const;
    void writeSortOptions(const QString &category, const SortOptions &options) const;
    // Deletes the file when it exists; true when it did.
    bool removeSortOptions(const QString &category) const;

    // The first item of the saved-category file; 53 when missing, 62 when empty.
    QString readSavedCategory() const;
    void writeSavedCategory(const QString &category) const;

    // Every item of the category order file in order; 53 when missing.
    QStringList readCategoryOrder() const;

    bool firstSearchMarked() const;
    // Creates firsts.txt holding the date line "MM-DD-YYYY".
    void markFirstSearch(const QDate &today) const;

private:
    QString m_folder;
    QString m_dbbase;
};

} // namespace corvane::search
