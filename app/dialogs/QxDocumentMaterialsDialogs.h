#pragma once
// What the colour, material, texture and attribute commands need installed
// at start-up: the texture properties dialog (209) on its form and the
// message lists the attribute routines of camera paths, joints and lights
// show. removeDocumentMaterialsDialogs takes them out again at exit.

void installDocumentMaterialsDialogs();
void removeDocumentMaterialsDialogs();
