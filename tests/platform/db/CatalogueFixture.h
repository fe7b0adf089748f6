// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small catalogue built fresh in a temporary folder for each test.

#include "platform/db/Dao.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
        m_path = m_dir.filePath(QStringLiteral("music.mdb"));
        db = dao::Database::create(m_path);
        db->createTable(QStringLiteral("MUSIC"), {
            field("ID", dao::dbText, 15),
            field("Song_Title", dao::dbText, 50),
            field("Artist", dao::dbText, 50),
            field("BPM", dao::dbInteger),
            field("Played", dao::dbBoolean),
            field("dateadded", dao::dbDate),
            field("Notes", dao::dbMemo),
            field("Price", dao::dbCurrency),
        });
        struct Row {
            const char *id, *title, *artist;
            QVariant bpm;
            bool played;
            QVariant date;
            const char *notes;
        };
        const QList<Row> rows = {
            {"A01", "Love Me Do", "The Beatles", 120, true, QDate(2003, 3, 1), "0012"},
            {"A02", "It's Only Love", "The Beatles", 96, false, QDate(2003, 3, 15), "first"},
            {"B01", "Rock 'n' Roll", "Queen", 130, true, QDate(2003, 4, 1), nullptr},
            {"B02", "Bohemian Rhapsody", "queen", 72, false, QDate(2002, 12, 31), "long"},
            {"C01", "Ölgemälde", "Ärzte", 125, false, QDate(2004, 1, 10), nullptr},
            {"C02", "Track 7", "ÄRZTE", QVariant(), true, QVariant(), nullptr},
            {"D01", "[Intro]", "Various", 140, false, QDate(2003, 3, 31), nullptr},
        };
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (const Row &r : rows) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QString::fromUtf8(r.id));
            rs->setValue(QStringLiteral("Song_Title"), QString::fromUtf8(r.title));
            rs->setValue(QStringLiteral("Artist"), QString::fromUtf8(r.artist));
            rs->setValue(QStringLiteral("BPM"), r.bpm);
            rs->setValue(QStringLiteral("Played"), r.played);
            rs->setValue(QStringLiteral("dateadded"), r.date);
            if (r.notes)
                rs->setValue(QStringLiteral("Notes"), QString::fromUtf8(r.notes));
            rs->update();
        }
    }

    void TearDown() override { dao::setUserDateFormat({}); }

    static dao::FieldInfo field(const char *name, int type, int size = 0)
    {
        dao::FieldInfo f;
        f.name = QString::fromUtf8(name);
        f.type = type;
        f.size = size;
        return f;
    }

    // Values of one field over every row of a query, in order.
    QStringList column(const QString &sql, const QString &name = QStringLiteral("ID"))
    {
        QStringList out;
        auto rs = db->openRecordset(sql);
        while (!rs->eof()) {
            out << rs->value(name).toString();
            rs->moveNext();
        }
        return out;
    }

    static int errorOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const corvane::Error &e) {
            return e.number();
        }
        return 0;
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<dao::Database> db;
};
