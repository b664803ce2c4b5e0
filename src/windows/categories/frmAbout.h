#pragma once

#include <QDialog>

namespace examora
{

// The About box: the program's name and version; it closes on OK or when it loses the focus.
class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace examora
