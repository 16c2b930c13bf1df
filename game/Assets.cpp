// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures and sounds, built into the program, put into their lists.
#include "assets/Embedded.h"
#include "game/Form1.h"

#include <string>

namespace {

template <size_t Count>
void AddPictures(TDXImageList& list, const EmbeddedFile (&files)[Count], TColor key)
{
    for (size_t i = 0; i < Count; ++i) {
        TPictureCollectionItem& item = list.Add();
        item.Name = files[i].Name;
        item.Picture.LoadFromMemory(files[i].Data, files[i].Size);
        item.Transparent = true;
        item.TransparentColor = key;
    }
}

template <size_t Count>
void AddSounds(TDXWaveList& list, const EmbeddedFile (&files)[Count])
{
    for (size_t i = 0; i < Count; ++i) {
        TWaveCollectionItem& item = list.Add();
        item.Name = files[i].Name;
        item.LoadFromMemory(files[i].Data, files[i].Size);
    }
}

// "images/menu.bmp" gives "menu".
std::string Stem(const std::string& path)
{
    const size_t start = path.rfind('/') + 1;
    return path.substr(start, path.rfind('.') - start);
}

} // namespace

void TForm1::LoadAssets()
{
    // The six menu pictures come from files at start-up; their items are empty until then.
    for (const char* file : Catalogue::MenuPicturesFiles) MenuList.Add().Name = Stem(file);
    MenuList.Items(Catalogue::CursorBar).Transparent = true;
    MenuList.Items(Catalogue::CursorBar).TransparentColor = clBlack;
    MenuList.Items(Catalogue::CheckMark).Transparent = true;
    MenuList.Items(Catalogue::CheckMark).TransparentColor = clWhite;

    AddPictures(LidiList, StudentPictures, clBlack);
    AddPictures(ProfesorList, TeacherPictures, clWhite);
    AddPictures(ZnamkaList, GradePictures, clWhite);
    AddPictures(SestrelList, BlastPictures, clBlack);
    MeasurePictures();
    AddSounds(MenuWave, MenuSounds);
    AddSounds(GameWave, GameSounds);
    Icon.LoadFromMemory(WindowIcon.Data, WindowIcon.Size);
}
