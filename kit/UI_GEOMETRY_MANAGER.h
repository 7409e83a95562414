#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <memory>
#include <vector>

class UIW_WINDOW;

/// Constraint flags of attachments.
constexpr int ATCF_LEFT = 0x0001;
constexpr int ATCF_TOP = 0x0002;
constexpr int ATCF_RIGHT = 0x0004;
constexpr int ATCF_BOTTOM = 0x0008;
/// Attach to the opposite side of the reference object (to its right for ATCF_LEFT, below it for
/// ATCF_TOP ...).
constexpr int ATCF_OPPOSITE = 0x0010;
/// Move the object's other edge too (keep its size) instead of stretching it.
constexpr int ATCF_NO_STRETCH = 0x0000;
/// Stretch: move only the attached edge, so the size changes.
constexpr int ATCF_STRETCH = 0x0020;
/// Offset in pixels instead of the object's units.
constexpr int ATCF_PIXEL = 0x0040;

/// Constraint flags of dimension bounds.
constexpr int DNCF_WIDTH = 0x0001;
constexpr int DNCF_HEIGHT = 0x0002;

/// Constraint flags of relative constraints.
constexpr int RLCF_LEFT = 0x0001;
constexpr int RLCF_TOP = 0x0002;
constexpr int RLCF_RIGHT = 0x0004;
constexpr int RLCF_BOTTOM = 0x0008;
/// Centre the object horizontally on the fraction of the width (with RLCF_LEFT: its left edge
/// there).
constexpr int RLCF_HORIZONTAL_CENTER = 0x0010;
/// Centre the object vertically on the fraction of the height.
constexpr int RLCF_VERTICAL_CENTER = 0x0020;
/// Stretch instead of moving (RLCF_RIGHT / RLCF_BOTTOM move only that edge).
constexpr int RLCF_STRETCH = 0x0040;

/// One layout rule applied to one object of the managed window.
class UI_CONSTRAINT {
  public:
    virtual ~UI_CONSTRAINT() = default;
    /// Moves or sizes the object's pixel rectangle inside the client (width x height pixels).
    virtual void Apply(UI_REGION& rect, int clientWidth, int clientHeight) const = 0;
    /// The constrained object.
    UI_WINDOW_OBJECT* Object() const { return object_; }

  protected:
    explicit UI_CONSTRAINT(UI_WINDOW_OBJECT* object) : object_(object) {}
    /// Pixels of an offset in the object's units (ATCF_PIXEL aside).
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    UI_WINDOW_OBJECT* object_;
};

/// Attaches a side of the object to a side of the window (reference null) or of another object,
/// with an offset.
class UI_ATTACHMENT : public UI_CONSTRAINT {
  public:
    UI_ATTACHMENT(UI_WINDOW_OBJECT* object, UI_WINDOW_OBJECT* reference, int flags, int offset);
    void Apply(UI_REGION& rect, int clientWidth, int clientHeight) const override;

  private:
    UI_WINDOW_OBJECT* reference_;
    int flags_;
    int offset_;
};

/// Bounds the width or the height of the object between minimum and maximum, in its units (0 =
/// unbounded).
class UI_DIMENSION_CONSTRAINT : public UI_CONSTRAINT {
  public:
    UI_DIMENSION_CONSTRAINT(UI_WINDOW_OBJECT* object, int flags, int minimum, int maximum);
    void Apply(UI_REGION& rect, int clientWidth, int clientHeight) const override;

  private:
    int flags_;
    int minimum_;
    int maximum_;
};

/// Places an edge or the centre of the object at numerator / denominator of the window's width or
/// height, plus an offset.
class UI_RELATIVE_CONSTRAINT : public UI_CONSTRAINT {
  public:
    UI_RELATIVE_CONSTRAINT(UI_WINDOW_OBJECT* object, int flags, int numerator,
                           int denominator = 100, int offset = 0);
    void Apply(UI_REGION& rect, int clientWidth, int clientHeight) const override;

  private:
    int flags_;
    int numerator_;
    int denominator_;
    int offset_;
};

/// The layout of a window's children by constraints, applied in the order added whenever the window
/// is shown or resized. Add it to the window like a child; it owns its constraints.
class UI_GEOMETRY_MANAGER : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UI_GEOMETRY_MANAGER();
    ~UI_GEOMETRY_MANAGER() override;
    /// Adds a constraint (owned from now on); answers the manager for chaining.
    UI_GEOMETRY_MANAGER& Add(UI_CONSTRAINT* constraint);
    UI_GEOMETRY_MANAGER& operator+(UI_CONSTRAINT* constraint) { return Add(constraint); }
    /// Applies every constraint to the children of the window it belongs to, for a client of width
    /// x height pixels.
    void Apply(int clientWidth, int clientHeight);
    /// Number of constraints.
    int Count() const { return static_cast<int>(constraints_.size()); }

  private:
    std::vector<std::unique_ptr<UI_CONSTRAINT>> constraints_;
};
