// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the environment and the command line choose, which languages
// a folder of catalogues offers, which menu picture a language shows, and
// that the runtime texts (help, errors) come in the language in use.
#include "TestSupport.h"

#include "common/CommandLine.h"
#include "common/DataFolder.h"
#include "common/GameData.h"
#include "common/Language.h"
#include "common/Texts.h"

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <map>
#include <string>
#include <vector>

namespace {

// CsEn is also what the build's own catalogues offer. Four adds a language without a country and
// one that exists only with its country, there being no plain "pt".
const std::vector<std::string> CsEn = {"cs", "en"};
const std::vector<std::string> Four = {"cs", "de", "en", "pt_BR"};

// A name missing from env is an unset variable; one mapped to "" is set but empty.
struct EnvCase {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> available;
    std::string language;
};

TEST(LanguageTest, TheEnvironmentChoosesAsGettextReadsIt)
{
    // The first non-empty one of LC_ALL, LC_MESSAGES and LANG gives the locale. With none, or with
    // C or POSIX, the answer is Czech and LANGUAGE is not looked at. Otherwise the first entry of
    // LANGUAGE that is available wins: "fr:sk:cs:en" gives "cs". If none is, the locale's own
    // language is tried, then English, then Czech.
    const std::vector<EnvCase> cases = {
        {"no locale at all", {}, CsEn, "cs"},
        {"C", {{"LANG", "C"}}, CsEn, "cs"},
        {"POSIX", {{"LC_ALL", "POSIX"}}, CsEn, "cs"},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, CsEn, "cs"},
        {"LANGUAGE alone counts for nothing under no locale", {{"LANGUAGE", "en"}}, CsEn, "cs"},
        {"Czech", {{"LANG", "cs_CZ.UTF-8"}}, CsEn, "cs"},
        {"Czech, no codeset", {{"LANG", "cs_CZ"}}, CsEn, "cs"},
        {"English, not installed here", {{"LANG", "en_US.UTF-8"}}, CsEn, "en"},
        {"British", {{"LANG", "en_GB.ISO-8859-1"}}, CsEn, "en"},
        {"any other: English", {{"LANG", "fr_FR.UTF-8"}}, CsEn, "en"},
        {"Slovak: English", {{"LANG", "sk_SK.UTF-8"}}, CsEn, "en"},
        {"LC_MESSAGES over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "cs_CZ.UTF-8"}}, CsEn, "cs"},
        {"LC_ALL over LC_MESSAGES", {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "cs_CZ.UTF-8"}}, CsEn, "en"},
        {"LC_ALL C over LANG", {{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, CsEn, "cs"},
        {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, CsEn, "en"},
        {"LANGUAGE over the locale", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "cs"}}, CsEn, "cs"},
        {"LANGUAGE's first that there is", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:sk:cs:en"}}, CsEn, "cs"},
        {"LANGUAGE with none there: the locale", {{"LANG", "cs_CZ.UTF-8"}, {"LANGUAGE", "fr:sk"}}, CsEn, "cs"},
        {"LANGUAGE, empty entries", {{"LANG", "cs_CZ.UTF-8"}, {"LANGUAGE", "::en:"}}, CsEn, "en"},
        {"a third language from the locale", {{"LANG", "de_AT.UTF-8@euro"}}, Four, "de"},
        {"a language with its country", {{"LANG", "pt_BR.UTF-8"}}, Four, "pt_BR"},
        {"the country missing: English", {{"LANG", "pt_PT.UTF-8"}}, Four, "en"},
        {"a third language from LANGUAGE", {{"LANG", "cs_CZ.UTF-8"}, {"LANGUAGE", "de_CH:cs"}}, Four, "de"},
        {"no English catalogue: Czech", {{"LANG", "fr_FR.UTF-8"}}, {"cs"}, "cs"},
    };
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookup is handed in, so the real environment of the process is neither read nor
        // changed. It returns a null pointer for an unset variable, as the library function of
        // that name does.
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LanguageFromEnvironment(c.available, getenv), c.language);
    }
}

class LanguageFolderTest : public InTempDir {};

