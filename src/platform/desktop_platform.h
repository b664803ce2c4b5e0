#pragma once

#include "platform/desktop_address_opener.h"
#include "platform/desktop_open.h"
#include "platform/desktop_printer.h"
#include "platform/desktop_progress.h"
#include "platform/desktop_prompt.h"
#include "platform/desktop_save_as.h"
#include "platform/desktop_settings.h"
#include "platform/platform.h"

#include <QDateTime>

namespace examora
{

// The program's services on the desktop, one of each, and the Platform the windows take; its
// folders are filled in once the program knows where its bank is.
struct DesktopPlatform {
    explicit DesktopPlatform(const QString& application)
        : settings(application),
          random(quint64(QDateTime::currentMSecsSinceEpoch())), platform{
                                                                    prompt,   saveAs,    open,
                                                                    progress, addresses, printer,
                                                                    settings, clock,     random,
                                                                    {},       {}}
    {
    }
    DesktopPrompt prompt;
    DesktopSaveAs saveAs;
    DesktopOpen open;
    DesktopProgress progress;
    DesktopAddressOpener addresses;
    DesktopPrinter printer;
    DesktopSettings settings;
    SystemClock clock;
    // Seeded from the clock once, so that two starts draw different exams.
    SeededRandom random;
    Platform platform;
};

} // namespace examora
