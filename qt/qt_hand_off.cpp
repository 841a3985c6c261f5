/*
 * Posts work to the context's event loop and never runs it inline.
 */
#include "qt/qt_hand_off.h"

namespace korrimet {

void QtHandOff::Queue(std::function<void()> fn) {
  QMetaObject::invokeMethod(context_.data(), std::move(fn), Qt::QueuedConnection);
}

}  // namespace korrimet
