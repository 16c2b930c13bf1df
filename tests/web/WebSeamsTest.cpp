// SPDX-License-Identifier: GPL-3.0-or-later
// The web build's seams, run under node on the page's own file system
// (MEMFS, which the page's IndexedDB folder is): the start's umask and the
// record files it makes, the site's data found as an installed game's, and
// the language chosen from the address and the browser's languages.
#include "TestSupport.h"

#include "common/Files.h"
#include "common/Language.h"
#include "common/ProgramStart.h"
#include "common/RecordFile.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

constexpr size_t RecordSize = 16;

// The program's start, as main makes it.
void Start()
{
    char name[] = "brelovka";
    char* argv[] = {name, nullptr};
    const ProgramStart start(1, argv);
}

unsigned ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    RecordWriter writer(path, RecordSize);
    for (size_t at = 0; at < bytes.size(); at += RecordSize) writer.Write(bytes.data() + at);
    writer.Commit();
}

Bytes ReadFile(const std::string& path, size_t records)
{
    RecordReader reader(path, RecordSize);
    Bytes bytes(records * RecordSize);
    for (size_t i = 0; i < records; ++i) EXPECT_TRUE(reader.Read(bytes.data() + i * RecordSize));
    reader.Close();
    return bytes;
}

} // namespace

using WebStartTest = InTempDir;

TEST_F(WebStartTest, RecordFilesMadeAfterTheStartCanBeReadAgainAndReplaced)
{
    Start();
    WriteFile("toplist.sav", CountingBytes(80));
    EXPECT_EQ(ModeOf("toplist.sav"), 0644u);
    EXPECT_EQ(ReadFile("toplist.sav", 5), CountingBytes(80));
    WriteFile("toplist.sav", CountingBytes(32, 0x90));
    EXPECT_EQ(ReadFile("toplist.sav", 2), CountingBytes(32, 0x90));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"toplist.sav"});
}

TEST_F(WebStartTest, AnAbandonedWriterLeavesTheOldFileWhole)
{
    Start();
    WriteFile("presetb.sav", CountingBytes(48));
    {
        RecordWriter writer("presetb.sav", RecordSize);
        writer.Write(CountingBytes(16, 0xA0).data());
    }
    EXPECT_EQ(ReadBytes("presetb.sav"), CountingBytes(48));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"presetb.sav"});
}

TEST(WebStart, InThePageTheProgramStandsWhereTheSitesDataIsBesideIt)
{
    ASSERT_EQ(KindOf("/site"), FileKind::Missing);
    ASSERT_TRUE(MakeFolder("/site"));
    Start();
    EXPECT_EQ(ProgramPath(), "/site/bin/brelovka");
}

namespace {

// The page as the browser shows it: its address's query and the browser's
// languages; a null list is node's state, where neither exists.
EM_JS(void, ShowPage, (const char* query, const char* languages), {
    var search = UTF8ToString(query), list = languages ? UTF8ToString(languages) : null;
    ["location", "navigator"].forEach(function(name) {
        Object.defineProperty(globalThis, name, {value: undefined, configurable: true, writable: true});
    });
    if (list !== null) {
        globalThis.location = {search: search};
        globalThis.navigator = {languages: list ? list.split(",") : [], language: ""};
    }
});

// The locale of the process under node: LANG alone, or none.
EM_JS(void, SetNodeLocale, (const char* lang), {
    ["LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"].forEach(function(name) { delete process.env[name]; });
    if (lang) process.env.LANG = UTF8ToString(lang);
});

} // namespace

TEST(WebLanguage, TheAddressAsksFirstThenTheBrowsersFirstLanguage)
{
    const std::vector<std::string> available = {"cs", "en"};
    struct Case {
        const char* query;
        const char* languages;
        const char* expected;
    } cases[] = {
        {"", "cs-CZ,en", "cs"},
        {"", "cs", "cs"},
        {"", "en-US,cs", "en"},
        {"", "de-DE,cs-CZ", "en"},
        {"", "csb", "en"}, // Kashubian is not Czech
        {"", "", "cs"},     // a browser that names none: the game's own
        {"?lang=en", "cs-CZ", "en"},
        {"?lang=cs", "en-GB", "cs"},
        {"?x=1&lang=EN", "cs", "en"},
        {"?lang=xx", "en", "en"}, // a language there is not: the browser decides
        {"?lang=xx", "cs", "cs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + c.languages);
        ShowPage(c.query, c.languages);
        EXPECT_EQ(SystemLanguage(available), c.expected);
    }
    // Only Czech there: Czech whatever the browser says.
    ShowPage("", "en-US");
    EXPECT_EQ(SystemLanguage({"cs"}), "cs");
}

TEST(WebLanguage, UnderNodeTheLocaleDecidesAsOnLinux)
{
    ShowPage("", nullptr);
    SetNodeLocale("en_US.UTF-8");
    EXPECT_EQ(SystemLanguage({"cs", "en"}), "en");
    SetNodeLocale("cs_CZ.UTF-8");
    EXPECT_EQ(SystemLanguage({"cs", "en"}), "cs");
    SetNodeLocale(nullptr);
    EXPECT_EQ(SystemLanguage({"cs", "en"}), "cs");
}
