#include "cli/interchange_verbs.h"
#include "cli/verb.h"

namespace examora
{

std::span<const Verb> verbs()
{
    static const Verb table[] = {
        {"import", "examora import FILE [--category NAME] [--format F] [--duplicates]",
         Verb::Needs::Core, runImport},
        {"export", "examora export FILE (--category NAME ... | --marked) [--format F]",
         Verb::Needs::Core, runExport},
    };
    return table;
}

} // namespace examora
