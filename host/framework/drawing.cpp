#include "drawing.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "com_ptr.h"
#include "dpi_scale.h"
#include "picture_scale.h"

namespace fw {

namespace {

// Larger than any picture of ours; a side beyond it is damage.
constexpr UINT kMostPictureSide = 4096;

common::UniqueGdiObject NewDib(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    common::UniqueGdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
    if (!*bits) return {};
    return bitmap;
}

common::UniqueGdiObject Decode(const void* data, DWORD size) {
    const common::ComApartment apartment;
    common::ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.put_void())))
        return {};
    common::ComPtr<IWICStream> stream;
    common::ComPtr<IWICBitmapDecoder> decoder;
    common::ComPtr<IWICBitmapFrameDecode> frame;
    common::ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), size)) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return {};
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMostPictureSide ||
        height > kMostPictureSide)
        return {};
    void* bits = nullptr;
    common::UniqueGdiObject bitmap = NewDib(static_cast<int>(width), static_cast<int>(height), &bits);
    if (!bitmap) return {};
    const UINT stride = width * 4;
    // A failed copy may leave the rows half written: the picture is then not used.
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) return {};
    // The fourth byte of each pixel is left as it comes; GDI compares whole pixels with a
    // colour (white made transparent through a mask), so it is cleared.
    auto* pixels = static_cast<uint32_t*>(bits);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) pixels[i] &= 0x00FFFFFF;
    GdiFlush();
    return bitmap;
}

}  // namespace

common::UniqueGdiObject LoadPicture(HINSTANCE instance, UINT id) {
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(instance, found) : 0;
    if (!data || size == 0) return {};
    return Decode(data, size);
}

common::UniqueGdiObject LoadPictureForDpi(HINSTANCE instance, UINT id, UINT scaleStep, int dpi, bool opaque) {
    const int scale = core::PictureScaleFor(dpi);
    UINT drawnId = id;
    for (size_t i = 0; i < std::size(core::kPictureScales); ++i)
        if (core::kPictureScales[i] == scale) drawnId = id + static_cast<UINT>(i) * scaleStep;
    common::UniqueGdiObject drawn = LoadPicture(instance, drawnId);
    const SIZE size = BitmapSize(drawn.get());
    if (size.cx == 0) return {};
    const int width = core::PictureLengthAt(size.cx, scale, dpi), height = core::PictureLengthAt(size.cy, scale, dpi);
    if (width == size.cx && height == size.cy) return drawn;
    // Scaled here, not by StretchBlt: GDI's smooth mode differs between systems (Wine
    // repeats pixels), and none of its modes keeps a transparent white pure.
    DIBSECTION section{};
    if (GetObjectA(drawn.get(), sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return {};
    const auto* source = static_cast<const uint32_t*>(section.dsBm.bmBits);
    const std::vector<uint32_t> pixels(source, source + static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    const std::vector<uint32_t> scaled = core::ScalePicture(pixels, size.cx, size.cy, width, height, !opaque);
    if (scaled.empty()) return {};
    void* bits = nullptr;
    common::UniqueGdiObject sized = NewDib(width, height, &bits);
    if (!sized) return {};
    std::copy(scaled.begin(), scaled.end(), static_cast<uint32_t*>(bits));
    GdiFlush();
    return sized;
}

SIZE BitmapSize(HGDIOBJ bitmap) {
    BITMAP info{};
    if (!bitmap || GetObjectA(bitmap, sizeof info, &info) != sizeof info) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

bool DrawBitmap(HDC dc, HGDIOBJ bitmap, int x, int y) {
    const SIZE size = BitmapSize(bitmap);
    if (size.cx == 0 || size.cy == 0) return false;
    common::UniqueDc source(CreateCompatibleDC(dc));
    if (!source) return false;
    HGDIOBJ previous = SelectObject(source.get(), bitmap);
    const bool done = BitBlt(dc, x, y, size.cx, size.cy, source.get(), 0, 0, SRCCOPY) != 0;
    SelectObject(source.get(), previous);
    return done;
}

}  // namespace fw
