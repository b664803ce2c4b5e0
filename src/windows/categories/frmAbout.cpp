/*
 * Builds the About box in its constructor and closes it through accept, either from the OK button
 * or from changeEvent when another window becomes active. The version line is put together from
 * the three version constants, and the layout fixes the size of the box.
 */
#include "windows/categories/frmAbout.h"

#include "core/version.h"
#include "widgets/program_icon.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace examora
{

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle(tr("About Examora"));
    // CustomizeWindowHint drops the default title bar buttons, so there is a title but no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QFont bold = font();
    bold.setBold(true);
    // A 10 point dialog font becomes 12 points here.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    auto* label1 = new QLabel(kProgramTitle, this);
    label1->setObjectName("Label1");
    auto* lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(kVersionMajor)
                            .arg(kVersionMinor)
                            .arg(kVersionRevision));
    auto* picture1 = new QLabel(this);
    picture1->setObjectName("Picture1");
    picture1->setPixmap(program_icon().pixmap(32, 32));
    auto* notice = new QLabel(tr("Examora question bank and exam maker"), this);
    // The publisher's notice: the licence the program is given under.
    auto* rights = new QLabel(tr("Free software: GNU GPL 3 or later"), this);
    rights->setObjectName("lblLicence");
    auto* contact = new QLabel(this);
    contact->setText(
        QStringLiteral("<a href=\"mailto:support@examora.example\">support@examora.example</a>"));
    // Without this the label would only emit linkActivated, and a click on the address would do
    // nothing.
    contact->setOpenExternalLinks(true);
    auto* cmdOK = new QPushButton(tr("&Ok"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdOK->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    // The order of this list is the order from top to bottom.
    for (QLabel* l : {label1, lblVersion, picture1, notice, rights, contact}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    // The picture has no text, and the contact line keeps the normal font.
    for (QLabel* l : {label1, lblVersion, notice, rights})
        l->setFont(bold);
    layout->addWidget(cmdOK, 0, Qt::AlignCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmAbout::changeEvent(QEvent* event)
{
    // The isVisible test below keeps accept from running again when the box is deactivated because
    // it has just been hidden.
    QDialog::changeEvent(event);
    // Losing the focus closes the box as OK does.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        accept();
}

} // namespace examora
