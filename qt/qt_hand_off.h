#pragma once

// Hand-offs to the user-interface thread through Qt's event queue: functions posted to one
// object run in the order posted, after the events already waiting.
#include <QObject>
#include <QPointer>

#include "run/hand_off.h"

namespace korrimet {

class QtHandOff : public HandOff {
 public:
  // context lives on the user-interface thread; once it is gone, posted functions are dropped.
  explicit QtHandOff(QObject* context) : context_(context) {}
  void Queue(std::function<void()> fn) override;

 private:
  QPointer<QObject> context_;
};

}  // namespace korrimet
