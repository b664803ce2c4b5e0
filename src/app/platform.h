#pragma once

#include "app/address_opener.h"
#include "app/clock.h"
#include "app/prompt.h"
#include "app/random_source.h"
#include "app/save_as_chooser.h"
#include "app/settings.h"
#include "app/text_printer.h"

namespace examora
{

// The desktop services a window may use, handed to every window when it is created, and the
// folder the program runs from (its data file, printed files and help pages live there).
struct Platform {
    Prompt& prompt;
    SaveAsChooser& saveAs;
    AddressOpener& addresses;
    TextPrinter& printer;
    Settings& settings;
    Clock& clock;
    RandomSource& random;
    QString programFolder;
};

} // namespace examora
