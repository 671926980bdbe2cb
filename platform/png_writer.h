// A small PNG encoder for screenshots: 8-bit RGB, no filtering, zlib stored
// blocks. No image library needed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDirectDrawSurface;

// Encodes the surface as PNG bytes. Pure; never fails.
std::vector<uint8_t> EncodePng(const TDirectDrawSurface& picture);
// Writes the surface as a PNG file; throws EInOutError naming the path when
// the file cannot be written.
void WritePng(const TDirectDrawSurface& picture, const std::string& path);
