// Test helpers for pictures: a PNG file decoded with libpng into RGB pixels, and the comparison
// of two screen pictures cell by cell (9x16 pixels a cell), naming the cells that differ.
#pragma once

#include <cstdint>
#include <cstring>
#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen_picture.h"

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // three bytes a pixel, row by row

    const uint8_t* pixel(int x, int y) const {
        return &rgb[static_cast<size_t>((y * width + x) * 3)];
    }
};

inline DecodedPng readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    }
    image.format = PNG_FORMAT_RGB;
    DecodedPng decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + path + ": " + message);
    }
    return decoded;
}

// "row R, column C" (1-based) for each screen cell whose pixels differ; a picture of another
// size differs as a whole.
inline std::vector<std::string> differingCells(const DecodedPng& expected,
                                               const DecodedPng& actual) {
    if (expected.width != actual.width || expected.height != actual.height) {
        return {"size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
                " instead of " + std::to_string(expected.width) + "x" +
                std::to_string(expected.height)};
    }
    std::vector<std::string> cells;
    for (int row = 0; row * screentools::picture::kCellHeight < expected.height; ++row) {
        for (int column = 0; column * screentools::picture::kCellWidth < expected.width; ++column) {
            bool same = true;
            for (int line = 0; line < screentools::picture::kCellHeight && same; ++line) {
                const int y = row * screentools::picture::kCellHeight + line;
                const int x = column * screentools::picture::kCellWidth;
                same = y >= expected.height ||
                       std::memcmp(expected.pixel(x, y), actual.pixel(x, y),
                                   static_cast<size_t>(screentools::picture::kCellWidth) * 3) == 0;
            }
            if (!same) {
                cells.push_back("row " + std::to_string(row + 1) + ", column " +
                                std::to_string(column + 1));
            }
        }
    }
    return cells;
}

// The first few differing cells, for a failure message.
inline std::string describeCells(const std::vector<std::string>& cells) {
    std::string text = std::to_string(cells.size()) + " cells differ:";
    for (size_t i = 0; i < cells.size() && i < 12; ++i) {
        text += " [" + cells[i] + "]";
    }
    return text + (cells.size() > 12 ? " ..." : "");
}
