#pragma once

#include "application.h"
#include "files.h"

// The main window description: the checker's window with its three status fields, their
// captions and the Recheck button, the main menu, and the delegate, which reads the disk
// through files and whose five properties are connected to the window's objects.
platform::LoadedWindow loadMainWindow(platform::FileManager files = platform::FileManager{});
