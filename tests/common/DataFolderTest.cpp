// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder: which one is chosen, and what preparing it puts there.
#include "TestSupport.h"

#include "common/DataFolder.h"
#include "common/GameData.h"
#include "common/TopList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the length of a test.
class EnvVar {
public:
    EnvVar(const char* name, const std::optional<std::string>& value)
        : name_(name)
    {
        // The old value is copied into a string here, because the pointer from getenv may no
        // longer hold once setenv or unsetenv has run. A variable that was not set leaves old_
        // empty, and the destructor then unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        // No value and an empty value are different cases: nullopt removes the variable, while ""
        // leaves it set but empty. The tests below use both.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

class DataFolderTest : public InTempDir {
protected:
    // PrepareDataFolder changes the working directory when it succeeds, so a test that needs the
    // starting folder must call this before it.
    std::string Here() { return fs::current_path().string(); }
};

// A folder of the player's is a real folder that the player owns: another
// user's folder, a link to a folder of the player's or a file is none.
TEST_F(DataFolderTest, AnOwnFolderIsAFolderThePlayerOwns)
{
    ASSERT_EQ(mkdir("mine", 0755), 0);
    ASSERT_EQ(symlink("mine", "link"), 0);
    WriteBytes("file", {1});
    EXPECT_TRUE(IsOwnFolder("mine"));
    EXPECT_FALSE(IsOwnFolder("link"));
    EXPECT_FALSE(IsOwnFolder("file"));
    EXPECT_FALSE(IsOwnFolder("missing"));
    // Only root can give a folder away to test the owner.
    if (geteuid() != 0) GTEST_SKIP() << "not root: no folder of another user to make";
    ASSERT_EQ(mkdir("theirs", 0777), 0);
    ASSERT_EQ(chown("theirs", 65534, 65534), 0);
    EXPECT_FALSE(IsOwnFolder("theirs"));
}

TEST_F(DataFolderTest, ChoosesTheOptionThenXdgDataHomeThenHome)
{
    // The option wins over both variables, and a relative one is taken from the current folder.
    // XDG_DATA_HOME counts only when it is an absolute path: "xdg" and "" are passed over like an
    // unset variable, and the folder then comes from HOME with /.local/share/brelovka added. The
    // last row shows that neither variable is needed when the option is given.
    struct Case {
        const char* dataDir;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected; // "@" stands for the current folder
    } cases[] = {
        {"/srv/b", "/xdg", "/home/p", "/srv/b"},
        {"rel/b", "/xdg", "/home/p", "@/rel/b"},
        {"", "/xdg", "/home/p", "/xdg/brelovka"},
        {"", "/xdg", std::nullopt, "/xdg/brelovka"},
        {"", "xdg", "/home/p", "/home/p/.local/share/brelovka"},
        {"", "", "/home/p", "/home/p/.local/share/brelovka"},
        {"", std::nullopt, "/home/p", "/home/p/.local/share/brelovka"},
        {"/srv/b", std::nullopt, std::nullopt, "/srv/b"},
    };
    for (const Case& c : cases) {
        // Both variables are put back at the end of each round, so no case sees the environment of
        // the one before it.
        EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        // The temporary folder is known only at run time, so the table cannot spell it out. With
        // /tmp/t as the current folder, "@/rel/b" becomes /tmp/t/rel/b.
        std::string expected = c.expected[0] == '@' ? Here() + c.expected.substr(1) : c.expected;
        EXPECT_EQ(DataFolderPath(c.dataDir), expected) << "--data-dir '" << c.dataDir << "'";
    }
}

TEST_F(DataFolderTest, WithoutHomeThereIsNoFolderToChoose)
{
    // An unset HOME and an empty one must give the same error. XDG_DATA_HOME is unset in both
    // rounds, or it would supply a folder and HOME would not matter.
    for (std::optional<std::string> home : {std::optional<std::string>(), std::optional<std::string>("")}) {
        EnvVar xdg("XDG_DATA_HOME", std::nullopt), h("HOME", home);
        try {
            DataFolderPath("");
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(),
                         "HOME is not set, so there is no folder for the game's files (give one with --data-dir DIR)");
        }
    }
}

TEST_F(DataFolderTest, AFreshFolderGetsTheSettingsAndTheDefaultTopListButNoPictures)
{
    // None of the three levels a, b and brelovka exists yet, so the call has to make the parents
    // as well.
    const std::string folder = Here() + "/a/b/brelovka";
    PrepareDataFolder(folder);
    // Preparing also enters the folder. The relative names in the rest of this test depend on
    // that.
    EXPECT_EQ(fs::current_path(), folder);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode; what is left must give access to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"brelovka.lock", "presetb.sav", "presetr.sav", "toplist.sav"}));
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 1}));
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{3, 0}));
    TTopList list;
    ReadTopList(TopListFileName, list);
    EXPECT_EQ(ReadBytes(TopListFileName).size(), 80u);
    // The list runs from the best down: k = 5 checks entry 0 for student 17 with 25000 points, and
    // k = 1 checks entry 4 for student 13 with 5000.
    for (int k = 5; k >= 1; --k) {
        EXPECT_EQ(list[size_t(5 - k)].StudentIndex, 12 + k);
        EXPECT_EQ(list[size_t(5 - k)].Score, 5000 * k);
    }
}

