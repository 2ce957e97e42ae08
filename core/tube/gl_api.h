#pragma once
// OpenGL 1.1 for the tube code without pulling in windows.h: the Windows GL header
// needs only these two macros from it.
#if defined(_WIN32)
#ifndef APIENTRY
#define APIENTRY __stdcall
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#endif
#endif
#include <GL/gl.h>
