/*
 * Checks the report picture by its pixels and size, and the JPEG made from it by its header alone.
 * Lines() supplies report text of a chosen length, ReportImage() paints it, and BlueRowsBetween()
 * finds where the blue text landed. JpegBytes() then encodes such a picture, and libjpeg reads
 * back its size, coding mode and quantisation tables.
 */
#include "picture/report_image.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>

#include "picture/jpeg_file.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

// Index 11 is the column heading, so a count above 12 ends in a pair line: Lines(13) has exactly
// one below the heading.
std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int k = 0; k < count; ++k)
    lines.push_back(k == 11
                        ? "                Engine# (NPS)                     Speedup     Sp     "
                          "Conf. 99%    S.S."
                        : "2  (2,345,678.9   ) ---> 1  (2,300,000.0   ) --->  1.986%  12,345.6");
  return lines;
}

// Low red and green are required as well, because the light background has blue near 251 itself,
// with red and green near 218, and would pass on blue alone.
bool Blue(QRgb pixel) {
  return qBlue(pixel) > 200 && qRed(pixel) < 120 && qGreen(pixel) < 120;
}

int BlueRowsBetween(const QImage& image, int top, int bottom) {
  int rows = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Blue(image.pixel(x, y))) {
        // One blue pixel settles the row; without the break a row would count once per pixel.
        ++rows;
        break;
      }
  return rows;
}

TEST(ReportImage, StockPictureIsLightAndBlueViolet) {
  const QImage& stock = StockPicture();
  ASSERT_EQ(stock.size(), QSize(800, 800));
  long r = 0, g = 0, b = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 800; ++x) {
      r += qRed(stock.pixel(x, y));
      g += qGreen(stock.pixel(x, y));
      b += qBlue(stock.pixel(x, y));
    }
  EXPECT_NEAR(r / 80000.0, 218, 8);
  EXPECT_NEAR(g / 80000.0, r / 80000.0, 1);
  EXPECT_NEAR(b / 80000.0, 251, 6);
}

TEST(ReportImage, HeightFollowsTheLinesAndTextStartsAtItsCell) {
  const QImage two = ReportImage(Lines(13));
  EXPECT_EQ(two.size(), QSize(800, 215));
  EXPECT_EQ(BlueRowsBetween(two, 0, 10), 0);
  EXPECT_GT(BlueRowsBetween(two, 10, 25), 5);
  EXPECT_GT(BlueRowsBetween(two, 190, 205), 5);  // the pair line
  EXPECT_EQ(BlueRowsBetween(two, 207, 215), 0);
  for (int y = 0; y < 215; ++y)
    for (int x = 0; x < 19; ++x) ASSERT_FALSE(Blue(two.pixel(x, y))) << x << "," << y;

  const QImage nine = ReportImage(Lines(48));
  EXPECT_EQ(nine.size(), QSize(800, 740));
  EXPECT_GT(BlueRowsBetween(nine, 715, 730), 5);
}

TEST(ReportImage, EveryCopyStartsFromTheUntouchedStockPicture) {
  const QImage first = ReportImage(Lines(13));
  const QImage second = ReportImage(Lines(13));
  EXPECT_EQ(first, second);
  EXPECT_EQ(StockPicture().height(), 800);
}

// The quantisation tables of libjpeg's quality 90 with baseline tables forced.
std::vector<unsigned> Quality90(const unsigned (&base)[64]) {
  std::vector<unsigned> table;
  // Quality 90 scales by 200 - 2 * 90 = 20 percent, and the 50 rounds to nearest: 16 gives 370 /
  // 100 = 3, and 99 gives 2030 / 100 = 20.
  for (unsigned v : base) table.push_back(std::clamp((v * 20 + 50) / 100, 1u, 255u));
  return table;
}

TEST(JpegFile, BaselineColourQuality90) {
  const unsigned luminance[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                  58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                  22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                  77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                  103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
  const unsigned chrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  const std::string bytes = JpegBytes(ReportImage(Lines(13)));
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  // libjpeg reads from bytes in place, so the string must outlive the reading.
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  EXPECT_EQ(cinfo.image_width, 800u);
  EXPECT_EQ(cinfo.image_height, 215u);
  EXPECT_EQ(cinfo.num_components, 3);
  EXPECT_FALSE(cinfo.progressive_mode);
  EXPECT_FALSE(cinfo.arith_code);
  // Reading the header has already loaded both tables: 0 for luminance, 1 for chrominance, in the
  // same row order as the arrays above.
  for (int t = 0; t < 2; ++t) {
    ASSERT_NE(cinfo.quant_tbl_ptrs[t], nullptr);
    const auto expected = Quality90(t == 0 ? luminance : chrominance);
    for (int i = 0; i < 64; ++i)
      EXPECT_EQ(cinfo.quant_tbl_ptrs[t]->quantval[i], expected[i]) << t << " " << i;
  }
  jpeg_destroy_decompress(&cinfo);
}

}  // namespace
}  // namespace korrimet
