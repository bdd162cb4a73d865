/*
 * Installs the texture properties runner together with the attribute message lists, and undoes
 * both in reverse order. The runner is a file-level object, so its installed address stays valid
 * between the two calls.
 */
#include "app/dialogs/QxDocumentMaterialsDialogs.h"

#include "app/dialogs/QxTexturePropertiesDlg.h"
#include "commands/document/QxAttributeCommand.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxTexturePropertiesForm.h"

namespace {

QxTexturePropertiesDialogRunner texturePropertiesRunner;

} // namespace

void installDocumentMaterialsDialogs() {
    installFormDialog<QxTexturePropertiesForm>(&texturePropertiesRunner);
    installAttributeMessageLists();
}

void removeDocumentMaterialsDialogs() {
    removeAttributeMessageLists();
    installFormDialog<QxTexturePropertiesForm>(nullptr);
}
