#pragma once
// Reading a number typed into a dialog's edit on OK: the whole text (blanks
// around it and one leading '+' allowed) must be the number; otherwise the
// standard number message is shown and the edit is selected for correction.

class QLineEdit;
class QString;
class QWidget;

// The whole text as a number; false for anything else.
bool parseWholeDialogNumber(const QString& text, double& value);
bool parseWholeDialogNumber(const QString& text, long long& value);

// Shows `message`, then selects the edit for correction; returns false.
bool refuseDialogField(QWidget* dialog, QLineEdit* edit, const QString& message);

// A real within float's range.
bool readDialogRealField(QWidget* dialog, QLineEdit* edit, float& value);
// An integer within int's range.
bool readDialogIntegerField(QWidget* dialog, QLineEdit* edit, int& value);
