#pragma once
// What the views of windows and controls need of the desktop that shows them: a student's event or a
// timer's tick run through it (so that the model is pushed into the widgets afterwards), the widget
// of another window (the one that owns a window), and the screen's measure of twips in pixels. The desktop implements
// it; the views know nothing more of it.

#include <functional>

class QWidget;

namespace lesson::tk {
class Window;
}  // namespace lesson::tk

namespace lesson::qt {

class ViewHost {
 public:
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  // Runs a model event, then destroys the windows it closed and redraws.
  virtual void Dispatch(const std::function<void()>& event) = 0;
  // Runs a timer's tick like Dispatch, pushing only the state that the model counted as changed.
  virtual void DispatchTick(const std::function<void()>& event) = 0;

  // The widget that shows a model window (nullptr when it has none yet).
  virtual QWidget* WidgetOf(const tk::Window& window) const = 0;

  // Twips to pixels at the screen's logical resolution, and back.
  int ToPixels(float twips) const;
  float ToTwips(int pixels) const;

 protected:
  // Takes the primary screen's logical resolution (96 dots to the inch without a screen).
  ViewHost();
  ~ViewHost() = default;

 private:
  double dpi_ = 96;
};

}  // namespace lesson::qt
