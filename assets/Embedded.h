// The pictures and sounds built into the game program, in list order.
#pragma once

#include <cstddef>

struct EmbeddedFile {
    const char* Name;
    const unsigned char* Data;
    size_t Size;
};

extern const EmbeddedFile StudentPictures[20]; // LidiList: 24-bit, black key
extern const EmbeddedFile TeacherPictures[10]; // ProfesorList: white key
extern const EmbeddedFile GradePictures[5];    // ZnamkaList: grades 1 to 5, white key
extern const EmbeddedFile BlastPictures[7];    // SestrelList: six blast frames and the rocket, black key
extern const EmbeddedFile MenuSounds[2];       // MenuWave: klik, select
extern const EmbeddedFile GameSounds[15];      // GameWave
extern const EmbeddedFile WindowIcon;          // 32 x 32, 16 colours
