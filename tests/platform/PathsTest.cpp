/*
 * Tests how stored Windows-style paths map into a user data folder and how names in a folder are
 * looked up without regard to case. The data folder is XDG_DATA_HOME plus "/charolist", or
 * ~/.local/share/charolist when that variable is not absolute. A lookup that finds no file returns
 * the name as asked, joined to the folder. Tests that set XDG_DATA_HOME unset it afterwards, so
 * later tests see the default.
 */
#include "platform/Paths.h"

#include "support/Printers.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

using namespace platform;

TEST(Paths, DriveCIsTheUserDataFolder) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString data = home.path() + QStringLiteral("/charolist");
    struct Row {
        const char* stored;
        QString expected;
    } rows[] = {
        {"c:\\Skins", data + "/Skins"},
        {"C:\\Skins\\Wood.asz", data + "/Skins/Wood.asz"},
        {"c:", data},
        {"relative\\name.txt", "relative/name.txt"},
        {"/already/local", "/already/local"},
    };
    // The drive letter matches in either case, "c:" alone maps to the folder itself, and paths
    // without a drive only have their backslashes turned into slashes.
    for (const Row& row : rows)
        EXPECT_EQ(MapPath(QString::fromUtf8(row.stored)), row.expected) << row.stored;
    // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
    qputenv("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(UserDataFolder(), QDir::homePath() + "/.local/share/charolist");
    qunsetenv("XDG_DATA_HOME");
}

TEST(Paths, NamesInAFolderMatchWithoutCaseExactFirst) {
    QTemporaryDir dir;
    for (const char* name : {"OPTIONS.DAT", "Master.bmp", "master.BMP"}) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FindInFolder(dir.path(), "Options.dat"), dir.path() + "/OPTIONS.DAT");
    // Both spellings exist here, so the exact one must win over a match without case.
    EXPECT_EQ(FindInFolder(dir.path(), "master.BMP"), dir.path() + "/master.BMP");
    // With no match the asked name is returned, so a caller can create the file under that
    // spelling.
    EXPECT_EQ(FindInFolder(dir.path(), "none.jpg"), dir.path() + "/none.jpg");
    EXPECT_TRUE(FileExists(dir.path() + "/OPTIONS.DAT"));
    // A directory does not count as a file.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirectoryExists(dir.path()));
}

TEST(Paths, MappedPathsMatchEveryNameWithoutCase) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString data = home.path() + QStringLiteral("/charolist");
    QDir().mkpath(data + "/Skins/Wood");
    QFile f(data + "/Skins/Wood/Master.bmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each folder and the file name are matched without case, not just the last part.
    EXPECT_EQ(MapPathIgnoringCase("C:\\SKINS\\WOOD\\MASTER.BMP"), data + "/Skins/Wood/Master.bmp");
    // Folders that are found keep their real spelling, and a missing last part keeps the spelling
    // asked for.
    EXPECT_EQ(MapPathIgnoringCase("c:\\skins\\none.bmp"), data + "/Skins/none.bmp");
    EXPECT_EQ(MapPathIgnoringCase("relative\\name.txt"), "relative/name.txt");
    qunsetenv("XDG_DATA_HOME");
}

// A folder's listing is kept between lookups while its entries stay as they
// are, and read again once they change.
TEST(Paths, AKeptListingFollowsTheFolderChanges) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    auto touch = [&](const char* name) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // The folder's last change an hour ago, so that its listing is kept.
    auto age = [&] {
        const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.constData(), times, 0), 0);
    };
    touch("Wood.BMP");
    age();
    EXPECT_EQ(FindInFolder(dir.path(), "wood.bmp"), dir.path() + "/Wood.BMP");
    // The second lookup may come from the kept listing.
    EXPECT_EQ(FindInFolder(dir.path(), "wood.bmp"), dir.path() + "/Wood.BMP");
    // Renaming and creating a file set the folder's change time to now, so the next lookups must
    // read the listing again.
    ASSERT_TRUE(QFile::rename(dir.path() + "/Wood.BMP", dir.path() + "/WOOD.bmp"));
    touch("Birch.png");
    EXPECT_EQ(FindInFolder(dir.path(), "wood.bmp"), dir.path() + "/WOOD.bmp");
    EXPECT_EQ(FindInFolder(dir.path(), "BIRCH.PNG"), dir.path() + "/Birch.png");
    age();
    // Removing a file changes the folder after aging, so the kept listing must not answer the next
    // lookup.
    ASSERT_TRUE(QFile::remove(dir.path() + "/Birch.png"));
    EXPECT_EQ(FindInFolder(dir.path(), "BIRCH.PNG"), dir.path() + "/BIRCH.PNG");
}
