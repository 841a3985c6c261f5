/*
 * Converts an image to packed RGB and feeds it to libjpeg row by row into a C file. libjpeg's
 * fatal errors jump back into WriteJpeg, which frees the compressor and throws; the file is closed
 * by its owner on every way out.
 */
#include "report/jpeg_file.h"

#include <jpeglib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace korrimet {
namespace {

// base must stay the first member: libjpeg keeps a pointer to it, and ErrorExit casts that pointer
// back to the whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg reports errors by calling this; it must not return.
void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  errors->base.format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Kept out of the function that calls setjmp, so that no object with a destructor lives
// across the jump.
void Compress(jpeg_compress_struct& cinfo, const QImage& rgb) {
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are fetched one at a time because QImage may pad each to a four-byte boundary. The cast
    // is for libjpeg's non-const row type.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
}

}  // namespace

void WriteJpeg(const QImage& image, const std::string& fileName) {
  // The format's three bytes per pixel match the component count and colour space set in Compress.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "wb"));
  if (!file)
    throw std::runtime_error("Cannot create file \"" + fileName + "\". " + std::strerror(errno));

  jpeg_compress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  // setjmp gives 0 at first and 1 when ErrorExit jumps back. The image and the file are built
  // before it, so the jump skips no destructor of theirs.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    throw std::runtime_error(std::string("JPEG error: ") + errors.message);
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file.get());
  Compress(cinfo, rgb);
  jpeg_destroy_compress(&cinfo);
  // stdio may still hold the last bytes, so a write error can first appear at this flush.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
    throw std::runtime_error("Cannot write file \"" + fileName + "\". " + std::strerror(errno));
}

}  // namespace korrimet
