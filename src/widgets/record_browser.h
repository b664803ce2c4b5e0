#pragma once

#include <vector>

class QAbstractButton;
class QWidget;

namespace examora
{

class RecordCursor;

// Turns a check box or an option button on or off. An exclusive group keeps its checked option,
// so turning one off lets go of the group for a moment: afterwards none may be on.
void setOn(QAbstractButton* button, bool on);

// Browses a record window's rows one at a time, its controls mapped onto the cursor's columns.
// Showing a row fills each control once; writing back reads each control once. A move happens
// only once the row moved to has been read, so the position, the controls and the shown row
// never disagree: when reading or writing back fails, the error is thrown and the window stays
// where it was, with the texts the teacher typed.
class RecordBrowser
{
public:
    explicit RecordBrowser(RecordCursor& cursor) : cursor_(cursor) {}
    RecordBrowser(const RecordBrowser&) = delete;
    RecordBrowser& operator=(const RecordBrowser&) = delete;

    // Maps a control onto a column: a text box by its text, a check box or an option button by
    // whether it is on.
    void map(QWidget* control, int column);

    // The 1-based position of the stored row last shown; 0 when none is. It stays while a new
    // row is being added.
    int position() const { return position_; }
    // The stored rows, without a new one.
    int count() const;
    bool adding() const;

    // Reads the stored row at `position` and shows it; throws the store's error (3021 for a
    // position out of range or a row that is gone) and then nothing has moved.
    void show(int position);
    void first() { show(1); }

    // Writes the controls into the shown stored row; does nothing when none is shown. Throws the
    // store's error; the row and the controls stay as they were.
    void writeBack();

    // A new row at the end: the controls show a new record's values until saveNew() or
    // cancelNew().
    void startNew();
    // Stores the new row from the controls and shows it as the last stored row; throws the
    // store's error and stays adding.
    void saveNew();
    void cancelNew();

    // Deletes the shown stored row; nothing is shown afterwards.
    void removeShown();

    // Empties the mapped controls, for the empty state: no row is shown.
    void clear();

    // Reads the rows again from the store: the position follows the row shown, or is the
    // first row when that one is gone (0 with none). A new row being added stays, with what
    // its controls hold.
    void reload();

private:
    // The held values into the controls, and the controls into the held values.
    void fill();
    void collect();

    struct Mapping {
        QWidget* control;
        int column;
    };
    RecordCursor& cursor_;
    std::vector<Mapping> fields_;
    int position_ = 0;
};

} // namespace examora
