/*
 * Hands two document commands to the registry, each as a pair of closures: one runs the command,
 * the other works out its enabled state. The closures keep a plain pointer to the document, so it
 * must stay alive for as long as the registry can call them.
 */
#include "app/RegisterVrmlCommands.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/vrml/QxSimpleVrmlOutput.h"
#include "exchange/vrml/QxVrmlExportCommand.h"
#include "view/QxCommandRegistry.h"

void registerVrmlExchangeCommands(QxCommandRegistry& registry, CMy3DViewDoc& document) {
    CMy3DViewDoc* doc = &document;
    registry.add({QxVrmlCommand::exportVrml, u"VRML(v1.0)(&V)...", u"",
                  commandCaptionFromMenuText(u"VRML(v1.0)(&V)..."), "", [doc] { OnExportVrml(*doc); },
                  [doc] { return QxCommandState{OnUpdateExportVrml(*doc), false}; }});
    const auto output = [doc] { OnVrmlOutput(*doc); };
    const auto outputRule = [doc] { return QxCommandState{OnUpdateVrmlOutput(*doc), false}; };
    // If the id is already there, its handler and rule are set in place and add is not called for
    // it again.
    if (registry.contains(QxVrmlCommand::simpleVrmlOutput)) {
        registry.setHandler(QxVrmlCommand::simpleVrmlOutput, output);
        registry.setUpdate(QxVrmlCommand::simpleVrmlOutput, outputRule);
        return;
    }
    registry.add({QxVrmlCommand::simpleVrmlOutput, u"VRML(v1.0)出力...", u"",
                  commandCaptionFromMenuText(u"VRML(v1.0)出力..."), "", output, outputRule});
}
