// The game's pictures and sounds, built into the program, put into their lists.
#include "assets/Embedded.h"
#include "game/Form1.h"

namespace {

void AddPictures(TDXImageList& list, const EmbeddedFile* files, int count, TColor key)
{
    for (int i = 0; i < count; ++i) {
        TPictureCollectionItem& item = list.Add();
        item.Name = files[i].Name;
        item.Picture.LoadFromMemory(files[i].Data, files[i].Size);
        item.Transparent = true;
        item.TransparentColor = key;
    }
}

void AddSounds(TDXWaveList& list, const EmbeddedFile* files, int count)
{
    for (int i = 0; i < count; ++i) {
        TWaveCollectionItem& item = list.Add();
        item.Name = files[i].Name;
        item.LoadFromMemory(files[i].Data, files[i].Size);
    }
}

} // namespace

void TForm1::LoadAssets()
{
    // The six menu pictures come from files at start-up; their items are empty until then.
    static const char* const menuNames[6] = {"menu", "line", "new", "options", "ok", "autor"};
    for (int i = 0; i < 6; ++i) {
        TPictureCollectionItem& item = MenuList.Add();
        item.Name = menuNames[i];
    }
    MenuList.Items(1).Transparent = true;
    MenuList.Items(1).TransparentColor = clBlack;
    MenuList.Items(4).Transparent = true;
    MenuList.Items(4).TransparentColor = clWhite;

    AddPictures(LidiList, StudentPictures, 20, clBlack);
    AddPictures(ProfesorList, TeacherPictures, 10, clWhite);
    AddPictures(ZnamkaList, GradePictures, 5, clWhite);
    AddPictures(SestrelList, BlastPictures, 7, clBlack);
    AddSounds(MenuWave, MenuSounds, 2);
    AddSounds(GameWave, GameSounds, 15);
    Icon.LoadFromMemory(WindowIcon.Data, WindowIcon.Size);
}
