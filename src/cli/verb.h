#pragma once

#include <QStringList>

#include <span>

namespace examora
{

// One command of the command line: "examora NAME ARGUMENTS...".
struct Verb {
    // What the command needs of Qt: Core alone, or Gui (on the offscreen platform) to draw.
    enum class Needs { Core, Gui };

    const char* name;
    // The usage lines "examora NAME ..." the program's --help shows for it.
    const char* synopsis;
    Needs needs;
    // Runs the command on its arguments (the program's name first, then what follows the
    // verb) once the application object exists; returns the exit code.
    int (*run)(const QStringList& arguments);
    // What the command does and what its options mean, one paragraph of plain text: the
    // manual page's entry for it.
    const char* description = "";
};

// Every command, in the order --help lists them.
std::span<const Verb> verbs();

} // namespace examora
