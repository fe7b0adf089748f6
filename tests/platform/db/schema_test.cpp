// SPDX-License-Identifier: GPL-3.0-or-later
// Table definitions, field operations and the checks a value meets when it is
// assigned to a field.
#include "CatalogueFixture.h"

#include "platform/core/Services.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Drives table definitions, indexes and field assignments through the fixture's db, then reads the
// definition or the rows back to see what was kept. Schema changes come both as calls on db and as
// SQL statements, and the two routes are held to the same outcome. Where a refusal is expected,
// the call is wrapped in errorOf(), whose number is compared with a dao::jeterr code; 0 stands for
// accepted. The date tests also depend on a pattern held outside db, so they set it before
// assigning any text.
TEST_F(CatalogueTest, EveryFieldKindKeepsItsTypeCodeAndSizeAcrossReopening)
{
    // size is what the definition asks for, reported what the reopened table must answer.
    // Fixed-width types ask for 0 and report their width (dbLong: 0 becomes 4), text and binary
    // report the length asked for, and memo and long binary stay at 0.
    struct Kind {
        int type, size, reported;
    };
    // The position here becomes both the field's name and its ordinal, so entry 3 is F3, the
    // dbLong. Positions 3, 9 and 10 are picked out by number further down; a new kind belongs at
    // the end, or those numbers must move with it.
    const Kind kinds[] = {
        {dao::dbBoolean, 0, 1}, {dao::dbByte, 0, 1},   {dao::dbInteger, 0, 2}, {dao::dbLong, 0, 4},
        {dao::dbCurrency, 0, 8}, {dao::dbSingle, 0, 4}, {dao::dbDouble, 0, 8}, {dao::dbDate, 0, 8},
        {dao::dbText, 1, 1},     {dao::dbText, 255, 255}, {dao::dbText, 37, 37}, {dao::dbMemo, 0, 0},
        {dao::dbLongBinary, 0, 0}, {dao::dbBinary, 16, 16}, {dao::dbGUID, 0, 16},
    };
    QList<dao::FieldInfo> fields;
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        auto f = field(QStringLiteral("F%1").arg(i).toUtf8().constData(), kinds[i].type, kinds[i].size);
        if (i == 3) {
            f.required = true;
            f.defaultValue = QStringLiteral("0");
        }
        // F9 gets the flag and F10, also text, does not, so the checks below show that it is kept
        // per field.
        if (i == 9)
            f.allowZeroLength = true;
        fields << f;
    }
    db->createTable(QStringLiteral("Kinds"), fields);
    // Closed before reopening, so what is compared comes from the file and not from anything db
    // still holds.
    db->close();
    auto again = dao::Database::open(m_path);
    // The table was created as Kinds; the lower-case name must find it, while tableNames() below
    // still gives the original spelling.
    const dao::TableDefInfo def = again->tableDef(QStringLiteral("kinds"));
    // Stops the test on a wrong count, because the loop runs to the number of fields read and
    // would index past kinds if there were more.
    ASSERT_EQ(def.fields.size(), int(std::size(kinds)));
    for (int i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(def.fields[i].name, QStringLiteral("F%1").arg(i));
        EXPECT_EQ(def.fields[i].type, kinds[i].type) << i;
        EXPECT_EQ(def.fields[i].size, kinds[i].reported) << i;
        EXPECT_EQ(def.fields[i].ordinalPosition, i);
    }
    EXPECT_TRUE(def.fields[3].required);
    EXPECT_EQ(def.fields[3].defaultValue, QStringLiteral("0"));
    EXPECT_TRUE(def.fields[9].allowZeroLength);
    EXPECT_FALSE(def.fields[10].allowZeroLength);
    // MUSIC is expected ahead of Kinds although K sorts before M: the list is not alphabetical.
    EXPECT_EQ(again->tableNames(), (QStringList{QStringLiteral("MUSIC"), QStringLiteral("Kinds")}));
}