TEST(LanguageTest, ANameOnTheCommandLineIsTakenInAnyCaseAndAsALocaleName)
{
    // Case, codeset and modifier do not matter, and a hyphen stands for an underscore. The answer
    // is spelled as in the list, so "PT-BR" gives "pt_BR". A country that is not there falls back
    // to the plain language, "de_AT" to "de", but a plain "pt" does not reach "pt_BR". An empty
    // answer means no such language; unlike in the environment, "C" is not taken as Czech.
    const struct {
        const char* name;
        const std::vector<std::string>& available;
        const char* language;
    } cases[] = {
        {"en", CsEn, "en"},          {"EN", CsEn, "en"},          {"En", CsEn, "en"},
        {"en_US", CsEn, "en"},       {"en-gb", CsEn, "en"},       {"cs_CZ.UTF-8", CsEn, "cs"},
        {"CS_cz.utf8@euro", CsEn, "cs"}, {"pt_br", Four, "pt_BR"}, {"PT-BR", Four, "pt_BR"},
        {"pt", Four, ""},            {"de_AT", Four, "de"},       {"xx", CsEn, ""},
        {"C", CsEn, ""},             {"", CsEn, ""},              {"_US", CsEn, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageOfName(c.name, c.available), c.language) << '"' << c.name << '"';
}

TEST_F(LanguageFolderTest, TheLanguagesAreCzechAndEveryCatalogue)
{
    // Czech is offered even by a folder without a single catalogue.
    EXPECT_EQ(AvailableLanguages("."), std::vector<std::string>{"cs"});
    // The folders alone do not make a language: fr gets them too, but no brelovka.mo, and must not
    // be listed.
    for (const char* dir : {"pt_BR", "en", "de", "fr"}) {
        ASSERT_EQ(mkdir(dir, 0700), 0);
        ASSERT_EQ(mkdir((std::string(dir) + "/LC_MESSAGES").c_str(), 0700), 0);
    }
    WriteBytes("pt_BR/LC_MESSAGES/brelovka.mo", {1});
    WriteBytes("en/LC_MESSAGES/brelovka.mo", {1});
    WriteBytes("de/LC_MESSAGES/brelovka.mo", {1});
    WriteBytes("fr/LC_MESSAGES/other.mo", {1}); // another program's
    // The languages come sorted, not in the order in which they were made.
    EXPECT_EQ(AvailableLanguages("."), (std::vector<std::string>{"cs", "de", "en", "pt_BR"}));
    // The build's own catalogues.
    EXPECT_EQ(AvailableLanguages(), CsEn);
}

TEST_F(LanguageFolderTest, AnotherLanguageShowsThePlayersPictureThenTheInstalledOneThenTheCzech)
{
    // mkdir makes one level at a time, so each parent comes before its language folder.
    ASSERT_EQ(mkdir("images", 0700), 0);
    ASSERT_EQ(mkdir("images/en", 0700), 0);
    ASSERT_EQ(mkdir("installed", 0700), 0);
    ASSERT_EQ(mkdir("installed/en", 0700), 0);
    WriteBytes("images/en/menu.bmp", {1}); // the player's own
    WriteBytes("installed/en/menu.bmp", {1});
    WriteBytes("installed/en/new.bmp", {1});
    // None of the Czech pictures exists in this test, yet their names come back unchanged: the
    // Czech name is the last resort and is not checked for a file. For "cs" itself no language
    // folder comes into play, so new.bmp is not taken from the installed English ones.
    struct Case {
        std::string file, language, shown;
    } cases[] = {
        {"images/menu.bmp", "en", "images/en/menu.bmp"}, {"images/new.bmp", "en", "installed/en/new.bmp"},
        {"images/line.bmp", "en", "images/line.bmp"}, // no English one: the Czech
        {"images/menu.bmp", "de", "images/menu.bmp"}, // no pictures of the language
        {"images/menu.bmp", "cs", "images/menu.bmp"},    {"images/new.bmp", "cs", "images/new.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " in " + c.language);
        EXPECT_EQ(MenuPictureFile(c.file, c.language, "installed"), c.shown);
    }
}

TEST(CommandLineLanguageTest, LangOverridesTheLocaleAndTakesOnlyALanguageThereIs)
{
    // Both spellings, "--lang en" and "--lang=en", are covered, and an empty value counts as a
    // missing one. The result is the name from the list, not the text typed: "EN" gives "en". A
    // language given before --help is kept along with the Help action.
    struct Case {
        std::vector<const char*> args;
        CommandLine::Action action;
        std::string language; // for a good line
        bool given;
        std::string error; // for a wrong one
    } cases[] = {
        {{"--lang", "en"}, CommandLine::Run, "en", true, ""},
        {{"--lang=cs"}, CommandLine::Run, "cs", true, ""},
        {{"--lang", "en", "--help"}, CommandLine::Help, "en", true, ""},
        {{"--lang", "de"}, CommandLine::Wrong, "", false, "unknown language 'de' (there are: cs, en)"},
        {{"--lang=EN"}, CommandLine::Run, "en", true, ""},
        {{"--lang", "cs_CZ.UTF-8"}, CommandLine::Run, "cs", true, ""},
        {{"--lang", "C"}, CommandLine::Wrong, "", false, "unknown language 'C' (there are: cs, en)"},
        {{"--lang"}, CommandLine::Wrong, "", false, "option '--lang' needs a language"},
        {{"--lang="}, CommandLine::Wrong, "", false, "option '--lang' needs a language"},
    };
    for (const Case& c : cases) {
        // The first element stands for the program's name, which is not an option.
        std::vector<const char*> argv = {"brelovka"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        // The vector has no closing null pointer, so the parser has to go by the count.
        const CommandLine line = ParseCommandLine(int(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action);
        // For a wrong line only the error text is compared; the language and given columns of
        // those rows are not used.
        if (c.action == CommandLine::Wrong) {
            EXPECT_EQ(line.error, c.error);
        } else {
            EXPECT_EQ(line.language, c.language);
            EXPECT_EQ(line.languageGiven, c.given);
        }
    }
}

// Each case switches the language of the whole process; afterwards it is
// left untranslated again, as the other tests expect it.
class RuntimeTextsTest : public ::testing::Test {
protected:
    // LANGUAGE has to go along with the locale: gettext ignores it under "C", but a value left
    // behind would take effect again once a later test sets a real locale.
    void TearDown() override
    {
        std::setlocale(LC_MESSAGES, "C");
        unsetenv("LANGUAGE");
        textdomain(BRELOVKA_TEXT_DOMAIN);
    }
};

// What AnswerCommandLine writes to its error stream.
std::string ErrorLines(const CommandLine& line, const ProgramHelp& help)
{
    // A temporary file takes the place of stderr, so that the exact bytes can be read back.
    std::FILE* err = std::tmpfile();
    // A wrong command line is answered with 2. This is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    EXPECT_EQ(AnswerCommandLine(line, help, stdout, err), 2);
    // A stream open for both needs a repositioning between writing and reading; this one also goes
    // back to the start.
    std::rewind(err);
    std::string text;
    // c is an int so that EOF stays distinct from each byte value; the Czech text has bytes above
    // 0x7F.
    for (int c; (c = std::fgetc(err)) != EOF;) text += char(c);
    std::fclose(err);
    return text;
}

TEST_F(RuntimeTextsTest, AreCzechInCzechAndAsWrittenInEnglish)
{
    // The line is parsed once, before any language is switched on, and its error is held in
    // English. The same line later comes out in Czech, so the translation happens when it is
    // answered, not when it is parsed.
    const char* const argv[] = {"cistomat", "--bogus"};
    const CommandLine line = ParseCommandLine(2, argv);
    ASSERT_EQ(line.action, CommandLine::Wrong);
    EXPECT_EQ(line.error, "unknown option '--bogus'");
    const ProgramHelp help = {"cistomat", "", ""};
    // Only the text with the places to fill is translated; the items go in as given, so "Disk
    // full" stays English within the Czech sentence.
    struct Case {
        const char* language;
        std::string lines;     // the error and the usage
        std::string folderError; // a translated text with its items
    } cases[] = {
        {"cs",
         "cistomat: neznámá volba '--bogus'\n"
         "Použití: cistomat [--data-dir SLOŽKA] [--lang JAZYK]\n"
         "       cistomat --help | --version\n"
         "Více řekne 'cistomat --help'.\n",
         "Nelze zapsat /a/b.sav: Disk full"},
        {"en",
         "cistomat: unknown option '--bogus'\n"
         "Usage: cistomat [--data-dir DIR] [--lang LANG]\n"
         "       cistomat --help | --version\n"
         "Try 'cistomat --help' for more.\n",
         "Cannot write /a/b.sav: Disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        EXPECT_EQ(ErrorLines(line, help), c.lines);
        EXPECT_EQ(Filled(R_("Cannot write %s: %s"), {"/a/b.sav", "Disk full"}), c.folderError);
    }
}

} // namespace
