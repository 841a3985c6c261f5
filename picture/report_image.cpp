/*
 * Draws lines of text on a copy of a picture that is loaded once, then cuts the copy to fit.
 * ReportImage makes the copy and WriteOnImage changes it in place, so the shared picture keeps its
 * pixels for the next report.
 */
#include "picture/report_image.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside korrimet.
static void InitPictureResources() {
  Q_INIT_RESOURCE(picture);
}

namespace korrimet {
namespace {

constexpr int kLineStep = 15;
constexpr int kDotsPerMetre = 3780;  // 96 dots per inch

QFont ReportFont() {
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setBold(true);
  font.setPixelSize(13);  // 10 points at 96 dots per inch
  return font;
}

}  // namespace

const QImage& StockPicture() {
  static const QImage stock = [] {
    InitPictureResources();
    return QImage(":/pictures/stock_picture.png").convertToFormat(QImage::Format_RGB32);
  }();
  return stock;
}

void WriteOnImage(const std::vector<std::string>& strs, QImage& stockImage) {
  stockImage.setDotsPerMeterX(kDotsPerMetre);
  stockImage.setDotsPerMeterY(kDotsPerMetre);
  {
    QPainter painter(&stockImage);
    painter.setFont(ReportFont());
    painter.setPen(QColor(0, 0, 255));
    painter.setBackgroundMode(Qt::TransparentMode);
    // drawText places the baseline, so the ascent is added to turn a line's top into it.
    const int ascent = QFontMetrics(painter.font(), &stockImage).ascent();
    for (std::size_t k = 0; k < strs.size(); ++k)
      painter.drawText(20, kLineStep * static_cast<int>(k) + 10 + ascent,
                       QString::fromStdString(strs[k]));
  }
  // Three lines give 65 rows: the last starts at 40, its step ends at 55, and 10 rows remain as
  // margin.
  const int height = kLineStep * static_cast<int>(strs.size()) + 20;
  stockImage = stockImage.copy(0, 0, stockImage.width(), height);
}

QImage ReportImage(const std::vector<std::string>& strs) {
  QImage working = StockPicture().copy();
  WriteOnImage(strs, working);
  return working;
}

}  // namespace korrimet
