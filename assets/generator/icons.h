#pragma once

#include <QImage>

// The programs' icons and the toolbar page's button pictures.
namespace Icons {

enum class Program { Reader, Recorder, Guide };
// A 128 by 128 icon on a transparent background.
QImage program(Program which);

enum class Command { Speak, Pause, Stop, SkipForward, Rewind, Back, SaveToMp3, Help, Exit, Options };
inline constexpr Command AllCommands[] = {Command::Speak, Command::Pause, Command::Stop,
                                          Command::SkipForward, Command::Rewind, Command::Back,
                                          Command::SaveToMp3, Command::Help, Command::Exit,
                                          Command::Options};
// A 32 by 32 round button picture on a transparent background.
QImage toolbarButton(Command which);

} // namespace Icons
