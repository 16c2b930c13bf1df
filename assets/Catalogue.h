// The game's pictures and sounds: the files of every list in list order, and
// the items and groups of items the game asks for by name. The build embeds
// the files in the order given here (embed.cmake reads each "...Files" list
// and WindowIconFile below), the game picks from the groups, and the tests
// check the groups against what the player hears and sees.
#pragma once

#include <iterator>

namespace Catalogue {

// Files, relative to assets/, list by list. embed.cmake takes every quoted
// name from a list's opening brace to its closing one, so keep one list a block.

inline constexpr const char* StudentPicturesFiles[] = {
    "lidi/00.bmp", "lidi/01.bmp", "lidi/02.bmp", "lidi/03.bmp", "lidi/04.bmp", "lidi/05.bmp", "lidi/06.bmp",
    "lidi/07.bmp", "lidi/08.bmp", "lidi/09.bmp", "lidi/10.bmp", "lidi/11.bmp", "lidi/12.bmp", "lidi/13.bmp",
    "lidi/14.bmp", "lidi/15.bmp", "lidi/16.bmp", "lidi/17.bmp", "lidi/18.bmp", "lidi/19.bmp",
};

inline constexpr const char* TeacherPicturesFiles[] = {
    "profesor/00.bmp", "profesor/01.bmp", "profesor/02.bmp", "profesor/03.bmp", "profesor/04.bmp",
    "profesor/05.bmp", "profesor/06.bmp", "profesor/07.bmp", "profesor/08.bmp", "profesor/09.bmp",
};

// Grades 1 to 5.
inline constexpr const char* GradePicturesFiles[] = {
    "znamka/0.bmp", "znamka/1.bmp", "znamka/2.bmp", "znamka/3.bmp", "znamka/4.bmp",
};

// The six blast frames, then the rocket.
inline constexpr const char* BlastPicturesFiles[] = {
    "sestrel/0.bmp", "sestrel/1.bmp", "sestrel/2.bmp", "sestrel/3.bmp",
    "sestrel/4.bmp", "sestrel/5.bmp", "sestrel/6.bmp",
};

inline constexpr const char* MenuSoundsFiles[] = {
    "sounds/klik.wav",
    "sounds/select.wav",
};

inline constexpr const char* GameSoundsFiles[] = {
    "sounds/hello.wav", "sounds/hello1.wav", "sounds/hello2.wav", "sounds/hello3.wav", // greetings
    "sounds/dobra.wav", "sounds/dobra1.wav", "sounds/dobra2.wav",                      // good catch
    "sounds/no.wav",    "sounds/stupid.wav", "sounds/ops.wav",                         // bad catch
    "sounds/bum0.wav",  "sounds/bum1.wav",   "sounds/bum2.wav",                        // blast
    "sounds/fire1.wav", "sounds/fire2.wav",                                            // launch
};

// 32 x 32, 16 colours.
inline constexpr const char* WindowIconFile = "icon.bmp";

// The demo game that the main menu plays when left alone (made by make_demo.py).
inline constexpr const char* DemoReplayFile = "demo.rpl";

// Not built in: the game reads the menu pictures from its working folder at
// start-up, by these same paths, and the folder is filled from assets/images.
inline constexpr const char* MenuPicturesFiles[] = {
    "images/menu.bmp", "images/line.bmp", "images/new.bmp", "images/options.bmp", "images/ok.bmp", "images/autor.bmp",
};

inline constexpr int Students = int(std::size(StudentPicturesFiles));
inline constexpr int Teachers = int(std::size(TeacherPicturesFiles));
inline constexpr int Grades = int(std::size(GradePicturesFiles));

// A run of items in one list, of which the game plays or shows one at a time.
struct Group {
    int First;
    int Count;
    constexpr int Last() const { return First + Count - 1; }
};

// GameWave: each event plays one member of its group, picked at random.
inline constexpr Group Greetings{0, 4}; // a game starts or resumes; the game waits for it
inline constexpr Group GoodCatch{4, 3}; // a grade 1, 2 or 3 caught
inline constexpr Group BadCatch{7, 3};  // a grade 4 or 5 caught
inline constexpr Group Blast{10, 3};    // the rocket shoots a grade down
inline constexpr Group Launch{13, 2};   // a rocket fired

// SestrelList: the blast shows its frames in order, one a tick; then the rocket.
inline constexpr Group BlastFrames{0, 6};
inline constexpr int Rocket = 6;

// MenuWave.
inline constexpr int Klik = 0;   // every key but Enter on a menu
inline constexpr int Select = 1; // Enter on a menu

// MenuList.
inline constexpr int MainMenuPicture = 0;
inline constexpr int CursorBar = 1; // black is transparent
inline constexpr int StudentChoicePicture = 2;
inline constexpr int OptionsPicture = 3;
inline constexpr int CheckMark = 4; // white is transparent
inline constexpr int AuthorPicture = 5;

} // namespace Catalogue
