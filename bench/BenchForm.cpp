#include "BenchForm.h"

#include "common/RecordFile.h"
#include "common/TopList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
void WriteFile(const char* path, size_t recordSize, std::initializer_list<uint8_t> bytes)
{
    RecordWriter file(path, recordSize);
    std::vector<uint8_t> b(bytes);
    for (size_t i = 0; i < b.size(); i += recordSize) file.Write(&b[i]);
    file.Commit();
}
} // namespace

void PrepareFolder(const std::string& assetsDir)
{
    namespace fs = std::filesystem;
    WriteFile("presetb.sav", 1, {0, 0});
    WriteFile("presetr.sav", 2, {3, 0});
    TTopList list{};
    for (int k = 5; k >= 1; --k) {
        list[size_t(5 - k)].StudentIndex = uint16_t(12 + k);
        list[size_t(5 - k)].Score = 5000 * k;
        list[size_t(5 - k)].Average = 1.4;
    }
    WriteTopList(TopListFileName, list);
    fs::create_directories("images");
    for (const auto& entry : fs::directory_iterator(fs::path(assetsDir) / "images"))
        fs::copy_file(entry.path(), fs::path("images") / entry.path().filename(), fs::copy_options::overwrite_existing);
}

void StartGame(TForm1& form)
{
    uint16_t enter = VK_RETURN;
    form.FormKeyDown(enter, 0); // main menu: new game
    enter = VK_RETURN;
    form.FormKeyDown(enter, 0); // student choice: play
}

long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
