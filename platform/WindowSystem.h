#pragma once

// freeglut's session. freeglut keeps one per process: it is opened once, by the first
// loop that starts (later ones find it open), and it is over once freeglut has failed
// or its exit handler has closed the display.

/// Opens the window system under `programName`, unless it is open already: false,
/// reported, when there is no display to open. Checks the display itself first, since
/// freeglut exits when it cannot reach it.
bool OpenWindowSystem(const char* programName);

/// true once freeglut is initialised and not failed or closed: only then may glut
/// calls be made.
bool WindowSystemReady();

/// Whether a window manager places our windows, as seen when the window system opened.
bool WindowManagerPlaces();
