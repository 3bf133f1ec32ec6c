#pragma once
// 8-bit RGBA pictures on the CPU side: textures before upload and frames read back.
#include <cstdint>
#include <string>
#include <vector>

namespace nr::gfx {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    static Image filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
};

// Decodes PNG (and the other formats stb_image knows). Refuses pictures above 8192 x 8192.
bool loadImageFile(const std::string& path, Image& out, std::string* error);
bool decodeImage(const std::uint8_t* bytes, size_t size, Image& out, std::string* error);
bool savePng(const std::string& path, const Image& image, std::string* error);
// A bilinear copy at another size (a frame drawn below the display's resolution, shown at it).
Image resized(const Image& image, int width, int height);

// Mean colour over a rectangle (clamped to the picture), each channel 0..255.
struct PixelStats {
    double r = 0, g = 0, b = 0, a = 0;
    double maxLuma = 0;        // brightest pixel, 0..255
    double lumaStdDev = 0;     // spread of brightness: a flat picture has none
};
PixelStats measure(const Image& image, int x = 0, int y = 0, int w = -1, int h = -1);

}  // namespace nr::gfx
