#pragma once

// OpenGL's entry points that the scene and the host call, from the system
// folder's opengl32.dll: true when the DLL and every one of them are there.
// Before, and after a load that failed, each does nothing and answers 0, as
// opengl32 does with no context current.
//
// The Windows build imports nothing from opengl32: its calls go through
// slots named as the import table's would be (__imp_glBegin), which this
// fills. A GL call added anywhere needs its row in gl_entry_points.cpp; the
// link names the slot that is missing.
bool loadOpenGL();
