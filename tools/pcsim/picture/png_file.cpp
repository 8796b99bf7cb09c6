#include "png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace pcsim {

void writePng(const std::string& path, const Picture& picture) {
    png_color colourMap[16];
    for (size_t i = 0; i < kVgaPalette.size(); ++i) {
        colourMap[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw PngError("cannot write " + path + ": " + std::strerror(errno));
    }
    const int written =
        png_image_write_to_stdio(&image, file, 0, picture.pixels.data(), picture.width, colourMap);
    const std::string message = image.message;
    png_image_free(&image);
    int error = 0;
    if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        error = errno ? errno : EIO;
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    // A half-written picture is worse than none.
    if (!written || error != 0) {
        std::remove(path.c_str());
        throw PngError("cannot write " + path + ": " +
                       (!written ? message : std::string(std::strerror(error))));
    }
}

} // namespace pcsim
