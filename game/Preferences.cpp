// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Preferences.h"

#include "common/Exception.h"
#include "common/Files.h"
#include "common/RecordFile.h"
#include "common/Texts.h"

#include <algorithm>
#include <cctype>

namespace {

// The names of the settings in the file, the volume first, then the actions
// in their order.
const char* const VolumeName = "volume";
// Indexed by GameAction, so the order must follow that enum. The names must stay in lower case,
// because SettingOf lowers a line's name before it compares: "LEFT = A" matches "left" here.
const char* const ActionNames[GameActions] = {"left", "right", "fire", "pause"};

// The two names serve different readers. `file` is what ParseKeys accepts and KeyFileName writes,
// so changing one makes settings already saved under it count as damaged; `shown` is only for the
// screen and may change freely.
struct KeyName {
    uint16_t vk;
    const char* file;
    const char* shown;
};

// Every key that an action may have: the keys that the keyboard gives the
// game (platform/Keyboard.cpp) less those of the menus.
std::vector<KeyName> MakeKeyNames()
{
    // File names must differ even when case is ignored, since ParseKeys compares them lowered.
    // Shown names may repeat: Clear and Keypad5 are different keys that both read "Num 5".
    std::vector<KeyName> names = {
        {VK_LEFT, "Left", "←"},     {VK_RIGHT, "Right", "→"},      {VK_UP, "Up", "↑"},
        {VK_DOWN, "Down", "↓"},     {8, "Backspace", "Backspace"}, {9, "Tab", "Tab"},
        {33, "PageUp", "PgUp"},     {34, "PageDown", "PgDn"},      {35, "End", "End"},
        {36, "Home", "Home"},       {45, "Insert", "Ins"},         {46, "Delete", "Del"},
        {12, "Clear", "Num 5"},   {110, "KeypadPeriod", "Num ."},
    };
    static const char* const letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                            "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const keypad[10][2] = {{"Keypad0", "Num 0"}, {"Keypad1", "Num 1"}, {"Keypad2", "Num 2"},
                                              {"Keypad3", "Num 3"}, {"Keypad4", "Num 4"}, {"Keypad5", "Num 5"},
                                              {"Keypad6", "Num 6"}, {"Keypad7", "Num 7"}, {"Keypad8", "Num 8"},
                                              {"Keypad9", "Num 9"}};
    static const char* const functions[12] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};
    // Letters and digits have their character code as virtual-key number, so n = 2 gives 67, "C".
    // The keypad and function keys count on from a base in the same way: 96 + 4 is "Keypad4" and
    // 112 + 4 is "F5".
    for (int n = 0; n < 26; ++n) names.push_back({uint16_t('A' + n), letters[n], letters[n]});
    for (int n = 0; n < 10; ++n) names.push_back({uint16_t('0' + n), digits[n], digits[n]});
    for (int n = 0; n < 10; ++n) names.push_back({uint16_t(96 + n), keypad[n][0], keypad[n][1]});
    for (int n = 0; n < 12; ++n) names.push_back({uint16_t(112 + n), functions[n], functions[n]});
    return names;
}

// Built at the first call and never changed after it, so the pointers that FindKey returns into
// the table stay valid.
const std::vector<KeyName>& KeyNames()
{
    static const std::vector<KeyName> names = MakeKeyNames();
    return names;
}

// Null for a number outside the table, which includes 0, the mark of an unused second key.
// KeyFileName and KeyShownName turn that into "".
const KeyName* FindKey(uint16_t vk)
{
    for (const KeyName& name : KeyNames())
        if (name.vk == vk) return &name;
    return nullptr;
}