TEST_F(CatalogueTest, FieldsAreAddedRenamedAndDeletedAndAnIndexedFieldIsRefusedUntilItsIndexGoes)
{
    // One field goes through its whole life here: added, renamed, indexed, refused deletion, freed
    // of its index and deleted. The steps build on each other and can't be reordered.
    auto f = field("Type_of_Music", dao::dbText, 40);
    db->appendField(QStringLiteral("MUSIC"), f);
    // Differs from the existing field in case and size, yet counts as the same name. The ALTER
    // TABLE route in the resize test reports FieldAlreadyExists for a duplicate instead.
    EXPECT_EQ(errorOf([&] { db->appendField(QStringLiteral("music"), field("type_of_music", dao::dbText, 5)); }),
              dao::jeterr::FieldAlreadyDefined);
    db->renameField(QStringLiteral("MUSIC"), QStringLiteral("type_of_music"), QStringLiteral("Genre"));
    // A rename keeps the field's place, so it is still the last one.
    EXPECT_EQ(db->tableDef(QStringLiteral("MUSIC")).fields.last().name, QStringLiteral("Genre"));

    dao::IndexInfo ix;
    ix.name = QStringLiteral("Genre");
    ix.fields = {QStringLiteral("Genre")};
    db->createIndex(QStringLiteral("MUSIC"), ix);
    EXPECT_EQ(errorOf([&] { db->deleteField(QStringLiteral("MUSIC"), QStringLiteral("Genre")); }),
              dao::jeterr::FieldInIndex);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("ALTER TABLE [MUSIC] DROP COLUMN [Genre]")); }),
              dao::jeterr::FieldInIndex);
    // With the index gone the same deletion goes through; both names are given in another case
    // than they were created with.
    db->deleteIndex(QStringLiteral("MUSIC"), QStringLiteral("genre"));
    db->deleteField(QStringLiteral("MUSIC"), QStringLiteral("GENRE"));
    EXPECT_EQ(db->tableDef(QStringLiteral("MUSIC")).indexOf(QStringLiteral("Genre")), -1);
    EXPECT_EQ(errorOf([&] { db->deleteField(QStringLiteral("MUSIC"), QStringLiteral("Genre")); }),
              dao::jeterr::ItemNotFound);
    EXPECT_EQ(errorOf([&] { db->tableDef(QStringLiteral("NOPE")); }), dao::jeterr::ItemNotFound);
}

TEST_F(CatalogueTest, FieldNamesFollowJetRules)
{
    // Each name breaks one rule: a dot, exclamation mark, backquote or bracket inside, a leading
    // blank, or no characters. The name is streamed on failure because the cases share one check.
    for (const char *bad : {"a.b", "a!b", "a`b", "a[b", "a]b", " lead", ""})
        EXPECT_EQ(errorOf([&] { db->appendField(QStringLiteral("MUSIC"), field(bad, dao::dbText, 10)); }),
                  dao::jeterr::InvalidName)
            << bad;
    db->appendField(QStringLiteral("MUSIC"), field("Track_ID#", dao::dbText, 10));
    db->appendField(QStringLiteral("MUSIC"), field("Album Title", dao::dbText, 10));
    // Both names are accepted but need brackets in SQL. A field just added is Null in the rows
    // already there, so the condition matches the fixture's seven songs.
    EXPECT_EQ(column(QStringLiteral("SELECT [Track_ID#],[Album Title],[ID] FROM MUSIC WHERE [Album Title] Is Null")).size(), 7);
}

TEST_F(CatalogueTest, ADateAddedFieldDefaultsToTodayOnNewRows)
{
    auto f = field("dateadded2", dao::dbDate);
    // The definition keeps the expression as text, equals sign included; it is worked out when a
    // row is added, as the two inserts below show.
    f.defaultValue = QStringLiteral("=Date()");
    db->appendField(QStringLiteral("MUSIC"), f);
    EXPECT_EQ(db->tableDef(QStringLiteral("MUSIC")).field(QStringLiteral("dateadded2")).defaultValue,
              QStringLiteral("=Date()"));
    auto rs = db->openRecordset(QStringLiteral("MUSIC"));
    EXPECT_EQ(rs->fullCount(), 7); // rows kept through the rebuild
    rs->addNew();
    // The default is already visible in the new row before update() writes it.
    EXPECT_EQ(rs->value(QStringLiteral("dateadded2")).toDate(), QDate::currentDate());
    rs->setValue(QStringLiteral("ID"), QStringLiteral("N1"));
    rs->update();
    // The second way in: an INSERT that names just ID must fill the default too.
    db->execute(QStringLiteral("INSERT INTO MUSIC ([ID]) VALUES ('N2')"));
    auto check = db->openRecordset(QStringLiteral("SELECT [dateadded2] FROM MUSIC WHERE [ID] LIKE 'N*'"));
    EXPECT_EQ(check->valueAt(0, 0).toDate(), QDate::currentDate());
    EXPECT_EQ(check->valueAt(1, 0).toDate(), QDate::currentDate());
}

