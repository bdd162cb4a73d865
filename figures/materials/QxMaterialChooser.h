#pragma once
// The material chooser that the "材質..." buttons of the property dialogs open.
// Until an implementation is installed those buttons stay disabled.

class QxMaterialChooser {
public:
    virtual ~QxMaterialChooser() = default;
    // Opens on the preselected index into the document's material list. True and
    // the chosen index when the user confirms; false when cancelled.
    virtual bool chooseMaterial(int preselectedIndex, int& chosenIndex) = 0;
};
