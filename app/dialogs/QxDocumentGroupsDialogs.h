#pragma once
// The dialogs of the group, deletion and parts commands that the program
// has: the parts list (511) on its form. Installed at start-up, removed at
// exit.

void installDocumentGroupsDialogs();
void removeDocumentGroupsDialogs();