// The "\r" is among the blanks so that a file with Windows line ends reads the same: "A\r" becomes
// "A". Text of blanks alone gives "", which needs its own return because there is no first
// character to count from.
std::string Trimmed(const std::string& text)
{
    const char* space = " \t\r";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string Lower(std::string text)
{
    // The cast is needed because tolower is undefined for a negative char, which a byte of UTF-8
    // text can be.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The setting a line sets ("volume", "left", ...), with its value; "" for a
// line of no setting the game knows.
std::string SettingOf(const std::string& line, std::string& value)
{
    const std::string trimmed = Trimmed(line);
    // A comment is known only by the first character of its line. In "left = A ; mine" the rest
    // stays in the value, which ParseKeys then refuses.
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') return "";
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos) return "";
    const std::string name = Lower(Trimmed(trimmed.substr(0, equals)));
    // Filled in before the name is known to be a setting, so `value` means something only when the
    // returned name is not empty.
    value = Trimmed(trimmed.substr(equals + 1));
    if (name == VolumeName) return name;
    for (const char* action : ActionNames)
        if (name == action) return name;
    return "";
}

// Leaves `volume` alone unless the whole value is good, so a damaged line keeps the default. "7"
// and "07" give 7; "11", "-1" and "" are refused.
bool ParseVolume(const std::string& value, int& volume)
{
    // At most two digits reach stoi, so it can neither overflow nor throw.
    if (value.empty() || value.size() > 2) return false;
    for (char c : value)
        if (c < '0' || c > '9') return false;
    const int v = std::stoi(value);
    if (v > Preferences::DefaultVolume) return false;
    volume = v;
    return true;
}

// "Left" or "Left, A": one or two keys that can be bound, not the same twice.
bool ParseKeys(const std::string& value, std::array<uint16_t, 2>& keys)
{
    // Collected apart and copied to `keys` only at the end, so that a bad second name does not
    // leave the first one bound.
    std::array<uint16_t, 2> parsed{0, 0};
    size_t count = 0, from = 0;
    while (true) {
        const size_t comma = value.find(',', from);
        const std::string name = Lower(Trimmed(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        // Refuses a third name before it could be stored past the end of `parsed`.
        if (count == 2) return false;
        uint16_t vk = 0;
        for (const KeyName& key : KeyNames())
            if (Lower(key.file) == name) vk = key.vk;
        // An empty name matches no key, so "" and "Left," are refused as well as unknown names and
        // "A, a".
        if (vk == 0 || (count == 1 && parsed[0] == vk)) return false;
        parsed[count++] = vk;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    keys = parsed;
    return true;
}

// Gives back what ParseVolume and ParseKeys read: keys 'A' and 0 become "A", VK_LEFT and 'A'
// become "Left, A".
std::string ValueOf(const Preferences& prefs, const std::string& setting)
{
    if (setting == VolumeName) return std::to_string(prefs.Volume);
    for (int a = 0; a < GameActions; ++a) {
        if (setting != ActionNames[a]) continue;
        std::string value = KeyFileName(prefs.Keys.Keys[size_t(a)][0]);
        if (uint16_t second = prefs.Keys.Keys[size_t(a)][1]) value += ", " + KeyFileName(second);
        return value;
    }
    return "";
}

// Two actions sharing a key: the later one takes its default keys.
bool ShareAKey(const KeyBindings& keys, int action)
{
    // ActionOf gives the lowest action with the key, so only the later of two sharers is reported.
    // With left and right both on A it gives 0, which differs from 1 for right but not from 0 for
    // left.
    for (uint16_t vk : keys.Keys[size_t(action)])
        if (vk != 0 && keys.ActionOf(vk) != action) return true;
    return false;
}

} // namespace

// The check for 0 comes first because unused second places hold 0 and would otherwise match.
int KeyBindings::ActionOf(uint16_t vk) const
{
    if (vk == 0) return -1;
    for (int a = 0; a < GameActions; ++a)
        if (Keys[size_t(a)][0] == vk || Keys[size_t(a)][1] == vk) return a;
    return -1;
}

ReadPreferences ParsePreferences(const std::string& text)
{
    ReadPreferences read;
    Preferences& prefs = read.Values;
    // Adds a name once, as a setting can fail both in its own line and in the check for shared
    // keys.
    auto damaged = [&](const std::string& name) {
        if (std::find(read.Damaged.begin(), read.Damaged.end(), name) == read.Damaged.end())
            read.Damaged.push_back(name);
    };
    if (text.size() > MaxPreferencesSize) {
        // The file's own name stands for all the settings here. They keep their defaults, and no
        // lines are kept for writing back.
        damaged(PreferencesFile);
        return read;
    }
    size_t from = 0;
    // A line end at the very end of the text starts no further empty line. ComposePreferences ends
    // each line with "\n", so the number of lines does not grow from one writing to the next.
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        prefs.Lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    std::vector<std::string> seen;
    for (const std::string& line : prefs.Lines) {
        std::string value;
        const std::string setting = SettingOf(line, value);
        // The first line of a setting counts; the game writes only that one.
        if (setting.empty() || std::find(seen.begin(), seen.end(), setting) != seen.end()) continue;
        // Noted before the value is parsed, so a damaged first line still counts as the setting's
        // line and a later good one does not replace it.
        seen.push_back(setting);
        bool good = false;
        if (setting == VolumeName) good = ParseVolume(value, prefs.Volume);
        for (int a = 0; a < GameActions; ++a)
            if (setting == ActionNames[a]) good = ParseKeys(value, prefs.Keys.Keys[size_t(a)]);
        if (!good) damaged(setting);
    }
    // A key of two actions: the later one is damaged and takes its defaults,
    // and where those are taken too, every action takes its own.
    const KeyBindings defaults;
    // Goes upwards so that a default given back here is also seen by the actions after it. It can
    // still clash with an earlier action, which this pass has already left behind.
    for (int a = 0; a < GameActions; ++a)
        if (ShareAKey(prefs.Keys, a)) {
            damaged(ActionNames[a]);
            prefs.Keys.Keys[size_t(a)] = defaults.Keys[size_t(a)];
        }
    // Catches that clash. With "left = Right" and no line for right, the first pass gives right
    // its default, Right, which left still holds. Left is then named as damaged too, and all the
    // actions return to their defaults, which share no key.
    for (int a = 0; a < GameActions; ++a)
        if (ShareAKey(prefs.Keys, a)) {
            for (int b = 0; b < GameActions; ++b)
                if (!(prefs.Keys.Keys[size_t(b)] == defaults.Keys[size_t(b)])) damaged(ActionNames[b]);
            prefs.Keys = defaults;
            break;
        }
    return read;
}

std::string ComposePreferences(const Preferences& prefs)
{
    std::vector<std::string> settings = {VolumeName};
    for (const char* action : ActionNames) settings.push_back(action);

    std::string text;
    std::vector<std::string> written;
    if (prefs.Lines.empty()) text = "# Brelovka vs K7.B: the volume (0 to 10) and the game's keys\n";
    for (const std::string& line : prefs.Lines) {
        std::string value;
        const std::string setting = SettingOf(line, value);
        // Rewrites only the first line of a setting, the one ParsePreferences took the value from.
        // Later lines of the same setting are copied like unknown ones.
        if (!setting.empty() && std::find(written.begin(), written.end(), setting) == written.end()) {
            written.push_back(setting);
            text += setting + " = " + ValueOf(prefs, setting) + "\n";
        } else {
            text += line + "\n";
        }
    }
    // Settings without a line follow in the order volume, then actions, so an empty `Lines` gives
    // a complete new file.
    for (const std::string& setting : settings)
        if (std::find(written.begin(), written.end(), setting) == written.end())
            text += setting + " = " + ValueOf(prefs, setting) + "\n";
    return text;
}

std::string KeyFileName(uint16_t vk)
{
    const KeyName* key = FindKey(vk);
    return key ? key->file : "";
}

std::string KeyShownName(uint16_t vk)
{
    const KeyName* key = FindKey(vk);
    return key ? key->shown : "";
}

// None of these three is in the key table, so ParseKeys refuses them in the file as well.
bool IsMenuKey(uint16_t vk) { return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE; }

// `action` must be from 0 to GameActions - 1; it is not checked. The titles follow the order of
// GameAction.
const char* ActionTitle(int action)
{
    static const char* const titles[GameActions] = {N_("Doleva"), N_("Doprava"), N_("Výstřel"), N_("Pauza")};
    return titles[action];
}

std::string ShownKeys(const KeyBindings& keys, int action)
{
    std::string shown = KeyShownName(keys.Keys[size_t(action)][0]);
    if (uint16_t second = keys.Keys[size_t(action)][1]) shown += " / " + KeyShownName(second);
    return shown;
}

ReadPreferences ReadPreferencesFile(const std::string& path)
{
    int fd = -1;
    try {
        fd = OpenRegularFile(path, false);
    } catch (const EInOutError& e) {
        // Only a missing file counts as having no settings yet. Other errors go on to the caller,
        // so that an unreadable file is not taken for defaults.
        if (e.ErrorCode == ErrorFileNotFound) return {};
        throw;
    }
    // One byte more than the file may hold tells one that is too big.
    std::string text(MaxPreferencesSize + 1, '\0');
    try {
        // Cut to the bytes really read, or the zeros of the buffer would be parsed as text. A
        // buffer filled to its last byte is over the limit, and ParsePreferences reports it as
        // damaged.
        text.resize(ReadFully(fd, reinterpret_cast<uint8_t*>(text.data()), text.size()));
    } catch (...) {
        CloseFileQuietly(fd);
        throw;
    }
    CloseFileQuietly(fd);
    return ParsePreferences(text);
}

// Commit comes last: if Write or Test throws, it is not reached and the file that was there stays.
void WritePreferencesFile(const std::string& path, const Preferences& prefs)
{
    const std::string text = ComposePreferences(prefs);
    RecordWriter file(path, text.size());
    file.Write(reinterpret_cast<const uint8_t*>(text.data()));
    file.Test();
    file.Commit();
}
