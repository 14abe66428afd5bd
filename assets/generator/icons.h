#pragma once

#include <QImage>

// The programs' icons and the toolbar page's button pictures.
namespace Icons {

enum class Program { Reader, Recorder, Guide };
// A `size` by `size` icon on a transparent background, drawn on a 128 by 128 design.
QImage program(Program which, int size = 128);
// The square sizes of the desktop's icon theme (hicolor) that the icons are installed at.
inline constexpr int ThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

enum class Command { Speak, Pause, Stop, SkipForward, Rewind, Back, SaveToMp3, Help, Exit, Options };
inline constexpr Command AllCommands[] = {Command::Speak, Command::Pause, Command::Stop,
                                          Command::SkipForward, Command::Rewind, Command::Back,
                                          Command::SaveToMp3, Command::Help, Command::Exit,
                                          Command::Options};
// A 32 by 32 round button picture on a transparent background; at `scale` 2 with twice
// the pixels each way.
QImage toolbarButton(Command which, int scale = 1);

} // namespace Icons
