// The data folder: which one is chosen, and what preparing it puts there.
#include "TestSupport.h"

#include "assets/Catalogue.h"
#include "common/DataFolder.h"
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
    // A nullopt value unsets the variable, while an empty string leaves it set but empty, so the
    // tests can try both states.
    EnvVar(const char* name, const std::optional<std::string>& value)
        : name_(name)
    {
        // The old value is copied before anything is changed, since setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Runs however the scope is left, by an exception or a failed ASSERT too. A variable that was
    // not set before is unset again, not left empty.
    ~EnvVar()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The folder and "/images" are joined as adjacent literals, so BRELOVKA_ASSETS_DIR has to expand
// to a string literal.
const std::string Pictures = BRELOVKA_ASSETS_DIR "/images";

} // namespace

class DataFolderTest : public InTempDir {
protected:
    // PrepareDataFolder changes the current folder when it succeeds, so a test that needs the
    // starting folder asks for it before that call.
    std::string Here() { return fs::current_path().string(); }
};

TEST_F(DataFolderTest, ChoosesTheOptionThenXdgDataHomeThenHome)
{
    // The rows run down the order of choice. An option wins over both variables and is made
    // absolute when it is relative. Without one, XDG_DATA_HOME counts only as an absolute path:
    // "xdg", "" and an unset variable all fall through to HOME, under .local/share.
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
        // Both variables are put back at the end of each turn, so no row sees the values of the
        // one before.
        EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        // With /tmp/x as the current folder, "@/rel/b" becomes "/tmp/x/rel/b".
        std::string expected = c.expected[0] == '@' ? Here() + c.expected.substr(1) : c.expected;
        EXPECT_EQ(DataFolderPath(c.dataDir), expected) << "--data-dir '" << c.dataDir << "'";
    }
}

TEST_F(DataFolderTest, WithoutHomeThereIsNoFolderToChoose)
{
    // An unset HOME and an empty one must end in the same error.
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

TEST_F(DataFolderTest, AFreshFolderGetsThePicturesTheSettingsAndTheDefaultTopList)
{
    // The parents a and b are missing too, so the whole chain of folders has to be made.
    const std::string folder = Here() + "/a/b/brelovka";
    PrepareDataFolder(folder, Pictures);
    // The preparation ends inside the new folder; the relative names below depend on that.
    EXPECT_EQ(fs::current_path(), folder);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: everything for the
    // owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{"brelovka.lock", "images", "presetb.sav", "presetr.sav", "toplist.sav"}));
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 1}));
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{3, 0}));
    TTopList list;
    ReadTopList(TopListFileName, list);
    EXPECT_EQ(ReadBytes(TopListFileName).size(), 80u);
    // The list runs from the best score down: k = 5 checks entry 0 for student 17 with 25000
    // points, k = 1 checks entry 4 for student 13 with 5000.
    for (int k = 5; k >= 1; --k) {
        EXPECT_EQ(list[size_t(5 - k)].StudentIndex, 12 + k);
        EXPECT_EQ(list[size_t(5 - k)].Score, 5000 * k);
    }
    // The part from the last slash on is appended to the source folder, so "images/menu.bmp" is
    // compared with Pictures + "/menu.bmp". A name without a slash would make substr throw.
    for (const std::string file : Catalogue::MenuPicturesFiles)
        EXPECT_EQ(ReadBytes(file), ReadBytes(Pictures + file.substr(file.rfind('/')))) << file;
    // The count shows that nothing besides the pictures was put there.
    EXPECT_EQ(FolderEntries("images").size(), 6u);
}

TEST_F(DataFolderTest, NothingThatIsThereIsOverwritten)
{
    fs::create_directories("f/images");
    WriteBytes("f/presetb.sav", {1});                  // too short, but the player's
    WriteBytes("f/images/menu.bmp", {'n', 'o'});       // not a picture, but there
    ASSERT_EQ(symlink("nowhere", "f/presetr.sav"), 0); // a link to nothing counts too
    fs::create_directory("f/toplist.sav");             // even a folder
    // From here on the current folder is f, so the names lose their "f/".
    PrepareDataFolder("f", Pictures);
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{1}));
    EXPECT_EQ(ReadBytes("images/menu.bmp"), (Bytes{'n', 'o'}));
    // The link's own text is read, because opening it would follow it to a file that does not
    // exist.
    EXPECT_EQ(fs::read_symlink("presetr.sav"), "nowhere");
    EXPECT_TRUE(fs::is_directory("toplist.sav"));
    // Each picture is decided on by itself: one that is already there does not keep the missing
    // ones from being copied.
    EXPECT_EQ(ReadBytes("images/ok.bmp"), ReadBytes(Pictures + "/ok.bmp"));
    // and again: a prepared folder stays as it is
    const Bytes list = ReadBytes("images/line.bmp");
    PrepareDataFolder(".", Pictures);
    EXPECT_EQ(ReadBytes("images/line.bmp"), list);
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{1}));
}

TEST_F(DataFolderTest, PicturesMissingAtTheSourceAreLeftOut)
{
    fs::create_directory("pics");
    fs::copy_file(Pictures + "/menu.bmp", "pics/menu.bmp");
    // The source is given as an absolute path, so it means the same folder before and after the
    // current one changes.
    PrepareDataFolder("f", Here() + "/pics");
    // A picture missing at the source is no error: the one that exists is copied and the settings
    // are still written.
    EXPECT_EQ(FolderEntries("images"), (std::vector<std::string>{"menu.bmp"}));
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 1}));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeOrEnteredIsAClearError)
{
    WriteBytes("file", {1});
    fs::create_directory("closed");
    WriteBytes("closed/presetb.sav", {0, 1});
    const std::string here = Here();
    // Both rows run into the regular file "file": the first needs it as a parent folder, so making
    // the folder fails; the second names it directly, so the failure comes only on entering.
    struct Case {
        std::string folder;
        std::string message;
    } cases[] = {
        {here + "/file/brelovka", "Cannot create the folder " + here + "/file/brelovka: Invalid filename"},
        {here + "/file", "Cannot enter the folder " + here + "/file: Invalid filename"},
    };
    for (const Case& c : cases) {
        try {
            PrepareDataFolder(c.folder, Pictures);
            ADD_FAILURE() << c.folder << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // A failed preparation leaves the current folder as it was, which also lets the next row
        // start from the same place.
        EXPECT_EQ(fs::current_path(), here);
    }
}

TEST_F(DataFolderTest, AFolderThatTakesNoFilesNamesTheFileThatFailed)
{
    // The folders exist beforehand, so the first thing that can fail is the writing of a file.
    fs::create_directories("ro/images");
    // Permission bits would not stop a process run by root, but the immutable flag does. Setting
    // it needs privileges and a file system that knows it, hence the skip.
    ImmutableFlag flag("ro");
    if (!flag.Set()) GTEST_SKIP() << "the immutable flag cannot be set here";
    try {
        PrepareDataFolder("ro", Pictures);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write ro/presetb.sav: File access denied");
    }
}
