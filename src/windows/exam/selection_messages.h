#pragma once

namespace examora
{

class Prompt;
struct SelectionReport;

// Shows what a selection reported, as the exam tools show it: a failure as the critical box with
// its number and description, neither option chosen as its own box, nothing when the exam was
// chosen.
void show_selection_report(Prompt& prompt, const SelectionReport& report);

} // namespace examora
