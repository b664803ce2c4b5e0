#pragma once

class QWidget;

namespace examora
{

class Database;
struct Platform;

// File > Grade Scanned Sheets...: the teacher chooses scans (PDF, PNG, JPEG or TIFF files,
// several at once); their pages are read on Qt's thread pool under a progress box with Cancel,
// then the results window shows every sheet.
void grade_scanned_sheets(QWidget* parent, Platform& platform, Database& store);

} // namespace examora
