#pragma once

#include <cstdint>
#include <string>

#include "platform/windows_system.h"

namespace zondar::win {

// A picture in memory that GDI draws on: 32 bits a pixel (blue, green, red, unused), the top
// row first, with a device context of its own.
class Picture {
public:
    Picture() = default;
    // White; empty when the memory for it cannot be had.
    Picture(HDC like, int width, int height);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Empty() const { return dc_ == nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Pixels() const { return pixels_; }
    void FillWhite();

private:
    void Release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Writes `picture` as a PNG file through the Windows Imaging Component; false when it cannot,
// and then no file of that name is left.
bool WritePng(const std::wstring& path, const Picture& picture);

}  // namespace zondar::win
