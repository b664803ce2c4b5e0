// The question editor's Tools menu: counting and clearing the exam marks in the store.

#include "windows/questions/frmQuestion.h"

#include "core/store/database.h"
#include "core/store/question_rules.h"
#include "core/store/recordset.h"
#include "core/version.h"
#include "platform/platform.h"

namespace examora
{

void FrmQuestion::mnuCount_Click()
{
    // Counts what is stored: a mark not yet written back is not counted.
    const auto count = [this](const QString& sql, const QVariantList& values) {
        auto rs = store_.openQuery(sql, values);
        const int n = rs->recordCount();
        rs->close();
        return n;
    };
    const int inAll = count(QStringLiteral("select * from questions where include = '1'"), {});
    const int inCategory =
        count(QStringLiteral("select * from questions where cat_key = ? and include = '1'"),
              {categoryKey()});
    platform_.prompt.show(selectedCountMessage(inCategory, inAll), kProgramTitle,
                          MessageIcon::Information, MessageButtons::Ok);
}

void FrmQuestion::mnuUnselect_Click()
{
    const MessageAnswer answer =
        platform_.prompt.show(tr("Unselect all questions within this category?"),
                              tr("Confirm Action"), MessageIcon::None, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return;
    store_.execute(QStringLiteral("update questions set include = 0 where cat_key = ?"),
                   {categoryKey()});
    // The shown question comes again from the store; edits on the screen are dropped.
    read_row();
}

} // namespace examora
