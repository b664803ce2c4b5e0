#include "bank.h"

#include "core/startup/startup.h"
#include "core/store/datafile.h"
#include "core/store/recordset.h"

namespace examora::test
{

QString makeDataFile(const QString& folder, const QString& engineText)
{
    const QString path = storePath(folder);
    createDataFile(path, engineText, false);
    return path;
}

std::unique_ptr<Database> openBank(const QString& folder)
{
    return Database::open(storePath(folder));
}

int addCategory(Database& db, const QString& name, const QString& title, const QString& author,
                const QString& course)
{
    auto rs = db.openTable("CATEGORIES");
    rs->addNew();
    rs->setValue("CATEGORY", name);
    rs->setValue("TITLE", title);
    rs->setValue("AUTHOR", author);
    rs->setValue("COURSE", course);
    rs->update();
    rs->moveLast();
    return rs->value("KEY").toInt();
}

QVariantMap questionRow(const QString& text, const QString& type, const QString& answer)
{
    QVariantMap row;
    row["QUESTION"] = text;
    row["ANSWER"] = answer;
    for (int i = 0; i < 5; ++i) {
        const QChar letter(u'A' + i);
        const bool trueFalse = type == "TF";
        row[QStringLiteral("RESPONSE") + letter] = trueFalse ? (i == 0   ? QStringLiteral("True")
                                                                : i == 1 ? QStringLiteral("False")
                                                                         : QString())
                                                             : QStringLiteral("Response ") + letter;
        row[QStringLiteral("CHECK_") + letter] = answer.contains(letter) ? 1 : 0;
    }
    row["EXPLANATION"] = QStringLiteral("Because.");
    row["QUESTION_TYPE"] = type;
    row["INCLUDE"] = 1;
    row["opttfalse"] = type == "TF";
    row["optmchoice"] = type == "MC";
    row["optmanswer"] = type == "MA";
    return row;
}

void addQuestion(Database& db, int key, const QVariantMap& row, const QString& table)
{
    auto rs = db.openTable(table);
    rs->addNew();
    const QStringList names = rs->columnNames();
    if (names.contains("CAT_KEY", Qt::CaseInsensitive))
        rs->setValue("CAT_KEY", key);
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (names.contains(it.key(), Qt::CaseInsensitive))
            rs->setValue(it.key(), it.value());
    rs->update();
}

QStringList columnOf(Database& db, const QString& sql, const QString& column)
{
    auto rs = db.openQuery(sql);
    QStringList values;
    while (!rs->eof()) {
        const QVariant v = rs->value(column);
        values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        rs->moveNext();
    }
    return values;
}

int countOf(Database& db, const QString& sql)
{
    return db.openQuery(sql)->recordCount();
}

} // namespace examora::test
