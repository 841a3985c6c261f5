#include "charts/chart_file.h"

#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <stdexcept>

namespace korrimet {
namespace {

// A chart's items only paint inside a scene; the scene must not delete the caller's charts.
void Render(const std::vector<QChart*>& charts, QSize each, QPaintDevice& device) {
  QGraphicsScene scene;
  for (std::size_t i = 0; i < charts.size(); ++i) {
    charts[i]->resize(each);
    charts[i]->setPos(0, static_cast<qreal>(i) * each.height());
    scene.addItem(charts[i]);
  }
  const QRectF area(0, 0, each.width(), each.height() * static_cast<qreal>(charts.size()));
  scene.setSceneRect(area);
  {
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, area, area);
  }
  for (QChart* chart : charts) scene.removeItem(chart);
}

}  // namespace

std::string ChartBytes(const std::vector<QChart*>& charts, QSize each, ChartFormat format) {
  const QSize whole(each.width(), each.height() * static_cast<int>(charts.size()));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (format == ChartFormat::kSvg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(whole);
    svg.setResolution(96);  // so that the physical size is that many CSS pixels
    svg.setViewBox(QRect(QPoint(0, 0), whole));
    svg.setTitle("Korrimet charts");
    Render(charts, each, svg);
  } else {
    QImage image(whole, QImage::Format_ARGB32);
    image.fill(Qt::white);
    Render(charts, each, image);
    // An image too large for the memory at hand is null, and a null image saves nothing.
    if (!image.save(&buffer, "PNG"))
      throw std::runtime_error("the chart could not be made as a PNG image of " +
                               std::to_string(whole.width()) + " x " +
                               std::to_string(whole.height()) + " pixels");
  }
  return buffer.data().toStdString();
}

}  // namespace korrimet
