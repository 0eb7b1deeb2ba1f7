/*
 * Places a UI element by comparing what its last placement used with what holds now, and
 * recomputing only on a difference. Sync does this work: getters that depend on the placement call
 * it first, and setters run it before changing a field and again, forced, afterwards. It reaches
 * up to the ancestors through the parent's version and down to the children when the rectangle
 * changed.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Object.h"

namespace engine {

namespace {
bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

RectTransform& RectTransform::Of(Object& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        return *rt;
    }
    return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Sync();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->object().GetComponent<RectTransform>() : nullptr;
}

// The point, in the parent's local units, that the anchored position is measured from. With a
// parent from x = -100 to 100, anchors 0 and 1 and pivot 0.25 it is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    Vec2 along = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return Vec2(parent.x, parent.y) + Vec2(parent.width, parent.height) * along;
}

// The pivot is the local origin: in a parent 200 wide, anchors 0 and 1, size delta -20 and pivot
// 0.5 give a width of 180 starting at x = -90.
Rect RectTransform::ComputeRect(const Rect& parent) const {
    Vec2 size = Vec2(parent.width, parent.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Sync(bool force) const {
    if (syncing_) {
        return;  // a child asking for our rectangle while we place it: rect_ is already current
    }
    Transform& t = transform();
    const RectTransform* parent = parentRect();
    // Asking for the version syncs the parent first, and through it the ancestors, so
    // parent->rect_ can be read directly below. Versions start at 1, which leaves 0 for having no
    // parent rectangle.
    uint64_t parentVersion = parent ? parent->rectVersion() : 0;
    Vec3 local = t.localPosition();
    if (!force && placed_ && t.parent() == placedParent_ && local == placedLocal_ &&
        parent == placedParentRect_ && parentVersion == placedParentVersion_) {
        return;
    }
    syncing_ = true;
    Rect parentRect = parent ? parent->rect_ : Rect{};

    if (!placed_) {
        // A new element stays where its Transform already put it.
        anchoredPosition_ = Vec2(local) - AnchorReference(parentRect);
    } else if (t.parent() != placedParent_) {
        if (local != placedLocal_) {
            anchoredPosition_ = Vec2(local) - AnchorReference(parentRect);
        }
    } else if (local != placedLocal_) {
        anchoredPosition_ += Vec2(local) - Vec2(placedLocal_);
    }

    Rect r = ComputeRect(parentRect);
    bool rectChanged = !Same(r, rect_);
    if (rectChanged) {
        // Rectangle and version are written before the Transform moves, because a read during that
        // move gets them as they are: syncing_ stops a nested Sync.
        rect_ = r;
        ++rectVersion_;
    }
    Vec3 wanted(AnchorReference(parentRect) + anchoredPosition_, local.z);
    if (wanted != local) {
        t.SetLocalPosition(wanted);
    }
    placed_ = true;
    placedParent_ = t.parent();
    placedParentRect_ = parent;
    placedParentVersion_ = parentVersion;
    placedLocal_ = wanted;
    syncing_ = false;
    // A mere move needs no pass over the children, since their anchors refer to this rectangle in
    // local units, which stayed the same.
    if (rectChanged) {
        PlaceChildren();
    }
}

void RectTransform::PlaceChildren() const {
    for (Transform* child : transform().children()) {
        if (auto* rt = child->object().GetComponent<RectTransform>()) {
            rt->Sync();
        }
    }
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

Rect RectTransform::rect() const {
    Sync();
    return rect_;
}

Vec2 RectTransform::size() const {
    Rect r = rect();
    return {r.width, r.height};
}

uint64_t RectTransform::rectVersion() const {
    Sync();
    return rectVersion_;
}

// The first Sync settles a pending Transform move, or the very first placement, under the old
// values; the setters below keep the same order. Without it the forced Sync would add that move to
// a newly set anchored position, or overwrite it from the Transform.
void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    anchorMin_ = v;
    Sync(true);
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    anchorMax_ = v;
    Sync(true);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Sync(true);
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivot_ = v;
    Sync(true);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchoredPosition_ = v;
    Sync(true);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDelta_ = v;
    Sync(true);
}

void RectTransform::Set(const RectPlacement& p) {
    Sync();
    anchorMin_ = p.anchorMin;
    anchorMax_ = p.anchorMax;
    pivot_ = p.pivot;
    anchoredPosition_ = p.anchoredPosition;
    sizeDelta_ = p.sizeDelta;
    Sync(true);
}

void RectTransform::Stretch() {
    // The pivot is passed on because RectPlacement's default of 0.5 would otherwise replace it.
    Set({.anchorMin = {0, 0},
         .anchorMax = {1, 1},
         .pivot = pivot_,
         .anchoredPosition = {0, 0},
         .sizeDelta = {0, 0}});
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // offsetMin() has already synced. Moving this corner by 10 with pivot 0.25 takes 10 off the
    // size and moves the pivot by 7.5, which leaves the opposite corner in place.
    Vec2 shift = v - offsetMin();
    sizeDelta_ -= shift;
    anchoredPosition_ += shift * (Vec2(1) - pivot_);
    Sync(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 shift = v - offsetMax();
    sizeDelta_ += shift;
    anchoredPosition_ += shift * pivot_;
    Sync(true);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Sync();
    int a = int(axis);
    const RectTransform* parent = parentRect();
    Vec2 parentSize = parent ? parent->size() : Vec2(0);
    // Solves ComputeRect for the size delta: 150 units in a parent of 200 with anchors 0 and 1
    // need -50.
    sizeDelta_[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
    Sync(true);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    Sync();
    int a = edge == RectEdge::Left || edge == RectEdge::Right ? 0 : 1;
    bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    anchorMin_[a] = anchorMax_[a] = fromEnd ? 1.f : 0.f;
    sizeDelta_[a] = size;
    // With inset 10, size 50 and pivot 0.5 the pivot lands 35 units from the left or bottom edge,
    // or at -35 from the right or top one.
    anchoredPosition_[a] = fromEnd ? -inset - size * (1 - pivot_[a]) : inset + size * pivot_[a];
    Sync(true);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vec3(r.x, r.y, 0), Vec3(r.x, r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0), Vec3(r.xMax(), r.y, 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    // The corners come before the matrix because rect() syncs, which may still move this
    // Transform.
    auto corners = GetLocalCorners();
    const Mat4& m = transform().localToWorldMatrix();
    for (auto& c : corners) {
        c = Vec3(m * Vec4(c, 1));
    }
    return corners;
}

Rect RectTransform::WorldRect() const {
    auto corners = GetWorldCorners();
    Vec2 lo(corners[0]), hi(corners[0]);
    for (auto& c : corners) {
        lo = glm::min(lo, Vec2(c));
        hi = glm::max(hi, Vec2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 point) const {
    Sync();
    // Solve origin + x * ex + y * ey = (point, z) for the local x and y and the unknown depth z.
    const Mat4& m = transform().localToWorldMatrix();
    glm::mat3 a{Vec3(m[0]), Vec3(m[1]), Vec3(0, 0, -1)};
    float det = glm::determinant(a);
    // Apart from its sign, the determinant is the area that one local unit square covers on
    // screen, so an element scaled to zero also ends here.
    if (std::fabs(det) < 1e-12f) {
        return std::nullopt;
    }
    Vec3 solved = glm::inverse(a) * (Vec3(point, 0) - Vec3(m[3]));
    return Vec2(solved);
}

bool RectTransform::ContainsScreenPoint(Vec2 point) const {
    auto local = ScreenToLocal(point);
    return local && rect().Contains(*local);
}

}  // namespace engine