TEST_F(CatalogueTest, TheResizeStatementsChangeAFieldSizeKeepingItsValues)
{
    db->execute(QStringLiteral("ALTER TABLE [MUSIC] ADD COLUMN TEMP99023 Text(80)"));
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("ALTER TABLE [MUSIC] ADD COLUMN TEMP99023 Text(80)")); }),
              dao::jeterr::FieldAlreadyExists);
    // The copy has to come before the DROP, which takes the old column's values with it. Add,
    // copy, drop, rename is how a column is resized by statements alone.
    db->execute(QStringLiteral("UPDATE [MUSIC] SET [MUSIC].[TEMP99023] = [MUSIC].[Song_Title]"));
    db->execute(QStringLiteral("ALTER TABLE [MUSIC] DROP COLUMN [Song_Title]"));
    db->renameField(QStringLiteral("MUSIC"), QStringLiteral("TEMP99023"), QStringLiteral("Song_Title"));
    const auto def = db->tableDef(QStringLiteral("MUSIC"));
    // The replacement was added at the end, so Song_Title is now the last field: its name and
    // values survive, its position does not.
    EXPECT_EQ(def.fields.last().name, QStringLiteral("Song_Title"));
    EXPECT_EQ(def.fields.last().size, 80);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [Song_Title] = 'love me do'")), QStringList{"A01"});

    // The same job in one call. 20 characters hold the present artists, but 3 would cut 'queen'
    // with its five letters, so that change is refused and the values must still be there
    // afterwards.
    db->alterField(QStringLiteral("MUSIC"), QStringLiteral("Artist"), dao::dbText, 20);
    EXPECT_EQ(db->tableDef(QStringLiteral("MUSIC")).field(QStringLiteral("Artist")).size, 20);
    EXPECT_EQ(errorOf([&] { db->alterField(QStringLiteral("MUSIC"), QStringLiteral("Artist"), dao::dbText, 3); }),
              dao::jeterr::FieldTooSmall);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = 'queen' ORDER BY [ID]")),
              (QStringList{"B01", "B02"}));
}

// One assignment to try. stored is looked at just when error is 0, so refused cases leave it
// empty.
struct Assignment {
    const char *field;
    QVariant value;
    int error;          // 0: accepted
    QVariant stored;    // what reads back when accepted
};

