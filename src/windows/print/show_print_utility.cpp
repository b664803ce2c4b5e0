#include "windows/print/show_print_utility.h"

#include "windows/print/frmPrint.h"

namespace examora
{

void show_print_utility(Platform& platform, Database& store, QWidget* parent)
{
    // Created for this opening and gone when it closes: nothing is kept between openings.
    FrmPrint utility(platform, store, parent);
    utility.exec();
}

} // namespace examora
