/*
 * Turns a captured window image into an RGB PNG through libpng. The pixels are first unpacked into
 * byte rows, then the file is opened and the library writes header, rows and trailer in one call.
 * Errors inside libpng jump back to the set-jump point in writePng, which frees the library's
 * structures and throws HostError.
 */
#include "tools/PngFile.h"

#include "tools/VstHost.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace ovhost
{
namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// libpng reports errors by calling back; this one leaves through the
// library's own jump back into writePng.
[[noreturn]] void failWrite(png_structp png, png_const_charp)
{
    // libpng requires that an error handler never returns. The value 1 is what setjmp yields on
    // the way back, sending writePng into its failure branch.
    png_longjmp(png, 1);
}
} // namespace

void writePng(const std::string& path, const WindowImage& image)
{
    const int width = image.width();
    const int height = image.height();

    // Every row is converted before libpng is called, so nothing that
    // needs destroying is created between its set-jump and a failure.
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        auto& row = rows[static_cast<std::size_t>(y)];
        row.reserve(static_cast<std::size_t>(width) * 3);
        for (int x = 0; x < width; ++x)
        {
            const auto rgb = image.pixel(x, y);
            // The cast keeps the low eight bits, so 0x12A0FF gives 0x12, then 0xA0 out of 0x12A0,
            // then 0xFF.
            row.push_back(static_cast<png_byte>(rgb >> 16));
            row.push_back(static_cast<png_byte>(rgb >> 8));
            row.push_back(static_cast<png_byte>(rgb));
        }
    }
    // These point into the row buffers, so rows must not be changed or resized until the image is
    // written.
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());

    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr)
        throw HostError("cannot write " + path);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failWrite, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr)
    {
        // Copes with either pointer being null, so one call serves both failures.
        png_destroy_write_struct(&png, &info);
        throw HostError("cannot start writing " + path);
    }

    // Gives 0 when first passed and 1 when failWrite jumps back. It has to precede the libpng
    // calls below, since their errors land here.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        throw HostError("cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
}
} // namespace ovhost
