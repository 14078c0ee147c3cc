/*
 * Creates a 32-bit top-down bitmap whose pixels GDI can draw into through the picture's own memory
 * device context and the code can read directly, and writes such a picture to a PNG file through
 * the Windows Imaging Component. Picture owns three handles: the context, the bitmap, and the
 * object that the bitmap displaced when it was selected. Release puts that object back before
 * deleting the context and then the bitmap, and a move hands every handle over, leaving the source
 * empty. WritePng refuses an empty picture, lets EncodePng turn each row into 24-bit
 * blue-green-red bytes, and deletes the file when encoding fails.
 */
#include "win/picture.h"

#include <wincodec.h>

#include <utility>
#include <vector>

namespace zondar::win {

Picture::Picture(HDC like, int width, int height) {
    // A zero or negative side leaves every handle null, so Empty reports true and the destructor
    // releases nothing.
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // With a negative height, row y starts at pixels_ + y * width, which is how EncodePng reads
    // the rows.
    info.bmiHeader.biHeight = -height;  // the top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The bits belong to the section and are freed with the bitmap, so pixels_ is valid only while
    // bitmap_ lives.
    bitmap_ = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) return;
    dc_ = CreateCompatibleDC(like);
    // Without a context the bitmap is deleted at once, so an empty picture never holds a handle.
    if (dc_ == nullptr) {
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
        return;
    }
    // old_ is kept so that Release can select it back; a bitmap still selected into a context is
    // not freed by DeleteObject.
    old_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    FillWhite();
}

Picture::~Picture() { Release(); }

// The source is left empty, so its destructor frees none of the handles that now belong here.
Picture::Picture(Picture&& other) noexcept
    : dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      old_(std::exchange(other.old_, nullptr)),
      pixels_(std::exchange(other.pixels_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        // Drops this picture's own handles before taking the other's; the self check keeps a
        // picture from releasing what it would then take.
        Release();
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        old_ = std::exchange(other.old_, nullptr);
        pixels_ = std::exchange(other.pixels_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

// The order is fixed: the bitmap is unselected, then the context is deleted, and only then the
// bitmap itself.
void Picture::Release() {
    if (dc_ != nullptr) {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    pixels_ = nullptr;
    width_ = height_ = 0;
}

void Picture::FillWhite() {
    if (dc_ == nullptr) return;
    // GDI may still be drawing into the bits; it finishes first.
    GdiFlush();
    // The size_t product avoids int overflow; 50000 by 50000 is 2.5e9 pixels, past INT_MAX.
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // Blue, green and red bytes at 255, and the unused byte at 0.
    std::fill(pixels_, pixels_ + count, 0x00FFFFFFu);
}

namespace {

// Releases a COM interface when it goes.
template <typename Interface>
class Com {
public:
    // Out gives a creation call the address to fill; the destructor releases whatever was put
    // there.
    Com() = default;
    ~Com() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    Interface** Out() { return &pointer_; }

private:
    Interface* pointer_ = nullptr;
};

bool EncodePng(const std::wstring& path, const Picture& picture) {
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())))) {
        return false;
    }
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    // The || chain stops at the first failure; each Com then releases what had been made when the
    // function returns.
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.Out(), options.Out())) ||
        FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(picture.Width()),
                              static_cast<UINT>(picture.Height())))) {
        return false;
    }
    // Three bytes a pixel, which every PNG encoder takes: the picture has no transparency.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may replace the format with one the encoder prefers; any format other than
    // 24-bit BGR is refused, because the rows below are packed only that way.
    if (FAILED(frame->SetPixelFormat(&format)) ||
        !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        return false;
    }
    // Drawing that GDI has queued reaches the bits before they are read.
    GdiFlush();
    const UINT stride = static_cast<UINT>(picture.Width()) * 3;
    std::vector<BYTE> row(stride);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* pixel =
            picture.Pixels() + static_cast<std::size_t>(y) * picture.Width();
        for (int x = 0; x < picture.Width(); ++x) {
            // The bytes go out blue, green, red; 0x00336699 gives 0x99, 0x66, 0x33, and the unused
            // top byte is dropped.
            row[3 * x] = static_cast<BYTE>(pixel[x]);
            row[3 * x + 1] = static_cast<BYTE>(pixel[x] >> 8);
            row[3 * x + 2] = static_cast<BYTE>(pixel[x] >> 16);
        }
        // One row per call, with a stride of three bytes per pixel; a width of 10 gives 30.
        if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) return false;
    }
    // The frame is committed before the encoder, which finishes the file.
    if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return false;
    // A stream on a file may have nothing more to commit.
    const HRESULT flushed = stream->Commit(STGC_DEFAULT);
    // E_NOTIMPL counts as success.
    return SUCCEEDED(flushed) || flushed == E_NOTIMPL;
}

}  // namespace

bool WritePng(const std::wstring& path, const Picture& picture) {
    // No file is opened for an empty picture, so nothing needs deleting.
    if (picture.Empty()) return false;
    if (EncodePng(path, picture)) return true;
    // Half a picture is no picture.
    DeleteFileW(path.c_str());
    return false;
}

}  // namespace zondar::win