TEST_F(DataFolderTest, NothingThatIsThereIsOverwritten)
{
    fs::create_directories("f/images");
    WriteBytes("f/presetb.sav", {1});                  // too short, but the player's
    WriteBytes("f/images/menu.bmp", {'n', 'o'});       // not a picture, but there
    ASSERT_EQ(symlink("nowhere", "f/presetr.sav"), 0); // a link to nothing counts too
    fs::create_directory("f/toplist.sav");             // even a folder
    PrepareDataFolder("f");
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{1}));
    EXPECT_EQ(FolderEntries("images"), (std::vector<std::string>{"menu.bmp"})) << "no picture is added";
    EXPECT_EQ(ReadBytes("images/menu.bmp"), (Bytes{'n', 'o'}));
    // Reading the link itself shows that it was neither replaced by a file nor written through.
    EXPECT_EQ(fs::read_symlink("presetr.sav"), "nowhere");
    EXPECT_TRUE(fs::is_directory("toplist.sav"));
    // and again: a prepared folder stays as it is
    PrepareDataFolder(".");
    // The working directory is f by now, so "." in the second call names the same folder.
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{1}));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"brelovka.lock", "images", "presetb.sav", "presetr.sav", "toplist.sav"}));
}

TEST_F(DataFolderTest, AMenuPictureIsThePlayersOwnElseTheInstalledOne)
{
    // The player's folder is the working directory; "inst" the installed data.
    fs::create_directories("images");
    fs::create_directories("inst/images");
    WriteBytes("images/menu.bmp", {'B', 'M'});
    WriteBytes("inst/images/menu.bmp", {'B', 'M'});
    ASSERT_EQ(symlink("nowhere", "images/line.bmp"), 0); // the player's, even broken
    WriteBytes("inst/images/line.bmp", {'B', 'M'});
    WriteBytes("inst/images/new.bmp", {'B', 'M'});
    fs::create_directory("images/ok.bmp"); // a folder where a picture belongs is the player's too
    // This setting belongs to the process and not to the fixture, so it has to be undone at the
    // end of the test. The loop below uses EXPECT and not ASSERT, so a wrong path does not return
    // before that happens.
    SetInstalledDataFolder(Here() + "/inst");
    struct Case {
        const char* file;
        std::string expected;
    } cases[] = {
        {"images/menu.bmp", "images/menu.bmp"},
        {"images/line.bmp", "images/line.bmp"},
        {"images/new.bmp", Here() + "/inst/images/new.bmp"},
        {"images/options.bmp", "images/options.bmp"}, // nowhere: the failed open names the player's
        {"images/ok.bmp", "images/ok.bmp"},
    };
    // Only new.bmp has no entry of any kind in the player's images folder while the installed data
    // has one, so it alone gives the installed path.
    for (const Case& c : cases) EXPECT_EQ(MenuPicturePath(c.file), c.expected) << c.file;
    SetInstalledDataFolder("");
}

TEST_F(DataFolderTest, AProgramRunFromItsBuildFolderFindsTheSourceTreesAssets)
{
    // A test program is not installed, so the search ends at assets/.
    EXPECT_EQ(InstalledDataFolder(), BRELOVKA_ASSETS_DIR);
    // The folder set by hand is returned as given, without a check that it exists, and it goes
    // before the search.
    SetInstalledDataFolder("/elsewhere");
    EXPECT_EQ(InstalledDataFolder(), "/elsewhere");
    SetInstalledDataFolder("");
    EXPECT_EQ(InstalledDataFolder(), BRELOVKA_ASSETS_DIR);
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeOrEnteredIsAClearError)
{
    WriteBytes("file", {1});
    fs::create_directory("closed");
    WriteBytes("closed/presetb.sav", {0, 1});
    // Kept from before the loop, as the messages are built from it and each failed call must leave
    // the process in this folder.
    const std::string here = Here();
    // The message names the part of the path that is in the way, not the last one: for file/a/b
    // that is file. When the path itself is a file there is nothing to create, so the message has
    // no "Cannot create" part.
    struct Case {
        std::string folder;
        std::string message;
    } cases[] = {
        {here + "/file/brelovka", "Cannot create the folder " + here + "/file/brelovka: " + here + "/file is not a folder"},
        {here + "/file/a/b", "Cannot create the folder " + here + "/file/a/b: " + here + "/file is not a folder"},
        {here + "/file", here + "/file is not a folder"},
        {here + "/closed/presetb.sav/x",
         "Cannot create the folder " + here + "/closed/presetb.sav/x: " + here + "/closed/presetb.sav is not a folder"},
    };
    for (const Case& c : cases) {
        try {
            PrepareDataFolder(c.folder);
            ADD_FAILURE() << c.folder << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(fs::current_path(), here);
    }
}

TEST_F(DataFolderTest, AFolderThatTakesNoFilesNamesTheFileThatFailed)
{
    fs::create_directories("ro");
    // Permission bits would not do here, since root may write despite them; the immutable flag
    // stops root too.
    ImmutableFlag flag("ro");
    if (!flag.Set()) GTEST_SKIP() << "the immutable flag cannot be set here";
    try {
        PrepareDataFolder("ro");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The path in the message starts with the folder as the caller gave it, and presetr.sav
        // and toplist.sav are not mentioned, because the first failed write ends the preparation.
        EXPECT_EQ(std::string(e.what()), "Cannot write ro/presetb.sav: File access denied");
    }
}
