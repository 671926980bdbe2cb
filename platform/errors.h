// The errors the platform's components raise.
#pragma once
#include <stdexcept>
#include <string>

// The display could not be initialised.
struct EDXDrawError : std::runtime_error { using std::runtime_error::runtime_error; };
// The MIDI player could not open its file.
struct EMCIDeviceError : std::runtime_error { using std::runtime_error::runtime_error; };
// A file operation failed (open, read, write, close, folder change).
struct EInOutError : std::runtime_error { using std::runtime_error::runtime_error; };
