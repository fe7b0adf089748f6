// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small catalogue built fresh in a temporary folder for each test.

#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// Builds a new seven-song catalogue on disk before each test and keeps it open in db, so a test
// can work through the engine or open the same file at m_path on a connection of its own. SetUp
// sets the date format before it creates the rows, and TearDown clears it again because that
// setting lives outside the fixture.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
        m_path = m_dir.filePath(QStringLiteral("music.mdb"));
        using corvane::test::fld;
        // Rows may be shorter than the field list: B01 ends after its date and C02 after Played,
        // so their last fields get no value. Queen/queen and Ärzte/ÄRZTE differ in case alone,
        // inside and outside ASCII.
        db = corvane::test::TestCatalogue(m_path)
                 .fields({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 50),
                          fld("Artist", dao::dbText, 50), fld("BPM", dao::dbInteger), fld("Played", dao::dbBoolean),
                          fld("dateadded", dao::dbDate), fld("Notes", dao::dbMemo), fld("Price", dao::dbCurrency)})
                 .row({"A01", "Love Me Do", "The Beatles", 120, true, QDate(2003, 3, 1), "0012"})
                 .row({"A02", "It's Only Love", "The Beatles", 96, false, QDate(2003, 3, 15), "first"})
                 .row({"B01", "Rock 'n' Roll", "Queen", 130, true, QDate(2003, 4, 1)})
                 .row({"B02", "Bohemian Rhapsody", "queen", 72, false, QDate(2002, 12, 31), "long"})
                 .row({"C01", QString::fromUtf8("Ölgemälde"), QString::fromUtf8("Ärzte"), 125, false,
                       QDate(2004, 1, 10)})
                 .row({"C02", "Track 7", QString::fromUtf8("ÄRZTE"), QVariant(), true})
                 .row({"D01", "[Intro]", "Various", 140, false, QDate(2003, 3, 31)})
                 .create();
    }

    void TearDown() override { dao::setUserDateFormat({}); }

    static dao::FieldInfo field(const char *name, int type, int size = 0)
    {
        return corvane::test::fld(QString::fromUtf8(name), type, size);
    }

    // Values of one field over every row of a query, in order.
    QStringList column(const QString &sql, const QString &name = QStringLiteral("ID"))
    {
        // A query without rows gives an empty list, since eof is tested before the first read.
        QStringList out;
        auto rs = db->openRecordset(sql);
        while (!rs->eof()) {
            out << rs->value(name).toString();
            rs->moveNext();
        }
        return out;
    }

    static int errorOf(const std::function<void()> &f) { return corvane::test::errorNumberOf(f); }

    // Declared before db, so it is destroyed after it: the fixture drops its hold on the database
    // before the folder is removed.
    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<dao::Database> db;
};
