/*
 * Draws lines of text over a stock picture kept in the program's resources, and turns such a
 * picture into the bytes of a bitmap or a JPEG. DrawReportPicture decodes the resource, writes on
 * it with GDI and returns a ReportPicture, which DibBytes and JpegBytes each convert independently
 * of the other. Between them the pixels are rows from the top down, three bytes each in blue,
 * green, red order without padding, and all three functions rely on that. Failed imaging calls
 * become a std::runtime_error through Check.
 */
#include "win32/picture_win32.h"

#include <windows.h>
// The imaging component builds on windows.h.
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "text/wide_text.h"

namespace korrimet {
namespace {

constexpr int kStockSide = 800;

// Releases a COM interface on every path.
template <typename T>
class Com {
 public:
  Com() = default;
  // Two holders of one pointer would release it twice.
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  // Lets a holder be passed where a COM call writes its result. It must still be empty, because
  // the old pointer would be overwritten without a Release.
  T** operator&() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// The message names the step and the code, for example "Encoding the picture failed (0x8007000E)".
void Check(HRESULT result, const char* what) {
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    throw std::runtime_error(std::string(what) + " failed (" + code + ")");
  }
}

// COM for this thread, for as long as the picture is made; a thread that has it already
// keeps it.
class ComScope {
 public:
  // S_FALSE, for a thread already initialised in the same mode, counts as success and needs its
  // own CoUninitialize. A thread in another mode makes the call fail, and then nothing may be
  // undone.
  ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

void Factory(Com<IWICImagingFactory>& factory) {
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(&factory)),
        "Starting the Windows Imaging Component");
}

std::vector<std::uint8_t> StockPixels(IWICImagingFactory* factory) {
  HRSRC found = FindResourceW(nullptr, L"STOCK_PICTURE", MAKEINTRESOURCEW(10));  // RCDATA
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  if (!loaded) throw std::runtime_error("The stock picture is missing from the program");
  auto* bytes = static_cast<BYTE*>(LockResource(loaded));
  Com<IWICStream> stream;
  Check(factory->CreateStream(&stream), "Reading the stock picture");
  // The stream reads the resource in place without copying it. That memory stays valid as long as
  // the module is loaded, so nothing has to be freed.
  Check(stream->InitializeFromMemory(bytes, SizeofResource(nullptr, found)),
        "Reading the stock picture");
  Com<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                         &decoder),
        "Decoding the stock picture");
  Com<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, &frame), "Decoding the stock picture");
  Com<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(&converter), "Decoding the stock picture");
  // Whatever format the picture is stored in, the callers get three bytes a pixel.
  Check(converter->Initialize(frame.get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone,
                              nullptr, 0, WICBitmapPaletteTypeCustom),
        "Decoding the stock picture");
  UINT width = 0, height = 0;
  Check(converter->GetSize(&width, &height), "Decoding the stock picture");
  // DrawReportPicture copies a fixed 800 x 800 pixels out of the result, so a smaller picture
  // would be read past its end.
  if (width != kStockSide || height != kStockSide)
    throw std::runtime_error("The stock picture is not 800 x 800 pixels");
  std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
  Check(converter->CopyPixels(nullptr, width * 3, UINT(pixels.size()), pixels.data()),
        "Decoding the stock picture");
  return pixels;
}

}  // namespace

ReportPicture DrawReportPicture(const std::vector<std::string>& lines) {
  // Declared before the COM holders and so destroyed after them: every interface must be released
  // before CoUninitialize.
  ComScope com;
  Com<IWICImagingFactory> factory;
  Factory(factory);
  const std::vector<std::uint8_t> stock = StockPixels(factory.get());

  // A top-down 32-bit section that GDI draws on, starting as a copy of the stock picture.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kStockSide;
  // A negative height puts the top row first in memory, which lets the copies below run straight
  // through without turning the rows round.
  info.bmiHeader.biHeight = -kStockSide;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc || !bitmap) {
    if (dc) DeleteDC(dc);
    throw std::runtime_error("Cannot make the picture");
  }
  auto* quad = static_cast<std::uint8_t*>(bits);
  // Three bytes of colour go into each four-byte pixel: pixel 2 moves from offset 6 to offset 8.
  for (std::size_t i = 0; i < std::size_t(kStockSide) * kStockSide; ++i)
    std::memcpy(quad + 4 * i, stock.data() + 3 * i, 3);

  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HFONT font = CreateFontW(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                           L"Courier New");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 255));
  // The baselines of the layout are 15 pixels apart: the first line starts at y 10, the second at
  // 25. Lines beyond the bottom of the bitmap are clipped.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::wstring line = Widen(lines[k]);
    TextOutW(dc, 20, int(15 * k + 10), line.c_str(), int(line.size()));
  }
  // GDI may batch its drawing, so it has to be flushed before the pixels are read through the
  // pointer.
  GdiFlush();

  ReportPicture picture;
  picture.width = kStockSide;
  // Cuts the picture off below the text: 3 lines give 65 rows, 52 give the full 800, and more
  // lines make it no higher.
  picture.height = std::min<int>(kStockSide, int(15 * lines.size() + 20));
  picture.bgr.resize(std::size_t(picture.width) * picture.height * 3);
  for (std::size_t i = 0; i < std::size_t(picture.width) * picture.height; ++i)
    std::memcpy(picture.bgr.data() + 3 * i, quad + 4 * i, 3);

  // The old objects go back first, because a font or bitmap must not be deleted while it is
  // selected into a device context.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

