/*
 * Scrolls by changing the content's anchored position, from OnDrag while a drag runs and from
 * LateUpdate otherwise. Both rely on Offset, which compares content and view as boxes in the
 * view's units and returns the correction that closes a gap at an end. LateUpdate also measures
 * the drag's speed for the glide after release, and raises onValueChanged by comparing positions
 * between frames, whatever moved the content.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far overshooting content is drawn out: it follows the finger less and less, never a full view.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) {
        return overStretch;
    }
    // An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43 units.
    float pulled = (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
    return overStretch < 0 ? -pulled : pulled;
}

// A critically damped spring towards `target` that takes about `time` seconds; updates `velocity`.
float Spring(float current, float target, float& velocity, float time, float dt) {
    time = std::max(time, 0.0001f);
    float omega = 2 / time;
    float x = omega * dt;
    // Approximates exp(-x), which keeps long frames from blowing the spring up. With time 0.1 and
    // dt 0.016, x is 0.32 and decay about 0.726; content resting 50 units out moves to about 47.9.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return object().GetComponent<RectTransform>();
}

ScrollRect::Box ScrollRect::ViewBox() const {
    RectTransform* view = View();
    if (!view) {
        return {};
    }
    Rect r = view->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Box ScrollRect::ContentBox() const {
    RectTransform* c = content.Get();
    RectTransform* view = View();
    if (!c || !view) {
        return {};
    }
    Mat4 toView = view->transform().worldToLocalMatrix() * c->transform().localToWorldMatrix();
    Box box{Vec2(std::numeric_limits<float>::max()), Vec2(-std::numeric_limits<float>::max())};
    for (Vec3 corner : c->GetLocalCorners()) {
        Vec2 p(toView * Vec4(corner, 1));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    Box viewBox = ViewBox();
    Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float missing = viewBox.size()[a] - box.size()[a];
        // A list of 100 in a view of 300 with its pivot at 1 grows by 200 at the lower end and by
        // nothing at the top, so lining up the ends keeps it at the top.
        if (missing > 0) {
            box.min[a] -= missing * pivot[a];
            box.max[a] += missing * (1 - pivot[a]);
        }
    }
    return box;
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType == Movement::Unrestricted) {
        return offset;
    }
    Box c = ContentBox(), v = ViewBox();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) {
            continue;
        }
        float min = c.min[a] + delta[a], max = c.max[a] + delta[a];
        // The content box is at least as large as the view, so only one end can show a gap. For a
        // view from 0 to 300 and content from 10 to 410 the offset is -10.
        if (min > v.min[a]) {
            offset[a] = v.min[a] - min;
        } else if (max < v.max[a]) {
            offset[a] = v.max[a] - max;
        }
    }
    return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
    Box c = ContentBox(), v = ViewBox();
    Vec2 out(0);
    for (int a = 0; a < 2; ++a) {
        // The length that does not fit: content from -50 to 450 in a view from 0 to 300 hides 200,
        // and the position is 50 / 200 = 0.25. With nothing hidden there is no range to divide by,
        // so the result is 0 or 1.
        float hidden = c.size()[a] - v.size()[a];
        if (hidden <= 0) {
            out[a] = v.min[a] > c.min[a] ? 1.f : 0.f;
        } else {
            out[a] = (v.min[a] - c.min[a]) / hidden;
        }
    }
    return out;
}

// Inverts normalizedPosition for one axis. It bypasses MoveContentTo, so it also moves an axis
// that is switched off for dragging, and it does not limit value to 0..1.
void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    Box box = ContentBox(), v = ViewBox();
    float hidden = box.size()[axis] - v.size()[axis];
    float shift = v.min[axis] - value * hidden - box.min[axis];
    if (std::fabs(shift) > 0.01f) {
        Vec2 p = c->anchoredPosition();
        p[axis] += shift;
        c->SetAnchoredPosition(p);
        velocity_[axis] = 0;
    }
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

void ScrollRect::MoveContentTo(Vec2 anchoredPosition) {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    Vec2 current = c->anchoredPosition();
    if (!horizontal) {
        anchoredPosition.x = current.x;
    }
    if (!vertical) {
        anchoredPosition.y = current.y;
    }
    if (anchoredPosition != current) {
        c->SetAnchoredPosition(anchoredPosition);
    }
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    velocity_ = Vec2(0);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    auto local = view ? view->ScreenToLocal(e.position) : std::nullopt;
    if (!c || !local) {
        return;
    }
    // Measured from where the drag begins, not from the press, so the content does not jump by the
    // drag threshold.
    pointerStart_ = *local;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    auto local = view ? view->ScreenToLocal(e.position) : std::nullopt;
    if (!dragging_ || !c || !local) {
        return;
    }
    Vec2 target = contentStart_ + (*local - pointerStart_);
    Vec2 offset = Offset(target - c->anchoredPosition());
    // Puts the content back at its end; an elastic view then returns a reduced part of the
    // overshoot. As target is computed from the start of the drag, the reduction does not pile up
    // from event to event.
    target += offset;
    if (movementType == Movement::Elastic) {
        Box v = ViewBox();
        for (int a = 0; a < 2; ++a) {
            if (offset[a] != 0) {
                target[a] -= RubberDelta(offset[a], v.size()[a]);
            }
        }
    }
    MoveContentTo(target);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // velocity_ is kept, since LateUpdate needs it for the glide.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    float dt = World().time().unscaledDeltaTime;
    Vec2 position = c->anchoredPosition();
    if (dt > 0 && !dragging_) {
        Vec2 offset = Offset(Vec2(0));
        if (offset != Vec2(0) || velocity_ != Vec2(0)) {
            for (int a = 0; a < 2; ++a) {
                if (!(a == 0 ? horizontal : vertical)) {
                    velocity_[a] = 0;
                    continue;
                }
                if (movementType == Movement::Elastic && offset[a] != 0) {
                    float target = position[a] + offset[a];
                    position[a] = Spring(position[a], target, velocity_[a], elasticity, dt);
                    // The spring only approaches its target, so content that is near and slow is
                    // set on it to come to rest.
                    if (std::fabs(position[a] - target) < 0.01f && std::fabs(velocity_[a]) < 1) {
                        position[a] = target;
                        velocity_[a] = 0;
                    }
                } else if (inertia) {
                    // The power makes the slowing independent of the frame rate: at 0.135, a
                    // sixtieth of a second keeps about 0.967 of the speed.
                    velocity_[a] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[a]) < 1) {
                        velocity_[a] = 0;
                    }
                    position[a] += velocity_[a] * dt;
                } else {
                    velocity_[a] = 0;
                }
            }
            if (movementType == Movement::Clamped) {
                // position is not applied yet, so the step still to be made goes in as the delta.
                Vec2 clamp = Offset(position - c->anchoredPosition());
                position += clamp;
                for (int a = 0; a < 2; ++a) {
                    if (clamp[a] != 0) {
                        velocity_[a] = 0;
                    }
                }
            }
            MoveContentTo(position);
            position = c->anchoredPosition();
        }
    }
    if (dt > 0 && dragging_ && inertia && hasPrevious_) {
        Vec2 measured = (position - previousPosition_) / dt;
        // Moves a sixth of the way to the measured speed at 60 frames per second, and all the way
        // from 0.1 seconds up. A pointer held still before release thus lets the fling die down.
        velocity_ += (measured - velocity_) * std::min(dt * 10, 1.f);
    }
    if (!hasPrevious_ || position != previousPosition_) {
        if (hasPrevious_) {
            // The first frame only records a position. If a listener moves the content here, that
            // shows up as another change in the next frame, because previousPosition_ takes the
            // value read before the call.
            onValueChanged.Invoke(normalizedPosition());
        }
        previousPosition_ = position;
        hasPrevious_ = true;
    }
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content);
    map.Remap(viewport);
}

}  // namespace engine
