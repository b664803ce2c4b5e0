#pragma once

#include "platform/address_opener.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/random_source.h"
#include "platform/save_as_chooser.h"
#include "platform/settings.h"
#include "platform/text_printer.h"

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
