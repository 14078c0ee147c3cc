#pragma once

// Windows: the command line and the console of ntf2dxf.
#ifdef _WIN32

namespace zondar {

// Replaces argc and argv with the UTF-8 form of the wide command line (GetCommandLineW and
// CommandLineToArgvW), so that file names outside the ANSI code page arrive whole; the core
// takes every path as UTF-8. A file argument with "*" or "?" in its last part becomes the
// files it names, as a shell on Linux would make it.
void UseUtf8Arguments(int& argc, char**& argv);

// Lets a console show the UTF-8 messages: its output code page becomes UTF-8 until the program
// ends (RestoreConsole runs at exit).
void UseUtf8Console();

// Puts back the console's output code page and mode as they were; for an ending without exit.
void RestoreConsole();

// True when standard error is a console that can redraw the progress line ("\r\033[K", with
// virtual-terminal processing, Windows 10 and later).
bool StandardErrorIsConsole();

}  // namespace zondar

#endif  // _WIN32
