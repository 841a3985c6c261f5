#include "picture/jpeg_file.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

namespace korrimet {
namespace {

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
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
}

// Where libjpeg puts the encoded bytes; it lives in the caller of Encode, so that its
// values are sound after a jump back into Encode.
struct Destination {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

// False when libjpeg reported an error. Nothing of this frame is read after the jump.
bool Encode(jpeg_compress_struct& cinfo, ErrorManager& errors, Destination& out,
            const QImage& rgb) {
  if (setjmp(errors.jump)) return false;
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out.buffer, &out.size);
  Compress(cinfo, rgb);
  return true;
}

}  // namespace

std::string JpegBytes(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  Destination out;
  const bool encoded = Encode(cinfo, errors, out, rgb);
  jpeg_destroy_compress(&cinfo);
  std::string bytes =
      encoded ? std::string(reinterpret_cast<const char*>(out.buffer), out.size) : std::string();
  std::free(out.buffer);
  if (!encoded) throw std::runtime_error(std::string("JPEG error: ") + errors.message);
  return bytes;
}

}  // namespace korrimet