std::string DibBytes(const ReportPicture& picture) {
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16, while
  // 800 needs 2400 and takes no padding.
  const std::size_t stride = (std::size_t(picture.width) * 3 + 3) & ~std::size_t(3);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = picture.width;
  header.biHeight = picture.height;  // bottom-up, as the clipboard's readers expect
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = DWORD(stride * picture.height);
  // The header is followed directly by the pixels, with no file header before it. 800 x 65 pixels
  // make 40 + 156000 bytes, and the zero fill leaves any padding clean.
  std::string dib(sizeof header + header.biSizeImage, '\0');
  std::memcpy(dib.data(), &header, sizeof header);
  // Turns the rows round: with 65 rows, row 0 is stored as the last, at place 64.
  for (int row = 0; row < picture.height; ++row)
    std::memcpy(dib.data() + sizeof header + stride * (picture.height - 1 - row),
                picture.bgr.data() + std::size_t(row) * picture.width * 3,
                std::size_t(picture.width) * 3);
  return dib;
}

std::string JpegBytes(const ReportPicture& picture) {
  ComScope com;
  Com<IWICImagingFactory> factory;
  Factory(factory);
  Com<IStream> memory;
  // TRUE hands the memory block to the stream, which frees it on its release, so the bytes are
  // copied into the string before the function ends.
  Check(CreateStreamOnHGlobal(nullptr, TRUE, &memory), "Encoding the picture");
  Com<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder),
        "Encoding the picture");
  Check(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache), "Encoding the picture");
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(&frame, &options), "Encoding the picture");
  PROPBAG2 name{};
  name.pstrName = const_cast<wchar_t*>(L"ImageQuality");
  VARIANT quality;
  VariantInit(&quality);
  quality.vt = VT_R4;
  quality.fltVal = 0.90f;
  // The quality has to be in the property bag before the frame is initialised with it.
  Check(options->Write(1, &name, &quality), "Setting the picture's quality");
  Check(frame->Initialize(options.get()), "Encoding the picture");
  Check(frame->SetSize(UINT(picture.width), UINT(picture.height)), "Encoding the picture");
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // The encoder may replace format with the nearest one it supports; the pixels would then no
  // longer match it, hence the comparison.
  Check(frame->SetPixelFormat(&format), "Encoding the picture");
  if (format != GUID_WICPixelFormat24bppBGR)
    throw std::runtime_error("The JPEG encoder does not take 24-bit pixels");
  Check(frame->WritePixels(UINT(picture.height), UINT(picture.width) * 3, UINT(picture.bgr.size()),
                           const_cast<BYTE*>(picture.bgr.data())),
        "Encoding the picture");
  // The frame has to be committed before the encoder, and only then is the stream complete.
  Check(frame->Commit(), "Encoding the picture");
  Check(encoder->Commit(), "Encoding the picture");

  HGLOBAL global = nullptr;
  Check(GetHGlobalFromStream(memory.get(), &global), "Encoding the picture");
  STATSTG stat{};
  // The block may be larger than what was written to it, so the length is taken from the stream.
  Check(memory->Stat(&stat, STATFLAG_NONAME), "Encoding the picture");
  const auto* bytes = static_cast<const char*>(GlobalLock(global));
  std::string jpeg(bytes, std::size_t(stat.cbSize.QuadPart));
  GlobalUnlock(global);
  return jpeg;
}

}  // namespace korrimet
