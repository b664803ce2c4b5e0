#pragma once

#include "platform/address_opener.h"
#include "platform/clock.h"
#include "platform/open_chooser.h"
#include "platform/progress_box.h"
#include "platform/prompt.h"
#include "platform/random_source.h"
#include "platform/save_as_chooser.h"
#include "platform/settings.h"
#include "platform/text_printer.h"

namespace examora
{

// The desktop services a window may use, handed to every window when it is created, and where
// this run keeps its files (decided once at start-up).
struct Platform {
    Prompt& prompt;
    SaveAsChooser& saveAs;
    OpenChooser& open;
    ProgressBox& progress;
    AddressOpener& addresses;
    TextPrinter& printer;
    Settings& settings;
    Clock& clock;
    RandomSource& random;
    // The folder of the question bank data.mdb; the printed test and key are written there.
    QString bankFolder;
    // help_site: the base address of the help pages and of the product web site.
    QUrl helpSite;
};

} // namespace examora
