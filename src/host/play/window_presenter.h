// The window as the run's presenter (host/core/presenter.h): each frame is
// shown once, and the last one shown is kept for the screenshot key.
#pragma once

#include <memory>

#include "host/core/presenter.h"
#include "host/play/display_loss.h"
#include "host/play/window.h"

namespace host {

class WindowPresenter : public Presenter {
 public:
  explicit WindowPresenter(Window& window) : window_(window), shown_(std::make_unique<emulated::Picture>()) {}

  void show(const Frame& frame, const emulated::Picture& picture) override {
    *shown_ = picture;
    shown_frame_ = frame.number;
    if (!display_lost()) window_.show(picture);
  }
  void hide() override {
    if (!display_lost()) window_.hide();
  }

  // The picture on the window, if any has been shown.
  const emulated::Picture* shown() const { return shown_frame_ > 0 ? shown_.get() : nullptr; }

 private:
  Window& window_;
  std::unique_ptr<emulated::Picture> shown_;
  long shown_frame_ = 0;
};

}  // namespace host
