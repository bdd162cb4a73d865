#pragma once
// The Qt dialogs of the document commands on lines and faces, installed on
// their forms at start-up and taken out at exit.

class QWidget;

// Installs dialog 471 (the vertex alignment distance) on its form.
void installDocumentCrossingsDialogs(QWidget* parent = nullptr);
void removeDocumentCrossingsDialogs();
