#include "cli/interchange_verbs.h"
#include "cli/page_verb.h"
#include "cli/verb.h"

namespace examora
{

std::span<const Verb> verbs()
{
    static const Verb table[] = {
        {"import", "examora import FILE [--category NAME] [--format F]", Verb::Needs::Core,
         runImport},
        {"export", "examora export FILE (--category NAME ... | --marked) [--format F]",
         Verb::Needs::Core, runExport},
        {"page",
         "examora page practice|server OUT (--category NAME --count N | --marked [--category "
         "NAME] [--shuffle])\n"
         "      [--title T] [--instructions T] [--modern] [--password-file FILE [--email ADDRESS "
         "--mail-server HOST]]",
         Verb::Needs::Core, runPage},
    };
    return table;
}

} // namespace examora
