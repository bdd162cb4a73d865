#pragma once
// The settings entry point of a plug-in whose dialog edits one parameter
// block: the block read in its layout (L::read) and handed to the dialog,
// the dialog run by execSetupDialog, and on OK the parameters it confirms
// written back in the same layout.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"

#include <QDialog>

#include <cstdint>

// `confirmed(Dialog&)` gives the parameters to write; `initial(params)` the
// dialog's first value from the block's parameters. False on a missing block
// or Cancel.
template <class Layout, class Dialog, class Confirmed, class Initial>
bool runBlockSetupDialog(void** data, std::int32_t* size, const QxSetupDialogPlace& place,
                         Confirmed&& confirmed, Initial&& initial) {
    if (data == nullptr || size == nullptr) {
        return false;
    }
    Dialog dialog(initial(Layout::read(*data, *size)), place.index, place.left, place.top,
                  place.width, place.height);
    if (!execSetupDialog(dialog)) {
        return false;
    }
    return writeParameterBlock<Layout>(confirmed(dialog), data, size);
}

// The same for a dialog that starts from the parameters themselves.
template <class Layout, class Dialog, class Confirmed>
bool runBlockSetupDialog(void** data, std::int32_t* size, const QxSetupDialogPlace& place,
                         Confirmed&& confirmed) {
    return runBlockSetupDialog<Layout, Dialog>(
        data, size, place, confirmed,
        [](const typename Layout::Params& params) -> const typename Layout::Params& { return params; });
}
