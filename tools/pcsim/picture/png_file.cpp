#include "png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pcsim {

using screentools::kVgaPalette;

namespace {

// Encodes the picture into an open file; returns the reason when it cannot.
std::string encode(FILE* file, const Picture& picture) {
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
    errno = 0;
    const int written =
        png_image_write_to_stdio(&image, file, 0, picture.pixels.data(), picture.width, colourMap);
    const std::string message = image.message;
    png_image_free(&image);
    if (!written) {
        return message;
    }
    if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        return std::strerror(errno ? errno : EIO);
    }
    return "";
}

// Writes straight into something that is not a plain file (a pipe, a terminal, a device).
void writeInPlace(const std::string& path, const Picture& picture) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw PngError("cannot write " + path + ": " + std::strerror(errno));
    }
    std::string failure = encode(file, picture);
    if (std::fclose(file) != 0 && failure.empty()) {
        failure = std::strerror(errno);
    }
    if (!failure.empty()) {
        throw PngError("cannot write " + path + ": " + failure);
    }
}

} // namespace

void writePng(const std::string& path, const Picture& picture) {
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        writeInPlace(path, picture);
        return;
    }
    // A plain file is written beside the target and renamed over it when complete, so that a
    // failure leaves the old picture, or none, rather than half a one.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        throw PngError("cannot write " + path + ": " + std::strerror(errno));
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw PngError("cannot write " + path + ": " + std::strerror(error));
    }
    std::string failure = encode(file, picture);
    if (std::fclose(file) != 0 && failure.empty()) {
        failure = std::strerror(errno);
    }
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = std::strerror(errno);
    }
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        throw PngError("cannot write " + path + ": " + failure);
    }
}

} // namespace pcsim
