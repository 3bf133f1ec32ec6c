/*
 * Turns encoded picture bytes into 8-bit RGBA pixels through stb, writes them back as PNG, and
 * offers resizing and colour statistics on the result. Loading a file only gathers its bytes and
 * hands them to the in-memory decoder, so both routes share the same limits and messages. Pixels
 * are packed row after row, four bytes each with no padding, and the functions keep no state
 * between calls.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Private copies of stb: other parts of the engine may carry their own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_EXTRA
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace nr::gfx {

namespace {
// At this limit on both sides the RGBA pixels take 8192 * 8192 * 4 bytes, which is 256 MiB.
constexpr int kMaxSide = 8192;
}

Image Image::filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r; img.rgba[i + 1] = g; img.rgba[i + 2] = b; img.rgba[i + 3] = a;
    }
    return img;
}

bool decodeImage(const std::uint8_t* bytes, size_t size, Image& out, std::string* error) {
    // The 1 GiB cap also keeps the size within int, which stb's length parameter needs.
    if (!bytes || size == 0 || size > (1u << 30)) {
        if (error) *error = "empty or oversized picture data";
        return false;
    }
    int w = 0, h = 0, n = 0;
    // Reads only the header, so a small file that declares huge dimensions is refused before its
    // pixels are allocated.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) {
        if (error) *error = std::string("not a picture: ") + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        if (error) *error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
        return false;
    }
    // The final 4 makes stb expand every format to RGBA. n still reports the file's own channel
    // count, so the copy below must multiply by 4 and not by n.
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = std::string("cannot decode picture: ") + stbi_failure_reason();
        return false;
    }
    // out is first touched here, so a failed decode leaves the caller's picture as it was.
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool loadImageFile(const std::string& path, Image& out, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
        // Stops reading just past the cap; decodeImage then refuses the oversized buffer.
        if (bytes.size() > (1u << 30)) break;
    }
    std::fclose(f);
    std::string why;
    if (!decodeImage(bytes.data(), bytes.size(), out, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return true;
}

bool savePng(const std::string& path, const Image& image, std::string* error) {
    // The writer trusts the dimensions it is given, so a buffer of another length must be turned
    // away first.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "no picture to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

Image resized(const Image& src, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0) return {};
    if (w == src.width && h == src.height) return src;
    Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Maps pixel centres to pixel centres and clamps at the borders. Shrinking height 4 to 2,
        // row 0 gives 0.5 * 4 / 2 - 0.5 = 0.5, an even mix of source rows 0 and 1.
        float fy = std::clamp((y + 0.5f) * src.height / h - 0.5f, 0.0f, float(src.height - 1));
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
        float ty = fy - y0;
        for (int x = 0; x < w; ++x) {
            float fx = std::clamp((x + 0.5f) * src.width / w - 0.5f, 0.0f, float(src.width - 1));
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
            float tx = fx - x0;
            const std::uint8_t *a = src.pixel(x0, y0), *b = src.pixel(x1, y0), *c = src.pixel(x0, y1), *d = src.pixel(x1, y1);
            std::uint8_t* o = out.pixel(x, y);
            for (int k = 0; k < 4; ++k) {
                float top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
                o[k] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
            }
        }
    }
    return out;
}

PixelStats measure(const Image& img, int x0, int y0, int w, int h) {
    PixelStats s;
    if (img.empty()) return s;
    if (w < 0) w = img.width;
    if (h < 0) h = img.height;
    // The far edges are taken before the origin is clamped, so a rectangle starting off the
    // picture is trimmed, not shifted: x0 = -10 with w = 30 covers columns 0 to 19.
    int x1 = std::min(img.width, x0 + w), y1 = std::min(img.height, y0 + h);
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    if (x1 <= x0 || y1 <= y0) return s;
    double n = 0, sumL = 0, sumL2 = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            s.r += p[0]; s.g += p[1]; s.b += p[2]; s.a += p[3];
            double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            s.maxLuma = std::max(s.maxLuma, l);
            sumL += l;
            sumL2 += l * l;
            n += 1;
        }
    s.r /= n; s.g /= n; s.b /= n; s.a /= n;
    double mean = sumL / n;
    // Variance is the mean of squares minus the squared mean: lumas 0 and 100 give 5000 - 2500, a
    // deviation of 50. Rounding can push a flat picture slightly below zero, which the max keeps
    // from becoming NaN.
    s.lumaStdDev = std::sqrt(std::max(0.0, sumL2 / n - mean * mean));
    return s;
}

}  // namespace nr::gfx