TEST_F(CatalogueTest, AssignedValuesAreCheckedAsJetChecksThem)
{
    // Day first, so 31/12/2005 is read as 31 December.
    dao::setUserDateFormat(QStringLiteral("d/M/yyyy"));
    // Limits are tried on both sides: ID takes 15 characters and refuses 16, BPM takes 32767 and
    // refuses 32768. An empty QString is zero-length text and refused, while an empty QVariant is
    // Null and accepted. Rounding shows in BPM, where 2.5 becomes 2, and in Price, which keeps
    // four decimals, so 0.00005 becomes 0.0001.
    const Assignment cases[] = {
        {"ID", QStringLiteral("123456789012345"), 0, QStringLiteral("123456789012345")},
        {"ID", QStringLiteral("1234567890123456"), dao::jeterr::FieldTooSmall, {}},
        {"ID", QString(), dao::jeterr::ZeroLengthNotAllowed, {}},
        {"Notes", QString(), dao::jeterr::ZeroLengthNotAllowed, {}},
        {"ID", QVariant(), 0, QVariant()},
        {"BPM", 32767, 0, 32767},
        {"BPM", 32768, dao::jeterr::NumericOverflow, {}},
        {"BPM", -32769, dao::jeterr::NumericOverflow, {}},
        {"BPM", QStringLiteral(" 42 "), 0, 42},
        {"BPM", QStringLiteral("fast"), dao::jeterr::DataTypeConversion, {}},
        {"BPM", 2.5, 0, 2},
        {"Played", true, 0, true},
        {"Played", QStringLiteral("Yes"), 0, true},
        {"Played", 0, 0, false},
        {"Played", QStringLiteral("maybe"), dao::jeterr::DataTypeConversion, {}},
        {"dateadded", QStringLiteral("31/12/2005"), 0, QDateTime(QDate(2005, 12, 31), QTime(0, 0), Qt::UTC)},
        {"dateadded", QStringLiteral("2005-06-07 13:14:15"), 0,
         QDateTime(QDate(2005, 6, 7), QTime(13, 14, 15), Qt::UTC)},
        {"dateadded", QStringLiteral("not a date"), dao::jeterr::DataTypeConversion, {}},
        {"dateadded", QDate(1999, 1, 2), 0, QDateTime(QDate(1999, 1, 2), QTime(0, 0), Qt::UTC)},
        {"Price", QStringLiteral("19.99"), 0, 19.99},
        {"Price", 0.00005, 0, 0.0001},
        {"Notes", QStringLiteral("0012"), 0, QStringLiteral("0012")},
    };
    // Chosen by Song_Title, which no case assigns. The cases do change ID, even to Null, and a
    // condition on ID would lose the row at the next requery().
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [Song_Title] = 'Love Me Do'"));
    for (const Assignment &c : cases) {
        rs->edit();
        // The refusal must come from setValue() itself; update() is not reached for a refused
        // value.
        const int err = errorOf([&] { rs->setValue(QString::fromUtf8(c.field), c.value); });
        EXPECT_EQ(err, c.error) << c.field << " = " << c.value.toString().toStdString();
        if (err == 0) {
            rs->update();
            // Reads the row anew, so the comparison is with what was stored and not with what was
            // assigned.
            rs->requery();
            EXPECT_EQ(rs->value(QString::fromUtf8(c.field)), c.stored)
                << c.field << " = " << c.value.toString().toStdString();
        } else {
            // Ends the edit left open by the refusal, so the next case can start its own.
            rs->cancelUpdate();
        }
    }
    dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
}

TEST_F(CatalogueTest, WithoutAPatternOfItsOwnTheEngineReadsDatesInTheProgramsShortDateSetting)
{
    // An empty pattern makes the engine fall back on the program's short date setting.
    dao::setUserDateFormat({});
    const QString before = corvane::services().shortDatePattern;
    corvane::services().shortDatePattern = QStringLiteral("DD.MM.YYYY");
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A01'"));
    rs->edit();
    // Valid either way round, so the result tells which pattern was used: day first gives 2 March,
    // month first would give 3 February.
    rs->setValue(QStringLiteral("dateadded"), QStringLiteral("02.03.2004"));
    rs->update();
    corvane::services().shortDatePattern = before;
    EXPECT_EQ(rs->value(QStringLiteral("dateadded")).toDate(), QDate(2004, 3, 2));
}

TEST_F(CatalogueTest, DatesSortInTimeOrderAndTheFileStaysReadableToThePlainShell)
{
    // The shell opens the file as a separate process, so this test's own connection is closed
    // first.
    db->close();
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "no sqlite3 shell on this machine";
    QProcess p;
    p.start(shell, {m_path, QStringLiteral("SELECT ID FROM MUSIC WHERE dateadded IS NOT NULL ORDER BY dateadded;")});
    // Exit code and output mean something only once the shell has ended, hence a hard stop after
    // ten seconds.
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Six of the seven songs: the one without a date is left out by the condition. The order comes
    // from SQLite's own comparison of the stored values, without the engine's help.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"B02", "A01", "A02", "D01", "B01", "C01"}));
}

} // namespace
