// The picture report on Windows: its size and text, the bitmap the clipboard gets, and the
// JPEG file's coding (baseline, quality 90).
#include "win32/picture_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstring>

#include "text/wide_text.h"
#include "win32/clipboard_win32.h"

namespace korrimet {
namespace {

// The pixel at (x, y) as red, green, blue.
std::array<int, 3> Pixel(const ReportPicture& p, int x, int y) {
  const std::uint8_t* bgr = p.bgr.data() + (std::size_t(y) * p.width + x) * 3;
  return {bgr[2], bgr[1], bgr[0]};
}

bool BlueInRow(const ReportPicture& p, int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = 20; x < 200; ++x) {
      const auto [r, g, b] = Pixel(p, x, y);
      if (b > 200 && r < 60 && g < 60) return true;
    }
  return false;
}

TEST(ReportPicture, LinesInBlueOnTheStockPictureCutToTheirHeight) {
  const struct { int lines, height; } cases[] = {{13, 215}, {48, 740}};
  for (const auto& c : cases) {
    const std::vector<std::string> lines(std::size_t(c.lines), "1  (1,506,333.3   ) ---> 2");
    const ReportPicture p = DrawReportPicture(lines);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, c.height);
    // The last line's glyphs, and the light stock picture above the first.
    EXPECT_TRUE(BlueInRow(p, 15 * (c.lines - 1) + 10, 15 * c.lines + 10)) << c.lines;
    const auto [r, g, b] = Pixel(p, 5, 2);
    EXPECT_GT(r, 150);
    EXPECT_GT(b, r);
  }
  // A second copy starts again from the untouched stock picture.
  EXPECT_EQ(DrawReportPicture({"x"}).bgr, DrawReportPicture({"x"}).bgr);
  EXPECT_FALSE(BlueInRow(DrawReportPicture({}), 0, 20));
}

TEST(ReportPicture, ClipboardBitmapIsBottomUpTwentyFourBit) {
  const ReportPicture p = DrawReportPicture({"Korrimet: 0.1.0"});
  const std::string dib = DibBytes(p);
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 800);
  EXPECT_EQ(header.biHeight, 35);  // positive: bottom-up
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
  ASSERT_EQ(dib.size(), sizeof header + 800u * 3 * 35);
  // The file's last row is the picture's first.
  EXPECT_EQ(std::memcmp(dib.data() + sizeof header + 800 * 3 * 34, p.bgr.data(), 800 * 3), 0);
}

// The quantisation table that follows a DQT marker, in the file's (zigzag) order.
std::string FirstTable(const std::string& jpeg) {
  const auto at = jpeg.find("\xFF\xDB");
  return at == std::string::npos ? std::string() : jpeg.substr(at + 5, 64);
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(ReportPicture, JpegIsBaselineAtQualityNinety) {
  const std::string jpeg = JpegBytes(DrawReportPicture({"Korrimet"}));
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  EXPECT_NE(jpeg.find("\xFF\xC0"), std::string::npos);  // baseline frame
  EXPECT_EQ(jpeg.find("\xFF\xC2"), std::string::npos);  // no progressive one
  // Wine 8's encoder takes no ImageQuality and writes libjpeg's default, 75.
  if (UnderWine()) GTEST_SKIP() << "Wine's JPEG encoder ignores the quality; baseline checked";
  // The standard luminance table scaled to quality 90: 16 11 12 14 12 10 16 14 become
  // 3 2 2 3 2 2 3 3.
  EXPECT_EQ(FirstTable(jpeg).substr(0, 8), std::string("\3\2\2\3\2\2\3\3", 8));
}

TEST(Clipboard, TextAsUnicodeAndThePictureAsDib) {
  HWND owner =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!OpenClipboard(owner)) GTEST_SKIP() << "no clipboard here (Wine without a desktop)";
  CloseClipboard();
  const std::string text = "Speedup \xc3\xa9 1 vs 2";
  PutClipboardText(owner, text);
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Narrow(static_cast<const wchar_t*>(GlobalLock(data))), text);
  GlobalUnlock(data);
  CloseClipboard();

  const std::string dib = DibBytes(DrawReportPicture({"x"}));
  PutClipboardPicture(owner, dib);
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  data = GetClipboardData(CF_DIB);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::memcmp(GlobalLock(data), dib.data(), sizeof(BITMAPINFOHEADER)), 0);
  GlobalUnlock(data);
  CloseClipboard();
  DestroyWindow(owner);
}

}  // namespace
}  // namespace korrimet
