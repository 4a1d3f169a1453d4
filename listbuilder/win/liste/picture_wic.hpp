// WIC's part of decoding a picture, where a test can reach it with a frame of its own: a decoder's own scaled
// path (IWICBitmapSourceTransform, declared here because this MinGW's wincodec.h lacks it), then WIC's scaler
// for the rest of the way to the box.
#pragma once

#include <windows.h>
// After windows.h.
#include <wincodec.h>

#include "core/pictures/picture_facts.hpp"
#include "win/liste/picture.hpp"

namespace orvane {

// A decoder's own scaling, as WIC documents IWICBitmapSourceTransform.
struct DecoderTransform : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                                 WICPixelFormatGUID* format,
                                                 WICBitmapTransformOptions transform, UINT stride, UINT size,
                                                 BYTE* pixels) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                           BOOL* supported) = 0;
};
inline constexpr IID kDecoderTransformId = {
    0x3b16811b, 0x6a43, 0x4ec9, {0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40}};

// The frame fitted to box into picture (its pixels, bitmap and drawn size): through the frame's own scaling
// when it has one that shrinks it, else from its full size. An opaque frame (a JPEG's) is converted after
// scaling, so only the pixels kept are converted. False when any step fails.
bool FitFrame(IWICImagingFactory* factory, IWICBitmapSource* frame, bool opaque, PixelSize box,
              Picture& picture);

}  // namespace orvane
