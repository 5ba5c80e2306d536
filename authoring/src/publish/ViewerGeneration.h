// Generate EXE after the project is saved: the standalone viewer program of the saved project,
// with the run-time files and the projector plug-ins beside it.
#pragma once

#include <string>

// The filter of the viewer's save dialog. A viewer needs no extension; one the user types stays.
inline constexpr const char* kViewerFilter = "Viewer Applications (*)|*|All Files (*.*)|*.*||";

// Copies the saved project at `projectPath` to obj/temp.sl$ of the app folder, asks for the
// viewer's file name, compiles the resources, links the program and copies what it needs beside
// it, showing progress. A failed step ends the generation with one message that names it; the
// project copy is removed in every case.
void GenerateViewer(const std::string& projectPath);
