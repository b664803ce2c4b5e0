#include "cli/interchange_verbs.h"
#include "cli/page_verb.h"
#include "cli/paper_verb.h"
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
        {"paper",
         "examora paper OUT.pdf (--category NAME --count N | --marked [--category NAME])\n"
         "          [--versions N] [--seed S] [--sheets N] [--paper a4|letter] [--title T]\n"
         "          [--instructions T] [--geometry FILE.json]",
         Verb::Needs::Gui, runPaper},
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
