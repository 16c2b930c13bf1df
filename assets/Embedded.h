// The pictures and sounds built into the game program, in list order: the
// files that Catalogue.h lists, in its order.
#pragma once

#include "assets/Catalogue.h"

#include <cstddef>
#include <iterator>

struct EmbeddedFile {
    const char* Name;
    const unsigned char* Data;
    size_t Size;
};

extern const EmbeddedFile StudentPictures[std::size(Catalogue::StudentPicturesFiles)]; // LidiList: 24-bit, black key
extern const EmbeddedFile TeacherPictures[std::size(Catalogue::TeacherPicturesFiles)]; // ProfesorList: white key
extern const EmbeddedFile GradePictures[std::size(Catalogue::GradePicturesFiles)];     // ZnamkaList: white key
extern const EmbeddedFile BlastPictures[std::size(Catalogue::BlastPicturesFiles)];     // SestrelList: black key
extern const EmbeddedFile MenuSounds[std::size(Catalogue::MenuSoundsFiles)];           // MenuWave
extern const EmbeddedFile GameSounds[std::size(Catalogue::GameSoundsFiles)];           // GameWave
extern const EmbeddedFile DemoReplayFile;                                              // the demo game's replay
extern const EmbeddedFile WindowIcon;                                                  // 32 x 32, 16 colours
